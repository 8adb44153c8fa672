/*
 * Describes 2D shapes and turns them into outlines, signed distances, RGBA pixels or triangle
 * indices. The factories only fill in a Shape; ShapeOutline gives its boundary points in a box,
 * ShapeDistance measures from that boundary, and RasterizeShape draws on both for the coverage of
 * a pixel and on Style::FillAt for its colour. Coordinates run y up from the box's lower-left
 * corner, and distances are negative inside. Key writes the fields that decide the picture out as
 * text.
 */
#include "engine/render/shape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// t of a linear gradient at p (pixels inside a box of `size`), 0..1 across the box.
float LinearT(glm::vec2 p, glm::vec2 size, float angleDegrees) {
  float a = glm::radians(angleDegrees);
  glm::vec2 d{std::cos(a), std::sin(a)};
  // The four corners projected on the direction; the lowest becomes t = 0 and the highest t = 1.
  // At 180 degrees a 100 wide box gives lo = -100 and hi = 0, so p.x = 25 yields 75 / 100 = 0.75
  // and the gradient runs right to left.
  float c[4] = {0.0f, d.x * size.x, d.y * size.y, d.x * size.x + d.y * size.y};
  float lo = *std::min_element(c, c + 4), hi = *std::max_element(c, c + 4);
  float span = hi - lo > 1e-6f ? hi - lo : 1.0f;
  return (glm::dot(p, d) - lo) / span;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 pa = p - a, ba = b - a;
  float len2 = glm::dot(ba, ba);
  // Clamping keeps the nearest point on the segment: from (0,0) to (10,0), p = (13,4) gives h =
  // 1.3, held to 1, and distance 5. A segment of zero length is measured as its point a.
  float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h);
}

// Signed distance to a closed polygon (negative inside; even-odd rule).
float PolygonDistance(const std::vector<glm::vec2>& poly, glm::vec2 p) {
  float best = std::numeric_limits<float>::max();
  bool inside = false;
  std::size_t n = poly.size();
  // j trails i and starts at the last point, so the closing edge is included. With no points the
  // loop doesn't run and the result is the largest float.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const glm::vec2& a = poly[j];
    const glm::vec2& b = poly[i];
    best = std::min(best, SegmentDistance(p, a, b));
    // The edge must have one end above p.y and one not, which skips level edges and so keeps a.y -
    // b.y from being zero in the division.
    if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
  }
  return inside ? -best : best;
}

float SignedArea(const std::vector<glm::vec2>& poly) {
  float a = 0.0f;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) a += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
  return a * 0.5f;
}

void Arc(std::vector<glm::vec2>& out, glm::vec2 c, glm::vec2 r, float a0, float a1, float segmentLength) {
  float len = std::abs(a1 - a0) * std::max(r.x, r.y);
  // Both ends are emitted, so n steps add n + 1 points. A quarter circle of radius 10 with
  // segments of 1 is 15.7 long: 16 steps, 17 points.
  int n = std::clamp(static_cast<int>(std::ceil(len / std::max(segmentLength, 0.25f))), 2, 64);
  for (int i = 0; i <= n; ++i) {
    float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
    out.push_back(c + glm::vec2(std::cos(a) * r.x, std::sin(a) * r.y));
  }
}

// The heart curve's points at t, before fitting into a box.
glm::vec2 HeartPoint(float t) {
  float s = std::sin(t);
  return {16.0f * s * s * s, 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t)};
}
}  // namespace

// ---------------------------------------------------------------- Style

Style Style::Linear(const Gradient& g, float angleDegrees) {
  Style s;
  s.fillKind = FillKind::LinearGradient;
  s.gradient = g;
  s.gradientAngle = angleDegrees;
  return s;
}

Style Style::Radial(const Gradient& g, glm::vec2 center, float radius) {
  Style s;
  s.fillKind = FillKind::RadialGradient;
  s.gradient = g;
  s.gradientCenter = center;
  s.gradientRadius = radius;
  return s;
}

