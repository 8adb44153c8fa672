#pragma once
// The low-level painter over an SDL renderer, shared by the world renderer and the interface.
//
// Coordinates are pixels of the logical game screen (Screen::width() x Screen::height(), normally
// 1080x1920) with the origin at the bottom-left and y up; the painter flips to SDL's y-down
// internally. Texture coordinates have v up too. A transform (2D affine, applied to every vertex)
// and an alpha multiplier can be pushed; clipping rectangles are in screen pixels.
//
// A painter without a renderer (runs that draw nothing, tests) accepts every call and draws
// nothing; measuring text still works.
//
// Shapes are drawn as triangles with a one-pixel feathered edge (anti-aliased at any size);
// gradients are exact for any number of stops (a gradient strip texture is sampled per pixel).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/render/color.h"
#include "engine/render/font.h"
#include "engine/render/rect.h"
#include "engine/render/shape.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

struct SDL_Renderer;

namespace engine {

struct PaintVertex {
  glm::vec2 position{0.0f};  // screen pixels (before the painter's transform)
  Color color = Color::White();
  glm::vec2 uv{0.0f};        // texture coordinates, v up
};

struct LinePoint {
  glm::vec2 position{0.0f};
  float width = 1.0f;
  Color color = Color::White();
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
  // generation: see Texture::Native. screenWidth/Height: the logical screen being drawn.
  Painter(SDL_Renderer* renderer, std::uint64_t generation, int screenWidth, int screenHeight);

  bool canDraw() const { return renderer_ != nullptr; }
  SDL_Renderer* renderer() const { return renderer_; }
  std::uint64_t generation() const { return generation_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  // Starts a frame: clears the stacks (a fresh transform, alpha and clip).
  void BeginFrame(int screenWidth, int screenHeight);
  // Ends a frame: text textures unused for a while are let go.
  void EndFrame();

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
  // The white texture of one line of text at a pixel size (cached; null without a renderer).
  const Texture* TextLineTexture(std::string_view text, const Font& font, float size);

  // Triangles drawn since BeginFrame (for benchmarks).
  long trianglesDrawn() const { return triangles_; }

 private:
  void Submit(const Texture* texture);
  // Fills path_ (screen pixels) with style; bounds place the gradient.
  void FillPath(const Style& style, const Rect& bounds, bool convex);
  void PushVertex(glm::vec2 device, Color color, glm::vec2 uv);
  void Quad(const Texture& texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], Color tint);
  bool CopyRect(const Texture& texture, const glm::vec2 device[4], const glm::vec2 uvs[4], Color tint);
  void ApplyClip();
  bool Skip() const { return !renderer_ || clippedOut_; }
  glm::vec2 ToDevice(glm::vec2 p) const;
  float DeviceScale() const;
  const Texture* GradientTexture(const Style& style);

  SDL_Renderer* renderer_ = nullptr;
  std::uint64_t generation_ = 0;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  std::vector<glm::mat3> transforms_{glm::mat3(1.0f)};
  std::vector<float> alphas_{1.0f};
  std::vector<Rect> clips_;  // device-space (y down) rectangles
  bool clippedOut_ = false;
  long triangles_ = 0;
  // scratch, reused every call
  std::vector<glm::vec2> path_;
  std::vector<glm::vec2> devicePath_;
  std::vector<glm::vec2> normals_;
  std::vector<int> polyIndices_;
  struct DeviceVertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
  };
  std::vector<DeviceVertex> verts_;
  std::vector<int> indices_;
  std::vector<DeviceVertex> flat_;
};

}  // namespace engine
