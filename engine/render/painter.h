#pragma once
// The low-level painter over the GPU device, shared by the world renderer and the interface.
//
// Coordinates are pixels of the logical game screen (Screen::width() x Screen::height(), normally
// 1080x1920) with the origin at the bottom-left and y up; the painter flips to SDL's y-down
// internally. Texture coordinates have v up too. A transform (2D affine, applied to every vertex)
// and an alpha multiplier can be pushed; clipping rectangles are in screen pixels.
//
// A painter without a device (runs that draw nothing, tests) accepts every call and draws
// nothing; measuring text still works.
//
// Shapes are drawn as triangles with a one-pixel feathered edge (anti-aliased at any size);
// gradients are exact for any number of stops (a gradient strip texture is sampled per pixel).
// Calls in a row that share texture, blending and clip go out as one draw call.
//
// World drawing: between BeginWorld and EndWorld (the renderer does this per camera) vertices
// carry their view depth (PaintVertex::depth, LinePoint::depth, the z of the 3D DrawTextureQuad),
// tested against the depth buffer the camera's opaque meshes wrote; calls without one use
// SetWorldDepth's.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/color.h"
#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/gpu.h"
#include "engine/render/rect.h"
#include "engine/render/shape.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {

class Mesh;

struct PaintVertex {
  glm::vec2 position{0.0f};  // screen pixels (before the painter's transform)
  Color color = Color::White();
  glm::vec2 uv{0.0f};        // texture coordinates, v up
  float depth = 0.0f;        // world drawing: distance in front of the camera (0: the painter's)
};

struct LinePoint {
  glm::vec2 position{0.0f};
  float width = 1.0f;
  Color color = Color::White();
  float depth = 0.0f;  // as PaintVertex::depth
};


struct TextureDraw {
  Rect source;                  // texture pixels from the bottom-left; empty: the whole texture
  float rotation = 0.0f;        // degrees counter-clockwise about the pivot
  glm::vec2 pivot{0.5f, 0.5f};  // fraction of the destination rectangle
  bool flipX = false;
  bool flipY = false;
  Color tint = Color::White();
};

class Painter {
 public:
  // A painter that draws nothing.
  Painter() = default;
  // screenWidth/Height: the logical screen being drawn.
  Painter(gpu::Device* device, int screenWidth, int screenHeight);

