#pragma once
// The look and sound of the snow blower, made once per engine: the yard (house front, path,
// pavement), the snow over the lawn, the blower seen from above, snowflakes, the glossy face of the
// new-snow button, the engine, the blowing and the start-up.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::SnowBlower {

class SnowBlowerArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  explicit SnowBlowerArt(engine::Engine&) {}
  static SnowBlowerArt& Get();

  const engine::SpritePtr& Yard();     // the whole screen: 5.625 x 10 world units
  const engine::SpritePtr& Snow();     // the snowy lawn: 5.4 x 5.4
  const engine::SpritePtr& Blower();   // 1.6 x 1.8, its front up
  const engine::SpritePtr& Flake();    // a soft snowflake for the effects
  const engine::SpritePtr& ButtonFace();  // a glossy icy pill, nine-sliced
  const Clip& Engine();
  const std::vector<Clip>& Blowing();
  const Clip& StartUp();

 private:
  engine::SpritePtr yard_, snow_, blower_, flake_, button_;
  Clip engine_, startUp_;
  std::vector<Clip> blowing_;
};

}  // namespace Tranquo::MiniGame::SnowBlower
