// The melon slice as a player meets it: a tap through the real input path knocks a seed loose
// (once), loose seeds fall on the physics, and the rounds: odd ones put the seeds back 2 s after
// the last one falls, even ones ask for an interstitial and wait for it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/automation/automation.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/watermelonseeds/seeds.h"
#include "minigames/fidget/watermelonseeds/seeds_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "tests/support/fake_facade.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace ws = Tranquo::MiniGame::WatermelonSeeds;
using ws::Seed;
using ws::SeedsManager;

// Records interstitial requests; a completion runs only when the test says so.
using Tranquo::Testing::FakeFacade;

// Fixture for the melon slice. SetUp prepares the global state and a persistent shell object, but
// leaves the scene alone, so a test calls Load() first: until then manager is null and the helpers
// that read it can't be used. Time moves only through Frame() or a bot's Run().
class SeedsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store, static variables, dispatcher and hooks are reached through statics and outlive a
    // test, so each test starts by emptying them. ResetAll comes before SetFacade, so the clearing
    // can't touch the facade installed here.
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    Tranquo::FrameHooks::SetFacade(&facade);
    engine::Random::SetSource(nullptr);
    // A fixed seed makes random choices repeat from run to run.
    engine::Random::InitState(7);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);

    engine::GameObject* shell = e.CreateObject("Shell");
    auto* loader = shell->AddComponent<Tranquo::LoadSceneManager>();
    loader->currentGameScene = QuorTools::MiniGameId::WatermelonSeeds;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    // Keeps the shell with its sound and vibration components alive when Load() loads the scene.
    engine::DontDestroyOnLoad(shell);
  }
  void Load() {
    e.scenes().Register(ws::kSceneName, ws::BuildWatermelonSeedsScene);
    e.scenes().LoadScene(ws::kSceneName);
    Frame(2);
    manager = SeedsManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(static_cast<int>(manager->seeds.size()), ws::kSeedCount);
  }
  void TearDown() override {
    // The hooks hold a pointer to this fixture's facade, so they are reset while that member still
    // exists.
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }

  // Steps of 1/60 s, so Frame(60) is one second of game time.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  Seed* SeedAt(int i) { return e.Find("Seed_" + std::to_string(i))->GetComponent<Seed>(); }
  engine::RigidbodyType2D BodyType(int i) { return SeedAt(i)->GetComponent<engine::Rigidbody2D>()->bodyType(); }
  int Falling() {
    int n = 0;
    for (auto& s : manager->seeds) n += s->IsFalling();
    return n;
  }
  // Knocks every seed directly, without input and within a single frame, so the last seed falls at
  // the same game time as the first.
  void KnockAll() {
    for (auto& s : manager->seeds) s->Knock();
  }
  glm::vec2 ScreenOf(const Seed& s) {
    glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(s.transform().position());
    return {p.x, p.y};
  }
  bool BurstShown() { return manager->particleEndRound->gameObject().activeSelf(); }
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }

  // Declared before the engine, so it is destroyed after it and outlasts anything the engine does
  // while shutting down.
  FakeFacade facade;
  engine::Engine e;
  SeedsManager* manager = nullptr;
};

TEST_F(SeedsTest, ATapKnocksOneSeedLooseOnceAndItFalls) {
  Load();
  Seed* seed = SeedAt(4);
  const glm::vec3 start = seed->transform().position();
  EXPECT_EQ(seed->initialPosition, start);
  EXPECT_EQ(BodyType(4), engine::RigidbodyType2D::Static);
  // Sounds are compared with this count, so anything played during loading doesn't matter.
  const int before = Sounds();
  auto& bot = engine::Automation::Attach(e);
  bot.Tap(ScreenOf(*seed)).Wait(0.6f);
  ASSERT_EQ(bot.Run(), 0) << bot.error();
  EXPECT_TRUE(seed->IsFalling());
  EXPECT_EQ(BodyType(4), engine::RigidbodyType2D::Dynamic);
  EXPECT_EQ(Falling(), 1);
  EXPECT_EQ(Sounds(), before + 1);
  // rfind with position 0 finds the text only at the very start, so this accepts any clip whose
  // name begins with SeedPop.
  EXPECT_EQ(e.GetModule<engine::Audio>().lastClipName().rfind("SeedPop", 0), 0u);
  EXPECT_LT(seed->transform().position().y, start.y - 0.5f);

  // Tapping where it fell, or knocking it again, does nothing more.
  bot.Tap(ScreenOf(*seed)).Wait(0.1f);
  ASSERT_EQ(bot.Run(), 0) << bot.error();
  seed->Knock();
  EXPECT_EQ(Sounds(), before + 1);
  EXPECT_EQ(Falling(), 1);
  EXPECT_TRUE(facade.requests.empty());
}

