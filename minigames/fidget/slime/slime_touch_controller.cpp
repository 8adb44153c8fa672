/*
 * Answers a press by hiding the hint panel and then giving a light haptic pulse; either step is
 * skipped when its object is gone.
 */
#include "minigames/fidget/slime/slime_touch_controller.h"

#include "shell/home/audio_systems.h"

namespace Tranquo::MiniGame::Slime2 {

void SlimeTouchController::OnPointerDown(engine::PointerEventData&) {
  if (auto* popup = gameplayPopup.get()) popup->Hide(true);
  if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::LightImpact);
}

void SlimeTouchController::OnPointerUp(engine::PointerEventData&) {}

}  // namespace Tranquo::MiniGame::Slime2
