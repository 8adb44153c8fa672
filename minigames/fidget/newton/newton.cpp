/*
 * Turns the finger into a pull on one ball and answers the swing with clicks and shadows.
 * NewTonControl::Update runs the grab: a press finds a collider, climbs to its Pendulum and ties
 * that to the drag body with a spring joint; while it is held, HeldAt places the drag body; the
 * release destroys the joint and leaves the ball to the physics. GrayBall reacts to collisions,
 * and ShowdownBall just reads the pendulum's rotation and the ball's position. The settings event
 * reaches the control and the balls separately.
 */
#include "minigames/fidget/newton/newton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_world.h"
#include "toolkit/static_variables.h"

namespace Tranquo::MiniGame::Newton {

// ---------------------------------------------------------------- Pendulum

glm::vec3 Pendulum::HeldAt(glm::vec3 hinge, glm::vec3 finger) {
  constexpr float kToRadians = 3.14159265f / 180.0f;
  const glm::vec3 d = finger - hinge;
  // The angle is measured from straight down, positive to the right, and the finger's distance
  // from the hinge drops out. With the hinge at (0, 0) and the finger at (3, -3) it is 45 degrees,
  // clamped to 24, so the ball is held near (3.13, -7.03).
  const float swing = std::clamp(std::atan2(d.x, -d.y), -kMaxSwing * kToRadians, kMaxSwing * kToRadians);
  return hinge + glm::vec3(kBallDrop * std::sin(swing), -kBallDrop * std::cos(swing), 0.0f);
}

void Pendulum::AddSpringjoin2D(engine::Rigidbody2D* body) {
  // The old joint must go first: springJoint2D remembers just the latest one, and an overwritten
  // one could no longer be destroyed from here.
  DestroySpringjoin2D();
  auto* joint = gameObject().AddComponent<engine::SpringJoint2D>();
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetAutoConfigureDistance(false);
  joint->SetConnectedBody(body);
  joint->SetConnectedAnchor({0.0f, 0.0f});
  // In the hinge's local space this is the ball's centre, so the pull acts on the ball and turns
  // the body round its hinge.
  joint->SetAnchor({0.0f, -kBallDrop});
  joint->SetDistance(0.2f);
  joint->SetDampingRatio(0.0f);
  joint->SetFrequency(0.0f);  // the stiffest: a rod
  springJoint2D = joint;
}

void Pendulum::DestroySpringjoin2D() {
  if (engine::SpringJoint2D* joint = springJoint2D.get()) engine::Destroy(joint);
  springJoint2D.reset();
}

// ---------------------------------------------------------------- GrayBall

engine::AudioSource* GrayBall::AudioSource() {
  if (!audioSource_) {
    audioSource_ = GetComponent<engine::AudioSource>();
    if (!audioSource_) {
      auto* source = gameObject().AddComponent<engine::AudioSource>();
      source->playOnAwake = false;
      audioSource_ = source;
    }
  }
  return audioSource_.get();
}

float GrayBall::Impact(const engine::Collision2D& collision) {
  const float otherMass = collision.otherRigidbody ? collision.otherRigidbody->mass() : 0.0f;
  // The sign counts: against a mass of 20, an x velocity of 5 gives 100 and clicks, while -5 gives
  // -100 and stays silent. A collider without a rigidbody counts as mass 0 and makes no click.
  return collision.relativeVelocity.x * otherMass;
}

void GrayBall::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (Impact(collision) < kClickThreshold || !QuorTools::StaticVariables::IsSoundOn()) return;
  if (engine::AudioSource* source = AudioSource(); source && clipCollision) source->PlayOneShot(clipCollision);
}

void GrayBall::OnEnable() {
  QuorTools::EventDispatcher::instance().AddListener(QuorTools::EventName::OnSettingPopupOpened,
                                                     QuorTools::EventHandler::Of(this, &GrayBall::OnSettingPopupOpened), 0);
}

void GrayBall::OnDisable() {
  QuorTools::EventDispatcher::instance().RemoveListener(QuorTools::EventName::OnSettingPopupOpened,
                                                        QuorTools::EventHandler::Of(this, &GrayBall::OnSettingPopupOpened));
}

void GrayBall::OnSettingPopupOpened(QuorTools::EventName, const std::any& payload) {
  // A payload that holds anything but a bool yields null here and leaves the mute as it was.
  const bool* open = std::any_cast<bool>(&payload);
  if (!open) return;
  if (engine::AudioSource* source = AudioSource()) source->mute = *open;
}

// ---------------------------------------------------------------- ShowdownBall

