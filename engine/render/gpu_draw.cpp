// Batching and drawing: screen quads and meshes.
#include "engine/render/gpu.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <ctime>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/core/log.h"
#include "engine/render/gpu_internal.h"
#include "engine/render/texture.h"

namespace engine::gpu {

using detail::kMaxLights;
using detail::MakeTexture;

// Queues triangles instead of drawing them: it measures their area for stats_, looks for an
// earlier batch they may join, then copies vertices and rebased indices into it, so the caller's
// spans can go once this returns. Waiting mesh instances are flushed first, because one kind of
// work is pending at a time and drawing order between the two must hold. A texture name in the
// state must stay valid until the flush.
void Device::DrawScreen(const ScreenState& state, std::span<const ScreenVertex> vertices, std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  if (pending_ == Pending::Mesh) Flush();
  pending_ = Pending::Screen;
  const auto [x0, y0, x1, y1] = BoundsOf(vertices);
  // The area drawn: corners clamped to the target's edges and the scissor's (exact for the
  // upright quads most draws are), so what lies beyond them is not counted.
  const int targetH = targets_.empty() ? screenH_ : targets_.back().height;
  glm::vec2 low{0.0f}, high{static_cast<float>(targets_.empty() ? screenW_ : targets_.back().width),
                            static_cast<float>(targetH)};
  // The stored scissor row counts from the bottom edge for the screen but from the top for a
  // render target. On a 720-row screen, scissor_[1] = 100 and scissor_[3] = 200 give top = 720 -
  // 100 - 200 = 420.
  if (scissorOn_) {
    const int top = targets_.empty() ? targetH - scissor_[1] - scissor_[3] : scissor_[1];  // rows from the top
    low = glm::max(low, glm::vec2(static_cast<float>(scissor_[0]), static_cast<float>(top)));
    // Taking the maximum with low keeps high from falling below it, which clamp requires; a
    // scissor wholly off the target then gives an empty box and zero area.
    high = glm::max(low, glm::min(high, glm::vec2(static_cast<float>(scissor_[0] + scissor_[2]),
                                                  static_cast<float>(top + scissor_[3]))));
  }
  auto on = [&](int index) {
    const ScreenVertex& v = vertices[static_cast<std::size_t>(index)];
    return glm::clamp(glm::vec2(v.x, v.y), low, high);
  };
  double area = 0.0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec2 a = on(indices[i]), b = on(indices[i + 1]), c = on(indices[i + 2]);
    // Half the cross product of two edges is the triangle's area, and abs makes the winding
    // irrelevant. A 10 by 10 quad adds 50 + 50 = 100.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
  }
  stats_.pixels += area;
  if (state.blend == Blend::Opaque) stats_.opaquePixels += area;
  if (state.texture == 0) stats_.plainPixels += area;
  else if (state.nearest) stats_.nearestPixels += area;
  // Nearest sampling only speeds up quads shown at their size, which filtered sampling draws the
  // same: a batch mixing both is drawn filtered.
  auto joins = [&](const ScreenState& batch) {
    return batch.texture == state.texture && batch.blend == state.blend && batch.depth == state.depth;
  };
  // Look back for a batch of the same state that nothing queued since overlaps (touching counts).
  constexpr std::size_t kLookBack = 32;
  // The cap limits joining, not the size of one draw: a larger draw still gets a batch of its own.
  constexpr std::size_t kMostVertices = 60000;
  ScreenBatch* into = nullptr;
  for (std::size_t k = screenCount_, seen = 0; k > 0 && seen < kLookBack; --k, ++seen) {
    ScreenBatch& b = screenBatches_[k - 1];
    // The join test comes before the overlap test because overlapping the joined batch itself is
    // harmless: the new triangles are appended after its own and so still draw on top. With icon A
    // and label B queued, a second icon clear of B joins A; one that overlaps B stops the search
    // and opens a new batch.
    if (joins(b.state) && b.vertices.size() + vertices.size() <= kMostVertices) {
      into = &b;
      break;
    }
    if (b.x0 <= x1 && x0 <= b.x1 && b.y0 <= y1 && y0 <= b.y1) break;
  }
  if (!into) {
    // Slots left from earlier flushes are reused, so the vector grows only when all are taken. The
    // pointer is taken after emplace_back, which may move the batches.
    if (screenCount_ == screenBatches_.size()) screenBatches_.emplace_back();
    into = &screenBatches_[screenCount_++];
    into->state = state;
    into->vertices.clear();
    into->indices.clear();
    into->x0 = x0;
    into->y0 = y0;
    into->x1 = x1;
    into->y1 = y1;
  } else {
    into->state.nearest = into->state.nearest && state.nearest;
    // The bounds must grow with each join, since later draws test against them to decide whether
    // they may be moved ahead of this batch. They may cover gaps, which costs a missed join but
    // never a wrong order.
    into->x0 = std::min(into->x0, x0);
    into->y0 = std::min(into->y0, y0);
    into->x1 = std::max(into->x1, x1);
    into->y1 = std::max(into->y1, y1);
  }
  // Incoming indices count from this draw's first vertex. If the batch already holds 4 vertices,
  // index 2 becomes 6.
  auto base = static_cast<std::uint32_t>(into->vertices.size());
  into->vertices.insert(into->vertices.end(), vertices.begin(), vertices.end());
  for (int i : indices) into->indices.push_back(base + static_cast<std::uint32_t>(i));
}

