/*
 * Drives animators frame by frame and checks state changes, fades, speeds and animation events.
 * Most tests use the Ramp clip, whose x value is ten times the clip time, so the object's position
 * shows how far the clip has played. The fixture owns an engine and puts an Animator beside a
 * Pendulum that counts the events it gets. Tests that run a table of cases make a new engine for
 * each row, so no state carries over.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animator/animator.h"
#include "engine/animator/legacy_animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

using engine::AnimationClip;
using engine::AnimatedProperty;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::ConditionMode;
using engine::CurveMode;
using engine::GameObject;

// Frames of 1/8 s: every time here is exact in binary.
constexpr float kDt = 0.125f;

// x goes 0 -> 10 over one second, looping, with an event "Tick" at 0.5 s.
std::shared_ptr<const AnimationClip> Ramp(std::string name, bool loop = true) {
  AnimationClip c;
  c.name = std::move(name);
  c.loop = loop;
  // The empty path means the animated object itself, which is why X() can read the result from
  // that object. No length is set, so the last key at 1 s gives it.
  c.Curve("", AnimatedProperty::PositionX, {{0.0f, 0.0f}, {1.0f, 10.0f}});
  // The three values are chosen to differ from the defaults of Pendulum, so a lost parameter shows
  // up in the test.
  c.AddEvent(0.5f, "Tick", 2.5f, 7, "half");
  return std::make_shared<const AnimationClip>(std::move(c));
}

// A component whose own function animation events call by name.
class Pendulum : public engine::Component, public engine::AnimationEventTarget {
 public:
  Pendulum() {
    // The name must match the one in the clip's event, as events are bound to functions by name.
    RegisterAnimationFunction("Tick", [this](const engine::AnimationEvent& e) {
      ++ticks;
      lastFloat = e.floatParameter;
      lastInt = e.intParameter;
      lastString = e.stringParameter;
    });
  }
  int ticks = 0;
  float lastFloat = 0.0f;
  int lastInt = 0;
  std::string lastString;
};

// The object and component pointers are plain observers; the engine creates the objects, and they
// are valid only while it lives.
class AnimatorTest : public ::testing::Test {
 protected:
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) e.Tick(dt);
  }
  // Gives the object its event receiver before the animator, and the controller last. It also sets
  // obj and pendulum, so tests that use those members have to call it or set them on their own.
  Animator* Make(std::shared_ptr<AnimatorController> c) {
    obj = e.CreateObject("Hand");
    pendulum = obj->AddComponent<Pendulum>();
    auto* a = obj->AddComponent<Animator>();
    a->SetController(std::move(c));
    return a;
  }
  float X() const { return obj->transform().localPosition().x; }

  engine::Engine e;
  GameObject* obj = nullptr;
  Pendulum* pendulum = nullptr;
};

TEST_F(AnimatorTest, TriggerMovesTheStateAndIsUsedUp) {
  auto c = std::make_shared<AnimatorController>();
  c->Parameter("BittenTrigger", AnimatorParameterType::Trigger)
      .State("Idle", Ramp("Idle"))
      .State("Bitten", Ramp("Bitten", false))
      .Transition("Idle", "Bitten", {{"BittenTrigger", ConditionMode::If}})
      .Transition("Bitten", "Idle", {}, 1.0f);
  Animator* a = Make(c);
  Frames(2);
  EXPECT_EQ(a->currentStateName(), "Idle");
  a->SetTrigger("BittenTrigger");
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Bitten");
  EXPECT_DOUBLE_EQ(a->stateTime(), kDt) << "the new state plays from its start on the frame it is entered";
  // With the frame before, that makes 8 × 0.125 = 1 s in the state. It is still current at that
  // point and is left on the ninth frame.
  Frames(7);
  EXPECT_EQ(a->currentStateName(), "Bitten") << "the trigger was used up, the exit time not reached";
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Idle") << "exit time 1 reached";
  Frames(4);
  EXPECT_EQ(a->currentStateName(), "Idle") << "no trigger left to fire the transition again";
}

TEST_F(AnimatorTest, ATransitionWithADurationCrossFades) {
  AnimationClip left, right;
  left.loop = right.loop = true;
  // Both keys of each curve are equal, so the pose depends on the fade weight alone and not on the
  // clip time.
  left.Curve("", AnimatedProperty::PositionX, {{0.0f, -4.0f}, {1.0f, -4.0f}})
      .Curve("", AnimatedProperty::RotationZ, {{0.0f, 170.0f}, {1.0f, 170.0f}});
  right.Curve("", AnimatedProperty::PositionX, {{0.0f, 4.0f}, {1.0f, 4.0f}})
      .Curve("", AnimatedProperty::RotationZ, {{0.0f, -170.0f}, {1.0f, -170.0f}});
  auto c = std::make_shared<AnimatorController>();
  c->Parameter("Go", AnimatorParameterType::Trigger)
      .State("Left", std::make_shared<const AnimationClip>(left))
      .State("Right", std::make_shared<const AnimationClip>(right))
      .Transition("Left", "Right", {{"Go", ConditionMode::If}}, std::nullopt, 0.5f);
  Animator* a = Make(c);
  Frames(1);
  EXPECT_FLOAT_EQ(X(), -4.0f);
  a->SetTrigger("Go");
  // Two frames are 0.25 s of the 0.5 s fade, so the weight is one half: -4 × 0.5 + 4 × 0.5 = 0.
  // The target already counts as the current state.
  Frames(2);
  EXPECT_TRUE(a->inTransition());
  EXPECT_EQ(a->currentStateName(), "Right");
  EXPECT_NEAR(X(), 0.0f, 1e-4f) << "half way through the fade";
  // From 170 to -170 the short way is 20 degrees through 180. Plain averaging would give 0. The
  // absolute value accepts either sign of 180.
  EXPECT_NEAR(std::abs(obj->transform().localEulerAngles().z), 180.0f, 1e-2f) << "rotations fade the short way";
  Frames(2);
  EXPECT_FALSE(a->inTransition());
  EXPECT_FLOAT_EQ(X(), 4.0f);
}

// One controller shape serves every row: A moves to B on a single condition, and one tick is
// enough to see whether it does.
TEST_F(AnimatorTest, ConditionsOnParameters) {
  struct Case {
    const char* name;
    AnimatorParameterType type;
    ConditionMode mode;
    float threshold;
    // Held as a float for every type and converted in the switch below; a bool is true when it is
    // not 0.
    float value;
    bool moves;
  };
  const Case cases[] = {
      {"bool if, true", AnimatorParameterType::Bool, ConditionMode::If, 0, 1, true},
      {"bool if, false", AnimatorParameterType::Bool, ConditionMode::If, 0, 0, false},
      {"bool ifNot, false", AnimatorParameterType::Bool, ConditionMode::IfNot, 0, 0, true},
      {"float greater, above", AnimatorParameterType::Float, ConditionMode::Greater, 0.5f, 0.75f, true},
      {"float greater, equal", AnimatorParameterType::Float, ConditionMode::Greater, 0.5f, 0.5f, false},
      {"float less, below", AnimatorParameterType::Float, ConditionMode::Less, 0.5f, 0.25f, true},
      {"int equals", AnimatorParameterType::Int, ConditionMode::Equals, 3, 3, true},
      {"int equals, other", AnimatorParameterType::Int, ConditionMode::Equals, 3, 4, false},
      {"int notEqual", AnimatorParameterType::Int, ConditionMode::NotEqual, 3, 4, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    engine::Engine local;
    auto c = std::make_shared<AnimatorController>();
    c->Parameter("p", k.type).State("A", Ramp("A")).State("B", Ramp("B")).Transition("A", "B", {{"p", k.mode, k.threshold}});
    GameObject* g = local.CreateObject("g");
    auto* a = g->AddComponent<Animator>();
    a->SetController(c);
    switch (k.type) {
      case AnimatorParameterType::Bool: a->SetBool("p", k.value != 0.0f); break;
      case AnimatorParameterType::Float: a->SetFloat("p", k.value); break;
      case AnimatorParameterType::Int: a->SetInteger("p", static_cast<int>(k.value)); break;
      // No row uses a trigger; the case is there to keep the switch complete.
      case AnimatorParameterType::Trigger: break;
    }
    local.Tick(kDt);
    EXPECT_EQ(a->currentStateName(), k.moves ? "B" : "A");
  }
}

TEST_F(AnimatorTest, FloatParameterScalesTheStateSpeed) {
  auto c = std::make_shared<AnimatorController>();
  // The state's own speed is 1, and the named parameter scales it, starting from its default of 1.
  c->Parameter("SpeedHy_Swing", AnimatorParameterType::Float, 1.0f).State("Hy_Swing", Ramp("Swing"), 1.0f, "SpeedHy_Swing");
  Animator* a = Make(c);
  Frames(2);
  EXPECT_FLOAT_EQ(X(), 2.5f) << "speed 1: a quarter second is a quarter of the clip";
  a->SetFloat("SpeedHy_Swing", 2.0f);
  EXPECT_FLOAT_EQ(a->currentSpeed(), 2.0f);
  // 0.25 s at speed 2 adds 0.5 s of clip time to the 0.25 s already played: 0.75 s, so x is 7.5.
  Frames(2);
  EXPECT_FLOAT_EQ(X(), 7.5f) << "speed 2: the next quarter second plays half the clip";
  a->SetFloat("SpeedHy_Swing", 0.0f);
  Frames(3);
  EXPECT_FLOAT_EQ(X(), 7.5f) << "speed 0 holds the pose";
}

TEST_F(AnimatorTest, EventAtHalfASecondCallsTheFunctionOncePerLoop) {
  struct Case {
    float dt;
    int frames;  // three seconds' worth
  };
  // Each row adds up to three seconds, so the event is due at 0.5, 1.5 and 2.5 s. Steps of 0.125
  // and 0.25 land exactly on it, while steps of 1/3 jump over it, from 0.333 to 0.667. Neither may
  // lose it or count it twice.
  const Case cases[] = {{0.125f, 24}, {1.0f / 60.0f, 180}, {0.25f, 12}, {0.3f, 10}, {1.0f / 3.0f, 9}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.dt);
    engine::Engine local;
    GameObject* g = local.CreateObject("g");
    auto* p = g->AddComponent<Pendulum>();
    auto* a = g->AddComponent<Animator>();
    a->SetController(std::make_shared<AnimatorController>(AnimatorController().State("Swing", Ramp("Swing"))));
    for (int i = 0; i < k.frames; ++i) local.Tick(k.dt);
    EXPECT_EQ(p->ticks, 3);
    EXPECT_FLOAT_EQ(p->lastFloat, 2.5f);
    EXPECT_EQ(p->lastInt, 7);
    EXPECT_EQ(p->lastString, "half");
  }
}

TEST_F(AnimatorTest, EventsReachEveryTargetOnTheObjectAndAPlainHandler) {
  auto c = std::make_shared<AnimatorController>();
  c->State("Swing", Ramp("Swing"));
  Make(c);
  int plain = 0;
  // Added after the controller was set, so receivers that join later must be found as well.
  auto* h = obj->AddComponent<engine::AnimationEventHandlers>();
  h->RegisterAnimationFunction("Tick", std::function<void()>([&plain] { ++plain; }));
  Frames(8);
  EXPECT_EQ(pendulum->ticks, 1);
  EXPECT_EQ(plain, 1);
}

TEST_F(AnimatorTest, AnEventWithoutReceiverWarnsOnce) {
  engine::LogCapture log;
  AnimationClip clip;
  clip.loop = true;
  // Without curves there is no key to give a length, so it is set by hand. Eight frames make 1 s,
  // four loops of this clip, and the warning may still appear once. The Pendulum on the object has
  // no function of this name.
  clip.length = 0.25f;
  clip.AddEvent(0.0f, "NobodyHasThis");
  auto c = std::make_shared<AnimatorController>();
  c->State("S", std::make_shared<const AnimationClip>(clip));
  Make(c);
  Frames(8);
  EXPECT_EQ(log.Count("NobodyHasThis"), 1u);
}

TEST_F(AnimatorTest, PlayByNameFromAnyState) {
  auto c = std::make_shared<AnimatorController>();
  c->State("A", Ramp("A")).State("B", Ramp("B")).State("ScrollRotation", Ramp("ScrollRotation", false));
  Animator* a = Make(c);
  // The last row plays the state that is already current, which must start it again and not be
  // ignored.
  for (const char* from : {"A", "B", "ScrollRotation"}) {
    SCOPED_TRACE(from);
    // Starts half way, so the restart at 0 that is checked below cannot pass by accident.
    a->Play(from, 0.5f);
    Frames(1);
    EXPECT_EQ(a->currentStateName(), from);
    a->Play("ScrollRotation");
    // The change shows at once, without a tick in between.
    EXPECT_EQ(a->currentStateName(), "ScrollRotation");
    EXPECT_DOUBLE_EQ(a->stateTime(), 0.0) << "Play restarts the state";
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 2.5f);
  }
  // Starts capturing just before the bad name. The unknown state is logged and the current one
  // keeps playing.
  engine::LogCapture log;
  a->Play("Nope");
  EXPECT_EQ(a->currentStateName(), "ScrollRotation");
  EXPECT_TRUE(log.Contains("no state \"Nope\""));
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesScaledAnimatorsButNotUnscaledOnes) {
  auto c = std::make_shared<AnimatorController>();
  c->State("Swing", Ramp("Swing"));
  Make(c);
  GameObject* other = e.CreateObject("Other");
  auto* unscaled = other->AddComponent<Animator>();
  unscaled->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  // Both animators share one controller but keep their own playback time.
  unscaled->SetController(c);
  Frames(2);
  engine::Time::SetTimeScale(0.0f);
  // Four frames add 0.5 s to the unscaled animator, from 0.25 to 0.75 s, and nothing to the other
  // one.
  Frames(4);
  EXPECT_FLOAT_EQ(X(), 2.5f) << "scaled time stands still";
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 7.5f) << "unscaled time runs on";
  // The scale is set through a static call and is not part of the fixture, so it also has to be
  // put back for the tests that follow.
  engine::Time::SetTimeScale(1.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(X(), 5.0f);
}

TEST_F(AnimatorTest, AnEventMayPlayAnotherStateAndTheRestOfThatStepIsSkipped) {
  AnimationClip clip;
  clip.length = 1.0f;
  clip.AddEvent(0.25f, "Jump").AddEvent(0.5f, "Tick");
  auto c = std::make_shared<AnimatorController>();
  c->State("A", std::make_shared<const AnimationClip>(clip)).State("B", Ramp("B"));
  Animator* a = Make(c);
  pendulum->RegisterAnimationFunction("Jump", std::function<void()>([a] { a->Play("B"); }));
  // One step of 0.75 s spans both events of A. The jump at 0.25 s must also drop the 0.5 s that
  // are left, since B has a Tick event of its own at 0.5 s.
  a->Step(0.75f);
  EXPECT_EQ(a->currentStateName(), "B");
  EXPECT_EQ(pendulum->ticks, 0) << "the old state's later event does not fire after the jump";
}

TEST_F(AnimatorTest, LegacyAnimationPlaysItsDefaultClipWhenEnabled) {
  obj = e.CreateObject("Hammer");
  // Switched off while the clip is assigned, so that enabling the object later finds the default
  // clip in place.
  obj->SetActive(false);
  pendulum = obj->AddComponent<Pendulum>();
  auto* anim = obj->AddComponent<engine::Animation>();
  anim->clip = Ramp("HammerSwing", false);
  anim->clips.push_back(Ramp("Other", true));
  obj->SetActive(true);
  EXPECT_TRUE(anim->IsPlaying("HammerSwing"));
  Frames(4);
  EXPECT_FLOAT_EQ(X(), 5.0f);
  // Ten frames in all are 1.25 s, past the end of the clip at 1 s; the pose stays at the last key.
  Frames(6);
  EXPECT_FALSE(anim->isPlaying()) << "a clip without loop stops at its end";
  EXPECT_FLOAT_EQ(X(), 10.0f);
  EXPECT_EQ(pendulum->ticks, 1);
  EXPECT_TRUE(anim->Play("Other"));
  // 20 frames are 2.5 s and pass the events at 0.5 and 1.5 s. The one at 2.5 s lies exactly on the
  // end of the last frame and is not counted yet.
  Frames(20);
  EXPECT_TRUE(anim->IsPlaying("Other"));
  EXPECT_EQ(pendulum->ticks, 1 + 2);
  EXPECT_FALSE(anim->Play("Missing"));
}

}  // namespace
