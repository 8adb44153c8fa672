#pragma once
// The window-cleaning toy's scene, registered under its catalogue scene name.
//
//   Tranquo::MiniGame::WindowCleaner::Register();  // before Tranquo::RegisterScenes(engine)

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::WindowCleaner {

inline constexpr const char* kSceneName = "WindowCleanerScene";
// Seconds of the wall change before the new wall is ready: the turn has ended by then.
inline constexpr float kDelay = 3.0f;
inline constexpr float kHouseY = 0.6f;
inline constexpr float kWindowY = kHouseY + 0.5f;  // centre of the front window (world)
inline constexpr float kWallHalf = 5.0f;           // half the house's width and depth

// Builds the toy: camera, backdrop, the four-walled house, the tools, the rooms, the buttons.
void BuildWindowCleanerScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::WindowCleaner
