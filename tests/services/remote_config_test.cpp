// Remote values: the maker's configuration from a loopback server (accepted, refused and broken
// answers, a first launch offline, the stored copy) and the analytics service's values.

#include <chrono>
#include <thread>

#include "engine/sdk/remote_config.h"
#include "tests/services/maker_server.h"
#include "tests/services/services_fixture.h"

namespace services_test {
namespace {

using ZRNetWork::RemoteConfigManager;

class ServicesRemoteConfigTest : public ServicesTest {
 protected:
  // Runs frames until done() holds or the real-time limit passes. Loopback answers arrive in real
  // time while a frame advances engine time by a fixed step, so the limit is taken from the steady
  // clock and each pass sleeps 1 ms to let the server's threads work.
  bool PumpUntil(const std::function<bool()>& done, double realSeconds = 5.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more after the deadline, so a result brought by the last frame still counts.
    return done();
  }
  std::string Stored() { return engine::SettingsStore::Instance().GetString(RemoteConfigManager::REMOTE_CONFIG_KEY); }
  // The facade and the maker client against the server; returns once the configuration request
  // has been answered.
  void StartAgainst(MakerServer& server) {
    engine::GameObject* root = e->CreateObject("Services");
    facade = root->AddComponent<Kz_Interface>();
    NetMonobehavior* net = e->CreateObject("Net", root)->AddComponent<NetMonobehavior>();
    // Set before the first frame is pumped, so that the request waited for below goes to this
    // server.
    net->remoteApiHost = server.Url();
    net->_gameUris.clear();
    // A failed ASSERT here leaves only this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(PumpUntil([&] { return !server.Seen("/api/remote_config.jsp").empty(); }));
    // The server records a request before it answers, so having seen it does not mean the client
    // has read the reply. A condition that is never true turns the pump into a plain wait of 0.1
    // s.
    PumpUntil([] { return false; }, 0.1);  // the answer is handled
  }
};

// Compared with the stored text as a whole string, so member order and number format matter too. A
// new member or a changed default has to be entered here.
constexpr const char* kFullDefaults =
    R"({"code":"","msg":"","data":{"Rate_indexShow":6,"iOS_Rate_indexShow":6,"Rate_levelStartShow":2,)"
    R"("iOS_Rate_levelStartShow":20,"Version_Adr":0.4,"Version_Ios":0.1,"Version_Ios_ReviewVersion":"0.1",)"
    R"("Adr_Ads_CapShowIntern":20,"iOS_Ads_CapShowIntern":20,"iOS_Ads_CapShowIntern_ReviewVersion":20,)"
    R"("Adr_IsShowSensitivePopIt":false,"iOS_IsShowSensitivePopIt":false,)"
    R"("iOS_IsShowSensitivePopIt_ReviewVersion":false,"Adr_ShowInternAtStartMiniGame":false,)"
    R"("iOS_ShowInternAtStartMiniGame":false,"iOS_ShowInternAtStartMinigame_ReviewVersion":false,)"
    R"("Adr_ShowInternAtExitMiniGame":false,"iOS_ShowInternAtExitMiniGame":false,)"
    R"("iOS_ShowInternAtExitMiniGame_ReviewVersion":false}})";

TEST_F(ServicesRemoteConfigTest, FirstLaunchOfflineStoresAndAppliesTheDefaults) {
  MakeServices();  // HTTP is offline
  Run(1.0);
  EXPECT_EQ(Stored(), kFullDefaults);
  EXPECT_EQ(facade->indexShowRate, 6);
  // The facade takes the members without the iOS prefix: their defaults are 2 and 0.4 here, while
  // the iOS ones are 20 and 0.1.
  EXPECT_EQ(facade->Rate_levelStartShow, 2);
  EXPECT_FLOAT_EQ(facade->version, 0.4f);
  EXPECT_FALSE(facade->isShowInterAtStartMinigame);
  EXPECT_FALSE(facade->isShowInterAtExittMinigame);
  EXPECT_EQ(facade->timeAutoShowAds, 20);
}

TEST_F(ServicesRemoteConfigTest, AnswersOfTheEndpoint) {
  engine::Http::SetOffline(false);
  // The copy stored by an earlier launch.
  ZRNetWork::RemoteConfigData earlier;
  earlier.code = "200";
  // The values 9 and 5 differ from the defaults 6 and 2 and from the 3 the server sends, so each
  // result below shows which source it came from.
  earlier.data.Rate_indexShow = 9;
  earlier.data.Rate_levelStartShow = 5;
  const std::string earlierText = engine::WriteJson(ZRNetWork::ToJson(earlier));
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool applied;
  };
  // Nearly every refused body still offers a Rate_indexShow of 3, so a partly applied answer would
  // show. The 503 case has an accepting code inside, so the status alone must refuse it. The last
  // body is valid JSON whose message alone fills the cap, which puts the whole text over it.
  const std::vector<Case> cases = {
      {"accepted (missing members take the defaults, not the stored values)", 200,
       R"({"code":"200","msg":"ok","data":{"Rate_indexShow":3,"Version_Adr":1.5,)"
       R"("Adr_ShowInternAtStartMiniGame":true,"Adr_ShowInternAtExitMiniGame":true,"unknown":1}})",
       true},
      {"error code", 200, R"({"code":"500","msg":"maintenance","data":{"Rate_indexShow":3}})", false},
      {"no code", 200, R"({"msg":"ok","data":{"Rate_indexShow":3}})", false},
      {"broken JSON", 200, R"({"code":"200","data":{"Rate_indexShow":3)", false},
      {"no data", 200, R"({"code":"200","msg":"ok"})", false},
      {"data not an object", 200, R"({"code":"200","msg":"ok","data":"none"})", false},
      {"an error page", 200, "<html>Service unavailable</html>", false},
      {"HTTP error", 503, R"({"code":"200","data":{"Rate_indexShow":3}})", false},
      {"past the answer cap", 200,
       R"({"code":"200","msg":")" + std::string(engine::kDefaultMaxBodyBytes, 'm') + R"(","data":{"Rate_indexShow":3}})",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    ResetServiceState();
    // Written after ResetServiceState has dropped the cached configuration, and before any service
    // starts, so the first read finds this copy.
    engine::SettingsStore::Instance().SetString(RemoteConfigManager::REMOTE_CONFIG_KEY, earlierText);
    // A new server starts with an empty record, so StartAgainst cannot take an earlier case's
    // request for this one's.
    MakerServer server;
    server.SetAnswer("/api/remote_config.jsp", c.status, c.body);
    StartAgainst(server);
    if (c.applied) {
      EXPECT_EQ(facade->indexShowRate, 3);
      EXPECT_EQ(facade->Rate_levelStartShow, 2) << "a new record's default";
      EXPECT_FLOAT_EQ(facade->version, 1.5f);
      EXPECT_TRUE(facade->isShowInterAtStartMinigame);
      EXPECT_TRUE(facade->isShowInterAtExittMinigame);
      std::optional<engine::Json> stored = engine::ParseJson(Stored());
      ASSERT_TRUE(stored.has_value());
      EXPECT_EQ((*stored)["data"]["Rate_indexShow"], 3);
      // All 19 known members are stored although the answer gave four of them, and its unknown
      // member is dropped; keeping it would make 20.
      EXPECT_EQ((*stored)["data"].size(), 19u);
      EXPECT_EQ((*stored)["msg"], "ok");
    } else {
      EXPECT_EQ(facade->indexShowRate, 9);
      EXPECT_EQ(facade->Rate_levelStartShow, 5);
      // A refused answer must leave the stored copy unchanged to the last character.
      EXPECT_EQ(Stored(), earlierText);
    }
  }
}

// As numbers 1.10 and 1.1 are the same, so a version sent as text is kept as text beside its
// numeric value. The text stays empty when the version came as a number or not at all; in the
// latter case the number is the default 0.4.
TEST_F(ServicesRemoteConfigTest, APublishedVersionGivenAsTextKeepsItsDigits) {
  struct Case {
    const char* data;
    const char* text;  // what the update check reads
    float number;
  };
  const Case cases[] = {
      {R"({"Version_Adr":"1.10"})", "1.10", 1.1f},
      {R"({"Version_Adr":"2"})", "2", 2.0f},
      {R"({"Version_Adr":1.10})", "", 1.1f},  // a number cannot keep the zero
      {R"({})", "", 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    ZRNetWork::DataRemote d;
    ZRNetWork::ReadDataRemote(*engine::ParseJson(c.data), d);
    EXPECT_EQ(d.Version_Adr_Text, c.text);
    EXPECT_FLOAT_EQ(d.Version_Adr, c.number);
    // The stored copy keeps the same form.
    ZRNetWork::DataRemote back;
    // Writing and reading back must not turn one form into the other, or a restart would lose the
    // zero of 1.10.
    ZRNetWork::ReadDataRemote(*engine::ParseJson(engine::WriteJson(ZRNetWork::ToJson(d))), back);
    EXPECT_EQ(back.Version_Adr_Text, c.text);
  }
}

TEST_F(ServicesRemoteConfigTest, StoredCopy) {
  // Kept across launches.
  ZRNetWork::RemoteConfigData data;
  data.data.Rate_indexShow = 11;
  RemoteConfigManager::SetConfig(data);
  // Drops the copy in memory, so that Config() has to read the store; otherwise the check would
  // only see the cached object.
  RemoteConfigManager::Forget();
  EXPECT_EQ(RemoteConfigManager::Config().data.Rate_indexShow, 11);
  // An unreadable copy is replaced by defaults.
  engine::SettingsStore::Instance().SetString(RemoteConfigManager::REMOTE_CONFIG_KEY, "{not json");
  RemoteConfigManager::Forget();
  EXPECT_EQ(RemoteConfigManager::Config().data.Rate_indexShow, 6);
  // Config() has also written the defaults back over the broken text.
  EXPECT_EQ(Stored(), kFullDefaults);
}

TEST_F(ServicesRemoteConfigTest, AnalyticsValuesReachTheFacade) {
  engine::Http::SetOffline(false);
  MakerServer server;
  server.SetAnswer("/values", 200,
                   R"({"interTimeCapLevel":"2.7","showMrec":"false","showAOA":"false","sortCategory":"false",)"
                   R"("canPlayOffline":"false","isShowAOAAtStart":"true"})");
  // Set before Install, so that the services' own fetch goes to the loopback server.
  sdk::RemoteConfig::Get(*e).SetFetchUrl(server.Url("/values"));
  engine::GameObject* root = Tranquo::Services::Install(*e);
  facade = root->GetComponent<Kz_Interface>();
  ads = root->GetComponent<Kz_Ads>();
  // Default values until the fetch has been read.
  EXPECT_EQ(facade->interLevelCap, 1);
  EXPECT_TRUE(facade->isShowMrecs);
  // The text 2.7 becomes 2: the fraction is cut off, where rounding would give 3. This one value
  // stands for the whole fetch, as the other switches are checked right after it without further
  // frames.
  ASSERT_TRUE(PumpUntil([&] { return facade->interLevelCap == 2; }));
  EXPECT_FALSE(facade->isShowAOA);
  EXPECT_FALSE(facade->isShowMrecs);
  EXPECT_FALSE(facade->isSortCategory);
  EXPECT_FALSE(Tranquo::FrameHooks::RemoteSwitches().CanPlayOffline());
  EXPECT_TRUE(Tranquo::FrameHooks::RemoteSwitches().IsShowAOAAtStart());
  EXPECT_FALSE(Tranquo::FrameHooks::Facade().IsSortCategory());
  // With the remote switch off, a popup's medium rectangle stays away.
  Run(1.0);
  // Shown only after a second of frames, as MakeServices does to let ads load, so that a missing
  // view points to the switch and not to an ad still loading.
  ads->ShowMRec();
  Run(1.0);
  EXPECT_FALSE(Mediation().IsViewOnScreen(ads->mrecAdUnitId));
  Tranquo::Services::Uninstall();
}

TEST_F(ServicesRemoteConfigTest, MedRectOffHidesTheOneOnScreen) {
  MakeServices();
  ads->ShowMRec();
  Run(1.0);
  // The view must really be up first, or finding it gone later would prove nothing.
  ASSERT_TRUE(Mediation().IsViewOnScreen(ads->mrecAdUnitId));
  analytics->showMrec = true;
  sdk::RemoteConfig::Get(*e).SetDefaults({{"showMrec", false}});
  // Takes the new default without any fetch. No frame runs before the checks, so the view has to
  // be hidden within this call.
  analytics->GetFirebaseConfig();
  EXPECT_FALSE(Mediation().IsViewOnScreen(ads->mrecAdUnitId));
  EXPECT_FALSE(facade->isShowMrecs);
}

}  // namespace
}  // namespace services_test
