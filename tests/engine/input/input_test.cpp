/*
 * Checks how raw SDL events and injected input become the per-frame state that Input reports:
 * touches with phases, mouse buttons, keys, typed text, axes and device tilt. Events are handed
 * over between frames, and a tick turns them into state, so a check describes the most recent
 * frame. SDL events go through HandleEvent and the coordinate mappings, while injected fingers are
 * already in screen pixels with y up. The helpers build single SDL events with just the fields
 * these tests need.
 */
#include <SDL.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace {

using engine::Engine;
using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

class InputTest : public ::testing::Test {
 protected:
  // One tick at 60 frames a second, so Frames(60) is one second.
  void Frame() { e.Tick(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The phase of a finger after this frame, or "-" when it has no touch.
  static std::string PhaseOf(int fingerId) {
    for (const engine::Touch& t : Input::touches()) {
      if (t.fingerId == fingerId) return std::string(engine::TouchPhaseName(t.phase));
    }
    // A finger without a touch reads "-", which lets a case spell out the frame in which the touch
    // is gone.
    return "-";
  }
  // Null when the finger has no touch this frame, so dereference the result only where a touch is
  // expected.
  static const engine::Touch* TouchOf(int fingerId) {
    for (const engine::Touch& t : Input::touches()) {
      if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
  }

  Engine e;
  // Taken from e, so it has to be declared after it.
  Input& input = e.GetModule<Input>();
};

// Positions are in window pixels with y down. Passing SDL_TOUCH_MOUSEID as which marks the event
// as SDL's mouse copy of a finger.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event ev{};
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  ev.button.button = button;
  ev.button.which = which;
  ev.button.x = x;
  ev.button.y = y;
  return ev;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event ev{};
  ev.type = SDL_MOUSEMOTION;
  ev.motion.which = which;
  ev.motion.x = x;
  ev.motion.y = y;
  return ev;
}

// Positions are fractions from 0 to 1, as SDL reports fingers. The default touch id just has to
// differ from SDL_MOUSE_TOUCHID, which marks finger copies of the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event ev{};
  ev.type = type;
  ev.tfinger.touchId = touch;
  ev.tfinger.fingerId = finger;
  ev.tfinger.x = x;
  ev.tfinger.y = y;
  return ev;
}

// Repeat marks the key events that a system sends while a key is held down.
SDL_Event Key(bool down, SDL_Keycode sym, bool repeat = false) {
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.keysym.sym = sym;
  ev.key.repeat = repeat ? 1 : 0;
  return ev;
}

// ---------------------------------------------------------------- touches

TEST_F(InputTest, TouchPhasesFrameByFrame) {
  using Act = std::function<void()>;
  // Two places 30 pixels apart, so moving from a to b is a real move while moving to a again is
  // none.
  const glm::vec2 a{100, 100}, b{130, 100};
  Act none = [] {};
  Act down = [&] { Input::InjectFingerDown(1, a); };
  Act move = [&] { Input::InjectFingerMove(1, b); };
  Act up = [&] { Input::InjectFingerUp(1, b); };
  Act cancel = [] { Input::InjectFingerCancel(1); };
  struct Case {
    const char* what;
    std::vector<Act> frames;  // what happens before each frame
    std::string phases;       // the finger's phase after each frame
  };
  // A finger shows one begin or end per frame, and what comes too early waits. Down and up
  // together read "Began" and then "Ended"; up and down together read "Ended" and then "Began" a
  // frame later.
  const std::vector<Case> cases = {
      {"held, moved, lifted", {down, none, move, none, up, none},
       "Began Stationary Moved Stationary Ended -"},
      {"down and up in one frame still begins",
       {[&] { down(); up(); }, none, none}, "Began Ended -"},
      {"a move in the frame it began stays began", {[&] { down(); move(); }, none}, "Began Stationary"},
      {"cancelled", {down, cancel, none}, "Began Canceled -"},
      {"lifted and pressed again in one frame", {down, [&] { up(); down(); }, none, none},
       "Began Ended Began Stationary"},
      {"moving to where it is is not a move", {down, [&] { Input::InjectFingerMove(1, a); }}, "Began Stationary"},
      {"up without down is ignored", {up, none}, "- -"},
  };
  for (const Case& c : cases) {
    Engine fresh;  // each case from a clean input state
    // Asks for the module before the first action, so it exists when the static Inject functions
    // are called.
    fresh.GetModule<Input>();
    std::string got;
    // Each action runs before its own tick, so the number of phases equals the number of actions.
    for (const Act& act : c.frames) {
      act();
      fresh.Tick(1.0f / 60.0f);
      got += (got.empty() ? "" : " ") + PhaseOf(1);
    }
    EXPECT_EQ(got, c.phases) << c.what;
  }
}

TEST_F(InputTest, DeltasAndPositionsOfAMovingTouch) {
  Input::InjectFingerDown(2, {10, 10});
  Frame();
  EXPECT_EQ(TouchOf(2)->deltaPosition, glm::vec2(0, 0));
  Input::InjectFingerMove(2, {20, 15});
  Input::InjectFingerMove(2, {30, 40});  // two moves in one frame add up
  Frame();
  EXPECT_EQ(TouchOf(2)->position, glm::vec2(30, 40));
  // From (10, 10) to (30, 40) over both moves: the delta spans the whole frame, not just the last
  // step of (10, 25).
  EXPECT_EQ(TouchOf(2)->deltaPosition, glm::vec2(20, 30));
  EXPECT_NEAR(TouchOf(2)->deltaTime, 1.0f / 60.0f, 1e-5f);
  Frame();
  EXPECT_EQ(TouchOf(2)->deltaPosition, glm::vec2(0, 0));
  Input::InjectFingerUp(2, {35, 40});
  Frame();
  // The lift brings its own position, and the way there still counts: 35 - 30 = 5.
  EXPECT_EQ(TouchOf(2)->deltaPosition, glm::vec2(5, 0));
}

TEST_F(InputTest, QuickTapsAtOnePlaceCountUp) {
  auto tap = [&](glm::vec2 p) {
    Input::InjectFingerDown(1, p);
    Frame();
    // Read in the frame the finger goes down, so the count is already known when the tap begins.
    int count = TouchOf(1)->tapCount;
    Input::InjectFingerUp(1, p);
    Frame();
    return count;
  };
  EXPECT_EQ(tap({100, 100}), 1);
  // 5 pixels beside the first tap and two frames after it, which is near and soon enough to count
  // as the second.
  EXPECT_EQ(tap({105, 100}), 2);
  EXPECT_EQ(tap({600, 100}), 1);  // elsewhere
  // One second passes at the same place, so time alone is what starts the count again.
  Frames(60);
  EXPECT_EQ(tap({600, 100}), 1);  // too late
}

TEST_F(InputTest, SeveralFingersAndMultiTouchSwitch) {
  Input::InjectFingerDown(1, {100, 100});
  Input::InjectFingerDown(2, {200, 100});
  Frame();
  EXPECT_EQ(Input::touchCount(), 2);
  // The argument is an index into the touches, not a finger id: index 1 holds finger 2.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);

  Input::InjectFingerUp(1, {100, 100});
  Input::InjectFingerUp(2, {200, 100});
  // The first frame shows both touches as ended, the second removes them, so the switch is tested
  // with no finger down.
  Frames(2);
  Input::SetMultiTouchEnabled(false);
  Input::InjectFingerDown(1, {100, 100});
  Input::InjectFingerDown(2, {200, 100});
  Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  // Finger 2's press was dropped, so its move must not create a touch that never began.
  Input::InjectFingerMove(2, {250, 100});  // the ignored finger stays ignored
  Frame();
  EXPECT_EQ(PhaseOf(2), "-");
  EXPECT_EQ(PhaseOf(1), "Stationary");
}

TEST_F(InputTest, EventSourcesFeedTheSameFrame) {
  long frame = 0;
  int id = input.AddEventSource([&] {
    // The source runs inside the tick, and a finger it presses in the second tick already reads
    // "Began" after that tick.
    if (++frame == 2) Input::InjectFingerDown(4, {1, 2});
  });
  Frame();
  EXPECT_EQ(PhaseOf(4), "-");
  Frame();
  EXPECT_EQ(PhaseOf(4), "Began");
  input.RemoveEventSource(id);
  Frame();
  // The third tick no longer calls the removed source, so the counter stays at 2.
  EXPECT_EQ(frame, 2);
}

// ---------------------------------------------------------------- mouse and SDL fingers

TEST_F(InputTest, MouseIsFingerZero) {
  // Default mapping: logical 1080x1920 pixels, y down.
  input.HandleEvent(MouseMotion(50, 60));
  Frame();
  // y is flipped to point up: 1920 - 60 = 1860.
  EXPECT_EQ(Input::mousePosition(), glm::vec3(50, 1860, 0));
  EXPECT_EQ(Input::touchCount(), 0);  // hovering is no touch

  input.HandleEvent(MouseButton(true, 100, 200));
  Frame();
  EXPECT_EQ(PhaseOf(0), "Began");
  EXPECT_EQ(TouchOf(0)->position, glm::vec2(100, 1720));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  input.HandleEvent(MouseMotion(150, 200));
  Frame();
  EXPECT_EQ(PhaseOf(0), "Moved");
  EXPECT_EQ(TouchOf(0)->deltaPosition, glm::vec2(50, 0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  // The right button is number 1 here. Its event carries another position, yet finger 0 stays
  // "Stationary".
  input.HandleEvent(MouseButton(true, 10, 10, SDL_BUTTON_RIGHT));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(PhaseOf(0), "Stationary");  // other buttons are no touch

  input.HandleEvent(MouseButton(false, 150, 220));
  Frame();
  EXPECT_EQ(PhaseOf(0), "Ended");
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The buttons are tracked separately: releasing the left one leaves the right one held.
  EXPECT_TRUE(Input::GetMouseButton(1));
  Frame();
  EXPECT_EQ(PhaseOf(0), "-");
}

TEST_F(InputTest, SdlFingersGetSmallStableIdsFromOne) {
  // SDL's ids may be large and arbitrary; they are handed out as 1, 2 and so on in order of
  // arrival, so 1234 becomes 1 and 99 becomes 2.
  input.HandleEvent(Finger(SDL_FINGERDOWN, 1234, 0.5f, 0.25f));
  input.HandleEvent(Finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f));
  // SDL's mouse copies of fingers and finger copies of the mouse are ignored.
  EXPECT_FALSE(input.HandleEvent(MouseButton(true, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(input.HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f, SDL_MOUSE_TOUCHID)));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // 0.5 * 1080 = 540, and with y flipped (1 - 0.25) * 1920 = 1440.
  EXPECT_EQ(TouchOf(1)->position, glm::vec2(540, 1440));
  EXPECT_EQ(PhaseOf(2), "Began");
  EXPECT_TRUE(Input::GetMouseButton(0));  // the first finger is the primary touch

  input.HandleEvent(Finger(SDL_FINGERMOTION, 99, 0.2f, 0.1f));
  // Finger 1 ends in this frame while finger 2 keeps its id, so ids do not move up when a lower
  // one is freed.
  input.HandleEvent(Finger(SDL_FINGERUP, 1234, 0.5f, 0.25f));
  Frame();
  EXPECT_EQ(PhaseOf(2), "Moved");
  EXPECT_EQ(PhaseOf(1), "Ended");
  input.HandleEvent(Finger(SDL_FINGERDOWN, 555, 0.3f, 0.3f));  // takes the freed id 1
  Frame();
  EXPECT_EQ(PhaseOf(1), "Began");
  // 0.3 * 1080 = 324, compared with a tolerance because 0.3 has no exact float value.
  EXPECT_NEAR(TouchOf(1)->position.x, 324.0f, 1e-3f);
  EXPECT_EQ(PhaseOf(2), "Stationary");
  EXPECT_FALSE(input.HandleEvent(Finger(SDL_FINGERMOTION, 777, 0.3f, 0.3f)));  // never went down
}

TEST_F(InputTest, CoordinateMappingsAreUsed) {
  input.SetWindowToScreen([](float x, float y) { return glm::vec2(x * 2.0f, 1000.0f - y * 2.0f); });
  input.HandleEvent(MouseButton(true, 10, 20));
  Frame();
  // 10 * 2 = 20 and 1000 - 20 * 2 = 960.
  EXPECT_EQ(TouchOf(0)->position, glm::vec2(20, 960));
  // Without a window the window mapping gets fractions of the default 1080x1920.
  input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  Frame();
  // The fractions first become (540, 960) and then go through the window mapping: 540 * 2 = 1080
  // and 1000 - 960 * 2 = -920.
  EXPECT_EQ(TouchOf(1)->position, glm::vec2(1080, 1000 - 1920));
  // Once set, this mapping receives the bare fractions and the window mapping is no longer applied
  // to fingers: 0.5 * 10 = 5, 0.25 * 10 = 2.5.
  input.SetFingerToScreen([](float x, float y) { return glm::vec2(x * 10.0f, y * 10.0f); });
  input.HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.25f));
  Frame();
  EXPECT_EQ(TouchOf(2)->position, glm::vec2(5, 2.5f));
}

TEST_F(InputTest, MouseButtonZeroFollowsThePrimaryTouch) {
  Input::InjectFingerDown(3, {300, 400});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(300, 400, 0));
  Input::InjectFingerDown(4, {700, 800});  // a second finger is not the mouse
  Input::InjectFingerMove(3, {310, 400});
  Frame();
  EXPECT_EQ(Input::mousePosition(), glm::vec3(310, 400, 0));
  // Finger 4 is still down, but it does not take over as the mouse: button 0 goes up and stays up.
  Input::InjectFingerUp(3, {310, 400});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(PhaseOf(4), "Stationary");
}

