// The heart table with its real physics: halves of different hearts never join, a half and its
// partner join once however many sensors fire, and the round ends once, three seconds after the
// last heart, with one "Inter_HeartFinish" request and a new set laid out behind the cover.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/heart/heart_art.h"
#include "minigames/fidget/heart/heart_game.h"
#include "minigames/fidget/heart/heart_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/effect.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"
#include "tests/support/fake_facade.h"

namespace {

namespace hg = Tranquo::MiniGame::HeartGame;
using hg::HalftHeart;

using Tranquo::Testing::FakeFacade;

class HeartTest : public ::testing::Test {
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
    shell->AddComponent<Tranquo::LoadSceneManager>()->currentGameScene = QuorTools::MiniGameId::Heart;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    engine::DontDestroyOnLoad(shell);
    sink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& text) {
      if (level >= engine::LogLevel::Warning && text.rfind("HeartGame", 0) == 0) warnings.push_back(text);
    });
  }
  void TearDown() override {
    engine::Log::RemoveSink(sink);
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }
  void Load() {
    e.scenes().Register(hg::kSceneName, hg::BuildHeartScene);
    e.scenes().LoadScene(hg::kSceneName);
    Frame(3);
    game = hg::HeartGameManager::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(Halves(), 2 * hg::HeartArt::kHearts);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  int Halves() const { return static_cast<int>(game->halfHeartPlacement->children().size()); }
  HalftHeart* Half(int heart, bool left) const {
    auto* g = engine::GameObject::Find(std::string(left ? "HeartLeft_" : "HeartRight_") + std::to_string(heart));
    return g ? g->GetComponent<HalftHeart>() : nullptr;
  }
  int Bursts() const { return static_cast<int>(e.FindObjectsOfType<QuorTools::Effect::Effect>().size()); }
  // Puts `moved` beside `still` on the table, their sensors overlapping.
  static void Bring(HalftHeart* moved, HalftHeart* still, float apart = 1.0f) {
    const glm::vec3 at = still->transform().position() + glm::vec3(apart, 0.0f, 0.0f);
    moved->transform().SetPosition(at);
    if (auto* body = moved->ThisRigidbody()) {
      body->SetPosition(at);
      body->SetVelocity(glm::vec3(0.0f));
    }
  }
  // Joins heart k and waits for its 0.3 s combination to finish.
  void Join(int heart) {
    Bring(Half(heart, false), Half(heart, true));
    Frame(25);
  }

  FakeFacade facade;
  engine::Engine e;
  hg::HeartGameManager* game = nullptr;
  int sink = 0;
  std::vector<std::string> warnings;
};

