#pragma once
// The melon's look and sound, painted and synthesised once per run: the slice, glossy seeds,
// a plate, the backdrop, the pop of a seed coming loose and the round's cheer.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::WatermelonSeeds {

class SeedsArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr float kSliceRadius = 4.9f;  // world units; the flat cut is at the top

  explicit SeedsArt(engine::Engine&) {}
  static SeedsArt& Get();

  engine::SpritePtr Slice();     // pivot at the middle of the flat cut
  engine::SpritePtr Seed();      // 0.36 x 0.56 units, narrow end up
  engine::SpritePtr Plate();     // 10 x 1.4 units, pivot at its centre
  engine::SpritePtr Backdrop();  // drawn large, no edges
  engine::SpritePtr Droplet();   // a juice drop for the burst
  // A few pops that differ a little, for seeds knocked in a row.
  const std::vector<Clip>& SeedPops();
  const Clip& Cheer();

 private:
  std::vector<Clip> pops_;
  Clip cheer_;
};

}  // namespace Tranquo::MiniGame::WatermelonSeeds
