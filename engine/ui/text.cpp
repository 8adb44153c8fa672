/*
 * Lays out a label in canvas units, caches the result, and draws it at screen resolution. Draw
 * asks LayoutFor for the layout; an upright label then uses a copy scaled to the screen, while a
 * rotated, skewed or mirrored one is drawn in canvas units under a pushed transform. Labels with
 * an outline or shadow go through DrawLines, which takes grown glyph images from MaskFor. Layouts,
 * measurements and masks are each kept with the inputs they were made from and rebuilt when those
 * differ.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>

#include "engine/render/painter.h"

namespace engine::ui {

// An explicit font wins over fontStyle. The caches compare the returned font by address.
const Font& Text::activeFont() const {
  if (font) return *font;
  return fontStyle == FontStyle::Bold ? *Font::Bold() : *Font::Default();
}

Text::Key Text::CurrentKey(glm::vec2 box) const {
  Key k;
  k.text = text;
  k.font = &activeFont();
  k.size = fontSize;
  k.alignment = alignment;
  k.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  k.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  k.bestFit = resizeTextForBestFit;
  k.minSize = resizeTextMinSize;
  k.maxSize = resizeTextMaxSize;
  k.lineSpacing = lineSpacing;
  k.box = box;
  return k;
}

const TextLayout& Text::layout() {
  RectTransform* rt = rectTransform();
  return LayoutFor(rt ? rt->rect().size() : glm::vec2(0.0f));
}

const TextLayout& Text::LayoutFor(glm::vec2 box) {
  // Compared field by field so that an unchanged label lays out (and allocates) nothing.
  const Font* f = &activeFont();
  bool same = hasLayout_ && key_.text == text && key_.font == f && key_.size == fontSize &&
              key_.alignment == alignment && key_.wrap == (horizontalOverflow == HorizontalWrapMode::Wrap) &&
              key_.truncate == (verticalOverflow == VerticalWrapMode::Truncate) &&
              key_.bestFit == resizeTextForBestFit && key_.minSize == resizeTextMinSize &&
              key_.maxSize == resizeTextMaxSize && key_.lineSpacing == lineSpacing && key_.box == box;
  if (same) return layout_;
  key_ = CurrentKey(box);
  hasLayout_ = true;
  // Draw compares this count with the one its screen copy was made from, so every new layout must
  // raise it.
  ++layoutVersion_;
  TextOptions o;
  o.size = fontSize;
  o.alignment = alignment;
  o.wrap = key_.wrap;
  o.bestFit = resizeTextForBestFit;
  o.minSize = resizeTextMinSize;
  o.maxSize = resizeTextMaxSize;
  o.lineSpacing = lineSpacing;
  LayoutText(text, *f, box, o, layout_);
  // The half unit of slack keeps rounding from costing a line. With a box 100 high and three lines
  // of 40, the extent 120 exceeds 100.5 and floor(100.5 / 40) keeps two. The extent and top are
  // then worked out again for the shorter block: top is 100 for upper rows, 90 for middle ones and
  // 80 for lower ones, measured up from the rectangle's bottom.
  if (key_.truncate && layout_.lineHeight > 0.0f && layout_.extent.y > box.y + 0.5f) {
    // Only whole lines that fit stay.
    auto keep = static_cast<std::size_t>(std::max(0.0f, std::floor((box.y + 0.5f) / layout_.lineHeight)));
    if (keep < layout_.lines.size()) layout_.lines.resize(keep);
    float block = layout_.lineHeight * static_cast<float>(layout_.lines.size());
    float widest = 0.0f;
    for (const auto& l : layout_.lines) widest = std::max(widest, l.width);
    layout_.extent = {widest, block};
    int row = static_cast<int>(alignment) / 3;
    layout_.top = row == 0 ? box.y : row == 1 ? (box.y + block) * 0.5f : block;
  }
  return layout_;
}

// Slot 0 holds the unwrapped size and slot 1 the wrapped one, so asking for width and height in
// turn doesn't push either result out.
glm::vec2 Text::Measure(float maxWidth) const {
  int slot = maxWidth > 0.0f ? 1 : 0;
  const Font* f = &activeFont();
  MeasureKey& k = measureKeys_[slot];
  if (!(hasMeasure_[slot] && k.text == text && k.font == f && k.size == fontSize && k.lineSpacing == lineSpacing &&
        k.width == maxWidth)) {
    k = MeasureKey{text, f, fontSize, lineSpacing, maxWidth};
    measured_[slot] = MeasureText(text, *f, fontSize, maxWidth, lineSpacing);
    hasMeasure_[slot] = true;
  }
  return measured_[slot];
}

float Text::preferredWidth() const { return Measure(0.0f).x; }

// A wrapped height depends on the current rectangle's width, so that width must be settled first;
// a width of 0 measures unwrapped.
float Text::preferredHeight() const {
  float width = 0.0f;
  if (horizontalOverflow == HorizontalWrapMode::Wrap) {
    if (RectTransform* rt = rectTransform()) width = rt->rect().width;
  }
  return Measure(width).y;
}

bool Text::HasEffects() const {
  return (outlineWidth > 0.0f && outlineColor.a > 0.0f) || shadowColor.a > 0.0f;
}

// Returns the grown image for one line, reusing the slot at that line's index while text, font,
// pixel size and radius match. The pointer leads into masks_, so a later call that enlarges the
// vector invalidates it.
const Text::LineMask* Text::MaskFor(std::size_t line, const Texture& glyphs, std::string_view str, int pixelSize,
                                    float radius) {
  if (masks_.size() <= line) masks_.resize(line + 1);
  LineMask& m = masks_[line];
  const Font* f = &activeFont();
  if (m.texture && m.text == str && m.font == f && m.pixelSize == pixelSize && m.radius == radius) return &m;
  // The glyphs' coverage grown by the radius, anti-aliased at the rim (made once, then kept).
  int w = glyphs.width(), h = glyphs.height();
  // The padding is never less than the reach below, which keeps each tap inside the output without
  // a bounds test. For a radius of 2 both are 3.
  int pad = static_cast<int>(std::ceil(radius)) + 1;
  int ow = w + 2 * pad, oh = h + 2 * pad;
  struct Tap {
    int dx, dy;
    float weight;
  };
  std::vector<Tap> taps;
  int reach = static_cast<int>(std::ceil(radius + 0.5f));
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      // Full weight inside, falling to zero across one pixel at the rim: with radius 2, a tap at
      // distance 1 weighs 1, at 2 weighs 0.5 and at 2.5 nothing.
      float wgt = std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
      if (wgt > 0.0f) taps.push_back({dx, dy, wgt});
    }
  }
  const std::vector<std::uint8_t>& src = glyphs.pixels();
  std::vector<float> alpha(static_cast<std::size_t>(ow) * static_cast<std::size_t>(oh), 0.0f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float a = src[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 + 3] / 255.0f;
      if (a <= 0.0f) continue;
      for (const Tap& t : taps) {
        std::size_t i = static_cast<std::size_t>(y + pad + t.dy) * static_cast<std::size_t>(ow) +
                        static_cast<std::size_t>(x + pad + t.dx);
        // The strongest tap wins; adding them up would make overlapping glyph edges too opaque.
        alpha[i] = std::max(alpha[i], a * t.weight);
      }
    }
  }
  std::vector<std::uint8_t> rgba(alpha.size() * 4);
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha[i], 0.0f, 1.0f) * 255.0f));
  }
  m.text.assign(str);
  m.font = f;
  m.pixelSize = pixelSize;
  m.radius = radius;
  m.pad = pad;
  m.texture = Texture::FromPixels(ow, oh, std::move(rgba));
  // Without a texture the line is drawn with no outline, and the next call tries again because the
  // match above needs a texture.
  return m.texture ? &m : nullptr;
}

// The layout, rect and unitScale share one unit, and deviceScale turns that unit into device
// pixels. An outline of 2 at a canvas scale of 3 gets radius 6 either way: upright labels pass
// unitScale 3 and deviceScale 1, transformed ones 1 and 3.
void Text::DrawLines(Painter& painter, const TextLayout& layout, const Rect& rect, float deviceScale, Color fill,
                     float groupAlpha, glm::vec2 unitScale) {
  float scale = std::max(deviceScale, 1e-3f);
  float renderSize = layout.size * scale;
  int pixelSize = Font::PixelSize(renderSize);
  bool outline = outlineWidth > 0.0f && outlineColor.a > 0.0f;
  bool shadow = shadowColor.a > 0.0f;
  float radius = outline ? outlineWidth * unitScale.y * scale : 0.0f;
  Color edge = outlineColor, shade = shadowColor;
  // The fill already comes from FinalColor, but these two colours are raw fields and take the
  // group's alpha here.
  edge.a *= groupAlpha;
  shade.a *= groupAlpha;
  glm::vec2 offset = shadowOffset * unitScale;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    if (line.text.empty()) continue;
    const GlyphAtlas::Line* glyphs = painter.TextLineGlyphs(line.text, activeFont(), renderSize);
    if (!glyphs) continue;
    float w = static_cast<float>(glyphs->width) / scale, h = static_cast<float>(glyphs->height) / scale;
    float top = rect.y + layout.top - layout.lineHeight * static_cast<float>(i) - (layout.lineHeight - h) * 0.5f;
    float x = rect.x + line.x;
    // The outline is grown from the whole line's image (made once and kept with the label).
    const Texture* image = outline && radius > 0.0f ? painter.TextLineTexture(line.text, activeFont(), renderSize) : nullptr;
    const LineMask* mask = image ? MaskFor(i, *image, line.text, pixelSize, radius) : nullptr;
    float pad = mask ? static_cast<float>(mask->pad) / scale : 0.0f;
    auto corners = [&](glm::vec2 at, float grow, glm::vec2 c[4]) {
      c[0] = {at.x - grow, at.y - h - grow};
      c[1] = {at.x + w + grow, at.y - h - grow};
      c[2] = {at.x + w + grow, at.y + grow};
      c[3] = {at.x - grow, at.y + grow};
    };
    glm::vec2 c[4];
    if (shadow) {
      corners(glm::vec2(x, top) + offset, pad, c);
      if (mask) painter.DrawTextureQuad(*mask->texture, c, Rect(0, 0, 1, 1), shade);
      else painter.DrawTextLine(*glyphs, c, shade);
    }
    // The mask covers the glyphs' inside as well, so the fill has to be drawn after it.
    if (mask) {
      corners({x, top}, pad, c);
      painter.DrawTextureQuad(*mask->texture, c, Rect(0, 0, 1, 1), edge);
    }
    corners({x, top}, 0.0f, c);
    painter.DrawTextLine(*glyphs, c, fill);
  }
}

void Text::Draw(Painter& painter, const DrawContext& ctx) {
  if (text.empty()) return;
  Color c = FinalColor(ctx.alpha);
  // A clear fill hides the whole label, outline and shadow included.
  if (c.a <= 0.0f) return;
  const TextLayout& local = LayoutFor(ctx.rect.size());
  if (local.lines.empty()) return;
  const glm::mat4& m = ctx.localToScreen;
  // Negative scales fail this test too, so mirrored text takes the transform path.
  bool axisAligned = std::abs(m[0][1]) < 1e-6f && std::abs(m[1][0]) < 1e-6f && m[0][0] > 0.0f && m[1][1] > 0.0f;
  if (!axisAligned) {
    painter.PushTransform(glm::mat3(glm::vec3(m[0][0], m[0][1], 0.0f), glm::vec3(m[1][0], m[1][1], 0.0f),
                                    glm::vec3(m[3][0], m[3][1], 1.0f)));
    if (HasEffects()) {
      // The root of the determinant is the mean scale of the transform, used to pick the glyph
      // resolution.
      float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
      DrawLines(painter, local, ctx.rect, std::sqrt(std::abs(det)), c, ctx.alpha, glm::vec2(1.0f));
    } else {
      painter.DrawTextLayout(local, activeFont(), ctx.rect, c);
    }
    painter.PopTransform();
    return;
  }
  // Drawn at the screen's pixel size, with the line breaks of the canvas-unit layout.
  glm::vec2 scale(m[0][0], m[1][1]);
  // The copy is rescaled only when the layout or scale changes. Scaling finished lines, rather
  // than laying out again at screen size, keeps the breaks the same at every scale.
  if (screenVersion_ != layoutVersion_ || screenScale_ != scale) {
    screenLayout_ = local;
    screenLayout_.size *= scale.y;
    screenLayout_.lineHeight *= scale.y;
    screenLayout_.ascent *= scale.y;
    screenLayout_.top *= scale.y;
    screenLayout_.extent *= scale;
    for (auto& l : screenLayout_.lines) {
      l.x *= scale.x;
      l.width *= scale.x;
    }
    screenVersion_ = layoutVersion_;
    screenScale_ = scale;
  }
  Rect screen(ctx.ToScreen(ctx.rect.min()), ctx.rect.size() * scale);
  if (HasEffects()) {
    DrawLines(painter, screenLayout_, screen, 1.0f, c, ctx.alpha, scale);
  } else {
    painter.DrawTextLayout(screenLayout_, activeFont(), screen, c);
  }
}

}  // namespace engine::ui
