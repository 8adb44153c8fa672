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

Painter::Painter(gpu::Device* device, int screenWidth, int screenHeight)
    : device_(device), screenWidth_(screenWidth), screenHeight_(screenHeight) {}

void Painter::BeginFrame(int screenWidth, int screenHeight, bool again) {
  // Drawn once more, the frame uses the text caches as the frame itself did.
  again_ = again;
  if (again_) --g_frame;
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  transforms_.assign(1, glm::mat3(1.0f));
  alphas_.assign(1, 1.0f);
  blends_.assign(1, BlendMode::Alpha);
  clips_.clear();
  savedTargets_.clear();
  clippedOut_ = false;
  world_ = false;
  triangles_ = 0;
  if (device_) {
    device_->ResetStats();
    device_->ClearScissor();
  }
}

void Painter::Flush() {
  if (device_) device_->Flush();
}

long Painter::drawCalls() const { return device_ ? device_->stats().drawCalls : 0; }

void Painter::EndFrame() {
  Flush();
  ++g_frame;
  if (again_ || g_frame % 60 != 0) return;  // (the sweep ran when the frame first ended)
  // Text nobody drew for five seconds goes.
  auto& text = TextCache();
  for (auto it = text.begin(); it != text.end();) it = g_frame - it->second.lastUsed > 300 ? text.erase(it) : std::next(it);
  GlyphAtlas::Shared().ForgetLinesBefore(g_frame - 300);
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

void Painter::PushBlend(BlendMode mode) { blends_.push_back(mode); }

void Painter::PopBlend() {
  if (blends_.size() > 1) blends_.pop_back();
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
  // The scissor itself is set lazily by Submit, only for geometry that crosses the clip's edge,
  // so what lies wholly inside a clip keeps batching with what came before.
  clippedOut_ = false;
  scissorOn_ = false;
  if (clips_.empty()) return;
  const Rect& r = clips_.back();
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
  if (x1 <= x0 || y1 <= y0) {
    clippedOut_ = true;
    return;
  }
  // A clip that holds the whole screen clips nothing.
  if (x0 <= 0 && y0 <= 0 && x1 >= screenWidth_ && y1 >= screenHeight_) return;
  scissorOn_ = true;
  scissor_[0] = x0;
  scissor_[1] = y0;
  scissor_[2] = x1 - x0;
  scissor_[3] = y1 - y0;
}

void Painter::Clear(Color color) {
  if (!device_) return;
  device_->ClearScissor();
  device_->Clear(color.r, color.g, color.b, color.a, true, true);
  ApplyClip();
}

void Painter::ClearRect(const Rect& rect, Color color) {
  if (Skip()) return;
  float top = static_cast<float>(screenHeight_) - rect.yMax();
  int x0 = static_cast<int>(std::lround(rect.x)), y0 = static_cast<int>(std::lround(top));
  int x1 = static_cast<int>(std::lround(rect.xMax())), y1 = static_cast<int>(std::lround(top + rect.height));
  if (!clips_.empty()) {
    const Rect& c = clips_.back();
    x0 = std::max(x0, static_cast<int>(std::floor(c.x)));
    y0 = std::max(y0, static_cast<int>(std::floor(c.y)));
    x1 = std::min(x1, static_cast<int>(std::ceil(c.xMax())));
    y1 = std::min(y1, static_cast<int>(std::ceil(c.yMax())));
  }
  if (x1 <= x0 || y1 <= y0) return;
  device_->SetScissor(x0, y0, x1 - x0, y1 - y0);
  device_->Clear(color.r, color.g, color.b, color.a, true, true);
  ApplyClip();
}

void Painter::ClearDepth(const Rect& rect) {
  if (Skip()) return;
  float top = static_cast<float>(screenHeight_) - rect.yMax();
  device_->SetScissor(static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(top)),
                      static_cast<int>(std::lround(rect.width)), static_cast<int>(std::lround(rect.height)));
  device_->Clear(0, 0, 0, 0, false, true);
  ApplyClip();
}

void Painter::BeginWorld(const gpu::CameraData& camera) {
  if (!device_) return;
  device_->SetCamera(camera);
  world_ = true;
  worldDepth_ = 1.0f;
}

void Painter::EndWorld() {
  if (!device_) return;
  device_->SetCamera(gpu::CameraData{});
  world_ = false;
}

void Painter::DrawMesh(const gpu::MeshState& state, std::span<const gpu::MeshVertex> vertices,
                       std::span<const std::uint32_t> indices) {
  if (Skip() || !world_) return;
  if (scissorOn_) device_->SetScissor(scissor_[0], scissor_[1], scissor_[2], scissor_[3]);
  else device_->ClearScissor();
  device_->DrawMesh(state, vertices, indices);
  triangles_ += static_cast<long>(indices.size() / 3);
}

