#pragma once
// The hypnosis pendulum: it swings on and on; every tap on the swing control makes it half a
// step faster, up to fifty times its first pace, where a hand shows the reload control that
// brings it back to its first pace. It ticks at each end of its swing (at most a few times a
// second) and stands still while the settings are open.

#include <any>
#include <memory>

#include "engine/animator/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "toolkit/event_dispatcher.h"

namespace Bopple::MiniGame::Hypnotable {

class GameController : public engine::Component, public engine::AnimationEventTarget {
 public:
  static constexpr float kStep = 0.5f;
  static constexpr float kMaxSpeed = 50.0f;
  // Ticks closer together than this are skipped: at a fast pace the swing ticks at most about
  // seven times a second, each one heard, instead of piling up on every mixer channel.
  static constexpr double kMinTickGap = 0.14;

  float speed = 1.0f;  // the pace built up by the taps
  std::shared_ptr<engine::AudioClip> clipPendulum;
  engine::Weak<engine::GameObject> tutorial;         // the how-to text
  engine::Weak<engine::GameObject> handPointReload;  // the hand at the reload control
  engine::Weak<engine::Animator> animator;

  void SetAniSpeedHy_Swing(float s);
  void _OnSwing();
  void _OnReload();
  void PlaySound();

 protected:
  void Awake() override;
  void Start() override { SetAniSpeedHy_Swing(1.0f); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSettingPopupOpened(QuorTools::EventName key, const std::any& payload);
  double lastTick_ = -1.0;
};

}  // namespace Bopple::MiniGame::Hypnotable
