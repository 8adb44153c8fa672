// The 2D physics world's filtering, its ray and overlap queries, and the facade's calls.

#include "engine/physics2d/physics2d_state.h"

namespace engine {

// ---------------------------------------------------------------- filtering

bool Physics2DWorld::ShouldCollide(const Collider2D* a, const Collider2D* b) const {
  const Impl& m = *impl_;
  // Filtering reads the layer stored in builtLayer_, while the ray and overlap collectors test the
  // collider's layer() at the time of the query.
  int la = a->builtLayer_, lb = b->builtLayer_;
  // Bit lb of row la is set while the two layers collide: for layers 3 and 5 it is bit 5 of
  // layerMasks[3]. One row is enough because IgnoreLayerCollision writes both. A layer outside 0
  // to 31 skips this test, so it neither indexes the array out of range nor blocks the contact.
  if (ValidLayer(la) && ValidLayer(lb) && ((m.layerMasks[static_cast<std::size_t>(la)] >> lb) & 1u) == 0) {
    return false;
  }
  if (!m.ignored.empty()) {
    std::uint64_t ka = IdKey(a->id()), kb = IdKey(b->id());
    // The set holds each pair once, smaller key first, so every lookup has to order its keys the
    // same way or it would miss half of the entries.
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
  // Must run in both directions to keep the matrix symmetric. Ignoring layers 3 and 5 clears bit 5
  // in row 3 and bit 3 in row 5.
  auto set = [&](int from, int to) {
    std::uint32_t bit = 1u << to;
    auto& mask = masks[static_cast<std::size_t>(from)];
    mask = ignore ? (mask & ~bit) : (mask | bit);
  };
  set(layerA, layerB);
  set(layerB, layerA);
  for (Collider2D* c : impl_->colliders) {
    if (c->builtLayer_ != layerA && c->builtLayer_ != layerB) continue;
    // Box2D keeps its earlier filter decision for an existing contact until the fixture is
    // refiltered, so without this, colliders already touching would not notice the new mask.
    for (b2Fixture* f : c->fixtures_) f->Refilter();
    c->WakeAround();
  }
}

bool Physics2DWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  // Agrees with ShouldCollide, where an invalid layer is not filtered out.
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return ((impl_->layerMasks[static_cast<std::size_t>(layerA)] >> layerB) & 1u) == 0;
}

void Physics2DWorld::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  if (!a || !b || a == b) return;
  // The keys combine the id's index and generation, not the pointer. Repeating a call is harmless,
  // as the set ignores a duplicate insert and the erase of an absent pair.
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
  // Written as negated comparisons so that NaN is rejected too. A zero direction could not be
  // normalised below.
  if (!(len > 0.0f) || !(distance > 0.0f)) return {};
  // Box2D needs a finite end point, so an infinite distance becomes kUnboundedRay and nothing
  // beyond that length is found.
  float reach = std::isfinite(distance) ? distance : kUnboundedRay;
  // Normalising makes the ray exactly reach long, which lets the collector turn fractions into
  // distances: direction (0, 2) with distance 10 ends 10 above the origin, and a hit at fraction
  // 0.25 is 2.5 away.
  glm::vec2 end = origin + direction / len * reach;
  // Without a list the collector returns each hit's fraction to Box2D, which shortens the ray so
  // that only nearer fixtures can follow. Triggers are reported like solid colliders.
  RayCollector collect(layerMask, reach, nullptr);
  impl_->world.RayCast(&collect, ToB2(origin), ToB2(end));
  // The fraction is relative to the substitute length and means nothing to the caller of an
  // endless ray; the distance stays valid.
  if (collect.best && !std::isfinite(distance)) collect.best.fraction = 0.0f;
  return collect.best;
}

