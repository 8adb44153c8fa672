// The lucky wheel and its prize popup: the seven-sector layout from the won prizes, the draw over
// prizes not won yet and where the wheel comes to rest, the free first spin and the ad after it,
// the items and games a prize gives, and the wheel once everything is won.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "shell/mini_games.h"
#include "shell/settings/wheel_art.h"
#include "tests/shell_settings/settings_fixture.h"
#include "toolkit/static_variables.h"

namespace {

using namespace Tranquo;
using namespace Tranquo::UI::LuckyWheelPopup;
using NewItem = Tranquo::UI::NewItemPopup::NewItemPopup;
using Tranquo::UI::NewItemPopup::PrizeChoosers;
using QuorTools::LuckyWheelRewardId;
using QuorTools::MiniGameId;
using QuorTools::StaticVariables;

// Checks the wheel from its layout to the prize popup by setting the won prizes in
// StaticVariables, showing or spinning the wheel and reading back sectors, angles, unlock records
// and requested ads. The wheel lays out its sectors from the won list, a spin picks one not yet
// won, and the new-item popup hands over the item or opens the game. The fixture replaces the
// popup's game loader with a recorder, so accepting a prize loads nothing here. Both that loader
// and the chooser callbacks are shared beyond a single test and are cleared in TearDown.
LuckyWheelRewardId R(int n) { return static_cast<LuckyWheelRewardId>(n); }

class WheelTest : public settings_test::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    wheelPopups = Settings::BuildWheelPopups(*canvas, *ui);
    // Records each request instead of starting a game. The lambda captures this, so TearDown has
    // to remove it before the fixture goes away.
    NewItem::loadGame = [this](MiniGameId id, bool swap) { loads.push_back({id, swap}); };
    Frame();
  }
  void TearDown() override {
    // Cleared ahead of the base TearDown, so nothing that runs while the popups are taken down can
    // call into this fixture.
    NewItem::loadGame = nullptr;
    PrizeChoosers::Get() = {};
    SettingsTest::TearDown();
  }
  // The order of the list is kept as the order won, which decides where the won sectors stand.
  void Win(std::initializer_list<int> rewards) {
    for (int r : rewards) StaticVariables::UnlockLuckyWheelReward(R(r));
  }
  PickerWheel& Wheel() { return *wheelPopups.wheel->pickerWheel; }
  std::vector<int> Sectors() {
    std::vector<int> out;
    for (const WheelPieceData& d : Wheel().curentPieceDataList) out.push_back(static_cast<int>(d.rewardId));
    return out;
  }
  // Gives the positions of the ticked sectors, counted from 0, and not their reward ids.
  std::vector<int> Marked() {
    std::vector<int> out;
    for (std::size_t i = 0; i < Wheel().wheelPieceList.size(); ++i) {
      if (Wheel().wheelPieceList[i]->checkedFilter->activeSelf()) out.push_back(static_cast<int>(i));
    }
    return out;
  }
  // Counts the records instead of stopping at the first, so a game unlocked twice would show up as
  // 2.
  int Premium(MiniGameId id) {
    int n = 0;
    for (const auto& p : StaticVariables::PremiumGameUnlockProgressList()) n += p.id == id ? 1 : 0;
    return n;
  }

  struct Load {
    MiniGameId id;
    bool swap;
  };
  Settings::WheelPopups wheelPopups;
  std::vector<Load> loads;
};

