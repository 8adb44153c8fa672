// Contact messages: what a collision carries, who hears it, and exits for colliders that are
// disabled or destroyed.

#include <string>

#include "physics2d_fixture.h"

namespace {

using namespace engine;
using p2d_test::ContactLog;
using p2d_test::Physics2DTest;

class Physics2DContacts : public Physics2DTest {};

TEST_F(Physics2DContacts, EnterCarriesPointsNormalsAndImpactVelocityForBothSides) {
  BoxCollider2D* floor = Wall("floor", {0.0f, -0.5f}, {10.0f, 1.0f});
  auto* floorLog = floor->gameObject().AddComponent<ContactLog>();
  Rigidbody2D* ball = Ball("ball", {1.0f, 2.0f}, 0.5f);
  auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
  Step(60);
  ASSERT_FALSE(ballLog->entries.empty());
  const ContactLog::Entry& hit = ballLog->entries.front();
  EXPECT_EQ(hit.what, "Enter");
  EXPECT_EQ(hit.other, "floor");
  EXPECT_EQ(hit.ownCollider, ball->gameObject().GetComponent<CircleCollider2D>());
  ASSERT_EQ(hit.contacts.size(), 1u);
  EXPECT_NEAR(hit.contacts[0].point.x, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-5f);  // from the floor towards the ball
  // Falling 1.5 m: about 5.4 m/s at impact; relative to the ball, the floor comes up.
  EXPECT_NEAR(hit.relativeVelocity.y, 5.4f, 0.3f);

  const ContactLog::Entry& felt = floorLog->entries.front();
  EXPECT_EQ(felt.what, "Enter");
  EXPECT_EQ(felt.other, "ball");
  ASSERT_EQ(felt.contacts.size(), 1u);
  EXPECT_NEAR(felt.contacts[0].normal.y, -1.0f, 1e-5f);
  EXPECT_NEAR(felt.relativeVelocity.y, -5.4f, 0.3f);

  EXPECT_EQ(ballLog->Sequence(), "Enter Stay*");
  EXPECT_FALSE(ballLog->entries.back().contacts.empty());  // stays carry the live contact

  // Kicked up, it leaves: one Exit (in the step after it moved off), no contact points.
  ball->SetVelocity({0.0f, 8.0f});
  ballLog->entries.clear();
  Step(3);
  EXPECT_EQ(ballLog->Sequence(), "Stay* Exit");
  EXPECT_TRUE(ballLog->entries.back().contacts.empty());
}

TEST_F(Physics2DContacts, ManyShapedColliderGivesOneEnterPerPair) {
  BoxCollider2D* floor = Wall("floor", {0.0f, -0.5f}, {10.0f, 1.0f});
  auto* log = floor->gameObject().AddComponent<ContactLog>();
  GameObject* g = Object("comb", {0.0f, 0.5f});
  g->AddComponent<Rigidbody2D>();
  // A comb: three teeth standing on the floor, split into several triangles.
  g->AddComponent<PolygonCollider2D>()->SetPoints(
      {{-1.5f, -0.5f}, {-1, -0.5f}, {-1, 0}, {0, 0}, {0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0}, {1, 0},
       {1, -0.5f}, {1.5f, -0.5f}, {1.5f, 0.5f}, {-1.5f, 0.5f}});
  Step(40);
  EXPECT_EQ(log->Count("Enter"), 1);
  EXPECT_EQ(log->Count("Exit"), 0);
  EXPECT_GT(log->Count("Stay"), 30);
  EXPECT_GE(log->entries.back().contacts.size(), 3u);  // points from each touching tooth
}

TEST_F(Physics2DContacts, DisabledOrDestroyedColliderGivesTheOtherAnExit) {
  struct Case {
    const char* what;
    bool destroy;
    const char* otherName;  // as the floor's exit names it
  };
  const Case cases[] = {{"disabled", false, "crate"}, {"destroyed", true, "(gone)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine local;
    GameObject* floorObject = local.CreateObject("floor");
    floorObject->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floorObject->AddComponent<BoxCollider2D>()->SetSize({10.0f, 1.0f});
    auto* log = floorObject->AddComponent<ContactLog>();
    GameObject* crate = local.CreateObject("crate");
    crate->transform().SetPosition({0.0f, 0.5f, 0.0f});
    crate->AddComponent<Rigidbody2D>();
    auto* box = crate->AddComponent<BoxCollider2D>();
    for (int i = 0; i < 5; ++i) local.Tick(0.02f);
    ASSERT_EQ(log->Sequence(), "Enter Stay*");
    log->entries.clear();
    if (c.destroy) {
      Destroy(crate);
    } else {
      box->SetEnabled(false);
    }
    local.Tick(0.02f);  // the destroy happens at this frame's end
    local.Tick(0.02f);
    EXPECT_EQ(log->Sequence(), c.destroy ? "Stay* Exit" : "Exit");
    EXPECT_EQ(log->entries.back().other, c.otherName);
    local.Tick(0.02f);
    EXPECT_EQ(log->entries.back().what, "Exit");  // nothing after the exit
  }
}

TEST_F(Physics2DContacts, OnlyActiveEnabledHandlersHear) {
  Wall("floor", {0.0f, -0.5f}, {10.0f, 1.0f});
  Rigidbody2D* ball = Ball("ball", {0.0f, 1.0f}, 0.5f);
  auto* on = ball->gameObject().AddComponent<ContactLog>();
  auto* off = ball->gameObject().AddComponent<ContactLog>();
  off->SetEnabled(false);
  Step(20);
  EXPECT_FALSE(on->entries.empty());
  EXPECT_TRUE(off->entries.empty());
}

// Collects a coin on touch: turns its own collider off from inside the message.
class Collector : public Component, public ICollisionHandler2D {
 public:
  void OnCollisionEnter2D(const Collision2D& c) override {
    ++hits;
    c.collider->SetEnabled(false);
    Destroy(c.gameObject);
  }
  int hits = 0;
};

TEST_F(Physics2DContacts, HandlersMayDisableAndDestroyDuringTheMessage) {
  BoxCollider2D* floor = Wall("floor", {0.0f, -0.5f}, {10.0f, 1.0f});
  auto* collector = floor->gameObject().AddComponent<Collector>();
  auto* log = floor->gameObject().AddComponent<ContactLog>();
  for (int i = 0; i < 3; ++i) {
    Ball("coin", {static_cast<float>(i) * 2.0f - 2.0f, 0.6f + 0.3f * static_cast<float>(i)}, 0.5f);
  }
  Step(30);
  EXPECT_EQ(collector->hits, 3);
  EXPECT_EQ(e.Find("coin"), nullptr);
  EXPECT_EQ(log->Count("Enter"), 3);
  EXPECT_EQ(log->Count("Exit"), 3);
  EXPECT_EQ(log->Count("Stay"), 0);
  EXPECT_EQ(Physics2D::OverlapCircleAll({0.0f, 1.0f}, 2.0f).size(), 1u);  // only the floor is left
}

}  // namespace
