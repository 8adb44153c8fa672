#pragma once
// Joints between the body on this object and a connected body (or the world when there is none).
// Anchors are points in each transform's local space. A joint is made when both bodies are in the
// world, before the next step; its rest pose is the pose the bodies had then.

#include <limits>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class Physics3DWorld;
class Rigidbody;

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody* body);
  const glm::vec3& anchor() const { return anchor_; }
  void SetAnchor(const glm::vec3& local);
  const glm::vec3& axis() const { return axis_; }
  void SetAxis(const glm::vec3& local);
  // With auto configure (the default) the connected anchor is placed where the anchor is when the
  // joint is made. Without a connected body it is a world point.
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool autoConfigure);
  const glm::vec3& connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(const glm::vec3& anchor);
  float massScale() const { return massScale_; }
  void SetMassScale(float scale);
  float connectedMassScale() const { return connectedMassScale_; }
  void SetConnectedMassScale(float scale);
  // The joint is destroyed once holding the bodies takes more than this (infinity: never).
  float breakForce() const { return breakForce_; }
  void SetBreakForce(float force);
  float breakTorque() const { return breakTorque_; }
  void SetBreakTorque(float torque);
  // Whether the two joined bodies collide with each other (off by default).
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);

  // True while the joint holds its bodies in the simulation.
  bool isBuilt() const { return constraint_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // The constraint between a and b; the frames are in each body's centre-of-mass space, with the
  // joint axis along the frames' Z, and coincide in the rest pose.
  virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                            const btTransform& frameB) = 0;
  // Called before each step while the constraint exists.
  virtual void BeforeStep() {}
  // Settings changed: the constraint is made again before the next step.
  void Rebuild();
  btTypedConstraint* constraint() const { return constraint_.get(); }
  float stepSeconds() const;

 private:
  friend class Physics3DWorld;

  Physics3DWorld* world_ = nullptr;
  bool registered_ = false;
  Weak<Rigidbody> connectedBody_;
  bool hasConnectedBody_ = false;
  glm::vec3 anchor_{0.0f};
  glm::vec3 axis_{1.0f, 0.0f, 0.0f};
  bool autoConfigure_ = true;
  glm::vec3 connectedAnchor_{0.0f};
  float massScale_ = 1.0f;
  float connectedMassScale_ = 1.0f;
  float breakForce_ = std::numeric_limits<float>::infinity();
  float breakTorque_ = std::numeric_limits<float>::infinity();
  bool enableCollision_ = false;

  bool configured_ = false;      // connected anchor and rest rotation worked out
  glm::quat connectedRotation_{1.0f, 0.0f, 0.0f, 0.0f};  // joint frame relative to the connected transform
  bool broken_ = false;
  std::unique_ptr<btTypedConstraint> constraint_;
  Rigidbody* builtBody_ = nullptr;
  Rigidbody* builtConnected_ = nullptr;
};

struct JointLimits {
  float min = 0.0f;  // degrees
  float max = 0.0f;
};

struct JointMotor {
  float targetVelocity = 0.0f;  // degrees per second
  float force = 0.0f;           // the most torque the motor may use
};

// Turns about one axis through the anchor. The angle is the body's turn about the axis relative to
// the connected body since the joint was made, positive by the right-hand rule of the math (the
// same sense as a positive Rotate about that axis).
class HingeJoint : public Joint {
 public:
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool use);
  const JointLimits& limits() const { return limits_; }
  void SetLimits(const JointLimits& limits);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool use);
  const JointMotor& motor() const { return motor_; }
  void SetMotor(const JointMotor& motor);
  float angle() const;     // degrees
  float velocity() const;  // degrees per second

 protected:
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB) override;

 private:
  bool useLimits_ = false;
  JointLimits limits_;
  bool useMotor_ = false;
  JointMotor motor_;
};

// Pulls the anchor and the connected anchor together with a damped spring once their distance
// leaves [minDistance, maxDistance]; inside that range it applies no force.
class SpringJoint : public Joint {
 public:
  float spring() const { return spring_; }
  void SetSpring(float spring);
  float damper() const { return damper_; }
  void SetDamper(float damper);
  float minDistance() const { return minDistance_; }
  void SetMinDistance(float distance);
  float maxDistance() const { return maxDistance_; }
  void SetMaxDistance(float distance);
  // Distance between the anchor and the connected anchor now (0 while the joint is not made).
  float currentDistance() const;

 protected:
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB) override;
  void BeforeStep() override;

 private:
  float spring_ = 10.0f;
  float damper_ = 0.2f;
  float minDistance_ = 0.0f;
  float maxDistance_ = 0.0f;
  glm::vec3 lastDirection_{0.0f, -1.0f, 0.0f};
};

// Holds the bodies in the relative pose they had when the joint was made.
class FixedJoint : public Joint {
 protected:
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB) override;
};

}  // namespace engine
