#include "engine/physics2d/physics2d_world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/physics2d/box2d_convert.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joint2d.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine {

using namespace physics2d_detail;

namespace {

constexpr float kUnboundedRay = 1.0e5f;  // the length of a ray cast without a distance
constexpr int kPhysics2DRaycasterPriority = 200;

std::uint64_t IdKey(ObjectId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }

bool LayerInMask(int layer, int mask) {
  return layer >= 0 && layer < Physics2DWorld::kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < Physics2DWorld::kLayerCount; }

struct PairKey {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  friend bool operator==(const PairKey&, const PairKey&) = default;
};

struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const {
    return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x632BE59BD9B4E019ull));
  }
};

// Two colliders that touch, with the Box2D contacts between their shapes (several when either
// collider has several shapes). `a` has the smaller key.
struct Pair {
  Collider2D* a = nullptr;
  Collider2D* b = nullptr;
  bool trigger = false;
  bool fresh = false;  // began in the current step: no Stay yet
  std::vector<b2Contact*> contacts;
};

struct ContactEvent {
  enum class Kind : std::uint8_t { Enter, Exit };
  Kind kind = Kind::Enter;
  bool trigger = false;
  Weak<Collider2D> a, b;
  Weak<Rigidbody2D> rbA, rbB;
  int pointCount = 0;
  std::array<glm::vec2, b2_maxManifoldPoints> points{};
  std::array<float, b2_maxManifoldPoints> separations{};
  glm::vec2 normal{0.0f};  // from a towards b
  glm::vec2 velocityA{0.0f}, velocityB{0.0f};
};

glm::vec2 VelocityOf(const b2Body* body) { return body ? ToGlm(body->GetLinearVelocity()) : glm::vec2(0.0f); }

// Calls fn on every active and enabled component of g that implements I. Components added by a
// handler are seen too; nothing is destroyed before the end of the frame.
template <typename I, typename Fn>
void ForEachHandler(GameObject* g, Fn&& fn) {
  if (!g) return;
  const auto& list = g->components();
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].get();
    if (!c || c->destroyRequested() || !c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<I*>(c)) fn(h);
  }
}

template <typename I>
bool HasHandler(GameObject* g) {
  if (!g) return false;
  for (const auto& c : g->components()) {
    if (!c->destroyRequested() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  }
  return false;
}

// The objects that hear about a collider's contacts: its own and its body's (when different).
struct Receivers {
  GameObject* object = nullptr;
  GameObject* bodyObject = nullptr;
  Receivers(Collider2D* c, Rigidbody2D* rb) {
    if (!c) return;
    object = &c->gameObject();
    if (rb && &rb->gameObject() != object) bodyObject = &rb->gameObject();
  }
  template <typename I>
  bool Any() const { return HasHandler<I>(object) || HasHandler<I>(bodyObject); }
  template <typename I, typename Fn>
  void Send(Fn&& fn) const {
    ForEachHandler<I>(object, fn);
    ForEachHandler<I>(bodyObject, fn);
  }
};

// Collects ray hits: the nearest one, or the nearest per collider.
class RayCollector : public b2RayCastCallback {
 public:
  RayCollector(int mask, float length, std::vector<RaycastHit2D>* all) : mask_(mask), length_(length), all_(all) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(f);
    if (!c || !LayerInMask(c->layer(), mask_)) return -1.0f;
    RaycastHit2D hit;
    hit.collider = c;
    hit.point = ToGlm(point);
    hit.normal = ToGlm(normal);
    hit.distance = fraction * length_;
    hit.fraction = fraction;
    hit.rigidbody = c->attachedRigidbody();
    hit.transform = &c->transform();
    if (!all_) {
      if (!best || fraction < best.fraction) best = hit;
      return fraction;
    }
    for (RaycastHit2D& h : *all_) {
      if (h.collider == c) {
        if (fraction < h.fraction) h = hit;
        return 1.0f;
      }
    }
    all_->push_back(hit);
    return 1.0f;
  }
  RaycastHit2D best;

 private:
  int mask_;
  float length_;
  std::vector<RaycastHit2D>* all_;
};

// Collects colliders whose shapes contain a point or overlap a query shape.
class OverlapCollector : public b2QueryCallback {
 public:
  OverlapCollector(int mask, std::vector<Collider2D*>* all) : mask_(mask), all_(all) {}
  void SetPoint(b2Vec2 p) { point_ = p; shape_ = nullptr; }
  void SetShape(const b2Shape* shape, const b2Transform& xf) { shape_ = shape; xf_ = xf; }

  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = ColliderOf(f);
    if (!c || !LayerInMask(c->layer(), mask_)) return true;
    if (all_ && std::find(all_->begin(), all_->end(), c) != all_->end()) return true;
    if (!Hits(f)) return true;
    if (!all_) {
      first = c;
      return false;
    }
    all_->push_back(c);
    return true;
  }
  Collider2D* first = nullptr;

 private:
  bool Hits(b2Fixture* f) const {
    if (!shape_) return f->TestPoint(point_);
    const b2Shape* other = f->GetShape();
    for (int32 i = 0; i < other->GetChildCount(); ++i) {
      if (b2TestOverlap(shape_, 0, other, i, xf_, f->GetBody()->GetTransform())) return true;
    }
    return false;
  }
  int mask_;
  std::vector<Collider2D*>* all_;
  b2Vec2 point_{0.0f, 0.0f};
  const b2Shape* shape_ = nullptr;
  b2Transform xf_;
};

}  // namespace

