/*
 * Keeps a clamped value and mirrors it in the anchors of the fill and the handle. A press or drag
 * becomes a fraction along the clickable area, then a value, and Set clamps it, redraws and
 * notifies listeners. Range changes go through Set too, so the value can't be left outside the new
 * limits.
 */
#include "engine/ui/slider.h"
#include "engine/ui/kinds.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Slider::ClampValue(float v) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  float c = std::clamp(v, lo, hi);
  if (whole_) c = std::round(c);
  return c;
}

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
  // Set returns early when the value survives the new range, yet its fraction has moved: 5 in 0 to
  // 10 sits at 0.5, but in 0 to 20 at 0.25. Hence the redraw here.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  whole_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (std::abs(max_ - min_) < 1e-6f) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
  float c = ClampValue(v);
  if (c == value_) return;
  value_ = c;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

// Fits the stored value to the range without telling listeners, as no user changed it.
void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(value_, false);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect.get()) {
    glm::vec2 lo(0.0f), hi(1.0f);
    if (reversed()) {
      lo[a] = 1.0f - n;
    } else {
      hi[a] = n;
    }
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    glm::vec2 lo(0.0f), hi(1.0f);
    lo[a] = hi[a] = reversed() ? 1.0f - n : n;
    handle->SetAnchors(lo, hi);
  }
}

// Anchors are fractions of the parent, so the pointer is measured in the parent of the handle, or
// else of the fill.
RectTransform* Slider::ClickRect() const {
  if (RectTransform* h = handleRect.get()) {
    if (RectTransform* p = h->parentRect()) return p;
  }
  if (RectTransform* f = fillRect.get()) {
    if (RectTransform* p = f->parentRect()) return p;
  }
  return kinds::RectOf(gameObject());
}

void Slider::UpdateDrag(glm::vec2 screen) {
  RectTransform* area = ClickRect();
  if (!area) return;
  Rect r = area->rect();
  int a = axis();
  float length = r.size()[a];
  if (length <= 0.0f) return;
  glm::vec2 local;
  if (!rect_utility::ScreenPointToLocalPointInRectangle(*area, screen, local)) return;
  local -= r.position();
  // In an area 200 long, a finger 150 from its start with a grip offset of 10 gives 0.7, or 0.3
  // when reversed.
  float t = std::clamp((local - offset_)[a] / length, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!IsActive() || !IsInteractable()) return;
  Selectable::OnPointerDown(e);
  offset_ = glm::vec2(0.0f);
  // Pressing the handle keeps the grip where the finger took it; elsewhere the value jumps.
  if (RectTransform* h = handleRect.get(); h && rect_utility::RectangleContainsScreenPoint(*h, e.position)) {
    glm::vec2 local;
    if (rect_utility::ScreenPointToLocalPointInRectangle(*h, e.position, local)) {
      // From the handle's pivot to the finger.
      offset_ = local;
    }
  } else {
    UpdateDrag(e.position);
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsActive() || !IsInteractable()) return;
  UpdateDrag(e.position);
}

void Slider::OnPointerUp(PointerEventData& e) {
  // Read before the base call clears it, so a release without an accepted press raises no event.
  bool wasDown = isPointerDown();
  Selectable::OnPointerUp(e);
  if (wasDown) onPointerUp.Invoke(value_);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.Use(); }

}  // namespace engine::ui
