// The table of behaviours the games lean on: free fall, trigger order, hinge limits, rigid
// springs, ray casts, ignored layers and destroyed bodies.

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "physics2d_fixture.h"

namespace {

using namespace engine;
using p2d_test::ContactLog;
using p2d_test::Physics2DTest;

struct Behaviour {
  const char* name;
  std::function<void(Physics2DTest&)> run;
};
void PrintTo(const Behaviour& b, std::ostream* os) { *os << b.name; }

void DroppedBodyFollowsTheFallFormula(Physics2DTest& s) {
  Rigidbody2D* ball = s.Ball("ball", {0.0f, 20.0f});
  double start = s.e.time().fixedTime;
  s.Step(50);
  double time = s.e.time().fixedTime - start;
  ASSERT_NEAR(time, 1.0, 1e-4);
  float g = 9.81f;
  float expectedDrop = 0.5f * g * static_cast<float>(time * time);  // 4.905 m
  float drop = 20.0f - ball->transform().position().y;
  // The integrator is semi-implicit Euler: it runs ahead of the formula by g*dt*t/2 (0.1 m).
  EXPECT_NEAR(drop, expectedDrop, 0.025f * expectedDrop);
  EXPECT_NEAR(ball->velocity().y, -g * static_cast<float>(time), 1e-3f);
  EXPECT_EQ(ball->velocity().x, 0.0f);
}

void TriggerEnterStayExitAsABodyPassesThrough(Physics2DTest& s) {
  BoxCollider2D* zone = s.Wall("zone", {0.0f, 0.0f}, {4.0f, 1.0f});
  zone->SetIsTrigger(true);
  auto* zoneLog = zone->gameObject().AddComponent<ContactLog>();
  Rigidbody2D* ball = s.Ball("ball", {0.0f, 2.0f}, 0.25f);
  auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
  s.Step(60);  // falls from 2 m through the 1 m zone and out below it
  ASSERT_LT(ball->transform().position().y, -1.0f);
  EXPECT_EQ(ballLog->Sequence(), "TriggerEnter TriggerStay* TriggerExit");
  EXPECT_EQ(zoneLog->Sequence(), "TriggerEnter TriggerStay* TriggerExit");
  EXPECT_GE(ballLog->Count("TriggerStay"), 2);
  EXPECT_EQ(ballLog->entries.front().other, "zone");
  EXPECT_EQ(zoneLog->entries.front().other, "ball");
  EXPECT_EQ(ballLog->Count("Enter"), 0);  // a trigger does not collide
}

void HingeWithLimitsStaysWithinThem(Physics2DTest& s) {
  Rigidbody2D* bar = s.Box("bar", {1.0f, 0.0f}, {2.0f, 0.2f});
  auto* hinge = bar->gameObject().AddComponent<HingeJoint2D>();
  hinge->SetAnchor({-1.0f, 0.0f});  // the bar's left end, pinned to the world
  hinge->SetLimits({-30.0f, 20.0f});
  hinge->SetUseLimits(true);
  bar->SetAngularVelocity(1000.0f);  // kicked up first, then gravity swings it down
  float lowest = 0.0f, highest = 0.0f;
  for (int i = 0; i < 150; ++i) {
    s.Step();
    lowest = std::min(lowest, hinge->jointAngle());
    highest = std::max(highest, hinge->jointAngle());
  }
  constexpr float kSlop = 2.5f;  // Box2D lets a limit give by about two degrees
  EXPECT_GE(lowest, -30.0f - kSlop);
  EXPECT_LE(highest, 20.0f + kSlop);
  EXPECT_GT(highest, 15.0f);  // it did reach the upper limit
  EXPECT_NEAR(hinge->jointAngle(), -30.0f, kSlop);  // and rests on the lower one
  glm::vec2 pin = bar->position() + glm::vec2(std::cos(bar->rotation() * 0.0174533f),
                                                std::sin(bar->rotation() * 0.0174533f)) * -1.0f;
  EXPECT_NEAR(pin.x, 0.0f, 0.02f);
  EXPECT_NEAR(pin.y, 0.0f, 0.02f);
}

void SpringOfFrequencyZeroHoldsItsLength(Physics2DTest& s) {
  // Two pendulums from the same height: a rigid spring and a soft one.
  auto hang = [&](const char* name, float x, float frequency) {
    Rigidbody2D* bob = s.Ball(name, {x, -2.0f}, 0.2f);
    auto* spring = bob->gameObject().AddComponent<SpringJoint2D>();
    spring->SetConnectedAnchor({x, 0.0f});
    spring->SetFrequency(frequency);
    bob->SetVelocity({4.0f, 0.0f});
    return spring;
  };
  SpringJoint2D* rigid = hang("rigid", 0.0f, 0.0f);
  SpringJoint2D* soft = hang("soft", 10.0f, 1.0f);
  EXPECT_NEAR(rigid->distance(), 2.0f, 1e-5f);  // measured when made
  float rigidWorst = 0.0f, softWorst = 0.0f;
  for (int i = 0; i < 100; ++i) {
    s.Step();
    auto length = [](SpringJoint2D* j, float x) {
      return glm::length(j->attachedRigidbody()->position() - glm::vec2(x, 0.0f));
    };
    rigidWorst = std::max(rigidWorst, std::abs(length(rigid, 0.0f) - 2.0f));
    softWorst = std::max(softWorst, std::abs(length(soft, 10.0f) - 2.0f));
  }
  EXPECT_LT(rigidWorst, 0.02f);
  EXPECT_GT(softWorst, 0.2f);  // the soft one stretches under the same swing
}

void RayHitsTheNearestColliderAndAllHitsAreSorted(Physics2DTest& s) {
  s.Wall("middle", {6.0f, 0.0f}, {1.0f, 1.0f});
  s.Wall("far", {9.0f, 0.0f}, {1.0f, 1.0f});
  s.Wall("near", {3.0f, 0.0f}, {1.0f, 1.0f});
  s.Wall("off the line", {5.0f, 3.0f}, {1.0f, 1.0f});
  RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "near");
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
  EXPECT_EQ(hit.transform, &hit.collider->transform());

