// The lawn mower as a player meets it: the lawn's 390 tufts where the layout puts them, the mower
// led by a held finger, each tuft cut once and only by the mower, the 390th cut with its one
// request and the lawn growing back, the engine louder for half a second after the last cut, and
// the settings pause.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics3d/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/lawnmower/lawn_mower.h"
#include "minigames/fidget/lawnmower/lawn_mower_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"
#include "tests/support/fake_facade.h"

namespace {

namespace lm = Tranquo::MiniGame::CutTheGrass;

using Tranquo::Testing::FakeFacade;

class LawnMowerTest : public ::testing::Test {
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
    loader->currentGameScene = QuorTools::MiniGameId::LawnMower;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    engine::DontDestroyOnLoad(shell);

    e.scenes().Register(lm::kSceneName, lm::BuildLawnMowerScene);
    e.scenes().LoadScene(lm::kSceneName);
    Frame(3);
    manager = lm::LawnMowerGameManager::Instance();
    lawn = lm::GrassManager::Instance();
    sound = lm::SoundLawnMower::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(lawn, nullptr);
    ASSERT_NE(sound, nullptr);
    mower = e.Find("LawnMower")->GetComponent<lm::CuttingMachines>();
    mowerCollider = e.Find("LawnMower")->GetComponent<engine::Collider>();
    ASSERT_NE(mower, nullptr);
    ASSERT_NE(mowerCollider, nullptr);
  }
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  // The screen point over a spot of the garden (91.43 pixels a unit around the view's centre).
  static glm::vec2 ScreenOf(glm::vec3 p) {
    const float k = 1920.0f / 21.0f;
    return {540.0f + k * p.x, 960.0f + k * (p.z - lm::kViewCentreZ)};
  }
  // Cuts `count` tufts that are still standing, as the mower's trigger contact would.
  void Cut(int count) {
    int done = 0;
    for (const auto& g : lawn->grasss) {
      if (done == count) break;
      if (!g->IsOn()) continue;
      g->OnTriggerStay(mowerCollider);
      ++done;
    }
  }
  int Standing() const {
    int n = 0;
    for (const auto& g : lawn->grasss) n += g->IsOn();
    return n;
  }
  float Volume() const { return sound->audioSource->volume; }
  void Popup(bool open) {
    QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnSettingPopupOpened, std::any(open));
  }
  // The mower far from the lawn, so only the test cuts.
  void Park() {
    mower->transform().SetPosition({0, 0, -20});
    Frame(2);
  }

  FakeFacade facade;
  engine::Engine e;
  lm::LawnMowerGameManager* manager = nullptr;
  lm::GrassManager* lawn = nullptr;
  lm::SoundLawnMower* sound = nullptr;
  lm::CuttingMachines* mower = nullptr;
  engine::Collider* mowerCollider = nullptr;
};

TEST_F(LawnMowerTest, TheLawnHolds390TuftsInStaggeredRows) {
  ASSERT_EQ(static_cast<int>(lawn->grasss.size()), lm::kBladesPerLawn);
  EXPECT_EQ(Standing(), lm::kBladesPerLawn);
  struct Case {
    int row, column;
    float x, z;
  };
  const Case cases[] = {{0, 0, -3.1f, -3.2f}, {0, 12, 2.9f, -3.2f}, {1, 0, -2.9f, -2.7f},
                        {1, 12, 3.1f, -2.7f}, {29, 6, 0.1f, 11.3f}, {14, 3, -1.6f, 3.8f}};
  for (const Case& c : cases) {
    const lm::Grass* g = lawn->grasss[static_cast<std::size_t>(c.row * 13 + c.column)].get();
    const glm::vec3 p = g->transform().position();
    EXPECT_NEAR(p.x, c.x, 1e-4f) << c.row << "," << c.column;
    EXPECT_NEAR(p.z, c.z, 1e-4f) << c.row << "," << c.column;
    EXPECT_EQ(&g->transform().parent()->gameObject(), &lawn->gameObject());
  }
  EXPECT_EQ(lawn->posShow, glm::vec3(0.0f));
  EXPECT_EQ(lawn->posHide, glm::vec3(0.0f, -1.0f, 0.0f));
  EXPECT_EQ(manager->GetNumberOfLawnsMowed(), 0);
}

TEST_F(LawnMowerTest, ATuftIsCutOnceAndOnlyByTheMower) {
  Park();
  lm::Grass* g = lawn->grasss[40].get();
  g->OnTriggerStay(g->GetComponent<engine::Collider>());  // another tuft touching it
  g->OnTriggerStay(nullptr);
  EXPECT_TRUE(g->IsOn());
  EXPECT_EQ(manager->GetAmountOfGrassCut(), 0);
  g->OnTriggerStay(mowerCollider);
  EXPECT_FALSE(g->IsOn());
  EXPECT_FALSE(g->renderer()->enabled());
  EXPECT_EQ(manager->GetAmountOfGrassCut(), 1);
  g->OnTriggerStay(mowerCollider);
  EXPECT_EQ(manager->GetAmountOfGrassCut(), 1);
}

