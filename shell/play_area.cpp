/*
 * Works out which part of the screen the banners leave free, as a rectangle in pixels, in world
 * units, on the ground or on a plane of fixed z, and keeps objects, UI panels and cameras fitted
 * to it. Insets are read anew on each call, so a banner that appears or goes takes effect the next
 * time a component runs. Components that shift from a starting layout record it on their first run
 * and compute from it each time, so repeated calls do not add up.
 */
#include "shell/play_area.h"

#include <algorithm>
#include <cmath>

#include <glm/vector_relational.hpp>
#include <glm/common.hpp>

#include "engine/core/engine.h"
#include "engine/render/screen.h"
#include "engine/sdk/panels.h"
#include "engine/sdk/sdk_module.h"
#include "engine/ui/rect_transform.h"

namespace Tranquo {
namespace {

// Without an engine or its SDK module the default insets are returned, so callers need no check of
// their own.
engine::sdk::ScreenInsets Insets() {
  engine::Engine* e = engine::Engine::Current();
  engine::sdk::SdkModule* sdk = e ? e->FindModule<engine::sdk::SdkModule>() : nullptr;
  return sdk ? sdk->panels().BannerInsets() : engine::sdk::ScreenInsets{};
}

}  // namespace

float PlayArea::BannerBottom() { return Insets().bottom; }

float PlayArea::BannerTop() { return Insets().top; }

engine::Rect PlayArea::ScreenRect() {
  const engine::sdk::ScreenInsets insets = Insets();
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  // Both edges are limited so that the height never turns negative. On a screen 1920 high, insets
  // of 150 below and 100 above give 150 to 1820; insets of 1200 each give an empty strip at 1200.
  const float bottom = std::min(insets.bottom, height);
  const float top = std::clamp(height - insets.top, bottom, height);
  return engine::Rect::MinMax(0.0f, bottom, width, top);
}

engine::Rect PlayArea::WorldRect(const engine::Camera& camera) {
  const engine::Rect screen = ScreenRect();
  const glm::vec3 lo = camera.ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  const glm::vec3 hi = camera.ScreenToWorldPoint({screen.xMax(), screen.yMax(), 0.0f});
  // Sorting the corners keeps the rectangle upright even if the camera's orientation swaps them.
  return engine::Rect::MinMax(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y));
}

// The result holds world x in its x and world z in its y.
engine::Rect PlayArea::GroundRect(const engine::Camera& camera, float groundY) {
  const engine::Rect screen = ScreenRect();
  // Where the ray through a screen point meets the ground; the camera's own spot when it misses.
  auto onGround = [&](float x, float y) {
    const engine::Ray ray = camera.ScreenPointToRay({x, y});
    if (std::abs(ray.direction.y) < 1e-6f) return glm::vec2(ray.origin.x, ray.origin.z);
    // Distance along the ray: from height 10 with direction y -0.5 down to ground 0 it is -10 /
    // -0.5 = 20. A negative distance means the ground lies behind the ray, and is cut to 0 below.
    const float along = (groundY - ray.origin.y) / ray.direction.y;
    const glm::vec3 p = ray.GetPoint(std::max(along, 0.0f));
    return glm::vec2(p.x, p.z);
  };
  const glm::vec2 bl = onGround(screen.x, screen.y), br = onGround(screen.xMax(), screen.y);
  const glm::vec2 tl = onGround(screen.x, screen.yMax()), tr = onGround(screen.xMax(), screen.yMax());
  // A tilted camera sees a trapezoid, so the inner edges are used: corners at -3 and 3 near, -5
  // and 5 far, give -3 to 3, which is visible at both depths.
  const float left = std::max(bl.x, tl.x), right = std::min(br.x, tr.x);
  const float bottom = std::max(bl.y, br.y), top = std::min(tl.y, tr.y);
  return engine::Rect::MinMax(left, bottom, std::max(left, right), std::max(bottom, top));
}