bool Painter::PushRenderTarget(const Texture& target) {
  if (!device_ || !target.renderTexture()) return false;
  if (!device_->PushTarget(target)) return false;
  // Inside the target its own pixels are the screen.
  savedTargets_.push_back({screenWidth_, screenHeight_, clips_, world_});
  screenWidth_ = target.width();
  screenHeight_ = target.height();
  clips_.clear();
  world_ = false;
  ApplyClip();
  return true;
}

void Painter::PopRenderTarget() {
  if (!device_ || savedTargets_.empty()) return;
  device_->PopTarget();
  SavedTarget t = std::move(savedTargets_.back());
  savedTargets_.pop_back();
  screenWidth_ = t.width;
  screenHeight_ = t.height;
  clips_ = std::move(t.clips);
  world_ = t.world;
  ApplyClip();
}

// ---------------------------------------------------------------- submission

void Painter::PushVertex(glm::vec2 device, Color color, glm::vec2 uv, float depth) {
  float a = color.a * alphas_.back();
  verts_.push_back({device.x, device.y, depth > 0.0f ? depth : worldDepth_, Byte(color.r), Byte(color.g), Byte(color.b),
                    Byte(a), uv.x, 1.0f - uv.y});
}

void Painter::Submit(const Texture* texture) {
  bool opaque = opaqueHint_;
  bool nearest = nearestHint_;
  opaqueHint_ = nearestHint_ = false;
  if (verts_.empty() || indices_.empty() || !device_) {
    verts_.clear();
    indices_.clear();
    return;
  }
  gpu::ScreenState state;
  if (texture) {
    state.texture = device_->TextureName(*texture);
    if (!state.texture) {
      verts_.clear();
      indices_.clear();
      return;
    }
  }
  switch (blends_.back()) {
    case BlendMode::Alpha: state.blend = gpu::Blend::Alpha; break;
    case BlendMode::Premultiplied: state.blend = gpu::Blend::Premultiplied; break;
    case BlendMode::Additive: state.blend = gpu::Blend::Additive; break;
    case BlendMode::Multiply: state.blend = gpu::Blend::Multiply; break;
  }
  if (opaque && state.blend == gpu::Blend::Alpha && !world_) {
    // Large and fully opaque: no blending, which the software rasteriser fills much faster.
    for (const auto& v : verts_) opaque = opaque && v.a == 255;
    if (opaque && texture) opaque = texture->opaque();
    if (opaque) state.blend = gpu::Blend::Opaque;
  }
  state.depth = world_ ? gpu::Depth::Test : gpu::Depth::Off;
  if (scissorOn_) {
    const auto [lo_x, lo_y, hi_x, hi_y] = gpu::BoundsOf(verts_);
    bool inside = lo_x >= static_cast<float>(scissor_[0]) && lo_y >= static_cast<float>(scissor_[1]) &&
                  hi_x <= static_cast<float>(scissor_[0] + scissor_[2]) && hi_y <= static_cast<float>(scissor_[1] + scissor_[3]);
    if (inside) {
      device_->ClearScissor();
    } else if (!world_) {
      // Cut on the CPU at the scissor's whole pixels, so the batch goes on unbroken.
      ClipToScissor();
      device_->ClearScissor();
    } else {
      device_->SetScissor(scissor_[0], scissor_[1], scissor_[2], scissor_[3]);
    }
  } else {
    device_->ClearScissor();
  }
  state.nearest = nearest && texture && !texture->renderTexture() && texture->wrapMode == WrapMode::Clamp;
  device_->DrawScreen(state, verts_, indices_);
  triangles_ += static_cast<long>(indices_.size() / 3);
  verts_.clear();
  indices_.clear();
}

namespace {

gpu::ScreenVertex Lerp(const gpu::ScreenVertex& a, const gpu::ScreenVertex& b, float t) {
  auto mix8 = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
  };
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.d + (b.d - a.d) * t, mix8(a.r, b.r), mix8(a.g, b.g),
          mix8(a.b, b.b),         mix8(a.a, b.a),         a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

}  // namespace

