// The maker's logger messages (their exact JSON), the user registration, and how the HTTP client
// treats answers, against a loopback server. Keys and device ids never reach the log.

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "engine/device/device.h"
#include "services/services_config.h"
#include "tests/services/maker_server.h"
#include "tests/services/services_fixture.h"
#include "toolkit/player_prefs.h"

namespace services_test {
namespace {

using ZRNetWork::LevelDifficulty;
using ZRNetWork::NetManager;
using ZRNetWork::PassLevelStatus;

constexpr const char* kLoggerKey = "SecretLoggerKey00000000000000001";
constexpr const char* kAccessKey = "11111111-2222-4333-8444-555555555555";

class ServicesLoggerTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    engine::Http::SetOffline(false);
    all = std::make_unique<engine::LogCapture>();
  }
  void TearDown() override {
    // Only the loopback server is ever asked, never the configured hosts.
    EXPECT_FALSE(all->Contains(".invalid"));
    all.reset();
    ServicesTest::TearDown();
  }
  // Frames (and real time, for the loopback server) until the condition holds.
  bool PumpUntil(const std::function<bool()>& done, double realSeconds = 5.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // The maker client pointed at the loopback server, as the scene would set it up.
  NetMonobehavior* MakeClient(MakerServer& server) {
    engine::GameObject* go = e->CreateObject("Net");
    NetMonobehavior* net = go->AddComponent<NetMonobehavior>();
    net->accessKey = kAccessKey;
    net->remoteApiHost = server.Url();
    net->_gameUris = {{engine::Device::ApplicationIdentifier(), server.Url("/log?apikey=") + kLoggerKey}};
    return net;
  }
  std::unique_ptr<engine::LogCapture> all;

  static void FixClientFields() {
    NetManager& net = NetManager::Instance();
    net.country = "DE";
    net.version = "1.2.3";
    net.platform = "android";
  }
};

TEST_F(ServicesLoggerTest, GoldenJsonOfEveryMessage) {
  FixClientFields();
  ZRNetWork::CSLoadGameLog load;
  load.timeLoadGame = 9007199254740993;
  load.level = 4;
  ZRNetWork::CSUpdateAdLog update;
  update.sessionId = "s-1";
  update.status = "Open";
  ZRNetWork::CSNotifyUser user;
  user.request_id = "1709547630456abc";
  user.player_id = "abc";
  user.player_name = "abc";
  user.version = "1.2.3";
  user.platform = "android";
  user.country = "DE";
  user.timezone = "Europe/Berlin";
  ZRNetWork::CSFirstOpenLog first = LogManager::BuildFirstOpenLog();
  first.userId = "abc";
  first.gameId = "com.tranquo.game";
  first.platform = "Linux";
  first.version = "1.0.0";

  struct Case {
    const char* name;
    std::string json;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"ad", LogManager::BuildAdLog(ZRNetWork::AdsType::Interstitial, "Inter_\"Quote\"\\\n", 17).ToJson(),
       R"({"clientTime":1709547630456,"sessionId":"","type":"Interstitial","adId":"","adSource":"","adName":"",)"
       R"("adWhere":"Inter_\"Quote\"\\\n","level":17,"country":"DE","version":"1.2.3","platform":"android"})"},
      {"rewarded ad", LogManager::BuildAdLog(ZRNetWork::AdsType::RewardedVideo, "REWARD_UNLOCK_Rubik", 0).ToJson(),
       R"({"clientTime":1709547630456,"sessionId":"","type":"RewardedVideo","adId":"","adSource":"","adName":"",)"
       R"("adWhere":"REWARD_UNLOCK_Rubik","level":0,"country":"DE","version":"1.2.3","platform":"android"})"},
      {"level start", LogManager::BuildLevelLog(20, LevelDifficulty::Easy, 0, PassLevelStatus::Start, "").ToJson(),
       R"({"clientTime":1709547630456,"level":20,"difficulty":"easy","duration":0,"status":"start","where":"",)"
       R"("country":"DE","version":"1.2.3","platform":"android"})"},
      {"level pass",
       LogManager::BuildLevelLog(226, LevelDifficulty::God, 95, PassLevelStatus::FailAfterPassed, "bolt").ToJson(),
       R"({"clientTime":1709547630456,"level":226,"difficulty":"god","duration":95,"status":"failafterpassed",)"
       R"("where":"bolt","country":"DE","version":"1.2.3","platform":"android"})"},
      {"resource",
       LogManager::BuildResourceLog(ZRNetWork::FlowType::sink, ZRNetWork::CurrencyType::Gem, 5, "shop", 2).ToJson(),
       R"({"clientTime":1709547630456,"flowType":"sink","itemType":"shop","itemId":"","currency":"Gem","amount":5,)"
       R"("level":2,"country":"DE","version":"1.2.3","platform":"android"})"},
      {"load game", load.ToJson(), R"({"clientTime":1709547630456,"timeLoadGame":9007199254740993,"level":4})"},
      {"update ad", update.ToJson(), R"({"clientTime":1709547630456,"sessionId":"s-1","status":"Open"})"},
      {"first open", first.ToJson(),
       R"({"clientTime":1709547630456,"userId":"abc","gameId":"com.tranquo.game","platform":"Linux",)"
       R"("version":"1.0.0","eventType":"firstOpen"})"},
      {"first open as logged", first.ToLogJson(),
       R"({"clientTime":1709547630456,"userId":"***","gameId":"com.tranquo.game","platform":"Linux",)"
       R"("version":"1.0.0","eventType":"firstOpen"})"},
      {"user", user.ToJson(),
       R"({"clientTime":1709547630456,"request_id":"1709547630456abc","player_id":"abc","player_name":"abc",)"
       R"("version":"1.2.3","platform":"android","country":"DE","timezone":"Europe/Berlin"})"},
      {"user as logged", user.ToLogJson(),
       R"({"clientTime":1709547630456,"request_id":"***","player_id":"***","player_name":"***",)"
       R"("version":"1.2.3","platform":"android","country":"DE","timezone":"Europe/Berlin"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.json, c.expected);
  }
  EXPECT_EQ(ZRNetWork::CSAdLog().GetEvent(), "cs_ad_log");
  EXPECT_EQ(ZRNetWork::CSLevelLog().GetEvent(), "cs_level_log");
  EXPECT_EQ(ZRNetWork::CSResourceLog().GetEvent(), "cs_resource_log");
  EXPECT_EQ(load.GetEvent(), "cs_load_game_log");
  EXPECT_EQ(update.GetEvent(), "cs_update_ad_log");
}

