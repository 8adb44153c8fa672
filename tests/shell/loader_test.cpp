// The mini-game scene loader against registered test scenes: a visit from home, replays, swaps
// and the return home, with the messages, the play-time task, the states and the refusals.

#include <gtest/gtest.h>

#include "tests/shell/world.h"

namespace shell_test {
namespace {

using Tranquo::GameState;
using Tranquo::MiniGameId;
using QuorTools::StaticVariables;
using QuorTools::TaskID;

// Fixture for the loader's cases: a TempData folder holding the test catalogue and a World built
// anew for every case. The base set-up must run first, because its reset clears the installed
// version source and the scene registry, and would wipe out anything set before it. The World
// comes last, so it starts with the catalogue and version "1.0.0" in place.
class LoaderTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    WriteTestCatalogue(data);
    Tranquo::GameManager::SetInstalledVersionSource([] { return std::string("1.0.0"); });
    world = std::make_unique<World>();
  }
  void TearDown() override {
    // The World is destroyed before the base class resets the shared listeners, scene registry and
    // settings, so that reset runs with no World left.
    world.reset();
    ShellTest::TearDown();
  }
  // Whole minutes credited to the ten-minute task. The loader adds to it when a visit ends or a
  // game is swapped, rounding down for that stretch of play.
  int PlayMinutes() { return StaticVariables::GetTaskBlindBoxProgress(TaskID::Play10Minutes).progress; }

  TempData data;
  std::unique_ptr<World> world;
};

TEST_F(LoaderTest, LoadFromHomeOpensTheGameOnTopOfHome) {
  World& w = *world;
  w.flow->isLoadingGameProgress = true;  // as a shelf tile sets it
  w.flow->SetState(GameState::MainScene);
  // Setting the home state above is recorded too. Dropping it here lets the exact comparisons
  // below cover the load alone.
  w.log.Clear();
  w.states.clear();
  engine::LogCapture logs;

  w.loader->LoadMiniGameSceneFromHome(MiniGameId::Bento);
  // At once: the state, the id and the popup; the scene itself comes over the next frames.
  EXPECT_TRUE(logs.Contains("<color=yellow>Loading scene: </color>Bento"));
  EXPECT_EQ(w.flow->State(), GameState::LoadingMiniGame);
  EXPECT_EQ(w.loader->currentGameScene, MiniGameId::Bento);
  EXPECT_TRUE(w.popup->shown);
  // The request returns before the scene exists, so a caller that needs the game must let frames
  // pass until the loader is idle.
  EXPECT_EQ(w.LoadedCount("GameA"), 0);

  ASSERT_TRUE(w.TickUntil([&] { return w.Idle(); }));
  EXPECT_EQ(w.flow->State(), GameState::PlayingMinigame);
  EXPECT_EQ(w.ActiveScene(), "GameA");
  EXPECT_EQ(w.LoadedCount("MainHomeScene"), 1);  // home stays underneath
  EXPECT_FALSE(w.flow->isLoadingGameProgress);
  EXPECT_FALSE(w.popup->shown);
  EXPECT_EQ(StaticVariables::CountGamePlayed(), 1);
  EXPECT_TRUE(w.clock->isCounting);
  // The popup followed the engine's progress, which only grows.
  ASSERT_GE(w.popup->progress.size(), 2u);
  EXPECT_FLOAT_EQ(w.popup->progress.front(), 0.0f);
  for (std::size_t i = 1; i < w.popup->progress.size(); ++i) EXPECT_GE(w.popup->progress[i], w.popup->progress[i - 1]);

  std::vector<GameState> want{GameState::LoadingMiniGame, GameState::PlayingMinigame};
  EXPECT_EQ(w.states, want);
  // The loading handler still saw the home screen's id.
  EXPECT_EQ(w.gameAtState.front(), MiniGameId::None);
  // The order matters as much as the content: the home parts are hidden before the popup covers
  // the screen, and the start is logged only once the popup is down. In LogLevel the first value
  // goes with the game (1 for Bento, 3 for LampButton, 0 for none) and the third is the whole
  // seconds played.
  const std::vector<std::string> calls{"HideShelf", "HideHomePopup", "HideFavoritePopup", "MusicLower",
                                       "Popup.Show", "Popup.Hide(anim)", "ShowMiniGameHomePopup",
                                       "LogLevel(1,Easy,0,Start,)"};
  EXPECT_EQ(w.log.calls, calls);
}

