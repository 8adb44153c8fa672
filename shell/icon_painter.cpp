/*
 * Turns a JSON recipe into icon pixels on the CPU. ParseIconRecipe checks the JSON and fills an
 * IconRecipe; PaintPixels draws the background as one rounded layer, then the other layers in list
 * order, each rasterised by PaintLayer and blended by Composite. The working canvas holds
 * premultiplied floats with the bottom row first, while rasters and the returned bytes are
 * straight alpha with the top row first, so rows are flipped on the way in and again on the way
 * out. A recipe with a background is cut to the tile's shape and finished by GlossyTile. Sizes and
 * positions stay fractions of the icon until PaintLayer and ShapeOf scale them to pixels.
 */
#include "shell/icon_painter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/art/canvas.h"
#include "engine/art/mask.h"
#include "engine/art/path.h"
#include "engine/render/texture.h"

namespace Tranquo {
namespace {

// A colour already multiplied by its alpha, so that interpolating, scaling and blending treat all
// four channels alike. The default is fully clear.
struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
};

bool ReadColor(const engine::Json& j, engine::Color& out) {
  if (!j.is_string()) return false;
  auto c = engine::Color::TryParseHex(j.get<std::string>());
  if (!c) return false;
  out = *c;
  return true;
}

// Accepts one colour or a non-empty list of them. An empty list is refused, and a bad entry part
// way leaves the earlier colours in `out`, so the result may be used only when this returns true.
bool ReadColors(const engine::Json& j, std::vector<engine::Color>& out) {
  out.clear();
  if (j.is_string()) {
    engine::Color c;
    if (!ReadColor(j, c)) return false;
    out.push_back(c);
    return true;
  }
  if (!j.is_array() || j.empty()) return false;
  for (const auto& item : j) {
    engine::Color c;
    if (!ReadColor(item, c)) return false;
    out.push_back(c);
  }
  return true;
}

// A single number fills both components, which is how "size": 0.5 becomes a square. A caller that
// needs a real pair has to check for an array first.
bool ReadVec2(const engine::Json& j, glm::vec2& out) {
  if (j.is_number()) {
    out = glm::vec2(j.get<float>());
    return true;
  }
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
  }
  return false;
}

// Maps a recipe's shape name to an engine kind, or to nothing when the name is unknown. An ngon
// becomes a Polygon, told apart later by `sides`, which is raised to 6 here when it is below 3.
std::optional<engine::ShapeKind> KindOf(const std::string& name, int& sides) {
  using engine::ShapeKind;
  if (name == "rect") return ShapeKind::Rect;
  if (name == "roundrect") return ShapeKind::RoundedRect;
  if (name == "circle" || name == "ellipse") return ShapeKind::Ellipse;
  if (name == "capsule") return ShapeKind::Capsule;
  if (name == "heart") return ShapeKind::Heart;
  if (name == "star") return ShapeKind::Star;
  if (name == "polygon") return ShapeKind::Polygon;
  if (name == "ngon") {
    if (sides < 3) sides = 6;
    return ShapeKind::Polygon;
  }
  return std::nullopt;
}

engine::Style StyleOf(const std::vector<engine::Color>& fill) {
  if (fill.size() <= 1) return engine::Style(fill.empty() ? engine::Color::White() : fill[0]);
  // Listed top to bottom; the gradient runs bottom (0) to top (1).
  std::vector<std::pair<float, engine::Color>> stops;
  const float last = static_cast<float>(fill.size() - 1);
  // Walks the list backwards so the stops come out in rising order. Three colours give positions
  // 0, 0.5 and 1 for the last, middle and first. `last` cannot be zero, as shorter lists have
  // returned above.
  for (std::size_t i = fill.size(); i-- > 0;) stops.emplace_back(1.0f - static_cast<float>(i) / last, fill[i]);
  return engine::Style::Linear(engine::Gradient::FromStops(stops), 90.0f);
}

// A heart outline (fractions of its box): the classic parametric curve, 48 points, which
// rasterises far faster than a finely segmented curve.
const std::vector<glm::vec2>& HeartPoints() {
  static const std::vector<glm::vec2> points = [] {
    std::vector<glm::vec2> p;
    constexpr int kPoints = 48;
    for (int i = 0; i < kPoints; ++i) {
      const float t = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kPoints;
      const float x = 16.0f * std::pow(std::sin(t), 3.0f);
      const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
      // Shifts and scales the curve into the unit box. At t = 0 the curve gives x = 0, y = 13 - 5
      // - 2 - 1 = 5, which lands at (0.5, 0.75), the notch between the lobes; at half a turn y is
      // -17, which lands just above the bottom edge.
      p.emplace_back(0.5f + x / 34.0f, (y + 17.5f) / 30.0f);
    }
    return p;
  }();
  return points;
}

