/*
 * Stores a corner and a size, and derives the far edges and centre from them on demand, so moving
 * x or y shifts the whole rectangle. No constructor or method rejects a negative size.
 */
#pragma once
// An axis-aligned rectangle. In screen space x, y is the bottom-left corner (y up).

#include <algorithm>

#include <glm/vec2.hpp>

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(glm::vec2 position, glm::vec2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static constexpr Rect MinMax(float xmin, float ymin, float xmax, float ymax) {
    // Swapped bounds are not reordered: xmin 5 with xmax 2 gives width -3.
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr glm::vec2 position() const { return {x, y}; }
  constexpr glm::vec2 size() const { return {width, height}; }
  constexpr glm::vec2 min() const { return {x, y}; }
  constexpr glm::vec2 max() const { return {x + width, y + height}; }
  constexpr glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included.
  constexpr bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool Overlaps(const Rect& o) const {
    // Strict comparisons, unlike Contains: rectangles spanning x 0 to 10 and 10 to 20 share an
    // edge but do not overlap.
    return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
  }
  // The common part (zero size when apart).
  Rect Intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    // Without the clamp, spans 0 to 10 and 20 to 30 would give width -10; they give x 20, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  // Grown by d on every side (shrunk when negative).
  constexpr Rect Inflate(float d) const { return {x - d, y - d, width + 2 * d, height + 2 * d}; }
  // Compares the four floats exactly, with no tolerance for rounding.
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