// ---------------------------------------------------------------- state

struct Physics2DWorld::Impl : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
  explicit Impl(Physics2DWorld& o) : owner(o), world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    b2BodyDef def;
    def.type = b2_staticBody;
    anchor = world.CreateBody(&def);
    layerMasks.fill(0xFFFFFFFFu);
  }

  Physics2DWorld& owner;
  b2World world;
  b2Body* anchor = nullptr;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<Joint2D*> joints;

  std::unordered_map<PairKey, Pair, PairKeyHash> pairs;
  std::vector<ContactEvent> events;
  std::vector<ContactEvent> dispatching;
  std::vector<PairKey> stayKeys;
  std::vector<Weak<Joint2D>> broken;
  Collision2D collisionA, collisionB;

  std::array<std::uint32_t, kLayerCount> layerMasks{};
  std::set<std::pair<std::uint64_t, std::uint64_t>> ignored;

  std::uint64_t step = 0;  // numbers the dispatches, for the listener look-ups
  std::vector<Collider2D*> overlapScratch;
  std::vector<RaycastHit2D> rayScratch;

  // Orders the colliders of a contact by key; flipped when fixture A belongs to the second.
  static bool Order(b2Contact* c, Collider2D*& a, Collider2D*& b, PairKey& key) {
    a = ColliderOf(c->GetFixtureA());
    b = ColliderOf(c->GetFixtureB());
    if (!a || !b || a == b) return false;
    key = {IdKey(a->id()), IdKey(b->id())};
    if (key.a > key.b) {
      std::swap(key.a, key.b);
      std::swap(a, b);
    }
    return true;
  }

  ContactEvent MakeEvent(ContactEvent::Kind kind, const Pair& p, b2Contact* c) {
    ContactEvent ev;
    ev.kind = kind;
    ev.trigger = p.trigger;
    ev.a = p.a;
    ev.b = p.b;
    ev.rbA = p.a->attachedRigidbody();
    ev.rbB = p.b->attachedRigidbody();
    ev.velocityA = VelocityOf(p.a->currentBody());
    ev.velocityB = VelocityOf(p.b->currentBody());
    if (kind == ContactEvent::Kind::Enter && !p.trigger) {
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      bool aIsFixtureA = ColliderOf(c->GetFixtureA()) == p.a;
      ev.normal = aIsFixtureA ? ToGlm(wm.normal) : -ToGlm(wm.normal);
      ev.pointCount = c->GetManifold()->pointCount;
      for (int i = 0; i < ev.pointCount; ++i) {
        ev.points[static_cast<std::size_t>(i)] = ToGlm(wm.points[i]);
        ev.separations[static_cast<std::size_t>(i)] = wm.separations[i];
      }
    }
    return ev;
  }

  // b2ContactListener: bookkeeping only; the messages go out after the step.
  void BeginContact(b2Contact* c) override {
    Collider2D *a, *b;
    PairKey key;
    if (!Order(c, a, b, key)) return;
    Pair& p = pairs[key];
    p.contacts.push_back(c);
    if (p.contacts.size() > 1) return;
    p.a = a;
    p.b = b;
    p.trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    p.fresh = true;
    events.push_back(MakeEvent(ContactEvent::Kind::Enter, p, c));
  }

  void EndContact(b2Contact* c) override {
    Collider2D *a, *b;
    PairKey key;
    if (!Order(c, a, b, key)) return;
    auto it = pairs.find(key);
    if (it == pairs.end()) return;
    auto& list = it->second.contacts;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    if (!list.empty()) return;
    events.push_back(MakeEvent(ContactEvent::Kind::Exit, it->second, c));
    pairs.erase(it);
  }

  // b2ContactFilter
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    return owner.ShouldCollide(a, b);
  }

  // b2DestructionListener: joints go with a destroyed body.
  void SayGoodbye(b2Joint* joint) override {
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
  }
  void SayGoodbye(b2Fixture*) override {}

  void FillCollision(Collision2D& out, Collider2D* self, Rigidbody2D* selfRb, Collider2D* other,
                     Rigidbody2D* otherRb) {
    out.collider = other;
    out.otherCollider = self;
    out.rigidbody = otherRb;
    out.otherRigidbody = selfRb;
    out.gameObject = other ? &other->gameObject() : nullptr;
    out.transform = other ? &other->transform() : nullptr;
    out.contacts.clear();
    out.relativeVelocity = glm::vec2(0.0f);
  }

  void DispatchEvent(const ContactEvent& ev) {
    bool enter = ev.kind == ContactEvent::Kind::Enter;
    if (ev.trigger) {
      auto send = [enter](Collider2D* self, Rigidbody2D* selfRb, Collider2D* other) {
        Receivers(self, selfRb).Send<ITriggerHandler2D>([&](ITriggerHandler2D* h) {
          if (enter) {
            h->OnTriggerEnter2D(other);
          } else {
            h->OnTriggerExit2D(other);
          }
        });
      };
      send(ev.a.get(), ev.rbA.get(), ev.b.get());
      send(ev.b.get(), ev.rbB.get(), ev.a.get());
      return;
    }
    auto send = [&](bool sideA) {
      Collider2D* self = sideA ? ev.a.get() : ev.b.get();
      Collider2D* other = sideA ? ev.b.get() : ev.a.get();
      Rigidbody2D* selfRb = sideA ? ev.rbA.get() : ev.rbB.get();
      Rigidbody2D* otherRb = sideA ? ev.rbB.get() : ev.rbA.get();
      Receivers to(self, selfRb);
      if (!to.Any<ICollisionHandler2D>()) return;
      Collision2D& col = sideA ? collisionA : collisionB;
      FillCollision(col, self, selfRb, other, otherRb);
      glm::vec2 normal = sideA ? -ev.normal : ev.normal;
      for (int i = 0; i < ev.pointCount; ++i) {
        auto k = static_cast<std::size_t>(i);
        col.contacts.push_back({ev.points[k], normal, ev.separations[k]});
      }
      col.relativeVelocity = sideA ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
      to.Send<ICollisionHandler2D>([&](ICollisionHandler2D* h) {
        if (enter) {
          h->OnCollisionEnter2D(col);
        } else {
          h->OnCollisionExit2D(col);
        }
      });
    };
    send(true);
    send(false);
  }

  void DispatchStay(const Pair& p) {
    Collider2D* a = p.a;
    Collider2D* b = p.b;
    Rigidbody2D* ra = a->attachedRigidbody();
    Rigidbody2D* rb = b->attachedRigidbody();
    Receivers toA(a, ra), toB(b, rb);
    if (p.trigger) {
      toA.Send<ITriggerHandler2D>([&](ITriggerHandler2D* h) { h->OnTriggerStay2D(b); });
      toB.Send<ITriggerHandler2D>([&](ITriggerHandler2D* h) { h->OnTriggerStay2D(a); });
      return;
    }
    bool wantA = toA.Any<ICollisionHandler2D>();
    bool wantB = toB.Any<ICollisionHandler2D>();
    if (!wantA && !wantB) return;
    // Both views are filled before any handler runs: a handler may end the contact.
    FillCollision(collisionA, a, ra, b, rb);
    FillCollision(collisionB, b, rb, a, ra);
    for (b2Contact* c : p.contacts) {
      if (!c->IsTouching()) continue;
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      glm::vec2 normalAB = ColliderOf(c->GetFixtureA()) == a ? ToGlm(wm.normal) : -ToGlm(wm.normal);
      for (int i = 0; i < c->GetManifold()->pointCount; ++i) {
        collisionA.contacts.push_back({ToGlm(wm.points[i]), -normalAB, wm.separations[i]});
        collisionB.contacts.push_back({ToGlm(wm.points[i]), normalAB, wm.separations[i]});
      }
    }
    glm::vec2 va = VelocityOf(a->currentBody()), vb = VelocityOf(b->currentBody());
    collisionA.relativeVelocity = vb - va;
    collisionB.relativeVelocity = va - vb;
    if (wantA) toA.Send<ICollisionHandler2D>([&](ICollisionHandler2D* h) { h->OnCollisionStay2D(collisionA); });
    if (wantB) toB.Send<ICollisionHandler2D>([&](ICollisionHandler2D* h) { h->OnCollisionStay2D(collisionB); });
  }

  // The handlers a collider's side has, looked up once per step.
  static constexpr std::uint8_t kCollisionListeners = 1, kTriggerListeners = 2;
  std::uint8_t Listeners(Collider2D* c) {
    if (c->listenerStep_ != step) {
      Receivers to(c, c->attachedRigidbody());
      c->listenerStep_ = step;
      c->listeners_ = static_cast<std::uint8_t>((to.Any<ICollisionHandler2D>() ? kCollisionListeners : 0) |
                                                (to.Any<ITriggerHandler2D>() ? kTriggerListeners : 0));
    }
    return c->listeners_;
  }

  void Dispatch() {
    ++step;
    // The pairs that were touching before this step and still are get a Stay, after the enters
    // and exits of the step (in the order Box2D reported them). The list is taken first, and
    // only of pairs with someone listening: the handlers may start or end contacts.
    stayKeys.clear();
    for (auto& [key, p] : pairs) {
      if (p.fresh) {
        p.fresh = false;
        continue;
      }
      std::uint8_t wanted = p.trigger ? kTriggerListeners : kCollisionListeners;
      if ((Listeners(p.a) | Listeners(p.b)) & wanted) stayKeys.push_back(key);
    }
    std::swap(events, dispatching);
    for (const ContactEvent& ev : dispatching) DispatchEvent(ev);
    dispatching.clear();
    for (const PairKey& key : stayKeys) {
      auto it = pairs.find(key);
      if (it != pairs.end()) DispatchStay(it->second);
    }
  }
};

