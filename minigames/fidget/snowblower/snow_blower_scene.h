#pragma once
// The snow-blower scene, registered under its catalogue scene name.

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::SnowBlower {

inline constexpr const char* kSceneName = "SnowBlowerScene";
// The measuring grid over the snowy lawn: 10 x 10 spheres half a unit apart.
inline constexpr int kGridX = 9;
inline constexpr int kGridZ = 9;
inline constexpr float kGridDelta = 0.5f;
inline constexpr float kSphereRadius = 0.3f;

// Builds the yard, the snow, the blower with its effects and track, the grid, the walls, the
// sound and the new-game button.
void BuildSnowBlowerScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::SnowBlower
