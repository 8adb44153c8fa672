/*
 * Ties each canvas to a rectangle and to UISystem, and works out its size, scale and draw order by
 * walking up the parent chain. On waking, a canvas claims its object's RectTransform, and a root
 * one is then laid over the screen; registration follows enabling and disabling. Scale comes from
 * the root's enabled scaler, or else from the stored factor, and both rootSize and PlaceRoot
 * depend on it. GroupStateOf makes a similar upward walk for canvas groups.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/kinds.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void Canvas::Awake() {
  RectTransform* rt = kinds::RectOf(gameObject());
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  rt->canvas_ = this;
  if (isRootCanvas()) {
    rt->pivot_ = {0.5f, 0.5f};
    rt->anchorMin_ = {0.0f, 0.0f};
    rt->anchorMax_ = {0.0f, 0.0f};
    // Must come after the pivot is set, because PlaceRoot derives the position from it.
    PlaceRoot();
  }
}

void Canvas::OnEnable() {
  if (!registered_) {
    engine().GetModule<UISystem>().Register(this);
    registered_ = true;
  }
}

void Canvas::OnDisable() {
  if (registered_) {
    engine().GetModule<UISystem>().Unregister(this);
    registered_ = false;
  }
}

void Canvas::OnDestroy() {
  // The rectangle is released only if it still points here, so a link to another canvas survives.
  if (RectTransform* rt = kinds::RectOf(gameObject()); rt && rt->canvas_ == this) rt->canvas_ = nullptr;
}

bool Canvas::isRootCanvas() const {
  for (GameObject* g = gameObject().parent(); g; g = g->parent()) {
    if (kinds::First<Canvas>(*g, kinds::kCanvas)) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (GameObject* g = gameObject().parent(); g; g = g->parent()) {
    if (Canvas* c = kinds::First<Canvas>(*g, kinds::kCanvas)) root = c;
  }
  return root;
}

int Canvas::EffectiveSortingOrder() const {
  if (overrideSorting || isRootCanvas()) return sortingOrder;
  for (GameObject* g = gameObject().parent(); g; g = g->parent()) {
    // The nearest ancestor canvas answers, so the recursion ends at the first one that overrides
    // sorting or is the root.
    if (Canvas* c = kinds::First<Canvas>(*g, kinds::kCanvas)) return c->EffectiveSortingOrder();
  }
  return sortingOrder;
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
  if (CanvasScaler* s = kinds::First<CanvasScaler>(gameObject(), kinds::kCanvasScaler); s && s->enabled()) return s->ScaleFor(screenSize());
  return scaleFactor_;
}

glm::vec2 Canvas::screenSize() const { return engine().GetModule<UISystem>().screenSize(); }

glm::vec2 Canvas::rootSize() const {
  float s = scaleFactor();
  return screenSize() / (s > 0.0f ? s : 1.0f);
}

void Canvas::PlaceRoot() {
  Transform& t = transform();
  glm::vec2 screen = screenSize();
  RectTransform* rt = kinds::RectOf(gameObject());
  glm::vec2 pivot = rt ? rt->pivot() : glm::vec2(0.5f);
  float s = scaleFactor();
  glm::vec3 pos(screen * pivot, 0.0f);
  if (!gameObject().parent()) {
    // Writing only on a difference leaves an already placed transform untouched.
    if (t.localPosition() != pos) t.SetLocalPosition(pos);
    if (t.localScale() != glm::vec3(s, s, 1.0f)) t.SetLocalScale({s, s, 1.0f});
    if (t.localRotation() != glm::quat(1, 0, 0, 0)) t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    return;
  }
  // Under a plain object: undo the parents so that the canvas still covers the screen.
  t.SetRotation(glm::quat(1, 0, 0, 0));
  t.SetPosition(pos);
  glm::vec3 parentScale = gameObject().parent()->transform().lossyScale();
  glm::vec3 local(s, s, 1.0f);
  for (int i = 0; i < 3; ++i) {
    // With scale 3 under a parent scaled by 2, the local scale is 1.5. An axis the parent scales
    // to zero is skipped to avoid dividing by zero.
    if (parentScale[i] != 0.0f) local[i] /= parentScale[i];
  }
  t.SetLocalScale(local);
}

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
    return 1.0f;
  }
  float rw = screen.x / referenceResolution.x;
  float rh = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(rw, rh);
    case ScreenMatchMode::Shrink:
      return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      float lw = std::log2(rw);
      float lh = std::log2(rh);
      // Blending logarithms makes opposite ratios cancel: widths at 2 and heights at 0.5 with m =
      // 0.5 give 1, where a plain average gives 1.25.
      return std::exp2(lw + (lh - lw) * m);
    }
  }
}

GroupState GroupStateOf(const GameObject& object) {
  GroupState s;
  for (const GameObject* g = &object; g; g = g->parent()) {
    bool stop = false;
    for (const auto& c : g->components()) {
      auto* group = kinds::As<const CanvasGroup>(c.get(), kinds::kCanvasGroup);
      // A disabled group is passed over entirely, so its ignoreParentGroups has no effect either.
      if (!group || group->destroyRequested() || !group->enabled()) continue;
      s.alpha *= group->alpha;
      s.interactable = s.interactable && group->interactable;
      s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
      // Only a flag is set, so other groups on the same object still count before the climb ends.
      if (group->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace engine::ui
