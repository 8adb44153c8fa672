// The timed start-up load (cold and warm starts, the 30 and 99 per cent steps, the hand-over to
// the home state) and the play clock with the day test.

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/time.h"
#include "shell/fake_load_main_scene.h"
#include "tests/shell/world.h"

namespace shell_test {
namespace {

using Tranquo::FakeLoadMainScene;
using Tranquo::GameState;
using QuorTools::DateTime;
using QuorTools::StaticVariables;
using QuorTools::TaskID;

class StartupTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    WriteTestCatalogue(data);
    Tranquo::GameManager::SetInstalledVersionSource([] { return std::string("1.0.0"); });
  }
  TempData data;
};

struct StartupRun {
  std::vector<float> progress;  // per frame, as the bar was told
  std::optional<double> homeLoadAt;  // seconds of scaled time at which the home load began
  float homeLoadProgress = 0;
  std::optional<double> appOpenAt;
  std::optional<double> mainSceneAt;
  bool justLaunchAfter = true;
  std::size_t errors = 0;
};

StartupRun RunStartup(bool coldStart, float coldSeconds, float warmSeconds, bool aoaSwitch) {
  World w(false);
  w.frame.justLaunch = coldStart;
  w.frame.aoaAtStart = aoaSwitch;
  StartupRun run;
  engine::Engine& e = *w.engine;
  auto* startup = w.engine->Find("Systems")->AddComponent<FakeLoadMainScene>();
  startup->fakeLoadTime = coldSeconds;
  startup->fakeLoadOffAOATime = warmSeconds;
  startup->loadingScenePopup = w.popup;
  w.popup->Show();
  engine::LogCapture logs;
  // As the flow does it: inside a frame. Times below are of the bar, counted from the frame
  // whose time the first step takes off.
  w.Tick();
  const double start = e.time().time - e.time().deltaTime;
  w.frame.onAppOpen = [&] { run.appOpenAt = e.time().time - start; };
  startup->StartFakeLoad();
  auto noteHomeLoad = [&] {
    if (!run.homeLoadAt && startup->isLoadingGamplayScene) {
      run.homeLoadAt = e.time().time - start;
      run.homeLoadProgress = startup->progress();
    }
  };
  noteHomeLoad();
  for (int frame = 0; frame < 60 * 12 && !run.mainSceneAt; ++frame) {
    w.Tick();
    noteHomeLoad();
    if (w.flow->State() == GameState::MainScene) run.mainSceneAt = e.time().time - start;
  }
  run.progress = w.popup->progress;
  run.justLaunchAfter = w.frame.justLaunch;
  run.errors = logs.CountAtLeast(engine::LogLevel::Error);
  EXPECT_EQ(w.ActiveScene(), "MainHomeScene");
  EXPECT_FALSE(w.popup->shown);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  return run;
}