// ---------------------------------------------------------------- module

Physics2DWorld::Physics2DWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
  systemId_ = engine.AddSystem(Phase::FixedStep, [this] { FixedStep(); });
  interpolateId_ = engine.AddSystem(Phase::PostLate, [this] { Interpolate(); });
  raycasterId_ = engine.GetModule<Raycasters>().Add(
      kPhysics2DRaycasterPriority, [this](glm::vec2 screen, std::vector<RaycastResult>& out) {
        Raycasters* casters = engine_.FindModule<Raycasters>();
        std::optional<Ray> ray = casters ? casters->ScreenPointToRay(screen) : std::nullopt;
        if (!ray) return;
        std::vector<RaycastHit2D>& hits = impl_->rayScratch;
        GetRayIntersectionAll(*ray, Physics2D::Infinity, Physics2D::DefaultRaycastLayers, hits);
        for (const RaycastHit2D& h : hits) {
          RaycastResult r;
          r.gameObject = &h.collider->gameObject();
          r.distance = h.distance;
          r.worldPosition = ray->GetPoint(h.distance);
          r.screenPosition = screen;
          r.sortingOrder = 0;
          r.layer = h.collider->layer();
          r.module = "Physics2D";
          out.push_back(std::move(r));
        }
      });
}

Physics2DWorld::~Physics2DWorld() {
  engine_.RemoveSystem(systemId_);
  engine_.RemoveSystem(interpolateId_);
  if (Raycasters* casters = engine_.FindModule<Raycasters>()) casters->Remove(raycasterId_);
}

