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

namespace {

std::uint64_t KeyOf(const Collider* c) {
  ObjectId id = c->id();
  return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

std::pair<std::uint64_t, std::uint64_t> PairKey(const Collider* a, const Collider* b) {
  std::uint64_t ka = KeyOf(a), kb = KeyOf(b);
  return ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka);
}

bool LayerInMask(int layer, int mask) {
  return ((static_cast<std::uint32_t>(mask) >> (static_cast<unsigned>(layer) & 31u)) & 1u) != 0;
}

const Collider* ShapeCollider(const btCollisionShape* shape) {
  return (shape && shape->getUserIndex() == kColliderShape) ? static_cast<const Collider*>(shape->getUserPointer())
                                                            : nullptr;
}

constexpr float kSleepEnergy = 0.005f;  // joules per kilogram

bool IsIdentity(const glm::vec3& p, const glm::quat& q) {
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

}  // namespace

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

// ---------------------------------------------------------------- queries' callbacks

struct Physics3DWorld::RayCollector : btCollisionWorld::RayResultCallback {
  struct Hit {
    Collider* collider;
    btScalar fraction;
    btVector3 normal;
  };
  RayCollector(const Physics3DWorld& w, QueryFilter f, std::vector<Hit>& out) : world(w), filter(f), hits(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    Side s = world.SideOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!s.known) return false;
    if (s.single) return filter.Accepts(s.single);
    return std::any_of(s.body->solids_.begin(), s.body->solids_.end(),
                       [this](const Collider* c) { return filter.Accepts(c); });
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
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

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*part0*/, int index0,
                           const btCollisionObjectWrapper* w1, int /*part1*/, int index1) override {
    if (cp.getDistance() > 0.0f) return 0;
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

// ---------------------------------------------------------------- the module

Physics3DWorld::Physics3DWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->filter.world = this;
  impl_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Sleeping objects keep their boxes; we refresh the ones we move ourselves.
  impl_->world.setForceUpdateAllAabbs(false);
  // Stateless hooks, shared by every world in the process.
  gCompoundChildShapePairCallback = &Impl::ChildPairCallback;
  gCompoundCompoundChildShapePairCallback = &Impl::ChildPairCallback;
  gContactAddedCallback = &Impl::MaterialCallback;

  systemId_ = engine.AddSystem(Phase::FixedStep, [this] { Step(engine_.time().fixedDeltaTime); });
  interpolateId_ = engine.AddSystem(Phase::PostLate, [this] { Interpolate(); });
  raycasterId_ = engine.GetModule<Raycasters>().Add(
      kPointerRaycasterPriority, [this](glm::vec2 screen, std::vector<RaycastResult>& out) {
        Raycasters* casters = engine_.FindModule<Raycasters>();
        std::optional<Ray> ray = casters ? casters->ScreenPointToRay(screen) : std::nullopt;
        if (!ray) return;
        for (const RaycastHit& hit : RaycastAll(ray->origin, ray->direction, kPointerRayLength)) {
          RaycastResult r;
          r.gameObject = &hit.collider->gameObject();
          r.distance = hit.distance;
          r.worldPosition = hit.point;
          r.screenPosition = screen;
          r.layer = hit.collider->layer();
          r.module = "Physics3D";
          out.push_back(std::move(r));
        }
      });
}

Physics3DWorld::~Physics3DWorld() {
  engine_.RemoveSystem(systemId_);
  engine_.RemoveSystem(interpolateId_);
  if (Raycasters* casters = engine_.FindModule<Raycasters>()) casters->Remove(raycasterId_);
  // Normally empty by now (objects go before modules); take out whatever is left.
  for (Joint* j : joints_) {
    DropConstraint(j);
    j->registered_ = false;
    j->world_ = nullptr;
  }
  for (Collider* c : colliders_) {
    if (c->object_) impl_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->registered_ = false;
    c->body_ = nullptr;
    c->world_ = nullptr;
  }
  for (Rigidbody* b : bodies_) {
    if (b->body_ && b->body_->isInWorld()) impl_->world.removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    b->world_ = nullptr;
    b->solids_.clear();
    b->triggers_.clear();
  }
}

glm::vec3 Physics3DWorld::gravity() const { return ToGlm(impl_->world.getGravity()); }

void Physics3DWorld::SetGravity(const glm::vec3& gravity) {
  impl_->world.setGravity(ToBt(gravity));
  // Bullet passes the new gravity to awake bodies only; sleeping ones get it too and wake.
  for (Rigidbody* b : bodies_) {
    if (!b->useGravity_ || b->isKinematic_) continue;
    b->body_->setGravity(ToBt(gravity));
    b->body_->activate();
  }
}

btDiscreteDynamicsWorld& Physics3DWorld::bulletWorld() { return impl_->world; }

// ---------------------------------------------------------------- colliders

void Physics3DWorld::AddCollider(Collider* c) {
  if (c->registered_) return;
  c->registered_ = true;
  c->lastLayer_ = c->layer();
  colliders_.push_back(c);
  Home(c, nullptr);
}

void Physics3DWorld::RemoveCollider(Collider* c) {
  if (!c->registered_) return;
  Detach(c);
  c->registered_ = false;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  std::uint64_t key = KeyOf(c);
  auto& ignored = impl_->ignoredPairs;
  ignored.erase(std::remove_if(ignored.begin(), ignored.end(),
                               [key](const auto& p) { return p.first == key || p.second == key; }),
                ignored.end());
  DropPairsOf(c);
}

void Physics3DWorld::ColliderShapeChanged(Collider* c) {
  Detach(c);
  BuildShape(c);
  Home(c, nullptr);
}

void Physics3DWorld::ColliderTriggerChanged(Collider* c) {
  // A trigger and a solid are different things to the world: leave and come back.
  RemoveCollider(c);
  if (c->isActiveAndEnabled()) AddCollider(c);
}

bool Physics3DWorld::BuildShape(Collider* c) {
  glm::vec3 scale = c->transform().lossyScale();
  c->builtScale_ = scale;
  std::unique_ptr<btCollisionShape> shape = c->MakeShape(glm::abs(scale));
  if (shape) {
    shape->setUserIndex(kColliderShape);
    shape->setUserPointer(c);
    // The parts of a compound collider answer for it too.
    if (shape->isCompound()) {
      auto* parts = static_cast<btCompoundShape*>(shape.get());
      for (int i = 0; i < parts->getNumChildShapes(); ++i) {
        parts->getChildShape(i)->setUserIndex(kColliderShape);
        parts->getChildShape(i)->setUserPointer(c);
      }
    }
  }
  c->shape_ = std::move(shape);
  return c->shape_ != nullptr;
}

Rigidbody* Physics3DWorld::OwnerBody(const Collider* c, const Rigidbody* except) const {
  for (const GameObject* g = &c->gameObject(); g; g = g->parent()) {
    for (const auto& component : g->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(component.get());
      if (rb && rb != except && rb->inWorld_ && !rb->destroyRequested()) return rb;
    }
  }
  return nullptr;
}

void Physics3DWorld::Home(Collider* c, const Rigidbody* except) {
  if (!c->shape_ || c->builtScale_ != c->transform().lossyScale()) BuildShape(c);
  Rigidbody* owner = OwnerBody(c, except);
  c->body_ = owner;
  if (c->isTrigger_ || !owner) {
    if (owner) owner->triggers_.push_back(c);
    MakeOwnObject(c);
    return;
  }
  Attach(c, owner);
  RebuildBody(owner);
}

// Adds a solid collider to a body's list; the caller rebuilds the body.
void Physics3DWorld::Attach(Collider* c, Rigidbody* body) {
  c->body_ = body;
  if (c->StaticOnly()) {
    Log::Warning("Collider on '", c->name(), "' cannot move with a body (a mesh that is not convex); it is left out");
    return;
  }
  if (c->shape_) body->solids_.push_back(c);
}

void Physics3DWorld::Detach(Collider* c) {
  if (c->object_) FreeOwnObject(c);
  if (Rigidbody* b = c->body_) {
    c->body_ = nullptr;
    b->triggers_.erase(std::remove(b->triggers_.begin(), b->triggers_.end(), c), b->triggers_.end());
    auto it = std::find(b->solids_.begin(), b->solids_.end(), c);
    if (it != b->solids_.end()) {
      b->solids_.erase(it);
      RebuildBody(b);
    }
  }
}

void Physics3DWorld::MakeOwnObject(Collider* c) {
  if (!c->shape_) return;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c->shape_.get());
  object->setUserIndex(kColliderObject);
  object->setUserPointer(c);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger on a body follows it like a kinematic object; everything else stands still.
  flags |= c->body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  object->setActivationState(c->body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  c->lastPosition_ = c->transform().position();
  c->lastRotation_ = c->transform().rotation();
  btTransform t = ToBt(c->transform().TransformPoint(c->LocalCenter()), c->lastRotation_);
  object->setWorldTransform(t);
  object->setInterpolationWorldTransform(t);
  impl_->world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  c->object_ = std::move(object);
  if (!c->body_) WakeAround(c->object_.get());
}

void Physics3DWorld::FreeOwnObject(Collider* c) {
  WakeAround(c->object_.get());
  impl_->world.removeCollisionObject(c->object_.get());
  c->object_.reset();
}

void Physics3DWorld::PlaceOwnObject(Collider* c, bool force) {
  btCollisionObject* object = c->object_.get();
  if (!object) return;
  glm::vec3 p = c->transform().position();
  glm::quat q = c->transform().rotation();
  if (!force && p == c->lastPosition_ && q == c->lastRotation_) return;
  c->lastPosition_ = p;
  c->lastRotation_ = q;
  bool still = c->body_ == nullptr;
  if (still) WakeAround(object);
  btTransform t = ToBt(c->transform().TransformPoint(c->LocalCenter()), q);
  object->setWorldTransform(t);
  object->setInterpolationWorldTransform(t);
  impl_->world.updateSingleAabb(object);
  if (still) WakeAround(object);
}

void Physics3DWorld::WakeAround(const btCollisionObject* object) {
  if (!object || !object->getCollisionShape()) return;
  btVector3 lo, hi;
  object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
  btVector3 pad(0.05f, 0.05f, 0.05f);
  Waker waker;
  impl_->broadphase.aabbTest(lo - pad, hi + pad, waker);
}

// ---------------------------------------------------------------- bodies

void Physics3DWorld::AddBody(Rigidbody* b) {
  if (b->inWorld_) return;
  if (!b->body_) {
    b->emptyShape_ = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(b->mass_, nullptr, b->emptyShape_.get(), btVector3(1, 1, 1));
    b->body_ = std::make_unique<btRigidBody>(info);
    b->body_->setUserIndex(kBodyObject);
    b->body_->setUserPointer(b);
  }
  b->inWorld_ = true;
  bodies_.push_back(b);
  // Colliders at or below the body that now belong to it.
  for (Collider* c : colliders_) {
    if (c->body_ == b || !c->transform().IsChildOf(&b->transform())) continue;
    if (OwnerBody(c, nullptr) != b) continue;
    Detach(c);
    c->body_ = b;
    if (c->isTrigger_) {
      b->triggers_.push_back(c);
      MakeOwnObject(c);
    } else {
      Attach(c, b);
    }
  }
  b->body_->setLinearVelocity(ToBt(b->velocity_));
  b->body_->setAngularVelocity(ToBt(b->angularVelocity_));
  RebuildBody(b);
}

void Physics3DWorld::RemoveBody(Rigidbody* b) {
  if (!b->inWorld_) return;
  for (Joint* j : joints_) {
    if (j->builtBody_ == b || j->builtConnected_ == b) DropConstraint(j);
  }
  btRigidBody* rb = b->body_.get();
  b->velocity_ = ToGlm(rb->getLinearVelocity());
  b->angularVelocity_ = ToGlm(rb->getAngularVelocity());
  WakeAround(rb);
  if (rb->isInWorld()) impl_->world.removeRigidBody(rb);
  rb->setCollisionShape(b->emptyShape_.get());
  b->compound_.reset();
  b->inWorld_ = false;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());

