#pragma once
// A tiny base for an interface button whose click is handled by an overridable operation of the
// component itself: while enabled, OnListen listens to the click of the button on the same
// object. A derived button overrides OnListen; the base does nothing.

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace Bopple::MiniGame::Tool {

class BaseButton : public engine::Component {
 public:
  engine::Weak<engine::ui::Button> _button;  // kept for the scene; the button is looked up at every use

  // The button on this object, looked up at each access.
  engine::ui::Button* ThisButton() const { return GetComponent<engine::ui::Button>(); }

  virtual void OnListen() {}

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
  engine::Weak<engine::ui::Button> listening_;
};

}  // namespace Bopple::MiniGame::Tool
