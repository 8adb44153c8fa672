#pragma once
// Game icons are drawn, not loaded: an icon is a recipe of shape layers on a rounded tile, kept
// as data in the catalogue, and the painter turns it into one sprite.
//
// Recipe JSON (every coordinate a fraction of the icon, y up, (0.5, 0.5) the centre):
//   {"bg": ["#FFE3A3", "#FFB36B"],            tile colour, top to bottom (one colour: flat)
//    "layers": [
//      {"shape": "circle", "at": [0.5, 0.45], "size": 0.5, "fill": "#FFFFFF"},
//      {"shape": "roundrect", "at": [0.5, 0.3], "size": [0.6, 0.2], "radius": 0.05,
//       "fill": ["#FF8FA3", "#E0566F"], "outline": "#8A3040", "line": 0.015, "rotate": 12,
//       "shadow": true},
//      {"shape": "polygon", "at": [0.5, 0.7], "size": [0.3, 0.3], "points": [[0,0],[1,0],[0.5,1]]},
//      {"shape": "star", "at": [0.7, 0.7], "size": 0.2, "tips": 5, "inner": 0.45},
//      {"shape": "ngon", "at": [0.3, 0.7], "size": 0.2, "sides": 6}
//    ]}
// Shapes: rect, roundrect, circle, ellipse, capsule, heart, star, ngon, polygon. "size" is a
// number (square) or [w, h]; "rotate" is degrees counter-clockwise about "at"; "shadow" lays a
// soft dark copy under the layer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/json_io.h"
#include "engine/render/color.h"
#include "engine/render/shape.h"
#include "engine/render/sprite.h"

namespace Tranquo {

struct IconLayer {
  engine::ShapeKind kind = engine::ShapeKind::Rect;
  glm::vec2 at{0.5f, 0.5f};
  glm::vec2 size{0.5f, 0.5f};
  float rotate = 0.0f;
  float radius = 0.0f;   // roundrect corners
  int tips = 5;          // star points
  float inner = 0.45f;   // star inner radius
  int sides = 0;         // ngon: a regular polygon (kept as points)
  std::vector<glm::vec2> points;  // polygon, fractions of the layer's box
  std::vector<engine::Color> fill{engine::Color::White()};  // top to bottom
  engine::Color outline = engine::Color::Clear();
  float line = 0.0f;     // outline width
  bool shadow = false;
};

// A layer of that shape, place, size and fill (top to bottom), with an optional outline.
IconLayer MakeIconLayer(engine::ShapeKind kind, glm::vec2 at, glm::vec2 size, std::vector<engine::Color> fill,
                        engine::Color outline = engine::Color::Clear(), float line = 0.0f);

// A drawn sprite made once per key for the run and shared after that (keys are global).
engine::SpritePtr CachedSprite(const std::string& key, const std::function<engine::SpritePtr()>& make);

struct IconRecipe {
  std::vector<engine::Color> background;  // top to bottom; empty: no tile
  std::vector<IconLayer> layers;
  bool empty() const { return background.empty() && layers.empty(); }
};

// Reads a recipe; nothing (and an error in `error`) when it is malformed.
std::optional<IconRecipe> ParseIconRecipe(const engine::Json& json, std::string* error = nullptr);

class IconPainter {
 public:
  // RGBA pixels (top row first) of the recipe at size x size pixels.
  static std::vector<std::uint8_t> PaintPixels(const IconRecipe& recipe, int size);
  // The recipe as a sprite (size x size pixels, 100 pixels per unit).
  static engine::SpritePtr Paint(const IconRecipe& recipe, int size = kIconSize);
  // Icons painted so far (PaintPixels and Paint each count once): tests check that none is made
  // inside a scene's frames once its tiles have shown.
  static std::int64_t paintCount();

  static constexpr int kIconSize = 192;
};

}  // namespace Tranquo
