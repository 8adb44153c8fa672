/*
 * Places a sprite's four corners in the world from its size, pivot and flips, projects them to the
 * screen and hands them to the Painter. Simple mode draws one textured quad from those corners;
 * sliced and tiled modes turn them into a 2D transform and draw a flat rect under it.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include <glm/mat3x3.hpp>

#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine {

glm::vec2 SpriteRenderer::localSize() const {
  if (drawMode != SpriteDrawMode::Simple) return size;
  return sprite ? sprite->worldSize() : glm::vec2(0.0f);
}

void SpriteRenderer::WorldCorners(glm::vec3 out[4]) const {
  glm::vec2 s = localSize();
  glm::vec2 pivot = sprite ? sprite->pivot() : glm::vec2(0.5f);
  // Offsets from the pivot: size (2, 1) with pivot (0.5, 0) gives lo = (-1, 0) and hi = (1, 1).
  // Negating both ends then mirrors about the pivot.
  glm::vec2 lo = -pivot * s, hi = (glm::vec2(1.0f) - pivot) * s;
  if (flipX) {
    lo.x = -lo.x;
    hi.x = -hi.x;
  }
  if (flipY) {
    lo.y = -lo.y;
    hi.y = -hi.y;
  }
  glm::mat4 m = transform().localToWorldMatrix();
  glm::vec2 c[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(c[i], 0.0f, 1.0f));
}

void SpriteRenderer::Draw(FrameContext& frame) {
  if (!sprite || !sprite->texture() || color.a <= 0.0f) return;
  const CameraView& view = frame.view;
  Painter& painter = frame.painter;
  glm::vec3 world[4];
  WorldCorners(world);
  glm::vec3 screen[4];
  for (int i = 0; i < 4; ++i) {
    screen[i] = view.WorldToScreen(world[i]);
    // One corner at or nearer than the near plane drops the whole sprite, as perspective
    // projection breaks down there.
    if (!view.orthographic && screen[i].z <= view.nearClip) return;
  }
  if (drawMode == SpriteDrawMode::Simple) {
    painter.DrawTextureQuad(*sprite->texture(), screen, sprite->uvRect(), color);
    return;
  }
  painter.SetWorldDepth(std::max(view.Depth(transform().position()), view.nearClip));
  // Sliced and tiled work in the sprite's own plane: an affine map from local units to screen
  // (exact for orthographic cameras, close enough for perspective).
  glm::vec2 s = size;
  glm::vec2 origin = screen[0];
  // Screen pixels per local unit along the bottom edge; a zero size divides by 1 instead.
  glm::vec2 ex = (glm::vec2(screen[1]) - origin) / (s.x != 0 ? s.x : 1.0f);
  glm::vec2 ey = (glm::vec2(screen[3]) - origin) / (s.y != 0 ? s.y : 1.0f);
  // With a flip the corners run mirrored; the map below flips the drawing with them.
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(ex, 0.0f);
  m[1] = glm::vec3(ey, 0.0f);
  m[2] = glm::vec3(origin, 1.0f);
  painter.PushTransform(m);
  // Starts at 0 because screen[0] already includes the pivot offset.
  Rect local(0, 0, s.x, s.y);
  float ppu = sprite->pixelsPerUnit();
  if (drawMode == SpriteDrawMode::Sliced) {
    painter.DrawSliced(*sprite, local, color, true, 1.0f / ppu);
  } else {
    glm::vec2 tile = sprite->worldSize();
    painter.DrawTiled(*sprite, local, tile, color);
  }
  painter.PopTransform();
}

}  // namespace engine
