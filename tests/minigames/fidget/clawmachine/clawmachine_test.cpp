// The claw machine: steering through the joystick pad (mirrored axes, the rail's limits), the
// finger that owns the joystick, the lever, the drop and turn buttons and the claw's fingers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/clawmachine/claw_machine.h"
#include "minigames/fidget/clawmachine/claw_machine_scene.h"
#include "shell/home/audio_systems.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"
#include "toolkit/touch_input.h"

namespace {

namespace cm = Tranquo::MiniGame::ClawMachine;

constexpr float kDt = 1.0f / 60.0f;

class ClawMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Touchs::touchDatas.clear();
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    engine::GameObject* shell = e.CreateObject("Shell");
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    engine::DontDestroyOnLoad(shell);
    e.scenes().Register(cm::kSceneName, cm::BuildClawMachineScene);
    e.scenes().LoadScene(cm::kSceneName);
    Frame(5);
    feeder = cm::TouchJoystickClawmachine::Instance();
    hanger = e.Find("Hanger")->GetComponent<cm::Hanger>();
    trolley = e.Find("Trolley");
  }
  void TearDown() override {
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Touchs::touchDatas.clear();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(kDt);
  }
  glm::vec2 PadCentre() {
    const engine::Rect r = e.Find("JoystickPad")->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  float PadRadius() { return e.Find("JoystickPad")->GetComponent<engine::ui::RectTransform>()->ScreenRect().width * 0.5f; }
  // A finger down on the pad's middle, pushed toward `dir` (each axis -1..1) and held there.
  void Push(glm::vec2 dir, int finger = 1) {
    engine::Input::InjectFingerDown(finger, PadCentre());
    Frame(2);
    engine::Input::InjectFingerMove(finger, PadCentre() + dir * PadRadius() * 0.5f);
    Frame(1);
    engine::Input::InjectFingerMove(finger, PadCentre() + dir * PadRadius());
    Frame(2);
  }
  void Lift(int finger = 1) {
    engine::Input::InjectFingerUp(finger, PadCentre());
    Frame(2);
  }
  static engine::Touch TouchOf(int finger, glm::vec2 at, engine::TouchPhase phase) {
    engine::Touch t;
    t.fingerId = finger;
    t.position = at;
    t.phase = phase;
    return t;
  }

  engine::Engine e;
  cm::TouchJoystickClawmachine* feeder = nullptr;
  cm::Hanger* hanger = nullptr;
  engine::GameObject* trolley = nullptr;
};

// Pushing right slides the trolley toward -X and pushing up sends the carriage toward -Z: both
// axes mirrored for the camera in front of the machine.
TEST_F(ClawMachineTest, BothAxesAreMirroredForTheCamera) {
  struct Case {
    const char* name;
    glm::vec2 push;
    float xSign;  // of the trolley's sideways travel
    float zSign;  // of the carriage's velocity
  };
  const Case cases[] = {{"right", {1, 0}, -1, 0}, {"left", {-1, 0}, 1, 0}, {"up", {0, 1}, 0, -1}, {"down", {0, -1}, 0, 1}};
  for (const Case& c : cases) {
    trolley->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    const float x0 = trolley->transform().localPosition().x;
    const float z0 = hanger->transform().position().z;
    Push(c.push);
    const glm::vec2 d = feeder->GetJoystick().Direction();
    EXPECT_NEAR(d.x, c.push.x, 0.05f) << c.name;
    EXPECT_NEAR(d.y, c.push.y, 0.05f) << c.name;
    Frame(10);
    const float dx = trolley->transform().localPosition().x - x0;
    const float vz = hanger->rb->velocity().z;
    if (c.xSign == 0) {
      EXPECT_NEAR(dx, 0.0f, 1e-4f) << c.name;
    } else {
      EXPECT_GT(dx * c.xSign, 0.1f) << c.name;
    }
    if (c.zSign == 0) {
      EXPECT_NEAR(vz, 0.0f, 1e-3f) << c.name;
    } else {
      EXPECT_NEAR(vz, c.zSign * hanger->speed, 0.1f) << c.name;
      EXPECT_GT((hanger->transform().position().z - z0) * c.zSign, 0.1f) << c.name;  // the body travels
    }
    EXPECT_EQ(hanger->horizontal2, glm::vec3(-d.x, 0.0f, 0.0f)) << c.name;
    Lift();
    EXPECT_EQ(feeder->GetJoystick().Direction(), glm::vec2(0.0f)) << c.name;
    Frame(3);
    EXPECT_NEAR(hanger->rb->velocity().z, 0.0f, 1e-3f) << c.name;
  }
}

