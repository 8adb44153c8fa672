/*
 * Computes and applies the sizes and positions of a tree of interface objects. A rebuild lists the
 * active objects parents first, then handles width completely before height. For each axis it
 * walks the list backwards so that elements total up their content, then forwards so that fitters
 * and groups set rectangles. Groups keep their child list and totals between these two walks, so
 * the calculating step must come before the setting step, and the width step, which collects the
 * children, before the height step. Sizes are read through layout_utility, which merges all the
 * layout elements of an object into one value.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/kinds.h"

namespace engine::ui {

namespace {

bool Live(const Component* c) { return c && !c->destroyRequested() && c->isActiveAndEnabled(); }

// Clamp that lets the lower bound win when the bounds cross (as layout wants).
float ClampLowWins(float v, float lo, float hi) {
  // The lower bound is tested first: with v = 100, lo = 120 and hi = 80 the result is 120.
  // std::clamp is undefined for crossed bounds.
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// Merges one size over all live layout elements of an object. Negative values are skipped before
// their priority is recorded, so an unset override does not hide a lower source: an element of
// priority 1 returning -1 beside a group of priority 0 returning 80 gives 80. If the element
// returned 50, it would win with 50 although it is smaller. With no value at all the fallback is
// returned.
template <typename Getter>
float LayoutProperty(const RectTransform& rect, Getter get, float fallback) {
  float value = fallback;
  int best = INT_MIN;
  for (const auto& c : rect.gameObject().components()) {
    if (!Live(c.get())) continue;
    auto* e = kinds::As<const ILayoutElement>(c.get(), kinds::kLayoutElement);
    if (!e) continue;
    int priority = e->layoutPriority();
    if (priority < best) continue;
    float v = get(*e);
    if (v < 0.0f) continue;
    if (priority > best) {
      value = v;
      best = priority;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}

bool IgnoresLayout(const GameObject& g) {
  for (const auto& c : g.components()) {
    // A disabled LayoutElement does not count, so its object stays in the group even with
    // ignoreLayout set.
    if (auto* le = kinds::As<const LayoutElement>(c.get(), kinds::kLayoutOverride); le && Live(le) && le->ignoreLayout) {
      return true;
    }
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- sizes

namespace layout_utility {
float GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}
float GetPreferredSize(const RectTransform& rect, int axis) {
  return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}
float GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                   : LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}
float GetMinWidth(const RectTransform& rect) {
  return LayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f);
}
float GetMinHeight(const RectTransform& rect) {
  return LayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}
// The preferred size is raised to the minimum, since the two may come from different elements: a
// minimum of 60 and a preferred width of 40 give 60.
float GetPreferredWidth(const RectTransform& rect) {
  return std::max(GetMinWidth(rect),
                  LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f));
}
float GetPreferredHeight(const RectTransform& rect) {
  return std::max(GetMinHeight(rect),
                  LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f));
}
}  // namespace layout_utility

// ---------------------------------------------------------------- layout group

RectTransform* LayoutGroup::selfRect() const { return kinds::RectOf(gameObject()); }

// Rebuilds the list that the later steps of a layout run use. It is called from the width
// calculation only, so the height calculation and both setting steps rely on that having run
// first. The pointers are not owned and hold only as long as the children and their transforms
// exist.
void LayoutGroup::CollectChildren() {
  rectChildren_.clear();
  for (GameObject* child : gameObject().children()) {
    if (!child->activeInHierarchy() || child->destroyRequested()) continue;
    RectTransform* rt = kinds::RectOf(*child);
    if (!rt || IgnoresLayout(*child)) continue;
    rectChildren_.push_back(rt);
  }
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Offset of the content from the left or top edge, with the spare space shared out by the
// alignment. For a width of 300, padding of 10 on each side and content of 180, the surplus is
// 100; centred, the content starts at 10 + 50 = 60. Content that is too large gives a negative
// surplus and, unless aligned to the start, moves back past the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding +
                   static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  RectTransform* self = selfRect();
  float available = self ? self->rect().size()[axis] : 0.0f;
  float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float scaleFactor) {
  SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis], scaleFactor);
}

// Children are anchored at the group's top-left corner; pos runs right (x) and down (y).
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scaleFactor) {
  child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  glm::vec2 sd = child->sizeDelta();
  sd[axis] = size;
  child->SetSizeDelta(sd);
  glm::vec2 ap = child->anchoredPosition();
  glm::vec2 pivot = child->pivot();
  // The anchored position refers to the pivot, so the pivot's distance from the child's near edge
  // is added. y grows upwards while pos grows downwards, hence the minus sign and 1 - pivot. With
  // pos 20, size 50, pivot 0.5 and scale 1, x becomes 45 and y becomes -45.
  ap[axis] = axis == 0 ? pos + size * pivot[axis] * scaleFactor : -pos - size * (1.0f - pivot[axis]) * scaleFactor;
  child->SetAnchoredPosition(ap);
}

// ---------------------------------------------------------------- horizontal and vertical

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  // A child whose size is not controlled reports its current size as both minimum and preferred,
  // so it is never resized. Forced expansion still gives it a flexible share, which widens its
  // cell and not the child.
  if (!controlSize) {
    min = child->sizeDelta()[axis];
    preferred = min;
    flexible = 0.0f;
  } else {
    min = layout_utility::GetMinSize(*child, axis);
    preferred = layout_utility::GetPreferredSize(*child, axis);
    flexible = layout_utility::GetFlexibleSize(*child, axis);
  }
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

// Totals the children's sizes for one axis, padding included. Along the group's direction they add
// up: minimums of 50 and 70 with spacing 10 and combined padding 20 give 150. Across it the
// largest child decides.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
  // True when the axis runs across the group's direction: height for a horizontal group, width for
  // a vertical one.
  bool alongOtherAxis = isVertical != (axis == 1);
  for (RectTransform* child : rectChildren_) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (useScale) {
      float s = child->transform().localScale()[axis];
      min *= s;
      preferred *= s;
      flexible *= s;
    }
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  if (!alongOtherAxis && !rectChildren_.empty()) {
    // The loop adds a spacing after each child, so the one after the last is taken off again. An
    // empty group has none to remove.
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Gives the children their places on one axis, using the totals CalcAlongAxis stored for that
// axis. Across the direction each child is fitted on its own; along it the children share the
// group's size in order.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  RectTransform* self = selfRect();
  if (!self) return;
  float size = self->rect().size()[axis];
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignment = AlignmentOnAxis(axis);
  float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool alongOtherAxis = isVertical != (axis == 1);
  std::size_t count = rectChildren_.size();

  if (alongOtherAxis) {
    float innerSize = size - combinedPadding;
    for (RectTransform* child : rectChildren_) {
      float min, preferred, flexible;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      float scale = useScale ? child->transform().localScale()[axis] : 1.0f;
      // A flexible child may grow to fill the inner size, while any other stops at its preferred
      // size; neither goes below its minimum. With an inner size of 200, a minimum of 50 and a
      // preferred size of 120, the result is 120, or 200 if flexible.
      float required = ClampLowWins(innerSize, min, flexible > 0.0f ? size : preferred);
      float start = GetStartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required, scale);
      } else {
        // The child keeps its size and is aligned inside the space reserved for it: a child of 60
        // in a space of 100, centred, moves by 20.
        float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
        SetChildAlongAxis(child, axis, start + offsetInCell, scale);
      }
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexibleMultiplier = 0.0f;
  float surplus = size - totalPreferred_[axis];
  if (surplus > 0.0f) {
    if (totalFlexible_[axis] == 0.0f) {
      // With no flexible child to absorb the surplus, the whole row or column is shifted by the
      // alignment. The padding is subtracted because GetStartOffset adds it back.
      pos = GetStartOffset(axis, totalPreferred_[axis] - combinedPadding);
    } else if (totalFlexible_[axis] > 0.0f) {
      // Surplus per unit of flexibility: 100 spare over flexible sizes of 1 and 3 gives 25 per
      // unit, so the children grow by 25 and 75.
      flexibleMultiplier = surplus / totalFlexible_[axis];
    }
  }
  float minMaxLerp = 0.0f;
  // When space is short, all children sit at the same fraction between minimum and preferred:
  // totals of 100 and 200 in a group of 150 give 0.5. Equal totals are left at 0, which avoids
  // dividing by zero and changes nothing, as the two sizes then agree.
  if (totalMin_[axis] != totalPreferred_[axis]) {
    minMaxLerp = std::clamp((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]), 0.0f, 1.0f);
  }
  for (std::size_t i = 0; i < count; ++i) {
    RectTransform* child = rectChildren_[reverseArrangement ? count - 1 - i : i];
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    float scale = useScale ? child->transform().localScale()[axis] : 1.0f;
    float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize, scale);
    } else {
      float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell, scale);
    }
    // Advances by the scaled size, since that is the room the child takes up in the group.
    pos += childSize * scale + spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  CollectChildren();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  CollectChildren();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }

// ---------------------------------------------------------------- grid

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  CollectChildren();
  int count = static_cast<int>(rectChildren_.size());
  int minColumns = 0, preferredColumns = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = std::max(1, constraintCount);
  } else if (constraint == Constraint::FixedRowCount) {
    // Columns needed to fit the children into the fixed rows, rounded up: 7 children in 3 rows
    // need 3. The small subtraction keeps a quotient that lands just above a whole number from
    // adding a column.
    minColumns = preferredColumns =
        static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
  } else {
    // Without a constraint the grid can shrink to one column and prefers a roughly square shape:
    // 10 children ask for 4 columns.
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  float pad = static_cast<float>(padding.horizontal());
  // Each column is counted with its spacing and the last spacing is taken off: 4 columns of 100
  // with spacing 10 make 430 plus padding. The flexible size of -1 means not set.
  SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                        pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int count = static_cast<int>(rectChildren_.size());
  int minRows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = std::max(1, constraintCount);
  } else {
    // The row count depends on how many columns fit, so this reads the width that the finished
    // width pass has set. Adding one spacing makes up for the last column having none: a width of
    // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps an exact
    // fit from being rounded down.
    RectTransform* self = selfRect();
    float width = self ? self->rect().width : 0.0f;
    int cellCountX = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                                           (cellSize.x + spacing.x))));
    minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
  }
  float minSpace = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  // Sizes go in the width pass, places in the height pass (the cell count depends on both).
  if (axis == 0) {
    for (RectTransform* child : rectChildren_) {
      child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
      child->SetSizeDelta(cellSize);
    }
    return;
  }
  RectTransform* self = selfRect();
  if (!self) return;
  int count = static_cast<int>(rectChildren_.size());
  if (count == 0) return;
  float width = self->rect().width;
  float height = self->rect().height;
  int cellCountX = 1, cellCountY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = std::max(1, constraintCount);
    // Division rounded up: 7 children in 3 columns take 7 / 3 + 1 = 3 rows.
    if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = std::max(1, constraintCount);
    if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
  } else {
    cellCountX = cellSize.x + spacing.x <= 0.0f
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                                              (cellSize.x + spacing.x))));
    cellCountY = cellSize.y + spacing.y <= 0.0f
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((height - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) /
                                                              (cellSize.y + spacing.y))));
  }
  // Splits the corner into a right flag and a bottom flag, relying on the enum's numbering:
  // LowerRight is 3, which gives 1 and 1.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // Trims the grid to the cells really used, so that alignment centres the visible block and not
    // empty cells. Five children with room for 8 per row give a block of 5 by 1.
    actualX = std::clamp(cellCountX, 1, count);
    actualY = std::clamp(cellCountY, 1, (count + cellsPerMainAxis - 1) / cellsPerMainAxis);
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, count);
    actualX = std::clamp(cellCountX, 1, (count + cellsPerMainAxis - 1) / cellsPerMainAxis);
  }
  glm::vec2 required(static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                     static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
  glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    int px, py;
    if (startAxis == Axis::Horizontal) {
      px = i % cellsPerMainAxis;
      py = i / cellsPerMainAxis;
    } else {
      px = i / cellsPerMainAxis;
      py = i % cellsPerMainAxis;
    }
    // Mirrors the index within the used block for a right or bottom start corner: with 3 columns,
    // column 0 becomes 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    RectTransform* child = rectChildren_[static_cast<std::size_t>(i)];
    SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(px), cellSize.x, 1.0f);
    SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(py), cellSize.y, 1.0f);
  }
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::Fit(int axis) {
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  RectTransform* rt = kinds::RectOf(gameObject());
  if (!rt) return;
  float size = mode == FitMode::MinSize ? layout_utility::GetMinSize(*rt, axis)
                                        : layout_utility::GetPreferredSize(*rt, axis);
  rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

// ---------------------------------------------------------------- rebuild

namespace {

// Lists a parent before its children, which lets RunAxis go leaves first simply by reading the
// list backwards. An inactive object, or one about to be destroyed, drops out with its whole
// subtree.
void CollectPreOrder(GameObject& g, std::vector<GameObject*>& out) {
  if (!g.activeInHierarchy() || g.destroyRequested()) return;
  out.push_back(&g);
  for (GameObject* c : g.children()) CollectPreOrder(*c, out);
}

void RunAxis(const std::vector<GameObject*>& nodes, int axis) {
  // Sizes from the leaves up.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const auto& comps = (*it)->components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (!Live(c)) continue;
      if (auto* e = kinds::As<ILayoutElement>(c, kinds::kLayoutElement)) {
        if (axis == 0) {
          e->CalculateLayoutInputHorizontal();
        } else {
          e->CalculateLayoutInputVertical();
        }
      }
    }
  }
  // Rectangles from the root down: fitters, then groups.
  for (GameObject* g : nodes) {
    const auto& comps = g->components();
    // Pass 0 runs self controllers and pass 1 the others, so a group divides the size its fitter
    // has just set and not the old one. Parents come earlier in the list, so an object's rectangle
    // is set by its parent's group before its own controllers run.
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!Live(c)) continue;
        auto* lc = kinds::As<ILayoutController>(c, kinds::kLayoutController);
        if (!lc || lc->selfController() != (pass == 0)) continue;
        if (axis == 0) {
          lc->SetLayoutHorizontal();
        } else {
          lc->SetLayoutVertical();
        }
      }
    }
  }
}

}  // namespace

// Runs width for the whole tree before height, because height calculations may read finished
// widths, as the flexible grid does. Clearing scratch keeps its capacity, so a caller that passes
// the same list again avoids most allocations.
void LayoutRebuilder::Rebuild(GameObject& root, std::vector<GameObject*>& scratch) {
  scratch.clear();
  CollectPreOrder(root, scratch);
  RunAxis(scratch, 0);
  RunAxis(scratch, 1);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  std::vector<GameObject*> scratch;
  Rebuild(rect.gameObject(), scratch);
}

}  // namespace engine::ui
