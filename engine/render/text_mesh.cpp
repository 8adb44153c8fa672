/*
 * Lays text out in font pixels, caches that layout, and draws it as one quad per glyph placed in
 * the world. Relayout must run before layout_ or laidSize_ is read, so both localSize and Draw
 * call it first. Glyph lines are requested near their size on screen, then scaled back to font
 * pixels.
 */
#include "engine/render/text_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
constexpr float kUnitsPerFontPixel = 0.1f;
}

const Font& TextMesh::UsedFont() const {
  if (font) return *font;
  return fontStyle == FontStyle::Bold ? *Font::Bold() : *Font::Default();
}

void TextMesh::Relayout() {
  const Font& f = UsedFont();
  int size = fontSize > 0 ? fontSize : 13;
  // Compares the inputs of the layout, so unchanged text costs only this test; a new field that
  // affects layout must be added here and stored below.
  if (laidText_ == text && laidSize_ == size && laidSpacing_ == lineSpacing && laidAlignment_ == alignment &&
      laidFont_ == &f)
    return;
  TextOptions o;
  o.size = static_cast<float>(size);
  o.alignment = TextAnchor::UpperLeft;
  o.wrap = false;
  o.lineSpacing = lineSpacing;
  LayoutText(text, f, {0.0f, 0.0f}, o, layout_);
  for (auto& line : layout_.lines) {
    float w = layout_.extent.x;
    line.x = alignment == TextAlignment::Left ? 0.0f : alignment == TextAlignment::Center ? (w - line.width) * 0.5f : w - line.width;
  }
  laidText_ = text;
  laidSize_ = size;
  laidSpacing_ = lineSpacing;
  laidAlignment_ = alignment;
  laidFont_ = &f;
}

glm::vec2 TextMesh::localSize() {
  Relayout();
  return layout_.extent * (characterSize * kUnitsPerFontPixel);
}

void TextMesh::Draw(FrameContext& frame) {
  if (text.empty() || color.a <= 0.0f) return;
  Relayout();
  const CameraView& view = frame.view;
  const float k = characterSize * kUnitsPerFontPixel;
  const glm::vec2 extent = layout_.extent;
  // Anchors count in rows of three: value 5 gives col 2 and row 1, the right end of the middle
  // row.
  int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  // Block: x in [0, w], y in [-h, 0] (font pixels); the anchor moves it onto the origin.
  float ox = col == 0 ? 0.0f : col == 1 ? -extent.x * 0.5f : -extent.x;
  float oy = row == 0 ? 0.0f : row == 1 ? extent.y * 0.5f : extent.y;
  glm::mat4 m = transform().localToWorldMatrix();
  glm::vec3 origin = transform().position();
  float depth = view.Depth(origin);
  if (!view.orthographic && depth <= view.nearClip) return;
  // Length of the object's y axis in the world, so its scale counts towards the glyph size.
  float scale = glm::length(glm::vec3(m[1]));
  float ratio = view.PixelsPerUnit(depth) * k * scale;  // screen pixels per font pixel
  float size = static_cast<float>(laidSize_);
  // Size 13 with ratio 5 asks for 65 pixel glyphs, so unit is 0.2; when the clamp cuts in, unit
  // makes up the difference and the text keeps its world size.
  float renderSize = std::clamp(size * ratio, 4.0f, 320.0f);
  for (std::size_t i = 0; i < layout_.lines.size(); ++i) {
    const TextLine& line = layout_.lines[i];
    if (line.text.empty()) continue;
    const GlyphAtlas::Line* glyphs = frame.painter.TextLineGlyphs(line.text, UsedFont(), renderSize);
    if (!glyphs) continue;
    const float unit = size / renderSize;  // font pixels per atlas pixel
    float h = static_cast<float>(glyphs->height) * unit;
    // Centres the glyph row in its line: lineHeight 15, h = 13 and i = 1 give top = -16.
    float top = -layout_.lineHeight * static_cast<float>(i) - (layout_.lineHeight - h) * 0.5f;
    float x0 = ox + line.x, y0 = oy + top - h;
    // Each glyph placed in the world on its own, so perspective stays right across the line.
    for (const GlyphAtlas::Placed& g : glyphs->glyphs) {
      const Texture* page = Painter::GlyphPage(g.page);
      if (!page) continue;
      float gx0 = x0 + g.box.x * unit, gy0 = y0 + g.box.y * unit;
      float gx1 = gx0 + g.box.width * unit, gy1 = gy0 + g.box.height * unit;
      glm::vec2 local[4] = {{gx0, gy0}, {gx1, gy0}, {gx1, gy1}, {gx0, gy1}};
      glm::vec3 corners[4];
      for (int c = 0; c < 4; ++c) {
        glm::vec3 world = glm::vec3(m * glm::vec4(local[c] * k, 0.0f, 1.0f));
        corners[c] = view.WorldToScreen(world);
      }
      frame.painter.DrawTextureQuad(*page, corners, g.uv, color);
    }
  }
}

}  // namespace engine
