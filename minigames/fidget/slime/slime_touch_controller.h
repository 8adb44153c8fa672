#pragma once
// The slime's touch area: every press hides the hint panel (animated; a hidden panel stays as it
// is) and gives one light haptic pulse. A release does nothing. The slime itself answers the
// fingers on its own (SlimeBody).

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "shell/home/popup_base.h"

namespace Tranquo::MiniGame::Slime2 {

class SlimeTouchController : public engine::Component,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler {
 public:
  engine::Weak<UI::PopupBase> gameplayPopup;  // the hint shown over the slime when the scene opens

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};

}  // namespace Tranquo::MiniGame::Slime2