void Painter::ClipToScissor() {
  // Each triangle is cut by the four edges in turn (Sutherland-Hodgman); colour and texture
  // coordinates are affine over a screen triangle, so the pieces draw what the whole one did.
  const float lo[2] = {static_cast<float>(scissor_[0]), static_cast<float>(scissor_[1])};
  const float hi[2] = {static_cast<float>(scissor_[0] + scissor_[2]), static_cast<float>(scissor_[1] + scissor_[3])};
  clipVerts_.clear();
  clipIndices_.clear();
  gpu::ScreenVertex poly[2][9];
  for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const gpu::ScreenVertex* tri[3] = {&verts_[static_cast<std::size_t>(indices_[t])], &verts_[static_cast<std::size_t>(indices_[t + 1])],
                                       &verts_[static_cast<std::size_t>(indices_[t + 2])]};
    bool in = true, out = false;
    for (int axis = 0; axis < 2 && !out; ++axis) {
      auto c = [axis](const gpu::ScreenVertex* v) { return axis == 0 ? v->x : v->y; };
      float mn = std::min({c(tri[0]), c(tri[1]), c(tri[2])}), mx = std::max({c(tri[0]), c(tri[1]), c(tri[2])});
      out = mx <= lo[axis] || mn >= hi[axis];
      in = in && mn >= lo[axis] && mx <= hi[axis];
    }
    if (out) continue;
    int n = 3, cur = 0;
    for (int k = 0; k < 3; ++k) poly[0][k] = *tri[k];
    if (!in) {
      for (int edge = 0; edge < 4 && n > 0; ++edge) {
        int axis = edge / 2;
        bool keepAbove = edge % 2 == 0;  // the low edge keeps what is above it
        float bound = keepAbove ? lo[axis] : hi[axis];
        auto dist = [&](const gpu::ScreenVertex& v) {
          float c = axis == 0 ? v.x : v.y;
          return keepAbove ? c - bound : bound - c;
        };
        int m = 0;
        for (int k = 0; k < n; ++k) {
          const gpu::ScreenVertex& a = poly[cur][k];
          const gpu::ScreenVertex& b = poly[cur][(k + 1) % n];
          float da = dist(a), db = dist(b);
          if (da >= 0.0f) poly[1 - cur][m++] = a;
          if ((da >= 0.0f) != (db >= 0.0f)) {
            gpu::ScreenVertex v = Lerp(a, b, da / (da - db));
            // Exactly on the edge, whatever the rounding.
            (axis == 0 ? v.x : v.y) = bound;
            poly[1 - cur][m++] = v;
          }
        }
        n = m;
        cur = 1 - cur;
      }
    }
    if (n < 3) continue;
    int base = static_cast<int>(clipVerts_.size());
    for (int k = 0; k < n; ++k) clipVerts_.push_back(poly[cur][k]);
    for (int k = 1; k + 1 < n; ++k) clipIndices_.insert(clipIndices_.end(), {base, base + k, base + k + 1});
  }
  verts_.swap(clipVerts_);
  indices_.swap(clipIndices_);
}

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
  // On whole pixels a plain colour needs no feathered edge (it would land on the same pixels):
  // two triangles, and no blending when it is opaque.
  const glm::mat3& m = transforms_.back();
  if (style.fillKind == FillKind::Solid && !style.hasOutline() && m[0][1] == 0.0f && m[1][0] == 0.0f) {
    glm::vec2 a = ToDevice(rect.min()), b = ToDevice(rect.max());
    auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
    if (whole(a.x) && whole(a.y) && whole(b.x) && whole(b.y)) {
      if (style.fill.a <= 0.0f) return;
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

namespace {

bool IsGlyphPage(const Texture& t) {
  const GlyphAtlas& atlas = GlyphAtlas::Shared();
  for (int i = 0; i < atlas.pageCount(); ++i) {
    if (atlas.page(i) == &t) return true;
  }
  return false;
}

// A texture shown at its size: device corners (bottom-left, bottom-right, top-right, top-left of
// the picture) of an upright quad whose span of whole texels it shows within half a pixel. Each
// edge moves to its nearest whole pixel, which covers the same pixels as before, and when the
// quad is then exactly its texels' size it is kept that way: each pixel shows one texel, and
// sampling needs no filtering. False, with the corners untouched, for any other quad.
bool SnapToTexels(glm::vec2 d[4], const glm::vec2 uvs[4], float tw, float th) {
  constexpr float kSame = 1e-3f;
  auto same = [](float a, float b) { return std::abs(a - b) <= kSame; };
  if (!same(d[0].y, d[1].y) || !same(d[1].x, d[2].x) || !same(d[2].y, d[3].y) || !same(d[3].x, d[0].x)) return false;
  if (uvs[0].y != uvs[1].y || uvs[1].x != uvs[2].x || uvs[2].y != uvs[3].y || uvs[3].x != uvs[0].x) return false;
  auto whole = [](float v) { return std::abs(v - std::round(v)) < 0.01f; };
  const float u0 = uvs[0].x * tw, u1 = uvs[1].x * tw, v0 = uvs[0].y * th, v1 = uvs[3].y * th;
  if (!whole(u0) || !whole(u1) || !whole(v0) || !whole(v1)) return false;
  const float texelsX = std::round(std::abs(u1 - u0)), texelsY = std::round(std::abs(v1 - v0));
  if (texelsX < 1.0f || texelsY < 1.0f) return false;
  const float x0 = std::round(d[0].x), x1 = std::round(d[1].x), y0 = std::round(d[0].y), y1 = std::round(d[3].y);
  if (std::abs(std::abs(d[1].x - d[0].x) - texelsX) > 0.5f || std::abs(std::abs(d[3].y - d[0].y) - texelsY) > 0.5f ||
      std::abs(x1 - x0) != texelsX || std::abs(y1 - y0) != texelsY)
    return false;
  d[0] = {x0, y0};
  d[1] = {x1, y0};
  d[2] = {x1, y1};
  d[3] = {x0, y1};
  return true;
}

}  // namespace

void Painter::Quad(const Texture& texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], Color tint) {
  glm::vec2 d[4];
  for (int i = 0; i < 4; ++i) d[i] = ToDevice(corners[i]);
  // Wholly off the screen or outside the clip: nothing to draw, and its texture need not be read
  // (a picture made on first use stays unmade until it shows).
  const auto [lo, hi] = std::minmax({d[0].x, d[1].x, d[2].x, d[3].x});
  const auto [top, bottom] = std::minmax({d[0].y, d[1].y, d[2].y, d[3].y});
  float cx0 = 0.0f, cy0 = 0.0f, cx1 = static_cast<float>(screenWidth_), cy1 = static_cast<float>(screenHeight_);
  if (scissorOn_) {
    cx0 = static_cast<float>(scissor_[0]);
    cy0 = static_cast<float>(scissor_[1]);
    cx1 = cx0 + static_cast<float>(scissor_[2]);
    cy1 = cy0 + static_cast<float>(scissor_[3]);
  }
  if (hi <= cx0 || lo >= cx1 || bottom <= cy0 || top >= cy1) return;
  // A big quad is worth an unblended draw when nothing in it is see-through.
  float area = std::abs((d[2].x - d[0].x) * (d[2].y - d[0].y));
  opaqueHint_ = area >= 65536.0f;
  // Glyphs are left where their line put them (a line shown at its size sits on whole pixels).
  nearestHint_ = !IsGlyphPage(texture) && SnapToTexels(d, uvs, static_cast<float>(texture.width()),
                                                        static_cast<float>(texture.height()));
  // Small textures are drawn from their copy in the shared atlas, so neighbours batch; big
  // quads keep their own (they may go unblended, and batching saves them little).
  const Texture* drawn = &texture;
  int page = 0;
  Rect where;
  bool inside = true;
  for (int i = 0; i < 4; ++i) inside = inside && uvs[i].x >= 0.0f && uvs[i].x <= 1.0f && uvs[i].y >= 0.0f && uvs[i].y <= 1.0f;
  if (!opaqueHint_ && inside && !world_ && GlyphAtlas::Shared().Place(texture, page, where)) {
    drawn = GlyphAtlas::Shared().page(page);
    const float pw = static_cast<float>(drawn->width()), ph = static_cast<float>(drawn->height());
    for (int i = 0; i < 4; ++i)
      PushVertex(d[i], tint, {(where.x + uvs[i].x * where.width) / pw, (where.y + uvs[i].y * where.height) / ph});
  } else {
    for (int i = 0; i < 4; ++i) PushVertex(d[i], tint, uvs[i]);
  }
  indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
  Submit(drawn);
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

void Painter::DrawTextureQuad(const Texture& texture, const glm::vec3 corners[4], const Rect& uv, Color tint) {
  if (Skip()) return;
  glm::vec2 uvs[4] = {uv.min(), {uv.xMax(), uv.y}, uv.max(), {uv.x, uv.yMax()}};
  // World sprites of small textures come from the atlas too: the back-to-front queue then
  // batches across sprites of different pictures.
  const Texture* drawn = &texture;
  int page = 0;
  Rect where;
  if (uv.x >= 0.0f && uv.y >= 0.0f && uv.xMax() <= 1.0f && uv.yMax() <= 1.0f && GlyphAtlas::Shared().Place(texture, page, where)) {
    drawn = GlyphAtlas::Shared().page(page);
    const float pw = static_cast<float>(drawn->width()), ph = static_cast<float>(drawn->height());
    for (auto& u : uvs) u = {(where.x + u.x * where.width) / pw, (where.y + u.y * where.height) / ph};
  }
  glm::vec2 d[4];
  for (int i = 0; i < 4; ++i) d[i] = ToDevice(glm::vec2(corners[i]));
  // Facing the camera (one depth), the quad is flat on the screen and may be shown texel-exact.
  bool flat = true;
  for (int i = 1; i < 4; ++i) flat = flat && std::abs(corners[i].z - corners[0].z) <= 1e-5f * std::max(1.0f, std::abs(corners[0].z));
  const glm::vec2 own[4] = {uv.min(), {uv.xMax(), uv.y}, uv.max(), {uv.x, uv.yMax()}};
  nearestHint_ = flat && !IsGlyphPage(texture) &&
                 SnapToTexels(d, own, static_cast<float>(texture.width()), static_cast<float>(texture.height()));
  for (int i = 0; i < 4; ++i) PushVertex(d[i], tint, uvs[i], corners[i].z);
  indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
  Submit(drawn);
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
  for (const auto& v : vertices) PushVertex(ToDevice(v.position), v.color, v.uv, v.depth);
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
    dev.push_back({d, p.width * scale, p.color, p.depth});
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
    for (int row = 0; row < 4; ++row)
      PushVertex(p.position + nrm * (offs[row] * miter), c.WithAlpha(c.a * alphas[row]), {}, p.depth);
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
  if (!device_ || text.empty()) return nullptr;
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

const GlyphAtlas::Line* Painter::TextLineGlyphs(std::string_view text, const Font& font, float size) {
  if (!device_ || text.empty()) return nullptr;
  GlyphAtlas& atlas = GlyphAtlas::Shared();
  atlas.SetFrame(g_frame);
  return atlas.LineFor(text, font, Font::PixelSize(size));
}

void Painter::DrawTextLine(const GlyphAtlas::Line& line, const glm::vec2 corners[4], Color color) {
  if (Skip() || line.width <= 0 || line.height <= 0) return;
  glm::vec2 origin = corners[0];
  const glm::mat3& m = transforms_.back();
  bool upright = corners[0].y == corners[1].y && corners[0].x == corners[3].x &&
                 std::abs(corners[1].x - corners[0].x - static_cast<float>(line.width)) < 0.01f &&
                 std::abs(corners[3].y - corners[0].y - static_cast<float>(line.height)) < 0.01f;
  if (upright && m[0][0] == 1.0f && m[1][1] == 1.0f && m[0][1] == 0.0f && m[1][0] == 0.0f) {
    // Shown at its size: on whole pixels, each glyph pixel is one screen pixel (crisp, and
    // sampled without filtering).
    glm::vec2 d = ToDevice(origin);
    origin += glm::vec2(std::round(d.x) - d.x, d.y - std::round(d.y));
  }
  const glm::vec2 ax = (corners[1] - corners[0]) / static_cast<float>(line.width);
  const glm::vec2 ay = (corners[3] - corners[0]) / static_cast<float>(line.height);
  for (const GlyphAtlas::Placed& g : line.glyphs) {
    const Texture* page = GlyphAtlas::Shared().page(g.page);
    if (!page) continue;
    glm::vec2 lo = origin + ax * g.box.x + ay * g.box.y;
    glm::vec2 c[4] = {lo, lo + ax * g.box.width, lo + ax * g.box.width + ay * g.box.height, lo + ay * g.box.height};
    DrawTextureQuad(*page, c, g.uv, color);
  }
}

void Painter::DrawTextLayout(const TextLayout& layout, const Font& font, const Rect& rect, Color color) {
  if (Skip()) return;
  float scale = std::max(DeviceScale(), 1e-3f);
  float renderSize = layout.size * scale;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    if (line.text.empty()) continue;
    const GlyphAtlas::Line* glyphs = TextLineGlyphs(line.text, font, renderSize);
    if (!glyphs) continue;
    // The box has device pixels; drawn back in layout units.
    float w = static_cast<float>(glyphs->width) / scale, h = static_cast<float>(glyphs->height) / scale;
    float top = rect.y + layout.top - layout.lineHeight * static_cast<float>(i) - (layout.lineHeight - h) * 0.5f;
    float x = rect.x + line.x;
    glm::vec2 corners[4] = {{x, top - h}, {x + w, top - h}, {x + w, top}, {x, top}};
    DrawTextLine(*glyphs, corners, color);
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
