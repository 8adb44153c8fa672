#pragma once
// The desk computer scene, registered under its catalogue scene name.
//
//   Tranquo::MiniGame::ComputerGame::Register();  // before Tranquo::RegisterScenes(engine)

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::ComputerGame {

inline constexpr const char* kSceneName = "ComputerGameScene";

void BuildComputerGameScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::ComputerGame
