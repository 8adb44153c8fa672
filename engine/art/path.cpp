/*
 * Builds vector paths, cuts them into polylines, widens polylines into stroke polygons and turns
 * polygons into pixel coverage. A Path keeps verbs and points in separate lists; each verb uses a
 * fixed number of points, so code that walks the verbs must advance the point index to match. The
 * usual flow is build, Flatten, StrokeContours if an outline is wanted, then RasterizeContours.
 * start_, last_ and open_ track the contour under construction.
 */
#include "engine/art/path.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/art/mask.h"

namespace engine::art {

namespace {
constexpr float kPi = 3.14159265358979f;

// Shoelace sum, positive for counter-clockwise points with y up: (0,0), (1,0), (1,1) gives 0.5. On
// an empty list size() - 1 wraps round, but the loop never runs.
float SignedArea(const std::vector<glm::vec2>& poly) {
  float a = 0.0f;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) a += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
  return a * 0.5f;
}

// The 1 lets the translation column act. The third result component is dropped without a divide,
// so m must be affine.
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

int ArcSteps(float radius, float sweepRadians, float tolerance) {
  float r = std::max(radius, 1e-3f);
  float t = std::clamp(tolerance / r, 1e-4f, 1.0f);
  // A chord spanning angle step strays r * (1 - cos(step / 2)) from the circle; this solves for
  // the step that strays by the tolerance. Radius 10 with tolerance 0.1 gives a step of about
  // 0.283, so a full circle needs 23 pieces.
  float step = 2.0f * std::acos(1.0f - t);
  return std::clamp(static_cast<int>(std::ceil(std::abs(sweepRadians) / std::max(step, 1e-3f))), 1, 512);
}
}  // namespace

glm::mat3 Translation(glm::vec2 t) {
  glm::mat3 m(1.0f);
  // glm indexes columns first, so m[2] is the translation column.
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

glm::mat3 Scaling(glm::vec2 s) {
  glm::mat3 m(1.0f);
  m[0][0] = s.x;
  m[1][1] = s.y;
  return m;
}

glm::mat3 Rotation(float degrees) {
  float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c, s, 0.0f);
  m[1] = glm::vec3(-s, c, 0.0f);
  return m;
}

// ---------------------------------------------------------------- building

void Path::EnsureStarted() {
  // After Close, last_ is the start of the closed contour, so the next drawing command opens a new
  // contour there. This also guarantees that a Move precedes any drawing verb, which Flatten
  // relies on.
  if (!open_) MoveTo(last_);
}

Path& Path::MoveTo(glm::vec2 p) {
  verbs_.push_back(Verb::Move);
  points_.push_back(p);
  start_ = last_ = p;
  open_ = true;
  return *this;
}

Path& Path::LineTo(glm::vec2 p) {
  EnsureStarted();
  verbs_.push_back(Verb::Line);
  points_.push_back(p);
  last_ = p;
  return *this;
}

Path& Path::QuadTo(glm::vec2 control, glm::vec2 p) {
  EnsureStarted();
  verbs_.push_back(Verb::Quad);
  points_.insert(points_.end(), {control, p});
  last_ = p;
  return *this;
}

Path& Path::CubicTo(glm::vec2 control1, glm::vec2 control2, glm::vec2 p) {
  EnsureStarted();
  verbs_.push_back(Verb::Cubic);
  points_.insert(points_.end(), {control1, control2, p});
  last_ = p;
  return *this;
}

