// The facade's interstitial pacing, the timing of a request's completion, the follow-up popups
// and the guarantee that no request is left without its completion.

#include <optional>
#include <string>
#include <vector>

#include "services/ad_time_scale.h"
#include "tests/services/services_fixture.h"
#include "toolkit/strings_safe_access.h"

namespace services_test {
namespace {

using Tranquo::Services::Hooks;
using Tranquo::Services::OfferedGame;

// Stand-ins for the popups that follow an interstitial.
struct PopupSpy {
  int relievedShows = 0;
  // Holds the facade's callback until a test runs it, so the test decides when the popup hides.
  // Until then the request's completion stays open.
  std::function<void()> relievedHide;
  std::vector<bool> interactable;
  int offerShows = 0;
  OfferItemData offer;
  std::function<void()> offerHide;
  // Each popup is an object of the scene while it is up (made at its first show).
  engine::Weak<engine::GameObject> relievedPopup;
  // Weak on purpose: a popup that a test destroys can be told from one that is still up, without
  // the spy keeping it alive.
  engine::Weak<engine::GameObject> offerPopup;
  // Whether a full-screen ad was under way when the offer popup came up.
  std::vector<bool> adUnderWayAtOffer;
  // False makes showOfferPopup answer false, as when the scene has no such popup. That attempt is
  // neither counted nor stored.
  bool offerAvailable = true;
  int overrides = 0;
  MiniGameId overridden = MiniGameId::None;
  int shelfRefreshes = 0;
  // What the two game-picking hooks answer; empty means that there is no locked game of that kind
  // left to offer.
  std::optional<OfferedGame> sameType;
  std::optional<OfferedGame> tagged;

