#pragma once
// Conversions between glm and Bullet, and the tags that map Bullet objects back to components.
// Internal to physics3d. Bullet's maths has no handedness of its own, so vectors and quaternions
// pass straight through (glm::quat is w,x,y,z; btQuaternion is x,y,z,w).

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::p3d {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// User index of our collision objects: what the user pointer points at.
constexpr int kColliderObject = 0x3d01;  // a Collider's own object (static collider or trigger)
constexpr int kBodyObject = 0x3d02;      // a Rigidbody's body
// User index of a collider's shape (its user pointer is the Collider).
constexpr int kColliderShape = 0x3d03;

}  // namespace engine::p3d
