#pragma once
// The heart table's scene, registered under its catalogue scene name.

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace Tranquo::MiniGame::HeartGame {

inline constexpr const char* kSceneName = "HeartScene";
inline constexpr float kCameraHeight = 16.0f;  // above the table, looking straight down
inline constexpr float kTableTop = -0.25f;

// One half: body, convex mesh collider, the sensor child and the sounds and burst.
engine::Template HalfTemplate();
void BuildHeartScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::HeartGame