// Whether the layer's gradient is laid on in the compositor (a white shape tinted per row)
// rather than by the rasteriser: the same look, much cheaper.
bool TintedGradient(const IconLayer& layer) {
  // A layer with a visible outline is left to the rasteriser, because tinting the finished raster
  // would colour the outline along with the fill.
  return layer.fill.size() > 1 && !(layer.line > 0.0f && layer.outline.a > 0.0f);
}

// Builds the rasteriser's shape from a layer. `px` is the layer's box in pixels, and `iconSize`
// scales the radius and line width, which are fractions of the whole icon and not of the layer.
engine::Shape ShapeOf(const IconLayer& layer, glm::vec2 px, float iconSize) {
  engine::Shape s;
  s.kind = layer.kind == engine::ShapeKind::Heart ? engine::ShapeKind::Polygon : layer.kind;
  s.size = px;
  s.style = TintedGradient(layer) ? engine::Style(engine::Color::White()) : StyleOf(layer.fill);
  if (layer.kind == engine::ShapeKind::Heart) s.polygon = HeartPoints();
  if (layer.line > 0.0f && layer.outline.a > 0.0f) s.style.WithOutline(layer.outline, layer.line * iconSize);
  // Switches on the layer's kind and not on s.kind: a heart is a Polygon by now, and the Polygon
  // case would add to or replace the points set above.
  switch (layer.kind) {
    case engine::ShapeKind::RoundedRect:
      // The radius stops at half the shorter side, where the two corners on that side meet. At 192
      // pixels a radius of 0.05 asks for 9.6 pixels, but a layer 10 pixels high gets 5.
      s.cornerRadius = std::min(layer.radius * iconSize, std::min(px.x, px.y) * 0.5f);
      break;
    case engine::ShapeKind::Star:
      s.points = std::max(3, layer.tips);
      s.innerRadius = layer.inner;
      break;
    case engine::ShapeKind::Polygon:
      if (layer.sides >= 3) {
        for (int i = 0; i < layer.sides; ++i) {
          // Starts at a quarter turn, so the first corner is at the top, (0.5, 1). With six sides
          // the next one is at 150 degrees, about (0.07, 0.75).
          float a = std::numbers::pi_v<float> * (0.5f + 2.0f * static_cast<float>(i) / static_cast<float>(layer.sides));
          s.polygon.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        }
      } else {
        s.polygon = layer.points;
      }
      break;
    default:
      break;
  }
  return s;
}

