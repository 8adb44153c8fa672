#pragma once
// The coin slide's look and sound, made once per engine: the felt table, a silver and a gold
// coin, and the clink of a coin in three pitches.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::CoinSlide {

class CoinSlideArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr float kCoinRadius = 0.9f;  // world units

  explicit CoinSlideArt(engine::Engine&) {}
  static CoinSlideArt& Get();

  const engine::SpritePtr& Felt();  // a 4-unit tile
  const engine::SpritePtr& Rail();  // wood with a cushion edge, sliced to any length
  const engine::SpritePtr& Coin(bool silver);
  const std::vector<Clip>& Clinks();

 private:
  engine::SpritePtr felt_, rail_, gold_, silver_;
  std::vector<Clip> clinks_;
};

}  // namespace Tranquo::MiniGame::CoinSlide
