// The mediation stand-in through the calls and events a game's ad wrapper uses, with the frame
// loop running: each scripted behaviour of ads.json per format.

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/sdk/mediation.h"
#include "engine/sdk/panels.h"
#include "engine/ui/ui.h"
#include "tests/engine/sdk/sdk_fixture.h"

namespace sdktest {
namespace {

using engine::sdk::AdBehaviour;
using engine::sdk::AdFormat;
using engine::sdk::AdInfo;
using engine::sdk::AdReward;
using engine::sdk::AdViewPosition;
using engine::sdk::MediationError;
using engine::sdk::MediationSdk;
using engine::sdk::SdkError;
using engine::sdk::SdkModule;

// Turns each callback of the mediation layer into a short text in one list, so a case can compare
// a whole sequence, order included, with one check. A case configures a behaviour, calls load and
// show, lets frames pass with Frame or Run, and then reads the list. The listeners are attached
// before Initialize, so what an early load reports is recorded too. The displayed and hidden
// listeners also change the engine's time scale, so the cases run under the same stopped clock as
// a game with an ad open.
class SdkMediationTest : public SdkTest {
 protected:
  void SetUp() override {
    // The base creates the engine that the next line needs, so it has to come first.
    SdkTest::SetUp();
    ads = &MediationSdk::Get(*e);
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) Listen(f);
    for (AdFormat f : {AdFormat::Banner, AdFormat::MRec}) ListenView(f);
  }

  // Every event as text, in order; the game's wrapper stops game time under a full-screen ad.
  void Listen(AdFormat f) {
    auto& ev = ads->EventsOf(f);
    // The lambdas keep a pointer to the fixture. TearDown resets the engine before the fixture's
    // members are destroyed, so the list outlives the frame loop that fills it.
    ev.onLoaded.Add([this](const std::string& unit, const AdInfo&) { events.push_back("loaded " + unit); });
    ev.onLoadFailed.Add([this](const std::string&, const SdkError& err) {
      events.push_back("loadFailed " + std::to_string(err.code));
    });
    ev.onDisplayed.Add([this](const std::string&, const AdInfo&) {
      events.push_back("displayed");
      // With the scale at zero, a close timer on game time would never run out, and "hidden" would
      // be missing from the expected list.
      e->time().timeScale = 0.0f;
    });
    ev.onDisplayFailed.Add([this](const std::string&, const SdkError& err, const AdInfo&) {
      events.push_back("displayFailed " + std::to_string(err.code));
    });
    ev.onRevenuePaid.Add([this](const std::string&, const AdInfo& info) {
      events.push_back("revenue " + info.adFormat);
      // Kept for full-screen formats only; the revenue listener of the views does not write it.
      lastInfo = info;
    });
    ev.onReceivedReward.Add([this](const std::string&, const AdReward& r, const AdInfo&) {
      events.push_back("reward " + r.label + " " + std::to_string(r.amount));
    });
    ev.onHidden.Add([this](const std::string&, const AdInfo&) {
      events.push_back("hidden");
      e->time().timeScale = 1.0f;
    });
    ev.onClicked.Add([this](const std::string&, const AdInfo&) { events.push_back("clicked"); });
  }
  // Views have no displayed, hidden or reward events here. The texts are the same as for
  // full-screen ads, so a case must clear the list before it mixes formats.
  void ListenView(AdFormat f) {
    auto& ev = ads->ViewEventsOf(f);
    ev.onLoaded.Add([this](const std::string& unit, const AdInfo&) { events.push_back("loaded " + unit); });
    ev.onLoadFailed.Add([this](const std::string&, const SdkError& err) {
      events.push_back("loadFailed " + std::to_string(err.code));
    });
    ev.onRevenuePaid.Add([this](const std::string&, const AdInfo& info) { events.push_back("revenue " + info.adFormat); });
    ev.onClicked.Add([this](const std::string&, const AdInfo&) { events.push_back("clicked"); });
  }

  // Must run before a load can succeed. The callback may come in the next frame but not inside the
  // call, and both sides are checked. It returns void because the ASSERT macros need that.
  void Init() {
    bool done = false;
    ads->Initialize("TEST-SDK-KEY-0000", [&] { done = true; });
    EXPECT_FALSE(done) << "the callback ran inside Initialize";
    Frame();
    ASSERT_TRUE(done);
  }

  // Searches again on each call, because the panel exists only while an ad is up. The result is
  // null when there is none, and a pointer from an earlier ad must not be kept.
  engine::ui::Button* CloseButton() {
    engine::GameObject* g = e->Find("SdkTestAd/Close");
    return g ? g->GetComponent<engine::ui::Button>() : nullptr;
  }