// With 6, 2, 4, 1 and 7 won, the open prizes 3 and 5 come first in id order, then the won ones as
// they were won, giving 3, 5, 6, 2, 4, 1, 7 with ticks at positions 2 to 6.
TEST_F(WheelTest, SevenSectorsShowThePrizesToWinFirstThenTheWonOnesInTheOrderWon) {
  struct Case {
    std::vector<int> won;
    std::vector<int> sectors;
    std::vector<int> marked;
  };
  const std::vector<Case> cases = {
      {{}, {1, 2, 3, 4, 5, 6, 7}, {}},
      {{3}, {1, 2, 4, 5, 6, 7, 3}, {6}},
      {{6, 2, 4, 1, 7}, {3, 5, 6, 2, 4, 1, 7}, {2, 3, 4, 5, 6}},
      {{7, 6, 5, 4, 3, 2, 1}, {7, 6, 5, 4, 3, 2, 1}, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    StaticVariables::LuckyWheelRewardProgressList().clear();
    for (int r : c.won) StaticVariables::UnlockLuckyWheelReward(R(r));
    // Hidden first, so each case goes through a fresh Show with its own list of won prizes.
    wheelPopups.wheel->Hide(false);
    wheelPopups.wheel->Show();
    Frame();
    EXPECT_EQ(Sectors(), c.sectors) << c.won.size() << " won";
    EXPECT_EQ(Marked(), c.marked) << c.won.size() << " won";
    ASSERT_EQ(Wheel().wheelPieceList.size(), 7u);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(Wheel().curentPieceDataList[static_cast<std::size_t>(i)].index, i);
      const float z = Wheel().wheelPieceList[static_cast<std::size_t>(i)]->transform().localEulerAngles().z;
      // Sector i is turned by i * 51.43 degrees. remainder compares angles around the circle, so
      // sector 6 matches whether its angle is reported as 308.57 or as -51.43.
      EXPECT_NEAR(std::remainder(z - 360.0f / 7.0f * static_cast<float>(i), 360.0f), 0.0f, 0.01f);
    }
  }
  // A seventh of the circle is 360 / 7 = 51.43 degrees. Half of that is 25.71, and three quarters
  // of the half give the 19.29 below.
  EXPECT_NEAR(Wheel().PieceAngle(), 51.43f, 0.01f);
  EXPECT_NEAR(Wheel().halfPieceAngleWithPaddings, 19.29f, 0.01f);
}

TEST_F(WheelTest, ASpinDrawsOnlyPrizesNotWonAndRestsInsideTheirSector) {
  Win({6, 2, 4, 1, 7});
  wheelPopups.wheel->Show();
  Frame();
  // One second per spin, so the 1.2 seconds played below see it through to the end.
  Wheel().spinDuration = 1;
  std::set<int> drawn;
  // Fixed seeds make the draws repeatable, and there are enough of them for both open prizes to
  // turn up, which the set checks after the loop.
  for (int seed = 1; seed <= 24; ++seed) {
    engine::Random::InitState(static_cast<std::uint64_t>(seed));
    WheelPieceData prize;
    bool ended = false;
    // Set before Spin so that the end of this spin is seen. It just keeps the prize and unlocks
    // nothing, so 3 and 5 both stay open for each seed.
    Wheel().onSpinEndEvent = [&](const WheelPieceData& p) {
      prize = p;
      ended = true;
    };
    Wheel().Spin();
    Wheel().Spin();  // ignored while it turns
    Seconds(1.2f);
    ASSERT_TRUE(ended) << "seed " << seed;
    EXPECT_FALSE(Wheel().IsSpinning());
    const int id = static_cast<int>(prize.rewardId);
    EXPECT_TRUE(id == 3 || id == 5) << "seed " << seed << " drew " << id;
    drawn.insert(id);
    // The pointer at the top is over the chosen sector, within three quarters of half a sector.
    const float z = Wheel().wheelCircle->transform().localEulerAngles().z;
    // Turns the wheel's angle into the angle lying under the pointer, from 0 up to 360. A wheel at
    // 308.57 gives -308.57, then 51.43, which is the middle of sector 1.
    const float under = std::fmod(std::fmod(-z, 360.0f) + 360.0f, 360.0f);
    const float middle = Wheel().PieceAngle() * static_cast<float>(prize.index);
    // remainder takes the shorter way round, so 359 and 0 are one degree apart. The extra 0.05
    // absorbs rounding in the angles.
    EXPECT_LE(std::fabs(std::remainder(under - middle, 360.0f)), Wheel().halfPieceAngleWithPaddings + 0.05f)
        << "seed " << seed;
  }
  EXPECT_EQ(drawn, (std::set<int>{3, 5}));
}