// A false result means the caller has to call UploadMesh before DrawMesh, which skips ids it
// doesn't find. A true result also refreshes lastUsed, so the mesh isn't swept away as idle
// between this check and its draw.
bool Device::MeshCurrent(std::uint64_t id, std::uint64_t version) {
  auto it = meshes_.find(id);
  if (it == meshes_.end() || it->second.version != version) return false;
  // While meshes are counted, one uploaded before that comes again to leave its corners here.
  if (countMeshes_ && it->second.positions.empty() && it->second.indexCount > 0) return false;
  it->second.lastUsed = frameIndex_;
  return true;
}

void Device::UploadMesh(std::uint64_t id, std::uint64_t version, std::span<const MeshVertex> vertices,
                        std::span<const std::uint32_t> indices) {
  if (!ready_) return;
  // Instances already queued for this id were meant for the old geometry, so they are drawn before
  // the buffers are overwritten.
  if (pending_ == Pending::Mesh && meshId_ == id) Flush();
  DriverClock clock(*this);
  // The first upload of an id creates its entry with vao 0, which is what selects the one-time
  // setup below; later uploads keep the GL objects and replace just their contents.
  GpuMesh& m = meshes_[id];
  m.version = version;
  m.lastUsed = frameIndex_;
  m.indexCount = static_cast<long>(indices.size());
  m.positions.clear();
  m.indices.clear();
  if (countMeshes_) {
    m.positions.reserve(vertices.size());
    for (const MeshVertex& v : vertices) m.positions.push_back(v.position);
    m.indices.assign(indices.begin(), indices.end());
  }
  // A vertex array records the attribute layout, the buffer behind each attribute and the element
  // buffer binding, so this is done once per mesh. glVertexAttribPointer captures whichever array
  // buffer is bound at that moment, hence the order of binds and pointers.
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    // GL_TRUE normalizes the colour bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, r)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // The per-draw values come from the instance buffer, one set per instance.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // An Instance is 16 + 12 + 4 = 32 floats, read as eight vec4 attributes at locations 4 to 11.
    // With i = 4 the offset is 64 bytes, where the normal matrix begins. Reordering or resizing
    // the struct's fields breaks this mapping.
    for (GLuint i = 0; i < 8; ++i) {
      glEnableVertexAttribArray(4 + i);
      glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(i * 4 * sizeof(float))));
      // A divisor of 1 advances the attribute once per instance rather than once per vertex.
      glVertexAttribDivisor(4 + i, 1);
    }
  } else {
    glBindVertexArray(m.vao);
  }
  // The array buffer binding isn't part of the vertex array and may still be the instance buffer,
  // so it is bound again; the element buffer comes with the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), GL_STATIC_DRAW);
  // Unbinding keeps a later element buffer bind from being recorded in this mesh's vertex array.
  glBindVertexArray(0);
}

