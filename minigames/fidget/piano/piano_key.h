#pragma once
// One key of the piano. A finger that presses it or slides onto it tips the key down (it turns to
// its pressed angle), gives a light pulse and, with the sound switch on, plays the key's note from
// its start on the key's own source (a note still ringing starts over). When the finger leaves,
// the key comes back up.

#include <memory>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/tween/tween.h"

namespace Tranquo::MiniGame::Piano {

class PianoKey : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
 public:
  static constexpr float kTurnSeconds = 0.2f;

  glm::vec3 pressedAngle{0.0f};  // local Euler degrees of the pressed key
  std::shared_ptr<engine::AudioClip> soundAudioClip;
  engine::Weak<engine::AudioSource> audioSource;  // looked up on the key's object on first use

  engine::AudioSource* ThisAudioSource();

  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

 protected:
  void OnEnable() override;

 private:
  void TurnTo(const glm::vec3& angles);
  engine::Tween turn_;
};

// Shades a key by how far down it is: the pressed key darkens a little, as it would in the
// shadow of its neighbours.
class KeyShade : public engine::Component {
 public:
  float pressedDegrees = 1.0f;  // the angle about X at which the key is fully down
  float depth = 0.22f;          // how much darker a fully pressed key is

 protected:
  void LateUpdate() override;
};

}  // namespace Tranquo::MiniGame::Piano
