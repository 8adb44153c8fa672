#pragma once
// The music box's look and sound, made once per engine: the night room, the veil over it, the
// lacquered box with its lid, the brass crank with its knob, the little stars, the ring that
// shows where to hold, and the notes of the comb (bright tines, C major pentatonic).

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::MusicBox {

class MusicBoxArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  explicit MusicBoxArt(engine::Engine&) {}
  static MusicBoxArt& Get();

  const engine::SpritePtr& Room();
  const engine::SpritePtr& Veil();  // one world unit of white, tinted by its renderer
  const engine::SpritePtr& Body();  // 7.2 x 4.2 units
  const engine::SpritePtr& LidPlank();  // 7.4 x 0.8 units, pivot at its hinge (bottom left)
  const engine::SpritePtr& Hub();
  const engine::SpritePtr& Arm();   // pivot at the hub end, reaching 1.45 units along +X
  const engine::SpritePtr& Knob();
  const engine::SpritePtr& StarIcon();
  const engine::SpritePtr& Ring();
  const std::vector<Clip>& Notes();

 private:
  engine::SpritePtr room_, veil_, body_, lid_, hub_, arm_, knob_, star_, ring_;
  std::vector<Clip> notes_;
};

}  // namespace Tranquo::MiniGame::MusicBox
