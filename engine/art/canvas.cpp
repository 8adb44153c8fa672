/*
 * Draws 2D art into floating-point pixel layers and converts the result to bytes or a texture.
 * Paths, text, textures and effects first become canvas-sized coverage masks, which FillMask
 * multiplies by the current clip and blends into the top layer. Pixels are stored with
 * premultiplied alpha, while paints and blend modes work on straight colour. Row 0 is the bottom
 * of the canvas. PushLayer and PopLayer bracket drawing that is blended as a group; PushClip and
 * PopClip bracket drawing confined to a path.
 */
#include "engine/art/canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine::art {

// ---------------------------------------------------------------- paint

Paint Paint::Linear(const Gradient& g, glm::vec2 from, glm::vec2 to) {
  Paint p;
  p.kind = Kind::Linear;
  p.gradient = g;
  p.from = from;
  p.to = to;
  return p;
}

// The center is kept in `from`, which At reads as the point where the gradient starts.
Paint Paint::Radial(const Gradient& g, glm::vec2 center, float radius) {
  Paint p;
  p.kind = Kind::Radial;
  p.gradient = g;
  p.from = center;
  p.radius = radius;
  return p;
}

Paint Paint::Pattern(std::function<Color(glm::vec2)> fn) {
  Paint p;
  p.kind = Kind::Pattern;
  p.pattern = std::move(fn);
  return p;
}

Color Paint::At(glm::vec2 p) const {
  switch (kind) {
    case Kind::Solid:
      return color;
    case Kind::Linear: {
      glm::vec2 d = to - from;
      float len2 = glm::dot(d, d);
      // Projects p onto the line: from (0,0) to (10,0), the point (5,3) gives 50 / 100 = 0.5.
      // Coinciding end points take the gradient's start.
      return gradient.Evaluate(len2 > 0.0f ? glm::dot(p - from, d) / len2 : 0.0f);
    }
    case Kind::Radial:
      // A radius of zero takes the gradient's outer end, avoiding the division.
      return gradient.Evaluate(radius > 0.0f ? glm::length(p - from) / radius : 1.0f);
    case Kind::Pattern:
      return pattern ? pattern(p) : color;
  }
  return color;
}

float BlendChannel(BlendMode mode, float b, float s) {
  switch (mode) {
    case BlendMode::Normal: return s;
    case BlendMode::Multiply: return b * s;
    case BlendMode::Screen: return b + s - b * s;
    case BlendMode::Add: return std::min(1.0f, b + s);
    case BlendMode::Overlay: return b <= 0.5f ? 2.0f * b * s : 1.0f - 2.0f * (1.0f - b) * (1.0f - s);
  }
  return s;
}

namespace {
// Puts straight colour c with coverage a (0..1) over premultiplied d.
inline void BlendOver(glm::vec4& d, glm::vec3 c, float a, BlendMode mode) {
  if (a <= 0.0f) return;
  if (mode == BlendMode::Normal) {
    // Half-covering red over opaque blue gives (0.5, 0, 0.5, 1).
    d = glm::vec4(c * a, a) + d * (1.0f - a);
    return;
  }
  float da = d.a;
  // The blend formulas need the backdrop's straight colour. Almost transparent backdrops use black
  // instead of dividing by nearly zero; their tiny da gives it next to no weight below.
  glm::vec3 cb = da > 1e-6f ? glm::vec3(d) / da : glm::vec3(0.0f);
  glm::vec3 mixed(BlendChannel(mode, cb.r, c.r), BlendChannel(mode, cb.g, c.g), BlendChannel(mode, cb.b, c.b));
  // Sums the source where there is no backdrop, the backdrop where there is no source, and the
  // mixed colour where both lie. Multiplying 0.5 at a = 0.5 over an opaque 0.8 gives 0 + 0.4 + 0.5
  // * 0.4 = 0.6.
  glm::vec3 rgb = c * a * (1.0f - da) + glm::vec3(d) * (1.0f - a) + a * da * mixed;
  d = glm::vec4(rgb, a + da * (1.0f - a));
}
}  // namespace

// ---------------------------------------------------------------- canvas

Canvas::Canvas(int width, int height, Color background) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  Layer base;
  Color c = background.Clamped();
  base.px.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                 glm::vec4(c.r * c.a, c.g * c.a, c.b * c.a, c.a));
  layers_.push_back(std::move(base));
}