void Device::ForgetUnusedMeshes() {
  // A mesh not drawn for two seconds is let go (its owner may be gone); drawn again, it uploads.
  constexpr int kKeepFrames = 120;
  // Sweeps happen on frame numbers divisible by 60, so a mesh goes somewhat later than the limit.
  // One last used in frame 10 has age 110 at frame 120 and stays; at frame 180 its age is 170 and
  // it is deleted.
  if (frameIndex_ % 60 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frameIndex_ - it->second.lastUsed <= kKeepFrames) {
      ++it;
      continue;
    }
    glDeleteVertexArrays(1, &it->second.vao);
    GLuint b[2] = {it->second.vbo, it->second.ibo};
    glDeleteBuffers(2, b);
    it = meshes_.erase(it);
  }
}

// Repeats the vertex projection on the CPU to estimate what one draw covers, using the corners
// UploadMesh kept. Nothing is sent to GL, and the time taken goes to countCpuMs so it can be told
// apart from drawing.
void Device::CountMesh(const MeshState& state, const GpuMesh& mesh, const glm::mat4& model,
                       std::span<const std::uint32_t> order) {
  const double start = detail::ThreadCpuMs();
  std::span<const std::uint32_t> indices = order.empty() ? std::span<const std::uint32_t>(mesh.indices) : order;
  const Target* target = targets_.empty() ? nullptr : &targets_.back();
  // Normalized device coordinates run from -1 to 1, two units per axis, so an area there times
  // halfW * halfH is in pixels. On a 1280 by 720 target the full square has area 4, and 4 * 640 *
  // 360 = 921600.
  const double halfW = 0.5 * (target ? target->width : screenW_), halfH = 0.5 * (target ? target->height : screenH_);
  const glm::mat4 toClip = camera_.viewProj * model;
  const glm::vec3 sx(model[0]), sy(model[1]), sz(model[2]);
  const bool mirrored = glm::dot(glm::cross(sx, sy), sz) < 0.0f;
  // Each corner on the screen (clamped to its edges); behind the camera: none.
  auto corner = [&](std::uint32_t i, glm::vec2& out) {
    const glm::vec4 c = toClip * glm::vec4(mesh.positions[i], 1.0f);
    // A triangle with even one corner at or behind the camera plane is left out whole, as there is
    // no clipping here and dividing by such a w would give a meaningless position.
    if (c.w <= 1e-6f) return false;
    out = glm::clamp(glm::vec2(c) / c.w, glm::vec2(-1.0f), glm::vec2(1.0f));
    return true;
  };
  double area = 0.0;
  const std::size_t n = mesh.positions.size();
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    glm::vec2 a, b, c;
    // Indices beyond the kept corners are skipped. A mesh uploaded while counting was off has n =
    // 0, so none of its triangles reach the area sum.
    if (indices[i] >= n || indices[i + 1] >= n || indices[i + 2] >= n) continue;
    if (!corner(indices[i], a) || !corner(indices[i + 1], b) || !corner(indices[i + 2], c)) continue;
    // This is twice the signed area with y up: positive is counter-clockwise, negative clockwise.
    // A mirroring model reverses the winding, so its sign is turned back before the culling test.
    double twice = static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    if (mirrored) twice = -twice;
    if (state.cull && twice > 0.0) continue;  // fronts wind clockwise on the screen
    // Besides degenerate triangles, this drops those lying wholly past one edge: with all corners
    // to the right of the screen, each x clamps to 1 and the area collapses to zero.
    if (twice == 0.0) continue;
    area += std::abs(twice) * 0.5 * halfW * halfH;
    ++stats_.meshFacing;
  }
  // Counts the submitted triangles, including those skipped above, so it can exceed meshFacing.
  stats_.meshTriangles += static_cast<long>(indices.size() / 3);
  stats_.meshPixels += area;
  stats_.countCpuMs += detail::ThreadCpuMs() - start;
}