engine::Rect PlayArea::PlaneRect(const engine::Camera& camera, float z) {
  // Orthographic rays are parallel, so the visible x and y range does not need a separate
  // intersection for each depth.
  if (camera.orthographic) return WorldRect(camera);
  const engine::Rect screen = ScreenRect();
  auto onPlane = [&](float x, float y) {
    const engine::Ray ray = camera.ScreenPointToRay({x, y});
    if (std::abs(ray.direction.z) < 1e-6f) return glm::vec2(ray.origin.x, ray.origin.y);
    const glm::vec3 p = ray.GetPoint(std::max((z - ray.origin.z) / ray.direction.z, 0.0f));
    return glm::vec2(p.x, p.y);
  };
  const glm::vec2 lo = onPlane(screen.x, screen.y), hi = onPlane(screen.xMax(), screen.yMax());
  return engine::Rect::MinMax(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y));
}

glm::vec3 KeepInPlayArea::Inside(glm::vec3 point) const {
  engine::Camera* cam = camera.get();
  if (!cam) cam = engine::Camera::main();
  if (!cam) return point;
  const engine::Rect area = onGround ? PlayArea::GroundRect(*cam, groundY) : PlayArea::WorldRect(*cam);
  // Margins wider than the area make lo exceed hi, which std::clamp does not allow; the middle is
  // used instead, so 3 and 1 give 2.
  auto within = [](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) * 0.5f; };
  const float x = within(point.x, area.x + margins.left, area.xMax() - margins.right);
  const float y = within(onGround ? point.z : point.y, area.y + margins.bottom, area.yMax() - margins.top);
  return onGround ? glm::vec3(x, point.y, y) : glm::vec3(x, y, point.z);
}

void KeepInPlayArea::Keep() {
  const glm::vec3 at = transform().position();
  const glm::vec3 inside = Inside(at);
  // Writes only on a real change, so an object already inside is left untouched.
  if (glm::any(glm::greaterThan(glm::abs(inside - at), glm::vec3(1e-5f)))) transform().SetPosition(inside);
}

void KeepClearOfBanners::Apply() {
  auto* rect = GetComponent<engine::ui::RectTransform>();
  engine::Transform* up = transform().parent();
  auto* parent = rect && up ? up->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect || !parent) return;
  // The offsets as built are the base for every later call; when the banners go, the panel returns
  // to exactly these.
  if (!captured_) {
    builtMin_ = rect->offsetMin();
    builtMax_ = rect->offsetMax();
    captured_ = true;
  }
  const engine::sdk::ScreenInsets insets = Insets();
  float perPixel = 1.0f;  // canvas units per screen pixel
  const float onScreen = parent->ScreenRect().height;
  // A parent 1920 units high that covers 960 pixels gives 2 units per pixel, so a 50-pixel banner
  // moves the edge by 100 units. The factor stays 1 while the parent has no height on screen.
  if (onScreen > 0.0f) perPixel = parent->rect().height / onScreen;
  const glm::vec2 min{builtMin_.x, builtMin_.y + insets.bottom * perPixel};
  const glm::vec2 max{builtMax_.x, builtMax_.y - insets.top * perPixel};
  if (glm::any(glm::greaterThan(glm::abs(rect->offsetMin() - min), glm::vec2(0.01f)))) rect->SetOffsetMin(min);
  if (glm::any(glm::greaterThan(glm::abs(rect->offsetMax() - max), glm::vec2(0.01f)))) rect->SetOffsetMax(max);
}

