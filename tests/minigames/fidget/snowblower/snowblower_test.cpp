// The snow blower as a player meets it: the grid of 100 spheres, the blower led by a held finger
// and kept inside the yard, the round's end at the 80th sphere with one request, the new round
// with its second of rest, the sounds with sound on and off, and the settings pause.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics3d/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/snowblower/snow_blower.h"
#include "minigames/fidget/snowblower/snow_blower_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "shell/play_area.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"
#include "tests/support/fake_facade.h"

namespace {

namespace sb = Tranquo::MiniGame::SnowBlower;

using Tranquo::Testing::FakeFacade;

// Fixture that gives each test its own engine, with a small shell around the game. SetUp stops
// short of loading the yard, so a test can first set the sound switch and then call Load. After
// that a test steers through injected fingers, or calls the spheres' trigger handlers directly
// through Clear, and reads the result from the manager, the blower and the facade's list of
// requests.
class SnowBlowerTest : public ::testing::Test {
 protected:
  // The settings, static variables, dispatcher, frame hooks and random source are shared by the
  // whole process, so they are put back to a known state before anything is built. The fixed seed
  // makes the random choices repeat from run to run.
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    Tranquo::FrameHooks::SetFacade(&facade);
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(3);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    // ScreenOf depends on this size: 1920 pixels over the camera's 10 units of height give 192 a
    // unit, and the middle is (540, 960).
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);

    engine::GameObject* shell = e.CreateObject("Shell");
    auto* loader = shell->AddComponent<Tranquo::LoadSceneManager>();
    loader->currentGameScene = QuorTools::MiniGameId::SnowBlower;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    // The shell has to outlive the scene change in Load, and the unloading between the passes of
    // the tests that loop.
    engine::DontDestroyOnLoad(shell);
  }
  // May be called again once the scene is unloaded. The pointers below belong to the scene just
  // loaded, so each call fetches them anew.
  void Load() {
    e.scenes().Register(sb::kSceneName, sb::BuildSnowBlowerScene);
    e.scenes().LoadScene(sb::kSceneName);
    Frame(3);
    manager = sb::SnowBlowerGameManager::Instance();
    sound = sb::SoundSnowBlower::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(sound, nullptr);
    blower = e.Find("SnowBlower")->GetComponent<sb::SnowBlower>();
    touch = e.Find("TouchBackground")->GetComponent<sb::TouchBackground>();
    blowerCollider = e.Find("SnowBlower")->GetComponent<engine::Collider>();
    ASSERT_NE(blower, nullptr);
    ASSERT_NE(blowerCollider, nullptr);
  }
  void TearDown() override {
    // The hooks were given the address of this fixture's facade, which dies with the fixture.
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }

  // A fixed step of 1/60 s whatever the real time taken, so 60 frames are one second of play.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  // The screen point over a spot of the yard (the camera shows 192 pixels a unit).
  static glm::vec2 ScreenOf(glm::vec3 p) { return {540.0f + 192.0f * p.x, 960.0f + 192.0f * p.z}; }
  // A complete press: the two frames after the release let the input be processed before the test
  // goes on. Hold({1, 0, 0}, 30) presses at pixel (732, 960) for half a second.
  void Hold(glm::vec3 at, int frames) {
    engine::Input::InjectFingerDown(0, ScreenOf(at));
    Frame(frames);
    engine::Input::InjectFingerUp(0, ScreenOf(at));
    Frame(2);
  }
  // Skips the physics and hands the blower's collider to the spheres still showing, in list order.
  // Because hidden ones are passed over, calls add up: Clear(79) and then Clear(1) touches the
  // 80th sphere. With fewer than count left it clears what there is.
  void Clear(int count) {
    int done = 0;
    for (const auto& s : manager->sphereTrigger) {
      if (done == count) break;
      if (!s->gameObject().activeSelf()) continue;
      s->OnTriggerEnter(blowerCollider);
      ++done;
    }
  }
  int Active() const {
    int n = 0;
    for (const auto& s : manager->sphereTrigger) n += s->gameObject().activeSelf();
    return n;
  }
  bool ButtonShown() const { return manager->buttonNewGame->gameObject().activeSelf(); }
  void Popup(bool open) {
    // The payload is a bool inside std::any, and a listener can only take it out as exactly that
    // type.
    QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnSettingPopupOpened, std::any(open));
  }
  int Effects() const {
    return blower->effectSnow1->particleCount() + blower->effectSnow2->particleCount();
  }

  // Declared before the engine and therefore destroyed after it, so the facade is still there
  // while the engine's objects are torn down.
  FakeFacade facade;
  engine::Engine e;
  sb::SnowBlowerGameManager* manager = nullptr;
  sb::SoundSnowBlower* sound = nullptr;
  sb::SnowBlower* blower = nullptr;
  sb::TouchBackground* touch = nullptr;
  engine::Collider* blowerCollider = nullptr;
};

