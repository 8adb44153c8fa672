// Shapes and gradient fills.
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

namespace {

// ---- gradient strips, shared by every painter

std::uint64_t HashBytes(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) {
    // Xor first, then multiply by the 64-bit FNV prime: FNV-1a. The running hash comes in as h, so
    // calls chain and the order of the fields counts.
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// Covers only what decides the texture's pixels: fill kind, mode and keys. Angle, centre and
// radius are left out because FillPath puts them into the texture coordinates, so one strip serves
// a gradient at any angle or size.
std::uint64_t GradientHash(const Gradient& g, FillKind kind) {
  std::uint64_t h = 1469598103934665603ull;
  int k = static_cast<int>(kind), m = static_cast<int>(g.mode);
  h = HashBytes(h, &k, sizeof k);
  h = HashBytes(h, &m, sizeof m);
  for (const auto& c : g.colorKeys()) {
    h = HashBytes(h, &c.color, sizeof c.color);
    h = HashBytes(h, &c.time, sizeof c.time);
  }
  for (const auto& a : g.alphaKeys()) {
    h = HashBytes(h, &a.alpha, sizeof a.alpha);
    h = HashBytes(h, &a.time, sizeof a.time);
  }
  return h;
}

constexpr int kLinearStrip = 512;
constexpr int kRadialSize = 512;
constexpr float kRadialReach = 2.0f;  // the radial texture covers t in [0, 2] from its centre

}  // namespace

// ---------------------------------------------------------------- gradients

const Texture* Painter::GradientTexture(const Style& style) {
  // The cache's reference keeps each texture alive, and a later miss may clear the whole cache, so
  // use the returned pointer at once and don't store it.
  static std::unordered_map<std::uint64_t, TexturePtr> cache;
  std::uint64_t key = GradientHash(style.gradient, style.fillKind);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();
  if (cache.size() > 48) cache.clear();
  TexturePtr t;
  if (style.fillKind == FillKind::LinearGradient) {
    t = Texture::Create(kLinearStrip, 2);
    for (int x = 0; x < kLinearStrip; ++x) {
      // Sampled at texel centres: x = 0 gives t = 0.5 / 512. Both rows are the same, so the v of
      // 0.5 that FillPath uses reads one colour.
      Color c = style.gradient.Evaluate((x + 0.5f) / kLinearStrip);
      t->SetPixel(x, 0, c);
      t->SetPixel(x, 1, c);
    }
  } else {
    t = Texture::Create(kRadialSize, kRadialSize);
    for (int y = 0; y < kRadialSize; ++y) {
      for (int x = 0; x < kRadialSize; ++x) {
        glm::vec2 q((x + 0.5f) / kRadialSize - 0.5f, (y + 0.5f) / kRadialSize - 0.5f);
        // The middle of a texture edge has |q| = 0.5, which gives t = 0.5 * 2 * 2 = 2. FillPath's
        // uvAt inverts this mapping, so the two must change together.
        t->SetPixel(x, y, style.gradient.Evaluate(glm::length(q) * 2.0f * kRadialReach));
      }
    }
  }
  t->name = "gradient";
  return (cache[key] = t).get();
}

// ---------------------------------------------------------------- shapes

void Painter::FillPath(const Style& style, const Rect& bounds, bool convex) {
  // Callers leave the outline in path_, in either winding. Nothing is drawn for fewer than three
  // points, here or after near-duplicates are dropped below.
  if (Skip() || path_.size() < 3) return;
  devicePath_.clear();
  for (const auto& p : path_) {
    glm::vec2 d = ToDevice(p);
    // Points closer than 0.01 device pixels are merged, since a very short edge has no dependable
    // direction for the normals.
    if (devicePath_.empty() || glm::length(d - devicePath_.back()) > 0.01f) devicePath_.push_back(d);
  }
  while (devicePath_.size() > 1 && glm::length(devicePath_.front() - devicePath_.back()) <= 0.01f) devicePath_.pop_back();
  const std::size_t n = devicePath_.size();
  if (n < 3) return;

  // Shoelace sum, twice the signed area; its sign gives the winding. The y-down square (0,0),
  // (1,0), (1,1), (0,1) sums to 2, so side is 1 and its first edge gets the normal (0,-1), which
  // points outward.
  float area = 0.0f;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++)
    area += devicePath_[j].x * devicePath_[i].y - devicePath_[i].x * devicePath_[j].y;
  if (std::abs(area) < 1e-4f) return;
  float side = area > 0.0f ? 1.0f : -1.0f;

