/*
 * Turns a hit into sound and motion. Start records the instrument's resting scale or angles, and
 * Punch counts the hit, plays the clip and runs a two-step tween out to the target and back to
 * that record.
 */
#include "minigames/fidget/drum/collision_tool.h"

#include "engine/tween/shortcuts.h"
#include "shell/home/audio_systems.h"

namespace Tranquo::MiniGame::Drum {

void CollisionTool::Start() {
  if (auto* g = instrument.get()) {
    targetStart = isScale ? g->transform().localScale() : g->transform().eulerAngles();
  }
}

void CollisionTool::Punch() {
  // Counted before the early exit, so a hit registers even with no clip or instrument.
  ++hits_;
  if (clipCollision) {
    if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(clipCollision);
  }
  engine::GameObject* g = instrument.get();
  if (!g) return;
  engine::Transform& t = g->transform();
  // A new hit takes over from a punch still under way; both end at the start values.
  punch_.Kill();
  if (isScale) {
    punch_ = engine::Tweens::Sequence();
    punch_.Append(engine::DOScale(t, target, time).SetEase(typeEase)).Append(engine::DOScale(t, targetStart, time));
    punch_.SetTarget(*g);
  } else if (isRotaion) {
    punch_ = engine::Tweens::Sequence();
    punch_.Append(engine::DORotate(t, target, time).SetEase(typeEase)).Append(engine::DORotate(t, targetStart, time));
    punch_.SetTarget(*g);
  }
}

}  // namespace Tranquo::MiniGame::Drum
