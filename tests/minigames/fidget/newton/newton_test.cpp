// Newton's cradle on the real 2D physics: grabbing a ball with a finger (on the ball or above
// it), letting it swing into the row, which knocks click, the settings popup's pause, and the
// shadows fading with the swing.

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics2d/joint2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "minigames/fidget/newton/newton.h"
#include "minigames/fidget/newton/newton_scene.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace nt = Tranquo::MiniGame::Newton;

TEST(NewtonShadowTest, FadesWithTheSwingOnEitherSide) {
  struct Case {
    float z;        // the pendulum's rotation as the transform reads it
    float swing;    // degrees the shadow reads
    float opacity;  // of a shadow that starts at 0.8
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0.8f},    {10.0f, 10.0f, 0.6f},  {20.0f, 20.0f, 0.4f},   {40.0f, 40.0f, 0.0f},
      {75.0f, 75.0f, 0.0f},  {350.0f, 10.0f, 0.6f}, {330.0f, 30.0f, 0.2f},  {321.0f, 39.0f, 0.02f},
      {320.0f, 320.0f, 0.0f}, {-10.0f, 10.0f, 0.6f}, {370.0f, 10.0f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("z " + std::to_string(c.z));
    const float swing = nt::ShowdownBall::SwingAngle(c.z);
    EXPECT_NEAR(swing, c.swing, 1e-3f);
    EXPECT_NEAR(nt::ShowdownBall::Opacity(0.8f, swing), c.opacity, 1e-4f);
  }
}

class NewtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.scenes().Register(nt::kSceneName, nt::BuildNewtonScene);
    e.scenes().LoadScene(nt::kSceneName);
    Frame(3);
    control = nt::NewTonControl::Instance();
    ASSERT_NE(control, nullptr);
    camera = control->myCamera.get();
    ASSERT_NE(camera, nullptr);
  }
  void TearDown() override { QuorTools::EventDispatcher::instance().RemoveAllListeners(); }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  engine::GameObject* Ball(int i) { return e.Find("Ball_" + std::to_string(i)); }
  engine::Rigidbody2D* Hinge(int i) {
    return e.Find("Pendulum_" + std::to_string(i))->GetComponent<engine::Rigidbody2D>();
  }
  glm::vec2 ScreenOf(glm::vec3 world) const {
    glm::vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  glm::vec2 BallOnScreen(int i) { return ScreenOf(Ball(i)->transform().position()); }
  // Swings a ball out by `degrees` (positive: to the right) and lets it go from rest.
  void Release(int i, float degrees) {
    engine::Rigidbody2D* body = Hinge(i);
    body->SetRotation(degrees);
    body->SetAngularVelocity(0.0f);
  }
  int Clicks() { return e.GetModule<engine::Audio>().playCount(); }
  static void SettingsPopup(bool open) {
    QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnSettingPopupOpened, std::any(open));
  }

  engine::Engine e;
  nt::NewTonControl* control = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(NewtonTest, AFingerOnABallOrAboveItGrabsItAndLettingGoSwingsItIntoTheRow) {
  struct Case {
    const char* where;
    glm::vec2 offset;  // from the ball's centre on the screen
  };
  const Case cases[] = {{"on the ball", {10.0f, -20.0f}}, {"on its string, above it", {0.0f, 420.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const glm::vec2 start = BallOnScreen(0) + c.offset;
    const float restX = Ball(4)->transform().position().x;
    engine::Input::InjectFingerDown(0, start);
    Frame(2);
    ASSERT_TRUE(control->pendulum);
    EXPECT_EQ(control->pendulum->gameObject().name(), "Pendulum_0");
    EXPECT_TRUE(control->pendulum->springJoint2D);
    // Pull it out to the left and up, hold it there a moment.
    for (int k = 1; k <= 20; ++k) {
      engine::Input::InjectFingerMove(0, start + glm::vec2(-12.0f * k, 6.0f * k));
      Frame();
    }
    Frame(20);
    EXPECT_LT(Ball(0)->transform().position().x, Ball(1)->transform().position().x - 2.0f);
    engine::Input::InjectFingerUp(0, start + glm::vec2(-240.0f, 120.0f));
    Frame(2);
    EXPECT_FALSE(control->pendulum);
    EXPECT_EQ(Hinge(0)->GetComponent<engine::SpringJoint2D>(), nullptr);
    // The knock travels through: the far ball flies out to the right.
    float farthest = restX;
    for (int k = 0; k < 90; ++k) {
      Frame();
      farthest = std::max(farthest, Ball(4)->transform().position().x);
    }
    EXPECT_GT(farthest, restX + 1.0f);
    // Let the row settle before the next case.
    for (int b = 0; b < nt::kBallCount; ++b) Release(b, 0.0f);
    Frame(10);
  }
}

TEST_F(NewtonTest, APressAboveEmptySpaceGrabsNothing) {
  const glm::vec2 beside = ScreenOf({nt::kBallPitch * 3.2f, 0.0f, 0.0f});
  engine::Input::InjectFingerDown(0, beside);
  Frame(2);
  EXPECT_FALSE(control->pendulum);
  engine::Input::InjectFingerUp(0, beside);
  Frame(2);
  EXPECT_FALSE(control->pendulum);
}

TEST_F(NewtonTest, HardKnocksClickAndGentleOnesDoNot) {
  struct Case {
    float degrees;
    bool soundOn;
    bool clicks;
  };
  const Case cases[] = {{6.0f, true, false}, {30.0f, true, true}, {30.0f, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.degrees) + (c.soundOn ? " sound on" : " sound off"));
    QuorTools::StaticVariables::SetIsSoundOn(c.soundOn);
    for (int b = 0; b < nt::kBallCount; ++b) Release(b, 0.0f);
    Frame(30);
    const int before = Clicks();
    Release(0, -c.degrees);  // out to the left
    Frame(60);
    if (c.clicks) {
      EXPECT_GE(Clicks(), before + 1);
      EXPECT_EQ(e.GetModule<engine::Audio>().lastClipName().rfind("NewtonClack", 0), 0u);
    } else {
      EXPECT_EQ(Clicks(), before);
    }
  }
}

TEST_F(NewtonTest, KnockStrengthReadsTheSignedSidewaysSpeedTimesTheOtherMass) {
  engine::Rigidbody2D* other = Hinge(1);
  struct Case {
    float vx;
    bool clicks;
  };
  // Each ball weighs 15: 6.6 across is the threshold of 99.
  const Case cases[] = {{6.6f, true}, {6.55f, false}, {12.0f, true}, {-12.0f, false}, {0.0f, false}};
  for (const Case& c : cases) {
    engine::Collision2D hit;
    hit.otherRigidbody = other;
    hit.relativeVelocity = {c.vx, 5.0f};
    EXPECT_EQ(nt::GrayBall::Impact(hit) >= nt::GrayBall::kClickThreshold, c.clicks) << c.vx;
  }
}

TEST_F(NewtonTest, TheSettingsPopupStopsGrabbingAndMutesTheBalls) {
  auto* source = Ball(2)->GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  SettingsPopup(true);
  EXPECT_TRUE(source->mute);
  const glm::vec2 on = BallOnScreen(0);
  engine::Input::InjectFingerDown(0, on);
  Frame(2);
  EXPECT_FALSE(control->pendulum);
  engine::Input::InjectFingerUp(0, on);
  Frame(2);
  SettingsPopup(false);
  EXPECT_FALSE(source->mute);

  // A ball held when the popup opens stays on the drag body until a release after it closes.
  engine::Input::InjectFingerDown(0, on);
  Frame(2);
  ASSERT_TRUE(control->pendulum);
  SettingsPopup(true);
  engine::Input::InjectFingerUp(0, on);
  Frame(3);
  EXPECT_TRUE(control->pendulum);
  EXPECT_TRUE(control->pendulum->springJoint2D);
  SettingsPopup(false);
  // The next press lands on empty space: the ball it still held is let go, not left stuck.
  nt::Pendulum* held = control->pendulum.get();
  const glm::vec2 beside = ScreenOf({nt::kBallPitch * 3.2f, 0.0f, 0.0f});
  engine::Input::InjectFingerDown(0, beside);
  Frame(2);
  engine::Input::InjectFingerUp(0, beside);
  Frame(2);
  EXPECT_FALSE(control->pendulum);
  EXPECT_EQ(held->GetComponent<engine::SpringJoint2D>(), nullptr);
}

}  // namespace
