/*
 * Checks how a sequence lays out tweens, nested sequences, intervals and callbacks on one timeline
 * and then drives them. A test builds a sequence from small float tweens, advances its own engine
 * in fixed frames, and compares values or a log of named events stamped with engine time. The
 * tweens write through references to locals of the test, so those locals must outlive every frame
 * that still runs the tween. Google Test makes a new fixture for each test, so time and log start
 * afresh.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace {

using engine::Ease;
using engine::Engine;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;

// A power of two, so summed frames carry no rounding error and event times can be compared with ==
// instead of a tolerance.
constexpr float kDt = 0.125f;
using Events = std::vector<std::pair<std::string, double>>;

class SequenceTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Tick(kDt);
  }
  double Now() const { return e.time().time; }
  Tween FloatTo(float& v, float end, float duration) {
    // Getter and setter hold v by reference, so v must stay alive for as long as frames run the
    // tween.
    return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
  }
  // A tween that logs "name+" when it starts and "name-" when it completes.
  Tween Tracked(const std::string& name, float& v, float duration) {
    return FloatTo(v, 1.0f, duration)
        .OnStart([this, name] { events.emplace_back(name + "+", Now()); })
        .OnComplete([this, name] { events.emplace_back(name + "-", Now()); });
  }
  std::function<void()> Mark(const std::string& name) {
    return [this, name] { events.emplace_back(name, Now()); };
  }
  Engine e;
  Events events;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackTiming) {
  float a = 0, b = 0, c = 0, d = 0;
  int bSets = 0;
  Tween tb = Tweens::To([&] { return b; },
                        [&](float v) {
                          b = v;
                          ++bSets;
                        },
                        1.0f, 0.25f)
                 .SetEase(Ease::Linear)
                 .OnStart(Mark("b+"))
                 .OnComplete(Mark("b-"));
  Sequence s = Tweens::Sequence();
  // Append places a child at the current end, Join at the start of the child appended last, Insert
  // at an absolute time. So c joins b at 0.5 and, being longer, moves the end to 1.0, from where
  // the interval runs to 1.25.
  s.Append(Tracked("a", a, 0.5f))          // [0, 0.5]
      .Append(tb)                           // [0.5, 0.75]
      .Join(Tracked("c", c, 0.5f))          // [0.5, 1.0]
      .Insert(0.25f, Tracked("d", d, 0.25f))  // [0.25, 0.5]
      .AppendInterval(0.25f)                // to 1.25
      .AppendCallback(Mark("end"))
      .InsertCallback(0.125f, Mark("early"))
      .OnComplete(Mark("seq-"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  Frames(3);
  EXPECT_EQ(bSets, 0) << "a tween waiting on the timeline leaves its value alone";
  Frames(2);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_FLOAT_EQ(c, 0.25f);
  Frames(5);
  // Order within a frame counts too. At 0.5 the children that end there log first, then b and c
  // start. The callback at the very end runs before the sequence's own completion.
  const Events expected = {{"a+", 0.125}, {"early", 0.125}, {"d+", 0.25}, {"a-", 0.5},  {"d-", 0.5},   {"b+", 0.5},
                           {"c+", 0.5},   {"b-", 0.75},     {"c-", 1.0},  {"end", 1.25}, {"seq-", 1.25}};
  EXPECT_EQ(events, expected);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(tb.IsActive()) << "children die with their sequence";
}

TEST_F(SequenceTest, PrependIntervalNestedSequenceAndChildDelay) {
  float r = 0, p = 0, q = 0, w = 0;
  Sequence inner = Tweens::Sequence();
  inner.Append(Tracked("p", p, 0.25f)).Append(Tracked("q", q, 0.25f));
  Sequence outer = Tweens::Sequence();
  // Before the prepend, r takes [0, 0.25] and inner [0.25, 0.75]; w joins at 0.25 and its delay
  // leaves it [0.375, 0.5]. The prepended interval then shifts all three by 0.25, so w starts at
  // 0.625.
  outer.Append(Tracked("r", r, 0.25f))
      .Append(inner)
      .Join(Tracked("w", w, 0.125f).SetDelay(0.125f))
      .PrependInterval(0.25f)
      .OnComplete(Mark("outer-"));
  EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
  Frames(10);
  const Events expected = {{"r+", 0.25}, {"r-", 0.5},  {"p+", 0.5},  {"w+", 0.625},   {"p-", 0.75},
                           {"q+", 0.75}, {"w-", 0.75}, {"q-", 1.0},  {"outer-", 1.0}};
  EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, ChildrenReadTheirStartValuesWhenTheyStart) {
  float x = 0.0f;
  Sequence s = Tweens::Sequence();
  // Both tweens exist before x moves. At 0.75 s the second is half way: from 5 that gives 7.5,
  // while a start value of 0 read at build time would give 5.
  s.Append(FloatTo(x, 5.0f, 0.5f)).Append(FloatTo(x, 10.0f, 0.5f));
  Frames(6);
  EXPECT_FLOAT_EQ(x, 7.5f);
}

struct SequenceLoopCase {
  const char* name;
  LoopType type;
  std::vector<float> values;
  int callbacks;
};

TEST_F(SequenceTest, Loops) {
  // Two loops of: x 0 -> 1 over 0.5 s, with a callback at 0.25 s.
  const SequenceLoopCase cases[] = {
      {"restart", LoopType::Restart, {.25f, .5f, .75f, 0, .25f, .5f, .75f, 1}, 2},
      {"yoyo", LoopType::Yoyo, {.25f, .5f, .75f, 1, .75f, .5f, .25f, 0}, 2},
      {"incremental counts as restart", LoopType::Incremental, {.25f, .5f, .75f, 0, .25f, .5f, .75f, 1}, 2},
  };
  for (const SequenceLoopCase& c : cases) {
    float x = 0.0f;
    int callbacks = 0, steps = 0, completes = 0;
    Sequence s = Tweens::Sequence();
    s.Append(FloatTo(x, 1.0f, 0.5f))
        .InsertCallback(0.25f, [&] { ++callbacks; })
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
      Frames(1);
      seen.push_back(x);
    }
    // Quarters are exact in binary, so == works. On the fourth frame a restart already shows the
    // next loop's start, 0, and only the last frame shows the end value, 1; a yoyo shows 1 on the
    // fourth frame and ends at 0.
    EXPECT_EQ(seen, c.values) << c.name;
    EXPECT_EQ(callbacks, c.callbacks) << c.name;
    EXPECT_EQ(steps, 2) << c.name;
    EXPECT_EQ(completes, 1) << c.name;
    EXPECT_FALSE(s.IsActive()) << c.name;
  }
}

TEST_F(SequenceTest, AnEasedSequenceEasesItsTimeline) {
  float x = 0.0f;
  int calls = 0;
  Sequence s = Tweens::Sequence();
  // The ease bends the sequence's clock, not the child's: InQuad turns 0.5 into 0.5 * 0.5 = 0.25,
  // so the linear child stands at 0.25 and the callback placed there has just been reached.
  s.Append(FloatTo(x, 1.0f, 1.0f)).InsertCallback(0.25f, [&] { ++calls; }).SetEase(Ease::InQuad);
  Frames(4);
  EXPECT_FLOAT_EQ(x, 0.25f) << "half the time, a quarter of the timeline";
  EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, EndlessSequenceKeepsLooping) {
  float x = 0.0f;
  int steps = 0;
  Sequence s = Tweens::Sequence();
  s.Append(FloatTo(x, 1.0f, 0.25f)).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  Frames(9);
  EXPECT_EQ(steps, 4);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTest, TheSequenceOwnsItsTweens) {
  engine::GameObject* go = e.CreateObject("go");
  float x = 0.0f, y = 0.0f;
  Tween child = FloatTo(x, 1.0f, 1.0f).SetTarget(go);
  FloatTo(y, 1.0f, 1.0f);
  Sequence s = Tweens::Sequence();
  // Appending takes the child out of the independent tweens: the manager no longer counts it and
  // by-target calls pass it over, though its own handle still reports its state.
  s.Append(child);
  EXPECT_EQ(Tweens::Manager().ActiveCount(), 2u) << "the sequence and the free tween";
  EXPECT_FALSE(Tweens::IsTweening(go)) << "by-target calls see independent tweens only";
  EXPECT_EQ(Tweens::Kill(go), 0);
  child.Pause();  // no effect: the sequence drives it
  Frames(2);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_TRUE(child.IsPlaying());
  s.Pause();
  EXPECT_FALSE(child.IsPlaying());
  s.Kill();
  EXPECT_FALSE(child.IsActive());
  s.Play();
  Frames(2);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(SequenceTest, AChildWhoseTargetIsDestroyedIsDroppedAndTheRestPlays) {
  engine::GameObject* go = e.CreateObject("go");
  float x = 0.0f, y = 0.0f;
  int xSets = 0;
  Tween gone = Tweens::To([&] { return x; },
                          [&](float v) {
                            x = v;
                            ++xSets;
                          },
                          1.0f, 0.5f)
                   .SetEase(Ease::Linear)
                   .SetTarget(go);
  Sequence s = Tweens::Sequence();
  s.Append(gone).Append(FloatTo(y, 1.0f, 0.5f)).OnComplete(Mark("done"));
  Frames(2);
  engine::Destroy(go);
  Frames(6);
  // Two frames ran before the destroy and none may touch x after it. The dropped child's time is
  // not closed up, so y still runs from 0.5 to 1.0 and the sequence completes at 1.0.
  EXPECT_EQ(xSets, 2);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FALSE(gone.IsActive());
  EXPECT_FLOAT_EQ(y, 1.0f);
  EXPECT_EQ(events, (Events{{"done", 1.0}}));
}

TEST_F(SequenceTest, CompleteRunsEverythingInOrderAndRestartGoesBack) {
  float x = 0.0f;
  Sequence s = Tweens::Sequence();
  s.AppendCallback(Mark("first"))
      .Append(Tracked("x", x, 0.5f))
      .AppendCallback(Mark("last"))
      .SetAutoKill(false);
  Frames(2);
  // Complete runs what is left at once, without a frame, so "x-" and "last" carry the current
  // time, 0.25. Auto kill is off because Restart below needs the sequence to survive its
  // completion.
  s.Complete();
  EXPECT_FLOAT_EQ(x, 1.0f);
  const Events expected = {{"first", 0.125}, {"x+", 0.125}, {"x-", 0.25}, {"last", 0.25}};
  EXPECT_EQ(events, expected);
  s.Restart();
  EXPECT_FLOAT_EQ(x, 0.0f);
  events.clear();
  Frames(1);
  EXPECT_EQ(events, (Events{{"first", 0.375}, {"x+", 0.375}}));
  EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(SequenceTest, RefusesStartedTweensAndStartedSequences) {
  engine::LogCapture log;
  float x = 0.0f, y = 0.0f;
  Tween running = FloatTo(x, 1.0f, 1.0f);
  Sequence s = Tweens::Sequence();
  s.Append(FloatTo(y, 1.0f, 0.25f));
  Frames(1);
  // Here both sides have started; below, other is new and only the tween has started. Both calls
  // are refused with a log entry, and running goes on by itself.
  s.Append(running);
  Sequence other = Tweens::Sequence();
  other.Append(running);
  EXPECT_EQ(log.Count("Tween:"), 2u);
  Frames(1);
  EXPECT_FLOAT_EQ(x, 0.25f) << "still independent";
  EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
  Sequence self = Tweens::Sequence();
  self.Append(self);
  EXPECT_EQ(log.Count("Tween:"), 3u);
}

}  // namespace
