/*
 * Collects screen geometry and meshes and passes them to the GPU device with the current
 * transform, alpha, blend mode and clip, each kept on a stack. BeginFrame resets the stacks;
 * PushVertex then fills verts_ in device pixels, and Submit picks the state, applies the clip,
 * draws and empties the buffers. Meshes go another way: DrawMesh uploads one when its stamp has
 * changed and draws it from the GPU, but only between BeginWorld and EndWorld. A render target
 * swaps in its own size and clips until it is popped.
 */
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/mesh.h"

namespace engine {

namespace {

std::uint8_t Byte(float v) { return Color::ToByte(v); }

}  // namespace

// The device may be null: the stacks still work, but nothing is drawn.
Painter::Painter(gpu::Device* device, int screenWidth, int screenHeight)
    : device_(device), screenWidth_(screenWidth), screenHeight_(screenHeight) {}

void Painter::BeginFrame(int screenWidth, int screenHeight, bool again) {
  // Drawn once more, the frame uses the text caches as the frame itself did.
  again_ = again;
  if (again_) StepTextFrameBack();
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  // Each of these stacks starts with a neutral entry that the Pop methods never remove, so back()
  // stays valid even after one pop too many.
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

// Counts from the ResetStats call in BeginFrame; 0 without a device.
long Painter::drawCalls() const { return device_ ? device_->stats().drawCalls : 0; }

// ---------------------------------------------------------------- state

void Painter::PushTransform(const glm::mat3& m) { transforms_.push_back(transforms_.back() * m); }

void Painter::PopTransform() {
  if (transforms_.size() > 1) transforms_.pop_back();
}

// Nested values multiply: 0.5 inside 0.5 gives 0.25. The clamp means that an inner level can never
// be more opaque than the outer one.
void Painter::PushAlpha(float a) { alphas_.push_back(alphas_.back() * std::clamp(a, 0.0f, 1.0f)); }

void Painter::PopAlpha() {
  if (alphas_.size() > 1) alphas_.pop_back();
}

// Replaces the outer mode until popped; modes do not combine.
void Painter::PushBlend(BlendMode mode) { blends_.push_back(mode); }

void Painter::PopBlend() {
  if (blends_.size() > 1) blends_.pop_back();
}

// Flips the vertical axis: drawing coordinates grow upwards, device rows downwards. On a screen
// 600 high, y = 100 becomes 500. Inside a render target, the target's height counts.
glm::vec2 Painter::ToDevice(glm::vec2 p) const {
  glm::vec3 q = transforms_.back() * glm::vec3(p, 1.0f);
  return {q.x, static_cast<float>(screenHeight_) - q.y};
}

// The square root of the area factor, that is, the geometric mean of the two scales: 2 by 8 gives
// 4. Rotation leaves it unchanged, and abs allows for mirroring.
float Painter::DeviceScale() const {
  const glm::mat3& m = transforms_.back();
  float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  return std::sqrt(std::abs(det));
}

// Clips are kept in device pixels as upright boxes. A rotated rectangle therefore clips to the box
// around its corners: a square of side 100 turned by 45 degrees clips to about 141 by 141.
void Painter::PushClip(const Rect& rect) {
  glm::vec2 c[4] = {ToDevice(rect.min()), ToDevice({rect.xMax(), rect.y}), ToDevice(rect.max()),
                    ToDevice({rect.x, rect.yMax()})};
  glm::vec2 lo = c[0], hi = c[0];
  for (const auto& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Rect r = Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
  // A nested clip can only shrink the one around it.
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
  // Rounds outwards, so a partly covered pixel stays in: 10.4 to 20.2 becomes 10 to 21, a width of
  // 11.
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
  // The device may still hold a scissor from an earlier draw, which would limit the clear to that
  // area.
  device_->ClearScissor();
  device_->Clear(color.r, color.g, color.b, color.a, true, true);
  ApplyClip();
}

// Takes screen pixels measured from the bottom and ignores the transform stack. On a screen 600
// high, y = 100 with height 50 covers rows 450 to 500.
void Painter::ClearRect(const Rect& rect, Color color) {
  if (Skip()) return;
  float top = static_cast<float>(screenHeight_) - rect.yMax();
  // Edges are rounded, not the size, so two rectangles that share an edge meet without a gap or an
  // overlap.
  int x0 = static_cast<int>(std::lround(rect.x)), y0 = static_cast<int>(std::lround(top));
  int x1 = static_cast<int>(std::lround(rect.xMax())), y1 = static_cast<int>(std::lround(top + rect.height));
  if (!clips_.empty()) {
    const Rect& c = clips_.back();
    // Rounds the clip outwards as ApplyClip does, so both agree on the pixels at its edge.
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

// Leaves the colours alone. The current clip does not narrow the area.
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
  // The depth that PushVertex gives to vertices that bring none of their own.
  worldDepth_ = 1.0f;
}

void Painter::EndWorld() {
  if (!device_) return;
  // Goes back to a default camera, so later screen geometry does not inherit the world's.
  device_->SetCamera(gpu::CameraData{});
  world_ = false;
}

void Painter::DrawMesh(const gpu::MeshState& state, const Mesh& mesh, const glm::mat4& model, Color color,
                       std::span<const std::uint32_t> order) {
  // Outside BeginWorld and EndWorld a mesh is dropped silently.
  if (Skip() || !world_) return;
  // Vertices are rebuilt only when the device has no copy with this stamp; an unchanged mesh costs
  // just the comparison.
  if (!device_->MeshCurrent(mesh.id(), MeshStamp(mesh))) {
    BuildMeshVertices(mesh, meshVerts_, meshIndices_);
    device_->UploadMesh(mesh.id(), MeshStamp(mesh), meshVerts_, meshIndices_);
  }
  // Meshes are not cut on the CPU, so unlike Submit this sets the scissor whenever a clip is
  // active.
  if (scissorOn_) device_->SetScissor(scissor_[0], scissor_[1], scissor_[2], scissor_[3]);
  else device_->ClearScissor();
  device_->DrawMesh(state, mesh.id(), model, {color.r, color.g, color.b, color.a}, order);
  triangles_ += static_cast<long>((order.empty() ? mesh.triangles.size() : order.size()) / 3);
}

std::uint64_t Painter::MeshStamp(const Mesh& mesh) {
  // The counts are in the stamp, so a mesh that grows or shrinks uploads again unasked.
  std::uint64_t h = mesh.version() * 1099511628211ull;
  // Multiplying after each count makes the order matter, so 3 normals and 0 colours stamp
  // differently from 0 normals and 3 colours.
  for (std::size_t n : {mesh.vertices.size(), mesh.triangles.size(), mesh.normals.size(), mesh.colors.size(),
                        mesh.uv.size()})
    h = (h ^ n) * 1099511628211ull;
  return h;
}

// An optional array counts only if it has exactly one entry per vertex; otherwise colours become
// white, texture coordinates zero, and faces flat. MeshRenderer::Draw relies on this vertex layout
// when it sorts triangles.
void Painter::BuildMeshVertices(const Mesh& mesh, std::vector<gpu::MeshVertex>& verts,
                                std::vector<std::uint32_t>& indices) {
  verts.clear();
  indices.clear();
  const std::size_t nv = mesh.vertices.size();
  const bool hasColors = mesh.colors.size() == nv;
  const bool hasUv = mesh.uv.size() == nv;
  const bool hasNormals = mesh.normals.size() == nv;
  auto vertex = [&](std::size_t i, const glm::vec3& normal) {
    const Color c = hasColors ? mesh.colors[i] : Color::White();
    gpu::MeshVertex v;
    v.position = mesh.vertices[i];
    v.r = Color::ToByte(c.r);
    v.g = Color::ToByte(c.g);
    v.b = Color::ToByte(c.b);
    v.a = Color::ToByte(c.a);
    v.uv = hasUv ? mesh.uv[i] : glm::vec2(0.0f);
    v.uv.y = 1.0f - v.uv.y;  // texture rows are stored top first
    v.normal = normal;
    return v;
  };
  if (hasNormals) {
    verts.reserve(nv);
    // Vertices keep their positions in the list, even unused ones, so the mesh's own indices
    // remain valid for the uploaded copy.
    for (std::size_t i = 0; i < nv; ++i) verts.push_back(vertex(i, mesh.normals[i]));
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
      auto a = static_cast<std::uint32_t>(mesh.triangles[t]), b = static_cast<std::uint32_t>(mesh.triangles[t + 1]),
           c = static_cast<std::uint32_t>(mesh.triangles[t + 2]);
      // A negative index turns into a huge unsigned number and is rejected here too: -1 becomes
      // 4294967295.
      if (a >= nv || b >= nv || c >= nv) continue;
      indices.insert(indices.end(), {a, b, c});
    }
    return;
  }
  // No normals: flat faces, each triangle its own three corners.
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    auto ia = static_cast<std::size_t>(mesh.triangles[t]), ib = static_cast<std::size_t>(mesh.triangles[t + 1]),
         ic = static_cast<std::size_t>(mesh.triangles[t + 2]);
    if (ia >= nv || ib >= nv || ic >= nv) continue;
    // Points to the front side, given the clockwise winding. It is not unit length: a right-angled
    // triangle with legs 1 and 2 gives length 2.
    const glm::vec3 n = glm::cross(mesh.vertices[ib] - mesh.vertices[ia], mesh.vertices[ic] - mesh.vertices[ia]);
    // Corners are numbered without gaps over the valid triangles, the same count that
    // MeshRenderer::Draw keeps in `corner`.
    auto base = static_cast<std::uint32_t>(verts.size());
    verts.push_back(vertex(ia, n));
    verts.push_back(vertex(ib, n));
    verts.push_back(vertex(ic, n));
    indices.insert(indices.end(), {base, base + 1, base + 2});
  }
}

bool Painter::PushRenderTarget(const Texture& target) {
  if (!device_ || !target.renderTexture()) return false;
  // Asked before any state changes, so after a false result the painter is as it was and
  // PopRenderTarget must not be called. Transform, alpha and blend stacks are not saved: they go
  // on applying inside the target.
  if (!device_->PushTarget(target)) return false;
  // Inside the target its own pixels are the screen.
  savedTargets_.push_back({screenWidth_, screenHeight_, clips_, world_});
  screenWidth_ = target.width();
  screenHeight_ = target.height();
  // The outer clips are in the outer target's pixels and mean nothing here.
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
  // Has to come after the size and clips are restored, since it compares the clip with the screen
  // size.
  ApplyClip();
}

// ---------------------------------------------------------------- submission

void Painter::PushVertex(glm::vec2 device, Color color, glm::vec2 uv, float depth) {
  // The alpha stack is applied as vertices are pushed, so a later PushAlpha does not touch those
  // already waiting.
  float a = color.a * alphas_.back();
  // A depth of 0 or less stands for "none given". The v coordinate is flipped as in
  // BuildMeshVertices, because texture rows start at the top.
  verts_.push_back({device.x, device.y, depth > 0.0f ? depth : worldDepth_, Byte(color.r), Byte(color.g), Byte(color.b),
                    Byte(a), uv.x, 1.0f - uv.y});
}

// Whichever way it returns, the vertex and index buffers are empty afterwards and both hints are
// used up, so neither carries over to the next shape.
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
    // With no usable texture the shape is dropped, not drawn as a plain coloured one.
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
  // The hint alone is not enough: a single vertex with alpha 254, or a texture that is not opaque,
  // keeps blending on.
  if (opaque && state.blend == gpu::Blend::Alpha && !world_) {
    // Large and fully opaque: no blending, which the software rasteriser fills much faster.
    for (const auto& v : verts_) opaque = opaque && v.a == 255;
    if (opaque && texture) opaque = texture->opaque();
    if (opaque) state.blend = gpu::Blend::Opaque;
  }
  // In the world, screen geometry is hidden by nearer meshes but writes no depth itself;
  // elsewhere, drawing order alone decides.
  state.depth = world_ ? gpu::Depth::Test : gpu::Depth::Off;
  // Three cases: geometry inside the clip needs no scissor, screen geometry across its edge is cut
  // here, and world geometry across its edge gets the device's scissor.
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
  // Unfiltered sampling needs the hint and a clamped texture that is not a render target.
  state.nearest = nearest && texture && !texture->renderTexture() && texture->wrapMode == WrapMode::Clamp;
  device_->DrawScreen(state, verts_, indices_);
  // Counted after clipping, so cut shapes may add more or fewer triangles than were pushed.
  triangles_ += static_cast<long>(indices_.size() / 3);
  verts_.clear();
  indices_.clear();
}

namespace {

// Blends all fields of two vertices, t = 0 giving a and t = 1 giving b. Colour bytes are rounded
// to the nearest: 200 to 100 at t = 0.25 gives 175.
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
  // Two buffers take turns as source and result. Cutting a convex polygon by one edge adds at most
  // one corner, so a triangle ends with at most 7 and fits in 9.
  gpu::ScreenVertex poly[2][9];
  for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const gpu::ScreenVertex* tri[3] = {&verts_[static_cast<std::size_t>(indices_[t])], &verts_[static_cast<std::size_t>(indices_[t + 1])],
                                       &verts_[static_cast<std::size_t>(indices_[t + 2])]};
    // Sorts out the cheap cases first: `in` triangles are copied unchanged, `out` ones skipped,
    // and only the rest are cut.
    bool in = true, out = false;
    for (int axis = 0; axis < 2 && !out; ++axis) {
      auto c = [axis](const gpu::ScreenVertex* v) { return axis == 0 ? v->x : v->y; };
      float mn = std::min({c(tri[0]), c(tri[1]), c(tri[2])}), mx = std::max({c(tri[0]), c(tri[1]), c(tri[2])});
      // A triangle that merely touches the edge from outside covers no area within, so equality
      // counts as out.
      out = mx <= lo[axis] || mn >= hi[axis];
      in = in && mn >= lo[axis] && mx <= hi[axis];
    }
    if (out) continue;
    int n = 3, cur = 0;
    for (int k = 0; k < 3; ++k) poly[0][k] = *tri[k];
    if (!in) {
      for (int edge = 0; edge < 4 && n > 0; ++edge) {
        // Edges 0 and 1 are the low and high x bounds, 2 and 3 the low and high y bounds.
        int axis = edge / 2;
        bool keepAbove = edge % 2 == 0;  // the low edge keeps what is above it
        float bound = keepAbove ? lo[axis] : hi[axis];
        // Positive on the side to keep, for low and high edges alike, so the loop below needs no
        // separate cases.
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
          // The side a to b crosses the edge when one end is in and the other out, so da - db
          // cannot be 0. For a low bound of 10, x = 4 and x = 16 give -6 and 6, hence t = 0.5 and
          // x = 10.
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
    // Nothing with an area is left of this triangle.
    if (n < 3) continue;
    int base = static_cast<int>(clipVerts_.size());
    for (int k = 0; k < n; ++k) clipVerts_.push_back(poly[cur][k]);
    // Splits the convex polygon into a fan around its first corner: 5 corners give (0, 1, 2), (0,
    // 2, 3) and (0, 3, 4).
    for (int k = 1; k + 1 < n; ++k) clipIndices_.insert(clipIndices_.end(), {base, base + k, base + k + 1});
  }
  // Swapping instead of copying lets both pairs of buffers keep their memory for the next call.
  verts_.swap(clipVerts_);
  indices_.swap(clipIndices_);
}

}  // namespace engine
