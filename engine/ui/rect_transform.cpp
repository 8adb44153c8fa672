#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include <glm/matrix.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/kinds.h"

namespace engine::ui {

// ---------------------------------------------------------------- geometry

void RectTransform::Awake() {
  if (!hasWritten_) Write(ParentRectNow());
}

RectTransform* RectTransform::parentRect() const {
  GameObject* p = gameObject().parent();
  return p ? kinds::RectOf(*p) : nullptr;
}

Rect RectTransform::ParentRectNow() const {
  RectTransform* p = parentRect();
  return p ? p->rect() : Rect{};
}

glm::vec2 RectTransform::SizeIn(const Rect& parent) const {
  if (canvas_ && canvas_->isRootCanvas()) return canvas_->rootSize();
  return parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
  glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parent.min() + parent.size() * anchor;
}

Rect RectTransform::rect() const {
  glm::vec2 size = SizeIn(ParentRectNow());
  return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Sync(const Rect& parent) const {
  if (!hasWritten_) return;
  if (canvas_ && canvas_->isRootCanvas()) return;  // placed by the canvas
  glm::vec3 lp = gameObject().transform().localPosition();
  glm::vec2 now(lp.x, lp.y);
  if (now != written_) {
    anchoredPosition_ = now - AnchorReference(parent);
    written_ = now;
  }
}

void RectTransform::Write(const Rect& parent) {
  if (canvas_ && canvas_->isRootCanvas()) {
    canvas_->PlaceRoot();
    return;
  }
  Transform& t = gameObject().transform();
  glm::vec2 p = AnchorReference(parent) + anchoredPosition_;
  glm::vec3 lp = t.localPosition();
  if (lp.x != p.x || lp.y != p.y) t.SetLocalPosition({p.x, p.y, lp.z});
  written_ = p;
  hasWritten_ = true;
}

void RectTransform::Apply(const Rect& parent) {
  Sync(parent);
  Write(parent);
}

void RectTransform::Changed() { Write(ParentRectNow()); }

glm::vec2 RectTransform::anchoredPosition() const {
  Sync(ParentRectNow());
  return anchoredPosition_;
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

// Every setter first takes over any outside move, so that it changes only what it names.
void RectTransform::SetAnchorMin(glm::vec2 v) {
  Rect parent = ParentRectNow();
  Sync(parent);
  anchorMin_ = v;
  Write(parent);
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
  Rect parent = ParentRectNow();
  Sync(parent);
  anchorMax_ = v;
  Write(parent);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  Rect parent = ParentRectNow();
  Sync(parent);
  anchorMin_ = min;
  anchorMax_ = max;
  Write(parent);
}

void RectTransform::SetPivot(glm::vec2 v) {
  Rect parent = ParentRectNow();
  Sync(parent);
  pivot_ = v;
  Write(parent);
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  Rect parent = ParentRectNow();
  anchoredPosition_ = v;
  Write(parent);
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
  Rect parent = ParentRectNow();
  Sync(parent);
  sizeDelta_ = v;
  Write(parent);
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
  Rect parent = ParentRectNow();
  Sync(parent);
  glm::vec2 offset = v - (anchoredPosition_ - sizeDelta_ * pivot_);
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
  Write(parent);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  Rect parent = ParentRectNow();
  Sync(parent);
  glm::vec2 offset = v - (anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_));
  sizeDelta_ += offset;
  anchoredPosition_ += offset * pivot_;
  Write(parent);
}

void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
  SetAnchors({0, 0}, {1, 1});
  SetOffsetMin(insetMin);
  SetOffsetMax(-insetMax);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Rect parent = ParentRectNow();
  Sync(parent);
  sizeDelta_[i] = size - parent.size()[i] * (anchorMax_[i] - anchorMin_[i]);
  Write(parent);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  Rect parent = ParentRectNow();
  Sync(parent);
  float anchor = fromEnd ? 1.0f : 0.0f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  float pos = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
  anchoredPosition_[axis] = pos;
  Write(parent);
}

void RectTransform::ForceUpdateRectTransforms() {
  // Root first, so every level is placed in an up-to-date parent.
  RectTransform* chain[64];
  int n = 0;
  for (RectTransform* r = this; r && n < 64; r = r->parentRect()) chain[n++] = r;
  for (int i = n - 1; i >= 0; --i) {
    RectTransform* r = chain[i];
    Rect parent = i + 1 < n ? chain[i + 1]->rect() : Rect{};
    r->Apply(parent);
  }
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {glm::vec3(r.xMin(), r.yMin(), 0.0f), glm::vec3(r.xMin(), r.yMax(), 0.0f),
          glm::vec3(r.xMax(), r.yMax(), 0.0f), glm::vec3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  const_cast<RectTransform*>(this)->ForceUpdateRectTransforms();
  glm::mat4 m = gameObject().transform().localToWorldMatrix();
  std::array<glm::vec3, 4> c = GetLocalCorners();
  for (auto& p : c) p = glm::vec3(m * glm::vec4(p, 1.0f));
  return c;
}

Rect RectTransform::ScreenRect() const {
  std::array<glm::vec3, 4> c = GetWorldCorners();
  glm::vec2 lo(c[0]), hi(c[0]);
  for (const auto& p : c) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

// ---------------------------------------------------------------- screen points

namespace rect_utility {

bool ScreenToLocal(const glm::mat4& m, glm::vec2 screen, glm::vec2& local) {
  // Orthographic view straight down the z axis: solve origin + x*ax + y*ay = screen in the
  // screen plane for the rectangle plane's (x, y).
  glm::vec2 ax(m[0][0], m[0][1]);
  glm::vec2 ay(m[1][0], m[1][1]);
  glm::vec2 o(m[3][0], m[3][1]);
  float det = ax.x * ay.y - ay.x * ax.y;
  if (std::abs(det) < 1e-9f) return false;
  glm::vec2 d = screen - o;
  local.x = (d.x * ay.y - ay.x * d.y) / det;
  local.y = (ax.x * d.y - d.x * ax.y) / det;
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen, glm::vec2& local) {
  const_cast<RectTransform&>(rect).ForceUpdateRectTransforms();
  return ScreenToLocal(rect.gameObject().transform().localToWorldMatrix(), screen, local);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen) {
  glm::vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, local) && rect.rect().Contains(local);
}

}  // namespace rect_utility

}  // namespace engine::ui
