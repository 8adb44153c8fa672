#pragma once
// Draws a sprite in the world: its rect / pixelsPerUnit in world units around its pivot, tinted,
// optionally flipped (mirrored about the pivot), 9-sliced or tiled over `size`.

#include <glm/vec2.hpp>

#include "engine/render/color.h"
#include "engine/render/render_component.h"
#include "engine/render/sprite.h"

namespace engine {

enum class SpriteDrawMode {
  Simple,  // the sprite at its own size
  Sliced,  // 9-slice stretched over `size`
  Tiled,   // repeated at its own size over `size`
};

class SpriteRenderer : public RenderComponent {
 public:
  SpritePtr sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  glm::vec2 size{1.0f, 1.0f};  // world units, for Sliced and Tiled

  // The drawn size in local units (sprite size for Simple, else `size`).
  glm::vec2 localSize() const;
  // Corners in world space: bottom-left, bottom-right, top-right, top-left.
  void WorldCorners(glm::vec3 out[4]) const;

  void Draw(FrameContext& frame) override;
};

}  // namespace engine
