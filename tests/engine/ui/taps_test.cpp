// The interface driven by injected touches through the input module's event system.

#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

// Where Recorder components write. They are created by the engine and have no link to the fixture,
// so the fixture lends its trace through this pointer.
std::vector<std::string>* g_trace = nullptr;

// Implements the drag interfaces along with press and click, so the whole gesture lands on one
// object and its order can be read from one list.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IInitializePotentialDragHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
  void Note(const char* what) {
    if (g_trace) g_trace->push_back(what);
  }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Note("init"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
};

struct WorldClicks : Component, IPointerClickHandler {
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class UiTapsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_trace = &trace;
  }
  // trace is destroyed before the engine in the base class, so the pointer is cleared first; Note
  // then ignores whatever a Recorder still receives.
  void TearDown() override { g_trace = nullptr; }
  // Each injection gets its own frame, because the injected touch is handled during the tick.
  // CenterOf has to be read just before the call when the target is moving.
  void Tap(int finger, glm::vec2 p) {
    Input::InjectFingerDown(finger, p);
    Frame();
    Input::InjectFingerUp(finger, p);
    Frame();
  }
  EventSystem& events = e.GetModule<EventSystem>();
  std::vector<std::string> trace;
};

TEST_F(UiTapsTest, InjectedTapsDriveAButtonAndASlider) {
  // A sprite with a collider lies under the button.
  GameObject* sprite = e.CreateObject("Sprite");
  auto* world = sprite->AddComponent<WorldClicks>();
  // This raycaster reports the sprite for any point, the button's included. A press on the button
  // therefore has two candidates, and world->clicks staying 0 shows that the interface wins.
  e.GetModule<Raycasters>().Add(200, [sprite](glm::vec2, std::vector<RaycastResult>& out) {
    RaycastResult r;
    r.gameObject = sprite;
    r.module = "Physics2D";
    out.push_back(r);
  });
  Button* button = CreateButton(*canvas, "Button", "Play", Place::Center({480, 160}, {0, 400}));
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Slider* slider = CreateSlider(*canvas, "Slider", Place::Center({880, 80}, {0, -200}));
  std::vector<float> released;
  slider->onPointerUp.AddListener([&](float v) { released.push_back(v); });
  Frame();

  glm::vec2 b = CenterOf(button->gameObject());
  Input::InjectFingerDown(0, b);
  Frame();
  EXPECT_TRUE(events.IsPointerOverGameObject(0));
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  Input::InjectFingerUp(0, b);
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(world->clicks, 0);
  Tap(0, {60, 1800});  // beside the interface: the sprite's
  EXPECT_EQ(world->clicks, 1);
  EXPECT_EQ(clicks, 1);

  // The value runs over the handle's parent rect and not over the whole slider, so the fractions
  // below are taken from that rect.
  Rect area = slider->handleRect->parentRect()->ScreenRect();
  float y = area.center().y;
  Input::InjectFingerDown(1, {area.x + 0.25f * area.width, y});
  Frame();
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  Input::InjectFingerMove(1, {area.x + 0.5f * area.width, y + 30});
  Frame();
  EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
  Input::InjectFingerMove(1, {area.x + 0.8f * area.width, y + 60});  // off the slider: still held
  Frame();
  EXPECT_NEAR(slider->value(), 0.8f, 1e-4f);
  // onPointerUp reports once, at the lift, however often the value changed during the drag.
  EXPECT_TRUE(released.empty());
  Input::InjectFingerUp(1, {area.x + 0.8f * area.width, y + 60});
  Frame();
  ASSERT_EQ(released.size(), 1u);
  EXPECT_NEAR(released[0], 0.8f, 1e-4f);
  // The slider was worked with finger 1, and none of it reached the button.
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTapsTest, DragEventsArriveInOrder) {
  Image* pad = CreateImage(*canvas, "Pad", Palette::Accent(), Place::Center({600, 600}));
  pad->gameObject().AddComponent<Recorder>();
  Frame();
  Input::InjectFingerDown(0, {540, 960});
  Frame();
  // Each step is 40 px, so the first one already starts the drag and also delivers a drag: three
  // moves give one begin and three drags.
  for (int i = 1; i <= 3; ++i) {
    Input::InjectFingerMove(0, {540 + 40.0f * i, 960});
    Frame();
  }
  // 660 is where the third move ended, so the lift adds no further drag.
  Input::InjectFingerUp(0, {660, 960});
  Frame();
  // Pressed and dragged the same object: the lift still clicks it, before the drag ends.
  EXPECT_EQ(trace, (std::vector<std::string>{"down", "init", "begin", "drag", "drag", "drag", "up", "click", "end"}));
}

