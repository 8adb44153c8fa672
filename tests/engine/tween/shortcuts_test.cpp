/*
 * Checks the one-call helpers that tween a transform or a float, or that delay a call. A typical
 * test creates objects in its own engine, starts helpers with linear easing over one second, and
 * reads the transforms at known frames. Objects under a moved or turned parent tell world values
 * from local ones. With randomness left on, shakes are checked by seed, bounds and their return to
 * the start rather than against exact paths.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"

namespace {

using engine::Ease;
using engine::Engine;
using engine::GameObject;
using engine::RotateMode;
using engine::Transform;
using engine::Tween;
using engine::Tweens;

// Eight frames add up to exactly 1, so a one-second tween ends on frame 8 and not one frame late.
constexpr float kDt = 0.125f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const std::string& what, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Same rotation (q and -q are one rotation).
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, const std::string& what) {
  // The dot product is the cosine of half the angle between the two, so 1e-5 allows for roughly
  // half a degree.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << what;
}

class ShortcutTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Tick(kDt);
  }
  // An object under a parent moved to (10, 0, 0), so world and local differ.
  Transform& Child(const char* name) {
    GameObject* parent = e.CreateObject(std::string(name) + "-parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    return e.CreateObject(name, parent)->transform();
  }
  Engine e;
};

TEST_F(ShortcutTest, MovesAndScalesHalfWayAndAtTheEnd) {
  struct Case {
    const char* name;
    std::function<Tween(Transform&)> make;
    std::function<glm::vec3(Transform&)> read;
    // Expected after four frames. World moves start at (10, 0, 0) because of the parent, so
    // DOMoveX to 14 is at 12 half way; local moves start at 0 and scales at 1.
    glm::vec3 half;
    glm::vec3 end;
  };
  auto world = [](Transform& t) { return t.position(); };
  auto local = [](Transform& t) { return t.localPosition(); };
  auto scale = [](Transform& t) { return t.localScale(); };
  const std::vector<Case> cases = {
      {"DOMove", [](Transform& t) { return DOMove(t, {12, 4, 0}, 1); }, world, {11, 2, 0}, {12, 4, 0}},
      {"DOMoveX", [](Transform& t) { return DOMoveX(t, 14, 1); }, world, {12, 0, 0}, {14, 0, 0}},
      {"DOMoveY", [](Transform& t) { return DOMoveY(t, -2, 1); }, world, {10, -1, 0}, {10, -2, 0}},
      {"DOMoveZ", [](Transform& t) { return DOMoveZ(t, 6, 1); }, world, {10, 0, 3}, {10, 0, 6}},
      {"DOLocalMove", [](Transform& t) { return DOLocalMove(t, {2, 2, 2}, 1); }, local, {1, 1, 1}, {2, 2, 2}},
      {"DOLocalMoveX", [](Transform& t) { return DOLocalMoveX(t, 4, 1); }, local, {2, 0, 0}, {4, 0, 0}},
      {"DOLocalMoveY", [](Transform& t) { return DOLocalMoveY(t, 4, 1); }, local, {0, 2, 0}, {0, 4, 0}},
      {"DOLocalMoveZ", [](Transform& t) { return DOLocalMoveZ(t, 4, 1); }, local, {0, 0, 2}, {0, 0, 4}},
      {"DOScale vec3", [](Transform& t) { return DOScale(t, glm::vec3(3, 1, 2), 1); }, scale, {2, 1, 1.5f},
       {3, 1, 2}},
      {"DOScale uniform", [](Transform& t) { return DOScale(t, 0.0f, 1); }, scale, {.5f, .5f, .5f}, {0, 0, 0}},
  };
  // The pointers are kept while further objects are created, so the test relies on transforms
  // staying at their address.
  std::vector<Transform*> objects;
  for (const Case& c : cases) {
    Transform& t = Child(c.name);
    c.make(t).SetEase(Ease::Linear);
    objects.push_back(&t);
  }
  Frames(4);
  for (std::size_t i = 0; i < cases.size(); ++i) ExpectNear(cases[i].read(*objects[i]), cases[i].half, cases[i].name);
  Frames(4);
  for (std::size_t i = 0; i < cases.size(); ++i) ExpectNear(cases[i].read(*objects[i]), cases[i].end, cases[i].name);
  EXPECT_EQ(Tweens::Manager().ActiveCount(), 0u);
}

TEST_F(ShortcutTest, RotationsTakeTheShortWayUnlessToldOtherwise) {
  Transform& fast = e.CreateObject("fast")->transform();
  Transform& beyond = e.CreateObject("beyond")->transform();
  Transform& spin = e.CreateObject("spin")->transform();
  Transform& local = Child("local");
  Transform& quat = e.CreateObject("quat")->transform();
  // The turned parent makes local and world rotation differ; the local tween must still read 45
  // and then 90 degrees about z.
  local.gameObject().parent()->transform().SetLocalEulerAngles({0, 90, 0});
  // From 0 to 270 the short way is -90, so half way stands at -45. FastBeyond360 covers the full
  // 270 and stands at 135.
  DORotate(fast, {0, 0, 270}, 1).SetEase(Ease::Linear);
  DORotate(beyond, {0, 0, 270}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  DORotate(spin, {0, 0, 360}, 1, RotateMode::FastBeyond360).SetRelative().SetEase(Ease::Linear);
  DOLocalRotate(local, {0, 0, 90}, 1).SetEase(Ease::Linear);
  DOLocalRotateQuaternion(quat, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)), 1).SetEase(Ease::Linear);
  Frames(4);
  ExpectSameRotation(fast.rotation(), engine::EulerToQuat({0, 0, -45}), "fast: -90 the short way");
  ExpectSameRotation(beyond.rotation(), engine::EulerToQuat({0, 0, 135}), "beyond: the long way");
  ExpectSameRotation(spin.rotation(), engine::EulerToQuat({0, 0, 180}), "spin: half a turn");
  ExpectSameRotation(local.localRotation(), engine::EulerToQuat({0, 0, 45}), "local");
  ExpectSameRotation(quat.localRotation(), glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)), "quat");
  // Half a turn is the same rotation in both directions, so the sample at three quarters is needed
  // to show which way spin goes. At the end, 360 equals no rotation.
  Frames(2);
  ExpectSameRotation(spin.rotation(), engine::EulerToQuat({0, 0, 270}), "spin: three quarters");
  Frames(2);
  ExpectSameRotation(fast.rotation(), engine::EulerToQuat({0, 0, 270}), "fast end");
  ExpectSameRotation(spin.rotation(), glm::quat(1, 0, 0, 0), "spin end");
  ExpectSameRotation(local.localRotation(), engine::EulerToQuat({0, 0, 90}), "local end");
}

TEST_F(ShortcutTest, ShakeAlternatesFadesAndReturnsToTheStart) {
  // Randomness 0 on one axis: every shake is exactly opposite the last, so at each waypoint
  // (vibrato 8 over 1 s: one every frame) the offset is +-strength times the fade.
  for (bool fadeOut : {true, false}) {
    Transform& t = e.CreateObject("shake")->transform();
    t.SetLocalPosition({1, 2, 3});
    DOShakePosition(t, 1.0f, glm::vec3(0.5f, 0, 0), 8, 0.0f, false, fadeOut).SetEase(Ease::Linear);
    float previous = 0.0f;
    for (int i = 1; i < 8; ++i) {
      Frames(1);
      const glm::vec3 p = t.localPosition();
      const float offset = p.x - 1.0f;
      // The fade falls from 1 at waypoint 1 to 1/7 at waypoint 7, so with strength 0.5 the offset
      // shrinks from 0.5 to about 0.071. It is still above 0 at the last waypoint checked, which
      // the sign test below needs.
      const float fade = fadeOut ? (8.0f - i) / 7.0f : 1.0f;
      EXPECT_NEAR(std::abs(offset), 0.5f * fade, 1e-5f) << "waypoint " << i << " fade " << fadeOut;
      // The direction of the first shake is left open. A negative product only demands that an
      // offset opposes the one before it, and the first has none before it.
      if (i > 1) {
        EXPECT_LT(offset * previous, 0.0f) << "alternates, waypoint " << i;
      }
      EXPECT_FLOAT_EQ(p.y, 2.0f);
      EXPECT_FLOAT_EQ(p.z, 3.0f);
      previous = offset;
    }
    Frames(1);
    ExpectNear(t.localPosition(), {1, 2, 3}, "back at the start");
  }
}

TEST_F(ShortcutTest, ShakeIsDeterministicForASeedAndStaysWithinStrength) {
  auto run = [&](std::uint64_t seed) {
    // Seeding comes before the shake is made, so that its random draws follow from the seed
    // whether they happen at creation or later.
    engine::Random::InitState(seed);
    Transform& t = e.CreateObject("shake")->transform();
    DOShakePosition(t, 1.0f, glm::vec3(2, 1, 0), 10, 90.0f);
    std::vector<glm::vec3> path;
    // Eight frames finish the shake, so no run leaves a tween going into the next one.
    for (int i = 0; i < 8; ++i) {
      Frames(1);
      path.push_back(t.localPosition());
    }
    return path;
  };
  const auto a = run(42);
  const auto b = run(42);
  const auto c = run(43);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  for (const glm::vec3& p : a) {
    EXPECT_LE(std::abs(p.x), 2.0f + 1e-5f);
    EXPECT_LE(std::abs(p.y), 1.0f + 1e-5f);
    EXPECT_FLOAT_EQ(p.z, 0.0f) << "no strength on z";
  }
  // Snapping keeps whole numbers; rotation and scale shakes end where they began.
  Transform& snap = e.CreateObject("snap")->transform();
  DOShakePosition(snap, 1.0f, 5.0f, 10, 90.0f, true);
  Transform& rot = e.CreateObject("rot")->transform();
  rot.SetLocalEulerAngles({0, 0, 30});
  DOShakeRotation(rot, 1.0f, glm::vec3(0, 0, 20));
  Transform& scale = e.CreateObject("scale")->transform();
  DOShakeScale(scale, 1.0f, 0.5f);
  // Seven frames stop short of the end; the eighth must put all three objects back where they
  // began.
  for (int i = 0; i < 7; ++i) {
    Frames(1);
    const glm::vec3 p = snap.localPosition();
    EXPECT_EQ(p, glm::round(p));
  }
  Frames(1);
  ExpectNear(snap.localPosition(), {0, 0, 0}, "snap end");
  ExpectSameRotation(rot.localRotation(), engine::EulerToQuat({0, 0, 30}), "rotation shake end");
  ExpectNear(scale.localScale(), {1, 1, 1}, "scale shake end");
}

TEST_F(ShortcutTest, PunchSwingsBackWithElasticityAndReturns) {
  Transform& t = e.CreateObject("punch")->transform();
  // Four swings over 1 s: +2, then -2 * 2/3 * 0.5, then +2 * 1/3, then back to 0.
  DOPunchPosition(t, {0, 2, 0}, 1.0f, 4, 0.5f).SetEase(Ease::Linear);
  Transform& s = e.CreateObject("scale")->transform();
  DOPunchScale(s, {0.5f, 0.5f, 0.5f}, 1.0f, 4, 1.0f).SetEase(Ease::Linear);
  // Elasticity damps only the backward swing: -2 * 2/3 * 0.5 = -2/3, while the third swing, 2 *
  // 1/3, is not halved. The scale punch has elasticity 1, so its backward swing keeps the full
  // fade: 1 - 0.5 * 2/3, about 0.667.
  const float expected[] = {2.0f, -2.0f / 3.0f, 2.0f / 3.0f, 0.0f};
  const float expectedScale[] = {1.5f, 1.0f - 0.5f * 2.0f / 3.0f, 1.0f + 0.5f / 3.0f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    // Four swings in 1 s last 0.25 s each, so two frames land exactly on the far point of a swing.
    Frames(2);
    EXPECT_NEAR(t.localPosition().y, expected[i], 1e-5f) << "swing " << i;
    EXPECT_NEAR(s.localScale().x, expectedScale[i], 1e-5f) << "swing " << i;
  }
  EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(ShortcutTest, JumpHopsWhileMovingToTheEnd) {
  Transform& w = e.CreateObject("jump")->transform();
  Transform& l = Child("local jump");
  DOJump(w, {4, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
  DOLocalJump(l, {0, 0, 4}, 1.0f, 1, 1.0f).SetEase(Ease::Linear);
  // Two hops: peaks (height 2) at a quarter and three quarters, on the ground half way.
  const glm::vec3 world[] = {{1, 2, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 0}};
  // One hop: y = 4 u (1 - u).
  const glm::vec3 local[] = {{0, 0.75f, 1}, {0, 1, 2}, {0, 0.75f, 3}, {0, 0, 4}};
  // Samples fall at u = 0.25, 0.5, 0.75 and 1. For the single hop the first is 4 * 0.25 * 0.75 =
  // 0.75.
  for (int i = 0; i < 4; ++i) {
    Frames(2);
    ExpectNear(w.position(), world[i], "jump " + std::to_string(i));
    ExpectNear(l.localPosition(), local[i], "local jump " + std::to_string(i));
  }
}

TEST_F(ShortcutTest, ShortcutsDieWithTheirObject) {
  Transform& a = e.CreateObject("a")->transform();
  Transform& b = e.CreateObject("b")->transform();
  Tween move = DOMoveX(a, 5, 1);
  DOScale(b, 2.0f, 1);
  DOLocalMoveY(b, 3, 1);
  EXPECT_TRUE(Tweens::IsTweening(a.gameObject()));
  EXPECT_EQ(Tweens::Kill(b), 2) << "a transform stands for its object";
  Frames(1);
  EXPECT_GT(a.position().x, 0.0f);
  // The id is taken while the object exists. After the next frame the object is gone and the
  // reference a must not be used, but the id can still be asked about.
  const engine::ObjectId id = a.gameObject().id();
  engine::Destroy(&a.gameObject());
  Frames(1);  // killed before moving; the object itself goes at the end of this frame
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(id));
}

TEST_F(ShortcutTest, FloatAndDelayedCall) {
  std::vector<float> values;
  engine::DOFloat(2.0f, 4.0f, 0.5f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
  int calls = 0;
  engine::DOVirtual::DelayedCall(0.25f, [&] { ++calls; });
  // Adding 100 makes an unwanted call stand out: the total would be 101 instead of 1.
  Tween cancelled = engine::DOVirtual::DelayedCall(0.25f, [&] { calls += 100; });
  Frames(1);
  cancelled.Kill();
  Frames(5);
  // The setter runs once per frame until the end: no call with the start value 2, and none in the
  // two frames after completion.
  EXPECT_EQ(values, (std::vector<float>{2.5f, 3.0f, 3.5f, 4.0f}));
  EXPECT_EQ(calls, 1);
}

}  // namespace
