// The slime as fingers meet it through the real input path: the hint panel that every press puts
// away with one light pulse, the goo that stretches and springs back, and its squishes and plops.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/sdk/haptics.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/slime/slime_body.h"
#include "minigames/fidget/slime/slime_scene.h"
#include "minigames/fidget/slime/slime_touch_controller.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/play_area.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace sl = Tranquo::MiniGame::Slime2;
using engine::Input;
using engine::sdk::ImpactType;

class SlimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(5);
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

    e.scenes().Register(sl::kSceneName, sl::BuildSlimeScene);
    e.scenes().LoadScene(sl::kSceneName);
    Frame(3);
    engine::GameObject* slimeObject = engine::GameObject::Find("Slime");
    ASSERT_NE(slimeObject, nullptr);
    slime = slimeObject->GetComponent<sl::SlimeBody>();
    engine::GameObject* area = engine::GameObject::Find("SlimeTouchArea");
    ASSERT_NE(area, nullptr);
    touch = area->GetComponent<sl::SlimeTouchController>();
    ASSERT_NE(slime, nullptr);
    ASSERT_NE(touch, nullptr);
    ASSERT_NE(touch->gameplayPopup.get(), nullptr);
  }
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  // The camera shows 100 pixels a world unit, centred on the screen.
  static glm::vec2 ScreenOf(glm::vec2 world) { return {540.0f + 100.0f * world.x, 960.0f + 100.0f * world.y}; }
  glm::vec2 Centre() const { return sl::SlimeBody::ToWorld(slime->blob().Centroid()); }
  int Light() { return engine::sdk::Haptics::Get(e).impactCount(ImpactType::Light); }
  int Pulses() { return engine::sdk::Haptics::Get(e).impactCount(); }
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }
  Tranquo::UI::PopupBase& Hint() { return *touch->gameplayPopup.get(); }

  engine::Engine e;
  sl::SlimeBody* slime = nullptr;
  sl::SlimeTouchController* touch = nullptr;
};

