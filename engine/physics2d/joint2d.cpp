/*
 * Builds Box2D joints for joint components and keeps them in step with their settings. TryBuild
 * checks that the needed bodies exist, brings them up to their transforms and calls the subclass's
 * CreateJoint, with the connected body or the world's anchor body as A and the component's own
 * body as B. Setters for fixed parts, such as anchors, go through Rebuild, while limits, motors
 * and springs are changed on the live joint. The static casts of joint() rely on each class
 * creating a single Box2D joint type.
 */
#include "engine/physics2d/joint2d.h"

#include <algorithm>
#include <cfloat>

#include <box2d/box2d.h>

#include "engine/physics2d/box2d_convert.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine {

using namespace physics2d_detail;

// ---------------------------------------------------------------- Joint2D

void Joint2D::OnEnable() {
  world_ = &engine().GetModule<Physics2DWorld>();
  world_->AddJoint(this);
}

void Joint2D::OnDisable() {
  if (world_) world_->RemoveJoint(this);
}

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  connected_ = body;
  // Kept apart from connected_ so that a body that has gone is not taken for none: TryBuild then
  // builds nothing instead of fixing the object to the world.
  hasConnected_ = body != nullptr;
  Rebuild();
}

void Joint2D::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  Rebuild();
}

glm::vec2 Joint2D::reactionForce() const {
  float dt = engine().time().fixedDeltaTime;
  // Box2D keeps impulses and needs the inverse step to give a force; a step of 0.02 s passes 50.
  // Without a joint or with a zero step the result is zero.
  return joint_ && dt > 0.0f ? ToGlm(joint_->GetReactionForce(1.0f / dt)) : glm::vec2(0.0f);
}

float Joint2D::reactionTorque() const {
  float dt = engine().time().fixedDeltaTime;
  return joint_ && dt > 0.0f ? joint_->GetReactionTorque(1.0f / dt) : 0.0f;
}

void Joint2D::Rebuild() {
  if (!inWorld_ || broken_) return;
  DestroyJoint();
  TryBuild();
}

void Joint2D::DestroyJoint() {
  if (joint_ && world_) world_->world().DestroyJoint(joint_);
  joint_ = nullptr;
}

void Joint2D::TryBuild() {
  // Can be called again: it does nothing once a joint exists and leaves joint_ null when a body is
  // lacking.
  if (!inWorld_ || broken_ || joint_) return;
  Rigidbody2D* own = attachedRigidbody();
  if (!own || !own->body_) return;
  b2Body* a = world_->anchorBody();
  bool hasConnected = usesConnectedBody() && hasConnected_;
  if (hasConnected) {
    Rigidbody2D* other = connected_.get();
    if (!other || !other->body_ || other == own) return;
    // CreateJoint mixes transforms with body poses when it places anchors, so both bodies must
    // match their transforms first or the anchors would land off.
    world_->SyncBodyFromTransform(*other);
    a = other->body_;
  }
  world_->SyncBodyFromTransform(*own);
  joint_ = CreateJoint(world_->world(), a, own->body_, hasConnected);
  if (!joint_) return;
  joint_->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(this);
  // Box2D does not wake bodies when a joint is created; a sleeping one would not react to it.
  a->SetAwake(true);
  own->body_->SetAwake(true);
}

glm::vec2 Joint2D::BodyLocal(const b2Body* body, const Transform& object, glm::vec2 local) {
  // Goes through world space, since the body has no scale while the object may: at scale 2 the
  // local point (0.5, 0) becomes (1, 0) on a body that shares the object's pose.
  glm::vec3 w = object.TransformPoint({local.x, local.y, 0.0f});
  return ToGlm(body->GetLocalPoint(b2Vec2(w.x, w.y)));
}

// ---------------------------------------------------------------- AnchoredJoint2D

void AnchoredJoint2D::SetAnchor(glm::vec2 anchor) {
  anchor_ = anchor;
  Rebuild();
}

void AnchoredJoint2D::SetConnectedAnchor(glm::vec2 anchor) {
  connectedAnchor_ = anchor;
  autoConfigureConnectedAnchor_ = false;
  Rebuild();
}

