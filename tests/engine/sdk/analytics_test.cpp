// Analytics and attribution events (memory, the store's table, the log) and remote values.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/sdk/analytics.h"
#include "engine/sdk/remote_config.h"
#include "tests/engine/sdk/sdk_fixture.h"

namespace sdktest {
namespace {

using engine::sdk::Analytics;
using engine::sdk::Attribution;
using engine::sdk::ConfigValue;
using engine::sdk::DependencyStatus;
using engine::sdk::EventRecorder;
using engine::sdk::FetchStatus;
using engine::sdk::RecordedEvent;
using engine::sdk::RemoteConfig;
using engine::sdk::ValueSource;

using SdkAnalyticsTest = SdkTest;

TEST_F(SdkAnalyticsTest, EventsKeepTheirParameterOrderInMemoryTableAndLog) {
  engine::LogCapture log;
  Analytics& analytics = Analytics::Get(*e);
  // Empty means not answered yet, which tells a late callback from one made inside Initialize. The
  // answer comes with the next frame.
  std::optional<DependencyStatus> status;
  analytics.Initialize([&](DependencyStatus s) { status = s; });
  EXPECT_FALSE(status) << "the dependency check answered inside Initialize";
  Frame();
  EXPECT_EQ(status, DependencyStatus::Available);

  // The parameters are not in alphabetical order on purpose: the JSON must keep the order given
  // here, while attribution parameters come out sorted by key (b, a becomes a, b).
  analytics.LogEvent("level_end", {{"zone", "calm \"garden\""}, {"level", 12}, {"score", 0.5}, {"bonus", -3L}});
  analytics.LogEvent("app_open");
  // An event logged while collection is off is lost for good, not queued: "dropped" is missing
  // from the expected list even after collection is switched back on.
  analytics.SetAnalyticsCollectionEnabled(false);
  analytics.LogEvent("dropped", {{"x", 1}});
  analytics.SetAnalyticsCollectionEnabled(true);

  Attribution& attribution = Attribution::Get(*e);
  attribution.Initialize("TEST-DEV-KEY-0000", "com.tranquo.game");
  attribution.LogEvent("af_level", {{"b", "2"}, {"a", "1"}});
  // The fixed fields come first and the extra ones follow. An extra parameter that repeats a fixed
  // name loses: currency stays USD and EUR does not appear.
  attribution.LogAdRevenue("Test Network", "test_mediation", "USD", 0.25, {{"placement", "level_end"}, {"currency", "EUR"}});

  const std::vector<RecordedEvent> want = {
      {"analytics", "level_end", R"({"zone":"calm \"garden\"","level":12,"score":0.5,"bonus":-3})"},
      {"analytics", "app_open", "{}"},
      {"attribution", "af_level", R"({"a":"1","b":"2"})"},
      {"attribution", "ad_revenue",
       R"({"networkName":"Test Network","mediationNetwork":"test_mediation","currency":"USD","revenue":0.25,"placement":"level_end"})"},
  };
  auto check = [&](const std::vector<RecordedEvent>& got) {
    // The size is asserted first because the loop indexes got by want's length; on a mismatch the
    // lambda returns before reading past the end.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].service, want[i].service) << i;
      EXPECT_EQ(got[i].name, want[i].name) << i;
      EXPECT_EQ(got[i].paramsJson, want[i].paramsJson) << i;
    }
  };
  check(EventRecorder::Get(*e).events());
  // The table is read from the store's file with no restart or explicit save before it, so events
  // must be written as they are logged.
  check(EventRecorder::ReadTable(storePath()));
  EXPECT_TRUE(log.Contains(std::string("Analytics event level_end ") + want[0].paramsJson));
  EXPECT_TRUE(log.Contains("Attribution event ad_revenue {"));
  // The log may say that a key was set but must not contain the key itself.
  EXPECT_FALSE(log.Contains("TEST-DEV-KEY-0000"));
  EXPECT_TRUE(log.Contains("dev key: (set)"));

  // The store's own values are untouched by the extra table.
  engine::SettingsStore::Instance().SetInt("k", 7);
  Restart();
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("k"), 7);
  EXPECT_EQ(EventRecorder::ReadTable(storePath()).size(), want.size());
}