// Held to one side, the trolley stops just inside +-1.9 and never passes it.
TEST_F(ClawMachineTest, TheTrolleyStaysJustInsideTheRailLimits) {
  struct Case {
    float push;   // joystick x
    float limit;  // the end it runs to
  };
  for (const Case c : {Case{1.0f, -1.9f}, Case{-1.0f, 1.9f}}) {
    trolley->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    Push({c.push, 0.0f});
    float furthest = 0.0f;
    for (int i = 0; i < 240; ++i) {
      Frame();
      furthest = std::max(furthest, std::abs(trolley->transform().localPosition().x));
    }
    const float x = trolley->transform().localPosition().x;
    EXPECT_LE(furthest, cm::Hanger::kRange) << c.push;
    EXPECT_GT(x * c.limit, 0.0f) << c.push;
    EXPECT_GT(std::abs(x), cm::Hanger::kRange - hanger->speed * kDt - 1e-4f) << c.push;
    // The position it tried last lies beyond the end.
    EXPECT_GT(std::abs(hanger->x), cm::Hanger::kRange) << c.push;
    Lift();
  }
}

// The step itself: a move that would leave the range is dropped whole; one inside is taken.
TEST_F(ClawMachineTest, ASteerStepOutsideTheRangeIsDropped) {
  struct Case {
    float from, push, dt;
    float expected;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.5f, -0.5f * 1.0f},  // inside: taken (speed set to 1 below)
      {-1.8f, 1.0f, 0.2f, -1.8f},        // to -2.0: dropped, it stays
      {1.8f, -1.0f, 0.1f, 1.9f},         // exactly to the end: taken
      {1.85f, -0.5f, 0.2f, 1.85f},       // to 1.95: dropped
  };
  hanger->speed = 1.0f;
  for (const Case& c : cases) {
    trolley->transform().SetLocalPosition({c.from, 0.0f, 0.0f});
    hanger->Steer({c.push, 0.0f}, c.dt);
    EXPECT_NEAR(trolley->transform().localPosition().x, c.expected, 1e-4f) << c.from << " " << c.push;
  }
}

// Only the finger recorded at touch-down steers; its tracker record goes when it lifts.
TEST_F(ClawMachineTest, OnlyTheRecordedFingerSteersAndItsRecordGoesWhenItLifts) {
  const glm::vec2 middle = PadCentre();
  const float r = PadRadius();
  feeder->OnTouchDown(TouchOf(3, middle, engine::TouchPhase::Began));
  ASSERT_TRUE(feeder->TouchData().has_value());
  EXPECT_EQ(feeder->TouchData()->touch.fingerId, 3);
  EXPECT_EQ(Touchs::touchDatas.size(), 1u);
  // Another finger dragging elsewhere does not move the joystick.
  feeder->OnDrag(TouchOf(4, middle + glm::vec2(r, 0.0f), engine::TouchPhase::Moved));
  EXPECT_EQ(feeder->GetJoystick().Direction(), glm::vec2(0.0f));
  feeder->OnDrag(TouchOf(3, middle + glm::vec2(0.0f, r), engine::TouchPhase::Moved));
  EXPECT_NEAR(feeder->GetJoystick().Direction().y, 1.0f, 1e-3f);
  feeder->OnTouchUp();
  EXPECT_EQ(feeder->GetJoystick().Direction(), glm::vec2(0.0f));
  EXPECT_FALSE(feeder->TouchData().has_value());
  // Many touches leave no records behind.
  for (int i = 0; i < 20; ++i) {
    feeder->OnTouchDown(TouchOf(5 + i, middle, engine::TouchPhase::Began));
    feeder->OnTouchUp();
  }
  EXPECT_TRUE(Touchs::touchDatas.empty());
  // After the lift no finger steers until the next touch-down.
  feeder->OnDrag(TouchOf(3, middle + glm::vec2(r, 0.0f), engine::TouchPhase::Moved));
  EXPECT_EQ(feeder->GetJoystick().Direction(), glm::vec2(0.0f));
}

