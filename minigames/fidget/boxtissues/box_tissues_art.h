#pragma once
// The look and sound of the paper toy, made once per engine: the tiled bathroom wall, the roll
// holder, the roll from full to thin, the quilted sheet, the spare stack from full to low, the
// hand hint and the rustle of a pull.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Bopple::MiniGame::BoxTissues {

class BoxTissuesArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr int kRollLooks = 4;
  static constexpr int kStackLooks = 5;

  explicit BoxTissuesArt(engine::Engine&) {}
  static BoxTissuesArt& Get();

  const engine::SpritePtr& Wall();
  const engine::SpritePtr& Holder();
  const std::vector<engine::SpritePtr>& Rolls();   // full first
  const engine::SpritePtr& RollShine();
  const engine::SpritePtr& SheetTile();            // pivot on its top edge
  const std::vector<engine::SpritePtr>& Stacks();  // 0..3 ever lower, 4 full
  const engine::SpritePtr& Shelf();
  const engine::SpritePtr& Hand();
  const Clip& PullLoop();

 private:
  engine::SpritePtr wall_, holder_, shine_, tile_, shelf_, hand_;
  std::vector<engine::SpritePtr> rolls_, stacks_;
  Clip pull_;
};

}  // namespace Bopple::MiniGame::BoxTissues