TEST_F(SeedsTest, OddRoundsResetAfterTwoSecondsEvenRoundsAfterTheAd) {
  Load();
  struct Round {
    int number;
    bool asksForAd;
  };
  // Rounds run one after another in the same scene, so each also proves that the reset before it
  // left the seeds ready to be knocked again.
  const Round rounds[] = {{1, false}, {2, true}, {3, false}, {4, true}};
  std::size_t requests = 0;
  for (const Round& r : rounds) {
    SCOPED_TRACE("round " + std::to_string(r.number));
    Frame(30);  // let the seeds settle back in the slice
    KnockAll();
    // No frame has run since the knocks: the round is counted and the burst shown inside the last
    // Knock().
    EXPECT_EQ(manager->roundCount, r.number);
    EXPECT_TRUE(BurstShown());
    EXPECT_EQ(e.GetModule<engine::Audio>().lastClipName(), "SeedsCheer");
    // 115 frames are about 1.92 s; the 10 that follow bring it to about 2.08 s, so the two checks
    // bracket the 2 s delay.
    Frame(115);  // just before 2 s
    EXPECT_EQ(Falling(), ws::kSeedCount);
    EXPECT_TRUE(BurstShown());
    EXPECT_EQ(facade.requests.size(), requests);
    Frame(10);  // just after
    EXPECT_FALSE(BurstShown());
    if (!r.asksForAd) {
      EXPECT_EQ(facade.requests.size(), requests);
      EXPECT_EQ(Falling(), 0);
    } else {
      // The expected total grows by one only here, so a second request in an even round, or any in
      // an odd one, fails the test.
      ASSERT_EQ(facade.requests.size(), ++requests);
      const FakeFacade::Request& req = facade.requests.back();
      EXPECT_EQ(req.delay, 0.0f);
      EXPECT_EQ(req.where, "Inter_EndRoundWatermelonSeeds");
      EXPECT_EQ(req.level, 59);
      EXPECT_FALSE(req.continuePopup);
      // Two more seconds, as long as the odd round's whole delay, show that time alone doesn't put
      // the seeds back.
      Frame(120);  // the seeds wait for the ad flow
      EXPECT_EQ(Falling(), ws::kSeedCount);
      // The completion resets the seeds within the call, which is why the next check needs no
      // frame.
      req.done();
      EXPECT_EQ(Falling(), 0);
    }
    // Both kinds of round must end in the same state: static bodies back at their starting x and
    // y.
    for (int i = 0; i < ws::kSeedCount; ++i) {
      Seed* s = SeedAt(i);
      EXPECT_EQ(BodyType(i), engine::RigidbodyType2D::Static) << i;
      EXPECT_NEAR(s->transform().position().x, s->initialPosition.x, 1e-4f) << i;
      EXPECT_NEAR(s->transform().position().y, s->initialPosition.y, 1e-4f) << i;
    }
    // Reset seeds stay put in the slice.
    Frame(20);
    EXPECT_NEAR(SeedAt(0)->transform().position().y, SeedAt(0)->initialPosition.y, 1e-4f);
  }
}

TEST_F(SeedsTest, ASeedThatDoesNotStartStaticHoldsTheRoundOpen) {
  Load();
  // As if the scene had made it kinematic: that is what it remembers as its starting type.
  SeedAt(0)->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  // The scene has already loaded, so the remembered type is set by hand to match the body.
  SeedAt(0)->initialBodyType = engine::RigidbodyType2D::Kinematic;
  KnockAll();
  EXPECT_FALSE(SeedAt(0)->IsFalling());
  EXPECT_EQ(Falling(), ws::kSeedCount - 1);
  // Five seconds, well past the 2 s delay, so a round that had ended would have shown itself by
  // now.
  Frame(300);
  EXPECT_EQ(manager->roundCount, 0);
  EXPECT_TRUE(facade.requests.empty());
  EXPECT_FALSE(BurstShown());
}

}  // namespace
