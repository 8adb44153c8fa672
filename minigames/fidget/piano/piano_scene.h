#pragma once
// The piano scene, registered under its catalogue scene name: two rows of keys, the upper row an
// octave above the lower, from middle C (C4) up to B5.

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"

namespace Tranquo::MiniGame::Piano {

inline constexpr const char* kSceneName = "PianoScene";
inline constexpr int kRows = 2;
inline constexpr int kLowestMidi = 60;       // C4, the lower row's first key
inline constexpr int kKeysPerRow = 12;       // one octave: 7 white and 5 black keys
inline constexpr float kWhitePitch = 1.44f;  // world units between white keys
inline constexpr float kWhiteLength = 5.6f;
inline constexpr float kBlackLength = 3.5f;
inline constexpr float kPressedDegrees = 22.0f;  // a pressed key tips down about its back edge

// The MIDI number of a row's key (0..11, chromatic from C).
constexpr int KeyMidi(int row, int key) { return kLowestMidi + 12 * row + key; }
// Whether a key of the octave (0..11) is a black one.
constexpr bool IsBlack(int key) { return key == 1 || key == 3 || key == 6 || key == 8 || key == 10; }
// The name of a key's object: "Key_C4", "Key_C#4", ...
const char* NoteName(int key);

void BuildPianoScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::Piano