Color Style::FillAt(glm::vec2 uv, glm::vec2 boundsSize) const {
  switch (fillKind) {
    case FillKind::Solid:
      return fill;
    case FillKind::LinearGradient:
      return gradient.Evaluate(LinearT(uv * boundsSize, boundsSize, gradientAngle));
    case FillKind::RadialGradient: {
      // The radius is a fraction of the longer side: 0.5 in a 200 by 100 box is 100 pixels. The
      // distance is in pixels too, which keeps the rings round.
      float r = gradientRadius * std::max(boundsSize.x, boundsSize.y);
      float d = glm::length((uv - gradientCenter) * boundsSize);
      return gradient.Evaluate(r > 0.0f ? d / r : 1.0f);
    }
  }
  return fill;
}

// ---------------------------------------------------------------- Shape

Shape Shape::Rect(glm::vec2 size, const Style& style) {
  Shape s;
  s.kind = ShapeKind::Rect;
  s.size = size;
  s.style = style;
  return s;
}

Shape Shape::RoundedRect(glm::vec2 size, float radius, const Style& style) {
  Shape s = Rect(size, style);
  s.kind = ShapeKind::RoundedRect;
  s.cornerRadius = radius;
  return s;
}

Shape Shape::Circle(float diameter, const Style& style) {
  Shape s = Rect({diameter, diameter}, style);
  s.kind = ShapeKind::Circle;
  return s;
}

Shape Shape::Ellipse(glm::vec2 size, const Style& style) {
  Shape s = Rect(size, style);
  s.kind = ShapeKind::Ellipse;
  return s;
}

Shape Shape::Polygon(glm::vec2 size, std::vector<glm::vec2> points01, const Style& style) {
  Shape s = Rect(size, style);
  s.kind = ShapeKind::Polygon;
  s.polygon = std::move(points01);
  return s;
}

