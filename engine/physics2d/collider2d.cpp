/*
 * Turns collider components into Box2D fixtures, placed on the nearest usable rigidbody's body or
 * else on a static body the collider owns. Build is the central path: it clears the old fixtures,
 * picks the body, records the pose, scale, parent and layer it used, and lets the subclass's
 * BuildShapes feed a ShapeBuilder. SyncFromTransform compares the object with that record and
 * moves, refilters or rebuilds as needed. Shape setters go through Rebuild, while density and
 * material are patched into the live fixtures. Nothing is built while inWorld_ is false.
 */
#include "engine/physics2d/collider2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/physics2d/box2d_convert.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/physics2d/polygon2d.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine {

using namespace physics2d_detail;

namespace physics2d_detail {

// Turns a collider's shapes, given in its object's local units, into fixtures on its body:
// offset and scale first, then the collider frame's pose on the body.
class ShapeBuilder {
 public:
  ShapeBuilder(Collider2D& collider, b2Body* body, glm::vec2 position, float angle, glm::vec2 scale)
      : collider_(collider), body_(body), position_(position), angle_(angle), scale_(scale) {}

  // A point in the object's local units (before the offset) on the body.
  b2Vec2 Map(glm::vec2 local) const { return ToB2(position_ + Rotate((local + collider_.offset()) * scale_, angle_)); }
  // A displacement in world units from the (scaled) offset point, on the body.
  b2Vec2 MapScaled(glm::vec2 fromOffset) const {
    // Only the offset is scaled here; fromOffset is already in world units, which keeps capsule
    // ends round. With scale (2, 1), offset (1, 0) and fromOffset (0, 0.5), the point before
    // rotation is (2, 0.5).
    return ToB2(position_ + Rotate(collider_.offset() * scale_ + fromOffset, angle_));
  }
  glm::vec2 AbsScale() const { return glm::abs(scale_); }
  // A Box2D circle cannot become an ellipse, so uneven scale uses the larger axis: scale (2, -3)
  // gives 3.
  float RadiusScale() const { return std::max(std::abs(scale_.x), std::abs(scale_.y)); }

  void AddCircle(b2Vec2 center, float radius) {
    // Written as a negated test so that a NaN radius is rejected along with zero and negative
    // ones.
    if (!(radius > 0.0f) || !std::isfinite(radius)) return;
    b2CircleShape shape;
    shape.m_p = center;
    shape.m_radius = radius;
    Add(shape);
  }

  // A convex polygon of body points; skipped when Box2D could not take it.
  void AddPolygon(const b2Vec2* points, int count, float radius = b2_polygonRadius) {
    if (count < 3 || count > b2_maxPolygonVertices) return;
    b2Vec2 kept[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i) {
      if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return;
      bool close = false;
      for (int j = 0; j < n && !close; ++j) {
        // Points within half of b2_linearSlop count as one, because b2PolygonShape::Set welds such
        // points and asserts if fewer than three remain.
        close = b2DistanceSquared(points[i], kept[j]) < 0.25f * b2_linearSlop * b2_linearSlop;
      }
      if (!close) kept[n++] = points[i];
    }
    if (n < 3) return;
    float twiceArea = 0.0f;
    for (int i = 0; i < n; ++i) twiceArea += b2Cross(kept[i], kept[(i + 1) % n]);
    // The cross products sum to twice the signed area (2 for a unit square). The sign only tells
    // the winding, which a mirrored scale can flip, so just the size is tested.
    if (std::abs(twiceArea) < 1e-6f) return;
    b2PolygonShape shape;
    shape.Set(kept, n);
    shape.m_radius = radius;
    Add(shape);
  }

  void AddEdge(b2Vec2 a, b2Vec2 b) {
    if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) return;
    b2EdgeShape shape;
    shape.SetTwoSided(a, b);
    Add(shape);
  }

 private:
  void Add(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = collider_.density_;
    def.friction = collider_.material_.friction;
    def.restitution = collider_.material_.bounciness;
    def.isSensor = collider_.isTrigger_;
    // ColliderOf reads this pointer back from a fixture. CreateFixture copies the shape, which is
    // why callers may pass a local one.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider_);
    collider_.fixtures_.push_back(body_->CreateFixture(&def));
  }

