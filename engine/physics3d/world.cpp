/*
 * Mirrors the engine's colliders, bodies and joints in one Bullet world and keeps the two in line
 * as things come, go or change. A solid that can move with the nearest body above it becomes part
 * of that body's shape, while a trigger or a collider without a body gets a collision object of
 * its own. Changes to a body's solids, mass or kind end in RebuildBody, which takes the body out,
 * works out its shape and centre of mass, and puts it back. That drops the constraints on it, and
 * BuildJoints makes them again. Pair filtering reads the layer masks and a sorted list of ignored
 * pairs, so a change to either must refresh the pairs Bullet has cached.
 */
#include "engine/physics3d/world_types.h"

namespace engine {

// ---------------------------------------------------------------- the module

Physics3DWorld::Physics3DWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  // The filter asks the world for its decisions, so it needs this pointer before any object can be
  // paired.
  impl_->filter.world = this;
  impl_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Sleeping objects keep their boxes; we refresh the ones we move ourselves.
  impl_->world.setForceUpdateAllAabbs(false);
  // Stateless hooks, shared by every world in the process.
  gCompoundChildShapePairCallback = &Impl::ChildPairCallback;
  gCompoundCompoundChildShapePairCallback = &Impl::ChildPairCallback;
  gContactAddedCallback = &Impl::MaterialCallback;