// Lays a straight-alpha raster (w x h, top row first) onto the premultiplied canvas, centred at
// `center` (canvas pixels, y up), turned by `degrees`, optionally as a flat tint.
void Composite(std::vector<Premul>& canvas, int size, const std::vector<std::uint8_t>& raster, int w, int h,
               glm::vec2 center, float degrees, const engine::Color* tint,
               const std::vector<engine::Color>* rows = nullptr) {
  const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(rad);
  const float s = std::sin(rad);
  const float hw = static_cast<float>(w) * 0.5f;
  const float hh = static_cast<float>(h) * 0.5f;
  // Half the width and height of the turned box, plus a pixel for the soft edge. A 100 x 20 raster
  // turned by 90 degrees reaches 11 pixels sideways and 51 up and down. Clipping to the canvas
  // follows, and a layer wholly outside it leaves the loops with nothing to do.
  const float ex = std::abs(c) * hw + std::abs(s) * hh + 1.0f;
  const float ey = std::abs(s) * hw + std::abs(c) * hh + 1.0f;
  const int x0 = std::max(0, static_cast<int>(std::floor(center.x - ex)));
  const int x1 = std::min(size - 1, static_cast<int>(std::ceil(center.x + ex)));
  const int y0 = std::max(0, static_cast<int>(std::floor(center.y - ey)));
  const int y1 = std::min(size - 1, static_cast<int>(std::ceil(center.y + ey)));

  // The raster premultiplied (and tinted) once, bottom row first, with a clear border (one texel
  // before, two after, as u and v below run from -1 to w and h inclusive): a canvas pixel reads
  // four texels, and each texel is read by several pixels.
  const int tw = w + 3;
  std::vector<Premul> texels(static_cast<std::size_t>(tw) * static_cast<std::size_t>(h + 3));
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      // Flips the rows: the raster's last row becomes the lowest row of texels. With a tint the
      // raster gives just its alpha, so a shadow takes the layer's shape and none of its colours.
      const std::size_t k = (static_cast<std::size_t>(h - 1 - j) * static_cast<std::size_t>(w) + static_cast<std::size_t>(i)) * 4;
      const float a = raster[k + 3] / 255.0f;
      texels[static_cast<std::size_t>(j + 1) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(i + 1)] =
          tint ? Premul{tint->r * tint->a * a, tint->g * tint->a * a, tint->b * tint->a * a, tint->a * a}
               : Premul{raster[k] / 255.0f * a, raster[k + 1] / 255.0f * a, raster[k + 2] / 255.0f * a, a};
    }
  }
  // (i, j) from -1 to w + 1 (h + 1): the border reads as clear.
  auto texel = [&](int i, int j) -> const Premul& {
    return texels[static_cast<std::size_t>(j + 1) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(i + 1)];
  };

  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f - center.x;
      const float py = static_cast<float>(y) + 0.5f - center.y;
      // Into the layer's own frame (turned back), then its pixels from the bottom-left.
      const float u = c * px + s * py + hw - 0.5f;
      const float v = -s * px + c * py + hh - 0.5f;
      // Keeps i within -1 to w and j within -1 to h, so that i + 1 and j + 1 still fall inside the
      // padded texels.
      if (u < -1.0f || v < -1.0f || u > static_cast<float>(w) || v > static_cast<float>(h)) continue;
      const int i = static_cast<int>(std::floor(u));
      const int j = static_cast<int>(std::floor(v));
      const float fx = u - static_cast<float>(i);
      const float fy = v - static_cast<float>(j);
      const Premul &t00 = texel(i, j), &t10 = texel(i + 1, j), &t01 = texel(i, j + 1), &t11 = texel(i + 1, j + 1);
      // Bilinear blend of one channel. As the texels are premultiplied, the clear border lowers
      // the alpha at an edge without bringing its own black into the colour.
      auto mix = [&](float Premul::*ch) {
        float bottom = t00.*ch * (1 - fx) + t10.*ch * fx;
        float top = t01.*ch * (1 - fx) + t11.*ch * fx;
        return bottom * (1 - fy) + top * fy;
      };
      Premul src{mix(&Premul::r), mix(&Premul::g), mix(&Premul::b), mix(&Premul::a)};
      if (src.a <= 0.0f) continue;
      if (rows) {
        // The raster is white: colour it with the layer's gradient at this height of the layer.
        const float t = std::clamp((v + 0.5f) / static_cast<float>(h), 0.0f, 1.0f);
        const float at = t * static_cast<float>(rows->size() - 1);
        // `rows` needs at least two colours, or size() - 2 would wrap round. With three colours, t
        // = 0.75 gives at = 1.5 and blends the second and third equally; at t = 1 the index is
        // held at the last pair and the fraction becomes 1.
        const std::size_t k = std::min(static_cast<std::size_t>(at), rows->size() - 2);
        const engine::Color c = engine::Color::LerpUnclamped((*rows)[k], (*rows)[k + 1], at - static_cast<float>(k));
        src = {src.r * c.r * c.a, src.g * c.g * c.a, src.b * c.b * c.a, src.a * c.a};
      }
      Premul& dst = canvas[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
      // Source-over for premultiplied colours: a shadow of alpha 0.24 over an opaque pixel keeps
      // 0.76 of it, and the alpha stays 1.
      const float keep = 1.0f - src.a;
      dst = {src.r + dst.r * keep, src.g + dst.g * keep, src.b + dst.b * keep, src.a + dst.a * keep};
    }
  }
}

// Rasterises the layer once, unturned, and leaves the turn to Composite, so shadow and layer share
// one raster. A size that rounds to zero is raised to one pixel.
void PaintLayer(std::vector<Premul>& canvas, int size, const IconLayer& layer) {
  const float n = static_cast<float>(size);
  const int w = std::max(1, static_cast<int>(std::lround(layer.size.x * n)));
  const int h = std::max(1, static_cast<int>(std::lround(layer.size.y * n)));
  engine::Shape shape = ShapeOf(layer, {static_cast<float>(w), static_cast<float>(h)}, n);
  std::vector<std::uint8_t> raster = engine::RasterizeShape(shape, w, h);
  glm::vec2 center = layer.at * n;
  if (layer.shadow) {
    const engine::Color shade(0.16f, 0.1f, 0.22f, 0.24f);
    // Goes on before the layer so that it lies beneath. The offset is added in canvas axes, so the
    // shadow falls down and to the right however the layer is turned: about 2.3 and 4.2 pixels at
    // size 192.
    Composite(canvas, size, raster, w, h, center + glm::vec2(0.012f, -0.022f) * n, layer.rotate, &shade);
  }
  if (TintedGradient(layer)) {
    // Bottom to top, as the rows are walked.
    std::vector<engine::Color> rows(layer.fill.rbegin(), layer.fill.rend());
    Composite(canvas, size, raster, w, h, center, layer.rotate, nullptr, &rows);
  } else {
    Composite(canvas, size, raster, w, h, center, layer.rotate, nullptr);
  }
}