Path& Path::Arc(glm::vec2 center, float radius, float startDegrees, float endDegrees) {
  float a0 = glm::radians(startDegrees), a1 = glm::radians(endDegrees);
  glm::vec2 first = center + radius * glm::vec2(std::cos(a0), std::sin(a0));
  // The joining line is stored even if the pen is already at first; Flatten merges points that
  // coincide.
  if (open_) LineTo(first);
  else MoveTo(first);
  // Cubic pieces of at most 90 degrees (the usual 4/3 tan(a/4) handle length).
  int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(a1 - a0) / (kPi * 0.5f) - 1e-4f)));
  // The 1e-4 slack above keeps rounding from adding a piece to an exact quarter turn: 0 to 270
  // degrees gives 3 pieces, each with k about 0.552. For a clockwise arc step and k are both
  // negative, which turns the handles round without a separate branch.
  float step = (a1 - a0) / static_cast<float>(pieces);
  float k = 4.0f / 3.0f * std::tan(step * 0.25f);
  for (int i = 0; i < pieces; ++i) {
    float s = a0 + step * static_cast<float>(i), e = s + step;
    glm::vec2 ps = center + radius * glm::vec2(std::cos(s), std::sin(s));
    glm::vec2 pe = center + radius * glm::vec2(std::cos(e), std::sin(e));
    glm::vec2 ts = glm::vec2(-std::sin(s), std::cos(s)) * radius * k;
    glm::vec2 te = glm::vec2(-std::sin(e), std::cos(e)) * radius * k;
    CubicTo(ps + ts, pe - te, pe);
  }
  return *this;
}

Path& Path::Close() {
  // Without an open contour no verb is stored, so repeated calls add nothing.
  if (!open_) return *this;
  verbs_.push_back(Verb::Close);
  last_ = start_;
  open_ = false;
  return *this;
}

Path& Path::AddRect(const Rect& r) {
  MoveTo(r.min());
  LineTo({r.xMax(), r.y});
  LineTo(r.max());
  LineTo({r.x, r.yMax()});
  return Close();
}

Path& Path::AddRoundedRect(const Rect& r, float radius) {
  // Capping at half the shorter side keeps corner arcs from overlapping: a 100 by 40 rectangle
  // asked for radius 30 gets 20.
  float rad = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
  if (rad <= 0.0f) return AddRect(r);
  // Forces the first Arc to begin with a MoveTo instead of a line from an earlier contour. The
  // later arcs find the contour open, and their joining lines become the straight sides.
  open_ = false;
  Arc({r.xMax() - rad, r.y + rad}, rad, -90.0f, 0.0f);
  Arc({r.xMax() - rad, r.yMax() - rad}, rad, 0.0f, 90.0f);
  Arc({r.x + rad, r.yMax() - rad}, rad, 90.0f, 180.0f);
  Arc({r.x + rad, r.y + rad}, rad, 180.0f, 270.0f);
  return Close();
}

Path& Path::AddCircle(glm::vec2 center, float radius) { return AddEllipse(center, {radius, radius}); }

Path& Path::AddEllipse(glm::vec2 center, glm::vec2 radii) {
  open_ = false;
  // A unit circle of four cubic quarters, scaled to the radii.
  const float k = 0.5522847498f;
  glm::vec2 c = center, r = radii;
  // Runs from the rightmost point through top, left and bottom, which is counter-clockwise for
  // positive radii.
  MoveTo(c + glm::vec2(r.x, 0));
  CubicTo(c + glm::vec2(r.x, k * r.y), c + glm::vec2(k * r.x, r.y), c + glm::vec2(0, r.y));
  CubicTo(c + glm::vec2(-k * r.x, r.y), c + glm::vec2(-r.x, k * r.y), c + glm::vec2(-r.x, 0));
  CubicTo(c + glm::vec2(-r.x, -k * r.y), c + glm::vec2(-k * r.x, -r.y), c + glm::vec2(0, -r.y));
  CubicTo(c + glm::vec2(k * r.x, -r.y), c + glm::vec2(r.x, -k * r.y), c + glm::vec2(r.x, 0));
  return Close();
}

