/*
 * Keeps joint settings and turns them into Bullet constraints. Most setters store a value and call
 * Rebuild, which has the world drop the live constraint; MakeConstraint then makes a new one from
 * the stored values. The spring's distance range is read afresh in BeforeStep instead, so changing
 * it needs no rebuild. Readouts such as angle() and currentDistance() look at the live constraint
 * and give zero when there is none.
 */
#include "engine/physics3d/joint.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/core/engine.h"
#include "engine/physics3d/bullet_convert.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/rigidbody.h"

namespace engine {
using p3d::ToBt;
using p3d::ToGlm;

// ---------------------------------------------------------------- Joint

Joint::Joint() = default;

Joint::~Joint() {
  // The world lists joints by raw pointer, so one still registered at destruction must be taken
  // out or the list would dangle.
  if (registered_ && world_) world_->RemoveJoint(this);
}

void Joint::OnEnable() {
  world_ = &engine().GetModule<Physics3DWorld>();
  world_->AddJoint(this);
}

void Joint::OnDisable() {
  if (registered_ && world_) world_->RemoveJoint(this);
}

void Joint::Rebuild() {
  // world_ is null until the first OnEnable, so setters called on a fresh joint just store their
  // values.
  if (registered_ && world_) world_->DropConstraint(this);
}

float Joint::stepSeconds() const { return engine().time().fixedDeltaTime; }

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  // A null connectedBody_ alone could mean either a joint to the world or a body that has since
  // gone; this flag records which was asked for.
  hasConnectedBody_ = body != nullptr;
  // The connected anchor and rest rotation were worked out against the previous body, so they have
  // to be found again.
  configured_ = false;
  Rebuild();
}

void Joint::SetAnchor(const glm::vec3& local) {
  anchor_ = local;
  // A hand-set connected anchor does not follow the anchor, so only auto configure needs working
  // out again.
  if (autoConfigure_) configured_ = false;
  Rebuild();
}

void Joint::SetAxis(const glm::vec3& local) {
  axis_ = local;
  // Cleared even with a hand-set connected anchor, because the rest rotation depends on the axis.
  configured_ = false;
  Rebuild();
}

void Joint::SetAutoConfigureConnectedAnchor(bool autoConfigure) {
  autoConfigure_ = autoConfigure;
  // Switching it off leaves configured_ alone, so the connected anchor already stored stays in
  // use.
  if (autoConfigure_) configured_ = false;
  Rebuild();
}

void Joint::SetConnectedAnchor(const glm::vec3& anchor) {
  connectedAnchor_ = anchor;
  Rebuild();
}

void Joint::SetMassScale(float scale) {
  massScale_ = scale;
  Rebuild();
}

void Joint::SetConnectedMassScale(float scale) {
  connectedMassScale_ = scale;
  Rebuild();
}

void Joint::SetBreakForce(float force) {
  breakForce_ = force;
  Rebuild();
}

void Joint::SetBreakTorque(float torque) {
  breakTorque_ = torque;
  Rebuild();
}

void Joint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  Rebuild();
}

// ---------------------------------------------------------------- HingeJoint

void HingeJoint::SetUseLimits(bool use) {
  useLimits_ = use;
  Rebuild();
}

void HingeJoint::SetLimits(const JointLimits& limits) {
  limits_ = limits;
  Rebuild();
}

void HingeJoint::SetUseMotor(bool use) {
  useMotor_ = use;
  Rebuild();
}

void HingeJoint::SetMotor(const JointMotor& motor) {
  motor_ = motor;
  Rebuild();
}

std::unique_ptr<btTypedConstraint> HingeJoint::MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                              const btTransform& frameB) {
  // The final false gives Bullet's angle a positive sign for a turning relative to b: a turned 30
  // degrees about the frame's Z with b still reads +30.
  auto hinge = std::make_unique<btHingeConstraint>(a, b, frameA, frameB, false);
  // Sorting accepts swapped limits: 45 and -30 become -30 to 45. Passed unsorted, lower above
  // upper would mean no limit to Bullet.
  if (useLimits_) {
    // No bounce off the stops, and a firm push back once past one: Bullet's stops only act after
    // the angle has gone beyond them, by up to one step of travel.
    hinge->setLimit(glm::radians(std::min(limits_.min, limits_.max)), glm::radians(std::max(limits_.min, limits_.max)),
                    0.9f, 1.0f, 0.0f);
    // Axis 5 is the hinge's own rotation. At 0.8, an overshoot of 2 degrees is corrected by about
    // 1.6 in a step.
    hinge->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, 5);
  }
  if (useMotor_) {
    // Bullet takes the motor's strength as an impulse per step, hence torque times step length: 10
    // over 0.02 s gives 0.2. A negative force counts as zero.
    hinge->enableAngularMotor(true, glm::radians(motor_.targetVelocity), std::max(motor_.force, 0.0f) * stepSeconds());
  }
  return hinge;
}

