#pragma once
// The look and sound of the window-cleaning toy, made once per engine: the four walls of the
// house, the glass and its dirt, the curtains, the rooms behind the glass, the sprayer, the
// squeegee, water drops and runs, the spray bursts and the looped wiping squeak.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace Tranquo::MiniGame::WindowCleaner {

class WindowCleanerArt : public engine::Module {
 public:
  using ClipPtr = std::shared_ptr<engine::AudioClip>;
  static constexpr int kWalls = 4;
  static constexpr int kInteriors = 3;
  // The dirt layer's texels per world unit.
  static constexpr float kDirtPixelsPerUnit = 50.0f;

  explicit WindowCleanerArt(engine::Engine&) {}
  static WindowCleanerArt& Get();

  engine::SpritePtr Wall(int index);
  engine::SpritePtr Curtain(int index);
  engine::SpritePtr Interior(int index);
  const engine::SpritePtr& Glass();
  // A fresh dirt texture for one window (each window paints into its own).
  engine::TexturePtr NewDirt();
  const engine::SpritePtr& Backdrop();
  const engine::SpritePtr& SprayBottle();
  const engine::SpritePtr& SqueegeeTool();
  const engine::SpritePtr& Drop();
  const engine::SpritePtr& Run();
  const engine::SpritePtr& Mist();
  const engine::SpritePtr& NextArrow();

  const std::vector<ClipPtr>& Sprays();
  const ClipPtr& WipeLoop();

 private:
  std::vector<engine::SpritePtr> walls_, curtains_, interiors_;
  engine::SpritePtr glass_, backdrop_, bottle_, squeegee_, drop_, run_, mist_, arrow_;
  std::vector<ClipPtr> sprays_;
  ClipPtr wipe_;
};

}  // namespace Tranquo::MiniGame::WindowCleaner