// The table keeps its most recent rows: the oldest go as new ones come, across restarts, and a
// table left larger by an earlier run is cut when it is next written.
TEST_F(SdkAnalyticsTest, TableKeepsItsMostRecentRows) {
  // The row limit is static and would carry over into later tests. The destructor restores it
  // however this test ends.
  struct LimitGuard {
    ~LimitGuard() { EventRecorder::SetRowLimit(EventRecorder::kDefaultRowLimit); }
  } guard;
  auto names = [&] {
    std::vector<std::string> out;
    for (const RecordedEvent& r : EventRecorder::ReadTable(storePath())) out.push_back(r.name);
    return out;
  };
  EventRecorder::SetRowLimit(1000);
  Analytics& analytics = Analytics::Get(*e);
  for (int i = 0; i < 20; ++i) analytics.LogEvent("e" + std::to_string(i));
  EXPECT_EQ(names().size(), 20u);

  // Lowering the limit removes nothing by itself; the next write does. With 20 old rows, e20 makes
  // 21 and the oldest 16 go, leaving e16 to e20.
  EventRecorder::SetRowLimit(5);
  Restart();
  EXPECT_EQ(names().size(), 20u) << "nothing is cut before the next event";
  Analytics::Get(*e).LogEvent("e20");
  EXPECT_EQ(names(), (std::vector<std::string>{"e16", "e17", "e18", "e19", "e20"}));
  for (int i = 21; i < 24; ++i) Analytics::Get(*e).LogEvent("e" + std::to_string(i));
  // Both services share one table and one limit, so this attribution event pushes out the oldest
  // analytics row, e19.
  Attribution::Get(*e).LogEvent("a24", {});
  EXPECT_EQ(names(), (std::vector<std::string>{"e20", "e21", "e22", "e23", "a24"}));
  // Counts the events since Restart: e20 to e23 and a24. Rows left in the table by the earlier run
  // are not loaded into memory.
  EXPECT_EQ(EventRecorder::Get(*e).events().size(), 5u) << "the memory copy is the run's own";
}

class SdkRemoteConfigTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    root = dir / "data";
    // The null entry "gone" is treated as absent: it does not show up in Keys after activation.
    WriteValues(R"({"speed": 7, "title": "Remote", "ratio": 0.75, "on": true, "gone": null})");
    engine::Assets::SetDataRoot(root.string());
    rc = &RemoteConfig::Get(*e);
    rc->SetFetchUrl("");
    rc->SetDefaults({{"speed", 3}, {"title", "Default"}, {"ratio", 0.5}, {"on", false}, {"onlyDefault", "d"}});
  }
  void WriteValues(const std::string& text) { WriteFile(root / "config" / "remote_values.json", text); }
  // Runs frames until the callback answers. NoFetchYet doubles as the mark for no answer, so a
  // timeout returns it and fails the caller's comparison. The status must read Pending right after
  // the call, even when the cached values will do.
  FetchStatus Fetch(double cacheAge) {
    FetchStatus got = FetchStatus::NoFetchYet;
    rc->FetchAsync(cacheAge, [&](FetchStatus s) { got = s; });
    EXPECT_EQ(rc->lastFetchStatus(), FetchStatus::Pending) << "cache age " << cacheAge;
    for (int i = 0; i < 600 && got == FetchStatus::NoFetchYet; ++i) {
      Frame();
      // The short sleep gives work outside the frame loop real time to finish; 600 rounds allow a
      // little over half a second.
      if (got == FetchStatus::NoFetchYet) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got;
  }
  // Returns whether the activation changed anything. The answer is due within one frame; if none
  // comes, the check fails and false is returned.
  bool Activate() {
    std::optional<bool> got;
    rc->ActivateAsync([&](bool changed) { got = changed; });
    Frame();
    EXPECT_TRUE(got.has_value());
    return got.value_or(false);
  }

  fs::path root;
  RemoteConfig* rc = nullptr;
};

