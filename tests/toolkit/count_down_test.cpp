// The countdown text with a fake local clock: completion timing, the text for each largest unit,
// restarting a duration, counting while active only, and the editor's carries.

#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "toolkit/count_down_time.h"
#include "toolkit/date_time.h"
#include "toolkit/localize_params.h"

namespace {

using engine::Engine;
using engine::GameObject;
using QuorTools::DateTime;
namespace ui = engine::ui;
using Max = CountDownTime::TimeMaxType;
using Type = CountDownTime::CountDownTimeType;

constexpr float kFrame = 1.0f / 60.0f;

class CountDownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    now = *DateTime::FromParts(2024, 5, 1, 12, 0, 0, QuorTools::DateTimeKind::Local);
    CountDownTime::SetClock([this] { return now; });
    GameObject* canvas = ui::CreateCanvas(e, "Canvas");
    widget = e.CreateObject("Countdown", canvas)->AddComponent<CountDownTime>();
    text = ui::CreateText(*canvas, "Time", "", ui::Place::Center({400, 100}));
    widget->txtTime = text;
    widget->onComplete.AddListener([this] { ++completed; });
    Frame();
  }
  void TearDown() override { CountDownTime::SetClock(nullptr); }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(kFrame);
  }

  Engine e;
  DateTime now;
  CountDownTime* widget = nullptr;
  ui::Text* text = nullptr;
  int completed = 0;
};

TEST_F(CountDownTest, EqualTargetDoesNotCompleteTheNextFrameDoes) {
  engine::LogCapture log;
  widget->typeTimeMax = Max::Second;
  widget->textTimeFormat = "{0}";
  widget->SetTimeLimited(now);
  widget->_Init();
  Frame();  // the first check: target == now
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(text->text, "0");
  EXPECT_TRUE(widget->gameObject().activeSelf());

  now = now.AddSeconds(kFrame);
  Frame();
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(log.Contains("Complete"));
  EXPECT_FALSE(widget->gameObject().activeSelf());
  EXPECT_FALSE(text->gameObject().activeSelf());
  Frame(10);
  EXPECT_EQ(completed, 1);
}

TEST_F(CountDownTest, PastOrUnsetTargetCompletesAtTheFirstCheckShowingNothing) {
  for (bool unset : {false, true}) {
    SCOPED_TRACE(unset ? "unset" : "past");
    completed = 0;
    text->text.clear();
    text->gameObject().SetActive(true);
    widget->typeTimeMax = Max::Day;
    if (unset) {
      widget->timeLimited = {};
    } else {
      widget->SetTimeLimited(now.AddSeconds(-30.0));
    }
    widget->_Init();
    EXPECT_TRUE(widget->gameObject().activeSelf());  // _Init switches it on
    EXPECT_EQ(completed, 0);
    Frame();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(text->text, "");
    EXPECT_FALSE(widget->gameObject().activeSelf());
  }
}

