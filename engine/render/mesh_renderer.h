#pragma once
// Meshes in the world: a MeshFilter holds the mesh, a MeshRenderer draws it with a material, lit
// per pixel on the GPU (ambient + lights; smooth where the mesh has normals, flat otherwise).
// Opaque and cut-out meshes join the camera's depth-tested batches; transparent ones (main colour
// alpha < 1, or a transparent render queue) draw in the sorted queue, their own triangles back to
// front. Faces turned away from the camera are not drawn.

#include <string>

#include "engine/render/gpu.h"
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
  // The renderer calls this in the opaque pass for what CollectOpaque queued.
  void DrawOpaque(FrameContext& frame);

 private:
  // The mesh in world space into verts_ / indices_; false when there is nothing to draw.
  bool BuildWorld();
  gpu::MeshState StateFor(const Material& mat) const;

  MaterialPtr sharedMaterial_;
  bool ownsMaterial_ = false;
  std::vector<gpu::MeshVertex> verts_;
  std::vector<std::uint32_t> indices_;
  std::vector<std::uint32_t> sorted_;
  std::vector<std::pair<float, int>> order_;
};

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// A new object with a MeshFilter (shared primitive mesh) and a MeshRenderer (default material).
GameObject* CreatePrimitive(PrimitiveType type, GameObject* parent = nullptr);
// The shared mesh of a primitive (Cube: 1x1x1; Sphere: diameter 1; Cylinder and Capsule: 1 wide,
// 2 high; Plane: 10x10; Quad: 1x1).
const MeshPtr& PrimitiveMesh(PrimitiveType type);

}  // namespace engine