b2World& Physics2DWorld::world() { return impl_->world; }
b2Body* Physics2DWorld::anchorBody() { return impl_->anchor; }
int Physics2DWorld::bodyCount() const { return impl_->world.GetBodyCount(); }

glm::vec2 Physics2DWorld::gravity() const { return ToGlm(impl_->world.GetGravity()); }
void Physics2DWorld::SetGravity(glm::vec2 gravity) {
  impl_->world.SetGravity(ToB2(gravity));
  // Sleeping bodies would not notice the change.
  for (Rigidbody2D* rb : impl_->bodies) {
    if (rb->body_) rb->body_->SetAwake(true);
  }
}

// ---------------------------------------------------------------- registry

void Physics2DWorld::AddBody(Rigidbody2D* rb) {
  Impl& m = *impl_;
  Transform& t = rb->transform();
  glm::vec2 p = WorldXY(t);
  float angle = ZAngle(t.rotation());
  b2BodyDef def;
  def.type = rb->type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
             : rb->type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                       : b2_staticBody;
  def.position = ToB2(p);
  def.angle = angle;
  def.linearVelocity = ToB2(rb->velocity_);
  def.angularVelocity = rb->angularVelocity_ * kDegToRad;
  def.linearDamping = rb->drag_;
  def.angularDamping = rb->angularDrag_;
  def.gravityScale = rb->gravityScale_;
  def.fixedRotation = rb->freezeRotation();
  def.enabled = rb->simulated_;
  def.bullet = rb->collisionDetection_ == CollisionDetectionMode2D::Continuous;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(rb);
  rb->body_ = m.world.CreateBody(&def);
  rb->velocity_ = glm::vec2(0.0f);
  rb->angularVelocity_ = 0.0f;
  rb->bodyPosition_ = p;
  rb->bodyAngle_ = angle;
  rb->syncedPosition_ = p;
  rb->syncedAngle_ = angle;
  rb->previousPosition_ = p;
  rb->previousAngle_ = angle;
  rb->drawnBetween_ = false;
  m.bodies.push_back(rb);

  // Colliders below that now belong to this body instead of another one (or none).
  for (Collider2D* c : rb->gameObject().GetComponentsInChildren<Collider2D>()) {
    if (c->inWorld_ && c->FindRigidbody() != c->attached_) c->Build();
  }
  rb->ApplyMass();
  rb->ApplyConstraints();
  for (std::size_t i = 0; i < m.joints.size(); ++i) m.joints[i]->TryBuild();
}