  // Replaces the popup and offer hooks with lambdas that hold this spy's address, so the spy must
  // stay alive and in place for as long as they can be called. Restart puts the hooks back to
  // their defaults, which is why the tests install the spy after it.
  void Install() {
    auto& h = Hooks();
    h.showRelievedStressPopup = [this](std::function<void()> onHide) {
      ++relievedShows;
      relievedHide = std::move(onHide);
      ShowObject(relievedPopup, "RelievedStressPopup");
      return true;
    };
    // Answers from the object's present state and not from a flag, so a popup switched off or
    // destroyed behind the facade's back reads as hidden at once.
    h.isRelievedStressPopupShown = [this] { return Shown(relievedPopup); };
    h.setRelievedStressButtonsInteractable = [this](bool v) { interactable.push_back(v); };
    h.showOfferPopup = [this](const OfferItemData& o, std::function<void()> onHide) {
      if (!offerAvailable) return false;
      ++offerShows;
      // Sampled before the popup object is switched on, so the entry tells whether the ad had been
      // asked for first. Without a current Kz_Ads the entry is false.
      Kz_Ads* ads = Kz_Ads::Current();
      adUnderWayAtOffer.push_back(ads && ads->IsFullScreenAdInProgress());
      offer = o;
      offerHide = std::move(onHide);
      ShowObject(offerPopup, "OfferPopup");
      return true;
    };
    h.isOfferPopupShown = [this] { return Shown(offerPopup); };
    h.loadMiniGameOverride = [this](MiniGameId id) {
      ++overrides;
      overridden = id;
    };
    h.refreshShelfAdIcons = [this] { ++shelfRefreshes; };
    h.randomLockedGameOfSameType = [this](MiniGameId) { return sameType; };
    h.randomLockedTaggedGame = [this] { return tagged; };
  }
  // Creates the object if the reference is empty, which is the case at the first show and after a
  // destroyed popup is gone; otherwise the same object is switched on again.
  static void ShowObject(engine::Weak<engine::GameObject>& popup, const char* name) {
    if (!popup) popup = engine::Engine::Get().CreateObject(name);
    popup->SetActive(true);
  }
  // An object whose destruction was requested counts as gone even while the reference still yields
  // it; one that is merely switched off is hidden too.
  static bool Shown(const engine::Weak<engine::GameObject>& popup) {
    const engine::GameObject* p = popup.get();
    return p && !p->destroyRequested() && p->activeSelf();
  }
};

// Drives the facade against the simulated ad SDK and counts two things: interstitials that really
// came on screen and completions that reached the caller. Most tests compare the two, since a
// request may complete without an ad.
class ServicesFacadeTest : public ServicesTest {
 protected:
  // The base set-up has to come first, because the display counter is attached to the mediation
  // object of the engine it creates.
  void SetUp() override {
    ServicesTest::SetUp();
    CountDisplays();
  }
  // A new engine with every hook and table back to its default (as between two cases).
  void Restart() {
    // The order matters: the counter is attached last, to the new engine's events. The totals in
    // `displays` and `completions` are not cleared here, so a test that loops over cases either
    // zeroes them or compares differences.
    NewEngine();
    ResetServiceState();
    CountDisplays();
  }
  // Adds one handler per call. Calling it twice on the same engine would count each display twice.
  void CountDisplays() {
    Mediation().interstitial.onDisplayed.Add([this](const std::string&, const sdk::AdInfo&) { ++displays; });
  }
  // One request in the running game; the completion counts into `completions`.
  void Request(float delay = 0.0f, bool followUp = false, OfferItemDataPtr offer = nullptr) {
    // The placement and the level 7 are fixed because the tests that use this helper look at
    // counts and popups only. The completion captures the fixture and adds to a running total, so
    // a callback that ran twice would show up as one too many.
    facade->ShowInterAds(delay, QuorTools::StringsSafeAccess::INTER_END_GAME_1PLAYER, 7, [this] { ++completions; },
                         followUp, std::move(offer));
  }
  int displays = 0;
  int completions = 0;
};

// The remote column is 1-based and clamped to the row's ends. With the row {3, 2, 4}, level 2
// reads 2, level 9 reads the last value 4, and levels 0 and -4 read the first value 3. An empty
// row and an absent row both give kMissingRowValue.
TEST_F(ServicesFacadeTest, PacingValueUsesTheRemoteColumnClampedToTheRow) {
  MakeServices();
  SetPacing(MiniGameId::Bento, {3, 2, 4});
  SetPacing(MiniGameId::Jigsaw, {});
  // Removing the row outright gives a case distinct from Jigsaw's, whose row stays in the table
  // but holds no values.
  InterstitialAdDisplaySO::Instance()->interAdDisplays.erase(
      std::remove_if(InterstitialAdDisplaySO::Instance()->interAdDisplays.begin(),
                     InterstitialAdDisplaySO::Instance()->interAdDisplays.end(),
                     [](const InterAdDisplay& r) { return r.MiniGameId == MiniGameId::Rubik; }),
      InterstitialAdDisplaySO::Instance()->interAdDisplays.end());
  struct Case {
    MiniGameId game;
    int level;
    int expected;
  };
  const std::vector<Case> cases = {
      {MiniGameId::Bento, 1, 3}, {MiniGameId::Bento, 2, 2},  {MiniGameId::Bento, 3, 4},
      {MiniGameId::Bento, 9, 4}, {MiniGameId::Bento, 0, 3},  {MiniGameId::Bento, -4, 3},
      {MiniGameId::Jigsaw, 1, InterstitialAdDisplaySO::kMissingRowValue},  // an empty row
      {MiniGameId::Rubik, 1, InterstitialAdDisplaySO::kMissingRowValue},   // no row at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QuorTools::EnumName(c.game) + " level " + std::to_string(c.level));
    // A fresh capture for each case, so a warning from an earlier game can't satisfy the check
    // below. The warning must appear exactly when the fallback value is returned.
    engine::LogCapture log;
    facade->interLevelCap = c.level;
    EXPECT_EQ(InterstitialAdDisplaySO::GetInterstitialAdDisplay(c.game), c.expected);
    EXPECT_EQ(log.Contains("Pacing table: no values"), c.expected == InterstitialAdDisplaySO::kMissingRowValue);
  }
}

// Checks the shipped table itself, so no services are started. A game added to the enum without a
// pacing row fails here under its own name.
TEST_F(ServicesFacadeTest, ContentHasAPacingRowForEveryGameAndTheHomeScreen) {
  InterstitialAdDisplaySO* table = InterstitialAdDisplaySO::Instance();
  ASSERT_NE(table, nullptr);
  for (MiniGameId id : QuorTools::EnumValues<MiniGameId>()) {
    SCOPED_TRACE(QuorTools::EnumName(id));
    auto it = std::find_if(table->interAdDisplays.begin(), table->interAdDisplays.end(),
                           [&](const InterAdDisplay& r) { return r.MiniGameId == id; });
    ASSERT_NE(it, table->interAdDisplays.end());
    EXPECT_FALSE(it->ListValue.empty());
    // Values below 1 have special results, as EveryNthRequestOfAVisitShowsAnAd shows: 0 lets no
    // ordinary request through and -1 lets through every one.
    for (int v : it->ListValue) EXPECT_GE(v, 1);
  }
}

// An ad is due when the visit's request count reaches a multiple of N: with N = 3 these are the
// third and sixth requests. A request that is not due must still complete exactly once.
TEST_F(ServicesFacadeTest, EveryNthRequestOfAVisitShowsAnAd) {
  MakeServices();
  RunningGame(MiniGameId::Bento);
  struct Case {
    const char* name;
    int n;
    std::vector<bool> shown;  // per request of one visit
  };
  const std::vector<Case> cases = {
      {"N = 1", 1, {true, true, true, true}},
      {"N = 3", 3, {false, false, true, false, false, true}},
      {"N = -1", -1, {true, true, true}},
      {"N = 0", 0, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPacing(MiniGameId::Bento, {c.n});
    // Each case needs its own visit. Without this, the four requests of the N = 1 case would carry
    // over and N = 3 would no longer show its first ad at its third request.
    Tranquo::FrameHooks::Facade().SetCountInterCap(0);  // as a return home does
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      SCOPED_TRACE(i + 1);
      // The totals run on through all cases, so each request is judged by the difference it makes.
      const int before = displays;
      const int done = completions;
      Request();
      // Long enough for a whole ad: CompletionTiming puts the completion about 4 s after a request
      // with delay 0. A shorter run would let one request overlap the next.
      Run(5.0);
      EXPECT_EQ(displays - before, c.shown[i] ? 1 : 0);
      EXPECT_EQ(completions - done, 1);
    }
  }

  // N = 0 with a forced request: the game sets the counter to N - 1 just before it asks.
  SetPacing(MiniGameId::Bento, {0});
  Tranquo::FrameHooks::Facade().SetCountInterCap(0);
  const int before = displays;
  // The request adds its own 1, so the count becomes -1 + 1 = 0, which equals N, and the ad shows.
  // The counts 1, 2 and 3 in the N = 0 case above were refused.
  facade->countInterCap = -1;
  Request();
  facade->countInterCap = 0;
  Run(5.0);
  EXPECT_EQ(displays - before, 1);
}

// Requests 1 to 3 bring the first ad and the fourth starts the next round. The reset then drops
// that one, so three more requests are needed for the second ad. Without the reset, the sixth
// request overall would already have shown it. All seven requests complete, with or without an ad.
TEST_F(ServicesFacadeTest, ReplaysContinueTheCountAndAReturnHomeResetsIt) {
  MakeServices();
  RunningGame(MiniGameId::Bento);
  SetPacing(MiniGameId::Bento, {3});
  Request();
  Run(1.0);
  Request();  // a replay reloads the scene; the counter goes on
  Run(1.0);
  Request();
  Run(5.0);
  EXPECT_EQ(displays, 1);
  Request();
  Run(1.0);
  Tranquo::FrameHooks::Facade().SetCountInterCap(0);  // home, then the game again
  Request();
  Run(1.0);
  Request();
  Run(1.0);
  EXPECT_EQ(displays, 1);
  Request();
  Run(5.0);
  EXPECT_EQ(displays, 2);
  EXPECT_EQ(completions, 7);
}

// Measures when the caller may go on. A due request has a lead-in of about 1 s, and the completion
// follows 1 s after the ad fails or closes. A failed display therefore ends at 1 + 1 = 2 s, and a
// shown ad at 4 s, which leaves about 2 s on screen.
TEST_F(ServicesFacadeTest, CompletionTiming) {
  struct Case {
    const char* name;
    int n;
    float delay;
    bool noAds;
    bool fill;
    bool displayFails;
    double expected;  // seconds from the request
  };
  const std::vector<Case> cases = {
      {"not due, delay 0: the next frame", 3, 0.0f, false, true, false, 1.0 / 60.0},
      {"not due: after the delay", 3, 0.5f, false, true, false, 0.5},
      {"no-ads switch: after the delay", 1, 0.5f, true, true, false, 0.5},
      {"no ad on either network: right after the delay", 1, 0.5f, false, false, false, 0.5},
      {"display failure: 1 s after it", 1, 0.0f, false, true, true, 2.0},
      {"ad shown: 1 s after it closed", 1, 0.0f, false, true, false, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    sdk::AdsConfig& config = Sdk().ads();
    // The behaviour is set between Restart, which would undo it, and MakeServices, whose start-up
    // loads already depend on it.
    config[sdk::AdFormat::Interstitial].fill = c.fill;
    config[sdk::AdFormat::Interstitial].displayFails = c.displayFails;
    // The second network must be empty as well in the no-fill case; otherwise its fallback
    // interstitial would show and delay the completion.
    config.secondNetwork.interstitial.fill = c.fill;
    QuorTools::StaticVariables::SetIsCheatNoAd(c.noAds);
    MakeServices();
    RunningGame(MiniGameId::Bento);
    SetPacing(MiniGameId::Bento, {c.n});
    engine::LogCapture log;
    std::optional<double> doneAt;
    const double start = Now();
    facade->ShowInterAds(c.delay, "Inter_Test", 1, [&] { doneAt = Now() - start; }, false, nullptr);
    // Even with delay 0 the completion waits for a later frame, so a caller can finish its own
    // work after the call before it is resumed.
    EXPECT_FALSE(doneAt.has_value()) << "ran inside the call";
    Run(6.0);
    ASSERT_TRUE(doneAt.has_value());
    EXPECT_NEAR(*doneAt, c.expected, 4.5 / 60.0);  // each hand-over between systems takes a frame
    // The logger hears of every request that was due, not of the others.
    EXPECT_EQ(log.Contains("CSAdLog"), c.n == 1 && !c.noAds);
    QuorTools::StaticVariables::SetIsCheatNoAd(false);
  }
}

// The follow-up is chosen in a fixed order. Without followUp there is none; with
// isRemindOfferLater false it is the relieved-stress popup, whatever could be offered. Otherwise
// an item offer wins over a game of the same type, that over a tagged game, and with none of them
// the relieved-stress popup is used again.
TEST_F(ServicesFacadeTest, FollowUpBranches) {
  struct Case {
    const char* name;
    bool followUp;
    bool remindOffer;
    bool itemOffer;
    bool sameType;
    bool tagged;
    const char* popup;  // "", "relieved" or "offer"
    OfferType offerType;
    const char* itemId;
  };
  const std::vector<Case> cases = {
      {"plain", false, true, true, true, true, "", OfferType::None, ""},
      {"relieved stress after a declined offer", true, false, true, true, true, "relieved", OfferType::None, ""},
      {"item offer", true, true, true, true, true, "offer", OfferType::OfferItem, "Gold"},
      {"similar game", true, true, false, true, true, "offer", OfferType::OfferSimiliarGame, "Rubik"},
      {"hot game", true, true, false, false, true, "offer", OfferType::OfferHotGame, "Sumo"},
      {"nothing left to offer", true, true, false, false, false, "relieved", OfferType::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    MakeServices();
    RunningGame(MiniGameId::Bento);
    SetPacing(MiniGameId::Bento, {1});
    PopupSpy spy;
    spy.Install();
    if (c.sameType) spy.sameType = OfferedGame{MiniGameId::Rubik, nullptr};
    if (c.tagged) spy.tagged = OfferedGame{MiniGameId::Sumo, nullptr};
    QuorTools::StaticVariables::isRemindOfferLater = c.remindOffer;
    // Stays null in cases without an item offer, which sends the choice on to the game offers.
    OfferItemDataPtr offer;
    if (c.itemOffer) {
      offer = std::make_shared<OfferItemData>();
      offer->itemId = "Gold";
      offer->offerType = OfferType::OfferItem;
    }
    // Restart leaves the totals alone, and the checks below expect absolute numbers for this case.
    displays = 0;
    completions = 0;
    Request(0.0f, c.followUp, offer);
    Run(6.0);
    EXPECT_EQ(displays, 1) << "the interstitial shows in every branch";
    const std::string popup = spy.relievedShows ? "relieved" : spy.offerShows ? "offer" : "";
    EXPECT_EQ(popup, c.popup);
    if (popup.empty()) {
      EXPECT_EQ(completions, 1);
      continue;
    }
    // The ad is over; the caller goes on only when the popup hides.
    EXPECT_EQ(completions, 0);
    if (popup == "relieved") {
      // The exact sequence is compared: the buttons go off once and come back on once. A missing
      // second call would leave the player with a popup that can't be closed.
      EXPECT_EQ(spy.interactable, (std::vector<bool>{false, true}));  // disarmed under the ad
      spy.relievedHide();
    } else {
      EXPECT_EQ(spy.offer.offerType, c.offerType);
      EXPECT_EQ(spy.offer.itemId, c.itemId);
      spy.offerHide();
    }
    // No frame runs between the hide callback and this check, so the completion has to run inside
    // the callback, and only once.
    EXPECT_EQ(completions, 1);
  }
}

// A follow-up popup that goes away without its hide callback (switched off, destroyed) no longer
// counts as open: the next due interstitial shows.
TEST_F(ServicesFacadeTest, AFollowUpPopupGoneWithoutItsCallbackLetsTheNextAdShow) {
  // The two ways a popup can vanish without reporting it: its object remains but is inactive, or
  // the object itself goes.
  enum class Gone { SwitchedOff, Destroyed };
  struct Case {
    const char* what;
    bool offer;  // the offer popup, else the relieved-stress popup
    Gone gone;
  };
  const Case cases[] = {
      {"relieved-stress popup switched off", false, Gone::SwitchedOff},
      {"relieved-stress popup destroyed", false, Gone::Destroyed},
      {"offer popup switched off", true, Gone::SwitchedOff},
      {"offer popup destroyed", true, Gone::Destroyed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    MakeServices();
    RunningGame(MiniGameId::Bento);
    SetPacing(MiniGameId::Bento, {1});
    PopupSpy spy;
    spy.Install();
    // Selects which popup comes up: true together with the item offer built below gives the offer
    // popup, false gives the relieved-stress popup.
    QuorTools::StaticVariables::isRemindOfferLater = c.offer;
    OfferItemDataPtr offer;
    if (c.offer) {
      offer = std::make_shared<OfferItemData>();
      offer->itemId = "Gold";
      offer->offerType = OfferType::OfferItem;
    }
    displays = 0;
    Request(0.0f, true, offer);
    Run(6.0);
    ASSERT_EQ(displays, 1);
    ASSERT_TRUE(facade->IsFollowUpPopupOpen());

    // While the popup is up a request brings no second ad.
    Request();
    Run(6.0);
    EXPECT_EQ(displays, 1);

    // The stored hide callback is deliberately left alone from here on. All that the spy still
    // reports is that its "shown" hook turns false.
    engine::Weak<engine::GameObject>& popup = c.offer ? spy.offerPopup : spy.relievedPopup;
    if (c.gone == Gone::SwitchedOff) {
      popup->SetActive(false);
    } else {
      engine::Destroy(popup.get());
    }
    // Lets the requested destruction and the engine's per-frame work happen before the facade is
    // asked again.
    Frame(2);
    EXPECT_FALSE(facade->IsFollowUpPopupOpen());
    Request();
    Run(6.0);
    EXPECT_EQ(displays, 2) << "the next due interstitial shows";
  }
}

// The offer popups ask for the interstitial first and then come up (under the ad); without a popup
// the request still completes once, after the ad.
TEST_F(ServicesFacadeTest, OfferPopupsComeUpAfterTheAdWasAskedFor) {
  struct Case {
    const char* what;
    bool itemOffer;  // else a game offer
    bool popupAvailable;
  };
  const Case cases[] = {
      {"item offer", true, true},
      {"game offer", false, true},
      {"item offer without a popup", true, false},
      {"game offer without a popup", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    MakeServices();
    RunningGame(MiniGameId::Bento);
    SetPacing(MiniGameId::Bento, {1});
    PopupSpy spy;
    spy.Install();
    // With false, the facade has a valid offer but showOfferPopup refuses it, which is a different
    // path from having nothing to offer.
    spy.offerAvailable = c.popupAvailable;
    // Set in all cases, but it only decides those without an item offer, because the item offer
    // takes precedence.
    spy.sameType = OfferedGame{MiniGameId::Rubik, nullptr};
    QuorTools::StaticVariables::isRemindOfferLater = true;
    OfferItemDataPtr offer;
    if (c.itemOffer) {
      offer = std::make_shared<OfferItemData>();
      offer->itemId = "Gold";
      offer->offerType = OfferType::OfferItem;
    }
    displays = 0;
    completions = 0;
    Request(0.0f, true, offer);
    // One frame is far less than the ad's lead-in of about 1 s, so a popup that is up by now came
    // up before the ad was on screen.
    Frame();
    if (c.popupAvailable) {
      // Comparing the whole list also proves that the popup was shown exactly once.
      EXPECT_EQ(spy.adUnderWayAtOffer, std::vector<bool>{true});
      EXPECT_EQ(spy.offer.offerType, c.itemOffer ? OfferType::OfferItem : OfferType::OfferSimiliarGame);
    }
    // Holds with and without a popup: one frame after the request the ad is still to come, so the
    // caller must not have been released yet.
    EXPECT_EQ(completions, 0);
    Run(6.0);
    EXPECT_EQ(displays, 1);
    if (c.popupAvailable) {
      EXPECT_EQ(completions, 0) << "the caller goes on when the popup hides";
      spy.offerHide();
    }
    Run(1.0);
    // Without a popup the completion came after the ad; with one it came from offerHide. The extra
    // second before this check would reveal a second completion arriving late.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(facade->IsFollowUpPopupOpen());
  }
}

// Accepting a game offer leads to the offered game and not back to the caller, so this is the one
// follow-up outcome here in which the request's completion is not run.
TEST_F(ServicesFacadeTest, AcceptedGameOfferUnlocksAndSwapsWithoutTheCompletion) {
  MakeServices();
  RunningGame(MiniGameId::Bento);
  SetPacing(MiniGameId::Bento, {1});
  PopupSpy spy;
  spy.Install();
  spy.sameType = OfferedGame{MiniGameId::Rubik, nullptr};
  QuorTools::StaticVariables::isRemindOfferLater = true;
  Request(0.0f, true);
  Run(6.0);
  ASSERT_EQ(spy.offerShows, 1);
  EXPECT_FALSE(QuorTools::StaticVariables::IsPremiumGameUnlocked(MiniGameId::Rubik));
  // The action was built by the facade and travelled inside the offer data, so calling it runs the
  // facade's own unlock, shelf refresh and game swap.
  spy.offer.acceptAction();  // the offer popup does this once the offer's rewarded ad paid
  EXPECT_TRUE(QuorTools::StaticVariables::IsPremiumGameUnlocked(MiniGameId::Rubik));
  // Drops the values held in memory, so the next query has to read the unlock back from storage.
  QuorTools::StaticVariables::Forget();
  EXPECT_TRUE(QuorTools::StaticVariables::IsPremiumGameUnlocked(MiniGameId::Rubik)) << "saved";
  EXPECT_EQ(spy.shelfRefreshes, 1);
  EXPECT_EQ(spy.overrides, 1);
  EXPECT_EQ(spy.overridden, MiniGameId::Rubik);
  Run(2.0);
  // The hide callback was not called either; the 2 s rule out a completion that comes late.
  EXPECT_EQ(completions, 0);
  // The popup is gone: the next request shows its ad again.
  Request();
  // The spy's popup object was never switched off, so the ad can only show if accepting the offer
  // itself ended the facade's "popup open" state.
  Run(6.0);
  EXPECT_EQ(displays, 2);
}

// Covers three ways in which a request could be left hanging: an ad already on its way, a
// follow-up popup that is up, and no popup installed. The display total runs through all three
// parts, while the completions are counted anew for the second and third.
TEST_F(ServicesFacadeTest, NoRequestLosesItsCompletion) {
  MakeServices();
  RunningGame(MiniGameId::Bento);
  SetPacing(MiniGameId::Bento, {1});

  // A second request while the first ad is on its way: one ad, two completions.
  Request();
  // Half a second is still inside the lead-in, so the second request meets an ad that is pending
  // but not yet visible. The third comes about 1 s in, around the time the ad appears.
  Run(0.5);
  Request();
  Run(0.5);
  Request();
  Run(6.0);
  EXPECT_EQ(displays, 1);
  EXPECT_EQ(completions, 3);

  // A request while the relieved-stress popup is up completes at once; the first completes when
  // the popup hides.
  PopupSpy spy;
  spy.Install();
  QuorTools::StaticVariables::isRemindOfferLater = false;
  completions = 0;
  Request(0.0f, true);
  Run(6.0);
  ASSERT_EQ(spy.relievedShows, 1);
  Request(0.0f, true);
  Run(0.5);
  EXPECT_EQ(spy.relievedShows, 1);
  // One ad from the first part and one from the request that opened the popup; the request made
  // while the popup was up added none.
  EXPECT_EQ(displays, 2);
  // This completion belongs to the second request. The first one is still waiting for
  // relievedHide.
  EXPECT_EQ(completions, 1);
  spy.relievedHide();
  EXPECT_EQ(completions, 2);

  // No popup installed: the follow-up falls back to the plain ad and still completes.
  Tranquo::Services::ResetHooks();
  RunningGame(MiniGameId::Bento);
  completions = 0;
  Request(0.0f, true);
  Run(6.0);
  EXPECT_EQ(displays, 3);
  EXPECT_EQ(completions, 1);
}

// Each rewarded request is answered exactly once, with true only if the reward was earned or ads
// are switched off. The no-ads switch answers true inside the call and logs nothing; the other
// cases answer later, even when no ad is loaded.
TEST_F(ServicesFacadeTest, RewardedRequests) {
  struct Case {
    const char* name;
    bool noAds;
    bool fill;
    bool withhold;
    bool displayFails;
    bool expected;
    bool insideTheCall;
  };
  const std::vector<Case> cases = {
      {"earned", false, true, false, false, true, false},
      {"closed before the reward", false, true, true, false, false, false},
      {"no ad loaded", false, false, false, false, false, false},
      {"display failure", false, true, false, true, false, false},
      {"no-ads switch", true, true, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    sdk::AdBehaviour& b = Sdk().ads()[sdk::AdFormat::Rewarded];
    b.fill = c.fill;
    // The ad plays and closes normally but never reports a reward, so the answer must be false
    // although a display took place.
    b.withholdReward = c.withhold;
    b.displayFails = c.displayFails;
    QuorTools::StaticVariables::SetIsCheatNoAd(c.noAds);
    MakeServices();
    std::vector<bool> answers;
    engine::LogCapture log;
    facade->ShowRewardAds("REWARD_Gold", 3, [&](bool earned) { answers.push_back(earned); });
    // Checked before any frame runs, which separates an immediate answer from one that is given on
    // a later frame.
    EXPECT_EQ(answers.size(), c.insideTheCall ? 1u : 0u);
    Run(5.0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.expected);
    EXPECT_EQ(log.Contains("CSAdLog"), !c.noAds);
    QuorTools::StaticVariables::SetIsCheatNoAd(false);
  }
}

// Each case closes a single gate and leaves the others open, so a refusal can be traced to that
// gate. The "allowed" case proves that an ad was ready, without which the refusals would mean
// nothing.
TEST_F(ServicesFacadeTest, AppOpenRequestGates) {
  struct Case {
    const char* name;
    std::function<void(Kz_Interface&)> set;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"allowed", [](Kz_Interface&) {}, true},
      {"no-ads switch", [](Kz_Interface&) { QuorTools::StaticVariables::SetIsCheatNoAd(true); }, false},
      {"rating in progress", [](Kz_Interface& f) { f.isRateProgress = true; }, false},
      {"sharing a screenshot", [](Kz_Interface& f) { f.isSharingScreenShot = true; }, false},
      {"remote switch off", [](Kz_Interface& f) { f.isShowAOA = false; }, false},
      {"weak device",
       [](Kz_Interface&) {
         // The figure 2048 is low enough to count as a weak device here; the medium rectangle test
         // uses 8192 for a phone that may show ads.
         QuorTools::DeviceInfo::SetPlatformSource([] { return std::string("Old Phone"); }, [] { return 2048; });
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    MakeServices();
    int shown = 0;
    Mediation().appOpen.onDisplayed.Add([&](const std::string&, const sdk::AdInfo&) { ++shown; });
    // Applied after MakeServices because several cases write to the facade object, which that call
    // provides.
    c.set(*facade);
    facade->ShowAppOpenAd();
    Run(3.0);
    EXPECT_EQ(shown, c.shown ? 1 : 0);
    QuorTools::StaticVariables::SetIsCheatNoAd(false);
  }
}

// A resume brings an app-open ad only once isJustLaunch is false. The first pause and resume come
// while it is still true and must stay without an ad.
TEST_F(ServicesFacadeTest, ResumeShowsAnAppOpenAdOnlyAfterTheStartUpLoad) {
  MakeServices();
  int shown = 0;
  Mediation().appOpen.onDisplayed.Add([&](const std::string&, const sdk::AdInfo&) { ++shown; });
  e->SendApplicationPause(true);
  e->SendApplicationPause(false);
  Run(3.0);
  EXPECT_EQ(shown, 0) << "isJustLaunch";
  // Goes through the shell's hook, the way the start-up load reports that it is done.
  Tranquo::FrameHooks::Facade().SetIsJustLaunch(false);
  e->SendApplicationPause(true);
  // Time passes between pause and resume so that an ad triggered by the pause itself would be
  // seen.
  Run(1.0);
  EXPECT_EQ(shown, 0) << "a pause alone";
  e->SendApplicationPause(false);
  Run(3.0);
  EXPECT_EQ(shown, 1);
}

// Checks the connection in both directions: what the shell writes through the hook reaches the
// facade's fields, and what changes in the facade is read back through the hook.
TEST_F(ServicesFacadeTest, InstallConnectsTheShellHooks) {
  MakeServices();
  Tranquo::IServiceFacade& hook = Tranquo::FrameHooks::Facade();
  facade->countInterCap = 5;
  hook.SetCountInterCap(0);
  EXPECT_EQ(facade->countInterCap, 0);
  EXPECT_TRUE(hook.IsJustLaunch());
  hook.SetIsJustLaunch(false);
  EXPECT_FALSE(facade->isJustLaunch);
  EXPECT_EQ(hook.Version(), "0.4");  // the built-in remote default
  facade->versionText = "1.10";        // published as text: its digits reach the update check
  // Kept as text because a number would turn 1.10 into 1.1, which an update check would take for a
  // different version.
  EXPECT_EQ(hook.Version(), "1.10");
  EXPECT_FALSE(hook.IsShowInterAtExitMinigame());
  facade->isSortCategory = false;
  EXPECT_FALSE(hook.IsSortCategory());
  EXPECT_TRUE(Tranquo::FrameHooks::RemoteSwitches().CanPlayOffline());
  EXPECT_FALSE(Tranquo::FrameHooks::RemoteSwitches().IsShowAOAAtStart());
  // The shell's request reaches the pacing.
  RunningGame(MiniGameId::Bento);
  // With N = 1 the single request is due, so one display and one completion prove that the hook
  // passes through the pacing to the ads.
  SetPacing(MiniGameId::Bento, {1});
  int done = 0;
  hook.ShowInterAds(0.0f, "Inter_BackHome", 0, [&] { ++done; }, false);
  Run(6.0);
  EXPECT_EQ(displays, 1);
  EXPECT_EQ(done, 1);
  Tranquo::Services::Uninstall();
}

}  // namespace
}  // namespace services_test
