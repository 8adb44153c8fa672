/*
 * Turns brush strokes into changes of RGBA bytes held on the CPU. The sprite and mesh classes
 * convert a world-space brush into texel coordinates and distances, and both end in BlendTexel,
 * which writes pixels_ and grows a dirty rectangle. Flush copies that rectangle into the texture
 * and empties it. Texel y counts upwards while buffer rows run from the top, so each access flips
 * the row. Meshes depend on Bake having listed their texels beforehand.
 */
#include "engine/painting/paint_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

namespace engine {

// With radius 2 and hardness 0.5 the inner rim is at 1, so a distance of 1.5 gives t = 0.5 and
// strength 0.5. At hardness 1 the inner rim equals the radius and the falloff is never reached.
float PaintTool::StrengthAt(float d) const {
  if (radius <= 0.0f || d > radius) return 0.0f;
  float h = std::clamp(hardness, 0.0f, 1.0f);
  float inner = radius * h;
  if (d <= inner) return 1.0f;
  float t = (d - inner) / std::max(radius - inner, 1e-6f);
  // Smoothstep from 1 at the inner rim to 0 at the outer.
  return 1.0f - t * t * (3.0f - 2.0f * t);
}

PaintSurface::PaintSurface(int width, int height, Color base)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = base.R8();
    pixels_[i + 1] = base.G8();
    pixels_[i + 2] = base.B8();
    pixels_[i + 3] = base.A8();
  }
  base_ = pixels_;
  revealed_.assign(pixels_.size(), 0);
}

// The size is read from the parameter before it is moved into texture_. This relies on the
// declaration order of the members: width_, height_, then texture_. A null texture gives a single
// transparent texel.
PaintSurface::PaintSurface(TexturePtr texture)
    : width_(texture ? texture->width() : 1), height_(texture ? texture->height() : 1),
      texture_(std::move(texture)) {
  if (texture_) {
    pixels_ = texture_->pixels();
  }
  // Forces the buffer to exactly four bytes per texel, whatever the texture supplied, because
  // later indexing relies on that length.
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4, 0);
  base_ = pixels_;
  revealed_.assign(pixels_.size(), 0);
}

Color PaintSurface::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4;
  return Color(pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f);
}

void PaintSurface::SetRevealed(std::vector<std::uint8_t> rgba) {
  if (rgba.size() == pixels_.size()) revealed_ = std::move(rgba);
}

void PaintSurface::SetRevealedColor(Color c) {
  for (std::size_t i = 0; i < revealed_.size(); i += 4) {
    revealed_[i] = c.R8();
    revealed_[i + 1] = c.G8();
    revealed_[i + 2] = c.B8();
    revealed_[i + 3] = c.A8();
  }
}

// The empty rectangle has huge minimums and maximums of -1, so the first texel marked becomes both
// corners.
void PaintSurface::MarkDirty(int x, int y) {
  dirtyMinX_ = std::min(dirtyMinX_, x);
  dirtyMaxX_ = std::max(dirtyMaxX_, x);
  dirtyMinY_ = std::min(dirtyMinY_, y);
  dirtyMaxY_ = std::max(dirtyMaxY_, y);
}

// Texels outside the surface are ignored. Paint and Erase differ only in their target: the tool's
// colour or the revealed image.
void PaintSurface::BlendTexel(int x, int y, float s, const PaintTool& tool) {
  if (s <= 0.0f || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4;
  std::uint8_t target[4];
  if (tool.mode == PaintMode::Paint) {
    // The colour's alpha acts as opacity by scaling the strength, while the target alpha is 255,
    // so painting also moves transparent texels towards opaque.
    s *= std::clamp(tool.color.a, 0.0f, 1.0f);
    target[0] = tool.color.R8();
    target[1] = tool.color.G8();
    target[2] = tool.color.B8();
    target[3] = 255;
  } else {
    for (int c = 0; c < 4; ++c) target[c] = revealed_[i + c];
  }
  bool changed = false;
  for (int c = 0; c < 4; ++c) {
    float from = pixels_[i + c];
    float to = target[c];
    auto v = static_cast<std::uint8_t>(std::lround(from + (to - from) * s));
    // A weak rim still moves a texel by at least one step towards the target, so repeated
    // strokes finish what they start.
    if (v == pixels_[i + c] && target[c] != pixels_[i + c] && s > 0.02f) {
      v = static_cast<std::uint8_t>(pixels_[i + c] + (target[c] > pixels_[i + c] ? 1 : -1));
    }
    if (v != pixels_[i + c]) {
      pixels_[i + c] = v;
      changed = true;
    }
  }
  if (changed) MarkDirty(x, y);
}

void PaintSurface::StampTexels(glm::vec2 centre, float radiusTexels, const PaintTool& tool) {
  if (!tool.enabled || radiusTexels <= 0.0f) return;
  // The loop covers the disc's bounding box clipped to the surface. Texels in the box's corners
  // lie beyond the radius and get strength 0, which BlendTexel skips.
  int x0 = std::max(0, static_cast<int>(std::floor(centre.x - radiusTexels)));
  int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(centre.x + radiusTexels)));
  int y0 = std::max(0, static_cast<int>(std::floor(centre.y - radiusTexels)));
  int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(centre.y + radiusTexels)));
  // The copy carries the radius in texels so that StrengthAt can take texel distances. BlendTexel
  // gets the original tool, of which it reads only the colour and mode.
  PaintTool scaled = tool;
  scaled.radius = radiusTexels;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Texel centres sit at half steps.
      float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre);
      BlendTexel(x, y, scaled.StrengthAt(d), tool);
    }
  }
}