void Physics2DWorld::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask,
                                std::vector<RaycastHit2D>& out) {
  // Cleared before the early return, so a reused vector never keeps hits of an earlier query.
  out.clear();
  float len = glm::length(direction);
  if (!(len > 0.0f) || !(distance > 0.0f)) return;
  float reach = std::isfinite(distance) ? distance : kUnboundedRay;
  glm::vec2 end = origin + direction / len * reach;
  // With a list the ray keeps its full length, and a collider with several fixtures gets one
  // entry, its nearest hit.
  RayCollector collect(layerMask, reach, &out);
  impl_->world.RayCast(&collect, ToB2(origin), ToB2(end));
  // Box2D reports fixtures in no particular order along the ray. Equal distances keep the order in
  // which they were reported.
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
  // The tiny box only picks candidates from the broad phase; the collector's TestPoint on the
  // actual shape decides.
  box.lowerBound = ToB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = ToB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
  impl_->world.QueryAABB(&collect, box);
  // The query stops at the first match, so among several overlapping colliders the result depends
  // on Box2D's tree order, not on depth or distance.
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
  // Only child 0 is measured, which is enough for the circles and boxes passed here. The callback
  // must already hold the same shape and transform for its exact test.
  shape.ComputeAABB(&box, xf, 0);
  world.QueryAABB(cb, box);
}
}  // namespace

Collider2D* Physics2DWorld::OverlapCircle(glm::vec2 center, float radius, int layerMask) {
  b2CircleShape circle;
  // A negative radius acts as zero.
  circle.m_radius = std::max(radius, 0.0f);
  b2Transform xf(ToB2(center), b2Rot(0.0f));
  OverlapCollector collect(layerMask, nullptr);
  // The collector keeps a pointer to the circle, which must therefore outlive the query.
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
  // Box2D cannot build a sound polygon from sides this short. With its default slop of 0.005, a
  // width of 0.008 has a half extent of 0.004 and is refused.
  if (hx < b2_linearSlop || hy < b2_linearSlop) return false;
  box.SetAsBox(hx, hy);
  // Removes the skin Box2D gives polygons, which the overlap test would otherwise add to the
  // requested size.
  box.m_radius = 0.0f;
  return true;
}
}  // namespace

Collider2D* Physics2DWorld::OverlapBox(glm::vec2 center, glm::vec2 size, float angle, int layerMask) {
  b2PolygonShape box;
  // A box too thin on either axis is tested as its centre point.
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
  // A ray parallel to the z = 0 plane, where the 2D shapes lie, has no single crossing point.
  if (std::abs(ray.direction.z) < 1e-6f) return;
  float t0 = -ray.origin.z / ray.direction.z;
  if (t0 < 0.0f) return;
  glm::vec3 at = ray.GetPoint(t0);
  glm::vec2 point{at.x, at.y};
  // Scratch storage shared through the world to save an allocation; OverlapPointAll empties it
  // first.
  std::vector<Collider2D*>& under = impl_->overlapScratch;
  OverlapPointAll(point, layerMask, under);
  for (Collider2D* c : under) {
    // The shapes are tested where the ray crosses z = 0, but the hit is ranked by the object's own
    // z. From z = -10 with direction z = 1, an object at z = 5 gets 15 and one at z = -2 gets 8,
    // so the latter comes first.
    float t = (c->transform().position().z - ray.origin.z) / ray.direction.z;
    if (t < 0.0f || t > distance) continue;
    RaycastHit2D hit;
    hit.collider = c;
    hit.point = point;
    hit.distance = t;
    // Zero for an endless ray, and also for distance 0, where the division would be 0 / 0.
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
  // The list is sorted, so its front is the nearest hit.
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

// ---------------------------------------------------------------- facade

Physics2DWorld& Physics2D::world() { return Engine::Get().GetModule<Physics2DWorld>(); }
glm::vec2 Physics2D::gravity() { return world().gravity(); }
void Physics2D::SetGravity(glm::vec2 gravity) { world().SetGravity(gravity); }

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask) {
  return world().Raycast(origin, direction, distance, layerMask);
}
// Returns a new vector on each call; the world's own method fills one the caller can reuse.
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
