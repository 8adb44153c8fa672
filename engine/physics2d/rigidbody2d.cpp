/*
 * Holds a 2D body's settings and passes them on to its Box2D body while there is one. Enabling and
 * disabling register the component with Physics2DWorld; setters store their value and touch body_
 * only when it is set. Velocity and pose are read from Box2D when a body exists, otherwise from
 * the fields or the transform. Mass and frozen axes are worked out again from the stored settings
 * by ApplyMass and ApplyConstraints, which have to run after changes that make Box2D reset them.
 */
#include "engine/physics2d/rigidbody2d.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/physics2d/box2d_convert.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_world.h"

namespace engine {

using namespace physics2d_detail;

namespace {
// Floor for an explicit mass: SetMass(0) stores 0.0001, because Box2D replaces a mass of zero or
// less with one of its own.
constexpr float kMinMass = 0.0001f;

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}
}  // namespace

void Rigidbody2D::OnEnable() {
  world_ = &engine().GetModule<Physics2DWorld>();
  world_->AddBody(this);
}

void Rigidbody2D::OnDisable() {
  // world_ stays null until the first OnEnable.
  if (world_) world_->RemoveBody(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == type_) return;
  type_ = type;
  if (!body_) return;
  body_->SetType(ToB2(type));
  // SetType makes Box2D recompute the mass from the shapes, so an explicit mass has to be put
  // back. The constraints follow because only dynamic bodies get a freeze joint.
  ApplyMass();
  ApplyConstraints();
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  if (body_) body_->SetEnabled(simulated);
}

float Rigidbody2D::mass() const {
  // With auto mass this is Box2D's own figure, which is 0 for static and kinematic bodies.
  if (useAutoMass_ && body_) return body_->GetMass();
  return mass_;
}

void Rigidbody2D::SetMass(float mass) {
  mass_ = std::max(mass, kMinMass);
  ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool useAutoMass) {
  useAutoMass_ = useAutoMass;
  ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // Box2D does not integrate sleeping bodies, so without this a resting body would ignore the
    // new gravity.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

glm::vec2 Rigidbody2D::velocity() const { return body_ ? ToGlm(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(glm::vec2 velocity) {
  if (body_) {
    body_->SetLinearVelocity(ToB2(velocity));
  } else {
    // Kept only for the time without a body; velocity() ignores this field once body_ is set.
    velocity_ = velocity;
  }
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (body_) {
    // Box2D works in radians: 180 degrees per second becomes about 3.14.
    body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
  } else {
    angularVelocity_ = degreesPerSecond;
  }
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
  // The mask drops bits outside FreezeAll.
  constraints_ = constraints & RigidbodyConstraints2D::FreezeAll;
  ApplyConstraints();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                        : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

glm::vec2 Rigidbody2D::position() const { return body_ ? ToGlm(body_->GetPosition()) : WorldXY(transform()); }

void Rigidbody2D::SetPosition(glm::vec2 position) {
  Transform& t = transform();
  t.SetPosition({position.x, position.y, t.position().z});
  if (!body_) return;
  body_->SetTransform(ToB2(position), body_->GetAngle());
  body_->SetAwake(true);
  bodyPosition_ = position;
  previousPosition_ = position;  // a teleport is not smoothed
  drawnBetween_ = false;
  // Has to follow the transform write above, otherwise the stored pose would be the old one and
  // this teleport would look like a move by game code.
  CaptureSyncState();
  // The freeze joint is anchored at the old position and would pull the body back, so it is
  // rebuilt here.
  if (freezeJoint_) ApplyConstraints();
}

float Rigidbody2D::rotation() const {
  return (body_ ? body_->GetAngle() : ZAngle(transform().rotation())) * kRadToDeg;
}

void Rigidbody2D::SetRotation(float degrees) {
  float radians = degrees * kDegToRad;
  transform().SetRotation(glm::angleAxis(radians, glm::vec3(0.0f, 0.0f, 1.0f)));
  if (!body_) return;
  // The freeze joints need no rebuild: both are anchored at the body's origin and let it turn.
  body_->SetTransform(body_->GetPosition(), radians);
  body_->SetAwake(true);
  bodyAngle_ = radians;
  previousAngle_ = radians;
  drawnBetween_ = false;
  CaptureSyncState();
}

// Only records the target; a second call before it is used replaces the first.
void Rigidbody2D::MovePosition(glm::vec2 position) {
  hasMoveTarget_ = true;
  moveTarget_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
  hasRotationTarget_ = true;
  rotationTarget_ = degrees * kDegToRad;
}

void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
  // Without a simulated body the force is dropped, not kept for later.
  if (!body_ || !simulated_) return;
  if (mode == ForceMode2D::Force) {
    // A force acts over the step and an impulse at once: on 2 kg, a force of 10 over 0.02 s adds
    // 0.1 m/s, an impulse of 10 adds 5 m/s. True wakes the body.
    body_->ApplyForceToCenter(ToB2(force), true);
  } else {
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_ || !simulated_) return;
  if (mode == ForceMode2D::Force) {
    body_->ApplyTorque(torque, true);
  } else {
    body_->ApplyAngularImpulse(torque, true);
  }
}

void Rigidbody2D::AddForceAtPosition(glm::vec2 force, glm::vec2 worldPosition, ForceMode2D mode) {
  if (!body_ || !simulated_) return;
  if (mode == ForceMode2D::Force) {
    // Away from the centre of mass this also turns the body.
    body_->ApplyForce(ToB2(force), ToB2(worldPosition), true);
  } else {
    body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPosition), true);
  }
}

void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

// Without a body the answer is false, so IsAwake() reports true.
bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

// Box2D recomputes the mass from the shapes whenever they change; an explicit mass scales that
// distribution (centre of mass kept, rotational inertia scaled alike).
void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Starts from the shapes' own mass each time, so repeated calls do not scale an already scaled
  // result.
  body_->ResetMassData();
  if (useAutoMass_) return;
  b2MassData md;
  body_->GetMassData(&md);
  if (md.mass > 0.0f) {
    // Box2D gives the inertia about the body's origin, so the centre's share is taken off before
    // scaling and added back after. With mass 2, centre 1 m away and I = 3, the inertia about the
    // centre is 1; for mass_ 4 it becomes 2, and md.I is 2 + 4 = 6.
    float centreInertia = md.I - md.mass * b2Dot(md.center, md.center);
    centreInertia *= mass_ / md.mass;
    md.mass = mass_;
    md.I = centreInertia + mass_ * b2Dot(md.center, md.center);
  } else {
    // No shape mass to scale: the whole mass sits at the origin, and with zero inertia torques
    // cannot turn the body.
    md.mass = mass_;
    md.center.SetZero();
    md.I = 0.0f;
  }
  body_->SetMassData(&md);
}