void AnchoredJoint2D::SetAutoConfigureConnectedAnchor(bool autoConfigure) {
  autoConfigureConnectedAnchor_ = autoConfigure;
  Rebuild();
}

void AnchoredJoint2D::Anchors(const b2Body* a, const b2Body* b, bool hasConnected, glm::vec2& localA,
                              glm::vec2& localB) {
  localB = BodyLocal(b, transform(), anchor_);
  Rigidbody2D* other = hasConnected ? connectedBody() : nullptr;
  // Both anchors are put on the same world point, so a hinge or weld starts without any pull. The
  // result is written back to connectedAnchor_, in the other object's local units, or in world
  // units when there is no connected body.
  if (autoConfigureConnectedAnchor_) {
    glm::vec3 w = transform().TransformPoint({anchor_.x, anchor_.y, 0.0f});
    localA = ToGlm(a->GetLocalPoint(b2Vec2(w.x, w.y)));
    if (other) {
      glm::vec3 l = other->transform().InverseTransformPoint(w);
      connectedAnchor_ = {l.x, l.y};
    } else {
      connectedAnchor_ = {w.x, w.y};
    }
  } else if (other) {
    localA = BodyLocal(a, other->transform(), connectedAnchor_);
  } else {
    localA = ToGlm(a->GetLocalPoint(ToB2(connectedAnchor_)));
  }
}

// ---------------------------------------------------------------- HingeJoint2D

void HingeJoint2D::SetUseLimits(bool use) {
  useLimits_ = use;
  ApplyLimitsAndMotor();
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
  limits_ = limits;
  ApplyLimitsAndMotor();
}

void HingeJoint2D::SetUseMotor(bool use) {
  useMotor_ = use;
  ApplyLimitsAndMotor();
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
  motor_ = motor;
  ApplyLimitsAndMotor();
}

float HingeJoint2D::jointAngle() const {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  return j ? j->GetJointAngle() * kRadToDeg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  return j ? j->GetJointSpeed() * kRadToDeg : 0.0f;
}

// Works on the live joint, because a rebuild would take a new reference angle and make the present
// pose angle zero.
void HingeJoint2D::ApplyLimitsAndMotor() {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  if (!j) return;
  // Sorted because Box2D asserts that lower is not above upper: limits of 90 and -30 become -30 to
  // 90.
  float lower = std::min(limits_.min, limits_.max) * kDegToRad;
  float upper = std::max(limits_.min, limits_.max) * kDegToRad;
  j->SetLimits(lower, upper);
  j->EnableLimit(useLimits_);
  j->SetMotorSpeed(motor_.motorSpeed * kDegToRad);
  j->SetMaxMotorTorque(std::max(motor_.maxMotorTorque, 0.0f));
  j->EnableMotor(useMotor_);
  j->GetBodyB()->SetAwake(true);
}

b2Joint* HingeJoint2D::CreateJoint(b2World& world, b2Body* a, b2Body* b, bool hasConnected) {
  glm::vec2 localA, localB;
  Anchors(a, b, hasConnected, localA, localB);
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = ToB2(localA);
  def.localAnchorB = ToB2(localB);
  // The pose at creation counts as angle zero: with A at 10 degrees and B at 30, the reference is
  // 20, and jointAngle and the limits are measured from there.
  def.referenceAngle = b->GetAngle() - a->GetAngle();
  def.collideConnected = enableCollision();
  def.enableLimit = useLimits_;
  def.lowerAngle = std::min(limits_.min, limits_.max) * kDegToRad;
  def.upperAngle = std::max(limits_.min, limits_.max) * kDegToRad;
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * kDegToRad;
  def.maxMotorTorque = std::max(motor_.maxMotorTorque, 0.0f);
  return world.CreateJoint(&def);
}

// ---------------------------------------------------------------- SpringJoint2D

void SpringJoint2D::SetDistance(float distance) {
  distance_ = std::max(distance, 0.0f);
  // Keeps a later rebuild from measuring the anchors and replacing this value.
  autoConfigureDistance_ = false;
  ApplyLive();
}

