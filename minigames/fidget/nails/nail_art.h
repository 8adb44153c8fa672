#pragma once
// The look and sound of the nail salon, made once per engine: a hand with five fingers (the skin
// drawn round five nail-shaped windows), the bare nails under them, the shine over them, three
// brushes, the chooser pictures and the brush's swish.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "toolkit/game_ids.h"

namespace Tranquo::MiniGame::NailPaint {

class NailArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr int kHandWidth = 400;   // painting pixels
  static constexpr int kHandHeight = 560;
  static constexpr float kHandPixelsPerUnit = 50.0f;
  static constexpr float kNailTexelsPerUnit = 100.0f;

  explicit NailArt(engine::Engine&) {}
  static NailArt& Get();

  // The five nails: rectangles in the hand's world units (hand centre at 0).
  static const std::vector<engine::Rect>& NailRects();
  // The colours of the salon, by ColorID.
  static const std::vector<engine::Color>& Colors();

  const engine::SpritePtr& Hand();
  const engine::SpritePtr& Shine(int nail);
  // A new texture for one nail: bare, ready to be painted.
  engine::TexturePtr BareNail(int nail) const;
  // The brush in the hand (tip at its pivot), and its bristles (white, tinted with the colour).
  const engine::SpritePtr& BrushBody(QuorTools::BrushID id);
  const engine::SpritePtr& Bristles(QuorTools::BrushID id);
  const engine::SpritePtr& BrushIcon(QuorTools::BrushID id);
  const engine::SpritePtr& Swatch();
  const engine::SpritePtr& Tick();
  const engine::SpritePtr& ResetIcon();
  const Clip& BrushLoop();
  const Clip& Whoosh();

 private:
  engine::SpritePtr hand_;
  std::vector<engine::SpritePtr> shines_;
  std::vector<engine::SpritePtr> bodies_, bristles_, icons_;
  engine::SpritePtr swatch_, tick_, reset_;
  Clip loop_, whoosh_;
};

}  // namespace Tranquo::MiniGame::NailPaint
