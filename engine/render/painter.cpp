#include "engine/render/painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

std::uint8_t Byte(float v) { return Color::ToByte(v); }

// ---- gradient strips, shared by every painter

std::uint64_t HashBytes(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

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

// ---- text textures and layouts, shared by every painter

struct TextEntry {
  TexturePtr texture;
  long lastUsed = 0;
};
struct LayoutEntry {
  TextLayout layout;
  long lastUsed = 0;
};
long g_frame = 0;
std::unordered_map<std::string, TextEntry>& TextCache() {
  static std::unordered_map<std::string, TextEntry> cache;
  return cache;
}
std::unordered_map<std::string, LayoutEntry>& LayoutCache() {
  static std::unordered_map<std::string, LayoutEntry> cache;
  return cache;
}

template <typename T>
void AppendBytes(std::string& key, const T& v) {
  key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, std::uint64_t generation, int screenWidth, int screenHeight)
    : renderer_(renderer), generation_(generation), screenWidth_(screenWidth), screenHeight_(screenHeight) {}

void Painter::BeginFrame(int screenWidth, int screenHeight) {
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  transforms_.assign(1, glm::mat3(1.0f));
  alphas_.assign(1, 1.0f);
  clips_.clear();
  clippedOut_ = false;
  triangles_ = 0;
  if (renderer_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
}

void Painter::EndFrame() {
  ++g_frame;
  if (g_frame % 60 != 0) return;
  // Text nobody drew for five seconds goes.
  auto& text = TextCache();
  for (auto it = text.begin(); it != text.end();) it = g_frame - it->second.lastUsed > 300 ? text.erase(it) : std::next(it);
  auto& layouts = LayoutCache();
  for (auto it = layouts.begin(); it != layouts.end();)
    it = g_frame - it->second.lastUsed > 300 ? layouts.erase(it) : std::next(it);
}

// ---------------------------------------------------------------- state

void Painter::PushTransform(const glm::mat3& m) { transforms_.push_back(transforms_.back() * m); }

void Painter::PopTransform() {
  if (transforms_.size() > 1) transforms_.pop_back();
}

void Painter::PushAlpha(float a) { alphas_.push_back(alphas_.back() * std::clamp(a, 0.0f, 1.0f)); }

void Painter::PopAlpha() {
  if (alphas_.size() > 1) alphas_.pop_back();
}

glm::vec2 Painter::ToDevice(glm::vec2 p) const {
  glm::vec3 q = transforms_.back() * glm::vec3(p, 1.0f);
  return {q.x, static_cast<float>(screenHeight_) - q.y};
}

float Painter::DeviceScale() const {
  const glm::mat3& m = transforms_.back();
  float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  return std::sqrt(std::abs(det));
}

void Painter::PushClip(const Rect& rect) {
  glm::vec2 c[4] = {ToDevice(rect.min()), ToDevice({rect.xMax(), rect.y}), ToDevice(rect.max()),
                    ToDevice({rect.x, rect.yMax()})};
  glm::vec2 lo = c[0], hi = c[0];
  for (const auto& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Rect r = Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
  if (!clips_.empty()) r = r.Intersect(clips_.back());
  clips_.push_back(r);
  ApplyClip();
}

void Painter::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void Painter::ApplyClip() {
  clippedOut_ = false;
  if (clips_.empty()) {
    if (renderer_) SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& r = clips_.back();
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
  if (x1 <= x0 || y1 <= y0) {
    clippedOut_ = true;
    return;
  }
  if (renderer_) {
    SDL_Rect sr{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &sr);
  }
}

void Painter::Clear(Color color) {
  if (!renderer_) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
  SDL_RenderClear(renderer_);
  ApplyClip();
}

void Painter::ClearRect(const Rect& rect, Color color) {
  if (Skip()) return;
  SDL_FRect r{rect.x, static_cast<float>(screenHeight_) - rect.yMax(), rect.width, rect.height};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
  SDL_RenderFillRectF(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// ---------------------------------------------------------------- submission

void Painter::PushVertex(glm::vec2 device, Color color, glm::vec2 uv) {
  float a = color.a * alphas_.back();
  // SDL refuses texture coordinates outside 0..1 (the whole call draws nothing).
  verts_.push_back({device.x, device.y, Byte(color.r), Byte(color.g), Byte(color.b), Byte(a), std::clamp(uv.x, 0.0f, 1.0f),
                    1.0f - std::clamp(uv.y, 0.0f, 1.0f)});
}

void Painter::Submit(const Texture* texture) {
  if (verts_.empty() || indices_.empty() || !renderer_) {
    verts_.clear();
    indices_.clear();
    return;
  }
  SDL_Texture* tex = nullptr;
  if (texture) {
    tex = texture->Native(renderer_, generation_);
    if (!tex) {
      verts_.clear();
      indices_.clear();
      return;
    }
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    if (texture->nativePadded()) {
      // The software renderer reaches texel max - 1 at a triangle's largest texture coordinate.
      // Its textures carry a spare column and row, so that corner can move one texel out and
      // every texel shows at its share.
      flat_.clear();
      for (int i : indices_) flat_.push_back(verts_[static_cast<std::size_t>(i)]);
      const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
      for (std::size_t t = 0; t + 2 < flat_.size(); t += 3) {
        DeviceVertex* tri = &flat_[t];
        float umin = std::min({tri[0].u, tri[1].u, tri[2].u}), umax = std::max({tri[0].u, tri[1].u, tri[2].u});
        float vmin = std::min({tri[0].v, tri[1].v, tri[2].v}), vmax = std::max({tri[0].v, tri[1].v, tri[2].v});
        for (int k = 0; k < 3; ++k) {
          float u = std::clamp(tri[k].u, 0.0f, 1.0f) * w, v = std::clamp(tri[k].v, 0.0f, 1.0f) * h;
          if ((umax - umin) * w > 0.5f && tri[k].u >= umax - 1e-6f) u += 1.0f;
          if ((vmax - vmin) * h > 0.5f && tri[k].v >= vmax - 1e-6f) v += 1.0f;
          tri[k].u = std::min((u + 1e-3f) / (w + 1.0f), 1.0f);
          tri[k].v = std::min((v + 1e-3f) / (h + 1.0f), 1.0f);
        }
      }
      // One colour on every corner: bake it into the texture, which blends much faster.
      bool uniform = !flat_.empty();
      for (const DeviceVertex& v : flat_) {
        uniform = uniform && v.r == flat_[0].r && v.g == flat_[0].g && v.b == flat_[0].b && v.a == flat_[0].a;
      }
      if (uniform) {
        const DeviceVertex& c = flat_[0];
        std::uint32_t rgba = (std::uint32_t(c.r) << 24) | (std::uint32_t(c.g) << 16) | (std::uint32_t(c.b) << 8) | c.a;
        if (SDL_Texture* baked = texture->NativeTinted(renderer_, generation_, rgba)) {
          tex = baked;
          for (DeviceVertex& v : flat_) v.r = v.g = v.b = v.a = 255;
        }
      }
      const DeviceVertex* f = flat_.data();
      SDL_RenderGeometryRaw(renderer_, tex, &f->x, sizeof(DeviceVertex), reinterpret_cast<const SDL_Color*>(&f->r),
                            sizeof(DeviceVertex), &f->u, sizeof(DeviceVertex), static_cast<int>(flat_.size()), nullptr, 0, 0);
      triangles_ += static_cast<long>(flat_.size() / 3);
      verts_.clear();
      indices_.clear();
      return;
    }
  }
  const DeviceVertex* v = verts_.data();
  SDL_RenderGeometryRaw(renderer_, tex, &v->x, sizeof(DeviceVertex), reinterpret_cast<const SDL_Color*>(&v->r),
                        sizeof(DeviceVertex), &v->u, sizeof(DeviceVertex), static_cast<int>(verts_.size()),
                        indices_.data(), static_cast<int>(indices_.size()), sizeof(int));
  triangles_ += static_cast<long>(indices_.size() / 3);
  verts_.clear();
  indices_.clear();
}

static_assert(sizeof(SDL_Color) == 4, "SDL_Color is four bytes");

// ---------------------------------------------------------------- gradients

const Texture* Painter::GradientTexture(const Style& style) {
  static std::unordered_map<std::uint64_t, TexturePtr> cache;
  std::uint64_t key = GradientHash(style.gradient, style.fillKind);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();
  if (cache.size() > 48) cache.clear();
  TexturePtr t;
  if (style.fillKind == FillKind::LinearGradient) {
    t = Texture::Create(kLinearStrip, 2);
    for (int x = 0; x < kLinearStrip; ++x) {
      Color c = style.gradient.Evaluate((x + 0.5f) / kLinearStrip);
      t->SetPixel(x, 0, c);
      t->SetPixel(x, 1, c);
    }
  } else {
    t = Texture::Create(kRadialSize, kRadialSize);
    for (int y = 0; y < kRadialSize; ++y) {
      for (int x = 0; x < kRadialSize; ++x) {
        glm::vec2 q((x + 0.5f) / kRadialSize - 0.5f, (y + 0.5f) / kRadialSize - 0.5f);
        t->SetPixel(x, y, style.gradient.Evaluate(glm::length(q) * 2.0f * kRadialReach));
      }
    }
  }
  t->name = "gradient";
  return (cache[key] = t).get();
}

// ---------------------------------------------------------------- shapes

void Painter::FillPath(const Style& style, const Rect& bounds, bool convex) {
  if (Skip() || path_.size() < 3) return;
  devicePath_.clear();
  for (const auto& p : path_) {
    glm::vec2 d = ToDevice(p);
    if (devicePath_.empty() || glm::length(d - devicePath_.back()) > 0.01f) devicePath_.push_back(d);
  }
  while (devicePath_.size() > 1 && glm::length(devicePath_.front() - devicePath_.back()) <= 0.01f) devicePath_.pop_back();
  const std::size_t n = devicePath_.size();
  if (n < 3) return;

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
    if (m2 > 1e-6f) m *= std::min(1.0f / m2, 16.0f);
    normals_[i] = m;
  }

  if (convex) {
    polyIndices_.clear();
    for (int i = 1; i + 1 < static_cast<int>(n); ++i) polyIndices_.insert(polyIndices_.end(), {0, i, i + 1});
  } else if (!TriangulatePolygon(devicePath_, polyIndices_)) {
    return;
  }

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
      return {std::clamp(t, 0.0f, 1.0f), 0.5f};
    }
    float r = std::max(style.gradientRadius * maxSide, 1e-6f);
    glm::vec2 q = (p - style.gradientCenter * bsize) / r;  // t = |q|
    glm::vec2 uv = q / (2.0f * kRadialReach) + glm::vec2(0.5f);
    return glm::clamp(uv, glm::vec2(0.0f), glm::vec2(1.0f));
  };

  float scale = DeviceScale();
  bool outline = style.hasOutline();
  float ow = outline ? std::max(style.outlineWidth * scale, 1.0f) : 0.0f;
  bool fillVisible = gradient || style.fill.a > 0.0f;
  Color fillColor = gradient ? Color::White() : style.fill;

  if (fillVisible) {
    float inset = outline ? ow - 0.5f : 0.5f;
    for (std::size_t i = 0; i < n; ++i) {
      glm::vec2 d = devicePath_[i] - normals_[i] * inset;
      PushVertex(d, fillColor, uvAt(d));
    }
    indices_.insert(indices_.end(), polyIndices_.begin(), polyIndices_.end());
    if (!outline) {
      int base = static_cast<int>(n);
      for (std::size_t i = 0; i < n; ++i) {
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
        int j = (i + 1) % ni;
        indices_.insert(indices_.end(), {a + i, a + j, b + j, a + i, b + j, b + i});
      }
    }
    Submit(nullptr);
  }
}

namespace {
float SegmentFor(float scale) { return 3.0f / std::max(scale, 1e-3f); }
}  // namespace

void Painter::FillRect(const Rect& rect, const Style& style) {
  if (Skip()) return;
  path_.assign({rect.min(), {rect.xMax(), rect.y}, rect.max(), {rect.x, rect.yMax()}});
  FillPath(style, rect, true);
}

void Painter::FillRoundedRect(const Rect& rect, float radius, const Style& style) {
  if (Skip()) return;
  Shape s;
  s.kind = ShapeKind::RoundedRect;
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
  FillPath(style, Rect::MinMax(lo.x, lo.y, hi.x, hi.y), false);
}

void Painter::FillStar(glm::vec2 center, float radius, int points, float innerRatio, const Style& style, float rotation) {
  if (Skip()) return;
  Shape s;
  s.kind = ShapeKind::Star;
  s.points = points;
  s.innerRadius = innerRatio;
  s.rotation = rotation;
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
  Shape s = shape;
  s.size = bounds.size();
  switch (shape.kind) {
    case ShapeKind::Rect:
      FillRect(bounds, shape.style);
      return;
    case ShapeKind::RoundedRect:
    case ShapeKind::Circle:
    case ShapeKind::Ellipse:
    case ShapeKind::Capsule:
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

// ---------------------------------------------------------------- textures

void Painter::Quad(const Texture& texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], Color tint) {
  glm::vec2 d[4];
  for (int i = 0; i < 4; ++i) d[i] = ToDevice(corners[i]);
  if (CopyRect(texture, d, uvs, tint)) return;
  for (int i = 0; i < 4; ++i) PushVertex(d[i], tint, uvs[i]);
  indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
  Submit(&texture);
}

bool Painter::CopyRect(const Texture& texture, const glm::vec2 d[4], const glm::vec2 uv[4], Color tint) {
  // A rectangle (any rotation, maybe mirrored) showing an axis-aligned part of the texture is a
  // plain copy, which every renderer samples exactly.
  glm::vec2 ex = d[1] - d[0], ey = d[3] - d[0];
  float w = glm::length(ex), h = glm::length(ey);
  if (w < 1e-3f || h < 1e-3f) return true;  // nothing to see
  if (std::abs(glm::dot(ex, ey)) > 1e-3f * w * h) return false;
  if (glm::length(d[2] - (d[1] + ey)) > 0.01f) return false;
  if (uv[1].y != uv[0].y || uv[3].x != uv[0].x || uv[2].x != uv[1].x || uv[2].y != uv[3].y) return false;
  float du = uv[1].x - uv[0].x, dv = uv[3].y - uv[0].y;
  if (du == 0.0f || dv == 0.0f) return true;
  SDL_Texture* tex = texture.Native(renderer_, generation_);
  if (!tex) return true;
  float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
  float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
  float v0 = std::min(uv[0].y, uv[3].y), v1 = std::max(uv[0].y, uv[3].y);
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround((1.0f - v1) * th)),
               static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
  if (src.w <= 0 || src.h <= 0) return true;
  // Where the texture's x (u up) and y (v down) run on screen.
  glm::vec2 a = ex * (du > 0 ? 1.0f : -1.0f);
  glm::vec2 b = -ey * (dv > 0 ? 1.0f : -1.0f);
  bool mirrored = a.x * b.y - a.y * b.x < 0.0f;
  if (mirrored) a = -a;
  glm::vec2 centre = (d[0] + d[2]) * 0.5f;
  SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  const std::uint32_t cr = Byte(tint.r), cg = Byte(tint.g), cb = Byte(tint.b), ca = Byte(tint.a * alphas_.back());
  if (ca == 0) return true;
  SDL_Texture* baked =
      texture.nativePadded() ? texture.NativeTinted(renderer_, generation_, (cr << 24) | (cg << 16) | (cb << 8) | ca) : nullptr;
  if (baked) {
    tex = baked;
  } else {
    SDL_SetTextureColorMod(tex, static_cast<Uint8>(cr), static_cast<Uint8>(cg), static_cast<Uint8>(cb));
    SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(ca));
  }
  float angle = std::atan2(a.y, a.x) * 180.0f / kPi;
  // The software renderer turns a rotated copy into a smoothed, freshly made surface (slow);
  // its triangles are much cheaper. Flips alone stay copies.
  bool square = std::abs(angle) < 1e-3f || std::abs(std::abs(angle) - 180.0f) < 1e-3f;
  if (texture.nativePadded() && !square) return false;
  if (!mirrored && std::abs(angle) < 1e-3f) {
    SDL_RenderCopyF(renderer_, tex, &src, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }
  triangles_ += 2;
  return true;
}

void Painter::DrawTexture(const Texture& texture, const Rect& dest, const TextureDraw& how) {
  if (Skip() || texture.width() <= 0 || texture.height() <= 0) return;
  float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
  Rect src = how.source.width > 0 && how.source.height > 0 ? how.source : Rect(0, 0, tw, th);
  glm::vec2 pivot = dest.min() + how.pivot * dest.size();
  glm::vec2 corners[4] = {dest.min(), {dest.xMax(), dest.y}, dest.max(), {dest.x, dest.yMax()}};
  if (how.rotation != 0.0f) {
    float r = glm::radians(how.rotation), c = std::cos(r), s = std::sin(r);
    for (auto& p : corners) {
      glm::vec2 q = p - pivot;
      p = pivot + glm::vec2(q.x * c - q.y * s, q.x * s + q.y * c);
    }
  }
  float u0 = src.x / tw, u1 = src.xMax() / tw, v0 = src.y / th, v1 = src.yMax() / th;
  if (how.flipX) std::swap(u0, u1);
  if (how.flipY) std::swap(v0, v1);
  glm::vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  Quad(texture, corners, uvs, how.tint);
}

void Painter::DrawTextureQuad(const Texture& texture, const glm::vec2 corners[4], const Rect& uv, Color tint) {
  if (Skip()) return;
  glm::vec2 uvs[4] = {uv.min(), {uv.xMax(), uv.y}, uv.max(), {uv.x, uv.yMax()}};
  Quad(texture, corners, uvs, tint);
}

void Painter::DrawSprite(const Sprite& sprite, const Rect& dest, Color tint, bool flipX, bool flipY) {
  if (Skip() || !sprite.texture()) return;
  TextureDraw how;
  how.source = sprite.rect();
  how.tint = tint;
  how.flipX = flipX;
  how.flipY = flipY;
  DrawTexture(*sprite.texture(), dest, how);
}

void Painter::DrawSliced(const Sprite& sprite, const Rect& dest, Color tint, bool fillCenter, float borderScale) {
  if (Skip() || !sprite.texture()) return;
  if (!sprite.hasBorder()) {
    DrawSprite(sprite, dest, tint);
    return;
  }
  const Texture& tex = *sprite.texture();
  float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
  const Rect& r = sprite.rect();
  glm::vec4 b = sprite.border();  // left, bottom, right, top
  float scale = borderScale > 0.0f ? borderScale : 1.0f;
  float l = b.x * scale, bo = b.y * scale, ri = b.z * scale, t = b.w * scale;
  // Borders that do not fit shrink together.
  if (l + ri > dest.width && l + ri > 0) {
    float k = dest.width / (l + ri);
    l *= k;
    ri *= k;
  }
  if (bo + t > dest.height && bo + t > 0) {
    float k = dest.height / (bo + t);
    bo *= k;
    t *= k;
  }
  float xs[4] = {dest.x, dest.x + l, dest.xMax() - ri, dest.xMax()};
  float ys[4] = {dest.y, dest.y + bo, dest.yMax() - t, dest.yMax()};
  float us[4] = {r.x / tw, (r.x + b.x) / tw, (r.xMax() - b.z) / tw, r.xMax() / tw};
  float vs[4] = {r.y / th, (r.y + b.y) / th, (r.yMax() - b.w) / th, r.yMax() / th};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
      glm::vec2 corners[4] = {{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
      glm::vec2 uvs[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
      Quad(tex, corners, uvs, tint);
    }
  }
}

namespace {
constexpr int kMaxTiles = 20000;
}

void Painter::DrawTiled(const Texture& texture, const Rect& dest, glm::vec2 tileSize, Color tint) {
  if (Skip() || tileSize.x <= 0.0f || tileSize.y <= 0.0f || texture.width() <= 0) return;
  Rect uv(0, 0, 1, 1);
  int tilesX = static_cast<int>(std::ceil(dest.width / tileSize.x)), tilesY = static_cast<int>(std::ceil(dest.height / tileSize.y));
  if (static_cast<long>(tilesX) * tilesY > kMaxTiles) return;
  for (int ty = 0; ty < tilesY; ++ty) {
    for (int tx = 0; tx < tilesX; ++tx) {
      float x0 = dest.x + tx * tileSize.x, y0 = dest.y + ty * tileSize.y;
      float x1 = std::min(x0 + tileSize.x, dest.xMax()), y1 = std::min(y0 + tileSize.y, dest.yMax());
      float fu = (x1 - x0) / tileSize.x, fv = (y1 - y0) / tileSize.y;
      glm::vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width * fu, uv.y}, {uv.x + uv.width * fu, uv.y + uv.height * fv},
                          {uv.x, uv.y + uv.height * fv}};
      Quad(texture, corners, uvs, tint);
    }
  }
}

void Painter::DrawTiled(const Sprite& sprite, const Rect& dest, glm::vec2 tileSize, Color tint) {
  if (Skip() || !sprite.texture() || tileSize.x <= 0.0f || tileSize.y <= 0.0f) return;
  const Texture& tex = *sprite.texture();
  Rect uv = sprite.uvRect();
  int tilesX = static_cast<int>(std::ceil(dest.width / tileSize.x)), tilesY = static_cast<int>(std::ceil(dest.height / tileSize.y));
  if (static_cast<long>(tilesX) * tilesY > kMaxTiles) return;
  for (int ty = 0; ty < tilesY; ++ty) {
    for (int tx = 0; tx < tilesX; ++tx) {
      float x0 = dest.x + tx * tileSize.x, y0 = dest.y + ty * tileSize.y;
      float x1 = std::min(x0 + tileSize.x, dest.xMax()), y1 = std::min(y0 + tileSize.y, dest.yMax());
      float fu = (x1 - x0) / tileSize.x, fv = (y1 - y0) / tileSize.y;
      glm::vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width * fu, uv.y}, {uv.x + uv.width * fu, uv.y + uv.height * fv},
                          {uv.x, uv.y + uv.height * fv}};
      Quad(tex, corners, uvs, tint);
    }
  }
}