float PaintSurface::CoveredFraction(int tolerance) const {
  std::size_t covered = 0;
  std::size_t n = pixels_.size() / 4;
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    for (int c = 0; c < 4; ++c) {
      if (std::abs(int(pixels_[i + c]) - int(base_[i + c])) > tolerance) {
        ++covered;
        // One channel past the tolerance is enough, and leaving the loop keeps the texel from
        // being counted again.
        break;
      }
    }
  }
  return n ? static_cast<float>(covered) / static_cast<float>(n) : 0.0f;
}

void PaintSurface::Clear() {
  // Comparing first avoids marking the whole surface for upload when it already matches the base.
  if (pixels_ == base_) return;
  pixels_ = base_;
  // Marking two opposite corners stretches the dirty rectangle over the whole surface.
  MarkDirty(0, 0);
  MarkDirty(width_ - 1, height_ - 1);
}

// Without a texture of matching size the copy is skipped, but the rectangle is still reset and the
// result is true, so PaintManager::Step counts the surface as changed. Only real copies raise
// uploads_.
bool PaintSurface::Flush() {
  if (!dirty()) return false;
  if (texture_ && texture_->width() == width_ && texture_->height() == height_) {
    auto& dst = texture_->MutablePixels();
    // Rows are stored top first: texel row y lives at buffer row height - 1 - y.
    int rowTop = height_ - 1 - dirtyMaxY_;
    // The highest dirty y gives the first row. With height 8 and dirty y from 2 to 3, rows 4 to 5
    // are copied.
    int rowBottom = height_ - 1 - dirtyMinY_;
    std::size_t span = static_cast<std::size_t>(dirtyMaxX_ - dirtyMinX_ + 1) * 4;
    for (int row = rowTop; row <= rowBottom; ++row) {
      std::size_t at = (static_cast<std::size_t>(row) * width_ + dirtyMinX_) * 4;
      std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(at), span,
                  dst.begin() + static_cast<std::ptrdiff_t>(at));
    }
    texture_->Apply();
    ++uploads_;
  }
  dirtyMinX_ = dirtyMinY_ = 1 << 30;
  dirtyMaxX_ = dirtyMaxY_ = -1;
  return true;
}

// ---------------------------------------------------------------- sprite

glm::vec2 PaintableSprite::WorldToTexel(glm::vec2 p) const {
  // With centre 0, size 2 and width 64, a point at x = 0.5 gives 0.75 and then texel 48. Points
  // outside the rectangle give coordinates outside the surface, which StampTexels clips.
  glm::vec2 uv = (p - (centre - size * 0.5f)) / glm::max(size, glm::vec2(1e-6f));
  return uv * glm::vec2(width(), height());
}

bool PaintableSprite::PaintAt(glm::vec2 p, const PaintTool& tool) {
  if (!tool.enabled) return false;
  glm::vec2 lo = centre - size * 0.5f, hi = centre + size * 0.5f;
  // Clamping gives the rectangle's closest point to the brush. A brush centre inside the rectangle
  // is its own closest point, so the distance is 0.
  glm::vec2 nearest = glm::clamp(p, lo, hi);
  if (glm::length(nearest - p) > tool.radius) return false;
  float texelsPerUnit = static_cast<float>(width()) / std::max(size.x, 1e-6f);
  StampTexels(WorldToTexel(p), tool.radius * texelsPerUnit, tool);
  return true;
}

// ---------------------------------------------------------------- mesh

PaintableMesh::PaintableMesh(MeshPtr mesh, TexturePtr texture)
    : PaintSurface(std::move(texture)), mesh_(std::move(mesh)) {
  Bake();
}

PaintableMesh::PaintableMesh(MeshPtr mesh, int width, int height, Color base)
    : PaintSurface(width, height, base), mesh_(std::move(mesh)) {
  Bake();
}

