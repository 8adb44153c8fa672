#pragma once
// The two pop-it scenes, one per catalogue entry, each with its own row of toys.
//
//   Tranquo::MiniGame::PopIt::Register();  // before Tranquo::RegisterScenes(engine)

#include <vector>

#include "engine/core/scene.h"
#include "toolkit/game_ids.h"

namespace Tranquo::MiniGame::PopIt {

inline constexpr const char* kGirlSceneName = "PopItGirlScene";
inline constexpr const char* kOriginalSceneName = "PopItOriginalScene";

// The toys of each scene's chooser, in order.
const std::vector<QuorTools::PopItFidgetId>& GirlToys();
const std::vector<QuorTools::PopItFidgetId>& OriginalToys();

void BuildPopItGirlScene(engine::Scene& scene);
void BuildPopItOriginalScene(engine::Scene& scene);
// Adds both scenes to the game's scene registry.
void Register();

}  // namespace Tranquo::MiniGame::PopIt
