#pragma once
// The two-player popups as a player sees them on a phone: the mode popup over the red and blue
// sides, the difficulty slider with its label strip, the how-to-play pages and the result popup
// with the cup and the two flags. BuildTwoPlayerPopups puts them on a canvas and into the
// registry; EnsureTwoPlayerManager makes the run's one match state when there is none.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "shell/home/ui_manager.h"
#include "shell/kit/two_player.h"

namespace Tranquo::Kit {

struct TwoPlayerPopups {
  UI::_2PlayerGame::PopupSelectMode* selectMode = nullptr;
  UI::_2PlayerGame::PopupChooseDifficulty* chooseDifficulty = nullptr;
  UI::_2PlayerGame::Tutorial2PlayerPopup* tutorial = nullptr;
  UI::_2PlayerGame::WinGame2PlayerPopup* winGame = nullptr;
};

// Builds the four popups (inactive) under `canvas` and registers them in `ui`. The registry's
// click blocker, when it has one, is moved above them.
TwoPlayerPopups BuildTwoPlayerPopups(engine::GameObject& canvas, UI::UIManager& ui);

// The match state kept across scene loads; made on a persistent object when none exists.
TwoPlayerMiniGameManager* EnsureTwoPlayerManager(engine::Engine& engine);

namespace Art {
engine::SpritePtr FlagSprite(engine::Color cloth);
engine::SpritePtr RedFlagSprite();
engine::SpritePtr BlueFlagSprite();
engine::SpritePtr WhiteFlagSprite();
engine::SpritePtr CupSprite();
engine::SpritePtr TwoPlayersSprite();
engine::SpritePtr ComputerSprite();
engine::SpritePtr QuestionSprite();
}  // namespace Art

}  // namespace Tranquo::Kit
