#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine {

MeshPtr MeshFilter::mesh() {
  if (!ownsMesh_) {
    sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    ownsMesh_ = true;
  }
  return sharedMesh;
}

MeshRenderer::MeshRenderer() : sharedMaterial_(Material::Default()) {}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
  sharedMaterial_ = material ? std::move(material) : Material::Default();
  ownsMaterial_ = false;
}

MaterialPtr MeshRenderer::material() {
  if (!ownsMaterial_) {
    sharedMaterial_ = sharedMaterial_ ? sharedMaterial_->Clone() : Material::Default()->Clone();
    ownsMaterial_ = true;
  }
  return sharedMaterial_;
}

void MeshRenderer::SetMaterial(MaterialPtr material) {
  sharedMaterial_ = material ? std::move(material) : Material::Default()->Clone();
  ownsMaterial_ = true;
}

gpu::MeshState MeshRenderer::StateFor(const Material& mat) const {
  gpu::MeshState st;
  TexturePtr tex = mat.mainTexture();
  st.texture = tex.get();
  bool matcap = mat.shader.find("Matcap") != std::string::npos || mat.shader.find("MatCap") != std::string::npos ||
                mat.HasProperty("_MatCap");
  if (mat.unlit()) {
    st.shading = gpu::Shading::Unlit;
  } else if (matcap) {
    st.shading = gpu::Shading::Matcap;
    TexturePtr m = mat.GetTexture("_MatCap");
    st.matcap = m.get();
  } else {
    st.shading = gpu::Shading::Lit;
    // Matte unless the material asks for highlights.
    Color spec = mat.HasProperty("_SpecColor") ? mat.GetColor("_SpecColor")
                 : mat.HasProperty("_Glossiness") || mat.HasProperty("_Smoothness") ? Color(0.5f, 0.5f, 0.5f, 1.0f)
                                                                                   : Color::Black();
    st.specular = {spec.r, spec.g, spec.b};
    float gloss = std::clamp(mat.GetFloat("_Glossiness", mat.GetFloat("_Smoothness", 0.5f)), 0.0f, 1.0f);
    st.shininess = std::exp2(gloss * 10.0f + 1.0f);
  }
  if (mat.HasProperty("_EmissionColor")) {
    Color e = mat.GetColor("_EmissionColor");
    st.emission = {e.r, e.g, e.b};
  }
  int queue = mat.queue();
  if (mat.HasProperty("_Cutoff")) st.cutoff = mat.GetFloat("_Cutoff", 0.5f);
  st.cull = backfaceCulling;
  st.depthOffset = mat.depthOffset;
  if (queue >= 3000) {
    st.depth = gpu::Depth::Test;
    switch (mat.blendMode) {
      case BlendMode::Alpha: st.blend = gpu::Blend::Alpha; break;
      case BlendMode::Premultiplied: st.blend = gpu::Blend::Premultiplied; break;
      case BlendMode::Additive: st.blend = gpu::Blend::Additive; break;
      case BlendMode::Multiply: st.blend = gpu::Blend::Multiply; break;
    }
  } else {
    st.depth = gpu::Depth::TestWrite;
    st.blend = gpu::Blend::Opaque;
  }
  return st;
}

bool MeshRenderer::BuildWorld() {
  verts_.clear();
  indices_.clear();
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return false;
  const Mesh& mesh = *filter->sharedMesh;
  const Material& mat = sharedMaterial_ ? *sharedMaterial_ : *Material::Default();
  const glm::mat4 m = transform().localToWorldMatrix();
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  const std::size_t nv = mesh.vertices.size();
  const Color base = mat.color();
  const bool hasColors = mesh.colors.size() == nv;
  const bool hasUv = mesh.uv.size() == nv;
  const bool hasNormals = mesh.normals.size() == nv;
  // A mirrored transform turns the winding over.
  glm::vec3 sx(m[0]), sy(m[1]), sz(m[2]);
  const bool mirrored = glm::dot(glm::cross(sx, sy), sz) < 0.0f;
  auto vertex = [&](std::size_t i, const glm::vec3& world, const glm::vec3& normal) {
    Color c = hasColors ? base * mesh.colors[i] : base;
    gpu::MeshVertex v;
    v.position = world;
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
    verts_.reserve(nv);
    for (std::size_t i = 0; i < nv; ++i)
      verts_.push_back(vertex(i, glm::vec3(m * glm::vec4(mesh.vertices[i], 1.0f)), nm * mesh.normals[i]));
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
      auto a = static_cast<std::uint32_t>(mesh.triangles[t]), b = static_cast<std::uint32_t>(mesh.triangles[t + 1]),
           c = static_cast<std::uint32_t>(mesh.triangles[t + 2]);
      if (a >= nv || b >= nv || c >= nv) continue;
      if (mirrored) std::swap(b, c);
      indices_.insert(indices_.end(), {a, b, c});
    }
  } else {
    // No normals: flat faces, each triangle its own three corners.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
      auto ia = static_cast<std::size_t>(mesh.triangles[t]), ib = static_cast<std::size_t>(mesh.triangles[t + 1]),
           ic = static_cast<std::size_t>(mesh.triangles[t + 2]);
      if (ia >= nv || ib >= nv || ic >= nv) continue;
      glm::vec3 a = glm::vec3(m * glm::vec4(mesh.vertices[ia], 1.0f));
      glm::vec3 b = glm::vec3(m * glm::vec4(mesh.vertices[ib], 1.0f));
      glm::vec3 c = glm::vec3(m * glm::vec4(mesh.vertices[ic], 1.0f));
      glm::vec3 n = glm::cross(b - a, c - a);
      if (mirrored) n = -n;
      auto base0 = static_cast<std::uint32_t>(verts_.size());
      verts_.push_back(vertex(ia, a, n));
      verts_.push_back(vertex(ib, b, n));
      verts_.push_back(vertex(ic, c, n));
      if (mirrored) indices_.insert(indices_.end(), {base0, base0 + 2, base0 + 1});
      else indices_.insert(indices_.end(), {base0, base0 + 1, base0 + 2});
    }
  }
  return !indices_.empty();
}