Mask Canvas::Coverage(const Path& path, FillRule rule) const {
  Mask m(width_, height_);
  RasterizeContours(path.Flatten(tolerance), rule, m);
  return m;
}

Mask Canvas::StrokeCoverage(const Path& path, const StrokeStyle& stroke) const {
  Mask m(width_, height_);
  // Under the non-zero rule, outline pieces that overlap with the same winding stay filled, where
  // even-odd would cut holes.
  RasterizeContours(StrokeContours(path.Flatten(tolerance), stroke), FillRule::NonZero, m);
  return m;
}

// Overwrites the top layer without blending and regardless of the current clip.
void Canvas::Clear(Color c) {
  c = c.Clamped();
  std::fill(layers_.back().px.begin(), layers_.back().px.end(), glm::vec4(c.r * c.a, c.g * c.a, c.b * c.a, c.a));
}

void Canvas::Fill(const Path& path, const Paint& paint, FillRule rule) { FillMask(Coverage(path, rule), paint); }

void Canvas::Stroke(const Path& path, const StrokeStyle& stroke, const Paint& paint) {
  FillMask(StrokeCoverage(path, stroke), paint);
}

// The other drawing calls end here. A mask of another size than the canvas draws nothing.
void Canvas::FillMask(const Mask& coverage, const Paint& paint) {
  if (coverage.width() != width_ || coverage.height() != height_) return;
  auto& px = layers_.back().px;
  const Mask* clip = clips_.empty() ? nullptr : &clips_.back();
  const bool solid = paint.kind == Paint::Kind::Solid;
  const Color sc = paint.color;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float cov = coverage(x, y);
      if (clip) cov *= (*clip)(x, y);
      if (cov <= 0.0f) continue;
      // Paints are evaluated at pixel centres; a solid colour skips the evaluation.
      Color c = solid ? sc : paint.At({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      // Alpha 0.8 at opacity 0.5 with half coverage blends at 0.2.
      float a = std::clamp(c.a * paint.opacity, 0.0f, 1.0f) * std::min(cov, 1.0f);
      BlendOver(px[Index(x, y)], glm::clamp(glm::vec3(c.r, c.g, c.b), 0.0f, 1.0f), a, paint.blend);
    }
  }
}

void Canvas::DrawTexture(const Texture& texture, const Rect& dest, float opacity, BlendMode mode) {
  if (dest.width <= 0.0f || dest.height <= 0.0f) return;
  Mask cover(width_, height_);
  Rect r = dest.Intersect(bounds());
  // Rounding outward covers each pixel the rectangle touches in full, so fractional edges are not
  // softened.
  for (int y = static_cast<int>(std::floor(r.y)); y < static_cast<int>(std::ceil(r.yMax())); ++y) {
    for (int x = static_cast<int>(std::floor(r.x)); x < static_cast<int>(std::ceil(r.xMax())); ++x) {
      if (x >= 0 && y >= 0 && x < width_ && y < height_) cover(x, y) = 1.0f;
    }
  }
  // Maps the canvas position to 0..1 across dest: with dest.x = 10 and a width of 20, a pixel
  // centre at 19.5 reads u = 0.475. The texture is captured by reference, which holds because the
  // paint is used up before this method returns.
  Paint p = Paint::Pattern([&texture, dest](glm::vec2 q) {
    return texture.GetPixelBilinear((q.x - dest.x) / dest.width, (q.y - dest.y) / dest.height);
  });
  p.opacity = opacity;
  p.blend = mode;
  FillMask(cover, p);
}

// The order is the stacking order: glow and shadow lie beneath the fill, the inner effects on top
// of it, and the stroke last so that it covers the edge. Glow and shadow are painted inside the
// shape too, so a translucent fill lets them show through.
void Canvas::DrawShape(const Path& path, const ShapeStyle& style) {
  Mask shape = Coverage(path, style.rule);
  if (style.outerGlow) OuterGlow(shape, *style.outerGlow);
  if (style.dropShadow) DropShadow(shape, *style.dropShadow);
  FillMask(shape, style.fill);
  if (style.innerShadow) InnerShadow(shape, *style.innerShadow);
  if (style.bevel) Bevel(shape, *style.bevel);
  if (style.gloss) Gloss(shape, *style.gloss);
  if (style.stroke) Stroke(path, *style.stroke, style.strokePaint);
}

// ---------------------------------------------------------------- effects

