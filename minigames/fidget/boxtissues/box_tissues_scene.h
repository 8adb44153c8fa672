#pragma once
// The paper toy's scene, registered under its catalogue scene name.

#include "engine/animator/animator.h"
#include "engine/core/scene.h"

namespace Bopple::MiniGame::BoxTissues {

inline constexpr const char* kSceneName = "BoxTissuesScene";
inline constexpr float kRollX = -0.5f;  // world units; the camera shows 200 pixels a unit
inline constexpr float kRollY = 2.6f;

// The roll's states: "Idle" and the turn of a pull, "ScrollRotation".
engine::AnimatorControllerPtr RollController();
void BuildBoxTissuesScene(engine::Scene& scene);
void Register();

}  // namespace Bopple::MiniGame::BoxTissues