// Adds one instance to the waiting batch, or flushes and starts a new one when mesh, state or
// mirroring differs. A mesh that isn't uploaded or has no indices draws nothing. The state's
// texture pointers are read at the flush, so those textures must still be alive then.
void Device::DrawMesh(const MeshState& state, std::uint64_t id, const glm::mat4& model, const glm::vec4& color,
                      std::span<const std::uint32_t> order) {
  auto it = meshes_.find(id);
  if (it == meshes_.end() || it->second.indexCount == 0) return;
  it->second.lastUsed = frameIndex_;
  if (countMeshes_) CountMesh(state, it->second, model, order);
  // A mirroring model turns the winding over.
  const glm::vec3 sx(model[0]), sy(model[1]), sz(model[2]);
  // The sign of the 3x3 determinant tells whether the axes are flipped: scaling x by -1 makes it
  // negative. Mirrored and plain instances can't share a call because the front-face setting
  // applies to the whole call.
  const bool mirrored = glm::dot(glm::cross(sx, sy), sz) < 0.0f;
  const bool ordered = !order.empty();
  // A draw with its own triangle order goes alone: ordered stops it joining a batch, and
  // meshOrdered_ stops the next draw joining it, since one index list serves every instance of a
  // call.
  if (pending_ != Pending::Mesh || ordered || meshOrdered_ || meshId_ != id || meshMirrored_ != mirrored ||
      !(state == meshState_)) {
    Flush();
    meshState_ = state;
    meshId_ = id;
    meshMirrored_ = mirrored;
    meshOrdered_ = ordered;
    instances_.clear();
    pending_ = Pending::Mesh;
    // The order is copied because drawing happens later, when the caller's span may be gone.
    if (ordered) meshOrder_.assign(order.begin(), order.end());
  }
  Instance& in = instances_.emplace_back();
  std::memcpy(in.model, glm::value_ptr(model), sizeof in.model);
  // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: a scale of
  // (2, 1, 1) becomes (0.5, 1, 1) for normals. The result isn't unit length.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
  for (int c = 0; c < 3; ++c) {
    in.normal[c * 4 + 0] = nm[c].x;
    in.normal[c * 4 + 1] = nm[c].y;
    in.normal[c * 4 + 2] = nm[c].z;
    in.normal[c * 4 + 3] = 0.0f;
  }
  std::memcpy(in.color, glm::value_ptr(color), sizeof in.color);
}

// Sends whichever kind of work is waiting. Both paths read camera_ and targets_ as they stand now,
// not as they were when the draws were queued, so queued work has to go out before either changes.
void Device::Flush() {
  // Cleared first: a flush may upload a texture, which must not flush again.
  Pending p = pending_;
  pending_ = Pending::None;
  if (p == Pending::Screen) FlushScreen();
  else if (p == Pending::Mesh) FlushMesh();
}

void Device::Finish() {
  // glFinish waits just for commands already issued, so the queue must be sent first.
  Flush();
  glFinish();
}