void Canvas::DropShadow(const Mask& shape, const ShadowStyle& style) {
  // Grows the shape before moving and blurring it, so the spread keeps the silhouette and the blur
  // softens the grown edge.
  Mask m = style.spread != 0.0f ? Dilated(shape, style.spread) : shape;
  m = Blur(Shifted(m, style.offset), style.blur);
  FillMask(m, Paint(style.color));
}

// Shades the shape with its own shifted surroundings: an offset of (0, -4) moves the outside down
// and darkens the top edge.
void Canvas::InnerShadow(const Mask& shape, const ShadowStyle& style) {
  Mask outside = Inverted(shape);
  // Outside the canvas counts as outside the shape too.
  if (style.spread != 0.0f) outside = Dilated(outside, style.spread);
  Mask m = Shifted(outside, style.offset);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // The shift brings in pixels from beyond the canvas. With that offset, the top four rows
      // have no source pixel and are set to full here.
      glm::vec2 src = glm::vec2(x + 0.5f, y + 0.5f) - style.offset;
      if (src.x < 0 || src.y < 0 || src.x >= width_ || src.y >= height_) m(x, y) = 1.0f;
    }
  }
  // Cutting to the shape comes after the blur; the other way round, the shadow would smear past
  // the edge.
  m = Multiplied(Blur(m, style.blur), shape);
  FillMask(m, Paint(style.color));
}

void Canvas::OuterGlow(const Mask& shape, const GlowStyle& style) {
  Mask m = Blur(style.spread != 0.0f ? Dilated(shape, style.spread) : shape, style.radius);
  FillMask(m, Paint(style.color).With(style.blend));
}

// Treats the blurred coverage as a height map, derives a normal from its slope at each pixel and
// sorts the lit and shaded pixels into two masks, painted at the end.
void Canvas::Bevel(const Mask& shape, const BevelStyle& style) {
  float size = std::max(style.size, 0.5f);
  // Emboss blurs the full shape, so the slope runs out past its edge. Otherwise the shape is
  // shrunk first and the height cut to it, which keeps the slope inside.
  Mask h = Blur(style.emboss ? shape : Multiplied(Dilated(shape, -size * 0.25f), shape), size * 0.5f);
  float a = glm::radians(style.lightAngle), alt = glm::radians(style.lightAltitude);
  glm::vec3 light(std::cos(a) * std::cos(alt), std::sin(a) * std::cos(alt), std::sin(alt));
  // A wider blur makes gentler slopes, so scaling by size keeps the tilt from fading as the bevel
  // grows.
  float k = 2.0f * size * style.depth;
  Mask hi(width_, height_), lo(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // The emboss weight fades to nothing where the height does, reaching full strength from a
      // height of 1/6; the plain bevel stays within the shape.
      float weight = style.emboss ? std::min(1.0f, h(x, y) * 6.0f) * std::min(1.0f, (1.0f - h(x, y)) * 6.0f + shape(x, y))
                                  : shape(x, y);
      if (weight <= 0.0f) continue;
      float gx = (h.At(x + 1, y) - h.At(x - 1, y)) * 0.5f, gy = (h.At(x, y + 1) - h.At(x, y - 1)) * 0.5f;
      glm::vec3 n = glm::normalize(glm::vec3(-gx * k, -gy * k, 1.0f));
      // Subtracting light.z makes flat areas exactly zero, since their normal is (0, 0, 1), so
      // neither mask tints them.
      float shade = glm::dot(n, light) - light.z;
      // A shade of 0.2 gives half strength, and 0.4 or more gives full strength.
      float amount = std::clamp(std::abs(shade) * 2.5f, 0.0f, 1.0f) * weight;
      if (shade > 0.0f) hi(x, y) = amount;
      else lo(x, y) = amount;
    }
  }
  FillMask(hi, Paint(style.highlight).With(BlendMode::Screen));
  FillMask(lo, Paint(style.shadow).With(BlendMode::Multiply));
}

