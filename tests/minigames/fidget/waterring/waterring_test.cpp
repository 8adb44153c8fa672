// Water ring toss: which orders of a ring's passes through a peg's sensors score, a point's
// chime, haptic and interstitial request, and the water buttons as a player presses them (the
// pooled bursts that lift the rings, and rings really dropping onto a peg).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/sdk/haptics.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/waterring/water_ring.h"
#include "minigames/fidget/waterring/water_ring_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "tests/support/fake_facade.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/object_pool.h"
#include "toolkit/static_variables.h"

namespace {

namespace wr = Tranquo::MiniGame::Watering;

using Tranquo::Testing::FakeFacade;

class FakePanels : public Tranquo::IShellPanels {
 public:
  std::vector<bool> allButtons;
  void ShowShelf() override {}
  void HideShelf(bool) override {}
  void ShowHomePopup() override {}
  void HideHomePopup(bool) override {}
  void HideFavoritePopup(bool) override {}
  void ShowMiniGameHomePopup() override {}
  void HideMiniGameHomePopup(bool) override {}
  void SetActiveAllButton(bool interactable) override { allButtons.push_back(interactable); }
  void ShowUpdatePopup() override {}
  bool IsNoInternetPopupShown() override { return false; }
  void ShowNoInternetPopup() override {}
  void HideNoInternetPopup(bool) override {}
};

class WaterRingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    Tranquo::FrameHooks::SetFacade(&facade);
    Tranquo::FrameHooks::SetPanels(&panels);
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(3);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    engine::GameObject* shell = e.CreateObject("Shell");
    auto* loader = shell->AddComponent<Tranquo::LoadSceneManager>();
    loader->currentGameScene = QuorTools::MiniGameId::WaterRing;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    engine::DontDestroyOnLoad(shell);
    e.scenes().Register(wr::kSceneName, wr::BuildWaterRingScene);
    e.scenes().LoadScene(wr::kSceneName);
    Frame(2);
    score = wr::ScoreText::Instance();
    ASSERT_NE(score, nullptr);
  }
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }
  int Haptics() { return engine::sdk::Haptics::Get().impactCount(engine::sdk::ImpactType::Light); }
  std::string ShownScore() const { return score->scoreText->text; }
  wr::Sphere* SphereOf(int ring) {
    return e.Find("Ring_" + std::to_string(ring))->transform().Find("Sphere")->gameObject().GetComponent<wr::Sphere>();
  }
  // A peg's axis and the height of its tip.
  glm::vec2 TipOf(const char* peg) {
    engine::GameObject* g = e.Find(peg);
    const auto* stick = g->GetComponent<engine::BoxCollider2D>();
    const glm::vec3 foot = g->transform().position();
    return {foot.x, foot.y + stick->offset().y + stick->size().y * 0.5f};
  }
  glm::vec2 ScreenOf(glm::vec3 world) {
    engine::Camera* cam = engine::Camera::main();
    glm::vec3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  engine::Engine e;
  FakeFacade facade;
  FakePanels panels;
  wr::ScoreText* score = nullptr;
};