  bool canDraw() const { return device_ != nullptr; }
  gpu::Device* device() const { return device_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  // Starts a frame: clears the stacks (a fresh transform, alpha and clip). again: the frame that
  // just ended is drawn once more (for a reader), and the text caches' clock stays where it was.
  void BeginFrame(int screenWidth, int screenHeight, bool again = false);
  // Ends a frame: the last batch goes out; text textures unused for a while are let go.
  void EndFrame();
  // Sends what is batched (before reading pixels).
  void Flush();

  // ---- state
  void PushTransform(const glm::mat3& m);  // applied after (inside) the current one
  void PopTransform();
  const glm::mat3& transform() const { return transforms_.back(); }
  void PushAlpha(float alpha);  // multiplies every colour's alpha
  void PopAlpha();
  float alpha() const { return alphas_.back(); }
  // Draws only inside rect (its bounding box after the transform), within any outer clip.
  void PushClip(const Rect& rect);
  void PopClip();
  void PushBlend(BlendMode mode);
  void PopBlend();

  // ---- world drawing (see the top)
  void BeginWorld(const gpu::CameraData& camera);
  void EndWorld();
  bool inWorld() const { return world_; }
  void SetWorldDepth(float depth) { worldDepth_ = depth; }
  // A mesh placed by model, its vertex colours times color (the camera's opaque and transparent
  // meshes). The mesh goes to the GPU at its first draw and again only when it changed; draws in
  // a row of one mesh in one state become one instanced call. order: this draw's own triangle
  // order as indices into BuildMeshVertices' vertices (empty: the mesh's).
  void DrawMesh(const gpu::MeshState& state, const Mesh& mesh, const glm::mat4& model, Color color,
                std::span<const std::uint32_t> order = {});
  // The vertices and triangles a mesh is drawn from (flat faces get their own corners).
  static void BuildMeshVertices(const Mesh& mesh, std::vector<gpu::MeshVertex>& vertices,
                                std::vector<std::uint32_t>& indices);
  // Clears the depth buffer inside a screen rectangle.
  void ClearDepth(const Rect& rect);

  // ---- render textures: draws go into the texture until the matching pop
  bool PushRenderTarget(const Texture& target);
  void PopRenderTarget();

  // Fills the whole screen (ignores transform and clip).
  void Clear(Color color);
  // Replaces the pixels of a screen rectangle with color (no blending; ignores the transform).
  void ClearRect(const Rect& rect, Color color);

  // ---- shapes (bounds in screen pixels, before the transform)
  void FillRect(const Rect& rect, const Style& style);
  void FillRoundedRect(const Rect& rect, float radius, const Style& style);
  void FillCircle(glm::vec2 center, float radius, const Style& style);
  void FillEllipse(const Rect& bounds, const Style& style);
  // points in screen pixels, a simple polygon of either winding.
  void FillPolygon(std::span<const glm::vec2> points, const Style& style);
  // innerRatio: inner radius as a fraction of radius; rotation in degrees (0: a point up).
  void FillStar(glm::vec2 center, float radius, int points, float innerRatio, const Style& style,
                float rotation = 0.0f);
  void FillHeart(const Rect& bounds, const Style& style);
  void FillCapsule(const Rect& bounds, const Style& style);
  // Any shape description, stretched to bounds (shape.size is ignored; its style is used).
  void FillShape(const Shape& shape, const Rect& bounds);

  // ---- textures and sprites
  void DrawTexture(const Texture& texture, const Rect& dest, const TextureDraw& how = {});
  // corners: bottom-left, bottom-right, top-right, top-left in screen pixels; uv: 0..1, v up.
  void DrawTextureQuad(const Texture& texture, const glm::vec2 corners[4], const Rect& uv,
                       Color tint = Color::White());
  // World drawing: x, y screen pixels, z the view depth of each corner (perspective-correct).
  void DrawTextureQuad(const Texture& texture, const glm::vec3 corners[4], const Rect& uv,
                       Color tint = Color::White());
  void DrawSprite(const Sprite& sprite, const Rect& dest, Color tint = Color::White(), bool flipX = false,
                  bool flipY = false);
  // 9-slice: the border keeps its size (times borderScale), the middle stretches.
  void DrawSliced(const Sprite& sprite, const Rect& dest, Color tint = Color::White(), bool fillCenter = true,
                  float borderScale = 1.0f);
  // Repeats the sprite (or texture) every tileSize pixels from the bottom-left of dest; partial
  // tiles at the top and right are cut.
  void DrawTiled(const Sprite& sprite, const Rect& dest, glm::vec2 tileSize, Color tint = Color::White());
  void DrawTiled(const Texture& texture, const Rect& dest, glm::vec2 tileSize, Color tint = Color::White());

  // ---- triangles (indices: triples into vertices; empty: vertices are triples)
  void DrawGeometry(std::span<const PaintVertex> vertices, std::span<const int> indices,
                    const Texture* texture = nullptr);

  // ---- lines (thick, anti-aliased; miter joins, butt ends)
  void DrawLine(glm::vec2 from, glm::vec2 to, float width, Color color);
  void DrawPolyline(std::span<const glm::vec2> points, float width, Color color, bool closed = false);
  void DrawPolyline(std::span<const LinePoint> points, bool closed = false);

  // ---- text (rect in screen pixels; returns the size used, which best fit may change)
  float DrawText(std::string_view text, const Font& font, const Rect& rect, Color color,
                 const TextOptions& options = {});
  float DrawText(std::string_view text, const Font& font, float size, Color color, const Rect& rect,
                 TextAnchor alignment = TextAnchor::MiddleCenter, bool wrap = true, float bestFitMin = 0.0f,
                 float bestFitMax = 0.0f);
  // A laid-out block; layout.top etc. are measured from rect's bottom.
  void DrawTextLayout(const TextLayout& layout, const Font& font, const Rect& rect, Color color);
  // Works without a renderer.
  static glm::vec2 MeasureText(std::string_view text, const Font& font, float size, float maxWidth = 0.0f) {
    return engine::MeasureText(text, font, size, maxWidth);
  }
  // The white texture of one line of text at a pixel size (cached; null without a device).
  const Texture* TextLineTexture(std::string_view text, const Font& font, float size);
  // The same line as glyphs in the shared atlas (null without a device): its box is the size of
  // TextLineTexture's image, and each glyph's part of it.
  const GlyphAtlas::Line* TextLineGlyphs(std::string_view text, const Font& font, float size);
  static const Texture* GlyphPage(int page) { return GlyphAtlas::Shared().page(page); }
  // Draws a line of text glyph by glyph where its whole-line image would be drawn with corners
  // (bottom-left, bottom-right, top-right, top-left); text of one atlas page batches together.
  void DrawTextLine(const GlyphAtlas::Line& line, const glm::vec2 corners[4], Color color);

  // Triangles drawn since BeginFrame (for benchmarks).
  long trianglesDrawn() const { return triangles_; }
  // Draw calls sent since BeginFrame.
  long drawCalls() const;

 private:
  void Submit(const Texture* texture);
  // Fills path_ (screen pixels) with style; bounds place the gradient.
  void FillPath(const Style& style, const Rect& bounds, bool convex);
  void PushVertex(glm::vec2 device, Color color, glm::vec2 uv, float depth = 0.0f);
  void Quad(const Texture& texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], Color tint);
  void ApplyClip();
  // Cuts the batched triangles to the scissor rectangle (screen drawing only).
  void ClipToScissor();
  bool Skip() const { return !device_ || clippedOut_; }
  glm::vec2 ToDevice(glm::vec2 p) const;
  float DeviceScale() const;
  const Texture* GradientTexture(const Style& style);
  static std::uint64_t MeshStamp(const Mesh& mesh);

