/*
 * Maps built-in layer names to numbers, tests whether a pointer position hits something on the UI
 * layer, and gives active fingers small reusable ids. The position-based hover overloads funnel
 * into one ray cast through the event system, whose hits are then compared with UILayer. The
 * finger registry is one static vector, so its callers all work on the same records.
 */
#include "toolkit/touch_input.h"

#include <array>
#include <utility>

#include "engine/input/event_system.h"

namespace QuorTools {

namespace {
// UILayer is filled from this table during start-up initialization, so it has to stay a
// compile-time constant. Number 3 has no entry: LayerToName(3) is empty.
constexpr std::array<std::pair<int, std::string_view>, 5> kLayers{{
    {0, "Default"},
    {1, "TransparentFX"},
    {2, "Ignore Raycast"},
    {4, "Water"},
    {5, "UI"},
}};
}  // namespace

int NameToLayer(std::string_view name) {
  for (const auto& [layer, layerName] : kLayers) {
    if (layerName == name) return layer;
  }
  return -1;
}

std::string_view LayerToName(int layer) {
  for (const auto& [number, layerName] : kLayers) {
    if (number == layer) return layerName;
  }
  return {};
}

}  // namespace QuorTools

// ---------------------------------------------------------------- MouseHoverUI

bool MouseHoverUI::IsPointerOverUIElement() {
  glm::vec3 mouse = engine::Input::mousePosition();
  return IsPointerOverUIElement(glm::vec2(mouse.x, mouse.y));
}

bool MouseHoverUI::IsPointerOverUIElement(const engine::Touch& touch) { return IsPointerOverUIElement(touch.position); }

bool MouseHoverUI::IsPointerOverUIElement(glm::vec2 screenPosition) {
  // Reused between calls: the toys ask every frame.
  static engine::PointerEventData eventData;
  // Static buffers are shared by all calls, so calls must not overlap on several threads.
  static std::vector<engine::RaycastResult> results;
  eventData.position = screenPosition;
  results.clear();
  engine::EventSystem::Get().RaycastAll(eventData, results);
  bool over = IsPointerOverUIElement(results);
  results.clear();  // holds no handles between frames
  return over;
}

bool MouseHoverUI::IsPointerOverUIElement(const std::vector<engine::RaycastResult>& eventSystemRaycastResults) {
  for (const engine::RaycastResult& result : eventSystemRaycastResults) {
    engine::GameObject* object = result.gameObject.get();
    if (object && object->layer() == UILayer) return true;
  }
  return false;
}

// ---------------------------------------------------------------- Touchs

void Touchs::AddTouchData(const engine::Touch& touch) {
  if (TouchData* known = GetTouchData(touch)) {
    known->touch = touch;
    return;
  }
  touchDatas.push_back(TouchData{touch, GetIDTouch(0)});
}

TouchData* Touchs::GetTouchData(const engine::Touch& touch) {
  for (TouchData& data : touchDatas) {
    if (data.touch.fingerId == touch.fingerId) return &data;
  }
  return nullptr;
}

// Takes the small idTouch, not the engine's fingerId; the touch overload looks up by finger.
TouchData* Touchs::GetTouchData(int idTouch) {
  for (TouchData& data : touchDatas) {
    if (data.idTouch == idTouch) return &data;
  }
  return nullptr;
}

// With ids 0 and 2 taken, GetIDTouch(0) gives 1 and GetIDTouch(2) gives 3.
int Touchs::GetIDTouch(int index) {
  for (int id = index;; ++id) {
    if (!GetTouchData(id)) return id;
  }
}

void Touchs::RemoveTouchData(const engine::Touch& touch) {
  for (auto it = touchDatas.begin(); it != touchDatas.end(); ++it) {
    if (it->touch.fingerId == touch.fingerId) {
      touchDatas.erase(it);
      // Erasing invalidates the iterator, so the loop must end here.
      return;
    }
  }
}
