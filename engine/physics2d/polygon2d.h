#pragma once
// Polygon helpers for the polygon collider: orientation, convexity, and splitting an outline
// into convex pieces Box2D can take.

#include <vector>

#include <glm/vec2.hpp>

namespace engine::physics2d_detail {

// Positive for a counter-clockwise outline.
float SignedArea(const std::vector<glm::vec2>& points);
// True when the outline (either winding) turns the same way at every corner.
bool IsConvex(const std::vector<glm::vec2>& points);
// Splits a simple outline of either winding into counter-clockwise convex pieces: the outline
// itself when it is convex with at most maxVertices points, else triangles by ear clipping.
// Repeated points are dropped; a degenerate outline gives no pieces.
std::vector<std::vector<glm::vec2>> SplitPolygon(const std::vector<glm::vec2>& points, int maxVertices);

}  // namespace engine::physics2d_detail
