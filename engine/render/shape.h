#pragma once
// Drawn shapes: what they are (kind, size, corners, points), how they are painted (Style: fill
// colour or gradient, outline), their outline as a polygon, and an anti-aliased rasteriser that
// turns a shape into RGBA pixels. The painter draws the same shapes as triangles.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/color.h"
#include "engine/render/curves.h"

namespace engine {

enum class ShapeKind { Rect, RoundedRect, Circle, Ellipse, Polygon, Star, Heart, Capsule };

enum class FillKind {
  Solid,           // Style::fill
  LinearGradient,  // Style::gradient along gradientAngle across the shape's bounds
  RadialGradient,  // Style::gradient from gradientCenter (t = 0) out to gradientRadius (t = 1)
};

struct Style {
  Color fill = Color::White();
  FillKind fillKind = FillKind::Solid;
  Gradient gradient;
  float gradientAngle = 90.0f;             // degrees; 0: left to right, 90: bottom to top
  glm::vec2 gradientCenter{0.5f, 0.5f};    // fraction of the bounds
  float gradientRadius = 0.5f;             // fraction of the larger side of the bounds
  Color outline = Color::Clear();
  float outlineWidth = 0.0f;               // pixels, drawn inside the shape's edge

  Style() = default;
  Style(Color fillColor) : fill(fillColor) {}  // NOLINT: a plain colour is a style
  static Style Solid(Color c) { return Style(c); }
  static Style Linear(const Gradient& g, float angleDegrees = 90.0f);
  static Style Radial(const Gradient& g, glm::vec2 center = {0.5f, 0.5f}, float radius = 0.5f);
  Style& WithOutline(Color c, float width) {
    outline = c;
    outlineWidth = width;
    return *this;
  }
  bool hasOutline() const { return outlineWidth > 0.0f && outline.a > 0.0f; }
  // The fill at a point given as a fraction of the bounds (0..1 each way, y up).
  Color FillAt(glm::vec2 uv, glm::vec2 boundsSize) const;
  friend bool operator==(const Style&, const Style&) = default;
};

struct Shape {
  ShapeKind kind = ShapeKind::Rect;
  glm::vec2 size{100.0f, 100.0f};  // pixels of the shape's texture (sprites) or of the screen
  float cornerRadius = 0.0f;       // rounded rectangles
  int points = 5;                  // stars
  float innerRadius = 0.45f;       // stars: inner radius as a fraction of the outer
  float rotation = 0.0f;           // stars and polygons: degrees, counter-clockwise
  std::vector<glm::vec2> polygon;  // polygons: points as fractions of size (0..1, y up)
  Style style;

  static Shape Rect(glm::vec2 size, const Style& style = {});
  static Shape RoundedRect(glm::vec2 size, float radius, const Style& style = {});
  static Shape Circle(float diameter, const Style& style = {});
  static Shape Ellipse(glm::vec2 size, const Style& style = {});
  static Shape Polygon(glm::vec2 size, std::vector<glm::vec2> points01, const Style& style = {});
  // A regular polygon with `sides` corners.
  static Shape RegularPolygon(float diameter, int sides, const Style& style = {});
  static Shape Star(float diameter, int points, float innerRadius = 0.45f, const Style& style = {});
  static Shape Heart(glm::vec2 size, const Style& style = {});
  static Shape Capsule(glm::vec2 size, const Style& style = {});
  // A white circle fading to transparent at its edge (the default particle).
  static Shape SoftCircle(float diameter, Color color = Color::White());

  // A key that tells shapes apart (used by caches).
  std::string Key() const;
  friend bool operator==(const Shape&, const Shape&) = default;
};

// The outline of a shape kind inside bounds (x, y bottom-left, w, h), counter-clockwise, as a
// closed polygon (last point not repeated). `segmentLength` is the wanted spacing of points on
// curves, in the same units; circles get at least 12 points.
void ShapeOutline(const Shape& shape, glm::vec2 origin, glm::vec2 size, float segmentLength,
                  std::vector<glm::vec2>& out);

// Signed distance (negative inside) from p to the shape placed at origin with size.
float ShapeDistance(const Shape& shape, glm::vec2 origin, glm::vec2 size, glm::vec2 p);

// Rasterises the shape into width*height RGBA pixels (top row first) with anti-aliased edges:
// the shape's size is stretched to the whole image. Transparent pixels keep the nearest fill's
// colour so filtered edges do not darken.
std::vector<std::uint8_t> RasterizeShape(const Shape& shape, int width, int height);

// Triangulates a simple polygon (either winding) into index triples; false when it cannot.
bool TriangulatePolygon(const std::vector<glm::vec2>& polygon, std::vector<int>& indices);

}  // namespace engine
