/*
 * Turns pointer enter and exit into a rotation tween, with a haptic pulse and a note on enter.
 * KeyShade reads the rotation back in LateUpdate, so the darkening follows the tween without a
 * link between the two.
 */
#include "minigames/fidget/piano/piano_key.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/sprite_renderer.h"
#include "engine/tween/shortcuts.h"
#include "shell/home/audio_systems.h"
#include "toolkit/static_variables.h"

namespace Tranquo::MiniGame::Piano {

engine::AudioSource* PianoKey::ThisAudioSource() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  return audioSource.get();
}

void PianoKey::OnEnable() {
  if (auto* source = ThisAudioSource()) source->clip = soundAudioClip;
}

void PianoKey::TurnTo(const glm::vec3& angles) {
  // Without this, a quick enter and exit would leave two tweens pulling at one rotation.
  turn_.Kill();
  turn_ = engine::DOLocalRotate(transform(), angles, kTurnSeconds);
}

void PianoKey::OnPointerEnter(engine::PointerEventData&) {
  TurnTo(pressedAngle);
  if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::LightImpact);
  if (!QuorTools::StaticVariables::IsSoundOn()) return;
  if (auto* source = ThisAudioSource()) {
    if (source->clip != soundAudioClip) source->clip = soundAudioClip;
    source->Play();
  }
}

void PianoKey::OnPointerExit(engine::PointerEventData&) { TurnTo(glm::vec3(0.0f)); }

void KeyShade::LateUpdate() {
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (!renderer) return;
  // The angle about X the key is turned by now, from its local rotation.
  const glm::quat q = transform().localRotation();
  // For a turn about X alone, q.x is the sine of half the angle: 22 degrees gives about 0.19. The
  // clamp keeps rounding above 1 from making asin return NaN.
  const float degrees = glm::degrees(2.0f * std::asin(std::clamp(std::abs(q.x), 0.0f, 1.0f)));
  const float t = pressedDegrees > 0.0f ? std::clamp(degrees / pressedDegrees, 0.0f, 1.0f) : 0.0f;
  const float v = 1.0f - depth * t;
  renderer->color = engine::Color(v, v, v * 0.98f + 0.02f * t, 1.0f);
}

}  // namespace Tranquo::MiniGame::Piano