void Physics2DWorld::RemoveBody(Rigidbody2D* rb) {
  Impl& m = *impl_;
  if (!rb->body_) return;
  if (rb->freezeJoint_) {
    m.world.DestroyJoint(rb->freezeJoint_);
    rb->freezeJoint_ = nullptr;
  }
  std::vector<Collider2D*> detached = rb->colliders_;
  for (Collider2D* c : detached) c->DestroyShapes();
  b2Body* body = rb->body_;
  rb->body_ = nullptr;
  m.world.DestroyBody(body);  // its joints say goodbye
  m.bodies.erase(std::remove(m.bodies.begin(), m.bodies.end(), rb), m.bodies.end());
  rb->velocity_ = glm::vec2(0.0f);
  rb->angularVelocity_ = 0.0f;
  rb->hasMoveTarget_ = false;
  rb->hasRotationTarget_ = false;
  rb->restoreVelocity_ = false;
  // Colliders that stay in the world move to the next body up, or become static.
  for (Collider2D* c : detached) {
    if (c->inWorld_ && c->isActiveAndEnabled() && !c->destroyRequested()) c->Build();
  }
}

void Physics2DWorld::AddCollider(Collider2D* c) {
  impl_->colliders.push_back(c);
  c->inWorld_ = true;
  c->Build();
}

