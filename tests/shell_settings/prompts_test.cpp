// The rating prompts (when the shell asks, the stars, the thank-you popup and its ad) and the
// offer popup (accept with and without the reward, decline, the tag badge).

#include <string>
#include <vector>

#include "services/kz_interface.h"
#include "services/service_hooks.h"
#include "shell/settings/prompts_art.h"
#include "tests/shell_settings/settings_fixture.h"
#include "toolkit/static_variables.h"

namespace {

using namespace Tranquo;
using QuorTools::StaticVariables;

// Drives the rate and offer popups through the hooks in FrameHooks and Services, then reads the
// outcome from StaticVariables, the popups themselves and the recorded ad calls. SetUp builds the
// popups on the base fixture's canvas, ReturnHome plays one trip to the home screen, and OfferTest
// adds counters for an offer's action and its completion. Saved values and popups live on between
// the rows of a table, so most loops reset what they depend on first, while the badge table relies
// on what the row before it left behind.
class PromptsTest : public settings_test::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    prompts = Settings::BuildPromptPopups(*canvas, *ui);
    UI::OfferPopup::InstallOfferHooks();
    tracker = Settings::EnsurePushRateTracking(e);
    Frame();
  }
  // A return home: true when the rate popup came up (the home popup then waits for its hide).
  bool ReturnHome() {
    // Cleared first because a trip without a prompt runs the continuation inside
    // CheckShowPushRate, before the next line is reached.
    continued = false;
    FrameHooks::RatePrompt().CheckShowPushRate(0.0f, [this] { continued = true; });
    const bool asked = prompts.rate->IsShow();
    // Exactly one of the two holds at this point: either the popup is up and the continuation
    // waits, or there is no popup and it has already run.
    EXPECT_NE(asked, continued);
    if (asked) {
      // Closing counts as neither rating nor refusing for good, so later trips can ask again; the
      // second that follows gives the hide time to finish and release the continuation.
      prompts.rate->OnCloseClick();
      Seconds(1.0f);
      EXPECT_TRUE(continued) << "the home popup follows the rate popup";
    }
    return asked;
  }

  Settings::PromptPopups prompts;
  PushRateTracking* tracker = nullptr;
  bool continued = false;
};

// The gap between two prompts is n + 1 trips. With n 6 and start 2 the loop plays games 1 to 17
// and expects prompts at 2, 9 and 16; with n 0 and start 1 it plays 1 to 4 and expects one on
// every trip.
TEST_F(PromptsTest, TheFirstRequestComesAfterEnoughGamesAndThenEveryNPlusOneReturnsHome) {
  struct Case {
    int n;
    int start;
    bool facade;
  };
  for (const Case c : {Case{6, 20, false}, Case{6, 2, true}, Case{0, 1, true}, Case{3, 0, true}}) {
    // Both the values in memory and the stored ones must go, or the trips counted in one case
    // would shift the first prompt of the next.
    StaticVariables::Forget();
    engine::SettingsStore::Instance().DeleteAll();
    engine::GameObject* services = nullptr;
    if (c.facade) {
      services = e.CreateObject("Facade");
      services->AddComponent<Kz_Interface>();
      Frame();  // its start reads the remote values; the case's values replace them
      Kz_Interface::current()->indexShowRate = c.n;
      Kz_Interface::current()->Rate_levelStartShow = c.start;
    }
    // The row without a Facade checks the fallback values, 6 and 20, which apply when no
    // Kz_Interface supplies others.
    EXPECT_EQ(PushRateTracking::IndexShowRate(), c.n);
    EXPECT_EQ(PushRateTracking::IndexStartShowRate(), c.start);
    std::vector<int> asked;
    for (int game = 1; game <= c.start + 2 * (c.n + 1) + 1; ++game) {
      StaticVariables::SetCountGamePlayed(game);
      if (ReturnHome()) asked.push_back(game);
    }
    // Games are counted from 1, so a start of 0 still gives the first prompt at game 1; with n 3
    // the expected list is 1, 5, 9.
    const int first = std::max(c.start, 1);
    std::vector<int> expected;
    for (int g = first; g <= c.start + 2 * (c.n + 1) + 1; g += c.n + 1) expected.push_back(g);
    EXPECT_EQ(asked, expected) << "N " << c.n << " start " << c.start;
    if (services) {
      // The object is removed, with a frame for that to take effect, before the next case creates
      // its own Kz_Interface.
      engine::Destroy(services);
      Frame();
    }
  }
}