bool MeshRenderer::CollectOpaque(FrameContext& frame) {
  const Material& mat = sharedMaterial_ ? *sharedMaterial_ : *Material::Default();
  if (mat.transparent()) return false;
  gpu::MeshState st = StateFor(mat);
  // The batch key: everything that would split a draw call.
  std::uint64_t key = reinterpret_cast<std::uintptr_t>(st.texture) * 1099511628211ull;
  key ^= static_cast<std::uint64_t>(st.shading) << 1 ^ static_cast<std::uint64_t>(st.cull) << 3;
  auto mix = [&key](float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    key = (key ^ bits) * 1099511628211ull;
  };
  mix(st.specular.x);
  mix(st.shininess);
  mix(st.emission.x + st.emission.y * 3.0f + st.emission.z * 7.0f);
  mix(st.cutoff);
  mix(st.depthOffset);
  frame.opaque.push_back({this, mat.queue(), key, frame.view.Depth(transform().position())});
  return true;
}

void MeshRenderer::DrawOpaque(FrameContext& frame) {
  if (!BuildWorld()) return;
  const Material& mat = sharedMaterial_ ? *sharedMaterial_ : *Material::Default();
  frame.painter.DrawMesh(StateFor(mat), verts_, indices_);
}

void MeshRenderer::Draw(FrameContext& frame) {
  if (!BuildWorld()) return;
  const Material& mat = sharedMaterial_ ? *sharedMaterial_ : *Material::Default();
  // See-through: its own triangles far to near.
  const CameraView& view = frame.view;
  order_.clear();
  for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
    glm::vec3 c = (verts_[indices_[t]].position + verts_[indices_[t + 1]].position + verts_[indices_[t + 2]].position) / 3.0f;
    order_.push_back({view.Depth(c), static_cast<int>(t)});
  }
  std::stable_sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  sorted_.clear();
  for (const auto& o : order_) {
    auto t = static_cast<std::size_t>(o.second);
    sorted_.insert(sorted_.end(), {indices_[t], indices_[t + 1], indices_[t + 2]});
  }
  frame.painter.DrawMesh(StateFor(mat), verts_, sorted_);
}

const MeshPtr& PrimitiveMesh(PrimitiveType type) {
  static const MeshPtr sphere = Mesh::Sphere(0.5f);
  static const MeshPtr capsule = Mesh::Capsule(0.5f, 2.0f);
  static const MeshPtr cylinder = Mesh::Cylinder(0.5f, 2.0f);
  static const MeshPtr cube = Mesh::Box({1, 1, 1});
  static const MeshPtr plane = Mesh::Plane({10, 10}, 10);
  static const MeshPtr quad = Mesh::Quad({1, 1});
  switch (type) {
    case PrimitiveType::Sphere: return sphere;
    case PrimitiveType::Capsule: return capsule;
    case PrimitiveType::Cylinder: return cylinder;
    case PrimitiveType::Cube: return cube;
    case PrimitiveType::Plane: return plane;
    case PrimitiveType::Quad: return quad;
  }
  return cube;
}

GameObject* CreatePrimitive(PrimitiveType type, GameObject* parent) {
  static const char* names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
  GameObject* go = Engine::Get().CreateObject(names[static_cast<int>(type)], parent);
  go->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMesh(type);
  go->AddComponent<MeshRenderer>();
  return go;
}

}  // namespace engine