  Collider2D& collider_;
  b2Body* body_;
  glm::vec2 position_;
  float angle_;
  glm::vec2 scale_;
};

}  // namespace physics2d_detail

// ---------------------------------------------------------------- Collider2D

void Collider2D::OnEnable() {
  world_ = &engine().GetModule<Physics2DWorld>();
  world_->AddCollider(this);
}

void Collider2D::OnDisable() {
  if (world_) world_->RemoveCollider(this);
}

void Collider2D::OnDestroy() {
  if (world_) world_->ForgetCollider(this);
}

void Collider2D::Rebuild() {
  if (inWorld_) Build();
}

void Collider2D::SetOffset(glm::vec2 offset) {
  offset_ = offset;
  Rebuild();
}

void Collider2D::SetIsTrigger(bool isTrigger) {
  if (isTrigger == isTrigger_) return;
  isTrigger_ = isTrigger;
  Rebuild();  // the old contacts end and the new ones begin as the other kind
}

void Collider2D::SetDensity(float density) {
  density_ = std::max(density, 0.0f);
  // Box2D does not update a body's mass when a fixture's density changes, so the rigidbody has to
  // work it out again.
  for (b2Fixture* f : fixtures_) f->SetDensity(density_);
  if (attached_) attached_->ApplyMass();
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& material) {
  material_ = material;
  ApplyMaterial();
}

void Collider2D::SetFriction(float friction) {
  material_.friction = std::max(friction, 0.0f);
  ApplyMaterial();
}

void Collider2D::SetBounciness(float bounciness) {
  material_.bounciness = std::max(bounciness, 0.0f);
  ApplyMaterial();
}

void Collider2D::ApplyMaterial() {
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(material_.friction);
    f->SetRestitution(material_.bounciness);
  }
  b2Body* body = currentBody();
  if (!body) return;
  // A contact keeps the friction and restitution mixed when it was created, so existing ones are
  // reset by hand. The list covers the whole body, hence the check that this collider takes part.
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if (ColliderOf(c->GetFixtureA()) == this || ColliderOf(c->GetFixtureB()) == this) {
      c->ResetFriction();
      c->ResetRestitution();
    }
  }
}

b2Body* Collider2D::currentBody() const { return attached_ ? attached_->body_ : ownBody_; }

Rigidbody2D* Collider2D::FindRigidbody() const {
  for (const GameObject* g = &gameObject(); g; g = g->parent()) {
    for (const auto& c : g->components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(c.get());
      // A rigidbody that is being destroyed or has no body is passed over, and the search goes on
      // towards the root.
      if (rb && !rb->destroyRequested() && rb->body_) return rb;
    }
  }
  return nullptr;
}

bool Collider2D::RelativePose(const Rigidbody2D& rb, glm::vec2& position, float& angle) const {
  // Composed from the local transforms up to the body's object, so an unchanged hierarchy gives
  // bit-identical results however the body moves.
  glm::vec2 p(0.0f);
  // Each level scales, rotates and then shifts the point gathered so far. A collider at (1, 0)
  // under a parent at (0, 2), turned 90 degrees and scaled by 2, goes from (1, 0) to (2, 0), (0,
  // 2) and finally (0, 4), with an angle of 90 degrees.
  float a = 0.0f;
  const GameObject* target = &rb.gameObject();
  for (const GameObject* g = &gameObject(); g != target; g = g->parent()) {
    if (!g) return false;
    const Transform& t = g->transform();
    glm::vec3 lp = t.localPosition();
    glm::vec3 ls = t.localScale();
    float la = ZAngle(t.localRotation());
    p = glm::vec2(lp.x, lp.y) + Rotate(glm::vec2(ls.x, ls.y) * p, la);
    a += la;
  }
  // The Box2D body carries position and rotation but no scale, so the rigidbody object's world
  // scale goes into the position here.
  glm::vec3 bodyScale = rb.transform().lossyScale();
  position = p * glm::vec2(bodyScale.x, bodyScale.y);
  angle = a;
  return true;
}

