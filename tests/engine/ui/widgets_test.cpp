/*
 * Checks the event type and the standard widgets: button, toggle, slider, dropdown and input
 * field. A fake finger or direct text input drives each widget, and listeners write values into
 * local lists, so the tests can check the number and order of reports as well as the final state.
 * Handlers run at once inside the finger's calls. Frames are needed only for layout and for fades,
 * so a test ticks before it measures positions or colours.
 */
#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

TEST(UiEventTest, ListenersChangingDuringInvoke) {
  Event<int> ev;
  std::vector<std::string> calls;
  // Captured by reference: the first listener is written before the second one has an id and reads
  // it only when it runs.
  int second = 0;
  int first = ev.AddListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    ev.RemoveListener(second);  // removed before its turn: not called
    // A listener added during Invoke waits for the next one, so "late 1" never appears.
    ev.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = ev.AddListener([&](int v) { calls.push_back("second " + std::to_string(v)); });
  ev.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  EXPECT_TRUE(ev.RemoveListener(first));
  EXPECT_FALSE(ev.RemoveListener(first));
  calls.clear();
  ev.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"late 2"}));
  // A listener that removes itself (and everything) while running.
  ev.RemoveAllListeners();
  int self = 0;
  self = ev.AddListener([&](int) {
    ev.RemoveListener(self);
    ev.RemoveAllListeners();
    // Runs after the listener has removed itself and still uses its captures, so Invoke must keep
    // a running callable alive.
    calls.push_back("self");
  });
  ev.AddListener([&](int) { calls.push_back("never"); });
  calls.clear();
  ev.Invoke(3);
  ev.Invoke(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
  EXPECT_EQ(ev.listenerCount(), 0);
}

using UiWidgetTest = UiTest;

// A button can be switched off by its own flag or by a CanvasGroup above it. The taps under each
// leave the count at 1.
TEST_F(UiWidgetTest, ButtonClicksUntilMadeNonInteractable) {
  Button* b = CreateButton(*canvas, "Button", "Play", Place::Center({400, 200}));
  int clicks = 0;
  int id = b->onClick.AddListener([&] { ++clicks; });
  FakePointer finger(ui);
  finger.Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(IsInteractable(b->gameObject()));

  b->SetInteractable(false);
  finger.Tap({540, 960});
  EXPECT_FALSE(IsInteractable(b->gameObject()));
  b->SetInteractable(true);
  CanvasGroup* group = canvas->AddComponent<CanvasGroup>();
  group->interactable = false;
  finger.Tap({540, 960});
  EXPECT_FALSE(IsInteractable(b->gameObject()));
  group->interactable = true;
  EXPECT_EQ(clicks, 1);

  // Lifting outside the button is no click; a removed listener hears nothing.
  finger.Down({540, 960});
  // The lift is far outside, where no click receiver matches the one found at the press.
  finger.Up({100, 100});
  EXPECT_EQ(clicks, 1);
  b->onClick.RemoveListener(id);
  finger.Tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiWidgetTest, ButtonTintFadesByStateOnUnscaledTime) {
  Button* b = CreateButton(*canvas, "Button", "Play", Place::Center({400, 200}));
  // 0.1 s is six frames of 1/60 s: three frames reach the middle, and seven are enough for a whole
  // fade.
  b->colors.fadeDuration = 0.1f;
  Graphic* g = b->targetGraphic.get();
  Frame();
  EXPECT_EQ(g->canvasTint(), Color::White());
  e.time().timeScale = 0.0f;  // a paused game still shows its buttons react
  FakePointer finger(ui);
  finger.Down({540, 960});
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
  Frame(3);  // half way
  EXPECT_TRUE(ApproximatelyEqual(g->canvasTint(), Color::Lerp(Color::White(), b->colors.pressedColor, 0.5f), 0.01f));
  Frame(4);
  EXPECT_TRUE(ApproximatelyEqual(g->canvasTint(), b->colors.pressedColor));
  finger.Up({540, 960});
  Frame(7);
  EXPECT_TRUE(ApproximatelyEqual(g->canvasTint(), b->colors.normalColor));
  b->SetInteractable(false);
  Frame(7);
  EXPECT_TRUE(ApproximatelyEqual(g->canvasTint(), b->colors.disabledColor));
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);
}

