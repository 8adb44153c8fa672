/*
 * Builds the cradle's scene in code and registers the builder under the scene's name. The camera
 * comes first, because the width it must show also sets the scale of the wall and the desk; then
 * come the frame, the finger control with its drag body, and one hinge, string, ball and shadow
 * per place in the row. The builder wires the handles that the components in newton.cpp read each
 * frame. The hint hand runs beside them and watches the control's grabbed pendulum.
 */
#include "minigames/fidget/newton/newton_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joint2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/fidget/newton/newton.h"
#include "minigames/fidget/newton/newton_art.h"
#include "shell/kit/hint_hand.h"
#include "shell/kit/scene_parts.h"
#include "shell/play_area.h"
#include "shell/scenes.h"

namespace Tranquo::MiniGame::Newton {
namespace {

constexpr float kContentTop = 5.0f;      // the top rod
constexpr float kContentBottom = -5.8f;  // the base's foot

// The hand that shows what to do: it pulls the end ball out and lets go, until the first grab.
class GrabHint : public engine::Component {
 public:
  engine::Weak<engine::SpriteRenderer> hand;
  glm::vec3 rest{0.0f};

 protected:
  void Update() override {
    engine::SpriteRenderer* r = hand.get();
    if (!r) return;
    NewTonControl* control = NewTonControl::Instance();
    if (control && control->pendulum) {
      // This hides the child that carries the picture, not this component's own object. Nothing
      // here switches it on again, so the hint stays away after the first grab.
      r->gameObject().SetActive(false);
      return;
    }
    t_ += engine::Time::deltaTime();
    // Two seconds a stroke: press on the ball, pull out to the left, lift off.
    const float phase = std::fmod(t_, 2.0f) / 2.0f;
    // A quarter sine that starts fast and eases to 1 at phase 0.7, then holds. At 0.7 seconds the
    // phase is 0.35 and pull about 0.71, which puts the hand 1.56 left of rest and 0.45 above it.
    const float pull = phase < 0.7f ? std::sin(phase / 0.7f * 1.5707963f) : 1.0f;
    // Fades in over the first 0.2 seconds and out over the last 0.4, so the hand is invisible when
    // the phase wraps and it jumps back to the ball.
    const float fade = phase < 0.1f ? phase / 0.1f : (phase > 0.8f ? std::max(0.0f, (1.0f - phase) / 0.2f) : 1.0f);
    r->transform().SetPosition(rest + glm::vec3(-2.2f * pull, 0.9f * pull * pull, 0.0f));
    r->color = engine::Color::White().WithAlpha(0.9f * fade);
  }

 private:
  float t_ = 0.0f;
};

// Chrome mirrors the room, not the string: the ball's picture keeps upright while it swings.
class KeepUpright : public engine::Component {
 protected:
  // Sets the world rotation, which cancels the turn inherited from the hinge while the position
  // still follows the ball. It runs late so that turns made in Update are already in.
  void LateUpdate() override { transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }
};

}  // namespace

void BuildNewtonScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  NewtonArt& art = NewtonArt::Get();

