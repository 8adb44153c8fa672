#pragma once
// The water ring toss scene, registered under its catalogue scene name.
//
//   Tranquo::MiniGame::Watering::Register();  // before Tranquo::RegisterScenes(engine)

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::Watering {

inline constexpr const char* kSceneName = "WaterRingScene";
inline constexpr int kRingCount = 8;
inline constexpr int kRingLayer = 20;    // rings: pushed by the bursts
inline constexpr int kRocketLayer = 21;  // bursts: meet only the rings
inline constexpr float kRimOffset = 0.62f;  // a ring's two rim colliders, either side of its centre
inline constexpr float kRimRadius = 0.15f;
inline constexpr float kPegWidth = 0.36f;
inline constexpr float kSensorWidth = 0.62f;  // wider than a threaded ring's play, narrower than a ring beside the peg
inline constexpr float kFloorY = -5.4f;       // the tank's inside
inline constexpr float kWallX = 4.7f;
inline constexpr float kCeilingY = 7.2f;

void BuildWaterRingScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::Watering