// Follows one wheel through three presses: the free spin, a press whose ad gives no reward, and a
// press whose ad does. The first prize has to be won before the button changes from free to the ad
// icon.
TEST_F(WheelTest, TheFirstSpinIsFreeAndLaterOnesCostAnAd) {
  wheelPopups.wheel->Show();
  Frame();
  SpinButton& spin = *wheelPopups.wheel->spinButton;
  EXPECT_FALSE(spin.adsIcon->gameObject().activeSelf());
  EXPECT_TRUE(wheelPopups.wheel->freeText->activeSelf());
  spin.button->onClick.Invoke();
  EXPECT_TRUE(ads.rewards.empty());
  EXPECT_TRUE(Wheel().IsSpinning());
  // Spin and close are both locked while the wheel turns, so the player can neither start a second
  // spin nor leave before the prize is given.
  EXPECT_FALSE(spin.button->interactable());
  EXPECT_FALSE(wheelPopups.wheel->closeButton->interactable());
  // Long enough for the spin at its normal duration and for the prize popup that follows it.
  Seconds(8.5f);
  ASSERT_EQ(StaticVariables::LuckyWheelRewardProgressList().size(), 1u);
  EXPECT_TRUE(StaticVariables::IsSpinLuckyWheelAtLeastOne());
  EXPECT_TRUE(spin.adsIcon->gameObject().activeSelf());
  EXPECT_FALSE(wheelPopups.wheel->freeText->activeSelf());
  EXPECT_TRUE(spin.button->interactable());
  EXPECT_TRUE(wheelPopups.newItem->IsShow());
  // The prize on display and the one saved must be the same, since they are written in separate
  // places.
  EXPECT_EQ(wheelPopups.newItem->currentData.rewardId, StaticVariables::LuckyWheelRewardProgressList()[0].id);
  // The next spin asks for an ad; a withheld reward spins nothing.
  wheelPopups.newItem->Hide(false);
  spin.button->onClick.Invoke();
  ASSERT_EQ(ads.rewards.size(), 1u);
  EXPECT_EQ(ads.rewards[0].where, "REWARD_SpinLuckyWheel");
  ads.rewards[0].callback(false);
  EXPECT_FALSE(Wheel().IsSpinning());
  spin.button->onClick.Invoke();
  // The refused request is still in the list, so the one from the second press stands at index 1.
  ads.rewards[1].callback(true);
  EXPECT_TRUE(Wheel().IsSpinning());
}