  MediationSdk* ads = nullptr;
  std::vector<std::string> events;
  AdInfo lastInfo;
};

using Events = std::vector<std::string>;

// Runs all cases on one engine, so a case that left an ad ready, a panel open or the clock stopped
// would also disturb the next one.
TEST_F(SdkMediationTest, ScriptedBehavioursPerFullScreenFormat) {
  struct Case {
    const char* name;
    AdFormat format;
    AdBehaviour behaviour;
    Events expected;
  };
  // Builds a behaviour from the defaults with a 0.25 s load delay, then applies the change of the
  // case last, so a case names only what differs.
  auto with = [](auto change) {
    AdBehaviour b;
    b.loadDelay = 0.25f;
    change(b);
    return b;
  };
  // Expected lists are complete: an extra event fails a case as much as a missing one. The reward
  // comes before "hidden", and its 5 is the amount set by that case.
  const std::vector<Case> cases = {
      {"interstitial fills", AdFormat::Interstitial, with([](AdBehaviour&) {}),
       {"loaded u", "displayed", "revenue INTER", "hidden"}},
      {"rewarded fills and rewards", AdFormat::Rewarded, with([](AdBehaviour& b) { b.rewardAmount = 5; }),
       {"loaded u", "displayed", "revenue REWARDED", "reward coins 5", "hidden"}},
      {"rewarded withholds the reward", AdFormat::Rewarded, with([](AdBehaviour& b) { b.withholdReward = true; }),
       {"loaded u", "displayed", "revenue REWARDED", "hidden"}},
      {"app open fills", AdFormat::AppOpen, with([](AdBehaviour&) {}),
       {"loaded u", "displayed", "revenue APPOPEN", "hidden"}},
      {"interstitial fails to load", AdFormat::Interstitial, with([](AdBehaviour& b) { b.fill = false; }),
       {"loadFailed 204"}},
      {"app open fails to load", AdFormat::AppOpen, with([](AdBehaviour& b) { b.fill = false; }), {"loadFailed 204"}},
      {"rewarded fails to display", AdFormat::Rewarded, with([](AdBehaviour& b) { b.displayFails = true; }),
       {"loaded u", "displayFailed -4205"}},
      {"interstitial never calls back", AdFormat::Interstitial, with([](AdBehaviour& b) { b.neverCallBack = true; }),
       {}},
      {"rewarded never calls back", AdFormat::Rewarded, with([](AdBehaviour& b) { b.neverCallBack = true; }), {}},
  };
  Init();
  // The first value is the delay before the close button works, the second the time of the
  // automatic close. Both fit in the 3 s run after a show.
  ads->ConfigureClose(1.0f, 2.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    ads->Configure(c.format, c.behaviour);
    ads->LoadFullScreen(c.format, "u");
    // 60 frames, well past the 0.25 s load delay, which is about 15 frames.
    Run(1.0);
    // An ad that fails only at display is loaded and ready, so it takes this branch. No fill and
    // no callback take the other one.
    if (ads->IsReady(c.format, "u")) {
      ads->ShowFullScreen(c.format, "u", "test_place");
      // The automatic close runs on unscaled time although the game stopped its clock.
      Run(3.0);
    } else {
      // Half a minute of frames without a show, so a late or repeated callback would still land in
      // the list.
      Run(30.0);
    }
    EXPECT_EQ(events, c.expected);
    // A show uses up the ad, also when the display failed.
    EXPECT_FALSE(ads->IsReady(c.format, "u"));
    EXPECT_FALSE(SdkModule::Get(*e).fullScreenAdShowing());
    // Holds in each case: either "hidden" set the scale back, or "displayed" never ran and it was
    // not touched.
    EXPECT_EQ(e->time().timeScale, 1.0f);
  }
}

TEST_F(SdkMediationTest, EventsWaitForTheFrameLoopAndTheLoadDelay) {
  Init();
  AdBehaviour b;
  b.loadDelay = 0.5f;
  ads->Configure(AdFormat::Interstitial, b);
  ads->LoadInterstitial("inter");
  // 27 frames of 1/60 s, just short of the 0.5 s delay. The 6 frames below bring it to 33, about
  // 0.55 s, so rounding of the frame time cannot decide the result.
  Run(0.45);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(ads->IsInterstitialReady("inter"));
  Run(0.1);
  EXPECT_EQ(events, (Events{"loaded inter"}));
  ASSERT_TRUE(ads->IsInterstitialReady("inter"));

  ads->ShowInterstitial("inter", "level_end");
  EXPECT_EQ(events.size(), 1u) << "displayed ran inside the show call";
  // One frame delivers both events of a show, displayed first.
  Frame();
  EXPECT_EQ(events, (Events{"loaded inter", "displayed", "revenue INTER"}));
  // The unit is the one that was loaded, while the placement comes from the show call. The
  // behaviour sets only the load delay, so the revenue of 0.002 is the default.
  EXPECT_EQ(lastInfo.adUnitIdentifier, "inter");
  EXPECT_EQ(lastInfo.placement, "level_end");
  EXPECT_EQ(lastInfo.currency, "USD");
  EXPECT_EQ(lastInfo.networkName, "Test Network");
  EXPECT_DOUBLE_EQ(lastInfo.revenue, 0.002);
}

TEST_F(SdkMediationTest, CloseButtonWorksOnlyAfterTheCloseDelay) {
  Init();
  AdBehaviour b;
  b.loadDelay = 0.0f;
  ads->Configure(AdFormat::Rewarded, b);
  // A second value of 0 turns the automatic close off, so only the button can end this ad.
  ads->ConfigureClose(3.0f, 0.0f);
  ads->LoadRewardedAd("rw");
  Frame();
  ads->ShowRewardedAd("rw", "");
  Frame();
  ASSERT_NE(CloseButton(), nullptr);
  EXPECT_TRUE(SdkModule::Get(*e).panels().fullScreenAdVisible());

  Run(1.0);
  EXPECT_FALSE(engine::ui::IsInteractable(CloseButton()->gameObject()));
  // Pressed about 1 s into a 3 s delay. The early tap must be dropped, and the half second that
  // follows would reveal a close that was merely postponed.
  CloseButton()->Press();
  Run(0.5);
  EXPECT_TRUE(SdkModule::Get(*e).fullScreenAdShowing());

  // A tap on the ad itself is a click; the ad stays.
  e->Find("SdkTestAd/Card")->GetComponent<engine::ui::Button>()->Press();
  Frame();
  EXPECT_EQ(events.back(), "clicked");

  // Since the show, 1 + 60 + 30 + 1 + 96 = 188 frames have passed, about 3.13 s, so the 3 s delay
  // is over.
  Run(1.6);
  ASSERT_TRUE(engine::ui::IsInteractable(CloseButton()->gameObject()));
  // Without automatic close the ad stays as long as the player does not tap.
  Run(20.0);
  EXPECT_TRUE(SdkModule::Get(*e).fullScreenAdShowing());
  CloseButton()->Press();
  EXPECT_EQ(events.back(), "clicked") << "hidden ran inside the tap";
  Frame();
  // The reward arrives with the close and not after some time on screen: the list still ended in
  // "clicked" after the 20 s run. Its amount of 1 is the default.
  EXPECT_EQ(events, (Events{"loaded rw", "displayed", "revenue REWARDED", "clicked", "reward coins 1", "hidden"}));
  Frame();
  EXPECT_EQ(e->Find("SdkTestAd"), nullptr);
}

TEST_F(SdkMediationTest, ShowingWhatIsNotReadyOrTwoAtOnceFailsToDisplay) {
  // Init has not run yet, so this load must report an error through the event instead of staying
  // silent.
  ads->LoadInterstitial("early");
  Frame();
  EXPECT_EQ(events, (Events{"loadFailed -1"}));
  events.clear();

  Init();
  AdBehaviour b;
  b.loadDelay = 0.0f;
  ads->Configure(AdFormat::Interstitial, b);
  ads->Configure(AdFormat::AppOpen, b);
  ads->ShowInterstitial("never-loaded");
  Frame();
  EXPECT_EQ(events, (Events{"displayFailed " + std::to_string(MediationError::kNotReady)}));

  events.clear();
  // With no load delay both ads arrive in the same frame, in the order of the calls. The first
  // show takes the screen and the second is refused, with its failure queued after the events of
  // the first.
  ads->LoadInterstitial("a");
  ads->LoadAppOpenAd("b");
  Frame();
  ads->ShowInterstitial("a");
  ads->ShowAppOpenAd("b");
  Frame();
  EXPECT_EQ(events, (Events{"loaded a", "loaded b", "displayed", "revenue INTER",
                            "displayFailed " + std::to_string(MediationError::kAnotherAdShowing)}));
  EXPECT_TRUE(ads->IsAppOpenAdReady("b")) << "a refused show keeps the ad";
}

TEST_F(SdkMediationTest, NeverCallingBackOnShowLeavesNoEventAndNoPanel) {
  Init();
  AdBehaviour b;
  b.loadDelay = 0.0f;
  ads->Configure(AdFormat::Interstitial, b);
  ads->LoadInterstitial("i");
  Frame();
  // Changed after the load on purpose: the behaviour in force at the show decides, not the one the
  // ad was loaded with.
  b.neverCallBack = true;
  ads->Configure(AdFormat::Interstitial, b);
  ads->ShowInterstitial("i");
  Run(30.0);
  EXPECT_EQ(events, (Events{"loaded i"}));
  EXPECT_FALSE(SdkModule::Get(*e).fullScreenAdShowing());
  // Tells real silence from a callback that is still queued and would fire after the 30 s.
  EXPECT_EQ(SdkModule::Get(*e).pendingCallbacks(), 0u);
}

TEST_F(SdkMediationTest, BannersAndMediumRectanglesPerBehaviour) {
  struct Case {
    const char* name;
    AdFormat format;
    bool fill;
    bool neverCallBack;
    Events expected;
  };
  const std::vector<Case> cases = {
      {"banner fills", AdFormat::Banner, true, false, {"loaded v", "revenue BANNER"}},
      {"mrec fills", AdFormat::MRec, true, false, {"loaded v", "revenue MREC"}},
      {"banner fails", AdFormat::Banner, false, false, {"loadFailed 204"}},
      {"mrec never calls back", AdFormat::MRec, true, true, {}},
  };
  Init();
  engine::sdk::Panels& panels = SdkModule::Get(*e).panels();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    AdBehaviour b;
    b.loadDelay = 0.3f;
    b.fill = c.fill;
    b.neverCallBack = c.neverCallBack;
    ads->Configure(c.format, b);
    const bool banner = c.format == AdFormat::Banner;
    if (banner) {
      // Creating a view also starts its load; there is no separate load call. The show that
      // follows comes too early and must be remembered until the fill arrives.
      ads->CreateBanner("v", AdViewPosition::BottomCenter);
      ads->ShowBanner("v");
    } else {
      ads->CreateMRec("v", AdViewPosition::Centered);
      ads->ShowMRec("v");
    }
    EXPECT_FALSE(panels.adViewVisible("v")) << "shown before it loaded";
    Run(1.0);
    EXPECT_EQ(events, c.expected);
    const bool filled = c.fill && !c.neverCallBack;
    // The mediation layer and the panels each answer for the view, and the two must agree.
    EXPECT_EQ(ads->IsViewOnScreen("v"), filled);
    EXPECT_EQ(panels.adViewVisible("v"), filled);
    // Hide and destroy are called for views that never filled as well. Destroying frees the name
    // "v", which the next case uses again.
    banner ? ads->HideBanner("v") : ads->HideMRec("v");
    EXPECT_FALSE(panels.adViewVisible("v"));
    banner ? ads->DestroyBanner("v") : ads->DestroyMRec("v");
    Frame();
  }
  // Shown again after a hide: a new impression.
  events.clear();
  ads->Configure(AdFormat::Banner, AdBehaviour{});
  ads->CreateBanner("again", AdViewPosition::TopCenter);
  Run(1.0);
  // Created and loaded without being shown, which pays nothing. The revenue belongs to the show,
  // so the two shows give two revenue events, even though no frame runs between the hide and the
  // second show.
  ads->ShowBanner("again");
  Frame();
  ads->HideBanner("again");
  ads->ShowBanner("again");
  Frame();
  EXPECT_EQ(events, (Events{"loaded again", "revenue BANNER", "revenue BANNER"}));
  e->Find("SdkAdView_again/View")->GetComponent<engine::ui::Button>()->Press();
  Frame();
  EXPECT_EQ(events.back(), "clicked");
}

TEST_F(SdkMediationTest, TheKeyNeverReachesTheLog) {
  engine::LogCapture log;
  // Uses the key from services.json, not the made-up one of Init, so the search is for the text
  // that could really leak.
  const std::string key = SdkModule::Get(*e).services().mediationSdkKey;
  ASSERT_FALSE(key.empty()) << "services.json gives the mediation key";
  ads->Initialize(key);
  Frame();
  ads->ShowMediationDebugger();
  // Shows that the debugger's output was captured at all; the loop below would also pass over an
  // empty log.
  EXPECT_TRUE(log.Contains("sdk key: (set)"));
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
}

}  // namespace
}  // namespace sdktest