// Rasterises each triangle in texture space and records the object-space position of each texel it
// covers. It runs only on construction, so later edits to the mesh's vertices are not picked up,
// whereas model may change freely. Without one uv per vertex the list stays empty and PaintSphere
// does nothing.
void PaintableMesh::Bake() {
  texels_.clear();
  if (!mesh_ || mesh_->uv.size() != mesh_->vertices.size()) return;
  std::vector<char> taken(static_cast<std::size_t>(width()) * height(), 0);
  const auto& v = mesh_->vertices;
  const auto& uv = mesh_->uv;
  const auto& tri = mesh_->triangles;
  glm::vec2 scale(width(), height());
  for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
    int i0 = tri[t], i1 = tri[t + 1], i2 = tri[t + 2];
    glm::vec2 a = uv[i0] * scale, b = uv[i1] * scale, c = uv[i2] * scale;
    float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // A triangle with no area in texture space covers no texels, and the weights below divide by
    // the area.
    if (std::abs(area) < 1e-9f) continue;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(width() - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(height() - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        glm::vec2 p(x + 0.5f, y + 0.5f);
        // These are barycentric weights as ratios of signed areas. Dividing by the signed total
        // makes them positive inside the triangle for either winding.
        float w1 = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / area;
        float w2 = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / area;
        float w0 = 1.0f - w1 - w2;
        const float eps = -1e-4f;
        // The small negative limit keeps texel centres on a shared edge from being lost to
        // rounding. Where both triangles accept one, the taken array leaves it with the first.
        if (w0 < eps || w1 < eps || w2 < eps) continue;
        auto& seen = taken[static_cast<std::size_t>(y) * width() + x];
        if (seen) continue;
        seen = 1;
        texels_.push_back({x, y, v[i0] * w0 + v[i1] * w1 + v[i2] * w2});
      }
    }
  }
  if (!texels_.empty()) {
    boundsMin_ = boundsMax_ = texels_[0].position;
    for (const auto& p : texels_) {
      boundsMin_ = glm::min(boundsMin_, p.position);
      boundsMax_ = glm::max(boundsMax_, p.position);
    }
  }
}

std::optional<MeshHit> PaintableMesh::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance) const {
  if (!mesh_ || glm::length(direction) < 1e-9f) return std::nullopt;
  // With a unit direction, d is a distance in world units and can be compared with maxDistance.
  glm::vec3 dir = glm::normalize(direction);
  const auto& v = mesh_->vertices;
  const auto& tri = mesh_->triangles;
  std::optional<MeshHit> best;
  for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
    // Corners are moved to world space, so a scaled model still yields world distances.
    glm::vec3 a = glm::vec3(model * glm::vec4(v[tri[t]], 1.0f));
    glm::vec3 b = glm::vec3(model * glm::vec4(v[tri[t + 1]], 1.0f));
    glm::vec3 c = glm::vec3(model * glm::vec4(v[tri[t + 2]], 1.0f));
    // Moller-Trumbore, both faces.
    glm::vec3 e1 = b - a, e2 = c - a;
    glm::vec3 p = glm::cross(dir, e2);
    float det = glm::dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle, or the triangle has no
    // area.
    if (std::abs(det) < 1e-12f) continue;
    float inv = 1.0f / det;
    glm::vec3 s = origin - a;
    float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) continue;
    glm::vec3 q = glm::cross(s, e1);
    float w = glm::dot(dir, q) * inv;
    if (w < 0.0f || u + w > 1.0f) continue;
    float d = glm::dot(e2, q) * inv;
    if (d < 0.0f || d > maxDistance || (best && d >= best->distance)) continue;
    MeshHit hit;
    hit.triangle = static_cast<int>(t / 3);
    hit.distance = d;
    hit.point = origin + dir * d;
    hit.barycentric = glm::vec3(1.0f - u - w, u, w);
    if (mesh_->uv.size() == v.size()) {
      hit.uv = mesh_->uv[tri[t]] * hit.barycentric.x + mesh_->uv[tri[t + 1]] * hit.barycentric.y +
               mesh_->uv[tri[t + 2]] * hit.barycentric.z;
    }
    best = hit;
  }
  return best;
}

int PaintableMesh::PaintSphere(glm::vec3 centre, const PaintTool& tool) {
  if (!tool.enabled || tool.radius <= 0.0f || texels_.empty()) return 0;
  // Work in object space; a non-uniform scale is taken by its largest axis.
  glm::mat4 inv = glm::inverse(model);
  glm::vec3 local = glm::vec3(inv * glm::vec4(centre, 1.0f));
  float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2]))});
  float r = tool.radius / std::max(scale, 1e-6f);
  // A sphere whose box misses the baked bounds is rejected without walking the texels.
  if (glm::any(glm::lessThan(local + r, boundsMin_)) || glm::any(glm::greaterThan(local - r, boundsMax_))) {
    return 0;
  }
  PaintTool scaled = tool;
  scaled.radius = r;
  int touched = 0;
  for (const auto& t : texels_) {
    glm::vec3 d = t.position - local;
    float d2 = glm::dot(d, d);
    if (d2 > r * r) continue;
    BlendTexel(t.x, t.y, scaled.StrengthAt(std::sqrt(d2)), tool);
    // Counts texels inside the sphere, including those whose colour did not change.
    ++touched;
  }
  return touched;
}

std::optional<MeshHit> PaintableMesh::PaintRay(glm::vec3 origin, glm::vec3 direction, const PaintTool& tool,
                                               float maxDistance) {
  auto hit = Raycast(origin, direction, maxDistance);
  // The hit is returned even when the tool is disabled and PaintSphere paints nothing.
  if (hit) PaintSphere(hit->point, tool);
  return hit;
}

}  // namespace engine
