#pragma once
// The steering of a finger-steered machine (the vacuum cleaner, the snow blower, the mower). While
// the settings popup is open the machine neither steers nor sounds: the component listens to the
// bus's OnSettingPopupOpened (true when the popup opens, false when it closes) while it is
// enabled, stops steering while the popup shows, and hands the machine's sound "not open".

#include <any>

#include "engine/core/game_object.h"
#include "toolkit/event_dispatcher.h"

namespace Tranquo::MiniGame::Steered {

class SteeringPause : public engine::Component {
 public:
  bool _isDrag = false;  // steering allowed; the game sets it at its start

  void OnSettingPopupOpened(QuorTools::EventName key, const std::any& payload);

 protected:
  // The machine's sound on (popup closed) or muted (popup open).
  virtual void PlayMachineSound(bool on) = 0;

  // A game that overrides these calls the base's too.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Tranquo::MiniGame::Steered