// ---------------------------------------------------------------- keys

TEST_F(InputTest, KeysDownHeldUp) {
  input.HandleEvent(Key(true, SDLK_SPACE));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  input.HandleEvent(Key(true, SDLK_SPACE, true));  // auto-repeat is no new press
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  input.HandleEvent(Key(false, SDLK_SPACE));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
  // False tells the caller that the event was not used.
  EXPECT_FALSE(input.HandleEvent(Key(true, SDLK_F12)));  // a key the game does not use
}

TEST_F(InputTest, BackKeyIsEscapeForOneFrame) {
  // The Android back key has its own SDL code but must act just like Escape.
  for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    input.HandleEvent(Key(true, sym));
    Frame();
    EXPECT_TRUE(Input::backKeyDown()) << sym;
    Frame();
    EXPECT_FALSE(Input::backKeyDown()) << sym;
    // Released before the next key is tried, so that its press counts as a new one.
    input.HandleEvent(Key(false, sym));
    Frame();
  }
}

TEST_F(InputTest, TypedText) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // Two characters in three bytes: the accented letter takes two in UTF-8, and both must arrive
  // unchanged.
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "h\xc3\xa9");
  input.HandleEvent(text);
  input.HandleEvent(Key(true, SDLK_BACKSPACE));
  Input::InjectText("!");
  Input::InjectKeyDown(KeyCode::Return);
  Frame();
  // Typed text, injected text and keys share one string in order of arrival. Backspace adds \b and
  // Return adds \n.
  EXPECT_EQ(Input::inputString(), "h\xc3\xa9\b!\n");
  Frame();
  // Both keys are still held, but holding adds no further characters.
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, AxesFromArrowsAndWasd) {
  struct Case {
    std::vector<KeyCode> held;
    float horizontal, vertical;
  };
  // Opposite keys cancel to 0, and two keys for the same direction give 1, not 2.
  const std::vector<Case> cases = {
      {{}, 0, 0},
      {{KeyCode::LeftArrow}, -1, 0},
      {{KeyCode::D}, 1, 0},
      {{KeyCode::A, KeyCode::RightArrow}, 0, 0},
      {{KeyCode::UpArrow, KeyCode::W}, 0, 1},
      {{KeyCode::S, KeyCode::LeftArrow}, -1, -1},
  };
  for (const Case& c : cases) {
    for (KeyCode k : c.held) Input::InjectKeyDown(k);
    Frame();
    // The full value is there after one frame: unlike the tilt, the axis is not eased.
    EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << c.held.size();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << c.held.size();
    // Released with a frame in between, so that no key is still held in the next case.
    for (KeyCode k : c.held) Input::InjectKeyUp(k);
    Frame();
  }
  // Starts before the first read of the unknown axis. Two reads give 0 but one log entry, so a
  // game that asks every frame does not flood the log.
  engine::LogCapture log;
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(log.Count("Jump"), 1u);
}

