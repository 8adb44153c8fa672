#pragma once
// Meshes in the world: a MeshFilter holds the mesh, a MeshRenderer draws it with a material,
// flat-shaded per triangle (ambient + lights). Opaque meshes join the camera's far-to-near
// triangle list; transparent ones (main colour alpha < 1) draw in the sorted queue, their own
// triangles back to front. Faces turned away from the camera are not drawn.

#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshFilter : public Component {
 public:
  MeshPtr sharedMesh;
  // This object's own copy of the mesh (made on first use), so changes stay here.
  MeshPtr mesh();

 private:
  bool ownsMesh_ = false;
};

class MeshRenderer : public RenderComponent {
 public:
  MeshRenderer();

  const MaterialPtr& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(MaterialPtr material);
  // This renderer's own copy of the material (made on first use; later shared-material swaps
  // replace it), so changing it leaves other renderers alone.
  MaterialPtr material();
  // Swaps the material (this renderer's own from now on).
  void SetMaterial(MaterialPtr material);
  // Not drawing faces turned away; off for open meshes seen from both sides.
  bool backfaceCulling = true;

  bool CollectOpaque(FrameContext& frame) override;
  void Draw(FrameContext& frame) override;

 private:
  // Shades and projects the mesh's visible triangles into out (screen space).
  void Shade(FrameContext& frame, std::vector<ShadedTriangle>& out) const;

  MaterialPtr sharedMaterial_;
  bool ownsMaterial_ = false;
  mutable std::vector<glm::vec3> world_;
  mutable std::vector<glm::vec3> screen_;
  std::vector<ShadedTriangle> transparent_;
  std::vector<int> order_;
  std::vector<PaintVertex> verts_;
};

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// A new object with a MeshFilter (shared primitive mesh) and a MeshRenderer (default material).
GameObject* CreatePrimitive(PrimitiveType type, GameObject* parent = nullptr);
// The shared mesh of a primitive (Cube: 1x1x1; Sphere: diameter 1; Cylinder and Capsule: 1 wide,
// 2 high; Plane: 10x10; Quad: 1x1).
const MeshPtr& PrimitiveMesh(PrimitiveType type);

}  // namespace engine