  // Outward miter normals in device space.
  normals_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec2 prev = devicePath_[(i + n - 1) % n], cur = devicePath_[i], next = devicePath_[(i + 1) % n];
    glm::vec2 e0 = cur - prev, e1 = next - cur;
    float l0 = glm::length(e0), l1 = glm::length(e1);
    glm::vec2 n0 = l0 > 0 ? glm::vec2(e0.y, -e0.x) * (side / l0) : glm::vec2(0.0f);
    glm::vec2 n1 = l1 > 0 ? glm::vec2(e1.y, -e1.x) * (side / l1) : glm::vec2(0.0f);
    glm::vec2 m = (n0 + n1) * 0.5f;
    float m2 = glm::dot(m, m);
    // Dividing the averaged normal by its squared length makes a step along it move both edges by
    // the same distance. At a right angle n0 = (0,-1) and n1 = (1,0) give m = (0.5,-0.5) and m2 =
    // 0.5, so the result is (1,-1). The cap of 16 keeps the length at 4 or less, so sharp points
    // don't grow long spikes.
    if (m2 > 1e-6f) m *= std::min(1.0f / m2, 16.0f);
    normals_[i] = m;
  }

  if (convex) {
    polyIndices_.clear();
    // A fan from point 0 gives n - 2 triangles. It fits convex outlines only; on others the
    // triangles would spill outside the shape.
    for (int i = 1; i + 1 < static_cast<int>(n); ++i) polyIndices_.insert(polyIndices_.end(), {0, i, i + 1});
  } else if (!TriangulatePolygon(devicePath_, polyIndices_)) {
    // No vertex has been pushed yet, so leaving here puts nothing half-built into the next Submit.
    return;
  }

  // Gradients are placed in the shape's own space, so device points go back through the inverse
  // transform and the y flip. That way the gradient turns and scales with the shape.
  const glm::mat3 inverse = glm::inverse(transforms_.back());
  const float height = static_cast<float>(screenHeight_);
  const glm::vec2 bmin = bounds.min();
  const glm::vec2 bsize = glm::max(bounds.size(), glm::vec2(1e-6f));
  const bool gradient = style.fillKind != FillKind::Solid;
  const float maxSide = std::max(bsize.x, bsize.y);
  const float angle = glm::radians(style.gradientAngle);
  const glm::vec2 dir{std::cos(angle), std::sin(angle)};
  float lo = 0.0f, hi = 1.0f;
  if (style.fillKind == FillKind::LinearGradient) {
    // The four corners of the bounds projected on the gradient direction; their range becomes t =
    // 0 to 1. For 100x50 at 45 degrees they are about 0, 70.7, 35.4 and 106.1, so lo = 0 and hi =
    // 106.1.
    float c[4] = {0.0f, dir.x * bsize.x, dir.y * bsize.y, dir.x * bsize.x + dir.y * bsize.y};
    lo = *std::min_element(c, c + 4);
    hi = *std::max_element(c, c + 4);
    if (hi - lo < 1e-6f) hi = lo + 1.0f;
  }
  auto uvAt = [&](glm::vec2 device) -> glm::vec2 {
    if (!gradient) return {0.0f, 0.0f};
    glm::vec3 local = inverse * glm::vec3(device.x, height - device.y, 1.0f);
    glm::vec2 p = glm::vec2(local) - bmin;
    if (style.fillKind == FillKind::LinearGradient) {
      float t = (glm::dot(p, dir) - lo) / (hi - lo);
      // Feather vertices can lie just outside the bounds, hence the clamp.
      return {std::clamp(t, 0.0f, 1.0f), 0.5f};
    }
    float r = std::max(style.gradientRadius * maxSide, 1e-6f);
    glm::vec2 q = (p - style.gradientCenter * bsize) / r;  // t = |q|
    // With bounds 200x100 and gradientRadius 0.5, r is 100. A point 100 pixels right of the centre
    // has q = (1,0) and uv (0.75, 0.5), where GradientTexture stored t = 0.25 * 4 = 1.
    glm::vec2 uv = q / (2.0f * kRadialReach) + glm::vec2(0.5f);
    return glm::clamp(uv, glm::vec2(0.0f), glm::vec2(1.0f));
  };

  float scale = DeviceScale();
  bool outline = style.hasOutline();
  // In device pixels and at least 1, so an outline stays visible when scaled down.
  float ow = outline ? std::max(style.outlineWidth * scale, 1.0f) : 0.0f;
  bool fillVisible = gradient || style.fill.a > 0.0f;
  // White leaves the gradient texture's colours unchanged.
  Color fillColor = gradient ? Color::White() : style.fill;

  if (fillVisible) {
    // With an outline the fill stops where the outline's full-alpha band ends, so the outline's
    // inner feather fades over fill. For ow = 3 the fill ends 2.5 pixels inside, and the outline
    // fades out from 2.5 to 3.5.
    float inset = outline ? ow - 0.5f : 0.5f;
    for (std::size_t i = 0; i < n; ++i) {
      glm::vec2 d = devicePath_[i] - normals_[i] * inset;
      PushVertex(d, fillColor, uvAt(d));
    }
    // These indices count from 0, and so do the outline's after the Submit below: the code relies
    // on Submit leaving verts_ and indices_ empty.
    indices_.insert(indices_.end(), polyIndices_.begin(), polyIndices_.end());
    if (!outline) {
      int base = static_cast<int>(n);
      for (std::size_t i = 0; i < n; ++i) {
        // A second ring, half a pixel outside and with zero alpha, makes a one-pixel ramp centred
        // on the true edge. An outline brings its own feather, so the ring is left out then.
        glm::vec2 d = devicePath_[i] + normals_[i] * 0.5f;
        PushVertex(d, fillColor.WithAlpha(0.0f), uvAt(d));
      }
      for (int i = 0; i < static_cast<int>(n); ++i) {
        int j = (i + 1) % static_cast<int>(n);
        indices_.insert(indices_.end(), {i, j, base + j, i, base + j, base + i});
      }
    }
    Submit(gradient ? GradientTexture(style) : nullptr);
  }
  if (outline) {
    // Four rings from outside to inside: clear, opaque, opaque, clear. The stroke lies inside the
    // shape's edge, apart from the outer half pixel of feather.
    const float offsets[4] = {0.5f, -0.5f, -(ow - 0.5f), -(ow + 0.5f)};
    const float alphas[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    for (int row = 0; row < 4; ++row) {
      for (std::size_t i = 0; i < n; ++i)
        PushVertex(devicePath_[i] + normals_[i] * offsets[row], style.outline.WithAlpha(style.outline.a * alphas[row]), {});
    }
    int ni = static_cast<int>(n);
    for (int row = 0; row < 3; ++row) {
      int a = row * ni, b = (row + 1) * ni;
      for (int i = 0; i < ni; ++i) {
        // The last point joins the first, closing each band.
        int j = (i + 1) % ni;
        indices_.insert(indices_.end(), {a + i, a + j, b + j, a + i, b + j, b + i});
      }
    }
    Submit(nullptr);
  }
}