void Collider2D::DestroyShapes() {
  b2Body* body = currentBody();
  while (!fixtures_.empty()) {
    b2Fixture* f = fixtures_.back();
    // Popped first because DestroyFixture ends contacts, which can run callbacks; fixtures_ then
    // no longer holds the dying fixture.
    fixtures_.pop_back();
    if (body) body->DestroyFixture(f);
  }
  if (ownBody_) {
    world_->world().DestroyBody(ownBody_);
    ownBody_ = nullptr;
  }
  if (Rigidbody2D* rb = attached_) {
    attached_ = nullptr;
    auto& list = rb->colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    rb->ApplyMass();
  }
}

void Collider2D::Build() {
  // Clearing first makes this serve both the first build and each rebuild, and leaves a collider
  // outside the world with no shapes.
  DestroyShapes();
  if (!inWorld_) return;
  Rigidbody2D* rb = FindRigidbody();
  const Transform& t = transform();
  glm::vec3 scale = t.lossyScale();
  builtScale_ = {scale.x, scale.y};
  builtParent_ = gameObject().parent();
  builtLayer_ = gameObject().layer();
  glm::vec2 position(0.0f);
  float angle = 0.0f;
  b2Body* body;
  if (rb) {
    if (&rb->gameObject() != &gameObject()) RelativePose(*rb, position, angle);
    builtPosition_ = position;
    builtAngle_ = angle;
    body = rb->body_;
  } else {
    // The static body itself carries the world pose while the builder gets a zero one, so
    // SyncFromTransform can move the body without touching its shapes.
    builtPosition_ = WorldXY(t);
    builtAngle_ = ZAngle(t.rotation());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(builtPosition_);
    def.angle = builtAngle_;
    ownBody_ = world_->world().CreateBody(&def);
    body = ownBody_;
  }
  attached_ = rb;
  ShapeBuilder builder(*this, body, position, angle, builtScale_);
  BuildShapes(builder);
  if (rb) {
    rb->colliders_.push_back(this);
    rb->ApplyMass();
  }
  WakeAround();
}

void Collider2D::WakeAround() {
  b2Body* body = currentBody();
  if (!body) return;
  if (body->GetType() != b2_staticBody) {
    body->SetAwake(true);
    return;
  }
  // Contacts give the bodies touching so far, which may be about to lose support; the box query
  // below finds those near the shapes as they are now.
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
  struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  for (b2Fixture* f : fixtures_) {
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) world_->world().QueryAABB(&waker, f->GetAABB(i));
  }
}

void Collider2D::SyncFromTransform() {
  if (!inWorld_) return;
  glm::vec3 scale = transform().lossyScale();
  bool rebuild = scale.x != builtScale_.x || scale.y != builtScale_.y;
  if (!rebuild && attached_) {
    if (&attached_->gameObject() != &gameObject()) {
      glm::vec2 p;
      float a;
      // The order matters: when RelativePose fails, p and a are unset and must not be read.
      rebuild = !RelativePose(*attached_, p, a) || p != builtPosition_ || a != builtAngle_;
    }
  } else if (!rebuild) {
    if (gameObject().parent() != builtParent_) {
      rebuild = true;  // it may have come under a body
    } else if (ownBody_) {
      const Transform& t = transform();
      glm::vec2 p = WorldXY(t);
      float a = ZAngle(t.rotation());
      if (p != builtPosition_ || a != builtAngle_) {
        ownBody_->SetTransform(ToB2(p), a);
        builtPosition_ = p;
        builtAngle_ = a;
        WakeAround();
      }
    }
  }
  if (rebuild) {
    Build();
    return;
  }
  int layer = gameObject().layer();
  if (layer != builtLayer_) {
    builtLayer_ = layer;
    // Refilter makes Box2D run its contact filter again on this fixture's pairs, so a layer change
    // needs no rebuild.
    for (b2Fixture* f : fixtures_) f->Refilter();
    WakeAround();
  }
}

