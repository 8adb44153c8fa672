#pragma once
// The claw machine scene, registered under its catalogue scene name.
//
//   Tranquo::MiniGame::ClawMachine::Register();  // before Tranquo::RegisterScenes(engine)

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::ClawMachine {

inline constexpr const char* kSceneName = "ClawMachineScene";

void BuildClawMachineScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::ClawMachine