// The pad steers with the finger that went down on it, even while another finger (touch 0)
// rests elsewhere on the screen, and a finger going down beside the pad does not take it over.
TEST_F(ClawMachineTest, ThePadFollowsItsOwnFingerWhileAnotherIsDown) {
  struct Case {
    const char* name;
    glm::vec2 push;
  };
  const Case cases[] = {{"right", {1, 0}}, {"up", {0, 1}}, {"down-left", {-0.7f, -0.7f}}};
  const glm::vec2 elsewhere{900.0f, 1700.0f};  // far from the pad, over the cabinet
  for (const Case& c : cases) {
    engine::Input::InjectFingerDown(0, elsewhere);
    Frame(2);
    Push(c.push, 2);
    const glm::vec2 d = feeder->GetJoystick().Direction();
    EXPECT_NEAR(d.x, c.push.x, 0.05f) << c.name;
    EXPECT_NEAR(d.y, c.push.y, 0.05f) << c.name;
    ASSERT_TRUE(feeder->TouchData().has_value()) << c.name;
    EXPECT_EQ(feeder->TouchData()->touch.fingerId, 2) << c.name;
    // The resting finger moving does not steer.
    engine::Input::InjectFingerMove(0, elsewhere + glm::vec2(-200.0f, -300.0f));
    Frame(2);
    EXPECT_NEAR(feeder->GetJoystick().Direction().x, c.push.x, 0.05f) << c.name;
    EXPECT_NEAR(feeder->GetJoystick().Direction().y, c.push.y, 0.05f) << c.name;
    Lift(2);
    engine::Input::InjectFingerUp(0, elsewhere);
    Frame(2);
    EXPECT_EQ(feeder->GetJoystick().Direction(), glm::vec2(0.0f)) << c.name;
  }
}

TEST_F(ClawMachineTest, ThroughThePadTheTrackerIsEmptyAgainAfterEachTouch) {
  for (int i = 0; i < 3; ++i) {
    Push({0.0f, 1.0f});
    EXPECT_EQ(Touchs::touchDatas.size(), 1u);
    Lift();
    EXPECT_TRUE(Touchs::touchDatas.empty());
  }
  // Leaving the game with the finger still on the pad leaves no record behind either.
  Push({1.0f, 0.0f});
  EXPECT_EQ(Touchs::touchDatas.size(), 1u);
  e.scenes().Register("Elsewhere", [](engine::Scene&) {});
  e.scenes().LoadScene("Elsewhere");
  Frame(2);
  EXPECT_TRUE(Touchs::touchDatas.empty());
}

