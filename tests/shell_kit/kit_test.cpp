// The driver base (one ending per round, the pause from the settings popup, the timer's game
// over), the countdown timer and the step popup's hand hint.

#include "shell/kit/minigame_kit.h"
#include "tests/shell_kit/kit_fixture.h"

#include "engine/ui/factory.h"
#include "shell/home/sound_bank.h"
#include "toolkit/event_dispatcher.h"

namespace {

using namespace Tranquo::MiniGame;
using engine::GameObject;
using QuorTools::EventName;

// Counts the hooks and can replace the game over, as a game's driver does.
class Driver : public BaseMinigameController {
 public:
  // Holds the hooks in the order they ran, so comparing the whole list also catches a hook that
  // runs twice or too early.
  std::vector<std::string> hooks;
  int ownGameOvers = 0;
  bool replaceGameOver = false;

  // Counts first, so a call that the base goes on to refuse is counted too. With replaceGameOver
  // set the base never runs and IsGameOver stays false, which the zero timer test relies on.
  void TriggerGameOver() override {
    ++ownGameOvers;
    if (!replaceGameOver) BaseMinigameController::TriggerGameOver();
  }
  void OnGameOverBeforeAdStart() override { hooks.push_back("over-before"); }
  void OnGameOverAdComplete() override { hooks.push_back("over-done"); }
  void OnNextLevelBeforeAdStart() override { hooks.push_back("next-before"); }
  void OnNextLevelAdComplete() override { hooks.push_back("next-done"); }
};

class ControllerTest : public kit_test::KitTest {
 protected:
  Driver* MakeDriver(bool withTimer) {
    GameObject* g = e.CreateObject("Driver");
    // Kept inactive while the sounds and the timer are assigned, so the driver comes alive with
    // its fields already filled in.
    g->SetActive(false);
    auto* driver = g->AddComponent<Driver>();
    driver->winSound = e.GetModule<Tranquo::SoundBank>().UIClick();
    // Both endings share one clip, since the tests count how many sounds were played and not
    // which.
    driver->loseSound = e.GetModule<Tranquo::SoundBank>().UIClick();
    if (withTimer) {
      timer = g->AddComponent<CountdownTimer>();
      driver->isUseTimer = true;
      driver->countdownTimer = timer;
    }
    g->SetActive(true);
    Frame();
    return driver;
  }
  // Stays null unless MakeDriver was asked for a timer.
  CountdownTimer* timer = nullptr;
};

TEST_F(ControllerTest, EachRoundEndsOnceWhicheverEndingComesFirst) {
  enum class Call { Over, Next };
  struct Case {
    const char* name;
    std::vector<Call> calls;
    std::vector<std::string> hooks;     // after the waits and the completed interstitials
    std::vector<std::string> inters;    // placements asked for
    bool levelCompleted;
  };
  // Two endings are called back to back in each row, and the first one decides everything. For
  // Over then Next the hooks, the placement and the completed flag are those of a lost round, and
  // the second call leaves nothing behind.
  const Case cases[] = {
      {"game over twice", {Call::Over, Call::Over}, {"over-before", "over-done"}, {"Inter_GameOver"}, false},
      {"next level after game over", {Call::Over, Call::Next}, {"over-before", "over-done"}, {"Inter_GameOver"}, false},
      {"game over after next level", {Call::Next, Call::Over}, {"next-before", "next-done"}, {"Inter_NextLevel"}, true},
      {"next level twice", {Call::Next, Call::Next}, {"next-before", "next-done"}, {"Inter_NextLevel"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The facade lives through all four rows, so its list must be emptied for each.
    facade.inters.clear();
    Driver* driver = MakeDriver(false);
    // playCount is a running total, so the row looks at the difference.
    const int soundsBefore = audio.playCount();
    for (Call call : c.calls) {
      if (call == Call::Over) {
        driver->TriggerGameOver();
      } else {
        driver->TriggerNextLevel();
      }
    }
    // One sound for two calls: the refused ending is silent as well.
    EXPECT_EQ(audio.playCount() - soundsBefore, 1);
    EXPECT_TRUE(facade.inters.empty());  // only after the wait
    // Long enough to outlast the wait between the ending and its interstitial.
    Seconds(1.3f);
    std::vector<std::string> where;
    for (auto& inter : facade.inters) {
      where.push_back(inter.where);
      EXPECT_EQ(inter.delay, 0.0f);
      EXPECT_EQ(inter.continuePopup, inter.where == "Inter_NextLevel");
      // The fake facade only stores the callback, so the hook that follows the ad runs here and
      // not before.
      inter.done();
    }
    EXPECT_EQ(where, c.inters);
    EXPECT_EQ(driver->hooks, c.hooks);
    // True after a won round too. IsLevelCompleted is what tells a win from a loss.
    EXPECT_TRUE(driver->IsGameOver());
    EXPECT_EQ(driver->IsLevelCompleted(), c.levelCompleted);
    engine::Destroy(&driver->gameObject());
    Frame();
  }
}

TEST_F(ControllerTest, ASecondGameOverOnlyWritesItsFirstLine) {
  Driver* driver = MakeDriver(false);
  driver->TriggerGameOver();
  // The first line is written before the check for an earlier ending and shows the flag as it
  // stood on entry: False here, True on the second call, which then stops. TakeLines empties the
  // capture, so each comparison sees the lines of one call.
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"<color=green>TriggerGameOver False</color>",
                                                   "<color=green>[DA]</color> Show ads soon"}));
  driver->TriggerGameOver();
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"<color=green>TriggerGameOver True</color>"});
  driver->TriggerNextLevel();
  // The second value is True because the round is already over; a fresh controller writes False
  // for it, as the next test shows.
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"<color=green>Ping False - True</color>"});
}

