/*
 * Ties OnListen to the enabled span: OnEnable remembers the button and listener id, and OnDisable
 * removes that listener from that button.
 */
#include "shell/home/base_button.h"

namespace Bopple::MiniGame::Tool {

void BaseButton::OnEnable() {
  if (engine::ui::Button* b = ThisButton()) {
    listener_ = b->onClick.AddListener([this] { OnListen(); });
    listening_ = b;
  }
}

void BaseButton::OnDisable() {
  if (engine::ui::Button* b = listening_.get()) b->onClick.RemoveListener(listener_);
  listening_.reset();
  listener_ = 0;
}

}  // namespace Bopple::MiniGame::Tool
