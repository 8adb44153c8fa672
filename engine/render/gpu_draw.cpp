// Batching and drawing: screen quads and meshes.
#include "engine/render/gpu.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/gpu_internal.h"
#include "engine/render/texture.h"

namespace engine::gpu {

using detail::kMaxLights;
using detail::MakeTexture;

void Device::DrawScreen(const ScreenState& state, std::span<const ScreenVertex> vertices, std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  if (pending_ == Pending::Mesh) Flush();
  pending_ = Pending::Screen;
  const auto [x0, y0, x1, y1] = BoundsOf(vertices);
  double area = 0.0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const ScreenVertex& a = vertices[static_cast<std::size_t>(indices[i])];
    const ScreenVertex& b = vertices[static_cast<std::size_t>(indices[i + 1])];
    const ScreenVertex& c = vertices[static_cast<std::size_t>(indices[i + 2])];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
  }
  stats_.pixels += area;
  if (state.blend == Blend::Opaque) stats_.opaquePixels += area;
  // Nearest sampling only speeds up quads shown at their size, which filtered sampling draws the
  // same: a batch mixing both is drawn filtered.
  auto joins = [&](const ScreenState& batch) {
    return batch.texture == state.texture && batch.blend == state.blend && batch.depth == state.depth;
  };
  // Look back for a batch of the same state that nothing queued since overlaps (touching counts).
  constexpr std::size_t kLookBack = 32;
  constexpr std::size_t kMostVertices = 60000;
  ScreenBatch* into = nullptr;
  for (std::size_t k = screenCount_, seen = 0; k > 0 && seen < kLookBack; --k, ++seen) {
    ScreenBatch& b = screenBatches_[k - 1];
    if (joins(b.state) && b.vertices.size() + vertices.size() <= kMostVertices) {
      into = &b;
      break;
    }
    if (b.x0 <= x1 && x0 <= b.x1 && b.y0 <= y1 && y0 <= b.y1) break;
  }
  if (!into) {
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
    into->x0 = std::min(into->x0, x0);
    into->y0 = std::min(into->y0, y0);
    into->x1 = std::max(into->x1, x1);
    into->y1 = std::max(into->y1, y1);
  }
  auto base = static_cast<std::uint32_t>(into->vertices.size());
  into->vertices.insert(into->vertices.end(), vertices.begin(), vertices.end());
  for (int i : indices) into->indices.push_back(base + static_cast<std::uint32_t>(i));
}

void Device::DrawMesh(const MeshState& state, std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices) {
  if (vertices.empty() || indices.empty()) return;
  if (pending_ != Pending::Mesh || !(state == meshState_)) {
    Flush();
    meshState_ = state;
    pending_ = Pending::Mesh;
  }
  auto base = static_cast<std::uint32_t>(meshVerts_.size());
  meshVerts_.insert(meshVerts_.end(), vertices.begin(), vertices.end());
  for (std::uint32_t i : indices) meshIdx_.push_back(base + i);
}

void Device::Flush() {
  // Cleared first: a flush may upload a texture, which must not flush again.
  Pending p = pending_;
  pending_ = Pending::None;
  if (p == Pending::Screen) FlushScreen();
  else if (p == Pending::Mesh) FlushMesh();
}

void Device::Finish() {
  Flush();
  glFinish();
}

void Device::FlushScreen() {
  std::size_t count = screenCount_;
  screenCount_ = 0;
  if (count == 0) return;
  // Every queued batch goes up in one buffer and is drawn from its own range of it.
  screenVerts_.clear();
  screenIdx_.clear();
  for (std::size_t k = 0; k < count; ++k) {
    const ScreenBatch& b = screenBatches_[k];
    auto base = static_cast<std::uint32_t>(screenVerts_.size());
    screenVerts_.insert(screenVerts_.end(), b.vertices.begin(), b.vertices.end());
    for (std::uint32_t i : b.indices) screenIdx_.push_back(base + i);
  }
  DriverClock clock(*this);
  glBindVertexArray(screenVao_);
  glBindBuffer(GL_ARRAY_BUFFER, screenVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(screenVerts_.size() * sizeof(ScreenVertex)), screenVerts_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(screenIdx_.size() * sizeof(std::uint32_t)), screenIdx_.data(),
               GL_STREAM_DRAW);
  int tw = targets_.empty() ? screenW_ : targets_.back().width, th = targets_.empty() ? screenH_ : targets_.back().height;
  std::size_t first = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const ScreenBatch& b = screenBatches_[k];
    const ScreenState& s = b.state;
    bool textured = s.texture != 0;
    UseProgram(textured ? screenProgram_ : colorProgram_);
    float mode = 0.0f;
    if (s.depth != Depth::Off && camera_.active) mode = camera_.orthographic ? 2.0f : 1.0f;
    // Uniforms are set only when they change: each change makes the driver validate again.
    ScreenUniforms u{static_cast<float>(tw), static_cast<float>(th), targets_.empty() ? 1.0f : -1.0f, mode, camera_.depthA, camera_.depthB};
    ScreenUniforms& last = textured ? texturedUniforms_ : colorUniforms_;
    if (!(last == u)) {
      glUniform3f(textured ? uScreenSize_ : uColorSize_, u.w, u.h, u.flip);
      glUniform3f(textured ? uScreenDepth_ : uColorDepth_, u.mode, u.a, u.b);
      last = u;
    }
    ApplyBlend(s.blend);
    ApplyDepth(mode > 0.0f ? s.depth : Depth::Off, 0.0f);
    ApplyCull(false);
    if (textured) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, s.texture);
      glBindSampler(0, s.nearest ? nearestSampler_ : 0);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
    first += b.indices.size();
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>(b.indices.size() / 3);
  }
}

