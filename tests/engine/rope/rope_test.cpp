// Ropes on the board: which ropes touch which, how tension follows a stretch, the length changer,
// and the tube drawn along a rope.

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/rope/rope.h"

namespace {

using namespace engine::rope;

constexpr float kRadius = 0.05f;
constexpr float kDt = 1.0f / 60.0f;

void Advance(RopeSolver& solver, int steps) {
  for (int i = 0; i < steps; ++i) solver.Step(kDt);
}

struct Layout {
  const char* name;
  glm::vec3 a0, a1, b0, b1;
  bool touch;
};

class RopeContactTest : public ::testing::TestWithParam<Layout> {};

TEST_P(RopeContactTest, ReportsContactOnlyWhenRopesCross) {
  const Layout& l = GetParam();
  RopeSolver solver;
  RopeBody& a = solver.AddRope(l.a0, l.a1, 30, kRadius);
  RopeBody& b = solver.AddRope(l.b0, l.b1, 30, kRadius);
  int reports = 0;
  solver.onContacts = [&](const std::vector<RopeContact>&) { ++reports; };
  Advance(solver, 90);
  EXPECT_EQ(reports, 90);
  EXPECT_EQ(solver.Touching(a, b), l.touch);
  std::vector<RopeBody*> touching = solver.TouchingRopes();
  EXPECT_EQ(touching.size(), l.touch ? 2u : 0u);
  for (const RopeContact& c : solver.contacts()) {
    // Every reported simplex maps back to a particle of one of the two ropes.
    RopeBody* x = solver.ParticleToRope(solver.SimplexToParticle(c.simplexA));
    RopeBody* y = solver.ParticleToRope(solver.SimplexToParticle(c.simplexB));
    ASSERT_TRUE(x && y);
    EXPECT_NE(x, y);
  }
  if (l.touch) {
    // The upper rope lies on the lower one instead of sinking through it.
    float lowest = 1.0f;
    for (const RopeContact& c : solver.contacts()) lowest = std::min(lowest, c.distance);
    EXPECT_GT(lowest, -0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RopeContactTest,
    ::testing::Values(
        Layout{"Crossed", {-1, kRadius, 0}, {1, kRadius, 0}, {0, kRadius, -1}, {0, kRadius, 1}, true},
        Layout{"CrossedAtAnAngle", {-1, kRadius, -1}, {1, kRadius, 1}, {-1, kRadius, 0.8f}, {1, kRadius, -0.6f}, true},
        Layout{"Parallel", {-1, kRadius, 0}, {1, kRadius, 0}, {-1, kRadius, 0.5f}, {1, kRadius, 0.5f}, false},
        Layout{"EndToEndApart", {-1, kRadius, 0}, {-0.2f, kRadius, 0}, {0.2f, kRadius, 0}, {1, kRadius, 0}, false},
        Layout{"WouldCrossIfLonger", {-1, kRadius, 0}, {1, kRadius, 0}, {0, kRadius, 0.3f}, {0, kRadius, 1}, false}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

TEST(RopeTension, RisesAsTheEndsAreDrawnApart) {
  RopeSolver solver;
  RopeBody& rope = solver.AddRope({-1, kRadius, 0}, {1, kRadius, 0}, 40, kRadius);
  EXPECT_FLOAT_EQ(rope.restLength(), 2.0f);
  float previous = 0.0f;
  for (float pull : {0.8f, 1.0f, 1.2f, 1.5f}) {
    rope.AttachTo(RopeEnd::End, {2.0f * pull - 1.0f, kRadius, 0});
    Advance(solver, 60);
    float tension = rope.Tension();
    EXPECT_GT(tension, previous) << "pull " << pull;
    if (pull > 1.0f) {
      EXPECT_NEAR(tension, pull, 0.05f * pull) << "pull " << pull;
    }
    previous = tension;
  }
  EXPECT_NEAR(rope.CurrentLength(), 3.0f, 0.1f);
}

TEST(RopeLength, TheLengthChangerShortensAFreeEnd) {
  RopeSolver solver;
  RopeBody& rope = solver.AddRope({0, 2, 0}, {2, 2, 0}, 20, kRadius);
  rope.Detach(RopeEnd::End);
  rope.SetLength(1.0f);
  Advance(solver, 120);
  EXPECT_FLOAT_EQ(rope.restLength(), 2.0f);
  EXPECT_FLOAT_EQ(rope.length(), 1.0f);
  EXPECT_NEAR(rope.CurrentLength(), 1.0f, 0.03f);
  // The free end hangs below the start and no particle goes through the board.
  EXPECT_LT(rope.positions().back().y, 1.5f);
  for (const glm::vec3& p : rope.positions()) EXPECT_GE(p.y, kRadius - 1e-4f);
  rope.SetLength(0.0f);
  Advance(solver, 60);
  EXPECT_LT(rope.CurrentLength(), 0.05f);
}

TEST(RopeTube, IsColouredAndFollowsTheRope) {
  RopeSolver solver;
  RopeBody& rope = solver.AddRope({-1, 0.5f, 0}, {1, 0.5f, 0}, 10, kRadius, {1, 0, 0, 1});
  rope.SetColor({0, 0, 1, 1});
  engine::MeshPtr tube = rope.BuildTube(8);
  ASSERT_TRUE(tube);
  ASSERT_FALSE(tube->vertices.empty());
  ASSERT_EQ(tube->colors.size(), tube->vertices.size());
  EXPECT_EQ(tube->colors.front().b, 1.0f);
  for (const glm::vec3& v : tube->vertices) {
    EXPECT_LE(std::abs(v.z), kRadius + 1e-4f);
    EXPECT_LE(std::abs(v.x), 1.0f + kRadius + 1e-4f);
  }
  // Every face points away from the rope's axis (y = 0.5, z = 0) or out of its end caps.
  for (std::size_t t = 0; t < tube->triangles.size(); t += 3) {
    glm::vec3 a = tube->vertices[static_cast<std::size_t>(tube->triangles[t])];
    glm::vec3 b = tube->vertices[static_cast<std::size_t>(tube->triangles[t + 1])];
    glm::vec3 c = tube->vertices[static_cast<std::size_t>(tube->triangles[t + 2])];
    glm::vec3 mid = (a + b + c) / 3.0f;
    glm::vec3 out = std::abs(mid.x) > 0.9999f ? glm::vec3(mid.x, 0, 0) : glm::vec3(0, mid.y - 0.5f, mid.z);
    ASSERT_GT(glm::dot(glm::cross(b - a, c - a), out), 0.0f) << "triangle " << t / 3;
  }
  rope.SetLength(0.0f);
  rope.Detach(RopeEnd::End);
  rope.Detach(RopeEnd::Start);
  // A rope shrunk to a point draws nothing rather than a broken tube.
  solver.hasBoard = false;
  solver.gravity = {0, 0, 0};
  Advance(solver, 200);
  if (rope.CurrentLength() < 1e-4f) {
    EXPECT_FALSE(rope.BuildTube(8));
  }
}

}  // namespace
