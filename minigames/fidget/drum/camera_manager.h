#pragma once
// Shakes the drum kit's camera on every hit. Shakes are not cancelled by new hits: they overlap,
// and each one, when it ends, puts the camera back where it stood when the scene started.

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace Tranquo::MiniGame::Drum {

class CameraManager : public engine::Component {
 public:
  engine::Weak<engine::Camera> myCamera;
  float duration = 0.2f;
  float strength = 0.12f;
  int vibrato = 10;
  float randomness = 90.0f;  // degrees
  bool snapping = false;
  bool fadeOut = true;
  engine::Tween tweenCameraShake;  // the latest shake
  glm::vec3 posStart{0.0f};

  void DOCameraShake();
  // Cancels the latest shake and puts the camera back.
  void StopCameraShake();

 protected:
  void Start() override;
};

}  // namespace Tranquo::MiniGame::Drum
