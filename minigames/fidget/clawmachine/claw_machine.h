#pragma once
// The claw machine: a 3D arcade crane in a glass cabinet. An on-screen joystick steers the
// carriage (sideways along its rail, forward and back on its body), the cabinet's lever tilts
// with the joystick, the drop button bobs and sends the claw down to grab, and the turn button
// spins the prize drum while it is held. No score and no round: what the claw catches is up to
// the physics.
//
// Both axes are mirrored to suit the camera, which looks at the machine from its front: pushing
// the joystick right moves the sideways part toward negative local X, pushing it up gives the
// carriage a negative Z velocity.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/input/input.h"
#include "engine/joystick/virtual_joystick.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "toolkit/singleton.h"
#include "toolkit/touch_input.h"

namespace Tranquo::MiniGame::ClawMachine {

// Feeds the joystick area's touches to the joystick; only the finger that went down on it steers.
class TouchJoystickClawmachine : public QuorTools::Singleton<TouchJoystickClawmachine> {
 public:
  engine::joystick::VirtualJoystick touchJoystick;
  engine::Touch touch;  // the last touch read

  engine::joystick::VirtualJoystick& GetJoystick() { return touchJoystick; }
  // The tracker's record of the steering finger (a copy), none while no finger steers.
  const std::optional<::TouchData>& TouchData() const { return touchData_; }
  void SetTouchData(const std::optional<::TouchData>& data);

  // Bound to the joystick area: down, drag and up of the pad's own pointer (the finger that went
  // down on it, whichever touch it is).
  void _OnTouchDown(int pointerId);
  void _OnDrag(int pointerId);
  void _OnTouchUp();
  // The same with the touch given (what the bound forms read from the input).
  void OnTouchDown(const engine::Touch& t);
  void OnDrag(const engine::Touch& t);
  void OnTouchUp();

 protected:
  // A scene left with the finger still down takes its record along.
  void OnDestroy() override;

 private:
  std::optional<::TouchData> touchData_;
};

// The carriage: its body moves forward and back, its `horizontal` part slides sideways within
// the rail's range.
class Hanger : public engine::Component {
 public:
  static constexpr float kRange = 1.9f;  // the sideways part's local X stays within +-kRange

  float speed = 1.0f;
  engine::Weak<engine::Rigidbody> rb;
  engine::Weak<engine::GameObject> horizontal;
  glm::vec3 vertical2{0.0f};
  glm::vec3 horizontal2{0.0f};
  float x = 0.0f;
  glm::vec3 Direction{0.0f};

  // One frame of steering with the joystick's direction.
  void Steer(glm::vec2 d, float dt);

 protected:
  void Update() override;
};

// The cabinet's lever: tilts with the joystick while a finger is on the screen.
class LeverJoyStick : public engine::Component {
 public:
  glm::vec3 direction{0.0f};
  glm::vec2 _mouseDelta{0.0f};
  float rotationSpeed = 0.0f;  // not used

  // The lever's local Euler angles (degrees) for a joystick direction: its knob leans the way
  // the carriage goes, away from the player on a push up and to the player's right on a push
  // right.
  static glm::vec3 PoseFor(glm::vec2 d) { return {d.y * -30.0f, 0.0f, d.x * 30.0f}; }

 protected:
  void Update() override;
};

// The fingers: they close and open on command.
class Claw : public engine::Component {
 public:
  static constexpr float kTurnSeconds = 0.2f;
  static constexpr float kClosedAngle = -50.0f;

  engine::Weak<engine::GameObject> cable;
  std::vector<engine::Weak<engine::GameObject>> claw;

  void ClawDrop();     // close
  void ClawCDragUp();  // open

 private:
  void TurnFingers(float z);
  std::vector<engine::Tween> turns_;
};

// The drop button's cap: down and back up on a press. `onPress` is the scene's drop sequence.
class ButtonAnchor : public engine::Component, public engine::IPointerDownHandler {
 public:
  static constexpr float kMoveSeconds = 0.2f;

  engine::Weak<engine::GameObject> buttonAnchor;
  engine::Weak<engine::GameObject> posButtonUp, posButtonDown;
  engine::Ease ease = engine::Ease::OutQuad;
  std::vector<std::shared_ptr<engine::AudioClip>> clickClips;  // played in turn
  std::function<void()> onPress;

  void _OnClick();
  void OnPointerDown(engine::PointerEventData& data) override;

 private:
  engine::Sequence bob_;
  std::size_t click_ = 0;
};

// The turn button: while it is held, its part turns `speed` degrees a frame about X.
class ButtonRotateAnchor : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Weak<engine::GameObject> buttonRotAnchor;
  float speed = 3.0f;
  bool isRotion = false;
  std::shared_ptr<engine::AudioClip> clickClip;
  std::vector<std::shared_ptr<engine::AudioClip>> tickClips;  // the drum's ratchet, in turn

  void _OnDown();
  void _OnUp();
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 protected:
  void Update() override;

 private:
  float turned_ = 0.0f;
  std::size_t tick_ = 0;
};

// A camera component with no behaviour of its own.
class CameraRotaion : public engine::Component {};

}  // namespace Tranquo::MiniGame::ClawMachine
