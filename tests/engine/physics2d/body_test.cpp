// Rigidbody2D: body types, kinematic moves, frozen axes, forces, mass, transform sync both ways,
// enabling and disabling, determinism.

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "physics2d_fixture.h"

namespace {

using namespace engine;
using p2d_test::Physics2DTest;

// Adds nothing to the shared fixture. The table tests and DropPile build their own Engine for each
// case or run, so bodies from one case cannot touch or disturb those of the next; the other tests
// use the fixture's world through Box, Ball, Wall and Step.
class Physics2DBodies : public Physics2DTest {};

TEST_F(Physics2DBodies, BodyTypesTable) {
  struct Case {
    RigidbodyType2D type;
    bool falls;
    bool keepsVelocity;  // moves at the velocity it was given
  };
  const Case cases[] = {
      {RigidbodyType2D::Dynamic, true, false},
      {RigidbodyType2D::Kinematic, false, true},
      {RigidbodyType2D::Static, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(RigidbodyType2DName(c.type)));
    Engine local;
    GameObject* g = local.CreateObject("body");
    auto* rb = g->AddComponent<Rigidbody2D>();
    g->AddComponent<CircleCollider2D>();
    rb->SetBodyType(c.type);
    rb->SetVelocity({1.0f, 0.0f});
    // Fifty ticks of 0.02 s make one second. Free fall covers about 4.9 units in that time, which
    // is why -4 is a comfortable bound, and a kinematic body moving at 1 unit/s ends at x = 1.
    for (int i = 0; i < 50; ++i) local.Tick(0.02f);
    glm::vec3 p = g->transform().position();
    if (c.falls) {
      EXPECT_LT(p.y, -4.0f);
    } else {
      EXPECT_FLOAT_EQ(p.y, 0.0f);
    }
    // The dynamic row reaches neither branch, so its sideways motion is not checked. For the
    // static row, x must still be 0 even though it was given a velocity.
    if (c.keepsVelocity) {
      EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    } else if (!c.falls) {
      EXPECT_FLOAT_EQ(p.x, 0.0f);
    }
  }
}

TEST_F(Physics2DBodies, KinematicMovePositionLandsOnTargetAndPushesWhatIsInTheWay) {
  Rigidbody2D* paddle = Box("paddle", {0.0f, 0.0f}, {0.5f, 2.0f});
  paddle->SetBodyType(RigidbodyType2D::Kinematic);
  Rigidbody2D* puck = Ball("puck", {1.5f, 0.0f}, 0.3f);
  puck->SetGravityScale(0.0f);
  Step();
  // Each target is 0.1 further on, which over a 0.02 s step means a speed of 5 units/s. The
  // paddle's leading face is at 0.25 + 0.1 * i and the puck's near edge starts at 1.2, so only the
  // tenth move, with the face at 1.25, reaches it. With gravity off, any speed the puck has
  // afterwards came from that contact.
  for (int i = 1; i <= 10; ++i) {
    paddle->MovePosition({0.1f * static_cast<float>(i), 0.0f});
    Step();
    EXPECT_NEAR(paddle->position().x, 0.1f * static_cast<float>(i), 1e-5f);
  }
  EXPECT_NEAR(paddle->transform().position().x, 1.0f, 1e-5f);
  EXPECT_EQ(paddle->velocity(), glm::vec2(0.0f));  // the move's velocity lasts one step only
  Step(5);
  EXPECT_NEAR(paddle->position().x, 1.0f, 1e-5f);
  EXPECT_GT(puck->velocity().x, 0.5f);  // struck by the paddle
  EXPECT_GT(puck->position().x, 1.6f);

  paddle->MoveRotation(45.0f);
  Step();
  EXPECT_NEAR(paddle->rotation(), 45.0f, 1e-3f);
  EXPECT_NEAR(paddle->transform().eulerAngles().z, 45.0f, 1e-3f);
  EXPECT_EQ(paddle->angularVelocity(), 0.0f);
}

// Every row gets the same sideways impulse, spin and gravity, so the constraint alone decides
// which of the three motions shows up.
TEST_F(Physics2DBodies, FrozenAxesTable) {
  struct Case {
    RigidbodyConstraints2D constraints;
    bool xMoves, yMoves, turns;
  };
  const Case cases[] = {
      {RigidbodyConstraints2D::None, true, true, true},
      {RigidbodyConstraints2D::FreezePositionX, false, true, true},
      {RigidbodyConstraints2D::FreezePositionY, true, false, true},
      {RigidbodyConstraints2D::FreezeRotation, true, true, false},
      {RigidbodyConstraints2D::FreezePosition, false, false, true},
      {RigidbodyConstraints2D::FreezeAll, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(RigidbodyConstraints2DName(c.constraints)));
    Engine local;
    GameObject* g = local.CreateObject("body");
    g->transform().SetPosition({2.0f, 3.0f, 0.0f});
    auto* rb = g->AddComponent<Rigidbody2D>();
    g->AddComponent<BoxCollider2D>();
    rb->SetConstraints(c.constraints);
    rb->AddForce({3.0f, 0.0f}, ForceMode2D::Impulse);
    rb->AddTorque(2.0f, ForceMode2D::Impulse);
    // Half a second is enough to separate moving from frozen: gravity alone drops a free body by
    // about 1.2 units, well past the 0.5 threshold used for "moved".
    for (int i = 0; i < 25; ++i) local.Tick(0.02f);
    EXPECT_EQ(std::abs(rb->position().x - 2.0f) > 0.5f, c.xMoves) << rb->position().x;
    EXPECT_EQ(std::abs(rb->position().y - 3.0f) > 0.5f, c.yMoves) << rb->position().y;
    EXPECT_EQ(std::abs(rb->rotation()) > 5.0f, c.turns) << rb->rotation();
    // The comparison above would let a frozen axis drift by up to half a unit, so frozen axes are
    // held to 0.01 here.
    if (!c.xMoves) {
      EXPECT_NEAR(rb->position().x, 2.0f, 0.01f);
    }
    if (!c.yMoves) {
      EXPECT_NEAR(rb->position().y, 3.0f, 0.01f);
    }
  }
}

TEST_F(Physics2DBodies, ForcesImpulsesAndMass) {
  struct Case {
    const char* what;
    std::function<void(Rigidbody2D&)> act;
    glm::vec2 velocity;  // after one step, gravity off
    float angularVelocity;
  };
  // The expected values assume the mass of 2 and the 0.02 s tick set below: an impulse of 4 gives
  // 4 / 2 = 2, and a force of 100 gives 100 * 0.02 / 2 = 1. A push along +x applied 0.5 above the
  // centre has torque 0 * 0 - 0.5 * 4 = -2, and negative is clockwise.
  const Case cases[] = {
      {"impulse divides by mass", [](Rigidbody2D& rb) { rb.AddForce({4.0f, 0.0f}, ForceMode2D::Impulse); },
       {2.0f, 0.0f}, 0.0f},
      {"force acts over the step", [](Rigidbody2D& rb) { rb.AddForce({0.0f, 100.0f}); }, {0.0f, 1.0f}, 0.0f},
      {"force at the centre does not turn",
       [](Rigidbody2D& rb) { rb.AddForceAtPosition({4.0f, 0.0f}, {0.0f, 0.0f}, ForceMode2D::Impulse); },
       {2.0f, 0.0f}, 0.0f},
      {"impulse above the centre turns clockwise",
       [](Rigidbody2D& rb) { rb.AddForceAtPosition({4.0f, 0.0f}, {0.0f, 0.5f}, ForceMode2D::Impulse); },
       {2.0f, 0.0f}, -1.0f},
      {"torque impulse turns counter-clockwise", [](Rigidbody2D& rb) { rb.AddTorque(1.0f, ForceMode2D::Impulse); },
       {0.0f, 0.0f}, 1.0f},
      {"velocity set directly", [](Rigidbody2D& rb) { rb.SetVelocity({0.5f, -0.5f}); }, {0.5f, -0.5f}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine local;
    GameObject* g = local.CreateObject("body");
    auto* rb = g->AddComponent<Rigidbody2D>();
    g->AddComponent<BoxCollider2D>();
    // Mass has to be set before the action runs, because an impulse is turned into velocity using
    // the mass at that moment.
    rb->SetMass(2.0f);
    rb->SetGravityScale(0.0f);
    rb->SetAngularDrag(0.0f);
    c.act(*rb);
    local.Tick(0.02f);
    EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, c.velocity.y, 1e-4f);
    // A non-zero expected spin gives only the direction, as +1 or -1. The product exceeds 10 only
    // if the measured spin has the same sign and a size above 10, so the table need not know the
    // box's inertia.
    if (c.angularVelocity == 0.0f) {
      EXPECT_NEAR(rb->angularVelocity(), 0.0f, 1e-3f);
    } else {
      EXPECT_GT(rb->angularVelocity() * c.angularVelocity, 10.0f);
    }
  }
}

TEST_F(Physics2DBodies, MassIsExplicitUnlessAutomatic) {
  Rigidbody2D* rb = Box("slab", {0.0f, 0.0f}, {2.0f, 1.0f});
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
  EXPECT_FLOAT_EQ(rb->body()->GetMass(), 1.0f);
  rb->SetMass(5.0f);
  rb->gameObject().AddComponent<CircleCollider2D>()->SetOffset({3.0f, 0.0f});  // more shapes, same mass
  EXPECT_FLOAT_EQ(rb->body()->GetMass(), 5.0f);
  rb->SetUseAutoMass(true);
  // The circle must be out of the sum before the mass is read, since automatic mass adds up the
  // enabled shapes. What is left is the 2 x 1 box: 2 * 1 at density 1, then 2 * 3 = 6 once the
  // density changes.
  rb->gameObject().GetComponent<CircleCollider2D>()->SetEnabled(false);
  EXPECT_NEAR(rb->mass(), 2.0f, 1e-4f);  // area 2 at density 1
  rb->gameObject().GetComponent<BoxCollider2D>()->SetDensity(3.0f);
  EXPECT_NEAR(rb->mass(), 6.0f, 1e-4f);
}

TEST_F(Physics2DBodies, DragSlowsAndGravityScaleScales) {
  Rigidbody2D* light = Ball("light", {0.0f, 0.0f});
  Rigidbody2D* floaty = Ball("floaty", {5.0f, 0.0f});
  Rigidbody2D* dragged = Ball("dragged", {10.0f, 0.0f});
  floaty->SetGravityScale(0.5f);
  dragged->SetDrag(5.0f);
  Step(25);
  EXPECT_NEAR(floaty->velocity().y, 0.5f * light->velocity().y, 1e-3f);
  // Both velocities are negative, so "greater" means falling more slowly. After half a second the
  // free ball is at about -4.9, while a drag of 5 caps the fall near 9.81 / 5 = 1.96, above the
  // halfway mark of -2.45.
  EXPECT_GT(dragged->velocity().y, 0.5f * light->velocity().y);
  Physics2D::SetGravity({0.0f, 0.0f});
  EXPECT_EQ(Physics2D::gravity(), glm::vec2(0.0f));
  glm::vec2 v = light->velocity();
  Step(5);
  // Exact equality is intended: with no gravity, no drag and nothing to hit, a step has no reason
  // to alter the velocity.
  EXPECT_EQ(light->velocity(), v);
}

TEST_F(Physics2DBodies, TransformMovesReachTheBody) {
  Rigidbody2D* rb = Box("crate", {0.0f, 0.0f});
  rb->SetGravityScale(0.0f);
  BoxCollider2D* wall = Wall("wall", {0.0f, -5.0f}, {1.0f, 1.0f});
  Step();
  rb->transform().SetPosition({4.0f, 1.0f, 3.0f});
  rb->transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
  wall->transform().SetPosition({-4.0f, -5.0f, 0.0f});
  // Transform edits made between steps are expected in the body by the end of the next step. The
  // queries below check both ends of a move: the colliders are found at their new places and the
  // wall's old place is empty.
  Step();
  EXPECT_NEAR(rb->position().x, 4.0f, 1e-5f);
  EXPECT_NEAR(rb->position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(rb->rotation(), 30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(rb->transform().position().z, 3.0f);  // z is left alone
  EXPECT_EQ(Physics2D::OverlapPoint({4.0f, 1.0f}), rb->gameObject().GetComponent<BoxCollider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({-4.0f, -5.0f}), wall);  // a static collider follows too
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, -5.0f}), nullptr);

