/*
 * Runs small scenes through the 3D physics and compares the outcome with numbers worked out by
 * hand: falls, pushes, kinematic moves, centres of mass, resting heights and sleep. Most tests
 * build objects in the fixture's engine, call Step, then read transforms and velocities back or
 * cast rays through world(). Tests that loop over cases, and the one that repeats a run, make a
 * local Engine for each pass so no state carries over. Some edits show up in queries at once and
 * others need a step first, so where a Step stands between an edit and its check is part of what
 * is tested.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "engine/core/log.h"
#include "tests/engine/physics3d/fixture.h"

namespace p3dtest {
namespace {

using engine::CapsuleCollider;
using engine::ForceMode;
using engine::MeshCollider;
using engine::MeshData;
using engine::RigidbodyConstraints;

TEST_F(Physics3DTest, DroppedBodyFallsAsTheFormulaSays) {
  // Free fall: y = y0 - g t^2 / 2, v = -g t. The fixed step integrates semi-implicitly, which runs
  // ahead of the formula by at most g dt t / 2. With drag the speed follows
  // v = -(g / drag)(1 - e^(-drag t)).
  struct Case {
    const char* what;
    float drag;
    bool gravity;
    int steps;
  };
  const Case cases[] = {
      {"half a second", 0.0f, true, 25},
      {"two seconds", 0.0f, true, 100},
      {"drag 2 for one second", 2.0f, true, 50},
      {"no gravity", 0.0f, false, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine local;
    GameObject* g = local.CreateObject("Ball");
    g->transform().SetPosition({0, 100, 0});
    g->AddComponent<SphereCollider>();
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetDrag(c.drag);
    rb->SetUseGravity(c.gravity);
    for (int i = 0; i < c.steps; ++i) local.Tick(kDt);
    float t = c.steps * kDt;
    float y = g->transform().position().y;
    float v = rb->velocity().y;
    if (!c.gravity) {
      // Exact equality is meant here: with no gravity and no contact nothing may move the ball,
      // not even by rounding.
      EXPECT_EQ(y, 100.0f);
      EXPECT_EQ(v, 0.0f);
    } else if (c.drag == 0.0f) {
      // After n steps the semi-implicit fall is g dt^2 n(n + 1) / 2, which is g t^2 / 2 plus g dt
      // t / 2. For 25 steps of 0.02 s that extra is 0.005 * kG, and it is the whole tolerance
      // apart from rounding.
      EXPECT_NEAR(y, 100.0f - 0.5f * kG * t * t, 0.5f * kG * kDt * t + 1e-3f);
      EXPECT_LT(y, 100.0f - 0.5f * kG * t * t + 1e-3f);  // never behind the formula
      EXPECT_NEAR(v, -kG * t, 1e-3f);
    } else {
      // The step damps before it adds gravity, so it runs ahead by up to drag * dt.
      float expected = -(kG / c.drag) * (1.0f - std::exp(-c.drag * t));
      // With drag 2 and a step of 0.02 s the allowed error is 2 * 0.02 + 0.01 = 0.05, so 5% of the
      // expected speed.
      EXPECT_NEAR(v, expected, (c.drag * kDt + 0.01f) * std::abs(expected));
    }
    EXPECT_EQ(g->transform().position().x, 0.0f);
  }
}

TEST_F(Physics3DTest, ForceModesChangeVelocityByTheirMeaning) {
  // A 2 kg ball (radius 0.5, inertia 0.4 m r^2 = 0.2) without gravity, pushed once, one step.
  struct Case {
    const char* what;
    std::function<void(Rigidbody&)> push;
    glm::vec3 velocity;
    glm::vec3 spin;
  };
  // The torque rows follow the same pattern as the force rows, with inertia in place of mass: 1 /
  // 0.2 * 0.02 = 0.1 rad/s as a force, 1 * 0.02 = 0.02 as an acceleration, 1 / 0.2 = 5 as an
  // impulse and 1 as a velocity change.
  const Case cases[] = {
      {"force: F / m * dt", [](Rigidbody& b) { b.AddForce({10, 0, 0}, ForceMode::Force); }, {0.1f, 0, 0}, {}},
      {"acceleration: a * dt", [](Rigidbody& b) { b.AddForce({10, 0, 0}, ForceMode::Acceleration); }, {0.2f, 0, 0}, {}},
      {"impulse: J / m", [](Rigidbody& b) { b.AddForce({10, 0, 0}, ForceMode::Impulse); }, {5, 0, 0}, {}},
      {"velocity change", [](Rigidbody& b) { b.AddForce({10, 0, 0}, ForceMode::VelocityChange); }, {10, 0, 0}, {}},
      {"relative force turns with the body",
       [](Rigidbody& b) {
         b.transform().SetEulerAngles({0, 90, 0});  // local +Z is world +X
         // The 10 along local Z becomes 10 / 2 kg = 5 m/s along world X. Applied without the turn
         // it would show up on Z.
         b.AddRelativeForce({0, 0, 10}, ForceMode::Impulse);
       },
       {5, 0, 0},
       {}},
      {"torque: T / I * dt", [](Rigidbody& b) { b.AddTorque({1, 0, 0}, ForceMode::Force); }, {}, {0.1f, 0, 0}},
      {"torque acceleration", [](Rigidbody& b) { b.AddTorque({0, 1, 0}, ForceMode::Acceleration); }, {}, {0, 0.02f, 0}},
      {"torque impulse", [](Rigidbody& b) { b.AddTorque({0, 0, 1}, ForceMode::Impulse); }, {}, {0, 0, 5}},
      {"torque velocity change", [](Rigidbody& b) { b.AddTorque({1, 0, 0}, ForceMode::VelocityChange); }, {}, {1, 0, 0}},
      {"impulse off centre also spins", [](Rigidbody& b) {
         // The lever is (0.5, 0, 0), and its cross product with the impulse (0, 0, 1) is (0, -0.5,
         // 0). Divided by the inertia 0.2 that gives -2.5 rad/s about Y, while the full impulse
         // still moves the centre at 1 / 2 = 0.5 m/s.
         b.AddForceAtPosition({0, 0, 1}, b.position() + glm::vec3(0.5f, 0, 0), ForceMode::Impulse);
       },
       {0, 0, 0.5f}, {0, -2.5f, 0}},
      {"explosion halfway to its radius", [](Rigidbody& b) {
         // The centre is 3 m from the blast and the radius is 6, so half the strength is left: 10
         // * (1 - 3 / 6) / 2 kg = 2.5 m/s. The distance runs to the centre; taken to the near
         // surface, at 2.5 m, it would give about 2.9.
         b.AddExplosionForce(10, b.position() - glm::vec3(0, 0, 3), 6, 0, ForceMode::Impulse);
       },
       {0, 0, 2.5f}, {}},
      {"explosion out of reach", [](Rigidbody& b) {
         b.AddExplosionForce(10, b.position() - glm::vec3(0, 0, 7), 6, 0, ForceMode::Impulse);
       },
       {}, {}},
      {"velocity above the angular maximum is cut", [](Rigidbody& b) { b.SetAngularVelocity({0, 100, 0}); }, {},
       {0, 7, 0}},
      {"frozen axes ignore pushes", [](Rigidbody& b) {
         // Only the X part of the push is lost: {10, 10, 0} leaves {0, 10, 0}. Freezing rotation
         // drops the torque on all three axes.
         b.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
         b.AddForce({10, 10, 0}, ForceMode::VelocityChange);
         b.AddTorque({3, 3, 3}, ForceMode::VelocityChange);
       },
       {0, 10, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine local;
    GameObject* g = local.CreateObject("Ball");
    g->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMass(2);
    rb->SetUseGravity(false);
    // Angular drag would eat into the spin during the steps and miss the 1e-4 tolerance.
    rb->SetAngularDrag(0);
    // One quiet step first, so the push meets a body that has already been simulated at rest. The
    // next tick turns the push into velocity.
    local.Tick(kDt);
    c.push(*rb);
    local.Tick(kDt);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(rb->velocity()[i], c.velocity[i], 1e-4f) << "axis " << i;
      EXPECT_NEAR(rb->angularVelocity()[i], c.spin[i], 1e-4f) << "axis " << i;
    }
    // Forces last one step; impulses were instant. Nothing changes after.
    local.Tick(kDt);
    EXPECT_NEAR(glm::length(rb->velocity() - c.velocity), 0.0f, 1e-4f);
  }
}

TEST_F(Physics3DTest, FrozenRotationKeepsABoxUprightOnASlope) {
  GameObject* slope = Box("Slope", {0, -0.5f, 0}, {20, 1, 20}, false);
  // A turn of 20 degrees about Z raises the +X side, so the boxes slide towards -X.
  slope->transform().SetEulerAngles({0, 0, 20});
  // All three colliders get zero material values, so nothing holds the boxes back and the
  // constraint is the one difference between them.
  slope->GetComponent<Collider>()->SetMaterial({0.0f, 0.0f});
  GameObject* free = Box("Free", {-2, 2, 0}, {1, 1, 1}, true);
  GameObject* held = Box("Held", {2, 2, 0}, {1, 1, 1}, true);
  held->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
  free->GetComponent<Collider>()->SetMaterial({0.0f, 0.0f});
  held->GetComponent<Collider>()->SetMaterial({0.0f, 0.0f});
  Step(100);
  EXPECT_LT(held->transform().position().x, 1.5f);  // it slid down the slope
  // The dot product of two unit quaternions is 1 when they are the same orientation, so the held
  // box has not turned at all.
  EXPECT_NEAR(glm::dot(held->transform().rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-5f);
  EXPECT_GT(std::abs(free->transform().eulerAngles().z - 0.0f), 1.0f);  // the free one took the slope's tilt
}

TEST_F(Physics3DTest, KinematicBodyFollowsItsTargetsAndPushesOthers) {
  Floor();
  GameObject* pusher = Box("Pusher", {-3, 0.5f, 0}, {1, 1, 1}, true);
  auto* kin = pusher->GetComponent<Rigidbody>();
  kin->SetIsKinematic(true);
  GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  Step(5);
  // A hundred moves of 0.05 take the pusher from -3 to 2. Its front face reaches the crate's near
  // face at x = -0.5 when its centre is at -1, after 40 moves. Each target has to be met in the
  // very next step, also while pushing.
  for (int i = 1; i <= 100; ++i) {
    kin->MovePosition({-3.0f + 0.05f * static_cast<float>(i), 0.5f, 0});
    Step();
    ASSERT_FLOAT_EQ(pusher->transform().position().x, -3.0f + 0.05f * static_cast<float>(i));
  }
  EXPECT_FLOAT_EQ(pusher->transform().position().y, 0.5f);
  EXPECT_GT(crate->transform().position().x, 2.9f);  // shoved ahead of the pusher
  // Touching unit boxes have centres 1 apart; 0.95 leaves room for a slight overlap.
  EXPECT_GE(crate->transform().position().x - pusher->transform().position().x, 0.95f);
  EXPECT_NEAR(kin->velocity().x, 2.5f, 1e-3f);  // 0.05 per 0.02 s
}

TEST_F(Physics3DTest, MovingTheTransformTeleportsTheBody) {
  GameObject* g = Ball("Ball", {0, 10, 0}, 0.5f, true);
  auto* rb = g->GetComponent<Rigidbody>();
  Step(10);
  // Taken before the teleport, because the expected height below starts from it: the next step
  // adds gravity to this speed and then moves the ball by the result.
  float speed = rb->velocity().y;
  g->transform().SetPosition({5, 20, 0});
  Step();
  EXPECT_NEAR(g->transform().position().x, 5.0f, 1e-5f);
  EXPECT_NEAR(g->transform().position().y, 20.0f + (speed - kG * kDt) * kDt, 1e-4f);  // velocity kept
  // Setting the position through the body writes to the transform straight away, with no step in
  // between.
  rb->SetPosition({-5, 3, 0});
  EXPECT_EQ(g->transform().position(), glm::vec3(-5, 3, 0));
  ASSERT_TRUE(world().Raycast({-5, 10, 0}, {0, -1, 0}).has_value());  // queries see it at once
}

TEST_F(Physics3DTest, SameDropTwiceGivesBitIdenticalPoses) {
  auto run = [](std::vector<float>& out) {
    Engine local;
    GameObject* floor = local.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    std::vector<GameObject*> bodies;
    // Boxes and spheres are stacked with small sideways offsets and different tilts and masses, so
    // they collide and tumble. Small differences in contact order or arithmetic would then grow
    // into different poses. Both runs create the bodies in the same order, which the comparison
    // depends on.
    for (int i = 0; i < 24; ++i) {
      GameObject* g = local.CreateObject("Body");
      g->transform().SetPosition({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2)});
      g->transform().SetEulerAngles({7.0f * static_cast<float>(i), 13.0f * static_cast<float>(i), 0});
      if (i % 2) {
        g->AddComponent<SphereCollider>()->SetRadius(0.4f);
      } else {
        g->AddComponent<BoxCollider>()->SetSize({0.8f, 0.5f, 0.6f});
      }
      g->AddComponent<Rigidbody>()->SetMass(1.0f + 0.1f * static_cast<float>(i));
      bodies.push_back(g);
    }
    for (int i = 0; i < 150; ++i) local.Tick(kDt);
    for (GameObject* g : bodies) {
      glm::vec3 p = g->transform().position();
      glm::quat q = g->transform().rotation();
      // Seven floats per body, position first, so index 1 of the output is the height of the first
      // body.
      out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
  };
  std::vector<float> first, second;
  run(first);
  run(second);
  ASSERT_EQ(first.size(), second.size());
  // Comparing bytes is stricter than comparing values: even 0.0 against -0.0 would fail.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  EXPECT_GT(first[1], 0.0f);  // the pile rests on the floor
}

TEST_F(Physics3DTest, ChildCollidersMakeOneCompoundBody) {
  Floor();
  GameObject* dumbbell = e.CreateObject("Dumbbell");
  dumbbell->transform().SetPosition({0, 3, 0});
  // The parent has no collider of its own. Both shapes come from children that exist before the
  // body is added.
  for (float x : {-1.0f, 1.0f}) {
    GameObject* end = e.CreateObject(x < 0 ? "Left" : "Right", dumbbell);
    end->transform().SetLocalPosition({x, 0, 0});
    end->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  }
  auto* rb = dumbbell->AddComponent<Rigidbody>();
  rb->SetMass(4);
  Step(150);
  // It landed flat on both ends and the parent moved with it.
  EXPECT_NEAR(dumbbell->transform().position().y, 0.25f, 0.01f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::abs(glm::dot(dumbbell->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-3f);
  // The two ends are equal and sit at -1 and 1, so they balance at the parent's origin.
  EXPECT_NEAR(glm::length(rb->centerOfMass()), 0.0f, 1e-4f);
  auto hit = world().Raycast({1, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  // The hit names the child whose shape was struck, while rigidbody and transform belong to the
  // parent that carries the body. Code that wants the part has to go through collider.
  EXPECT_EQ(hit->collider->gameObject().name(), "Right");
  EXPECT_EQ(hit->rigidbody, rb);
  EXPECT_EQ(hit->transform, &dumbbell->transform());
  EXPECT_EQ(hit->collider->attachedRigidbody(), rb);
}

TEST_F(Physics3DTest, OffCentreColliderMovesTheCentreOfMass) {
  GameObject* g = e.CreateObject("Lopsided");
  g->transform().SetPosition({0, 5, 0});
  g->AddComponent<BoxCollider>()->SetCenter({0, 0, 1});
  auto* rb = g->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  // Read without a step: the centre of mass already takes in the collider's offset once the body
  // has been added.
  EXPECT_NEAR(rb->centerOfMass().z, 1.0f, 1e-5f);
  EXPECT_NEAR(rb->worldCenterOfMass().z, 1.0f, 1e-5f);
  // A push through the centre of mass moves it without turning it.
  rb->AddForceAtPosition({0, 1, 0}, rb->worldCenterOfMass(), ForceMode::Impulse);
  Step();
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.0f, 1e-5f);
  // The mass is left at its default, so an impulse of 1 giving 1 m/s also fixes that default at 1.
  EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-5f);
}

TEST_F(Physics3DTest, MeshAndCapsuleCollidersRestWhereTheirShapesSay) {
  // The ground is a static triangle mesh (two triangles); a convex hull (a cube's corners), a
  // capsule lying along X and a scaled box land on it.
  auto quad = std::make_shared<MeshData>();
  quad->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  // In both triples the cross product of the edges points along +Y, so the ground faces up, as the
  // normal check at the end expects.
  quad->indices = {0, 2, 1, 0, 3, 2};
  GameObject* ground = e.CreateObject("Ground");
  ground->AddComponent<MeshCollider>()->SetSharedMesh(quad);

  auto cube = std::make_shared<MeshData>();
  // The three bits of i pick the sign of each axis: i = 5 has bits 0 and 2 set and gives (0.5,
  // -0.5, 0.5). No indices are needed, since the hull is built from the points.
  for (int i = 0; i < 8; ++i) cube->vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  GameObject* hull = e.CreateObject("Hull");
  hull->transform().SetPosition({-3, 2, 0});
  auto* mesh = hull->AddComponent<MeshCollider>();
  // A mesh on a body has to be convex, or it is left out of the simulation and the hull would not
  // land.
  mesh->SetConvex(true);
  mesh->SetSharedMesh(cube);
  hull->AddComponent<Rigidbody>();

  GameObject* pill = e.CreateObject("Pill");
  pill->transform().SetPosition({0, 2, 0});
  auto* capsule = pill->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.3f);
  capsule->SetHeight(2.0f);
  // Direction 0 lays the capsule along X. Upright, its radius of 0.3 would not reach the ray at x
  // = 0.95 below.
  capsule->SetDirection(0);
  pill->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);

  GameObject* big = Box("Big", {3, 3, 0}, {1, 1, 1}, true);
  // Scaled after the collider and body were made. The unit box becomes 2 m high, so it rests with
  // its centre at 1.0.
  big->transform().SetLocalScale({2, 2, 2});

  Step(120);
  EXPECT_NEAR(hull->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(pill->transform().position().y, 0.3f, 0.02f);
  EXPECT_NEAR(big->transform().position().y, 1.0f, 0.02f);
  auto tip = world().Raycast({0.95f, 5, 0}, {0, -1, 0});  // near the capsule's end cap
  ASSERT_TRUE(tip.has_value());
  EXPECT_EQ(tip->collider, capsule);
  auto ground_hit = world().Raycast({8, 5, 8}, {0, -1, 0});
  ASSERT_TRUE(ground_hit.has_value());
  EXPECT_EQ(ground_hit->collider->gameObject().name(), "Ground");
  EXPECT_NEAR(ground_hit->distance, 5.0f, 1e-3f);
  EXPECT_NEAR(ground_hit->normal.y, 1.0f, 1e-4f);
}

TEST_F(Physics3DTest, NonConvexMeshOnABodyIsLeftOutWithAWarning) {
  // Has to exist before the components are added, because the warning is logged without any step
  // being run.
  engine::LogCapture capture;
  auto tri = std::make_shared<MeshData>();
  tri->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  tri->indices = {0, 1, 2};
  GameObject* g = e.CreateObject("Sheet");
  g->AddComponent<MeshCollider>()->SetSharedMesh(tri);
  g->AddComponent<Rigidbody>();
  EXPECT_TRUE(capture.Contains("not convex"));
  // The ray passes through the inside of the triangle (0.2 + 0.2 is less than 1), so a miss means
  // the collider is not in the world at all.
  EXPECT_FALSE(world().Raycast({0.2f, 1, 0.2f}, {0, -1, 0}).has_value());
}

TEST_F(Physics3DTest, CollidersFollowBodiesComingAndGoing) {
  // A static box gets a body: it falls. The body goes: the box stays where it is, static again.
  Floor();
  GameObject* g = Box("Crate", {0, 3, 0}, {1, 1, 1}, false);
  Step(10);
  EXPECT_EQ(g->transform().position().y, 3.0f);
  auto* rb = g->AddComponent<Rigidbody>();
  Step(10);
  float y = g->transform().position().y;
  EXPECT_LT(y, 3.0f);
  engine::Destroy(rb);
  Step();  // the body goes at the end of this frame
  // Read again because the box may still have moved during the frame in which its body was
  // removed.
  y = g->transform().position().y;
  Step(20);
  EXPECT_EQ(g->transform().position().y, y);
  auto hit = world().Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name(), "Crate");
  // The collider outlives the body and is still found by rays, now as a static shape with no
  // rigidbody.
  EXPECT_EQ(hit->rigidbody, nullptr);
}

TEST_F(Physics3DTest, DeactivatedObjectLeavesAndComesBackWhereItIsNow) {
  GameObject* g = Box("Crate", {0, 0, 0}, {1, 1, 1}, false);
  Step();
  // Deactivating takes the collider out of queries at once, with no step needed.
  g->SetActive(false);
  EXPECT_FALSE(world().Raycast({0, 10, 0}, {0, -1, 0}).has_value());
  g->transform().SetPosition({4, 0, 0});
  // The object was moved while inactive, so it must come back at x = 4 and leave nothing at its
  // old place.
  g->SetActive(true);
  EXPECT_FALSE(world().Raycast({0, 10, 0}, {0, -1, 0}).has_value());
  EXPECT_TRUE(world().Raycast({4, 10, 0}, {0, -1, 0}).has_value());
  // A static collider moved by game code is picked up at the next step.
  g->transform().SetPosition({-4, 0, 0});
  Step();
  EXPECT_TRUE(world().Raycast({-4, 10, 0}, {0, -1, 0}).has_value());
}

TEST_F(Physics3DTest, ScaleChangesAndMovedChildCollidersApplyAtTheNextStep) {
  GameObject* wall = Box("Wall", {0, 0, 5}, {1, 1, 1}, false);
  GameObject* cart = e.CreateObject("Cart");
  cart->transform().SetPosition({10, 0, 0});
  GameObject* part = e.CreateObject("Part", cart);
  part->transform().SetLocalPosition({1, 0, 0});
  part->AddComponent<BoxCollider>();
  cart->AddComponent<Rigidbody>()->SetUseGravity(false);
  Step();
  wall->transform().SetLocalScale({1, 1, 4});
  part->transform().SetLocalPosition({0, 0, 3});
  Step();
  auto front = world().Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(front.has_value());
  // Scaling by 4 along z makes the wall reach from 5 - 2 = 3 to 7.
  EXPECT_NEAR(front->distance, 3.0f, 1e-3f);  // 4 m deep now, centred on 5
  // The part used to sit at 10 + 1 = 11 in world x, and that place must now be empty.
  EXPECT_FALSE(world().Raycast({11, 5, 0}, {0, -1, 0}).has_value());
  auto moved = world().Raycast({10, 5, 3}, {0, -1, 0});
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->collider->gameObject().name(), "Part");
  EXPECT_EQ(cart->transform().position(), glm::vec3(10, 0, 0));  // the body itself did not move
}

TEST_F(Physics3DTest, SleepingBodyWakesWhenItsSupportGoes) {
  GameObject* floor = Floor();
  GameObject* g = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  auto* rb = g->GetComponent<Rigidbody>();
  Step(200);
  // Asserted, because waking means nothing if the crate had not gone to sleep within these 4
  // seconds.
  ASSERT_TRUE(rb->IsSleeping());
  // The floor goes during the next Step. Nothing touches the crate directly, so it has to be woken
  // by losing its support.
  engine::Destroy(floor);
  Step(25);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_LT(g->transform().position().y, -0.5f);
}

TEST_F(Physics3DTest, NewGravityReachesSleepingBodiesToo) {
  Floor();
  GameObject* g = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  Step(200);
  ASSERT_TRUE(g->GetComponent<Rigidbody>()->IsSleeping());
  // The new gravity points up, so a crate that woke must rise: 25 steps are 0.5 s, and 9.81 * 0.25
  // / 2 lifts it about 1.2 m, from 0.5 to roughly 1.7.
  engine::Physics::SetGravity({0, 9.81f, 0});
  EXPECT_EQ(world().gravity(), glm::vec3(0, 9.81f, 0));
  Step(25);
  EXPECT_GT(g->transform().position().y, 1.5f);
}

}  // namespace
}  // namespace p3dtest
