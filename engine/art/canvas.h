#pragma once
// A CPU canvas that paints art into a Texture: paths filled and stroked with solid colours,
// gradients or patterns, layers composited with blend modes, clipping to a path, the layer
// effects of toy art (drop and inner shadow, outer glow, bevel and emboss, gloss) and text with
// an outline and a shadow. Pixels are premultiplied floats, row 0 at the bottom (y up).
//
// Painting is slow next to drawing: paint once (see paint_cache.h) and draw the texture.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/art/mask.h"
#include "engine/art/path.h"
#include "engine/render/color.h"
#include "engine/render/curves.h"
#include "engine/render/font.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine::art {

enum class BlendMode { Normal, Multiply, Screen, Add, Overlay };

// What a fill puts down at each pixel (straight alpha).
struct Paint {
  enum class Kind { Solid, Linear, Radial, Pattern };
  Kind kind = Kind::Solid;
  Color color = Color::White();
  Gradient gradient;
  glm::vec2 from{0.0f};  // linear: t = 0 here ... 
  glm::vec2 to{0.0f};    // ... t = 1 here; radial: from is the centre
  float radius = 1.0f;   // radial: t = 1 at this distance
  std::function<Color(glm::vec2)> pattern;  // any colour field over canvas pixels
  BlendMode blend = BlendMode::Normal;
  float opacity = 1.0f;

  Paint() = default;
  Paint(Color c) : color(c) {}  // NOLINT: a plain colour is a paint
  static Paint Solid(Color c) { return Paint(c); }
  static Paint Linear(const Gradient& g, glm::vec2 from, glm::vec2 to);
  static Paint Radial(const Gradient& g, glm::vec2 center, float radius);
  static Paint Pattern(std::function<Color(glm::vec2)> fn);
  Paint& With(BlendMode mode) {
    blend = mode;
    return *this;
  }
  Paint& WithOpacity(float o) {
    opacity = o;
    return *this;
  }
  Color At(glm::vec2 p) const;
};

struct ShadowStyle {
  glm::vec2 offset{0.0f, -6.0f};  // pixels (y up: negative is below)
  float blur = 6.0f;              // Gaussian sigma in pixels
  float spread = 0.0f;            // grows (or shrinks) the shape first
  Color color = Color(0, 0, 0, 0.35f);
};

struct GlowStyle {
  float radius = 12.0f;  // blur sigma
  float spread = 2.0f;
  Color color = Color(1, 1, 1, 0.8f);
  BlendMode blend = BlendMode::Screen;
};

struct BevelStyle {
  float size = 10.0f;         // how far in from the edge the slope reaches (pixels)
  float depth = 1.0f;         // steepness
  float lightAngle = 120.0f;  // degrees: where the light comes from (90: above)
  float lightAltitude = 35.0f;
  Color highlight = Color(1, 1, 1, 0.75f);
  Color shadow = Color(0, 0, 0, 0.45f);
  bool emboss = false;        // the slope also rises outside the shape
};

struct GlossStyle {
  float opacity = 0.55f;
  float height = 0.48f;  // fraction of the shape's height the highlight covers from its top
  float inset = 0.07f;   // fraction of the shape's width kept clear at the sides
  Color color = Color::White();
};

// A filled path with its effects, painted in this order: outer glow, drop shadow, fill, inner
// shadow, bevel, gloss, stroke.
struct ShapeStyle {
  Paint fill;
  FillRule rule = FillRule::NonZero;
  std::optional<GlowStyle> outerGlow;
  std::optional<ShadowStyle> dropShadow;
  std::optional<ShadowStyle> innerShadow;
  std::optional<BevelStyle> bevel;
  std::optional<GlossStyle> gloss;
  std::optional<StrokeStyle> stroke;
  Paint strokePaint = Paint(Color::Black());
};

struct TextStyle {
  Paint fill = Paint(Color::White());
  Color outline = Color::Clear();
  float outlineWidth = 0.0f;  // pixels around the glyphs
  std::optional<ShadowStyle> shadow;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float lineSpacing = 1.0f;
};

// The blend of one channel: base b under source s (both straight, 0..1).
float BlendChannel(BlendMode mode, float b, float s);

class Canvas {
 public:
  Canvas(int width, int height, Color background = Color::Clear());

  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)}; }
  // Curves are cut this fine (pixels).
  float tolerance = 0.05f;

  // ---- coverage of a path on this canvas
  Mask Coverage(const Path& path, FillRule rule = FillRule::NonZero) const;
  Mask StrokeCoverage(const Path& path, const StrokeStyle& stroke) const;

  // ---- painting (through the clip, into the top layer)
  void Clear(Color c = Color::Clear());
  void Fill(const Path& path, const Paint& paint, FillRule rule = FillRule::NonZero);
  void Stroke(const Path& path, const StrokeStyle& stroke, const Paint& paint);
  void FillMask(const Mask& coverage, const Paint& paint);
  void DrawShape(const Path& path, const ShapeStyle& style);
  // A texture stretched over dest (bilinear), as if it were a paint through dest's rectangle.
  void DrawTexture(const Texture& texture, const Rect& dest, float opacity = 1.0f, BlendMode mode = BlendMode::Normal);

  // ---- layer effects of a shape's coverage
  void DropShadow(const Mask& shape, const ShadowStyle& style);
  void InnerShadow(const Mask& shape, const ShadowStyle& style);
  void OuterGlow(const Mask& shape, const GlowStyle& style);
  void Bevel(const Mask& shape, const BevelStyle& style);
  void Gloss(const Mask& shape, const GlossStyle& style);

  // ---- text in a box, laid out like the interface's text (rect in canvas pixels)
  void DrawText(std::string_view text, const Font& font, float size, const Rect& box, const TextStyle& style = {});
  // The glyphs' coverage alone.
  Mask TextCoverage(std::string_view text, const Font& font, float size, const Rect& box,
                    const TextStyle& style = {}) const;

  // ---- layers and clipping
  // Painting goes into a new transparent layer until PopLayer composites it down.
  void PushLayer(BlendMode mode = BlendMode::Normal, float opacity = 1.0f);
  void PopLayer();
  int layerDepth() const { return static_cast<int>(layers_.size()); }
  // Painting only inside the path (within any outer clip) until PopClip.
  void PushClip(const Path& path, FillRule rule = FillRule::NonZero);
  void PopClip();

  // ---- results (every open layer composited)
  // Straight alpha; Clear outside. With layers open this composites them all (slow: for checks).
  Color GetPixel(int x, int y) const;
  // width*height*4 bytes, top row first, straight alpha; transparent pixels take the colour of
  // a painted neighbour so filtered edges do not darken.
  std::vector<std::uint8_t> ToRGBA() const;
  TexturePtr ToTexture() const;

 private:
  struct Layer {
    std::vector<glm::vec4> px;  // premultiplied
    BlendMode mode = BlendMode::Normal;
    float opacity = 1.0f;
  };
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  static void Composite(std::vector<glm::vec4>& dst, const std::vector<glm::vec4>& src, BlendMode mode, float opacity);
  std::vector<glm::vec4> Flattened() const;

  int width_;
  int height_;
  std::vector<Layer> layers_;
  std::vector<Mask> clips_;  // each the intersection of itself and the ones below
};

}  // namespace engine::art