TEST_F(HeartTest, TheSetIsLaidOutOnTheSpotsInOrderWithLaterHeartsLarger) {
  Load();
  const std::vector<glm::vec3> spots = game->randomPositionSlot->AllPos();
  for (int k = 0; k < hg::HeartArt::kHearts; ++k) {
    for (int side = 0; side < 2; ++side) {
      SCOPED_TRACE(std::to_string(k) + "/" + std::to_string(side));
      HalftHeart* h = Half(k, side == 0);
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(h->ID, k);
      EXPECT_TRUE(h->IsAllowToMove());
      EXPECT_NEAR(h->transform().localScale().x, 0.6f + 0.1f * static_cast<float>(k), 1e-5f);
      const glm::vec3 spot = spots[static_cast<std::size_t>(2 * k + side)];
      EXPECT_NEAR(h->transform().position().x, spot.x, 0.1f);
      EXPECT_NEAR(h->transform().position().z, spot.z, 0.1f);
    }
  }
  // Each half lies at its own turn about the upright.
  std::vector<float> turns;
  for (int k = 0; k < hg::HeartArt::kHearts; ++k) {
    for (bool left : {true, false}) {
      const glm::vec3 euler = Half(k, left)->transform().eulerAngles();
      EXPECT_NEAR(euler.x, 0.0f, 0.5f);
      turns.push_back(euler.y);
    }
  }
  std::sort(turns.begin(), turns.end());
  EXPECT_EQ(std::unique(turns.begin(), turns.end()), turns.end());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(HeartTest, AFingerDragsAHalfAcrossTheTable) {
  Load();
  HalftHeart* h = Half(1, false);
  const float z0 = h->transform().position().z;
  // The middle of the half's mesh, where a finger finds it.
  glm::vec3 middle(0.0f);
  const auto& vertices = h->Filter()->sharedMesh->vertices;
  for (const glm::vec3& v : vertices) middle += v;
  middle = h->transform().TransformPoint(middle / static_cast<float>(vertices.size()));
  auto* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const glm::vec3 s = cam->WorldToScreenPoint(middle);
  const glm::vec2 from{s.x, s.y};
  const glm::vec2 to = from + glm::vec2(0.0f, 300.0f);
  engine::Input::InjectFingerDown(0, from);
  Frame();
  for (int i = 1; i <= 30; ++i) {
    engine::Input::InjectFingerMove(0, from + (to - from) * (static_cast<float>(i) / 30.0f));
    Frame();
  }
  Frame(30);
  engine::Input::InjectFingerUp(0, to);
  Frame(2);
  // 300 pixels up the screen are about 2.9 units along the table.
  EXPECT_GT(h->transform().position().z - z0, 1.5f);
}

TEST_F(HeartTest, HalvesOfDifferentHeartsNeverJoinHoweverLongTheyTouch) {
  Load();
  HalftHeart* a = Half(0, true);
  HalftHeart* b = Half(1, false);
  Bring(b, a);
  Frame(120);
  EXPECT_FALSE(a->isCombining);
  EXPECT_FALSE(b->isCombining);
  EXPECT_TRUE(a->IsAllowToMove());
  EXPECT_EQ(Halves(), 2 * hg::HeartArt::kHearts);
  EXPECT_EQ(Bursts(), 0);
  // Told directly, too.
  a->Decide(b);
  EXPECT_FALSE(a->isCombining);
}

TEST_F(HeartTest, AHalfAndItsPartnerJoinOnceThoughBothSensorsFire) {
  Load();
  HalftHeart* left = Half(2, true);
  HalftHeart* right = Half(2, false);
  engine::Weak<HalftHeart> l(left), r(right);
  Bring(right, left);
  Frame(2);
  ASSERT_TRUE(left->isCombining);
  ASSERT_TRUE(right->isCombining);
  EXPECT_FALSE(left->IsAllowToMove());
  EXPECT_FALSE(right->IsAllowToMove());
  // Whichever sensor came second found its half already combining: one half carries the other.
  const bool rightCarried = right->transform().parent() == &left->transform();
  const bool leftCarried = left->transform().parent() == &right->transform();
  EXPECT_NE(rightCarried, leftCarried);
  // A further Decide either way changes nothing.
  left->Decide(right);
  right->Decide(left);
  Frame(25);
  EXPECT_FALSE(l);
  EXPECT_FALSE(r);
  EXPECT_EQ(Halves(), 2 * hg::HeartArt::kHearts - 2);
  EXPECT_EQ(Bursts(), 1);
  EXPECT_TRUE(facade.requests.empty());
}

TEST_F(HeartTest, TheRoundEndsOnceThreeSecondsAfterTheLastHeart) {
  Load();
  Join(0);
  Join(1);
  Join(2);
  Frame(120);  // 2 s after heart 2: heart 3 restarts the wait
  Join(3);
  ASSERT_EQ(Halves(), 0);
  // 25 frames of the join are behind; the wait started at its end.
  Frame(170);
  EXPECT_TRUE(facade.requests.empty());
  EXPECT_EQ(game->RoundsEnded(), 0);
  Frame(15);
  EXPECT_EQ(game->RoundsEnded(), 1);
  // The cover slides in (0.3 s), then the request goes out and the new set is laid out.
  EXPECT_TRUE(facade.requests.empty());
  Frame(20);
  ASSERT_EQ(facade.requests.size(), 1u);
  EXPECT_EQ(facade.requests[0].where, "Inter_HeartFinish");
  EXPECT_EQ(facade.requests[0].delay, 0.0f);
  EXPECT_EQ(facade.requests[0].level, static_cast<int>(QuorTools::MiniGameId::Heart));
  EXPECT_TRUE(facade.requests[0].continuePopup);
  Frame(2);
  EXPECT_EQ(Halves(), 2 * hg::HeartArt::kHearts);
  Frame(400);
  EXPECT_EQ(facade.requests.size(), 1u);
  EXPECT_EQ(game->RoundsEnded(), 1);
}

TEST_F(HeartTest, FewerSpotsThanHalvesLaysOutNothingAndSaysSo) {
  Load();
  // An empty list lays out nothing and is no fault.
  auto hearts = game->HeartDataList;
  game->HeartDataList.clear();
  game->SpawnAllHeartPart();
  Frame();
  EXPECT_EQ(Halves(), 2 * hg::HeartArt::kHearts);
  EXPECT_TRUE(warnings.empty());
  // Five hearts need ten spots; there are eight.
  game->HeartDataList = hearts;
  game->HeartDataList.push_back(hearts[0]);
  game->SpawnAllHeartPart();
  Frame();
  EXPECT_EQ(Halves(), 2 * hg::HeartArt::kHearts);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("8 spots"), std::string::npos) << warnings[0];
}

}  // namespace
