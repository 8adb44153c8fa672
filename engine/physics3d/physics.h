#pragma once
// The 3D physics world (Bullet) of an engine, its queries and its contact callbacks.
//
// Every fixed update of the engine ends with one physics step of the fixed delta time (0.02 s)
// done as a single Bullet step: transforms moved by game code and kinematic targets go in, the
// step runs, body poses come back out into the transforms, then contacts and triggers are
// reported. The same inputs give the same results, bit for bit.
//
// Contacts and triggers are reported per pair of colliders, to the components implementing
// ICollisionHandler / ITriggerHandler on the collider's object and on its body's object (when
// that is another object), if they are active and enabled. A pair that starts touching gets
// Enter, then Stay every step while it touches, then Exit; a collider that leaves the world
// (disabled, deactivated or destroyed) ends its pairs with Exit at once.
//
// Who meets whom: a dynamic body collides with everything; static and kinematic colliders do not
// collide with each other; a trigger reports overlaps with anything as long as one of the two
// has a body. Layers: each collider is on its object's layer (0..31); IgnoreLayerCollision turns
// collisions (and trigger reports) between two layers off. Queries take a layer mask and hit
// triggers unless told otherwise.
//
// The module sets Bullet's process-wide hooks for compound child pairs and for contact
// materials (gCompoundChildShapePairCallback, gCompoundCompoundChildShapePairCallback,
// gContactAddedCallback); they only act on objects this module made.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/core/pointer.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Joint;
class Rigidbody;

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};     // from the other collider towards this one
  float separation = 0.0f;    // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A contact as one side sees it; the pointers are valid during the callback.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body (null when it is static)
  GameObject* gameObject = nullptr;  // the other collider's object
  Transform* transform = nullptr;    // the other body's transform, or the other collider's
  std::vector<ContactPoint> contacts;
  glm::vec3 relativeVelocity{0.0f};  // other's velocity minus this one's, as they met
  glm::vec3 impulse{0.0f};           // total impulse the contact gave this side in the last step
  int contactCount() const { return static_cast<int>(contacts.size()); }
};

class ICollisionHandler {
 public:
  virtual ~ICollisionHandler() = default;
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

class ITriggerHandler {
 public:
  virtual ~ITriggerHandler() = default;
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
};

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, if any
  Transform* transform = nullptr;  // the body's transform, else the collider's
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics3DWorld : public Module {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  // Rays longer than this (an infinite one) are cut to it.
  static constexpr float kMaxRayLength = 10000.0f;
  // The pointer raycaster looks this far along the camera ray.
  static constexpr float kPointerRayLength = 1000.0f;
  static constexpr int kPointerRaycasterPriority = 100;

  explicit Physics3DWorld(Engine& engine);
  ~Physics3DWorld() override;
  Physics3DWorld(const Physics3DWorld&) = delete;
  Physics3DWorld& operator=(const Physics3DWorld&) = delete;

  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& gravity);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // One step of dt seconds. The engine calls it after each round of fixed updates.
  void Step(float dt);

  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    int layerMask = kDefaultRaycastLayers,
                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider on the ray (once each), nearest first.
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     int layerMask = kDefaultRaycastLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = kAllLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                    const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                    int layerMask = kAllLayers,
                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Until either collider leaves the world.
  void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  bool GetIgnoreCollision(const Collider* a, const Collider* b) const;

  // The Bullet world, for tools and tests.
  btDiscreteDynamicsWorld& bulletWorld();
  std::size_t bodyCount() const { return bodies_.size(); }
  std::size_t colliderCount() const { return colliders_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class Joint;
  struct Impl;
  struct Side;
  struct ContactRecord;
  struct Pair;
  struct Event;
  struct QueryFilter;
  struct RayCollector;
  struct OverlapCollector;
  struct FilterCallback;

  // Registration, called by the components.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ColliderShapeChanged(Collider* c);
  void ColliderTriggerChanged(Collider* c);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);
  void BodyKindChanged(Rigidbody* b);
  void BodyMassChanged(Rigidbody* b);
  void AddJoint(Joint* j);
  void RemoveJoint(Joint* j);
  void DropConstraint(Joint* j);

  // Shapes and objects.
  bool BuildShape(Collider* c);
  void MakeOwnObject(Collider* c);
  void FreeOwnObject(Collider* c);
  void Attach(Collider* c, Rigidbody* body);
  void Detach(Collider* c);
  void Home(Collider* c, const Rigidbody* except);
  void RebuildBody(Rigidbody* b);
  void PlaceOwnObject(Collider* c, bool force);
  Rigidbody* OwnerBody(const Collider* c, const Rigidbody* except) const;
  void WakeAround(const btCollisionObject* object);
  void RefreshPairs(const btCollisionObject* object);
  void RefreshPairsOf(const Collider* c);
  void RefreshAllPairs();

  // Filtering.
  Side SideOf(const btCollisionObject* object) const;
  bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;
  bool CollidersMayTouch(const Collider* a, const Collider* b) const;
  Collider* ColliderAt(const btCollisionObject* object, int childIndex) const;

  // The step.
  void SyncIn(float dt);
  void SyncOut();
  void BuildJoints();
  void CollectContacts();
  void DropPairsOf(const Collider* c);
  void FlushEvents();
  void Deliver(const Event& e);
  void FreshenAabbs();
  // Interpolating bodies: drawn between their last two step poses after LateUpdate, and put
  // back on their step pose before the next step.
  void Interpolate();
  void RestoreStepPose(Rigidbody* b);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  int systemId_ = 0;
  int interpolateId_ = 0;
  int raycasterId_ = 0;
  bool queriesHitTriggers_ = true;
  bool inStep_ = false;
  bool aabbsStale_ = false;
  std::uint32_t layerIgnore_[32] = {};
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Joint*> joints_;
};

// The current engine's 3D physics world.
class Physics {
 public:
  static constexpr int kAllLayers = Physics3DWorld::kAllLayers;
  static constexpr int kDefaultRaycastLayers = Physics3DWorld::kDefaultRaycastLayers;
  static constexpr int kIgnoreRaycastLayer = Physics3DWorld::kIgnoreRaycastLayer;

  static Physics3DWorld& world();
  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& gravity);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance = std::numeric_limits<float>::infinity(),
                                           int layerMask = kDefaultRaycastLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                           int layerMask = kDefaultRaycastLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = std::numeric_limits<float>::infinity(),
                                            int layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                            int layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                           int layerMask = kAllLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider* a, const Collider* b);
};

}  // namespace engine
