// The virtual joystick: the direction for a finger's offset under each dead zone, axis option
// and snapping, and a whole touch placing, moving and hiding the background.

#include <gtest/gtest.h>

#include <ostream>

#include "engine/joystick/virtual_joystick.h"

namespace {

using namespace engine::joystick;
using engine::Touch;
using engine::TouchPhase;

// One table row. The offset is in radii, so a row does not depend on pixel size, and expected is
// the direction with y keeping the sign of the offset.
struct Case {
  const char* name;
  glm::vec2 offset;  // finger from the background's middle, in radii
  float deadZone;
  AxisOptions axes;
  bool snapX, snapY;
  glm::vec2 expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class JoystickDirection : public ::testing::TestWithParam<Case> {};

// Runs one row without a Began event: SetBackgroundPosition fixes the middle, and a single move
// sets the direction. Every option must be set before that move.
TEST_P(JoystickDirection, FollowsTheFingerOffset) {
  const Case& c = GetParam();
  VirtualJoystick stick;
  stick.backgroundRadius = 80.0f;
  // With a radius of 80, a range of 0.5 lets the handle travel 40 pixels at full direction, hence
  // the factor 40 below.
  stick.handleRange = 0.5f;
  stick.deadZone = c.deadZone;
  stick.axisOptions = c.axes;
  stick.snapX = c.snapX;
  stick.snapY = c.snapY;
  stick.SetBackgroundPosition({300.0f, 200.0f});
  // The offset becomes pixels here: HalfRight puts the finger at (340, 200), which must give a
  // direction of 0.5 and a handle offset of 20.
  stick.OnTouchMoved(glm::vec2(300.0f, 200.0f) + c.offset * 80.0f);
  EXPECT_NEAR(stick.Direction().x, c.expected.x, 1e-4f);
  EXPECT_NEAR(stick.Direction().y, c.expected.y, 1e-4f);
  EXPECT_NEAR(stick.handleOffset().x, c.expected.x * 40.0f, 1e-2f);
  EXPECT_NEAR(stick.handleOffset().y, c.expected.y * 40.0f, 1e-2f);
  stick.OnTouchEnded();
  EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
}

// Each component of a unit vector at 45 degrees. The offset (2, -2) is about 2.83 long, and
// clamping its length to 1 gives (kD, -kD).
const float kD = 0.70710678f;

// The dead zone tests the length: (0.15, 0.1) is about 0.18 long, under 0.2. Past it the value is
// not rescaled, so 0.25 stays 0.25. The axis option acts before the dead zone: with Horizontal,
// (0.1, 0.9) leaves only 0.1. When both axes snap, the stronger one wins and the other becomes
// zero. GoogleTest needs each name to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, JoystickDirection,
    ::testing::Values(Case{"Centre", {0, 0}, 0.0f, AxisOptions::Both, false, false, {0, 0}},
                      Case{"HalfRight", {0.5f, 0}, 0.0f, AxisOptions::Both, false, false, {0.5f, 0}},
                      Case{"FullUp", {0, 1}, 0.0f, AxisOptions::Both, false, false, {0, 1}},
                      Case{"BeyondTheRimIsClamped", {3, 0}, 0.0f, AxisOptions::Both, false, false, {1, 0}},
                      Case{"DiagonalBeyondTheRim", {2, -2}, 0.0f, AxisOptions::Both, false, false, {kD, -kD}},
                      Case{"InsideTheDeadZone", {0.15f, 0.1f}, 0.2f, AxisOptions::Both, false, false, {0, 0}},
                      Case{"JustOutsideTheDeadZone", {0.25f, 0}, 0.2f, AxisOptions::Both, false, false, {0.25f, 0}},
                      Case{"HorizontalOnly", {0.3f, 0.9f}, 0.0f, AxisOptions::Horizontal, false, false, {0.3f, 0}},
                      Case{"HorizontalOnlyDeadZone", {0.1f, 0.9f}, 0.2f, AxisOptions::Horizontal, false, false, {0, 0}},
                      Case{"VerticalOnly", {-0.9f, -0.4f}, 0.0f, AxisOptions::Vertical, false, false, {0, -0.4f}},
                      Case{"SnapX", {0.3f, 0.2f}, 0.0f, AxisOptions::Both, true, false, {1, 0.2f}},
                      Case{"SnapBothStrongerY", {0.3f, -0.6f}, 0.0f, AxisOptions::Both, true, true, {0, -1}},
                      Case{"SnapBothStrongerX", {-0.5f, 0.2f}, 0.0f, AxisOptions::Both, true, true, {-1, 0}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(JoystickTouch, TheBackgroundGoesWhereTheFingerLands) {
  VirtualJoystick stick;
  stick.backgroundRadius = 100.0f;
  EXPECT_FALSE(stick.backgroundVisible());
  Touch t;
  t.fingerId = 3;
  t.position = {120.0f, 340.0f};
  t.phase = TouchPhase::Began;
  stick.OnTouch(t);
  EXPECT_TRUE(stick.backgroundVisible());
  EXPECT_TRUE(stick.held());
  EXPECT_EQ(stick.fingerId(), 3);
  EXPECT_EQ(stick.backgroundPosition(), glm::vec2(120.0f, 340.0f));
  EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
  t.phase = TouchPhase::Moved;
  // The finger is 50 pixels right of where it landed, over a radius of 100, so Horizontal is 0.5.
  t.position = {170.0f, 340.0f};
  stick.OnTouch(t);
  EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-5f);
  EXPECT_EQ(stick.backgroundPosition(), glm::vec2(120.0f, 340.0f));  // stays put while dragging
  t.phase = TouchPhase::Stationary;
  // This position would give a Horizontal of 0 if it were read, so the unchanged 0.5 below shows
  // that a stationary touch leaves the direction alone.
  t.position = {120.0f, 500.0f};
  stick.OnTouch(t);
  EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-5f);
  t.phase = TouchPhase::Ended;
  stick.OnTouch(t);
  EXPECT_FALSE(stick.backgroundVisible());
  EXPECT_FALSE(stick.held());
  EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
  EXPECT_EQ(stick.handleOffset(), glm::vec2(0.0f));
}

}  // namespace
