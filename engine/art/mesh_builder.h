#pragma once
// 3D mesh builders for toys: rounded box, torus, lathe, extrusion with a bevel, tube along a
// path, capsule, cone, subdivided plane, and merging parts into one mesh. Every builder gives
// closed surfaces where the shape is closed, texture coordinates in 0..1, smooth normals that
// split where faces meet at more than a crease angle, and (optionally) ambient occlusion baked
// into the vertex colours. Triangles follow the engine's winding: cross(b - a, c - a) points out.

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/art/path.h"
#include "engine/render/color.h"
#include "engine/render/mesh.h"

namespace engine::art {

struct MeshOptions {
  float creaseAngle = 40.0f;  // degrees; faces meeting at more than this keep a hard edge
  bool bakeOcclusion = true;
  float occlusionRadius = 0.0f;    // 0: 0.15 of the mesh's size (its bounding diagonal)
  float occlusionStrength = 0.8f;  // how dark the most hidden corners get (0..1)
};

// A triangle soup being built: corners carry a position and texture coordinates; Finish welds
// equal corners, computes crease-split smooth normals and bakes the occlusion.
class MeshBuilder {
 public:
  // cross(b - a, c - a) is the outside.
  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc);
  // a, b, c, d around the quad, counter-clockwise seen from outside (two triangles).
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc, glm::vec2 ud);
  // A grid of points rows x cols (row-major) joined into quads; `flip` turns them over.
  void Grid(const std::vector<glm::vec3>& points, const std::vector<glm::vec2>& uvs, int rows, int cols, bool flip = false);
  int triangleCount() const { return static_cast<int>(corners_.size() / 3); }
  MeshPtr Finish(const std::string& name, const MeshOptions& options = {}) const;

 private:
  struct Corner {
    glm::vec3 p;
    glm::vec2 uv;
  };
  std::vector<Corner> corners_;
};

MeshPtr RoundedBox(glm::vec3 size, float radius, int segments = 4, const MeshOptions& options = {});
// In the XZ plane around Y: `major` to the middle of the tube, `minor` the tube's radius.
MeshPtr Torus(float major, float minor, int rings = 32, int sides = 16, const MeshOptions& options = {});
// A profile of (radius, height) points from bottom to top turned around Y. Points with radius 0
// close the surface at the axis (a vase: the outside up, over the lip, and down the inside).
MeshPtr Lathe(const std::vector<glm::vec2>& profile, int segments = 32, const MeshOptions& options = {});
// The filled path (even-odd: inner contours are holes) in XY, `depth` along Z (centred), with a
// rounded bevel of `bevel` on both faces. Path units become mesh units times `scale`.
MeshPtr Extrude(const Path& path, float depth, float bevel = 0.0f, int bevelSegments = 3, float scale = 1.0f,
                const MeshOptions& options = {});
// A tube of `radius` along the points (a rope, a cable), capped at the ends unless `loop`.
MeshPtr Tube(const std::vector<glm::vec3>& points, float radius, int sides = 12, bool loop = false,
             const MeshOptions& options = {});
// Along Y: `height` end to end, hemispheres included.
MeshPtr Capsule(float radius, float height, int segments = 24, int capRings = 8, const MeshOptions& options = {});
// Base in the XZ plane at y = 0, tip at y = height; topRadius > 0 makes a frustum.
MeshPtr Cone(float radius, float height, int segments = 32, float topRadius = 0.0f, const MeshOptions& options = {});
// In the XZ plane facing +Y, nx x nz squares.
MeshPtr SubdividedPlane(glm::vec2 size, int nx, int nz, const MeshOptions& options = {});

struct MeshPart {
  MeshPtr mesh;
  glm::mat4 transform{1.0f};
  Color color = Color::White();  // multiplies the part's vertex colours
};
// The parts in one mesh (normals turned with the transforms); occlusion baked anew over the whole
// when options.bakeOcclusion (parts shade each other where they touch).
MeshPtr Merge(const std::vector<MeshPart>& parts, const MeshOptions& options = {});

// Occlusion of every vertex by the surface around it (disc approximation), multiplied into the
// mesh's vertex colours (made white first when missing).
void BakeAmbientOcclusion(Mesh& mesh, float radius, float strength);

// Checks used by tests and tools: edges used by one triangle only, after welding equal positions
// (0 for a closed surface); signed volume (positive when the triangles face out).
int OpenEdgeCount(const Mesh& mesh);
float SignedVolume(const Mesh& mesh);

}  // namespace engine::art
