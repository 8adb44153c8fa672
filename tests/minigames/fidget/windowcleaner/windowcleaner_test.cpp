// The window-cleaning toy as a player meets it: taps spray a row of droplets where the formula
// puts them, the squeegee tilts by the angle table and wipes the dirt off, and the next-wall
// request turns the house, steps through the rooms and hands the sprayer back, whatever the pause
// of the wall change.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/windowcleaner/window_cleaner.h"
#include "minigames/fidget/windowcleaner/window_cleaner_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"
#include "tests/support/fake_facade.h"

namespace {

namespace wc = Tranquo::MiniGame::WindowCleaner;

using Tranquo::Testing::FakeFacade;

// The roll aimed at for a move, with the default sensitivity and limits.
TEST(SqueegeeAngle, FollowsTheDirectionOfTheMove) {
  struct Case {
    glm::vec3 d;
    float degrees;
  };
  const Case cases[] = {
      {{1.0f, 0.0f, 0.0f}, 45.0f},    // right
      {{-1.0f, 0.0f, 0.0f}, -45.0f},  // left
      {{0.0f, -1.0f, 0.0f}, -22.5f},  // straight down: half the leftward angle
      {{0.0f, 1.0f, 0.0f}, 22.5f},    // straight up
      {{0.3f, -1.0f, 0.0f}, 22.5f},   // mostly down, a little right: half of +45
      {{-0.3f, 1.0f, 0.0f}, 22.5f},   // mostly up, a little left: -(-45) / 2
      {{1.0f, 1.0f, 0.0f}, 45.0f},    // a diagonal is not "mostly vertical"
      {{0.0f, 0.0f, 0.0f}, -45.0f},   // no move at all counts as not rightward
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(wc::Squeegee::TargetAngle(c.d, 0.1f, -45.0f, 45.0f), c.degrees) << c.d.x << ", " << c.d.y;
  }
  // A negative sensitivity blends the two limits by the size of the move.
  EXPECT_FLOAT_EQ(wc::Squeegee::TargetAngle({5.0f, 0.0f, 0.0f}, -0.1f, -45.0f, 45.0f), 0.0f);
  EXPECT_FLOAT_EQ(wc::Squeegee::TargetAngle({-20.0f, 0.0f, 0.0f}, -1.0f, -45.0f, 45.0f), 45.0f);
}

class WindowCleanerTest : public ::testing::Test {
 protected:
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
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    engine::GameObject* shell = e.CreateObject("Shell");
    auto* loader = shell->AddComponent<Tranquo::LoadSceneManager>();
    loader->currentGameScene = QuorTools::MiniGameId::WindowCleaner;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    engine::DontDestroyOnLoad(shell);
    e.scenes().Register(wc::kSceneName, wc::BuildWindowCleanerScene);
    e.scenes().LoadScene(wc::kSceneName);
    Frame(2);
    manager = wc::ControlManager::Instance();
    ASSERT_NE(manager, nullptr);
    sprayer = manager->sprayer.get();
    squeegee = manager->squeegee.get();
    ASSERT_NE(sprayer, nullptr);
    ASSERT_NE(squeegee, nullptr);
  }
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  void Seconds(float s) { Frame(static_cast<int>(std::ceil(s * 60.0f))); }
  void Tap(glm::vec2 at, int heldFrames = 1) {
    engine::Input::InjectFingerDown(0, at);
    Frame(heldFrames);
    engine::Input::InjectFingerUp(0, at);
    Frame();
  }
  // The world point on the plane z = 0 under a screen point (100 pixels a unit).
  glm::vec3 WorldAt(glm::vec2 screen) const {
    const glm::vec3 cam = engine::Camera::main()->transform().position();
    return {cam.x + (screen.x - 540.0f) / 100.0f, cam.y + (screen.y - 960.0f) / 100.0f, 0.0f};
  }
  int ActiveInterior() const {
    int active = -1, count = 0;
    for (int i = 0; i < static_cast<int>(manager->interiorsList.size()); ++i) {
      if (manager->interiorsList[static_cast<std::size_t>(i)]->activeSelf()) {
        active = i;
        ++count;
      }
    }
    return count == 1 ? active : -2;
  }
  // The next-wall button, its request answered at once, and the change played to its end.
  void NextWall() {
    const std::size_t before = facade.requests.size();
    manager->replayButton->button->Press();
    ASSERT_EQ(facade.requests.size(), before + 1);
    facade.requests.back().done();
    Seconds(6.0f);
  }
  bool SprayerReady() const {
    return sprayer->_isPlay && glm::length(sprayer->transform().localScale() - sprayer->initialScale) < 1e-4f &&
           glm::length(sprayer->transform().position() - sprayer->newPosition) < 1e-4f;
  }