  engine::GameObject* camObject = scene.CreateObject("NewtonCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = engine::Color::FromRGB(0xB9B2D9);
  auto* view = camObject->AddComponent<CentreInPlayArea>();
  view->camera = cam;
  view->contentTop = kContentTop;
  view->contentBottom = kContentBottom;
  // Wide enough for an end ball at the top of its swing.
  view->contentHalfWidth = kBallPitch * (kBallCount - 1) * 0.5f +
                           Pendulum::kBallDrop * std::sin(Pendulum::kMaxSwing * 3.14159265f / 180.0f) + kBallRadius + 0.4f;
  // The wall and the desk, painted for the built view, grow with the wider one.
  const float wider = std::max(1.0f, view->contentHalfWidth / (cam->orthographicSize * engine::Screen::kReferenceWidth /
                                                                 engine::Screen::kReferenceHeight));
  // The wall travels with the camera; the desk and the cradle stay put.
  engine::GameObject* wall = engine.CreateObject("Wall", camObject);
  // The camera stands at z -10, so this puts the wall at z 0.
  wall->transform().SetLocalPosition({0.0f, 0.0f, 10.0f});
  // At scale 1 the backdrop is 480 pixels at 25 a unit, 19.2 units high, which is exactly twice
  // the orthographic size set above.
  wall->transform().SetLocalScale({wider, wider, 1.0f});
  Kit::AddSprite(*wall, art.Backdrop(), -20);

  engine::GameObject* desk = scene.CreateObject("Desk");
  desk->transform().SetPosition({0.0f, -3.6f, 0.0f});
  desk->transform().SetLocalScale({wider, 1.0f, 1.0f});
  Kit::AddSprite(*desk, art.Desk(), -19);

  // The frame: two posts, the top rod, the base.
  for (float x : {-4.75f, 4.75f}) {
    engine::GameObject* post = scene.CreateObject(x < 0 ? "PostLeft" : "PostRight");
    // A post 9.6 long centred at 0.2 runs from -4.6 to 5.0: its top meets kContentTop, and its
    // foot ends behind the base, which has the higher sorting order.
    post->transform().SetPosition({x, 0.2f, 0.0f});
    Kit::AddSprite(*post, art.Post(9.6f), 2);
  }
  engine::GameObject* rod = scene.CreateObject("TopRod");
  rod->transform().SetPosition({0.0f, kPivotY + 0.2f, 0.0f});
  // Half of 9.8 is 4.9, the outer edge of a post 0.3 wide standing at 4.75, so the rod ends flush
  // with the posts.
  Kit::AddSprite(*rod, art.Rod(9.8f), 3);
  engine::GameObject* base = scene.CreateObject("Base");
  base->transform().SetPosition({0.0f, -5.1f, 0.0f});
  Kit::AddSprite(*base, art.Base(), 4);

  engine::GameObject* controlObject = scene.CreateObject("NewTonControl");
  auto* control = controlObject->AddComponent<NewTonControl>();
  control->myCamera = cam;
  engine::GameObject* drag = scene.CreateObject("DragBall");
  auto* dragBody = drag->AddComponent<engine::Rigidbody2D>();
  // Kinematic, so neither gravity nor the spring's pull moves it; it stays where NewTonControl
  // puts it.
  dragBody->SetBodyType(engine::RigidbodyType2D::Kinematic);
  control->dragBall = dragBody;

  const auto clacks = art.Clacks();
  const float left = -kBallPitch * (kBallCount - 1) * 0.5f;
  for (int i = 0; i < kBallCount; ++i) {
    const float x = left + kBallPitch * static_cast<float>(i);
    const std::string n = std::to_string(i);
    engine::GameObject* hinge = scene.CreateObject("Pendulum_" + n);
    hinge->transform().SetPosition({x, kPivotY, 0.0f});
    auto* body = hinge->AddComponent<engine::Rigidbody2D>();
    body->SetUseAutoMass(false);
    // GrayBall::Impact multiplies by this mass, so changing it also changes how fast a knock must
    // be to click.
    body->SetMass(kBallMass);
    body->SetGravityScale(kGravityScale);
    body->SetAngularDrag(0.04f);
    // Continuous collision checks keep a fast ball from passing through its neighbour between two
    // steps.
    body->SetBullet(true);
    auto* pendulum = hinge->AddComponent<Pendulum>();
    auto* joint = hinge->AddComponent<engine::HingeJoint2D>();
    joint->SetAnchor({0.0f, 0.0f});
    joint->SetUseLimits(true);
    // The same limit HeldAt clamps to. If the two differed, the drag body could pull a ball
    // against its hinge's stop.
    joint->SetLimits({-Pendulum::kMaxSwing, Pendulum::kMaxSwing});

    engine::GameObject* string = engine.CreateObject("String_" + n, hinge);
    string->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // The sprite is one unit long with its pivot at the top, so the scale is the length: from the
    // hinge to 0.05 inside the ball, which is drawn over the end.
    string->transform().SetLocalScale({1.0f, Pendulum::kBallDrop - kBallRadius + 0.05f, 1.0f});
    Kit::AddSprite(*string, art.String(), 5);

    engine::GameObject* ballObject = engine.CreateObject("Ball_" + n, hinge);
    ballObject->transform().SetLocalPosition({0.0f, -Pendulum::kBallDrop, 0.0f});
    auto* collider = ballObject->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(kBallRadius);
    collider->SetSharedMaterial(engine::PhysicsMaterial2D{0.0f, 1.0f});
    engine::GameObject* look = engine.CreateObject("Look", ballObject);
    look->AddComponent<KeepUpright>();
    Kit::AddSprite(*look, art.Ball(), 6);
    auto* ball = ballObject->AddComponent<GrayBall>();
    ball->clipCollision = clacks[static_cast<std::size_t>(i) % clacks.size()];
    // Called for its side effect: the audio source is made now instead of at the first knock.
    ball->AudioSource();

    engine::GameObject* shadow = scene.CreateObject("Shadow_" + n);
    shadow->transform().SetPosition({x, -4.47f, 0.0f});
    auto* shadowBall = shadow->AddComponent<ShowdownBall>();
    shadowBall->grayBall = ball;
    shadowBall->pendulum = pendulum;
    engine::GameObject* wide = engine.CreateObject("ShadowWide", shadow);
    auto* wideSprite = Kit::AddSprite(*wide, art.ShadowWide(), 4);
    // ShowdownBall::Start takes this alpha, and the core's below, as the opacity at rest. A value
    // set after that is overwritten by its Update.
    wideSprite->color = engine::Color::White().WithAlpha(0.3f);
    engine::GameObject* core = engine.CreateObject("ShadowCore", shadow);
    auto* coreSprite = Kit::AddSprite(*core, art.ShadowCore(), 4);
    coreSprite->color = engine::Color::White().WithAlpha(0.5f);
    shadowBall->shadowBall = {wideSprite, coreSprite};
  }

  engine::GameObject* hint = scene.CreateObject("GrabHint");
  auto* grabHint = hint->AddComponent<GrabHint>();
  engine::GameObject* hand = engine.CreateObject("Hand", hint);
  grabHint->rest = {left, kPivotY - Pendulum::kBallDrop - 0.1f, 0.0f};
  hand->transform().SetPosition(grabHint->rest);
  grabHint->hand = Kit::AddSprite(*hand, HintHandSprite(), 20);
}

void Register() { SceneRegistry::Add(kSceneName, BuildNewtonScene); }

}  // namespace Tranquo::MiniGame::Newton
