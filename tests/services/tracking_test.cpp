// Milestone events of shown ads to both measuring services.

#include "engine/sdk/analytics.h"
#include "services/tracking.h"
#include "tests/services/services_fixture.h"
#include "toolkit/player_prefs.h"

namespace services_test {
namespace {

class ServicesTrackingTest : public ServicesTest {
 protected:
  // Lists the event names one service received, in the order they were recorded. The two
  // revenue-related names are left out so that the lists can be compared with exact sequences.
  std::vector<std::string> Names(const std::string& service) {
    std::vector<std::string> out;
    for (const auto& ev : sdk::EventRecorder::Get(*e).events()) {
      if (ev.service == service && ev.name != "ad_impression" && ev.name != "ad_revenue") out.push_back(ev.name);
    }
    return out;
  }
  // An analytics start-up object that is ready (or not).
  void Analytics(bool ready) {
    analytics = e->CreateObject("Analytics")->AddComponent<Firebase_Analytics>();
    Run(0.5);
    // Set after the start-up frames, so that nothing done in them can overwrite the chosen state.
    analytics->isInit_firebase = ready;
  }
};

TEST_F(ServicesTrackingTest, MilestonesOfShownAds) {
  Analytics(true);
  struct Case {
    const char* prefix;
    void (*log)();
  };
  // The two kinds keep separate counters, so the second case also starts from zero; only the
  // recorded events need clearing.
  for (const Case& c : {Case{"inters_", &Kz_Tracking::LogInter}, Case{"reward_", &Kz_Tracking::LogReward}}) {
    SCOPED_TRACE(c.prefix);
    sdk::EventRecorder::Get(*e).ClearMemory();
    std::vector<std::string> expectedAnalytics;
    std::vector<std::string> expectedAttribution;
    for (int n : {1, 3, 5, 10, 15, 20, 30, 40, 50}) {
      expectedAnalytics.push_back(c.prefix + std::to_string(n));
      expectedAttribution.push_back("af_" + std::string(c.prefix) + std::to_string(n));
    }
    // Going on to 55 shows that calls between milestones, and those past 50, send nothing: nine
    // events per service in all.
    for (int i = 0; i < 55; ++i) c.log();
    EXPECT_EQ(Names("analytics"), expectedAnalytics);
    EXPECT_EQ(Names("attribution"), expectedAttribution);
  }
  // The counter itself goes on past the last milestone.
  EXPECT_EQ(QuorTools::QuorPlayerPrefs::GetInt(Kz_Tracking::kInterCountKey), 55);
  EXPECT_EQ(QuorTools::QuorPlayerPrefs::GetInt(Kz_Tracking::kRewardCountKey), 55);
}

// The attribution name is the given one with af_ in front, and it goes out whether or not
// analytics is ready.
TEST_F(ServicesTrackingTest, AnalyticsOffStillSendsTheAttributionEvent) {
  Analytics(false);
  sdk::EventRecorder::Get(*e).ClearMemory();
  Kz_Tracking::LogEvent("inters_1");
  EXPECT_TRUE(Names("analytics").empty());
  EXPECT_EQ(Names("attribution"), std::vector<std::string>{"af_inters_1"});
}

TEST_F(ServicesTrackingTest, WhatCountsAsAShownAd) {
  // Must come before MakeServices, which runs the first ad loads. With no interstitial to be had
  // there, the second network's ad is shown instead.
  Sdk().ads()[sdk::AdFormat::Interstitial].fill = false;
  MakeServices();
  // The second network's interstitials are not counted.
  int shown = 0;
  Mediation().interstitial.onDisplayed.Add([&](const std::string&, const sdk::AdInfo&) { ++shown; });
  ads->ShowInterstitial({});
  Run(1.1);  // the lead-in
  ASSERT_TRUE(Sdk().fullScreenAdShowing());
  EXPECT_EQ(Sdk().fullScreenAd()->network, Sdk().ads().secondNetwork.networkName);
  Run(6.0);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(QuorTools::QuorPlayerPrefs::GetInt(Kz_Tracking::kInterCountKey), 0);
  // A rewarded ad counts when it starts, reward or not.
  sdk::AdBehaviour withheld = Sdk().ads()[sdk::AdFormat::Rewarded];
  withheld.withholdReward = true;
  // The services are already running here, so the changed behaviour is handed to the mediation SDK
  // through Configure.
  Mediation().Configure(sdk::AdFormat::Rewarded, withheld);
  // Stays empty until the callback runs, which tells a callback that never came from one that
  // reported false.
  std::optional<bool> earned;
  ads->ShowRewardedAd([&](bool e) { earned = e; });
  // Checked before any frame runs, so the count has to go up within the call that shows the ad.
  EXPECT_EQ(QuorTools::QuorPlayerPrefs::GetInt(Kz_Tracking::kRewardCountKey), 1);
  Run(5.0);
  EXPECT_EQ(earned, std::optional<bool>(false));
}

// The two services follow different milestones. Levels 1, 2, 3, 20 and 100 reach analytics, while
// attribution gets only 1, 3 and 20; level 101 reaches neither. Of eleven session starts,
// attribution receives numbers 1 to 5 and 10, and analytics none.
TEST_F(ServicesTrackingTest, LevelAndSessionEvents) {
  Analytics(true);
  sdk::EventRecorder::Get(*e).ClearMemory();
  for (int level : {1, 2, 3, 20, 100, 101}) Kz_Tracking::PassLevel(level);
  for (int i = 0; i < 11; ++i) Kz_Tracking::LogSessionStart();
  EXPECT_EQ(Names("analytics"), (std::vector<std::string>{"PassLevel_1", "PassLevel_2", "PassLevel_3", "PassLevel_20",
                                                          "PassLevel_100"}));
  EXPECT_EQ(Names("attribution"),
            (std::vector<std::string>{"af_pass_level_1", "af_pass_level_3", "af_pass_level_20", "af_session_start_1",
                                      "af_session_start_2", "af_session_start_3", "af_session_start_4",
                                      "af_session_start_5", "af_session_start_10"}));
}

}  // namespace
}  // namespace services_test