TEST_F(ControllerTest, TheBaseHooksOnlyWriteTheirLines) {
  GameObject* g = e.CreateObject("Plain");
  auto* plain = g->AddComponent<BaseMinigameController>();
  Frame();
  // Throws away whatever was logged while the object started.
  TakeLines();
  plain->TriggerNextLevel();
  Seconds(1.3f);
  ASSERT_EQ(facade.inters.size(), 1u);
  facade.inters[0].done();
  const std::vector<std::string> got = TakeLines();
  // The first two lines come from the ending itself, the last two from the base's own hooks, one
  // on each side of the ad.
  const std::vector<std::string> want = {"<color=green>Ping False - False</color>", "<color=green>Ping</color>",
                                         "Next Level Ad is about to start. Implement custom logic in the child class.",
                                         "Next Level Ad finished. Implement custom logic in the child class."};
  EXPECT_EQ(got, want);
}

TEST_F(ControllerTest, TheSettingsPopupStopsAndResumesTheTimer) {
  Driver* driver = MakeDriver(true);
  int paused = 0, resumed = 0;
  timer->OnPaused.Add([&] { ++paused; });
  timer->OnResumed.Add([&] { ++resumed; });
  timer->StartTimer(5.0f);
  Seconds(1.0f);
  auto& bus = QuorTools::EventDispatcher::instance();
  // The notice carries a bool wrapped in std::any: true when the popup opens, false when it
  // closes.
  bus.Dispatch(EventName::OnSettingPopupOpened, std::any(true));
  EXPECT_TRUE(driver->IsPaused());
  EXPECT_FALSE(timer->isCountingDown);
  EXPECT_EQ(paused, 1);
  const float left = timer->currentTime;
  EXPECT_NEAR(left, 4.0f, 0.05f);
  Seconds(2.0f);
  // Compared exactly, because a stopped timer must not lose even one frame's worth of time.
  EXPECT_EQ(timer->currentTime, left);
  bus.Dispatch(EventName::OnSettingPopupOpened, std::any(false));
  EXPECT_FALSE(driver->IsPaused());
  EXPECT_TRUE(timer->isCountingDown);
  EXPECT_EQ(resumed, 1);
  // Resuming clears the recorded pause, so a second resume would find nothing to continue from.
  EXPECT_EQ(timer->pausedTime, 0.0f);
  Seconds(left + 0.1f);
  // The timer's end arrives through the virtual TriggerGameOver, so the subclass counts it before
  // the base handles it.
  EXPECT_EQ(driver->ownGameOvers, 1);
  EXPECT_TRUE(driver->IsGameOver());
  // Once the driver is off, the notice no longer reaches it.
  driver->SetEnabled(false);
  bus.Dispatch(EventName::OnSettingPopupOpened, std::any(true));
  EXPECT_FALSE(driver->IsPaused());
}

TEST_F(ControllerTest, ATimerOfZeroEndsInTheSameCallThroughTheSubclassGameOver) {
  Driver* driver = MakeDriver(true);
  driver->replaceGameOver = true;
  int ticks = 0;
  timer->OnTick.Add([&](float) { ++ticks; });
  timer->StartTimer(0.0f);
  // No frame runs between StartTimer and these checks, so the finish came from inside the call,
  // without a tick before it.
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(driver->ownGameOvers, 1);
  EXPECT_FALSE(driver->IsGameOver());  // the subclass's version ran, not the base's
  EXPECT_FALSE(timer->isCountingDown);
}

