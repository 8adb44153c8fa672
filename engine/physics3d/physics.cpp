/*
 * Static shorthand for the current engine's physics world: each call finds the world through
 * world() and forwards its arguments unchanged, keeping no state here.
 */
#include "engine/physics3d/physics.h"

namespace engine {

// Looked up on every call rather than cached, so calls follow whichever engine Engine::Get()
// returns at that moment.
Physics3DWorld& Physics::world() { return Engine::Get().GetModule<Physics3DWorld>(); }

glm::vec3 Physics::gravity() { return world().gravity(); }
void Physics::SetGravity(const glm::vec3& gravity) { world().SetGravity(gravity); }
bool Physics::queriesHitTriggers() { return world().queriesHitTriggers(); }
// The setting belongs to the world, so it affects every caller whose query uses UseGlobal.
void Physics::SetQueriesHitTriggers(bool hit) { world().SetQueriesHitTriggers(hit); }

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers) {
  return world().Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerInteraction triggers) {
  // The ray is only split into origin and direction, so both overloads give the same result.
  return world().Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
  return world().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  return world().RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

// The default mask differs from the raycasts': -1 covers all layers, while ~(1 << 2) leaves out
// layer 2. A collider there can turn up in an overlap yet be passed over by a default ray.
std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  return world().OverlapSphere(center, radius, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
  return world().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
}

// Takes layer indices, not masks: layer 2 is passed as 2, not as 1 << 2.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  world().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return world().GetIgnoreLayerCollision(layerA, layerB); }
// The world forgets the pair once either collider leaves it, so set it again after disabling and
// enabling one.
void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) { world().IgnoreCollision(a, b, ignore); }
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) { return world().GetIgnoreCollision(a, b); }

}  // namespace engine
