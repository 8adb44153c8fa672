#pragma once
// Scroll views: content dragged inside a viewport. Released content keeps its velocity, slowing
// by decelerationRate per second (inertia), and an elastic view springs back over its edges
// (elasticity is the spring's smooth time); clamped views stop at the edges. Velocity is in
// canvas units per second; it counts as stopped below 1.

#include <glm/vec2.hpp>

#include "engine/core/pointer.h"
#include "engine/render/rect.h"
#include "engine/ui/event.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Moves current towards target like a critically damped spring; velocity is kept between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Weak<RectTransform> content;
  Weak<RectTransform> viewport;  // this object's rectangle when empty
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  Event<glm::vec2> onValueChanged;  // the normalized position

  glm::vec2 velocity() const { return velocity_; }
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool dragging() const { return dragging_; }

  // 0 at the left / bottom, 1 at the right / top.
  glm::vec2 normalizedPosition();
  void SetNormalizedPosition(glm::vec2 v);
  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
  float verticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  // Scroll wheels: e.delta is the wheel's turn (y up: away from the player, x: to the right);
  // the content moves the other way, as a desktop list does.
  void OnScroll(PointerEventData& e) override;

  RectTransform* viewRect() const;
  // Content and view bounds in the view's local space.
  Rect viewBounds() const { return viewBounds_; }
  Rect contentBounds() const { return contentBounds_; }
  void UpdateBounds();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void SetNormalizedPositionAxis(float v, int axis);
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetContentAnchoredPosition(glm::vec2 position);
  void UpdatePrevData();

  glm::vec2 velocity_{0.0f};
  bool dragging_ = false;
  bool scrolling_ = false;
  glm::vec2 pointerStartLocal_{0.0f};
  glm::vec2 contentStartPosition_{0.0f};
  Rect viewBounds_;
  Rect contentBounds_;
  glm::vec2 prevPosition_{0.0f};
  Rect prevViewBounds_;
  Rect prevContentBounds_;
  bool hasPrev_ = false;
};

}  // namespace engine::ui
