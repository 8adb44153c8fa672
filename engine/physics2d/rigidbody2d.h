#pragma once
// A 2D rigid body on a scene object. Colliders on the object and on its children (down to the
// next Rigidbody2D) are attached to it. The body reads the object's world position (x, y) and
// the rotation about z; after each physics step the object's transform follows the body (z and
// the scale are left alone).
//
// The body is in the world while the component is enabled and its object active, and leaves it
// at once when either stops (its enabled colliders then stay as static colliders, or go to the
// next body up); enabling again makes it anew at the transform's pose, at rest. Moving the transform from game code teleports the body at the next
// physics step. Contacts and triggers need a dynamic body on at least one side.
//
// Units are metres, kilograms and seconds; angles and angular velocities are in degrees.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/physics2d/physics2d_types.h"

class b2Body;
class b2Joint;

namespace engine {

class Collider2D;
class Physics2DWorld;

class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  // An unsimulated body and its colliders take no part in the simulation or in queries.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  // Mass in kilograms (default 1); with useAutoMass, the colliders' area times their density.
  float mass() const;
  void SetMass(float mass);
  bool useAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool useAutoMass);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float drag() const { return drag_; }  // linear damping
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  glm::vec2 velocity() const;
  void SetVelocity(glm::vec2 velocity);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);

  CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
  bool isBullet() const { return collisionDetection_ == CollisionDetectionMode2D::Continuous; }
  void SetBullet(bool bullet) {
    SetCollisionDetectionMode(bullet ? CollisionDetectionMode2D::Continuous : CollisionDetectionMode2D::Discrete);
  }
  RigidbodyInterpolation2D interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation2D interpolation) { interpolation_ = interpolation; }

  RigidbodyConstraints2D constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D constraints);
  bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation); }
  void SetFreezeRotation(bool freeze);

  // The body's pose (its origin is the object's position). Setting it teleports the body and
  // the object's transform at once.
  glm::vec2 position() const;
  void SetPosition(glm::vec2 position);
  float rotation() const;  // degrees, counter-clockwise; not wrapped
  void SetRotation(float degrees);

  // Moves the body to the position (rotation) during the next physics step, sweeping through
  // what lies between instead of teleporting; meant for kinematic bodies.
  void MovePosition(glm::vec2 position);
  void MoveRotation(float degrees);

  void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(glm::vec2 force, glm::vec2 worldPosition, ForceMode2D mode = ForceMode2D::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }

  // The colliders currently attached to this body.
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
  // The Box2D body while the component is in the world, else null.
  b2Body* body() const { return body_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DWorld;
  friend class Collider2D;
  friend class Joint2D;

  void ApplyMass();
  void ApplyConstraints();
  void CaptureSyncState();

  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float mass_ = 1.0f;
  bool useAutoMass_ = false;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
  RigidbodyInterpolation2D interpolation_ = RigidbodyInterpolation2D::None;
  // Interpolation: the body pose before the last step, and the pose last drawn in between.
  glm::vec2 previousPosition_{0.0f};
  float previousAngle_ = 0.0f;
  bool drawnBetween_ = false;
  glm::vec2 drawnPosition_{0.0f};
  float drawnAngle_ = 0.0f;
  glm::vec2 velocity_{0.0f};       // used while there is no body
  float angularVelocity_ = 0.0f;   // degrees per second, likewise

  Physics2DWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  b2Joint* freezeJoint_ = nullptr;
  std::vector<Collider2D*> colliders_;

  // The transform pose as last read back after writing it, and the body pose last written:
  // a difference means game code moved the transform (or the body moved).
  glm::vec2 syncedPosition_{0.0f};
  float syncedAngle_ = 0.0f;  // radians
  glm::vec2 bodyPosition_{0.0f};
  float bodyAngle_ = 0.0f;

  bool hasMoveTarget_ = false;
  glm::vec2 moveTarget_{0.0f};
  bool hasRotationTarget_ = false;
  float rotationTarget_ = 0.0f;  // radians
  bool restoreVelocity_ = false;
  glm::vec2 savedVelocity_{0.0f};
  float savedAngularVelocity_ = 0.0f;
};

}  // namespace engine