TEST_F(StartupTest, ColdAndWarmStarts) {
  constexpr double kFrame = 1.0 / 60.0;
  struct Case {
    const char* name;
    bool cold;
    bool aoaSwitch;
    double firstProgress;     // the bar on the first frame
    double homeLoadAt;        // when the home load starts (s)
    bool appOpen;             // an app-open ad is asked for
    double appOpenAt;
    double mainSceneAfter;    // the home state comes soon after the bar is full
  };
  const Case cases[] = {
      {"cold, ad switch on", true, true, 1.0 / 300.0, 1.5, true, 4.95, 5.0},
      {"cold, ad switch off", true, false, 1.0 / 300.0, 1.5, false, 0, 5.0},
      {"warm", false, true, 1.0 - (2.0 - kFrame) / 5.0, kFrame, false, 0, 2.0 + kFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartupRun run = RunStartup(c.cold, 5.0f, 2.0f, c.aoaSwitch);
    ASSERT_FALSE(run.progress.empty());
    EXPECT_NEAR(run.progress.front(), c.firstProgress, 1e-4);
    for (std::size_t i = 1; i < run.progress.size(); ++i) EXPECT_GT(run.progress[i], run.progress[i - 1]);
    EXPECT_GE(run.progress.back(), 1.0f);
    ASSERT_TRUE(run.homeLoadAt);
    EXPECT_NEAR(*run.homeLoadAt, c.homeLoadAt, kFrame + 1e-6);
    EXPECT_GE(run.homeLoadProgress, 0.3f);
    EXPECT_EQ(run.appOpenAt.has_value(), c.appOpen);
    if (c.appOpen) {
      EXPECT_NEAR(*run.appOpenAt, c.appOpenAt, kFrame + 1e-6);
    }
    EXPECT_FALSE(run.justLaunchAfter);  // a later start is never cold again
    ASSERT_TRUE(run.mainSceneAt);
    // The frame after the bar is full lets the held scene in.
    EXPECT_GE(*run.mainSceneAt, c.mainSceneAfter);
    EXPECT_LE(*run.mainSceneAt, c.mainSceneAfter + 3 * kFrame);
    EXPECT_EQ(run.errors, 0u);
  }
}

TEST_F(StartupTest, ZeroDurationFillsTheBarAtOnce) {
  engine::LogCapture logs;
  StartupRun run = RunStartup(true, 0.0f, 0.0f, false);
  ASSERT_FALSE(run.progress.empty());
  EXPECT_FLOAT_EQ(run.progress.front(), 1.0f);
  ASSERT_TRUE(run.homeLoadAt);
  EXPECT_TRUE(run.mainSceneAt);
  EXPECT_TRUE(logs.Contains("the bar is filled at once"));
}

// Work queued for the bar's frames runs one step a frame, in order, only while the bar fills:
// nothing is taken before the bar starts, a step that is not ready is asked again, and what is
// left when the bar is full never runs (it would land on the home's first frame).
TEST_F(StartupTest, WarmUpStepsRunOneAFrameWhileTheBarFills) {
  World w(false);
  w.frame.justLaunch = true;
  auto* startup = w.engine->Find("Systems")->AddComponent<FakeLoadMainScene>();
  startup->fakeLoadTime = 0.5f;  // 30 frames
  startup->loadingScenePopup = w.popup;
  std::vector<std::pair<char, int>> ran;  // step, frame
  int frame = 0;
  startup->AddWarmUp([&] {
    ran.emplace_back('x', frame);
    return true;
  });
  EXPECT_EQ(startup->pendingWarmUps(), 0u);  // the bar has not started: not taken
  w.Tick();
  startup->StartFakeLoad();
  int waits = 2;
  startup->AddWarmUp([&] {
    ran.emplace_back('a', frame);
    return true;
  });
  startup->AddWarmUp([&] {
    ran.emplace_back('b', frame);
    return --waits < 0;  // not ready on its first two frames
  });
  startup->AddWarmUp([&] {
    ran.emplace_back('c', frame);
    return true;
  });
  for (int i = 0; i < 60 && w.flow->State() != GameState::MainScene; ++i) {
    ++frame;
    if (frame == 10) {
      for (int k = 0; k < 100; ++k) {
        startup->AddWarmUp([&] {
          ran.emplace_back('z', frame);
          return true;
        });
      }
    }
    w.Tick();
  }
  ASSERT_EQ(w.flow->State(), GameState::MainScene);
  const int last = frame;
  w.Tick(10);
  ASSERT_GE(ran.size(), 6u);
  const std::vector<char> first{ran[0].first, ran[1].first, ran[2].first, ran[3].first, ran[4].first};
  EXPECT_EQ(first, (std::vector<char>{'a', 'b', 'b', 'b', 'c'}));
  for (std::size_t i = 1; i < ran.size(); ++i) EXPECT_GT(ran[i].second, ran[i - 1].second);  // one a frame
  EXPECT_LT(ran.size(), 5u + 100u);   // the bar ended with steps left over
  for (const auto& [step, at] : ran) {
    EXPECT_NE(step, 'x');
    EXPECT_LT(at, last);  // none on the frame the home comes in, or after
  }
  EXPECT_EQ(startup->pendingWarmUps(), 0u);
}

// ---------------------------------------------------------------- the clock and the day test

class ClockTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Tranquo::TimeManager::SetClock([this] { return now; });
  }
  static DateTime At(int y, int mo, int d, int h, int mi) { return *DateTime::FromParts(y, mo, d, h, mi, 0); }
  static void SeedTasks() {
    for (TaskID t : {TaskID::PlayTictactoeCpu, TaskID::OpenXBoxes, TaskID::PassBoltPuzzle, TaskID::Play10Minutes,
                     TaskID::ScoreHelicopter, TaskID::CompleteAllDailyTask, TaskID::OpenTotalBoxes}) {
      StaticVariables::SetTaskBlindBoxProgress(t, 3, 0);
    }
  }
  static std::size_t DailyRecords() {
    std::size_t n = 0;
    for (const auto& r : StaticVariables::UserData().taskBlindBoxProgressList) n += static_cast<int>(r.id) < 50;
    return n;
  }
  static bool AchievementKept() {
    for (const auto& r : StaticVariables::UserData().taskBlindBoxProgressList) {
      if (r.id == TaskID::OpenTotalBoxes) return r.progress >= 3;
    }
    return false;
  }
  DateTime now = At(2024, 3, 10, 23, 58);
};