namespace {
// Three device pixels in local units, the step handed to ShapeOutline: at scale 2 it is 1.5. The
// floor avoids dividing by zero under a collapsed transform.
float SegmentFor(float scale) { return 3.0f / std::max(scale, 1e-3f); }
}  // namespace

void Painter::FillRect(const Rect& rect, const Style& style) {
  if (Skip()) return;
  // On whole pixels a plain colour needs no feathered edge (it would land on the same pixels):
  // two triangles, and no blending when it is opaque.
  const glm::mat3& m = transforms_.back();
  // Zero off-diagonal terms mean no rotation or skew, so the rectangle stays axis-aligned on
  // screen. Scaling is fine, as the corners are tested after the transform.
  if (style.fillKind == FillKind::Solid && !style.hasOutline() && m[0][1] == 0.0f && m[1][0] == 0.0f) {
    glm::vec2 a = ToDevice(rect.min()), b = ToDevice(rect.max());
    auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
    if (whole(a.x) && whole(a.y) && whole(b.x) && whole(b.y)) {
      if (style.fill.a <= 0.0f) return;
      // Only large areas, 256x256 pixels or more, ask for drawing without blending. The abs is
      // needed because device y runs down, which makes b.y - a.y negative for an ordinary
      // rectangle.
      opaqueHint_ = std::abs((b.x - a.x) * (b.y - a.y)) >= 65536.0f;
      PushVertex({a.x, a.y}, style.fill, {});
      PushVertex({b.x, a.y}, style.fill, {});
      PushVertex({b.x, b.y}, style.fill, {});
      PushVertex({a.x, b.y}, style.fill, {});
      indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
      Submit(nullptr);
      return;
    }
  }
  path_.assign({rect.min(), {rect.xMax(), rect.y}, rect.max(), {rect.x, rect.yMax()}});
  FillPath(style, rect, true);
}

