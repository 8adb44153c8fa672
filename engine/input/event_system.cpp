/*
 * Turns the touches and wheel movement held by Input into pointer events on game objects, once per
 * run of the input phase. Process refreshes each touch's position and front hit, then runs press
 * or release handling, and for touches still down hover and drag handling. State between frames
 * lives in pointers_, while clicks_ outlasts the pointers so that repeated presses can be counted.
 * Handlers may change or destroy objects during delivery, so targets are held weakly and checked
 * again before each call.
 */
#include "engine/input/event_system.h"

#include <algorithm>

#include "engine/input/input.h"

namespace engine {
namespace {

constexpr float kDoubleClickSeconds = 0.3f;

bool Receives(const Component* c) { return c && !c->destroyRequested() && c->isActiveAndEnabled(); }

template <typename T>
bool HasHandler(const GameObject& g) {
  for (const auto& c : g.components()) {
    if (Receives(c.get()) && dynamic_cast<T*>(c.get())) return true;
  }
  return false;
}

// The object itself or the nearest parent with a live handler of type T.
template <typename T>
GameObject* GetEventHandler(GameObject* g) {
  // An object marked for destruction is skipped, but its parents are still searched.
  for (; g; g = g->parent()) {
    if (!g->destroyRequested() && HasHandler<T>(*g)) return g;
  }
  return nullptr;
}

// Calls fn on every live handler of type T on the object.
template <typename T>
void Execute(GameObject* g, PointerEventData& e, void (T::*fn)(PointerEventData&)) {
  if (!g || g->destroyRequested()) return;
  // A handler may destroy the object or remove components, so both the handle and the current size
  // are checked on each turn.
  Weak<GameObject> alive(g);
  const std::size_t n = g->components().size();  // components added by a handler wait
  for (std::size_t i = 0; i < n && alive && i < g->components().size(); ++i) {
    Component* c = g->components()[i].get();
    if (!Receives(c)) continue;
    if (T* h = dynamic_cast<T*>(c)) {
      // Cleared per handler, so afterwards the flag tells only what the last one did.
      e.used = false;
      (h->*fn)(e);
    }
  }
}

template <typename T>
void Execute(const Weak<GameObject>& g, PointerEventData& e, void (T::*fn)(PointerEventData&)) {
  Execute<T>(g.get(), e, fn);
}

// The result may be a or b itself when one contains the other; null when either is null or they
// share no ancestor.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->parent()) {
    for (GameObject* y = b; y; y = y->parent()) {
      if (x == y) return x;
    }
  }
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine), input_(engine.GetModule<Input>()) {
  engine_.GetModule<Raycasters>();
  pointers_.reserve(10);
  systemId_ = engine_.AddSystem(Phase::Input, [this] { Process(); });
}

// The registered callback captures this, so it must be removed before the object goes away.
EventSystem::~EventSystem() { engine_.RemoveSystem(systemId_); }

EventSystem* EventSystem::current() {
  Engine* e = Engine::Current();
  return e ? e->FindModule<EventSystem>() : nullptr;
}

EventSystem& EventSystem::Get() { return Engine::Get().GetModule<EventSystem>(); }

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
  const PointerEventData* e = GetPointerEventData(fingerId);
  return e && e->pointerCurrentRaycast.gameObject && e->pointerCurrentRaycast.module == "UI";
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& out) const {
  out = engine_.GetModule<Raycasters>().RaycastAll(eventData.position);
}

// Points into pointers_, so it must not be kept across frames: Process erases and adds entries.
const PointerEventData* EventSystem::GetPointerEventData(int fingerId) const {
  for (const Pointer& p : pointers_) {
    if (p.data.pointerId == fingerId) return &p.data;
  }
  return nullptr;
}

EventSystem::Pointer& EventSystem::PointerFor(int fingerId) {
  for (Pointer& p : pointers_) {
    if (p.data.pointerId == fingerId) return p;
  }
  pointers_.emplace_back();
  pointers_.back().data.pointerId = fingerId;
  return pointers_.back();
}

// A finger without a record starts with an empty lastPress, so its first press counts as 1.
EventSystem::ClickMemory& EventSystem::MemoryFor(int fingerId) {
  for (ClickMemory& m : clicks_) {
    if (m.fingerId == fingerId) return m;
  }
  clicks_.push_back({fingerId, {}, -1.0f, 0});
  return clicks_.back();
}

