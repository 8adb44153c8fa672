#pragma once
// Triangle meshes: positions, triangles (index triples, clockwise seen from the front, as the
// left-handed frame has it), normals, colours and texture coordinates; and the primitives.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/color.h"

namespace engine {

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

class Mesh {
 public:
  std::string name;
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  std::vector<glm::vec3> normals;  // optional; shading uses face normals
  std::vector<Color> colors;       // optional, per vertex
  std::vector<glm::vec2> uv;       // optional, per vertex

  Mesh() = default;
  // A copy is another mesh: it gets its own identity (and its own copy on the GPU).
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  void Clear();
  // Per-vertex normals from the faces around each vertex.
  void RecalculateNormals();
  int vertexCount() const { return static_cast<int>(vertices.size()); }

  // The mesh is uploaded to the GPU once and drawn from there; after changing its vertices,
  // normals, colours, texture coordinates or triangles in place, call this so the next draw
  // uploads it again (a change of any count is noticed without it).
  void MarkChanged() { ++version_; }
  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }
  // Smallest box around the vertices.
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;

  // ---- primitives, centred on the origin
  static MeshPtr Box(glm::vec3 size = {1, 1, 1});
  static MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Along Y.
  static MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 6);
  // In the XY plane, facing -Z (towards a camera looking along +Z).
  static MeshPtr Quad(glm::vec2 size = {1, 1});
  // In the XZ plane, facing +Y; `subdivisions` squares along each side.
  static MeshPtr Plane(glm::vec2 size = {10, 10}, int subdivisions = 10);

 private:
  static std::uint64_t NextId();
  std::uint64_t id_ = NextId();
  std::uint64_t version_ = 0;
};

}  // namespace engine
