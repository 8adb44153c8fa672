// The mini fan as a player meets it: the saved fan on show, the fan row (free and ad-locked
// models, no click sound), models made once and reused, and the switch's endless spin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/renderer.h"
#include "minigames/fidget/minifan/mini_fan.h"
#include "minigames/fidget/minifan/mini_fan_scene.h"
#include "shell/load_scene_manager.h"
#include "shell/mini_games.h"
#include "tests/shell_home/home_fixture.h"

namespace {

namespace mf = Bopple::MiniGame::MiniFan;
using Tranquo::MiniGame::ItemChooser::ButtonState;
using Tranquo::MiniGame::Minifun::ButtonSwitch;
using QuorTools::FanDataId;
using QuorTools::StaticVariables;

class CountingFeedback : public Tranquo::IFeedback {
 public:
  int clicks = 0;
  void SetMusicVolumeToDefault() override {}
  void LowerMusicVolume() override {}
  void PlayDefaultThemeMusic() override {}
  void PlayUIClick() override { ++clicks; }
  void PlayLightImpact() override { ++clicks; }
};

class MiniFanTest : public home_test::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    mf::Fans::Reload();
    Tranquo::FrameHooks::SetFeedback(&feedback);
    e.GetModule<engine::Renderer>();
    MakeFeedbackSystems();
  }
  void TearDown() override {
    mf::Fans::Reload();
    HomeTest::TearDown();
  }
  void Open() {
    e.scenes().Register(mf::kSceneName, mf::BuildMiniFanScene);
    e.scenes().LoadScene(mf::kSceneName);
    Frame(3);
    pool = mf::FanPool::Instance();
    ASSERT_NE(pool, nullptr);
    list = e.FindObjectOfType<mf::ChooseFanScrollView>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->chooseButtonList.size(), 3u);
  }
  engine::GameObject* Slot(FanDataId id) { return pool->fans[static_cast<std::size_t>(id)].get(); }
  // The fan on show, or null.
  engine::GameObject* Shown() {
    engine::GameObject* shown = nullptr;
    for (auto& f : pool->fans) {
      if (f && f->activeSelf()) {
        EXPECT_EQ(shown, nullptr) << "two fans on show";
        shown = f.get();
      }
    }
    return shown;
  }
  mf::ButtonChooseFun& Button(FanDataId id) { return *list->ButtonOf(id); }
  ButtonSwitch* SwitchOf(engine::GameObject* fan) { return fan->GetComponentInChildren<ButtonSwitch>(); }
  static float TurnDegrees(const glm::quat& from, const glm::quat& to) {
    return glm::degrees(glm::angle(glm::inverse(from) * to));
  }

  CountingFeedback feedback;
  mf::FanPool* pool = nullptr;
  mf::ChooseFanScrollView* list = nullptr;
};

TEST_F(MiniFanTest, FreshStartShowsTheFirstFanStandingUp) {
  Open();
  ASSERT_NE(Slot(FanDataId::Mascot), nullptr);
  EXPECT_EQ(Shown(), Slot(FanDataId::Mascot));
  const engine::Transform& t = Slot(FanDataId::Mascot)->transform();
  EXPECT_NEAR(t.localPosition().y, 10.0f, 1e-4f);
  const glm::vec3 euler = t.localEulerAngles();
  EXPECT_NEAR(euler.x, 90.0f, 0.05f);
  // The row: the free fan open, the others behind an ad, no wheel badge at all.
  EXPECT_EQ(Button(FanDataId::Mascot).State(), ButtonState::Unlocked);
  EXPECT_EQ(Button(FanDataId::PanDa).State(), ButtonState::LockedByAds);
  EXPECT_EQ(Button(FanDataId::Tiger).State(), ButtonState::LockedByAds);
  EXPECT_FALSE(Button(FanDataId::PanDa).luckyWheelIcon);
}

TEST_F(MiniFanTest, ASavedFanTheCatalogueLacksFallsBackToTheDefault) {
  StaticVariables::SetFanCurrentId(static_cast<FanDataId>(5));
  Open();
  EXPECT_EQ(Shown(), Slot(FanDataId::Mascot));
}

TEST_F(MiniFanTest, ChoosingAThenBThenAReusesA) {
  StaticVariables::UnlockFan(FanDataId::PanDa);
  Open();
  engine::GameObject* a = Slot(FanDataId::Mascot);
  Button(FanDataId::PanDa).button->Press();
  engine::GameObject* b = Slot(FanDataId::PanDa);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Shown(), b);
  EXPECT_FALSE(a->activeSelf());
  Button(FanDataId::Mascot).button->Press();
  Frame();
  EXPECT_EQ(Slot(FanDataId::Mascot), a);
  EXPECT_EQ(Shown(), a);
  EXPECT_EQ(StaticVariables::FanCurrentId(), FanDataId::Mascot);
  // Fan buttons make no interface sound.
  EXPECT_EQ(feedback.clicks, 0);
  // The pool made exactly two fans.
  int made = 0;
  for (auto& f : pool->fans) made += static_cast<bool>(f);
  EXPECT_EQ(made, 2);
}