Shape Shape::RegularPolygon(float diameter, int sides, const Style& style) {
  sides = std::max(sides, 3);
  std::vector<glm::vec2> pts;
  for (int i = 0; i < sides; ++i) {
    // Starts a quarter turn up, so the first corner points at the top, and goes counter-clockwise.
    // Corners lie on the box's inscribed circle and needn't touch every side: a triangle's lower
    // two sit at y = 0.25.
    float a = kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
    pts.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  return Polygon({diameter, diameter}, std::move(pts), style);
}

Shape Shape::Star(float diameter, int points, float innerRadius, const Style& style) {
  Shape s = Rect({diameter, diameter}, style);
  s.kind = ShapeKind::Star;
  s.points = std::max(points, 2);
  s.innerRadius = innerRadius;
  return s;
}

Shape Shape::Heart(glm::vec2 size, const Style& style) {
  Shape s = Rect(size, style);
  s.kind = ShapeKind::Heart;
  return s;
}

Shape Shape::Capsule(glm::vec2 size, const Style& style) {
  Shape s = Rect(size, style);
  s.kind = ShapeKind::Capsule;
  return s;
}

Shape Shape::SoftCircle(float diameter, Color color) {
  return Circle(diameter, Style::Radial(Gradient({{0.0f, color}, {0.45f, color.WithAlpha(color.a * 0.75f)},
                                                  {1.0f, color.WithAlpha(0.0f)}}),
                                        {0.5f, 0.5f}, 0.5f));
}

// Fields are joined in a fixed order with four significant digits, so 1000.1 and 1000.4 both give
// 1000 and the same text. A new field that changes the picture has to be added here, or shapes
// differing only in it will share a key.
std::string Shape::Key() const {
  std::string k;
  char buf[96];
  auto add = [&](float v) {
    std::snprintf(buf, sizeof buf, "%.4g,", static_cast<double>(v));
    k += buf;
  };
  auto addColor = [&](const Color& c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  };
  add(static_cast<float>(kind));
  add(size.x);
  add(size.y);
  add(cornerRadius);
  add(static_cast<float>(points));
  add(innerRadius);
  add(rotation);
  k += "p";
  for (const auto& p : polygon) {
    add(p.x);
    add(p.y);
  }
  k += "s";
  addColor(style.fill);
  add(static_cast<float>(style.fillKind));
  if (style.fillKind != FillKind::Solid) {
    for (const auto& c : style.gradient.colorKeys()) {
      addColor(c.color);
      add(c.time);
    }
    for (const auto& a : style.gradient.alphaKeys()) {
      add(a.alpha);
      add(a.time);
    }
    add(static_cast<float>(style.gradient.mode));
    add(style.gradientAngle);
    add(style.gradientCenter.x);
    add(style.gradientCenter.y);
    add(style.gradientRadius);
  }
  addColor(style.outline);
  add(style.outlineWidth);
  return k;
}

// ---------------------------------------------------------------- outlines

void ShapeOutline(const Shape& shape, glm::vec2 origin, glm::vec2 size, float segmentLength,
                  std::vector<glm::vec2>& out) {
  // out is replaced, not appended to. In a box of positive size every case but Polygon produces
  // counter-clockwise points by construction, without repeating the first at the end.
  out.clear();
  segmentLength = std::max(segmentLength, 0.25f);
  glm::vec2 c = origin + size * 0.5f;
  glm::vec2 half = size * 0.5f;
  switch (shape.kind) {
    case ShapeKind::Rect:
      out.push_back(origin);
      out.push_back({origin.x + size.x, origin.y});
      out.push_back(origin + size);
      out.push_back({origin.x, origin.y + size.y});
      return;
    case ShapeKind::RoundedRect:
    case ShapeKind::Capsule: {
      // No radius may pass half the shorter side or the arcs would overlap: 80 in a 100 by 60 box
      // becomes 30.
      float r = shape.kind == ShapeKind::Capsule ? std::min(half.x, half.y)
                                                 : std::clamp(shape.cornerRadius, 0.0f, std::min(half.x, half.y));
      if (r <= 0.0f) {
        Shape rect = shape;
        rect.kind = ShapeKind::Rect;
        ShapeOutline(rect, origin, size, segmentLength, out);
        return;
      }
      glm::vec2 lo = origin + glm::vec2(r), hi = origin + size - glm::vec2(r);
      Arc(out, {hi.x, lo.y}, {r, r}, -kPi * 0.5f, 0.0f, segmentLength);
      Arc(out, {hi.x, hi.y}, {r, r}, 0.0f, kPi * 0.5f, segmentLength);
      Arc(out, {lo.x, hi.y}, {r, r}, kPi * 0.5f, kPi, segmentLength);
      Arc(out, {lo.x, lo.y}, {r, r}, kPi, kPi * 1.5f, segmentLength);
      // Where two arcs meet at a straight side of zero length, drop the double point.
      std::size_t kept = 0;
      for (std::size_t i = 0; i < out.size(); ++i) {
        if (kept == 0 || glm::length(out[i] - out[kept - 1]) > 1e-4f) out[kept++] = out[i];
      }
      out.resize(kept);
      if (out.size() > 1 && glm::length(out.front() - out.back()) <= 1e-4f) out.pop_back();
      return;
    }
    case ShapeKind::Circle:
    case ShapeKind::Ellipse: {
      float perimeter = 2.0f * kPi * std::sqrt((half.x * half.x + half.y * half.y) * 0.5f);
      int n = std::clamp(static_cast<int>(std::ceil(perimeter / segmentLength)), 12, 256);
      for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        out.push_back(c + glm::vec2(std::cos(a) * half.x, std::sin(a) * half.y));
      }
      return;
    }
    case ShapeKind::Polygon: {
      float rot = glm::radians(shape.rotation);
      float cs = std::cos(rot), sn = std::sin(rot);
      for (const auto& p : shape.polygon) {
        glm::vec2 q = p - glm::vec2(0.5f);
        q = {q.x * cs - q.y * sn, q.x * sn + q.y * cs};
        out.push_back(c + q * size);
      }
      // The given points may go either way round; a clockwise list is reversed to match the other
      // kinds.
      if (out.size() >= 3 && SignedArea(out) < 0.0f) std::reverse(out.begin(), out.end());
      return;
    }
    case ShapeKind::Star: {
      int n = std::max(shape.points, 2);
      float inner = std::clamp(shape.innerRadius, 0.01f, 1.0f);
      float rot = glm::radians(shape.rotation);
      for (int i = 0; i < 2 * n; ++i) {
        float a = kPi * 0.5f + rot + kPi * static_cast<float>(i) / static_cast<float>(n);
        // Even steps are tips, odd ones the dents between: 5 points make 10 vertices, 36 degrees
        // apart, with the first tip at the top before rotation.
        float r = (i % 2 == 0) ? 1.0f : inner;
        out.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * half * r);
      }
      return;
    }
    case ShapeKind::Heart: {
      // The curve spans x in [-16, 16] and y in [-17, ~11.8]; sampled, then fitted to the box.
      float perimeter = 2.0f * (size.x + size.y);
      int n = std::clamp(static_cast<int>(std::ceil(perimeter / segmentLength)), 24, 256);
      glm::vec2 lo(1e9f), hi(-1e9f);
      for (int i = 0; i < n; ++i) {
        float t = -2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);  // counter-clockwise
        glm::vec2 p = HeartPoint(t);
        out.push_back(p);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      for (auto& p : out) p = origin + (p - lo) / (hi - lo) * size;
      return;
    }
  }
}

