#pragma once
// The piano's look and sound, made once per engine: ivory and ebony keys, the lacquered case
// behind each row, the room's backdrop, and a struck-string note for every key.

#include <map>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::Piano {

class PianoArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  // Key sprites at 100 pixels a world unit, pivot at the back edge (where a key hinges).
  static constexpr int kWhiteW = 144, kWhiteH = 560;
  static constexpr int kBlackW = 88, kBlackH = 350;
  static constexpr int kCaseW = 1080, kCaseH = 720;

  explicit PianoArt(engine::Engine&) {}
  static PianoArt& Get();

  const engine::SpritePtr& WhiteKey();
  const engine::SpritePtr& BlackKey();
  const engine::SpritePtr& Case();
  const engine::SpritePtr& Backdrop();
  // The note of a MIDI key number (60 is middle C), made on first ask.
  const Clip& Note(int midi);

 private:
  engine::SpritePtr white_, black_, case_, backdrop_;
  std::map<int, Clip> notes_;
};

}  // namespace Tranquo::MiniGame::Piano
