#pragma once
// The look and sound of the sheet, made once per engine: glossy whole bubbles, flattened and
// crinkled popped ones, the plastic sheet behind them, and a few pop sounds.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::BubblWrap {

class BubbleWrapArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  // Bubble sprites are this many pixels across, drawn at 100 pixels per world unit.
  static constexpr int kBubblePixels = 128;

  explicit BubbleWrapArt(engine::Engine&) {}
  static BubbleWrapArt& Get();

  const std::vector<engine::SpritePtr>& WholeBubbles();
  const std::vector<engine::SpritePtr>& PoppedBubbles();
  const std::vector<Clip>& Pops();
  const engine::SpritePtr& Sheet();

 private:
  std::vector<engine::SpritePtr> whole_;
  std::vector<engine::SpritePtr> popped_;
  std::vector<Clip> pops_;
  engine::SpritePtr sheet_;
};

}  // namespace Tranquo::MiniGame::BubblWrap