  FakeFacade facade;
  engine::Engine e;
  wc::ControlManager* manager = nullptr;
  wc::Sprayer* sprayer = nullptr;
  wc::Squeegee* squeegee = nullptr;
};

TEST_F(WindowCleanerTest, OnePressSpraysARowOfDropletsWhereTheFormulaPutsThem) {
  auto& audio = e.GetModule<engine::Audio>();
  const int sounds = audio.playCount();
  const glm::vec2 at{700.0f, 1150.0f};
  Tap(at, 40);  // held for two thirds of a second: still one burst
  const glm::vec3 h = WorldAt(at);
  ASSERT_EQ(sprayer->spawnedDroplets.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const glm::vec3 p = sprayer->spawnedDroplets[static_cast<std::size_t>(i)]->transform().position();
    EXPECT_NEAR(p.x, h.x - 2.0f + static_cast<float>(i), 1e-3f) << i;
    EXPECT_GE(p.y, h.y + 0.5f - 0.5f - 1e-3f) << i;
    EXPECT_LE(p.y, h.y + 0.5f + 0.5f + 1e-3f) << i;
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
  }
  EXPECT_EQ(wc::Sprayer::DropletPosition({1.0f, 2.0f, 0.0f}, 0, 5, 1.0f, {0.0f, 0.5f, 0.0f}, 0.25f),
            glm::vec3(-1.0f, 2.75f, 0.0f));
  EXPECT_EQ(audio.playCount(), sounds + 1);
  EXPECT_EQ(audio.lastClipName().rfind("WindowSpray", 0), 0u);
  // The bottle went to the touch, turned +10 degrees on the right half.
  EXPECT_NEAR(sprayer->transform().position().x, h.x, 1e-3f);
  EXPECT_NEAR(sprayer->transform().eulerAngles().y, 350.0f, 1e-2f);
  // The runs slide 5 units down in 2.5 s.
  Seconds(2.6f);
  const auto* first = sprayer->spawnedDroplets[0].get();
  EXPECT_NEAR(first->streak->transform().position().y, first->transform().position().y - 5.0f, 1e-3f);

  // No droplets at all still sprays and sounds.
  sprayer->spawnCount = 0;
  Tap({300.0f, 1100.0f});
  EXPECT_EQ(sprayer->spawnedDroplets.size(), 5u);
  EXPECT_EQ(audio.playCount(), sounds + 2);
  EXPECT_NEAR(sprayer->transform().eulerAngles().y, 10.0f, 1e-2f);
}

