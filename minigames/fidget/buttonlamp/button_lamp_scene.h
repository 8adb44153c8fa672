#pragma once
// The button lamp scene, registered under its catalogue scene name.
//
//   Tranquo::MiniGame::ButtonLamp::Register();  // before Tranquo::RegisterScenes(engine)

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::ButtonLamp {

inline constexpr const char* kSceneName = "LampButtonScene";

void BuildButtonLampScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::ButtonLamp
