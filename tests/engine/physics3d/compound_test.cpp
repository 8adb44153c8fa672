// Concave shapes on moving bodies: a cup made of convex parts falls, rests, holds a ball and is
// found by rays; a mesh cut into per-triangle slabs rests on the floor like the solid it bounds.

#include "fixture.h"

namespace p3dtest {
namespace {

using engine::CompoundCollider;
using engine::MeshData;

// A box of points from lo to hi.
CompoundCollider::Part Slab(glm::vec3 lo, glm::vec3 hi) {
  CompoundCollider::Part p;
  for (int i = 0; i < 8; ++i) p.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
  return p;
}

class Physics3DCompound : public Physics3DTest {};

TEST_F(Physics3DCompound, CupOfConvexPartsFallsAndHoldsABall) {
  Floor();
  GameObject* cup = e.CreateObject("cup");
  cup->transform().SetPosition({0, 2, 0});
  // A 2 x 1 x 2 cup open at the top: a base and four walls 0.1 thick.
  cup->AddComponent<CompoundCollider>()->SetParts({
      Slab({-1, -0.5f, -1}, {1, -0.4f, 1}),
      Slab({-1, -0.5f, -1}, {-0.9f, 0.5f, 1}),
      Slab({0.9f, -0.5f, -1}, {1, 0.5f, 1}),
      Slab({-1, -0.5f, -1}, {1, 0.5f, -0.9f}),
      Slab({-1, -0.5f, 0.9f}, {1, 0.5f, 1}),
  });
  // A handle on a child object: the body's shape then holds the cup's parts and the handle.
  GameObject* handle = e.CreateObject("handle");
  handle->SetParent(cup, false);
  handle->transform().SetLocalPosition({1.15f, 0, 0});
  handle->AddComponent<BoxCollider>()->SetSize({0.3f, 0.6f, 0.2f});
  auto* body = cup->AddComponent<Rigidbody>();
  body->SetMass(5.0f);
  GameObject* ball = Ball("ball", {0, 3, 0}, 0.2f, true, 0.1f);
  Step(150);
  // The cup rests on the floor (its base bottom at y = 0) ...
  EXPECT_NEAR(cup->transform().position().y, 0.5f, 0.06f);
  // ... and the ball lies inside it on the base, not on an invisible lid across the top.
  glm::vec3 b = ball->transform().position();
  EXPECT_NEAR(b.y, 0.1f + 0.2f, 0.06f);
  EXPECT_LT(std::abs(b.x), 0.8f);
  EXPECT_LT(std::abs(b.z), 0.8f);

  // A ray down the middle passes the open top and hits the base; through a wall it hits the wall.
  auto down = world().Raycast({0, 5, 0}, {0, -1, 0}, 10.0f);
  ASSERT_TRUE(down);
  EXPECT_EQ(&down->collider->gameObject(), ball);
  auto side = world().Raycast({-3, 0.5f, 0.5f}, {1, 0, 0}, 10.0f);
  ASSERT_TRUE(side);
  EXPECT_EQ(&side->collider->gameObject(), cup);
  EXPECT_NEAR(side->point.x, -1.0f, 0.05f);
  auto atHandle = world().Raycast({3, cup->transform().position().y, 0}, {-1, 0, 0}, 10.0f);
  ASSERT_TRUE(atHandle);
  EXPECT_EQ(&atHandle->collider->gameObject(), handle);
}

TEST_F(Physics3DCompound, MeshCutIntoSlabsRestsLikeItsSolid) {
  Floor();
  // A closed unit box mesh, clockwise seen from outside.
  MeshData box;
  box.vertices = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                  {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
  box.indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                 3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
  auto parts = CompoundCollider::FromMesh(box, 0.05f);
  EXPECT_EQ(parts.size(), 12u);
  GameObject* g = e.CreateObject("shell");
  g->transform().SetPosition({0, 1.5f, 0});
  g->AddComponent<CompoundCollider>()->SetParts(parts);
  g->AddComponent<Rigidbody>();
  Step(120);
  EXPECT_NEAR(g->transform().position().y, 0.5f, 0.08f);
}

}  // namespace
}  // namespace p3dtest