  gpu::Device* device_ = nullptr;
  bool again_ = false;  // this frame is the last one drawn once more
  static void StepTextFrameBack();  // the text caches' frame count, one back
  // The uv part of texture repeated over dest in tiles of tileSize, the last ones cut.
  void Tiles(const Texture& texture, const Rect& uv, const Rect& dest, glm::vec2 tileSize, Color tint);
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  std::vector<glm::mat3> transforms_{glm::mat3(1.0f)};
  std::vector<float> alphas_{1.0f};
  std::vector<Rect> clips_;  // device-space (y down) rectangles
  std::vector<BlendMode> blends_{BlendMode::Alpha};
  bool clippedOut_ = false;
  bool scissorOn_ = false;  // the current clip, in device pixels, applied by Submit when needed
  int scissor_[4] = {0, 0, 0, 0};
  bool world_ = false;
  float worldDepth_ = 1.0f;
  bool opaqueHint_ = false;   // the next Submit may skip blending when every pixel is opaque
  bool nearestHint_ = false;  // the next Submit shows a texture at its size on whole pixels
  struct SavedTarget {
    int width, height;
    std::vector<Rect> clips;
    bool world;
  };
  std::vector<SavedTarget> savedTargets_;
  long triangles_ = 0;
  // scratch, reused every call
  std::vector<glm::vec2> path_;
  std::vector<glm::vec2> devicePath_;
  std::vector<glm::vec2> normals_;
  std::vector<int> polyIndices_;
  std::vector<gpu::ScreenVertex> verts_;
  std::vector<int> indices_;
  std::vector<gpu::ScreenVertex> clipVerts_;
  std::vector<int> clipIndices_;
  std::vector<gpu::MeshVertex> meshVerts_;
  std::vector<std::uint32_t> meshIndices_;
};

}  // namespace engine