// Covers the first and the fifth star, since a low rating must end the prompts just as a high one
// does. The ten trips at the end are more than the default gap of seven, so a player who still
// counted as unrated would be asked during them.
TEST_F(PromptsTest, AnyStarRatesForGoodAndTheThankYouKeepsItsAd) {
  for (int star : {0, 4}) {
    // The star before this one left the player rated, which would stop the prompt; 100 games is
    // also well past the default start of 20.
    StaticVariables::SetIsRated(false);
    StaticVariables::SetCountGamePlayed(100);
    StaticVariables::SetIsShowRateAtLeastOne(false);
    continued = false;
    FrameHooks::RatePrompt().CheckShowPushRate(0.0f, [this] { continued = true; });
    ASSERT_TRUE(prompts.rate->IsShow());
    Frame();
    // Zeroed once the rate popup is up, so the counts below cover what happens from the star press
    // on.
    ads.mrecShown = ads.mrecDestroyed = 0;
    auto* button = prompts.rate->starButtonList[static_cast<std::size_t>(star)].get();
    button->button->onClick.Invoke();
    EXPECT_TRUE(StaticVariables::IsRated()) << "star " << star + 1;
    EXPECT_TRUE(prompts.thanks->IsShow());
    Seconds(1.0f);
    EXPECT_FALSE(prompts.rate->IsShow());
    EXPECT_TRUE(continued) << "the home popup follows";
    EXPECT_EQ(ads.mrecShown, 1);
    EXPECT_EQ(ads.mrecDestroyed, 0) << "the thank-you popup still holds the medium rectangle";
    // The rectangle is released by this hide and not by the rate popup's earlier one, hence the
    // count of 0 just before and 1 just after.
    prompts.thanks->Hide(false);
    EXPECT_EQ(ads.mrecDestroyed, 1);
  }
  // Rated: never asked again, the continuation runs at once.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(ReturnHome());
}

TEST_F(PromptsTest, ReleasingAFingerOnAStarDarkensEveryStar) {
  StaticVariables::SetCountGamePlayed(100);
  FrameHooks::RatePrompt().CheckShowPushRate(0.0f, {});
  Frame();
  // Every star is lit beforehand, otherwise the check for dark stars could pass without
  // OnPointerUp doing anything.
  for (auto& s : prompts.rate->starButtonList) s->SetLightColor();
  engine::PointerEventData data;
  // This is a release without a click: one star gets the event, all of them go dark, and no rating
  // is saved.
  prompts.rate->starButtonList[2]->OnPointerUp(data);
  for (auto& s : prompts.rate->starButtonList) EXPECT_FALSE(s->insideStarImage->gameObject().activeSelf());
  EXPECT_FALSE(StaticVariables::IsRated());
}

class OfferTest : public PromptsTest {
 protected:
  OfferItemData Offer(OfferType type, const std::string& id) {
    OfferItemData offer;
    offer.offerType = type;
    offer.itemId = id;
    // The action captures this and bumps a counter of the fixture, so an offer made here must not
    // outlive the test.
    offer.acceptAction = [this] { ++accepted; };
    return offer;
  }
  bool Show(const OfferItemData& offer) {
    return Services::Hooks().showOfferPopup(offer, [this] { ++completions; });
  }
  void PressAccept() { prompts.offer->acceptOfferButton->button->onClick.Invoke(); }

  int accepted = 0;
  int completions = 0;
};