// Frozen axes are joints to the world's anchor body: a pin for both axes, a wheel joint (a
// point on a line, free to turn) for one.
void Rigidbody2D::ApplyConstraints() {
  if (!body_) return;
  b2World& world = world_->world();
  // The old joint always goes first, so a body has at most one and loses it when nothing is frozen
  // or it stops being dynamic.
  if (freezeJoint_) {
    world.DestroyJoint(freezeJoint_);
    freezeJoint_ = nullptr;
  }
  bool fixedRotation = freezeRotation();
  if (body_->IsFixedRotation() != fixedRotation) {
    body_->SetFixedRotation(fixedRotation);
    // SetFixedRotation resets the mass data from the shapes, which would lose an explicit mass.
    ApplyMass();
  }
  if (body_->GetType() != b2_dynamicBody) return;
  bool fx = HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX);
  bool fy = HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY);
  if (!fx && !fy) return;
  b2Body* anchor = world_->anchorBody();
  b2Vec2 p = body_->GetPosition();
  if (fx && fy) {
    b2RevoluteJointDef def;
    def.Initialize(anchor, body_, p);
    freezeJoint_ = world.CreateJoint(&def);
  } else {
    b2WheelJointDef def;
    // The axis is the direction left free: freezing X lets the body slide along Y.
    def.Initialize(anchor, body_, p, fx ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f));
    // No spring, so nothing pulls the body back along the free axis.
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    freezeJoint_ = world.CreateJoint(&def);
  }
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  collisionDetection_ = mode;
  // Box2D sweeps a bullet against other dynamic bodies too, not just against static ones.
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

// Reads the pose back from the transform, so any rounding done there is part of the stored value
// and does not show up later as a move.
void Rigidbody2D::CaptureSyncState() {
  const Transform& t = transform();
  syncedPosition_ = WorldXY(t);
  syncedAngle_ = ZAngle(t.rotation());
}

}  // namespace engine
