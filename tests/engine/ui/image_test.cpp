/*
 * Checks the polygons that Image::FillPolygon writes for partly filled rectangles. Each table case
 * is judged by two helpers that know nothing of fill methods: a signed area gives size and
 * winding, and a point test tells which part was filled. One vector serves all calls, so each call
 * has to replace what the last one left.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/image.h"

namespace {

using engine::Rect;
using engine::ui::Image;
using FM = Image::FillMethod;

// Shoelace formula, with the last corner joined to the first by the modulo. The corners (0,0),
// (100,0), (100,100) sum to 10000 and give 5000; in reverse order they give -5000.
float Area(const std::vector<glm::vec2>& p) {
  float a = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    glm::vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;  // positive: counter-clockwise
}

// Even-odd rule: each edge crossed to the right of q flips the answer. The y comparison comes
// first and rejects horizontal edges, so the division never meets a zero height.
bool Inside(const std::vector<glm::vec2>& p, glm::vec2 q) {
  bool in = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > q.y) != (p[j].y > q.y) &&
        q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
      in = !in;
    }
  }
  return in;
}

TEST(UiImageFillTest, FilledPartsByMethodOriginAndDirection) {
  struct Case {
    FM method;
    int origin;
    float amount;
    bool clockwise;
    float area;  // fraction of the rectangle
    glm::vec2 in, out;
  };
  const Case cases[] = {
      {FM::Horizontal, 0, 0.3f, true, 0.3f, {20, 50}, {40, 50}},
      {FM::Horizontal, 1, 0.3f, true, 0.3f, {80, 50}, {60, 50}},
      {FM::Vertical, 1, 0.4f, true, 0.4f, {50, 80}, {50, 50}},
      {FM::Radial90, 0, 0.5f, true, 0.5f, {20, 80}, {80, 20}},
      {FM::Radial90, 0, 0.5f, false, 0.5f, {80, 20}, {20, 80}},
      {FM::Radial180, 0, 0.5f, true, 0.5f, {20, 50}, {80, 50}},
      {FM::Radial360, 2, 0.25f, true, 0.25f, {75, 75}, {25, 75}},
      {FM::Radial360, 2, 0.25f, false, 0.25f, {25, 75}, {75, 75}},
      {FM::Radial360, 2, 0.125f, true, 0.125f, {60, 90}, {90, 60}},
      {FM::Radial360, 0, 0.75f, true, 0.75f, {25, 75}, {75, 25}},
  };
  Rect r(0, 0, 100, 100);
  std::vector<glm::vec2> poly;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount
                                    << (c.clockwise ? " cw" : " ccw"));
    Image::FillPolygon(r, c.method, c.origin, c.amount, c.clockwise, poly);
    ASSERT_GE(poly.size(), 3u);
    EXPECT_NEAR(Area(poly) / 10000.0f, c.area, 1e-3f);  // counter-clockwise, of the right size
    EXPECT_TRUE(Inside(poly, c.in));
    EXPECT_FALSE(Inside(poly, c.out));
  }
  Image::FillPolygon(r, FM::Radial360, 0, 0.0f, true, poly);
  EXPECT_TRUE(poly.empty());
  // A full fill must give the whole area, here on a rectangle that is neither square nor at the
  // origin.
  Image::FillPolygon(Rect(10, 20, 200, 50), FM::Radial360, 0, 1.0f, true, poly);
  EXPECT_NEAR(Area(poly), 200.0f * 50.0f, 1e-2f);
}

}  // namespace
