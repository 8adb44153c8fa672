#pragma once
// The water ring toy's look and sound, painted and synthesised once per run: the plastic tank with
// its water, the pegs, glossy rings in several colours (each in a back and a front half, so a
// ring on a peg shows the peg through it), round push buttons, bubbles, a water whoosh and a
// chime for each point.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::Watering {

class WaterRingArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr int kRingColours = 5;

  explicit WaterRingArt(engine::Engine&) {}
  static WaterRingArt& Get();

  engine::SpritePtr Backdrop();
  engine::SpritePtr TankFrame(float width, float height);  // pivot at its centre
  engine::SpritePtr Water(float width, float height);
  engine::SpritePtr Glare(float width, float height);      // the front glass's sheen
  engine::SpritePtr Peg(float height);                     // pivot at its foot
  engine::SpritePtr RingBack(int colour);
  engine::SpritePtr RingFront(int colour);
  engine::SpritePtr ButtonBase();
  engine::SpritePtr ButtonCap(bool left);
  engine::SpritePtr BubbleDot();
  engine::Color RingColour(int colour) const;

  const std::vector<Clip>& Whooshes();
  const std::vector<Clip>& Chimes();

 private:
  std::vector<Clip> whooshes_;
  std::vector<Clip> chimes_;
};

}  // namespace Tranquo::MiniGame::Watering