TEST(KeyCodeNames, RoundTripAndShortForms) {
  // Runs up to Count, so a key added before it is covered without a change here, as long as the
  // values have no gaps.
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
    auto key = static_cast<KeyCode>(i);
    EXPECT_EQ(engine::KeyCodeFromName(engine::KeyCodeName(key)), key) << engine::KeyCodeName(key);
  }
  struct Case {
    const char* name;
    KeyCode key;
  };
  // Names are read without regard to case and have short forms; an unknown or empty name gives
  // None.
  for (const Case& c : std::vector<Case>{{"escape", KeyCode::Escape},
                                         {"ESC", KeyCode::Escape},
                                         {"left", KeyCode::LeftArrow},
                                         {"7", KeyCode::Alpha7},
                                         {"enter", KeyCode::Return},
                                         {"q", KeyCode::Q},
                                         {"nope", KeyCode::None},
                                         {"", KeyCode::None}}) {
    EXPECT_EQ(engine::KeyCodeFromName(c.name), c.key) << c.name;
  }
  EXPECT_EQ(engine::KeyCodeFromSdl(SDLK_z), KeyCode::Z);
  EXPECT_EQ(engine::KeyCodeFromSdl(SDLK_0), KeyCode::Alpha0);
}

// ---------------------------------------------------------------- tilt

