// The mesh builders, one row per builder: triangle and vertex counts where they follow from the
// parameters, closed surfaces without open edges, triangles and normals facing out (a positive
// volume close to the shape's own, vertex normals agreeing with their faces), unit normals and
// texture coordinates in 0..1.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/art/blend_shapes.h"
#include "engine/art/mesh_builder.h"

namespace engine::art {
namespace {

// Given as a float so the expected volumes below stay in the float arithmetic the meshes use.
constexpr float kPi = 3.14159265f;

// Occlusion is off so the colours stay out of it: the geometry rows need no baking, and the
// occlusion test can build its parts unshaded and bake them together after merging.
MeshOptions Plain() {
  MeshOptions o;
  o.bakeOcclusion = false;
  return o;
}

// The inner corners bend inwards, so the extruded caps get a concave outline to fill.
Path StarPath() {
  Path p;
  p.AddStar({0, 0}, 1.0f, 0.45f, 5);
  return p;
}

// Two nested rectangles in one path: the inner one counts as a hole. The area left is 2 x 2 - 1 x
// 1 = 3, which the extruded row multiplies by its depth of 0.5.
Path FrameWithHole() {
  Path p;
  p.AddRect({-1, -1, 2, 2});
  p.AddRect({-0.5f, -0.5f, 1, 1});
  return p;
}

// One row of the table. An open surface has no volume to speak of, so the volume fields are read
// only when closed is set.
struct MeshCase {
  const char* name;
  std::function<MeshPtr()> build;
  bool closed;
  float volume;     // the shape's own volume (0: not checked)
  int triangles;    // -1: not checked
  int vertices;     // -1: not checked
  // A share of the volume, not an absolute amount. Flat facets cut inside or outside a true curve,
  // so round shapes need more room than sharp ones.
  float volumeTolerance = 0.03f;
};

// Counts follow from the segments. The rounded box has 2 * 3 + 1 = 7 strips each way on a face, so
// 6 faces * 49 quads * 2 = 588 triangles. The torus has 33 * 17 vertices for 32 * 16 quads,
// because the first ring and the first column are repeated at the seam to carry the other end's
// texture coordinate. The plane's 4 x 3 cells give 24 triangles on 5 x 4 = 20 vertices.
std::vector<MeshCase> Cases() {
  return {
      {"rounded box", [] { return RoundedBox({2, 1, 1}, 0.2f, 3, Plain()); }, true,
       // Box minus the corners' lost volume: edges lose (1 - pi/4) r^2 per length, corners more.
       // The core box, grown by r on its faces, edges (quarter cylinders) and corners (a sphere).
       1.6f * 0.6f * 0.6f + 2 * 0.2f * (1.6f * 0.6f * 2 + 0.6f * 0.6f) + kPi * 0.04f * 2.8f + 4.0f / 3.0f * kPi * 0.008f,
       6 * 2 * 7 * 7, -1, 0.02f},
      {"sharp box splits every corner three ways", [] { return RoundedBox({1, 1, 1}, 0.0f, 3, Plain()); }, true, 1.0f,
       12, 24},
      {"torus", [] { return Torus(1.0f, 0.25f, 32, 16, Plain()); }, true, 2.0f * kPi * kPi * 1.0f * 0.0625f, 32 * 16 * 2,
       33 * 17, 0.05f},
      {"lathed vase",
       [] {
         // Each point is a radius and a height. The profile runs up the outer wall, over the rim
         // and down the inner wall, and both ends have radius 0, so the spun surface closes on the
         // axis without caps.
         return Lathe({{0, 0}, {0.4f, 0}, {0.5f, 0.4f}, {0.3f, 0.9f}, {0.35f, 1.0f}, {0.3f, 1.0f}, {0.25f, 0.9f},
                       {0.42f, 0.4f}, {0.33f, 0.08f}, {0, 0.08f}},
                      32, Plain());
       },
       true, 0.0f, -1, -1},
      {"capsule", [] { return Capsule(0.5f, 2.0f, 24, 8, Plain()); }, true,
       kPi * 0.25f * 1.0f + 4.0f / 3.0f * kPi * 0.125f, -1, -1},
      // A pyramid of 16 sides: the base polygon's area times a third of the height.
      {"cone", [] { return Cone(1.0f, 2.0f, 16, 0.0f, Plain()); }, true, 8.0f * std::sin(kPi / 8.0f) * 2.0f / 3.0f, 32,
       -1, 0.01f},
      {"extruded star with a bevel", [] { return Extrude(StarPath(), 0.4f, 0.08f, 3, 1.0f, Plain()); }, true, 0.0f, -1, -1},
      {"extruded frame keeps its hole", [] { return Extrude(FrameWithHole(), 0.5f, 0.0f, 1, 1.0f, Plain()); }, true,
       (4.0f - 1.0f) * 0.5f, -1, -1, 0.005f},
      {"tube along a bend, capped",
       [] {
         std::vector<glm::vec3> pts;
         // Both ends are included: 21 points from 0 to 90 degrees on a circle of radius 2. The
         // length is 2 * pi / 2 = pi, the factor in the expected volume.
         for (int i = 0; i <= 20; ++i) {
           float a = kPi * 0.5f * static_cast<float>(i) / 20.0f;
           pts.push_back({2.0f * std::cos(a), 2.0f * std::sin(a), 0.0f});
         }
         return Tube(pts, 0.1f, 12, false, Plain());
       },
       // Twelve sides: a dodecagon's area (3 r^2) along the quarter circle's length.
       true, 3.0f * 0.01f * kPi, -1, -1, 0.03f},
      {"tube in a loop",
       [] {
         std::vector<glm::vec3> pts;
         // Stops one step before the full turn, because the loop flag joins the last point to the
         // first. A 41st point would repeat the first and break the count of 40 * 10 * 2 = 800
         // triangles.
         for (int i = 0; i < 40; ++i) {
           float a = 2.0f * kPi * static_cast<float>(i) / 40.0f;
           // The height rises and falls twice in a turn, so the loop does not lie in one plane.
           pts.push_back({std::cos(a), 0.3f * std::sin(2.0f * a), std::sin(a)});
         }
         return Tube(pts, 0.08f, 10, true, Plain());
       },
       true, 0.0f, 40 * 10 * 2, -1},
      {"subdivided plane", [] { return SubdividedPlane({4, 3}, 4, 3, Plain()); }, false, 0.0f, 24, 20},
  };
}

TEST(MeshBuilders, EveryBuilderMakesASoundSurface) {
  for (const MeshCase& mc : Cases()) {
    SCOPED_TRACE(mc.name);
    MeshPtr m = mc.build();
    // Stops here on a null mesh, since everything below reads through the pointer.
    ASSERT_TRUE(m);
    ASSERT_GT(m->triangles.size(), 0u);
    // Normals and texture coordinates are indexed by vertex number further down, so a difference
    // in length has to end the test, not just mark it failed.
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    ASSERT_EQ(m->uv.size(), m->vertices.size());
    int tris = static_cast<int>(m->triangles.size() / 3);
    if (mc.triangles >= 0) {
      EXPECT_EQ(tris, mc.triangles);
    }
    if (mc.vertices >= 0) {
      EXPECT_EQ(m->vertexCount(), mc.vertices);
    }
    // Runs before the edge count, the volume and the face loop, which use these numbers as
    // indices.
    for (int i : m->triangles) ASSERT_TRUE(i >= 0 && i < m->vertexCount());
    if (mc.closed) {
      EXPECT_EQ(OpenEdgeCount(*m), 0);
      // The sign tells the winding: a unit box gives 1 with its triangles facing out and -1 when
      // turned inside out. Rows with volume 0 still get this check.
      float v = SignedVolume(*m);
      EXPECT_GT(v, 0.0f) << "triangles face in";
      if (mc.volume > 0.0f) {
        // For the torus the volume is about 1.23 and the tolerance 0.05, so a miss of about 0.06
        // passes.
        EXPECT_NEAR(v, mc.volume, mc.volume * mc.volumeTolerance);
      }
    }
    for (std::size_t i = 0; i < m->vertices.size(); ++i) {
      EXPECT_NEAR(glm::length(m->normals[i]), 1.0f, 1e-3f);
      EXPECT_TRUE(m->uv[i].x >= 0.0f && m->uv[i].x <= 1.0f && m->uv[i].y >= 0.0f && m->uv[i].y <= 1.0f);
    }
    // Each corner's normal leans the way of its face (so normals point out with the faces).
    int against = 0;
    for (std::size_t t = 0; t < m->triangles.size(); t += 3) {
      glm::vec3 a = m->vertices[static_cast<std::size_t>(m->triangles[t])];
      glm::vec3 b = m->vertices[static_cast<std::size_t>(m->triangles[t + 1])];
      glm::vec3 c = m->vertices[static_cast<std::size_t>(m->triangles[t + 2])];
      // Corners taken counter-clockwise as seen from outside give a face normal that points out.
      glm::vec3 fn = glm::normalize(glm::cross(b - a, c - a));
      // A normal at a right angle to its face counts as against it too, so each one must lean
      // outwards by some amount.
      for (int k = 0; k < 3; ++k)
        if (glm::dot(fn, m->normals[static_cast<std::size_t>(m->triangles[t + static_cast<std::size_t>(k)])]) <= 0.0f) ++against;
    }
    EXPECT_EQ(against, 0);
  }
}

// In a convex shape, the line from an inner point to any surface point makes less than a right
// angle with the outward normal there, so a positive dot product is enough. This does not hold for
// a torus, whose middle lies in the hole, so it is measured from its tube instead.
TEST(MeshBuilders, ConvexShapesHaveNormalsPointingAwayFromTheirMiddle) {
  const std::vector<std::pair<const char*, MeshPtr>> shapes = {
      {"rounded box", RoundedBox({1.5f, 1, 1}, 0.3f, 4, Plain())},
      {"capsule", Capsule(0.4f, 1.6f, 16, 6, Plain())},
      {"cone", Cone(0.8f, 1.5f, 24, 0.3f, Plain())},
  };
  for (const auto& [name, m] : shapes) {
    glm::vec3 mid = (m->boundsMin() + m->boundsMax()) * 0.5f;
    for (std::size_t i = 0; i < m->vertices.size(); ++i) {
      ASSERT_GT(glm::dot(m->normals[i], m->vertices[i] - mid), 0.0f) << name << " vertex " << i;
    }
  }
  // A torus's normals point away from the middle of its tube.
  MeshPtr t = Torus(1.0f, 0.3f, 24, 12, Plain());
  for (std::size_t i = 0; i < t->vertices.size(); ++i) {
    glm::vec3 p = t->vertices[i];
    // The nearest point on the ring through the tube's middle. Normalizing is enough because the
    // ring's radius is 1: a vertex at (1.3, 0, 0) gives (1, 0, 0) and an offset of 0.3 outwards.
    // Another radius would need scaling here.
    glm::vec3 core = glm::normalize(glm::vec3(p.x, 0, p.z));
    ASSERT_GT(glm::dot(t->normals[i], p - core), 0.0f) << "torus vertex " << i;
  }
}

TEST(MeshBuilders, TheCreaseAngleDecidesWhereNormalsSplit) {
  MeshOptions smooth = Plain();
  // No two faces can differ by more than 180 degrees, so no edge counts as a crease and vertices
  // at one position share a normal.
  smooth.creaseAngle = 180.0f;
  MeshPtr hard = Cone(1.0f, 1.0f, 16, 0.0f, Plain());
  MeshPtr soft = Cone(1.0f, 1.0f, 16, 0.0f, smooth);
  EXPECT_GT(hard->vertexCount(), soft->vertexCount());
  // With the crease, a vertex on the base's rim faces either straight down (the base) or out (the
  // side); without it, the rim's normals lean half way.
  auto rimNormals = [](const Mesh& m, int& down, int& side, int& between) {
    // The same three counters are passed for both cones, so they start again from zero.
    down = side = between = 0;
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      glm::vec3 p = m.vertices[i];
      // Keeps the rim at height 0 and radius 1; the tip and the middle of the base are left out.
      if (std::abs(p.y) > 1e-5f || glm::length(glm::vec2(p.x, p.z)) < 0.99f) continue;
      float ny = m.normals[i].y;
      // With radius and height both 1 the side slopes at 45 degrees, so its normals have y near
      // 0.71, inside 0.5 to 0.9, while the base's have -1.
      if (ny < -0.999f) ++down;
      else if (ny > 0.5f && ny < 0.9f) ++side;
      else ++between;
    }
  };
  int down, side, between;
  rimNormals(*hard, down, side, between);
  EXPECT_GT(down, 0);
  EXPECT_GT(side, 0);
  EXPECT_EQ(between, 0);
  rimNormals(*soft, down, side, between);
  // No rim vertex may keep a pure base or side normal, so the whole rim has been blended.
  EXPECT_EQ(down + side, 0);
  EXPECT_GT(between, 0);
  // A rounded box is smooth across its rounded edges: a position has one normal.
  MeshPtr box = RoundedBox({1, 1, 1}, 0.25f, 3, Plain());
  for (std::size_t i = 0; i < box->vertices.size(); ++i) {
    for (std::size_t j = i + 1; j < box->vertices.size(); ++j) {
      // Vertices may share a position and still be separate, for instance to hold different
      // texture coordinates. Their normals must then agree to within about 2.6 degrees, or a seam
      // would show in the lighting.
      if (glm::length(box->vertices[i] - box->vertices[j]) < 1e-5f) {
        ASSERT_GT(glm::dot(box->normals[i], box->normals[j]), 0.999f);
      }
    }
  }
}

TEST(MeshBuilders, OcclusionDarkensWherePartsMeetAndLeavesConvexShapesLight) {
  MeshOptions o;
  o.occlusionRadius = 0.6f;
  MeshPtr ball = Capsule(0.5f, 1.0f, 16, 8, o);
  // Nothing on a convex surface faces another part of it, so its colours stay near white.
  for (const Color& c : ball->colors) ASSERT_GT(c.r, 0.97f);

  MeshPtr floor = SubdividedPlane({4, 4}, 16, 16, Plain());
  MeshPtr box = RoundedBox({1, 1, 1}, 0.05f, 1, Plain());
  // Raising the box by half its height rests its underside on the floor. Both parts came without
  // occlusion, so the shade found below comes from the bake over the merged mesh.
  MeshPtr merged = Merge({{floor, glm::mat4(1.0f)}, {box, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0})}}, o);
  ASSERT_EQ(merged->vertexCount(), floor->vertexCount() + box->vertexCount());
  ASSERT_EQ(merged->triangles.size(), floor->triangles.size() + box->triangles.size());
  // Each starts at the value that fails the checks below if no vertex matches: nearBox keeps the
  // darkest found, farAway the lightest.
  float nearBox = 1.0f, farAway = 0.0f;
  // The merge keeps its parts in order, so the floor's vertices are the first ones and keep their
  // numbers.
  for (int i = 0; i < floor->vertexCount(); ++i) {
    glm::vec3 p = merged->vertices[static_cast<std::size_t>(i)];
    // Distance in squares around the middle. The box reaches 0.5 and the floor's grid step is 4 /
    // 16 = 0.25, so 0.75 is the ring one cell clear of the box, within the occlusion radius of
    // 0.6. The outer edge at 2.0 is 1.5 away, beyond it.
    float d = std::max(std::abs(p.x), std::abs(p.z));
    if (std::abs(d - 0.75f) < 0.01f) nearBox = std::min(nearBox, merged->colors[static_cast<std::size_t>(i)].r);
    if (d > 1.9f) farAway = std::max(farAway, merged->colors[static_cast<std::size_t>(i)].r);
  }
  EXPECT_LT(nearBox, farAway - 0.1f);
  EXPECT_GT(farAway, 0.99f);
}