TEST_F(SnowBlowerTest, TheGridHoldsAHundredSpheresLaidRowByRow) {
  Load();
  ASSERT_EQ(manager->GetSizeSphereTrigger(), 100);
  EXPECT_EQ(manager->GetTotalNumberOfSphereTrigger(), 100);
  // Row i along z, column j across x from the first sphere.
  for (int i = 0; i <= sb::kGridX; ++i) {
    for (int j = 0; j <= sb::kGridZ; ++j) {
      // Both loop bounds are inclusive, and a row takes ten places in the list. For i = 2 and j =
      // 3 this is sphere 23, expected at x = 2.25 - 1.5 = 0.75 and z = -2.15 + 1.0 = -1.15.
      const glm::vec3 p = manager->sphereTrigger[static_cast<std::size_t>(i * 10 + j)]->transform().position();
      ASSERT_NEAR(p.x, 2.25f - 0.5f * j, 1e-4f) << i << "," << j;
      ASSERT_NEAR(p.z, -2.15f + 0.5f * i, 1e-4f) << i << "," << j;
    }
  }
  EXPECT_TRUE(manager->IsPlaying());
  EXPECT_FALSE(ButtonShown());
  // The walls along the screen's edges (a 5-unit half-height camera).
  EXPECT_NEAR(e.Find("BorderBottom")->transform().position().z, 1.2f - 5.0f, 1e-3f);
  EXPECT_NEAR(e.Find("BorderTop")->transform().position().z, 5.0f, 1e-3f);
  // Half the width follows from the screen's shape: 5 * 1080 / 1920 = 2.8125.
  EXPECT_NEAR(e.Find("BorderLeft")->transform().position().x, -2.8125f, 1e-3f);
  EXPECT_NEAR(e.Find("BorderRight")->transform().position().x, 2.8125f, 1e-3f);
}

TEST_F(SnowBlowerTest, TheFingerLeadsTheBlowerAndTheYardKeepsItIn) {
  Load();
  struct Case {
    const char* what;
    glm::vec2 screen;
    glm::vec3 expect;  // the clamped target
  };
  // Screen y grows towards +z. Pixel (10, 960) is x = (10 - 540) / 192 = -2.76, held at -1.55;
  // pixel (540, 1900) is z = 940 / 192 = 4.90, held at 4.1. The last case lies just below that
  // limit and must come through unchanged.
  const Case cases[] = {
      {"inside", ScreenOf({0.5f, 0, 1.0f}), {0.5f, 0, 1.0f}},
      {"far left", {10, 960}, {-1.55f, 0, 0}},
      {"far right", {1070, 960}, {1.55f, 0, 0}},
      {"above the top", {540, 1900}, {0, 0, 4.1f}},
      {"below the bottom", {540, 10}, {0, 0, -3.9f}},
      {"a corner", {1070, 10}, {1.55f, 0, -3.9f}},
      {"just inside the top", ScreenOf({-1.0f, 0, 4.0f}), {-1.0f, 0, 4.0f}},
  };
  for (const Case& c : cases) {
    const glm::vec3 t = touch->Target(c.screen);
    EXPECT_NEAR(t.x, c.expect.x, 1e-3f) << c.what;
    EXPECT_NEAR(t.z, c.expect.z, 1e-3f) << c.what;
    // Compared exactly: Target has to leave in hitPoint the very value it returns.
    EXPECT_EQ(touch->hitPoint, t) << c.what;
  }
  // Each frame covers speed * 0.0001 of the way: after n frames (1 - k)^n of it is left. The
  // blower itself keeps below the home bar's room, a little short of the yard's top.
  const glm::vec3 start = blower->transform().position();
  // Takes the blower's own height, so the lengths below measure only travel across the yard.
  const glm::vec3 goal{1.55f, start.y, 4.1f};
  const float top = 5.0f - e.Find("SnowBlower")->GetComponent<Tranquo::KeepInPlayArea>()->margins.top;
  engine::Input::InjectFingerDown(0, {1070, 1900});
  Frame(30);
  const float k = blower->speed * 0.0001f;
  const glm::vec3 now = blower->transform().position();
  const float left = glm::length(goal - now) / glm::length(goal - start);
  // Were k 0.05, about 0.21 of the way would be left after 30 frames. This is measured early
  // because the blower's final stop is short of the goal in z, where the formula no longer holds.
  EXPECT_NEAR(left, std::pow(1.0f - k, 30.0f), 0.03f);
  Frame(200);
  EXPECT_NEAR(blower->transform().position().x, 1.55f, 0.01f);
  EXPECT_NEAR(blower->transform().position().z, top, 0.01f);
  engine::Input::InjectFingerUp(0, {1070, 1900});
  Frame(2);
}

