#pragma once
// Fonts (SDL2_ttf) and text layout. Sizes are pixels of the em; each size is opened once and
// kept. Layout and measuring need no renderer, so they work in runs that draw nothing.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Font;
using FontPtr = std::shared_ptr<Font>;

class Font {
 public:
  explicit Font(std::string path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // DejaVu Sans, regular and bold (shared), found through fontconfig. When the family is not
  // installed the nearest face fontconfig offers is used (with a warning); with no font at all
  // an error is logged and the font is not valid.
  static FontPtr Default();
  static FontPtr Bold();
  // The file fontconfig matches for a family (regular or bold): whatever face it offers in its
  // place when the family is missing, both empty when it offers none or its file cannot be read.
  struct Face {
    std::string path;
    std::string family;
  };
  static Face FindFace(std::string_view family, bool bold);
  // An installed face of exactly this family; null when there is none.
  static FontPtr System(std::string_view family, bool bold);
  // Null, with an error logged, when the file cannot be read.
  static FontPtr Load(const std::string& path);

  const std::string& path() const { return path_; }
  bool valid() const { return !bytes_.empty(); }
  // The face at a pixel size (rounded, at least 1); null when the font is not valid.
  TTF_Font* AtSize(float size) const;
  static int PixelSize(float size);

  // One line of text, no wrapping.
  float Width(std::string_view text, float size) const;
  float LineHeight(float size) const;  // distance between baselines
  float Ascent(float size) const;
  float Descent(float size) const;     // negative: below the baseline

 private:
  std::string path_;
  std::vector<std::uint8_t> bytes_;
  mutable std::map<int, TTF_Font*> sizes_;
};

struct TextOptions {
  float size = 36.0f;                          // pixels of the em
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;                            // break lines at the rectangle's width
  bool bestFit = false;                        // the largest size in [minSize, maxSize] that fits
  float minSize = 10.0f;
  float maxSize = 72.0f;
  float lineSpacing = 1.0f;                    // multiplies the font's line height
};

struct TextLine {
  std::string text;
  float x = 0.0f;      // left edge, from the layout rectangle's left
  float width = 0.0f;
};

// Text placed in a rectangle: lines from the top, the used size, the block's extent. Line i's
// top edge sits at `top - i * lineHeight` measured from the rectangle's bottom (y up).
struct TextLayout {
  float size = 0.0f;
  float lineHeight = 0.0f;
  float ascent = 0.0f;
  float top = 0.0f;           // top edge of the first line, from the rectangle's bottom
  glm::vec2 extent{0.0f};     // width of the widest line, height of the block
  std::vector<TextLine> lines;
};

// Lays text out in a box of boxSize (wrapping at boxSize.x when options.wrap and boxSize.x > 0).
// '\n' always breaks a line; a word longer than a line is broken between characters.
void LayoutText(std::string_view text, const Font& font, glm::vec2 boxSize, const TextOptions& options,
                TextLayout& out);
// Width of the widest line and height of the block; maxWidth <= 0: no wrapping.
glm::vec2 MeasureText(std::string_view text, const Font& font, float size, float maxWidth = 0.0f,
                      float lineSpacing = 1.0f);
// The best-fit size of LayoutText (options.size when bestFit is off).
float FitTextSize(std::string_view text, const Font& font, glm::vec2 boxSize, const TextOptions& options);

}  // namespace engine