  // These callbacks capture this, so their ids are kept and the destructor removes them first.
  systemId_ = engine.AddSystem(Phase::FixedStep, [this] { Step(engine_.time().fixedDeltaTime); });
  interpolateId_ = engine.AddSystem(Phase::PostLate, [this] { Interpolate(); });
  raycasterId_ = engine.GetModule<Raycasters>().Add(
      kPointerRaycasterPriority, [this](glm::vec2 screen, std::vector<RaycastResult>& out) {
        Raycasters* casters = engine_.FindModule<Raycasters>();
        // A screen point that yields no ray simply adds no results.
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
    // Constraints go before the bodies, because a Bullet constraint refers to the bodies it joins.
    DropConstraint(j);
    j->registered_ = false;
    j->world_ = nullptr;
  }
  for (Collider* c : colliders_) {
    // Taken out of the world while the object still exists, since Bullet holds only a bare pointer
    // to it.
    if (c->object_) impl_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->registered_ = false;
    c->body_ = nullptr;
    c->world_ = nullptr;
  }
  for (Rigidbody* b : bodies_) {
    if (b->body_ && b->body_->isInWorld()) impl_->world.removeRigidBody(b->body_.get());
    // The Rigidbody component may live on; with these cleared, its own destructor does not call
    // back into this world.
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
    // A body without gravity keeps its zero, and a kinematic one does not fall.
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
  // Takes the collider out of its body or the world first, while its links are still intact.
  Detach(c);
  c->registered_ = false;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  std::uint64_t key = KeyOf(c);
  auto& ignored = impl_->ignoredPairs;
  // Pairs set with IgnoreCollision end here and must be set again if the collider is added back.
  // remove_if keeps the order of the rest, so the list stays sorted for the binary searches.
  ignored.erase(std::remove_if(ignored.begin(), ignored.end(),
                               [key](const auto& p) { return p.first == key || p.second == key; }),
                ignored.end());
  DropPairsOf(c);
}

void Physics3DWorld::ColliderShapeChanged(Collider* c) {
  // Must come before BuildShape, which frees the old shape that a Bullet object may still point
  // to.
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
  // Kept so that Home can tell whether the shape still fits the transform.
  c->builtScale_ = scale;
  // Mirrored objects have negative scale, which would give negative sizes.
  std::unique_ptr<btCollisionShape> shape = c->MakeShape(glm::abs(scale));
  if (shape) {
    // These tags lead from a Bullet shape back to its collider.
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
  // The old shape is destroyed here, so no object or body may be using it by now.
  c->shape_ = std::move(shape);
  return c->shape_ != nullptr;
}

Rigidbody* Physics3DWorld::OwnerBody(const Collider* c, const Rigidbody* except) const {
  // Starts at the collider's own object and climbs, so the nearest body wins. Bodies out of the
  // world or waiting to be destroyed are passed over, as is the one named by except.
  for (const GameObject* g = &c->gameObject(); g; g = g->parent()) {
    for (const auto& component : g->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(component.get());
      if (rb && rb != except && rb->inWorld_ && !rb->destroyRequested()) return rb;
    }
  }
  return nullptr;
}

void Physics3DWorld::Home(Collider* c, const Rigidbody* except) {
  // A shape is reused while the scale is unchanged, so moving between bodies does not build it
  // again.
  if (!c->shape_ || c->builtScale_ != c->transform().lossyScale()) BuildShape(c);
  Rigidbody* owner = OwnerBody(c, except);
  c->body_ = owner;
  // A trigger keeps its own object even under a body, because it must report overlaps without the
  // body's solid response.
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
  // The owner is noted even for a mesh that is left out, so RemoveBody still finds the collider
  // and can give it a new home.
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
    // Cleared before the rebuild, so the collider no longer counts as part of the body.
    c->body_ = nullptr;
    b->triggers_.erase(std::remove(b->triggers_.begin(), b->triggers_.end(), c), b->triggers_.end());
    auto it = std::find(b->solids_.begin(), b->solids_.end(), c);
    // Only a solid is part of the body's shape; losing a trigger needs no rebuild.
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
  // Overlaps are still found, but nothing is pushed.
  if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger on a body follows it like a kinematic object; everything else stands still.
  flags |= c->body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  // An object that follows a body must stay active to be tracked; one that stands still can sleep
  // from the start.
  object->setActivationState(c->body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  c->lastPosition_ = c->transform().position();
  c->lastRotation_ = c->transform().rotation();
  // The shape is built around its own centre, so the object sits at the collider's centre and not
  // at the transform's origin.
  btTransform t = ToBt(c->transform().TransformPoint(c->LocalCenter()), c->lastRotation_);
  object->setWorldTransform(t);
  object->setInterpolationWorldTransform(t);
  // The groups let everything through; the pair filter set in the constructor makes the choice.
  impl_->world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  c->object_ = std::move(object);
  // A new obstacle may touch sleeping bodies, which would not react to it until woken.
  if (!c->body_) WakeAround(c->object_.get());
}

void Physics3DWorld::FreeOwnObject(Collider* c) {
  // Needs the object's shape and pose, so it comes before the removal. Bodies that rested on the
  // object can then fall.
  WakeAround(c->object_.get());
  impl_->world.removeCollisionObject(c->object_.get());
  c->object_.reset();
}

void Physics3DWorld::PlaceOwnObject(Collider* c, bool force) {
  btCollisionObject* object = c->object_.get();
  if (!object) return;
  glm::vec3 p = c->transform().position();
  glm::quat q = c->transform().rotation();
  // Objects that have not moved cost only this comparison. Teleport passes force to place a body's
  // triggers whatever the stored pose says.
  if (!force && p == c->lastPosition_ && q == c->lastRotation_) return;
  c->lastPosition_ = p;
  c->lastRotation_ = q;
  bool still = c->body_ == nullptr;
  // Woken around the old place here and around the new place below: the first lets go of what
  // rested on it, the second finds what it now touches. A trigger that follows a body skips both.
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
  // Bodies resting on a surface may be a hair away from its box; the margin catches them too.
  btVector3 pad(0.05f, 0.05f, 0.05f);
  Waker waker;
  impl_->broadphase.aabbTest(lo - pad, hi + pad, waker);
}

// ---------------------------------------------------------------- bodies

void Physics3DWorld::AddBody(Rigidbody* b) {
  if (b->inWorld_) return;
  // The Bullet body is made once and kept through disabling and enabling. It starts with an empty
  // shape because Bullet requires one, and RebuildBody replaces the placeholder mass and inertia.
  if (!b->body_) {
    b->emptyShape_ = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(b->mass_, nullptr, b->emptyShape_.get(), btVector3(1, 1, 1));
    b->body_ = std::make_unique<btRigidBody>(info);
    b->body_->setUserIndex(kBodyObject);
    b->body_->setUserPointer(b);
  }
  // Set before the loop, because OwnerBody only accepts bodies that are in the world.
  b->inWorld_ = true;
  bodies_.push_back(b);
  // Colliders at or below the body that now belong to it.
  for (Collider* c : colliders_) {
    if (c->body_ == b || !c->transform().IsChildOf(&b->transform())) continue;
    // A collider with a nearer body in between stays with that one.
    if (OwnerBody(c, nullptr) != b) continue;
    // If the collider was a solid of a body further up, that body is rebuilt without it.
    Detach(c);
    c->body_ = b;
    if (c->isTrigger_) {
      b->triggers_.push_back(c);
      MakeOwnObject(c);
    } else {
      Attach(c, b);
    }
  }
  // Brings back the motion kept while out of the world. The rebuild leaves it alone for a dynamic
  // body and clears it for a kinematic one.
  b->body_->setLinearVelocity(ToBt(b->velocity_));
  b->body_->setAngularVelocity(ToBt(b->angularVelocity_));
  // One rebuild after the loop covers every collider gathered above.
  RebuildBody(b);
}

void Physics3DWorld::RemoveBody(Rigidbody* b) {
  if (!b->inWorld_) return;
  for (Joint* j : joints_) {
    // A constraint must not outlast either of its bodies' stay in the world. The joint itself
    // stays registered, so BuildJoints can make it again.
    if (j->builtBody_ == b || j->builtConnected_ == b) DropConstraint(j);
  }
  btRigidBody* rb = b->body_.get();
  // Saved before the removal, so the velocity getters and a later AddBody carry on from here.
  b->velocity_ = ToGlm(rb->getLinearVelocity());
  b->angularVelocity_ = ToGlm(rb->getAngularVelocity());
  WakeAround(rb);
  if (rb->isInWorld()) impl_->world.removeRigidBody(rb);
  // Goes back to the empty shape before the compound is freed, so the body is not left with a
  // dangling pointer.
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
  // Every collider is let go before any finds a new home, because Home may rebuild a shape or
  // another body.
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
  // Bullet caches pairs and contacts for the old shape; taking the body out drops them before the
  // shape and mass change.
  if (rb->isInWorld()) impl_->world.removeRigidBody(rb);

  glm::vec3 bp = b->transform().position();
  glm::quat bq = b->transform().rotation();
  glm::quat inv = glm::conjugate(bq);
  for (Collider* c : b->solids_) {
    if (&c->gameObject() == &b->gameObject()) {  // exact, wherever the body is
      c->bodyOffset_ = c->LocalCenter() * b->transform().lossyScale();
      c->bodyRotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    } else {
      // A collider on a child object is placed by its world pose seen from the body. The offset is
      // in world lengths with the rotation undone, so the scale is already in it.
      c->bodyOffset_ = inv * (c->transform().TransformPoint(c->LocalCenter()) - bp);
      c->bodyRotation_ = glm::normalize(inv * c->transform().rotation());
    }
  }

  btTransform principal = btTransform::getIdentity();
  btVector3 inertia(1, 1, 1);
  btCollisionShape* shape = b->emptyShape_.get();
  std::unique_ptr<btCompoundShape> old = std::move(b->compound_);
  glm::vec3 scale = b->transform().lossyScale();
  // Without solids the body keeps the empty shape and an inertia of (1, 1, 1), so it can still
  // move and turn.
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
      // Volume sets each collider's share of the mass; a negative result counts as none.
      float volume = std::max(c->Volume(glm::abs(c->transform().lossyScale())), 0.0f);
      total += volume;
      if (c->shape_->isCompound()) {
        // Flattened, so each child of the body's shape names its collider.
        auto* parts = static_cast<btCompoundShape*>(c->shape_.get());
        int n = parts->getNumChildShapes();
        for (int i = 0; i < n; ++i) {
          compound->addChildShape(at * parts->getChildTransform(i), parts->getChildShape(i));
          // The parts share their collider's volume equally: a volume of 6 over 3 parts gives 2
          // each, whatever their real sizes.
          masses.push_back(volume / static_cast<float>(n));
          b->childOwners_.push_back(c);
        }
        continue;
      }
      compound->addChildShape(at, c->shape_.get());
      masses.push_back(volume);
      b->childOwners_.push_back(c);
    }
    // Mass 10 over volumes 1 and 3 becomes 2.5 and 7.5. When no collider has volume, the children
    // share the mass equally.
    for (btScalar& m : masses) m = total > 0.0f ? b->mass_ * m / total : b->mass_ / static_cast<float>(masses.size());
    // Gives the centre of mass, the axes in which the inertia is diagonal, and that inertia, which
    // is the form Bullet needs.
    compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    // A centre set by hand moves only the origin; the axes and the inertia stay as worked out from
    // the shapes.
    if (b->customCenter_) principal.setOrigin(ToBt(b->customCenterOfMass_ * scale));
    btTransform toPrincipal = principal.inverse();
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      // Shifts the children so that the compound's origin is the centre of mass, as Bullet
      // assumes. Passing false puts off the box update, which is done once after the loop.
      compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), false);
    }
    compound->recalculateLocalAabb();
    shape = compound.get();
    b->compound_ = std::move(compound);
  }
  // Poses and joint frames use these to get from the transform to Bullet's frame and back.
  b->comPosition_ = ToGlm(principal.getOrigin());
  b->comRotation_ = glm::normalize(ToGlm(principal.getRotation()));

  rb->setCollisionShape(shape);
  int flags = rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b->isKinematic_) {
    rb->setMassProps(0.0f, btVector3(0, 0, 0));
    // Must follow setMassProps, which marks a body of zero mass as static; writing the flags again
    // leaves only the kinematic one.
    rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb->setMassProps(b->mass_, inertia);
    rb->setCollisionFlags(flags);
    // A body that was kinematic until now would stay barred from sleeping. The plain setter does
    // not leave that state, hence the forced one.
    if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
    // Sleep below a kinetic energy of 0.005 J per kg, as on the phone: 0.1 m/s, and the turn rate
    // with that energy for this body's inertia. (Bullet's own 0.8 m/s would stop a slow roll.)
    float perMass = std::max(inertia.x(), std::max(inertia.y(), inertia.z())) / b->mass_;
    // A ball of 2 kg and radius 0.5 has inertia 0.2, or 0.1 per kg, which gives sqrt(0.01 / 0.1),
    // about 0.32 rad/s. The clamp keeps very small or large bodies within 0.1 to 1.
    float turn = perMass > 0.0f ? std::sqrt(2.0f * kSleepEnergy / perMass) : 1.0f;
    rb->setSleepingThresholds(std::sqrt(2.0f * kSleepEnergy), std::clamp(turn, 0.1f, 1.0f));
  }
  // Bullet's pose is the transform's pose moved to the centre of mass and turned to the principal
  // axes.
  btTransform t = ToBt(bp, bq) * principal;
  rb->setCenterOfMassTransform(t);
  rb->setInterpolationWorldTransform(t);
  rb->updateInertiaTensor();
  // Before addRigidBody, which reads the gravity flag, and after setCollisionShape, since the
  // sweep is sized from the new shape.
  b->ApplySettings();
  b->ApplyContinuous();
  impl_->world.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (!b->isKinematic_) rb->activate(true);
  // The current transform counts as synced, and smoothing starts afresh from it.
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
  // Only registers the joint; its constraint is made by BuildJoints once the bodies are ready.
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
  // Both ends are woken so that they react to the lost hold. A joint to the world has no second
  // body.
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
  // An axis of no length leaves the rotation as it is.
  if (length < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  glm::vec3 d = direction / length;
  if (d.z > 0.999999f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Along Z the cross product below vanishes and cannot be normalized, so both ends are handled
  // apart; pointing backwards is a half turn about Y.
  if (d.z < -0.999999f) return glm::angleAxis(3.14159265f, glm::vec3(0.0f, 1.0f, 0.0f));
  // For +X the cross product is +Y and the angle acos(0), a quarter turn about Y that takes +Z to
  // +X.
  glm::vec3 axis = glm::normalize(glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), d));
  return glm::angleAxis(std::acos(std::clamp(d.z, -1.0f, 1.0f)), axis);
}
}  // namespace

