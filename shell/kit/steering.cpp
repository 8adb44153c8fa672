/*
 * Projects a screen point onto a level plane and turns an object by a timed yaw tween, whose
 * handle the caller keeps between calls.
 */
#include "shell/kit/steering.h"

#include <cmath>

#include "engine/tween/shortcuts.h"

namespace Tranquo::MiniGame::Kit {

bool GroundPoint(const engine::Camera& camera, glm::vec2 screen, float groundY, glm::vec3& hit) {
  const engine::Ray ray = camera.ScreenPointToRay(screen);
  if (std::abs(ray.direction.y) <= 1e-6f) return false;
  const float distance = (groundY - ray.origin.y) / ray.direction.y;
  if (distance < 0.0f) return false;
  hit = ray.GetPoint(distance);
  return true;
}

void TurnToward(engine::Transform& t, glm::vec3 target, engine::Tween& turn, float seconds) {
  const glm::vec3 d = target - t.position();
  if (d.x * d.x + d.z * d.z < 1e-8f) return;  // nowhere to turn to
  // Arguments run x, z because yaw 0 faces +z: d = (1, 0, 0) gives 90 degrees.
  const float yaw = std::atan2(d.x, d.z) * 57.2957795f;
  turn.Kill();
  turn = engine::DORotate(t, {0.0f, yaw, 0.0f}, seconds);
}

}  // namespace Tranquo::MiniGame::Kit
