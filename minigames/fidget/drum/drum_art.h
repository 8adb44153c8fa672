#pragma once
// The drum kit's look and sound, made once per engine: drums seen from the player's stool (a
// coated head in a chrome hoop on a lacquered shell), golden cymbals, the bass drum's front head,
// the stage rug, the sparks of a hit, and a clip for every instrument.

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::Drum {

class DrumArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr int kPixels = 320;  // every round sprite is painted this many pixels across

  explicit DrumArt(engine::Engine&) {}
  static DrumArt& Get();

  // A drum `radius` world units across its shell.
  engine::SpritePtr DrumTop(const std::string& name, engine::Color shell, float radius);
  engine::SpritePtr Cymbal(const std::string& name, float radius, bool hat);
  engine::SpritePtr BassFront(float radius);
  const engine::SpritePtr& Rug();
  const engine::SpritePtr& Spark();
  // "Kick", "Snare", "HiHat", "TomHigh", "TomMid", "FloorTom", "Crash", "Ride".
  const Clip& Sound(const std::string& instrument);

 private:
  std::map<std::string, engine::SpritePtr> sprites_;
  std::map<std::string, Clip> clips_;
  engine::SpritePtr rug_, spark_;
};

}  // namespace Tranquo::MiniGame::Drum
