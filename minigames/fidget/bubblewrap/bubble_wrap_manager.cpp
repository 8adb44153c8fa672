/*
 * Runs the end of a round: a check that finds no bubble still whole schedules the score step,
 * which plays the applause and hands the ad request a callback that resets the sheet, while the
 * counter runs on its own.
 */
#include "minigames/fidget/bubblewrap/bubble_wrap_manager.h"

#include <string>

#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/strings_safe_access.h"

namespace Tranquo::MiniGame::BubblWrap {

void BubbleWrapManager::CheckIsAllPopped() {
  for (const auto& b : bubbleList) {
    // An expired handle is skipped, so a destroyed bubble can't keep the round from ending.
    if (b && !b->IsPopped()) return;
  }
  Invoke([this] { ReachScore(); }, kApplauseDelay);
}

void BubbleWrapManager::ReachScore() {
  if (applauseAudioClip) {
    if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(applauseAudioClip);
  }
  auto* loader = LoadSceneManager::Instance();
  const int level = static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
  // The callback may run after this manager is gone, so it holds a weak handle instead of this.
  engine::Weak<BubbleWrapManager> self(this);
  FrameHooks::Facade().ShowInterAds(
      0.0f, QuorTools::StringsSafeAccess::INTER_REACH_BUBBLE_WRAP_SCORE, level,
      [self] {
        if (auto* sheet = self.get()) sheet->ResetAllBubbles();
      },
      true);
}

void BubbleWrapManager::UpdateScrore() {
  ++score;
  if (auto* t = scoreText.get()) t->text = std::to_string(score);
}

void BubbleWrapManager::ResetAllBubbles() {
  for (const auto& b : bubbleList) {
    if (auto* bubble = b.get()) bubble->ResetPop();
  }
}

}  // namespace Tranquo::MiniGame::BubblWrap