Path& Path::AddPolygon(const std::vector<glm::vec2>& points) {
  // A single point has no edge, so nothing is added. Two points give a line there and back, which
  // can be stroked but encloses no area.
  if (points.size() < 2) return *this;
  open_ = false;
  MoveTo(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
  return Close();
}

Path& Path::AddStar(glm::vec2 center, float outerRadius, float innerRadius, int points, float rotationDegrees) {
  int n = std::max(points, 2);
  std::vector<glm::vec2> pts;
  for (int i = 0; i < 2 * n; ++i) {
    // Vertices are half a tip apart, beginning straight up. Five tips give ten vertices at 36
    // degree steps, the even ones on outerRadius.
    float a = kPi * 0.5f + glm::radians(rotationDegrees) + kPi * static_cast<float>(i) / static_cast<float>(n);
    float r = i % 2 == 0 ? outerRadius : innerRadius;
    pts.push_back(center + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  return AddPolygon(pts);
}

Path& Path::AddShape(const Shape& shape, const Rect& bounds) {
  switch (shape.kind) {
    case ShapeKind::Rect:
      return AddRect(bounds);
    case ShapeKind::RoundedRect:
      return AddRoundedRect(bounds, shape.cornerRadius);
    case ShapeKind::Capsule:
      return AddRoundedRect(bounds, std::min(bounds.width, bounds.height) * 0.5f);
    case ShapeKind::Circle:
    // Non-square bounds stretch a circle into an ellipse.
    case ShapeKind::Ellipse:
      return AddEllipse(bounds.center(), bounds.size() * 0.5f);
    // The outline arrives as plain points, so each becomes a path vertex and is later marked as a
    // corner by Flatten.
    default: {
      std::vector<glm::vec2> outline;
      ShapeOutline(shape, bounds.min(), bounds.size(), 0.75f, outline);
      return AddPolygon(outline);
    }
  }
}

Path& Path::Append(const Path& other) {
  open_ = false;
  std::size_t pi = 0;
  // Replaying the verbs through the builders keeps start_ and last_ in step with the copied
  // points.
  for (Verb v : other.verbs_) {
    switch (v) {
      case Verb::Move: MoveTo(other.points_[pi]); pi += 1; break;
      case Verb::Line: LineTo(other.points_[pi]); pi += 1; break;
      case Verb::Quad: QuadTo(other.points_[pi], other.points_[pi + 1]); pi += 2; break;
      case Verb::Cubic: CubicTo(other.points_[pi], other.points_[pi + 1], other.points_[pi + 2]); pi += 3; break;
      case Verb::Close: Close(); break;
    }
  }
  // The next drawing command then begins its own contour instead of extending the last one copied.
  open_ = false;
  return *this;
}

// An affine map of a Bézier is the Bézier of its mapped control points, so curves stay curves and
// can be flattened after scaling, at the final size. A mirroring matrix reverses the winding of
// each contour.
Path Path::Transformed(const glm::mat3& m) const {
  Path p = *this;
  for (auto& q : p.points_) q = Apply(m, q);
  p.start_ = Apply(m, start_);
  p.last_ = Apply(m, last_);
  return p;
}

// A Bézier stays within the hull of its control points, so the box holds the whole curve but can
// be larger than it. Stroke width is not counted.
Rect Path::Bounds() const {
  if (points_.empty()) return {};
  glm::vec2 lo = points_[0], hi = points_[0];
  for (const auto& p : points_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

std::vector<Contour> Path::Flatten(float tolerance) const {
  // Also keeps the divisions by tolerance below away from zero.
  tolerance = std::max(tolerance, 0.01f);
  std::vector<Contour> out;
  Contour cur;
  glm::vec2 at{0.0f};
  auto finish = [&](bool closed) {
    // Drop repeated points (a closing point on the start included).
    Contour c;
    for (std::size_t i = 0; i < cur.points.size(); ++i) {
      if (!c.points.empty() && glm::length(cur.points[i] - c.points.back()) < 1e-5f) {
        // Merging keeps the corner flag if either point had it, so a vertex does not lose its
        // join.
        c.corner.back() = static_cast<std::uint8_t>(c.corner.back() | cur.corner[i]);
        continue;
      }
      c.points.push_back(cur.points[i]);
      c.corner.push_back(cur.corner[i]);
    }
    // A closed contour stores its start once; the edge from last point back to first is implied by
    // the closed flag.
    if (closed && c.points.size() > 1 && glm::length(c.points.front() - c.points.back()) < 1e-5f) {
      c.points.pop_back();
      c.corner.pop_back();
      c.corner.front() = 1;
    }
    c.closed = closed;
    // A lone point, such as a MoveTo with nothing after it, yields no contour.
    if (c.points.size() >= 2) out.push_back(std::move(c));
    cur = Contour();
  };
  auto add = [&](glm::vec2 p, bool corner) {
    cur.points.push_back(p);
    cur.corner.push_back(corner ? 1 : 0);
  };
  std::size_t pi = 0;
  for (Verb v : verbs_) {
    switch (v) {
      case Verb::Move:
        if (!cur.points.empty()) finish(false);
        at = points_[pi++];
        add(at, true);
        break;
      case Verb::Line:
        at = points_[pi++];
        add(at, true);
        break;
      case Verb::Quad: {
        glm::vec2 c = points_[pi], p = points_[pi + 1];
        pi += 2;
        // dd measures how far the curve bends away from even spacing. With n pieces the error is
        // at most dd / (4 n²), solved here for n: dd 80 at tolerance 0.2 gives 10 pieces.
        float dd = glm::length(at - 2.0f * c + p);
        int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(dd / (4.0f * tolerance)))), 1, 256);
        for (int i = 1; i <= n; ++i) {
          float t = static_cast<float>(i) / static_cast<float>(n), u = 1.0f - t;
          add(u * u * at + 2.0f * u * t * c + t * t * p, i == n);
        }
        // Moved only after the loop, because every sample is computed from the old start point.
        at = p;
        break;
      }
      case Verb::Cubic: {
        glm::vec2 c1 = points_[pi], c2 = points_[pi + 1], p = points_[pi + 2];
        pi += 3;
        // The larger of the two bends bounds the cubic's second derivative, giving an error of at
        // most 3 dd / (4 n²).
        float dd = std::max(glm::length(at - 2.0f * c1 + c2), glm::length(c1 - 2.0f * c2 + p));
        int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(3.0f * dd / (4.0f * tolerance)))), 1, 256);
        for (int i = 1; i <= n; ++i) {
          float t = static_cast<float>(i) / static_cast<float>(n), u = 1.0f - t;
          add(u * u * u * at + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * p, i == n);
        }
        at = p;
        break;
      }
      case Verb::Close:
        finish(true);
        break;
    }
  }
  if (!cur.points.empty()) finish(false);
  return out;
}

