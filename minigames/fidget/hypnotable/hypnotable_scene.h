#pragma once
// The pendulum's scene, registered under its catalogue scene name.

#include "engine/animator/animator.h"
#include "engine/core/scene.h"

namespace Bopple::MiniGame::Hypnotable {

inline constexpr const char* kSceneName = "HypnotableScene";
inline constexpr float kPivotY = 6.0f;       // world units; the camera shows 100 pixels a unit
inline constexpr float kSwingDegrees = 28.0f;  // either side
// One swing there and back at pace 1: a slow sway, so that at the top pace (fifty times) a swing
// still takes several frames each way and the disc sweeps rather than jumps.
inline constexpr float kSwingSeconds = 6.0f;

// "Hy_Swing", paced by the float "SpeedHy_Swing", with a "PlaySound" event at each end.
engine::AnimatorControllerPtr PendulumController();
void BuildHypnotableScene(engine::Scene& scene);
void Register();

}  // namespace Bopple::MiniGame::Hypnotable
