#pragma once
// Text labels drawn with the engine's fonts (DejaVu Sans, regular or bold, unless a font is
// given). Sizes are canvas units; the text is drawn at the screen's pixel size so it stays sharp
// under any canvas scale. Lines wrap at the rectangle's width (or overflow it), lines below the
// rectangle are cut (or overflow), and best fit picks the largest size in [min, max] that fits.

#include <string>

#include "engine/render/font.h"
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
};

}  // namespace engine::ui