float ShapeDistance(const Shape& shape, glm::vec2 origin, glm::vec2 size, glm::vec2 p) {
  glm::vec2 half = size * 0.5f;
  glm::vec2 q = p - (origin + half);
  switch (shape.kind) {
    case ShapeKind::Rect: {
      glm::vec2 d = glm::abs(q) - half;
      // The first term is the distance from outside, the second the depth inside; at least one of
      // them is zero. In a 100 by 50 box q = (60,0) gives d = (10,-25) and 10, while q = (40,0)
      // gives d = (-10,-25) and -10.
      return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
    }
    case ShapeKind::RoundedRect:
    case ShapeKind::Capsule: {
      float r = shape.kind == ShapeKind::Capsule ? std::min(half.x, half.y)
                                                 : std::clamp(shape.cornerRadius, 0.0f, std::min(half.x, half.y));
      // The box shrunk by r on each side, with r taken off the distance at the end, which rounds
      // the corners.
      glm::vec2 d = glm::abs(q) - half + glm::vec2(r);
      return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - r;
    }
    case ShapeKind::Circle:
    case ShapeKind::Ellipse: {
      if (std::abs(half.x - half.y) < 1e-4f) return glm::length(q) - half.x;
      // A close approximation of the distance to an ellipse.
      glm::vec2 r = glm::max(half, glm::vec2(1e-4f));
      float k0 = glm::length(q / r);
      float k1 = glm::length(q / (r * r));
      if (k1 < 1e-6f) return -std::min(r.x, r.y);
      return k0 * (k0 - 1.0f) / k1;
    }
    case ShapeKind::Polygon:
    case ShapeKind::Star:
    case ShapeKind::Heart: {
      std::vector<glm::vec2> poly;
      // The outline is rebuilt on every call, which is why RasterizeShape builds it once and goes
      // to PolygonDistance itself.
      ShapeOutline(shape, origin, size, 1.0f, poly);
      return poly.size() >= 3 ? PolygonDistance(poly, p) : 1e9f;
    }
  }
  return 1e9f;
}

std::vector<std::uint8_t> RasterizeShape(const Shape& shape, int width, int height) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4, 0);
  if (width <= 0 || height <= 0) return px;
  glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
  // Lengths given in shape pixels scale with the image.
  float scale = shape.size.x > 0 && shape.size.y > 0
                    ? std::sqrt((size.x / shape.size.x) * (size.y / shape.size.y))
                    : 1.0f;
  Shape s = shape;
  // scale is the geometric mean of both stretches: 100 by 100 drawn at 400 by 100 gives 2, so a
  // radius of 10 becomes 20.
  s.cornerRadius *= scale;
  float outline = shape.style.hasOutline() ? shape.style.outlineWidth * scale : 0.0f;

  std::vector<glm::vec2> poly;
  bool polygonal = s.kind == ShapeKind::Polygon || s.kind == ShapeKind::Star || s.kind == ShapeKind::Heart;
  if (polygonal) {
    ShapeOutline(s, {0, 0}, size, 0.75f, poly);
    if (poly.size() < 3) return px;
  }
  const Style& st = shape.style;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      glm::vec2 p(x + 0.5f, y + 0.5f);
      float d = polygonal ? PolygonDistance(poly, p) : ShapeDistance(s, {0, 0}, size, p);
      // A one-pixel ramp around the edge smooths it: d = -0.5 is fully covered, 0 half, 0.5 not at
      // all.
      float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      Color fill = st.FillAt(p / size, size);
      float r, g, b, a;
      if (outline > 0.0f) {
        // The same edge moved inwards by the outline, so the line lies inside the shape. With
        // outline 4, d = -2 gives cover 1 and inner 0, all ring; d = -4 gives half of each.
        float inner = std::clamp(0.5f - (d + outline), 0.0f, 1.0f);
        float ring = cover - inner;
        const Color& o = st.outline;
        a = fill.a * inner + o.a * ring;
        if (a > 1e-6f) {
          // Colours are weighted by alpha and divided by the total, so the result is not
          // premultiplied.
          r = (fill.r * fill.a * inner + o.r * o.a * ring) / a;
          g = (fill.g * fill.a * inner + o.g * o.a * ring) / a;
          b = (fill.b * fill.a * inner + o.b * o.a * ring) / a;
        } else {
          // Keep the nearest colour under transparent pixels so filtering does not darken edges.
          Color keep = d > -outline ? o : fill;
          r = keep.r;
          g = keep.g;
          b = keep.b;
        }
      } else {
        r = fill.r;
        g = fill.g;
        b = fill.b;
        a = fill.a * cover;
      }
      // y counts from the bottom while rows are stored top first: with height 4, y = 0 goes to row
      // 3.
      std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
      px[i] = Color::ToByte(r);
      px[i + 1] = Color::ToByte(g);
      px[i + 2] = Color::ToByte(b);
      px[i + 3] = Color::ToByte(a);
    }
  }
  return px;
}