TEST_F(UiTapsTest, DraggingAListScrollsItInsteadOfClickingItsButton) {
  ScrollRect* list = CreateScrollView(*canvas, "List", Place::Center({600, 800}));
  list->content->SetSizeDelta({0, 2000});
  // The button takes the click and the scroll view around it takes the drag, so one press has two
  // possible receivers.
  Button* row = CreateButton(list->content->gameObject(), "Row", "Row", Place::Top(200, 300));
  int clicks = 0;
  row->onClick.AddListener([&] { ++clicks; });
  Frame();
  glm::vec2 p = CenterOf(row->gameObject());
  Input::InjectFingerDown(0, p);
  Frame();
  // The finger travels 200 px, but the content counts from where the drag began, after the first
  // 40 px. That leaves at least 160, hence the bound of 150 below.
  for (int i = 1; i <= 5; ++i) {
    Input::InjectFingerMove(0, p + glm::vec2(0, 40.0f * i));
    Frame();
  }
  Input::InjectFingerUp(0, p + glm::vec2(0, 200));
  Frame();
  // Starting the drag cancelled the click, even though the finger may still be over the button
  // when it lifts.
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(list->content->anchoredPosition().y, 150);
  EXPECT_GT(list->velocity().y, 0.0f);
  // A tap on the gliding list stops it and is a click.
  Tap(0, CenterOf(row->gameObject()));
  // The press itself halts the glide. With no movement before the lift no new drag begins, so the
  // click goes through.
  EXPECT_EQ(list->velocity(), glm::vec2(0.0f));
  EXPECT_EQ(clicks, 1);
}

// The mouse wheel scrolls the scroll view under the pointer (through a button inside it), on its
// own axis, and nothing elsewhere.
TEST_F(UiTapsTest, TheWheelScrollsTheViewUnderThePointer) {
  ScrollRect* list = CreateScrollView(*canvas, "List", Place::Center({600, 800}));
  list->content->SetSizeDelta({0, 3000});
  GameObject* inside = &CreateButton(list->content->gameObject(), "Row", "Row", Place::Top(120, 100))->gameObject();
  ScrollRect* strip = CreateScrollView(*canvas, "Strip", Place::Top(200, 20), false, true);
  strip->content->SetSizeDelta({3000, 0});
  Frame();
  // Screen points taken once, before any scrolling: they stay put while the list moves under them
  // from case to case.
  const glm::vec2 row = CenterOf(*inside);
  const glm::vec2 stripAt = CenterOf(strip->gameObject());
  // Moves are differences against the position before the case, not absolute positions, since the
  // scrolling adds up: the list stands at 120, then 480, then 240. A notch is worth 120 units.
  // Turning down raises the list's y, and on the strip the same turn lowers x.
  struct Case {
    const char* what;
    glm::vec2 at;
    glm::vec2 notches;
    glm::vec2 listMoves;
    glm::vec2 stripMoves;
  };
  const Case cases[] = {
      {"towards the player: the list moves up, showing what is below", row, {0, -1}, {0, 120}, {0, 0}},
      {"three notches at once", row, {0, -3}, {0, 360}, {0, 0}},
      {"away from the player: back up", row, {0, 2}, {0, -240}, {0, 0}},
      {"a wheel over a strip that slides sideways slides it", stripAt, {0, -1}, {0, 0}, {-120, 0}},
      {"outside every view nothing moves", {540, 60}, {0, -1}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without limits neither clamping nor springing back can alter the distance, so it is exactly
    // 120 per notch.
    list->movementType = ScrollRect::MovementType::Unrestricted;
    strip->movementType = ScrollRect::MovementType::Unrestricted;
    const glm::vec2 listBefore = list->content->anchoredPosition();
    const glm::vec2 stripBefore = strip->content->anchoredPosition();
    Input::InjectScroll(c.at, c.notches);
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), c.notches);
    const glm::vec2 listMoved = list->content->anchoredPosition() - listBefore;
    const glm::vec2 stripMoved = strip->content->anchoredPosition() - stripBefore;
    EXPECT_NEAR(listMoved.x, c.listMoves.x, 0.01f);
    EXPECT_NEAR(listMoved.y, c.listMoves.y, 0.01f);
    EXPECT_NEAR(stripMoved.x, c.stripMoves.x, 0.01f);
    EXPECT_NEAR(stripMoved.y, c.stripMoves.y, 0.01f);
    // Nothing is injected before this second frame, so the delta must drop back to zero by itself.
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0.0f));  // a turn counts in its frame only
  }
}

}  // namespace
}  // namespace uitest