TEST_F(InputTest, TiltEasesWithTheArrowKeys) {
  Frame();
  EXPECT_EQ(Input::tilt(), glm::vec2(0, 0));
  EXPECT_EQ(Input::acceleration(), glm::vec3(0, 0, -1));  // lying flat

  Input::InjectKeyDown(KeyCode::LeftArrow);
  Frame();
  float first = Input::tilt().x;
  EXPECT_LT(first, 0.0f);
  // The first frame covers less than half the way; after one second the tilt is past 0.99.
  EXPECT_GT(first, -0.5f);  // eased, not snapped
  Frames(59);
  EXPECT_LT(Input::tilt().x, -0.99f);
  EXPECT_NEAR(glm::length(Input::acceleration()), 1.0f, 1e-4f);
  // The attitude turns the gravity of a device lying flat into the measured one, so both must
  // describe the same tilt.
  glm::vec3 down = Input::attitude() * glm::vec3(0, 0, -1);
  EXPECT_NEAR(down.x, Input::acceleration().x, 1e-4f);

  Input::InjectKeyUp(KeyCode::LeftArrow);
  // One key is released and another pressed in the same frame; x eases back to level while y eases
  // to full tilt.
  Input::InjectKeyDown(KeyCode::UpArrow);
  Frames(60);
  EXPECT_NEAR(Input::tilt().x, 0.0f, 1e-3f);
  EXPECT_GT(Input::tilt().y, 0.99f);
}