void Physics3DWorld::BuildJoints() {
  float dt = engine_.time().fixedDeltaTime;
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    Joint* j = joints_[i];
    // Only joints without a constraint are built, so repeated calls cost little and replace what a
    // rebuild dropped. A broken joint stays broken.
    if (j->constraint_ || j->broken_ || !j->isActiveAndEnabled()) continue;
    Rigidbody* a = nullptr;
    for (const auto& component : j->gameObject().components()) {
      // The body must be on the joint's own object; parents are not searched.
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
    // The rest pose is captured once. Later rebuilds reuse it, so the joint does not settle into
    // whatever pose the bodies have by then.
    if (!j->configured_) {
      if (j->autoConfigure_) {
        j->connectedAnchor_ = connected ? connected->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
      }
      // The relative rotation is captured even when the anchor was given by hand.
      j->connectedRotation_ =
          connected ? glm::normalize(glm::conjugate(connected->transform().rotation()) * frameWorld) : frameWorld;
      j->configured_ = true;
    }
    btTransform localA = ToBt(glm::conjugate(rotA) * (anchorWorld - posA), axisRotation);
    // Bullet's joint frames start at the centre of mass. An anchor 1 above the transform with the
    // centre 0.25 above it ends up at 0.75.
    btTransform frameA = ToBt(a->comPosition_, a->comRotation_).inverse() * localA;
    // Bullet's fixed body stands for the world, so without a connected body frameB is simply a
    // world pose.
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
    // The joint stays without a constraint and is tried again on the next call.
    if (!constraint) continue;
    // Bullet breaks a constraint on one impulse threshold; the smaller limit stands for both.
    float limit = std::min(j->breakForce_, j->breakTorque_);
    // A force over one step is an impulse: 1000 N at a step of 0.02 s is 20 N s. An infinite limit
    // leaves Bullet's default, which does not break.
    if (std::isfinite(limit)) constraint->setBreakingImpulseThreshold(std::max(limit, 0.0f) * dt);
    // Bullet's solver has no per-joint mass scale. Equal scales change nothing for a rigid joint
    // (only their ratio matters), and games raise the ratio to steady joints between very
    // different masses, so we stand in for it with more solver iterations on this joint.
    float ratio = (j->massScale_ > 0.0f && j->connectedMassScale_ > 0.0f) ? j->massScale_ / j->connectedMassScale_ : 1.0f;
    if (ratio != 1.0f) {
      // The ratio counts the same either way round: 4 and 0.25 both give a spread of 4 and 40
      // iterations. The upper limit bounds the cost of extreme values.
      float spread = std::max(ratio, 1.0f / ratio);
      constraint->setOverrideNumSolverIterations(std::clamp(static_cast<int>(std::lround(10.0f * spread)), 10, 60));
    }
    // The second argument turns off collisions between the two linked bodies; it has no use for a
    // joint to the world.
    impl_->world.addConstraint(constraint.get(), connected && !j->enableCollision_);
    j->constraint_ = std::move(constraint);
    // RebuildBody and RemoveBody look for these two to find the constraints they must drop.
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
    // A trigger does not count as dynamic even on a moving body, since it pushes nothing.
    s.dynamic = s.body && !s.body->isKinematic_ && !s.trigger;
  }
  return s;
}