// The lever's knob leans the way the carriage goes, for sideways and for forward and back pushes
// alike, while a finger is down; it keeps its pose once none is.
TEST_F(ClawMachineTest, TheLeverLeansTheWayTheCarriageGoesAndKeepsItsLastPose) {
  engine::GameObject* lever = e.Find("Lever");
  struct Case {
    const char* name;
    glm::vec2 push;
  };
  const Case cases[] = {{"right", {1, 0}}, {"left", {-1, 0}}, {"up", {0, 1}}, {"down", {0, -1}}, {"up-left", {-0.7f, 0.7f}}};
  for (const Case& c : cases) {
    trolley->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    const glm::vec3 trolley0 = trolley->transform().position();
    const glm::vec3 body0 = hanger->transform().position();
    Push(c.push);
    Frame(10);
    // Where the carriage went in the world, and where the knob leans from the lever's foot.
    const glm::vec3 went{trolley->transform().position().x - trolley0.x, 0.0f, hanger->transform().position().z - body0.z};
    const glm::vec3 up = lever->transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 lean{up.x, 0.0f, up.z};
    ASSERT_GT(glm::length(went), 0.05f) << c.name;
    EXPECT_GT(glm::length(lean), 0.3f) << c.name;  // a tilt that shows, about 30 degrees
    EXPECT_GT(glm::dot(glm::normalize(lean), glm::normalize(went)), 0.9f) << c.name;
    Lift();
  }
  Push({1.0f, 0.0f});
  const glm::quat held = lever->transform().localRotation();
  const glm::quat expected = engine::EulerToQuat(cm::LeverJoyStick::PoseFor({1.0f, 0.0f}));
  EXPECT_NEAR(std::abs(glm::dot(held, expected)), 1.0f, 1e-3f);
  // The lift's own frame still counts its finger and reads the released joystick: upright.
  Lift();
  const glm::quat lifted = lever->transform().localRotation();
  EXPECT_NEAR(std::abs(glm::dot(lifted, glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
  // With no finger on the screen a joystick input does not reach the lever.
  feeder->GetJoystick().OnTouchMoved(PadCentre() + glm::vec2(0.0f, PadRadius()));
  Frame(10);
  EXPECT_NEAR(std::abs(glm::dot(lever->transform().localRotation(), lifted)), 1.0f, 1e-6f);
  feeder->GetJoystick().OnTouchEnded();
}

TEST_F(ClawMachineTest, TheClawClosesAndOpensItsFingers) {
  auto* claw = e.Find("ClawHead")->GetComponent<cm::Claw>();
  ASSERT_EQ(claw->claw.size(), 3u);
  struct Case {
    void (cm::Claw::*action)();
    float z;
  };
  for (const Case& c : {Case{&cm::Claw::ClawDrop, -50.0f}, Case{&cm::Claw::ClawCDragUp, 0.0f}}) {
    (claw->*c.action)();
    Frame(static_cast<int>(cm::Claw::kTurnSeconds / kDt) + 3);
    for (const auto& finger : claw->claw) {
      const glm::vec3 worldEuler = finger->transform().eulerAngles();
      const glm::quat expected = engine::EulerToQuat({0.0f, worldEuler.y, c.z});
      EXPECT_NEAR(std::abs(glm::dot(finger->transform().localRotation(), expected)), 1.0f, 1e-3f) << c.z;
    }
  }
}

TEST_F(ClawMachineTest, TheDropButtonBobsAndSendsTheClawDown) {
  auto* anchor = e.Find("DropButton")->GetComponent<cm::ButtonAnchor>();
  engine::GameObject* cap = anchor->buttonAnchor.get();
  engine::GameObject* head = e.Find("ClawHead");
  const float headUp = head->transform().localPosition().y;
  engine::PointerEventData data;
  anchor->OnPointerDown(data);
  Frame(static_cast<int>(cm::ButtonAnchor::kMoveSeconds / kDt));
  EXPECT_NEAR(cap->transform().localPosition().y, anchor->posButtonDown->transform().localPosition().y, 0.02f);
  Frame(static_cast<int>(cm::ButtonAnchor::kMoveSeconds / kDt) + 2);
  EXPECT_NEAR(cap->transform().localPosition().y, anchor->posButtonUp->transform().localPosition().y, 1e-4f);
  EXPECT_LT(head->transform().localPosition().y, headUp - 0.5f);  // on its way down
  Frame(240);
  EXPECT_NEAR(head->transform().localPosition().y, headUp, 1e-3f);  // back up
}

TEST_F(ClawMachineTest, TheTurnButtonTurnsItsPartOnlyWhileHeld) {
  auto* button = e.Find("TurnButton")->GetComponent<cm::ButtonRotateAnchor>();
  engine::GameObject* part = button->buttonRotAnchor.get();
  const glm::quat start = part->transform().localRotation();
  engine::PointerEventData data;
  button->OnPointerDown(data);
  EXPECT_TRUE(button->isRotion);
  Frame(10);
  const float expected = glm::radians(button->speed * 10.0f);
  EXPECT_NEAR(glm::angle(glm::inverse(start) * part->transform().localRotation()), expected, 1e-3f);
  const glm::vec3 axis = glm::axis(glm::inverse(start) * part->transform().localRotation());
  EXPECT_NEAR(std::abs(axis.x), 1.0f, 1e-3f);
  button->OnPointerUp(data);
  EXPECT_FALSE(button->isRotion);
  const glm::quat stopped = part->transform().localRotation();
  Frame(10);
  EXPECT_NEAR(std::abs(glm::dot(part->transform().localRotation(), stopped)), 1.0f, 1e-6f);
}

}  // namespace
