#pragma once
// The vacuum-cleaner scene, registered under its catalogue scene name.

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::VacuumCleaner {

inline constexpr const char* kSceneName = "VacuumCleanerScene";

// Builds the floor, the cleaner, the dust spawner, the cover, the sound and the new-game button.
void BuildVacuumCleanerScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::VacuumCleaner
