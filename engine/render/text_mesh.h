#pragma once
// Text in the world. A font pixel is characterSize / 10 world units, so fontSize 13 with
// characterSize 1 is a line about 1.5 units high. The anchor says which point of the text block
// sits at the object's origin; alignment places the lines within the block.

#include <string>

#include "engine/render/color.h"
#include "engine/render/font.h"
#include "engine/render/render_component.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class FontStyle { Normal, Bold };

class TextMesh : public RenderComponent {
 public:
  std::string text;
  int fontSize = 13;
  float characterSize = 1.0f;
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  FontStyle fontStyle = FontStyle::Normal;
  FontPtr font;  // null: DejaVu Sans (Bold with FontStyle::Bold)
  Color color = Color::White();

  // Size of the text block in local units.
  glm::vec2 localSize();

  void Draw(FrameContext& frame) override;

 private:
  const Font& UsedFont() const;
  void Relayout();
  TextLayout layout_;
  std::string laidText_;
  int laidSize_ = -1;
  float laidSpacing_ = 0.0f;
  TextAlignment laidAlignment_ = TextAlignment::Left;
  const Font* laidFont_ = nullptr;
};

}  // namespace engine