  // Its colliders go to the next body up, or stand still; those going away themselves just wait.
  std::vector<Collider*> attached;
  for (Collider* c : colliders_) {
    if (c->body_ == b) attached.push_back(c);
  }
  b->solids_.clear();
  b->triggers_.clear();
  for (Collider* c : attached) {
    if (c->object_) FreeOwnObject(c);
    c->body_ = nullptr;
  }
  for (Collider* c : attached) {
    if (c->isActiveAndEnabled() && !c->destroyRequested()) Home(c, b);
  }
}

void Physics3DWorld::BodyKindChanged(Rigidbody* b) { RebuildBody(b); }

void Physics3DWorld::BodyMassChanged(Rigidbody* b) { RebuildBody(b); }

void Physics3DWorld::RebuildBody(Rigidbody* b) {
  if (!b->inWorld_) return;
  btRigidBody* rb = b->body_.get();
  for (Joint* j : joints_) {
    if (j->builtBody_ == b || j->builtConnected_ == b) DropConstraint(j);  // frames move with the centre of mass
  }
  if (rb->isInWorld()) impl_->world.removeRigidBody(rb);

  glm::vec3 bp = b->transform().position();
  glm::quat bq = b->transform().rotation();
  glm::quat inv = glm::conjugate(bq);
  for (Collider* c : b->solids_) {
    if (&c->gameObject() == &b->gameObject()) {  // exact, wherever the body is
      c->bodyOffset_ = c->LocalCenter() * b->transform().lossyScale();
      c->bodyRotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    } else {
      c->bodyOffset_ = inv * (c->transform().TransformPoint(c->LocalCenter()) - bp);
      c->bodyRotation_ = glm::normalize(inv * c->transform().rotation());
    }
  }

  btTransform principal = btTransform::getIdentity();
  btVector3 inertia(1, 1, 1);
  btCollisionShape* shape = b->emptyShape_.get();
  std::unique_ptr<btCompoundShape> old = std::move(b->compound_);
  glm::vec3 scale = b->transform().lossyScale();
  if (b->solids_.empty()) {
    if (b->customCenter_) principal.setOrigin(ToBt(b->customCenterOfMass_ * scale));
  } else if (b->solids_.size() == 1 && !b->customCenter_ &&
             IsIdentity(b->solids_[0]->bodyOffset_, b->solids_[0]->bodyRotation_)) {
    shape = b->solids_[0]->shape_.get();
    shape->calculateLocalInertia(b->mass_, inertia);
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->solids_.size()));
    std::vector<btScalar> masses;
    float total = 0.0f;
    b->childOwners_.clear();
    for (Collider* c : b->solids_) {
      btTransform at = ToBt(c->bodyOffset_, c->bodyRotation_);
      float volume = std::max(c->Volume(glm::abs(c->transform().lossyScale())), 0.0f);
      total += volume;
      if (c->shape_->isCompound()) {
        // Flattened, so each child of the body's shape names its collider.
        auto* parts = static_cast<btCompoundShape*>(c->shape_.get());
        int n = parts->getNumChildShapes();
        for (int i = 0; i < n; ++i) {
          compound->addChildShape(at * parts->getChildTransform(i), parts->getChildShape(i));
          masses.push_back(volume / static_cast<float>(n));
          b->childOwners_.push_back(c);
        }
        continue;
      }
      compound->addChildShape(at, c->shape_.get());
      masses.push_back(volume);
      b->childOwners_.push_back(c);
    }
    for (btScalar& m : masses) m = total > 0.0f ? b->mass_ * m / total : b->mass_ / static_cast<float>(masses.size());
    compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    if (b->customCenter_) principal.setOrigin(ToBt(b->customCenterOfMass_ * scale));
    btTransform toPrincipal = principal.inverse();
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), false);
    }
    compound->recalculateLocalAabb();
    shape = compound.get();
    b->compound_ = std::move(compound);
  }
  b->comPosition_ = ToGlm(principal.getOrigin());
  b->comRotation_ = glm::normalize(ToGlm(principal.getRotation()));

  rb->setCollisionShape(shape);
  int flags = rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b->isKinematic_) {
    rb->setMassProps(0.0f, btVector3(0, 0, 0));
    rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb->setMassProps(b->mass_, inertia);
    rb->setCollisionFlags(flags);
    if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
    // Sleep below a kinetic energy of 0.005 J per kg, as on the phone: 0.1 m/s, and the turn rate
    // with that energy for this body's inertia. (Bullet's own 0.8 m/s would stop a slow roll.)
    float perMass = std::max(inertia.x(), std::max(inertia.y(), inertia.z())) / b->mass_;
    float turn = perMass > 0.0f ? std::sqrt(2.0f * kSleepEnergy / perMass) : 1.0f;
    rb->setSleepingThresholds(std::sqrt(2.0f * kSleepEnergy), std::clamp(turn, 0.1f, 1.0f));
  }
  btTransform t = ToBt(bp, bq) * principal;
  rb->setCenterOfMassTransform(t);
  rb->setInterpolationWorldTransform(t);
  rb->updateInertiaTensor();
  b->ApplySettings();
  b->ApplyContinuous();
  impl_->world.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (!b->isKinematic_) rb->activate(true);
  b->lastPosition_ = bp;
  b->lastRotation_ = bq;
  b->previousPosition_ = bp;
  b->previousRotation_ = bq;
  b->drawnBetween_ = false;
  old.reset();  // after the body has let go of it
}

