/*
 * Keeps a body's settings in plain fields and copies them to a Bullet body while there is one, so
 * the setters also work before the body is enabled and after it is disabled. Changes of mass, kind
 * or centre of mass go through the world, which rebuilds the Bullet body and calls ApplySettings
 * and ApplyContinuous on the way; the other settings are written straight to it. Bullet places a
 * body by its centre of mass and principal axes, so poses are converted with comPosition_ and
 * comRotation_. Forces act on a dynamic body in the world and are dropped otherwise.
 */
#include "engine/physics3d/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics3d/bullet_convert.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics.h"

namespace engine {
using p3d::ToBt;
using p3d::ToGlm;

namespace {

// One for a free axis and zero for a frozen one, used as a multiplier: FreezePositionY gives (1,
// 0, 1), which turns (3, -2, 0) into (3, 0, 0).
glm::vec3 LinearFactor(RigidbodyConstraints c) {
  return {HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

glm::vec3 AngularFactor(RigidbodyConstraints c) {
  return {HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
          HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
          HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Bullet damps by v *= (1 - d)^dt per step; we want v *= 1 / (1 + drag * dt).
btScalar BulletDamping(float drag, float dt) {
  // This also keeps a zero step out of the division by dt below.
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  // Raising the per-step factor to 1 / dt cancels Bullet's power of dt. Drag 1 at a step of 0.02
  // keeps (1 / 1.02)^50, about 0.37, so d is about 0.63, and 0.37^0.02 is 1 / 1.02 again.
  double keep = std::pow(1.0 / (1.0 + static_cast<double>(dt) * drag), 1.0 / dt);
  return static_cast<btScalar>(std::clamp(1.0 - keep, 0.0, 1.0));
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // The world's destructor clears both fields, so a body that outlives its world does not call
  // into it.
  if (inWorld_ && world_) world_->RemoveBody(this);
}

void Rigidbody::OnEnable() {
  // Set before AddBody, because the rebuild in there ends in ApplySettings, which reads the
  // world's gravity.
  world_ = &engine().GetModule<Physics3DWorld>();
  world_->AddBody(this);
}

void Rigidbody::OnDisable() {
  if (inWorld_ && world_) world_->RemoveBody(this);
}

// ---------------------------------------------------------------- settings

void Rigidbody::SetMass(float mass) {
  // Bullet takes a mass of zero as immovable, and the rebuild divides by the mass, so it stays
  // above zero.
  mass_ = std::max(mass, 1e-7f);
  if (inWorld_) world_->BodyMassChanged(this);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (body_) ApplyDamping(dampingDt_);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  if (body_) ApplyDamping(dampingDt_);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (inWorld_) {
    ApplySettings();
    // A sleeping body would otherwise hang where it is after gravity is turned on.
    body_->activate();
  }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (inWorld_) world_->BodyKindChanged(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  velocity_ *= LinearFactor(constraints_);
  angularVelocity_ *= AngularFactor(constraints_);
  if (inWorld_) {
    ApplySettings();
    // Bullet's factors scale forces and impulses, not speed the body already has, so motion along
    // a newly frozen axis is removed by hand.
    body_->setLinearVelocity(body_->getLinearVelocity() * ToBt(LinearFactor(constraints_)));
    body_->setAngularVelocity(body_->getAngularVelocity() * ToBt(AngularFactor(constraints_)));
  }
}

void Rigidbody::ApplySettings() {
  body_->setLinearFactor(ToBt(LinearFactor(constraints_)));
  body_->setAngularFactor(ToBt(AngularFactor(constraints_)));
  // dampingDt_ is zero until damping is first applied; the fixed step stands in for it then.
  ApplyDamping(dampingDt_ > 0.0f ? dampingDt_ : engine().time().fixedDeltaTime);
  int flags = body_->getFlags();
  if (useGravity_) {
    body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(world_ ? ToBt(world_->gravity()) : btVector3(0, 0, 0));
  } else {
    // Without this flag Bullet hands the world's gravity to the body again when it is added to the
    // world.
    body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionDetection_ = mode;
  if (body_) ApplyContinuous();
}

void Rigidbody::ApplyContinuous() {
  // A motion threshold of zero turns Bullet's sweep off.
  if (collisionDetection_ == CollisionDetectionMode::Discrete || !body_->getCollisionShape()) {
    body_->setCcdMotionThreshold(0.0f);
    body_->setCcdSweptSphereRadius(0.0f);
    return;
  }
  btVector3 lo, hi;
  body_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 half = (hi - lo) * 0.5f;
  // Half sizes of 1, 0.5 and 0.1 give 0.1, so a threshold of 0.05 and a sphere of radius 0.09. The
  // floor keeps a very flat shape from ending up with a threshold of zero.
  float smallest = std::max(std::min(half.x(), std::min(half.y(), half.z())), 1e-3f);
  // Sweep once the body travels more than half its thinnest size in a step; the swept sphere
  // stays inside the shape so it never reports a contact the shape itself would not.
  body_->setCcdMotionThreshold(smallest * 0.5f);
  body_->setCcdSweptSphereRadius(smallest * 0.9f);
}

void Rigidbody::ApplyDamping(float dt) {
  // Remembered so that a later change of drag can be converted for the same step length.
  dampingDt_ = dt;
  if (body_) body_->setDamping(BulletDamping(drag_, dt), BulletDamping(angularDrag_, dt));
}

// ---------------------------------------------------------------- state

glm::vec3 Rigidbody::velocity() const { return inWorld_ ? ToGlm(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  velocity_ = velocity * LinearFactor(constraints_);
  if (inWorld_ && !isKinematic_) {
    body_->setLinearVelocity(ToBt(velocity_));
    // Setting zero speed does not wake a body at rest.
    if (velocity_ != glm::vec3(0.0f)) body_->activate();
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  return inWorld_ ? ToGlm(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
  angularVelocity_ = velocity * AngularFactor(constraints_);
  float length = glm::length(angularVelocity_);
  // Scaling the whole vector keeps the axis of the turn: (0, 14, 0) with a limit of 7 becomes (0,
  // 7, 0).
  if (length > maxAngularVelocity_ && length > 0.0f) angularVelocity_ *= maxAngularVelocity_ / length;
  if (inWorld_ && !isKinematic_) {
    body_->setAngularVelocity(ToBt(angularVelocity_));
    if (angularVelocity_ != glm::vec3(0.0f)) body_->activate();
  }
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
  if (inWorld_) ClampAngularVelocity();
}

void Rigidbody::ClampAngularVelocity() {
  btVector3 w = body_->getAngularVelocity();
  btScalar length = w.length();
  if (length > maxAngularVelocity_ && length > 0.0f) body_->setAngularVelocity(w * (maxAngularVelocity_ / length));
}

glm::vec3 Rigidbody::position() const {
  if (!inWorld_) return transform().position();
  // Undoes the centre of mass offset. With the centre 1 above the transform and no rotation, a
  // Bullet origin at height 5 means a transform at height 4.
  btTransform t = body_->getWorldTransform() * ToBt(comPosition_, comRotation_).inverse();
  return ToGlm(t.getOrigin());
}

glm::quat Rigidbody::rotation() const {
  if (!inWorld_) return transform().rotation();
  return glm::normalize(ToGlm(body_->getOrientation()) * glm::conjugate(comRotation_));
}

void Rigidbody::SetPosition(const glm::vec3& position) { Teleport(position, rotation()); }

void Rigidbody::SetRotation(const glm::quat& rotation) { Teleport(position(), glm::normalize(rotation)); }

void Rigidbody::Teleport(const glm::vec3& position, const glm::quat& rotation) {
  transform().SetPosition(position);
  transform().SetRotation(rotation);
  if (!inWorld_) return;
  // Done before the move, while the body's box is still at the old place, so that sleeping
  // neighbours there notice it has gone.
  world_->WakeAround(body_.get());
  btTransform t = ToBt(transform().position(), transform().rotation()) * ToBt(comPosition_, comRotation_);
  body_->setWorldTransform(t);
  // Bullet works out a kinematic body's velocity from the gap between these two transforms; moving
  // only one would read as a huge speed.
  body_->setInterpolationWorldTransform(t);
  if (!isKinematic_) body_->activate(true);
  // Read back from the transform, so the stored pose is exactly what it returns for later
  // comparison.
  lastPosition_ = transform().position();
  lastRotation_ = transform().rotation();
  previousPosition_ = lastPosition_;  // a teleport is not smoothed
  previousRotation_ = lastRotation_;
  drawnBetween_ = false;
  // The world does not refresh the boxes of sleeping objects by itself.
  world_->bulletWorld().updateSingleAabb(body_.get());
  for (Collider* c : triggers_) world_->PlaceOwnObject(c, true);
}

glm::vec3 Rigidbody::centerOfMass() const {
  glm::vec3 s = transform().lossyScale();
  // Both choices are offsets with the scale in them, and the loop divides it out. An axis with
  // zero scale is left undivided.
  glm::vec3 p = customCenter_ ? customCenterOfMass_ * s : comPosition_;
  for (int i = 0; i < 3; ++i) p[i] = s[i] != 0.0f ? p[i] / s[i] : p[i];
  return p;
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
  customCenter_ = true;
  customCenterOfMass_ = local;
  if (inWorld_) world_->BodyMassChanged(this);
}

void Rigidbody::ResetCenterOfMass() {
  customCenter_ = false;
  if (inWorld_) world_->BodyMassChanged(this);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  if (inWorld_) return ToGlm(body_->getCenterOfMassPosition());
  return transform().TransformPoint(centerOfMass());
}

// ---------------------------------------------------------------- forces

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!inWorld_ || isKinematic_ || force == glm::vec3(0.0f)) return;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    // Bullet divides by the mass, so multiplying first cancels it: 3 m/s² on 2 kg is applied as 6
    // N.
    case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(f * mass_); break;
  }
  body_->activate();
}

void Rigidbody::AddRelativeForce(const glm::vec3& localForce, ForceMode mode) {
  AddForce(transform().TransformDirection(localForce), mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!inWorld_ || isKinematic_ || torque == glm::vec3(0.0f)) return;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(t); break;
    case ForceMode::Acceleration: {
      // An angular acceleration whatever the inertia: the torque that gives it.
      const btMatrix3x3& invInertia = body_->getInvInertiaTensorWorld();
      // An inertia that cannot be inverted, such as that of a body that does not turn, gets no
      // torque.
      if (std::abs(invInertia.determinant()) > 0.0f) body_->applyTorque(invInertia.inverse() * t);
      break;
    }
    case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
      // Setting the velocity directly bypasses the angular factor, so frozen axes are masked here.
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
  }
  body_->activate();
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  if (!inWorld_ || isKinematic_ || force == glm::vec3(0.0f)) return;
  btVector3 f = ToBt(force);
  // Bullet wants the point relative to the centre of mass; the further the force's line passes
  // from it, the more spin results.
  btVector3 arm = ToBt(worldPoint) - body_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body_->applyForce(f, arm); break;
    case ForceMode::Acceleration: body_->applyForce(f * mass_, arm); break;
    case ForceMode::Impulse: body_->applyImpulse(f, arm); break;
    case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, arm); break;
  }
  body_->activate();
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!inWorld_ || isKinematic_) return;
  glm::vec3 com = worldCenterOfMass();
  float distance = glm::length(com - position);
  if (radius > 0.0f && distance >= radius) return;
  // With radius 10 and distance 4, 0.6 of the force is left. The distance is taken from the real
  // position, while only the direction uses the lowered one.
  float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  glm::vec3 from = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
  glm::vec3 direction = com - from;
  float length = glm::length(direction);
  // A body right at the centre has no direction to be pushed in, so it goes straight up.
  direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(direction * (force * falloff), mode);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  // Only records the target; a second call before it is used replaces the first.
  hasMovePosition_ = true;
  movePosition_ = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  hasMoveRotation_ = true;
  moveRotation_ = glm::normalize(rotation);
}

void Rigidbody::Sleep() {
  if (!inWorld_ || isKinematic_) return;
  // Cleared so that the body does not carry on with its old motion when it is woken.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (!inWorld_ || isKinematic_) return;
  body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return inWorld_ && !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
