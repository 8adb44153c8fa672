// The coin slide: the band's exchanges (who may take it, when, and the alternation), the camera's
// framing of three coins, and a finger dragging coins through the real input path.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics2d/joint2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/coinslide/coin_slide.h"
#include "minigames/fidget/coinslide/coin_slide_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace cs = Tranquo::MiniGame::CoinSlide;
using cs::CameraControll;
using cs::CoinsCollider;

class CoinSlideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(4);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    engine::GameObject* shell = e.CreateObject("Shell");
    shell->AddComponent<Tranquo::LoadSceneManager>()->currentGameScene = QuorTools::MiniGameId::CoinSlide;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    engine::DontDestroyOnLoad(shell);
    e.scenes().Register(cs::kSceneName, cs::BuildCoinSlideScene);
    e.scenes().LoadScene(cs::kSceneName);
    Frame(2);
    band = e.Find("Ribbon")->GetComponent<cs::Ribbon>();
    root = Coin("CoinRoot");
    a = Coin("CoinA");
    b = Coin("CoinB");
    ASSERT_TRUE(band && root && a && b);
  }
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  CoinsCollider* Coin(const char* name) { return e.Find(name)->GetComponent<CoinsCollider>(); }
  engine::Collider2D* BandBox() { return e.Find("TriggerRibbon")->GetComponent<engine::Collider2D>(); }
  // Puts a coin somewhere at rest and lets physics see it.
  void Place(CoinsCollider* coin, glm::vec2 at) {
    auto* rb = coin->GetComponent<engine::Rigidbody2D>();
    rb->SetVelocity({0.0f, 0.0f});
    coin->transform().SetPosition({at.x, at.y, 0.0f});
  }
  glm::vec2 ScreenOf(const glm::vec3& world) {
    engine::Camera* cam = engine::Camera::main();
    const glm::vec3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  engine::Engine e;
  cs::Ribbon* band = nullptr;
  CoinsCollider *root = nullptr, *a = nullptr, *b = nullptr;
};

