/*
 * Paints the icon as vector shapes on a canvas of the requested size and returns the pixels as an
 * Image. The tile goes down first and nine bubbles are drawn over it. Lengths are fractions of the
 * size, which keeps the layout the same at each size; only the effects depend on a pixel
 * threshold.
 */
#include "app/icon.h"

#include <algorithm>

#include "engine/art/canvas.h"
#include "engine/art/path.h"

namespace app {

engine::Image PaintIcon(int size) {
  namespace art = engine::art;
  using engine::Color;
  const float s = static_cast<float>(size);
  art::Canvas canvas(size, size);

  // The tile: a rounded square, sky to violet, with a soft shadow below and a bevelled rim.
  const engine::Rect tile(s * 0.06f, s * 0.08f, s * 0.88f, s * 0.86f);
  art::Path tilePath;
  tilePath.AddRoundedRect(tile, s * 0.2f);
  art::ShapeStyle tileStyle;
  // y grows upward on this canvas: tile.y + tile.height is the top edge, and a negative shadow
  // offset points down.
  tileStyle.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0x5FD3F3), Color::FromRGB(0x8E6CF0)),
                                      {0.0f, tile.y + tile.height}, {0.0f, tile.y});
  // Below 32 pixels the effects are left out: at 24 the shadow would shift by only 0.48 of a
  // pixel.
  if (size >= 32) {
    tileStyle.dropShadow = art::ShadowStyle{{0.0f, -s * 0.02f}, s * 0.025f, 0.0f, Color(0.1f, 0.05f, 0.3f, 0.45f)};
    tileStyle.bevel = art::BevelStyle{s * 0.04f, 1.0f, 120.0f, 35.0f, Color(1, 1, 1, 0.6f), Color(0, 0, 0, 0.3f), false};
  }
  canvas.DrawShape(tilePath, tileStyle);

  // Three rows of three bubbles, each its own colour, lit from above.
  const Color colors[] = {Color::FromRGB(0xFF5A7A), Color::FromRGB(0xFF9F43), Color::FromRGB(0xFFD93D),
                          Color::FromRGB(0x6BE36B), Color::FromRGB(0x3EC6FF), Color::FromRGB(0x5B7CFF),
                          Color::FromRGB(0xB36BFF), Color::FromRGB(0xFF6BD5), Color::FromRGB(0xFF5A7A)};
  const float step = tile.width / 3.0f;
  // At size 64 the tile is 56.32 wide, so step is about 18.77 and radius about 6.76, leaving some
  // 5.26 between neighbours in a row.
  const float radius = step * 0.36f;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // The + 0.5 centres a bubble in its cell; row 0 is the bottom row because y grows upward.
      const glm::vec2 centre(tile.x + step * (static_cast<float>(col) + 0.5f),
                             tile.y + tile.height / 3.0f * (static_cast<float>(row) + 0.5f));
      art::Path bubble;
      bubble.AddCircle(centre, radius);
      const Color base = colors[row * 3 + col];
      art::ShapeStyle style;
      style.fill = art::Paint::Radial(engine::Gradient(Color::Lerp(base, Color::White(), 0.45f), base),
                                      centre + glm::vec2(-radius * 0.3f, radius * 0.35f), radius * 1.3f);
      if (size >= 32) {
        style.dropShadow = art::ShadowStyle{{0.0f, -radius * 0.12f}, radius * 0.12f, 0.0f, Color(0.15f, 0.05f, 0.3f, 0.4f)};
        style.gloss = art::GlossStyle{0.5f, 0.45f, 0.12f, Color::White()};
      }
      canvas.DrawShape(bubble, style);
    }
  }

  engine::Image image;
  image.width = size;
  image.height = size;
  image.rgba = canvas.ToRGBA();
  return image;
}

}  // namespace app
