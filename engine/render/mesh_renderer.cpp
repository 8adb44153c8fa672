/*
 * Turns a mesh and a material into draw calls for the painter and builds ready-made primitive
 * objects. Opaque and cut-out surfaces are queued by CollectOpaque and drawn later by DrawOpaque;
 * a transparent one is refused there and goes through Draw, which can sort its triangles. Both
 * paths derive the GPU state anew from the material through StateFor, so a changed material needs
 * no notice. Meshes and materials stay shared until mesh() or material() makes a private copy.
 */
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
    // The copy has a new id, so this object no longer groups with others that draw the shared
    // mesh. With no mesh set, it starts from an empty one.
    sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    ownsMesh_ = true;
  }
  return sharedMesh;
}

MeshRenderer::MeshRenderer() : sharedMaterial_(Material::Default()) {}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
  sharedMaterial_ = material ? std::move(material) : Material::Default();
  // Makes the next material() call clone the new material instead of handing out the shared one
  // for editing.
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
  // A given material is adopted without copying, so later edits through material() change that
  // very object. Null gets a clone, since the default itself is shared between renderers.
  sharedMaterial_ = material ? std::move(material) : Material::Default()->Clone();
  ownsMaterial_ = true;
}

gpu::MeshState MeshRenderer::StateFor(const Material& mat) const {
  gpu::MeshState st;
  TexturePtr tex = mat.mainTexture();
  // The state carries raw pointers and these shared pointers end with the function, so the
  // material must keep its textures until the draw has used them.
  st.texture = tex.get();
  bool matcap = mat.shader.find("Matcap") != std::string::npos || mat.shader.find("MatCap") != std::string::npos ||
                mat.HasProperty("_MatCap");
  // Unlit wins when a shader also asks for a matcap; highlights are set for lit surfaces only.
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
    // "_Glossiness" goes before "_Smoothness", with 0.5 if neither is set. Gloss 0 gives shininess
    // 2, 0.5 gives 64 and 1 gives 2048.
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
  // Without depth writes, a see-through surface cannot hide another one drawn after it. Cut-outs
  // take the other branch and are drawn as opaque.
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

bool MeshRenderer::CollectOpaque(FrameContext& frame) {
  const Material& mat = sharedMaterial_ ? *sharedMaterial_ : *Material::Default();
  if (mat.transparent()) return false;
  gpu::MeshState st = StateFor(mat);
  // The batch key: everything that would split a draw call.
  std::uint64_t key = reinterpret_cast<std::uintptr_t>(st.texture) * 1099511628211ull;
  key ^= static_cast<std::uint64_t>(st.shading) << 1 ^ static_cast<std::uint64_t>(st.cull) << 3;
  // Mixes in the float's bit pattern, so even a difference in the last bit changes the key.
  auto mix = [&key](float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    key = (key ^ bits) * 1099511628211ull;
  };
  mix(st.specular.x);
  mix(st.shininess);
  // The weights keep the channels apart: pure red, green and blue of strength 1 give 1, 3 and 7.
  mix(st.emission.x + st.emission.y * 3.0f + st.emission.z * 7.0f);
  mix(st.cutoff);
  mix(st.depthOffset);
  MeshFilter* filter = GetComponent<MeshFilter>();
  const std::uint64_t mesh = filter && filter->sharedMesh ? filter->sharedMesh->id() : 0;
  // An object without a mesh is queued too, with id 0, and DrawOpaque skips it. The main colour is
  // not in the key because it goes with each draw. The last field is the arrival number in the
  // queue.
  frame.opaque.push_back({this, mat.queue(), key, mesh, frame.view.Depth(transform().position()),
                          static_cast<int>(frame.opaque.size())});
  return true;
}

void MeshRenderer::DrawOpaque(FrameContext& frame) {
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return;
  const Material& mat = sharedMaterial_ ? *sharedMaterial_ : *Material::Default();
  frame.painter.DrawMesh(StateFor(mat), *filter->sharedMesh, transform().localToWorldMatrix(), mat.color());
}

void MeshRenderer::Draw(FrameContext& frame) {
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return;
  const Mesh& mesh = *filter->sharedMesh;
  const Material& mat = sharedMaterial_ ? *sharedMaterial_ : *Material::Default();
  const glm::mat4 m = transform().localToWorldMatrix();
  if (!sortTriangles) {
    frame.painter.DrawMesh(StateFor(mat), mesh, m, mat.color());
    return;
  }
  // Its own triangles far to near, as indices into the vertices the mesh is drawn from (a mesh
  // without normals has three corners of its own a triangle).
  const CameraView& view = frame.view;
  const std::size_t nv = mesh.vertices.size();
  // Must agree with the test in Painter::BuildMeshVertices, which chooses between shared vertices
  // and three corners a triangle; otherwise the sorted indices would name the wrong vertices.
  const bool flat = mesh.normals.size() != nv;
  order_.clear();
  std::uint32_t corner = 0;
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    auto a = static_cast<std::size_t>(mesh.triangles[t]), b = static_cast<std::size_t>(mesh.triangles[t + 1]),
         c = static_cast<std::size_t>(mesh.triangles[t + 2]);
    // The painter drops the same triangles, so `corner` advances for valid ones only: if the
    // second of three is invalid, the third starts at corner 3, not 6.
    if (a >= nv || b >= nv || c >= nv) continue;
    const glm::vec3 centre = (mesh.vertices[a] + mesh.vertices[b] + mesh.vertices[c]) / 3.0f;
    order_.push_back({view.Depth(glm::vec3(m * glm::vec4(centre, 1.0f))), static_cast<int>(t), corner});
    corner += 3;
  }
  std::sort(order_.begin(), order_.end(), [](const TriangleDepth& x, const TriangleDepth& y) {
    // Equal depths fall back to list order, so the result does not depend on how std::sort treats
    // ties.
    return x.depth != y.depth ? x.depth > y.depth : x.triangle < y.triangle;
  });
  sorted_.clear();
  for (const TriangleDepth& o : order_) {
    if (flat) {
      sorted_.insert(sorted_.end(), {o.corner, o.corner + 1, o.corner + 2});
    } else {
      auto t = static_cast<std::size_t>(o.triangle);
      sorted_.insert(sorted_.end(), {static_cast<std::uint32_t>(mesh.triangles[t]),
                                     static_cast<std::uint32_t>(mesh.triangles[t + 1]),
                                     static_cast<std::uint32_t>(mesh.triangles[t + 2])});
    }
  }
  // An empty order means the whole mesh to Painter::DrawMesh, so a mesh with no valid triangle
  // must not get that far.
  if (!sorted_.empty()) frame.painter.DrawMesh(StateFor(mat), mesh, m, mat.color(), sorted_);
}

// All six meshes are built on the first call, whichever type is asked for. Changing one in place
// changes every object that uses it; MeshFilter::mesh() gives a copy to edit.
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
  // Indexed by the enumeration's value, so the names must keep the order of PrimitiveType.
  static const char* names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
  GameObject* go = Engine::Get().CreateObject(names[static_cast<int>(type)], parent);
  go->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMesh(type);
  go->AddComponent<MeshRenderer>();
  return go;
}

}  // namespace engine