// ---------------------------------------------------------------- joints

void Physics3DWorld::AddJoint(Joint* j) {
  if (j->registered_) return;
  j->registered_ = true;
  joints_.push_back(j);
}

void Physics3DWorld::RemoveJoint(Joint* j) {
  if (!j->registered_) return;
  DropConstraint(j);
  j->registered_ = false;
  joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
}

void Physics3DWorld::DropConstraint(Joint* j) {
  if (!j->constraint_) return;
  impl_->world.removeConstraint(j->constraint_.get());
  j->constraint_.reset();
  for (Rigidbody* b : {j->builtBody_, j->builtConnected_}) {
    if (b && b->inWorld_ && !b->isKinematic_) b->body_->activate();
  }
  j->builtBody_ = nullptr;
  j->builtConnected_ = nullptr;
}

namespace {
// The rotation that turns +Z onto a direction.
glm::quat FromZ(const glm::vec3& direction) {
  float length = glm::length(direction);
  if (length < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  glm::vec3 d = direction / length;
  if (d.z > 0.999999f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (d.z < -0.999999f) return glm::angleAxis(3.14159265f, glm::vec3(0.0f, 1.0f, 0.0f));
  glm::vec3 axis = glm::normalize(glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), d));
  return glm::angleAxis(std::acos(std::clamp(d.z, -1.0f, 1.0f)), axis);
}
}  // namespace

