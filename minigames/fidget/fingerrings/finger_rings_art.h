#pragma once
// The look and sound of the finger rings, made once per engine: the glossy frame, rings in five
// colours, the hand with its nails and cuff, the sunny wall behind, the turning
// arrow of the hint, the dial's ratchet loop and a chime per ring.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace Bopple::MiniGame::FingerRing {

class FingerRingsArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr int kRingColors = 5;

  explicit FingerRingsArt(engine::Engine&) {}
  static FingerRingsArt& Get();

  const engine::MaterialPtr& Frame();
  const engine::MaterialPtr& Plate();
  const engine::MaterialPtr& Ring(int i);
  const engine::MaterialPtr& Skin();
  const engine::MaterialPtr& Nail();
  const engine::MaterialPtr& Cuff();
  const engine::SpritePtr& Backdrop();
  const engine::SpritePtr& TurnArrow();

  const Clip& Ratchet();     // loops while the dial turns
  const Clip& Chime(int i);  // a ring landing on the hand

 private:
  engine::MaterialPtr frame_, plate_, skin_, nail_, cuff_;
  std::vector<engine::MaterialPtr> rings_;
  engine::SpritePtr backdrop_, arrow_;
  Clip ratchet_;
  std::vector<Clip> chimes_;
};

}  // namespace Bopple::MiniGame::FingerRing
