#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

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

void MeshRenderer::Shade(FrameContext& frame, std::vector<ShadedTriangle>& out) const {
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return;
  const Mesh& mesh = *filter->sharedMesh;
  const Material& mat = sharedMaterial_ ? *sharedMaterial_ : *Material::Default();
  const CameraView& view = frame.view;
  const glm::mat4 m = transform().localToWorldMatrix();
  const std::size_t nv = mesh.vertices.size();
  world_.resize(nv);
  screen_.resize(nv);
  for (std::size_t i = 0; i < nv; ++i) {
    world_[i] = glm::vec3(m * glm::vec4(mesh.vertices[i], 1.0f));
    screen_[i] = view.WorldToScreen(world_[i]);
  }
  const Color base = mat.color();
  const TexturePtr texture = mat.mainTexture();
  const bool lit = !mat.unlit();
  const bool hasColors = mesh.colors.size() == nv;
  const bool hasUv = mesh.uv.size() == nv;
  const Color ambient = frame.renderer.ambientLight;
  const auto& lights = frame.renderer.lights();
  const Rect& pr = view.pixelRect;
  // A mirrored transform turns the winding over.
  glm::vec3 sx(m[0]), sy(m[1]), sz(m[2]);
  const bool mirrored = glm::dot(glm::cross(sx, sy), sz) < 0.0f;

  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    auto ia = static_cast<std::size_t>(mesh.triangles[t]), ib = static_cast<std::size_t>(mesh.triangles[t + 1]),
         ic = static_cast<std::size_t>(mesh.triangles[t + 2]);
    if (ia >= nv || ib >= nv || ic >= nv) continue;
    const glm::vec3 &a = world_[ia], &b = world_[ib], &c = world_[ic];
    const glm::vec3 &sa = screen_[ia], &sb = screen_[ib], &sc = screen_[ic];
    if (sa.z < view.nearClip || sb.z < view.nearClip || sc.z < view.nearClip) continue;
    if (sa.z > view.farClip && sb.z > view.farClip && sc.z > view.farClip) continue;
    float minX = std::min({sa.x, sb.x, sc.x}), maxX = std::max({sa.x, sb.x, sc.x});
    float minY = std::min({sa.y, sb.y, sc.y}), maxY = std::max({sa.y, sb.y, sc.y});
    if (maxX < pr.x || minX > pr.xMax() || maxY < pr.y || minY > pr.yMax()) continue;
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len <= 0.0f) continue;
    n /= len;
    if (mirrored) n = -n;
    glm::vec3 centre = (a + b + c) / 3.0f;
    if (backfaceCulling) {
      glm::vec3 toFace = view.orthographic ? view.forward : centre - view.position;
      if (glm::dot(n, toFace) >= 0.0f) continue;
    }
    Color shade = Color::White();
    if (lit) {
      shade = ambient;
      for (const Light* l : lights) {
        if (!l->isActiveAndEnabled()) continue;
        float k = 0.0f;
        if (l->type == LightType::Directional) {
          glm::vec3 dir = -l->transform().forward();
          k = std::max(0.0f, glm::dot(n, dir));
        } else {
          glm::vec3 d = l->transform().position() - centre;
          float dist = glm::length(d);
          if (dist >= l->range || dist <= 0.0f) continue;
          float fall = 1.0f - dist / l->range;
          k = std::max(0.0f, glm::dot(n, d / dist)) * fall * fall;
        }
        k *= l->intensity;
        shade.r += l->color.r * k;
        shade.g += l->color.g * k;
        shade.b += l->color.b * k;
      }
    }
    Color face(base.r * shade.r, base.g * shade.g, base.b * shade.b, base.a);
    ShadedTriangle tri;
    const std::size_t idx[3] = {ia, ib, ic};
    for (int k = 0; k < 3; ++k) {
      std::size_t i = idx[k];
      Color col = hasColors ? face * mesh.colors[i] : face;
      tri.v[k].position = glm::vec2(screen_[i]);
      tri.v[k].color = col;
      tri.v[k].uv = hasUv ? mesh.uv[i] : glm::vec2(0.0f);
    }
    // Mirrored or not, SDL fills either winding.
    tri.depth = (sa.z + sb.z + sc.z) / 3.0f;
    tri.texture = texture.get();
    out.push_back(tri);
  }
}

bool MeshRenderer::CollectOpaque(FrameContext& frame) {
  const Material& mat = sharedMaterial_ ? *sharedMaterial_ : *Material::Default();
  if (mat.transparent()) return false;
  Shade(frame, frame.opaque);
  return true;
}

void MeshRenderer::Draw(FrameContext& frame) {
  transparent_.clear();
  Shade(frame, transparent_);
  if (transparent_.empty()) return;
  order_.resize(transparent_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
  std::sort(order_.begin(), order_.end(), [this](int a, int b) {
    float da = transparent_[static_cast<std::size_t>(a)].depth, db = transparent_[static_cast<std::size_t>(b)].depth;
    return da != db ? da > db : a < b;
  });
  verts_.clear();
  for (int i : order_) verts_.insert(verts_.end(), transparent_[static_cast<std::size_t>(i)].v, transparent_[static_cast<std::size_t>(i)].v + 3);
  frame.painter.DrawGeometry(verts_, {}, transparent_.front().texture);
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
