#pragma once
// The finger-rings scene, registered under its catalogue scene name.
//
//   Bopple::MiniGame::FingerRing::Register();  // before Tranquo::RegisterScenes(engine)

#include "engine/core/scene.h"

namespace Bopple::MiniGame::FingerRing {

inline constexpr const char* kSceneName = "FingerRingsScene";
inline constexpr int kRingCount = 4;
inline constexpr float kOuterRadius = 2.3f;  // the frame's outer wall, with the exit
inline constexpr float kInnerRadius = 1.25f; // the inner chamber's wall, with its gap
inline constexpr float kRingRadius = 0.31f;

// Builds the camera, the frame with its walls, exit and rings, the hand below, the score and the
// hint, and the managers.
void BuildFingerRingsScene(engine::Scene& scene);
// Adds the scene to the game's scene registry.
void Register();

}  // namespace Bopple::MiniGame::FingerRing
