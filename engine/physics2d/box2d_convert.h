#pragma once
// Conversions between the engine's glm values and Box2D's, shared by the physics2d sources.

#include <cmath>

#include <box2d/box2d.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/core/game_object.h"

namespace engine {
class Collider2D;
}

namespace engine::physics2d_detail {

inline b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }
inline glm::vec2 ToGlm(const b2Vec2& v) { return {v.x, v.y}; }
inline glm::vec2 Rotate(glm::vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}
// The rotation about z of a world rotation, in radians in (-pi, pi].
inline float ZAngle(const glm::quat& q) {
  glm::vec3 right = q * glm::vec3(1.0f, 0.0f, 0.0f);
  return std::atan2(right.y, right.x);
}
inline glm::vec2 WorldXY(const Transform& t) {
  glm::vec3 p = t.position();
  return {p.x, p.y};
}
inline Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

}  // namespace engine::physics2d_detail