// ---------------------------------------------------------------- shapes

void BoxCollider2D::SetSize(glm::vec2 size) {
  size_ = size;
  Rebuild();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
  edgeRadius_ = std::max(radius, 0.0f);
  Rebuild();
}

void BoxCollider2D::BuildShapes(physics2d_detail::ShapeBuilder& b) const {
  glm::vec2 h = size_ * 0.5f;
  b2Vec2 corners[4] = {b.Map({-h.x, -h.y}), b.Map({h.x, -h.y}), b.Map({h.x, h.y}), b.Map({-h.x, h.y})};
  // A zero edge radius keeps Box2D's default skin. A radius of 0.1 at scale (2, 1) becomes 0.2.
  float radius = edgeRadius_ > 0.0f ? edgeRadius_ * b.RadiusScale() : b2_polygonRadius;
  b.AddPolygon(corners, 4, radius);
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  Rebuild();
}

void CircleCollider2D::BuildShapes(physics2d_detail::ShapeBuilder& b) const {
  b.AddCircle(b.Map({0.0f, 0.0f}), radius_ * b.RadiusScale());
}

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> points) {
  points_ = std::move(points);
  Rebuild();
}

void PolygonCollider2D::BuildShapes(physics2d_detail::ShapeBuilder& b) const {
  std::vector<glm::vec2> mapped;
  mapped.reserve(points_.size());
  for (glm::vec2 p : points_) mapped.push_back(ToGlm(b.Map(p)));
  for (const auto& piece : SplitPolygon(mapped, b2_maxPolygonVertices)) {
    b2Vec2 pts[b2_maxPolygonVertices];
    int n = 0;
    for (glm::vec2 p : piece) pts[n++] = ToB2(p);
    b.AddPolygon(pts, n);
  }
}

void EdgeCollider2D::SetPoints(std::vector<glm::vec2> points) {
  points_ = std::move(points);
  Rebuild();
}

void EdgeCollider2D::BuildShapes(physics2d_detail::ShapeBuilder& b) const {
  for (std::size_t i = 1; i < points_.size(); ++i) b.AddEdge(b.Map(points_[i - 1]), b.Map(points_[i]));
}

void CapsuleCollider2D::SetSize(glm::vec2 size) {
  size_ = size;
  Rebuild();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  direction_ = direction;
  Rebuild();
}

void CapsuleCollider2D::BuildShapes(physics2d_detail::ShapeBuilder& b) const {
  // The default size (0.5, 1) at scale 1 gives half (0.25, 0.5), so radius 0.25 and reach 0.25. At
  // scale (2, 1) half is (0.5, 0.5), reach is 0 and one circle of radius 0.5 remains.
  glm::vec2 half = glm::abs(size_) * b.AbsScale() * 0.5f;
  bool vertical = direction_ == CapsuleDirection2D::Vertical;
  float radius = vertical ? half.x : half.y;
  float reach = (vertical ? half.y : half.x) - radius;  // from the centre to each end circle
  // Reach is negative when the capsule is wider than it is long; the larger half extent then makes
  // the circle.
  if (reach <= b2_linearSlop) {
    b.AddCircle(b.MapScaled({0.0f, 0.0f}), std::max(half.x, half.y));
    return;
  }
  glm::vec2 axis = vertical ? glm::vec2(0.0f, 1.0f) : glm::vec2(1.0f, 0.0f);
  glm::vec2 across = vertical ? glm::vec2(1.0f, 0.0f) : glm::vec2(0.0f, 1.0f);
  b.AddCircle(b.MapScaled(axis * reach), radius);
  b.AddCircle(b.MapScaled(-axis * reach), radius);
  b2Vec2 box[4] = {b.MapScaled(-axis * reach - across * radius), b.MapScaled(axis * reach - across * radius),
                   b.MapScaled(axis * reach + across * radius), b.MapScaled(-axis * reach + across * radius)};
  // No skin radius, so the flat sides meet the end circles instead of standing out past them.
  b.AddPolygon(box, 4, 0.0f);
}

}  // namespace engine