TEST_F(ClockTest, FirstStartCountsAsANewDayAndSavesNow) {
  World w(false);
  w.Tick();  // the clock's start
  EXPECT_EQ(StaticVariables::LastOnlineTime().ToInvariantString(), "03/10/2024 23:58:00");
}

TEST_F(ClockTest, DayTestOnEveryPauseAndFocusChange) {
  World w(false);
  w.Tick();
  SeedTasks();
  struct Step {
    const char* what;
    DateTime at;
    std::function<void(Tranquo::TimeManager&)> event;
    std::size_t dailyLeft;
  };
  const std::vector<Step> steps{
      {"pause the same day", At(2024, 3, 10, 23, 59), [](auto& t) { t.OnApplicationPause(true); }, 6},
      {"resume after midnight", At(2024, 3, 11, 0, 1), [](auto& t) { t.OnApplicationPause(false); }, 0},
      {"progress made today", At(2024, 3, 11, 9, 0), [](auto&) { SeedTasks(); }, 6},
      {"focus lost the same day", At(2024, 3, 11, 21, 0), [](auto& t) { t.OnApplicationFocus(false); }, 6},
      {"focus back the next day", At(2024, 3, 12, 8, 0), [](auto& t) { t.OnApplicationFocus(true); }, 0},
      {"a new month", At(2024, 4, 12, 8, 0), [](auto& t) { SeedTasks(); t.SetIsPaused(true); }, 0},
      {"unpausing by hand runs nothing", At(2024, 4, 13, 8, 0), [](auto& t) { SeedTasks(); t.SetIsPaused(false); }, 6},
  };
  for (const Step& s : steps) {
    now = s.at;
    s.event(*w.clock);
    EXPECT_EQ(DailyRecords(), s.dailyLeft) << s.what;
    EXPECT_TRUE(AchievementKept()) << s.what;
  }
  EXPECT_EQ(StaticVariables::LastOnlineTime().ToInvariantString(), "04/12/2024 08:00:00");
  EXPECT_FALSE(w.clock->IsPaused());
}

TEST_F(ClockTest, PlayClockRunsOnScaledTime) {
  World w(false);
  w.clock->StartCounting();
  w.Tick(60);
  EXPECT_NEAR(w.clock->PlayTime(), 1.0f, 1e-3f);
  engine::Time::SetTimeScale(0.0f);  // a full-screen ad
  w.Tick(60);
  EXPECT_NEAR(w.clock->PlayTime(), 1.0f, 1e-3f);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_NEAR(w.clock->GetPlayTime(), 1.0f, 1e-3f);
  w.Tick(30);
  EXPECT_NEAR(w.clock->PlayTime(), 1.0f, 1e-3f);  // stopped by GetPlayTime
}

}  // namespace
}  // namespace shell_test