float HingeJoint::angle() const {
  auto* hinge = static_cast<btHingeConstraint*>(constraint());
  return hinge ? glm::degrees(hinge->getHingeAngle()) : 0.0f;
}

float HingeJoint::velocity() const {
  auto* hinge = static_cast<btHingeConstraint*>(constraint());
  if (!hinge) return 0.0f;
  const btRigidBody& a = hinge->getRigidBodyA();
  const btRigidBody& b = hinge->getRigidBodyB();
  // Column 2 is the frame's Z, the hinge axis, turned into world space. Taking a minus b along it
  // keeps the sign in line with angle().
  btVector3 axis = a.getWorldTransform().getBasis() * hinge->getAFrame().getBasis().getColumn(2);
  return glm::degrees((a.getAngularVelocity() - b.getAngularVelocity()).dot(axis));
}

// ---------------------------------------------------------------- SpringJoint

void SpringJoint::SetSpring(float spring) {
  spring_ = std::max(spring, 0.0f);
  Rebuild();
}

void SpringJoint::SetDamper(float damper) {
  damper_ = std::max(damper, 0.0f);
  Rebuild();
}

// No Rebuild, since BeforeStep reads the distances every time; it also sorts them, so min may
// exceed max here.
void SpringJoint::SetMinDistance(float distance) { minDistance_ = std::max(distance, 0.0f); }

void SpringJoint::SetMaxDistance(float distance) { maxDistance_ = std::max(distance, 0.0f); }

std::unique_ptr<btTypedConstraint> SpringJoint::MakeConstraint(btRigidBody& a, btRigidBody& b,
                                                               const btTransform& frameA, const btTransform& frameB) {
  auto spring = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB);
  // Every axis free (lower above upper); the spring alone holds the anchors together.
  spring->setLinearLowerLimit(btVector3(1, 1, 1));
  spring->setLinearUpperLimit(btVector3(-1, -1, -1));
  spring->setAngularLowerLimit(btVector3(1, 1, 1));
  spring->setAngularUpperLimit(btVector3(-1, -1, -1));
  for (int i = 0; i < 3; ++i) {
    spring->enableSpring(i, true);
    // The stiffness as given (Bullet would lower a stiff spring on a light body); damping is
    // still kept from blowing the spring up.
    spring->setStiffness(i, spring_, false);
    spring->setDamping(i, damper_, true);
    // Only a starting value; BeforeStep replaces it.
    spring->setEquilibriumPoint(i, 0.0f);
  }
  return spring;
}

void SpringJoint::BeforeStep() {
  // Bullet's springs act per axis of the anchor frame. Aiming all three at the nearest point of
  // the [min, max] shell around the connected anchor makes one spring along the line between the
  // anchors, slack inside the range.
  auto* spring = static_cast<btGeneric6DofSpring2Constraint*>(constraint());
  if (!spring) return;
  // The calculated transforms are cached, so without this they would lag behind the bodies'
  // present poses.
  spring->calculateTransforms();
  const btTransform& ta = spring->getCalculatedTransformA();
  const btTransform& tb = spring->getCalculatedTransformB();
  // Equilibrium points are measured along frame A's axes, so the world offset is rotated into that
  // frame.
  glm::vec3 offset = ToGlm(ta.getBasis().transpose() * (tb.getOrigin() - ta.getOrigin()));
  float length = glm::length(offset);
  // Coinciding anchors have no direction; keeping the last one still lets a minimum distance push
  // them apart.
  if (length > 1e-6f) lastDirection_ = offset / length;
  float lo = std::min(minDistance_, maxDistance_);
  float hi = std::max(minDistance_, maxDistance_);
  // With a range of 1 to 3, a length of 5 aims for 3, 0.5 aims for 1, and 2 stays 2 and is slack.
  // When both bounds are equal the joint is never slack.
  float target = std::clamp(length, lo, hi);
  // Inside the range the joint is slack: neither spring nor damper acts.
  bool slack = length > lo && length < hi;
  for (int i = 0; i < 3; ++i) {
    spring->enableSpring(i, !slack);
    // An offset of (0, -5, 0) with target 3 puts the equilibrium at (0, -3, 0), so the pull runs
    // along the line between the anchors.
    spring->setEquilibriumPoint(i, lastDirection_[i] * target);
  }
}

float SpringJoint::currentDistance() const {
  auto* spring = static_cast<btGeneric6DofSpring2Constraint*>(constraint());
  if (!spring) return 0.0f;
  spring->calculateTransforms();
  return (spring->getCalculatedTransformB().getOrigin() - spring->getCalculatedTransformA().getOrigin()).length();
}

// ---------------------------------------------------------------- FixedJoint

std::unique_ptr<btTypedConstraint> FixedJoint::MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                              const btTransform& frameB) {
  // The frames coincide in the rest pose, so locking them together keeps that pose.
  return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

}  // namespace engine
