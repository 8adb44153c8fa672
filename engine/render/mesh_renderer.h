#pragma once
// Meshes in the world: a MeshFilter holds the mesh, a MeshRenderer draws it with a material, lit
// per pixel on the GPU (ambient + lights; smooth where the mesh has normals, flat otherwise).
// The mesh goes to the GPU once (again when it changes) and each frame a draw sends only its model
// matrix and material; copies of one mesh in one material draw as one instanced call.
// Opaque and cut-out meshes join the camera's depth-tested batches; transparent ones (main colour
// alpha < 1, or a transparent render queue) draw in the sorted queue by object, and their own
// triangles back to front where sortTriangles asks for it. Faces turned away from the camera are
// not drawn.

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
  // See-through only: sorts the mesh's own triangles far to near every frame (for a closed
  // see-through shape whose faces overlap on screen); off, the mesh draws in its own order.
  bool sortTriangles = false;

  bool CollectOpaque(FrameContext& frame) override;
  void Draw(FrameContext& frame) override;
  // The renderer calls this in the opaque pass for what CollectOpaque queued.
  void DrawOpaque(FrameContext& frame);

 private:
  gpu::MeshState StateFor(const Material& mat) const;

  MaterialPtr sharedMaterial_;
  bool ownsMaterial_ = false;
  struct TriangleDepth {
    float depth;
    int triangle;          // first index in the mesh's triangle list
    std::uint32_t corner;  // its first corner among a flat mesh's vertices
  };
  std::vector<std::uint32_t> sorted_;
  std::vector<TriangleDepth> order_;
};

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// A new object with a MeshFilter (shared primitive mesh) and a MeshRenderer (default material).
GameObject* CreatePrimitive(PrimitiveType type, GameObject* parent = nullptr);
// The shared mesh of a primitive (Cube: 1x1x1; Sphere: diameter 1; Cylinder and Capsule: 1 wide,
// 2 high; Plane: 10x10; Quad: 1x1).
const MeshPtr& PrimitiveMesh(PrimitiveType type);

}  // namespace engine