TEST_F(CoinSlideTest, TheBandStartsOnTheFirstListCoinAndTheRootNeverTakesIt) {
  // The root and the child both lie in the band's box from the start: neither took it.
  EXPECT_EQ(band->number, 0);
  EXPECT_EQ(band->coinsChild.get(), a);
  EXPECT_TRUE(a->IsConnect());
  EXPECT_FALSE(b->IsConnect());
  EXPECT_FALSE(root->IsConnect());
  EXPECT_FALSE(root->CanTakeBand());
  EXPECT_FALSE(a->CanTakeBand());
  EXPECT_TRUE(b->CanTakeBand());
  // The box lies over the band, from the root to the child.
  engine::Transform& box = e.Find("TriggerRibbon")->transform();
  const glm::vec3 mid = (root->transform().position() + a->transform().position()) * 0.5f;
  EXPECT_NEAR(box.position().x, mid.x, 1e-4f);
  EXPECT_NEAR(box.position().y, mid.y, 1e-4f);
  const glm::vec3 d = a->transform().position() - root->transform().position();
  EXPECT_NEAR(std::remainder(box.eulerAngles().z - (glm::degrees(std::atan2(d.y, d.x)) - 90.0f), 360.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(e.Find("TriggerRibbon")->GetComponent<engine::BoxCollider2D>()->size().y, glm::length(d), 1e-4f);
}

TEST_F(CoinSlideTest, ExchangesFollowTheRulesInTurn) {
  struct Step {
    const char* what;
    char coin;           // 'r' the root, 'a' and 'b' the list coins
    int enters;          // trigger entries with the band's box (0: the coin is moved off the band)
    float waitSeconds;   // game time before the step
    int number;          // exchanges after it
    char child;
  };
  const Step steps[] = {
      {"the root runs into the band", 'r', 1, 0.0f, 0, 'a'},
      {"the child runs into the band", 'a', 1, 0.0f, 0, 'a'},
      {"the free coin takes the band", 'b', 1, 0.0f, 1, 'b'},
      {"the freed coin still lies across it", 'a', 1, 0.5f, 1, 'b'},
      {"and again a moment later", 'a', 1, 0.5f, 1, 'b'},
      {"the freed coin leaves the band", 'a', 0, 0.0f, 1, 'b'},
      {"and comes back: it takes the band", 'a', 1, 0.0f, 2, 'a'},
      {"the other coin leaves", 'b', 0, 0.0f, 2, 'a'},
      {"within the pause after an exchange", 'b', 1, 0.0f, 2, 'a'},
      {"it leaves again", 'b', 0, 0.0f, 2, 'a'},
      {"after the pause: it takes the band", 'b', 1, 0.3f, 3, 'b'},
  };
  // Apart and still, so that only the steps' entries count; the first list coin
  // lies where the band will run once the second one takes it.
  Place(root, {-7.0f, 0.0f});
  Place(a, {0.0f, 0.0f});
  Place(b, {7.0f, 0.0f});
  Frame(2);
  const int before = band->number;
  ASSERT_EQ(before, 0);
  for (const Step& s : steps) {
    Frame(static_cast<int>(std::lround(s.waitSeconds * 60.0f)));
    auto pick = [this](char c) { return c == 'r' ? root : c == 'a' ? a : b; };
    CoinsCollider* coin = pick(s.coin);
    for (int i = 0; i < s.enters; ++i) coin->OnTriggerEnter2D(BandBox());
    if (s.enters == 0) {
      const glm::vec2 at(coin->transform().position());
      Place(coin, {at.x, at.y > 4.0f ? at.y - 8.0f : at.y + 8.0f});
      Frame();
      EXPECT_FALSE(coin->OverlapsBand()) << s.what;
    }
    EXPECT_EQ(band->number, s.number) << s.what;
    CoinsCollider* child = pick(s.child);
    EXPECT_EQ(band->coinsChild.get(), child) << s.what;
    EXPECT_TRUE(child->IsConnect()) << s.what;
    EXPECT_EQ(a->IsConnect() + b->IsConnect(), 1) << s.what;
    EXPECT_FALSE(root->IsConnect()) << s.what;
  }
}

TEST_F(CoinSlideTest, AFreeCoinPushedIntoTheBandTakesItOnce) {
  // The free coin slides across the band's middle and comes to rest beyond it.
  const glm::vec3 mid = (root->transform().position() + a->transform().position()) * 0.5f;
  Place(b, {mid.x + 4.0f, mid.y});
  Frame(2);
  b->GetComponent<engine::Rigidbody2D>()->SetVelocity({-12.0f, 0.0f});
  Frame(120);
  EXPECT_EQ(band->number, 1);
  EXPECT_EQ(band->coinsChild.get(), b);
  EXPECT_FALSE(a->IsConnect());
  // Everything at rest: the band does not flip back on its own.
  Frame(120);
  EXPECT_EQ(band->number, 1);
}

TEST_F(CoinSlideTest, TheCameraFramesTheWidestPairAndZoomsWithTheSpread) {
  struct Case {
    const char* what;
    glm::vec3 coins[3];
    float sizeNow;
    glm::vec3 target;
    float size;
  };
  const Case cases[] = {
      {"close together: the size stays", {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}}, 8.0f, {1.5f, 0.5f, -10.0f}, 8.0f},
      {"spread 8: size 9.5", {{0, 0, 0}, {0, 8, 0}, {1, 4, 0}}, 8.0f, {0.5f, 6.0f, -10.0f}, 9.5f},
      {"pair (1, 2) widest", {{0, 0, 0}, {-3, 4, 0}, {3, 4, 0}}, 8.0f, {0.0f, 4.0f, -10.0f}, 7.5f},
      {"ties go to the first pair", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, 8.0f, {2.0f, 0.0f, -10.0f}, 6.5f},
      {"a big size lifts the rig to 1.5", {{0, 0, 0}, {6, 6, 0}, {0, 12, 0}}, 11.0f, {3.0f, 1.5f, -10.0f}, 13.5f},
      {"far apart: capped at 17", {{-20, 0, 0}, {20, 0, 0}, {0, 3, 0}}, 8.0f, {0.0f, 0.0f, -10.0f}, 17.0f},
      {"exactly 5 apart: size 6.5", {{0, 0, 0}, {0, 5, 0}, {0, 2, 0}}, 8.0f, {0.0f, 2.5f, -10.0f}, 6.5f},
  };
  for (const Case& c : cases) {
    const CameraControll::Framing f = CameraControll::Frame(c.coins, c.sizeNow);
    EXPECT_NEAR(glm::distance(f.target, c.target), 0.0f, 1e-4f)
        << c.what << ": " << f.target.x << ", " << f.target.y << ", " << f.target.z;
    EXPECT_NEAR(f.size, c.size, 1e-4f) << c.what;
  }
}

TEST_F(CoinSlideTest, TheRigFollowsTheCoinsAndStandsHighOnceTheyAreFarApart) {
  auto* rig = e.Find("CoinSlideCamera");
  auto* cam = rig->GetComponent<engine::Camera>();
  Place(root, {-6.0f, -2.0f});
  Place(a, {6.0f, -2.0f});
  Place(b, {0.0f, 4.0f});
  Frame(2);
  EXPECT_NEAR(cam->orthographicSize, 13.5f, 1e-3f);  // spread 12
  Frame(180);
  // Size 13.5 is above 11: the rig heads for the middle of the widest pair at height 1.5.
  EXPECT_NEAR(rig->transform().position().x, 0.0f, 0.05f);
  EXPECT_NEAR(rig->transform().position().y, 1.5f, 0.05f);
  EXPECT_FLOAT_EQ(rig->transform().position().z, -10.0f);
}

TEST_F(CoinSlideTest, AFingerDragsTheCoinItPressesAndDropsItWhenLifted) {
  // Empty table: nothing is held.
  const glm::vec2 empty = ScreenOf({4.5f, -6.0f, 0.0f});
  engine::Input::InjectFingerDown(0, empty);
  Frame(3);
  EXPECT_EQ(root->GetComponent<engine::TargetJoint2D>(), nullptr);
  EXPECT_EQ(a->GetComponent<engine::TargetJoint2D>(), nullptr);
  EXPECT_EQ(b->GetComponent<engine::TargetJoint2D>(), nullptr);
  engine::Input::InjectFingerUp(0, empty);
  Frame(2);

  // On the root coin: it follows the finger on its spring.
  const glm::vec3 start = root->transform().position();
  engine::Input::InjectFingerDown(0, ScreenOf(start));
  Frame(2);
  ASSERT_NE(root->GetComponent<engine::TargetJoint2D>(), nullptr);
  const glm::vec3 goal = start + glm::vec3(-3.0f, -2.0f, 0.0f);
  for (int i = 1; i <= 30; ++i) {
    engine::Input::InjectFingerMove(0, ScreenOf(start + (goal - start) * (static_cast<float>(i) / 30.0f)));
    Frame();
  }
  Frame(40);
  // The camera follows the coins, so the finger's world point is read back from the drag.
  const glm::vec3 finger = e.Find("Coins")->GetComponent<cs::Coins>()->worldPos;
  EXPECT_LT(glm::distance(glm::vec2(root->transform().position()), glm::vec2(finger)), 0.3f);
  EXPECT_GT(glm::distance(root->transform().position(), start), 2.0f);
  engine::Input::InjectFingerUp(0, ScreenOf(goal));
  Frame(2);
  EXPECT_EQ(root->GetComponent<engine::TargetJoint2D>(), nullptr);
}

}  // namespace
