#pragma once
// Ready recipes on the canvas for the look every toy shares: a chunky glossy icon tile with a
// glyph and a label, glyph paths in a unit box, banknotes with guilloché rosettes, and
// guilloché curves themselves. Each recipe has a key, so it is painted once per look and size.

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/path.h"
#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace engine::art {

enum class Glyph { None, Star, Heart, Circle, Drop, Diamond, Bubbles, Coin };

// The glyph's outline inside the box (x, y bottom-left, w, h), kept square and centred.
Path GlyphPath(Glyph glyph, const Rect& box);

struct IconRecipe {
  Color base = Color::FromRGB(0x3A86FF);   // the tile
  Glyph glyph = Glyph::Star;
  Color glyphColor = Color::FromRGB(0xFFD166);
  std::string label;                        // under the glyph; empty: none
  float cornerRadius = 0.22f;               // fraction of the tile's side
  std::string Key() const;
};
// Paints the icon over the whole canvas (square canvases look right).
void PaintIcon(Canvas& canvas, const IconRecipe& recipe);
TexturePtr IconTexture(const IconRecipe& recipe, int size);

struct BanknoteRecipe {
  Color ink = Color::FromRGB(0x2E7D5B);
  Color paper = Color::FromRGB(0xE9F2E4);
  std::string value = "100";
  std::string title = "TRANQUO BANK";
  std::uint32_t serial = 1;
  std::string Key() const;
};
// Paints the note over the whole canvas (about 2:1 looks right).
void PaintBanknote(Canvas& canvas, const BanknoteRecipe& recipe);
TexturePtr BanknoteTexture(const BanknoteRecipe& recipe, int width, int height);

// A closed guilloché curve around center: radius r(t) = radius + amplitude * sin(lobes * t +
// phase) + amplitude2 * sin(lobes2 * t), t once around.
Path GuillocheRing(glm::vec2 center, float radius, float amplitude, int lobes, float phase, float amplitude2 = 0.0f,
                   int lobes2 = 0, int steps = 720);

}  // namespace engine::art
