// The sponge toy as a player meets it: swipes slide the sponge over the oven through the real
// input path and physics triggers, the wiped share climbs point by point, the round is won at
// 100 % with one request, and the oven changes while touches do not count.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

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
#include "minigames/fidget/sponge/sponge.h"
#include "minigames/fidget/sponge/sponge_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "tests/support/fake_facade.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace sp = Tranquo::Minigame::SpongeGame;

using Tranquo::Testing::FakeFacade;

TEST(SpongeTurn, FollowsTheSidePositionBetweenItsBounds) {
  struct Case {
    float x, degrees;
  };
  // Bounds -3 and 3: -15 at -2.3, +15 at 2.7, linear between, held beyond.
  const Case cases[] = {{-2.3f, -15.0f}, {2.7f, 15.0f}, {0.2f, 0.0f}, {-3.0f, -15.0f}, {3.0f, 15.0f}, {1.45f, 7.5f}};
  for (const Case& c : cases) EXPECT_NEAR(sp::Sponge::TurnFor(c.x, -3.0f, 3.0f, 15.0f), c.degrees, 1e-4f) << c.x;
  // Bounds that meet after the insets: no spread, the full left turn.
  EXPECT_FLOAT_EQ(sp::Sponge::TurnFor(0.0f, -0.2f, 0.8f, 15.0f), -15.0f);
}

class SpongeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    Tranquo::FrameHooks::SetFacade(&facade);
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(9);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    engine::GameObject* shell = e.CreateObject("Shell");
    auto* loader = shell->AddComponent<Tranquo::LoadSceneManager>();
    loader->currentGameScene = QuorTools::MiniGameId::Sponge;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    auto* musicSource = shell->AddComponent<engine::AudioSource>();
    musicSource->playOnAwake = false;
    musicSource->volume = 0.3f;
    shell->AddComponent<Tranquo::MusicSystem>()->musicAudioSource = musicSource;
    music = musicSource;
    engine::DontDestroyOnLoad(shell);
    e.scenes().Register(sp::kSceneName, sp::BuildSpongeScene);
    e.scenes().LoadScene(sp::kSceneName);
    Frame(2);
    manager = sp::ControllManager::Instance();
    ASSERT_NE(manager, nullptr);
    sponge = manager->sponge.get();
    ASSERT_NE(sponge, nullptr);
  }
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  std::string Shown() const { return manager->percentageText->text; }
  // The sponge's own collider entering point i's trigger.
  void TouchPoint(int i) {
    manager->colliders[static_cast<std::size_t>(i)]->OnTriggerEnter(sponge->GetComponent<engine::Collider>());
  }
  int Touched() const {
    int n = 0;
    for (const auto& p : manager->colliders) n += p->GetIsTouched();
    return n;
  }

  FakeFacade facade;
  engine::Engine e;
  engine::AudioSource* music = nullptr;
  sp::ControllManager* manager = nullptr;
  sp::Sponge* sponge = nullptr;
};

TEST_F(SpongeTest, TwentyFivePointsReadFourPerCentEachThenWin) {
  ASSERT_EQ(manager->colliders.size(), 25u);
  EXPECT_EQ(manager->colliders[7]->name(), "Collider_1_2");
  EXPECT_FLOAT_EQ(music->volume, 0.0f);  // the music is silenced
  EXPECT_EQ(Shown(), "0");
  auto& audio = e.GetModule<engine::Audio>();
  for (int i = 0; i < 24; ++i) {
    TouchPoint(i);
    EXPECT_EQ(Shown(), std::to_string(4 * (i + 1))) << i;
    TouchPoint(i);  // twice changes nothing
    EXPECT_EQ(Shown(), std::to_string(4 * (i + 1))) << i;
  }
  EXPECT_TRUE(facade.requests.empty());
  const int sounds = audio.playCount();
  TouchPoint(24);
  EXPECT_EQ(Shown(), "100");
  EXPECT_EQ(manager->score, 1);
  EXPECT_EQ(manager->scoreText->text, "1");
  EXPECT_FALSE(manager->IsPlay());
  EXPECT_EQ(audio.playCount(), sounds + 1);
  EXPECT_EQ(audio.lastClipName(), "SpongeWin");
  ASSERT_EQ(facade.requests.size(), 1u);
  EXPECT_EQ(facade.requests[0].where, "Inter_ReachSpongeGameRound");
  EXPECT_EQ(facade.requests[0].level, static_cast<int>(QuorTools::MiniGameId::Sponge));
  // A touch by something that is not the sponge is ignored.
  manager->colliders[0]->SetIsTouched(false);
  engine::GameObject* other = e.CreateObject("Other");
  auto* stray = other->AddComponent<engine::SphereCollider>();
  manager->colliders[0]->OnTriggerEnter(stray);
  EXPECT_FALSE(manager->colliders[0]->GetIsTouched());
}