void Physics3DWorld::BuildJoints() {
  float dt = engine_.time().fixedDeltaTime;
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    Joint* j = joints_[i];
    if (j->constraint_ || j->broken_ || !j->isActiveAndEnabled()) continue;
    Rigidbody* a = nullptr;
    for (const auto& component : j->gameObject().components()) {
      if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->inWorld_) a = rb;
    }
    if (!a) continue;
    Rigidbody* connected = nullptr;
    if (j->hasConnectedBody_) {
      connected = j->connectedBody_.get();
      if (connected == a || (connected && !connected->inWorld_)) continue;  // waits for the body
    }

    glm::quat axisRotation = FromZ(j->axis_);
    glm::vec3 posA = a->transform().position();
    glm::quat rotA = a->transform().rotation();
    glm::vec3 anchorWorld = a->transform().TransformPoint(j->anchor_);
    glm::quat frameWorld = glm::normalize(rotA * axisRotation);
    if (j->hasConnectedBody_ && !connected) {
      // The connected body was destroyed: hold on to the world where the anchor is now.
      j->hasConnectedBody_ = false;
      j->connectedAnchor_ = anchorWorld;
      j->connectedRotation_ = frameWorld;
      j->configured_ = true;
    }
    if (!j->configured_) {
      if (j->autoConfigure_) {
        j->connectedAnchor_ = connected ? connected->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
      }
      j->connectedRotation_ =
          connected ? glm::normalize(glm::conjugate(connected->transform().rotation()) * frameWorld) : frameWorld;
      j->configured_ = true;
    }
    btTransform localA = ToBt(glm::conjugate(rotA) * (anchorWorld - posA), axisRotation);
    btTransform frameA = ToBt(a->comPosition_, a->comRotation_).inverse() * localA;
    btRigidBody* rbB = &btTypedConstraint::getFixedBody();
    btTransform frameB;
    if (connected) {
      glm::vec3 posB = connected->transform().position();
      glm::quat rotB = connected->transform().rotation();
      glm::vec3 connectedWorld = connected->transform().TransformPoint(j->connectedAnchor_);
      btTransform localB = ToBt(glm::conjugate(rotB) * (connectedWorld - posB), j->connectedRotation_);
      frameB = ToBt(connected->comPosition_, connected->comRotation_).inverse() * localB;
      rbB = connected->body_.get();
    } else {
      frameB = ToBt(j->connectedAnchor_, j->connectedRotation_);
    }

    std::unique_ptr<btTypedConstraint> constraint = j->MakeConstraint(*a->body_, *rbB, frameA, frameB);
    if (!constraint) continue;
    // Bullet breaks a constraint on one impulse threshold; the smaller limit stands for both.
    float limit = std::min(j->breakForce_, j->breakTorque_);
    if (std::isfinite(limit)) constraint->setBreakingImpulseThreshold(std::max(limit, 0.0f) * dt);
    // Bullet's solver has no per-joint mass scale. Equal scales change nothing for a rigid joint
    // (only their ratio matters), and games raise the ratio to steady joints between very
    // different masses, so we stand in for it with more solver iterations on this joint.
    float ratio = (j->massScale_ > 0.0f && j->connectedMassScale_ > 0.0f) ? j->massScale_ / j->connectedMassScale_ : 1.0f;
    if (ratio != 1.0f) {
      float spread = std::max(ratio, 1.0f / ratio);
      constraint->setOverrideNumSolverIterations(std::clamp(static_cast<int>(std::lround(10.0f * spread)), 10, 60));
    }
    impl_->world.addConstraint(constraint.get(), connected && !j->enableCollision_);
    j->constraint_ = std::move(constraint);
    j->builtBody_ = a;
    j->builtConnected_ = connected;
    if (!a->isKinematic_) a->body_->activate();
    if (connected && !connected->isKinematic_) connected->body_->activate();
  }
}

