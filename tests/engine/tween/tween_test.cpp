/*
 * Checks single tweens driven by an engine: timing, easing, delays, loops, callbacks, value types,
 * and control by handle or by target. A typical test starts a linear tween on a local variable,
 * advances whole frames and compares the value with hand-worked numbers. Getters, setters and
 * callbacks hold test locals by reference, so no frame may run a tween whose locals are gone. A
 * tween dies by completing with auto kill on, by an explicit kill, or when its target is
 * destroyed, and from then on its handles must do nothing.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"

namespace {

using engine::Ease;
using engine::Engine;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;

// Frames of 1/8 s: every time in these tests is exact in binary.
constexpr float kDt = 0.125f;

class TweenTest : public ::testing::Test {
 protected:
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) e.Tick(dt);
  }
  Tween FloatTo(float& v, float end, float duration) {
    // Linear replaces the default OutQuad, so that expected values are plain proportions of the
    // elapsed time.
    return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
  }
  Engine e;
};

TEST_F(TweenTest, FloatTweenRunsOnTimeAndDies) {
  float x = 0.0f;
  int completes = 0;
  Tween t = FloatTo(x, 10.0f, 1.0f).OnComplete([&] { ++completes; });
  EXPECT_FLOAT_EQ(x, 0.0f) << "nothing moves before the first frame";
  Frames(4);
  EXPECT_FLOAT_EQ(x, 5.0f);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
  EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
  EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.5f);
  Frames(4);
  EXPECT_FLOAT_EQ(x, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive()) << "killed once complete";
  Frames(4);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  float x = 0.0f;
  Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
  Frames(4);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75; linear would give 0.5.
  EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
  float scaled = 0.0f, unscaled = 0.0f, delayed = 0.0f;
  int scaledCalls = 0, realCalls = 0;
  FloatTo(scaled, 1.0f, 1.0f);
  FloatTo(unscaled, 1.0f, 1.0f).SetUpdate(true);
  FloatTo(delayed, 1.0f, 1.0f).SetDelay(0.25f);
  engine::DOVirtual::DelayedCall(0.25f, [&] { ++scaledCalls; });
  engine::DOVirtual::DelayedCall(0.25f, [&] { ++realCalls; }, true);
  e.time().timeScale = 0.0f;
  Frames(4);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(delayed, 0.0f) << "delays are frozen too";
  EXPECT_EQ(scaledCalls, 0);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  EXPECT_EQ(realCalls, 1);
  e.time().timeScale = 1.0f;
  // Scaled time goes on from where it was frozen. Two frames give 0.25 s, just enough to use up
  // the 0.25 s delay, so the delayed tween has not moved yet and its first step shows one frame
  // later.
  Frames(2);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_FLOAT_EQ(delayed, 0.0f);
  EXPECT_EQ(scaledCalls, 1);
  Frames(1);
  EXPECT_FLOAT_EQ(delayed, 0.125f);
  e.time().timeScale = 0.5f;
  Frames(2);
  EXPECT_FLOAT_EQ(scaled, 0.5f) << "half speed";
  EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, DelayPostponesTheStartAndTheStartValueIsReadAfterIt) {
  float x = 0.0f;
  std::vector<float> startsAt;
  FloatTo(x, 10.0f, 0.5f).SetDelay(0.25f).OnStart([&] { startsAt.push_back(static_cast<float>(e.time().time)); });
  Frames(1);
  EXPECT_TRUE(startsAt.empty());
  x = 6.0f;  // moved by someone else during the delay
  Frames(1);
  EXPECT_FLOAT_EQ(x, 6.0f);
  EXPECT_EQ(startsAt, std::vector<float>{0.25f}) << "starts when the delay is over";
  Frames(2);
  EXPECT_FLOAT_EQ(x, 8.0f) << "from 6 to 10, half way";
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  std::vector<float> values;  // after each frame
  int stepCompletes;
  int completes;
};

// With four frames to a loop, the fourth value shows how a loop boundary is reported: a restart is
// already at the next loop's 0, a yoyo stands at 1, and incremental carries on from 1. A finite
// restart shows its end value only on its very last frame.
TEST_F(TweenTest, LoopModes) {
  // A linear tween 0 -> 1 over 0.5 s (four frames), loops as given, twelve frames.
  const LoopCase cases[] = {
      {"restart x3", 3, LoopType::Restart, {.25f, .5f, .75f, 0, .25f, .5f, .75f, 0, .25f, .5f, .75f, 1}, 3, 1},
      {"yoyo x3", 3, LoopType::Yoyo, {.25f, .5f, .75f, 1, .75f, .5f, .25f, 0, .25f, .5f, .75f, 1}, 3, 1},
      {"yoyo x2 ends at the start", 2, LoopType::Yoyo, {.25f, .5f, .75f, 1, .75f, .5f, .25f, 0, 0, 0, 0, 0}, 2, 1},
      {"incremental x3", 3, LoopType::Incremental,
       {.25f, .5f, .75f, 1, 1.25f, 1.5f, 1.75f, 2, 2.25f, 2.5f, 2.75f, 3},
       3,
       1},
      {"endless restart", -1, LoopType::Restart, {.25f, .5f, .75f, 0, .25f, .5f, .75f, 0, .25f, .5f, .75f, 0}, 3, 0},
      {"endless yoyo", -1, LoopType::Yoyo, {.25f, .5f, .75f, 1, .75f, .5f, .25f, 0, .25f, .5f, .75f, 1}, 3, 0},
  };
  for (const LoopCase& c : cases) {
    float x = 0.0f;
    int steps = 0, completes = 0;
    Tween t = FloatTo(x, 1.0f, 0.5f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
      ++completes;
    });
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
      Frames(1);
      seen.push_back(x);
    }
    EXPECT_EQ(seen, c.values) << c.name;
    EXPECT_EQ(steps, c.stepCompletes) << c.name;
    EXPECT_EQ(completes, c.completes) << c.name;
    EXPECT_EQ(t.IsActive(), c.loops < 0) << c.name;
    // An endless tween would otherwise go on during the next pass and write to an x and counters
    // that no longer exist. For the finished ones this is just a call on a dead handle.
    t.Kill();
  }
}

TEST_F(TweenTest, OneLongFrameCrossesSeveralLoops) {
  float x = 0.0f;
  int steps = 0;
  Tween t = FloatTo(x, 1.0f, 0.0625f).SetLoops(4, LoopType::Incremental).OnStepComplete([&] { ++steps; });
  // 0.1875 / 0.0625 = 3, so the frame ends exactly on a loop boundary and must report three steps,
  // not one. The next frame is longer than the 0.0625 s left, and x is held at 4.
  Frames(1, 0.1875f);  // three loops in one frame
  EXPECT_EQ(steps, 3);
  EXPECT_FLOAT_EQ(x, 3.0f);
  Frames(1);
  EXPECT_EQ(steps, 4);
  EXPECT_FLOAT_EQ(x, 4.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CallbackOrder) {
  float x = 0.0f;
  std::vector<std::string> log;
  FloatTo(x, 1.0f, 0.25f)
      .SetLoops(2)
      .OnStart([&] { log.push_back("start"); })
      .OnUpdate([&] { log.push_back("update"); })
      .OnStepComplete([&] { log.push_back("step"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  Frames(6);
  // At the inner loop boundary, on the second frame, the step is reported before that frame's
  // update. On the final frame the update comes first, then step, complete and kill. The two extra
  // frames add nothing.
  const std::vector<std::string> expected = {"start",  "update", "step",     "update", "update",
                                             "update", "step",   "complete", "kill"};
  EXPECT_EQ(log, expected);
}

TEST_F(TweenTest, RelativeAndFrom) {
  float a = 2.0f, b = 10.0f, c = 10.0f;
  // Relative adds the end to the start value: 2 + 3 = 5, so half way is 3.5. From swaps the ends,
  // running b from 0 back to its present 10. From(true) takes 5 as an offset, so c starts at 10 +
  // 5 = 15 and returns to 10.
  FloatTo(a, 3.0f, 0.5f).SetRelative();
  FloatTo(b, 0.0f, 0.5f).From();
  EXPECT_FLOAT_EQ(b, 0.0f) << "From sets the given value at once";
  FloatTo(c, 5.0f, 0.5f).From(true);
  EXPECT_FLOAT_EQ(c, 15.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(a, 3.5f);
  EXPECT_FLOAT_EQ(b, 5.0f);
  EXPECT_FLOAT_EQ(c, 12.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(a, 5.0f);
  EXPECT_FLOAT_EQ(b, 10.0f);
  EXPECT_FLOAT_EQ(c, 10.0f);
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
  float x = 1.0f;
  glm::vec2 p(0.0f);
  Tween t = FloatTo(x, 5.0f, 2.0f).SetSpeedBased();  // 4 units at 2 per second
  // The distance between vectors is the length of their difference, sqrt(3 * 3 + 4 * 4) = 5. At 10
  // per second that takes 0.5 s, and both components arrive together.
  Tweens::To([&] { return p; }, [&](glm::vec2 v) { p = v; }, glm::vec2(3.0f, 4.0f), 10.0f)
      .SetEase(Ease::Linear)
      .SetSpeedBased();  // 5 units at 10 per second
  Frames(2);
  EXPECT_FLOAT_EQ(x, 1.5f);
  EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
  EXPECT_FLOAT_EQ(p.x, 1.5f);
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(p.x, 3.0f);
  Frames(12);
  EXPECT_FLOAT_EQ(x, 5.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PausePlayRestartCompleteKillByHandle) {
  float x = 0.0f;
  int completes = 0, kills = 0;
  // Auto kill is off so that the tween outlives its completion and the same handle can restart it
  // below.
  Tween t = FloatTo(x, 1.0f, 1.0f).SetAutoKill(false).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Frames(2);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Frames(2);
  EXPECT_FLOAT_EQ(x, 0.25f);
  t.Play();
  Frames(2);
  EXPECT_FLOAT_EQ(x, 0.5f);
  t.Restart();
  EXPECT_FLOAT_EQ(x, 0.0f) << "restart goes back to the start value";
  Frames(1);
  EXPECT_FLOAT_EQ(x, 0.125f);
  t.Complete();
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(t.IsActive()) << "kept: auto kill is off";
  EXPECT_FALSE(t.IsPlaying());
  t.Restart();
  Frames(8);
  EXPECT_EQ(completes, 2);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(kills, 1);
  // Every call on a dead handle is harmless.
  t.Restart().Play().SetEase(Ease::InBack).SetLoops(3);
  t.Complete();
  t.Kill();
  Frames(4);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_EQ(kills, 1);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.0f);
  Tween().Kill();
  EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, KillWithCompleteAndCompleteOfEndlessLoops) {
  float x = 0.0f, y = 0.0f;
  Tween a = FloatTo(x, 1.0f, 1.0f);
  Tween b = FloatTo(y, 1.0f, 1.0f).SetLoops(-1);
  Frames(2);
  a.Kill(true);
  EXPECT_FLOAT_EQ(x, 1.0f);
  b.Complete();
  EXPECT_FLOAT_EQ(y, 0.25f) << "endless loops cannot complete";
  EXPECT_TRUE(b.IsPlaying());
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusesItsSlot) {
  float x = 0.0f, y = 0.0f;
  Tween old = FloatTo(x, 1.0f, 1.0f);
  old.Kill();
  Frames(1);  // the slot is recycled
  Tween fresh = FloatTo(y, 1.0f, 1.0f);
  // Both handles carry the same index, so something besides the index has to tell them apart;
  // otherwise the Kill and Pause below would hit fresh.
  EXPECT_EQ(old.id().index, fresh.id().index) << "the test relies on slot reuse";
  old.Kill();
  old.Pause();
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsPlaying());
  Frames(4);
  EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(TweenTest, HandlesOfAGoneEngineDoNothing) {
  Tween t;
  {
    // A second engine lives beside the fixture's. The tween belongs to this one, so its handle
    // must go inactive when the block ends.
    Engine other;
    float x = 0.0f;
    t = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
    EXPECT_TRUE(t.IsActive());
  }
  EXPECT_FALSE(t.IsActive());
  // The x of the block is gone too, so Complete must not reach the setter that refers to it. The
  // fixture's engine must still tick afterwards.
  t.Complete();
  Frames(1);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedIsKilledWithoutRunning) {
  engine::GameObject* go = e.CreateObject("box");
  engine::GameObject* keep = e.CreateObject("keep");
  struct Probe : engine::Component {};
  Probe* probe = keep->AddComponent<Probe>();
  float x = 0.0f, y = 0.0f;
  int calls = 0;
  int sets = 0;
  Tween t = Tweens::To([&] { return x; },
                       [&](float v) {
                         x = v;
                         ++sets;
                       },
                       1.0f, 1.0f)
                .SetTarget(go)
                .OnUpdate([&] { ++calls; })
                .OnComplete([&] { ++calls; })
                .OnKill([&] { ++calls; });
  Tween onComponent = FloatTo(y, 1.0f, 1.0f).SetTarget(probe);
  Frames(2);
  EXPECT_EQ(sets, 2);
  EXPECT_EQ(calls, 2);
  // The next frame must kill both tweens before it moves them. This kill is silent: OnKill does
  // not run, unlike with an explicit Kill. A component serves as a target just as an object does.
  engine::Destroy(go);  // deferred to the end of the frame, but already requested
  engine::Destroy(probe);
  Frames(1);
  EXPECT_EQ(sets, 2) << "never run once the target is being destroyed";
  EXPECT_EQ(calls, 2) << "no update, complete or kill callback";
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(onComponent.IsActive());
  EXPECT_FLOAT_EQ(y, 0.25f);
}

TEST_F(TweenTest, ByTarget) {
  engine::GameObject* a = e.CreateObject("a");
  engine::GameObject* b = e.CreateObject("b");
  float a1 = 0, a2 = 0, b1 = 0;
  int aCompletes = 0;
  FloatTo(a1, 1.0f, 1.0f).SetTarget(a).OnComplete([&] { ++aCompletes; });
  FloatTo(a2, 1.0f, 1.0f).SetTarget(a);
  Tween tb = FloatTo(b1, 1.0f, 1.0f).SetTarget(b);
  EXPECT_TRUE(Tweens::IsTweening(a));
  EXPECT_FALSE(Tweens::IsTweening(e.CreateObject("c")));
  EXPECT_EQ(Tweens::Pause(a), 2);
  Frames(2);
  EXPECT_FLOAT_EQ(a1, 0.0f);
  EXPECT_FLOAT_EQ(b1, 0.25f);
  EXPECT_EQ(Tweens::Play(a), 2);
  Frames(2);
  EXPECT_FLOAT_EQ(a1, 0.25f);
  // Both tweens jump to their end and are killed within the call, without a frame. Only the first
  // has a completion callback, hence the single count.
  EXPECT_EQ(Tweens::Complete(a), 2);
  EXPECT_FLOAT_EQ(a1, 1.0f);
  EXPECT_FLOAT_EQ(a2, 1.0f);
  EXPECT_EQ(aCompletes, 1);
  EXPECT_FALSE(Tweens::IsTweening(a)) << "completed and killed";
  EXPECT_EQ(Tweens::Kill(b, true), 1);
  EXPECT_FLOAT_EQ(b1, 1.0f);
  EXPECT_FALSE(tb.IsActive());

  float c1 = 0, c2 = 0;
  FloatTo(c1, 1.0f, 1.0f).SetTarget(a);
  FloatTo(c2, 1.0f, 1.0f);
  // Counts drop as soon as the call returns. The frame that follows shows that neither killed
  // tween moves its value any more.
  EXPECT_EQ(Tweens::Kill(a), 1);
  EXPECT_EQ(Tweens::Manager().ActiveCount(), 1u);
  EXPECT_EQ(Tweens::KillAll(), 1);
  Frames(1);
  EXPECT_FLOAT_EQ(c1, 0.0f);
  EXPECT_FLOAT_EQ(c2, 0.0f);
  EXPECT_EQ(Tweens::Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, VectorQuaternionAndColourValues) {
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
  glm::vec4 colour(1.0f, 1.0f, 1.0f, 1.0f);
  glm::vec3 v(0.0f);
  const glm::quat end = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  Tweens::To([&] { return q; }, [&](glm::quat x) { q = x; }, end, 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(0.0f, 0.5f, 1.0f, 0.0f), 1.0f)
      .SetEase(Ease::Linear);
  Tweens::To([&] { return v; }, [&](glm::vec3 x) { v = x; }, glm::vec3(2.0f, -4.0f, 8.0f), 1.0f)
      .SetEase(Ease::Linear);
  Frames(4);
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-3f);
  EXPECT_NEAR(glm::axis(q).y, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(colour.r, 0.5f);
  EXPECT_FLOAT_EQ(colour.g, 0.75f);
  EXPECT_FLOAT_EQ(colour.a, 0.5f);
  EXPECT_FLOAT_EQ(v.y, -2.0f);
  Frames(4);
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 90.0f, 1e-3f);
}

TEST_F(TweenTest, CustomEaseFunctionAndCurve) {
  float x = 0.0f, y = 0.0f;
  FloatTo(x, 1.0f, 1.0f).SetEase([](float t) { return t * t * t; });
  // Two keys with zero slopes give 3t^2 - 2t^3, which is 0.5 at half time and 1.6875 - 0.84375 =
  // 0.84375 at 0.75.
  FloatTo(y, 1.0f, 1.0f).SetEase(engine::EaseCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}));
  Frames(4);
  EXPECT_FLOAT_EQ(x, 0.125f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(y, 0.84375f);  // smoothstep at 0.75
}

TEST_F(TweenTest, CallbacksMayKillRestartOrCreateTweens) {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  int restarts = 0;
  // The handle is declared first because the callback refers to it; it has been assigned by the
  // time a frame runs the callback.
  Tween killer;
  killer = FloatTo(x, 1.0f, 1.0f).OnUpdate([&] {
    if (x >= 0.25f) killer.Kill();
  });
  Tween again;
  again = FloatTo(y, 1.0f, 0.25f).OnComplete([&] {
    // The count goes 1, 2, 3: the first two completions restart the tween and the third lets it
    // die. A Restart from OnComplete therefore has to win over auto kill.
    if (++restarts < 3) again.Restart();
  });
  // The second tween is made during the first frame, when z is 1. If it were advanced in that same
  // frame, z would already read 0.5 at the first check.
  FloatTo(z, 1.0f, 0.125f).OnComplete([&] { FloatTo(z, 0.0f, 0.25f); });
  Frames(1);
  EXPECT_FLOAT_EQ(z, 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(z, 0.5f) << "a tween made in a callback moves from the next frame";
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FALSE(killer.IsActive());
  Frames(10);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_EQ(restarts, 3);
  EXPECT_FALSE(again.IsActive());
}

TEST_F(TweenTest, LoopAndEaseNamesRoundTrip) {
  for (LoopType t : {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental}) {
    EXPECT_EQ(engine::LoopTypeFromName(engine::LoopTypeName(t)), t);
  }
  EXPECT_EQ(engine::LoopTypeName(LoopType::Yoyo), "Yoyo");
  // An unknown name yields an empty optional, not a default loop type.
  EXPECT_FALSE(engine::LoopTypeFromName("Bounce").has_value());
}

}  // namespace