// Rewards 5 and 6 give a dentist animal, 1 gives a fidget toy, and 2 is a game that gives no item.
// Whether a game is running is expressed by its chooser callback being set, and the item must be
// granted either way.
TEST_F(WheelTest, APrizeGivesItsItemAndRefreshesTheChooserOnlyWhileThatGameRuns) {
  struct Case {
    int reward;
    bool running;
  };
  for (const Case c : {Case{6, true}, Case{5, false}, Case{1, true}, Case{1, false}, Case{2, true}}) {
    int dentistRefresh = 0;
    int popItRefresh = 0;
    // Dropped for each case, because callbacks from the case before refer to counters that no
    // longer exist.
    PrizeChoosers::Get() = {};
    if (c.running) {
      PrizeChoosers::Get().animalDentist = [&] { ++dentistRefresh; };
      PrizeChoosers::Get().popIt = [&] { ++popItRefresh; };
    }
    // The starting choices differ from the prizes in the table, so a current id equal to the prize
    // proves that it was changed.
    StaticVariables::SetCurrentAnimalDentistId(QuorTools::AnimalDentistId::Crocodile);
    StaticVariables::SetCurrentPopItGirlFidgetId(QuorTools::PopItFidgetId::None);
    StaticVariables::AnimalDentistUnlockProgressList().clear();
    StaticVariables::PopItProgress().clear();
    // The default prizes stand in the order of their ids, so reward 6 is at index 5.
    WheelPieceData prize = DefaultPrizes()[static_cast<std::size_t>(c.reward - 1)];
    // Init alone hands over the item: the popup is neither shown nor accepted here. Calling it
    // again for the same prize therefore repeats the grant.
    wheelPopups.newItem->Init(prize);
    const std::string label = "reward " + std::to_string(c.reward) + (c.running ? " running" : "");
    switch (c.reward) {
      case 6:
      case 5: {
        const auto animal = c.reward == 6 ? QuorTools::AnimalDentistId::Shark : QuorTools::AnimalDentistId::Dog;
        EXPECT_EQ(StaticVariables::CurrentAnimalDentistId(), animal) << label;
        ASSERT_EQ(StaticVariables::AnimalDentistUnlockProgressList().size(), 1u) << label;
        EXPECT_EQ(StaticVariables::AnimalDentistUnlockProgressList()[0].id, animal) << label;
        EXPECT_EQ(dentistRefresh, c.running ? 1 : 0) << label;
        break;
      }
      case 1:
        EXPECT_EQ(StaticVariables::CurrentPopItGirlFidgetId(), QuorTools::PopItFidgetId::ToyDinosaur) << label;
        ASSERT_EQ(StaticVariables::PopItProgress().size(), 1u) << label;
        EXPECT_EQ(StaticVariables::PopItProgress()[0].id, QuorTools::PopItFidgetId::ToyDinosaur) << label;
        EXPECT_EQ(popItRefresh, c.running ? 1 : 0) << label;
        break;
      // Reward 2 runs with both callbacks set, so a refresh made for any prize at all would be
      // counted here.
      default:
        EXPECT_TRUE(StaticVariables::AnimalDentistUnlockProgressList().empty()) << label;
        EXPECT_TRUE(StaticVariables::PopItProgress().empty()) << label;
        EXPECT_EQ(dentistRefresh + popItRefresh, 0) << label;
    }
  }
}

// The three rows are a free game, a locked one and one already unlocked. The locked one alone asks
// for an ad, and the record count tells the rest: none for the free game, and still one, not two,
// for the game unlocked beforehand.
TEST_F(WheelTest, AcceptingOpensTheGameAfterAnAdOnlyWhenItIsLockedAndUnlocksItOnce) {
  struct Case {
    MiniGameId game;
    bool unlockedBefore;
    bool needsAd;
    int recordsAfter;
  };
  // PopItGirl is free in the catalogue, Suika is not.
  for (const Case c : {Case{MiniGameId::PopItGirl, false, false, 0}, Case{MiniGameId::Suika, false, true, 1},
                       Case{MiniGameId::Suika, true, false, 1}}) {
    StaticVariables::PremiumGameUnlockProgressList().clear();
    if (c.unlockedBefore) StaticVariables::UnlockPremiumMiniGame(c.game);
    ads.rewards.clear();
    loads.clear();
    WheelPieceData prize;
    for (const WheelPieceData& d : DefaultPrizes()) {
      // Finds the prize by its game; without a match the prize would keep its default values and
      // the checks on the accept text and the load would be about no real game.
      if (d.miniGameId == c.game) prize = d;
    }
    wheelPopups.wheel->Show({}, 0.0f, false);
    wheelPopups.newItem->Init(prize);
    wheelPopups.newItem->Show({}, 0.0f, false);
    Frame();
    const std::string label = std::string(QuorTools::EnumName(c.game)) + (c.unlockedBefore ? " unlocked" : "");
    EXPECT_EQ(wheelPopups.newItem->unlockText->activeSelf(), c.needsAd) << label;
    EXPECT_EQ(wheelPopups.newItem->acceptButton->acceptText->text, c.needsAd ? "UNLOCK" : "TRY NOW") << label;
    wheelPopups.newItem->acceptButton->button->onClick.Invoke();
    if (c.needsAd) {
      ASSERT_EQ(ads.rewards.size(), 1u) << label;
      EXPECT_EQ(ads.rewards[0].where, "REWARD_UNLOCK_" + std::string(QuorTools::EnumName(c.game)));
      // The same request is answered twice. The refusal must open nothing, save nothing and leave
      // the popup up, and the reward that follows must then carry the player on.
      ads.rewards[0].callback(false);
      EXPECT_TRUE(loads.empty()) << label;
      EXPECT_EQ(Premium(c.game), 0) << label;
      EXPECT_TRUE(wheelPopups.newItem->IsShow()) << label;
      ads.rewards[0].callback(true);
    } else {
      EXPECT_TRUE(ads.rewards.empty()) << label;
    }
    ASSERT_EQ(loads.size(), 1u) << label;
    EXPECT_EQ(loads[0].id, c.game);
    EXPECT_FALSE(loads[0].swap);
    EXPECT_EQ(Premium(c.game), c.recordsAfter) << label;
    // Accepting closes the prize popup and the wheel beneath it, and the wait covers both hides.
    Seconds(1.0f);
    EXPECT_FALSE(wheelPopups.newItem->IsShow()) << label;
    EXPECT_FALSE(wheelPopups.wheel->IsShow()) << label;
  }
}