// The flat picture finished as a glossy tile: a bevelled rim, a gloss over its top and a darker
// edge line, for the chunky look of the rest of the game (the shelf's frame gives the shadow).
std::vector<std::uint8_t> GlossyTile(std::vector<std::uint8_t> flat, int size, const IconRecipe& recipe) {
  using namespace engine::art;
  auto picture = engine::Texture::FromPixels(size, size, std::move(flat));
  if (!picture) return {};
  const float s = static_cast<float>(size);
  const engine::Rect box{0.0f, 0.0f, s, s};
  Path tile;
  // The same 0.22 corner that PaintPixels gives the background layer, so that rim, gloss and edge
  // line follow the picture's own outline. A change to one needs the other.
  tile.AddRoundedRect(box, 0.22f * s);
  Canvas canvas(size, size);
  const Mask shape = canvas.Coverage(tile);
  const engine::Color edge = recipe.background.back();
  canvas.DrawTexture(*picture, box);
  canvas.Bevel(shape, BevelStyle{s * 0.03f, 1.0f, 115.0f, 35.0f, engine::Color(1, 1, 1, 0.5f), engine::Color(0, 0, 0, 0.25f)});
  canvas.Gloss(shape, GlossStyle{0.18f, 0.45f, 0.06f, engine::Color::White()});
  canvas.Stroke(tile, StrokeStyle{s * 0.012f, LineJoin::Round, LineCap::Round},
                Paint(engine::Color(edge.r * 0.6f, edge.g * 0.6f, edge.b * 0.6f, 0.5f)));
  return canvas.ToRGBA();
}

}  // namespace

// Stops at the first problem, drops what was read so far and writes its reason to `error`, which
// is left untouched on success. Members that are absent keep the defaults of IconLayer, and an
// absent "bg" means no tile.
std::optional<IconRecipe> ParseIconRecipe(const engine::Json& json, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<IconRecipe> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!json.is_object()) return fail("the icon is not an object");
  IconRecipe recipe;
  if (auto it = json.find("bg"); it != json.end() && !ReadColors(*it, recipe.background)) {
    return fail("bad \"bg\" colour");
  }
  if (auto it = json.find("layers"); it != json.end()) {
    if (!it->is_array()) return fail("\"layers\" is not a list");
    for (const auto& lj : *it) {
      if (!lj.is_object()) return fail("a layer is not an object");
      IconLayer layer;
      std::string shape;
      engine::ReadMember(lj, "shape", shape);
      engine::ReadMember(lj, "sides", layer.sides);
      auto kind = KindOf(shape, layer.sides);
      if (!kind) return fail("unknown shape \"" + shape + "\"");
      // ShapeOf takes `sides` of 3 or more to mean a regular polygon, so a "polygon" that happened
      // to carry "sides" would lose its own points without this reset.
      if (shape != "ngon") layer.sides = 0;
      layer.kind = *kind;
      if (auto a = lj.find("at"); a != lj.end() && !ReadVec2(*a, layer.at)) return fail("bad \"at\"");
      if (auto s = lj.find("size"); s != lj.end() && !ReadVec2(*s, layer.size)) return fail("bad \"size\"");
      engine::ReadMember(lj, "rotate", layer.rotate);
      engine::ReadMember(lj, "radius", layer.radius);
      engine::ReadMember(lj, "tips", layer.tips);
      engine::ReadMember(lj, "inner", layer.inner);
      engine::ReadMember(lj, "line", layer.line);
      engine::ReadMember(lj, "shadow", layer.shadow);
      if (auto f = lj.find("fill"); f != lj.end() && !ReadColors(*f, layer.fill)) return fail("bad \"fill\"");
      if (auto o = lj.find("outline"); o != lj.end() && !ReadColor(*o, layer.outline)) return fail("bad \"outline\"");
      if (auto p = lj.find("points"); p != lj.end()) {
        if (!p->is_array()) return fail("bad \"points\"");
        for (const auto& pt : *p) {
          glm::vec2 v;
          // The array check comes first because ReadVec2 would also accept a bare number as a
          // point.
          if (!pt.is_array() || !ReadVec2(pt, v)) return fail("bad polygon point");
          layer.points.push_back(v);
        }
      }
      // An ngon passes because KindOf has made its `sides` at least 3; a "polygon" has 0 there and
      // must bring its own points.
      if (layer.kind == engine::ShapeKind::Polygon && layer.sides < 3 && layer.points.size() < 3) {
        return fail("a polygon needs three points");
      }
      recipe.layers.push_back(std::move(layer));
    }
  }
  return recipe;
}

