#pragma once
// The slime scene, registered under its catalogue scene name.
//
//   Tranquo::MiniGame::Slime2::Register();  // before Tranquo::RegisterScenes(engine)

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::Slime2 {

inline constexpr const char* kSceneName = "Slime2Scene";
inline constexpr const char* kHintTerm = "slime.hint";  // "Poke, squeeze and stretch the slime!"

// Builds the toy: camera and light, the mat, the slime with its shadow and glitter, the touch
// area and the hint panel with its poking hand.
void BuildSlimeScene(engine::Scene& scene);
// Adds the scene to the game's scene registry.
void Register();

}  // namespace Tranquo::MiniGame::Slime2