TEST_F(SpongeTest, PointsTouchedDuringTheChangeCountOnlyWithTheNextOne) {
  for (int i = 0; i < 25; ++i) TouchPoint(i);
  ASSERT_EQ(facade.requests.size(), 1u);
  facade.requests[0].done();
  Frame(2);
  EXPECT_EQ(Touched(), 0);                    // every point back to untouched
  EXPECT_TRUE(manager->_objClean->activeSelf());  // the clean look first
  // Two points touched while the oven changes: marked, but no count.
  TouchPoint(3);
  TouchPoint(4);
  EXPECT_EQ(Shown(), "100");
  Frame(120);                                 // the clean oven has slid out
  EXPECT_EQ(Shown(), "0");
  EXPECT_TRUE(manager->_objDirty->activeSelf());
  EXPECT_FALSE(manager->IsPlay());
  Frame(125);                                 // the dirty one has slid in
  ASSERT_TRUE(manager->IsPlay());
  EXPECT_NEAR(manager->_objOven->transform().position().x, sp::kPlayPosition.x, 1e-3f);
  EXPECT_EQ(Shown(), "0");
  TouchPoint(10);  // the next count includes the two marked during the change
  EXPECT_EQ(Shown(), "12");
  EXPECT_EQ(facade.requests.size(), 1u);
}

TEST_F(SpongeTest, FourHundredPointsWinAtThreeHundredNinetyNine) {
  for (auto& p : manager->colliders) engine::Destroy(&p->gameObject());
  manager->colliders.clear();
  manager->rows = manager->columns = 20;
  manager->InstantiateColliders();
  ASSERT_EQ(manager->colliders.size(), 400u);
  for (int i = 0; i < 13; ++i) manager->colliders[static_cast<std::size_t>(i)]->SetIsTouched(true);
  TouchPoint(13);  // 14 of 400 is 3.5 %: the first figure shown
  EXPECT_EQ(Shown(), "3");
  for (int i = 14; i < 398; ++i) manager->colliders[static_cast<std::size_t>(i)]->SetIsTouched(true);
  TouchPoint(398);
  EXPECT_EQ(Shown(), "100");
  EXPECT_EQ(facade.requests.size(), 1u);
}

TEST_F(SpongeTest, BelowThreeAndAHalfPerCentTheTextStays) {
  for (auto& p : manager->colliders) engine::Destroy(&p->gameObject());
  manager->colliders.clear();
  manager->rows = manager->columns = 10;
  manager->InstantiateColliders();
  TouchPoint(0);
  TouchPoint(1);
  TouchPoint(2);
  EXPECT_EQ(Shown(), "0");
  TouchPoint(3);
  EXPECT_EQ(Shown(), "4");
}

TEST_F(SpongeTest, AGridOfFewerThanTwoRowsOrColumnsIsRefused) {
  struct Case {
    int rows, columns;
  };
  for (const Case c : {Case{1, 5}, Case{5, 1}, Case{0, 0}, Case{-3, 4}}) {
    for (auto& p : manager->colliders) engine::Destroy(&p->gameObject());
    manager->colliders.clear();
    manager->rows = c.rows;
    manager->columns = c.columns;
    manager->InstantiateColliders();
    EXPECT_TRUE(manager->colliders.empty()) << c.rows << " x " << c.columns;
    manager->CheckPointTouched();  // nothing to count: no division, no text
    EXPECT_EQ(Shown(), "0");
    EXPECT_TRUE(facade.requests.empty());
  }
}

// Swipes through the real input path: the sponge follows within its limits, foams, scrubs, and
// the physics triggers of the points it passes mark them.
TEST_F(SpongeTest, ASwipeMovesTheSpongeAndWipesThePointsItCrosses) {
  auto& audio = e.GetModule<engine::Audio>();
  const int sounds = audio.playCount();
  const glm::vec3 start = sponge->transform().position();
  glm::vec2 finger{540.0f, 400.0f};
  engine::Input::InjectFingerDown(0, finger);
  Frame();
  EXPECT_TRUE(sponge->isTouching);
  // Straight up the screen: +z for the sponge.
  for (int i = 0; i < 60; ++i) {
    finger.y += 12.0f;
    engine::Input::InjectFingerMove(0, finger);
    Frame();
  }
  EXPECT_GT(sponge->transform().position().z, start.z + 3.0f);
  EXPECT_LE(sponge->transform().position().z, sponge->_topLimit + 1e-4f);
  EXPECT_TRUE(sponge->moveParticle->isPlaying());
  EXPECT_GT(audio.playCount(), sounds);
  Frame(3);  // a still finger: no foam, still touching
  EXPECT_FALSE(sponge->moveParticle->isPlaying());
  EXPECT_TRUE(sponge->isTouching);
  // A big swipe to the right: the limit, half of the remaining way each frame.
  const float x0 = sponge->transform().position().x;
  finger.x += 600.0f;
  engine::Input::InjectFingerMove(0, finger);
  Frame();
  const float x1 = sponge->transform().position().x;
  EXPECT_NEAR(x1, x0 + (sponge->_rightLimit - x0) * 0.5f, 1e-3f);
  Frame(3);
  engine::Input::InjectFingerUp(0, finger);
  Frame(3);
  EXPECT_FALSE(sponge->isTouching);
  EXPECT_GT(Touched(), 2);
  EXPECT_NE(Shown(), "0");
}

}  // namespace
