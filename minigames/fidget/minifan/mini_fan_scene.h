#pragma once
// The mini-fan scene: the camera, the fan pool with the chosen fan, and the fan row at the bottom.
// The toy has no catalogue id: it is opened by its scene name.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "toolkit/game_ids.h"

namespace Bopple::MiniGame::MiniFan {

inline constexpr const char* kSceneName = "MiniFanScene";

// The fan template of a model: the Fan root, its rotor (turning about the root's Y axis, which
// faces the player) and, on the handle, the switch.
engine::Template FanTemplate(QuorTools::FanDataId id);

// Keeps the fans inside the play area, between the top bar and the fan row.
class FanFit : public engine::Component {
 public:
  engine::Weak<engine::Camera> camera;
  float topRoom = 2.1f;     // world units kept free under the top of the screen (the home bar)
  float bottomRoom = 3.8f;  // the fan row above the bottom (or the banner)
  float fanTop = 3.3f;      // the fan's extent above and below its head's centre
  float fanBottom = 7.0f;

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
};

void BuildMiniFanScene(engine::Scene& scene);
void Register();

}  // namespace Bopple::MiniGame::MiniFan