void EventSystem::Process() {
  // Pointers released in the previous run go now, having answered queries until this point.
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.released; }),
                  pointers_.end());
  for (Pointer& p : pointers_) p.seen = false;
  const Raycasters& raycasters = engine_.GetModule<Raycasters>();

  for (const Touch& t : input_.touches_) {
    bool pressed = t.phase == TouchPhase::Began;
    bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // Must be read before PointerFor, which creates the entry.
    bool known = GetPointerEventData(t.fingerId) != nullptr;
    Pointer& p = PointerFor(t.fingerId);
    if (pressed && known) p = Pointer{};  // a fresh press: nothing carries over
    PointerEventData& e = p.data;
    e.pointerId = t.fingerId;
    // A touch first seen has no earlier position, so its delta is zero instead of a jump from the
    // default. Later, moving from (100, 200) to (104, 200) gives (4, 0).
    if (pressed || !known) {
      e.position = t.position;
      e.delta = glm::vec2(0.0f);
    } else {
      e.delta = t.position - e.position;
      e.position = t.position;
    }
    std::vector<RaycastResult> hits = raycasters.RaycastAll(e.position);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : std::move(hits.front());

    ProcessPress(p, pressed, released, t.phase == TouchPhase::Canceled);
    if (!released) {
      ProcessMove(p);
      ProcessDrag(p);
    } else {
      p.released = true;
    }
    p.seen = true;
  }
  ProcessScroll(raycasters);
  // A pointer whose touch vanished without ending is treated as cancelled.
  for (Pointer& p : pointers_) {
    if (p.seen || p.released) continue;
    // Sends pointer up, end-drag if dragging, and the exits, but no click.
    ProcessPress(p, false, true, true);
    p.released = true;
  }
}