  // And the body's own pose setters move the transform at once.
  rb->SetPosition({-1.0f, 2.0f});
  rb->SetRotation(90.0f);
  EXPECT_NEAR(rb->transform().position().x, -1.0f, 1e-6f);
  EXPECT_NEAR(rb->transform().eulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(Physics2DBodies, ReparentingKeepsTheWorldPoseAndTheMotion) {
  Rigidbody2D* rb = Ball("ball", {1.0f, 10.0f});
  Step(10);
  glm::vec3 before = rb->transform().position();
  glm::vec2 velocity = rb->velocity();
  GameObject* holder = Object("holder", {3.0f, -2.0f});
  holder->transform().SetEulerAngles({0.0f, 0.0f, 40.0f});
  holder->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  // The holder is moved, turned and scaled before it becomes the parent. Parenting must therefore
  // recompute the local pose to keep the world pose; changing the holder afterwards would carry
  // the ball along instead.
  rb->transform().SetParent(&holder->transform());
  glm::vec3 after = rb->transform().position();
  EXPECT_NEAR(after.x, before.x, 1e-4f);
  EXPECT_NEAR(after.y, before.y, 1e-4f);
  Step();
  // One more step of free fall from where it was: no jump, no lost speed.
  EXPECT_NEAR(rb->transform().position().x, before.x, 1e-4f);
  // Velocity is updated before position, so the step moves the ball by the new speed, not the old
  // one. After ten steps at about -1.96, the eleventh uses about -2.16 and drops the ball by about
  // 0.043.
  EXPECT_NEAR(rb->transform().position().y, before.y + (velocity.y - 9.81f * 0.02f) * 0.02f, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, velocity.y - 9.81f * 0.02f, 1e-3f);
}

TEST_F(Physics2DBodies, UnsimulatedAndInactiveBodiesLeaveTheWorld) {
  Rigidbody2D* rb = Box("crate", {0.0f, 0.0f});
  auto* box = rb->gameObject().GetComponent<BoxCollider2D>();
  rb->SetSimulated(false);
  Step(10);
  EXPECT_EQ(rb->position(), glm::vec2(0.0f));
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), nullptr);
  rb->SetSimulated(true);
  // No step runs between SetSimulated and this query, so the shape has to be back in the world as
  // soon as the call returns.
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), box);
  Step(10);
  EXPECT_LT(rb->position().y, -0.1f);

  // Deactivated: gone from queries at once; back at the transform's place, at rest.
  rb->gameObject().SetActive(false);
  EXPECT_EQ(rb->body(), nullptr);
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0.0f, 0.0f}, 5.0f).empty());
  rb->transform().SetPosition({7.0f, 7.0f, 0.0f});
  rb->gameObject().SetActive(true);
  EXPECT_EQ(Physics2D::OverlapPoint({7.0f, 7.0f}), box);
  // The crate was falling when it was deactivated, so zero velocity shows that the old motion is
  // not carried over.
  EXPECT_EQ(rb->velocity(), glm::vec2(0.0f));

  // Removing the body leaves the collider behind as a static one.
  Destroy(rb);
  // Destruction takes effect during this frame, so rb must not be used after it. The crate may
  // still fall slightly in the same step, so its resting place is read afterwards rather than
  // taken to be exactly (7, 7).
  Step();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({7.0f, 7.0f}), box);
  glm::vec3 p = box->transform().position();
  Step(10);
  EXPECT_EQ(box->transform().position(), p);
}

