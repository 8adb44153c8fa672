#pragma once
// 2D paths for painting: contours of lines, quadratic and cubic Béziers and arcs, filled with the
// non-zero or even-odd rule (so a contour inside another is a hole) and stroked with joins and
// caps. Coordinates are canvas pixels from the bottom-left, y up, like the rest of the engine.
//
// A path is flattened into polygons (curves cut to within a tolerance) and rasterised with exact
// horizontal coverage on sixteen sub-rows per pixel row: edges are anti-aliased at any angle.

#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/render/rect.h"
#include "engine/render/shape.h"

namespace engine::art {

enum class FillRule { NonZero, EvenOdd };
enum class LineJoin { Miter, Round, Bevel };
enum class LineCap { Butt, Round, Square };

struct StrokeStyle {
  float width = 4.0f;
  LineJoin join = LineJoin::Round;
  LineCap cap = LineCap::Round;
  float miterLimit = 4.0f;  // a miter longer than this many half-widths becomes a bevel
};

// A flattened contour: points in order; `corner` marks points that were path vertices (joins
// are drawn there; points inside a curve meet with a plain miter).
struct Contour {
  std::vector<glm::vec2> points;
  std::vector<std::uint8_t> corner;
  bool closed = false;
};

class Path {
 public:
  // ---- building (a drawing command without a MoveTo starts at the last point, or the origin)
  Path& MoveTo(glm::vec2 p);
  Path& LineTo(glm::vec2 p);
  Path& QuadTo(glm::vec2 control, glm::vec2 p);
  Path& CubicTo(glm::vec2 control1, glm::vec2 control2, glm::vec2 p);
  // An arc of the circle (center, radius) from startDegrees to endDegrees (counter-clockwise when
  // end > start). Joined to the current contour with a line, or starting one.
  Path& Arc(glm::vec2 center, float radius, float startDegrees, float endDegrees);
  Path& Close();

  // ---- whole contours (each closed, counter-clockwise)
  Path& AddRect(const Rect& r);
  Path& AddRoundedRect(const Rect& r, float radius);
  Path& AddCircle(glm::vec2 center, float radius);
  Path& AddEllipse(glm::vec2 center, glm::vec2 radii);
  Path& AddPolygon(const std::vector<glm::vec2>& points);
  // rotationDegrees 0: a point straight up.
  Path& AddStar(glm::vec2 center, float outerRadius, float innerRadius, int points, float rotationDegrees = 0.0f);
  // Any engine shape stretched to bounds (its outline from the shape code).
  Path& AddShape(const Shape& shape, const Rect& bounds);
  // Every contour of another path.
  Path& Append(const Path& other);

  // A copy with every point moved by m (2D affine in homogeneous form).
  Path Transformed(const glm::mat3& m) const;
  // Cuts curves into lines no farther than `tolerance` pixels from the curve.
  std::vector<Contour> Flatten(float tolerance = 0.2f) const;
  // The box around every point (control points included); empty for an empty path.
  Rect Bounds() const;
  bool empty() const { return verbs_.empty(); }

 private:
  enum class Verb : std::uint8_t { Move, Line, Quad, Cubic, Close };
  void EnsureStarted();
  std::vector<Verb> verbs_;
  std::vector<glm::vec2> points_;
  glm::vec2 start_{0.0f};
  glm::vec2 last_{0.0f};
  bool open_ = false;  // a contour is being drawn
};

// The stroke of a path as closed polygons to fill with FillRule::NonZero (segments, joins and caps
// are each one counter-clockwise polygon; their union is the stroke).
std::vector<Contour> StrokeContours(const std::vector<Contour>& contours, const StrokeStyle& style);

// Coverage (0..1) of width*height pixels, row 0 at the bottom.
class Mask;
void RasterizeContours(const std::vector<Contour>& contours, FillRule rule, Mask& out);

// Translate, scale and rotate (degrees) as 3x3 matrices for Path::Transformed.
glm::mat3 Translation(glm::vec2 t);
glm::mat3 Scaling(glm::vec2 s);
glm::mat3 Rotation(float degrees);

}  // namespace engine::art
