/*
 * Paints toy icons and banknotes in layers from small recipe structs. Each painter takes its
 * measurements from the canvas size and works back to front: body, clipped pattern, emblem, then
 * text if a valid font is found. The texture functions pass a key and a paint callback to
 * PaintedTexture. The keys spell out the recipe fields that the painters read, so a new field that
 * alters the picture belongs in Key as well.
 */
#include "engine/art/recipes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/art/materials.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"

namespace engine::art {

namespace {
constexpr float kTau = 6.2831853f;
}

// Coordinates scale with the shorter side and are centred, so a glyph keeps its proportions in a
// box that is not square. Glyph::None returns an empty path, which PaintIcon checks for.
Path GlyphPath(Glyph glyph, const Rect& box) {
  float s = std::min(box.width, box.height);
  glm::vec2 c = box.center();
  auto at = [&](float x, float y) { return c + glm::vec2(x, y) * s; };  // x, y in -0.5..0.5
  Path p;
  switch (glyph) {
    case Glyph::None:
      break;
    case Glyph::Star:
      // A five-pointed star reaches its full radius at the top but only 0.81 of it at the lower
      // tips. With the lowered centre it spans about -0.42 to 0.48.
      p.AddStar(at(0, -0.02f), s * 0.5f, s * 0.22f, 5);
      break;
    case Glyph::Heart:
      // The right half repeats the left with x negated and the order reversed, so a change to one
      // side needs its mirror on the other.
      p.MoveTo(at(0, -0.42f))
          .CubicTo(at(-0.18f, -0.28f), at(-0.5f, -0.08f), at(-0.5f, 0.16f))
          .CubicTo(at(-0.5f, 0.38f), at(-0.32f, 0.46f), at(-0.22f, 0.46f))
          .CubicTo(at(-0.1f, 0.46f), at(0, 0.38f), at(0, 0.26f))
          .CubicTo(at(0, 0.38f), at(0.1f, 0.46f), at(0.22f, 0.46f))
          .CubicTo(at(0.32f, 0.46f), at(0.5f, 0.38f), at(0.5f, 0.16f))
          .CubicTo(at(0.5f, -0.08f), at(0.18f, -0.28f), at(0, -0.42f))
          .Close();
      break;
    case Glyph::Circle:
      p.AddCircle(c, s * 0.45f);
      break;
    case Glyph::Drop:
      p.MoveTo(at(0, 0.48f))
          .CubicTo(at(0.1f, 0.28f), at(0.36f, 0.04f), at(0.36f, -0.16f))
          .CubicTo(at(0.36f, -0.38f), at(0.18f, -0.5f), at(0, -0.5f))
          .CubicTo(at(-0.18f, -0.5f), at(-0.36f, -0.38f), at(-0.36f, -0.16f))
          .CubicTo(at(-0.36f, 0.04f), at(-0.1f, 0.28f), at(0, 0.48f))
          .Close();
      break;
    case Glyph::Diamond:
      p.AddPolygon({at(0, -0.48f), at(0.42f, 0.1f), at(0.26f, 0.34f), at(-0.26f, 0.34f), at(-0.42f, 0.1f)});
      break;
    case Glyph::Bubbles:
      // The circles must stay apart, since an overlap would become a hole under the even-odd rule.
      // The closest pair has centres 0.528 apart against radii adding up to 0.5.
      p.AddCircle(at(-0.16f, -0.12f), s * 0.3f).AddCircle(at(0.26f, 0.2f), s * 0.2f).AddCircle(at(0.28f, -0.3f), s * 0.12f);
      break;
    case Glyph::Coin:
      // A ring with a star punched through it (even-odd).
      p.AddCircle(c, s * 0.46f).AddCircle(c, s * 0.34f).AddStar(at(0, -0.01f), s * 0.24f, s * 0.1f, 5);
      break;
  }
  return p;
}

std::string IconRecipe::Key() const {
  char buf[160];
  // The radius is rounded to three significant digits, so 0.2201 and 0.2204 produce the same key.
  std::snprintf(buf, sizeof buf, "icon:%s:%d:%s:%.3g:", base.ToHex().c_str(), static_cast<int>(glyph),
                glyphColor.ToHex().c_str(), static_cast<double>(cornerRadius));
  // The label is appended outside the fixed buffer, so a long one is not cut off.
  return buf + label;
}

void PaintIcon(Canvas& canvas, const IconRecipe& r) {
  const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
  const float s = std::min(w, h);
  const float margin = s * 0.07f;
  const ToyPalette tile = MakeToyPalette(r.base);
  const ToyPalette glyph = MakeToyPalette(r.glyphColor);
  // The tile sits slightly high: the gap is 1.4 margins below and 0.8 above, leaving room for the
  // shadow. On a 256 pixel square that is about 25 and 14 pixels.
  Rect box{margin, margin * 1.4f, w - 2 * margin, h - 2.2f * margin};

  // The tile: a rounded square, lit from above, on a soft shadow, with a bevel and a gloss.
  Path tilePath;
  // cornerRadius is a fraction of the shorter canvas side, and AddRoundedRect caps it at half the
  // shorter side of the box.
  tilePath.AddRoundedRect(box, r.cornerRadius * s);
  ShapeStyle ts;
  // With y up, the gradient runs from the dark bottom edge to the light top edge, and a negative
  // shadow offset points down.
  ts.fill = Paint::Linear(Gradient({{0.0f, tile.dark}, {0.55f, tile.base}, {1.0f, tile.light}}), {0, box.y},
                          {0, box.yMax()});
  ts.dropShadow = ShadowStyle{{0, -s * 0.025f}, s * 0.02f, 0.0f, tile.shadow.WithAlpha(0.55f)};
  ts.innerShadow = ShadowStyle{{0, s * 0.02f}, s * 0.02f, 0.0f, tile.dark.WithAlpha(0.5f)};
  ts.bevel = BevelStyle{s * 0.035f, 1.0f, 115.0f, 35.0f, tile.highlight.WithAlpha(0.7f), tile.shadow.WithAlpha(0.5f)};
  ts.gloss = GlossStyle{0.45f, 0.45f, 0.06f, Color::White()};
  ts.stroke = StrokeStyle{s * 0.012f, LineJoin::Round, LineCap::Round};
  ts.strokePaint = Paint(tile.outline.WithAlpha(0.85f));
  canvas.DrawShape(tilePath, ts);

  // A faint pattern of dots inside the tile.
  canvas.PushClip(tilePath);
  Path dots;
  float step = s * 0.09f;
  // Odd rows move half a step to the right: floor of the row position modulo 2 is 0 or 1, so rows
  // start at 0.5 or 1.0 steps and the dots are staggered.
  for (float y = box.y + step * 0.5f; y < box.yMax(); y += step)
    for (float x = box.x + step * (0.5f + 0.5f * std::fmod(std::floor((y - box.y) / step), 2.0f)); x < box.xMax(); x += step)
      dots.AddCircle({x, y}, s * 0.012f);
  canvas.Fill(dots, Paint(tile.highlight.WithAlpha(0.12f)));
  canvas.PopClip();

  // The glyph, chunky: outline, drop shadow, its own bevel and gloss.
  bool labelled = !r.label.empty();
  // A label shrinks the glyph and lifts it, which frees the strip along the bottom for the text.
  float gs = s * (labelled ? 0.5f : 0.6f);
  glm::vec2 gc = box.center() + glm::vec2(0, labelled ? s * 0.08f : 0.0f);
  Path g = GlyphPath(r.glyph, {gc.x - gs * 0.5f, gc.y - gs * 0.5f, gs, gs});
  if (!g.empty()) {
    ShapeStyle gsStyle;
    // The coin needs this rule. Its rim is one contour deep and filled, the area within two deep
    // and empty, the star three deep and filled again. All three contours wind the same way, so
    // the non-zero rule would fill the whole disc.
    gsStyle.rule = FillRule::EvenOdd;
    gsStyle.fill = Paint::Radial(Gradient({{0.0f, glyph.light}, {0.7f, glyph.base}, {1.0f, glyph.dark}}),
                                 gc + glm::vec2(-gs * 0.15f, gs * 0.2f), gs * 0.75f);
    gsStyle.dropShadow = ShadowStyle{{0, -s * 0.02f}, s * 0.012f, s * 0.01f, tile.shadow.WithAlpha(0.6f)};
    gsStyle.bevel = BevelStyle{s * 0.02f, 1.2f, 115.0f, 40.0f, Color(1, 1, 1, 0.6f), glyph.shadow.WithAlpha(0.45f)};
    gsStyle.gloss = GlossStyle{0.5f, 0.42f, 0.12f, Color::White()};
    gsStyle.stroke = StrokeStyle{s * 0.018f, LineJoin::Round, LineCap::Round};
    gsStyle.strokePaint = Paint(glyph.outline);
    canvas.DrawShape(g, gsStyle);
  }
  if (labelled) {
    auto font = Font::Bold();
    // Without a usable font the label is skipped and the rest of the icon stands; the glyph keeps
    // its smaller, raised place.
    if (font && font->valid()) {
      TextStyle t;
      t.fill = Color::White();
      t.outline = tile.outline;
      t.outlineWidth = s * 0.012f;
      t.shadow = ShadowStyle{{0, -s * 0.01f}, s * 0.004f, 0.0f, tile.shadow.WithAlpha(0.7f)};
      canvas.DrawText(r.label, *font, s * 0.12f, {box.x, box.y + s * 0.04f, box.width, s * 0.2f}, t);
    }
  }
}

TexturePtr IconTexture(const IconRecipe& recipe, int size) {
  // The callback holds its own copy of the recipe, so it does not depend on the caller's reference
  // staying alive.
  return PaintedTexture(recipe.Key(), size, size, [recipe](Canvas& c) { PaintIcon(c, recipe); });
}

// Traces a circle whose radius swings with two sine waves, so it stays within amplitude +
// amplitude2 of the base radius. Whole lobe counts make the curve meet itself after one turn.
// phase shifts the first wave only, which lets stacked rings weave through each other. steps
// should be several times the larger lobe count, or the waves turn jagged.
Path GuillocheRing(glm::vec2 center, float radius, float amplitude, int lobes, float phase, float amplitude2, int lobes2,
                   int steps) {
  Path p;
  steps = std::max(steps, 16);
  std::vector<glm::vec2> pts;
  pts.reserve(static_cast<std::size_t>(steps));
  for (int i = 0; i < steps; ++i) {
    float t = kTau * static_cast<float>(i) / static_cast<float>(steps);
    float r = radius + amplitude * std::sin(static_cast<float>(lobes) * t + phase) +
              amplitude2 * std::sin(static_cast<float>(lobes2) * t);
    pts.push_back(center + r * glm::vec2(std::cos(t), std::sin(t)));
  }
  p.AddPolygon(pts);
  return p;
}

std::string BanknoteRecipe::Key() const {
  char buf[160];
  // The serial is part of the key because it seeds the paper and is printed on the note.
  std::snprintf(buf, sizeof buf, "banknote:%s:%s:%u:", ink.ToHex().c_str(), paper.ToHex().c_str(), serial);
  return buf + value + ":" + title;
}

void PaintBanknote(Canvas& canvas, const BanknoteRecipe& r) {
  const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
  // Sizes multiplied by u follow the note's height: at 512 high u is 2 and a 0.9 hairline is 1.8
  // pixels wide. Many horizontal positions are fractions of note.width instead, so they follow the
  // aspect ratio.
  const float u = h / 256.0f;  // the design is drawn for a note 256 high
  const Color ink = r.ink, light = Tint(r.ink, 0.55f), pale = Tint(r.ink, 0.8f);
  Rect note{2 * u, 2 * u, w - 4 * u, h - 4 * u};
  Path outline;
  outline.AddRoundedRect(note, 10 * u);

  // Paper with a tint of the ink, fibres and a darker edge.
  MaterialOptions paper;
  paper.base = MixOklab(r.paper, Color::FromRGB(0xF6EEDC), 0.3f);
  paper.accent = light;
  // Taken from the serial and not from a random source, so repainting a recipe passes the same
  // seed.
  paper.seed = r.serial + 3u;
  ShapeStyle base;
  base.fill = MaterialPaint(MaterialKind::Paper, note, paper);
  base.dropShadow = ShadowStyle{{0, -2 * u}, 2 * u, 0, Color(0, 0, 0, 0.3f)};
  base.innerShadow = ShadowStyle{{0, 0}, 10 * u, 2 * u, ink.WithAlpha(0.25f)};
  canvas.DrawShape(outline, base);

  // Held through the waves, frames, rosettes and medallion, and popped before the words are drawn.
  canvas.PushClip(outline);
  // Wavy lines across the whole note.
  StrokeStyle hair{0.9f * u, LineJoin::Round, LineCap::Butt};
  for (int i = 0; i < 22; ++i) {
    Path wave;
    float y0 = note.y + note.height * (static_cast<float>(i) + 0.5f) / 22.0f;
    for (int k = 0; k <= 160; ++k) {
      float x = note.x + note.width * static_cast<float>(k) / 160.0f;
      // The phase grows by 0.5 per line, so neighbours drift apart by at most about 2u. The lines
      // are about 11.5u apart, so they never cross.
      float y = y0 + 4 * u * std::sin(x / (18 * u) + static_cast<float>(i) * 0.5f) + 2 * u * std::sin(x / (7 * u));
      if (k == 0) wave.MoveTo({x, y});
      else wave.LineTo({x, y});
    }
    canvas.Stroke(wave, hair, Paint(pale.WithAlpha(0.7f)));
  }
  // A frame of guilloché inside the border.
  Rect inner = note.Inflate(-9 * u);
  Path frame;
  frame.AddRoundedRect(inner, 6 * u);
  canvas.Stroke(frame, StrokeStyle{2.2f * u, LineJoin::Round, LineCap::Butt}, Paint(ink.WithAlpha(0.8f)));
  Path frame2;
  frame2.AddRoundedRect(inner.Inflate(-5 * u), 4 * u);
  canvas.Stroke(frame2, StrokeStyle{0.8f * u, LineJoin::Round, LineCap::Butt}, Paint(ink.WithAlpha(0.6f)));

  // The rosette on the left and a smaller one on the right.
  auto rosette = [&](glm::vec2 c, float radius, int rings, Color col) {
    for (int i = 0; i < rings; ++i) {
      float f = static_cast<float>(i) / static_cast<float>(rings);
      // Crests reach past the nominal radius. The last of 12 rings has a base of 0.95 and swings
      // by up to 0.16, so a radius of 80u extends to about 89u; leave that much room when moving a
      // rosette.
      Path ring = GuillocheRing(c, radius * (0.45f + 0.55f * f), radius * 0.12f, 18, f * kTau * 0.5f, radius * 0.04f, 5);
      canvas.Stroke(ring, StrokeStyle{0.8f * u, LineJoin::Round, LineCap::Butt}, Paint(col.WithAlpha(0.55f + 0.3f * f)));
    }
  };
  rosette({note.x + note.width * 0.2f, note.center().y}, 80 * u, 12, ink);
  rosette({note.x + note.width * 0.82f, note.center().y - 10 * u}, 46 * u, 8, light);

  // An oval medallion with a star emblem in the middle-left.
  glm::vec2 mc{note.x + note.width * 0.2f, note.center().y};
  Path medal;
  medal.AddEllipse(mc, {36 * u, 44 * u});
  ShapeStyle ms;
  ms.fill = Paint::Radial(Gradient({{0.0f, Tint(r.paper, 0.5f)}, {1.0f, pale}}), mc, 44 * u);
  ms.stroke = StrokeStyle{2 * u, LineJoin::Round, LineCap::Butt};
  ms.strokePaint = Paint(ink);
  ms.innerShadow = ShadowStyle{{0, -2 * u}, 3 * u, 0, ink.WithAlpha(0.35f)};
  canvas.DrawShape(medal, ms);
  Path star;
  star.AddStar(mc, 26 * u, 11 * u, 5);
  ShapeStyle ss;
  ss.fill = Paint(light);
  ss.bevel = BevelStyle{3 * u, 1.0f, 115.0f, 40.0f, Color(1, 1, 1, 0.7f), ink.WithAlpha(0.6f)};
  ss.stroke = StrokeStyle{1.2f * u, LineJoin::Miter, LineCap::Butt};
  ss.strokePaint = Paint(ink);
  canvas.DrawShape(star, ss);
  canvas.PopClip();

  // The words: the bank's name, the value large in two corners, a serial number.
  auto font = Font::Bold();
  auto regular = Font::Default();
  if (font && font->valid()) {
    TextStyle title;
    title.fill = ink;
    title.alignment = TextAnchor::MiddleCenter;
    title.wrap = false;
    canvas.DrawText(r.title, *font, 24 * u, {note.x + note.width * 0.36f, note.yMax() - 56 * u, note.width * 0.5f, 36 * u}, title);
    TextStyle big;
    // The gradient runs between the edges of the note, not of a text box, so all three printings
    // of the value share one ramp.
    big.fill = Paint::Linear(Gradient(Tint(ink, 0.2f), Shade(ink, 0.25f)), {0, note.y}, {0, note.yMax()});
    big.outline = Color::White();
    big.outlineWidth = 2.5f * u;
    big.shadow = ShadowStyle{{1.5f * u, -2 * u}, 1.5f * u, 0, Shade(ink, 0.5f).WithAlpha(0.6f)};
    big.wrap = false;
    big.alignment = TextAnchor::MiddleCenter;
    canvas.DrawText(r.value, *font, 64 * u, {note.x + note.width * 0.42f, note.y + 36 * u, note.width * 0.4f, 110 * u}, big);
    // The same style is reused with only the alignment changed, so each assignment must come just
    // before its own DrawText.
    big.alignment = TextAnchor::UpperLeft;
    canvas.DrawText(r.value, *font, 26 * u, {note.x + 20 * u, note.y + 10 * u, 120 * u, note.height - 30 * u}, big);
    big.alignment = TextAnchor::LowerRight;
    canvas.DrawText(r.value, *font, 26 * u, {note.xMax() - 140 * u, note.y + 22 * u, 120 * u, 60 * u}, big);
  }
  // Tested apart from the bold font, so a missing face drops only its own text.
  if (regular && regular->valid()) {
    char serial[32];
    // Unsigned arithmetic wraps without error, and the modulo keeps the number to eight digits,
    // padded with zeros. Serial 1 prints 00007919; serial 20000 gives 158380000 and prints
    // 58380000.
    std::snprintf(serial, sizeof serial, "TQ %08u", r.serial * 7919u % 100000000u);
    TextStyle s;
    s.fill = Color::FromRGB(0xB3261E);
    s.wrap = false;
    s.alignment = TextAnchor::MiddleLeft;
    canvas.DrawText(serial, *regular, 14 * u, {note.x + note.width * 0.42f, note.y + 18 * u, 200 * u, 20 * u}, s);
  }
}

TexturePtr BanknoteTexture(const BanknoteRecipe& recipe, int width, int height) {
  return PaintedTexture(recipe.Key(), width, height, [recipe](Canvas& c) { PaintBanknote(c, recipe); });
}

}  // namespace engine::art
