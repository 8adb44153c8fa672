// The application flow: what each state's handler switches, the two state events, the version
// check once per run, the internet check behind its remote switch, and the back-home action.

#include <limits>
#include <gtest/gtest.h>

#include "tests/shell/world.h"

namespace shell_test {
namespace {

using Tranquo::GameManager;
using Tranquo::GameState;
using Tranquo::MiniGameId;
using QuorTools::StaticVariables;

class FlowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    WriteTestCatalogue(data);
    GameManager::SetInstalledVersionSource([this] { return installed; });
    world = std::make_unique<World>();
    world->log.Clear();
  }
  void TearDown() override {
    world.reset();
    ShellTest::TearDown();
  }
  bool HomeCameraOn() const {
    auto* cam = Tranquo::MainHomeCamera::Instance();
    return cam && cam->cam && cam->cam->enabled();
  }

  TempData data;
  std::string installed = "1.0.0";
  std::unique_ptr<World> world;
};

TEST_F(FlowTest, HandlersSwitchWhatTheirStateNeeds) {
  World& w = *world;
  struct Case {
    GameState state;
    std::vector<std::string> calls;
    bool cameraOn;
  };
  const std::vector<Case> cases{
      {GameState::MainScene, {"MusicDefault", "ShowShelf", "ShowHomePopup"}, true},
      {GameState::LoadingMiniGame, {"HideShelf", "HideHomePopup", "HideFavoritePopup", "MusicLower"}, true},
      {GameState::PlayingMinigame, {"ShowMiniGameHomePopup"}, false},
      {GameState::UnloadingMiniGame, {"HideMiniGameHomePopup"}, false},
      {GameState::BackToMainScene,
       {"MusicDefault", "MusicTheme", "ShowShelf", "CheckShowPushRate", "ShowHomePopup"}, true},
      {GameState::None, {}, true},
  };
  w.loader->currentGameScene = MiniGameId::Bento;  // a game with the home bar
  for (const Case& c : cases) {
    w.log.Clear();
    w.flow->SetState(c.state);
    EXPECT_EQ(w.log.calls, c.calls) << QuorTools::EnumName(c.state);
    EXPECT_EQ(HomeCameraOn(), c.cameraOn) << QuorTools::EnumName(c.state);
    EXPECT_EQ(w.flow->State(), c.state);
  }
}

TEST_F(FlowTest, PlayingCountsTheGameAndRestartsTheClock) {
  World& w = *world;
  w.clock->playTime = 42.0f;
  w.clock->isCounting = false;
  w.loader->currentGameScene = MiniGameId::Heart;  // no home bar for this one
  w.flow->SetState(GameState::PlayingMinigame);
  EXPECT_FALSE(w.log.Has("ShowMiniGameHomePopup"));
  EXPECT_FALSE(HomeCameraOn());
  EXPECT_EQ(w.clock->playTime, 0.0f);
  EXPECT_TRUE(w.clock->isCounting);
  EXPECT_EQ(StaticVariables::CountGamePlayed(), 1);
  EXPECT_TRUE(StaticVariables::isRemindOfferLater);
  // The count is saved: a fresh load of the profile sees it.
  StaticVariables::Forget();
  EXPECT_EQ(StaticVariables::CountGamePlayed(), 1);

  // A running game without a catalogue entry: no home bar, a warning, no crash.
  engine::LogCapture logs;
  w.loader->currentGameScene = MiniGameId::BreakGlass;
  w.flow->SetState(GameState::PlayingMinigame);
  EXPECT_TRUE(logs.Contains("no entry for BreakGlass"));
  EXPECT_EQ(StaticVariables::CountGamePlayed(), 2);

  // The count stops at the integer maximum.
  StaticVariables::SetCountGamePlayed(std::numeric_limits<int>::max());
  w.flow->SetState(GameState::PlayingMinigame);
  EXPECT_EQ(StaticVariables::CountGamePlayed(), std::numeric_limits<int>::max());
}

TEST_F(FlowTest, SameStateTwiceRunsEverythingTwice) {
  World& w = *world;
  std::vector<std::string> events;
  auto& bus = QuorTools::EventDispatcher::instance();
  for (auto key : {QuorTools::EventName::OnBeforeJigsawStateChange, QuorTools::EventName::OnAfterJigsawStateChange}) {
    bus.AddListener(key, QuorTools::EventHandler::Make<FlowTest>(
                             this, key == QuorTools::EventName::OnBeforeJigsawStateChange ? "before" : "after",
                             [&events](QuorTools::EventName k, const std::any& p) {
                               events.push_back(QuorTools::EnumName(k) + ":" +
                                                QuorTools::EnumName(std::any_cast<GameState>(p)));
                             }));
  }
  engine::LogCapture logs;
  w.flow->SetState(GameState::MainScene);
  w.flow->SetState(GameState::MainScene);
  EXPECT_EQ(logs.Count("<color=yellow>Game State: </color>MainScene"), 2u);
  EXPECT_EQ(w.log.Count("ShowShelf"), 2u);
  EXPECT_EQ(w.log.Count("ShowHomePopup"), 2u);
  const std::vector<std::string> want{"OnBeforeJigsawStateChange:MainScene", "OnAfterJigsawStateChange:MainScene",
                                      "OnBeforeJigsawStateChange:MainScene", "OnAfterJigsawStateChange:MainScene"};
  EXPECT_EQ(events, want);
  bus.RemoveListener(QuorTools::EventName::OnBeforeJigsawStateChange,
                     QuorTools::EventHandler::Make<FlowTest>(this, "before", {}));
  bus.RemoveListener(QuorTools::EventName::OnAfterJigsawStateChange,
                     QuorTools::EventHandler::Make<FlowTest>(this, "after", {}));
}

