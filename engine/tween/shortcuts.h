#pragma once
// Shortcut tweens on transforms. Each targets the transform's object, so it dies with it.
// Positions, rotations and scales are local where the name says Local, world otherwise; shakes
// and punches work on local values.

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace engine {

Tween DOMove(Transform& transform, const glm::vec3& end, float duration);
Tween DOMoveX(Transform& transform, float end, float duration);
Tween DOMoveY(Transform& transform, float end, float duration);
Tween DOMoveZ(Transform& transform, float end, float duration);
Tween DOLocalMove(Transform& transform, const glm::vec3& end, float duration);
Tween DOLocalMoveX(Transform& transform, float end, float duration);
Tween DOLocalMoveY(Transform& transform, float end, float duration);
Tween DOLocalMoveZ(Transform& transform, float end, float duration);

// Local scale, to a vector or to the same value on every axis.
Tween DOScale(Transform& transform, const glm::vec3& end, float duration);
Tween DOScale(Transform& transform, float end, float duration);

// Rotations to Euler degrees (applied Z, then X, then Y), set through quaternions.
Tween DORotate(Transform& transform, const glm::vec3& endDegrees, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& transform, const glm::vec3& endDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DOLocalRotateQuaternion(Transform& transform, const glm::quat& end, float duration);

Tween DOPunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f, bool snapping = false);
Tween DOPunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);

Tween DOShakePosition(Transform& transform, float duration, ShakeStrength strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
// Strength in degrees.
Tween DOShakeRotation(Transform& transform, float duration, ShakeStrength strength = 90.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform& transform, float duration, ShakeStrength strength = 1.0f, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);

Tween DOJump(Transform& transform, const glm::vec3& end, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform& transform, const glm::vec3& end, float jumpPower, int numJumps, float duration);

// A float from one value to another, handed to fn every frame (current engine).
Tween DOFloat(float from, float to, float duration, std::function<void(float)> fn);

}  // namespace engine
