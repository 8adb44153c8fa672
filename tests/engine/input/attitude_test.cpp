// Device attitude for tilt games: the mouse as a tilt when asked, the gyroscope's turning, and
// the pull back to the measured gravity.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace {

using engine::Engine;
using engine::Input;

class AttitudeTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  Engine e;
};

TEST_F(AttitudeTest, MouseTiltsOnlyWhenEnabledTable) {
  struct Case {
    bool enabled;
    glm::vec2 pointer;  // screen pixels of the 1080x1920 screen
    glm::vec2 tilt;
  };
  const Case cases[] = {
      {false, {1080, 960}, {0, 0}},
      {true, {540, 960}, {0, 0}},     // centre: level
      {true, {1080, 960}, {1, 0}},    // right edge: full right
      {true, {540, 1440}, {0, 0.5f}}, // a quarter screen up: half
      {true, {0, 0}, {-0.7071f, -0.7071f}},  // a corner: full tilt, not more
  };
  for (const Case& c : cases) {
    Engine local;
    Input::SetMouseTiltEnabled(c.enabled);
    EXPECT_EQ(Input::mouseTiltEnabled(), c.enabled);
    Input::InjectFingerDown(0, c.pointer);
    for (int i = 0; i < 120; ++i) local.Tick(1.0f / 60.0f);
    EXPECT_NEAR(Input::tilt().x, c.tilt.x, 2e-3f) << c.enabled << " " << c.pointer.x << "," << c.pointer.y;
    EXPECT_NEAR(Input::tilt().y, c.tilt.y, 2e-3f) << c.enabled << " " << c.pointer.x << "," << c.pointer.y;
  }
}

TEST_F(AttitudeTest, GyroscopeTurnsTheAttitudeAndGravityStraightensTheTilt) {
  Frames(1);
  EXPECT_FALSE(Input::hasGyroscope());
  // Half a second turning at 1 rad/s about the screen's normal (lying flat: about gravity).
  Input::InjectRotationRate({0, 0, 1});
  Frames(30);
  EXPECT_TRUE(Input::hasGyroscope());
  EXPECT_EQ(Input::rotationRate(), glm::vec3(0, 0, 1));
  EXPECT_NEAR(glm::angle(Input::attitude()), 0.5f, 0.02f);
  // Turning about gravity keeps gravity where it is.
  glm::vec3 down = Input::attitude() * glm::vec3(0, 0, -1);
  EXPECT_NEAR(down.z, -1.0f, 1e-3f);

  // A quick tilt the accelerometer does not confirm (it still reads flat) ...
  Input::InjectRotationRate({1, 0, 0});
  Frames(15);
  Input::InjectRotationRate({0, 0, 0});
  Frames(1);
  down = Input::attitude() * glm::vec3(0, 0, -1);
  EXPECT_LT(down.z, -0.8f);
  EXPECT_GT(down.z, -0.99f);
  // ... fades back to the measured gravity, while the turn about gravity stays.
  Frames(300);
  down = Input::attitude() * glm::vec3(0, 0, -1);
  EXPECT_NEAR(down.z, -1.0f, 1e-3f);
  EXPECT_NEAR(glm::angle(Input::attitude()), 0.5f, 0.05f);
}

TEST_F(AttitudeTest, WithoutAGyroscopeTheRateFollowsTheTilt) {
  Frames(1);
  Input::InjectKeyDown(engine::KeyCode::RightArrow);
  Frames(3);
  // Tilting right turns the device about its y axis.
  EXPECT_GT(std::abs(Input::rotationRate().y), 0.5f);
  EXPECT_NEAR(Input::rotationRate().z, 0.0f, 1e-3f);
  Frames(120);
  EXPECT_LT(glm::length(Input::rotationRate()), 0.01f);
}

}  // namespace
