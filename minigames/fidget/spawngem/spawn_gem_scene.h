#pragma once
// The gem toy's scene, registered under its catalogue scene name.
//
//   Tranquo::MiniGame::SpawnGem::Register();  // before Tranquo::RegisterScenes(engine)

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::SpawnGem {

inline constexpr const char* kSceneName = "SpawnGemScene";
inline constexpr int kMaxGem = 45;
inline constexpr float kTimeBetweenEachSpawn = 0.08f;
inline constexpr float kPressUpY = 4.4f;
inline constexpr float kPressDownY = -6.4f;
inline constexpr float kPressDuration = 0.35f;

// Builds the toy: camera, backdrop, dish, press, cursor, effects, the manager and its panel.
void BuildSpawnGemScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::SpawnGem