void Device::FlushScreen() {
  std::size_t count = screenCount_;
  // The count is reset before the early return, so a discarded frame empties the queue instead of
  // carrying it into the next one.
  screenCount_ = 0;
  if (count == 0 || (discardScreen_ && targets_.empty())) return;
  // Every queued batch goes up in one buffer and is drawn from its own range of it.
  screenVerts_.clear();
  screenIdx_.clear();
  for (std::size_t k = 0; k < count; ++k) {
    const ScreenBatch& b = screenBatches_[k];
    auto base = static_cast<std::uint32_t>(screenVerts_.size());
    screenVerts_.insert(screenVerts_.end(), b.vertices.begin(), b.vertices.end());
    for (std::uint32_t i : b.indices) screenIdx_.push_back(base + i);
  }
  // The clock starts after the batches are merged, which keeps that copying out of the driver's
  // time.
  DriverClock clock(*this);
  // The vertex array must be bound before the index upload below, because it supplies the element
  // buffer that call fills.
  glBindVertexArray(screenVao_);
  glBindBuffer(GL_ARRAY_BUFFER, screenVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(screenVerts_.size() * sizeof(ScreenVertex)), screenVerts_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(screenIdx_.size() * sizeof(std::uint32_t)), screenIdx_.data(),
               GL_STREAM_DRAW);
  int tw = targets_.empty() ? screenW_ : targets_.back().width, th = targets_.empty() ? screenH_ : targets_.back().height;
  // Position in the shared index buffer, counted in indices and turned into bytes at the draw.
  // After batches of 6 and 12 indices, the third starts at 18, byte 72.
  std::size_t first = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const ScreenBatch& b = screenBatches_[k];
    const ScreenState& s = b.state;
    bool textured = s.texture != 0;
    UseProgram(textured ? screenProgram_ : colorProgram_);
    float mode = 0.0f;
    // Mode 0 ignores view depth, 1 is perspective and 2 orthographic. Without an active camera
    // there are no depth coefficients to place a vertex with, so mode stays 0 and depth testing is
    // switched off below whatever the state asks.
    if (s.depth != Depth::Off && camera_.active) mode = camera_.orthographic ? 2.0f : 1.0f;
    // Uniforms are set only when they change: each change makes the driver validate again.
    ScreenUniforms u{static_cast<float>(tw), static_cast<float>(th), targets_.empty() ? 1.0f : -1.0f, mode, camera_.depthA, camera_.depthB};
    // Uniform values belong to a program object, so each of the two programs has its own
    // remembered copy. glUniform writes to the program in use, which is why UseProgram comes
    // first.
    ScreenUniforms& last = textured ? texturedUniforms_ : colorUniforms_;
    if (!(last == u)) {
      glUniform3f(textured ? uScreenSize_ : uColorSize_, u.w, u.h, u.flip);
      glUniform3f(textured ? uScreenDepth_ : uColorDepth_, u.mode, u.a, u.b);
      last = u;
    }
    ApplyBlend(s.blend);
    ApplyDepth(mode > 0.0f ? s.depth : Depth::Off, 0.0f);
    // Screen quads may wind either way, so none are culled.
    ApplyCull(false);
    if (textured) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, s.texture);
      // A bound sampler object overrides the texture's own filtering; 0 hands control back to the
      // texture.
      glBindSampler(0, s.nearest ? nearestSampler_ : 0);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
    first += b.indices.size();
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>(b.indices.size() / 3);
  }
}

// Computes the fallback matcap on first use and returns the same texture name afterwards. Each
// texel is treated as a point on a unit sphere seen from the front and is shaded in grey.
unsigned Device::MatcapDefault() {
  if (matcap_) return matcap_;
  // A glossy studio sphere: soft key light from the upper left, a rim, a bright highlight.
  constexpr int n = 64;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float u = (x + 0.5f) / n * 2.0f - 1.0f, v = (y + 0.5f) / n * 2.0f - 1.0f;
      // Texels outside the disc are clamped to its edge, giving z = 0 there. This avoids the
      // square root of a negative number and fills the corners with rim shading.
      float r2 = std::min(u * u + v * v, 1.0f);
      float z = std::sqrt(1.0f - r2);
      glm::vec3 nrm(u, v, z);
      glm::vec3 l = glm::normalize(glm::vec3(-0.5f, 0.6f, 0.65f));
      float diff = std::max(0.0f, glm::dot(nrm, l));
      glm::vec3 h = glm::normalize(l + glm::vec3(0, 0, 1));
      float spec = std::pow(std::max(0.0f, glm::dot(nrm, h)), 60.0f);
      float rim = std::pow(1.0f - z, 3.0f) * 0.35f;
      // Near the middle diff is about 0.64 while rim and spec are almost nothing, so c is about
      // 0.54 and the byte about 138. Around the highlight the sum passes 1 and is clamped to 255.
      float c = std::clamp(0.22f + 0.5f * diff + rim + spec * 0.9f, 0.0f, 1.0f);
      std::size_t i = (static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4;
      auto b = static_cast<std::uint8_t>(std::lround(c * 255.0f));
      px[i] = px[i + 1] = px[i + 2] = b;
      px[i + 3] = 255;
    }
  }
  matcap_ = MakeTexture(n, n, px.data(), true, false);
  return matcap_;
}