TEST_F(ServicesLoggerTest, KeysAreMaskedInLoggedAddresses) {
  struct Case {
    const char* address;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"https://h.invalid:8443/?apikey=abc123", "https://h.invalid:8443/?apikey=***"},
      {"https://h.invalid/x?a=1&apikey=abc&b=2#f", "https://h.invalid/x?a=***&apikey=***&b=***"},
      {"https://h.invalid/apikey=path?apikey=k", "https://h.invalid/apikey=path?apikey=***"},
      {"https://h.invalid/?myapikey=k", "https://h.invalid/?myapikey=***"},
      {"https://me:secret@h.invalid/?access_token=t", "https://h.invalid/?access_token=***"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Tranquo::Services::MaskApiKey(c.address), c.logged) << c.address;
}

TEST_F(ServicesLoggerTest, DeploymentValuesAreMadeUp) {
  const Tranquo::Services::MakerConfig maker = Tranquo::Services::MakerConfig::Load();
  EXPECT_TRUE(engine::device_detail::IsUuidV4(maker.accessKey)) << "GUID form";
  EXPECT_EQ(maker.gameUris.size(), 9u);
  EXPECT_EQ(maker.gameUrisIOS.size(), 4u);
  EXPECT_EQ(maker.gameUris.count(engine::Device::ApplicationIdentifier()), 1u);
  auto madeUpHost = [](const std::string& url, const std::string& suffix) {
    const std::size_t start = url.find("://");
    if (start == std::string::npos) return false;
    const std::string host = url.substr(start + 3, url.find_first_of(":/", start + 3) - start - 3);
    return host.size() > 8 && host.ends_with(".invalid") && url.substr(url.find(host) + host.size()).starts_with(suffix);
  };
  EXPECT_TRUE(madeUpHost(maker.remoteApiHost, ""));
  for (const auto& [id, url] : maker.gameUris) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(madeUpHost(url, ":8443/?apikey="));
    EXPECT_EQ(url.size() - url.find("apikey=") - 7, 32u) << "a 32-character key";
  }
  const Tranquo::Services::AdUnitsConfig units = Tranquo::Services::AdUnitsConfig::Load();
  for (const std::string& unit : {units.interstitial, units.rewarded, units.banner, units.appOpen, units.mrec}) {
    EXPECT_EQ(unit.size(), 16u);
    EXPECT_EQ(unit.find_first_not_of("0123456789abcdef"), std::string::npos) << unit;
  }
  EXPECT_EQ(units.testDeviceIds.size(), 7u);
  for (const auto& tiers : {units.appOpenTiers, units.interstitialTiers}) {
    for (const std::string& unit : tiers) EXPECT_TRUE(unit.starts_with("test-pub-")) << unit;
  }
}

