#pragma once
// The sheet: counts the pops of this visit and, when every bubble is popped, plays the applause,
// asks for the round-end interstitial and restores the sheet once that is over.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "minigames/fidget/bubblewrap/bubble.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::BubblWrap {

class BubbleWrapManager : public QuorTools::Singleton<BubbleWrapManager> {
 public:
  // Seconds between the last pop of a sheet and the applause with the interstitial request.
  static constexpr float kApplauseDelay = 0.5f;

  std::vector<engine::Weak<Bubble>> bubbleList;  // every bubble of the sheet
  std::shared_ptr<engine::AudioClip> applauseAudioClip;
  int score = 0;  // pops this visit, across sheets; not saved
  engine::Weak<engine::ui::Text> scoreText;

  // For a generated grid; the sheet is laid out by the scene instead.
  engine::Template bubblePrefab;
  int rows = 8;
  float spacing = 1.0f;
  engine::Weak<engine::GameObject> bubblePlacement;

  // When every bubble is popped: the applause and the interstitial after a short wait, then
  // the sheet comes back.
  void CheckIsAllPopped();
  // One more pop on the counter.
  void UpdateScrore();
  // Every bubble whole again.
  void ResetAllBubbles();

 private:
  void ReachScore();
};

}  // namespace Tranquo::MiniGame::BubblWrap