// Finds the program for the state and the current camera's light count, linking it on first use.
// Returns null if linking fails; FlushMesh then drops the batch.
Device::MeshProgram* Device::ProgramFor(const MeshState& state) {
  const int lights = std::min(static_cast<int>(camera_.lights.size()), kMaxLights);
  const bool lit = state.shading == Shading::Lit;
  // Black highlights add nothing: such a material runs without the highlight work.
  const bool specular = lit && lights > 0 && state.specular != glm::vec3(0.0f);
  // Unlit and matcap take modes 0 and 1, and lit starts at 2 with two modes per light count. Three
  // lights with highlights give 2 + 6 + 1 = 9, so without a cut-out the slot is 18. Eight lights
  // with highlights and cut-out give 19 * 2 + 1 = 39, the last of 40 slots; raising the light
  // limit means enlarging the table.
  const int mode = state.shading == Shading::Unlit ? 0 : state.shading == Shading::Matcap ? 1 : 2 + lights * 2 + (specular ? 1 : 0);
  const bool cutout = state.cutoff >= 0.0f;
  MeshProgram& p = meshPrograms_[mode * 2 + (cutout ? 1 : 0)];
  if (p.program) return &p;
  // A failure is remembered, so a broken variant isn't compiled and logged again on each flush.
  if (p.failed) return nullptr;
  char defines[128];
  // The SHADING values differ from the slot order above: here lit is 1 and matcap is 2.
  std::snprintf(defines, sizeof defines, "#define SHADING %d\n#define LIGHTS %d\n#define SPECULAR %d\n#define CUTOUT %d\n",
                state.shading == Shading::Unlit ? 0 : state.shading == Shading::Matcap ? 2 : 1, lit ? lights : 0,
                specular ? 1 : 0, cutout ? 1 : 0);
  std::string error;
  p.program = detail::Link(detail::kMeshVertex, detail::kMeshFragment, desktop_, error, defines);
  if (!p.program) {
    p.failed = true;
    Log::Error("gpu: mesh shader variant " + std::string(defines) + ": " + error);
    return nullptr;
  }
  const unsigned g = p.program;
  // Uniforms a variant doesn't use get location -1, which GL silently ignores on writes; FlushMesh
  // relies on that to set most values without testing.
  p.uViewProj = glGetUniformLocation(g, "u_viewProj");
  p.uView = glGetUniformLocation(g, "u_view");
  p.uCamPos = glGetUniformLocation(g, "u_camPos");
  p.uForward = glGetUniformLocation(g, "u_forward");
  p.uOrtho = glGetUniformLocation(g, "u_ortho");
  p.uAmbient = glGetUniformLocation(g, "u_ambient");
  p.uLightPos = glGetUniformLocation(g, "u_lightPos");
  p.uLightColor = glGetUniformLocation(g, "u_lightColor");
  p.uSpecular = glGetUniformLocation(g, "u_specular");
  p.uEmission = glGetUniformLocation(g, "u_emission");
  p.uCutoff = glGetUniformLocation(g, "u_cutoff");
  // The program must be in use before its samplers are set. Units 0 and 1 are fixed here once, and
  // FlushMesh has to bind the base texture and matcap to match.
  UseProgram(g);
  glUniform1i(glGetUniformLocation(g, "u_tex"), 0);
  glUniform1i(glGetUniformLocation(g, "u_matcap"), 1);
  return &p;
}

void Device::ApplyFrontFace(bool mirrored) {
  int v = mirrored ? 1 : 0;
  // frontFace_ starts at -1, matching neither value, so the first call reaches GL.
  if (frontFace_ == v) return;
  glFrontFace(mirrored ? GL_CCW : GL_CW);  // meshes wind clockwise seen from the front
  frontFace_ = v;
}