TEST_F(LoaderTest, ReplayKeepsTheClockAndSendsOnlyAStart) {
  World& w = *world;
  w.Open(MiniGameId::Bento);
  w.Tick(90);  // 1.5 s of play
  const float played = w.clock->playTime;
  w.log.Clear();
  w.states.clear();
  engine::GameObject* before = w.engine->Find("GameARoot");
  ASSERT_NE(before, nullptr);
  // The id is kept because the object behind the pointer dies with the old scene; later checks
  // compare ids and never touch the old pointer.
  const engine::ObjectId beforeId = before->id();

  w.loader->ReLoadMiniGameScene();
  ASSERT_TRUE(w.TickUntil([&] { return w.Idle(); }));
  EXPECT_EQ(w.loader->CountReloadGameScene(), 1);
  EXPECT_TRUE(w.states.empty());                  // no state change
  EXPECT_EQ(w.flow->State(), GameState::PlayingMinigame);
  EXPECT_EQ(w.log.calls, std::vector<std::string>{"LogLevel(1,Easy,0,Start,)"});  // no popup, no pass
  EXPECT_GT(w.clock->playTime, played);           // the clock ran on
  EXPECT_TRUE(w.clock->isCounting);
  EXPECT_EQ(w.ActiveScene(), "GameA");
  EXPECT_EQ(w.LoadedCount("GameA"), 1);
  engine::GameObject* after = w.engine->Find("GameARoot");
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after->id(), beforeId);  // a fresh scene
  EXPECT_FALSE(engine::IsAlive(beforeId));

  // A second replay in the same visit adds to the count, so it runs 1, 2 until the return home
  // clears it.
  w.loader->ReLoadMiniGameScene();
  ASSERT_TRUE(w.TickUntil([&] { return w.Idle(); }));
  EXPECT_EQ(w.loader->CountReloadGameScene(), 2);
}

TEST_F(LoaderTest, SwapPassesTheOldGameAndStartsTheNew) {
  World& w = *world;
  w.Open(MiniGameId::Bento);
  // One replay first, so the count stands at 1 and the check after the swap can tell a kept count
  // from a cleared one.
  w.loader->ReLoadMiniGameScene();
  ASSERT_TRUE(w.TickUntil([&] { return w.Idle(); }));
  // The time is written straight into the clock to save ticking for two minutes. Six more frames
  // of counting (0.1 s) would reach 120 s and 2 minutes, so the expected 119 and 1 also show that
  // the swap takes the time before the clock runs on.
  w.clock->playTime = 119.9f;  // 119 whole seconds: 1 whole minute
  const int played = StaticVariables::CountGamePlayed();
  w.log.Clear();
  w.states.clear();

  w.loader->LoadMiniGameOverride(MiniGameId::LampButton);
  EXPECT_TRUE(w.popup->shown);
  ASSERT_TRUE(w.TickUntil([&] { return w.Idle(); }));
  // The old game's pass goes out while the popup is up, with its own id and time. The new game's
  // start follows after the popup is hidden and the buttons are enabled, with the time back at 0.
  const std::vector<std::string> calls{"Popup.Show", "LogLevel(1,Easy,119,Pass,)", "Popup.Hide(anim)",
                                       "SetActiveAllButton(true)", "LogLevel(3,Easy,0,Start,)"};
  EXPECT_EQ(w.log.calls, calls);
  // A swap stays in PlayingMinigame throughout, so listeners to state changes are not told of it.
  EXPECT_TRUE(w.states.empty());
  EXPECT_EQ(w.flow->State(), GameState::PlayingMinigame);
  EXPECT_EQ(w.loader->currentGameScene, MiniGameId::LampButton);
  EXPECT_EQ(w.ActiveScene(), "GameB");
  EXPECT_EQ(w.LoadedCount("GameA"), 0);
  EXPECT_EQ(PlayMinutes(), 1);
  EXPECT_LT(w.clock->playTime, 0.1f);  // restarted
  EXPECT_TRUE(w.clock->isCounting);
  EXPECT_EQ(w.loader->CountReloadGameScene(), 1);  // untouched by a swap
  EXPECT_EQ(StaticVariables::CountGamePlayed(), played);
}