// ---------------------------------------------------------------- filtering

Physics3DWorld::Side Physics3DWorld::SideOf(const btCollisionObject* object) const {
  Side s;
  if (!object) return s;
  if (object->getUserIndex() == kBodyObject) {
    s.body = static_cast<Rigidbody*>(object->getUserPointer());
    s.known = true;
    s.dynamic = !s.body->isKinematic_;
  } else if (object->getUserIndex() == kColliderObject) {
    s.single = static_cast<Collider*>(object->getUserPointer());
    s.body = s.single->body_;
    s.known = true;
    s.trigger = s.single->isTrigger_;
    s.dynamic = s.body && !s.body->isKinematic_ && !s.trigger;
  }
  return s;
}

bool Physics3DWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
  Side sa = SideOf(a), sb = SideOf(b);
  if (!sa.known || !sb.known) return true;
  if (sa.body && sa.body == sb.body) return false;
  if (sa.trigger || sb.trigger) {
    if (!sa.body && !sb.body) return false;  // a trigger needs a body on one side
  } else if (!sa.dynamic && !sb.dynamic) {
    return false;  // static and kinematic things do not collide with each other
  }
  auto any = [](const Side& s, auto&& fn) {
    if (s.single) return fn(s.single);
    return std::any_of(s.body->solids_.begin(), s.body->solids_.end(), fn);
  };
  return any(sa, [&](const Collider* ca) { return any(sb, [&](const Collider* cb) { return CollidersMayTouch(ca, cb); }); });
}

bool Physics3DWorld::CollidersMayTouch(const Collider* a, const Collider* b) const {
  if (!LayerInMask(b->layer(), static_cast<int>(~layerIgnore_[static_cast<unsigned>(a->layer()) & 31u]))) return false;
  const auto& ignored = impl_->ignoredPairs;
  return ignored.empty() || !std::binary_search(ignored.begin(), ignored.end(), PairKey(a, b));
}

Collider* Physics3DWorld::ColliderAt(const btCollisionObject* object, int childIndex) const {
  return Impl::ColliderOf(object, childIndex);
}

void Physics3DWorld::RefreshPairs(const btCollisionObject* object) {
  if (object && object->getBroadphaseHandle()) {
    impl_->world.refreshBroadphaseProxy(const_cast<btCollisionObject*>(object));
    WakeAround(object);
  }
}

void Physics3DWorld::RefreshPairsOf(const Collider* c) {
  if (c->object_) {
    RefreshPairs(c->object_.get());
  } else if (c->body_ && c->body_->inWorld_) {
    RefreshPairs(c->body_->body_.get());
  }
}

void Physics3DWorld::RefreshAllPairs() {
  btCollisionObjectArray& objects = impl_->world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) impl_->world.refreshBroadphaseProxy(objects[i]);
  for (Rigidbody* b : bodies_) {
    if (!b->isKinematic_) b->body_->activate();
  }
}

void Physics3DWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Log::Error("IgnoreLayerCollision: layers are 0..31, not ", layerA, " and ", layerB);
    return;
  }
  std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    layerIgnore_[layerA] |= bitB;
    layerIgnore_[layerB] |= bitA;
  } else {
    layerIgnore_[layerA] &= ~bitB;
    layerIgnore_[layerB] &= ~bitA;
  }
  RefreshAllPairs();
}

bool Physics3DWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return (layerIgnore_[layerA] >> layerB) & 1u;
}

void Physics3DWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) return;
  auto key = PairKey(a, b);
  auto& ignored = impl_->ignoredPairs;
  auto it = std::lower_bound(ignored.begin(), ignored.end(), key);
  bool present = it != ignored.end() && *it == key;
  if (ignore == present) return;
  if (ignore) {
    ignored.insert(it, key);
  } else {
    ignored.erase(it);
  }
  RefreshPairsOf(a);
  RefreshPairsOf(b);
}

bool Physics3DWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
  if (!a || !b) return false;
  return std::binary_search(impl_->ignoredPairs.begin(), impl_->ignoredPairs.end(), PairKey(a, b));
}

// ---------------------------------------------------------------- queries

