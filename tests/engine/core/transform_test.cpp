#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/engine.h"

namespace {

using engine::Engine;
using engine::GameObject;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerConvention) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 in;
    glm::vec3 out;
  };
  const Case cases[] = {
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // X turns forward down
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // Y turns forward right
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // Z turns right up
      {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},   // X first, then Y
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // Z first, then Y
  };
  for (const Case& c : cases) {
    ExpectNear(engine::EulerToQuat(c.euler) * c.in, c.out);
    ExpectNear(engine::EulerToQuat(engine::QuatToEuler(engine::EulerToQuat(c.euler))) * c.in, c.out);
  }
  ExpectNear(engine::QuatToEuler(engine::EulerToQuat({30, 45, 60})), {30, 45, 60});
  ExpectNear(engine::QuatToEuler(engine::EulerToQuat({-30, 0, 0})), {330, 0, 0});
}

TEST(TransformTest, WorldAndLocalThroughParents) {
  Engine e;
  GameObject* parent = e.CreateObject("p");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = e.CreateObject("c", parent);
  child->transform().SetLocalPosition({1, 0, 0});
  ExpectNear(child->transform().position(), {10, 2, 0});
  ExpectNear(child->transform().InverseTransformPoint({10, 2, 0}), {0, 0, 0});
  ExpectNear(child->transform().right(), {0, 1, 0});

  child->transform().SetPosition({0, 0, 0});
  ExpectNear(child->transform().localPosition(), {0, 5, 0});

  // Re-parenting keeps the world pose unless asked not to.
  child->SetParent(nullptr);
  ExpectNear(child->transform().position(), {0, 0, 0});
  ExpectNear(child->transform().lossyScale(), {2, 2, 2});
  child->SetParent(parent, false);
  ExpectNear(child->transform().position(), {10, 0, 0});
}

TEST(TransformTest, SiblingOrderAndCycles) {
  Engine e;
  GameObject* p = e.CreateObject("p");
  GameObject* a = e.CreateObject("a", p);
  GameObject* b = e.CreateObject("b", p);
  GameObject* c = e.CreateObject("c", p);
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(p->children(), (std::vector<GameObject*>{c, a, b}));
  a->transform().SetSiblingIndex(99);
  EXPECT_EQ(p->children(), (std::vector<GameObject*>{c, b, a}));
  EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
  p->SetParent(a);  // refused: a is p's child
  EXPECT_EQ(p->parent(), nullptr);
}

}  // namespace