void Painter::DrawGeometry(std::span<const PaintVertex> vertices, std::span<const int> indices, const Texture* texture) {
  if (Skip() || vertices.empty()) return;
  for (const auto& v : vertices) PushVertex(ToDevice(v.position), v.color, v.uv);
  if (indices.empty()) {
    for (int i = 0; i + 2 < static_cast<int>(vertices.size()); i += 3) indices_.insert(indices_.end(), {i, i + 1, i + 2});
  } else {
    int n = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      if (indices[i] < 0 || indices[i] >= n || indices[i + 1] < 0 || indices[i + 1] >= n || indices[i + 2] < 0 ||
          indices[i + 2] >= n)
        continue;
      indices_.insert(indices_.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
  }
  Submit(texture);
}

// ---------------------------------------------------------------- lines

void Painter::DrawLine(glm::vec2 from, glm::vec2 to, float width, Color color) {
  LinePoint pts[2] = {{from, width, color}, {to, width, color}};
  DrawPolyline(std::span<const LinePoint>(pts, 2), false);
}

void Painter::DrawPolyline(std::span<const glm::vec2> points, float width, Color color, bool closed) {
  if (Skip()) return;
  thread_local std::vector<LinePoint> pts;
  pts.clear();
  for (const auto& p : points) pts.push_back({p, width, color});
  DrawPolyline(std::span<const LinePoint>(pts), closed);
}

void Painter::DrawPolyline(std::span<const LinePoint> points, bool closed) {
  if (Skip() || points.size() < 2) return;
  thread_local std::vector<LinePoint> dev;
  dev.clear();
  float scale = DeviceScale();
  for (const auto& p : points) {
    glm::vec2 d = ToDevice(p.position);
    if (!dev.empty() && glm::length(d - dev.back().position) < 0.01f) continue;
    dev.push_back({d, p.width * scale, p.color});
  }
  if (closed && dev.size() > 2 && glm::length(dev.front().position - dev.back().position) < 0.01f) dev.pop_back();
  const int n = static_cast<int>(dev.size());
  if (n < 2) return;
  if (n < 3) closed = false;
  auto dirOf = [&](int a, int b) {
    glm::vec2 d = dev[static_cast<std::size_t>(b)].position - dev[static_cast<std::size_t>(a)].position;
    float l = glm::length(d);
    return l > 0 ? d / l : glm::vec2(1, 0);
  };
  for (int i = 0; i < n; ++i) {
    glm::vec2 nrm;
    bool hasPrev = closed || i > 0, hasNext = closed || i < n - 1;
    glm::vec2 dPrev = hasPrev ? dirOf((i + n - 1) % n, i) : glm::vec2(0);
    glm::vec2 dNext = hasNext ? dirOf(i, (i + 1) % n) : glm::vec2(0);
    glm::vec2 nPrev(-dPrev.y, dPrev.x), nNext(-dNext.y, dNext.x);
    float miter = 1.0f;
    if (hasPrev && hasNext) {
      glm::vec2 m = nPrev + nNext;
      float l = glm::length(m);
      nrm = l > 1e-4f ? m / l : nNext;
      float c = glm::dot(nrm, nNext);
      miter = c > 0.25f ? 1.0f / c : 4.0f;
    } else {
      nrm = hasPrev ? nPrev : nNext;
    }
    const LinePoint& p = dev[static_cast<std::size_t>(i)];
    float hw = p.width * 0.5f;
    float core = std::max(hw - 0.5f, 0.0f);
    float fade = hw < 0.5f ? hw * 2.0f : 1.0f;  // hairlines fade instead of vanishing
    Color c = p.color.WithAlpha(p.color.a * fade);
    const float offs[4] = {core + 1.0f, core, -core, -core - 1.0f};
    const float alphas[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    for (int row = 0; row < 4; ++row) PushVertex(p.position + nrm * (offs[row] * miter), c.WithAlpha(c.a * alphas[row]), {});
  }
  int segments = closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    int a = i * 4, b = ((i + 1) % n) * 4;
    for (int row = 0; row < 3; ++row)
      indices_.insert(indices_.end(), {a + row, b + row, b + row + 1, a + row, b + row + 1, a + row + 1});
  }
  Submit(nullptr);
}

// ---------------------------------------------------------------- text

const Texture* Painter::TextLineTexture(std::string_view text, const Font& font, float size) {
  if (!renderer_ || text.empty()) return nullptr;
  int px = Font::PixelSize(size);
  thread_local std::string key;
  key.assign(font.path());
  key.push_back('\x1f');
  AppendBytes(key, px);
  key.append(text);
  auto& cache = TextCache();
  auto it = cache.find(key);
  if (it != cache.end()) {
    it->second.lastUsed = g_frame;
    return it->second.texture.get();
  }
  TTF_Font* f = font.AtSize(static_cast<float>(px));
  TexturePtr tex;
  if (f) {
    std::string line(text);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (rgba) {
        std::vector<std::uint8_t> px4(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
          const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
          std::memcpy(px4.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4, row,
                      static_cast<std::size_t>(rgba->w) * 4);
        }
        SDL_UnlockSurface(rgba);
        tex = Texture::FromPixels(rgba->w, rgba->h, std::move(px4));
        SDL_FreeSurface(rgba);
      }
    }
  }
  TextEntry& e = cache[key];
  e.texture = tex;
  e.lastUsed = g_frame;
  return tex.get();
}