void EventSystem::ProcessPress(Pointer& p, bool pressed, bool released, bool canceled) {
  PointerEventData& e = p.data;
  GameObject* over = e.pointerCurrentRaycast.gameObject.get();

  if (pressed) {
    e.eligibleForClick = true;
    e.delta = glm::vec2(0.0f);
    e.dragging = false;
    e.used = false;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    p.useDragThreshold = true;

    // Runs before the down handlers so that a selection made by one of them survives.
    DeselectIfSelectionChanged(over);
    if (e.pointerEnter.get() != over) {
      HandlePointerExitAndEnter(e, over);
      e.pointerEnter = over;
    }

    GameObject* newPressed = GetEventHandler<IPointerDownHandler>(over);
    if (newPressed) Execute<IPointerDownHandler>(newPressed, e, &IPointerDownHandler::OnPointerDown);
    GameObject* newClick = GetEventHandler<IPointerClickHandler>(over);
    // An object that handles only clicks still counts as pressed, which click counting and the
    // release need.
    if (!newPressed) newPressed = newClick;

    ClickMemory& memory = MemoryFor(e.pointerId);
    float now = static_cast<float>(engine_.time().unscaledTime);
    // The window runs from the previous press: presses at 1.00, 1.25 and 1.50 s on one object
    // count 1, 2, 3. Unscaled time keeps this independent of the game's time scale.
    if (newPressed && memory.lastPress.get() == newPressed && now - memory.clickTime < kDoubleClickSeconds) {
      ++memory.clickCount;
    } else {
      memory.clickCount = 1;
    }
    memory.clickTime = now;
    e.clickCount = memory.clickCount;
    e.clickTime = now;

    e.pointerPress = newPressed;
    e.rawPointerPress = over;
    p.pointerClick = newClick;
    e.pointerDrag = GetEventHandler<IDragHandler>(over);
    if (e.pointerDrag) {
      Execute<IInitializePotentialDragHandler>(e.pointerDrag, e,
                                               &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
  }

  if (released) {
    Execute<IPointerUpHandler>(e.pointerPress, e, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    // The handler is looked up again under the finger, so sliding off before lifting gives no
    // click. A drag handled by the pressed object itself leaves the click possible.
    if (!canceled && e.eligibleForClick && p.pointerClick && p.pointerClick.get() == clickHandler) {
      Execute<IPointerClickHandler>(p.pointerClick, e, &IPointerClickHandler::OnPointerClick);
    }
    if (e.pointerDrag && e.dragging) Execute<IEndDragHandler>(e.pointerDrag, e, &IEndDragHandler::OnEndDrag);

    // Saved before the reset below; the next press compares its target with this.
    if (e.pointerPress) MemoryFor(e.pointerId).lastPress = e.pointerPress;
    e.eligibleForClick = false;
    e.dragging = false;
    e.pointerPress.reset();
    e.rawPointerPress.reset();
    e.pointerDrag.reset();
    p.pointerClick.reset();

    HandlePointerExitAndEnter(e, nullptr);
    e.pointerEnter.reset();
  }
}

void EventSystem::ProcessScroll(const Raycasters& raycasters) {
  const glm::vec2 notches = input_.scrollDelta_;
  if (notches == glm::vec2(0.0f)) return;
  PointerEventData e;
  e.pointerId = 0;
  e.position = input_.mousePosition_;
  // One notch up, (0, 1), becomes (0, 120). The event is a temporary one and touches no stored
  // pointer.
  e.delta = notches * kScrollPixelsPerNotch;
  std::vector<RaycastResult> hits = raycasters.RaycastAll(e.position);
  if (hits.empty()) return;
  e.pointerCurrentRaycast = std::move(hits.front());
  GameObject* handler = GetEventHandler<IScrollHandler>(e.pointerCurrentRaycast.gameObject.get());
  if (handler) Execute<IScrollHandler>(handler, e, &IScrollHandler::OnScroll);
}

// Runs even for a still finger, so an object moving under it is entered or left as well.
void EventSystem::ProcessMove(Pointer& p) {
  HandlePointerExitAndEnter(p.data, p.data.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessDrag(Pointer& p) {
  PointerEventData& e = p.data;
  bool moving = e.delta.x != 0.0f || e.delta.y != 0.0f;
  if (!moving || !e.pointerDrag) return;

  if (!e.dragging) {
    glm::vec2 d = e.pressPosition - e.position;
    // Measured from the press point, so slow movement adds up: at 10 pixels, steps of 4 start the
    // drag on the third frame. Squares avoid the root: (6, 8) gives 100, which is just enough.
    bool pastThreshold = !p.useDragThreshold || d.x * d.x + d.y * d.y >= dragThreshold_ * dragThreshold_;
    if (pastThreshold) {
      Execute<IBeginDragHandler>(e.pointerDrag, e, &IBeginDragHandler::OnBeginDrag);
      e.dragging = true;
    }
  }
  if (e.dragging) {
    // A drag taken by a parent (a list scrolled from one of its buttons) releases the press.
    if (e.pointerPress.get() != e.pointerDrag.get()) {
      // Sent once: the press is cleared below, and later frames reach Execute with an empty
      // handle, which does nothing.
      Execute<IPointerUpHandler>(e.pointerPress, e, &IPointerUpHandler::OnPointerUp);
      if (e.pointerPress) MemoryFor(e.pointerId).lastPress = e.pointerPress;
      e.eligibleForClick = false;
      e.pointerPress.reset();
      e.rawPointerPress.reset();
    }
    Execute<IDragHandler>(e.pointerDrag, e, &IDragHandler::OnDrag);
  }
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& e, GameObject* newEnter) {
  GameObject* oldEnter = e.pointerEnter.get();
  // Also covers an old object that was destroyed: its surviving parents in hovered get their exits
  // here, then are entered afresh below.
  if (!newEnter || !oldEnter) {
    for (std::size_t i = 0; i < e.hovered.size(); ++i) {
      Execute<IPointerExitHandler>(e.hovered[i], e, &IPointerExitHandler::OnPointerExit);
    }
    e.hovered.clear();
    if (!newEnter) {
      e.pointerEnter.reset();
      return;
    }
  }
  if (oldEnter == newEnter) return;

  // Shared ancestors get neither event: sliding between two buttons of one panel exits the first
  // and enters the second, while the panel stays hovered.
  GameObject* commonRoot = FindCommonRoot(oldEnter, newEnter);
  for (GameObject* g = oldEnter; g && g != commonRoot; g = g->parent()) {
    Weak<GameObject> w(g);
    Execute<IPointerExitHandler>(g, e, &IPointerExitHandler::OnPointerExit);
    e.hovered.erase(std::remove(e.hovered.begin(), e.hovered.end(), w), e.hovered.end());
  }
  e.pointerEnter = newEnter;
  for (GameObject* g = newEnter; g && g != commonRoot; g = g->parent()) {
    Execute<IPointerEnterHandler>(g, e, &IPointerEnterHandler::OnPointerEnter);
    // Recorded even without an enter handler, since an exit handler is looked up separately on
    // leaving.
    e.hovered.emplace_back(g);
  }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* pressed) {
  GameObject* selected = selected_.get();
  if (!selected) return;
  // Pressing the selected object or a descendant keeps the selection; a press on nothing skips the
  // loop and clears it.
  for (GameObject* g = pressed; g; g = g->parent()) {
    if (g == selected) return;
  }
  selected_.reset();
}

}  // namespace engine
