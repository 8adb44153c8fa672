// The music box as a player meets it: a finger holding the crank's pin and circling through the
// real input path, the box opening and closing, the notes' pace, two fingers freezing the crank,
// and the stars' bobbing rule.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/musicbox/box_music.h"
#include "minigames/fidget/musicbox/music_box_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/hv_debug.h"
#include "toolkit/static_variables.h"

namespace {

namespace mb = Tranquo::MiniGame::MusicBox;

class MusicBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(9);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    engine::GameObject* shell = e.CreateObject("Shell");
    shell->AddComponent<Tranquo::LoadSceneManager>()->currentGameScene = QuorTools::MiniGameId::MusicBox;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    engine::DontDestroyOnLoad(shell);

    e.scenes().Register(mb::kSceneName, mb::BuildMusicBoxScene);
    e.scenes().LoadScene(mb::kSceneName);
    Frame(2);
    box = e.Find("BoxMusic")->GetComponent<mb::BoxMusic>();
    crank = e.Find("Crankshaft")->GetComponent<mb::Crankshaft>();
    pin = e.Find("WristPin")->GetComponent<mb::DragWristPin>();
    ASSERT_TRUE(box && crank && pin);
  }
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      e.Tick(1.0f / 60.0f);
      ++frame;
      const int sounds = e.GetModule<engine::Audio>().playCount();
      for (int k = lastSounds; k < sounds; ++k) noteFrames.push_back(frame);
      lastSounds = sounds;
    }
  }
  static glm::vec2 Screen(glm::vec3 world) { return {540.0f + 100.0f * world.x, 960.0f + 100.0f * world.y}; }
  glm::vec2 PinOnScreen() { return Screen(pin->transform().position()); }
  // A point on a circle round the hub, `degrees` from +X.
  static glm::vec2 AroundHub(float degrees, float radius = 150.0f) {
    const glm::vec2 hub = Screen(mb::kCrankAt);
    return hub + radius * glm::vec2(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees)));
  }
  // Holds the pin and circles the finger round the hub at `turnsPerSecond` for `frames`.
  void Crank(float turnsPerSecond, int frames, float startDegrees = 0.0f) {
    engine::Input::InjectFingerDown(0, PinOnScreen());
    Frame();
    for (int i = 1; i <= frames; ++i) {
      engine::Input::InjectFingerMove(0, AroundHub(startDegrees + 360.0f * turnsPerSecond * static_cast<float>(i) / 60.0f));
      Frame();
    }
  }
  float CrankDegrees() { return crank->transform().eulerAngles().z; }
  float LidDegrees() { return e.Find("Lid")->transform().eulerAngles().z; }
  float VeilAlpha() { return e.Find("Light")->GetComponent<engine::SpriteRenderer>()->color.a; }
  glm::vec3 StarLocal(int i) { return box->stars[static_cast<std::size_t>(i)]->transform().localPosition(); }

  engine::Engine e;
  mb::BoxMusic* box = nullptr;
  mb::Crankshaft* crank = nullptr;
  mb::DragWristPin* pin = nullptr;
  int frame = 0;
  int lastSounds = 0;
  std::vector<int> noteFrames;
};

