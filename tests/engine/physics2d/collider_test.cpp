// Colliders: shapes with offset, rotation and scale; attaching to bodies; triggers switched at
// run time; materials; filtering by layer and by pair; polygon splitting.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics2d/polygon2d.h"
#include "physics2d_fixture.h"

namespace {

using namespace engine;
using p2d_test::ContactLog;
using p2d_test::Physics2DTest;

class Physics2DColliders : public Physics2DTest {};

// Table test: each row builds one collider on an object at (10, 5), then checks its fixture count
// and which world points it contains. The sample points sit close to the outline, so a wrong
// offset, turn or scale flips at least one answer.
TEST_F(Physics2DColliders, ShapesTable) {
  struct Case {
    const char* what;
    std::function<Collider2D*(GameObject&)> make;  // on an object at (10, 5)
    std::vector<glm::vec2> inside, outside;
    std::size_t shapes;
  };
  // Six corners with one reflex corner at (1, 1). On the object at (10, 5) the notch covers x 11
  // to 12 and y 6 to 7, which is why (11.5, 6.5) must miss.
  const std::vector<glm::vec2> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  const Case cases[] = {
      {"box with offset",
       [](GameObject& g) {
         // Size 2 by 1 shifted by 1 in x covers x 10 to 12 and y 4.5 to 5.5, so (9.9, 5) just
         // misses the left side.
         auto* c = g.AddComponent<BoxCollider2D>();
         c->SetSize({2.0f, 1.0f});
         c->SetOffset({1.0f, 0.0f});
         return c;
       },
       {{11.9f, 5.4f}, {10.1f, 4.6f}}, {{9.9f, 5.0f}, {11.0f, 5.6f}}, 1},
      {"box on a turned object",
       [](GameObject& g) {
         // The quarter turn stands the 2 by 0.5 box upright: x 9.75 to 10.25, y 4 to 6. Without it
         // (10.9, 5) would be inside.
         g.transform().SetEulerAngles({0.0f, 0.0f, 90.0f});
         auto* c = g.AddComponent<BoxCollider2D>();
         c->SetSize({2.0f, 0.5f});
         return c;
       },
       {{10.0f, 5.9f}, {10.2f, 4.1f}}, {{10.9f, 5.0f}, {10.0f, 6.1f}}, 1},
      {"box on a scaled object",
       [](GameObject& g) {
         g.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
         return g.AddComponent<BoxCollider2D>();
       },
       {{10.9f, 5.0f}, {9.1f, 5.4f}}, {{10.0f, 5.6f}, {11.1f, 5.0f}}, 1},
      {"circle scaled by the larger axis",
       [](GameObject& g) {
         // Radius 1 times the larger scale 3 gives a true circle of radius 3, not an ellipse.
         // (12.2, 7.2) lies about 3.11 from the centre and misses.
         g.transform().SetLocalScale({1.0f, 3.0f, 1.0f});
         auto* c = g.AddComponent<CircleCollider2D>();
         c->SetRadius(1.0f);
         return c;
       },
       {{12.9f, 5.0f}, {10.0f, 2.1f}}, {{13.1f, 5.0f}, {12.2f, 7.2f}}, 1},
      {"concave polygon in triangles",
       [&](GameObject& g) {
         // Six corners give 6 - 2 = 4 triangles, one fixture each.
         auto* c = g.AddComponent<PolygonCollider2D>();
         c->SetPoints(lShape);
         return c;
       },
       {{10.5f, 6.5f}, {11.5f, 5.5f}, {10.2f, 5.2f}}, {{11.5f, 6.5f}, {9.9f, 5.5f}}, 4},
      {"convex polygon in one shape",
       [](GameObject& g) {
         auto* c = g.AddComponent<PolygonCollider2D>();
         c->SetPoints({{0, 0}, {0, 2}, {-2, 0}});  // clockwise is fine too
         return c;
       },
       {{9.5f, 5.5f}}, {{10.5f, 5.5f}, {9.0f, 6.5f}}, 1},
      {"vertical capsule",
       [](GameObject& g) {
         // Width 1 and height 3 mean round ends of radius 0.5 centred at (10, 6) and (10, 4).
         // (10.45, 6.45) is about 0.64 from the upper centre, so it misses although a plain 1 by 3
         // box would contain it.
         auto* c = g.AddComponent<CapsuleCollider2D>();
         c->SetSize({1.0f, 3.0f});
         return c;
       },
       {{10.0f, 6.4f}, {10.45f, 5.0f}, {10.0f, 3.6f}}, {{10.45f, 6.45f}, {10.55f, 5.0f}, {10.0f, 6.6f}}, 3},
      {"horizontal capsule",
       [](GameObject& g) {
         auto* c = g.AddComponent<CapsuleCollider2D>();
         c->SetSize({3.0f, 1.0f});
         c->SetDirection(CapsuleDirection2D::Horizontal);
         return c;
       },
       {{11.4f, 5.0f}, {8.6f, 5.0f}, {10.0f, 5.45f}}, {{11.45f, 5.45f}, {11.6f, 5.0f}}, 3},
      {"edge chain: never contains a point",
       [](GameObject& g) {
         // Three distinct points leave two segments, hence two fixtures. (10, 5) lies exactly on
         // the first segment and still finds nothing, because a line has no inside.
         auto* c = g.AddComponent<EdgeCollider2D>();
         c->SetPoints({{-1, 0}, {1, 0}, {1, 1}, {1, 1}});  // a repeated point is dropped
         return c;
       },
       {}, {{10.0f, 5.0f}, {10.0f, 5.1f}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh engine per row matters: the rows all build at the same place, so a collider left
    // from an earlier row could answer the query instead.
    Engine local;
    GameObject* g = local.CreateObject("shape");
    g->transform().SetPosition({10.0f, 5.0f, 0.0f});
    Collider2D* collider = c.make(*g);
    // No step has run yet, so fixtures must exist, and be open to queries, as soon as the collider
    // is set up.
    EXPECT_EQ(collider->fixtures().size(), c.shapes);
    for (glm::vec2 p : c.inside) EXPECT_EQ(Physics2D::OverlapPoint(p), collider) << p.x << "," << p.y;
    for (glm::vec2 p : c.outside) EXPECT_EQ(Physics2D::OverlapPoint(p), nullptr) << p.x << "," << p.y;
  }
}

TEST_F(Physics2DColliders, EdgesAreSolidFromBothSides) {
  auto* edge = Object("edge", {0.0f, 0.0f})->AddComponent<EdgeCollider2D>();
  edge->SetPoints({{-2, 0}, {2, 0}, {2, 2}});
  RaycastHit2D down = Physics2D::Raycast({0.0f, 3.0f}, {0.0f, -1.0f});
  RaycastHit2D up = Physics2D::Raycast({0.0f, -3.0f}, {0.0f, 1.0f});
  RaycastHit2D left = Physics2D::Raycast({5.0f, 1.0f}, {-1.0f, 0.0f});
  // Stops the test here if a ray missed, since the points below mean nothing without a hit.
  ASSERT_TRUE(down && up && left);
  EXPECT_NEAR(down.point.y, 0.0f, 1e-5f);
  EXPECT_NEAR(up.point.y, 0.0f, 1e-5f);
  EXPECT_NEAR(left.point.x, 2.0f, 1e-5f);
  EXPECT_EQ(Physics2D::RaycastAll({0.5f, 3.0f}, {1.0f, -1.0f}).size(), 1u);  // one hit per collider
  // The ball falls onto the chain and must come to rest with its centre one radius, 0.25, above
  // the line at y = 0.
  Rigidbody2D* ball = Ball("ball", {0.0f, 1.0f}, 0.25f);
  Step(50);
  EXPECT_NEAR(ball->position().y, 0.25f, 0.02f);
}

TEST_F(Physics2DColliders, OverlapQueriesTable) {
  Wall("a", {0.0f, 0.0f}, {1.0f, 1.0f});
  Wall("b", {3.0f, 0.0f}, {1.0f, 1.0f});
  Object("c", {0.0f, 3.0f})->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  e.Find("b")->SetLayer(5);
  // Sorts the names so that the comparisons do not depend on the order in which a query reports
  // colliders.
  auto names = [](const std::vector<Collider2D*>& list) {
    std::vector<std::string> out;
    for (Collider2D* c : list) out.push_back(c->gameObject().name());
    std::sort(out.begin(), out.end());
    return out;
  };
  using Names = std::vector<std::string>;
  // The centre is 1.0 from the top of "a" (y = 0.5) and 1.0 from the bottom of "c" (y = 2.5), so
  // radius 1.1 reaches both. The gap between "a" and "b" below is just as wide, which is why
  // radius 0.9 finds none.
  EXPECT_EQ(names(Physics2D::OverlapCircleAll({0.0f, 1.5f}, 1.1f)), (Names{"a", "c"}));
  EXPECT_EQ(names(Physics2D::OverlapCircleAll({1.5f, 0.0f}, 1.05f)), (Names{"a", "b"}));
  // The mask has a bit set for each layer to search. Clearing bit 5 drops "b", which was moved to
  // that layer above.
  EXPECT_EQ(names(Physics2D::OverlapCircleAll({1.5f, 0.0f}, 1.05f, ~(1 << 5))), (Names{"a"}));
  EXPECT_EQ(names(Physics2D::OverlapCircleAll({1.5f, 0.0f}, 0.9f)), Names{});
  // The size is the full extent: 2.2 wide around x = 1.5 covers 0.4 to 2.6 and overlaps each wall
  // by 0.1. Turned by 90 degrees it covers just 1.4 to 1.6.
  EXPECT_EQ(names(Physics2D::OverlapBoxAll({1.5f, 0.0f}, {2.2f, 0.2f}, 0.0f)), (Names{"a", "b"}));
  EXPECT_EQ(names(Physics2D::OverlapBoxAll({1.5f, 0.0f}, {2.2f, 0.2f}, 90.0f)), Names{});
  EXPECT_EQ(names(Physics2D::OverlapBoxAll({0.0f, 1.5f}, {0.2f, 2.2f}, 0.0f)), (Names{"a", "c"}));
  // Half the diagonal of a 1.1 square is about 0.78, so even the turned corners stay within x 0.72
  // to 2.28, inside the gap from 0.5 to 2.5.
  EXPECT_EQ(Physics2D::OverlapBox({1.5f, 0.0f}, {1.1f, 1.1f}, 45.0f), nullptr);
  EXPECT_NE(Physics2D::OverlapCircle({3.0f, 0.0f}, 0.1f), nullptr);
  EXPECT_EQ(Physics2D::OverlapCircle({3.0f, 0.0f}, 0.1f, 1 << 0), nullptr);
  e.Find("b")->SetLayer(2);  // "Ignore Raycast"
  EXPECT_EQ(Physics2D::OverlapPoint({3.0f, 0.0f}), nullptr);  // the default mask skips layer 2
  EXPECT_NE(Physics2D::OverlapPoint({3.0f, 0.0f}, Physics2D::AllLayers), nullptr);
}

TEST_F(Physics2DColliders, ChildCollidersRideOnTheParentBody) {
  Rigidbody2D* rb = Box("cart", {0.0f, 5.0f});
  GameObject* wheel = Object("wheel", {0.0f, 0.0f}, &rb->gameObject());
  wheel->transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
  // The wheel has no body of its own, so its collider joins the nearest one above it and counts
  // next to the cart's own box.
  auto* circle = wheel->AddComponent<CircleCollider2D>();
  EXPECT_EQ(circle->attachedRigidbody(), rb);
  EXPECT_EQ(rb->attachedColliders().size(), 2u);
  Step(20);
  // Adding the plain offset works because the cart falls freely without turning; after a contact
  // the offset would have to be rotated too.
  glm::vec2 at = rb->position() + glm::vec2(2.0f, 0.0f);
  EXPECT_EQ(Physics2D::OverlapPoint(at), circle);
  EXPECT_NEAR(wheel->transform().position().y, rb->position().y, 1e-5f);
  // Moving the child on the body moves its shape there.
  wheel->transform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
  Step();
  EXPECT_EQ(Physics2D::OverlapPoint(rb->position() + glm::vec2(-2.0f, 0.0f)), circle);
  // Contacts of the child reach the body's object too.
  auto* bodyLog = rb->gameObject().AddComponent<ContactLog>();
  Wall("floor", {0.0f, -3.0f}, {20.0f, 1.0f});
  Step(60);
  // A lower bound, because the box and the wheel may each report their own touch with the floor.
  EXPECT_GE(bodyLog->Count("Enter"), 1);
}

TEST_F(Physics2DColliders, ABodyAddedLaterTakesOverItsColliders) {
  GameObject* g = Object("crate", {0.0f, 0.0f});
  auto* box = g->AddComponent<BoxCollider2D>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  Step(5);
  EXPECT_EQ(g->transform().position().y, 0.0f);  // static so far
  auto* rb = g->AddComponent<Rigidbody2D>();
  // The takeover happens while the body is being added, before a step runs.
  EXPECT_EQ(box->attachedRigidbody(), rb);
  Step(5);
  EXPECT_LT(g->transform().position().y, 0.0f);
  EXPECT_EQ(Physics2D::OverlapPoint(rb->position()), box);
}

TEST_F(Physics2DColliders, TriggerSwitchedAtRunTime) {
  BoxCollider2D* floor = Wall("floor", {0.0f, 0.0f}, {4.0f, 1.0f});
  Rigidbody2D* ball = Ball("ball", {0.0f, 1.0f}, 0.5f);
  auto* log = ball->gameObject().AddComponent<ContactLog>();
  Step(30);
  EXPECT_NEAR(ball->position().y, 1.0f, 0.02f);
  EXPECT_EQ(log->Sequence(), "Enter Stay*");
  // Cleared before the switch, so the next sequence holds just what the switch causes: the solid
  // contact ends first, then the trigger contact begins.
  log->entries.clear();
  floor->SetIsTrigger(true);
  Step(3);
  EXPECT_EQ(log->Sequence(), "Exit TriggerEnter TriggerStay*");
  EXPECT_LT(ball->position().y, 0.99f);  // sinking into it
  floor->SetIsTrigger(false);  // solid again while the ball is inside: pushed out, collides
  // Clearing after the switch loses nothing: the messages come from the next step, not from the
  // setter.
  log->entries.clear();
  Step(2);
  EXPECT_EQ(log->Sequence(), "TriggerExit Enter Stay*");
}

TEST_F(Physics2DColliders, BouncinessAndFriction) {
  Wall("floor", {0.0f, -0.5f}, {40.0f, 1.0f});
  auto drop = [&](const char* name, float x, float bounciness) {
    Rigidbody2D* rb = Ball(name, {x, 3.0f}, 0.25f);
    // With bounciness 0.9 the ball keeps about 0.81 of its 2.75 m drop, so it should rise to
    // roughly y = 2.5, well over the 1.5 asked for below.
    rb->gameObject().GetComponent<CircleCollider2D>()->SetBounciness(bounciness);
    return rb;
  };
  Rigidbody2D* dead = drop("dead", 0.0f, 0.0f);
  Rigidbody2D* bouncy = drop("bouncy", 5.0f, 0.9f);
  float deadTop = 0.0f, bouncyTop = 0.0f;
  for (int i = 0; i < 100; ++i) {
    Step();
    if (i > 40) {  // after the first impact
      deadTop = std::max(deadTop, dead->position().y);
      bouncyTop = std::max(bouncyTop, bouncy->position().y);
    }
  }
  EXPECT_LT(deadTop, 0.3f);
  EXPECT_GT(bouncyTop, 1.5f);

  // A box given a push slides on ice and stops on rubber.
  auto slide = [&](const char* name, float y, float friction) {
    // Both surfaces get the same friction, so the result does not hinge on how the two values are
    // combined. The floor's top is at y, and the lanes at 10 and 20 stay clear of the balls.
    Wall(std::string(name) + " floor", {20.0f, y - 0.5f}, {40.0f, 1.0f})->SetFriction(friction);
    Rigidbody2D* rb = Box(name, {0.0f, y + 0.5f});
    rb->gameObject().GetComponent<BoxCollider2D>()->SetFriction(friction);
    rb->SetVelocity({5.0f, 0.0f});
    return rb;
  };
  Rigidbody2D* ice = slide("ice", 10.0f, 0.0f);
  Rigidbody2D* rubber = slide("rubber", 20.0f, 1.0f);
  // At friction 1 the box slows by about 9.8 m/s each second and stops from 5 m/s after some 0.5
  // s, about half of these steps.
  Step(50);
  EXPECT_NEAR(ice->velocity().x, 5.0f, 0.05f);
  EXPECT_NEAR(rubber->velocity().x, 0.0f, 0.05f);
}

TEST_F(Physics2DColliders, PerPairIgnoreAndLayerChangesAtRunTime) {
  BoxCollider2D* floor = Wall("floor", {0.0f, -0.5f}, {20.0f, 1.0f});
  Rigidbody2D* ghost = Box("ghost", {0.0f, 0.5f});
  Rigidbody2D* solid = Box("solid", {3.0f, 0.5f});
  auto* ghostBox = ghost->gameObject().GetComponent<BoxCollider2D>();
  Step(10);
  Physics2D::IgnoreCollision(ghostBox, floor);
  // Asked with the arguments swapped: the pair has no order.
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(floor, ghostBox));
  // Added once the boxes already rest on the floor, so it hears no Enter, just the Exit that the
  // next step sends for the ignored pair.
  auto* log = ghost->gameObject().AddComponent<ContactLog>();
  Step(30);
  EXPECT_LT(ghost->position().y, -1.0f);
  EXPECT_NEAR(solid->position().y, 0.5f, 0.02f);
  EXPECT_EQ(log->Sequence(), "Exit");

  // A layer change is seen at the next step.
  Physics2D::IgnoreLayerCollision(3, 4);
  floor->gameObject().SetLayer(3);
  solid->gameObject().SetLayer(4);
  // The box is already resting on the floor, so the filter must also end a contact that exists,
  // not just refuse new ones.
  Step(30);
  EXPECT_LT(solid->position().y, -1.0f);
}

TEST(Physics2DPolygonSplit, PiecesAreConvexCounterClockwiseAndCoverTheOutline) {
  using physics2d_detail::IsConvex;
  using physics2d_detail::SignedArea;
  using physics2d_detail::SplitPolygon;
  struct Case {
    const char* what;
    std::vector<glm::vec2> outline;
    std::size_t pieces;
  };
  std::vector<glm::vec2> circle;
  for (int i = 0; i < 12; ++i) {
    // One twelfth of a turn in radians. The outline is convex, but its 12 points exceed the limit
    // of 8 passed below, so it is cut into 12 - 2 = 10 triangles.
    float a = static_cast<float>(i) * 0.5235988f;
    circle.push_back({std::cos(a), std::sin(a)});
  }
  const Case cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
      {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4},
      {"star-ish arrow", {{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}}, 3},
      {"twelve-sided circle (too many points)", circle, 10},
      {"repeated and collinear points", {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 1},
      {"degenerate line", {{0, 0}, {1, 0}, {2, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto pieces = SplitPolygon(c.outline, 8);
    EXPECT_EQ(pieces.size(), c.pieces);
    float area = 0.0f;
    for (const auto& p : pieces) {
      EXPECT_TRUE(IsConvex(p));
      // Strictly positive area rules out both clockwise pieces and flat ones.
      EXPECT_GT(SignedArea(p), 0.0f);
      area += SignedArea(p);
    }
    if (c.pieces > 0) {
      // A gap or an overlap would shift the sum; the L must add up to 4 - 1 = 3. The absolute
      // value is for clockwise outlines: that square has signed area -1 while its piece has +1.
      EXPECT_NEAR(area, std::abs(SignedArea(c.outline)), 1e-4f);
    }
  }
}

}  // namespace