TEST_F(UiWidgetTest, ToggleGroupKeepsOneOn) {
  RectTransform* holder = CreateRect(*canvas, "Holder", Place::Center({600, 600}));
  ToggleGroup* group = holder->gameObject().AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    // Only the first toggle starts on. Its listener is added after creation, so the starting state
    // is not in changes.
    t.push_back(CreateToggle(holder->gameObject(), std::string(1, static_cast<char>('A' + i)), "Option",
                             Place::At({0.5f, 1.0f}, {500, 100}, {0, -50.0f - 150.0f * i}), i == 0, group));
    // i is captured by value, since the loop variable is gone by the time the listener runs.
    t.back()->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
  }
  Frame();
  FakePointer finger(ui);
  finger.Tap(CenterOf(t[2]->gameObject()));
  EXPECT_FALSE(t[0]->isOn());
  EXPECT_TRUE(t[2]->isOn());
  // The toggle that was on reports off before the new one reports on.
  EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
  // The one on cannot be switched off...
  finger.Tap(CenterOf(t[2]->gameObject()));
  EXPECT_TRUE(t[2]->isOn());
  EXPECT_EQ(changes.size(), 2u);
  // ... unless the group allows it.
  group->allowSwitchOff = true;
  finger.Tap(CenterOf(t[2]->gameObject()));
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(changes.back(), "2-");

  // The check mark shows only while on.
  Frame(10);
  EXPECT_NEAR(t[2]->graphic->canvasTint().a, 0.0f, 1e-4f);
  t[1]->SetIsOn(true);
  Frame(10);
  EXPECT_NEAR(t[1]->graphic->canvasTint().a, 1.0f, 1e-4f);

  // A toggle on its own just flips.
  Toggle* alone = CreateToggle(*canvas, "Alone", "Sound", Place::At({0.5f, 0.0f}, {500, 100}, {0, 100}));
  finger.Tap(CenterOf(alone->gameObject()));
  EXPECT_TRUE(alone->isOn());
  finger.Tap(CenterOf(alone->gameObject()));
  EXPECT_FALSE(alone->isOn());
}

TEST_F(UiWidgetTest, SliderFollowsPressAndDragAndReportsRelease) {
  Slider* s = CreateSlider(*canvas, "Slider", Place::Center({880, 80}), 0.0f, 10.0f, 2.0f);
  std::vector<float> changes, releases;
  s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  s->onPointerUp.AddListener([&](float v) { releases.push_back(v); });
  Frame();
  // The value runs over the handle's slide area: the slider minus half a handle at each end.
  Rect area = s->handleRect->parentRect()->ScreenRect();
  EXPECT_NEAR(area.width, 880 - 80, 0.01f);
  glm::vec2 handleAt = s->handleRect->ScreenRect().center();
  // The value 2 in a range of 0 to 10 puts the handle at 0.2 of the area.
  EXPECT_NEAR(handleAt.x, area.x + 0.2f * area.width, 0.01f);
  EXPECT_NEAR(s->fillRect->ScreenRect().xMax(), handleAt.x, 0.01f);

  FakePointer finger(ui);
  finger.Down({area.x + 0.75f * area.width, 960});
  EXPECT_NEAR(s->value(), 7.5f, 1e-4f);
  finger.Move({area.x + 0.9f * area.width, 960});
  finger.Move({area.xMax() + 300, 970});  // past the end: clamped
  EXPECT_FLOAT_EQ(s->value(), 10.0f);
  // The lift is at a new place, so FakePointer sends one more drag, to the start of the area. That
  // makes the fourth change after 7.5, 9 and 10, and the value reported on release is 0.
  finger.Up({area.x, 960});
  EXPECT_NEAR(s->value(), 0.0f, 1e-4f);
  ASSERT_EQ(releases.size(), 1u);
  EXPECT_NEAR(releases[0], 0.0f, 1e-4f);
  EXPECT_EQ(changes.size(), 4u);

  // Whole numbers round; grabbing the handle off-centre does not make it jump.
  s->SetWholeNumbers(true);
  s->SetValue(5.0f);
  // The grip is 15 px right of the handle's centre, and that offset is kept during the drag. The
  // move adds 3.4 to 5, and 8.4 rounds to 8. Had the handle jumped to the finger, the result would
  // be about 8.59 and round to 9.
  glm::vec2 grip = s->handleRect->ScreenRect().center() + glm::vec2(15, 0);
  finger.Down(grip);
  EXPECT_FLOAT_EQ(s->value(), 5.0f);
  finger.Move(grip + glm::vec2(0.34f * area.width, 0));
  EXPECT_FLOAT_EQ(s->value(), 8.0f);
  finger.Up(grip + glm::vec2(0.34f * area.width, 0));

  // Right to left: the start is on the right.
  s->SetWholeNumbers(false);
  s->direction = Slider::Direction::RightToLeft;
  // direction is a plain field, so the handle and fill are placed anew by hand.
  s->UpdateVisuals();
  // Clear of the handle, which stands at 0.2 of the area for the value 8, so this press sets the
  // value: 1 - 0.3 of the range is 7.
  finger.Tap({area.x + 0.3f * area.width, 960});
  EXPECT_NEAR(s->value(), 7.0f, 1e-4f);
}

