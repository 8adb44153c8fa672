/*
 * Draws a sprite or plain rectangle in one of several modes and works out the geometry for partial
 * fills. Draw first fits the destination rectangle, then either turns the fill into a polygon and
 * a triangle fan or hands the whole rectangle to the painter. Fill shapes are computed in a unit
 * square and stretched onto the rectangle at the end, so radial angles refer to that square and
 * not to the rectangle on screen. The polygon, vertex and index buffers are members, reused from
 * one draw to the next.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>

#include "engine/render/painter.h"

namespace engine::ui {

namespace {

// Canvas units per world unit: a sprite 0.72 wide in the world is 72 wide on the canvas.
constexpr float kReferencePixelsPerUnit = 100.0f;

glm::mat3 ToMat3(const glm::mat4& m) {
  // Keeps the x axis, the y axis and the translation (columns 0, 1 and 3) and drops depth.
  return glm::mat3(glm::vec3(m[0][0], m[0][1], 0.0f), glm::vec3(m[1][0], m[1][1], 0.0f),
                   glm::vec3(m[3][0], m[3][1], 1.0f));
}

// Where a ray from c (inside or on the unit square) leaves the square.
glm::vec2 ExitPoint(glm::vec2 c, float degrees) {
  // Finds the smallest distance at which the ray meets a side it is heading for. From {0.5, 0.5}
  // at 45 degrees both sides are about 0.707 away, giving {1, 1}. Directions almost parallel to a
  // side skip it, which avoids dividing by nearly zero, and the final clamp removes rounding
  // error.
  float r = glm::radians(degrees);
  glm::vec2 d(std::cos(r), std::sin(r));
  float t = INFINITY;
  if (d.x > 1e-6f) t = std::min(t, (1.0f - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (0.0f - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1.0f - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (0.0f - c.y) / d.y);
  if (!std::isfinite(t)) t = 0.0f;
  return glm::clamp(c + d * t, glm::vec2(0.0f), glm::vec2(1.0f));
}

float Wrap360(float a) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
  a = std::fmod(a, 360.0f);
  return a < 0.0f ? a + 360.0f : a;
}

}  // namespace

glm::vec2 Image::nativeSize() const {
  if (!sprite) return glm::vec2(0.0f);
  return sprite->worldSize() * kReferencePixelsPerUnit;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  // The anchors must meet first, since only then is the size delta the actual size.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(nativeSize());
}

Rect Image::DrawRect(const Rect& r) const {
  // Sliced and tiled images fill the whole rectangle even with preserveAspect set.
  if (!preserveAspect || !sprite || (type != Type::Simple && type != Type::Filled)) return r;
  glm::vec2 n = nativeSize();
  if (n.x <= 0.0f || n.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
  RectTransform* rt = rectTransform();
  glm::vec2 pivot = rt ? rt->pivot() : glm::vec2(0.5f);
  float spriteRatio = n.x / n.y;
  float rectRatio = r.width / r.height;
  Rect out = r;
  // The rectangle is wider than the sprite, so height decides. A square sprite in 300 by 100
  // becomes 100 wide, and the pivot shares out the spare 200: 0.5 moves it right by 100, 0 keeps
  // it at the left.
  if (rectRatio > spriteRatio) {
    out.width = r.height * spriteRatio;
    out.x += (r.width - out.width) * pivot.x;
  } else {
    out.height = r.width / spriteRatio;
    out.y += (r.height - out.height) * pivot.y;
  }
  return out;
}

void Image::FillPolygon(const Rect& rect, FillMethod method, int origin, float amount, bool clockwise,
                        std::vector<glm::vec2>& out) {
  out.clear();
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  std::vector<glm::vec2>& unit = out;  // unit-square points, mapped onto rect at the end
  auto box = [&](float x0, float y0, float x1, float y1) {
    unit.push_back({x0, y0});
    unit.push_back({x1, y0});
    unit.push_back({x1, y1});
    unit.push_back({x0, y1});
  };
  if (amount >= 1.0f) {
    box(0, 0, 1, 1);
  } else if (method == FillMethod::Horizontal) {
    if (origin == 1) box(1.0f - amount, 0, 1, 1);
    else box(0, 0, amount, 1);
  } else if (method == FillMethod::Vertical) {
    if (origin == 1) box(0, 1.0f - amount, 1, 1);
    else box(0, 0, 1, amount);
  } else {
    // A pie wedge in the unit square (so a half fill of a Radial90 is the diagonal).
    glm::vec2 center;
    float start, sweep;
    // Wraps any origin into 0 to 3, negative ones too: -1 becomes 3.
    int o = ((origin % 4) + 4) % 4;
    // The pie's centre is a corner and the wedge opens 45 degrees to each side of the bisector.
    // From the bottom left, clockwise, it starts at 90 degrees; amount 0.5 sweeps 45, giving the
    // triangle {0, 0}, {0, 1}, {1, 1}.
    if (method == FillMethod::Radial90) {
      static const glm::vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static const float kBisector[4] = {45.0f, -45.0f, -135.0f, 135.0f};
      center = kCorner[o];
      start = clockwise ? kBisector[o] + 45.0f : kBisector[o] - 45.0f;
      sweep = 90.0f * amount;
    } else if (method == FillMethod::Radial180) {
      // The centre is the middle of an edge, and the half turn starts along that edge, 90 degrees
      // from the inward normal.
      static const glm::vec2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static const float kNormal[4] = {90.0f, 0.0f, -90.0f, 180.0f};
      center = kEdge[o];
      start = clockwise ? kNormal[o] + 90.0f : kNormal[o] - 90.0f;
      sweep = 180.0f * amount;
    } else {
      static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
      center = {0.5f, 0.5f};
      start = kStart[o];
      sweep = 360.0f * amount;
    }
    float dir = clockwise ? -1.0f : 1.0f;
    unit.push_back(center);
    unit.push_back(ExitPoint(center, start));
    // Corners passed on the way, in sweep order.
    struct Passed {
      float along;
      glm::vec2 p;
    };
    Passed passed[4];
    int n = 0;
    static const glm::vec2 kCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (glm::vec2 c : kCorners) {
      glm::vec2 d = c - center;
      // A Radial90 centre is itself a corner and has no direction from itself.
      if (glm::length(d) < 1e-5f) continue;
      float a = glm::degrees(std::atan2(d.y, d.x));
      float along = Wrap360((a - start) * dir);
      // Corners at either end of the sweep are left out because ExitPoint already adds them. For a
      // clockwise Radial360 from the bottom at 0.75, the sweep is 270: corners at 45, 135 and 225
      // are kept, the one at 315 is not.
      if (along > 1e-3f && along < sweep - 1e-3f) passed[n++] = {along, c};
    }
    for (int i = 1; i < n; ++i) {  // at most four: insertion sort
      for (int j = i; j > 0 && passed[j].along < passed[j - 1].along; --j) std::swap(passed[j], passed[j - 1]);
    }
    for (int i = 0; i < n; ++i) unit.push_back(passed[i].p);
    unit.push_back(ExitPoint(center, start + dir * sweep));
    // The centre stays first because Draw builds its fan from point 0.
    if (clockwise) std::reverse(unit.begin() + 1, unit.end());  // counter-clockwise after the centre
  }
  for (glm::vec2& u : unit) u = rect.min() + u * rect.size();
}

bool Image::OpaqueOver(const Rect& rect) const {
  // Group alpha is taken as 1 here, as the contract asks; the caller has to account for fading
  // groups.
  if (FinalColor(1.0f).a < 1.0f) return false;
  const Texture* texture = sprite ? sprite->texture().get() : nullptr;
  if (!texture) return type != Type::Filled || fillAmount >= 1.0f;
  if (!texture->opaque()) return false;
  switch (type) {
    // Keeping the aspect may leave strips of the rectangle bare, so it cannot count as covered.
    case Type::Simple: return !preserveAspect;
    case Type::Sliced: return fillCenter;
    case Type::Tiled: return true;
    case Type::Filled: return fillAmount >= 1.0f && !preserveAspect;
  }
  (void)rect;
  return false;
}

void Image::Draw(Painter& painter, const DrawContext& ctx) {
  Rect dest = DrawRect(ctx.rect);
  // The early exits come before PushTransform, so each push is matched by the pop at the end.
  if (dest.width <= 0.0f || dest.height <= 0.0f) return;
  Color tint = FinalColor(ctx.alpha);
  if (tint.a <= 0.0f) return;
  painter.PushTransform(ToMat3(ctx.localToScreen));
  const Texture* texture = sprite ? sprite->texture().get() : nullptr;
  // A full fill needs no polygon and takes the ordinary paths below.
  if (type == Type::Filled && fillAmount < 1.0f) {
    FillPolygon(dest, fillMethod, fillOrigin, fillAmount, fillClockwise, polygon_);
    if (polygon_.size() >= 3) {
      Rect uv = sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
      // A fan from the first point (the pie centre for radial fills; quads are convex).
      verts_.clear();
      for (glm::vec2 p : polygon_) {
        // Texture coordinates follow each point's place in dest, so a fill uncovers the sprite
        // instead of squeezing it: a point a quarter of the way across samples a quarter of the
        // way into the uv rectangle.
        glm::vec2 f = (p - dest.min()) / dest.size();
        verts_.push_back({p, tint, uv.min() + f * uv.size()});
      }
      indices_.clear();
      for (int i = 1; i + 1 < static_cast<int>(verts_.size()); ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
      }
      painter.DrawGeometry(verts_, indices_, texture);
    }
  } else if (!texture) {
    painter.FillRect(dest, Style(tint));
  } else if (type == Type::Sliced && sprite->hasBorder()) {
    // With 100 pixels per unit, a multiplier of 2 gives 0.5 and so a border half as wide. The
    // floor of 0.01 prevents division by zero.
    float borderScale = kReferencePixelsPerUnit / sprite->pixelsPerUnit() / std::max(0.01f, pixelsPerUnitMultiplier);
    painter.DrawSliced(*sprite, dest, tint, fillCenter, borderScale);
  } else if (type == Type::Tiled) {
    glm::vec2 tile = nativeSize() / std::max(0.01f, pixelsPerUnitMultiplier);
    if (tile.x > 0.0f && tile.y > 0.0f) painter.DrawTiled(*sprite, dest, tile, tint);
  } else {
    painter.DrawSprite(*sprite, dest, tint);
  }
  painter.PopTransform();
}

}  // namespace engine::ui
