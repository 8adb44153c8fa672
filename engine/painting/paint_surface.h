#pragma once
// Painting into textures. A surface keeps its pixels on the CPU (same layout as engine::Texture:
// rows top first, texel (x, y) counted from the bottom-left) together with the base image that
// Clear() brings back, and hands the changed rectangle to its texture once per Flush().
//
//   engine::PaintTool brush;                 // colour, radius, hardness, enabled
//   auto nail = std::make_shared<engine::PaintableMesh>(nailMesh, nailTexture);
//   nail->model = nailTransform;
//   nail->PaintSphere(brushTip, brush);       // texels within the brush's sphere
//   nail->Flush();                            // once a frame: the texture sees the change
//
// 2D surfaces (PaintableSprite) take world points on a rectangle; 3D surfaces (PaintableMesh)
// take spheres or rays in world space and paint through the mesh's texture coordinates.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/color.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

enum class PaintMode {
  Paint,  // blends the tool's colour in
  Erase,  // blends back towards the surface's revealed image (wiping dirt off)
};

struct PaintTool {
  Color color = Color(1, 0, 0, 1);
  // World units for 2D and 3D surfaces alike.
  float radius = 0.1f;
  // 1: full strength up to the rim; 0: strength falls smoothly from the centre to the rim.
  float hardness = 0.8f;
  bool enabled = true;
  PaintMode mode = PaintMode::Paint;
  // Where the tool is (PaintManager::Step paints there); 2D surfaces read x and y.
  glm::vec3 position{0.0f};

  // Strength 0..1 at distance d from the centre.
  float StrengthAt(float d) const;
};

class PaintSurface {
 public:
  // A surface of its own (no texture), every texel `base`.
  PaintSurface(int width, int height, Color base);
  // Paints into `texture`; its pixels now are the base image.
  explicit PaintSurface(TexturePtr texture);
  virtual ~PaintSurface() = default;

  int width() const { return width_; }
  int height() const { return height_; }
  const TexturePtr& texture() const { return texture_; }
  Color GetPixel(int x, int y) const;
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // What Erase reveals (default: transparent). Same size as the surface, or ignored.
  void SetRevealed(std::vector<std::uint8_t> rgba);
  void SetRevealedColor(Color c);

  // Stamps a disc in texel space (centre and radius in texels, y up).
  void StampTexels(glm::vec2 centre, float radiusTexels, const PaintTool& tool);

  // Share of texels that differ from the base image (by more than `tolerance` in any channel
  // 0..255): 0 when untouched, 1 when everything is painted (or, for dirt, wiped).
  float CoveredFraction(int tolerance = 8) const;
  float CleanFraction(int tolerance = 8) const { return 1.0f - CoveredFraction(tolerance); }

  // Back to the base image.
  void Clear();
  bool dirty() const { return dirtyMaxX_ >= dirtyMinX_; }
  // Copies the changed rows into the texture and marks it for upload; nothing when unchanged.
  // Returns whether anything was handed over.
  bool Flush();
  int uploads() const { return uploads_; }

 protected:
  // Blends texel (x, y) towards the tool with strength s (0..1).
  void BlendTexel(int x, int y, float s, const PaintTool& tool);
  void MarkDirty(int x, int y);

 private:
  int width_;
  int height_;
  TexturePtr texture_;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> base_;
  std::vector<std::uint8_t> revealed_;
  int dirtyMinX_ = 1 << 30, dirtyMinY_ = 1 << 30, dirtyMaxX_ = -1, dirtyMaxY_ = -1;
  int uploads_ = 0;
};

// A flat picture in the XY plane: `centre` and `size` in world units, no rotation.
class PaintableSprite : public PaintSurface {
 public:
  using PaintSurface::PaintSurface;
  glm::vec2 centre{0.0f};
  glm::vec2 size{1.0f};

  // Whether the tool's disc at `worldPoint` overlaps the rectangle; paints it if so.
  bool PaintAt(glm::vec2 worldPoint, const PaintTool& tool);
  // World point -> texel coordinates.
  glm::vec2 WorldToTexel(glm::vec2 worldPoint) const;
};

// Where a ray met a mesh.
struct MeshHit {
  int triangle = -1;
  glm::vec3 point{0.0f};        // world
  glm::vec3 barycentric{0.0f};  // weights of the triangle's three corners
  glm::vec2 uv{0.0f};
  float distance = 0.0f;
};

// A mesh painted through its texture coordinates. The texel positions on the mesh are found once
// (each triangle rasterised in texture space); a sphere then paints the texels it contains.
class PaintableMesh : public PaintSurface {
 public:
  PaintableMesh(MeshPtr mesh, TexturePtr texture);
  PaintableMesh(MeshPtr mesh, int width, int height, Color base);
  // Object to world.
  glm::mat4 model{1.0f};

  const MeshPtr& mesh() const { return mesh_; }
  // Texels that lie on the mesh (the rest of the texture is never painted).
  int texelsOnMesh() const { return static_cast<int>(texels_.size()); }

  // The nearest hit of the ray (world origin and direction, any length) within maxDistance.
  std::optional<MeshHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = 1e9f) const;
  // Paints every texel whose world position lies inside the tool's sphere around `centre`.
  // Returns the number of texels touched.
  int PaintSphere(glm::vec3 centre, const PaintTool& tool);
  // A sphere brush where the ray meets the mesh; the hit when there was one.
  std::optional<MeshHit> PaintRay(glm::vec3 origin, glm::vec3 direction, const PaintTool& tool,
                                  float maxDistance = 1e9f);

 private:
  struct TexelPoint {
    int x, y;
    glm::vec3 position;  // object space
  };
  void Bake();
  MeshPtr mesh_;
  std::vector<TexelPoint> texels_;
  glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
};

}  // namespace engine