TEST_F(ServicesLoggerTest, ClientTimeIsTheLocalWallClock) {
  ZRNetWork::CSMessage::SetClock(nullptr);
  const char* old = std::getenv("TZ");
  const std::string kept = old ? old : "";
  setenv("TZ", "Asia/Kolkata", 1);  // UTC+05:30 all year
  tzset();
  const auto utc = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  ZRNetWork::CSAdLog message;
  if (old) {
    setenv("TZ", kept.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_NEAR(static_cast<double>(message.clientTime - utc), 5.5 * 3600 * 1000, 2000.0);
}

TEST_F(ServicesLoggerTest, StartUpRegistersTheUserAndAsksForTheConfiguration) {
  MakerServer server;
  engine::LogCapture log;
  MakeClient(server);
  ASSERT_TRUE(PumpUntil([&] { return server.Seen().size() >= 2; }));
  const std::string deviceId = engine::Device::DeviceUniqueId();

  auto users = server.Seen("/api/user.jsp");
  ASSERT_EQ(users.size(), 1u);
  SeenRequest& user = users[0];
  EXPECT_EQ(user.method, "POST");
  EXPECT_EQ(user.headers["access-key"], kAccessKey);
  EXPECT_EQ(user.headers["content-type"], "application/json");
  EXPECT_EQ(user.headers["accept"], "text/json");
  std::optional<engine::Json> body = engine::ParseJson(user.body);
  ASSERT_TRUE(body.has_value()) << user.body;
  EXPECT_EQ((*body)["request_id"], std::to_string(kClientTime) + deviceId);
  EXPECT_EQ((*body)["player_id"], deviceId);
  EXPECT_EQ((*body)["player_name"], deviceId);
  EXPECT_EQ((*body)["platform"], "android");
  EXPECT_EQ((*body)["version"], engine::Device::ApplicationVersion());
  EXPECT_EQ((*body)["country"], engine::Device::RegionCode());
  EXPECT_EQ((*body)["timezone"], engine::Device::TimeZoneName());

  auto configs = server.Seen("/api/remote_config.jsp");
  ASSERT_EQ(configs.size(), 1u);
  EXPECT_EQ(configs[0].method, "GET");
  EXPECT_EQ(configs[0].headers["access-key"], kAccessKey);
  EXPECT_EQ(configs[0].params["player_id"], deviceId);
  EXPECT_EQ(configs[0].params["environment"], "RELEASED");
  EXPECT_EQ(configs[0].params.count("key"), 0u);

  EXPECT_EQ(NetManager::Instance().uri, server.Url("/log?apikey=") + kLoggerKey);
  EXPECT_TRUE(log.Contains("Start Connect With: " + server.Url("/log?apikey=***")));
  EXPECT_TRUE(log.Contains("_url: " + server.Url("/api/remote_config.jsp?player_id=***&environment=***")));
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find(deviceId), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(kAccessKey), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(kLoggerKey), std::string::npos) << line.text;
  }
}

