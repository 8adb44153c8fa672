// The 3D physics world's queries: rays and overlaps against the colliders.

#include "engine/physics3d/world_types.h"

namespace engine {

// ---------------------------------------------------------------- queries' callbacks

struct Physics3DWorld::RayCollector : btCollisionWorld::RayResultCallback {
  // One reported hit, where fraction runs from 0 at the ray's start to 1 at its end and normal is
  // in world space.
  struct Hit {
    Collider* collider;
    btScalar fraction;
    btVector3 normal;
  };
  RayCollector(const Physics3DWorld& w, QueryFilter f, std::vector<Hit>& out) : world(w), filter(f), hits(out) {}

  // Decides per Bullet object, before the exact ray test. A body made of several solids passes
  // when one of them passes, so addSingleResult has to filter the struck collider again.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    Side s = world.SideOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!s.known) return false;
    if (s.single) return filter.Accepts(s.single);
    return std::any_of(s.body->solids_.begin(), s.body->solids_.end(),
                       [this](const Collider* c) { return filter.Accepts(c); });
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound shape Bullet puts the child's index in m_triangleIndex; without shape info,
    // -1 is passed on to ColliderAt.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = world.ColliderAt(r.m_collisionObject, child);
    if (c && filter.Accepts(c)) {
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      hits.push_back({c, r.m_hitFraction, n});
    }
    return m_closestHitFraction;  // keep the whole ray: we want every hit
  }

  const Physics3DWorld& world;
  QueryFilter filter;
  std::vector<Hit>& hits;
};

struct Physics3DWorld::OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const Physics3DWorld& w, QueryFilter f, const btCollisionObject* q, std::vector<Collider*>& out)
      : world(w), filter(f), query(q), found(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    Side s = world.SideOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!s.known) return false;
    if (s.single) return filter.Accepts(s.single);
    return std::any_of(s.body->solids_.begin(), s.body->solids_.end(),
                       [this](const Collider* c) { return filter.Accepts(c); });
  }

  // Called for each contact point, so one collider can come up many times; the search through
  // found keeps it to one entry.
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*part0*/, int index0,
                           const btCollisionObjectWrapper* w1, int /*part1*/, int index1) override {
    // A positive distance is a gap between the shapes; exactly zero still counts as touching.
    if (cp.getDistance() > 0.0f) return 0;
    // Bullet may put the query object on either side, and the child index must be taken from the
    // same side as the collider.
    bool firstIsQuery = w0->getCollisionObject() == query;
    const Collider* c = Impl::WrapperCollider(firstIsQuery ? w1 : w0, firstIsQuery ? index1 : index0);
    if (c && filter.Accepts(c) && std::find(found.begin(), found.end(), c) == found.end()) {
      found.push_back(const_cast<Collider*>(c));
    }
    return 0;
  }

  const Physics3DWorld& world;
  QueryFilter filter;
  const btCollisionObject* query;
  std::vector<Collider*>& found;
};


// ---------------------------------------------------------------- queries

void Physics3DWorld::FreshenAabbs() {
  // Bullet refreshes boxes at the start of a step, before bodies move; queries want them now.
  if (!aabbsStale_) return;
  // SyncOut sets the flag again after a step, so a run of queries between two steps pays for one
  // refresh.
  aabbsStale_ = false;
  impl_->world.updateAabbs();
}

std::vector<RaycastHit> Physics3DWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                   float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  float length = glm::length(direction);
  // Written as negated comparisons so that NaN also ends here, along with zero length and negative
  // distance.
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return out;
  glm::vec3 d = direction / length;
  float reach = std::min(maxDistance, kMaxRayLength);
  FreshenAabbs();

  QueryFilter filter{layerMask, triggers == QueryTriggerInteraction::Collide ||
                                    (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_)};
  std::vector<RayCollector::Hit> hits;
  RayCollector collector(*this, filter, hits);
  btVector3 from = ToBt(origin), to = ToBt(origin + d * reach);
  impl_->world.rayTest(from, to, collector);

  // The nearest hit of each collider (a mesh or a compound can report several).
  std::sort(hits.begin(), hits.end(), [](const RayCollector::Hit& x, const RayCollector::Hit& y) {
    // Equal fractions are ordered by key, since std::sort is not stable and the result order could
    // otherwise vary.
    if (x.fraction != y.fraction) return x.fraction < y.fraction;
    return KeyOf(x.collider) < KeyOf(y.collider);
  });
  for (const RayCollector::Hit& h : hits) {
    // The hits are sorted, so the first one met for a collider is its nearest: A at 0.2, B at 0.3
    // and A at 0.5 give A at 0.2, then B.
    bool seen = std::any_of(out.begin(), out.end(), [&](const RaycastHit& r) { return r.collider == h.collider; });
    if (seen) continue;
    RaycastHit r;
    r.collider = h.collider;
    r.rigidbody = h.collider->body_;
    r.transform = r.rigidbody ? &r.rigidbody->transform() : &h.collider->transform();
    // The fraction is of the capped reach, not of maxDistance: 0.25 with a reach of 40 is a
    // distance of 10.
    r.distance = h.fraction * reach;
    r.point = origin + d * r.distance;
    btVector3 n = h.normal;
    // A zero normal cannot be normalised, so the hit is given one that faces back along the ray.
    r.normal = n.length2() > 0.0f ? ToGlm(n.normalized()) : -d;
    out.push_back(r);
  }
  return out;
}

std::optional<RaycastHit> Physics3DWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> all = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
  if (all.empty()) return std::nullopt;
  return all.front();
}

std::vector<Collider*> Physics3DWorld::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                                     QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  if (!(radius > 0.0f)) return out;
  FreshenAabbs();
  btSphereShape sphere(radius);
  // A temporary object that is not added to the world; contactTest only compares it with what is
  // there, and the shape on the stack has to outlive the call.
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  QueryFilter filter{layerMask, triggers == QueryTriggerInteraction::Collide ||
                                    (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_)};
  OverlapCollector collector(*this, filter, &query, out);
  impl_->world.contactTest(&query, collector);
  return out;
}

std::vector<Collider*> Physics3DWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                  const glm::quat& orientation, int layerMask,
                                                  QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  // Negative extents count by their size, while a zero or NaN one gives an empty result.
  glm::vec3 half = glm::abs(halfExtents);
  if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) return out;
  FreshenAabbs();
  btBoxShape box(ToBt(half));
  // The margin is kept at or below half the thinnest half extent, as Bullet takes it out of the
  // box's inner size: 0.02 gives a margin of 0.01, while 1.0 gives 0.04.
  box.setMargin(std::min(0.04f, 0.5f * std::min(half.x, std::min(half.y, half.z))));
  btCollisionObject query;
  query.setCollisionShape(&box);
  query.setWorldTransform(ToBt(center, glm::normalize(orientation)));
  QueryFilter filter{layerMask, triggers == QueryTriggerInteraction::Collide ||
                                    (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_)};
  OverlapCollector collector(*this, filter, &query, out);
  impl_->world.contactTest(&query, collector);
  return out;
}

}  // namespace engine