void Physics2DWorld::RemoveCollider(Collider2D* c) {
  c->DestroyShapes();
  c->inWorld_ = false;
  auto& list = impl_->colliders;
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

void Physics2DWorld::ForgetCollider(Collider2D* c) {
  auto& ignored = impl_->ignored;
  if (ignored.empty()) return;
  std::uint64_t k = IdKey(c->id());
  for (auto it = ignored.begin(); it != ignored.end();) {
    it = (it->first == k || it->second == k) ? ignored.erase(it) : std::next(it);
  }
}

void Physics2DWorld::AddJoint(Joint2D* j) {
  impl_->joints.push_back(j);
  j->inWorld_ = true;
  j->TryBuild();
}

void Physics2DWorld::RemoveJoint(Joint2D* j) {
  j->DestroyJoint();
  j->inWorld_ = false;
  auto& list = impl_->joints;
  list.erase(std::remove(list.begin(), list.end(), j), list.end());
}

// ---------------------------------------------------------------- stepping

void Physics2DWorld::SyncBodyFromTransform(Rigidbody2D& rb) {
  if (!rb.body_) return;
  const Transform& t = rb.transform();
  glm::vec2 p = WorldXY(t);
  float angle = ZAngle(t.rotation());
  if (p == rb.syncedPosition_ && angle == rb.syncedAngle_) return;
  rb.body_->SetTransform(ToB2(p), angle);
  rb.body_->SetAwake(true);
  rb.syncedPosition_ = p;
  rb.syncedAngle_ = angle;
  rb.bodyPosition_ = p;
  rb.bodyAngle_ = angle;
  if (rb.freezeJoint_) rb.ApplyConstraints();
}

void Physics2DWorld::FixedStep() {
  Impl& m = *impl_;
  float dt = engine_.time().fixedDeltaTime;
  if (dt <= 0.0f) return;

  // 1. Game code's moves into Box2D.
  for (std::size_t i = 0; i < m.bodies.size(); ++i) {
    Rigidbody2D& rb = *m.bodies[i];
    RestoreStepPose(rb);
    SyncBodyFromTransform(rb);
    rb.previousPosition_ = rb.bodyPosition_;
    rb.previousAngle_ = rb.bodyAngle_;
    b2Body* body = rb.body_;
    if (!rb.hasMoveTarget_ && !rb.hasRotationTarget_) continue;
    if (body->GetType() == b2_staticBody) {
      rb.hasMoveTarget_ = rb.hasRotationTarget_ = false;
    } else {
      rb.restoreVelocity_ = true;
      rb.savedVelocity_ = ToGlm(body->GetLinearVelocity());
      rb.savedAngularVelocity_ = body->GetAngularVelocity();
      if (rb.hasMoveTarget_) body->SetLinearVelocity(ToB2((rb.moveTarget_ - ToGlm(body->GetPosition())) / dt));
      if (rb.hasRotationTarget_) body->SetAngularVelocity((rb.rotationTarget_ - body->GetAngle()) / dt);
    }
  }
  for (std::size_t i = 0; i < m.colliders.size(); ++i) m.colliders[i]->SyncFromTransform();
  for (std::size_t i = 0; i < m.joints.size(); ++i) m.joints[i]->TryBuild();

  // 2. The step.
  m.world.Step(dt, kVelocityIterations, kPositionIterations);

  // 3. Poses back into the transforms.
  for (std::size_t i = 0; i < m.bodies.size(); ++i) {
    Rigidbody2D& rb = *m.bodies[i];
    b2Body* body = rb.body_;
    if (rb.restoreVelocity_) {
      // A kinematic body lands exactly on its target (Box2D caps the distance of one step).
      if (body->GetType() == b2_kinematicBody) {
        b2Vec2 p = rb.hasMoveTarget_ ? ToB2(rb.moveTarget_) : body->GetPosition();
        float a = rb.hasRotationTarget_ ? rb.rotationTarget_ : body->GetAngle();
        body->SetTransform(p, a);
      }
      if (rb.hasMoveTarget_) body->SetLinearVelocity(ToB2(rb.savedVelocity_));
      if (rb.hasRotationTarget_) body->SetAngularVelocity(rb.savedAngularVelocity_);
      rb.restoreVelocity_ = false;
      rb.hasMoveTarget_ = false;
      rb.hasRotationTarget_ = false;
    }
    glm::vec2 p = ToGlm(body->GetPosition());
    float angle = body->GetAngle();
    if (p == rb.bodyPosition_ && angle == rb.bodyAngle_) continue;
    Transform& t = rb.transform();
    if (p != rb.bodyPosition_) t.SetPosition({p.x, p.y, t.position().z});
    if (angle != rb.bodyAngle_) t.SetRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
    rb.bodyPosition_ = p;
    rb.bodyAngle_ = angle;
    rb.CaptureSyncState();
  }

  // 4. Broken joints, then the contact messages.
  float invDt = 1.0f / dt;
  for (std::size_t i = 0; i < m.joints.size(); ++i) {
    Joint2D* j = m.joints[i];
    if (!j->joint_) continue;
    if (!std::isfinite(j->breakForce_) && !std::isfinite(j->breakTorque_)) continue;
    float force = j->joint_->GetReactionForce(invDt).Length();
    float torque = std::abs(j->joint_->GetReactionTorque(invDt));
    if (force > j->breakForce_ || torque > j->breakTorque_) {
      j->DestroyJoint();
      j->broken_ = true;
      m.broken.push_back(j);
    }
  }
  if (!m.broken.empty()) {
    std::vector<Weak<Joint2D>> broken = std::move(m.broken);
    m.broken.clear();
    for (const Weak<Joint2D>& w : broken) {
      Joint2D* j = w.get();
      if (!j) continue;
      ForEachHandler<IJointBreakHandler2D>(&j->gameObject(), [j](IJointBreakHandler2D* h) { h->OnJointBreak2D(j); });
      engine_.Destroy(j);
    }
  }
  m.Dispatch();
}

// ---------------------------------------------------------------- interpolation

void Physics2DWorld::RestoreStepPose(Rigidbody2D& rb) {
  if (!rb.drawnBetween_) return;
  rb.drawnBetween_ = false;
  Transform& t = rb.transform();
  // Game code moved the object since it was drawn in between: that move wins (a teleport).
  if (WorldXY(t) != rb.drawnPosition_ || ZAngle(t.rotation()) != rb.drawnAngle_) return;
  t.SetPosition({rb.bodyPosition_.x, rb.bodyPosition_.y, t.position().z});
  t.SetRotation(glm::angleAxis(rb.bodyAngle_, glm::vec3(0.0f, 0.0f, 1.0f)));
  rb.CaptureSyncState();
}

void Physics2DWorld::Interpolate() {
  Impl& m = *impl_;
  const TimeState& time = engine_.time();
  if (time.fixedDeltaTime <= 0.0f) return;
  float alpha = static_cast<float>((time.time - time.fixedTime) / time.fixedDeltaTime);
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  for (std::size_t i = 0; i < m.bodies.size(); ++i) {
    Rigidbody2D& rb = *m.bodies[i];
    if (rb.interpolation_ != RigidbodyInterpolation2D::Interpolate || !rb.body_) continue;
    RestoreStepPose(rb);
    Transform& t = rb.transform();
    // Moved by game code since the last step: leave it for the next step to pick up.
    if (WorldXY(t) != rb.syncedPosition_ || ZAngle(t.rotation()) != rb.syncedAngle_) continue;
    glm::vec2 p = rb.previousPosition_ + (rb.bodyPosition_ - rb.previousPosition_) * alpha;
    float a = rb.previousAngle_ + (rb.bodyAngle_ - rb.previousAngle_) * alpha;
    t.SetPosition({p.x, p.y, t.position().z});
    t.SetRotation(glm::angleAxis(a, glm::vec3(0.0f, 0.0f, 1.0f)));
    rb.drawnBetween_ = true;
    rb.drawnPosition_ = WorldXY(t);
    rb.drawnAngle_ = ZAngle(t.rotation());
  }
}

// ---------------------------------------------------------------- filtering

bool Physics2DWorld::ShouldCollide(const Collider2D* a, const Collider2D* b) const {
  const Impl& m = *impl_;
  int la = a->builtLayer_, lb = b->builtLayer_;
  if (ValidLayer(la) && ValidLayer(lb) && ((m.layerMasks[static_cast<std::size_t>(la)] >> lb) & 1u) == 0) {
    return false;
  }
  if (!m.ignored.empty()) {
    std::uint64_t ka = IdKey(a->id()), kb = IdKey(b->id());
    if (ka > kb) std::swap(ka, kb);
    if (m.ignored.count({ka, kb})) return false;
  }
  return true;
}

void Physics2DWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
    Log::Error("IgnoreLayerCollision: layers must be 0 to 31, got ", layerA, " and ", layerB);
    return;
  }
  auto& masks = impl_->layerMasks;
  auto set = [&](int from, int to) {
    std::uint32_t bit = 1u << to;
    auto& mask = masks[static_cast<std::size_t>(from)];
    mask = ignore ? (mask & ~bit) : (mask | bit);
  };
  set(layerA, layerB);
  set(layerB, layerA);
  for (Collider2D* c : impl_->colliders) {
    if (c->builtLayer_ != layerA && c->builtLayer_ != layerB) continue;
    for (b2Fixture* f : c->fixtures_) f->Refilter();
    c->WakeAround();
  }
}