TEST_F(ServicesLoggerTest, AnswersOfPostsAndGets) {
  MakerServer server;
  NetMonobehavior* net = MakeClient(server);
  server.SetAnswer("/ok", 200, "fine");
  server.SetAnswer("/broken", 500, "oops");
  server.SetAnswer("/missing", 404, "gone");
  Frame();  // the client's start-up requests
  ASSERT_TRUE(PumpUntil([&] { return server.Seen().size() >= 2; }));
  struct Case {
    const char* name;
    std::string url;
    bool success;
  };
  const std::vector<Case> cases = {
      {"200", server.Url("/ok?apikey=") + kLoggerKey, true},
      {"500", server.Url("/broken?apikey=") + kLoggerKey, false},
      {"404", server.Url("/missing?apikey=") + kLoggerKey, false},
      {"nothing listening", "http://127.0.0.1:1/log?apikey=" + std::string(kLoggerKey), false},
      {"no address", "", false},
  };
  for (const Case& c : cases) {
    for (const bool post : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (post ? " POST" : " GET"));
      engine::LogCapture log;
      int ok = 0;
      int failed = 0;
      auto onOk = [&](const engine::HttpResponse&) { ++ok; };
      auto onFail = [&](const engine::HttpResponse&) { ++failed; };
      if (post) {
        net->Send(c.url, "{\"a\":\"b\"}", false, onOk, onFail);
      } else if (!c.url.empty()) {
        net->Get(c.url, onOk, onFail);
      } else {
        continue;
      }
      ASSERT_TRUE(PumpUntil([&] { return ok + failed > 0; }));
      EXPECT_EQ(ok, c.success ? 1 : 0);
      EXPECT_EQ(failed, c.success ? 0 : 1);
      EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning) > 0, !c.success);
      EXPECT_FALSE(log.Contains(kLoggerKey));
    }
  }
  // The posted body arrives whole (sent chunked).
  auto posted = server.Seen("/ok");
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted[0].body, "{\"a\":\"b\"}");
  EXPECT_EQ(posted[0].headers.count("access-key"), 0u) << "only when the key is asked for";
}

