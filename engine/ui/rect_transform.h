#pragma once
// Rectangle transforms: the layout of an interface object inside its parent's rectangle.
//
// The rectangle of a child is placed by two anchors (fractions of the parent's rectangle) and the
// offsets of its corners from them; the pivot is the point of the rectangle that sits at the
// anchored position and that scale and rotation turn about. Scale and rotation are the object's
// Transform. Screen-space canvases place their root at the screen, so world coordinates under a
// canvas are screen pixels (origin bottom-left, y up).
//
// The anchored position and the Transform's local position are two views of one value: moving
// the Transform (SetPosition, a tween ...) moves the anchored position to match.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/render/rect.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 anchoredPosition() const;
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  // Corner offsets from the anchors.
  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;

  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  // The anchored position stays, so the rectangle moves around it.
  void SetPivot(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);
  // Fills the parent, inset by the given offsets (left-bottom and right-top).
  void Stretch(glm::vec2 insetMin = {0, 0}, glm::vec2 insetMax = {0, 0});

  // The rectangle in local space, relative to the pivot.
  Rect rect() const;
  // The rectangle's corners in world space (screen pixels under a screen-space canvas): bottom
  // left, top left, top right, bottom right.
  std::array<glm::vec3, 4> GetWorldCorners() const;
  std::array<glm::vec3, 4> GetLocalCorners() const;
  // The screen bounds of the world corners.
  Rect ScreenRect() const;

  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  RectTransform* parentRect() const;
  // Brings the Transform of this object and of its ancestors up to date with their rectangles.
  void ForceUpdateRectTransforms();

  // ---- used by the interface module
  // The anchor reference point in the parent's local space for a parent rectangle.
  glm::vec2 AnchorReference(const Rect& parentRect) const;
  // Size for a parent rectangle.
  glm::vec2 SizeIn(const Rect& parentRect) const;
  // Takes over an outside move of the Transform, then writes the local position for the parent
  // rectangle.
  void Apply(const Rect& parentRect);
  Canvas* ownCanvas() const { return canvas_; }

 protected:
  void Awake() override;

 private:
  friend class Canvas;
  Rect ParentRectNow() const;
  void Sync(const Rect& parentRect) const;
  void Write(const Rect& parentRect);
  void Changed();

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  mutable glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};
  mutable glm::vec2 written_{0.0f};  // the local position last written to the Transform
  mutable bool hasWritten_ = false;
  Canvas* canvas_ = nullptr;  // a canvas on this object
};

// Screen and local points.
namespace rect_utility {
// The point of a screen position in the rectangle's local space (false when the rectangle's
// plane is seen edge-on).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen, glm::vec2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen);
// Local point of a world matrix and back, in the rectangle plane (z = 0).
bool ScreenToLocal(const glm::mat4& localToWorld, glm::vec2 screen, glm::vec2& local);
}  // namespace rect_utility

}  // namespace engine::ui