namespace {
// Raised once in each PaintPixels call; Paint adds nothing itself because it goes through
// PaintPixels. Atomic, so counts from several threads are not lost.
std::atomic<std::int64_t> g_paints{0};
}  // namespace

std::int64_t IconPainter::paintCount() { return g_paints.load(); }

std::vector<std::uint8_t> IconPainter::PaintPixels(const IconRecipe& recipe, int size) {
  ++g_paints;
  size = std::max(size, 1);
  std::vector<Premul> canvas(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  if (!recipe.background.empty()) {
    IconLayer tile;
    tile.kind = engine::ShapeKind::RoundedRect;
    tile.size = {1.0f, 1.0f};
    tile.radius = 0.22f;
    tile.fill = recipe.background;
    PaintLayer(canvas, size, tile);
  }
  // Layers stay inside the tile: what reaches past its rounded edge is cut away.
  std::vector<float> mask;
  if (!recipe.background.empty()) {
    mask.reserve(canvas.size());
    // The tile's alpha has to be copied now, before the layers are blended over it. Without a
    // background the mask stays empty and the cutting loop below does nothing.
    for (const Premul& p : canvas) mask.push_back(p.a);
  }
  for (const IconLayer& layer : recipe.layers) PaintLayer(canvas, size, layer);
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] >= 1.0f) continue;
    Premul& p = canvas[i];
    // Colour is scaled with alpha to keep the pixel premultiplied. Where the tile's alpha is 0 a
    // layer vanishes, and an opaque layer over an edge pixel of 0.5 ends at 0.5.
    p = {p.r * mask[i], p.g * mask[i], p.b * mask[i], p.a * mask[i]};
  }

  std::vector<std::uint8_t> out(canvas.size() * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Premul& p = canvas[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
      std::size_t k = (static_cast<std::size_t>(size - 1 - y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
      // Avoids dividing by an alpha near zero. Clear pixels are stored as white so that smoothing
      // between straight-alpha neighbours does not darken the edge.
      if (p.a <= 1e-5f) {
        out[k] = out[k + 1] = out[k + 2] = 255;
        out[k + 3] = 0;
        continue;
      }
      // Back to straight alpha: a stored red of 0.2 at alpha 0.5 is written as 0.4.
      out[k] = engine::Color::ToByte(p.r / p.a);
      out[k + 1] = engine::Color::ToByte(p.g / p.a);
      out[k + 2] = engine::Color::ToByte(p.b / p.a);
      out[k + 3] = engine::Color::ToByte(p.a);
    }
  }
  if (!recipe.background.empty()) return GlossyTile(std::move(out), size, recipe);
  return out;
}

engine::SpritePtr IconPainter::Paint(const IconRecipe& recipe, int size) {
  // Clamped here as well as in PaintPixels, so that the texture's dimensions match the number of
  // pixels handed to it.
  size = std::max(size, 1);
  auto texture = engine::Texture::FromPixels(size, size, PaintPixels(recipe, size));
  if (!texture) return nullptr;
  return engine::Sprite::Create(texture);
}

// Rotation, radius, star settings, points and shadow keep their defaults; a caller that wants them
// sets them on the returned layer.
IconLayer MakeIconLayer(engine::ShapeKind kind, glm::vec2 at, glm::vec2 size, std::vector<engine::Color> fill,
                        engine::Color outline, float line) {
  IconLayer l;
  l.kind = kind;
  l.at = at;
  l.size = size;
  l.fill = std::move(fill);
  l.outline = outline;
  l.line = line;
  return l;
}

engine::SpritePtr CachedSprite(const std::string& key, const std::function<engine::SpritePtr()>& make) {
  static std::map<std::string, engine::SpritePtr> cache;
  // The entry is made before `make` runs. References into a std::map survive later insertions, so
  // `make` may itself ask for sprites under other keys. A null result is not kept as an answer:
  // the next call tries again.
  engine::SpritePtr& s = cache[key];
  if (!s) s = make();
  return s;
}

}  // namespace Tranquo
