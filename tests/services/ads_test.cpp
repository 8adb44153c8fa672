// The two ad networks' wrappers: load retries, game time under full-screen ads, the flags that
// keep app-open ads away from other ads, the medium rectangle, consent before the second
// network's requests, its ad-unit tiers, its fallback interstitial and paid impressions.

#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/analytics.h"
#include "engine/ui/ui.h"
#include "tests/services/services_fixture.h"

namespace services_test {
namespace {

using sdk::AdFormat;

class ServicesAdsTest : public ServicesTest {
 protected:
  // A new engine with every hook and table back to its default (as between two cases).
  void Restart() {
    NewEngine();
    ResetServiceState();
  }
  // Runs frames until the condition holds; false after `seconds`.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  std::vector<sdk::RecordedEvent> Events(const std::string& service, const std::string& name) {
    std::vector<sdk::RecordedEvent> out;
    for (const auto& ev : sdk::EventRecorder::Get(*e).events()) {
      if (ev.service == service && ev.name == name) out.push_back(ev);
    }
    return out;
  }
};

TEST_F(ServicesAdsTest, FailedLoadsRetryWithAGrowingDelayAndASuccessResetsIt) {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    SCOPED_TRACE(std::string(sdk::AdFormatKey(format)));
    NewEngine();
    ResetServiceState();
    sdk::AdBehaviour& b = Sdk().ads()[format];
    b.fill = false;
    b.loadDelay = 0.0f;
    std::vector<double> failures;
    Mediation().EventsOf(format).onLoadFailed.Add(
        [&](const std::string&, const sdk::SdkError&) { failures.push_back(Now()); });
    MakeServices();
    Run(2.0 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    ASSERT_EQ(failures.size(), 8u);
    const std::vector<double> delays = {2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(failures[i + 1] - failures[i], delays[i], 3.0 / 60.0);

    // The next retry (64 s later) fills: the series starts again from 2 s.
    b.fill = true;
    Run(65.0);
    EXPECT_EQ(format == AdFormat::Interstitial ? ads->retryAttemptInter : ads->retryAttemptReward, 0);
    b.fill = false;
    failures.clear();
    if (format == AdFormat::Interstitial) {
      ads->ShowInterstitial({});
    } else {
      ads->ShowRewardedAd([](bool) {});
    }
    Run(4.0 + 3.0);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NEAR(failures[1] - failures[0], 2.0, 3.0 / 60.0);
  }
}

TEST_F(ServicesAdsTest, GameTimeStopsUnderAFullScreenAdAndGetsItsScaleBack) {
  struct Case {
    const char* name;
    float scale;
    std::function<void(Kz_Ads&, int&)> show;
    bool secondNetwork;
  };
  const std::vector<Case> cases = {
      {"interstitial at 0.5", 0.5f, [](Kz_Ads& a, int& done) { a.ShowInterstitial([&done] { ++done; }); }, false},
      {"interstitial while the game holds its clock", 0.0f,
       [](Kz_Ads& a, int& done) { a.ShowInterstitial([&done] { ++done; }); }, false},
      {"app-open at 0.5", 0.5f,
       [](Kz_Ads& a, int& done) {
         a.ShowAdIfReady();
         ++done;
       },
       false},
      {"second network interstitial at 0.5", 0.5f,
       [](Kz_Ads& a, int& done) { a.ShowInterstitial([&done] { ++done; }); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    ResetServiceState();
    if (c.secondNetwork) Sdk().ads()[AdFormat::Interstitial].fill = false;
    MakeServices();
    e->time().timeScale = c.scale;
    int done = 0;
    c.show(*ads, done);
    ASSERT_TRUE(RunUntil([&] { return Sdk().fullScreenAdShowing(); }, 3.0));
    if (c.secondNetwork) {
      EXPECT_EQ(Sdk().fullScreenAd()->network, Sdk().ads().secondNetwork.networkName);
    }
    Frame();
    EXPECT_EQ(e->time().timeScale, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return !Sdk().fullScreenAdShowing(); }, 5.0));
    Run(2.0);
    EXPECT_EQ(e->time().timeScale, c.scale);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(ServicesAdsTest, AppOpenIsRefusedNearOtherAds) {
  MakeServices();
  int appOpens = 0;
  Mediation().appOpen.onDisplayed.Add([&](const std::string&, const sdk::AdInfo&) { ++appOpens; });
  bool hidden = false;
  Mediation().interstitial.onHidden.Add([&](const std::string&, const sdk::AdInfo&) { hidden = true; });
  Mediation().appOpen.onHidden.Add([&](const std::string&, const sdk::AdInfo&) { hidden = true; });

  // Within 2 s after an interstitial closed.
  ads->ShowInterstitial({});
  ASSERT_TRUE(RunUntil([&] { return hidden; }));
  Run(1.5);
  ads->ShowAdIfReady();
  Run(2.0);
  EXPECT_EQ(appOpens, 0);
  ads->ShowAdIfReady();  // 3.5 s after
  Run(2.0);
  EXPECT_EQ(appOpens, 1);

  // Within 8 s after an app-open ad closed.
  hidden = false;
  ASSERT_TRUE(RunUntil([&] { return hidden; }));
  Run(7.0);
  ads->ShowAdIfReady();
  Run(2.0);
  EXPECT_EQ(appOpens, 1);
  ads->ShowAdIfReady();  // 9 s after
  Run(2.0);
  EXPECT_EQ(appOpens, 2);
  hidden = false;
  ASSERT_TRUE(RunUntil([&] { return hidden; }));
  Run(9.0);

  // During an interstitial's lead-in, and an interstitial during an app-open's lead-in: each
  // waits its turn, and the refused interstitial still completes.
  ads->ShowInterstitial({});
  Run(0.5);
  ads->ShowAdIfReady();
  ASSERT_TRUE(RunUntil([&] { return hidden; }));
  EXPECT_EQ(appOpens, 2);
  Run(10.0);
  int completed = 0;
  ads->ShowAdIfReady();
  Run(0.5);
  ads->ShowInterstitial([&] { ++completed; });
  EXPECT_EQ(completed, 1);
  Run(5.0);
  EXPECT_EQ(appOpens, 3);
}

TEST_F(ServicesAdsTest, MediumRectangleSwitchesAndClick) {
  MakeServices();
  const std::string unit = ads->mrecAdUnitId;
  struct Case {
    const char* name;
    std::function<void()> set;
    bool onScreen;
  };
  const std::vector<Case> cases = {
      {"no-ads switch", [] { QuorTools::StaticVariables::SetIsCheatNoAd(true); }, false},
      {"remote switch off", [this] { facade->isShowMrecs = false; }, false},
      {"weak device",
       [] { QuorTools::DeviceInfo::SetPlatformSource([] { return std::string("Old"); }, [] { return 1024; }); },
       false},
      {"allowed", [] {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    ads->ShowMRec();
    Run(1.0);
    EXPECT_EQ(Mediation().IsViewOnScreen(unit), c.onScreen);
    ads->DestroyMREC();
    Run(1.0);
    EXPECT_FALSE(Mediation().IsViewOnScreen(unit));
    EXPECT_TRUE(ads->mrecIsLoaded) << "a fresh one is loaded after every hide";
    QuorTools::StaticVariables::SetIsCheatNoAd(false);
    facade->isShowMrecs = true;
    QuorTools::DeviceInfo::SetPlatformSource([] { return std::string("Test Phone"); }, [] { return 8192; });
  }

  // A click keeps app-open ads away until the popup that showed it hides it.
  int appOpens = 0;
  Mediation().appOpen.onDisplayed.Add([&](const std::string&, const sdk::AdInfo&) { ++appOpens; });
  ads->ShowMRec();
  Run(1.0);
  engine::GameObject* view = e->Find("SdkAdView_" + unit);
  ASSERT_NE(view, nullptr);
  engine::ui::Button* button = view->GetComponentInChildren<engine::ui::Button>();
  ASSERT_NE(button, nullptr);
  button->Press();
  Run(0.5);
  EXPECT_TRUE(ads->isClickedMREC);
  ads->ShowAdIfReady();
  Run(2.0);
  EXPECT_EQ(appOpens, 0);
  ads->DestroyMREC();
  EXPECT_FALSE(ads->isClickedMREC);
  ads->ShowAdIfReady();
  Run(2.0);
  EXPECT_EQ(appOpens, 1);
}

TEST_F(ServicesAdsTest, BannerObeysTheNoAdsSwitch) {
  MakeServices();
  const std::string unit = ads->bannerAdUnitId;
  EXPECT_TRUE(Mediation().IsViewOnScreen(unit)) << "created and shown at start-up";
  ads->HideBanner();
  EXPECT_FALSE(Mediation().IsViewOnScreen(unit));
  QuorTools::StaticVariables::SetIsCheatNoAd(true);
  ads->ShowBanner();
  EXPECT_FALSE(Mediation().IsViewOnScreen(unit));
  QuorTools::StaticVariables::SetIsCheatNoAd(false);
  ads->ShowBanner();
  EXPECT_TRUE(Mediation().IsViewOnScreen(unit));
}

TEST_F(ServicesAdsTest, SecondNetworkAsksForNoAdBeforeConsent) {
  Sdk().ads().secondNetwork.consentRequired = true;
  engine::LogCapture log;
  MakeServices();
  Run(2.0);
  EXPECT_TRUE(Sdk().panels().questionVisible("SdkConsent"));
  EXPECT_FALSE(sdk::SecondAdSdk::Get(*e).initialized());
  EXPECT_FALSE(second->_isInitialized.has_value());
  EXPECT_EQ(second->_appOpenAd, nullptr);
  EXPECT_EQ(second->_interstitialAd, nullptr);
  EXPECT_FALSE(log.Contains("Second ad SDK: load of"));

  // A fallback request before consent still completes.
  Sdk().ads()[AdFormat::Interstitial].fill = false;
  int done = 0;
  second->ShowAdmobInterstitialAd([&] { ++done; });
  EXPECT_EQ(done, 1);
  Run(1.0);
  EXPECT_EQ(second->_interstitialAd, nullptr);

  // The player declines personalised ads: consent is obtained and the network starts.
  e->Find("SdkConsent/Card/No")->GetComponent<engine::ui::Button>()->Press();
  Run(1.5);
  EXPECT_TRUE(sdk::SecondAdSdk::Get(*e).initialized());
  EXPECT_EQ(second->_isInitialized, std::optional<bool>(true));
  ASSERT_NE(second->_appOpenAd, nullptr);
  ASSERT_NE(second->_interstitialAd, nullptr);
  EXPECT_EQ(second->_appOpenAd->unitId(), second->ID_TIER_1);
  EXPECT_EQ(second->_interstitialAd->unitId(), second->ID_INTER_TIER_1);
}

TEST_F(ServicesAdsTest, SecondNetworkTiers) {
  struct Case {
    const char* name;
    int failing;  // tiers that fail before one fills (3: all fail)
    int tier;     // tier held afterwards (0: none)
  };
  const std::vector<Case> cases = {{"tier 1 fills", 0, 1}, {"tier 2 fills", 1, 2}, {"tier 3 fills", 2, 3},
                                   {"all fail", 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    ResetServiceState();
    sdk::SecondNetworkConfig& net = Sdk().ads().secondNetwork;
    // Every request takes the behaviour of the moment it is made: fail the first `failing`.
    net.appOpen.fill = c.failing == 0;
    net.interstitial.fill = c.failing == 0;
    engine::GameObject* root = Tranquo::Services::Install(*e);
    second = root->GetComponent<AppOpenAdManager>();
    ads = root->GetComponent<Kz_Ads>();
    for (int i = 0; i < 120 && !second->_isInitialized.value_or(false); ++i) Frame();
    ASSERT_TRUE(second->_isInitialized.value_or(false));
    for (int t = 1; t <= c.failing; ++t) {
      // Tier t has been asked for: the next tier's answer is the one set now.
      net.appOpen.fill = t == c.failing && c.failing < 3;
      net.interstitial.fill = net.appOpen.fill;
      Run(0.55);
    }
    Run(1.0);
    if (c.tier == 0) {
      EXPECT_EQ(second->_appOpenAd, nullptr);
      EXPECT_EQ(second->_interstitialAd, nullptr);
      EXPECT_EQ(second->tierIndex, 1);
      EXPECT_EQ(second->tier_inter_index, 1);
      // A fallback request completes at once and starts a new three-tier load.
      net.interstitial.fill = true;
      Sdk().ads()[AdFormat::Interstitial].fill = false;
      int done = 0;
      second->ShowAdmobInterstitialAd([&] { ++done; });
      EXPECT_EQ(done, 1);
      Run(1.0);
      ASSERT_NE(second->_interstitialAd, nullptr);
      EXPECT_EQ(second->_interstitialAd->unitId(), second->ID_INTER_TIER_1);
      continue;
    }
    ASSERT_NE(second->_appOpenAd, nullptr);
    EXPECT_EQ(second->_appOpenAd->unitId(), second->AppOpenUnit(c.tier));
    EXPECT_EQ(second->_interstitialAd->unitId(), second->InterstitialUnit(c.tier));
    EXPECT_EQ(second->tierIndex, c.tier);
    // The tier that filled stays: after a show the next load starts there.
    Sdk().ads()[AdFormat::AppOpen].fill = false;
    Mediation().Configure(AdFormat::AppOpen, Sdk().ads()[AdFormat::AppOpen]);
    second->ShowAdIfAvailable();
    ASSERT_TRUE(RunUntil([&] { return Sdk().fullScreenAdShowing(); }, 3.0));
    ASSERT_TRUE(RunUntil([&] { return !Sdk().fullScreenAdShowing(); }, 5.0));
    Run(1.0);
    ASSERT_NE(second->_appOpenAd, nullptr);
    EXPECT_EQ(second->_appOpenAd->unitId(), second->AppOpenUnit(c.tier));
  }
}

TEST_F(ServicesAdsTest, SecondNetworkAppOpenFallbackAndItsTenSeconds) {
  Sdk().ads()[AdFormat::AppOpen].fill = false;
  MakeServices();
  int shown = 0;
  bool closed = false;
  ASSERT_NE(second->_appOpenAd, nullptr);
  ads->ShowAdIfReady();
  EXPECT_TRUE(second->isShowingAd) << "set at the request";
  ASSERT_TRUE(RunUntil([&] { return Sdk().fullScreenAdShowing(); }, 3.0));
  ++shown;
  EXPECT_EQ(Sdk().fullScreenAd()->format, AdFormat::AppOpen);
  EXPECT_EQ(e->time().timeScale, 1.0f) << "this network's app-open leaves game time alone";
  ASSERT_TRUE(RunUntil([&] { return !Sdk().fullScreenAdShowing(); }, 5.0));
  closed = true;
  Run(8.0);
  ASSERT_NE(second->_appOpenAd, nullptr) << "loaded again after the close";
  ads->ShowAdIfReady();
  Run(2.0);
  EXPECT_FALSE(Sdk().fullScreenAdShowing()) << "refused within 10 s";
  Run(1.0);
  ads->ShowAdIfReady();
  EXPECT_TRUE(RunUntil([&] { return Sdk().fullScreenAdShowing(); }, 3.0));
  EXPECT_TRUE(closed);
  EXPECT_EQ(shown, 1);
}

TEST_F(ServicesAdsTest, FallbackInterstitialIsReloadedAfterItWasShown) {
  Sdk().ads()[AdFormat::Interstitial].fill = false;
  MakeServices();
  int shows = 0;
  int done = 0;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i + 1);
    ads->ShowInterstitial([&] { ++done; });
    if (RunUntil([&] { return Sdk().fullScreenAdShowing(); }, 3.0)) ++shows;
    ASSERT_TRUE(RunUntil([&] { return !Sdk().fullScreenAdShowing(); }, 5.0));
    Run(3.0);
  }
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(done, 2);
}

TEST_F(ServicesAdsTest, PaidImpressionsOfBothNetworks) {
  Sdk().ads()[AdFormat::Interstitial].revenue = 0.0125;
  Sdk().ads().secondNetwork.interstitial.revenue = 0.00345;
  Sdk().ads().secondNetwork.appOpen.revenue = 0.000001;
  MakeServices();
  sdk::EventRecorder::Get(*e).ClearMemory();

  ads->ShowInterstitial({});
  Run(5.0);
  auto impressions = Events("analytics", "ad_impression");
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0].paramsJson,
            "{\"ad_platform\":\"AppLovin\",\"ad_source\":\"Test Network\",\"ad_unit_name\":\"" + ads->interAdUnitId +
                "\",\"ad_format\":\"INTER\",\"value\":0.0125,\"currency\":\"USD\"}");
  auto revenue = Events("attribution", "ad_revenue");
  ASSERT_EQ(revenue.size(), 1u);
  EXPECT_EQ(revenue[0].paramsJson,
            "{\"networkName\":\"Test Network\",\"mediationNetwork\":\"MediationSdk\",\"currency\":\"USD\","
            "\"revenue\":0.0125,\"ad_type\":\"INTER\"}");

  // The second network pays in micro-units.
  sdk::EventRecorder::Get(*e).ClearMemory();
  second->ShowAdmobInterstitialAd({});
  Run(7.0);  // past the 2 s after the close
  second->ShowAdIfAvailable();
  Run(5.0);
  revenue = Events("attribution", "ad_revenue");
  ASSERT_EQ(revenue.size(), 2u);
  EXPECT_EQ(revenue[0].paramsJson,
            "{\"networkName\":\"admob\",\"mediationNetwork\":\"SecondNetwork\",\"currency\":\"USD\","
            "\"revenue\":0.00345,\"ad_type\":\"INTER\"}");
  EXPECT_EQ(revenue[1].paramsJson,
            "{\"networkName\":\"admob\",\"mediationNetwork\":\"SecondNetwork\",\"currency\":\"USD\","
            "\"revenue\":1e-06,\"ad_type\":\"APPOPEN\"}");
  EXPECT_TRUE(Events("analytics", "ad_impression").empty()) << "only the mediation network's impressions";

  // Analytics not ready: no impression event, the attribution report still goes.
  analytics->isInit_firebase = false;
  sdk::EventRecorder::Get(*e).ClearMemory();
  ads->ShowInterstitial({});
  Run(5.0);
  EXPECT_TRUE(Events("analytics", "ad_impression").empty());
  EXPECT_EQ(Events("attribution", "ad_revenue").size(), 1u);
}

TEST_F(ServicesAdsTest, AShowTheNetworkNeverAnswersCountsAsAFailedDisplay) {
  MakeServices();
  sdk::AdBehaviour silent = Sdk().ads()[AdFormat::Interstitial];
  silent.neverCallBack = true;
  Mediation().Configure(AdFormat::Interstitial, silent);
  sdk::AdBehaviour silentReward = Sdk().ads()[AdFormat::Rewarded];
  silentReward.neverCallBack = true;
  Mediation().Configure(AdFormat::Rewarded, silentReward);
  std::optional<double> doneAt;
  std::optional<bool> earned;
  const double start = Now();
  ads->ShowInterstitial([&] { doneAt = Now() - start; });
  Run(8.0);
  ASSERT_TRUE(doneAt.has_value());
  EXPECT_NEAR(*doneAt, 1.0 + Kz_Ads::kShowAnswerSeconds + 1.0, 3.0 / 60.0);
  EXPECT_FALSE(ads->isShowingNormalAd);
  // A rewarded show the network never answers stops holding up other ads after the guard, but
  // a display may still come: the answer waits until the request is over. The next request
  // closes it as not earned.
  int answers = 0;
  ads->ShowRewardedAd([&](bool e) {
    earned = e;
    ++answers;
  });
  Run(6.0);
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(ads->IsFullScreenAdInProgress());
  std::optional<bool> next;
  ads->ShowRewardedAd([&](bool e) { next = e; });
  Run(1.0);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(earned, std::optional<bool>(false));
  EXPECT_EQ(next, std::optional<bool>(false));  // nothing loaded: the silent network loads nothing either
}

// A rewarded ad whose display starts late, before or after the no-answer guard: the answer is the
// one its close brings, given once.
TEST_F(ServicesAdsTest, ALateRewardedDisplayStillBringsItsReward) {
  struct Case {
    double displayAt;
    bool earned;
    bool displayEvent = true;  // false: the network reports only the close
  };
  const Case cases[] = {{0.0, true},  {0.0, false}, {4.9, true},        {4.9, false},
                        {5.1, true},  {5.1, false}, {5.1, true, false}, {5.1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "display at " << c.displayAt << " s, earned " << c.earned << ", display event "
                                    << c.displayEvent);
    Restart();
    MakeServices();
    ASSERT_TRUE(Mediation().IsRewardedAdReady(ads->RewardAdUnitId));
    // The network takes the show and leaves its events to this case.
    sdk::AdBehaviour silent = Sdk().ads()[AdFormat::Rewarded];
    silent.neverCallBack = true;
    Mediation().Configure(AdFormat::Rewarded, silent);
    sdk::FullScreenAdEvents& events = Mediation().rewarded;
    const std::string unit = ads->RewardAdUnitId;
    const sdk::AdInfo info;

    std::vector<bool> answers;
    ads->ShowRewardedAd([&](bool e) { answers.push_back(e); });
    Run(c.displayAt);
    if (c.displayEvent) events.onDisplayed.Invoke(unit, info);
    Run(1.0);
    EXPECT_EQ(ads->IsFullScreenAdInProgress(), c.displayEvent);  // on screen: no other full-screen ad
    EXPECT_TRUE(answers.empty());
    Run(2.0);
    if (c.earned) events.onReceivedReward.Invoke(unit, sdk::AdReward{"coins", 1}, info);
    events.onHidden.Invoke(unit, info);
    Run(8.0);
    EXPECT_EQ(answers, std::vector<bool>{c.earned});
    EXPECT_FALSE(ads->IsFullScreenAdInProgress());
  }
}

}  // namespace
}  // namespace services_test
