#pragma once
// Images: a sprite (a texture region or a drawn shape) or, without one, a plain rectangle, in
// the image's colour. Sliced images keep the sprite's border (rounded corners) at any size,
// tiled ones repeat it, filled ones show a part of it (horizontally, vertically or radially).

#include <vector>

#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin values per method.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
  enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  SpritePtr sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool fillCenter = true;          // sliced: draw the middle
  bool preserveAspect = false;     // simple and filled: keep the sprite's shape inside the rect
  float pixelsPerUnitMultiplier = 1.0f;  // sliced and tiled: larger makes the border smaller

  // Sizes the rectangle to the sprite's own size.
  void SetNativeSize();
  // The sprite's size in canvas units (zero without a sprite).
  glm::vec2 nativeSize() const;

  void Draw(Painter& painter, const DrawContext& ctx) override;
  bool OpaqueOver(const Rect& rect) const override;

  float preferredWidth() const override { return type == Type::Sliced || type == Type::Tiled ? 0.0f : nativeSize().x; }
  float preferredHeight() const override { return type == Type::Sliced || type == Type::Tiled ? 0.0f : nativeSize().y; }

  // The part of rect a fill shows, as a polygon (counter-clockwise, local coordinates); empty
  // when nothing shows.
  static void FillPolygon(const Rect& rect, FillMethod method, int origin, float amount, bool clockwise,
                          std::vector<glm::vec2>& out);

 private:
  Rect DrawRect(const Rect& rect) const;
  std::vector<glm::vec2> polygon_;
  std::vector<PaintVertex> verts_;
  std::vector<int> indices_;
};

}  // namespace engine::ui
