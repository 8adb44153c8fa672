#pragma once
// The 2D physics world of an engine (a module: engine.GetModule<Physics2DWorld>()) and the static
// Physics2D facade over the current engine's world.
//
// Each fixed update of the engine the world
//   1. moves bodies whose object game code moved, applies MovePosition/MoveRotation targets and
//      rebuilds colliders whose scale, layer or place on their body changed,
//   2. steps Box2D by the fixed delta time (8 velocity and 3 position iterations),
//   3. writes the bodies' poses back to their objects' transforms,
//   4. breaks joints pulled past their limits, then sends the contact and trigger messages that
//      Box2D reported during the step.
//
// Layer masks are bit masks of object layers (bit n = layer n). Queries see triggers. Queries
// and pointer hits see a collider from the moment it is enabled until it is disabled or its
// object is destroyed (at the end of the frame of the Destroy call).

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/core/pointer.h"
#include "engine/physics2d/physics2d_types.h"

class b2Body;
class b2World;

namespace engine {

class Collider2D;
class Joint2D;
class Rigidbody2D;

class Physics2DWorld : public Module {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  static constexpr int kLayerCount = 32;

  explicit Physics2DWorld(Engine& engine);
  ~Physics2DWorld() override;
  Physics2DWorld(const Physics2DWorld&) = delete;
  Physics2DWorld& operator=(const Physics2DWorld&) = delete;

  Engine& engine() const { return engine_; }
  b2World& world();
  // A static body at the origin that world-anchored joints hold on to.
  b2Body* anchorBody();

  glm::vec2 gravity() const;
  void SetGravity(glm::vec2 gravity);

  // One physics step of the engine's fixed delta time; the engine runs it in its fixed-step
  // phase.
  void FixedStep();

  // ---- queries (results are appended to out after it is cleared)
  RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask);
  // Every collider along the ray, nearest first, one hit per collider.
  void RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask,
                  std::vector<RaycastHit2D>& out);
  Collider2D* OverlapPoint(glm::vec2 point, int layerMask);
  void OverlapPointAll(glm::vec2 point, int layerMask, std::vector<Collider2D*>& out);
  Collider2D* OverlapCircle(glm::vec2 center, float radius, int layerMask);
  void OverlapCircleAll(glm::vec2 center, float radius, int layerMask, std::vector<Collider2D*>& out);
  // size is the box's full extent, angle its rotation in degrees.
  Collider2D* OverlapBox(glm::vec2 center, glm::vec2 size, float angle, int layerMask);
  void OverlapBoxAll(glm::vec2 center, glm::vec2 size, float angle, int layerMask, std::vector<Collider2D*>& out);
  // A 3D ray against the 2D colliders: the colliders under the point where the ray crosses
  // z = 0, each at the distance where the ray reaches its object's z; nearest first.
  RaycastHit2D GetRayIntersection(const Ray& ray, float distance, int layerMask);
  void GetRayIntersectionAll(const Ray& ray, float distance, int layerMask, std::vector<RaycastHit2D>& out);

  // ---- collision filtering
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore);
  bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const;

  // Box2D bodies in the world, the anchor body included.
  int bodyCount() const;

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  friend class Joint2D;
  struct Impl;

  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void ForgetCollider(Collider2D* c);
  void AddJoint(Joint2D* j);
  void RemoveJoint(Joint2D* j);
  // Teleports the body when game code moved its object's transform.
  void SyncBodyFromTransform(Rigidbody2D& rb);
  bool ShouldCollide(const Collider2D* a, const Collider2D* b) const;
  // Interpolating bodies: drawn between their last two step poses after LateUpdate, and put
  // back on their step pose before the next step.
  void Interpolate();
  void RestoreStepPose(Rigidbody2D& rb);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  int systemId_ = 0;
  int interpolateId_ = 0;
  int raycasterId_ = 0;
};

// Static access to the current engine's 2D physics world.
class Physics2D {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static Physics2DWorld& world();

  static glm::vec2 gravity();  // default (0, -9.81)
  static void SetGravity(glm::vec2 gravity);

  static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = Infinity,
                              int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapPoint(glm::vec2 point, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(glm::vec2 point, int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapCircle(glm::vec2 center, float radius, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(glm::vec2 center, float radius,
                                                   int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapBox(glm::vec2 center, glm::vec2 size, float angle, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(glm::vec2 center, glm::vec2 size, float angle,
                                                int layerMask = DefaultRaycastLayers);
  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Infinity,
                                         int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = Infinity,
                                                         int layerMask = DefaultRaycastLayers);

  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);
};

}  // namespace engine
