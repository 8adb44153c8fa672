/*
 * Runs the tint fade shared by interface graphics. A request stores start, target and duration,
 * Update moves the tint along each frame, and FinalColor multiplies the result into the drawn
 * colour.
 */
#include "engine/ui/graphic.h"
#include "engine/ui/kinds.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine::ui {

glm::vec2 DrawContext::ToScreen(glm::vec2 local) const {
  glm::vec4 p = localToScreen * glm::vec4(local, 0.0f, 1.0f);
  return {p.x, p.y};
}

RectTransform* Graphic::rectTransform() const { return kinds::RectOf(gameObject()); }

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
  if (!useAlpha) target.a = tint_.a;
  if (duration <= 0.0f) {
    tint_ = target;
    fading_ = false;
    return;
  }
  // Restarting would reset the clock, so a caller that repeats its request every frame would hold
  // the fade at its start.
  if (fading_ && fadeTo_ == target) return;  // already on its way
  // Starting from the current tint lets a new fade take over midway without a jump.
  fadeFrom_ = tint_;
  fadeTo_ = target;
  fadeElapsed_ = 0.0f;
  fadeDuration_ = duration;
  fadeUnscaled_ = ignoreTimeScale;
  fading_ = true;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // There is only one fade, so this replaces a running colour fade and keeps the colour reached so
  // far.
  CrossFadeColor(tint_.WithAlpha(alpha), duration, ignoreTimeScale, true);
}

Color Graphic::FinalColor(float groupAlpha) const {
  Color c = color * tint_;
  c.a *= groupAlpha;
  return c;
}

void Graphic::Update() {
  if (!fading_) return;
  const TimeState& t = engine().time();
  fadeElapsed_ += fadeUnscaled_ ? t.unscaledDeltaTime : t.deltaTime;
  // The duration is above zero here, because CrossFadeColor applies shorter fades at once.
  float k = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
  tint_ = Color::LerpUnclamped(fadeFrom_, fadeTo_, k);
  if (k >= 1.0f) fading_ = false;
}

}  // namespace engine::ui
