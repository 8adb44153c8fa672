#pragma once
// Automatic layout: elements report minimum, preferred and flexible sizes; layout groups place
// their children from them (horizontally, vertically or in a grid) and content size fitters size
// an object to its content. The interface runs the layout once a frame (after late update) for
// every canvas; LayoutRebuilder::ForceRebuildLayoutImmediate runs it at once for a subtree.
//
// Each axis is done in turn, width first: sizes are gathered from the leaves up, then set from
// the root down, so heights can depend on the widths just set (wrapped text).

#include <climits>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/render/font.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Something that has layout sizes. Negative means "not set" (LayoutElement's overrides).
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Called before the sizes of an axis are read (leaves first).
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  // The highest priority source with a value wins; ties take the largest value.
  virtual int layoutPriority() const = 0;
};

// Sets objects' rectangles (layout groups set their children, fitters themselves).
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // Self controllers (fitters) run before the groups of the same object.
  virtual bool selfController() const { return false; }
};

// Overrides the sizes of its object for the layout; ignoreLayout takes it out of its parent's
// group altogether.
class LayoutElement : public Component, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  float minWidthValue = -1.0f;
  float minHeightValue = -1.0f;
  float preferredWidthValue = -1.0f;
  float preferredHeightValue = -1.0f;
  float flexibleWidthValue = -1.0f;
  float flexibleHeightValue = -1.0f;
  int priority = 1;

  float minWidth() const override { return minWidthValue; }
  float preferredWidth() const override { return preferredWidthValue; }
  float flexibleWidth() const override { return flexibleWidthValue; }
  float minHeight() const override { return minHeightValue; }
  float preferredHeight() const override { return preferredHeightValue; }
  float flexibleHeight() const override { return flexibleHeightValue; }
  int layoutPriority() const override { return priority; }
};

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }
  int layoutPriority() const override { return 0; }

  // The children this group places: active, with a rectangle, not ignoring layout.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  void CollectChildren();

 protected:
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // Places a child at `pos` from the top-left inner corner along the axis, optionally sizing it.
  void SetChildAlongAxis(RectTransform* child, int axis, float pos, float scaleFactor = 1.0f);
  void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scaleFactor);
  RectTransform* selfRect() const;

  std::vector<RectTransform*> rectChildren_;
  glm::vec2 totalMin_{0.0f};
  glm::vec2 totalPreferred_{0.0f};
  glm::vec2 totalFlexible_{0.0f};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f, 0.0f};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  void SetCellsAlongAxis(int axis);
};

// Sizes its own rectangle to the content's minimum or preferred size (per axis).
class ContentSizeFitter : public Component, public ILayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  bool selfController() const override { return true; }

 private:
  void Fit(int axis);
};

// Sizes of an object as the layout sees them (from every ILayoutElement on it).
namespace layout_utility {
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);  // at least the minimum
float GetFlexibleSize(const RectTransform& rect, int axis);
float GetMinWidth(const RectTransform& rect);
float GetPreferredWidth(const RectTransform& rect);
float GetMinHeight(const RectTransform& rect);
float GetPreferredHeight(const RectTransform& rect);
}  // namespace layout_utility

class LayoutRebuilder {
 public:
  // Runs the whole layout of the subtree under rect at once.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // The layout of a subtree with a reused scratch list (what the interface runs every frame).
  static void Rebuild(GameObject& root, std::vector<GameObject*>& scratch);
};

}  // namespace engine::ui
