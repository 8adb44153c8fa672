/*
 * Puts the pendulum scene together and connects its buttons to the controller. The object tree
 * carries the motion: the animation turns Pendulum, the chain and Bob follow, and Bob carries the
 * ripple, disc and swirl. A tap on the swing area reaches the GameController first and the ripple
 * second. Register files the builder under kSceneName.
 */
#include "minigames/fidget/hypnotable/hypnotable_scene.h"

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/selectable.h"
#include "minigames/fidget/hypnotable/hypnotable.h"
#include "minigames/fidget/hypnotable/hypnotable_art.h"
#include "minigames/fidget/hypnotable/hypnotable_fx.h"
#include "shell/home/audio_systems.h"
#include "shell/kit/scene_parts.h"
#include "shell/scenes.h"

namespace Bopple::MiniGame::Hypnotable {
namespace {

}  // namespace

engine::AnimatorControllerPtr PendulumController() {
  engine::AnimationClip swing;
  swing.name = "Hy_Swing";
  swing.loop = true;
  const float half = kSwingSeconds * 0.5f;
  // The empty path means the animator's own object. It goes from -28 degrees to +28 at 3 seconds
  // and back to -28 at 6, so the loop joins without a jump.
  swing.Curve("", engine::AnimatedProperty::RotationZ, {{0.0f, -kSwingDegrees}, {half, kSwingDegrees}, {kSwingSeconds, -kSwingDegrees}},
              engine::CurveMode::Smooth);
  // The path uses the object names given in BuildHypnotableScene, so renaming Bob or Swirl there
  // would stop the face turning. A whole turn per swing brings the picture back to its starting
  // angle when the clip loops.
  swing.Curve("Bob/Swirl", engine::AnimatedProperty::RotationZ, {{0.0f, 0.0f}, {kSwingSeconds, -360.0f}});
  // There is no event at kSwingSeconds: the loop returns to 0, and another one there would double
  // the tick at that end.
  swing.AddEvent(0.0f, "PlaySound").AddEvent(half, "PlaySound");
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = "Pendulum";
  c->Parameter("SpeedHy_Swing", engine::AnimatorParameterType::Float, 1.0f)
      .State("Hy_Swing", std::make_shared<const engine::AnimationClip>(std::move(swing)), 1.0f, "SpeedHy_Swing");
  return c;
}

void BuildHypnotableScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  auto& art = HypnotableArt::Get();

  engine::GameObject* camObject = scene.CreateObject("HypnotableCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  // This is half the height, so 19.2 units are seen. On a 9:16 screen the corners lie about 11
  // units from the centre, within the backdrop's 12-unit half width however it is turned.
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = engine::Color::FromRGB(0x2A1B57);

  engine::GameObject* backdrop = &Tranquo::MiniGame::Kit::AddSprite(*scene.CreateObject("Backdrop"), art.Backdrop(), -10)->gameObject();
  SpinForever(backdrop->transform(), 40.0f);

  // The pendulum turns about its pivot; the disc hangs at the chain's end.
  engine::GameObject* pendulum = scene.CreateObject("Pendulum");
  pendulum->transform().SetPosition({0.0f, kPivotY, 0.0f});
  Tranquo::MiniGame::Kit::AddSprite(*engine.CreateObject("Chain", pendulum), art.Chain(), 1);
  engine::GameObject* bob = engine.CreateObject("Bob", pendulum);
  // Hanging straight down, the disc's centre is at y = 6.0 - 6.4 = -0.4, just below the middle of
  // the screen.
  bob->transform().SetLocalPosition({0.0f, -HypnotableArt::kArmLength, 0.0f});
  engine::GameObject* ripple = &Tranquo::MiniGame::Kit::AddSprite(*engine.CreateObject("Ripple", bob), art.Ripple(), 0)->gameObject();
  // Unseen until TapRipple::Play raises the alpha.
  ripple->GetComponent<engine::SpriteRenderer>()->color.a = 0.0f;
  auto* rippleFx = ripple->AddComponent<TapRipple>();
  Tranquo::MiniGame::Kit::AddSprite(*engine.CreateObject("Disc", bob), art.Disc(), 2);
  Tranquo::MiniGame::Kit::AddSprite(*engine.CreateObject("Swirl", bob), art.Swirl(), 3);
  // Placed outside the pendulum so that it does not turn with it; its order of 4 puts it over the
  // chain's end.
  Tranquo::MiniGame::Kit::AddSprite(*scene.CreateObject("PivotKnob"), art.Pivot(), 4)->transform().SetPosition({0.0f, kPivotY, 0.0f});

  auto* animator = pendulum->AddComponent<engine::Animator>();
  animator->SetController(PendulumController());
  auto* controller = pendulum->AddComponent<GameController>();
  controller->animator = animator;
  controller->clipPendulum = art.Tick();

  const Controls controls = BuildControls(engine);
  controller->tutorial = controls.tutorial;
  controller->handPointReload = controls.hand;
  engine::ui::Button* swing = controls.swing;
  engine::ui::Button* reload = controls.reload;

  // The buttons keep these listeners, so they hold weak handles and skip a component that has been
  // destroyed.
  engine::Weak<GameController> weak(controller);
  engine::Weak<TapRipple> weakRipple(rippleFx);
  swing->onClick.AddListener([weak, weakRipple] {
    if (auto* c = weak.get()) c->_OnSwing();
    if (auto* r = weakRipple.get()) r->Play();
  });
  reload->onClick.AddListener([weak] {
    Tranquo::UIFeedback();
    if (auto* c = weak.get()) c->_OnReload();
  });
}

void Register() { Tranquo::SceneRegistry::Add(kSceneName, BuildHypnotableScene); }

}  // namespace Bopple::MiniGame::Hypnotable
