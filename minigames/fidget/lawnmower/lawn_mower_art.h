#pragma once
// The look and sound of the lawn mower, made once per engine: the garden with its mown lawn and
// flower beds, the tall tufts, the mower seen from above (deck, engine, handle, wheels), the sign
// that counts lawns, a clipping for the thrown grass, and the engine.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::CutTheGrass {

class LawnMowerArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  explicit LawnMowerArt(engine::Engine&) {}
  static LawnMowerArt& Get();

  const engine::SpritePtr& Garden();  // the whole screen
  const std::vector<engine::SpritePtr>& Tufts();
  const engine::SpritePtr& Deck();    // the mower without its wheels, its front up
  // A tyre seen from above in three steps of its tread, for a wheel turning on its axle.
  const std::vector<engine::SpritePtr>& Tyres();
  const engine::SpritePtr& Sign();
  const engine::SpritePtr& Clipping();
  const Clip& Engine();

 private:
  engine::SpritePtr garden_, deck_, sign_, clipping_;
  std::vector<engine::SpritePtr> tufts_, tyres_;
  Clip engine_;
};

}  // namespace Tranquo::MiniGame::CutTheGrass
