#pragma once
// The bubble-wrap scene, registered under its catalogue scene name.
//
//   Tranquo::MiniGame::BubblWrap::Register();  // before Tranquo::RegisterScenes(engine)

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::BubblWrap {

inline constexpr const char* kSceneName = "BubbleWrapScene";
inline constexpr int kColumns = 7;       // bubbles in a long row; the rows between hold one fewer
inline constexpr int kRows = 12;
inline constexpr int kBubbleCount = 78;  // 6 long rows of 7 and 6 short rows of 6
inline constexpr float kBubblePitch = 1.36f;   // world units between neighbours in a row
inline constexpr float kBubbleRadius = 0.6f;   // of the collider a finger enters

// Builds the sheet: camera, plastic, bubbles, the manager and the counter.
void BuildBubbleWrapScene(engine::Scene& scene);
// Adds the scene to the game's scene registry.
void Register();

}  // namespace Tranquo::MiniGame::BubblWrap
