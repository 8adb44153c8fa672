#pragma once
// The 3D physics world's private types (its Bullet world, the colliders' and bodies' records, the
// contact pairs and events) and small helpers. Internal to the physics library: world.cpp (the
// module, colliders, bodies, joints and filtering), world_queries.cpp and world_step.cpp share it.

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/core/log.h"
#include "engine/physics3d/bullet_convert.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/joint.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/rigidbody.h"

namespace engine {
using p3d::kBodyObject;
using p3d::kColliderObject;
using p3d::kColliderShape;
using p3d::ToBt;
using p3d::ToGlm;

namespace world_detail {

inline std::uint64_t KeyOf(const Collider* c) {
  ObjectId id = c->id();
  return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

inline std::pair<std::uint64_t, std::uint64_t> PairKey(const Collider* a, const Collider* b) {
  std::uint64_t ka = KeyOf(a), kb = KeyOf(b);
  return ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka);
}

inline bool LayerInMask(int layer, int mask) {
  return ((static_cast<std::uint32_t>(mask) >> (static_cast<unsigned>(layer) & 31u)) & 1u) != 0;
}

inline const Collider* ShapeCollider(const btCollisionShape* shape) {
  return (shape && shape->getUserIndex() == kColliderShape) ? static_cast<const Collider*>(shape->getUserPointer())
                                                            : nullptr;
}

inline constexpr float kSleepEnergy = 0.005f;  // joules per kilogram

inline bool IsIdentity(const glm::vec3& p, const glm::quat& q) {
  return glm::length(p) < 1e-6f && std::abs(std::abs(q.w) - 1.0f) < 1e-6f;
}

// Rigid bodies touching an AABB, woken up.
struct Waker : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (btRigidBody* rb = btRigidBody::upcast(object); rb && !rb->isStaticOrKinematicObject()) rb->activate();
    return true;
  }
};

}  // namespace world_detail

using namespace world_detail;

// ---------------------------------------------------------------- private types

struct Physics3DWorld::Side {
  Rigidbody* body = nullptr;   // the body the object belongs to
  Collider* single = nullptr;  // a collider's own object
  bool known = false;
  bool trigger = false;
  bool dynamic = false;
};

// One manifold's worth of touching between two colliders.
struct Physics3DWorld::ContactRecord {
  std::uint64_t keyA, keyB;  // keyA < keyB
  std::uint32_t seq;
  Collider* a;
  Collider* b;
  const btPersistentManifold* manifold;
  bool flipped;  // a is the manifold's second body
};

struct Physics3DWorld::Pair {
  std::uint64_t keyA = 0, keyB = 0;
  Weak<Collider> a, b;
  bool trigger = false;
  std::uint32_t first = 0, count = 0;  // contact points of this step (copied only when someone listens)
};

struct Physics3DWorld::Event {
  enum Phase { Enter, Stay, Exit };
  Phase phase;
  Pair pair;
  Weak<Rigidbody> bodyA, bodyB;  // as the pair was when the event was made
};

struct Physics3DWorld::QueryFilter {
  int mask;
  bool triggers;
  bool Accepts(const Collider* c) const { return LayerInMask(c->layer(), mask) && (triggers || !c->isTrigger()); }
};

struct Physics3DWorld::FilterCallback : btOverlapFilterCallback {
  const Physics3DWorld* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return world->ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                             static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
};

struct Physics3DWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  FilterCallback filter;

  std::vector<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs;  // sorted
  struct PointData {
    glm::vec3 point;
    glm::vec3 normal;  // from the pair's b towards its a
    float separation;
    float impulse;
  };
  std::vector<ContactRecord> records;
  std::vector<PointData> points;
  std::vector<Pair> current;
  std::vector<Pair> previous;  // touching after the last step, by key
  std::vector<Event> events;
  bool dispatching = false;
  Collision scratch;
  std::vector<Rigidbody*> rebuild;

  // Collider pairs inside compound shapes (Bullet asks per child pair).
  static bool ChildPairCallback(const btCollisionShape* a, const btCollisionShape* b) {
    const Collider* ca = ShapeCollider(a);
    const Collider* cb = ShapeCollider(b);
    if (!ca || !cb || !ca->world_) return true;
    return ca->world_->CollidersMayTouch(ca, cb);
  }

  static const Collider* WrapperCollider(const btCollisionObjectWrapper* wrap, int index) {
    if (const Collider* c = ShapeCollider(wrap->getCollisionShape())) return c;
    return ColliderOf(wrap->getCollisionObject(), index);
  }

  // Friction and bounciness of a new contact: the average of the two colliders' materials.
  static bool MaterialCallback(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*part0*/, int index0,
                               const btCollisionObjectWrapper* w1, int /*part1*/, int index1) {
    const Collider* c0 = WrapperCollider(w0, index0);
    const Collider* c1 = WrapperCollider(w1, index1);
    if (c0 && c1) {
      cp.m_combinedFriction = 0.5f * (c0->material().friction + c1->material().friction);
      cp.m_combinedRestitution = 0.5f * (c0->material().bounciness + c1->material().bounciness);
    }
    return true;
  }

  // Whether an object has contact (or trigger) handlers, cached against its set of components.
  template <typename Owner>
  static bool Listens(Owner& owner, bool trigger) {
    const GameObject& g = owner.gameObject();
    std::uint64_t signature = 0x9e3779b97f4a7c15ull ^ g.components().size();
    for (const auto& c : g.components()) {
      ObjectId id = c->id();
      signature = (signature ^ ((static_cast<std::uint64_t>(id.index) << 32) | id.generation)) * 0x100000001b3ull;
    }
    signature |= 1u;  // 0 means not worked out yet
    if (signature != owner.listenerSignature_) {
      owner.listenerSignature_ = signature;
      owner.collisionListener_ = owner.triggerListener_ = false;
      for (const auto& c : g.components()) {
        owner.collisionListener_ = owner.collisionListener_ || dynamic_cast<ICollisionHandler*>(c.get()) != nullptr;
        owner.triggerListener_ = owner.triggerListener_ || dynamic_cast<ITriggerHandler*>(c.get()) != nullptr;
      }
    }
    return trigger ? owner.triggerListener_ : owner.collisionListener_;
  }
  // One side of a pair: the collider's object and its body's object.
  static bool SideListens(Collider* c, Rigidbody* body, bool trigger) {
    if (Listens(*c, trigger)) return true;
    return body && &body->gameObject() != &c->gameObject() && Listens(*body, trigger);
  }

  static Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    auto* body = static_cast<Rigidbody*>(object->getUserPointer());
    if (body->solids_.empty()) return nullptr;
    if (body->compound_ && childIndex >= 0 && childIndex < static_cast<int>(body->childOwners_.size())) {
      return body->childOwners_[static_cast<std::size_t>(childIndex)];
    }
    return body->solids_.front();
  }
};

}  // namespace engine
