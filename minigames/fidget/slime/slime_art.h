#pragma once
// The slime's look and sound, made once per run: the pastel mat it lies on, its soft shadow, a
// glitter sparkle, and wet squishes, squelches and plops in several variants.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::Slime2 {

class SlimeArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  explicit SlimeArt(engine::Engine&) {}
  static SlimeArt& Get();

  engine::SpritePtr Backdrop();  // 10.8 x 19.2 units
  engine::SpritePtr Shadow();    // 2 x 1 units, scaled to the slime
  engine::SpritePtr Glitter();   // 0.24 units across
  engine::SpritePtr Eye();       // 0.6 x 0.8 units, a shiny dark bead
  engine::SpritePtr Mouth();     // 0.5 x 0.3 units
  // A finger sinking in.
  const std::vector<Clip>& Squishes();
  // A finger coming out of it.
  const std::vector<Clip>& Plops();
  // A wet squelch while the slime is worked.
  const std::vector<Clip>& Squelches();

 private:
  std::vector<Clip> squishes_;
  std::vector<Clip> plops_;
  std::vector<Clip> squelches_;
};

}  // namespace Tranquo::MiniGame::Slime2