// Lays a highlight ellipse just below the shape's top. Inset is taken from both sides, so 0.1 on a
// shape 100 wide leaves an ellipse 80 wide. An empty shape draws nothing.
void Canvas::Gloss(const Mask& shape, const GlossStyle& style) {
  Rect b = shape.Bounds(0.5f);
  if (b.width <= 0.0f || b.height <= 0.0f) return;
  float gw = b.width * (1.0f - 2.0f * style.inset), gh = b.height * style.height;
  float top = b.yMax() - b.height * 0.04f;
  glm::vec2 c{b.center().x, top - gh * 0.5f};
  Path ellipse;
  ellipse.AddEllipse(c, {gw * 0.5f, gh * 0.5f});
  // Cutting with a shrunken shape leaves a rim without gloss: 4 pixels at a width of 200, and
  // never less than 1.5.
  Mask m = Multiplied(Coverage(ellipse), Dilated(shape, -std::max(1.5f, b.width * 0.02f)));
  Color col = style.color;
  // Runs from the ellipse's bottom to its top, so the highlight is strongest at the upper edge.
  Gradient g({{0.0f, col.WithAlpha(style.opacity * 0.08f)}, {0.55f, col.WithAlpha(style.opacity * 0.45f)},
              {1.0f, col.WithAlpha(style.opacity)}});
  FillMask(m, Paint::Linear(g, {c.x, top - gh}, {c.x, top}));
}

// ---------------------------------------------------------------- text

Mask Canvas::TextCoverage(std::string_view text, const Font& font, float size, const Rect& box,
                          const TextStyle& style) const {
  Mask m(width_, height_);
  TextOptions opts;
  opts.size = size;
  opts.alignment = style.alignment;
  opts.wrap = style.wrap;
  opts.lineSpacing = style.lineSpacing;
  TextLayout layout;
  LayoutText(text, font, box.size(), opts, layout);
  // The glyphs must be rendered at the size the layout settled on, or they would not match its
  // line positions. Without a font at that size the mask stays empty.
  TTF_Font* f = font.AtSize(layout.size);
  if (!f) return m;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    if (line.text.empty()) continue;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) continue;
    // This format fixes the byte order as R, G, B, A in memory, so the alpha read below is the
    // fourth byte of each pixel. Rows are stepped by pitch, which may exceed the width times 4.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) continue;
    SDL_LockSurface(rgba);
    float top = box.y + layout.top - static_cast<float>(i) * layout.lineHeight;
    int x0 = static_cast<int>(std::lround(box.x + line.x));
    int yTop = static_cast<int>(std::lround(top));
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < rgba->h; ++row) {
      // Surface rows run downward and canvas rows upward: with yTop = 40, row 0 lands on y = 39
      // and row 10 on y = 29.
      int y = yTop - 1 - row;
      if (y < 0 || y >= height_) continue;
      for (int col = 0; col < rgba->w; ++col) {
        int x = x0 + col;
        if (x < 0 || x >= width_) continue;
        float a = bytes[static_cast<std::size_t>(row) * static_cast<std::size_t>(rgba->pitch) + static_cast<std::size_t>(col) * 4 + 3] / 255.0f;
        // Taking the larger value keeps a line's transparent margin from erasing glyphs already
        // drawn there.
        m(x, y) = std::max(m(x, y), a);
      }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
  }
  return m;
}

void Canvas::DrawText(std::string_view text, const Font& font, float size, const Rect& box, const TextStyle& style) {
  Mask glyphs = TextCoverage(text, font, size, box, style);
  bool outlined = style.outlineWidth > 0.0f && style.outline.a > 0.0f;
  // The outline is the glyphs grown outward and painted beneath them, and the shadow is cast from
  // this larger mask.
  Mask outer = outlined ? Dilated(glyphs, style.outlineWidth) : glyphs;
  if (style.shadow) DropShadow(outer, *style.shadow);
  if (outlined) FillMask(outer, Paint(style.outline));
  FillMask(glyphs, style.fill);
}

// ---------------------------------------------------------------- layers and clips

void Canvas::PushLayer(BlendMode mode, float opacity) {
  Layer l;
  l.px.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), glm::vec4(0.0f));
  l.mode = mode;
  l.opacity = opacity;
  layers_.push_back(std::move(l));
}

void Canvas::Composite(std::vector<glm::vec4>& dst, const std::vector<glm::vec4>& src, BlendMode mode, float opacity) {
  for (std::size_t i = 0; i < dst.size(); ++i) {
    const glm::vec4& s = src[i];
    if (s.a <= 0.0f) continue;
    // BlendOver expects straight colour, so the premultiplied source is divided by its alpha,
    // which is above zero here.
    BlendOver(dst[i], glm::clamp(glm::vec3(s) / s.a, 0.0f, 1.0f), std::clamp(s.a * opacity, 0.0f, 1.0f), mode);
  }
}

