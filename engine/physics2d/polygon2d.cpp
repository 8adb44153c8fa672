/*
 * Turns an outline of points into counter-clockwise convex pieces. SplitPolygon cleans the points,
 * reverses them when SignedArea is negative, and hands the outline back whole if IsConvex accepts
 * it and it is small enough. Otherwise it cuts off one triangle at a time from a ring of indices
 * until three corners remain. The functions keep no state between calls.
 */
#include "engine/physics2d/polygon2d.h"

#include <algorithm>
#include <cmath>

namespace engine::physics2d_detail {
namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Twice the signed area of triangle abc.
float Turn(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return Cross(b - a, c - b); }

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  // Counter-clockwise abc; points on an edge count as inside so that touching vertices block
  // the ear.
  return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

// Compares neighbours only, so a point that recurs later in the outline stays in the list.
// Non-finite points go first, since a NaN would make every later comparison false.
std::vector<glm::vec2> Cleaned(const std::vector<glm::vec2>& points) {
  std::vector<glm::vec2> out;
  out.reserve(points.size());
  for (glm::vec2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!out.empty() && out.back() == p) continue;
    out.push_back(p);
  }
  while (out.size() > 1 && out.front() == out.back()) out.pop_back();
  return out;
}

}  // namespace

float SignedArea(const std::vector<glm::vec2>& points) {
  float twice = 0.0f;
  // Shoelace sum: the unit square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2, so the area
  // is 1. An empty list skips the loop and gives 0.
  for (std::size_t i = 0, n = points.size(); i < n; ++i) twice += Cross(points[i], points[(i + 1) % n]);
  return twice * 0.5f;
}

bool IsConvex(const std::vector<glm::vec2>& points) {
  std::size_t n = points.size();
  if (n < 3) return false;
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    float t = Turn(points[i], points[(i + 1) % n], points[(i + 2) % n]);
    // A straight corner has no say in the winding; if all corners are straight, sign stays 0 and
    // the outline is not convex.
    if (t == 0.0f) continue;
    int s = t > 0.0f ? 1 : -1;
    if (sign == 0) {
      sign = s;
    } else if (s != sign) {
      return false;
    }
  }
  return sign != 0;
}

std::vector<std::vector<glm::vec2>> SplitPolygon(const std::vector<glm::vec2>& input, int maxVertices) {
  std::vector<std::vector<glm::vec2>> pieces;
  std::vector<glm::vec2> pts = Cleaned(input);
  if (pts.size() < 3) return pieces;
  if (SignedArea(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
  if (IsConvex(pts) && static_cast<int>(pts.size()) <= maxVertices) {
    pieces.push_back(std::move(pts));
    return pieces;
  }

  // The ring holds indices into pts, so clipping a corner removes an index and leaves the
  // coordinates in place.
  std::vector<std::size_t> ring(pts.size());
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = i;
  while (ring.size() > 3) {
    std::size_t m = ring.size();
    bool clipped = false;
    for (std::size_t i = 0; i < m; ++i) {
      glm::vec2 a = pts[ring[(i + m - 1) % m]];
      glm::vec2 b = pts[ring[i]];
      glm::vec2 c = pts[ring[(i + 1) % m]];
      float turn = Turn(a, b, c);
      if (turn == 0.0f) {  // b lies on the line through its neighbours: drop it
        ring.erase(ring.begin() + static_cast<long>(i));
        clipped = true;
        // Erasing makes m and i stale, so the scan starts again on the smaller ring.
        break;
      }
      if (turn < 0.0f) continue;  // reflex corner
      bool blocked = false;
      for (std::size_t j = 0; j < m && !blocked; ++j) {
        std::size_t k = ring[j];
        if (k == ring[(i + m - 1) % m] || k == ring[i] || k == ring[(i + 1) % m]) continue;
        glm::vec2 p = pts[k];
        // A different index can carry the same coordinates as a corner; InTriangle would count it
        // as inside and block the ear.
        if (p == a || p == b || p == c) continue;
        blocked = InTriangle(p, a, b, c);
      }
      if (blocked) continue;
      // Each clip shortens the ring by one, so n points give at most n - 2 triangles.
      pieces.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple outline: keep what was clipped so far
  }
  if (ring.size() == 3) {
    glm::vec2 a = pts[ring[0]], b = pts[ring[1]], c = pts[ring[2]];
    if (Turn(a, b, c) > 0.0f) pieces.push_back({a, b, c});
  }
  return pieces;
}

}  // namespace engine::physics2d_detail