// Answers are logged as a short excerpt; one past the cap fails as too large.
TEST_F(ServicesLoggerTest, LongAnswersReachTheLogAsAnExcerpt) {
  MakerServer server;
  NetMonobehavior* net = MakeClient(server);
  ASSERT_TRUE(PumpUntil([&] { return server.Seen().size() >= 2; }));
  const std::string longBody = "{\"code\":\"200\",\"pad\":\"" + std::string(100'000, 'p') + "\"}";
  server.SetAnswer("/long-ok", 200, longBody);
  server.SetAnswer("/long-error", 500, longBody);
  server.SetAnswer("/too-long", 200, std::string(engine::kDefaultMaxBodyBytes + 1, 'p'));
  struct Case {
    const char* path;
    bool success;
  };
  const Case cases[] = {{"/long-ok", true}, {"/long-error", false}, {"/too-long", false}};
  for (const Case& c : cases) {
    for (const bool post : {true, false}) {
      SCOPED_TRACE(std::string(c.path) + (post ? " POST" : " GET"));
      engine::LogCapture log;
      int ok = 0;
      int failed = 0;
      std::size_t bodySize = 0;
      auto onOk = [&](const engine::HttpResponse& r) {
        ++ok;
        bodySize = r.body.size();
      };
      auto onFail = [&](const engine::HttpResponse&) { ++failed; };
      const std::string url = server.Url(c.path) + "?apikey=" + kLoggerKey;
      if (post) {
        net->Send(url, "{}", false, onOk, onFail);
      } else {
        net->Get(url, onOk, onFail);
      }
      ASSERT_TRUE(PumpUntil([&] { return ok + failed > 0; }));
      EXPECT_EQ(ok, c.success ? 1 : 0);
      EXPECT_EQ(failed, c.success ? 0 : 1);
      if (c.success) {
        EXPECT_EQ(bodySize, longBody.size()) << "the caller gets the whole answer";
      }
      std::size_t logged = 0;
      for (const auto& line : log.lines()) logged += line.text.size();
      EXPECT_LT(logged, 2000u);
      EXPECT_FALSE(log.Contains(kLoggerKey));
    }
  }
}

TEST_F(ServicesLoggerTest, FirstOpenIsSentUntilTheLoggerTookIt) {
  MakerServer server;
  server.SetAnswer("/log", 500, "busy");
  MakeClient(server);
  ASSERT_TRUE(PumpUntil([&] { return server.Seen().size() >= 2; }));

  auto firstOpens = [&] {
    int n = 0;
    for (const SeenRequest& r : server.Seen("/log")) n += r.body.find("firstOpen") != std::string::npos;
    return n;
  };
  // Refused by the logger: not stored, so the next launch tries again.
  LogManager::LogFirstOpen();
  ASSERT_TRUE(PumpUntil([&] { return firstOpens() == 1 && !NetManager::Instance().firstOpenSending; }));
  EXPECT_EQ(QuorTools::QuorPlayerPrefs::GetInt(LogManager::kFirstOpenKey, 0), 0);
  server.SetAnswer("/log", 200, "{}");
  Tranquo::FrameHooks::ResetAll();
  Tranquo::Services::Install(*e);
  Tranquo::FrameHooks::Logger().LogFirstOpen();  // the application flow's call
  ASSERT_TRUE(PumpUntil([&] { return QuorTools::QuorPlayerPrefs::GetInt(LogManager::kFirstOpenKey, 0) == 1; }));
  EXPECT_EQ(firstOpens(), 2);
  SeenRequest last = server.Seen("/log").back();
  EXPECT_EQ(last.params["apikey"], kLoggerKey);
  EXPECT_EQ(last.headers.count("access-key"), 0u);
  std::optional<engine::Json> body = engine::ParseJson(last.body);
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ((*body)["userId"], engine::Device::DeviceUniqueId());
  EXPECT_EQ((*body)["gameId"], engine::Device::ApplicationIdentifier());
  EXPECT_EQ((*body)["eventType"], "firstOpen");

  // Taken: later launches send nothing, until the flag is cleared.
  LogManager::LogFirstOpen();
  PumpUntil([] { return false; }, 0.2);
  EXPECT_EQ(firstOpens(), 2);
  QuorTools::QuorPlayerPrefs::DeleteKey(LogManager::kFirstOpenKey);
  LogManager::LogFirstOpen();
  ASSERT_TRUE(PumpUntil([&] { return firstOpens() == 3; }));
}

TEST_F(ServicesLoggerTest, LevelAndAdMessagesReachTheLogger) {
  MakerServer server;
  MakeClient(server);
  ASSERT_TRUE(PumpUntil([&] { return server.Seen().size() >= 2; }));
  Tranquo::Services::Install(*e);
  Tranquo::FrameHooks::Logger().LogLevel(20, LevelDifficulty::Easy, 0, PassLevelStatus::Start, "");
  LogManager::LogAds(ZRNetWork::AdsType::RewardedVideo, "REWARD_UNLOCK_Rubik", 0);
  ASSERT_TRUE(PumpUntil([&] { return server.Seen("/log").size() == 2; }));
  // Two requests at once: they may arrive in either order.
  auto logs = server.Seen("/log");
  const bool levelFirst = logs[0].body.find("difficulty") != std::string::npos;
  std::optional<engine::Json> level = engine::ParseJson(logs[levelFirst ? 0 : 1].body);
  std::optional<engine::Json> ad = engine::ParseJson(logs[levelFirst ? 1 : 0].body);
  ASSERT_TRUE(level && ad);
  EXPECT_EQ((*level)["difficulty"], "easy");
  EXPECT_EQ((*level)["status"], "start");
  EXPECT_EQ((*level)["level"], 20);
  EXPECT_EQ((*ad)["type"], "RewardedVideo");
  EXPECT_EQ((*ad)["adWhere"], "REWARD_UNLOCK_Rubik");
  EXPECT_EQ((*ad)["platform"], "android");
}

}  // namespace
}  // namespace services_test
