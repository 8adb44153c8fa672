#pragma once
// The cradle's look and sound, painted and synthesised once per run: chrome balls, the polished
// frame, the lacquered base, soft shadows, a hint hand and the clack of steel on steel.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::Newton {

class NewtonArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr int kBallPixels = 160;  // the ball fills 150 of them: 1.5 units across

  explicit NewtonArt(engine::Engine&) {}
  static NewtonArt& Get();

  engine::SpritePtr Ball();
  engine::SpritePtr String();       // pivot at its top; 1 unit long, scaled to length
  engine::SpritePtr Rod(float length);    // a horizontal chrome rod, pivot at its centre
  engine::SpritePtr Post(float length);   // a vertical chrome post, pivot at its centre
  engine::SpritePtr Base();
  engine::SpritePtr Backdrop();
  engine::SpritePtr Desk();  // 12 x 10 units, pivot at the middle of its far (top) edge
  engine::SpritePtr ShadowWide();
  engine::SpritePtr ShadowCore();
  // A few clacks that differ a little, for knocks in a row.
  const std::vector<Clip>& Clacks();

 private:
  std::vector<Clip> clacks_;
};

}  // namespace Tranquo::MiniGame::Newton