bool Physics2DWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return ((impl_->layerMasks[static_cast<std::size_t>(layerA)] >> layerB) & 1u) == 0;
}

void Physics2DWorld::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  if (!a || !b || a == b) return;
  std::uint64_t ka = IdKey(a->id()), kb = IdKey(b->id());
  if (ka > kb) std::swap(ka, kb);
  if (ignore) {
    impl_->ignored.insert({ka, kb});
  } else {
    impl_->ignored.erase({ka, kb});
  }
  for (b2Fixture* f : a->fixtures_) f->Refilter();
  for (b2Fixture* f : b->fixtures_) f->Refilter();
  a->WakeAround();
  b->WakeAround();
}

bool Physics2DWorld::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b) return false;
  std::uint64_t ka = IdKey(a->id()), kb = IdKey(b->id());
  if (ka > kb) std::swap(ka, kb);
  return impl_->ignored.count({ka, kb}) != 0;
}

// ---------------------------------------------------------------- queries

RaycastHit2D Physics2DWorld::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask) {
  float len = glm::length(direction);
  if (!(len > 0.0f) || !(distance > 0.0f)) return {};
  float reach = std::isfinite(distance) ? distance : kUnboundedRay;
  glm::vec2 end = origin + direction / len * reach;
  RayCollector collect(layerMask, reach, nullptr);
  impl_->world.RayCast(&collect, ToB2(origin), ToB2(end));
  if (collect.best && !std::isfinite(distance)) collect.best.fraction = 0.0f;
  return collect.best;
}

void Physics2DWorld::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask,
                                std::vector<RaycastHit2D>& out) {
  out.clear();
  float len = glm::length(direction);
  if (!(len > 0.0f) || !(distance > 0.0f)) return;
  float reach = std::isfinite(distance) ? distance : kUnboundedRay;
  glm::vec2 end = origin + direction / len * reach;
  RayCollector collect(layerMask, reach, &out);
  impl_->world.RayCast(&collect, ToB2(origin), ToB2(end));
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  if (!std::isfinite(distance)) {
    for (RaycastHit2D& h : out) h.fraction = 0.0f;
  }
}

Collider2D* Physics2DWorld::OverlapPoint(glm::vec2 point, int layerMask) {
  OverlapCollector collect(layerMask, nullptr);
  collect.SetPoint(ToB2(point));
  b2AABB box;
  box.lowerBound = ToB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = ToB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
  impl_->world.QueryAABB(&collect, box);
  return collect.first;
}

void Physics2DWorld::OverlapPointAll(glm::vec2 point, int layerMask, std::vector<Collider2D*>& out) {
  out.clear();
  OverlapCollector collect(layerMask, &out);
  collect.SetPoint(ToB2(point));
  b2AABB box;
  box.lowerBound = ToB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = ToB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
  impl_->world.QueryAABB(&collect, box);
}

namespace {
void QueryShape(b2World& world, b2QueryCallback* cb, const b2Shape& shape, const b2Transform& xf) {
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  world.QueryAABB(cb, box);
}
}  // namespace

Collider2D* Physics2DWorld::OverlapCircle(glm::vec2 center, float radius, int layerMask) {
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 0.0f);
  b2Transform xf(ToB2(center), b2Rot(0.0f));
  OverlapCollector collect(layerMask, nullptr);
  collect.SetShape(&circle, xf);
  QueryShape(impl_->world, &collect, circle, xf);
  return collect.first;
}

void Physics2DWorld::OverlapCircleAll(glm::vec2 center, float radius, int layerMask, std::vector<Collider2D*>& out) {
  out.clear();
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 0.0f);
  b2Transform xf(ToB2(center), b2Rot(0.0f));
  OverlapCollector collect(layerMask, &out);
  collect.SetShape(&circle, xf);
  QueryShape(impl_->world, &collect, circle, xf);
}

