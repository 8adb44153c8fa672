#pragma once
// The drum kit scene, registered under its catalogue scene name: bass drum, snare, hi-hat, two
// rack toms, a floor tom, a crash and a ride cymbal, seen from the drummer's stool.

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace Tranquo::MiniGame::Drum {

inline constexpr const char* kSceneName = "DrumScene";

struct InstrumentLayout {
  const char* name;      // its object's name and its sound
  glm::vec2 at;          // world units from the kit's centre
  float radius;          // of the instrument and its collider
  bool cymbal;           // cymbals turn when hit, drums swell
};
inline constexpr InstrumentLayout kInstruments[] = {
    {"Crash", {-2.85f, 4.55f}, 2.05f, true},    {"Ride", {2.95f, 4.25f}, 2.15f, true},
    {"HiHat", {-3.75f, 0.95f}, 1.35f, true},    {"TomHigh", {-0.95f, 1.75f}, 1.2f, false},
    {"TomMid", {1.55f, 1.45f}, 1.3f, false},    {"Snare", {-2.05f, -1.75f}, 1.45f, false},
    {"FloorTom", {2.75f, -1.65f}, 1.65f, false}, {"Kick", {0.0f, -5.0f}, 2.3f, false},
};
inline constexpr int kInstrumentCount = 8;
// Degrees a struck cymbal tips towards the player, about the screen's horizontal.
inline constexpr float kCymbalTip = 28.0f;

void BuildDrumScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::Drum
