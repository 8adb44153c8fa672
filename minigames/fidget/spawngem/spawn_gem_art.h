#pragma once
// The look and sound of the gem toy, made once per engine: cut gems in several colours, the
// glass dish, the steel press, the backdrop, sparkles, the pointing hand, the pour loop, the
// press thud and three crunches of growing weight.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::SpawnGem {

class SpawnGemArt : public engine::Module {
 public:
  using ClipPtr = std::shared_ptr<engine::AudioClip>;
  explicit SpawnGemArt(engine::Engine&) {}
  static SpawnGemArt& Get();

  const std::vector<engine::SpritePtr>& Gems();
  const engine::SpritePtr& Dish();
  const engine::SpritePtr& Press();
  const engine::SpritePtr& Rod();
  const engine::SpritePtr& Backdrop();
  const engine::SpritePtr& Sparkle();
  const engine::SpritePtr& Hand();
  const engine::SpritePtr& PressButton();

  const ClipPtr& PourLoop();
  const ClipPtr& PressThud();
  const ClipPtr& Crunch(int weight);  // 0 low, 1 medium, 2 high

 private:
  std::vector<engine::SpritePtr> gems_;
  engine::SpritePtr dish_, press_, rod_, backdrop_, sparkle_, hand_, button_;
  ClipPtr pour_, thud_;
  ClipPtr crunch_[3];
};

}  // namespace Tranquo::MiniGame::SpawnGem