void Physics3DWorld::FreshenAabbs() {
  // Bullet refreshes boxes at the start of a step, before bodies move; queries want them now.
  if (!aabbsStale_) return;
  aabbsStale_ = false;
  impl_->world.updateAabbs();
}

std::vector<RaycastHit> Physics3DWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                   float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  float length = glm::length(direction);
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
    if (x.fraction != y.fraction) return x.fraction < y.fraction;
    return KeyOf(x.collider) < KeyOf(y.collider);
  });
  for (const RayCollector::Hit& h : hits) {
    bool seen = std::any_of(out.begin(), out.end(), [&](const RaycastHit& r) { return r.collider == h.collider; });
    if (seen) continue;
    RaycastHit r;
    r.collider = h.collider;
    r.rigidbody = h.collider->body_;
    r.transform = r.rigidbody ? &r.rigidbody->transform() : &h.collider->transform();
    r.distance = h.fraction * reach;
    r.point = origin + d * r.distance;
    btVector3 n = h.normal;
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
  glm::vec3 half = glm::abs(halfExtents);
  if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) return out;
  FreshenAabbs();
  btBoxShape box(ToBt(half));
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

// ---------------------------------------------------------------- the step

void Physics3DWorld::Step(float dt) {
  if (inStep_ || !(dt > 0.0f)) return;
  inStep_ = true;
  SyncIn(dt);
  impl_->world.stepSimulation(dt, 0);  // one Bullet step of exactly dt
  SyncOut();
  CollectContacts();
  inStep_ = false;
}

void Physics3DWorld::RestoreStepPose(Rigidbody* b) {
  if (!b->drawnBetween_) return;
  b->drawnBetween_ = false;
  Transform& tr = b->transform();
  // Game code moved the object since it was drawn in between: that move wins (a teleport).
  if (tr.position() != b->drawnPosition_ || tr.rotation() != b->drawnRotation_) return;
  tr.SetPosition(b->lastPosition_);
  tr.SetRotation(b->lastRotation_);
  b->lastPosition_ = tr.position();
  b->lastRotation_ = tr.rotation();
}

void Physics3DWorld::Interpolate() {
  const TimeState& time = engine_.time();
  if (time.fixedDeltaTime <= 0.0f) return;
  float alpha = std::clamp(static_cast<float>((time.time - time.fixedTime) / time.fixedDeltaTime), 0.0f, 1.0f);
  for (Rigidbody* b : bodies_) {
    if (b->interpolation_ != RigidbodyInterpolation::Interpolate || !b->inWorld_) continue;
    RestoreStepPose(b);
    Transform& tr = b->transform();
    // Moved by game code since the last step: left for the next step to pick up.
    if (tr.position() != b->lastPosition_ || tr.rotation() != b->lastRotation_) continue;
    if (b->previousPosition_ == b->lastPosition_ && b->previousRotation_ == b->lastRotation_) continue;
    tr.SetPosition(glm::mix(b->previousPosition_, b->lastPosition_, alpha));
    tr.SetRotation(glm::slerp(b->previousRotation_, b->lastRotation_, alpha));
    b->drawnBetween_ = true;
    b->drawnPosition_ = tr.position();
    b->drawnRotation_ = tr.rotation();
  }
}

void Physics3DWorld::SyncIn(float dt) {
  BuildJoints();
  for (Rigidbody* b : bodies_) RestoreStepPose(b);

  // Colliders: layer changes, scale changes, moved static colliders and triggers, moved children.
  auto& rebuild = impl_->rebuild;
  rebuild.clear();
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    if (c->layer() != c->lastLayer_) {
      c->lastLayer_ = c->layer();
      RefreshPairsOf(c);
    }
    if (c->transform().lossyScale() != c->builtScale_) {
      ColliderShapeChanged(c);
      continue;
    }
    if (c->object_) {
      PlaceOwnObject(c, false);
    } else if (Rigidbody* b = c->body_; b && &c->gameObject() != &b->gameObject()) {
      glm::vec3 bp = b->transform().position();
      glm::quat inv = glm::conjugate(b->transform().rotation());
      glm::vec3 offset = inv * (c->transform().TransformPoint(c->LocalCenter()) - bp);
      glm::quat rotation = inv * c->transform().rotation();
      float tolerance = 1e-4f * (1.0f + glm::length(bp));
      bool moved = glm::length(offset - c->bodyOffset_) > tolerance ||
                   std::abs(glm::dot(rotation, c->bodyRotation_)) < 1.0f - 1e-6f;
      if (moved && std::find(rebuild.begin(), rebuild.end(), b) == rebuild.end()) rebuild.push_back(b);
    }
  }
  for (Rigidbody* b : rebuild) RebuildBody(b);

  // Bodies: teleports by game code, move targets, kinematic motion.
  for (Rigidbody* b : bodies_) {
    btRigidBody* rb = b->body_.get();
    if (b->dampingDt_ != dt) b->ApplyDamping(dt);
    glm::vec3 p = b->transform().position();
    glm::quat q = b->transform().rotation();
    bool moved = p != b->lastPosition_ || q != b->lastRotation_;
    bool moveCall = b->hasMovePosition_ || b->hasMoveRotation_;
    if (b->hasMovePosition_) p = b->movePosition_;
    if (b->hasMoveRotation_) q = b->moveRotation_;
    b->hasMovePosition_ = b->hasMoveRotation_ = false;
    b->movedThisStep_ = moveCall;
    if (moved || moveCall) {
      btTransform t = ToBt(p, q) * ToBt(b->comPosition_, b->comRotation_);
      if (b->isKinematic_) {
        rb->setWorldTransform(t);  // Bullet takes the velocity from the previous pose
      } else {
        WakeAround(rb);
        rb->setWorldTransform(t);
        rb->setInterpolationWorldTransform(t);
        rb->activate(true);
        impl_->world.updateSingleAabb(rb);
      }
      if (!moveCall) {
        b->lastPosition_ = p;
        b->lastRotation_ = q;
      }
    }
    if (!b->isKinematic_) b->ClampAngularVelocity();
    b->preStepVelocity_ = ToGlm(rb->getLinearVelocity());
    b->previousPosition_ = b->lastPosition_;
    b->previousRotation_ = b->lastRotation_;
  }

  for (Joint* j : joints_) {
    if (j->constraint_) j->BeforeStep();
  }
}