TEST_F(UiWidgetTest, DropdownOpensAListAndPicksAnOption) {
  Dropdown* d = CreateDropdown(*canvas, "Dropdown", {"Easy", "Normal", "Hard"}, Place::Center({600, 120}));
  // Set before the list opens, as the item for this option is expected to carry an image.
  d->options[2].image = CircleSprite();
  std::vector<int> picked;
  d->onValueChanged.AddListener([&](int v) { picked.push_back(v); });
  Frame();
  EXPECT_EQ(TextOf(d->transform().Find("Label")->gameObject()), "Easy");
  FakePointer finger(ui);
  finger.Tap(CenterOf(d->gameObject()));
  ASSERT_TRUE(d->isExpanded());
  // A frame passes before the items' positions are read.
  Frame();
  // The list opens below and sits over everything.
  Transform* item = d->list()->transform().Find("Viewport/Content/Item 2");
  ASSERT_NE(item, nullptr);
  EXPECT_LT(CenterOf(item->gameObject()).y, CenterOf(d->gameObject()).y);
  EXPECT_NE(item->Find("Item Image"), nullptr);
  finger.Tap(CenterOf(item->gameObject()));
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(picked, (std::vector<int>{2}));
  EXPECT_FALSE(d->isExpanded());
  EXPECT_EQ(d->captionText->text, "Hard");
  Frame();
  // A tap beside an open list closes it and changes nothing.
  finger.Tap(CenterOf(d->gameObject()));
  ASSERT_TRUE(d->isExpanded());
  // Far from both the dropdown and its list, so the tap closes the list without picking: the value
  // stays 2.
  finger.Tap({50, 1850});
  EXPECT_FALSE(d->isExpanded());
  EXPECT_EQ(d->value(), 2);
}

TEST_F(UiWidgetTest, InputFieldTakesTypingWhileFocused) {
  InputField* name = CreateInputField(*canvas, "Name", "Your name", Place::Center({600, 120}, {0, 300}));
  InputField* age = CreateInputField(*canvas, "Age", "Age", Place::Center({600, 120}, {0, -300}));
  age->contentType = InputField::ContentType::IntegerNumber;
  age->characterLimit = 3;
  std::vector<std::string> log;
  name->onValueChanged.AddListener([&](const std::string& t) { log.push_back("change " + t); });
  name->onSubmit.AddListener([&](const std::string& t) { log.push_back("submit " + t); });
  name->onEndEdit.AddListener([&](const std::string& t) { log.push_back("end " + t); });
  Frame();
  EXPECT_TRUE(name->placeholder->enabled());

  ui.ProcessText("ignored");  // nothing has the focus
  FakePointer finger(ui);
  finger.Tap(CenterOf(name->gameObject()));
  ASSERT_TRUE(name->isFocused());
  // The backspace removes ë as one character, though it takes two bytes in UTF-8. The line break
  // submits and drops the focus, so "rest" is lost.
  ui.ProcessText("Zoë\bé\nrest");
  EXPECT_EQ(name->text(), "Zoé");
  EXPECT_EQ(name->textComponent->text, "Zoé");
  EXPECT_FALSE(name->placeholder->enabled());
  EXPECT_FALSE(name->isFocused());
  // Typed characters in a row make a single change report, the backspace makes its own, and submit
  // comes before end.
  EXPECT_EQ(log, (std::vector<std::string>{"change Zoë", "change Zo", "change Zoé", "submit Zoé", "end Zoé"}));

  // Focus moves; integer fields keep digits and a leading minus, up to the limit.
  finger.Tap(CenterOf(name->gameObject()));
  finger.Tap(CenterOf(age->gameObject()));
  EXPECT_FALSE(name->isFocused());
  EXPECT_EQ(log.back(), "end Zoé");
  // The a is dropped, and so is the second minus, as it does not lead. The first minus counts
  // towards the limit of 3, so "-12" is full and the 3 and 4 are refused.
  ui.ProcessText("-1a2-34");
  EXPECT_EQ(age->text(), "-12");
}

}  // namespace
}  // namespace uitest
