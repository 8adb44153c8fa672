#pragma once
// The lawn-mower scene, registered under its catalogue scene name.

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::CutTheGrass {

inline constexpr const char* kSceneName = "LawnMowerScene";
inline constexpr float kViewCentreZ = 3.6f;  // the camera looks down on this point of the garden
inline constexpr float kBladeRadius = 0.2f;  // of a tuft's trigger

// Builds the garden, the lawn of 390 tufts, the mower, the sign and the engine sound.
void BuildLawnMowerScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::CutTheGrass