TEST_F(SnowBlowerTest, The80thSphereAsksOnceAndShowsTheButtonTheRestOnlyKeepIt) {
  Load();
  // One short of the mark, to show that nothing is asked or shown before the 80th.
  Clear(79);
  EXPECT_EQ(manager->GetNumberOfSphereTriggerd(), 79);
  EXPECT_TRUE(facade.requests.empty());
  EXPECT_FALSE(ButtonShown());
  Clear(1);
  ASSERT_EQ(facade.requests.size(), 1u);
  EXPECT_EQ(facade.requests[0].delay, 0.0f);
  EXPECT_EQ(facade.requests[0].where, "Inter_EndRoundSlowblower");
  EXPECT_EQ(facade.requests[0].level, 121);
  EXPECT_TRUE(facade.requests[0].continuePopup);
  EXPECT_TRUE(ButtonShown());
  facade.requests[0].done();  // does nothing: the player goes on clearing
  Clear(20);
  EXPECT_EQ(facade.requests.size(), 1u);
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(Active(), 0);
  // Clear goes in list order, so the last sphere is the hundredth touched and carries the full
  // count.
  EXPECT_EQ(manager->sphereTrigger.back()->numberOfSphereTriggerd, 100);
}

TEST_F(SnowBlowerTest, ANewRoundBringsTheSnowBackAndTheBlowerRestsASecond) {
  Load();
  // Past the 80th but with 15 spheres left, so the new round has to restore a yard that is only
  // partly cleared.
  Clear(85);
  auto* trail = manager->trailRenderer.get();
  ASSERT_NE(trail, nullptr);
  manager->buttonNewGame->ThisButton()->Press();
  EXPECT_EQ(manager->score, 1);
  EXPECT_FALSE(manager->IsPlaying());
  EXPECT_EQ(manager->GetNumberOfSphereTriggerd(), 0);
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(trail->time, 0.0f);  // the track vanishes
  EXPECT_EQ(e.GetModule<engine::Audio>().lastClipName(), "SnowBlowerStartUp");
  // Park the blower off the snow; a finger held for most of the second does not move it.
  blower->transform().SetPosition({0, 0, -3.6f});
  // The nearest row lies at z = -2.15, well away from the blower at -3.6, so no sphere is cleared
  // before the count of 100 is taken.
  Frame(2);
  EXPECT_EQ(Active(), 100);
  const glm::vec3 rest = blower->transform().position();
  engine::Input::InjectFingerDown(0, ScreenOf({1.0f, 0, -3.0f}));
  // With the two frames above this makes 56, or 0.93 s, still inside the rest. The ten that follow
  // bring it to 66, or 1.1 s.
  Frame(54);
  EXPECT_EQ(blower->transform().position(), rest);
  Frame(10);  // the second is over: the finger leads again and the track stays
  EXPECT_TRUE(manager->IsPlaying());
  EXPECT_EQ(trail->time, sb::kTrackKept);
  EXPECT_NE(blower->transform().position(), rest);
  engine::Input::InjectFingerUp(0, ScreenOf({1.0f, 0, -3.0f}));
  Frame(2);
  // The next round asks again.
  Clear(80);
  // The first request's done was not called in this test, so asking again does not depend on it.
  EXPECT_EQ(facade.requests.size(), 2u);
}