void SpringJoint2D::SetAutoConfigureDistance(bool autoConfigure) {
  autoConfigureDistance_ = autoConfigure;
  if (autoConfigure) Rebuild();
}

void SpringJoint2D::SetFrequency(float hertz) {
  frequency_ = std::max(hertz, 0.0f);
  ApplyLive();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
  dampingRatio_ = std::max(ratio, 0.0f);
  ApplyLive();
}

namespace {
// A spring of frequency 0 is a rigid rod: rest, shortest and longest length all the same.
void ConfigureSpring(b2DistanceJoint& j, float distance, float frequency, float dampingRatio) {
  float length = j.SetLength(distance);
  float stiffness = 0.0f, damping = 0.0f;
  if (frequency > 0.0f) {
    // Turns hertz and damping ratio into coefficients for the two bodies' masses. A body of mass 1
    // tied to a static one at 1 Hz with ratio 0.5 gets a stiffness of about 39.5 and a damping of
    // about 6.28.
    b2LinearStiffness(stiffness, damping, frequency, dampingRatio, j.GetBodyA(), j.GetBodyB());
    j.SetMinLength(0.0f);
    j.SetMaxLength(FLT_MAX);
  } else {
    j.SetMinLength(length);
    j.SetMaxLength(length);
  }
  j.SetStiffness(stiffness);
  j.SetDamping(damping);
}

float AnchorDistance(const b2Body* a, const b2Body* b, glm::vec2 localA, glm::vec2 localB) {
  return b2Distance(a->GetWorldPoint(ToB2(localA)), b->GetWorldPoint(ToB2(localB)));
}
// A distance joint between the anchors, at the given length (spring and distance joints).
b2DistanceJointDef DistanceDef(b2Body* a, b2Body* b, glm::vec2 localA, glm::vec2 localB, float length,
                               bool collideConnected) {
  b2DistanceJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = ToB2(localA);
  def.localAnchorB = ToB2(localB);
  def.length = length;
  def.collideConnected = collideConnected;
  return def;
}

}  // namespace

void SpringJoint2D::ApplyLive() {
  auto* j = static_cast<b2DistanceJoint*>(joint());
  if (!j) return;
  ConfigureSpring(*j, distance_, frequency_, dampingRatio_);
  j->GetBodyB()->SetAwake(true);
}

b2Joint* SpringJoint2D::CreateJoint(b2World& world, b2Body* a, b2Body* b, bool hasConnected) {
  glm::vec2 localA, localB;
  Anchors(a, b, hasConnected, localA, localB);
  if (autoConfigureDistance_) distance_ = AnchorDistance(a, b, localA, localB);
  b2DistanceJointDef def = DistanceDef(a, b, localA, localB, distance_, enableCollision());
  auto* j = static_cast<b2DistanceJoint*>(world.CreateJoint(&def));
  // The definition carries only the length; the spring is set on the finished joint, through the
  // same code that ApplyLive uses.
  ConfigureSpring(*j, distance_, frequency_, dampingRatio_);
  return j;
}

// ---------------------------------------------------------------- DistanceJoint2D

void DistanceJoint2D::SetDistance(float distance) {
  distance_ = std::max(distance, 0.0f);
  autoConfigureDistance_ = false;
  ApplyLive();
}

void DistanceJoint2D::SetAutoConfigureDistance(bool autoConfigure) {
  autoConfigureDistance_ = autoConfigure;
  if (autoConfigure) Rebuild();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool maxOnly) {
  maxDistanceOnly_ = maxOnly;
  ApplyLive();
}

void DistanceJoint2D::ApplyLive() {
  auto* j = static_cast<b2DistanceJoint*>(joint());
  if (!j) return;
  float length = j->SetLength(distance_);
  j->SetMinLength(maxDistanceOnly_ ? 0.0f : length);
  j->SetMaxLength(length);
  j->SetStiffness(0.0f);
  j->SetDamping(0.0f);
  j->GetBodyB()->SetAwake(true);
}