TEST_F(MusicBoxTest, HoldingThePinOpensTheBoxAndLettingGoClosesIt) {
  EXPECT_NEAR(LidDegrees(), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(VeilAlpha(), mb::kVeilAlpha);
  for (int i = 0; i < mb::kStarCount; ++i) EXPECT_EQ(StarLocal(i), box->posStarDown) << i;

  engine::Input::InjectFingerDown(0, PinOnScreen());
  Frame(55);  // the open move lasts 0.8 s
  EXPECT_TRUE(pin->isDrag);
  EXPECT_NEAR(LidDegrees(), 95.0f, 0.01f);
  EXPECT_NEAR(VeilAlpha(), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(StarLocal(0), box->posStarZeroUp), 0.0f, 1e-5f);
  for (int i = 1; i < mb::kStarCount; ++i) EXPECT_NEAR(glm::distance(StarLocal(i), box->posStarUp), 0.0f, 1e-5f) << i;
  EXPECT_EQ(box->notesPlayed(), 0);  // held still: no turn, no note

  engine::Input::InjectFingerUp(0, PinOnScreen());
  Frame(33);  // past the 0.5 s close; the veil takes the open time, 0.8 s
  EXPECT_FALSE(pin->isDrag);
  EXPECT_NEAR(LidDegrees(), 0.0f, 0.01f);
  for (int i = 0; i < mb::kStarCount; ++i) EXPECT_NEAR(glm::distance(StarLocal(i), box->posStarDown), 0.0f, 1e-5f) << i;
  EXPECT_GT(VeilAlpha(), 0.3f);
  EXPECT_LT(VeilAlpha(), mb::kVeilAlpha - 0.01f);
  Frame(20);
  EXPECT_NEAR(VeilAlpha(), mb::kVeilAlpha, 1e-4f);
}

TEST_F(MusicBoxTest, TurningFastStillPlaysOneNoteEvery035Seconds) {
  Crank(1.2f, 240);  // four seconds at more than a turn a second
  ASSERT_GE(noteFrames.size(), 10u);
  for (std::size_t i = 1; i < noteFrames.size(); ++i) {
    const int gap = noteFrames[i] - noteFrames[i - 1];
    EXPECT_GE(gap, 21) << "note " << i;  // 0.35 s at 60 frames a second
    EXPECT_LE(gap, 22) << "note " << i;
  }
  EXPECT_EQ(box->notesPlayed(), static_cast<int>(noteFrames.size()));
  EXPECT_GE(box->index, 0);
  EXPECT_LT(box->index, static_cast<int>(box->music.size()));
  EXPECT_EQ(e.GetModule<engine::Audio>().lastClipName().rfind("MusicBoxNote", 0), 0u);
}

TEST_F(MusicBoxTest, TheCrankFollowsTheFingerAtItsSpeedAndTwoFingersFreezeIt) {
  Frame(30);  // no note comes in the scene's first 0.35 s
  engine::Input::InjectFingerDown(0, PinOnScreen());
  Frame();
  engine::Input::InjectFingerMove(0, AroundHub(90.0f));
  Frame();
  // One frame's step at most: 540 degrees a second.
  EXPECT_NEAR(CrankDegrees(), 9.0f, 0.05f);
  Frame(12);
  EXPECT_NEAR(CrankDegrees(), 90.0f, 0.05f);
  const int notes = box->notesPlayed();
  EXPECT_GE(notes, 1);

  // A second finger: the crank stays where it is, whatever the first one does.
  engine::Input::InjectFingerDown(1, {100.0f, 1500.0f});
  Frame();
  for (int i = 0; i < 30; ++i) {
    engine::Input::InjectFingerMove(0, AroundHub(90.0f + 6.0f * static_cast<float>(i)));
    Frame();
  }
  EXPECT_NEAR(CrankDegrees(), 90.0f, 0.05f);
  EXPECT_EQ(box->notesPlayed(), notes);
  EXPECT_TRUE(pin->isDrag);
  engine::Input::InjectFingerUp(1, {100.0f, 1500.0f});
  Frame();
  engine::Input::InjectFingerMove(0, AroundHub(200.0f));
  Frame(3);
  EXPECT_GT(CrankDegrees(), 95.0f);  // one finger again: it follows
}

TEST_F(MusicBoxTest, LettingGoMidTurnClosesTheBoxAndStopsTheCrank) {
  Crank(1.0f, 50);
  EXPECT_TRUE(pin->isDrag);
  engine::Input::InjectFingerUp(0, AroundHub(300.0f));
  Frame();
  const float at = CrankDegrees();
  const int notes = box->notesPlayed();
  Frame(40);
  EXPECT_FALSE(pin->isDrag);
  EXPECT_NEAR(CrankDegrees(), at, 1e-3f);
  EXPECT_EQ(box->notesPlayed(), notes);
  EXPECT_NEAR(LidDegrees(), 0.0f, 0.01f);
  for (int i = 0; i < mb::kStarCount; ++i) EXPECT_NEAR(glm::distance(StarLocal(i), box->posStarDown), 0.0f, 1e-5f) << i;
}

TEST_F(MusicBoxTest, StarsBobBetweenTheirBoundsWhileTheCrankTurnsAndRestWithIt) {
  Crank(0.6f, 60);  // open, turning one way
  float low = 1.0f, high = -1.0f;
  for (int i = 61; i <= 600; ++i) {
    // Back and forth, so both directions drive the stars.
    const float degrees = 180.0f * std::sin(static_cast<float>(i) / 60.0f * 1.7f);
    engine::Input::InjectFingerMove(0, AroundHub(degrees));
    Frame();
    for (int s = 0; s < mb::kStarCount; ++s) {
      low = std::min(low, StarLocal(s).y);
      high = std::max(high, StarLocal(s).y);
    }
  }
  EXPECT_GE(low, mb::Star::kLow - 0.02f);
  EXPECT_LE(high, 0.02f);
  EXPECT_LT(high - low, 0.75f);
  EXPECT_GT(high - low, 0.3f);  // they did move
  // The finger rests: the crank reaches it and everything stands still.
  Frame(30);
  std::vector<glm::vec3> still;
  for (int s = 0; s < mb::kStarCount; ++s) still.push_back(StarLocal(s));
  Frame(30);
  for (int s = 0; s < mb::kStarCount; ++s) EXPECT_EQ(StarLocal(s), still[static_cast<std::size_t>(s)]) << s;
}

// The rule on its own: a star on a crank that is turned by hand, one frame at a time.
TEST_F(MusicBoxTest, TheDirectionRuleSetsFlatAndTheBobbingSpeed) {
  struct Case {
    const char* what;
    float y;           // the star's local height
    float turn;        // degrees the crank turns about Z this frame (from 100)
    float speedBefore;
    int flat;
    float speedAfter;
  };
  const Case cases[] = {
      {"falls at the top: turns back", 0.0f, -5.0f, 3.0f, 1, -3.0f},
      {"falls at the bottom: goes up", -0.7f, -5.0f, -3.0f, 1, 3.0f},
      {"falls in between: keeps on", -0.3f, -5.0f, -3.0f, 1, -3.0f},
      {"rises at the top: positive", 0.1f, 5.0f, -3.0f, -1, 3.0f},
      {"rises at the bottom: turns back", -0.8f, 5.0f, 3.0f, -1, -3.0f},
      {"rises in between: keeps on", -0.3f, 5.0f, 3.0f, -1, 3.0f},
  };
  engine::GameObject* rig = e.CreateObject("TestCrank");
  auto* handCrank = rig->AddComponent<mb::Crankshaft>();
  for (const Case& c : cases) {
    rig->transform().SetRotation(glm::angleAxis(glm::radians(100.0f), glm::vec3(0, 0, 1)));
    engine::GameObject* g = e.CreateObject(std::string("TestStar ") + c.what);
    auto* star = g->AddComponent<mb::Star>();
    star->crankshaft = handCrank;
    star->speed = c.speedBefore;
    star->angle = {0.0f, 0.0f, 10.0f};
    engine::GameObject* icon = e.CreateObject("Icon", g);
    star->iconStar = icon;
    g->transform().SetLocalPosition({0.0f, c.y, 0.0f});
    Frame();  // the star starts and sees the crank at rest
    EXPECT_EQ(g->transform().localPosition().y, c.y) << c.what;
    rig->transform().SetRotation(glm::angleAxis(glm::radians(100.0f + c.turn), glm::vec3(0, 0, 1)));
    Frame();
    EXPECT_EQ(star->flat, c.flat) << c.what;
    EXPECT_FLOAT_EQ(star->speed, c.speedAfter) << c.what;
    EXPECT_NEAR(g->transform().localPosition().y, c.y + c.speedAfter * 0.001f * static_cast<float>(c.flat), 1e-6f) << c.what;
    EXPECT_NEAR(icon->transform().localEulerAngles().z, c.flat > 0 ? 10.0f : 350.0f, 1e-3f) << c.what;
    // A still crank leaves the star alone.
    Frame(3);
    EXPECT_NEAR(g->transform().localPosition().y, c.y + c.speedAfter * 0.001f * static_cast<float>(c.flat), 1e-6f) << c.what;
    engine::Destroy(g);
    Frame();
  }
}

TEST_F(MusicBoxTest, TheCrankDirectionIsLoggedOnlyWithTheDebugLogOn) {
  std::vector<std::string> lines;
  const int sink = engine::Log::AddSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
  auto directionLines = [&] {
    int n = 0;
    for (const std::string& l : lines) n += l == "1" || l == "-1" || l == "0";
    return n;
  };
  Hv::Utilities::HvDebug::Hide();
  Crank(0.8f, 40);
  EXPECT_EQ(directionLines(), 0);
  Hv::Utilities::HvDebug::Show();
  for (int i = 41; i <= 60; ++i) {
    engine::Input::InjectFingerMove(0, AroundHub(360.0f * 0.8f * static_cast<float>(i) / 60.0f));
    Frame();
  }
  EXPECT_GE(directionLines(), 20);  // a line a star a frame while the crank turns
  engine::Log::RemoveSink(sink);
  Hv::Utilities::HvDebug::Hide();
}

}  // namespace