unsigned Device::MatcapDefault() {
  if (matcap_) return matcap_;
  // A glossy studio sphere: soft key light from the upper left, a rim, a bright highlight.
  constexpr int n = 64;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float u = (x + 0.5f) / n * 2.0f - 1.0f, v = (y + 0.5f) / n * 2.0f - 1.0f;
      float r2 = std::min(u * u + v * v, 1.0f);
      float z = std::sqrt(1.0f - r2);
      glm::vec3 nrm(u, v, z);
      glm::vec3 l = glm::normalize(glm::vec3(-0.5f, 0.6f, 0.65f));
      float diff = std::max(0.0f, glm::dot(nrm, l));
      glm::vec3 h = glm::normalize(l + glm::vec3(0, 0, 1));
      float spec = std::pow(std::max(0.0f, glm::dot(nrm, h)), 60.0f);
      float rim = std::pow(1.0f - z, 3.0f) * 0.35f;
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

void Device::FlushMesh() {
  DriverClock clock(*this);
  // Screen draws tested against depth before the first mesh pass everywhere, as against a cleared
  // buffer: only meshes write depth.
  if (targets_.empty() && !meshIdx_.empty()) EnsureScreenDepth();
  if (meshIdx_.empty()) {
    meshVerts_.clear();
    return;
  }
  UseProgram(meshProgram_);
  if (cameraDirty_) {
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(camera_.viewProj));
    glUniformMatrix4fv(uView_, 1, GL_FALSE, glm::value_ptr(camera_.worldToCamera));
    glUniform3fv(uCamPos_, 1, glm::value_ptr(camera_.position));
    glUniform3fv(uForward_, 1, glm::value_ptr(camera_.forward));
    glUniform1f(uOrtho_, camera_.orthographic ? 1.0f : 0.0f);
    glUniform3fv(uAmbient_, 1, glm::value_ptr(camera_.ambient));
    int n = std::min(static_cast<int>(camera_.lights.size()), kMaxLights);
    glUniform1i(uLightCount_, n);
    if (n > 0) {
      // The shader takes two arrays; the lights hold position and colour side by side.
      std::array<glm::vec4, kMaxLights> positions{}, colors{};
      for (int i = 0; i < n; ++i) {
        positions[static_cast<std::size_t>(i)] = camera_.lights[static_cast<std::size_t>(i)].position;
        colors[static_cast<std::size_t>(i)] = camera_.lights[static_cast<std::size_t>(i)].color;
      }
      glUniform4fv(uLightPos_, n, glm::value_ptr(positions[0]));
      glUniform4fv(uLightColor_, n, glm::value_ptr(colors[0]));
    }
    cameraDirty_ = false;
  }
  const MeshState& s = meshState_;
  glUniform1i(uShading_, static_cast<int>(s.shading));
  glUniform4f(uSpecular_, s.specular.x, s.specular.y, s.specular.z, s.shininess);
  glUniform3fv(uEmission_, 1, glm::value_ptr(s.emission));
  glUniform1f(uCutoff_, s.cutoff);
  ApplyBlend(s.blend);
  ApplyDepth(s.depth, s.depthOffset);
  ApplyCull(s.cull);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, s.shading == Shading::Matcap ? (s.matcap ? TextureName(*s.matcap) : MatcapDefault()) : white_);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, 0);
  unsigned tex = s.texture ? TextureName(*s.texture) : 0;
  glBindTexture(GL_TEXTURE_2D, tex ? tex : white_);
  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshVerts_.size() * sizeof(MeshVertex)), meshVerts_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshIdx_.size() * sizeof(std::uint32_t)), meshIdx_.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(meshIdx_.size()), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<long>(meshIdx_.size() / 3);
  meshVerts_.clear();
  meshIdx_.clear();
}

}  // namespace engine::gpu
