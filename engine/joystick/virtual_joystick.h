#pragma once
// An on-screen virtual joystick fed raw touches (screen pixels, origin bottom-left, y up).
//
// The input is the touch's offset from the background's middle over the background's radius:
// each axis within -1..1 and the whole vector at most 1 long; shorter than the dead zone it is
// zero. Axis options keep one axis only; snapping turns an axis into -1, 0 or 1 (the stronger
// axis wins on a diagonal when both snap). The handle sits at input x radius x handle range
// from the middle.
//
// Entry points: OnTouchMoved (the input follows the touch, the background stays where it is),
// OnTouchEnded (input zero, handle back to the middle) and OnTouch, which runs a whole touch:
// it begins by moving the background to where the finger landed and showing it, and hides it
// again when the finger lifts.

#include <glm/vec2.hpp>

#include "engine/input/input.h"

namespace engine::joystick {

enum class AxisOptions { Both, Horizontal, Vertical };

class VirtualJoystick {
 public:
  float handleRange = 1.0f;
  float deadZone = 0.0f;  // 0..1 of the radius
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;
  bool snapY = false;
  float backgroundRadius = 100.0f;  // pixels

  glm::vec2 Direction() const { return input_; }
  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  glm::vec2 handleOffset() const { return input_ * backgroundRadius * handleRange; }

  glm::vec2 backgroundPosition() const { return background_; }
  void SetBackgroundPosition(glm::vec2 p) { background_ = p; }
  bool backgroundVisible() const { return visible_; }
  void SetBackgroundVisible(bool v) { visible_ = v; }

  void OnTouchMoved(glm::vec2 screenPosition);
  void OnTouchMoved(const Touch& touch) { OnTouchMoved(touch.position); }
  void OnTouchEnded();
  // Began: background to the touch, shown, input from there; Moved: OnTouchMoved; Ended and
  // Canceled: background hidden, OnTouchEnded; Stationary changes nothing.
  void OnTouch(const Touch& touch);
  bool held() const { return held_; }
  int fingerId() const { return fingerId_; }

 private:
  glm::vec2 input_{0.0f};
  glm::vec2 background_{0.0f};
  bool visible_ = false;
  bool held_ = false;
  int fingerId_ = -1;
};

}  // namespace engine::joystick