// ---------------------------------------------------------------- triangulation

bool TriangulatePolygon(const std::vector<glm::vec2>& polygon, std::vector<int>& indices) {
  // Ear clipping: a corner that turns left and has no other vertex in its triangle is cut off,
  // until three are left. Indices refer to polygon, three per triangle, counter-clockwise. A
  // simple polygon of n corners gives n - 2 triangles, fewer when flat vertices are dropped.
  indices.clear();
  int n = static_cast<int>(polygon.size());
  if (n < 3) return false;
  std::vector<int> v(static_cast<std::size_t>(n));
  bool ccw = SignedArea(polygon) > 0.0f;
  // v is walked counter-clockwise whichever way the input goes, so a positive cross means a convex
  // corner.
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = ccw ? i : n - 1 - i;
  auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  auto inside = [&](glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f;
  };
  int guard = 0;
  while (v.size() > 3 && guard < n * n) {
    ++guard;
    bool clipped = false;
    int m = static_cast<int>(v.size());
    for (int i = 0; i < m; ++i) {
      int ia = v[static_cast<std::size_t>((i + m - 1) % m)], ib = v[static_cast<std::size_t>(i)],
          ic = v[static_cast<std::size_t>((i + 1) % m)];
      glm::vec2 a = polygon[static_cast<std::size_t>(ia)], b = polygon[static_cast<std::size_t>(ib)],
                c = polygon[static_cast<std::size_t>(ic)];
      if (cross(a, b, c) <= 1e-9f) continue;  // reflex or flat
      bool ear = true;
      for (int j = 0; j < m && ear; ++j) {
        int k = v[static_cast<std::size_t>(j)];
        if (k == ia || k == ib || k == ic) continue;
        if (inside(polygon[static_cast<std::size_t>(k)], a, b, c)) ear = false;
      }
      if (!ear) continue;
      indices.insert(indices.end(), {ia, ib, ic});
      v.erase(v.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) {
      // Degenerate input: drop a flat vertex and go on.
      bool dropped = false;
      for (int i = 0; i < m; ++i) {
        glm::vec2 a = polygon[static_cast<std::size_t>(v[static_cast<std::size_t>((i + m - 1) % m)])];
        glm::vec2 b = polygon[static_cast<std::size_t>(v[static_cast<std::size_t>(i)])];
        glm::vec2 c = polygon[static_cast<std::size_t>(v[static_cast<std::size_t>((i + 1) % m)])];
        if (std::abs(cross(a, b, c)) <= 1e-6f) {
          v.erase(v.begin() + i);
          dropped = true;
          break;
        }
      }
      // Neither an ear nor a flat vertex is left to take: indices keeps the triangles cut so far,
      // and the result is true if there are any.
      if (!dropped) return !indices.empty();
    }
  }
  if (v.size() == 3) indices.insert(indices.end(), {v[0], v[1], v[2]});
  return true;
}

}  // namespace engine