TEST_F(LawnMowerTest, The390thCutAsksOnceAndTheLawnGrowsBack) {
  Park();
  Cut(389);
  EXPECT_EQ(manager->GetAmountOfGrassCut(), 389);
  EXPECT_TRUE(facade.requests.empty());
  auto* text = lm::TextAcreage::Instance()->textScore.get();
  EXPECT_EQ(text->text, "0");
  Cut(1);
  ASSERT_EQ(facade.requests.size(), 1u);
  const FakeFacade::Request& r = facade.requests.front();
  EXPECT_EQ(r.delay, 0.0f);
  EXPECT_EQ(r.where, "Inter_EndRoundLawnMower");
  EXPECT_EQ(r.level, 120);
  EXPECT_TRUE(r.continuePopup);
  EXPECT_EQ(manager->GetNumberOfLawnsMowed(), 1);
  EXPECT_EQ(text->text, "1");
  EXPECT_EQ(manager->GetAmountOfGrassCut(), 0);
  EXPECT_EQ(Standing(), 0);
  Frame(30);
  EXPECT_EQ(Standing(), 0);  // until the ad is over

  // The ad is over: down in 0.2 s, every tuft back, up again after 0.2 s more, in 0.5 s.
  r.done();
  Frame(13);
  EXPECT_NEAR(lawn->transform().position().y, -1.0f, 1e-3f);
  EXPECT_EQ(Standing(), lm::kBladesPerLawn);
  Frame(50);
  EXPECT_NEAR(lawn->transform().position().y, 0.0f, 1e-3f);
  // The next lawn asks again.
  Cut(390);
  EXPECT_EQ(facade.requests.size(), 2u);
  EXPECT_EQ(text->text, "2");
}

TEST_F(LawnMowerTest, TheCountStartsAfreshOnTheLawnThatGrewBack) {
  Park();
  Cut(389);
  lm::Grass* last = nullptr;
  for (const auto& g : lawn->grasss) {
    if (g->IsOn()) last = g.get();
  }
  ASSERT_NE(last, nullptr);
  last->OnTriggerStay(mowerCollider);
  ASSERT_EQ(facade.requests.size(), 1u);
  // The lawn is back: its cuts count from nothing, and 200 of them ask for nothing yet.
  facade.requests.front().done();
  Frame(60);
  Cut(200);
  EXPECT_EQ(manager->GetAmountOfGrassCut(), 200);
  EXPECT_EQ(facade.requests.size(), 1u);
}

TEST_F(LawnMowerTest, TheEngineIsLoudForHalfASecondAfterTheLastCut) {
  Park();
  Frame(2);
  EXPECT_FLOAT_EQ(Volume(), lm::kQuietVolume);  // nothing cut yet
  Cut(1);
  Frame(1);
  EXPECT_FLOAT_EQ(Volume(), lm::kLoudVolume);
  Frame(20);
  Cut(1);  // a later cut keeps it loud from its own time
  Frame(25);
  EXPECT_FLOAT_EQ(Volume(), lm::kLoudVolume);
  Frame(6);
  EXPECT_FLOAT_EQ(Volume(), lm::kQuietVolume);
}

TEST_F(LawnMowerTest, TheFingerLeadsTheMowerAndTheWheelsTurnOnlyWhileItIsFar) {
  engine::Transform& wheel = e.Find("LawnMower/Wheel1")->transform();
  const glm::vec3 start = mower->transform().position();
  const glm::vec3 goal{-4.5f, start.y, 11.0f};  // far up the lawn, just inside the play area
  const engine::SpriteRenderer* tyre = e.Find("LawnMower/Tyre1")->GetComponent<engine::SpriteRenderer>();
  std::vector<engine::SpritePtr> treads;  // the tyre's tread steps on as the wheel turns
  engine::Input::InjectFingerDown(0, ScreenOf(goal));
  for (int i = 0; i < 20; ++i) {
    Frame();
    if (std::find(treads.begin(), treads.end(), tyre->sprite) == treads.end()) treads.push_back(tyre->sprite);
  }
  EXPECT_EQ(treads.size(), 3u);
  const float left = glm::length(goal - mower->transform().position()) / glm::length(goal - start);
  EXPECT_NEAR(left, std::pow(0.95f, 20.0f), 0.02f);
  EXPECT_GT(mower->distance, 0.1f);
  EXPECT_NE(wheel.localRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_GT(mower->effectGrass->particleCount(), 0);  // clippings fly while it cuts
  Frame(200);
  EXPECT_LT(mower->distance, 0.1f);
  EXPECT_NEAR(mower->transform().position().x, goal.x, 0.1f);
  EXPECT_NEAR(mower->transform().position().z, goal.z, 0.1f);
  const glm::quat still = wheel.localRotation();
  Frame(30);
  EXPECT_EQ(wheel.localRotation(), still);  // close to the finger: no more turning
  engine::Input::InjectFingerUp(0, ScreenOf(goal));
  Frame(2);
  EXPECT_GT(lm::kBladesPerLawn - Standing(), 20);  // it cut its way across
}

TEST_F(LawnMowerTest, TheSettingsPopupStopsTheMowerAndMutesIt) {
  for (const bool soundOn : {false, true}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    QuorTools::StaticVariables::SetIsSoundOn(soundOn);
    Popup(true);
    EXPECT_TRUE(sound->audioSource->mute);
    const glm::vec3 before = mower->transform().position();
    engine::Input::InjectFingerDown(0, ScreenOf({2, 0, 0}));
    Frame(20);
    EXPECT_EQ(mower->transform().position(), before);
    Popup(false);
    EXPECT_EQ(sound->audioSource->mute, !soundOn);
    Frame(20);
    EXPECT_NE(mower->transform().position(), before);
    engine::Input::InjectFingerUp(0, ScreenOf({2, 0, 0}));
    Frame(2);
    mower->transform().SetPosition(before);
  }
}

TEST_F(LawnMowerTest, ACompletionAfterThePlayerLeftIsHarmless) {
  Park();
  Cut(390);
  ASSERT_EQ(facade.requests.size(), 1u);
  e.scenes().UnloadSceneAsync(lm::kSceneName);
  Frame(5);
  EXPECT_EQ(lm::LawnMowerGameManager::Instance(), nullptr);
  facade.requests.front().done();
  Frame(40);
}

}  // namespace
