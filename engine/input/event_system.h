#pragma once
// The event system: one pointer per touch, cast through the registered raycasters (the interface
// first, then 2D and 3D colliders), and the pointer events delivered to the hit object or the
// nearest parent with a handler for them.
//
// Per touch and frame:
//   began: pointer enter (if the hit changed), pointer down on the nearest down handler,
//          initialize-potential-drag on the nearest drag handler;
//   held:  exit/enter as the hit under the finger changes (also while pressed: sliding a finger
//          over objects enters each one), begin-drag once the finger moved past the drag
//          threshold from where it pressed, then drag on every move;
//   ended: pointer up on the pressed object, click when the finger lifts over the same click
//          handler it pressed (not after a cancel, nor once a drag took the pointer from a
//          different pressed object), end-drag if dragging, exit from everything entered.
// The mouse wheel scrolls the nearest scroll handler under the mouse: its event's delta is the
// wheel's turn in screen pixels (kScrollPixelsPerNotch a notch, y up: away from the player).
// Events go only to components that are active and enabled. Held objects are weak handles, so an
// object destroyed between frames simply stops receiving events.

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/pointer.h"

namespace engine {

class Input;

class EventSystem : public Module {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;
  // The current engine's event system, or null if it has none.
  static EventSystem* current();
  // The current engine's event system, made on first use.
  static EventSystem& Get();

  static constexpr float kScrollPixelsPerNotch = 120.0f;

  // Distance in screen pixels a finger moves from its press before a drag begins.
  float pixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels; }

  // True when the finger's current hit is an interface object. Answers for touches that are
  // held or ended this frame.
  bool IsPointerOverGameObject(int fingerId) const;
  bool IsPointerOverGameObject() const { return IsPointerOverGameObject(0); }
  // Every hit under the pointer, sorted as the raycasters sort them.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& out) const;
  // The pointer of a finger held or ended this frame; null otherwise.
  const PointerEventData* GetPointerEventData(int fingerId) const;

  // The object that has the keyboard (an input field). Pressing anywhere outside it clears it.
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* object) { selected_ = object; }

 private:
  struct Pointer {
    PointerEventData data;
    Weak<GameObject> pointerClick;  // the click handler pressed
    bool useDragThreshold = true;
    bool released = false;  // kept until the next frame so queries still answer
    bool seen = false;
  };
  struct ClickMemory {
    int fingerId;
    Weak<GameObject> lastPress;
    float clickTime;
    int clickCount;
  };

  void Process();
  Pointer& PointerFor(int fingerId);
  void ProcessPress(Pointer& p, bool pressed, bool released, bool canceled);
  void ProcessMove(Pointer& p);
  void ProcessScroll(const Raycasters& raycasters);
  void ProcessDrag(Pointer& p);
  void HandlePointerExitAndEnter(PointerEventData& e, GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* pressed);
  ClickMemory& MemoryFor(int fingerId);

  Engine& engine_;
  Input& input_;
  int systemId_ = 0;
  float dragThreshold_ = 10.0f;
  std::vector<Pointer> pointers_;
  std::vector<ClickMemory> clicks_;
  Weak<GameObject> selected_;
};

}  // namespace engine