TEST_F(LoaderTest, ReturnHomePassesTheVisitAndEndsAtHome) {
  World& w = *world;
  w.Open(MiniGameId::Bento);
  w.loader->ReLoadMiniGameScene();
  ASSERT_TRUE(w.TickUntil([&] { return w.Idle(); }));
  w.clock->playTime = 59.9f;  // 59 whole seconds: no whole minute
  w.log.Clear();
  w.states.clear();
  // Opening the game filled this list as well; only the two states of the return may remain in it.
  w.gameAtState.clear();
  engine::LogCapture logs;

  w.loader->UnloadCurrentMiniGameScene();
  // The flag and the stopped clock take effect within the call, before any frame runs. The frames
  // spent unloading therefore add nothing to the 59 seconds logged.
  EXPECT_TRUE(w.loader->isUnloadingScene);
  EXPECT_FALSE(w.clock->isCounting);
  ASSERT_TRUE(w.TickUntil([&] { return w.Idle(); }));
  EXPECT_TRUE(logs.Contains("timePlayCount : 59"));
  EXPECT_TRUE(logs.Contains("<color=yellow>Unloading scene: </color>Bento"));
  const std::vector<std::string> calls{"CountInterCap=0", "LogLevel(1,Easy,59,Pass,)", "HideMiniGameHomePopup",
                                       "Popup.Show", "Popup.Hide(anim)", "MusicDefault", "MusicTheme", "ShowShelf",
                                       "CheckShowPushRate", "ShowHomePopup"};
  EXPECT_EQ(w.log.calls, calls);
  EXPECT_EQ(w.states, (std::vector<GameState>{GameState::UnloadingMiniGame, GameState::BackToMainScene}));
  // Both handlers still saw the game; it is cleared last.
  EXPECT_EQ(w.gameAtState, (std::vector<MiniGameId>{MiniGameId::Bento, MiniGameId::Bento}));
  EXPECT_EQ(w.loader->currentGameScene, MiniGameId::None);
  // Unlike a swap, a return home ends the visit and sets the replay count back to 0.
  EXPECT_EQ(w.loader->CountReloadGameScene(), 0);
  EXPECT_FALSE(w.loader->isUnloadingScene);
  EXPECT_EQ(w.ActiveScene(), "MainHomeScene");
  EXPECT_EQ(w.LoadedCount("GameA"), 0);
  EXPECT_EQ(PlayMinutes(), 0);

  // The next visit of two minutes and a bit adds 2.
  w.Open(MiniGameId::Heart);
  // 125 whole seconds make 2 minutes. The 59 seconds of the visit before are not carried over:
  // together they would be 184 seconds, or 3 minutes.
  w.clock->playTime = 125.5f;
  w.loader->UnloadCurrentMiniGameScene();
  ASSERT_TRUE(w.TickUntil([&] { return w.Idle(); }));
  EXPECT_EQ(PlayMinutes(), 2);
}

TEST_F(LoaderTest, ASecondReturnHomeIsRefused) {
  World& w = *world;
  w.Open(MiniGameId::Bento);
  w.log.Clear();
  w.states.clear();
  engine::LogCapture logs;
  w.loader->UnloadCurrentMiniGameScene();
  // One frame passes so the second request arrives with the unload already under way, not in the
  // same frame.
  w.Tick();
  w.loader->UnloadCurrentMiniGameScene();
  EXPECT_EQ(logs.Count("Dupplicate loading!!!!"), 1u);
  ASSERT_TRUE(w.TickUntil([&] { return w.Idle(); }));
  // A single pass is logged although home was asked for twice; a repeat would count the visit
  // double.
  EXPECT_EQ(w.log.Count("LogLevel(1,Easy,0,Pass,)"), 1u);
  EXPECT_EQ(w.states, (std::vector<GameState>{GameState::UnloadingMiniGame, GameState::BackToMainScene}));
}

TEST_F(LoaderTest, ReturnHomeWithNoGameStillRunsBothStates) {
  World& w = *world;
  w.flow->SetState(GameState::MainScene);
  w.log.Clear();
  w.states.clear();
  w.loader->UnloadCurrentMiniGameScene();
  ASSERT_TRUE(w.TickUntil([&] { return w.Idle(); }));
  // With no game the pass is still sent, under 0. Both states run as usual, so whatever listens
  // for the return home is told here too.
  EXPECT_TRUE(w.log.Has("LogLevel(0,Easy,0,Pass,)"));
  EXPECT_EQ(w.states, (std::vector<GameState>{GameState::UnloadingMiniGame, GameState::BackToMainScene}));
  EXPECT_EQ(w.ActiveScene(), "MainHomeScene");
}

