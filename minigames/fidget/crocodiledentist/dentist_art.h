#pragma once
// The look and sound of the animal dentist, made once per engine: for each animal (seen from the
// side, mouth open) the lower jaw with the gum, the upper jaw that snaps shut, a tooth in the
// animal's own shape and a chooser icon; the cartoon hand (resting and bitten); tooth clicks,
// the bite and the scream.

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"
#include "toolkit/game_ids.h"

namespace Tranquo::MiniGame::CrocodileDentist {

using QuorTools::AnimalDentistId;

class DentistArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  static constexpr float kPixelsPerUnit = 60.0f;

  struct Animal {
    engine::SpritePtr lowerJaw;  // body and lower jaw; pivot at the jaw's hinge
    engine::SpritePtr upperJaw;  // the head; pivot at the hinge
    engine::SpritePtr gum;       // the mouth's inside, behind the teeth
    engine::SpritePtr tooth;     // pivot at its root
    engine::SpritePtr icon;
  };

  explicit DentistArt(engine::Engine&) {}
  static DentistArt& Get();

  const Animal& AnimalOf(AnimalDentistId id);
  const engine::SpritePtr& Hand();
  const engine::SpritePtr& Sleeve();
  const engine::SpritePtr& Ouch();
  const engine::SpritePtr& Backdrop();
  const std::vector<Clip>& ToothClicks();
  const Clip& Bite(AnimalDentistId id);
  const Clip& Scream();

 private:
  std::array<Animal, 4> animals_{};
  std::array<bool, 4> made_{};
  engine::SpritePtr hand_, sleeve_, ouch_, backdrop_;
  std::vector<Clip> clicks_;
  std::array<Clip, 4> bites_{};
  Clip scream_;
};

}  // namespace Tranquo::MiniGame::CrocodileDentist