float ShowdownBall::SwingAngle(float zDegrees) {
  float a = std::fmod(zDegrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  // A swing of -24 degrees becomes 336 above and -24 again here, so both sides give 24.
  if (a > 320.0f) a -= 360.0f;
  return std::abs(a);
}

float ShowdownBall::Opacity(float start, float swingDegrees) {
  // The cap keeps the result from going below zero. A start of 0.5 at 24 degrees gives 0.5 * (1 -
  // 24 / 40) = 0.2.
  return start * (1.0f - std::min(swingDegrees, kFadeAngle) / kFadeAngle);
}

void ShowdownBall::Start() {
  color = engine::Color::White();
  for (std::size_t i = 0; i < shadowBall.size(); ++i) {
    // Read once, because Update overwrites the renderer's alpha; fading from the current value
    // would shrink it further every frame.
    if (engine::SpriteRenderer* r = shadowBall[i].get()) alphaStart[i] = r->color.a;
  }
}

void ShowdownBall::Update() {
  Pendulum* p = pendulum.get();
  if (!p) return;
  const float a = SwingAngle(glm::degrees(glm::eulerAngles(p->transform().rotation()).z));
  for (std::size_t i = 0; i < shadowBall.size(); ++i) {
    alpha = Opacity(alphaStart[i], a);
    if (engine::SpriteRenderer* r = shadowBall[i].get()) r->color = color.WithAlpha(alpha);
  }
  if (GrayBall* ball = grayBall.get()) {
    glm::vec3 at = transform().position();
    transform().SetPosition({ball->transform().position().x, at.y, 0.0f});
  }
}

// ---------------------------------------------------------------- NewTonControl

void NewTonControl::OnEnable() {
  QuorTools::EventDispatcher::instance().AddListener(
      QuorTools::EventName::OnSettingPopupOpened, QuorTools::EventHandler::Of(this, &NewTonControl::OnSettingPopupOpened), 0);
}

void NewTonControl::OnDisable() {
  QuorTools::EventDispatcher::instance().RemoveListener(
      QuorTools::EventName::OnSettingPopupOpened, QuorTools::EventHandler::Of(this, &NewTonControl::OnSettingPopupOpened));
}

void NewTonControl::OnSettingPopupOpened(QuorTools::EventName, const std::any& payload) {
  if (const bool* open = std::any_cast<bool>(&payload)) _isDrag = !*open;
}

glm::vec3 NewTonControl::ToWorld(glm::vec2 screen) const {
  engine::Camera* cam = myCamera.get();
  if (!cam) return {screen, 0.0f};
  glm::vec3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  p.z = 0.0f;
  return p;
}

void NewTonControl::Update() {
  if (!_isDrag) return;
  const bool touching = engine::Input::touchCount() > 0;
  if (touching) touch = engine::Input::GetTouch(0);
  if (engine::Input::GetMouseButtonDown(0) && touching) {
    worldPos = ToWorld(touch.position);
    auto& physics = engine::Engine::Get().GetModule<engine::Physics2DWorld>();
    // Straight down from the finger, as far as the scene goes; a finger on a ball is a hit too
    // (the physics' ray does not see a collider it starts in).
    hitDown = physics.Raycast({worldPos.x, worldPos.y}, {0.0f, -1.0f}, 1000.0f, ~0);
    engine::Collider2D* hit = physics.OverlapPoint({worldPos.x, worldPos.y}, ~0);
    if (!hit) hit = hitDown.collider;
    // A ball still held from before a pause is let go first, or it would hang on the drag body.
    if (Pendulum* held = pendulum.get()) held->DestroySpringjoin2D();
    pendulum.reset();
    // The collider sits on the ball, a child of the hinge that carries the Pendulum. A hit with no
    // Pendulum above it leaves the handle empty, and nothing is grabbed.
    if (hit) pendulum = hit->GetComponentInParent<Pendulum>();
    if (Pendulum* p = pendulum.get()) p->AddSpringjoin2D(dragBall.get());
  }
  // Tested after the press, so a press and release in one frame ends with no joint.
  if (engine::Input::GetMouseButtonUp(0)) {
    if (Pendulum* p = pendulum.get()) p->DestroySpringjoin2D();
    pendulum.reset();
  }
  if (touching && pendulum) {
    if (engine::Rigidbody2D* body = dragBall.get()) {
      // The ball follows the finger round its swing, never so far out that it leaves the screen.
      const glm::vec3 at = Pendulum::HeldAt(pendulum.get()->transform().position(), ToWorld(touch.position));
      body->transform().SetPosition(at);
      body->SetPosition({at.x, at.y});
    }
  }
}

}  // namespace Tranquo::MiniGame::Newton