TEST_F(SnowBlowerTest, SoundFollowsTheSwitchWhileTheEffectsAlwaysPlay) {
  struct Case {
    const char* what;
    bool soundOn;
  };
  for (const Case c : {Case{"sound on", true}, Case{"sound off", false}}) {
    SCOPED_TRACE(c.what);
    // Set before Load, since the machine's source is checked for the switch's state as soon as the
    // scene is up.
    QuorTools::StaticVariables::SetIsSoundOn(c.soundOn);
    Load();
    auto& audio = e.GetModule<engine::Audio>();
    EXPECT_EQ(sound->audioMachine->mute, !c.soundOn);
    // Taken after loading, so sounds from the start of the scene are not counted.
    const int before = audio.playCount();
    Clear(1);
    Frame(2);
    EXPECT_GT(Effects(), 0);
    EXPECT_EQ(sound->audioEffect->mute, !c.soundOn);
    EXPECT_EQ(sound->audioMachine->mute, !c.soundOn);
    if (c.soundOn) {
      // rfind with position 0 tests for a prefix: any clip whose name begins this way will do.
      EXPECT_EQ(audio.lastClipName().rfind("SnowBlowing", 0), 0u);
      EXPECT_GT(audio.playCount(), before);
    } else {
      EXPECT_EQ(audio.playCount(), before);
    }
    manager->Init();
    Frame(2);
    EXPECT_EQ(audio.lastClipName() == "SnowBlowerStartUp", c.soundOn);
    e.scenes().UnloadSceneAsync(sb::kSceneName);
    Frame(3);
  }
}

TEST_F(SnowBlowerTest, TheSettingsPopupStopsSteeringAndMutesBothSources) {
  // The pass with sound off shows that closing the popup goes back to the player's switch and does
  // not simply unmute.
  for (const bool soundOn : {false, true}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    QuorTools::StaticVariables::SetIsSoundOn(soundOn);
    Load();
    Popup(true);
    EXPECT_TRUE(sound->audioEffect->mute);
    EXPECT_TRUE(sound->audioMachine->mute);
    const glm::vec3 before = blower->transform().position();
    Hold({1.0f, 0, 0.0f}, 30);
    EXPECT_EQ(blower->transform().position(), before);
    Popup(false);
    EXPECT_EQ(sound->audioEffect->mute, !soundOn);
    EXPECT_EQ(sound->audioMachine->mute, !soundOn);
    // The same hold as under the popup. That it moves the blower now shows the popup was what
    // stopped it before.
    Hold({1.0f, 0, 0.0f}, 30);
    EXPECT_NE(blower->transform().position(), before);
    e.scenes().UnloadSceneAsync(sb::kSceneName);
    Frame(3);
  }
}

TEST_F(SnowBlowerTest, DrivingOverTheSnowClearsItThroughTheTriggers) {
  Load();
  // Straight up the middle of the lawn.
  engine::Input::InjectFingerDown(0, ScreenOf({0.0f, 0, 3.5f}));
  // The finger rests at z = 3.5, beyond the last row at -2.15 + 4.5 = 2.35. The blower covers a
  // share of the remaining way each frame and so slows as it nears, hence the four seconds.
  Frame(240);
  engine::Input::InjectFingerUp(0, ScreenOf({0.0f, 0, 3.5f}));
  Frame(2);
  const int cleared = manager->GetNumberOfSphereTriggerd();
  // Hidden spheres and the manager's count must agree, so a sphere counted twice or hidden without
  // being counted would show here.
  EXPECT_EQ(100 - Active(), cleared);
  EXPECT_GE(cleared, 30);  // the three middle columns at least
  // Fewer than 80 keeps the round open, which is why no request may have been made.
  EXPECT_LT(cleared, 80);
  EXPECT_TRUE(facade.requests.empty());
  // The snow is wiped off along the way; a new round brings the whole blanket back.
  auto* track = manager->trailRenderer.get();
  ASSERT_NE(track, nullptr);
  EXPECT_FALSE(track->cleared());
  EXPECT_LT(track->snow->CleanFraction(), 0.9f);  // clean here means untouched snow
  manager->Init();
  Frame(1);
  EXPECT_TRUE(track->cleared());
  EXPECT_GT(track->snow->CleanFraction(), 0.999f);
}

}  // namespace