TEST_F(WindowCleanerTest, TheSqueegeeTiltsTowardsItsMoveAndWipesTheDirtOff) {
  wc::House* house = manager->house.get();
  wc::WindowGlass* front = house->windows[0]->glass.get();
  wc::WindowGlass* side = house->windows[1]->glass.get();
  ASSERT_TRUE(front->IsFacing());
  ASSERT_FALSE(side->IsFacing());
  EXPECT_LT(front->CleanFraction(), 0.05f);
  manager->ActivateSqueegeeDeactivateSprayer();
  Seconds(0.6f);  // the sprayer has shrunk away
  EXPECT_TRUE(squeegee->_isPlay);
  // Straight down the middle of the window: the blade rolls towards -22.5 degrees, at most
  // 200 degrees a second.
  const glm::vec2 top{540.0f, 1400.0f};
  auto roll = [this] {
    float z = squeegee->transform().eulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
  };
  engine::Input::InjectFingerDown(0, top);
  Frame();
  float last = roll();
  for (int i = 1; i <= 40; ++i) {
    engine::Input::InjectFingerMove(0, top - glm::vec2(0.0f, 8.0f * static_cast<float>(i)));
    Frame();
    const float now = roll();
    EXPECT_LE(std::abs(now - last), 200.0f / 60.0f + 1e-3f) << i;
    last = now;
    EXPECT_TRUE(squeegee->isMoving);
    EXPECT_TRUE(squeegee->gameObjectMusic->activeSelf());
  }
  EXPECT_NEAR(last, -22.5f, 1e-3f);
  EXPECT_GT(front->CleanFraction(), 0.25f);  // a band as wide as the blade, wiped clean
  EXPECT_LT(side->CleanFraction(), 0.05f);   // the walls turned away keep their dirt
  engine::Input::InjectFingerUp(0, top - glm::vec2(0.0f, 320.0f));
  Frame(2);
  EXPECT_FALSE(squeegee->isMoving);
  EXPECT_FALSE(squeegee->gameObjectMusic->activeSelf());
  EXPECT_FALSE(squeegee->gameObjectMusic->GetComponent<engine::AudioSource>()->mute);
  // With the sound switched off the squeak's loop is muted too.
  QuorTools::StaticVariables::SetIsSoundOn(false);
  engine::Input::InjectFingerDown(0, top);
  Frame();
  engine::Input::InjectFingerMove(0, top - glm::vec2(0.0f, 40.0f));
  Frame();
  EXPECT_TRUE(squeegee->gameObjectMusic->activeSelf());
  EXPECT_TRUE(squeegee->gameObjectMusic->GetComponent<engine::AudioSource>()->mute);
  engine::Input::InjectFingerUp(0, top - glm::vec2(0.0f, 40.0f));
  Frame(2);
  // The sprayer shrank away; it sprays nothing while the squeegee is in hand.
  EXPECT_FALSE(sprayer->_isPlay);
  Tap({540.0f, 1100.0f});
  EXPECT_TRUE(sprayer->spawnedDroplets.empty());
}

TEST_F(WindowCleanerTest, TheOpeningWallAndTheFirstNewWallShowTheSameRoom) {
  manager->delay = 0.2f;
  ASSERT_EQ(manager->interiorsList.size(), 3u);
  std::vector<int> seen{ActiveInterior()};
  for (int wall = 0; wall < 5; ++wall) {
    NextWall();
    seen.push_back(ActiveInterior());
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 2, 0, 1}));
  EXPECT_FLOAT_EQ(manager->countTurn, 5.0f);
  for (const auto& r : facade.requests) {
    EXPECT_EQ(r.where, "Inter_ReachWindowCleanerRound");
    EXPECT_EQ(r.level, static_cast<int>(QuorTools::MiniGameId::WindowCleaner));
  }
  // Five quarter turns: the second wall faces the camera now.
  EXPECT_TRUE(manager->house->windows[1]->glass->IsFacing());
  // Without rooms nothing shows and nothing fails.
  manager->interiorsList.clear();
  NextWall();
  EXPECT_TRUE(manager->_isPlay);
}

