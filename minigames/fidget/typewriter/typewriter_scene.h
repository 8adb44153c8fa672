#pragma once
// The typewriter scene, registered under its catalogue scene name.
//
//   Tranquo::MiniGame::Typewriter::Register();  // before Tranquo::RegisterScenes(engine)

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::Typewriter {

inline constexpr const char* kSceneName = "TypeWriterScene";
inline constexpr const char* kKeyTag = "TypewriterKey";
// Where the type bars strike: the middle of the platen's front, at the line being typed.
inline constexpr glm::vec3 kStrikePoint{0.0f, 1.85f, 0.6f};

// The rows of character keys, back to front; the front row holds the space bar between two
// shift keys that type nothing.
inline constexpr const char* kKeyRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM,."};

// The object name of the key that types `word` ("Key_A", "Key_Space", "Key_ShiftLeft").
std::string KeyObjectName(const std::string& word);

// Builds the desk, the machine, its keys, type bars, carriage and paper, and the camera.
void BuildTypewriterScene(engine::Scene& scene);
// Adds the scene to the game's scene registry.
void Register();

}  // namespace Tranquo::MiniGame::Typewriter