// 1 day 3 h 20 min 7 s left.
TEST_F(CountDownTest, TextForEachLargestUnit) {
  struct Case {
    Max max;
    const char* format;
    const char* want;
  };
  const Case cases[] = {
      {Max::Second, "{0}", "7"},
      {Max::Minute, "{0}:{1}", "20:7"},
      {Max::Hour, "{0}h {1}m {2}s", "3h 20m 7s"},
      {Max::Day, "{0}D {1}H", "1D 3H"},  // the default format: minutes and seconds unused
      {Max::Day, "{0}/{1}/{2}/{3}", "1/3/20/7"},
      {Max::None, "{0}", ""},
      {Max::Minute, "{0}:{1}:{2}", "20:7:{2}"},  // asks for more than the unit supplies
      {Max::Minute, "{0:00}:{1:00}", "20:07"},
      {Max::Hour, "{0:D2}h{1,3}m {2:00}s", "03h 20m 07s"},
      {Max::Day, "{0}D {1:00}H {{{3}}}", "1D 03H {7}"},
  };
  widget->SetTimeLimited(now.AddSeconds(86400.0 + 3 * 3600.0 + 20 * 60.0 + 7.0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    text->gameObject().SetActive(false);
    widget->typeTimeMax = c.max;
    widget->textTimeFormat = c.format;
    widget->SetTextTime();
    EXPECT_EQ(text->text, c.want);
    EXPECT_TRUE(text->gameObject().activeSelf());  // switched on even with nothing to show
  }

  // Above the largest unit nothing shows: 2 h 5 min 7 s as minutes and seconds.
  widget->SetTimeLimited(now.AddSeconds(2 * 3600.0 + 5 * 60.0 + 7.0));
  widget->typeTimeMax = Max::Minute;
  widget->textTimeFormat = "{0}:{1}";
  widget->SetTextTime();
  EXPECT_EQ(text->text, "5:7");

  // Through a localised text: its first parameter takes the time.
  GameObject* holder = e.CreateObject("FreeIn");
  auto* freeIn = ui::CreateText(*holder, "Text", "", ui::Place::Center({400, 100}));
  auto* params = freeIn->gameObject().AddComponent<QuorTools::LocalizationParamsManager>();
  params->term = "Free in {TIME}";
  params->parameters = {{"TIME", ""}, {"OTHER", "x"}};
  freeIn->gameObject().SetActive(false);
  widget->paramsManager = params;
  widget->SetTextTime();
  EXPECT_TRUE(freeIn->gameObject().activeSelf());
  EXPECT_EQ(params->parameters[0].value, "5:7");
  EXPECT_EQ(freeIn->text, "Free in 5:7");
}

TEST_F(CountDownTest, DurationRestartsFromNowAndCountsOnlyWhileActive) {
  widget->typeCountDown = Type::TimeStacking;
  widget->timeStacking.Minute = 1;
  widget->timeStacking.Second = 30;
  widget->typeTimeMax = Max::Minute;
  widget->textTimeFormat = "{0}:{1}";
  widget->_Init();
  EXPECT_EQ(widget->TimeTarget(), now.AddSeconds(90.0));
  Frame();
  EXPECT_EQ(text->text, "1:30");

  now = now.AddSeconds(60.0);
  widget->_Init();  // the full duration again, from now
  EXPECT_EQ(widget->TimeTarget(), now.AddSeconds(90.0));
  now = now.AddSeconds(45.5);
  Frame();
  EXPECT_EQ(text->text, "0:44");

  // Switched off while counting: the count stops and does not complete by itself.
  widget->gameObject().SetActive(false);
  now = now.AddSeconds(100.0);
  Frame(3);
  widget->gameObject().SetActive(true);
  Frame(3);
  EXPECT_EQ(completed, 0);
  widget->_Init();  // starts over: a fresh 90 s
  now = now.AddSeconds(91.0);
  Frame(2);
  EXPECT_EQ(completed, 1);  // one countdown running, one completion

  // With onEnable, becoming active starts the count. Now is at half a second and the target
  // keeps whole seconds: 79.5 s are left after 10 s.
  widget->onEnable = true;
  widget->gameObject().SetActive(true);
  now = now.AddSeconds(10.0);
  Frame();
  EXPECT_EQ(text->text, "1:19");
  EXPECT_TRUE(text->gameObject().activeSelf());
}

TEST_F(CountDownTest, EditorCarriesUpToTheLargestUnit) {
  struct Case {
    bool isEdit;
    Type type;
    Max max;
    CountDownTime::TimeStacking in;
    Type wantType;
    CountDownTime::TimeStacking want;
  };
  using S = CountDownTime::TimeStacking;
  const Case cases[] = {
      {false, Type::TimeStacking, Max::Day, S{false, false, false, false, 0, 0, 0, 90}, Type::Auto,
       S{false, false, false, false, 0, 0, 0, 90}},
      {true, Type::TimeStacking, Max::Day, S{false, false, false, false, 0, 23, 59, 125}, Type::TimeStacking,
       S{true, true, true, true, 1, 0, 1, 5}},
      {true, Type::TimeStacking, Max::Hour, S{false, false, false, false, 0, 30, 0, 3600}, Type::TimeStacking,
       S{false, true, true, true, 0, 31, 0, 0}},
      {true, Type::TimeStacking, Max::Second, S{false, false, false, false, 0, 0, 0, 75}, Type::TimeStacking,
       S{false, false, false, true, 0, 0, 0, 75}},
      {true, Type::TimeLimited, Max::Day, S{true, true, true, true, 0, 0, 0, 75}, Type::TimeLimited,
       S{false, false, false, false, 0, 0, 0, 75}},
  };
  for (const Case& c : cases) {
    widget->isEdit = c.isEdit;
    widget->typeCountDown = c.type;
    widget->typeTimeMax = c.max;
    widget->timeStacking = c.in;
    widget->OnValidate();
    const S& got = widget->timeStacking;
    EXPECT_EQ(widget->typeCountDown, c.wantType);
    EXPECT_EQ(std::tie(got.isShowDay, got.isShowHour, got.isShowMinute, got.isShowSecond, got.Day, got.Hour,
                       got.Minute, got.Second),
              std::tie(c.want.isShowDay, c.want.isShowHour, c.want.isShowMinute, c.want.isShowSecond, c.want.Day,
                       c.want.Hour, c.want.Minute, c.want.Second));
  }
}

}  // namespace