TEST_F(LoaderTest, ReplayAtHomeUnloadsAStrayActiveSceneOnly) {
  World& w = *world;
  w.engine->scenes().LoadScene("GameB", engine::LoadSceneMode::Additive);
  w.Tick();
  // The stray scene has to be the active one, since a replay with no current game acts on the
  // active scene. It is looked up after a frame has passed for the additive load.
  ASSERT_TRUE(w.engine->scenes().SetActiveScene(w.engine->scenes().GetSceneByName("GameB")));
  w.log.Clear();
  w.loader->ReLoadMiniGameScene();
  ASSERT_TRUE(w.TickUntil([&] { return w.Idle(); }));
  EXPECT_EQ(w.LoadedCount("GameB"), 0);
  EXPECT_EQ(w.LoadedCount("MainHomeScene"), 1);
  EXPECT_TRUE(w.log.calls.empty());  // nothing loaded, nothing sent
  EXPECT_EQ(w.loader->CountReloadGameScene(), 0);
}

// One operation at a time: a second request is refused (and logged), so a double trigger never
// loads a scene twice; a return home asked for during a load comes after it.
TEST_F(LoaderTest, OverlappingRequests) {
  World& w = *world;
  w.flow->SetState(GameState::MainScene);
  engine::LogCapture logs;
  w.loader->LoadMiniGameSceneFromHome(MiniGameId::Bento);
  w.loader->LoadMiniGameSceneFromHome(MiniGameId::LampButton);
  w.loader->ReLoadMiniGameScene();
  w.loader->LoadMiniGameOverride(MiniGameId::LampButton);
  // The three are the second load, the replay and the swap. The first load goes on undisturbed,
  // and its id is not overwritten.
  EXPECT_EQ(logs.Count("refused, another scene load is under way"), 3u);
  EXPECT_EQ(w.loader->currentGameScene, MiniGameId::Bento);

  w.loader->UnloadCurrentMiniGameScene();  // waits for the load
  EXPECT_TRUE(logs.Contains("returning home after the scene load under way"));
  // LoadingMiniGame was already recorded when the load was asked for; clearing here makes the
  // expected list begin with the load's completion.
  w.states.clear();
  ASSERT_TRUE(w.TickUntil([&] { return w.Idle(); }));
  // The load is finished, not cancelled: the game reaches PlayingMinigame before the postponed
  // return takes it down again.
  EXPECT_EQ(w.states, (std::vector<GameState>{GameState::PlayingMinigame, GameState::UnloadingMiniGame,
                                              GameState::BackToMainScene}));
  EXPECT_EQ(w.LoadedCount("GameA"), 0);
  EXPECT_EQ(w.LoadedCount("GameB"), 0);
  EXPECT_EQ(w.ActiveScene(), "MainHomeScene");
  // Refusing or postponing a request is normal operation, so it is logged below the Error level.
  EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 0u);
}

// Requests that cannot be carried out change nothing and are logged.
TEST_F(LoaderTest, RequestsThatCannotBeMetChangeNothing) {
  World& w = *world;
  w.flow->SetState(GameState::MainScene);
  w.flow->isLoadingGameProgress = true;
  w.states.clear();
  engine::LogCapture logs;
  struct Case {
    MiniGameId id;
    const char* why;
  };
  for (const Case& c : {Case{MiniGameId::BreakGlass, "has no entry"}, Case{MiniGameId::FifteenPuzzle, "is not there"},
                        Case{MiniGameId::None, "no game (None)"}}) {
    // Cleared for every case, so a message can only come from the request just made.
    logs.Clear();
    w.loader->LoadMiniGameSceneFromHome(c.id);
    EXPECT_TRUE(logs.Contains(c.why)) << QuorTools::EnumName(c.id);
  }
  EXPECT_TRUE(w.states.empty());
  EXPECT_EQ(w.loader->currentGameScene, MiniGameId::None);
  // A shelf tile sets this flag before asking for the load, so a refusal has to clear it just as a
  // finished load does.
  EXPECT_FALSE(w.flow->isLoadingGameProgress);  // the shelf is not left blocked
  EXPECT_FALSE(w.loader->IsBusy());

  logs.Clear();
  w.loader->LoadMiniGameOverride(MiniGameId::LampButton);  // nothing running to swap
  EXPECT_TRUE(logs.Contains("no game is running"));
  // With Bento running, the next swap gets past the check for a running game and is refused for
  // its id alone.
  w.Open(MiniGameId::Bento);
  logs.Clear();
  w.loader->LoadMiniGameOverride(MiniGameId::None);
  EXPECT_TRUE(logs.Contains("no game (None)"));
  // A load takes several frames to show, so a few pass before checking that Bento is still in
  // place.
  w.Tick(5);
  EXPECT_EQ(w.loader->currentGameScene, MiniGameId::Bento);
  EXPECT_EQ(w.ActiveScene(), "GameA");
  EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace shell_test
