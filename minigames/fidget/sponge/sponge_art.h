#pragma once
// The look and sound of the sponge toy, made once per engine: the kitchen counter, the oven, its
// grime and its shine, the sponge and its foam, the scrub sounds and the win chime.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace Tranquo::Minigame::SpongeGame {

class SpongeArt : public engine::Module {
 public:
  using ClipPtr = std::shared_ptr<engine::AudioClip>;
  static constexpr float kGrimePixelsPerUnit = 40.0f;
  // World units of the grime over the door's glass (x, z).
  static constexpr float kGrimeWidth = 7.6f;
  static constexpr float kGrimeDepth = 6.3f;

  explicit SpongeArt(engine::Engine&) {}
  static SpongeArt& Get();

  const engine::SpritePtr& Counter();
  const engine::SpritePtr& Oven();
  const engine::SpritePtr& Shine();
  // A fresh grime texture (each oven look paints into its own).
  engine::TexturePtr NewGrime();
  const engine::SpritePtr& SpongeLook();
  const engine::SpritePtr& Bubble();

  const std::vector<ClipPtr>& Scrubs();
  const ClipPtr& Win();

 private:
  engine::SpritePtr counter_, oven_, shine_, sponge_, bubble_;
  std::vector<ClipPtr> scrubs_;
  ClipPtr win_;
};

}  // namespace Tranquo::Minigame::SpongeGame
