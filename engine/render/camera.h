#pragma once
// Cameras: orthographic (half-height `orthographicSize`) or perspective (vertical `fieldOfView`),
// looking along their transform's forward (+Z; left-handed, Y up). Screen points are pixels of
// the logical screen (origin bottom-left, y up) with z the distance in front of the camera;
// viewport points are 0..1 over the camera's `rect`.

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/pointer.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"

namespace engine {

class Renderer;

enum class CameraClearFlags {
  SolidColor,  // fill the camera's rectangle with backgroundColor
  Depth,       // draw over what earlier cameras left
  Nothing,
};

// A camera frozen for one frame: everything needed to go between world and screen.
struct CameraView {
  glm::mat4 worldToCamera{1.0f};
  glm::mat4 cameraToWorld{1.0f};
  bool orthographic = false;
  float orthographicSize = 5.0f;
  float tanHalfFov = 0.57735f;
  float aspect = 1.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Rect pixelRect;  // in screen pixels
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};

  // x, y screen pixels, z depth along forward.
  glm::vec3 WorldToScreen(const glm::vec3& world) const;
  glm::vec3 ScreenToWorld(const glm::vec3& screen) const;
  glm::vec3 WorldToViewport(const glm::vec3& world) const;
  glm::vec3 ViewportToWorld(const glm::vec3& viewport) const;
  Ray ScreenRay(glm::vec2 screen) const;
  // Depth along forward of a world point.
  float Depth(const glm::vec3& world) const;
  // Screen pixels per world unit for something at this depth.
  float PixelsPerUnit(float depth) const;
};

class Camera : public Component {
 public:
  Camera() = default;
  ~Camera() override;

  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;             // cameras draw from low to high depth
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor = Color(0.19215687f, 0.3019608f, 0.4745098f, 1.0f);
  int cullingMask = ~0;           // bit n: layer n is drawn
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport, fraction of the screen

  // The enabled camera tagged "MainCamera", else the first enabled camera (of the current engine).
  static Camera* main();
  static int allCamerasCount();

  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }
  float aspect() const;
  CameraView View() const;
  glm::mat4 worldToCameraMatrix() const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  Ray ScreenPointToRay(glm::vec2 screen) const;
  Ray ViewportPointToRay(glm::vec2 viewport) const;

  // Registration order; ties in depth draw in this order.
  long serial() const { return serial_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class Renderer;
  Renderer* renderer_ = nullptr;
  long serial_ = 0;
};

}  // namespace engine
