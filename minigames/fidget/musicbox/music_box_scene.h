#pragma once
// The music box scene, registered under its catalogue scene name: the box on a table in a room at
// dusk, its crank on the box's face, five stars waiting inside.

#include <glm/vec3.hpp>

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::MusicBox {

inline constexpr const char* kSceneName = "MusicBoxScene";
inline constexpr int kStarCount = 5;
inline constexpr float kBoxTop = -0.42f;                 // world units, where the lid rests
inline constexpr glm::vec3 kCrankAt{1.9f, -2.55f, -0.1f};  // the crank's hub
inline constexpr float kCrankArm = 1.45f;                // hub to pin
inline constexpr float kVeilAlpha = 0.6f;                // the room's veil while the box is shut

void BuildMusicBoxScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::MusicBox