// The wall change hands the sprayer back whatever its pause: with no pause at all the tools'
// shrinking is still under way when the new wall is set up.
TEST_F(WindowCleanerTest, AfterAWallChangeTheSprayerIsBackAndSprays) {
  for (float delay : {0.0f, 0.3f, 1.0f}) {
    SCOPED_TRACE(delay);
    manager->delay = delay;
    Tap({540.0f, 1100.0f});
    ASSERT_FALSE(sprayer->spawnedDroplets.empty());
    manager->ActivateSqueegeeDeactivateSprayer();
    Frame(10);
    manager->replayButton->button->Press();
    ASSERT_FALSE(facade.requests.empty());
    facade.requests.back().done();
    Frame();
    if (delay > 0.0f) {
      EXPECT_FALSE(manager->_isPlay);
    }
    Seconds(1.0f + delay * 1.5f);
    EXPECT_TRUE(SprayerReady());
    EXPECT_TRUE(manager->_isPlay);
    EXPECT_TRUE(sprayer->spawnedDroplets.empty());  // the old wall's droplets went with it
    EXPECT_FALSE(squeegee->_isPlay);
    Tap({540.0f, 1100.0f});
    EXPECT_EQ(sprayer->spawnedDroplets.size(), 5u);
    Seconds(6.0f);  // the turn and the panels finish
    EXPECT_TRUE(SprayerReady() || !sprayer->spawnedDroplets.empty());
    EXPECT_TRUE(manager->replayButton->button->interactable());
  }
}

TEST_F(WindowCleanerTest, AQuickSwitchBackLeavesTheSprayerInHand) {
  manager->ActivateSqueegeeDeactivateSprayer();
  Frame(5);
  manager->ActivateSprayerDeactivateSqueegee();
  Seconds(1.0f);
  EXPECT_TRUE(SprayerReady());
  EXPECT_FALSE(squeegee->_isPlay);
  Tap({540.0f, 1100.0f});
  EXPECT_EQ(sprayer->spawnedDroplets.size(), 5u);
  // And the same the other way round: the squeegee stays in hand.
  manager->ActivateSqueegeeDeactivateSprayer();
  Frame(5);
  manager->ActivateSprayerDeactivateSqueegee();
  Frame(5);
  manager->ActivateSqueegeeDeactivateSprayer();
  Seconds(1.0f);
  EXPECT_TRUE(squeegee->_isPlay);
  EXPECT_GT(squeegee->transform().localScale().x, 0.99f);
}

TEST_F(WindowCleanerTest, DuringAWallChangeTheButtonsDoNothingButClick) {
  manager->replayButton->button->Press();
  ASSERT_EQ(facade.requests.size(), 1u);
  EXPECT_FALSE(manager->replayButton->button->interactable());
  manager->replayButton->button->Press();  // not interactable: no second request
  EXPECT_EQ(facade.requests.size(), 1u);
  facade.requests[0].done();
  Frame(30);
  manager->Replay();  // ignored while the wall changes
  EXPECT_EQ(facade.requests.size(), 1u);
  manager->ActivateSqueegeeDeactivateSprayer();
  EXPECT_FALSE(squeegee->_isPlay);
  Tap({540.0f, 1100.0f});
  EXPECT_TRUE(sprayer->spawnedDroplets.empty());
  // The dirt is back on the new wall once it is set up.
  Seconds(wc::kDelay * 1.5f + 0.2f);
  EXPECT_TRUE(manager->_isPlay);
  EXPECT_TRUE(manager->replayButton->button->interactable());
  for (const auto& w : manager->house->windows) EXPECT_LT(w->glass->CleanFraction(), 0.05f);
}

TEST_F(WindowCleanerTest, ADropStopsWettingTheGlassWhenItsRunEnds) {
  struct Run {
    const char* name;
    float fallSpeed, fallDistance;
  } runs[] = {
      {"the usual run", 2.0f, 5.0f},
      {"a short quick run", 6.0f, 1.5f},
      {"a drop that does not run", 2.0f, 0.0f},
  };
  auto wipes = [&] {
    int n = 0;
    for (const auto& w : manager->house->windows) n += w->glass->wipes();
    return n;
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.name);
    sprayer->fallSpeed = r.fallSpeed;
    sprayer->fallDistance = r.fallDistance;
    const int before = wipes();
    Tap({540.0f, 1150.0f});
    ASSERT_FALSE(sprayer->spawnedDroplets.empty());
    Seconds(r.fallDistance / r.fallSpeed + 0.2f);
    const int settled = wipes();
    EXPECT_GT(settled, before);  // the runs washed the glass on their way
    Seconds(1.0f);
    EXPECT_EQ(wipes(), settled);
  }
}

}  // namespace