TEST_F(Physics2DBodies, RestingBodiesSleepAndWake) {
  Wall("floor", {0.0f, -1.0f}, {10.0f, 1.0f});
  Rigidbody2D* rb = Box("crate", {0.0f, 0.0f});
  // The crate starts exactly on the floor, whose top is at -0.5. Box2D puts a body to sleep only
  // after it has been nearly still for a while, and three seconds leaves ample time.
  Step(150);
  EXPECT_TRUE(rb->IsSleeping());
  rb->WakeUp();
  EXPECT_TRUE(rb->IsAwake());
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  // Moving a sleeping body's transform wakes it where it lands.
  rb->transform().SetPosition({0.0f, 3.0f, 0.0f});
  // A body that stayed asleep would hang at exactly y = 3, so any drop proves it woke.
  Step(10);
  EXPECT_LT(rb->position().y, 3.0f);
}

TEST_F(Physics2DBodies, SleepingBodiesNoticeStaticCollidersMoving) {
  BoxCollider2D* shelf = Wall("shelf", {0.0f, -0.5f}, {2.0f, 1.0f});
  Rigidbody2D* crate = Box("crate", {0.0f, 0.5f});
  Rigidbody2D* ball = Ball("ball", {6.0f, 0.5f}, 0.5f);
  Wall("floor", {6.0f, -0.5f}, {2.0f, 1.0f});
  Step(100);
  // These are assertions because the rest proves nothing if either body is still awake: an awake
  // one would react anyway.
  ASSERT_TRUE(crate->IsSleeping());
  ASSERT_TRUE(ball->IsSleeping());
  shelf->transform().SetPosition({-5.0f, -0.5f, 0.0f});  // pulled out from under the crate
  // The pusher's top is at 0.25, so a ball of radius 0.5 resting on it has its centre at 0.75. A
  // ball left asleep would remain at 0.5.
  Wall("pusher", {6.0f, 0.0f}, {0.5f, 0.5f});             // appears inside the ball
  Step(20);
  EXPECT_LT(crate->position().y, 0.0f);
  EXPECT_GT(ball->position().y, 0.7f);  // pushed out upwards
}

