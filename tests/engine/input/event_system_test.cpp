/*
 * Feeds finger events into an engine, ticks it frame by frame and compares the pointer events that
 * components receive with an expected string. Two fake raycasters, one for the interface and one
 * for the world, test the pointer against plain rectangles in place of real graphics or colliders.
 * Handlers append "object.event" to a trace shared through a global pointer, and reading the trace
 * empties it, so each check covers the frames since the previous one. Injected input takes effect
 * at the next tick, so a test injects, runs a frame and then reads.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/pointer.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::EventSystem;
using engine::GameObject;
using engine::Input;
using engine::PointerEventData;

// Points at the running fixture's trace, and is null outside a test's lifetime. Components are
// created by the engine and have no other way to reach the fixture.
std::vector<std::string>* g_trace = nullptr;

class Traced : public Component {
 protected:
  // Writes for example "Play.down". The null check covers events sent while the fixture is being
  // torn down.
  void Note(const char* what) {
    if (g_trace) g_trace->push_back(name() + "." + what);
  }
};

// A button: pressed, released, clicked, hovered.
class Button : public Traced,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler,
               public engine::IPointerClickHandler,
               public engine::IPointerEnterHandler,
               public engine::IPointerExitHandler {
 public:
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override {
    Note("click");
    // Destroys the object from inside its own handler, while the event system is still working on
    // that finger.
    if (destroyOnClick) engine::Destroy(&gameObject());
  }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  bool destroyOnClick = false;
};

// Something dragged about (a slider handle, a list).
class Dragger : public Traced,
                public engine::IInitializePotentialDragHandler,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
 public:
  void OnInitializePotentialDrag(PointerEventData&) override { Note("init"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData& e) override {
    Note("drag");
    // Kept so that a test can tell movement since the last frame from movement since the press.
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  glm::vec2 lastDelta{0.0f};
};

// A bubble: only hears the finger coming and going.
class Hover : public Traced, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
 public:
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
};

class EventSystemTest : public ::testing::Test {
 protected:
  // A rectangle in screen pixels that stands for an object. The weak reference lets an object be
  // destroyed while its box stays in the list.
  struct Box {
    engine::Weak<GameObject> object;
    glm::vec2 min, max;
    int order;
  };

  // All members exist when this body runs, so the casters can refer to the box lists, which are
  // still empty here.
  EventSystemTest() {
    g_trace = &trace;
    auto& raycasters = e.GetModule<engine::Raycasters>();
    raycasters.Add(300, Caster(ui, "UI"));
    raycasters.Add(200, Caster(world, "Physics2D"));
  }
  // Runs before the members are destroyed, so components that die with the engine no longer write
  // to the trace.
  ~EventSystemTest() override { g_trace = nullptr; }

  // Holds the list by reference and the module name by value: boxes made or moved later are seen,
  // but the list must outlive the caster.
  static engine::Raycasters::Caster Caster(std::vector<Box>& boxes, std::string module) {
    return [&boxes, module](glm::vec2 p, std::vector<engine::RaycastResult>& out) {
      for (const Box& b : boxes) {
        // Skips boxes whose object is gone. The edges count as inside, so boxes that share an edge
        // are both hit there.
        if (!b.object || p.x < b.min.x || p.y < b.min.y || p.x > b.max.x || p.y > b.max.y) continue;
        engine::RaycastResult r;
        r.gameObject = b.object;
        r.screenPosition = p;
        r.sortingOrder = b.order;  // later boxes lie on top
        r.module = module;
        out.push_back(r);
      }
    };
  }

  // Creates an object and its box. Interface and world boxes are kept apart, and each list counts
  // its own sorting order.
  GameObject* Make(const char* name, glm::vec2 min, glm::vec2 max, bool interface = true,
                   GameObject* parent = nullptr) {
    GameObject* g = e.CreateObject(name, parent);
    auto& boxes = interface ? ui : world;
    // The size is read before the box is added, so the first gets order 0 and the next 1. A child
    // made after its parent therefore lies above it.
    boxes.push_back({g, min, max, static_cast<int>(boxes.size())});
    return g;
  }
  // Changes the rectangle but keeps the sorting order, so a moved box stays at its old height in
  // the stack.
  void MoveBox(GameObject* g, glm::vec2 min, glm::vec2 max) {
    for (auto* boxes : {&ui, &world}) {
      for (Box& b : *boxes) {
        if (b.object == g) {
          b.min = min;
          b.max = max;
        }
      }
    }
  }
  void Frame() { e.Tick(1.0f / 60.0f); }
  // The events since the last call, space separated.
  std::string Events() {
    // Clears the trace as it reads, so an expected "" means that nothing happened since the
    // previous call.
    std::string s;
    for (const std::string& t : trace) s += (s.empty() ? "" : " ") + t;
    trace.clear();
    return s;
  }

  std::vector<std::string> trace;
  // Declared before the engine and so destroyed after it, because the casters registered in the
  // engine refer to these lists.
  std::vector<Box> ui, world;
  Engine e;
  // Initialized from e, so it has to be declared after it.
  EventSystem& events = e.GetModule<EventSystem>();
};

TEST_F(EventSystemTest, TapOnAButton) {
  Make("Play", {100, 100}, {300, 200})->AddComponent<Button>();
  Input::InjectFingerDown(0, {150, 150});
  Frame();
  EXPECT_EQ(Events(), "Play.enter Play.down");
  Frame();
  EXPECT_EQ(Events(), "");
  Input::InjectFingerUp(0, {150, 150});
  Frame();
  // A lifted finger hovers over nothing, so the exit follows in the same frame, after the click.
  EXPECT_EQ(Events(), "Play.up Play.click Play.exit");
}

TEST_F(EventSystemTest, ClickOnlyWhenLiftedOverTheSameHandler) {
  GameObject* ok = Make("Ok", {0, 0}, {200, 200});
  ok->AddComponent<Button>();
  Make("Label", {50, 50}, {150, 150}, true, ok);  // no handlers: events bubble to Ok
  Make("Other", {400, 0}, {600, 200})->AddComponent<Button>();
  struct Case {
    const char* what;
    glm::vec2 press, release;
    bool cancel;
    bool clicks;
  };
  const std::vector<Case> cases = {
      {"lifted where pressed", {20, 20}, {25, 25}, false, true},
      {"pressed on a child", {100, 100}, {20, 20}, false, true},
      {"lifted over another button", {20, 20}, {500, 100}, false, false},
      {"lifted over nothing", {20, 20}, {900, 900}, false, false},
      {"cancelled", {20, 20}, {20, 20}, true, false},
  };
  // None of these objects handles drags, so distance alone does not spoil a click: from (100, 100)
  // to (20, 20) is about 113 pixels and still counts.
  for (const Case& c : cases) {
    Input::InjectFingerDown(0, c.press);
    Frame();
    // The finger moves in a frame of its own, so the release finds it already over the new place.
    Input::InjectFingerMove(0, c.release);
    Frame();
    if (c.cancel) {
      Input::InjectFingerCancel(0);
    } else {
      Input::InjectFingerUp(0, c.release);
    }
    Frame();
    // Holds the events of all three frames, hence the search for single entries instead of a full
    // comparison. A cancelled press still gets its "up".
    std::string got = Events();
    EXPECT_NE(got.find("Ok.down"), std::string::npos) << c.what;
    EXPECT_NE(got.find("Ok.up"), std::string::npos) << c.what;
    EXPECT_EQ(got.find("Ok.click") != std::string::npos, c.clicks) << c.what << ": " << got;
    EXPECT_EQ(got.find("Other.click"), std::string::npos) << c.what;
    // The ended touch drops out here, before the next case presses the same finger again.
    Frame();
  }
}

TEST_F(EventSystemTest, DragBeginsPastTheThreshold) {
  Dragger* handle = Make("Handle", {0, 0}, {1080, 1920}, false)->AddComponent<Dragger>();
  Input::InjectFingerDown(1, {100, 100});
  Frame();
  EXPECT_EQ(Events(), "Handle.init");
  Input::InjectFingerMove(1, {105, 100});
  Frame();
  EXPECT_EQ(Events(), "");  // 5 pixels: not yet
  // 12 pixels from the press, past the default threshold, while the 5 before were not.
  Input::InjectFingerMove(1, {112, 100});
  Frame();
  EXPECT_EQ(Events(), "Handle.begin Handle.drag");
  // 112 - 105 = 7: the delta counts from the last frame, not from the press at 100.
  EXPECT_EQ(handle->lastDelta, glm::vec2(7, 0));
  Input::InjectFingerMove(1, {130, 90});
  Frame();
  EXPECT_EQ(Events(), "Handle.drag");
  Frame();
  EXPECT_EQ(Events(), "");  // a still finger does not drag
  Input::InjectFingerUp(1, {130, 90});
  Frame();
  EXPECT_EQ(Events(), "Handle.end");

  // With 50 set, 30 pixels do not start a drag but exactly 50 do, so reaching the threshold is
  // enough.
  events.SetPixelDragThreshold(50);
  Input::InjectFingerDown(1, {100, 100});
  Frame();
  Input::InjectFingerMove(1, {130, 100});
  Frame();
  EXPECT_EQ(Events(), "Handle.init");
  Input::InjectFingerMove(1, {150, 100});
  Frame();
  EXPECT_EQ(Events(), "Handle.begin Handle.drag");
}

TEST_F(EventSystemTest, AParentsDragTakesThePressFromItsButton) {
  GameObject* list = Make("List", {0, 0}, {1080, 1000});
  list->AddComponent<Dragger>();
  Make("Item", {0, 0}, {1080, 200}, true, list)->AddComponent<Button>();
  Input::InjectFingerDown(0, {500, 100});
  Frame();
  // Item handles no drags, so the potential drag goes up to List, while the press stays with Item.
  EXPECT_EQ(Events(), "Item.enter Item.down List.init");
  Input::InjectFingerMove(0, {500, 130});
  Frame();
  // Starting the drag takes the press away: Item gets its "up" between List's "begin" and first
  // "drag".
  EXPECT_EQ(Events(), "List.begin Item.up List.drag");
  Input::InjectFingerMove(0, {500, 100});  // back over the item: still no click
  Frame();
  EXPECT_EQ(Events(), "List.drag");
  Input::InjectFingerUp(0, {500, 100});
  Frame();
  // No second "up" and no click for Item, although the finger lifts over it.
  EXPECT_EQ(Events(), "List.end Item.exit");
}

TEST_F(EventSystemTest, SlidingFingerEntersAndExits) {
  Make("A", {0, 0}, {100, 100}, false)->AddComponent<Hover>();
  Make("B", {200, 0}, {300, 100}, false)->AddComponent<Hover>();
  GameObject* p = Make("P", {400, 0}, {800, 100}, false);
  p->AddComponent<Hover>();
  Make("C1", {400, 0}, {600, 100}, false, p)->AddComponent<Hover>();
  Make("C2", {600, 0}, {800, 100}, false, p)->AddComponent<Hover>();

  struct Step {
    glm::vec2 to;
    const char* events;
  };
  // Enter runs from the child up to its parent. At x = 150 the finger is between A, which ends at
  // 100, and B, which starts at 200.
  const std::vector<Step> steps = {
      {{250, 50}, "A.exit B.enter"},
      {{150, 50}, "B.exit"},
      {{500, 50}, "C1.enter P.enter"},
      {{700, 50}, "C1.exit C2.enter"},  // the shared parent stays entered
      {{710, 50}, ""},
  };
  Input::InjectFingerDown(3, {50, 50});
  Frame();
  EXPECT_EQ(Events(), "A.enter");
  for (const Step& s : steps) {
    Input::InjectFingerMove(3, s.to);
    Frame();
    EXPECT_EQ(Events(), s.events) << s.to.x;
  }
  Input::InjectFingerUp(3, {710, 50});
  Frame();
  // On lifting, exits follow the order of entering: P has been entered since x = 500, C2 only
  // since x = 700.
  EXPECT_EQ(Events(), "P.exit C2.exit");

  // The object moving away from a still finger exits it too.
  GameObject* a = e.Find("A");
  Input::InjectFingerDown(3, {50, 50});
  Frame();
  EXPECT_EQ(Events(), "A.enter");
  // No input is injected for this frame, so the exit depends on the raycast being repeated for a
  // finger that rests.
  MoveBox(a, {900, 900}, {1000, 1000});
  Frame();
  EXPECT_EQ(Events(), "A.exit");
}

TEST_F(EventSystemTest, FingersAreIndependent) {
  Make("L", {0, 0}, {200, 200})->AddComponent<Button>();
  Make("R", {400, 0}, {600, 200})->AddComponent<Button>();
  Dragger* d = Make("Field", {0, 1000}, {1080, 1920}, false)->AddComponent<Dragger>();
  Input::InjectFingerDown(0, {100, 100});
  Input::InjectFingerDown(1, {500, 100});
  Frame();
  EXPECT_EQ(Events(), "L.enter L.down R.enter R.down");
  Input::InjectFingerUp(1, {500, 100});
  Input::InjectFingerDown(2, {500, 1500});
  Frame();
  EXPECT_EQ(Events(), "R.up R.click R.exit Field.init");
  // Finger 2 is injected first, yet finger 0's events are expected first: the order follows the
  // touches, not the calls.
  Input::InjectFingerMove(2, {500, 1600});
  Input::InjectFingerMove(0, {500, 100});
  Frame();
  EXPECT_EQ(Events(), "L.exit R.enter Field.begin Field.drag");
  EXPECT_EQ(d->lastDelta, glm::vec2(0, 100));
  Input::InjectFingerUp(0, {500, 100});
  Frame();
  EXPECT_EQ(Events(), "L.up R.exit");  // pressed on L, lifted on R: no click
  // Lifting finger 0 must leave finger 2's drag alone. The ASSERT guards the dereference on the
  // next line.
  ASSERT_NE(events.GetPointerEventData(2), nullptr);
  EXPECT_TRUE(events.GetPointerEventData(2)->dragging);
}

TEST_F(EventSystemTest, DestroyedTargetsAreHarmless) {
  GameObject* piece = Make("Piece", {0, 0}, {500, 500}, false);
  piece->AddComponent<Dragger>();
  Input::InjectFingerDown(0, {100, 100});
  Frame();
  Input::InjectFingerMove(0, {150, 100});
  Frame();
  EXPECT_EQ(Events(), "Piece.init Piece.begin Piece.drag");
  // Destroyed in the middle of a drag: the later move and lift must reach no handler, not even
  // with an "end".
  engine::Destroy(piece);
  Frame();
  Input::InjectFingerMove(0, {200, 100});
  Frame();
  Input::InjectFingerUp(0, {200, 100});
  Frame();
  EXPECT_EQ(Events(), "");

  // A bubble that pops itself when clicked.
  Make("Bubble", {0, 0}, {500, 500})->AddComponent<Button>()->destroyOnClick = true;
  Input::InjectFingerDown(0, {100, 100});
  Frame();
  Input::InjectFingerUp(0, {100, 100});
  Frame();
  // The second tap lands where the bubble was. Its box is still listed but its object is gone, so
  // this tap adds nothing to the trace.
  Input::InjectFingerDown(0, {100, 100});
  Frame();
  Input::InjectFingerUp(0, {100, 100});
  Frame();
  EXPECT_EQ(Events(), "Bubble.enter Bubble.down Bubble.up Bubble.click");
  EXPECT_EQ(e.Find("Bubble"), nullptr);
}

TEST_F(EventSystemTest, OnlyActiveAndEnabledComponentsHear) {
  GameObject* panel = Make("Panel", {0, 0}, {500, 500});
  panel->AddComponent<Button>();
  // Icon lies on top and is hit first, but its button is disabled, so the events go on to Panel.
  Make("Icon", {0, 0}, {100, 100}, true, panel)->AddComponent<Button>()->SetEnabled(false);
  auto tap = [&] {
    Input::InjectFingerDown(0, {50, 50});
    Frame();
    Input::InjectFingerUp(0, {50, 50});
    Frame();
    return Events();
  };
  EXPECT_EQ(tap(), "Panel.enter Panel.down Panel.up Panel.click Panel.exit");
  // The fake caster still reports the inactive objects, so the silence has to come from the event
  // system.
  panel->SetActive(false);
  EXPECT_EQ(tap(), "");
}

TEST_F(EventSystemTest, PointerOverTheInterfacePerFinger) {
  Make("Hud", {0, 0}, {500, 500});
  Make("Ball", {0, 0}, {1080, 1920}, false);
  Input::InjectFingerDown(0, {100, 100});
  Input::InjectFingerDown(1, {800, 800});
  Frame();
  // Without an argument the answer is true through finger 0 on Hud. Finger 1 is over Ball alone,
  // and a world object does not count as interface.
  EXPECT_TRUE(events.IsPointerOverGameObject());
  EXPECT_FALSE(events.IsPointerOverGameObject(1));
  EXPECT_EQ(events.GetPointerEventData(1)->pointerCurrentRaycast.module, "Physics2D");
  std::vector<engine::RaycastResult> all;
  events.RaycastAll(*events.GetPointerEventData(0), all);
  // Both boxes contain (100, 100), and the interface hit comes before the world hit.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].gameObject.get(), e.Find("Ball"));

  Input::InjectFingerUp(0, {100, 100});
  Frame();
  EXPECT_TRUE(events.IsPointerOverGameObject(0));  // still answers the frame it lifts
  Frame();
  EXPECT_FALSE(events.IsPointerOverGameObject(0));
  // Finger 7 has never touched the screen; asking about it gives false.
  EXPECT_FALSE(events.IsPointerOverGameObject(7));
}

TEST_F(EventSystemTest, PressingOutsideTheSelectionClearsIt) {
  GameObject* field = Make("Field", {0, 0}, {500, 100});
  Make("Caret", {10, 10}, {20, 90}, true, field);
  events.SetSelectedGameObject(field);
  auto tap = [&](glm::vec2 p) {
    Input::InjectFingerDown(0, p);
    Frame();
    Input::InjectFingerUp(0, p);
    Frame();
  };
  // Hits Caret, a child of the selected field, so the selection stays. The tap at (700, 700) hits
  // nothing and clears it.
  tap({15, 50});
  EXPECT_EQ(events.currentSelectedGameObject(), field);
  tap({700, 700});
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
}

}  // namespace
