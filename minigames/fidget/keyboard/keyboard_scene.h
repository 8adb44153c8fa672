#pragma once
// The keyboard scene, registered under its catalogue scene name.
//
//   Tranquo::MiniGame::KeyBoard::Register();  // before Tranquo::RegisterScenes(engine)

#include <string>

#include "engine/core/scene.h"
#include "minigames/fidget/keyboard/keyboard.h"

namespace Tranquo::MiniGame::KeyBoard {

inline constexpr const char* kSceneName = "KeyBoardsScene";
// What the text line shows until the first key press.
inline constexpr const char* kPromptTerm = "keyboard.prompt";  // "Type anything..." until the first key

// The object name of the key with that code ("Key_97").
std::string KeyObjectName(KeyCode code);

// Builds the desk, the keyboard (main block and keypad), the text line and the hint panel.
void BuildKeyBoardScene(engine::Scene& scene);
// Adds the scene to the game's scene registry.
void Register();

}  // namespace Tranquo::MiniGame::KeyBoard
