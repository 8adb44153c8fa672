// The slime blob under fingers: it keeps its area while pressed, pinched and dragged, and springs
// back to its rest shape when let go.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/softbody/soft_blob.h"

namespace {

using engine::softbody::SoftBlob;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kRadius = 1.0f;

// Runs the blob in fixed steps with the fingers as they are; the 240 steps used below are four
// seconds.
void Advance(SoftBlob& blob, int steps) {
  for (int i = 0; i < steps; ++i) blob.Step(kDt);
}

// One finger moving in a straight line. The id ties its FingerDown, FingerMove and FingerUp calls
// together, so it must differ between the fingers of one case.
struct FingerPath {
  int id;
  glm::vec2 from, to;
};

struct Handling {
  const char* name;
  std::vector<FingerPath> fingers;
  // Without this lower limit a blob that ignored its fingers would pass the area check.
  float minDeformation;  // the fingers really change the shape
};

class SoftBlobHandling : public ::testing::TestWithParam<Handling> {};

TEST_P(SoftBlobHandling, KeepsItsAreaAndSpringsBack) {
  const Handling& h = GetParam();
  SoftBlob blob({0.0f, 0.0f}, kRadius, 64);
  // The tolerance leaves room for an outline of 64 straight sides: inscribed in the unit circle it
  // encloses about 3.137 instead of 3.142.
  ASSERT_NEAR(blob.restArea(), 3.14159f * kRadius * kRadius, 0.01f);
  for (const FingerPath& f : h.fingers) blob.FingerDown(f.id, f.from);
  // Fingers travel over half a second, then hold for a second.
  constexpr int kTravel = 30;
  float worstArea = 0.0f;
  for (int s = 1; s <= kTravel + 60; ++s) {
    // t grows to 1 at step 30 and stays there for the other 60 steps, so each finger stops exactly
    // at its end point.
    float t = std::min(1.0f, static_cast<float>(s) / kTravel);
    for (const FingerPath& f : h.fingers) blob.FingerMove(f.id, f.from + (f.to - f.from) * t);
    blob.Step(kDt);
    // The error is taken after each step and the largest is kept, so a short collapse on the way
    // counts as well as the final shape.
    worstArea = std::max(worstArea, std::abs(blob.Area() - blob.restArea()) / blob.restArea());
  }
  EXPECT_LT(worstArea, 0.10f);
  // Must be read before the fingers lift, because the shape then goes back towards rest.
  EXPECT_GT(blob.Deformation(), h.minDeformation);
  for (const FingerPath& f : h.fingers) blob.FingerUp(f.id);
  EXPECT_EQ(blob.fingerCount(), 0);
  Advance(blob, 240);
  EXPECT_LT(blob.Deformation(), 0.02f * kRadius);
  EXPECT_NEAR(blob.Area(), blob.restArea(), 0.02f * blob.restArea());
  // A blob with its default anchor also has to return to its home position, not only to its shape.
  EXPECT_LT(glm::distance(blob.Centroid(), blob.home()), 0.02f * kRadius);
}

// The presses start at 1.3, outside the radius of 1, and push the rim inwards; the pinches and the
// stretch start at 0.95, just inside the rim, and pull it along. The case name becomes part of the
// test name, so it may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Fingers, SoftBlobHandling,
    ::testing::Values(
        Handling{"PressFromTheSide", {{1, {1.3f, 0.0f}, {0.4f, 0.0f}}}, 0.3f},
        Handling{"PressFromTwoSides", {{1, {1.3f, 0.0f}, {0.5f, 0.0f}}, {2, {-1.3f, 0.0f}, {-0.5f, 0.0f}}}, 0.3f},
        Handling{"PinchApart", {{1, {0.95f, 0.0f}, {1.6f, 0.0f}}, {2, {-0.95f, 0.0f}, {-1.6f, 0.0f}}}, 0.3f},
        Handling{"PinchTogether", {{1, {0.0f, 0.95f}, {0.0f, 0.5f}}, {2, {0.0f, -0.95f}, {0.0f, -0.5f}}}, 0.2f},
        Handling{"StretchOneSide", {{1, {0.95f, 0.0f}, {1.8f, 0.3f}}}, 0.3f}),
    [](const ::testing::TestParamInfo<Handling>& info) { return std::string(info.param.name); });

TEST(SoftBlob, AFreeBlobIsDraggedAlong) {
  SoftBlob blob({0.0f, 0.0f}, kRadius, 64);
  // With the anchor at 0 the blob is not drawn back home, so it can stay where the finger takes
  // it.
  blob.anchor = 0.0f;
  blob.FingerDown(1, {0.0f, 0.0f});  // in the middle: grabs the nearest rim
  for (int s = 1; s <= 120; ++s) {
    // The finger travels from 0 to x = 3 in 60 steps and then holds there for another 60.
    blob.FingerMove(1, {3.0f * std::min(1.0f, s / 60.0f), 0.0f});
    blob.Step(kDt);
  }
  blob.FingerUp(1);
  Advance(blob, 240);
  // Checked four seconds after release: the blob must have stayed away from its start and still
  // have regained its round shape.
  EXPECT_GT(blob.Centroid().x, 1.0f);
  EXPECT_LT(blob.Deformation(), 0.02f * kRadius);
}

TEST(SoftBlob, DrawsASmoothClosedGlossyShape) {
  SoftBlob blob({2.0f, 1.0f}, kRadius, 32);
  // 32 points with 4 pieces each give 128 outline points. The centre lies off the origin, so an
  // outline that ignored it would miss the distances below.
  std::vector<glm::vec2> outline = blob.SmoothOutline(4);
  ASSERT_EQ(outline.size(), 128u);
  for (const glm::vec2& p : outline) EXPECT_NEAR(glm::distance(p, glm::vec2(2.0f, 1.0f)), kRadius, 0.01f);
  engine::MeshPtr mesh = blob.BuildMesh({0.2f, 0.8f, 0.3f, 1.0f});
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
  ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
  ASSERT_EQ(mesh->triangles.size() % 3, 0u);
  // Faces point at the viewer (+z) and the highlight is brighter than the rim.
  for (std::size_t t = 0; t < mesh->triangles.size(); t += 3) {
    glm::vec3 a = mesh->vertices[static_cast<std::size_t>(mesh->triangles[t])];
    glm::vec3 b = mesh->vertices[static_cast<std::size_t>(mesh->triangles[t + 1])];
    glm::vec3 c = mesh->vertices[static_cast<std::size_t>(mesh->triangles[t + 2])];
    // The normal's z is positive only when a, b and c run counter-clockwise as seen from +z. An
    // area of zero fails too.
    ASSERT_GT(glm::cross(b - a, c - a).z, 0.0f);
  }
  float brightest = 0.0f;
  for (const engine::Color& c : mesh->colors) brightest = std::max(brightest, c.r + c.g + c.b);
  // The body colour adds up to 1.3, so the highlight must reach more than 1.8 in all.
  EXPECT_GT(brightest, 0.2f + 0.8f + 0.3f + 0.5f);
  // This relies on BuildMesh putting a rim vertex last.
  EXPECT_LT(mesh->colors.back().g, 0.8f);  // the rim is darker than the body colour
}

}  // namespace
