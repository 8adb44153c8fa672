/*
 * Turns taps into the speed parameter of the swing animation. The speed field keeps the pace built
 * up, while SetAniSpeedHy_Swing only passes a value to the animator, so the settings popup can
 * stop the swing and later restore it. The animation calls back by name to PlaySound for the
 * ticks.
 */
#include "minigames/fidget/hypnotable/hypnotable.h"

#include "engine/core/time.h"
#include "shell/home/audio_systems.h"

namespace Bopple::MiniGame::Hypnotable {

void GameController::Awake() {
  RegisterAnimationFunction("PlaySound", [this] { PlaySound(); });
}

void GameController::OnEnable() {
  QuorTools::EventDispatcher::instance().AddListener(
      QuorTools::EventName::OnSettingPopupOpened, QuorTools::EventHandler::Of(this, &GameController::OnSettingPopupOpened), 0);
}

void GameController::OnDisable() {
  QuorTools::EventDispatcher::instance().RemoveListener(
      QuorTools::EventName::OnSettingPopupOpened, QuorTools::EventHandler::Of(this, &GameController::OnSettingPopupOpened));
}

void GameController::OnSettingPopupOpened(QuorTools::EventName, const std::any& payload) {
  const bool* open = std::any_cast<bool>(&payload);
  if (!open) return;
  // Opening sends 0 without touching speed, so closing resumes at the built-up pace.
  SetAniSpeedHy_Swing(*open ? 0.0f : speed);
}

void GameController::SetAniSpeedHy_Swing(float s) {
  engine::Animator* a = animator.get();
  if (!a) return;
  a->SetFloat("SpeedHy_Swing", s);
  // Already swinging: the pace changes, the swing goes on from where it is.
  if (!a->IsInState("Hy_Swing")) a->Play("Hy_Swing");
}

void GameController::_OnSwing() {
  if (auto* t = tutorial.get()) t->SetActive(false);
  speed += kStep;
  // From 1.0 in steps of 0.5, the 98th tap reaches exactly 50; the hand appears on the 99th, which
  // is cut back to 50.
  if (speed > kMaxSpeed) {
    speed = kMaxSpeed;
    if (auto* hand = handPointReload.get()) hand->SetActive(true);
  }
  SetAniSpeedHy_Swing(speed);
}

void GameController::_OnReload() {
  speed = 1.0f;
  SetAniSpeedHy_Swing(1.0f);
  if (auto* hand = handPointReload.get()) hand->SetActive(false);
}

void GameController::PlaySound() {
  if (!clipPendulum) return;
  const double now = engine::Time::timeAsDouble();
  // A negative lastTick_ means no tick yet. Skipped ticks leave it unchanged, so the gap is
  // measured from the last accepted one.
  if (lastTick_ >= 0.0 && now - lastTick_ < kMinTickGap) return;
  lastTick_ = now;
  if (auto* sound = Tranquo::SoundSystem::Instance()) sound->PlaySoundOneShot(clipPendulum);
}

}  // namespace Bopple::MiniGame::Hypnotable