void Physics3DWorld::SyncOut() {
  aabbsStale_ = true;
  for (Rigidbody* b : bodies_) {
    btRigidBody* rb = b->body_.get();
    bool write = b->isKinematic_ ? b->movedThisStep_ : (rb->isActive() || b->wasActive_);
    b->wasActive_ = !b->isKinematic_ && rb->isActive();
    if (!write) continue;
    btTransform t = rb->getWorldTransform();
    if (!IsIdentity(b->comPosition_, b->comRotation_)) t = t * ToBt(b->comPosition_, b->comRotation_).inverse();
    Transform& tr = b->transform();
    tr.SetPosition(ToGlm(t.getOrigin()));
    tr.SetRotation(ToGlm(t.getRotation()));
    b->lastPosition_ = tr.position();
    b->lastRotation_ = tr.rotation();
    if (!b->isKinematic_) b->ClampAngularVelocity();
  }
  // Triggers riding on bodies follow them now, so queries after the step see them in place.
  for (Collider* c : colliders_) {
    if (c->object_ && c->body_) PlaceOwnObject(c, false);
  }
  for (Joint* j : joints_) {
    if (j->constraint_ && !j->constraint_->isEnabled()) {
      DropConstraint(j);
      j->broken_ = true;
      Log::Info("Joint on '", j->name(), "' broke");
      engine_.Destroy(j);
    }
  }
}

// ---------------------------------------------------------------- contacts

void Physics3DWorld::CollectContacts() {
  Impl& m = *impl_;
  m.records.clear();
  m.points.clear();
  int manifolds = m.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = m.dispatcher.getManifoldByIndexInternal(i);
    if (manifold->getNumContacts() == 0) continue;
    // Every manifold is between two colliders: compound shapes keep one per child.
    const btManifoldPoint& p = manifold->getContactPoint(0);
    Collider* c0 = ColliderAt(manifold->getBody0(), p.m_index0);
    Collider* c1 = ColliderAt(manifold->getBody1(), p.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    std::uint64_t k0 = KeyOf(c0), k1 = KeyOf(c1);
    ContactRecord r{k0, k1, static_cast<std::uint32_t>(m.records.size()), c0, c1, manifold, false};
    if (k1 < k0) r = {k1, k0, r.seq, c1, c0, manifold, true};
    m.records.push_back(r);
  }
  std::sort(m.records.begin(), m.records.end(), [](const ContactRecord& x, const ContactRecord& y) {
    if (x.keyA != y.keyA) return x.keyA < y.keyA;
    if (x.keyB != y.keyB) return x.keyB < y.keyB;
    return x.seq < y.seq;
  });

  m.current.clear();
  for (std::size_t i = 0; i < m.records.size();) {
    const ContactRecord& head = m.records[i];
    std::size_t j = i;
    while (j < m.records.size() && m.records[j].keyA == head.keyA && m.records[j].keyB == head.keyB) ++j;
    Pair pair;
    pair.keyA = head.keyA;
    pair.keyB = head.keyB;
    pair.a = head.a;
    pair.b = head.b;
    pair.trigger = head.a->isTrigger_ || head.b->isTrigger_;
    pair.first = static_cast<std::uint32_t>(m.points.size());
    // Contact points are copied now (manifolds may go while callbacks run), for listeners only.
    if (!pair.trigger && (Impl::SideListens(head.a, head.a->body_, false) || Impl::SideListens(head.b, head.b->body_, false))) {
      for (std::size_t k = i; k < j; ++k) {
        const ContactRecord& r = m.records[k];
        for (int n = 0; n < r.manifold->getNumContacts(); ++n) {
          const btManifoldPoint& p = r.manifold->getContactPoint(n);
          glm::vec3 normal = ToGlm(p.m_normalWorldOnB);  // from the second body towards the first
          m.points.push_back({ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                              r.flipped ? -normal : normal, p.getDistance(), p.getAppliedImpulse()});
        }
      }
    }
    pair.count = static_cast<std::uint32_t>(m.points.size()) - pair.first;
    m.current.push_back(pair);
    i = j;
  }

  // Enter for new pairs, Stay for old ones, Exit for pairs that no longer touch.
  auto less = [](const Pair& x, const Pair& y) { return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB; };
  auto event = [](Event::Phase phase, const Pair& pair) {
    Event e{phase, pair, {}, {}};
    if (Collider* a = pair.a.get()) e.bodyA = a->body_;
    if (Collider* b = pair.b.get()) e.bodyB = b->body_;
    return e;
  };
  std::size_t i = 0, j = 0;
  while (i < m.current.size() || j < m.previous.size()) {
    if (j == m.previous.size() || (i < m.current.size() && less(m.current[i], m.previous[j]))) {
      m.events.push_back(event(Event::Enter, m.current[i++]));
    } else if (i == m.current.size() || less(m.previous[j], m.current[i])) {
      Pair gone = m.previous[j++];
      gone.count = 0;
      m.events.push_back(event(Event::Exit, gone));
    } else {
      m.events.push_back(event(Event::Stay, m.current[i++]));
      ++j;
    }
  }
  m.previous.swap(m.current);
  FlushEvents();
}