bool Physics3DWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
  Side sa = SideOf(a), sb = SideOf(b);
  // Objects without our tags are left to Bullet.
  if (!sa.known || !sb.known) return true;
  // Parts and triggers of one body do not meet each other.
  if (sa.body && sa.body == sb.body) return false;
  if (sa.trigger || sb.trigger) {
    if (!sa.body && !sb.body) return false;  // a trigger needs a body on one side
  } else if (!sa.dynamic && !sb.dynamic) {
    return false;  // static and kinematic things do not collide with each other
  }
  auto any = [](const Side& s, auto&& fn) {
    if (s.single) return fn(s.single);
    // Bullet pairs whole objects, so a body stands for all its solids, and one allowed combination
    // keeps the pair. A body with solids on layers 3 and 5 still pairs with a wall that ignores
    // only layer 3. A body without solids pairs with nothing.
    return std::any_of(s.body->solids_.begin(), s.body->solids_.end(), fn);
  };
  return any(sa, [&](const Collider* ca) { return any(sb, [&](const Collider* cb) { return CollidersMayTouch(ca, cb); }); });
}

bool Physics3DWorld::CollidersMayTouch(const Collider* a, const Collider* b) const {
  // The inverted mask lists the layers that a may touch. IgnoreLayerCollision writes both
  // directions, so checking one is enough. The & 31u keeps the index inside the table.
  if (!LayerInMask(b->layer(), static_cast<int>(~layerIgnore_[static_cast<unsigned>(a->layer()) & 31u]))) return false;
  const auto& ignored = impl_->ignoredPairs;
  return ignored.empty() || !std::binary_search(ignored.begin(), ignored.end(), PairKey(a, b));
}