TEST_F(WaterRingTest, OnlyTopCentreBottomWithTheCentreOnceScores) {
  struct Case {
    const char* what;
    std::vector<const char*> passes;  // tags, in order
    int points;
    std::size_t left;  // entries left in the list afterwards
  };
  const char* T = wr::kTagTop;
  const char* C = wr::kTagCenter;
  const char* B = wr::kTagBottom;
  const Case cases[] = {
      {"dropped over the peg", {T, C, B}, 1, 0},
      {"rose from below", {B, C, T}, 0, 1},
      {"rose from below and fell back", {B, C, T, C, B}, 1, 0},
      {"centre twice", {T, C, C, B}, 0, 0},
      {"top twice", {T, T, C, B}, 1, 0},
      {"centre without top", {C, B}, 0, 0},
      {"bottom alone", {B}, 0, 0},
      {"top then bottom", {T, B}, 0, 0},
      {"top after the centre clears", {T, C, T, C, B}, 0, 0},
      {"top met again before the centre", {T, C, T, T, C, B}, 0, 0},
      {"an untagged object", {"Untagged", T, "Water", C, B}, 1, 0},
      {"stopped at the centre", {T, C}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wr::Sphere sphere;
    score->score = 0;
    int points = 0;
    for (const char* tag : c.passes) {
      const std::string name = std::string(tag) == wr::kTagTop ? wr::kTagTop : std::string(tag) + "Object";
      points += sphere.Pass(tag, name) ? 1 : 0;
    }
    EXPECT_EQ(points, c.points);
    EXPECT_EQ(score->score, c.points);
    EXPECT_EQ(sphere.listNameBox.size(), c.left);
  }
  // A top sensor's name is what the list keeps: under another name, meeting a top sensor again
  // starts the descent over.
  wr::Sphere sphere;
  score->score = 0;
  sphere.Pass(wr::kTagTop, "PegTip");
  sphere.Pass(wr::kTagTop, wr::kTagTop);
  EXPECT_TRUE(sphere.listNameBox.empty());
  sphere.Pass(wr::kTagTop, "PegTip");
  sphere.Pass(wr::kTagCenter, "Middle");
  EXPECT_TRUE(sphere.Pass(wr::kTagBottom, "Foot"));
  EXPECT_EQ(score->score, 1);
}

TEST_F(WaterRingTest, EveryPointShowsChimesPulsesAndAsksForAnInterstitial) {
  wr::Sphere* a = SphereOf(0);
  wr::Sphere* b = SphereOf(1);
  const int sounds = Sounds(), haptics = Haptics();
  // Two rings score one after the other.
  for (wr::Sphere* s : {a, b}) {
    s->Pass(wr::kTagTop, wr::kTagTop);
    s->Pass(wr::kTagCenter, "BoxRingCenter");
  }
  a->Pass(wr::kTagBottom, "BoxRingBottom");
  b->Pass(wr::kTagBottom, "BoxRingBottom");
  EXPECT_EQ(score->score, 2);
  EXPECT_EQ(ShownScore(), "2");
  EXPECT_EQ(Sounds(), sounds + 2);
  EXPECT_EQ(e.GetModule<engine::Audio>().lastClipName().rfind("WaterRingChime", 0), 0u);
  EXPECT_EQ(Haptics(), haptics + 2);
  ASSERT_EQ(facade.requests.size(), 2u);
  for (const FakeFacade::Request& r : facade.requests) {
    EXPECT_EQ(r.delay, 0.0f);
    EXPECT_EQ(r.where, "Inter_EndRoundColorWar");
    EXPECT_EQ(r.level, static_cast<int>(QuorTools::MiniGameId::WaterRing));
    EXPECT_TRUE(r.continuePopup);
  }
  // The completion gives the home bar's buttons back.
  facade.requests[0].done();
  EXPECT_EQ(panels.allButtons, std::vector<bool>{true});
}

TEST_F(WaterRingTest, APressSoundsPulsesDipsAndShootsAPooledBurstThatLiftsTheRings) {
  engine::GameObject* button = e.Find("ButtonLeft/SmallButton");
  ASSERT_NE(button, nullptr);
  auto* small = button->GetComponent<wr::SmallButton>();
  ASSERT_NE(small, nullptr);
  engine::GameObject* hint = e.Find("TapHint");
  ASSERT_TRUE(hint->activeSelf());
  auto* bubbles = small->bubble->particleSystem.get();
  ASSERT_NE(bubbles, nullptr);
  std::vector<float> floorY;
  for (int i = 0; i < wr::kRingCount; ++i) floorY.push_back(e.Find("Ring_" + std::to_string(i))->transform().position().y);

  const int sounds = Sounds(), haptics = Haptics();
  const glm::vec2 at = ScreenOf(button->transform().position());
  engine::Input::InjectFingerDown(0, at);
  Frame();
  engine::Input::InjectFingerUp(0, at);
  EXPECT_EQ(Sounds(), sounds + 1);
  EXPECT_EQ(e.GetModule<engine::Audio>().lastClipName().rfind("WaterRingWhoosh", 0), 0u);
  EXPECT_EQ(Haptics(), haptics + 1);
  EXPECT_TRUE(bubbles->isPlaying());
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_EQ(QuorTools::ObjectPool::CountSpawned(small->rocket), 1);
  // The dip: down to 2.7 in 0.1 s, back to 3 in the next 0.1 s.
  float lowest = wr::SmallButton::kRestZ;
  for (int k = 0; k < 14; ++k) {
    Frame();
    lowest = std::min(lowest, button->transform().localPosition().z);
  }
  EXPECT_NEAR(lowest, wr::SmallButton::kDownZ, 0.03f);
  EXPECT_FLOAT_EQ(button->transform().localPosition().z, wr::SmallButton::kRestZ);
  // The burst goes back to the pool 0.3 s after the press.
  Frame(6);
  EXPECT_EQ(QuorTools::ObjectPool::CountSpawned(small->rocket), 0);

  Frame(180);  // the rings settle and fall asleep
  // Presses faster than the burst's life keep several alive, and the water lifts rings.
  float highest = -100.0f;
  for (int press = 0; press < 4; ++press) {
    small->Press();
    EXPECT_EQ(QuorTools::ObjectPool::CountSpawned(small->rocket), press + 1);
    for (int k = 0; k < 4; ++k) {
      Frame();
      for (int i = 0; i < wr::kRingCount; ++i) {
        highest = std::max(highest, e.Find("Ring_" + std::to_string(i))->transform().position().y - floorY[i]);
      }
    }
  }
  for (int k = 0; k < 60; ++k) {
    Frame();
    for (int i = 0; i < wr::kRingCount; ++i) {
      highest = std::max(highest, e.Find("Ring_" + std::to_string(i))->transform().position().y - floorY[i]);
    }
  }
  EXPECT_GT(highest, 3.0f);  // well up the tank
  EXPECT_EQ(QuorTools::ObjectPool::CountSpawned(small->rocket), 0);
}

TEST_F(WaterRingTest, ARingDroppedOverAPegScoresAndOneBesideItDoesNot) {
  struct Case {
    const char* what;
    float dx;  // from the peg's axis
    float dy;  // from the peg's tip
    int points;
  };
  // Over the tip the current draws a sinking ring onto the peg; one already below the tip falls
  // beside it, and a ring that never left the peg scores nothing when it slides back down.
  const Case cases[] = {{"centred", 0.0f, 2.7f, 1},
                        {"a little off", 0.2f, 2.7f, 1},
                        {"drawn in from the side", 1.4f, 2.7f, 1},
                        {"beside the peg below its tip", 1.6f, -0.6f, 0},
                        {"threaded, lifted just short of the tip", 0.0f, -0.3f, 0}};
  const glm::vec2 tip = TipOf("Peg_0");
  const float pegX = tip.x, tipY = tip.y;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The other rings out of the way, at the far side of the tank.
    for (int i = 1; i < wr::kRingCount; ++i) {
      auto* b = e.Find("Ring_" + std::to_string(i))->GetComponent<engine::Rigidbody2D>();
      b->SetPosition({3.6f, wr::kFloorY + 0.2f + 0.35f * static_cast<float>(i)});
      b->SetRotation(0.0f);
    }
    score->score = 0;
    SphereOf(0)->listNameBox.clear();
    auto* ring = e.Find("Ring_0")->GetComponent<engine::Rigidbody2D>();
    ring->SetPosition({pegX + c.dx, tipY + c.dy});
    ring->SetRotation(0.0f);
    ring->SetVelocity({0.0f, 0.0f});
    ring->SetAngularVelocity(0.0f);
    Frame(600);
    EXPECT_EQ(score->score, c.points);
    EXPECT_LT(e.Find("Ring_0")->transform().position().y, wr::kFloorY + 1.2f);
  }
}

