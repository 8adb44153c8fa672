/*
 * Turns touches into the machine's motion. The touch handlers feed one finger to the joystick held
 * by the TouchJoystickClawmachine singleton, and the carriage and the lever poll its direction in
 * their own updates. The two buttons answer pointer events directly: one bobs its cap and calls
 * the scene's callback, the other sets a flag that its update acts on. The claw turns its fingers
 * only when told to close or open.
 */
#include "minigames/fidget/clawmachine/claw_machine.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/shortcuts.h"
#include "shell/home/audio_systems.h"
#include "shell/kit/scene_parts.h"

namespace Tranquo::MiniGame::ClawMachine {
namespace {

// Looked up afresh on each call, since the joystick lives inside the singleton and the pointer
// dies with it. Callers treat null as a zero direction.
engine::joystick::VirtualJoystick* Joystick() {
  TouchJoystickClawmachine* feeder = TouchJoystickClawmachine::Instance();
  return feeder ? &feeder->GetJoystick() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- TouchJoystickClawmachine

void TouchJoystickClawmachine::SetTouchData(const std::optional<::TouchData>& data) {
  if (!data) engine::Log::Info("touchData null");
  touchData_ = data;
}

namespace {

// The touch of one finger, none when that finger is not down.
std::optional<engine::Touch> TouchOfFinger(int fingerId) {
  for (const engine::Touch& t : engine::Input::touches()) {
    if (t.fingerId == fingerId) return t;
  }
  return std::nullopt;
}

}  // namespace

void TouchJoystickClawmachine::_OnTouchDown(int pointerId) {
  if (const std::optional<engine::Touch> t = TouchOfFinger(pointerId)) OnTouchDown(*t);
}

void TouchJoystickClawmachine::_OnDrag(int pointerId) {
  if (const std::optional<engine::Touch> t = TouchOfFinger(pointerId)) OnDrag(*t);
}

void TouchJoystickClawmachine::_OnTouchUp() { OnTouchUp(); }

void TouchJoystickClawmachine::OnTouchDown(const engine::Touch& t) {
  touch = t;
  // The record must be added before it is read back. The copy kept below stays valid when the
  // tracker drops its own.
  Touchs::AddTouchData(t);
  const ::TouchData* record = Touchs::GetTouchData(t);
  SetTouchData(record ? std::optional<::TouchData>(*record) : std::nullopt);
  touchJoystick.OnTouchMoved(t);
}

void TouchJoystickClawmachine::OnDrag(const engine::Touch& t) {
  touch = t;
  if (!touchData_ || touchData_->touch.fingerId != t.fingerId) return;
  touchJoystick.OnTouchMoved(t);
}

void TouchJoystickClawmachine::OnTouchUp() {
  touchJoystick.OnTouchEnded();
  // The steering finger's record goes with it, so the tracker holds only fingers still down.
  if (touchData_) {
    Touchs::RemoveTouchData(touchData_->touch);
    touchData_.reset();
  }
}

void TouchJoystickClawmachine::OnDestroy() {
  if (touchData_) Touchs::RemoveTouchData(touchData_->touch);
  touchData_.reset();
  QuorTools::Singleton<TouchJoystickClawmachine>::OnDestroy();
}

// ---------------------------------------------------------------- Hanger

void Hanger::Steer(glm::vec2 d, float dt) {
  Direction = {d.x, d.y, 0.0f};
  horizontal2 = {-d.x, 0.0f, 0.0f};
  if (engine::GameObject* h = horizontal.get()) {
    glm::vec3 p = h->transform().localPosition();
    const float next = p.x + (-d.x) * speed * dt;
    x = next;
    // A step that would leave the range is dropped whole, not cut to fit: from 1.89 with d.x = -1,
    // speed 1 and dt 0.02, next is 1.91 and the part stays at 1.89. x still takes 1.91, the
    // position asked for.
    if (next >= -kRange && next <= kRange) {
      p += horizontal2 * speed * dt;
      h->transform().SetLocalPosition(p);
    }
  }
  vertical2.z = -d.y;
  // A velocity, so no dt: the physics applies it over time. A zero direction is what stops the
  // carriage, which is why Update steers even without a joystick.
  if (engine::Rigidbody* body = rb.get()) body->SetVelocity(speed * glm::vec3(vertical2.x, vertical2.y, -d.y));
}

void Hanger::Update() {
  engine::joystick::VirtualJoystick* stick = Joystick();
  Steer(stick ? stick->Direction() : glm::vec2(0.0f), engine::Time::deltaTime());
}

// ---------------------------------------------------------------- LeverJoyStick

void LeverJoyStick::Update() {
  // Without a touch the last pose stays. Otherwise a direction of (1, 0) gives the angles (0, 0,
  // 30), and (0, 1) gives (-30, 0, 0).
  if (engine::Input::touchCount() == 0) return;
  engine::joystick::VirtualJoystick* stick = Joystick();
  const glm::vec2 d = stick ? stick->Direction() : glm::vec2(0.0f);
  direction = {d.x, d.y, 0.0f};
  transform().SetLocalEulerAngles(PoseFor(d));
}

// ---------------------------------------------------------------- Claw

void Claw::TurnFingers(float z) {
  // Turns still running from the previous command would pull the same fingers toward another
  // angle.
  for (engine::Tween& t : turns_) t.Kill();
  turns_.clear();
  for (const engine::Weak<engine::GameObject>& finger : claw) {
    engine::GameObject* f = finger.get();
    if (!f) continue;
    const float worldY = f->transform().eulerAngles().y;
    turns_.push_back(engine::DOLocalRotate(f->transform(), {0.0f, worldY, z}, kTurnSeconds));
  }
}

void Claw::ClawDrop() { TurnFingers(kClosedAngle); }

void Claw::ClawCDragUp() { TurnFingers(0.0f); }

// ---------------------------------------------------------------- ButtonAnchor

void ButtonAnchor::_OnClick() {
  engine::GameObject* cap = buttonAnchor.get();
  engine::GameObject* down = posButtonDown.get();
  engine::GameObject* up = posButtonUp.get();
  if (!cap || !down || !up) return;
  // A press during a bob starts over from wherever the cap is. The targets are local positions, so
  // the cap and both markers need the same parent space.
  bob_.Kill();
  bob_ = engine::Tweens::Sequence();
  bob_.Append(engine::DOLocalMove(cap->transform(), down->transform().localPosition(), kMoveSeconds).SetEase(ease));
  bob_.Append(engine::DOLocalMove(cap->transform(), up->transform().localPosition(), kMoveSeconds).SetEase(ease));
}

void ButtonAnchor::OnPointerDown(engine::PointerEventData&) {
  _OnClick();
  // The index wraps, so three clips play as 0, 1, 2, 0; the empty test also keeps the modulo from
  // dividing by zero.
  Kit::TouchFeedback(clickClips.empty() ? nullptr : clickClips[click_++ % clickClips.size()]);
  if (onPress) onPress();
}

// ---------------------------------------------------------------- ButtonRotateAnchor

void ButtonRotateAnchor::_OnDown() {
  engine::Log::Info("_OnDown");
  isRotion = true;
}

void ButtonRotateAnchor::_OnUp() {
  engine::Log::Info("_OnUp");
  isRotion = false;
}

void ButtonRotateAnchor::OnPointerDown(engine::PointerEventData&) {
  _OnDown();
  Kit::TouchFeedback(clickClip);
}

void ButtonRotateAnchor::OnPointerUp(engine::PointerEventData&) { _OnUp(); }

void ButtonRotateAnchor::Update() {
  if (!isRotion) return;
  engine::GameObject* part = buttonRotAnchor.get();
  if (!part) return;
  const glm::quat step = glm::angleAxis(glm::radians(speed), glm::vec3(1.0f, 0.0f, 0.0f));
  part->transform().SetLocalRotation(step * part->transform().localRotation());
  // The absolute value lets a negative speed tick too. At 3 degrees a frame every tenth frame
  // ticks; subtracting 30 rather than clearing carries the rest over, so 35 leaves 5.
  turned_ += std::abs(speed);
  if (turned_ >= 30.0f) {
    turned_ -= 30.0f;
    if (!tickClips.empty()) {
      if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(tickClips[tick_++ % tickClips.size()]);
    }
  }
}

}  // namespace Tranquo::MiniGame::ClawMachine