void Physics3DWorld::DropPairsOf(const Collider* c) {
  Impl& m = *impl_;
  std::uint64_t key = KeyOf(c);
  auto& pairs = m.previous;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].keyA == key || pairs[i].keyB == key) {
      Pair gone = pairs[i];
      gone.count = 0;
      Event e{Event::Exit, gone, {}, {}};
      if (Collider* a = gone.a.get()) e.bodyA = a->body_;
      if (Collider* b = gone.b.get()) e.bodyB = b->body_;
      m.events.push_back(e);
    } else {
      pairs[kept++] = pairs[i];
    }
  }
  pairs.resize(kept);
  FlushEvents();
}

void Physics3DWorld::FlushEvents() {
  Impl& m = *impl_;
  if (m.dispatching) return;  // the running flush picks the new events up
  m.dispatching = true;
  for (std::size_t i = 0; i < m.events.size(); ++i) {
    Event e = m.events[i];  // a copy: handlers may add events
    Deliver(e);
  }
  m.events.clear();
  m.dispatching = false;
}

namespace {

// Calls fn on every active and enabled component of the object that implements H.
template <typename H, typename Fn>
void SendTo(GameObject* object, Fn&& fn) {
  if (!object) return;
  Weak<GameObject> alive(object);
  for (std::size_t i = 0; alive && i < object->components().size(); ++i) {
    Component* c = object->components()[i].get();
    if (!c->isActiveAndEnabled() || c->destroyRequested()) continue;
    if (auto* h = dynamic_cast<H*>(c)) fn(*h);
  }
}

}  // namespace

void Physics3DWorld::Deliver(const Event& e) {
  Collider* a = e.pair.a.get();
  Collider* b = e.pair.b.get();
  if (!a || !b) return;
  if (e.phase != Event::Exit && (!a->registered_ || !b->registered_)) return;

  // The objects one side's callbacks go to: the collider's and its body's.
  auto targets = [](Collider* c, Rigidbody* body, GameObject*& first, GameObject*& second) {
    first = &c->gameObject();
    second = body ? &body->gameObject() : nullptr;
    if (second == first) second = nullptr;
  };
  Rigidbody* bodyA = e.bodyA.get();
  Rigidbody* bodyB = e.bodyB.get();

  if (e.pair.trigger) {
    auto send = [&](Collider* self, Rigidbody* selfBody, Collider* other) {
      if (!Impl::SideListens(self, selfBody, true)) return;
      GameObject* g1;
      GameObject* g2;
      targets(self, selfBody, g1, g2);
      for (GameObject* g : {g1, g2}) {
        SendTo<ITriggerHandler>(g, [&](ITriggerHandler& h) {
          switch (e.phase) {
            case Event::Enter: h.OnTriggerEnter(other); break;
            case Event::Stay: h.OnTriggerStay(other); break;
            case Event::Exit: h.OnTriggerExit(other); break;
          }
        });
      }
    };
    send(a, bodyA, b);
    send(b, bodyB, a);
    return;
  }

  auto velocityOf = [&](Rigidbody* body) {
    if (!body || !body->inWorld_) return glm::vec3(0.0f);
    if (e.phase == Event::Enter && !body->isKinematic_) return body->preStepVelocity_;
    return ToGlm(body->body_->getLinearVelocity());
  };
  auto send = [&](Collider* self, Rigidbody* selfBody, Collider* other, Rigidbody* otherBody, float sign) {
    if (!Impl::SideListens(self, selfBody, false)) return;
    Collision& c = impl_->scratch;
    c.collider = other;
    c.rigidbody = otherBody;
    c.gameObject = &other->gameObject();
    c.transform = otherBody ? &otherBody->transform() : &other->transform();
    c.contacts.clear();
    c.impulse = glm::vec3(0.0f);
    for (std::uint32_t k = 0; k < e.pair.count; ++k) {
      const Impl::PointData& r = impl_->points[e.pair.first + k];
      glm::vec3 normal = r.normal * sign;
      c.contacts.push_back({r.point, normal, r.separation, self, other});
      c.impulse += normal * r.impulse;
    }
    c.relativeVelocity = velocityOf(otherBody) - velocityOf(selfBody);
    GameObject* g1;
    GameObject* g2;
    targets(self, selfBody, g1, g2);
    for (GameObject* g : {g1, g2}) {
      SendTo<ICollisionHandler>(g, [&](ICollisionHandler& h) {
        switch (e.phase) {
          case Event::Enter: h.OnCollisionEnter(c); break;
          case Event::Stay: h.OnCollisionStay(c); break;
          case Event::Exit: h.OnCollisionExit(c); break;
        }
      });
    }
  };
  send(a, bodyA, b, bodyB, 1.0f);
  send(b, bodyB, a, bodyA, -1.0f);
}

}  // namespace engine