TEST_F(SdkRemoteConfigTest, DefaultsUntilFetchedValuesAreActivated) {
  EXPECT_EQ(rc->lastFetchStatus(), FetchStatus::NoFetchYet);
  EXPECT_EQ(rc->GetValue("speed").asLong(), 3);
  EXPECT_EQ(rc->GetValue("speed").source, ValueSource::Default);
  // A key found neither in the fetched values nor in the defaults still yields a value, marked
  // Static and reading as an empty string.
  EXPECT_EQ(rc->GetValue("missing").source, ValueSource::Static);
  EXPECT_EQ(rc->GetValue("missing").asString(), "");

  EXPECT_EQ(Fetch(0), FetchStatus::Success);
  EXPECT_EQ(rc->GetValue("speed").asLong(), 3) << "fetched values wait for Activate";
  EXPECT_TRUE(Activate());
  EXPECT_EQ(rc->GetValue("speed").asLong(), 7);
  EXPECT_EQ(rc->GetValue("speed").source, ValueSource::Remote);
  EXPECT_EQ(rc->GetValue("title").asString(), "Remote");
  EXPECT_DOUBLE_EQ(rc->GetValue("ratio").asDouble(), 0.75);
  EXPECT_TRUE(rc->GetValue("on").asBool());
  EXPECT_EQ(rc->GetValue("onlyDefault").source, ValueSource::Default);
  // Keys are the sorted union of the active remote values and the defaults.
  EXPECT_EQ(rc->Keys(), (std::vector<std::string>{"on", "onlyDefault", "ratio", "speed", "title"}));
  EXPECT_FALSE(Activate()) << "nothing new to activate";

  // Within the cache age the last values stand; a cache age of 0 reads again.
  WriteValues(R"({"speed": 9})");
  // Ten seconds make the last fetch older than 5 but younger than 3600. So the first fetch below
  // succeeds without picking up the new file, and the second reads it.
  Run(10.0);
  EXPECT_EQ(Fetch(3600), FetchStatus::Success);
  EXPECT_FALSE(Activate());
  EXPECT_EQ(rc->GetValue("speed").asLong(), 7);
  EXPECT_EQ(Fetch(5), FetchStatus::Success);
  EXPECT_TRUE(Activate());
  EXPECT_EQ(rc->GetValue("speed").asLong(), 9);
  // Activation replaces the whole remote set instead of merging: the new file has no title, so the
  // default shows again.
  EXPECT_EQ(rc->GetValue("title").source, ValueSource::Default);

  // A failed fetch keeps the active values.
  WriteValues("not json");
  EXPECT_EQ(Fetch(0), FetchStatus::Failure);
  EXPECT_EQ(rc->lastFetchStatus(), FetchStatus::Failure);
  // A failed fetch leaves nothing waiting to be activated.
  EXPECT_FALSE(Activate());
  EXPECT_EQ(rc->GetValue("speed").asLong(), 9);
}

TEST(SdkConfigValueTest, TypedReads) {
  struct Case {
    const char* raw;
    std::int64_t asLong;
    double asDouble;
    bool asBool;
  };
  // Whole-number reads drop the fraction toward zero (-2.9 gives -2) and accept exponents. For
  // booleans "1" is true but "42" is not, and case and surrounding spaces are ignored. Text that
  // does not parse reads as 0 or false.
  const Case cases[] = {
      {"42", 42, 42.0, false}, {"-2.9", -2, -2.9, false}, {"true", 0, 0.0, true}, {" On ", 0, 0.0, true},
      {"1", 1, 1.0, true},     {"abc", 0, 0.0, false},    {"", 0, 0.0, false},    {"1e3", 1000, 1000.0, false},
  };
  for (const Case& c : cases) {
    ConfigValue v{c.raw, ValueSource::Remote};
    EXPECT_EQ(v.asLong(), c.asLong) << c.raw;
    EXPECT_DOUBLE_EQ(v.asDouble(), c.asDouble) << c.raw;
    EXPECT_EQ(v.asBool(), c.asBool) << c.raw;
  }
}

TEST_F(SdkRemoteConfigTest, FetchesFromAConfiguredUrl) {
  httplib::Server server;
  server.set_keep_alive_max_count(1);  // stop() then need not wait for an idle connection
  // Atomic because the test thread changes it while the server's threads read it.
  std::atomic<int> status{200};
  server.Get("/values", [&](const httplib::Request&, httplib::Response& res) {
    res.status = status.load();
    res.set_content(R"({"speed": 11, "title": "Served"})", "application/json");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  // Asserted before the thread starts: returning from the test with a joinable thread would
  // terminate the program.
  ASSERT_GT(port, 0);
  std::thread thread([&] { server.listen_after_bind(); });
  for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  rc->SetFetchUrl("http://127.0.0.1:" + std::to_string(port) + "/values");
  EXPECT_EQ(Fetch(0), FetchStatus::Success);
  EXPECT_TRUE(Activate());
  EXPECT_EQ(rc->GetValue("speed").asLong(), 11);
  EXPECT_EQ(rc->GetValue("title").asString(), "Served");

  // The body is still valid JSON, so the failure has to come from the status code.
  status = 500;
  EXPECT_EQ(Fetch(0), FetchStatus::Failure);
  EXPECT_EQ(rc->GetValue("speed").asLong(), 11);

  // Stopping makes listen_after_bind return so that join can finish. Both must happen before the
  // server and status go out of scope, which is why the checks above use EXPECT and not ASSERT.
  server.stop();
  thread.join();
}

}  // namespace
}  // namespace sdktest