// Drops a mixed pile and returns every pose.
std::vector<float> DropPile() {
  // The engine is local, so each call starts from an empty world, and the setup depends on the
  // loop index alone, with no random input.
  Engine local;
  local.CreateObject("floor")->AddComponent<BoxCollider2D>()->SetSize({8.0f, 0.5f});
  std::vector<Rigidbody2D*> bodies;
  for (int i = 0; i < 30; ++i) {
    GameObject* g = local.CreateObject("piece");
    // Five columns and six rows, each piece nudged sideways by i % 3 so that the stacks are uneven
    // and topple into each other. Piece 7, for example, starts at x = 2 * 0.9 - 1.8 + 0.1 = 0.1
    // and y = 1 + 1.1 = 2.1, turned by 119 degrees.
    g->transform().SetPosition({static_cast<float>(i % 5) * 0.9f - 1.8f + 0.1f * static_cast<float>(i % 3),
                                1.0f + static_cast<float>(i / 5) * 1.1f, 0.0f});
    g->transform().SetEulerAngles({0.0f, 0.0f, static_cast<float>(i * 17)});
    bodies.push_back(g->AddComponent<Rigidbody2D>());
    if (i % 2) {
      g->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
    } else {
      g->AddComponent<BoxCollider2D>()->SetSize({0.7f, 0.5f});
    }
  }
  for (int i = 0; i < 120; ++i) local.Tick(0.02f);
  // Poses are copied out as plain floats, three per piece (x, y, rotation) and 90 in all, because
  // the bodies do not outlive the local engine.
  std::vector<float> poses;
  for (Rigidbody2D* rb : bodies) {
    poses.push_back(rb->position().x);
    poses.push_back(rb->position().y);
    poses.push_back(rb->rotation());
  }
  return poses;
}

TEST_F(Physics2DBodies, SameDropTwiceGivesBitIdenticalPoses) {
  std::vector<float> first = DropPile();
  std::vector<float> second = DropPile();
  // Sizes must match first, since the byte comparison below uses the first vector's length for
  // both.
  ASSERT_EQ(first.size(), second.size());
  // Comparing bytes is stricter than comparing floats: even 0 and -0 count as different, so the
  // smallest divergence between the runs fails the test.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // Index 1 is the y of piece 0, which starts at 1.0. Without this check, two piles that never
  // moved would also count as identical.
  EXPECT_NE(first[1], 1.0f);  // the pile did move
}

}  // namespace