void Canvas::PopLayer() {
  // The base layer cannot be popped, so an unmatched call does nothing.
  if (layers_.size() <= 1) return;
  Layer top = std::move(layers_.back());
  layers_.pop_back();
  Composite(layers_.back().px, top.px, top.mode, top.opacity);
}

void Canvas::PushClip(const Path& path, FillRule rule) {
  Mask m = Coverage(path, rule);
  // Stores the intersection with the enclosing clip, so FillMask needs to consult just the top
  // one. Soft edges multiply: 0.5 within 0.5 leaves 0.25.
  if (!clips_.empty()) m = Multiplied(m, clips_.back());
  clips_.push_back(std::move(m));
}

void Canvas::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

// ---------------------------------------------------------------- results

std::vector<glm::vec4> Canvas::Flattened() const {
  if (layers_.size() == 1) return layers_.front().px;
  // Open layers composite from the top down, as PopLayer would.
  std::vector<glm::vec4> acc = layers_.back().px;
  // Works on copies, leaving the layers open. With three layers, layer 2 is blended into a copy of
  // layer 1, and that result into a copy of layer 0 using layer 1's mode and opacity.
  for (std::size_t i = layers_.size() - 1; i > 0; --i) {
    std::vector<glm::vec4> below = layers_[i - 1].px;
    Composite(below, acc, layers_[i].mode, layers_[i].opacity);
    acc = std::move(below);
  }
  return acc;
}

// Returns straight colour, and clear outside the canvas. While layers are open, each call
// composites the whole canvas, so ToRGBA suits reading many pixels better.
Color Canvas::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  glm::vec4 p;
  if (layers_.size() == 1) {
    p = layers_[0].px[Index(x, y)];
  } else {
    p = Flattened()[Index(x, y)];
  }
  if (p.a <= 1e-6f) return Color::Clear();
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

std::vector<std::uint8_t> Canvas::ToRGBA() const {
  // A single layer is read where it lies (a copy of a full-screen canvas is tens of megabytes);
  // open layers are composited first.
  std::vector<glm::vec4> flattened;
  if (layers_.size() != 1) flattened = Flattened();
  const std::vector<glm::vec4>& px = layers_.size() == 1 ? layers_.front().px : flattened;
  std::vector<glm::vec4> straight(px.size());
  for (std::size_t i = 0; i < px.size(); ++i) {
    const glm::vec4& p = px[i];
    // Nearly transparent pixels are emptied, which avoids dividing by a tiny alpha and lets them
    // take a neighbour's colour below.
    straight[i] = p.a > 1.0f / 512.0f ? glm::vec4(glm::vec3(p) / p.a, p.a) : glm::vec4(0.0f);
  }
  flattened = {};
  std::vector<glm::vec4> next;  // each pass writes here; the two buffers swap between passes
  // Two passes of colour bleeding into the transparent border.
  for (int pass = 0; pass < 2; ++pass) {
    // Reading from `straight` while writing to `next` limits each pass to one pixel of spread, so
    // two passes fill a border two pixels wide.
    next.assign(straight.begin(), straight.end());
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        glm::vec4& o = next[Index(x, y)];
        if (straight[Index(x, y)].a > 0.0f || o.r + o.g + o.b > 0.0f) continue;
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            const glm::vec4& q = straight[Index(nx, ny)];
            if (q.a > 0.0f || q.r + q.g + q.b > 0.0f) {
              sum += glm::vec3(q);
              ++n;
            }
          }
        }
        // Alpha stays 0, so the border remains invisible, but filtered sampling at an edge now
        // mixes in a similar colour instead of black. Red and blue neighbours give (0.5, 0, 0.5,
        // 0).
        if (n > 0) o = glm::vec4(sum / static_cast<float>(n), 0.0f);
      }
    }
    straight.swap(next);
  }
  std::vector<std::uint8_t> out(straight.size() * 4);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const glm::vec4& p = straight[Index(x, y)];
      // Flips the rows so the output starts at the top: in a canvas 4 high, y = 0 is written as
      // row 3.
      std::size_t o = (static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
      out[o] = Color::ToByte(p.r);
      out[o + 1] = Color::ToByte(p.g);
      out[o + 2] = Color::ToByte(p.b);
      out[o + 3] = Color::ToByte(p.a);
    }
  }
  return out;
}

TexturePtr Canvas::ToTexture() const { return Texture::FromPixels(width_, height_, ToRGBA()); }

}  // namespace engine::art
