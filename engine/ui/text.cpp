#include "engine/ui/text.h"

#include <cmath>

#include <glm/mat3x3.hpp>

#include "engine/render/painter.h"

namespace engine::ui {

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

float Text::preferredHeight() const {
  float width = 0.0f;
  if (horizontalOverflow == HorizontalWrapMode::Wrap) {
    if (RectTransform* rt = rectTransform()) width = rt->rect().width;
  }
  return Measure(width).y;
}

void Text::Draw(Painter& painter, const DrawContext& ctx) {
  if (text.empty()) return;
  Color c = FinalColor(ctx.alpha);
  if (c.a <= 0.0f) return;
  const TextLayout& local = LayoutFor(ctx.rect.size());
  if (local.lines.empty()) return;
  const glm::mat4& m = ctx.localToScreen;
  bool axisAligned = std::abs(m[0][1]) < 1e-6f && std::abs(m[1][0]) < 1e-6f && m[0][0] > 0.0f && m[1][1] > 0.0f;
  if (!axisAligned) {
    painter.PushTransform(glm::mat3(glm::vec3(m[0][0], m[0][1], 0.0f), glm::vec3(m[1][0], m[1][1], 0.0f),
                                    glm::vec3(m[3][0], m[3][1], 1.0f)));
    painter.DrawTextLayout(local, activeFont(), ctx.rect, c);
    painter.PopTransform();
    return;
  }
  // Drawn at the screen's pixel size, with the line breaks of the canvas-unit layout.
  glm::vec2 scale(m[0][0], m[1][1]);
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
  painter.DrawTextLayout(screenLayout_, activeFont(), screen, c);
}

}  // namespace engine::ui