TEST_F(WheelTest, OnceEveryPrizeIsWonTheSpinButtonGoesAndTheCongratulationsShow) {
  // Marks the free spin as used, so the wheel is in its later, paid state throughout.
  StaticVariables::SetIsSpinLuckyWheelAtLeastOne(true);
  Win({1, 2, 3, 4, 5, 6});
  wheelPopups.wheel->Show();
  Frame();
  EXPECT_TRUE(wheelPopups.wheel->spinButton->gameObject().activeSelf());
  EXPECT_FALSE(wheelPopups.wheel->congraText->activeSelf());
  EXPECT_FALSE(Wheel().IsUnlockAll());
  Win({7});
  // The popup is already open when the seventh prize is won, so it is refreshed by hand instead of
  // being shown again.
  wheelPopups.wheel->UpdateUI();
  EXPECT_TRUE(Wheel().IsUnlockAll());
  EXPECT_FALSE(wheelPopups.wheel->spinButton->gameObject().activeSelf());
  // The shadow is found by its path in the popup, so renaming or moving one of those objects has
  // to be matched here.
  EXPECT_FALSE(wheelPopups.wheel->gameObject().transform().Find("Window/Body/SpinButtonShadow")->gameObject().activeSelf())
      << "the button's shadow goes with it";
  EXPECT_TRUE(wheelPopups.wheel->congraText->activeSelf());
  // With no open prize left there is nothing to draw, and a direct call to Spin must leave the
  // wheel at rest even though the button is out of the way.
  Wheel().Spin();
  EXPECT_FALSE(Wheel().IsSpinning());
}

TEST_F(WheelTest, ItemPrizesShowTheirOwnPictureAndGamePrizesTheirGamesIcon) {
  wheelPopups.wheel->Show();
  Frame();
  struct Case {
    int reward;
    bool ownPicture;
  };
  // Holds sprite addresses, so two prizes sharing one sprite object are noticed when the second
  // insert fails.
  std::set<const engine::Sprite*> pictures;
  for (const Case c : {Case{5, true}, Case{6, true}, Case{2, false}}) {
    SCOPED_TRACE(c.reward);
    const WheelPieceData* prize = nullptr;
    for (const WheelPieceData& d : Wheel().wheelPieceDataList) {
      if (d.rewardId == R(c.reward)) prize = &d;
    }
    ASSERT_NE(prize, nullptr);
    wheelPopups.newItem->Init(*prize);
    const engine::Sprite* shown = wheelPopups.newItem->icon->sprite.get();
    ASSERT_NE(shown, nullptr);
    MiniGames::Entry game = MiniGames::GetMiniGameData(prize->miniGameId);
    ASSERT_TRUE(game);
    // The comparison runs both ways: rewards 5 and 6 must differ from their game's icon, and
    // reward 2 must show that very sprite.
    EXPECT_EQ(shown == game->IconGame().get(), !c.ownPicture);
    EXPECT_TRUE(pictures.insert(shown).second) << "each prize has a picture of its own";
  }
}

}  // namespace
