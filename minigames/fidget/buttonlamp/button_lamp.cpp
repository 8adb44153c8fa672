/*
 * Drives a toy lamp: one light and three kinds of control that act on it. The rocker turns the
 * light on or off, a colour button picks its colour and bulb material, and the blink button
 * toggles a fading intensity. The light's own enabled flag is the state the bulb code checks, so a
 * colour chosen in the dark is kept for later while a blink request is ignored. The glow is worked
 * out afresh in late update from the light's current intensity, so it follows blinking and
 * switching without being told.
 */
#include "minigames/fidget/buttonlamp/button_lamp.h"

#include <algorithm>

#include "engine/art/blend_shapes.h"
#include "engine/tween/shortcuts.h"
#include "shell/home/audio_systems.h"
#include "shell/kit/scene_parts.h"

namespace Tranquo::MiniGame::ButtonLamp {

// ---------------------------------------------------------------- BulbLight

engine::Light* BulbLight::ThisLight() {
  if (!lgt) lgt = GetComponent<engine::Light>();
  return lgt.get();
}

bool BulbLight::IsOn() {
  engine::Light* light = ThisLight();
  return light && light->enabled();
}

void BulbLight::Awake() {
  // Taken before a blink can change the intensity; this is the level that ending a blink restores
  // and the glow is measured against.
  if (engine::Light* light = ThisLight()) defaultIntensity = light->intensity;
}

void BulbLight::TurnLight(bool on) {
  // The light has to be enabled before the colour is applied, because SetLightColor only stores
  // the colour while the light is off.
  if (engine::Light* light = ThisLight()) light->SetEnabled(on);
  if (on) {
    SetLightColor(currentLightColor);
    return;
  }
  // Ending the blink also restores the full intensity, so the next switch-on doesn't start at a
  // half-faded level.
  TurnOffBlink();
  if (engine::MeshRenderer* bulb = bulbMeshRenderer.get()) bulb->SetSharedMaterial(offBulbMaterial);
}

void BulbLight::SetLightColor(LightColor color) {
  currentLightColor = color;
  if (!IsOn()) return;
  engine::Light* light = ThisLight();
  engine::MeshRenderer* bulb = bulbMeshRenderer.get();
  switch (color) {
    case LightColor::Red:
      light->color = redColor;
      if (bulb) bulb->SetSharedMaterial(redBulbMaterial);
      break;
    case LightColor::Yellow:
      light->color = yellowColor;
      if (bulb) bulb->SetSharedMaterial(yellowBulbMaterial);
      break;
    case LightColor::Blue:
      light->color = blueColor;
      if (bulb) bulb->SetSharedMaterial(blueBulbMaterial);
      break;
    // None is stored but leaves the light and the bulb material as they were.
    case LightColor::None:
      break;
  }
}

void BulbLight::SetBlink() {
  if (!IsOn()) return;
  // Each call flips the state: the first starts an endless fade from the present intensity to zero
  // and back, the next stops it and restores the stored level.
  isBlink = !isBlink;
  engine::Light* light = ThisLight();
  if (isBlink) {
    // The tween reads and writes through a weak handle because the light may be destroyed while it
    // is still looping.
    engine::Weak<engine::Light> weak(light);
    blinkTween_ = engine::Tweens::To([weak] { return weak ? weak->intensity : 0.0f; },
                                     [weak](float v) {
                                       if (weak) weak->intensity = v;
                                     },
                                     0.0f, 0.3f)
                      .SetLoops(-1, engine::LoopType::Yoyo)
                      .SetTarget(gameObject());
  } else {
    blinkTween_.Kill();
    light->intensity = defaultIntensity;
  }
}

void BulbLight::TurnOffBlink() {
  if (!isBlink) return;
  blinkTween_.Kill();
  if (engine::Light* light = ThisLight()) light->intensity = defaultIntensity;
  isBlink = false;
}

void BulbLight::LateUpdate() {
  engine::MeshRenderer* halo = glow.get();
  if (!halo) return;
  engine::Light* light = ThisLight();
  const bool on = light && light->enabled();
  // With a default of 2, an intensity of 0.5 gives a strength of 0.25. A missing or disabled
  // light, or a default of zero, gives 0, which also avoids dividing by zero.
  const float strength = on && defaultIntensity > 0.0f ? std::clamp(light->intensity / defaultIntensity, 0.0f, 1.0f) : 0.0f;
  // The glow object is switched only when its state has to change, and is hidden near the bottom
  // of each blink.
  if (halo->gameObject().activeSelf() != (strength > 0.01f)) halo->gameObject().SetActive(strength > 0.01f);
  if (!on) return;
  // The core is the brightest; each wider shell adds less, so the glow has no edge.
  halo->material()->SetColor(light->color.WithAlpha(0.2f * strength));
  float alpha = 0.2f;
  for (engine::GameObject* child : halo->gameObject().children()) {
    auto* shell = child->GetComponent<engine::MeshRenderer>();
    if (!shell) continue;
    // At full strength the shells get 0.16, 0.128, 0.102 and so on in child order, so the children
    // should be arranged from the inside out. A child without a renderer doesn't use up a step.
    alpha *= 0.8f;
    shell->material()->SetColor(light->color.WithAlpha(alpha * strength));
  }
}

// ---------------------------------------------------------------- SwitchOnOff

engine::MeshRenderer* SwitchOnOff::Rocker() {
  if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
  return meshRenderer.get();
}

void SwitchOnOff::SetIsOn(bool on) {
  isOn = on;
  Switch();
}

void SwitchOnOff::Start() {
  isOn = false;
  Switch();
}

void SwitchOnOff::OnPointerDown(engine::PointerEventData&) {
  SetIsOn(!isOn);
  if (BulbLight* bulb = bulbLight.get()) bulb->TurnLight(isOn);
}

void SwitchOnOff::Switch() {
  if (isSwitching) return;
  isSwitching = true;
  const bool on = isOn;
  Kit::TouchFeedback(on ? onSwitchAudioClip : offSwitchAudioClip);
  engine::Weak<SwitchOnOff> self(this);
  // The rocker takes its new colour when the turn ends, and only then is another turn accepted.
  // The weak handle covers a rocker destroyed midway.
  engine::DOLocalRotate(transform(), on ? onRotation : offRotation, kSwitchSeconds).OnComplete([self, on] {
    SwitchOnOff* s = self.get();
    if (!s) return;
    if (engine::MeshRenderer* r = s->Rocker()) r->material()->SetColor(on ? s->onColor : s->offColor);
    s->isSwitching = false;
  });
}

// ---------------------------------------------------------------- ButtonColor

float ButtonColor::Weight(int shape) const {
  // This class counts shape weights from 0 to 100 and the renderer from 0 to 1, so 0.5 there reads
  // as 50 here; SetWeight converts back.
  return skinnedMeshRenderer ? skinnedMeshRenderer->weight(shape) * 100.0f : 0.0f;
}

void ButtonColor::SetWeight(int shape, float weight) {
  if (!skinnedMeshRenderer) return;
  skinnedMeshRenderer->SetWeight(shape, weight / 100.0f);
  skinnedMeshRenderer->Apply();
}

// With yoyo loops, one loop goes to the target and stays, while two go there and return. The
// callback may be null.
engine::Tween ButtonColor::DOShape(int shape, float target, float duration, int loops, std::function<void()> callback) {
  engine::Weak<ButtonColor> self(this);
  return engine::Tweens::To([self, shape] { return self ? self->Weight(shape) : 0.0f; },
                            [self, shape](float v) {
                              if (self) self->SetWeight(shape, v);
                            },
                            target, duration)
      .SetLoops(loops, engine::LoopType::Yoyo)
      .SetTarget(gameObject())
      .OnComplete([callback = std::move(callback)] {
        if (callback) callback();
      });
}

void ButtonColor::DOSquash(float target, float duration, int loops, std::function<void()> callback) {
  // The running squash is stopped first, so two tweens never write shape 0 together; DOSketch does
  // the same for shape 1.
  currentSquashTween.Kill();
  currentSquashTween = DOShape(0, target, duration, loops, std::move(callback));
}

void ButtonColor::DOSketch(float target, float duration, int loops, std::function<void()> callback) {
  currentSketchTween.Kill();
  currentSketchTween = DOShape(1, target, duration, loops, std::move(callback));
}

void ButtonColor::OnPointerDown(engine::PointerEventData&) {
  if (BulbLight* bulb = bulbLight.get()) bulb->SetLightColor(lightColor);
  // Pressing drives the two shapes in opposite directions, squash up to full and sketch down to
  // nothing.
  DOSquash(100.0f, 0.3f, 1, nullptr);
  DOSketch(0.0f, 0.3f, 1, nullptr);
  Kit::TouchFeedback(onClickAudioClip);
}

void ButtonColor::OnPointerUp(engine::PointerEventData&) {
  engine::Weak<ButtonColor> self(this);
  // The sketch waits for the squash to be back at zero, then swings to 100 and returns, as a short
  // rebound after the release.
  DOSquash(0.0f, 0.1f, 1, [self] {
    if (ButtonColor* b = self.get()) b->DOSketch(100.0f, 0.1f, 2, nullptr);
  });
}

// ---------------------------------------------------------------- ButtonBlink

void ButtonBlink::MoveTo(float y) {
  // A quick release stops the downward move and starts back from wherever the button has got to.
  move_.Kill();
  move_ = engine::DOLocalMoveY(transform(), y, kMoveSeconds);
}

void ButtonBlink::OnPointerDown(engine::PointerEventData&) {
  MoveTo(hitPositionY);
  // Blinking is toggled on the press alone; the release just raises the button, so the light keeps
  // blinking after the finger lifts.
  if (BulbLight* bulb = bulbLight.get()) bulb->SetBlink();
  Kit::TouchFeedback(onClickAudioClip);
}

void ButtonBlink::OnPointerUp(engine::PointerEventData&) {
  MoveTo(normalPositionY);
  Kit::TouchFeedback(onClickAudioClip);
}

}  // namespace Tranquo::MiniGame::ButtonLamp
