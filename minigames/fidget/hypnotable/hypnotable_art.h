#pragma once
// The look and sound of the pendulum, made once per engine: the hypnotic backdrop, the gold
// chain, the swirling disc, the pivot, the reload icon, the hand and the tick.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Bopple::MiniGame::Hypnotable {

class HypnotableArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr float kArmLength = 6.4f;  // world units from the pivot to the disc's centre

  explicit HypnotableArt(engine::Engine&) {}
  static HypnotableArt& Get();

  const engine::SpritePtr& Backdrop();  // a swirl, turned slowly behind everything
  const engine::SpritePtr& Chain();     // pivot on its top end
  const engine::SpritePtr& Disc();
  const engine::SpritePtr& Swirl();     // the disc's turning face
  const engine::SpritePtr& Pivot();
  const engine::SpritePtr& Ripple();
  const engine::SpritePtr& ReloadIcon();
  const engine::SpritePtr& Hand();
  const Clip& Tick();

 private:
  engine::SpritePtr backdrop_, chain_, disc_, swirl_, pivot_, ripple_, reload_, hand_;
  Clip tick_;
};

}  // namespace Bopple::MiniGame::Hypnotable
