#pragma once
// A body simulated by the 3D physics world. Its colliders are the ones on its object and on child
// objects that have no nearer body; with none it is a point mass that collides with nothing.
// The body moves its transform after each fixed step; moving the transform directly teleports the
// body at the next step.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class Joint;
class Physics3DWorld;

enum class ForceMode {
  Force,           // newtons, spread over the step (mass matters)
  Acceleration,    // metres per second squared, spread over the step (mass ignored)
  Impulse,         // newton seconds, at once (mass matters)
  VelocityChange,  // metres per second, at once (mass ignored)
};

// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

// Discrete: overlaps are found at the end of each step. Continuous: a body that moves more than
// about half its size in one step is swept along its path as a sphere, so it cannot pass through
// a thin wall between steps.
enum class CollisionDetectionMode { Discrete, Continuous };
// None: the transform jumps from step to step. Interpolate: between steps the transform is
// drawn between the last two step poses (position() and rotation() stay on the step pose).
enum class RigidbodyInterpolation { None, Interpolate };

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  // Linear and angular drag: velocity shrinks by 1 / (1 + drag * dt) each step.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Kinematic bodies are moved by game code (MovePosition, MoveRotation or the transform) and push
  // dynamic bodies without being pushed back.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation interpolation) { interpolation_ = interpolation; }

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const glm::vec3& velocity);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);

  // The pose of the body's transform. Setting it teleports the body (velocities kept).
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& position);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& rotation);
  // Centre of mass in the transform's local space; worked out from the colliders unless set.
  glm::vec3 centerOfMass() const;
  void SetCenterOfMass(const glm::vec3& local);
  void ResetCenterOfMass();
  glm::vec3 worldCenterOfMass() const;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  // A push away from an explosion at position, fading linearly to nothing at radius (radius 0:
  // full force everywhere). upwardsModifier lowers the apparent centre so bodies are lifted.
  // The push acts at the centre of mass.
  void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Moves to the pose during the next step. A kinematic body travels there, pushing what it meets;
  // a dynamic body is placed there.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  bool inWorld() const { return inWorld_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics3DWorld;

  void ApplySettings();          // mass, drag, gravity, factors onto the Bullet body
  void ApplyContinuous();        // the swept sphere from the shape's size
  void ApplyDamping(float dt);
  void ClampAngularVelocity();
  void Teleport(const glm::vec3& position, const glm::quat& rotation);

  Physics3DWorld* world_ = nullptr;
  bool inWorld_ = false;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  float maxAngularVelocity_ = 7.0f;
  glm::vec3 velocity_{0.0f};         // kept while out of the world
  glm::vec3 angularVelocity_{0.0f};
  bool customCenter_ = false;
  glm::vec3 customCenterOfMass_{0.0f};

  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCollisionShape> emptyShape_;
  std::unique_ptr<btCompoundShape> compound_;
  std::vector<Collider*> solids_;    // in the body's shape, in child order
  std::vector<Collider*> childOwners_;  // the collider of each child of compound_
  std::vector<Collider*> triggers_;  // trigger colliders that follow the body
  // Centre of mass frame relative to the transform (position in unscaled local units).
  glm::vec3 comPosition_{0.0f};
  glm::quat comRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float dampingDt_ = 0.0f;

  glm::vec3 lastPosition_{0.0f};     // transform pose after the last sync
  glm::quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  glm::vec3 movePosition_{0.0f};
  glm::quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool movedThisStep_ = false;
  bool wasActive_ = false;
  std::uint64_t listenerSignature_ = 0;  // as in Collider, for the body's object
  bool collisionListener_ = false;
  bool triggerListener_ = false;
  glm::vec3 preStepVelocity_{0.0f};  // for the impact speed of new contacts
  CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  // Interpolation: the pose before the last step, and the pose last drawn in between.
  glm::vec3 previousPosition_{0.0f};
  glm::quat previousRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool drawnBetween_ = false;
  glm::vec3 drawnPosition_{0.0f};
  glm::quat drawnRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
