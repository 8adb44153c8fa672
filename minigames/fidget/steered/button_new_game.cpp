/*
 * Ties the button's click to newGame while the object is enabled; a click with no newGame set does
 * nothing.
 */
#include "minigames/fidget/steered/button_new_game.h"

namespace Tranquo::MiniGame::Steered {

engine::ui::Button* ButtonNewGame::ThisButton() {
  if (!button) button = GetComponent<engine::ui::Button>();
  return button.get();
}

void ButtonNewGame::SetActive(bool active) { gameObject().SetActive(active); }

void ButtonNewGame::OnClickListener() {
  if (newGame) newGame();
}

void ButtonNewGame::OnEnable() {
  if (engine::ui::Button* b = ThisButton()) {
    listener_ = b->onClick.AddListener([this] { OnClickListener(); });
    listening_ = b;
  }
}

void ButtonNewGame::OnDisable() {
  // Uses listening_ because the public button field may have been pointed elsewhere since
  // OnEnable.
  if (engine::ui::Button* b = listening_.get()) b->onClick.RemoveListener(listener_);
  listening_.reset();
  listener_ = 0;
}

}  // namespace Tranquo::MiniGame::Steered
