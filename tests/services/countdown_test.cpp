// The interstitial countdown: requests by game time, standing still while game time does, and
// none after the player left the game.

#include "engine/ui/ui.h"
#include "services/inter_ads_countdown.h"
#include "tests/services/services_fixture.h"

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
  InterAdsCountDown* MakeCountdown() {
    engine::GameObject* canvas = engine::ui::CreateCanvas(*e, "Game");
    engine::GameObject* panel = e->CreateObject("CountDownPanel", canvas);
    panel->SetActive(false);
    engine::ui::Text* text = panel->AddComponent<engine::ui::Text>();
    InterAdsCountDown* countdown = e->CreateObject("InterAdsCountDown")->AddComponent<InterAdsCountDown>();
    countdown->countDownToShowInterText = text;
    countdown->countDownPopup = panel;
    label = text;
    return countdown;
  }
  engine::ui::Text* label = nullptr;
};

TEST_F(ServicesCountdownTest, RequestsEveryNSecondsOfGameTime) {
  SetPacing(MiniGameId::Bento, {30});
  InterAdsCountDown* countdown = MakeCountdown();
  Frame(2);
  EXPECT_TRUE(countdown->countDownPopup->activeSelf());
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