// ---------------------------------------------------------------- stroking

namespace {
void AddPolygonCCW(std::vector<Contour>& out, std::vector<glm::vec2> pts) {
  if (pts.size() < 3) return;
  float area = SignedArea(pts);
  if (std::abs(area) < 1e-7f) return;
  // All pieces must wind the same way: overlapping pieces then add up under the non-zero rule,
  // where opposite windings would cancel and leave holes.
  if (area < 0.0f) std::reverse(pts.begin(), pts.end());
  Contour c;
  c.corner.assign(pts.size(), 1);
  c.points = std::move(pts);
  c.closed = true;
  out.push_back(std::move(c));
}

void AddDisc(std::vector<Contour>& out, glm::vec2 c, float r) {
  // Small discs need the minimum: radius 1 works out at 7 sides and is raised to 8.
  int n = std::max(8, ArcSteps(r, 2.0f * kPi, 0.1f));
  std::vector<glm::vec2> pts;
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  AddPolygonCCW(out, std::move(pts));
}

glm::vec2 Left(glm::vec2 d) { return {-d.y, d.x}; }
}  // namespace

// Lays down one rectangle per segment, fills the wedges left at the joins, then adds caps. Pieces
// may overlap freely, since no union is computed here.
std::vector<Contour> StrokeContours(const std::vector<Contour>& contours, const StrokeStyle& style) {
  std::vector<Contour> out;
  float h = style.width * 0.5f;
  // Written as a negation so that a NaN width is rejected along with zero and negative ones.
  if (!(h > 0.0f)) return out;
  for (const Contour& c : contours) {
    const auto& p = c.points;
    std::size_t n = p.size();
    if (n < 2) continue;
    std::size_t segs = c.closed ? n : n - 1;
    for (std::size_t i = 0; i < segs; ++i) {
      glm::vec2 a = p[i], b = p[(i + 1) % n];
      glm::vec2 d = b - a;
      float len = glm::length(d);
      if (len < 1e-6f) continue;
      d /= len;
      glm::vec2 nrm = Left(d) * h;
      glm::vec2 ea = a, eb = b;
      // Only the outer ends of the first and last segment grow, by half the width. Butt needs no
      // code, and Round is added after the joins.
      if (!c.closed && style.cap == LineCap::Square) {
        if (i == 0) ea -= d * h;
        if (i == segs - 1) eb += d * h;
      }
      AddPolygonCCW(out, {ea - nrm, eb - nrm, eb + nrm, ea + nrm});
    }
    // Joins at inner points (every point of a closed contour).
    for (std::size_t i = 0; i < n; ++i) {
      if (!c.closed && (i == 0 || i == n - 1)) continue;
      glm::vec2 prev = p[(i + n - 1) % n], at = p[i], next = p[(i + 1) % n];
      glm::vec2 d0 = at - prev, d1 = next - at;
      float l0 = glm::length(d0), l1 = glm::length(d1);
      if (l0 < 1e-6f || l1 < 1e-6f) continue;
      d0 /= l0;
      d1 /= l1;
      float turn = d0.x * d1.y - d0.y * d1.x;  // > 0: turning left, the outer side is the right
      // Straight on leaves no wedge to fill. The dot test lets a full reversal through, where turn
      // is also near 0, so a round join still covers the tip.
      if (std::abs(turn) < 1e-6f && glm::dot(d0, d1) > 0.0f) continue;
      // Points inside a curve get a miter whatever the style, which keeps the sides smooth and
      // avoids a disc at each sample.
      LineJoin join = c.corner[i] ? style.join : LineJoin::Miter;
      if (join == LineJoin::Round) {
        AddDisc(out, at, h);
        continue;
      }
      // The wedge opens on the outside of the turn, so a left turn flips the left-hand normals to
      // the right.
      float side = turn > 0.0f ? -1.0f : 1.0f;
      glm::vec2 o0 = at + Left(d0) * h * side, o1 = at + Left(d1) * h * side;
      // The miter tip lies along the bisector of the two outer normals.
      glm::vec2 bis = Left(d0) + Left(d1);
      float bl = glm::length(bis);
      float cosHalf = bl * 0.5f;  // cos of half the angle between the normals
      float limit = c.corner[i] ? style.miterLimit : 1e6f;
      // 1 / cosHalf is the miter length in half-widths. A 90 degree turn gives bl 1.414, cosHalf
      // 0.707 and a ratio of 1.414, well within a limit of 4; sharper turns that exceed the limit
      // fall to the bevel.
      if (join == LineJoin::Miter && bl > 1e-6f && 1.0f / std::max(cosHalf, 1e-6f) <= limit) {
        glm::vec2 tip = at + bis / bl * (h / cosHalf) * side;
        AddPolygonCCW(out, {at, o0, tip, o1});
      } else {
        AddPolygonCCW(out, {at, o0, o1});
      }
    }
    if (!c.closed && style.cap == LineCap::Round) {
      AddDisc(out, p.front(), h);
      AddDisc(out, p.back(), h);
    }
  }
  return out;
}