void FitInPlayArea::Fit() {
  engine::Camera* cam = camera.get();
  if (!cam) cam = engine::Camera::main();
  if (!cam) return;
  const glm::vec3 camAt = cam->transform().position();
  // The first run fixes the camera's rest position, and any later x or y movement counts as shake.
  if (!hasRest_) {
    cameraRest_ = camAt;
    hasRest_ = true;
  }
  const glm::vec2 shake{camAt.x - cameraRest_.x, camAt.y - cameraRest_.y};
  const engine::Rect seen = PlayArea::PlaneRect(*cam, transform().position().z);
  // Taking the shake out keeps the area where the resting camera would see it, so the content does
  // not follow the camera's movement.
  const engine::Rect area = engine::Rect::MinMax(seen.x - shake.x, seen.y - shake.y, seen.xMax() - shake.x, seen.yMax() - shake.y);
  const float bottom = area.y + bottomRoom, top = area.yMax() - topRoom;
  const glm::vec2 size = boxMax - boxMin;
  // A box 10 high in 8 units of room gives 0.8; if it is 6 wide in 4.5, the width lowers that to
  // 0.75. The clamp comes last, so minScale can leave the box larger than the room.
  float scale = size.y > 0.0f ? (top - bottom) / size.y : maxScale;
  if (fitWidth && size.x > 0.0f) scale = std::min(scale, area.width / size.x);
  scale = std::clamp(scale, minScale, maxScale);
  const glm::vec2 centre = (boxMin + boxMax) * 0.5f;
  // The box is measured from the object's origin, so its scaled edge is subtracted: top 5,
  // boxMax.y 6 and scale 0.75 give y 0.5, and the box ends at 0.5 + 4.5 = 5.
  const float y = alignTop ? top - boxMax.y * scale : (top + bottom) * 0.5f - centre.y * scale;
  const glm::vec2 at{area.center().x - centre.x * scale, y};
  engine::Transform& t = transform();
  bool moved = false;
  if (std::abs(t.position().y - at.y) > 1e-4f || std::abs(t.position().x - at.x) > 1e-4f) {
    t.SetPosition({at.x, at.y, t.position().z});
    moved = true;
  }
  if (std::abs(t.localScale().x - scale) > 1e-4f) {
    t.SetLocalScale(glm::vec3(scale, scale, scaleDepth ? scale : t.localScale().z));
    moved = true;
  }
  if (moved && onMoved) onMoved(t);
}

void LowerByBanner::Fit() {
  if (!hasRest_) {
    rest_ = transform().position();
    hasRest_ = true;
  }
  // `down` is the shift for one unit of banner height: 100 pixels at 100 pixels per unit move the
  // object by `down` once. pixelsPerUnit must not be zero.
  const glm::vec3 want = rest_ + down * (PlayArea::BannerBottom() / pixelsPerUnit);
  if (glm::any(glm::greaterThan(glm::abs(transform().position() - want), glm::vec3(1e-4f)))) transform().SetPosition(want);
}

void CentreInPlayArea::Fit() {
  engine::Camera* cam = camera.get();
  if (!cam) return;
  if (contentHalfWidth > 0.0f) {
    if (builtSize_ <= 0.0f) builtSize_ = cam->orthographicSize;
    // The view's half width is its size times the aspect, so content 5.4 wide to each side at
    // aspect 0.5 needs size 10.8. The size never drops below the one first recorded.
    const float size = std::max(builtSize_, contentHalfWidth / engine::Screen::aspect());
    if (std::abs(cam->orthographicSize - size) > 1e-4f) cam->orthographicSize = size;
  }
  const engine::Rect area = PlayArea::ScreenRect();
  const float ppu = 960.0f / cam->orthographicSize;
  const float centreScreen = area.y + (area.height - topRoom) * 0.5f;
  const float centreWorld = (contentTop + contentBottom) * 0.5f;
  glm::vec3 p = cam->transform().position();
  // With orthographicSize 9.6, ppu is 100; a free centre at 1010 and content centred on 2 give 2 -
  // 50 / 100 = 1.5. Lowering the camera raises the content on screen.
  p.y = centreWorld - (centreScreen - 960.0f) / ppu;
  cam->transform().SetPosition(p);
}

}  // namespace Tranquo
