// The gem toy as a player meets it: a finger held on the screen pours gems through the real
// input path, the heap stops at its limit with the hand hint, and the press empties it with a
// crunch that follows the heap's weight and one interstitial request.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/spawngem/spawn_gem.h"
#include "minigames/fidget/spawngem/spawn_gem_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"
#include "toolkit/strings_safe_access.h"
#include "tests/support/fake_facade.h"

namespace {

namespace sg = Tranquo::MiniGame::SpawnGem;
using sg::SpawnGemManager;
using Crunch = SpawnGemManager::Crunch;

using Tranquo::Testing::FakeFacade;

// Heaps of n gems under limits of 10 and 50. Under 50 the products 15.0000006 and 30.0000012 of
// single precision put exactly 30 and 60 per cent below their marks.
TEST(SpawnGemThresholds, EffectsAndCrunchFollowTheHeapInSinglePrecision) {
  struct Case {
    int n, m;
    bool small;
    Crunch crunch;
  };
  const Case cases[] = {
      {1, 10, true, Crunch::Low},      {2, 10, true, Crunch::Low},     {3, 10, true, Crunch::Medium},
      {4, 10, true, Crunch::Medium},   {5, 10, false, Crunch::Medium}, {6, 10, false, Crunch::High},
      {10, 10, false, Crunch::High},   {14, 50, true, Crunch::Low},    {15, 50, true, Crunch::Low},
      {16, 50, true, Crunch::Medium},  {24, 50, true, Crunch::Medium}, {25, 50, false, Crunch::Medium},
      {30, 50, false, Crunch::Medium}, {31, 50, false, Crunch::High},  {50, 50, false, Crunch::High},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpawnGemManager::IsSmallHeap(c.n, c.m), c.small) << c.n << " of " << c.m;
    EXPECT_EQ(SpawnGemManager::CrunchFor(c.n, c.m), c.crunch) << c.n << " of " << c.m;
  }
}

class SpawnGemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    Tranquo::FrameHooks::SetFacade(&facade);
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(5);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    engine::GameObject* shell = e.CreateObject("Shell");
    auto* loader = shell->AddComponent<Tranquo::LoadSceneManager>();
    loader->currentGameScene = QuorTools::MiniGameId::SpawnGem;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    engine::DontDestroyOnLoad(shell);
    e.scenes().Register(sg::kSceneName, sg::BuildSpawnGemScene);
    e.scenes().LoadScene(sg::kSceneName);
    Frame(2);
    manager = SpawnGemManager::Instance();
    ASSERT_NE(manager, nullptr);
    popup = manager->gameplayPopup.get();
    ASSERT_NE(popup, nullptr);
  }
  void TearDown() override {
    engine::Input::InjectFingerUp(0, finger);
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  int Heap() const { return static_cast<int>(manager->allGemList.size()); }
  bool Active(const engine::Weak<engine::GameObject>& g) const { return g && g->activeInHierarchy(); }
  bool ButtonShown() const { return manager->gameplayPopup->rampButton->gameObject().activeInHierarchy(); }
  void Hold(glm::vec2 at) {
    finger = at;
    engine::Input::InjectFingerDown(0, at);
  }
  void Lift() { engine::Input::InjectFingerUp(0, finger); }
  // Pours under a still finger until the heap is full.
  void PourFull() {
    Hold({540.0f, 1100.0f});
    for (int i = 0; i < 1200 && !manager->IsMaxGem(); ++i) Frame();
    ASSERT_TRUE(manager->IsMaxGem());
    Frame();
  }

  FakeFacade facade;
  engine::Engine e;
  glm::vec2 finger{540.0f, 1100.0f};
  SpawnGemManager* manager = nullptr;
  sg::UI::GameplayPopup* popup = nullptr;
};

TEST_F(SpawnGemTest, AStillFingerPoursOneGemPerIntervalEachAtItsOwnOffset) {
  EXPECT_FALSE(ButtonShown());  // hidden until the first gem
  EXPECT_TRUE(Active(popup->tutorialText));
  Hold({540.0f, 1100.0f});
  Frame();
  ASSERT_EQ(Heap(), 1);
  EXPECT_TRUE(ButtonShown());
  EXPECT_FALSE(Active(popup->tutorialText));
  EXPECT_FALSE(Active(popup->tutorialHand));
  EXPECT_TRUE(manager->GetComponent<sg::ControlManager>()->cursor->spawnEffect->isPlaying());
  // The first gem lands near the finger's world point: (0, 1.4) less the camera's banner shift.
  const glm::vec3 cursorAt = manager->GetComponent<sg::ControlManager>()->cursor->GetPos();
  const glm::vec3 first = manager->allGemList[0]->transform().position();
  EXPECT_LE(glm::length(first - cursorAt), 1.0f + 1e-4f);
  EXPECT_NEAR(cursorAt.z, 0.0f, 1e-4f);

  // 2.4 s of holding: one gem each time the 0.08 s interval has run out, that is every fifth
  // frame of 1/60 s, never two at once.
  const int gap = static_cast<int>(std::ceil(sg::kTimeBetweenEachSpawn * 60.0f));
  int last = 0;
  for (int f = 1; f <= 144; ++f) {
    const int before = Heap();
    Frame();
    ASSERT_LE(Heap() - before, 1);
    if (Heap() > before) {
      EXPECT_EQ(f - last, gap) << "frame " << f;
      last = f;
    }
  }
  EXPECT_EQ(Heap(), 1 + 144 / gap);
  std::set<std::pair<int, int>> offsets;
  for (const auto& g : manager->allGemList) {
    glm::vec3 p = g->transform().position();
    offsets.insert({static_cast<int>(p.x * 1000.0f), static_cast<int>(p.y * 1000.0f)});
  }
  EXPECT_EQ(static_cast<int>(offsets.size()), Heap());
  Lift();
  Frame(30);
  const int after = Heap();
  Frame(60);
  EXPECT_EQ(Heap(), after);  // nothing pours without a finger
  EXPECT_FALSE(manager->GetComponent<sg::ControlManager>()->cursor->spawnEffect->isPlaying());
}