TEST_F(InputTest, InjectedTiltHoldsUntilCleared) {
  Input::SetInjectedTilt({0.5f, -0.25f});
  // Held during the injection to show that the injected tilt wins over the keys.
  Input::InjectKeyDown(KeyCode::RightArrow);
  Frames(30);
  EXPECT_EQ(Input::tilt(), glm::vec2(0.5f, -0.25f));
  // Gravity keeps length 1, so z follows from the tilt: the square root of 1 - 0.25 - 0.0625 is
  // about 0.829, negative because the device lies face up.
  EXPECT_NEAR(Input::acceleration().z, -std::sqrt(1.0f - 0.25f - 0.0625f), 1e-5f);

  Input::SetInjectedAcceleration({0.0f, -1.0f, 0.0f});  // held upright
  Frame();
  // The tilt is the x and y of the injected acceleration.
  EXPECT_EQ(Input::tilt(), glm::vec2(0.0f, -1.0f));
  glm::vec3 down = Input::attitude() * glm::vec3(0, 0, -1);
  EXPECT_NEAR(down.y, -1.0f, 1e-5f);

  Input::ClearInjectedTilt();
  Frame();
  // A single frame after clearing is enough for 0.9, though easing from level would give less than
  // half: the key's easing went on under the injected tilt.
  EXPECT_GT(Input::tilt().x, 0.9f);  // back to the held arrow
}

}  // namespace
