// Notifications, links, review, share, haptics, and the keys of services.json.

#include <fstream>

#include "engine/sdk/config.h"
#include "engine/sdk/haptics.h"
#include "engine/sdk/links.h"
#include "engine/sdk/mediation.h"
#include "engine/sdk/notifications.h"
#include "engine/sdk/panels.h"
#include "engine/sdk/second_network.h"
#include "engine/sdk/analytics.h"
#include "engine/ui/ui.h"
#include "tests/engine/sdk/sdk_fixture.h"

namespace sdktest {
namespace {

using engine::sdk::Haptics;
using engine::sdk::ImpactType;
using engine::sdk::Links;
using engine::sdk::LocalNotification;
using engine::sdk::NotificationPermission;
using engine::sdk::Notifications;
using engine::sdk::Review;
using engine::sdk::ReviewRequest;
using engine::sdk::SdkError;
using engine::sdk::SdkModule;
using engine::sdk::ServicesConfig;
using engine::sdk::Share;

using SdkServicesTest = SdkTest;

// Checks that the schedule is written to the store and read back by a new engine. Times are stored
// as absolute seconds: only the first engine gets the fixed clock, yet the entry due in 60 s still
// reads 1'700'000'060 after the restart.
TEST_F(SdkServicesTest, ScheduledNotificationsSurviveAStoreReopen) {
  auto fixedClock = [] { return std::int64_t{1'700'000'000}; };
  Notifications& n = Notifications::Get(*e);
  n.SetClock(fixedClock);
  n.Initialize();
  n.Schedule({1, "Breathe", "A calm minute is waiting", 3600.0, 0, "icon_small", "icon_large"});
  // A delay of 0 with a time given uses that time as it is; the entries with a delay and a time of
  // 0 count from the clock.
  n.Schedule({2, "Daily gift", "Open your gift", 0.0, 1'700'100'000, "", ""});
  // The same id replaces the earlier entry and moves it to the end. The list is therefore 2, 1,
  // which is neither the order of ids nor that of the fire times.
  n.Schedule({1, "Breathe again", "Replaced", 60.0, 0, "icon_small", ""});

  Restart();
  std::vector<LocalNotification> kept = Notifications::Get(*e).Scheduled();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].id, 2);
  EXPECT_EQ(kept[0].fireAtUtc, 1'700'100'000);
  EXPECT_EQ(kept[1].id, 1);
  EXPECT_EQ(kept[1].title, "Breathe again");
  EXPECT_EQ(kept[1].text, "Replaced");
  EXPECT_EQ(kept[1].fireAtUtc, fixedClock() + 60);
  EXPECT_EQ(kept[1].smallIcon, "icon_small");

  Notifications::Get(*e).CancelAll();
  // The second restart proves that the cancel reached the store and not just the list in memory.
  Restart();
  EXPECT_TRUE(Notifications::Get(*e).Scheduled().empty());
}

TEST_F(SdkServicesTest, NotificationPermissionIsAskedOnceWithAPanel) {
  Notifications& n = Notifications::Get(*e);
  EXPECT_EQ(n.permission(), NotificationPermission::NotDetermined);
  std::vector<bool> answers;
  n.RequestPermission([&](bool granted) { answers.push_back(granted); });
  // Asked again while the question is still open: both callers share one panel, and the single
  // press answers each of them.
  n.RequestPermission([&](bool granted) { answers.push_back(granted); });
  Run(1.0);
  EXPECT_TRUE(answers.empty());
  ASSERT_TRUE(SdkModule::Get(*e).panels().questionVisible("SdkNotificationPermission"));
  e->Find("SdkNotificationPermission/Card/No")->GetComponent<engine::ui::Button>()->Press();
  Frame();
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(n.permission(), NotificationPermission::Denied);

  // Kept: answered without asking, also after a restart.
  Restart();
  answers.clear();
  // The stored denial answers this request within a frame, with no panel.
  Notifications::Get(*e).RequestPermission([&](bool granted) { answers.push_back(granted); });
  Frame();
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_FALSE(SdkModule::Get(*e).panels().questionVisible("SdkNotificationPermission"));

  // A test answer.
  engine::SettingsStore::Instance().DeleteKey(Notifications::kPermissionStoreKey);
  answers.clear();
  Notifications::Get(*e).SetPermissionAnswer(true);
  Notifications::Get(*e).RequestPermission([&](bool granted) { answers.push_back(granted); });
  Run(0.2);
  EXPECT_EQ(answers, (std::vector<bool>{true}));
  EXPECT_EQ(Notifications::Get(*e).permission(), NotificationPermission::Granted);
}

TEST_F(SdkServicesTest, LinksAndReviewHeadless) {
  engine::LogCapture log;
  Links& links = Links::Get(*e);
  // The rest relies on this: without a display a link is only recorded and logged, and the call
  // still returns true.
  EXPECT_FALSE(Links::HasSystemDisplay());
  EXPECT_TRUE(links.OpenUrl("https://example.com/help"));
  EXPECT_TRUE(links.OpenStorePage());
  EXPECT_TRUE(links.OpenDeveloperPage());
  const ServicesConfig& services = SdkModule::Get(*e).services();
  EXPECT_EQ(links.opened(),
            (std::vector<std::string>{"https://example.com/help", services.storePageUrl, services.developerPageUrl}));
  EXPECT_TRUE(log.Contains("https://example.com/help (headless: not opened)"));

  Review& review = Review::Get(*e);
  std::optional<ReviewRequest> request;
  review.RequestReviewFlow([&](const ReviewRequest& r, const std::optional<SdkError>& err) {
    EXPECT_FALSE(err);
    request = r;
  });
  EXPECT_FALSE(request);
  Frame();
  ASSERT_TRUE(request);
  // The outer optional tells whether the callback ran, the inner one holds its error. Success is
  // therefore a set outer value with an empty inner one.
  std::optional<std::optional<SdkError>> launched;
  review.LaunchReviewFlow(*request, [&](const std::optional<SdkError>& err) { launched = err; });
  // A request that did not come from RequestReviewFlow gets an error and is not counted, which is
  // why launches stays at 1.
  review.LaunchReviewFlow(ReviewRequest{}, [&](const std::optional<SdkError>& err) { EXPECT_TRUE(err); });
  Frame();
  ASSERT_TRUE(launched);
  EXPECT_FALSE(*launched);
  EXPECT_EQ(review.launches(), 1);
}

TEST_F(SdkServicesTest, ShareSavesTheScreenshotInTheDataDirectory) {
  engine::LogCapture log;
  Share& share = Share::Get(*e);
  // The share folder is the one that holds the settings store, so the files of this case go away
  // with the temporary folder.
  EXPECT_EQ(fs::path(share.directory()), dir);
  // Share chooses the path and the function passed in writes the file. Its return value decides
  // the result: true gives the path back, false an empty string.
  std::string path = share.ShareScreenshot("My calm garden", [](const std::string& p) {
    std::ofstream(p, std::ios::binary) << "\x89PNG";
    return true;
  });
  EXPECT_EQ(fs::path(path).parent_path(), dir);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(log.Contains(path));
  EXPECT_EQ(share.ShareScreenshot("x", [](const std::string&) { return false; }), "");
}

TEST_F(SdkServicesTest, HapticsAreCounted) {
  Haptics& h = Haptics::Get(*e);
  h.PlayImpact(ImpactType::Light);
  h.PlayImpact(ImpactType::Success);
  h.PlayImpact(ImpactType::Light);
  // The intensity of 1.5 is above the range and is kept as 1.0, while 0.25 passes unchanged.
  h.PlayContinuous(1.5f, 0.25f, 0.4f);
  h.Stop();
  EXPECT_EQ(h.impactCount(ImpactType::Light), 2);
  EXPECT_EQ(h.impactCount(ImpactType::Success), 1);
  EXPECT_EQ(h.impactCount(ImpactType::Heavy), 0);
  // The total over all types, 2 light and 1 success. Continuous effects have a count of their own.
  EXPECT_EQ(h.impactCount(), 3);
  EXPECT_EQ(h.continuousCount(), 1);
  EXPECT_FLOAT_EQ(h.lastContinuous().intensity, 1.0f);
  EXPECT_FLOAT_EQ(h.lastContinuous().sharpness, 0.25f);
  EXPECT_EQ(h.stopCount(), 1);
}

// Loads the real keys, starts the services that take them, and searches each captured line for
// each key.
TEST_F(SdkServicesTest, KeysComeFromServicesJsonAndNeverReachTheLog) {
  ServicesConfig s = ServicesConfig::Load();
  const std::vector<std::string> secrets = {s.mediationSdkKey, s.secondNetworkAppId, s.attributionDevKey,
                                            s.loggerKey, s.accessKey};
  // An empty text is found in every line, so a missing key would make the search below
  // meaningless.
  for (const std::string& secret : secrets) ASSERT_FALSE(secret.empty());
  EXPECT_FALSE(s.remoteApiHost.empty());
  EXPECT_FALSE(s.loggerUrl.empty());

  engine::LogCapture log;
  bool ready = false;
  engine::sdk::MediationSdk::Get(*e).Initialize(s.mediationSdkKey, [&] { ready = true; });
  engine::sdk::SecondAdSdk::Get(*e).Initialize();
  engine::sdk::Attribution::Get(*e).Initialize(s.attributionDevKey, s.attributionAppId);
  engine::sdk::Attribution::Get(*e).LogEvent("start", {});
  Run(0.5);
  EXPECT_TRUE(ready);
  // Without any line the loop below would pass without checking anything.
  ASSERT_FALSE(log.lines().empty());
  for (const auto& line : log.lines()) {
    for (const std::string& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }

  // A value of the wrong type counts as not set, and unknown names are ignored, so a damaged entry
  // does not stop the load.
  ServicesConfig partial = ServicesConfig::Parse(R"({"mediation": {"sdkKey": 5}, "unknown": 1})");
  EXPECT_EQ(partial.mediationSdkKey, "");
  EXPECT_EQ(engine::sdk::SecretState(partial.mediationSdkKey), "(not set)");
}

}  // namespace
}  // namespace sdktest

namespace sdktest {
namespace {

// Needs no engine, so it does not use the fixture and has to set the data root itself before Load.
TEST(SdkAdsConfigTest, ReadsTheFileAndToleratesGaps) {
  using engine::sdk::AdFormat;
  using engine::sdk::AdsConfig;
  engine::Assets::SetDataRoot(TRANQUO_SOURCE_DIR "/data");
  AdsConfig file = AdsConfig::Load();
  EXPECT_FLOAT_EQ(file.closeDelaySeconds, 3.0f);
  EXPECT_TRUE(file[AdFormat::Interstitial].fill);
  EXPECT_FLOAT_EQ(file[AdFormat::Interstitial].loadDelay, 0.5f);

  // Each value falls back on its own: "soon" is not a number, so the load delay stays at the
  // default 0.5, while the two flags beside it are taken. Formats and times that are not named
  // keep their defaults.
  AdsConfig partial = AdsConfig::Parse(
      R"({"rewarded": {"fill": false, "withholdReward": true, "loadDelay": "soon"}, "autoCloseSeconds": 2,
          "secondNetwork": {"consentRequired": false, "appOpen": {"revenue": 0.5}}, "extra": []})");
  EXPECT_FALSE(partial[AdFormat::Rewarded].fill);
  EXPECT_TRUE(partial[AdFormat::Rewarded].withholdReward);
  EXPECT_FLOAT_EQ(partial[AdFormat::Rewarded].loadDelay, 0.5f);
  EXPECT_TRUE(partial[AdFormat::Interstitial].fill);
  EXPECT_FLOAT_EQ(partial.autoCloseSeconds, 2.0f);
  EXPECT_FLOAT_EQ(partial.closeDelaySeconds, 3.0f);
  EXPECT_FALSE(partial.secondNetwork.consentRequired);
  EXPECT_DOUBLE_EQ(partial.secondNetwork.appOpen.revenue, 0.5);

  // Text that is not valid JSON gives the full defaults, so a banner still fills.
  AdsConfig broken = AdsConfig::Parse("{");
  EXPECT_TRUE(broken[AdFormat::Banner].fill);
}

}  // namespace
}  // namespace sdktest
