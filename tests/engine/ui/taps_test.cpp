// The interface driven by injected touches through the input module's event system.

#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

std::vector<std::string>* g_trace = nullptr;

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
  void TearDown() override { g_trace = nullptr; }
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
  EXPECT_TRUE(released.empty());
  Input::InjectFingerUp(1, {area.x + 0.8f * area.width, y + 60});
  Frame();
  ASSERT_EQ(released.size(), 1u);
  EXPECT_NEAR(released[0], 0.8f, 1e-4f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTapsTest, DragEventsArriveInOrder) {
  Image* pad = CreateImage(*canvas, "Pad", Palette::Accent(), Place::Center({600, 600}));
  pad->gameObject().AddComponent<Recorder>();
  Frame();
  Input::InjectFingerDown(0, {540, 960});
  Frame();
  for (int i = 1; i <= 3; ++i) {
    Input::InjectFingerMove(0, {540 + 40.0f * i, 960});
    Frame();
  }
  Input::InjectFingerUp(0, {660, 960});
  Frame();
  // Pressed and dragged the same object: the lift still clicks it, before the drag ends.
  EXPECT_EQ(trace, (std::vector<std::string>{"down", "init", "begin", "drag", "drag", "drag", "up", "click", "end"}));
}

TEST_F(UiTapsTest, DraggingAListScrollsItInsteadOfClickingItsButton) {
  ScrollRect* list = CreateScrollView(*canvas, "List", Place::Center({600, 800}));
  list->content->SetSizeDelta({0, 2000});
  Button* row = CreateButton(list->content->gameObject(), "Row", "Row", Place::Top(200, 300));
  int clicks = 0;
  row->onClick.AddListener([&] { ++clicks; });
  Frame();
  glm::vec2 p = CenterOf(row->gameObject());
  Input::InjectFingerDown(0, p);
  Frame();
  for (int i = 1; i <= 5; ++i) {
    Input::InjectFingerMove(0, p + glm::vec2(0, 40.0f * i));
    Frame();
  }
  Input::InjectFingerUp(0, p + glm::vec2(0, 200));
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(list->content->anchoredPosition().y, 150);
  EXPECT_GT(list->velocity().y, 0.0f);
  // A tap on the gliding list stops it and is a click.
  Tap(0, CenterOf(row->gameObject()));
  EXPECT_EQ(list->velocity(), glm::vec2(0.0f));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
