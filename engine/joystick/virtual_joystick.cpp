#include "engine/joystick/virtual_joystick.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::joystick {

namespace {
float Snap(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }
}  // namespace

void VirtualJoystick::OnTouchMoved(glm::vec2 screenPosition) {
  float radius = std::max(backgroundRadius, 1e-3f);
  glm::vec2 v = (screenPosition - background_) / radius;
  if (axisOptions == AxisOptions::Horizontal) v.y = 0.0f;
  if (axisOptions == AxisOptions::Vertical) v.x = 0.0f;
  float len = glm::length(v);
  if (len <= deadZone || len == 0.0f) {
    input_ = glm::vec2(0.0f);
    return;
  }
  if (len > 1.0f) v /= len;
  if (snapX && snapY) {
    // A diagonal goes to the stronger axis.
    if (std::abs(v.x) >= std::abs(v.y)) {
      v = {Snap(v.x), 0.0f};
    } else {
      v = {0.0f, Snap(v.y)};
    }
  } else if (snapX) {
    v.x = Snap(v.x);
  } else if (snapY) {
    v.y = Snap(v.y);
  }
  input_ = v;
}

void VirtualJoystick::OnTouchEnded() {
  input_ = glm::vec2(0.0f);
  held_ = false;
  fingerId_ = -1;
}

void VirtualJoystick::OnTouch(const Touch& touch) {
  switch (touch.phase) {
    case TouchPhase::Began:
      background_ = touch.position;
      visible_ = true;
      held_ = true;
      fingerId_ = touch.fingerId;
      OnTouchMoved(touch.position);
      break;
    case TouchPhase::Moved:
      OnTouchMoved(touch.position);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      visible_ = false;
      OnTouchEnded();
      break;
    case TouchPhase::Stationary:
      break;
  }
}

}  // namespace engine::joystick
