#pragma once
// The Newton's cradle scene, registered under its catalogue scene name.
//
//   Tranquo::MiniGame::Newton::Register();  // before Tranquo::RegisterScenes(engine)

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::Newton {

inline constexpr const char* kSceneName = "NewTonScene";
inline constexpr int kBallCount = 5;
inline constexpr float kBallRadius = 0.75f;
inline constexpr float kBallPitch = 1.502f;  // a hair's gap, so resting balls do not grind
inline constexpr float kBallMass = 15.0f;     // a swing of about 18 degrees or more clicks
inline constexpr float kGravityScale = 6.0f;  // a desk toy's brisk swing (about 2.3 s a period)
inline constexpr float kPivotY = 4.6f;       // hinges under the top rod (the balls hang 7.7 below)

void BuildNewtonScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::Newton