// A player pressing the two buttons in turn, about once a second, from a few different
// starting jumbles: the rings reach the pegs often enough that points come every few presses, and
// no ring scores twice without first coming off its peg.
TEST_F(WaterRingTest, APlayerPressingTheButtonsInTurnScoresEveryFewPresses) {
  constexpr int kPresses = 40;
  const glm::vec2 tips[] = {TipOf("Peg_0"), TipOf("Peg_1")};
  int total = 0, presses = 0;
  for (unsigned seed : {11u, 29u, 47u, 83u}) {
    SCOPED_TRACE(seed);
    engine::Random::InitState(seed);
    e.scenes().LoadScene(wr::kSceneName);
    Frame(2);
    score = wr::ScoreText::Instance();
    ASSERT_NE(score, nullptr);
    wr::SmallButton* buttons[] = {e.Find("ButtonLeft/SmallButton")->GetComponent<wr::SmallButton>(),
                                  e.Find("ButtonRight/SmallButton")->GetComponent<wr::SmallButton>()};
    std::vector<wr::Sphere*> spheres;
    std::vector<engine::Transform*> rings;
    for (int i = 0; i < wr::kRingCount; ++i) {
      spheres.push_back(SphereOf(i));
      rings.push_back(&e.Find("Ring_" + std::to_string(i))->transform());
    }
    // Per ring: whether it has been off the pegs since its last point.
    std::vector<bool> free(wr::kRingCount, true);
    auto step = [&] {
      std::vector<std::size_t> before;
      for (wr::Sphere* s : spheres) before.push_back(s->listNameBox.size());
      const int was = score->score;
      Frame();
      int seen = 0;
      for (int i = 0; i < wr::kRingCount; ++i) {
        const glm::vec3 at = rings[i]->position();
        bool clear = true;
        for (const glm::vec2& t : tips) clear = clear && !(std::abs(at.x - t.x) < 0.5f && at.y < t.y);
        if (clear) free[i] = true;
        if (before[i] == 2 && spheres[i]->listNameBox.empty()) {
          ++seen;
          EXPECT_TRUE(free[i]) << "ring " << i << " scored again without leaving its peg";
          free[i] = false;
        }
      }
      EXPECT_EQ(score->score - was, seen);
    };
    for (int press = 0; press < kPresses; ++press) {
      buttons[press % 2]->Press();
      const int wait = 45 + static_cast<int>(engine::Random::Range(0.0f, 30.0f));
      for (int k = 0; k < wait; ++k) step();
    }
    for (int k = 0; k < 240; ++k) step();  // the last rings settle
    std::printf("seed %u: %d points in %d presses\n", seed, score->score, kPresses);
    total += score->score;
    presses += kPresses;
  }
  EXPECT_GE(total * 10, presses);
}

}  // namespace
