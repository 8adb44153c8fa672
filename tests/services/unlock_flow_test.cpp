// A locked game unlocked by a rewarded ad, as the shelf's tile asks for it: the reward earned
// unlocks and saves the game; a reward withheld unlocks nothing. The test ad is drawn headless
// into services_rewarded_ad.png in the build folder.

#include "engine/render/display.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "tests/services/services_fixture.h"
#include "toolkit/strings_safe_access.h"

namespace services_test {
namespace {

namespace ui = engine::ui;

class ServicesUnlockFlowTest : public ServicesTest {
 protected:
  // A stand-in for the shelf tile of a locked premium game: a press asks for the rewarded ad
  // and unlocks the game when the reward was earned.
  ui::Button* MakeLockedTile(MiniGameId game) {
    engine::GameObject* canvas = ui::CreateCanvas(*e, "Shelf");
    ui::CreateImage(*canvas, "Background", ui::Palette::Background(), ui::Place::Stretch());
    ui::Button* tile = ui::CreateButton(*canvas, "Tile_" + QuorTools::EnumName(game), "Locked",
                                        ui::Place::Center({480, 480}));
    tile->onClick.AddListener([this, game] {
      if (QuorTools::StaticVariables::IsPremiumGameUnlocked(game)) return;
      facade->ShowRewardAds(QuorTools::StringsSafeAccess::REWARD_UNLOCK_ + QuorTools::EnumName(game), 0,
                            [game](bool earned) {
                              if (earned) QuorTools::StaticVariables::UnlockPremiumMiniGame(game);
                            });
    });
    return tile;
  }
};

TEST_F(ServicesUnlockFlowTest, RewardedAdUnlocksALockedGame) {
  struct Case {
    const char* name;
    bool withhold;
    bool unlocked;
  };
  for (const Case& c : {Case{"reward earned", false, true}, Case{"reward withheld", true, false}}) {
    SCOPED_TRACE(c.name);
    NewEngine();
    ResetServiceState();
    engine::SettingsStore::Instance().DeleteAll();
    Sdk().ads()[sdk::AdFormat::Rewarded].withholdReward = c.withhold;
    Sdk().ads().autoCloseSeconds = 0.0f;  // the player closes the ad
    MakeServices();
    ui::Button* tile = MakeLockedTile(MiniGameId::Rubik);
    ASSERT_FALSE(QuorTools::StaticVariables::IsPremiumGameUnlocked(MiniGameId::Rubik));
    tile->Press();
    Frame(2);
    ASSERT_TRUE(Sdk().fullScreenAdShowing());
    EXPECT_EQ(Sdk().fullScreenAd()->format, sdk::AdFormat::Rewarded);

    if (!c.withhold) {
      engine::Screen::Reset();
      engine::DisplayOptions options;
      options.headless = true;
      options.software = true;
      engine::Display display;
      if (display.Open(options)) {
        e->Tick(1.0f);  // one long frame: software drawing of the full screen is slow
        EXPECT_TRUE(display.Capture(TRANQUO_BINARY_DIR "/services_rewarded_ad.png"));
        engine::Image px = display.ReadPixels();
        const engine::Color card = px.GetPixel(540, 600);
        EXPECT_GT(card.r + card.g + card.b, 2.8f) << "the test ad's white card";
        display.Close();
      }
    }
    Run(3.5);  // the close button works after its delay
    engine::GameObject* close = e->Find("SdkTestAd/Close");
    ASSERT_NE(close, nullptr);
    close->GetComponent<ui::Button>()->Press();
    Frame(3);
    EXPECT_FALSE(Sdk().fullScreenAdShowing());
    EXPECT_EQ(QuorTools::StaticVariables::IsPremiumGameUnlocked(MiniGameId::Rubik), c.unlocked);
    QuorTools::StaticVariables::Forget();  // as a restart: read back from the store
    EXPECT_EQ(QuorTools::StaticVariables::IsPremiumGameUnlocked(MiniGameId::Rubik), c.unlocked);
  }
}

}  // namespace
}  // namespace services_test
