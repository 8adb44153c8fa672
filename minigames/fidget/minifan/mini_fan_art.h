#pragma once
// The look and sound of the mini fans, made once per engine: for each model a round housing with
// the animal's ears, a rotor of soft blades, the front grille, the hub with the animal's face,
// the handle with its switch, and a chooser icon; the switch click and the motor's whirr.

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "toolkit/game_ids.h"

namespace Bopple::MiniGame::MiniFan {

using QuorTools::FanDataId;

class MiniFanArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  struct Model {
    engine::SpritePtr housing;  // the round back with the ears
    engine::SpritePtr rotor;    // blades and hub, turning
    engine::SpritePtr blur;     // the blur of blades at speed
    engine::SpritePtr grille;   // the front guard
    engine::SpritePtr face;     // the hub cap with the animal's face
    engine::SpritePtr handle;   // neck and grip
    engine::SpritePtr knob;     // the switch
    engine::SpritePtr icon;     // the chooser's picture
  };

  // Housing sprites are painted this many pixels across and drawn at this many pixels a unit.
  static constexpr int kHeadPixels = 360;
  static constexpr float kPixelsPerUnit = 60.0f;

  explicit MiniFanArt(engine::Engine&) {}
  static MiniFanArt& Get();

  const Model& ModelOf(FanDataId id);
  const engine::SpritePtr& HintHand();
  const Clip& SwitchClick();
  const Clip& Whirr();

 private:
  std::array<Model, 3> models_{};
  std::array<bool, 3> made_{};
  engine::SpritePtr hand_;
  Clip click_;
  Clip whirr_;
};

}  // namespace Bopple::MiniGame::MiniFan