void Painter::DrawTextLayout(const TextLayout& layout, const Font& font, const Rect& rect, Color color) {
  if (Skip()) return;
  float scale = std::max(DeviceScale(), 1e-3f);
  float renderSize = layout.size * scale;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    if (line.text.empty()) continue;
    const Texture* tex = TextLineTexture(line.text, font, renderSize);
    if (!tex) continue;
    // The texture has device pixels; drawn back in layout units.
    float w = static_cast<float>(tex->width()) / scale, h = static_cast<float>(tex->height()) / scale;
    float top = rect.y + layout.top - layout.lineHeight * static_cast<float>(i) - (layout.lineHeight - h) * 0.5f;
    float x = rect.x + line.x;
    glm::vec2 corners[4] = {{x, top - h}, {x + w, top - h}, {x + w, top}, {x, top}};
    DrawTextureQuad(*tex, corners, Rect(0, 0, 1, 1), color);
  }
}

float Painter::DrawText(std::string_view text, const Font& font, const Rect& rect, Color color, const TextOptions& options) {
  thread_local std::string key;
  key.assign(font.path());
  key.push_back('\x1f');
  AppendBytes(key, rect.width);
  AppendBytes(key, rect.height);
  AppendBytes(key, options.size);
  AppendBytes(key, options.alignment);
  AppendBytes(key, options.wrap);
  AppendBytes(key, options.bestFit);
  AppendBytes(key, options.minSize);
  AppendBytes(key, options.maxSize);
  AppendBytes(key, options.lineSpacing);
  key.append(text);
  auto& cache = LayoutCache();
  auto it = cache.find(key);
  if (it == cache.end()) {
    it = cache.emplace(key, LayoutEntry{}).first;
    LayoutText(text, font, rect.size(), options, it->second.layout);
  }
  it->second.lastUsed = g_frame;
  DrawTextLayout(it->second.layout, font, rect, color);
  return it->second.layout.size;
}

float Painter::DrawText(std::string_view text, const Font& font, float size, Color color, const Rect& rect,
                        TextAnchor alignment, bool wrap, float bestFitMin, float bestFitMax) {
  TextOptions o;
  o.size = size;
  o.alignment = alignment;
  o.wrap = wrap;
  if (bestFitMax > 0.0f) {
    o.bestFit = true;
    o.minSize = bestFitMin > 0.0f ? bestFitMin : 1.0f;
    o.maxSize = bestFitMax;
  }
  return DrawText(text, font, rect, color, o);
}

}  // namespace engine
