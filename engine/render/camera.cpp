/*
 * Converts points between world space, viewport fractions and screen pixels, and turns screen
 * points into rays. Camera holds the editable settings; View() combines them with the transform
 * into a CameraView, which does the projection maths. The world-space wrappers build a new view
 * per call, so hold one when converting many points. World and screen meet in viewport space,
 * where the pixel rectangle is added or removed. A camera joins the Renderer in Awake and leaves
 * it in OnDestroy or its destructor.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace engine {

// ---------------------------------------------------------------- CameraView

namespace {
constexpr float kMinDepth = 1e-5f;
}

// Dividing camera-space x and y by the view's half extents at that depth gives -1..1, which is
// then moved to 0..1. With orthographicSize 5 and aspect 2, a camera-space x of 5 gives 5 / 10 *
// 0.5 + 0.5 = 0.75. The returned z is the unclamped depth, negative behind the camera.
glm::vec3 CameraView::WorldToViewport(const glm::vec3& world) const {
  glm::vec3 c = glm::vec3(worldToCamera * glm::vec4(world, 1.0f));
  float hx, hy;
  if (orthographic) {
    hy = orthographicSize;
    hx = orthographicSize * aspect;
  } else {
    // Keeps the divisor away from zero but preserves its sign, so points behind the camera come
    // out mirrored.
    float z = std::abs(c.z) < kMinDepth ? (c.z < 0 ? -kMinDepth : kMinDepth) : c.z;
    hy = z * tanHalfFov;
    hx = hy * aspect;
  }
  return {c.x / hx * 0.5f + 0.5f, c.y / hy * 0.5f + 0.5f, c.z};
}

glm::vec3 CameraView::ViewportToWorld(const glm::vec3& viewport) const {
  float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
  glm::vec3 c;
  if (orthographic) {
    c = {nx * orthographicSize * aspect, ny * orthographicSize, viewport.z};
  } else {
    // Undoes the perspective divide: the extents grow with depth, so a z of 0 puts every viewport
    // point at the camera's position.
    float hy = viewport.z * tanHalfFov;
    c = {nx * hy * aspect, ny * hy, viewport.z};
  }
  return glm::vec3(cameraToWorld * glm::vec4(c, 1.0f));
}

glm::vec3 CameraView::WorldToScreen(const glm::vec3& world) const {
  glm::vec3 v = WorldToViewport(world);
  return {pixelRect.x + v.x * pixelRect.width, pixelRect.y + v.y * pixelRect.height, v.z};
}

glm::vec3 CameraView::ScreenToWorld(const glm::vec3& screen) const {
  float w = pixelRect.width > 0 ? pixelRect.width : 1.0f, h = pixelRect.height > 0 ? pixelRect.height : 1.0f;
  return ViewportToWorld({(screen.x - pixelRect.x) / w, (screen.y - pixelRect.y) / h, screen.z});
}

// The ray starts on the near plane, not at the camera. In perspective, a second point one unit
// deeper under the same pixel gives the direction.
Ray CameraView::ScreenRay(glm::vec2 screen) const {
  Ray r;
  r.origin = ScreenToWorld({screen.x, screen.y, nearClip});
  if (orthographic) {
    r.direction = forward;
  } else {
    glm::vec3 far = ScreenToWorld({screen.x, screen.y, nearClip + 1.0f});
    r.direction = glm::normalize(far - r.origin);
  }
  return r;
}

float CameraView::Depth(const glm::vec3& world) const { return glm::dot(world - position, forward); }

// In perspective the view is 2 * depth * tanHalfFov units high: 600 pixels, depth 10 and
// tanHalfFov 0.5 give 60 pixels per unit. Depths below kMinDepth, including those behind the
// camera, count as kMinDepth.
float CameraView::PixelsPerUnit(float depth) const {
  if (orthographic) return pixelRect.height / (2.0f * orthographicSize);
  float d = std::max(depth, kMinDepth);
  return pixelRect.height / (2.0f * d * tanHalfFov);
}

// ---------------------------------------------------------------- Camera

Camera::~Camera() {
  if (renderer_) renderer_->Remove(this);
}

void Camera::Awake() { engine().GetModule<Renderer>().Add(this); }

void Camera::OnDestroy() {
  if (renderer_) renderer_->Remove(this);
}

Camera* Camera::main() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  Renderer* r = e->FindModule<Renderer>();
  return r ? r->mainCamera() : nullptr;
}

int Camera::allCamerasCount() {
  Engine* e = Engine::Current();
  Renderer* r = e ? e->FindModule<Renderer>() : nullptr;
  return r ? static_cast<int>(r->camerasInOrder().size()) : 0;
}

Rect Camera::pixelRect() const {
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  // Clamping the edges, not the size, cuts off what lies outside the screen: x -0.25 with width
  // 0.5 leaves 0..0.25, which is 200 pixels of 800.
  float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return {x0 * sw, y0 * sh, (x1 - x0) * sw, (y1 - y0) * sh};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const { return View().worldToCamera; }

CameraView Camera::View() const {
  CameraView v;
  const Transform& t = transform();
  v.position = t.position();
  glm::quat q = t.rotation();
  v.cameraToWorld = glm::translate(glm::mat4(1.0f), v.position) * glm::mat4_cast(q);
  v.worldToCamera = glm::inverse(v.cameraToWorld);
  v.forward = q * glm::vec3(0, 0, 1);
  v.orthographic = orthographic;
  v.orthographicSize = orthographicSize;
  // The clamp keeps the tangent positive and finite; at 0 degrees WorldToViewport would divide by
  // zero.
  v.tanHalfFov = std::tan(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)) * 0.5f);
  v.pixelRect = pixelRect();
  v.aspect = v.pixelRect.height > 0 ? v.pixelRect.width / v.pixelRect.height : 1.0f;
  v.nearClip = nearClipPlane;
  v.farClip = farClipPlane;
  return v;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const { return View().WorldToScreen(world); }
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const { return View().ScreenToWorld(screen); }
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const { return View().WorldToViewport(world); }
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const { return View().ViewportToWorld(viewport); }

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  Rect r = pixelRect();
  return {(screen.x - r.x) / std::max(r.width, 1e-6f), (screen.y - r.y) / std::max(r.height, 1e-6f), screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const { return View().ScreenRay(screen); }

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
  glm::vec3 s = ViewportToScreenPoint({viewport.x, viewport.y, 0.0f});
  return ScreenPointToRay({s.x, s.y});
}

}  // namespace engine