TEST_F(ControllerTest, AThreeSecondTimerShowsEachWholeSecondAndFinishesOneFrameAfterZero) {
  GameObject* g = e.CreateObject("Timer", engine::ui::CreateCanvas(e, "Canvas"));
  g->AddComponent<engine::ui::RectTransform>();
  auto* t = g->AddComponent<CountdownTimer>();
  t->timerText = engine::ui::CreateText(*g, "Text", "", engine::ui::Place::Center({200, 100}));
  int finishedAt = -1, frame = 0, zeroAt = -1;
  // The callback takes frame by reference and so stamps the frame that is running when the timer
  // ends.
  t->OnFinished.Add([&] { finishedAt = frame; });
  t->StartTimer(3.0f);
  // The text is already set by StartTimer, before the first frame. The limit of 400 frames below
  // keeps the loop finite if the timer never ends.
  std::vector<std::string> shown{t->timerText->text};
  for (frame = 1; frame < 400 && finishedAt < 0; ++frame) {
    Frame();
    if (finishedAt >= 0) break;
    if (t->timerText->text != shown.back()) shown.push_back(t->timerText->text);
    if (zeroAt < 0 && t->timerText->text == "0") zeroAt = frame;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_EQ(finishedAt, zeroAt + 1);
  // Three seconds at 60 frames a second are 180 frames, with one frame allowed for rounding. The
  // shown number is rounded up: rounding down would bring the 0 about a second earlier, near frame
  // 120.
  EXPECT_NEAR(zeroAt, 180, 1);
  EXPECT_FALSE(t->isCountingDown);
}

TEST_F(ControllerTest, TimerStopsAndResumesOnlyWhenThereIsSomethingToStopOrResume) {
  GameObject* g = e.CreateObject("Timer");
  auto* t = g->AddComponent<CountdownTimer>();
  std::vector<std::string> events;
  t->OnPaused.Add([&] { events.push_back("paused"); });
  t->OnResumed.Add([&] { events.push_back("resumed"); });
  t->OnFinished.Add([&] { events.push_back("finished"); });
  t->StopTimer();   // nothing held
  t->ResumeTimer();  // no pause recorded
  EXPECT_TRUE(events.empty());
  t->StartTimer(2.0f);
  Seconds(0.5f);
  t->StartTimer(1.0f);  // restarts: the running one stops first
  EXPECT_EQ(events, std::vector<std::string>{"paused"});
  // The restart records what the first countdown had left: 2.0 minus 0.5 is 1.5.
  EXPECT_NEAR(t->pausedTime, 1.5f, 0.05f);
  EXPECT_NEAR(t->currentTime, 1.0f - 1.0f / 60.0f, 1e-4f);  // the first frame counts at once
  t->ResumeTimer();  // counting: ignored
  EXPECT_EQ(events.size(), 1u);
  Seconds(1.2f);
  EXPECT_EQ(events.back(), "finished");
  // A finished countdown stays held: a stop still records its (non-positive) time.
  t->StopTimer();
  EXPECT_EQ(events.back(), "paused");
  // With no time left there is nothing to resume, so the call below raises no event and the last
  // one stays "paused".
  EXPECT_LE(t->pausedTime, 0.0f);
  t->ResumeTimer();
  EXPECT_EQ(events.back(), "paused");
  EXPECT_FALSE(t->isCountingDown);
}

class StepTest : public kit_test::KitTest {};

TEST_F(StepTest, AStepHiddenBeforeItsHintDelayNeverShowsTheHint) {
  GameObject* canvas = engine::ui::CreateCanvas(e, "Canvas");
  GameObject* g = e.CreateObject("Step", canvas);
  g->AddComponent<engine::ui::RectTransform>();
  g->SetActive(false);
  auto* step = g->AddComponent<UIStepBase>();
  step->nextButton = engine::ui::CreateButton(*g, "Next", "Next", engine::ui::Place::Center({100, 100}));
  step->txtTutContent = engine::ui::CreateText(*g, "Tip", "Tap", engine::ui::Place::Center({100, 100}));
  GameObject* hand = e.CreateObject("Hand", g);
  // The field takes the hand's object itself, and the hint is shown by switching that object on.
  step->animator = hand;

  struct Case {
    float hideAfter;  // seconds after the hint was asked for; negative: not hidden
    bool handShown;
  };
  // The hint is due after 2.5 seconds, so 2.4 hides the step just before it would appear.
  const Case cases[] = {{-1.0f, true}, {1.0f, false}, {2.4f, false}};
  for (const Case& c : cases) {
    // One step object serves all three cases, so Show has to undo what the last Hide left: the
    // disabled text, its zero scale and a hand that may still be on.
    step->Show({}, 0.0f, false);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(step->nextButton->gameObject().activeSelf());
    EXPECT_TRUE(step->txtTutContent->enabled());
    EXPECT_EQ(step->txtTutContent->transform().localScale().x, 1.0f);
    step->DelayShowHandTUT(2.5f);
    if (c.hideAfter >= 0.0f) {
      Seconds(c.hideAfter);
      step->Hide(false);
      EXPECT_FALSE(step->txtTutContent->enabled());
      EXPECT_EQ(step->txtTutContent->transform().localScale().x, 0.0f);
      step->gameObject().SetActive(true);  // the object back on, to see whether the hint would come
      // Longer than any rest of the delay, which is 1.5 seconds for the hide at 1.0 and 0.1 for
      // the one at 2.4.
      Seconds(3.0f);
      EXPECT_FALSE(hand->activeSelf());
      step->gameObject().SetActive(false);
    } else {
      Seconds(2.6f);
      EXPECT_TRUE(hand->activeSelf());
      step->Hide(false);
    }
  }
}

}  // namespace
