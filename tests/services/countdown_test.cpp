// The interstitial countdown: requests by game time, standing still while game time does, and
// none after the player left the game.

#include "engine/ui/ui.h"
#include "services/inter_ads_countdown.h"
#include "shell/home/popup_base.h"
#include "tests/services/services_fixture.h"
#include "toolkit/menu_animation.h"

namespace services_test {
namespace {

using Tranquo::MiniGame::SharedObjects::InterAdsCountDown;

class ServicesCountdownTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    QuorTools::StaticVariables::SetIsCheatNoAd(true);  // requests are counted, no ad interrupts
    MakeServices();
    RunningGame(MiniGameId::Bento);
  }
  // The panel is a popup whose one item grows from nothing to full size in 0.4 s when it shows.
  InterAdsCountDown* MakeCountdown() {
    engine::GameObject* canvas = engine::ui::CreateCanvas(*e, "Game");
    engine::GameObject* panel = e->CreateObject("CountDownPanel", canvas);
    panel->AddComponent<engine::ui::RectTransform>();
    auto* popup = panel->AddComponent<Tranquo::UI::PopupBase>();
    auto* controller = panel->AddComponent<QuorTools::UIAnimation::MenuAnimationControl>();
    engine::GameObject* box = e->CreateObject("Box", panel);
    item = box->AddComponent<QuorTools::UIAnimation::MenuItemScale>();
    item->TimeShow = 0.4f;
    controller->menuItems.push_back(item);
    panel->SetActive(false);
    engine::ui::Text* text = box->AddComponent<engine::ui::Text>();
    InterAdsCountDown* countdown = e->CreateObject("InterAdsCountDown")->AddComponent<InterAdsCountDown>();
    countdown->countDownToShowInterText = text;
    countdown->countDownPopup = popup;
    label = text;
    return countdown;
  }
  engine::ui::Text* label = nullptr;
  QuorTools::UIAnimation::MenuItemScale* item = nullptr;
};

TEST_F(ServicesCountdownTest, ThePanelComesUpAnimatedFromItsHiddenLook) {
  SetPacing(MiniGameId::Bento, {30});
  InterAdsCountDown* countdown = MakeCountdown();
  item->transform().SetLocalScale(glm::vec3(1.0f));  // as laid out in the scene
  Frame();
  EXPECT_TRUE(countdown->countDownPopup->IsShow());
  const float early = item->transform().localScale().x;
  EXPECT_LT(early, 0.5f) << "snapped to its hidden look, then growing";
  Run(0.2);
  const float halfway = item->transform().localScale().x;
  EXPECT_GT(halfway, early);
  EXPECT_LT(halfway, 1.0f);
  Run(0.5);
  EXPECT_FLOAT_EQ(item->transform().localScale().x, 1.0f);
  EXPECT_EQ(item->ThisMenuItemState, QuorTools::UIAnimation::MenuItemState::Showed);
  EXPECT_TRUE(countdown->counting());
}

TEST_F(ServicesCountdownTest, RequestsEveryNSecondsOfGameTime) {
  SetPacing(MiniGameId::Bento, {30});
  InterAdsCountDown* countdown = MakeCountdown();
  Frame(2);
  EXPECT_TRUE(countdown->countDownPopup->IsShow());
  EXPECT_EQ(label->text, "29");
  Run(29.5);
  EXPECT_EQ(label->text, "0");
  EXPECT_EQ(facade->countInterCap, 0);
  Run(1.0);
  EXPECT_EQ(facade->countInterCap, 30) << "N - 1 plus the request's own 1";
  EXPECT_EQ(label->text, "29");

  // Game time stopped (a full-screen ad, a pause): the countdown stands still.
  e->time().timeScale = 0.0f;
  Run(60.0);
  EXPECT_EQ(facade->countInterCap, 30);
  e->time().timeScale = 1.0f;
  Run(30.0);
  EXPECT_EQ(facade->countInterCap, 60);

  // Leaving the game: no further request.
  QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnUnloadMiniGameScene);
  Run(90.0);
  EXPECT_EQ(facade->countInterCap, 60);
  EXPECT_FALSE(countdown->counting());
}

TEST_F(ServicesCountdownTest, EveryPassIsAnAdWhenTheGameAsksForNoOthers) {
  QuorTools::StaticVariables::SetIsCheatNoAd(false);
  SetPacing(MiniGameId::Bento, {10});
  int ads = 0;
  Mediation().interstitial.onDisplayed.Add([&](const std::string&, const sdk::AdInfo&) { ++ads; });
  MakeCountdown();
  Run(10.0 * 3 + 3 * 3.5 + 1.0);  // three passes, each with an ad that stops game time ~3.3 s
  EXPECT_EQ(ads, 3);
}

TEST_F(ServicesCountdownTest, PacingBelowOneCountsOneSecond) {
  for (int n : {0, -1}) {
    SCOPED_TRACE(n);
    SetPacing(MiniGameId::Bento, {n});
    facade->countInterCap = 0;
    InterAdsCountDown* countdown = MakeCountdown();
    Frame();
    EXPECT_EQ(countdown->length(), 1);
    Run(5.0);
    EXPECT_EQ(facade->countInterCap, 5) << "one request a second, not one a frame";
    engine::Destroy(&countdown->gameObject());
    Frame();
  }
}

}  // namespace
}  // namespace services_test