// Each row ends in one of three ways: accepted and rewarded runs the action and not the
// completion, a failed ad runs neither and leaves the popup up, and a decline runs the completion
// alone.
TEST_F(OfferTest, AcceptDeclineAndAFailedAd) {
  struct Case {
    const char* name;
    OfferType type;
    const char* id;
    int press;  // 0 accept, 1 decline
    bool earned;
    int accepted;
    int completions;
    bool stillShown;
    bool remindAfter;
  };
  const Case cases[] = {
      // An accepted offer's action takes the player on: the interstitial's caller gets no
      // completion, whatever was offered.
      {"item accepted", OfferType::OfferItem, "ToyDinosaur", 0, true, 1, 0, false, true},
      {"game accepted", OfferType::OfferHotGame, "Suika", 0, true, 1, 0, false, true},
      {"ad failed", OfferType::OfferItem, "ToyDinosaur", 0, false, 0, 0, true, true},
      {"declined", OfferType::OfferSimiliarGame, "Suika", 1, false, 0, 1, false, false},
  };
  for (const Case& c : cases) {
    // The failed-ad row leaves its popup open, so the row after it needs this hide before it can
    // show its own offer.
    prompts.offer->Hide(false);
    accepted = completions = 0;
    ads.rewards.clear();
    // Starts as true so that a change is visible; the decline is the one row that expects it to
    // turn false.
    StaticVariables::isRemindOfferLater = true;
    ASSERT_TRUE(Show(Offer(c.type, c.id))) << c.name;
    completions = 0;  // the hide above ran nothing of this offer
    Frame();
    EXPECT_TRUE(Services::Hooks().isOfferPopupShown()) << c.name;
    if (c.press == 0) {
      PressAccept();
      ASSERT_EQ(ads.rewards.size(), 1u) << c.name;
      EXPECT_EQ(ads.rewards[0].where, std::string("REWARD_Offer_") + c.id) << c.name;
      // Plays the end of the ad by hand: true grants the reward, false stands for an ad that
      // failed.
      ads.rewards[0].callback(c.earned);
    } else {
      prompts.offer->gameObject().GetComponentInChildren<UI::OfferPopup::NoThankButton>(true)->button->onClick.Invoke();
    }
    Seconds(1.0f);
    EXPECT_EQ(accepted, c.accepted) << c.name;
    EXPECT_EQ(completions, c.completions) << c.name;
    EXPECT_EQ(prompts.offer->IsShow(), c.stillShown) << c.name;
    EXPECT_EQ(StaticVariables::isRemindOfferLater, c.remindAfter) << c.name;
  }
}

// The order of the rows matters. The None row expects the hidden badge and the item text left by
// the ToyDinosaur row, so moving it behind another row changes what it should see.
TEST_F(OfferTest, TheBadgeShowsTheGamesTagAndAnItemOfferHidesIt) {
  struct Case {
    OfferType type;
    const char* id;
    bool badge;
    const char* text;
    const char* description;
  };
  // Suika is tagged Best, BubbleWrap Hot, PopItGirl has no tag.
  const Case cases[] = {
      {OfferType::OfferHotGame, "Suika", true, "BEST", "Try this popular game!"},
      {OfferType::OfferSimiliarGame, "PopItGirl", false, nullptr, "Try a game like this one!"},
      {OfferType::OfferSimiliarGame, "BubbleWrap", true, "HOT", "Try a game like this one!"},
      {OfferType::OfferItem, "ToyDinosaur", false, nullptr, "Unlock this item for free!"},
      {OfferType::None, "Suika", false, nullptr, "Unlock this item for free!"},  // keeps what was there
  };
  for (const Case& c : cases) {
    prompts.offer->Init(Offer(c.type, c.id));
    EXPECT_EQ(prompts.offer->tagLabel->activeSelf(), c.badge) << c.id;
    // Rows with a hidden badge carry a null text, and the label is then not compared.
    if (c.text) {
      EXPECT_EQ(prompts.offer->tagLabelText->text, c.text) << c.id;
    }
    EXPECT_EQ(prompts.offer->describleText->text, c.description) << c.id;
  }
}

}  // namespace
