#pragma once
// The kit's input: every finger that lands on an instrument this frame (its touch has just
// begun) hits it — the camera shakes, the instrument punches and sounds, and its effect bursts
// where the finger meets the kit's plane. Several fingers landing together hit several
// instruments in the same frame; a finger resting on a drum does not hit it again.

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "minigames/fidget/drum/camera_manager.h"
#include "minigames/fidget/drum/collision_tool.h"
#include "toolkit/helpers.h"

namespace Tranquo::MiniGame::Drum {

class Touchable : public engine::Component {
 public:
  engine::Weak<CameraManager> cameraManager;
  engine::Weak<CollisionTool> collisionTool;  // the last instrument hit
  QuorTools::Plane plane;                     // where the effects burst
  glm::vec3 planePoint{0.0f, 0.0f, -1.0f};    // the plane's point, set when the scene starts
  engine::Ray ray;
  float distance = 0.0f;
  glm::vec3 hitPoint{0.0f};

 protected:
  void Start() override;
  void Update() override;

 private:
  void Hit(CollisionTool& tool);
};

}  // namespace Tranquo::MiniGame::Drum
