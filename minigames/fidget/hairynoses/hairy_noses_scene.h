#pragma once
// The hairy-nose scene, registered under its catalogue scene name.

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace Tranquo::MiniGame::HairyNoses {

inline constexpr const char* kSceneName = "HairyNosesScene";
inline constexpr int kHairsPerSet = 4;
inline constexpr float kFaceY = 0.8f;  // world units
inline constexpr float kNostrilX = 0.76f;
inline constexpr float kNostrilY = kFaceY - 1.1f;
inline constexpr float kHairHitWidth = 0.5f;      // world units: 50 px on a 100 px a unit camera
inline constexpr float kHairHitAboveRoot = 0.3f;  // world units the hit area reaches above a root

// A full hair set: a NostrilHair with kHairsPerSet hairs as its children.
engine::Template HairSetTemplate();
void BuildHairyNosesScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::HairyNoses
