#pragma once
// The coin slide scene, registered under its catalogue scene name: a silver root coin and two
// gold coins on felt, the band from the silver coin to the first gold one.

#include <glm/vec3.hpp>

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::CoinSlide {

inline constexpr const char* kSceneName = "CoinSlideScene";
inline constexpr int kCoinLayer = 8;
inline constexpr float kStartSize = 8.0f;  // the camera's half height at the start
inline constexpr glm::vec3 kCoinStarts[3] = {{0.0f, -2.5f, 0.0f}, {0.0f, 1.5f, 0.0f}, {2.2f, 3.8f, 0.0f}};
inline constexpr float kBandWidth = 0.24f;
// The table's play surface inside its rails: wide and tall enough that the camera, zoomed out
// all the way, shows all of it.
inline constexpr float kTableLeft = -9.0f, kTableRight = 9.0f, kTableBottom = -14.0f, kTableTop = 16.5f;
inline constexpr float kRail = 0.8f;

void BuildCoinSlideScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::CoinSlide
