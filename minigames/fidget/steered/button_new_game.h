#pragma once
// The new-game button of a cleaning machine: its click runs the game's new-game operation. The
// click is listened to only while the button's object is enabled; the button gives no click
// sound and no pulse of its own.

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace Tranquo::MiniGame::Steered {

class ButtonNewGame : public engine::Component {
 public:
  engine::Weak<engine::ui::Button> button;  // looked up on the same object when unset
  std::function<void()> newGame;            // the game driver's new-game operation

  engine::ui::Button* ThisButton();
  // Shows or hides the button's object.
  void SetActive(bool active);
  void OnClickListener();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Weak<engine::ui::Button> listening_;
  int listener_ = 0;
};

}  // namespace Tranquo::MiniGame::Steered
