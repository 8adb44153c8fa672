#pragma once
// The contracts between pointer input and whatever can be pointed at. The event system (input)
// casts one ray per finger through the registered raycasters (the interface first, then 2D and 3D
// colliders) and delivers the events to the handler interfaces below on the hit object or the
// nearest parent that implements them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.h"

namespace engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastResult {
  Weak<GameObject> gameObject;
  float distance = 0.0f;          // along the ray, for world hits
  glm::vec3 worldPosition{0.0f};
  glm::vec2 screenPosition{0.0f};
  int sortingOrder = 0;           // higher is nearer the eye (interface: canvas order, depth)
  int raycasterPriority = 0;      // higher raycasters win over lower ones
  int layer = 0;
  std::string module;             // "UI", "Physics2D", "Physics3D"
};

struct PointerEventData {
  int pointerId = 0;              // finger id; the mouse is finger 0
  glm::vec2 position{0.0f};       // screen pixels, origin bottom-left, y up
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  float clickTime = 0.0f;
  int clickCount = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  bool used = false;
  Weak<GameObject> pointerEnter;
  Weak<GameObject> pointerPress;
  Weak<GameObject> pointerDrag;
  Weak<GameObject> rawPointerPress;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Weak<GameObject>> hovered;
  void Use() { used = true; }
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

// Registry of raycasters and of the main camera's screen-to-ray conversion.
class Raycasters : public Module {
 public:
  explicit Raycasters(Engine&) {}
  using Caster = std::function<void(glm::vec2 screen, std::vector<RaycastResult>& out)>;

  // Higher priority raycasters are asked first and their hits sort first.
  int Add(int priority, Caster caster);
  void Remove(int id);
  // Every hit under a screen point: by raycaster priority, then sorting order (high first),
  // then distance (near first).
  std::vector<RaycastResult> RaycastAll(glm::vec2 screen) const;

  // Set by the renderer: the ray of the main camera through a screen point.
  void SetScreenRay(std::function<std::optional<Ray>(glm::vec2 screen)> fn) { screenRay_ = std::move(fn); }
  std::optional<Ray> ScreenPointToRay(glm::vec2 screen) const {
    return screenRay_ ? screenRay_(screen) : std::nullopt;
  }

 private:
  struct Entry {
    int id;
    int priority;
    Caster caster;
  };
  std::vector<Entry> casters_;
  int nextId_ = 1;
  std::function<std::optional<Ray>(glm::vec2)> screenRay_;
};

}  // namespace engine