  std::vector<RaycastHit2D> all = Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->gameObject().name(), "near");
  EXPECT_EQ(all[1].collider->gameObject().name(), "middle");
  EXPECT_EQ(all[2].collider->gameObject().name(), "far");
  EXPECT_LT(all[0].distance, all[1].distance);
  EXPECT_LT(all[1].distance, all[2].distance);

  // A bounded ray stops short; a layer mask skips what it leaves out.
  EXPECT_EQ(Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 6.0f).size(), 2u);
  RaycastHit2D bounded = Physics2D::Raycast({0.0f, 0.0f}, {2.0f, 0.0f}, 5.0f);
  EXPECT_NEAR(bounded.fraction, 0.5f, 1e-4f);
  s.e.Find("near")->SetLayer(8);
  hit = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, Physics2D::Infinity, ~(1 << 8));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "middle");
}

void IgnoredLayerPairsPassThroughEachOther(Physics2DTest& s) {
  BoxCollider2D* ghostFloor = s.Wall("ghost floor", {0.0f, 0.0f}, {3.0f, 0.5f});
  BoxCollider2D* floor = s.Wall("floor", {10.0f, 0.0f}, {3.0f, 0.5f});
  ghostFloor->gameObject().SetLayer(9);
  floor->gameObject().SetLayer(10);
  Rigidbody2D* a = s.Box("a", {0.0f, 2.0f});
  Rigidbody2D* b = s.Box("b", {10.0f, 2.0f});
  a->gameObject().SetLayer(8);
  b->gameObject().SetLayer(8);
  Physics2D::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 10));
  auto* logA = a->gameObject().AddComponent<ContactLog>();
  s.Step(60);
  EXPECT_LT(a->position().y, -2.0f);  // fell through the ghost floor
  EXPECT_NEAR(b->position().y, 0.75f, 0.02f);  // rests on the real one
  EXPECT_TRUE(logA->entries.empty());

  // Switching the pair back on makes them collide again.
  Physics2D::IgnoreLayerCollision(8, 9, false);
  a->SetPosition({0.0f, 2.0f});
  a->SetVelocity({0.0f, 0.0f});
  s.Step(60);
  EXPECT_NEAR(a->position().y, 0.75f, 0.02f);
}

void BodyDestroyedThisFrameIsNotHitNextFrame(Physics2DTest& s) {
  Rigidbody2D* crate = s.Box("crate", {0.0f, 0.0f});
  crate->SetGravityScale(0.0f);
  s.Step();
  ASSERT_TRUE(Physics2D::Raycast({-5.0f, 0.0f}, {1.0f, 0.0f}));
  int bodies = s.world().bodyCount();
  Destroy(&crate->gameObject());
  s.Step();  // the destroy happens at the end of this frame
  EXPECT_FALSE(Physics2D::Raycast({-5.0f, 0.0f}, {1.0f, 0.0f}));
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), nullptr);
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0.0f, 0.0f}, 2.0f).empty());
  EXPECT_EQ(s.world().bodyCount(), bodies - 1);
}

const Behaviour kBehaviours[] = {
    {"DroppedBodyFollowsTheFallFormula", DroppedBodyFollowsTheFallFormula},
    {"TriggerEnterStayExitAsABodyPassesThrough", TriggerEnterStayExitAsABodyPassesThrough},
    {"HingeWithLimitsStaysWithinThem", HingeWithLimitsStaysWithinThem},
    {"SpringOfFrequencyZeroHoldsItsLength", SpringOfFrequencyZeroHoldsItsLength},
    {"RayHitsTheNearestColliderAndAllHitsAreSorted", RayHitsTheNearestColliderAndAllHitsAreSorted},
    {"IgnoredLayerPairsPassThroughEachOther", IgnoredLayerPairsPassThroughEachOther},
    {"BodyDestroyedThisFrameIsNotHitNextFrame", BodyDestroyedThisFrameIsNotHitNextFrame},
};

class BehaviourTable : public Physics2DTest, public ::testing::WithParamInterface<Behaviour> {};

TEST_P(BehaviourTable, Holds) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(Physics2D, BehaviourTable, ::testing::ValuesIn(kBehaviours),
                         [](const ::testing::TestParamInfo<Behaviour>& info) { return std::string(info.param.name); });

}  // namespace
