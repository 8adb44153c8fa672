#pragma once
// The watermelon seeds scene, registered under its catalogue scene name.
//
//   Tranquo::MiniGame::WatermelonSeeds::Register();  // before Tranquo::RegisterScenes(engine)

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::WatermelonSeeds {

inline constexpr const char* kSceneName = "WatermelonSeedsScene";
inline constexpr int kSeedCount = 14;
inline constexpr float kSeedRadius = 0.3f;   // the tap target round a seed, world units
inline constexpr float kSliceTop = 2.0f;     // the flat cut of the slice
inline constexpr float kPlateTop = -6.0f;    // where fallen seeds come to rest

void BuildWatermelonSeedsScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::WatermelonSeeds
