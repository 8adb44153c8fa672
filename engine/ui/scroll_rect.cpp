#include "engine/ui/scroll_rect.h"
#include "engine/ui/kinds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"

namespace engine::ui {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // No overshoot past the target.
  if ((original - current > 0.0f) == (out > original)) {
    out = original;
    velocity = deltaTime > 0.0f ? (out - original) / deltaTime : 0.0f;
  }
  return out;
}

namespace {

float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  float k = 1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f);
  return k * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return kinds::RectOf(gameObject());
}

void ScrollRect::OnEnable() {
  UpdateBounds();
  UpdatePrevData();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  scrolling_ = false;
  velocity_ = glm::vec2(0.0f);
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  viewBounds_ = view ? view->rect() : Rect{};
  RectTransform* c = content.get();
  if (!c || !view) {
    contentBounds_ = Rect{};
    return;
  }
  view->ForceUpdateRectTransforms();
  glm::mat4 toView = view->transform().worldToLocalMatrix();
  std::array<glm::vec3, 4> corners = c->GetWorldCorners();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const glm::vec3& w : corners) {
    glm::vec2 p(toView * glm::vec4(w, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  glm::vec2 size = hi - lo;
  glm::vec2 center = (lo + hi) * 0.5f;
  // Content smaller than the view is treated as filling it, placed by its pivot.
  glm::vec2 excess = viewBounds_.size() - size;
  glm::vec2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    if (excess[a] > 0.0f) {
      center[a] -= excess[a] * (pivot[a] - 0.5f);
      size[a] = viewBounds_.size()[a];
    }
  }
  contentBounds_ = Rect(center - size * 0.5f, size);
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  glm::vec2 min = contentBounds_.min() + delta;
  glm::vec2 max = contentBounds_.max() + delta;
  if (horizontal) {
    float maxOffset = viewBounds_.xMax() - max.x;
    float minOffset = viewBounds_.xMin() - min.x;
    if (minOffset < -0.001f) {
      offset.x = minOffset;
    } else if (maxOffset > 0.001f) {
      offset.x = maxOffset;
    }
  }
  if (vertical) {
    float maxOffset = viewBounds_.yMax() - max.y;
    float minOffset = viewBounds_.yMin() - min.y;
    if (maxOffset > 0.001f) {
      offset.y = maxOffset;
    } else if (minOffset < -0.001f) {
      offset.y = minOffset;
    }
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  glm::vec2 now = c->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::UpdatePrevData() {
  RectTransform* c = content.get();
  prevPosition_ = c ? c->anchoredPosition() : glm::vec2(0.0f);
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  hasPrev_ = true;
}

// ---------------------------------------------------------------- pointer

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = glm::vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  RectTransform* view = viewRect();
  if (!view) return;
  UpdateBounds();
  pointerStartLocal_ = glm::vec2(0.0f);
  rect_utility::ScreenPointToLocalPointInRectangle(*view, e.position, pointerStartLocal_);
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  RectTransform* view = viewRect();
  glm::vec2 local;
  if (!view || !rect_utility::ScreenPointToLocalPointInRectangle(*view, e.position, local)) return;
  UpdateBounds();
  glm::vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // Past an edge the content follows the finger less and less.
    if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  // The content moves against the wheel: turned towards the player (or to the right) it shows
  // what lies below (or to the right). A view on one axis takes the larger turn of the two, so
  // the plain wheel also slides a strip that scrolls sideways.
  glm::vec2 delta = -e.delta;
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = -delta.x;
    delta.x = 0.0f;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = -delta.y;
    delta.y = 0.0f;
  }
  if (dragging_) return;
  glm::vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
  scrolling_ = true;
  SetContentAnchoredPosition(position);
}

// ---------------------------------------------------------------- motion

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  float dt = engine().time().unscaledDeltaTime;
  glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
  if (dt > 0.0f && !dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
    glm::vec2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
        // Spring back over the edge.
        float speed = velocity_[a];
        float smoothTime = scrolling_ ? elasticity * 3.0f : elasticity;
        position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, smoothTime,
                                 std::numeric_limits<float>::infinity(), dt);
        if (std::abs(speed) < 1.0f) speed = 0.0f;
        velocity_[a] = speed;
      } else if (inertia) {
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped) {
      offset = CalculateOffset(position - c->anchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0.0f) {
    glm::vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
    float k = std::min(1.0f, dt * 10.0f);
    velocity_ += (newVelocity - velocity_) * k;
  }
  if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
      c->anchoredPosition() != prevPosition_) {
    onValueChanged.Invoke(normalizedPosition());
    UpdatePrevData();
  }
  scrolling_ = false;
}

// ---------------------------------------------------------------- normalized position

float ScrollRect::horizontalNormalizedPosition() {
  UpdateBounds();
  if (contentBounds_.width <= viewBounds_.width + 1e-4f) return viewBounds_.xMin() > contentBounds_.xMin() ? 1.0f : 0.0f;
  return (viewBounds_.xMin() - contentBounds_.xMin()) / (contentBounds_.width - viewBounds_.width);
}

float ScrollRect::verticalNormalizedPosition() {
  UpdateBounds();
  if (contentBounds_.height <= viewBounds_.height + 1e-4f) return viewBounds_.yMin() > contentBounds_.yMin() ? 1.0f : 0.0f;
  return (viewBounds_.yMin() - contentBounds_.yMin()) / (contentBounds_.height - viewBounds_.height);
}

glm::vec2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::SetNormalizedPosition(glm::vec2 v) {
  SetNormalizedPositionAxis(v.x, 0);
  SetNormalizedPositionAxis(v.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float v, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  float wantedMin = viewBounds_.min()[axis] - v * hidden;
  float delta = wantedMin - contentBounds_.min()[axis];
  if (std::abs(delta) > 0.01f) {
    glm::vec2 p = c->anchoredPosition();
    p[axis] += delta;
    c->SetAnchoredPosition(p);
    velocity_[axis] = 0.0f;
    UpdateBounds();
  }
}

}  // namespace engine::ui