// Draws the waiting instances of one mesh in a single instanced call. Each way out clears
// instances_, so nothing stale is drawn later.
void Device::FlushMesh() {
  DriverClock clock(*this);
  // Screen draws tested against depth before the first mesh pass everywhere, as against a cleared
  // buffer: only meshes write depth.
  if (instances_.empty() || (discardScreen_ && targets_.empty())) {
    instances_.clear();
    return;
  }
  if (targets_.empty()) EnsureScreenDepth();
  // The mesh is looked up again by id, as it may have been removed since it was queued; the batch
  // is then dropped.
  auto it = meshes_.find(meshId_);
  MeshProgram* program = instances_.empty() || it == meshes_.end() ? nullptr : ProgramFor(meshState_);
  if (!program) {
    instances_.clear();
    return;
  }
  UseProgram(program->program);
  // A new program holds serial 0 while the device starts at 1, so its first use uploads the
  // camera. After that the camera uniforms are sent again only when the serial has moved on.
  if (program->cameraSerial != cameraSerial_) {
    glUniformMatrix4fv(program->uViewProj, 1, GL_FALSE, glm::value_ptr(camera_.viewProj));
    glUniformMatrix4fv(program->uView, 1, GL_FALSE, glm::value_ptr(camera_.worldToCamera));
    glUniform3fv(program->uCamPos, 1, glm::value_ptr(camera_.position));
    glUniform3fv(program->uForward, 1, glm::value_ptr(camera_.forward));
    glUniform1f(program->uOrtho, camera_.orthographic ? 1.0f : 0.0f);
    glUniform3fv(program->uAmbient, 1, glm::value_ptr(camera_.ambient));
    int n = std::min(static_cast<int>(camera_.lights.size()), kMaxLights);
    // Variants without lights have no light arrays, so the copying is skipped for them.
    if (n > 0 && program->uLightPos >= 0) {
      // The shader takes two arrays; the lights hold position and colour side by side.
      std::array<glm::vec4, kMaxLights> positions{}, colors{};
      for (int i = 0; i < n; ++i) {
        positions[static_cast<std::size_t>(i)] = camera_.lights[static_cast<std::size_t>(i)].position;
        colors[static_cast<std::size_t>(i)] = camera_.lights[static_cast<std::size_t>(i)].color;
      }
      glUniform4fv(program->uLightPos, n, glm::value_ptr(positions[0]));
      glUniform4fv(program->uLightColor, n, glm::value_ptr(colors[0]));
    }
    program->cameraSerial = cameraSerial_;
  }
  const MeshState& s = meshState_;
  glUniform4f(program->uSpecular, s.specular.x, s.specular.y, s.specular.z, s.shininess);
  glUniform3fv(program->uEmission, 1, glm::value_ptr(s.emission));
  glUniform1f(program->uCutoff, s.cutoff);
  ApplyBlend(s.blend);
  ApplyDepth(s.depth, s.depthOffset);
  ApplyCull(s.cull);
  ApplyFrontFace(meshMirrored_);
  // Unit 1 is handled first so that unit 0 is left active. Shading modes other than matcap get
  // white_ there, not whatever was bound before.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, s.shading == Shading::Matcap ? (s.matcap ? TextureName(*s.matcap) : MatcapDefault()) : white_);
  glActiveTexture(GL_TEXTURE0);
  // FlushScreen may have left the nearest sampler on unit 0, where it would override this
  // texture's filtering.
  glBindSampler(0, 0);
  unsigned tex = s.texture ? TextureName(*s.texture) : 0;
  glBindTexture(GL_TEXTURE_2D, tex ? tex : white_);
  const GpuMesh& m = it->second;
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);
  long count = m.indexCount;
  // The element buffer binding belongs to the mesh's vertex array, so binding the order buffer
  // replaces the mesh's own until it is put back after the draw.
  if (meshOrdered_) {
    // This draw's own triangle order, in place of the mesh's.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, orderIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshOrder_.size() * sizeof(std::uint32_t)),
                 meshOrder_.data(), GL_STREAM_DRAW);
    count = static_cast<long>(meshOrder_.size());
  }
  const auto instances = static_cast<GLsizei>(instances_.size());
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, nullptr, instances);
  if (meshOrdered_) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);  // the mesh's own order stays its vertex array's
  glBindVertexArray(0);
  ++stats_.drawCalls;
  // A mesh of 36 indices drawn with 10 instances adds 12 * 10 = 120 triangles but a single draw
  // call.
  stats_.triangles += count / 3 * instances;
  instances_.clear();
}


}  // namespace engine::gpu