void Painter::FillRoundedRect(const Rect& rect, float radius, const Style& style) {
  if (Skip()) return;
  Shape s;
  s.kind = ShapeKind::RoundedRect;
  // s only describes the outline; the style goes to FillPath on its own.
  s.cornerRadius = radius;
  ShapeOutline(s, rect.min(), rect.size(), SegmentFor(DeviceScale()), path_);
  FillPath(style, rect, true);
}

void Painter::FillCircle(glm::vec2 center, float radius, const Style& style) {
  FillEllipse(Rect(center.x - radius, center.y - radius, radius * 2, radius * 2), style);
}

void Painter::FillEllipse(const Rect& bounds, const Style& style) {
  if (Skip()) return;
  Shape s;
  s.kind = ShapeKind::Ellipse;
  ShapeOutline(s, bounds.min(), bounds.size(), SegmentFor(DeviceScale()), path_);
  FillPath(style, bounds, true);
}

void Painter::FillPolygon(std::span<const glm::vec2> points, const Style& style) {
  if (Skip() || points.size() < 3) return;
  path_.assign(points.begin(), points.end());
  glm::vec2 lo = path_[0], hi = path_[0];
  for (const auto& p : path_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The bounding box of the points places the gradient. The outline may be concave, so it is
  // triangulated instead of fanned.
  FillPath(style, Rect::MinMax(lo.x, lo.y, hi.x, hi.y), false);
}

void Painter::FillStar(glm::vec2 center, float radius, int points, float innerRatio, const Style& style, float rotation) {
  if (Skip()) return;
  Shape s;
  s.kind = ShapeKind::Star;
  s.points = points;
  s.innerRadius = innerRatio;
  s.rotation = rotation;
  // The square around the outer circle, not the star's own extent, so a gradient keeps its place
  // while the star rotates.
  Rect bounds(center.x - radius, center.y - radius, radius * 2, radius * 2);
  ShapeOutline(s, bounds.min(), bounds.size(), 1.0f, path_);
  FillPath(style, bounds, false);
}

void Painter::FillHeart(const Rect& bounds, const Style& style) {
  if (Skip()) return;
  Shape s;
  s.kind = ShapeKind::Heart;
  ShapeOutline(s, bounds.min(), bounds.size(), SegmentFor(DeviceScale()), path_);
  FillPath(style, bounds, false);
}

void Painter::FillCapsule(const Rect& bounds, const Style& style) {
  if (Skip()) return;
  Shape s;
  s.kind = ShapeKind::Capsule;
  ShapeOutline(s, bounds.min(), bounds.size(), SegmentFor(DeviceScale()), path_);
  FillPath(style, bounds, true);
}

void Painter::FillShape(const Shape& shape, const Rect& bounds) {
  if (Skip()) return;
  // A copy, because the size is replaced by that of bounds and the caller's shape must stay as it
  // was.
  Shape s = shape;
  s.size = bounds.size();
  switch (shape.kind) {
    case ShapeKind::Rect:
      // Goes through FillRect to get its whole-pixel shortcut.
      FillRect(bounds, shape.style);
      return;
    case ShapeKind::RoundedRect:
    case ShapeKind::Circle:
    case ShapeKind::Ellipse:
    case ShapeKind::Capsule:
      // The kinds in this group are filled as a fan. A new kind belongs here only if its outline
      // is convex; otherwise it goes in the group below.
      ShapeOutline(s, bounds.min(), bounds.size(), SegmentFor(DeviceScale()), path_);
      FillPath(shape.style, bounds, true);
      return;
    case ShapeKind::Polygon:
    case ShapeKind::Star:
    case ShapeKind::Heart:
      ShapeOutline(s, bounds.min(), bounds.size(), SegmentFor(DeviceScale()), path_);
      FillPath(shape.style, bounds, false);
      return;
  }
}

}  // namespace engine
