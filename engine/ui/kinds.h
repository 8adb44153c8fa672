#pragma once
// What interface roles a component plays, found once per component type (the walk and the
// layout ask this for every component every frame, and failed dynamic casts are slow).

#include <cstdint>

#include "engine/core/game_object.h"

namespace engine::ui {
class RectTransform;
}

namespace engine::ui::kinds {

enum : std::uint32_t {
  kRectTransform = 1u << 0,
  kCanvas = 1u << 1,
  kCanvasGroup = 1u << 2,
  kRectMask = 1u << 3,
  kMask = 1u << 4,
  kGraphic = 1u << 5,
  kParticles = 1u << 6,
  kLayoutElement = 1u << 7,     // ILayoutElement
  kLayoutController = 1u << 8,  // ILayoutController
  kLayoutOverride = 1u << 9,    // LayoutElement (may ignore layout)
  kCanvasScaler = 1u << 10,
};

std::uint32_t Of(const Component* c);

// Casts that succeed by the kind bits (no failed dynamic casts).
template <typename T>
T* As(Component* c, std::uint32_t bit) {
  return (Of(c) & bit) ? dynamic_cast<T*>(c) : nullptr;
}
template <typename T>
const T* As(const Component* c, std::uint32_t bit) {
  return (Of(c) & bit) ? dynamic_cast<const T*>(c) : nullptr;
}

// The rectangle transform of an object (what GetComponent<RectTransform> finds).
RectTransform* RectOf(const GameObject& g);

// The first live component of a kind on an object.
template <typename T>
T* First(const GameObject& g, std::uint32_t bit) {
  for (const auto& c : g.components()) {
    if (c->destroyRequested()) continue;
    if (T* t = As<T>(c.get(), bit)) return t;
  }
  return nullptr;
}

}  // namespace engine::ui::kinds
