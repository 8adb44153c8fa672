/*
 * Ties steering and sound to the settings popup: the listener is added on enable and removed on
 * disable, and a bool notice sets both together.
 */
#include "minigames/fidget/steered/steering_pause.h"

namespace Tranquo::MiniGame::Steered {

void SteeringPause::OnEnable() {
  QuorTools::EventDispatcher::instance().AddListener(
      QuorTools::EventName::OnSettingPopupOpened,
      QuorTools::EventHandler::Of(this, &SteeringPause::OnSettingPopupOpened), 0);
}

void SteeringPause::OnDisable() {
  QuorTools::EventDispatcher::instance().RemoveListener(
      QuorTools::EventName::OnSettingPopupOpened,
      QuorTools::EventHandler::Of(this, &SteeringPause::OnSettingPopupOpened));
}

void SteeringPause::OnSettingPopupOpened(QuorTools::EventName, const std::any& payload) {
  // The pointer form of any_cast gives null for another payload type instead of throwing.
  const bool* open = std::any_cast<bool>(&payload);
  if (!open) return;  // not the popup's notice
  _isDrag = !*open;
  PlayMachineSound(!*open);
}

}  // namespace Tranquo::MiniGame::Steered