Collider* Physics3DWorld::ColliderAt(const btCollisionObject* object, int childIndex) const {
  return Impl::ColliderOf(object, childIndex);
}

void Physics3DWorld::RefreshPairs(const btCollisionObject* object) {
  if (object && object->getBroadphaseHandle()) {
    // Bullet asks the filter when a pair first forms. Renewing the proxy drops the cached pairs,
    // so the filter decides again under the new rules.
    impl_->world.refreshBroadphaseProxy(const_cast<btCollisionObject*>(object));
    WakeAround(object);
  }
}

void Physics3DWorld::RefreshPairsOf(const Collider* c) {
  if (c->object_) {
    // A collider with its own object is refreshed by itself; a solid inside a body has none, so
    // the whole body is refreshed.
    RefreshPairs(c->object_.get());
  } else if (c->body_ && c->body_->inWorld_) {
    RefreshPairs(c->body_->body_.get());
  }
}

void Physics3DWorld::RefreshAllPairs() {
  btCollisionObjectArray& objects = impl_->world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) impl_->world.refreshBroadphaseProxy(objects[i]);
  for (Rigidbody* b : bodies_) {
    // Sleeping bodies would not notice that the rules have changed, for example that the floor no
    // longer holds them.
    if (!b->isKinematic_) b->body_->activate();
  }
}

void Physics3DWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // A shift by 32 or more is undefined, and the layers also index the table.
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Log::Error("IgnoreLayerCollision: layers are 0..31, not ", layerA, " and ", layerB);
    return;
  }
  std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    // Layers 3 and 5 set bit 5 in entry 3 and bit 3 in entry 5, so a lookup from either side
    // agrees.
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
  // Gives the place of the key or the spot where it belongs, so inserting there keeps the list
  // sorted.
  auto it = std::lower_bound(ignored.begin(), ignored.end(), key);
  bool present = it != ignored.end() && *it == key;
  // Nothing changes, so the cost of renewing the pairs is saved.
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

}  // namespace engine
