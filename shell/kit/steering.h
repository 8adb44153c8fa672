#pragma once
// Steering a machine over the ground with a finger, for the games seen from above: the point of
// the ground under the finger, and the turn that points the machine at it.
//
//   glm::vec3 target;
//   if (Kit::GroundPoint(*camera, touch.position, 0.0f, target)) Kit::TurnToward(transform(), target, turn_);

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace Tranquo::MiniGame::Kit {

// Where the ray through the screen point meets the ground (the level plane at world height
// groundY): true and the point when it meets it ahead of the camera; false, `hit` untouched,
// otherwise.
bool GroundPoint(const engine::Camera& camera, glm::vec2 screen, float groundY, glm::vec3& hit);

// Turns `t` about the up axis, over `seconds`, until its forward (+z) points at `target` across the
// ground, in place of the turn still under way in `turn`. Nothing when the target stands right
// above or below it.
void TurnToward(engine::Transform& t, glm::vec3 target, engine::Tween& turn, float seconds = 0.2f);

}  // namespace Tranquo::MiniGame::Kit