namespace {
bool MakeBox(b2PolygonShape& box, glm::vec2 size) {
  float hx = std::abs(size.x) * 0.5f, hy = std::abs(size.y) * 0.5f;
  if (hx < b2_linearSlop || hy < b2_linearSlop) return false;
  box.SetAsBox(hx, hy);
  box.m_radius = 0.0f;
  return true;
}
}  // namespace

Collider2D* Physics2DWorld::OverlapBox(glm::vec2 center, glm::vec2 size, float angle, int layerMask) {
  b2PolygonShape box;
  if (!MakeBox(box, size)) return OverlapPoint(center, layerMask);
  b2Transform xf(ToB2(center), b2Rot(angle * kDegToRad));
  OverlapCollector collect(layerMask, nullptr);
  collect.SetShape(&box, xf);
  QueryShape(impl_->world, &collect, box, xf);
  return collect.first;
}

void Physics2DWorld::OverlapBoxAll(glm::vec2 center, glm::vec2 size, float angle, int layerMask,
                                   std::vector<Collider2D*>& out) {
  out.clear();
  b2PolygonShape box;
  if (!MakeBox(box, size)) {
    OverlapPointAll(center, layerMask, out);
    return;
  }
  b2Transform xf(ToB2(center), b2Rot(angle * kDegToRad));
  OverlapCollector collect(layerMask, &out);
  collect.SetShape(&box, xf);
  QueryShape(impl_->world, &collect, box, xf);
}

void Physics2DWorld::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask,
                                           std::vector<RaycastHit2D>& out) {
  out.clear();
  if (std::abs(ray.direction.z) < 1e-6f) return;
  float t0 = -ray.origin.z / ray.direction.z;
  if (t0 < 0.0f) return;
  glm::vec3 at = ray.GetPoint(t0);
  glm::vec2 point{at.x, at.y};
  std::vector<Collider2D*>& under = impl_->overlapScratch;
  OverlapPointAll(point, layerMask, under);
  for (Collider2D* c : under) {
    float t = (c->transform().position().z - ray.origin.z) / ray.direction.z;
    if (t < 0.0f || t > distance) continue;
    RaycastHit2D hit;
    hit.collider = c;
    hit.point = point;
    hit.distance = t;
    hit.fraction = std::isfinite(distance) && distance > 0.0f ? t / distance : 0.0f;
    hit.rigidbody = c->attachedRigidbody();
    hit.transform = &c->transform();
    out.push_back(hit);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
}

RaycastHit2D Physics2DWorld::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  GetRayIntersectionAll(ray, distance, layerMask, hits);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

// ---------------------------------------------------------------- facade

Physics2DWorld& Physics2D::world() { return Engine::Get().GetModule<Physics2DWorld>(); }
glm::vec2 Physics2D::gravity() { return world().gravity(); }
void Physics2D::SetGravity(glm::vec2 gravity) { world().SetGravity(gravity); }

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask) {
  return world().Raycast(origin, direction, distance, layerMask);
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance,
                                                int layerMask) {
  std::vector<RaycastHit2D> out;
  world().RaycastAll(origin, direction, distance, layerMask, out);
  return out;
}
Collider2D* Physics2D::OverlapPoint(glm::vec2 point, int layerMask) { return world().OverlapPoint(point, layerMask); }
std::vector<Collider2D*> Physics2D::OverlapPointAll(glm::vec2 point, int layerMask) {
  std::vector<Collider2D*> out;
  world().OverlapPointAll(point, layerMask, out);
  return out;
}
Collider2D* Physics2D::OverlapCircle(glm::vec2 center, float radius, int layerMask) {
  return world().OverlapCircle(center, radius, layerMask);
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(glm::vec2 center, float radius, int layerMask) {
  std::vector<Collider2D*> out;
  world().OverlapCircleAll(center, radius, layerMask, out);
  return out;
}
Collider2D* Physics2D::OverlapBox(glm::vec2 center, glm::vec2 size, float angle, int layerMask) {
  return world().OverlapBox(center, size, angle, layerMask);
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(glm::vec2 center, glm::vec2 size, float angle, int layerMask) {
  std::vector<Collider2D*> out;
  world().OverlapBoxAll(center, size, angle, layerMask, out);
  return out;
}
RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
  return world().GetRayIntersection(ray, distance, layerMask);
}
std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
  std::vector<RaycastHit2D> out;
  world().GetRayIntersectionAll(ray, distance, layerMask, out);
  return out;
}
void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  world().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  return world().GetIgnoreLayerCollision(layerA, layerB);
}
void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) { world().IgnoreCollision(a, b, ignore); }
bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
  return world().GetIgnoreCollision(a, b);
}

}  // namespace engine