// ---------------------------------------------------------------- rasterising

void RasterizeContours(const std::vector<Contour>& contours, FillRule rule, Mask& out) {
  // Clearing comes before the early returns, so empty input leaves an empty mask and old coverage
  // never shows through.
  out.Fill(0.0f);
  const int w = out.width(), h = out.height();
  if (w <= 0 || h <= 0) return;
  // Stored with y0 below y1; dir remembers which way the contour ran, for the winding count.
  struct Edge {
    float x0, y0, x1, y1, slope;
    int dir;
  };
  std::vector<Edge> edges;
  for (const Contour& c : contours) {
    std::size_t n = c.points.size();
    if (n < 2) continue;
    for (std::size_t i = 0; i < n; ++i) {
      glm::vec2 a = c.points[i], b = c.points[(i + 1) % n];  // open contours fill as if closed
      // A NaN coordinate would also break the ordering that the sort below depends on.
      if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
      // Horizontal edges add no crossing, and their slope would divide by zero.
      if (a.y == b.y) continue;
      int dir = 1;
      if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
      }
      // Edges beyond the left or right side are kept, because they still change the winding of the
      // pixels inside.
      if (b.y <= 0.0f || a.y >= static_cast<float>(h)) continue;
      edges.push_back({a.x, a.y, b.x, b.y, (b.x - a.x) / (b.y - a.y), dir});
    }
  }
  if (edges.empty()) return;
  // Sorting by lower end lets next move only forward, so each edge is activated once.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

  constexpr int kSub = 16;
  constexpr float kWeight = 1.0f / kSub;
  // part collects partly covered pixels; diff marks where full coverage begins and ends, to be
  // summed along the row. The extra entries take writes at index w, which spans reaching the right
  // border make.
  std::vector<float> part(static_cast<std::size_t>(w) + 2), diff(static_cast<std::size_t>(w) + 2);
  std::vector<std::size_t> active;
  std::vector<std::pair<float, int>> hits;
  std::size_t next = 0;
  const float fw = static_cast<float>(w);
  auto span = [&](float x0, float x1) {
    x0 = std::clamp(x0, 0.0f, fw);
    x1 = std::clamp(x1, 0.0f, fw);
    if (x1 <= x0) return;
    int i0 = static_cast<int>(x0), i1 = static_cast<int>(x1);
    // A span within one pixel adds just its width. A span from 1.25 to 4.5 instead adds 0.75 to
    // part[1], marks full coverage over pixels 2 and 3 in diff, and adds 0.5 to part[4], each
    // times kWeight: 3.25 pixels in total.
    if (i0 == i1) {
      part[static_cast<std::size_t>(i0)] += (x1 - x0) * kWeight;
      return;
    }
    part[static_cast<std::size_t>(i0)] += (static_cast<float>(i0 + 1) - x0) * kWeight;
    diff[static_cast<std::size_t>(i0 + 1)] += kWeight;
    diff[static_cast<std::size_t>(i1)] -= kWeight;
    part[static_cast<std::size_t>(i1)] += (x1 - static_cast<float>(i1)) * kWeight;
  };
  for (int row = 0; row < h; ++row) {
    std::fill(part.begin(), part.end(), 0.0f);
    std::fill(diff.begin(), diff.end(), 0.0f);
    bool any = false;
    for (int s = 0; s < kSub; ++s) {
      float y = static_cast<float>(row) + (static_cast<float>(s) + 0.5f) * kWeight;
      while (next < edges.size() && edges[next].y0 <= y) active.push_back(next++);
      // An edge counts from y0 up to but not including y1, so a vertex shared by two stacked edges
      // is crossed once, not twice.
      active.erase(std::remove_if(active.begin(), active.end(), [&](std::size_t e) { return edges[e].y1 <= y; }),
                   active.end());
      if (active.empty()) continue;
      hits.clear();
      for (std::size_t e : active) {
        const Edge& ed = edges[e];
        if (ed.y0 > y) continue;
        hits.push_back({ed.x0 + (y - ed.y0) * ed.slope, ed.dir});
      }
      std::sort(hits.begin(), hits.end());
      int winding = 0;
      for (std::size_t i = 0; i < hits.size(); ++i) {
        winding += hits[i].second;
        // Directions are +1 or -1, so the lowest bit of winding is the parity of the crossings,
        // for negative sums too.
        bool inside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
        if (inside && i + 1 < hits.size()) {
          span(hits[i].first, hits[i + 1].first);
          any = true;
        }
      }
    }
    // Rows without a span keep the zeros from the initial Fill.
    if (!any) continue;
    float run = 0.0f;
    for (int x = 0; x < w; ++x) {
      run += diff[static_cast<std::size_t>(x)];
      // The clamp trims rounding error left by summing many small weights.
      out(x, row) = std::clamp(run + part[static_cast<std::size_t>(x)], 0.0f, 1.0f);
    }
  }
}

}  // namespace engine::art
