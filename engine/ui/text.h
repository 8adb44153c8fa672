#pragma once
// Text labels drawn with the engine's fonts (DejaVu Sans, regular or bold, unless a font is
// given). Sizes are canvas units; the text is drawn at the screen's pixel size so it stays sharp
// under any canvas scale. Lines wrap at the rectangle's width (or overflow it), lines below the
// rectangle are cut (or overflow), and best fit picks the largest size in [min, max] that fits.
// An outline (the glyphs grown by outlineWidth, in outlineColor) and a hard drop shadow (the
// outlined glyphs again at shadowOffset, in shadowColor) give the chunky look of casual games; both
// are off by default. Their masks are made once per line and size and kept with the label.

#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class Text : public Graphic {
 public:
  enum class FontStyle { Normal, Bold };
  enum class HorizontalWrapMode { Wrap, Overflow };
  enum class VerticalWrapMode { Truncate, Overflow };

  Text() { color = Color::FromRGB(0x323232); }

  std::string text;
  FontPtr font;  // null: DejaVu Sans in fontStyle
  FontStyle fontStyle = FontStyle::Normal;
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  float resizeTextMinSize = 10.0f;
  float resizeTextMaxSize = 40.0f;
  float lineSpacing = 1.0f;
  // Outline: drawn when outlineWidth > 0 (canvas units) and outlineColor is not clear.
  Color outlineColor = Color::Black();
  float outlineWidth = 0.0f;
  // Shadow: drawn when shadowColor is not clear; offset in canvas units, y up (below: negative y).
  Color shadowColor = Color::Clear();
  glm::vec2 shadowOffset{0.0f, -4.0f};

  const Font& activeFont() const;
  // The text laid out in the current rectangle (canvas units; lines cut when truncating).
  const TextLayout& layout();
  // The size drawn (best fit may pick another than fontSize).
  float resolvedFontSize() { return layout().size; }

  void Draw(Painter& painter, const DrawContext& ctx) override;
  bool visible() const override { return !text.empty(); }

  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  struct Key {
    std::string text;
    const Font* font = nullptr;
    float size = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncate = true;
    bool bestFit = false;
    float minSize = 0.0f;
    float maxSize = 0.0f;
    float lineSpacing = 1.0f;
    glm::vec2 box{0.0f};
    bool operator==(const Key&) const = default;
  };
  struct MeasureKey {
    std::string text;
    const Font* font = nullptr;
    float size = 0.0f;
    float lineSpacing = 1.0f;
    float width = 0.0f;
    bool operator==(const MeasureKey&) const = default;
  };
  Key CurrentKey(glm::vec2 box) const;
  const TextLayout& LayoutFor(glm::vec2 box);
  glm::vec2 Measure(float maxWidth) const;
  bool HasEffects() const;
  void DrawLines(Painter& painter, const TextLayout& layout, const Rect& rect, float deviceScale, Color fill,
                 float groupAlpha, glm::vec2 unitScale);
  // One line's grown mask (white, alpha = outline coverage), padded by `pad` device pixels.
  struct LineMask {
    std::string text;
    const Font* font = nullptr;
    int pixelSize = 0;
    float radius = 0.0f;
    int pad = 0;
    std::shared_ptr<Texture> texture;
  };
  const LineMask* MaskFor(std::size_t line, const Texture& glyphs, std::string_view text, int pixelSize,
                          float radius);

  Key key_;
  bool hasLayout_ = false;
  TextLayout layout_;
  long layoutVersion_ = 0;
  // the layout at screen scale
  TextLayout screenLayout_;
  long screenVersion_ = -1;
  glm::vec2 screenScale_{0.0f};
  // preferred sizes (one unwrapped, one wrapped at the current width)
  mutable MeasureKey measureKeys_[2];
  mutable glm::vec2 measured_[2]{};
  mutable bool hasMeasure_[2]{};
  std::vector<LineMask> masks_;
};

}  // namespace engine::ui