TEST_F(SpawnGemTest, AtTheLimitPouringStopsTheHandShowsAndTheSoundFades) {
  PourFull();
  EXPECT_EQ(Heap(), sg::kMaxGem);
  EXPECT_TRUE(Active(popup->tutorialHand));
  EXPECT_TRUE(ButtonShown());
  Frame(120);
  EXPECT_EQ(Heap(), sg::kMaxGem);
  auto* cursor = manager->GetComponent<sg::ControlManager>()->cursor.get();
  EXPECT_FALSE(cursor->spawnEffect->isPlaying());
  EXPECT_LT(cursor->audioSource->volume, 0.7f);
}

TEST_F(SpawnGemTest, ThePressEmptiesTheHeapAndAsksOnceBeforePouringAgain) {
  PourFull();
  Lift();
  Frame();
  auto& audio = e.GetModule<engine::Audio>();
  const int before = audio.playCount();
  popup->rampButton->button->Press();
  EXPECT_TRUE(manager->isDestroying);
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(Active(popup->tutorialHand));
  // Down in one stroke: the heap goes back to the pool at the bottom, with the high crunch.
  Frame(static_cast<int>(sg::kPressDuration * 60.0f) + 3);
  EXPECT_EQ(Heap(), 0);
  EXPECT_EQ(manager->gemPlacement->transform().childCount(), 0);
  EXPECT_GT(audio.playCount(), before);
  EXPECT_TRUE(facade.requests.empty());  // the press is still rising
  Frame(static_cast<int>(sg::kPressDuration * 60.0f) + 3);
  ASSERT_EQ(facade.requests.size(), 1u);
  EXPECT_EQ(facade.requests[0].where, "Inter_ReachSpawnGemScore");
  EXPECT_EQ(facade.requests[0].level, static_cast<int>(QuorTools::MiniGameId::SpawnGem));
  EXPECT_NEAR(manager->press->transform().position().y, sg::kPressUpY, 1e-3f);

  // Until the request completes, a finger pours nothing.
  Hold({540.0f, 1100.0f});
  Frame(30);
  EXPECT_EQ(Heap(), 0);
  facade.requests[0].done();
  Frame(2);
  EXPECT_EQ(Heap(), 1);
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(facade.requests.size(), 1u);
}

TEST_F(SpawnGemTest, ThePressPushesGemsStillFallingInsteadOfPassingThem) {
  struct Drop {
    const char* name;
    std::vector<glm::vec3> at;  // where gems are poured just before the stroke
  } drops[] = {
      {"one gem just under the press", {{0.0f, 2.6f, 0.0f}}},
      {"a row across the dish", {{-3.5f, 1.5f, 0.0f}, {0.0f, 1.0f, 0.0f}, {3.5f, 1.5f, 0.0f}}},
      {"a column falling", {{1.0f, 2.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, -2.5f, 0.0f}}},
  };
  engine::BoxCollider2D* box = manager->press->GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  const float halfHeight = box->size().y * 0.5f;
  for (const Drop& d : drops) {
    SCOPED_TRACE(d.name);
    for (const glm::vec3& p : d.at) {
      manager->spawnTimmer = 0.0f;
      manager->SpawnGem(p);
    }
    ASSERT_EQ(Heap(), static_cast<int>(d.at.size()));
    std::vector<engine::Weak<engine::GameObject>> gems;
    for (auto& g : manager->allGemList) gems.push_back(&g->gameObject());
    Frame(4);  // the gems are falling
    popup->rampButton->button->Press();
    // Down to the bottom: no gem is ever inside or above the press's face.
    for (int i = 0; i < 60 && Heap() > 0; ++i) {
      Frame();
      const float face = manager->press->transform().position().y - halfHeight;
      for (auto& g : gems) {
        if (!Active(g)) continue;
        EXPECT_LE(g->transform().position().y, face + 0.05f) << "frame " << i;
      }
    }
    EXPECT_EQ(Heap(), 0);
    Frame(60);
    ASSERT_FALSE(facade.requests.empty());
    facade.requests.back().done();
    Frame(2);
  }
}

}  // namespace
