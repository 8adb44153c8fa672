#pragma once
// The button lamp: a desk lamp with a rocker switch, three squashy colour buttons (red, yellow,
// blue) and a blink push button. The switch turns the lamp on and off, a colour button sets its
// colour (remembered while it is off), the blink button starts or stops a pulsing of the light.
// Every press clicks and gives a light haptic pulse. No goal, no round end.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace engine::art {
class BlendShapes;
}

namespace Tranquo::MiniGame::ButtonLamp {

enum class LightColor : int { None = 0, Red = 1, Yellow = 2, Blue = 3 };

class BulbLight : public engine::Component {
 public:
  // The glow's outer shells, each a little wider: the widest still fits inside the shade.
  static constexpr float kHaloShells[] = {1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f};
  engine::Weak<engine::Light> lgt;
  float defaultIntensity = 1.0f;  // read when the scene starts
  engine::Color redColor = engine::Color::Red();
  engine::Color yellowColor = engine::Color::Yellow();
  engine::Color blueColor = engine::Color::Blue();
  bool isBlink = false;
  engine::Weak<engine::MeshRenderer> bulbMeshRenderer;
  engine::MaterialPtr redBulbMaterial, yellowBulbMaterial, blueBulbMaterial, offBulbMaterial;
  LightColor currentLightColor = LightColor::Red;
  // The soft halo round the bulb (an additive shell): follows the light's colour and strength.
  engine::Weak<engine::MeshRenderer> glow;

  engine::Light* ThisLight();
  bool IsOn();
  void TurnLight(bool on);
  void SetLightColor(LightColor color);
  void SetBlink();
  void TurnOffBlink();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Tween blinkTween_;
};

class SwitchOnOff : public engine::Component, public engine::IPointerDownHandler {
 public:
  static constexpr float kSwitchSeconds = 0.15f;

  bool isOn = false;
  engine::Weak<engine::MeshRenderer> meshRenderer;  // the rocker
  glm::vec3 onRotation{-14.0f, 0.0f, 0.0f};
  glm::vec3 offRotation{14.0f, 0.0f, 0.0f};
  engine::Color onColor = engine::Color::White();
  engine::Color offColor = engine::Color::Gray();
  bool isSwitching = false;
  engine::Weak<BulbLight> bulbLight;
  std::shared_ptr<engine::AudioClip> onSwitchAudioClip, offSwitchAudioClip;

  bool IsOn() const { return isOn; }
  void SetIsOn(bool on);
  void Switch();
  void OnPointerDown(engine::PointerEventData& data) override;

 protected:
  void Start() override;

 private:
  engine::MeshRenderer* Rocker();
};

class ButtonColor : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  LightColor lightColor = LightColor::None;
  // The button's deformable mesh: shape 0 squashes it, shape 1 stretches it (weights 0..100).
  std::shared_ptr<engine::art::BlendShapes> skinnedMeshRenderer;
  engine::Tween currentSquashTween, currentSketchTween;
  std::shared_ptr<engine::AudioClip> onClickAudioClip;
  engine::Weak<BulbLight> bulbLight;

  float Weight(int shape) const;
  void SetWeight(int shape, float weight);
  void DOSquash(float target, float duration, int loops, std::function<void()> callback);
  void DOSketch(float target, float duration, int loops, std::function<void()> callback);
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 private:
  engine::Tween DOShape(int shape, float target, float duration, int loops, std::function<void()> callback);
};

class ButtonBlink : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static constexpr float kMoveSeconds = 0.2f;

  float normalPositionY = 0.0f;
  float hitPositionY = -0.18f;
  engine::Weak<BulbLight> bulbLight;
  std::shared_ptr<engine::AudioClip> onClickAudioClip;

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 private:
  void MoveTo(float y);
  engine::Tween move_;
};

}  // namespace Tranquo::MiniGame::ButtonLamp
