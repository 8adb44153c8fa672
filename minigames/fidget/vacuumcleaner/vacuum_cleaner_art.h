#pragma once
// The look and sound of the vacuum cleaner, made once per engine: the parquet floor, the dust
// (fluff, crumbs, grit and hairs in one sheet), the cleaner's head, bag and handle, the cover
// that passes over the floor, the running machine and the rattle of dust going up the hose.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::VacuumCleaner {

class VacuumCleanerArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  explicit VacuumCleanerArt(engine::Engine&) {}
  static VacuumCleanerArt& Get();

  const engine::SpritePtr& Floor();   // 10.8 x 19.2 world units
  const std::vector<engine::SpritePtr>& Specks();
  const engine::SpritePtr& Head();    // the mouth: 2.8 x 1.0
  const engine::SpritePtr& Body();    // the bag on its wheels: 1.7 x 2.3
  const engine::SpritePtr& Handle();  // 0.4 x 2.6, the grip at its bottom
  const engine::SpritePtr& Cover();   // 11.6 x 20
  const Clip& Motor();
  const std::vector<Clip>& Sucks();

 private:
  engine::SpritePtr floor_, head_, body_, handle_, cover_;
  std::vector<engine::SpritePtr> specks_;
  Clip motor_;
  std::vector<Clip> sucks_;
};

}  // namespace Tranquo::MiniGame::VacuumCleaner
