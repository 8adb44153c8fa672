#pragma once
// The sponge toy's scene, registered under its catalogue scene name. The camera looks straight
// down: the oven and the sponge lie in the plane y = 0, screen up is +z.
//
//   Tranquo::Minigame::SpongeGame::Register();  // before Tranquo::RegisterScenes(engine)

#include <glm/vec3.hpp>

#include "engine/core/scene.h"

namespace Tranquo::Minigame::SpongeGame {

inline constexpr const char* kSceneName = "SpongeScene";
inline constexpr glm::vec3 kPlayPosition{0.0f, 0.0f, 0.3f};
inline constexpr glm::vec3 kSpongeStart{0.0f, 0.4f, -6.6f};
inline constexpr float kXSensitivity = 0.004f;  // with the move speed of 5: a finger's pixel is 0.02 units
inline constexpr float kZSensitivity = 0.004f;

// Builds the toy: camera, counter, oven, wipe grid, sponge, texts and the driver.
void BuildSpongeScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::Minigame::SpongeGame
