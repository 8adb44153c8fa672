#pragma once
// 2D joints. A joint sits on an object with a Rigidbody2D and ties that body to `connectedBody`,
// or to a fixed point in the world when there is none. Joints can be added, disabled and
// destroyed at any time; a joint whose bodies are not in the world waits until they are.
//
// Anchors are in the local space of the body's object (scale included); `connectedAnchor` is in
// the connected body's object space, or in world space without a connected body. With
// autoConfigureConnectedAnchor (the default) the connected anchor is placed where the anchor is
// when the joint is made. Setting a value that is otherwise configured automatically turns the
// automatic configuration off.

#include <limits>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/physics2d/physics2d_types.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class Physics2DWorld;
class Rigidbody2D;

class Joint2D : public Component {
 public:
  // The body this joint is on: the Rigidbody2D of its object.
  Rigidbody2D* attachedRigidbody() const;
  Rigidbody2D* connectedBody() const { return connected_.get(); }
  void SetConnectedBody(Rigidbody2D* body);
  // Whether the two joined bodies still collide with each other (default false).
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);

  // The joint breaks when its reaction force (torque) over a step exceeds these.
  float breakForce() const { return breakForce_; }
  void SetBreakForce(float force) { breakForce_ = force; }
  float breakTorque() const { return breakTorque_; }
  void SetBreakTorque(float torque) { breakTorque_ = torque; }

  // The force (torque) the joint applied in the last step.
  glm::vec2 reactionForce() const;
  float reactionTorque() const;

  // The Box2D joint while the joint acts, else null.
  b2Joint* joint() const { return joint_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Makes the Box2D joint between a (the connected body or the world's anchor) and b (this
  // object's body).
  virtual b2Joint* CreateJoint(b2World& world, b2Body* a, b2Body* b, bool hasConnected) = 0;
  virtual bool usesConnectedBody() const { return true; }
  // Remakes the Box2D joint after a property change.
  void Rebuild();
  // Box2D local point on `body` of a point given in `object`'s local space (scale included).
  static glm::vec2 BodyLocal(const b2Body* body, const Transform& object, glm::vec2 local);

 private:
  friend class Physics2DWorld;
  void TryBuild();
  void DestroyJoint();

  Weak<Rigidbody2D> connected_;
  bool hasConnected_ = false;
  bool enableCollision_ = false;
  float breakForce_ = std::numeric_limits<float>::infinity();
  float breakTorque_ = std::numeric_limits<float>::infinity();

  Physics2DWorld* world_ = nullptr;
  bool inWorld_ = false;
  bool broken_ = false;
  b2Joint* joint_ = nullptr;
};

// A joint with an anchor on each body.
class AnchoredJoint2D : public Joint2D {
 public:
  glm::vec2 anchor() const { return anchor_; }
  void SetAnchor(glm::vec2 anchor);
  glm::vec2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(glm::vec2 anchor);
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool autoConfigure);

 protected:
  // The anchors as Box2D local points on a and b (updates connectedAnchor when automatic).
  void Anchors(const b2Body* a, const b2Body* b, bool hasConnected, glm::vec2& localA, glm::vec2& localB);

 private:
  glm::vec2 anchor_{0.0f};
  glm::vec2 connectedAnchor_{0.0f};
  bool autoConfigureConnectedAnchor_ = true;
};

struct JointAngleLimits2D {
  float min = 0.0f;    // degrees
  float max = 359.0f;  // degrees
};

struct JointMotor2D {
  float motorSpeed = 0.0f;        // degrees per second
  float maxMotorTorque = 10000.0f;
};

// Lets the bodies turn about the anchor. The joint angle is this body's rotation relative to the
// connected body (counter-clockwise positive) since the joint was made.
class HingeJoint2D : public AnchoredJoint2D {
 public:
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool use);
  JointAngleLimits2D limits() const { return limits_; }
  void SetLimits(JointAngleLimits2D limits);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool use);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D motor);

  float jointAngle() const;  // degrees
  float jointSpeed() const;  // degrees per second

 protected:
  b2Joint* CreateJoint(b2World& world, b2Body* a, b2Body* b, bool hasConnected) override;

 private:
  void ApplyLimitsAndMotor();
  bool useLimits_ = false;
  JointAngleLimits2D limits_;
  bool useMotor_ = false;
  JointMotor2D motor_;
};

// Holds the anchors `distance` apart like a spring of the given frequency (Hz) and damping
// ratio. Frequency 0 makes it rigid.
class SpringJoint2D : public AnchoredJoint2D {
 public:
  float distance() const { return distance_; }
  void SetDistance(float distance);
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool autoConfigure);
  float frequency() const { return frequency_; }
  void SetFrequency(float hertz);
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);

 protected:
  b2Joint* CreateJoint(b2World& world, b2Body* a, b2Body* b, bool hasConnected) override;

 private:
  void ApplyLive();
  float distance_ = 1.0f;
  bool autoConfigureDistance_ = true;
  float frequency_ = 1.0f;
  float dampingRatio_ = 0.0f;
};

// Keeps the anchors exactly `distance` apart, or at most that far with maxDistanceOnly (a rope).
class DistanceJoint2D : public AnchoredJoint2D {
 public:
  float distance() const { return distance_; }
  void SetDistance(float distance);
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool autoConfigure);
  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void SetMaxDistanceOnly(bool maxOnly);

 protected:
  b2Joint* CreateJoint(b2World& world, b2Body* a, b2Body* b, bool hasConnected) override;

 private:
  void ApplyLive();
  float distance_ = 1.0f;
  bool autoConfigureDistance_ = true;
  bool maxDistanceOnly_ = false;
};

// Pulls the anchor towards a world point like a spring, with at most maxForce. Frequency must be
// above 0.
class TargetJoint2D : public Joint2D {
 public:
  glm::vec2 anchor() const { return anchor_; }
  void SetAnchor(glm::vec2 anchor);
  glm::vec2 target() const { return target_; }
  void SetTarget(glm::vec2 worldPoint);
  // When on (the default), the target starts where the anchor is when the joint is made.
  bool autoConfigureTarget() const { return autoConfigureTarget_; }
  void SetAutoConfigureTarget(bool autoConfigure);
  float frequency() const { return frequency_; }
  void SetFrequency(float hertz);
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);
  float maxForce() const { return maxForce_; }
  void SetMaxForce(float force);

 protected:
  b2Joint* CreateJoint(b2World& world, b2Body* a, b2Body* b, bool hasConnected) override;
  bool usesConnectedBody() const override { return false; }

 private:
  void ApplySpring();
  glm::vec2 anchor_{0.0f};
  glm::vec2 target_{0.0f};
  bool autoConfigureTarget_ = true;
  float frequency_ = 5.0f;
  float dampingRatio_ = 1.0f;
  float maxForce_ = 1000.0f;
};

// Welds the two bodies together in their relative pose when the joint is made.
class FixedJoint2D : public AnchoredJoint2D {
 protected:
  b2Joint* CreateJoint(b2World& world, b2Body* a, b2Body* b, bool hasConnected) override;
};

}  // namespace engine