TEST(MeshBuilders, MergeTurnsNormalsAndKeepsMirroredPartsFacingOut) {
  MeshPtr box = RoundedBox({1, 1, 1}, 0.0f, 1, Plain());
  // A negative scale on one axis reverses the winding, so the merge has to flip those triangles
  // back. Without that the mirrored box would count as -1 and the two volumes would sum to 0
  // instead of 2.
  glm::mat4 mirror = glm::scale(glm::mat4(1.0f), {-1, 1, 1});
  // The rotation applies first, about the box's own middle, and then the move. The boxes span -0.5
  // to 0.5 and 2.5 to 3.5 in x, so they do not touch.
  glm::mat4 turned = glm::rotate(glm::translate(glm::mat4(1.0f), {3, 0, 0}), kPi * 0.5f, {0, 0, 1});
  MeshPtr m = Merge({{box, mirror}, {box, turned}}, Plain());
  EXPECT_EQ(OpenEdgeCount(*m), 0);
  EXPECT_NEAR(SignedVolume(*m), 2.0f, 1e-3f);
}

TEST(BlendShapes, WeightsMoveBetweenTheBaseAndTheTargets) {
  MeshPtr base = RoundedBox({1, 0.4f, 1}, 0.1f, 2, Plain());
  std::vector<glm::vec3> pressed = base->vertices;
  for (auto& p : pressed)
    if (p.y > 0.0f) p.y -= 0.15f;  // the top pressed in
  std::vector<glm::vec3> wide = base->vertices;
  for (auto& p : wide) p.x *= 1.5f;
  // The base is read again below as the reference, so applying weights must leave it as it was.
  BlendShapes shapes(*base);
  int press = shapes.AddTarget("press", pressed);
  int widen = shapes.AddTarget("wide", wide);
  // A target needs one position per base vertex; a list of another length is refused with -1.
  EXPECT_EQ(shapes.AddTarget("wrong", {glm::vec3(0.0f)}), -1);
  EXPECT_EQ(shapes.Find("press"), press);

  struct Row {
    float press, wide;
  };
  // Weights go down as well as up between rows, so Apply has to start from the base each time:
  // adding to the last result would fail at the third row.
  for (Row r : {Row{0, 0}, Row{1, 0}, Row{0.5f, 0}, Row{0, 1}, Row{1, 1}}) {
    shapes.SetWeight(press, r.press);
    shapes.SetWeight(widen, r.wide);
    shapes.Apply();
    const Mesh& m = *shapes.mesh();
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      // Each target adds its own offset from the base, scaled by its weight. A top vertex at y 0.2
      // with press 0.5 ends at 0.2 - 0.5 * 0.15 = 0.125.
      glm::vec3 want = base->vertices[i] + r.press * (pressed[i] - base->vertices[i]) + r.wide * (wide[i] - base->vertices[i]);
      ASSERT_LT(glm::length(m.vertices[i] - want), 1e-5f) << r.press << "," << r.wide << " vertex " << i;
    }
  }
  shapes.SetWeight(press, 1);
  shapes.SetWeight(widen, 0);
  shapes.Apply();
  // Compared exactly, with no tolerance: a full weight gives the target itself, and going back to
  // zero leaves no trace of it.
  for (std::size_t i = 0; i < pressed.size(); ++i) ASSERT_EQ(shapes.mesh()->vertices[i], pressed[i]);
  shapes.SetWeight(press, 0);
  shapes.Apply();
  for (std::size_t i = 0; i < pressed.size(); ++i) ASSERT_EQ(shapes.mesh()->vertices[i], base->vertices[i]);
}

}  // namespace
}  // namespace engine::art
