// The pendulum: taps raise its pace by half a step up to fifty, the tap past fifty shows the
// hand at the reload control, reload brings the pace back to one, the settings popup stops the
// swing, and the swing ticks at both ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <string>

#include "engine/animator/animator.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/hypnotable/hypnotable.h"
#include "minigames/fidget/hypnotable/hypnotable_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace hy = Bopple::MiniGame::Hypnotable;

class HypnotableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(2);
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
  }
  void TearDown() override { QuorTools::EventDispatcher::instance().RemoveAllListeners(); }
  void Load() {
    e.scenes().Register(hy::kSceneName, hy::BuildHypnotableScene);
    e.scenes().LoadScene(hy::kSceneName);
    Frame(2);
    game = engine::GameObject::Find("Pendulum")->GetComponent<hy::GameController>();
    animator = game->animator.get();
    swing = engine::GameObject::Find("SwingButton")->GetComponent<engine::ui::Button>();
    reload = engine::GameObject::Find("ReloadButton")->GetComponent<engine::ui::Button>();
    ASSERT_TRUE(game && animator && swing && reload);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  void Tap(glm::vec2 at) {
    engine::Input::InjectFingerDown(0, at);
    Frame();
    engine::Input::InjectFingerUp(0, at);
    Frame(2);
  }
  void Open(bool open) {
    QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnSettingPopupOpened, std::any(open));
  }
  float Pace() const { return animator->GetFloat("SpeedHy_Swing"); }
  bool HandShown() const { return game->handPointReload->activeSelf(); }
  float Angle() const { return game->transform().localEulerAngles().z; }
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }

  engine::Engine e;
  hy::GameController* game = nullptr;
  engine::Animator* animator = nullptr;
  engine::ui::Button* swing = nullptr;
  engine::ui::Button* reload = nullptr;
};

TEST_F(HypnotableTest, TapsRaiseThePaceToFiftyAndTheTapPastFiftyShowsTheHand) {
  Load();
  EXPECT_TRUE(animator->IsInState("Hy_Swing"));
  EXPECT_EQ(Pace(), 1.0f);
  EXPECT_FALSE(HandShown());
  // A real tap anywhere on the screen is a swing tap; it hides the how-to line.
  Tap({300.0f, 1000.0f});
  EXPECT_EQ(game->speed, 1.5f);
  EXPECT_EQ(Pace(), 1.5f);
  EXPECT_FALSE(game->tutorial->activeSelf());
  struct Step {
    int taps;  // in all
    float speed;
    bool hand;
  };
  int taps = 1;
  for (Step s : {Step{2, 2.0f, false}, Step{10, 6.0f, false}, Step{97, 49.5f, false}, Step{98, 50.0f, false},
                 Step{99, 50.0f, true}, Step{120, 50.0f, true}}) {
    SCOPED_TRACE(s.taps);
    for (; taps < s.taps; ++taps) swing->Press();
    EXPECT_EQ(game->speed, s.speed);
    EXPECT_EQ(Pace(), s.speed);
    EXPECT_EQ(HandShown(), s.hand);
  }
  // Reload: back to one, the hand gone; the next tap climbs from there.
  Tap(reload->GetComponent<engine::ui::RectTransform>()->ScreenRect().center());
  EXPECT_EQ(game->speed, 1.0f);
  EXPECT_EQ(Pace(), 1.0f);
  EXPECT_FALSE(HandShown());
  swing->Press();
  EXPECT_EQ(game->speed, 1.5f);
}

TEST_F(HypnotableTest, ReloadSetsOneAtAnySpeedAndKeepsTheHandHidden) {
  Load();
  for (int i = 0; i < 7; ++i) swing->Press();
  reload->Press();
  EXPECT_EQ(game->speed, 1.0f);
  EXPECT_EQ(Pace(), 1.0f);
  EXPECT_FALSE(HandShown());
  reload->Press();
  EXPECT_EQ(game->speed, 1.0f);
  EXPECT_FALSE(HandShown());
}

TEST_F(HypnotableTest, TheSwingGoesOnThroughTapsAndStopsUnderTheSettings) {
  Load();
  Frame(20);
  const float before = Angle();
  swing->Press();
  Frame();
  // The pace changes; the swing is not thrown back to its start.
  EXPECT_NEAR(Angle(), before, 6.0f);
  Open(true);
  EXPECT_EQ(Pace(), 0.0f);
  Frame();
  const float paused = Angle();
  Frame(30);
  EXPECT_EQ(Angle(), paused);
  Open(false);
  EXPECT_EQ(Pace(), 1.5f);
  Frame(5);
  EXPECT_NE(Angle(), paused);
}

TEST_F(HypnotableTest, FromAPaceOfZeroTheFirstTapSlowsTheSwing) {
  Load();
  game->speed = 0.0f;
  EXPECT_EQ(Pace(), 1.0f);  // the scene starts at one whatever the speed
  // Closing the settings before any tap stops the swing until the next tap.
  Open(true);
  Open(false);
  EXPECT_EQ(Pace(), 0.0f);
  swing->Press();
  EXPECT_EQ(game->speed, 0.5f);
  EXPECT_EQ(Pace(), 0.5f);
}

TEST_F(HypnotableTest, TheSwingTicksAtBothEndsAndHonoursTheSoundSwitch) {
  Load();
  const int before = Sounds();
  Frame(static_cast<int>(hy::kSwingSeconds * 60.0f * 2.0f));  // two swings there and back
  EXPECT_EQ(Sounds() - before, 4);
  EXPECT_EQ(e.GetModule<engine::Audio>().lastClipName(), "PendulumTick");
  QuorTools::StaticVariables::SetIsSoundOn(false);
  const int muted = Sounds();
  Frame(80);
  EXPECT_EQ(Sounds(), muted);
}

TEST_F(HypnotableTest, AtEveryPaceTheDiscSweepsAndTheTicksStayCountable) {
  struct PaceCase {
    float pace;
    float minTicksPerSecond;
  } paces[] = {{1.0f, 0.15f}, {10.0f, 3.0f}, {25.0f, 3.0f}, {50.0f, 3.0f}};
  Load();
  for (const PaceCase& p : paces) {
    SCOPED_TRACE(p.pace);
    game->SetAniSpeedHy_Swing(p.pace);
    Frame();
    const int before = Sounds();
    float widest = 0.0f;
    float last = Angle();
    const int frames = static_cast<int>(hy::kSwingSeconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
      Frame();
      const float now = Angle();
      widest = std::max(widest, std::abs(std::fmod(now - last + 540.0f, 360.0f) - 180.0f));
      last = now;
    }
    // A frame moves the disc at most about half its arc (the arc is twice kSwingDegrees).
    EXPECT_LE(widest, hy::kSwingDegrees * 1.1f);
    const float ticksPerSecond = static_cast<float>(Sounds() - before) / hy::kSwingSeconds;
    EXPECT_GE(ticksPerSecond, p.minTicksPerSecond);
    EXPECT_LE(ticksPerSecond, 8.0f);
  }
}

}  // namespace
