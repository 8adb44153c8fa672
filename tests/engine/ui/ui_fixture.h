/*
 * Gives interface tests a scene and a way to touch it without the input module. FakePointer
 * raycasts through UISystem, looks up handlers from the hit object towards the root and calls them
 * directly, so their effects are visible before any tick. Down picks the receivers, and Move and
 * Up keep using them, so a gesture has to run in that order. Fades, glides and other work done
 * over time still need UiTest's Frame.
 */
#pragma once
// A fresh engine with one 1080x1920 canvas, and a pointer that sends the handler calls in the
// order the event system does (enter, down, potential drag, begin drag, drag..., up, click or
// end drag, exit), to whatever the interface raycast finds first and its nearest handler parent.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/pointer.h"
#include "engine/ui/ui.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

// Searches g and then its parents, and returns the first live handler in component order. Disabled
// components and those about to be destroyed are passed over, so a handler further up can answer
// instead. A null g gives null.
template <typename H>
H* HandlerFor(GameObject* g) {
  for (; g; g = g->parent()) {
    for (const auto& c : g->components()) {
      if (!c->isActiveAndEnabled() || c->destroyRequested()) continue;
      if (auto* h = dynamic_cast<H*>(c.get())) return h;
    }
  }
  return nullptr;
}

template <typename H>
GameObject* HandlerObject(GameObject* g) {
  H* h = HandlerFor<H>(g);
  // H is an interface unrelated to Component, so only a dynamic_cast leads back to the owner. It
  // cannot fail here, as HandlerFor found h by casting from a Component.
  return h ? &dynamic_cast<Component*>(h)->gameObject() : nullptr;
}

class FakePointer {
 public:
  FakePointer(UISystem& ui, int id = 0) : ui_(ui) { data.pointerId = id; }

  GameObject* Hit(glm::vec2 p) {
    auto hits = ui_.RaycastAll(p);
    if (hits.empty()) {
      data.pointerCurrentRaycast = RaycastResult{};
      return nullptr;
    }
    data.pointerCurrentRaycast = hits[0];
    return hits[0].gameObject.get();
  }

  void Down(glm::vec2 p) {
    data.position = p;
    data.pressPosition = p;
    data.delta = glm::vec2(0.0f);
    data.dragging = false;
    data.eligibleForClick = true;
    GameObject* hit = Hit(p);
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    Enter(hit);
    // Press, click and drag receivers are looked up separately: on a button inside a scroll view
    // the button gets the click and the view the drag.
    press_ = HandlerObject<IPointerDownHandler>(hit);
    if (auto* h = HandlerFor<IPointerDownHandler>(hit)) h->OnPointerDown(data);
    click_ = HandlerObject<IPointerClickHandler>(hit);
    drag_ = HandlerObject<IDragHandler>(hit);
    if (auto* h = HandlerFor<IInitializePotentialDragHandler>(drag_.get())) h->OnInitializePotentialDrag(data);
  }

  void Move(glm::vec2 p) {
    data.delta = p - data.position;
    data.position = p;
    Enter(Hit(p));
    // The distance is measured from the press, so slow small moves add up to a drag. Without a
    // drag receiver no drag starts, and the press can still become a click however far it went.
    if (!data.dragging && drag_ && glm::length(p - data.pressPosition) >= 10.0f) {
      if (auto* h = HandlerFor<IBeginDragHandler>(drag_.get())) h->OnBeginDrag(data);
      data.dragging = true;
      data.eligibleForClick = false;
    }
    if (data.dragging) {
      if (auto* h = HandlerFor<IDragHandler>(drag_.get())) h->OnDrag(data);
    }
  }

  void Up(glm::vec2 p) {
    // A lift at a new place counts as a move first, which can start a drag or deliver a last one.
    if (p != data.position) Move(p);
    GameObject* hit = Hit(p);
    if (auto* h = HandlerFor<IPointerUpHandler>(press_.get())) h->OnPointerUp(data);
    // A click needs the same click receiver under the finger at the lift as at the press.
    if (data.eligibleForClick && click_ && HandlerObject<IPointerClickHandler>(hit) == click_.get()) {
      if (auto* h = HandlerFor<IPointerClickHandler>(click_.get())) h->OnPointerClick(data);
    }
    if (data.dragging) {
      if (auto* h = HandlerFor<IEndDragHandler>(drag_.get())) h->OnEndDrag(data);
    }
    data.dragging = false;
    Enter(nullptr);
  }

  void Tap(glm::vec2 p) {
    Down(p);
    Up(p);
  }

  PointerEventData data;

 private:
  void Enter(GameObject* hit) {
    if (hit == entered_.get()) return;
    if (auto* h = HandlerFor<IPointerExitHandler>(entered_.get())) h->OnPointerExit(data);
    entered_ = hit;
    if (auto* h = HandlerFor<IPointerEnterHandler>(hit)) h->OnPointerEnter(data);
  }

  UISystem& ui_;
  // Weak, because a handler may destroy these objects in the middle of a gesture; HandlerFor then
  // gets null and nothing is called.
  Weak<GameObject> entered_;
  Weak<GameObject> press_;
  Weak<GameObject> click_;
  Weak<GameObject> drag_;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui.SetScreenSize(1080, 1920);
    canvas = CreateCanvas(e, "Canvas");
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  glm::vec2 CenterOf(GameObject& g) {
    Rect r = g.GetComponent<RectTransform>()->ScreenRect();
    return r.center();
  }

  Engine e;
  UISystem& ui = e.GetModule<UISystem>();
  GameObject* canvas = nullptr;
};

inline void ExpectRectNear(const Rect& got, const Rect& want, float tol = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.width, want.width, tol);
  EXPECT_NEAR(got.height, want.height, tol);
}

}  // namespace uitest