TEST_F(SlimeTest, TheHintIsUpWhenTheSceneOpensAndTheSlimeRestsInThePlayArea) {
  EXPECT_TRUE(Hint().IsShow());
  engine::GameObject* hand = engine::GameObject::Find("PokeHint/Hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->activeSelf());
  // Whole on the screen, clear of the home bar at the top.
  const engine::Rect area = Tranquo::PlayArea::WorldRect(*engine::Camera::main());
  for (const glm::vec2& p : slime->blob().points()) {
    const glm::vec2 w = sl::SlimeBody::ToWorld(p);
    EXPECT_GT(w.x, area.x);
    EXPECT_LT(w.x, area.x + area.width);
    EXPECT_GT(w.y, area.y);
    EXPECT_LT(w.y, area.y + area.height - sl::SlimeBody::kTopRoom + 0.2f);
  }
}

// Every press hides the panel (a hidden one stays hidden) and gives exactly one light pulse; a
// release gives nothing.
TEST_F(SlimeTest, EveryPressHidesThePanelWithOneLightPulse) {
  struct Press {
    const char* what;
    glm::vec2 offset;  // from the slime's centre, world units
    bool holdFirst;    // a second finger while the first is still down
  };
  const Press presses[] = {
      {"on the slime", {0.0f, 0.0f}, false},
      {"near its rim", {2.6f, 0.5f}, false},
      {"beside it", {-4.6f, -4.8f}, false},
      {"a second finger", {1.0f, -1.0f}, true},
  };
  engine::GameObject* hand = engine::GameObject::Find("PokeHint/Hand");
  ASSERT_NE(hand, nullptr);
  int pulses = 0;
  for (const Press& p : presses) {
    SCOPED_TRACE(p.what);
    const glm::vec2 at = ScreenOf(Centre() + p.offset);
    if (p.holdFirst) {
      Input::InjectFingerDown(0, ScreenOf(Centre()));
      Frame(2);
      ++pulses;
    }
    Input::InjectFingerDown(1, at);
    Frame(2);
    ++pulses;
    EXPECT_EQ(Light(), pulses);
    EXPECT_EQ(Pulses(), pulses);  // nothing heavier
    EXPECT_TRUE(!Hint().IsShow() || Hint().IsHiding());
    Frame(30);  // the hide animation ends
    EXPECT_FALSE(Hint().IsShow());
    Input::InjectFingerUp(1, at);
    if (p.holdFirst) Input::InjectFingerUp(0, ScreenOf(Centre()));
    Frame(10);
    EXPECT_EQ(Pulses(), pulses);
  }
  EXPECT_FALSE(hand->activeSelf());  // the poking hand went with the hint
}

TEST_F(SlimeTest, WithVibrationOffAPressStillHidesThePanelButNoPulse) {
  QuorTools::StaticVariables::SetIsVibrationOn(false);
  Input::InjectFingerDown(0, ScreenOf(Centre()));
  Frame(40);
  EXPECT_FALSE(Hint().IsShow());
  EXPECT_EQ(Pulses(), 0);
  Input::InjectFingerUp(0, ScreenOf(Centre()));
  Frame(2);
}

TEST_F(SlimeTest, AGrabStretchesTheGooAndItSpringsBackWithSquishAndPlop) {
  const glm::vec2 rest = Centre();
  const float atRest = slime->blob().Deformation();
  EXPECT_LT(atRest, 0.2f);
  // Grab near the right rim and pull far out to the right.
  const glm::vec2 from = rest + glm::vec2(2.4f, 0.0f);
  Input::InjectFingerDown(0, ScreenOf(from));
  Frame(2);
  EXPECT_EQ(slime->squishCount(), 1);
  for (int i = 1; i <= 30; ++i) {
    Input::InjectFingerMove(0, ScreenOf(from + glm::vec2(0.08f * i, 0.0f)));
    Frame();
  }
  const float stretched = slime->blob().Deformation();
  EXPECT_GT(stretched, 1.0f);
  float right = -1e9f;
  for (const glm::vec2& p : slime->blob().points()) right = std::max(right, sl::SlimeBody::ToWorld(p).x);
  EXPECT_GT(right, rest.x + sl::SlimeBody::kRadius + 1.0f);  // the rim followed the finger
  EXPECT_GE(slime->squelchCount(), 1);                          // worked fast: it squelched
  Input::InjectFingerUp(0, ScreenOf(from + glm::vec2(2.4f, 0.0f)));
  Frame(2);
  EXPECT_EQ(slime->plopCount(), 1);
  Frame(240);  // four seconds of wobble
  EXPECT_LT(slime->blob().Deformation(), 0.25f);
  EXPECT_LT(glm::distance(Centre(), rest), 0.2f);  // back in its place
  EXPECT_GE(Sounds(), 3);
}

TEST_F(SlimeTest, AFingerBesideTheSlimeIsSilentUntilItPokesIn) {
  const glm::vec2 rest = Centre();
  const glm::vec2 beside = rest + glm::vec2(-4.5f, 0.0f);
  Input::InjectFingerDown(0, ScreenOf(beside));
  Frame(3);
  EXPECT_EQ(slime->squishCount(), 0);
  EXPECT_LT(slime->blob().Deformation(), 0.2f);
  // Slide in: the rim gives way as a dent.
  for (int i = 1; i <= 20; ++i) {
    Input::InjectFingerMove(0, ScreenOf(beside + glm::vec2(0.11f * i, 0.0f)));
    Frame();
  }
  EXPECT_GT(slime->blob().Deformation(), 0.6f);
  Input::InjectFingerUp(0, ScreenOf(beside + glm::vec2(2.2f, 0.0f)));
  Frame(240);
  EXPECT_LT(slime->blob().Deformation(), 0.25f);
  EXPECT_EQ(slime->squishCount(), 0);
}

// While an ad covers the game its time stands still; a finger lifted then still lets go.
TEST_F(SlimeTest, AFingerLiftedWhileTheGameStandsStillLetsGo) {
  const glm::vec2 at = ScreenOf(Centre() + glm::vec2(2.4f, 0.0f));
  Input::InjectFingerDown(0, at);
  Frame(2);
  ASSERT_EQ(slime->blob().fingerCount(), 1);
  engine::Time::SetTimeScale(0.0f);
  Input::InjectFingerUp(0, at);
  Frame(3);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(slime->blob().fingerCount(), 0);
  EXPECT_EQ(slime->plopCount(), 1);
}

}  // namespace
