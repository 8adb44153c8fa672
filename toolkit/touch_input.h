#pragma once
// Touch helpers of the toys.
//
//   MouseHoverUI  whether a pointer is over an interface element on the "UI" layer; the toys'
//                 input code ignores such touches.
//   Touchs        the registry of active fingers, each with a small reusable id (the touch
//                 joysticks use it).
//
// Layers are numbered 0 to 31 and named as on the phone engine: "Default" 0, "TransparentFX" 1,
// "Ignore Raycast" 2, "Water" 4, "UI" 5. Interface trees are expected on layer "UI".

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/pointer.h"
#include "engine/input/input.h"

namespace QuorTools {

// The number of a built-in layer, or -1 for a name that is not one.
int NameToLayer(std::string_view name);
// The name of a built-in layer, or empty.
std::string_view LayerToName(int layer);

}  // namespace QuorTools

class MouseHoverUI {
 public:
  // The layer number of "UI", looked up once.
  static inline int UILayer = QuorTools::NameToLayer("UI");

  // The mouse position, which follows the first finger: over an interface element on the "UI"
  // layer. With several fingers down this answers for the first one only; use the touch form
  // for the others.
  static bool IsPointerOverUIElement();
  // The same test for one finger's position.
  static bool IsPointerOverUIElement(const engine::Touch& touch);
  // The same test for a screen position (pixels, origin bottom-left).
  static bool IsPointerOverUIElement(glm::vec2 screenPosition);
  // Whether one of the ray-cast results is an object on the "UI" layer.
  static bool IsPointerOverUIElement(const std::vector<engine::RaycastResult>& eventSystemRaycastResults);
};

struct TouchData {
  engine::Touch touch;  // finger id, position, phase as last registered
  int idTouch = 0;      // the smallest id free when the finger was added
};

class Touchs {
 public:
  // Shared by the whole program; records are added and removed by their callers.
  static inline std::vector<TouchData> touchDatas;

  // Registers the finger with the smallest free id. A finger that is registered already keeps
  // its record and its id; the record takes the new touch.
  static void AddTouchData(const engine::Touch& touch);
  // The record of the touch's finger, or null. Valid until the next add or remove.
  static TouchData* GetTouchData(const engine::Touch& touch);
  // The record with that small id, or null.
  static TouchData* GetTouchData(int idTouch);
  // The smallest id from `index` up that no record uses.
  static int GetIDTouch(int index);
  // Removes the record of the touch's finger; nothing when there is none.
  static void RemoveTouchData(const engine::Touch& touch);
};