TEST_F(MiniFanTest, ChoosingRecordsAFanOnlyOnce) {
  Open();
  Button(FanDataId::Mascot).button->Press();
  Button(FanDataId::Mascot).button->Press();
  EXPECT_EQ(StaticVariables::FanUnlockProgressList().size(), 1u);
}

TEST_F(MiniFanTest, AdLockedFanRefusedThenEarned) {
  Open();
  Button(FanDataId::Tiger).button->Press();
  ASSERT_EQ(ads.rewards.size(), 1u);
  EXPECT_EQ(ads.rewards[0].where, "REWARD_Tiger");
  ads.rewards[0].callback(false);
  EXPECT_EQ(Button(FanDataId::Tiger).State(), ButtonState::LockedByAds);
  EXPECT_EQ(Shown(), Slot(FanDataId::Mascot));
  EXPECT_EQ(Slot(FanDataId::Tiger), nullptr);
  // A refused ad leaves it tappable: a new ad is asked for, and this one is earned.
  Button(FanDataId::Tiger).button->Press();
  ASSERT_EQ(ads.rewards.size(), 2u);
  ads.rewards[1].callback(true);
  EXPECT_EQ(Button(FanDataId::Tiger).State(), ButtonState::Unlocked);
  EXPECT_FALSE(Button(FanDataId::Tiger).adsIcon->activeSelf());
  EXPECT_EQ(Shown(), Slot(FanDataId::Tiger));
  EXPECT_EQ(StaticVariables::FanCurrentId(), FanDataId::Tiger);
  EXPECT_TRUE(QuorTools::HasRecordWithId(StaticVariables::FanUnlockProgressList(), FanDataId::Tiger));
}

TEST_F(MiniFanTest, TheSwitchSpinsForeverAndATapKeepsTheSpeed) {
  Open();
  engine::GameObject* fan = Shown();
  ButtonSwitch* sw = SwitchOf(fan);
  ASSERT_NE(sw, nullptr);
  engine::Transform& blade = sw->fanBlade->transform();
  // Tap the switch where it shows on the screen (100 pixels a world unit around the centre).
  const glm::vec3 p = sw->transform().position();
  Bot().Tap(glm::vec2(540.0f + 100.0f * p.x, 960.0f + 100.0f * p.y));
  RunBot();
  ASSERT_TRUE(sw->IsSpinning());
  EXPECT_FALSE(sw->hintHand->activeSelf());
  // Degrees per frame, sampled over a few frames well inside a half turn.
  auto speed = [&] {
    const glm::quat a = blade.localRotation();
    Frame();
    return TurnDegrees(a, blade.localRotation());
  };
  Frame(30);
  const float before = speed();
  EXPECT_NEAR(before, 180.0f / (sw->speed * 60.0f), 0.5f);
  // Still turning after many loops.
  Frame(300);
  EXPECT_NEAR(speed(), before, 0.5f);
  // The blade turns about the fan's own Y axis, which faces the player: it stays in the screen's plane.
  const glm::vec3 axis = fan->transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  EXPECT_NEAR(std::abs(axis.z), 1.0f, 1e-3f);
  sw->_OnFun();
  Frame(2);
  EXPECT_NEAR(speed(), before, 0.5f);
}

// The fan has a tile of its own: its own id in the catalogue, opening its scene, with a picture
// and a shelf category; opened from the shelf, its rewarded ads carry that id.
TEST_F(MiniFanTest, TheShelfReachesTheFanUnderItsOwnId) {
  const Tranquo::MiniGames::Entry entry = Tranquo::MiniGames::GetMiniGameData(QuorTools::MiniGameId::MiniFan);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->sceneName, mf::kSceneName);
  EXPECT_EQ(entry->type, Tranquo::MiniGameType::Toy2);
  EXPECT_FALSE(entry->icon.layers.empty());
  const auto& shelf = Tranquo::MiniGames::Instance()->lstMiniGameIds;
  EXPECT_NE(std::find(shelf.begin(), shelf.end(), QuorTools::MiniGameId::MiniFan), shelf.end());

  auto* loader = e.CreateObject("Loader")->AddComponent<Tranquo::LoadSceneManager>();
  engine::DontDestroyOnLoad(&loader->gameObject());
  e.scenes().Register(mf::kSceneName, mf::BuildMiniFanScene);
  loader->LoadMiniGameSceneFromHome(QuorTools::MiniGameId::MiniFan);
  Frame(6);
  pool = mf::FanPool::Instance();
  ASSERT_NE(pool, nullptr);
  list = e.FindObjectOfType<mf::ChooseFanScrollView>();
  ASSERT_NE(list, nullptr);
  Button(FanDataId::Tiger).button->Press();
  ASSERT_EQ(ads.rewards.size(), 1u);
  EXPECT_EQ(ads.rewards[0].level, static_cast<int>(QuorTools::MiniGameId::MiniFan));
}

}  // namespace