b2Joint* DistanceJoint2D::CreateJoint(b2World& world, b2Body* a, b2Body* b, bool hasConnected) {
  glm::vec2 localA, localB;
  Anchors(a, b, hasConnected, localA, localB);
  if (autoConfigureDistance_) distance_ = AnchorDistance(a, b, localA, localB);
  b2DistanceJointDef def = DistanceDef(a, b, localA, localB, distance_, enableCollision());
  // With maxDistanceOnly_ the joint acts as a rope: at a distance of 3 the anchors may come
  // together freely and are stopped only beyond 3.
  def.minLength = maxDistanceOnly_ ? 0.0f : distance_;
  def.maxLength = distance_;
  return world.CreateJoint(&def);
}

// ---------------------------------------------------------------- TargetJoint2D

void TargetJoint2D::SetAnchor(glm::vec2 anchor) {
  anchor_ = anchor;
  // A mouse joint fixes its grip on the body when created, so a new anchor needs a new joint.
  Rebuild();
}

void TargetJoint2D::SetTarget(glm::vec2 worldPoint) {
  target_ = worldPoint;
  autoConfigureTarget_ = false;
  // A live joint takes the new point at once, and SetTarget wakes the body itself.
  if (auto* j = static_cast<b2MouseJoint*>(joint())) j->SetTarget(ToB2(worldPoint));
}

// Read only in CreateJoint, so a change shows at the next build.
void TargetJoint2D::SetAutoConfigureTarget(bool autoConfigure) { autoConfigureTarget_ = autoConfigure; }

void TargetJoint2D::SetFrequency(float hertz) {
  frequency_ = std::max(hertz, 0.0f);
  ApplySpring();
}

void TargetJoint2D::SetDampingRatio(float ratio) {
  dampingRatio_ = std::max(ratio, 0.0f);
  ApplySpring();
}

void TargetJoint2D::SetMaxForce(float force) {
  maxForce_ = std::max(force, 0.0f);
  if (auto* j = static_cast<b2MouseJoint*>(joint())) {
    j->SetMaxForce(maxForce_);
    j->GetBodyB()->SetAwake(true);
  }
}

void TargetJoint2D::ApplySpring() {
  auto* j = static_cast<b2MouseJoint*>(joint());
  if (!j) return;
  float stiffness, damping;
  b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
  j->GetBodyB()->SetAwake(true);
}

b2Joint* TargetJoint2D::CreateJoint(b2World& world, b2Body* a, b2Body* b, bool) {
  glm::vec3 w = transform().TransformPoint({anchor_.x, anchor_.y, 0.0f});
  b2MouseJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  // Box2D grips body B at the point where the target lies at creation, so this must be the
  // anchor's position; the real target follows below. With the anchor at (1, 0) and target_ at (5,
  // 0), the body is held at (1, 0) and drawn towards a point 4 units to the right.
  def.target = b2Vec2(w.x, w.y);  // fixes the anchor on the body
  def.maxForce = maxForce_;
  b2LinearStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, a, b);
  auto* j = static_cast<b2MouseJoint*>(world.CreateJoint(&def));
  if (autoConfigureTarget_) target_ = {w.x, w.y};
  j->SetTarget(ToB2(target_));
  return j;
}

// ---------------------------------------------------------------- FixedJoint2D

b2Joint* FixedJoint2D::CreateJoint(b2World& world, b2Body* a, b2Body* b, bool hasConnected) {
  glm::vec2 localA, localB;
  Anchors(a, b, hasConnected, localA, localB);
  b2WeldJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = ToB2(localA);
  def.localAnchorB = ToB2(localB);
  // Holds the bodies at the relative angle they have when the joint is built.
  def.referenceAngle = b->GetAngle() - a->GetAngle();
  // Zero stiffness makes a Box2D weld rigid in rotation rather than soft.
  def.stiffness = 0.0f;
  def.damping = 0.0f;
  def.collideConnected = enableCollision();
  return world.CreateJoint(&def);
}

}  // namespace engine