// The published version is compared with the installed one as dotted numbers, once per run.
TEST_F(FlowTest, VersionCheckTable) {
  struct Case {
    const char* installedVersion;
    const char* published;
    bool popup;
  };
  const Case cases[] = {
      {"1.9", "1.10", true},     {"1.10", "1.9", false},   {"1.2.3", "1.2.4", true}, {"1.2.3", "1.2.3", false},
      {"1.2", "1.2.0", false},   {"1.2", "1.2.0.1", true}, {"1,5", "1.6", true},     {"2", "1.99", false},
      {"1.0.0", "0", false},     {"1.0", "0.4", false},    {"1.0", "beta", false},   {" 1.4 ", "1.4", false},
      {"not a version", "0.4", false},  // unknown: no check, a warning
  };
  World& w = *world;
  for (const Case& c : cases) {
    StaticVariables::isCheckedUpdate = false;
    installed = c.installedVersion;
    w.frame.version = c.published;
    w.log.Clear();
    w.flow->CheckGameVersion();
    EXPECT_EQ(w.log.Has("ShowUpdatePopup"), c.popup) << c.installedVersion << " vs " << c.published;
  }
  EXPECT_EQ(GameManager::ParseVersion("1..2"), std::nullopt);
  EXPECT_EQ(GameManager::ParseVersion("1."), std::nullopt);
  EXPECT_EQ(GameManager::ParseVersion("1.2.3"), (std::vector<long>{1, 2, 3}));
}

TEST_F(FlowTest, UpdatePopupAtMostOncePerRun) {
  World& w = *world;
  installed = "1.9";
  w.frame.version = "1.10";
  w.flow->SetState(GameState::MainScene);
  w.flow->SetState(GameState::BackToMainScene);
  w.flow->SetState(GameState::BackToMainScene);
  EXPECT_EQ(w.log.Count("ShowUpdatePopup"), 1u);
  // In order: after the shelf, before the home popup.
  const auto first = std::find(w.log.calls.begin(), w.log.calls.end(), "ShowUpdatePopup");
  EXPECT_EQ(*(first - 1), "ShowShelf");
  EXPECT_EQ(*(first + 1), "ShowHomePopup");
}

TEST_F(FlowTest, InternetCheckOnlyWhenOfflinePlayIsNotAllowed) {
  World& w = *world;
  bool online = false;
  Tranquo::InternetCheck::SetReachabilitySource([&] { return online; });
  engine::LogCapture logs;
  w.frame.canPlayOffline = true;
  w.flow->SetState(GameState::MainScene);
  w.flow->SetState(GameState::BackToMainScene);
  EXPECT_FALSE(logs.Contains("connected to the internet"));
  EXPECT_FALSE(w.log.Has("ShowNoInternetPopup"));

  w.frame.canPlayOffline = false;
  w.flow->SetState(GameState::BackToMainScene);
  EXPECT_TRUE(logs.Contains("<color=red>Device is NOT connected to the internet!</color>"));
  EXPECT_EQ(w.log.Count("ShowNoInternetPopup"), 1u);
  // The popup asks again every frame while it is up: shown once, hidden when back online.
  Tranquo::InternetCheck::CheckInternetConnection();
  EXPECT_EQ(w.log.Count("ShowNoInternetPopup"), 1u);
  online = true;
  Tranquo::InternetCheck::CheckInternetConnection();
  EXPECT_TRUE(logs.Contains("<color=yellow>Device is connected to the internet.</color>"));
  EXPECT_TRUE(w.log.Has("HideNoInternetPopup(anim)"));
}

TEST_F(FlowTest, BackHomeWithAndWithoutTheExitInterstitial) {
  World& w = *world;
  w.Open(MiniGameId::Bento);

  // With the switch on: the request goes out with the running game as level, the feedback
  // comes at once, the return home only in the ad's completion.
  w.frame.interAtExit = true;
  w.log.Clear();
  w.flow->BackHomeButtonOnClick();
  const std::vector<std::string> first{"ShowInterAds(0.0,Inter_BackHome,1,nopopup)", "Click", "Haptic"};
  EXPECT_EQ(w.log.calls, first);
  EXPECT_FALSE(w.loader->isUnloadingScene);
  ASSERT_TRUE(w.frame.pendingInterCompletion);
  auto done = std::move(w.frame.pendingInterCompletion);
  done();
  EXPECT_TRUE(w.loader->isUnloadingScene);
  ASSERT_TRUE(w.TickUntil([&] { return w.Idle(); }));
  EXPECT_EQ(w.flow->State(), GameState::BackToMainScene);

  // With the switch off: the return home starts inside the call.
  w.Open(MiniGameId::LampButton);
  w.frame.interAtExit = false;
  w.log.Clear();
  w.flow->BackHomeButtonOnClick();
  EXPECT_TRUE(w.loader->isUnloadingScene);
  EXPECT_FALSE(w.log.Has("ShowInterAds(0.0,Inter_BackHome,3,nopopup)"));
  EXPECT_EQ(w.log.calls.back(), "Haptic");
  ASSERT_TRUE(w.TickUntil([&] { return w.Idle(); }));
  EXPECT_EQ(w.ActiveScene(), "MainHomeScene");
}

TEST_F(FlowTest, StartEntersTheStartUpStateAndLogsTheFirstOpen) {
  World& w = *world;
  engine::LogCapture logs;
  w.flow->SetEnabled(true);  // its start runs on the next frame
  w.Tick();
  EXPECT_EQ(w.flow->State(), GameState::FakeLoadingMainScene);
  EXPECT_TRUE(w.log.Has("LogFirstOpen"));
  // No start-up loader in this world: said, not crashed.
  EXPECT_TRUE(logs.Contains("no start-up loader"));
}

}  // namespace
}  // namespace shell_test
