#pragma once
// The look and sound of the sheet, made once per engine: glossy whole bubbles, flattened and
// crinkled popped ones, the plastic sheet behind them, and a few pop sounds. The pictures are
// painted at the density they are shown at (screen pixels per world unit), once per density, so
// that each screen pixel shows one of their pixels; their size in the world stays the same.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::BubblWrap {

class BubbleWrapArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  // World units across a bubble picture, and the sheet's size, at the sheet's full size.
  static constexpr float kBubbleSize = 1.28f;
  static constexpr float kSheetWidth = 10.6f;
  static constexpr float kSheetHeight = 16.4f;

  // The pictures for one density, as sprites of that many pixels per unit.
  struct Looks {
    float pixelsPerUnit = 100.0f;
    std::vector<engine::SpritePtr> whole;   // the whole bubble's variants
    std::vector<engine::SpritePtr> popped;  // the popped bubble's, as many
    engine::SpritePtr sheet;
  };

  explicit BubbleWrapArt(engine::Engine&) {}
  static BubbleWrapArt& Get();

  // Painted on the first ask for a density, the same ones after.
  const Looks& LooksFor(float pixelsPerUnit);
  const std::vector<Clip>& Pops();

 private:
  std::vector<std::unique_ptr<Looks>> looks_;
  std::vector<Clip> pops_;
};

}  // namespace Tranquo::MiniGame::BubblWrap
