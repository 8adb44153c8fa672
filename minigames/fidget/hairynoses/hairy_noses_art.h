#pragma once
// The look and sound of the hairy face, made once per engine: the head, its calm and hurt looks,
// the big nose, a few curly hairs, the hand hint, the pluck and the pained voices.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::HairyNoses {

class HairyNosesArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  // The head and its looks share one frame: 9 x 11 world units, drawn at 50 pixels a unit.
  static constexpr float kHeadWidth = 9.0f;
  static constexpr float kHeadHeight = 11.0f;
  // A hair hangs from its root (the sprite's pivot) this far down.
  static constexpr float kHairLength = 1.25f;

  explicit HairyNosesArt(engine::Engine&) {}
  static HairyNosesArt& Get();

  const engine::SpritePtr& Backdrop();  // the whole screen behind the face
  const engine::SpritePtr& Head();
  const engine::SpritePtr& NormalLook();
  const engine::SpritePtr& HurtLook();
  const engine::SpritePtr& Nose();
  const std::vector<engine::SpritePtr>& Hairs();
  const engine::SpritePtr& Hand();
  const std::vector<Clip>& Plucks();
  const std::vector<Clip>& Ouches();

 private:
  engine::SpritePtr backdrop_, head_, normal_, hurt_, nose_, hand_;
  std::vector<engine::SpritePtr> hairs_;
  std::vector<Clip> plucks_, ouches_;
};

}  // namespace Tranquo::MiniGame::HairyNoses
