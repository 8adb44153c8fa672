#pragma once
// Touches, mouse, keys, axes and tilt, read once a frame in the input phase.
//
// The mouse's left button is finger 0 (down begins touch 0, motion while pressed moves it, up
// ends it); real fingers get small stable ids from 1 up. Every source of input (SDL events, the
// injection calls used by tests and the automation driver) goes through one queue that is applied
// at the next input phase, so injected input behaves exactly like a player's.
//
// Phases: a touch is Began on its first frame, then Moved on frames where it moved and
// Stationary otherwise, then Ended (or Canceled) on its last frame; it is gone the frame after.
// An up that arrives in the frame its touch began waits for the next frame, so every touch is
// seen as Began at least once.
//
// The static functions act on the current engine's input.

#include <SDL_events.h>
#include <SDL_sensor.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/input/key_code.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
std::string_view TouchPhaseName(TouchPhase phase);

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom-left, y up
  glm::vec2 deltaPosition{0.0f};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;               // taps in quick succession at about the same place
  float deltaTime = 0.0f;         // seconds since the touch last changed
};

class Input : public Module {
 public:
  explicit Input(Engine& engine);
  ~Input() override;
  static Input& Get();  // the current engine's

  // ---- touches
  static int touchCount();
  static Touch GetTouch(int index);  // in touches() order
  static const std::vector<Touch>& touches();
  // When off, a finger going down while another touch is held is ignored.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  // ---- mouse: button 0 follows the primary touch (the one that began when none was held, so
  // finger 0 for the mouse); buttons 1 (right) and 2 (middle) come from the mouse itself.
  static glm::vec3 mousePosition();
  // Wheel notches this frame (y > 0: the wheel turned away from the player, x > 0: to the right).
  static glm::vec2 mouseScrollDelta();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // ---- keys
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // "Horizontal" (arrows left/right, A/D) and "Vertical" (arrows up/down, W/S): -1, 0 or 1.
  static float GetAxis(std::string_view axis);
  static float GetAxisRaw(std::string_view axis);
  // Text typed this frame; backspace reads as '\b' and return as '\n'.
  static const std::string& inputString();
  // The back key (Escape) went down this frame.
  static bool backKeyDown();

  // ---- tilt: from the accelerometer when one is open, else eased from the arrow keys.
  // acceleration is in units of gravity, x right, y up, z out of the screen: a device lying
  // flat reads (0, 0, -1). tilt is its (x, y): holding Left tilts towards (-1, 0).
  static glm::vec3 acceleration();
  static glm::vec2 tilt();
  // The device's attitude: the rotation that takes the flat-lying gravity (0, 0, -1) to the
  // measured one.
  static glm::quat attitude();
  static bool hasAccelerometer();
  // With a gyroscope open, the attitude follows its rotation rate and is drawn slowly towards
  // the gravity the accelerometer measures (so it neither drifts nor shakes). rotationRate is
  // radians per second about the device axes: the gyroscope's, or the attitude's own change.
  static glm::vec3 rotationRate();
  static bool hasGyroscope();
  // Tilt from the mouse for games played by tilting, when no accelerometer is open: the
  // pointer's offset from the screen centre, half a screen being a full tilt (added to the
  // arrow keys). Off by default, since other games use the mouse as a finger.
  static bool mouseTiltEnabled();
  static void SetMouseTiltEnabled(bool enabled);

  // ---- injection (tests and the automation driver); applied at the next input phase
  static void InjectFingerDown(int fingerId, glm::vec2 screen);
  static void InjectFingerMove(int fingerId, glm::vec2 screen);
  static void InjectFingerUp(int fingerId, glm::vec2 screen);
  static void InjectFingerCancel(int fingerId);
  // The mouse moved to a screen point and its wheel turned there by some notches.
  static void InjectScroll(glm::vec2 screen, glm::vec2 notches);
  static void InjectKeyDown(KeyCode key);
  static void InjectKeyUp(KeyCode key);
  static void InjectText(std::string_view text);
  // Holds the tilt (or the whole acceleration) at a value until cleared.
  static void SetInjectedTilt(glm::vec2 tilt);
  static void SetInjectedAcceleration(glm::vec3 acceleration);
  static void ClearInjectedTilt();

  // ---- platform wiring (instance functions: the app holds engine.GetModule<Input>())
  // Consumes an SDL event; false when it is not one input cares about.
  bool HandleEvent(const SDL_Event& event);
  // Mouse coordinates as SDL reports them -> screen. Default: they are already logical pixels
  // of a 1080x1920 screen with y down.
  void SetWindowToScreen(std::function<glm::vec2(float x, float y)> fn);
  // Finger coordinates (0..1 as SDL reports them) -> screen. Default: scaled by the window's
  // size and passed through the window mapping when one was set; else taken as fractions of
  // the 1080x1920 screen with y down.
  void SetFingerToScreen(std::function<glm::vec2(float x, float y)> fn);
  // Functions run at the start of every input phase, before the queued input is applied (the
  // platform's event pump, the automation driver). Returns an id for RemoveEventSource.
  int AddEventSource(std::function<void()> fn);
  void RemoveEventSource(int id);
  // Opens the first SDL accelerometer (and the first gyroscope, when there is one); false when
  // there is no accelerometer. Without one, tilt comes from the arrow keys (and the mouse).
  bool OpenAccelerometer();
  // Opens the first SDL gyroscope; false when there is none.
  bool OpenGyroscope();
  // A gyroscope reading (radians per second, device axes), as the SDL event would give it.
  static void InjectRotationRate(glm::vec3 radiansPerSecond);

 private:
  friend class EventSystem;
  struct Raw {
    enum class Kind : std::uint8_t {
      FingerDown, FingerMove, FingerUp, FingerCancel,
      MouseMove, MouseDown, MouseUp, Scroll,
      KeyDown, KeyUp, Text,
      SensorAcceleration, SensorGyro, HoldTilt, HoldAcceleration, ReleaseTilt,
    };
    Kind kind;
    int id = 0;  // finger or mouse button
    KeyCode key = KeyCode::None;
    glm::vec3 value{0.0f};  // a position (x, y) or an acceleration
    std::string text;
  };
  struct Source {
    int id;
    std::function<void()> fn;
  };
  struct SdlFinger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    int id;
  };

  static void Push(Raw raw);
  void Process();
  void Advance();
  bool Apply(const Raw& raw);  // false: wait for the next frame
  void UpdateMouseFromPrimary();
  void UpdateTilt(float dt);
  int FindTouch(int fingerId) const;
  bool AnyActiveTouchBut(int fingerId) const;
  void NoteChange(std::size_t index, double now);
  void NoteTapEnd(const Touch& t);
  glm::vec2 MouseToScreen(float x, float y) const;
  glm::vec2 FingerToScreen(float x, float y, std::uint32_t windowId) const;
  int MapSdlFinger(SDL_TouchID touch, SDL_FingerID finger, bool create);
  void UnmapSdlFinger(SDL_TouchID touch, SDL_FingerID finger);
  static std::size_t KeyIndex(KeyCode key);
  bool Held(KeyCode key) const { return keyHeld_[KeyIndex(key)]; }

  Engine& engine_;
  int systemId_ = 0;
  std::vector<Source> sources_;
  int nextSourceId_ = 1;
  std::vector<Raw> queue_;
  std::vector<Raw> waiting_;
  std::vector<int> blockedFingers_;

  std::vector<Touch> touches_;
  std::vector<double> touchChangedAt_;  // parallel to touches_
  int primaryId_ = -1;
  bool multiTouch_ = true;
  double lastTapEndAt_ = -1.0;
  glm::vec2 lastTapPosition_{0.0f};
  int lastTapCount_ = 0;

  glm::vec2 mousePosition_{0.0f};
  glm::vec2 scrollDelta_{0.0f};
  std::array<bool, 3> mouseHeld_{};
  std::array<bool, 3> mouseDown_{};
  std::array<bool, 3> mouseUp_{};
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
  std::array<bool, kKeys> keyHeld_{};
  std::array<bool, kKeys> keyDown_{};
  std::array<bool, kKeys> keyUp_{};
  std::string text_;
  std::vector<std::string> unknownAxes_;

  glm::vec2 keyTilt_{0.0f};
  std::optional<glm::vec3> sensorAcceleration_;
  std::optional<glm::vec2> heldTilt_;
  std::optional<glm::vec3> heldAcceleration_;
  glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};
  glm::vec2 tilt_{0.0f};
  glm::quat attitude_{1.0f, 0.0f, 0.0f, 0.0f};
  std::optional<glm::vec3> gyroRate_;
  glm::vec3 rotationRate_{0.0f};
  bool mouseTilt_ = false;
  SDL_Sensor* gyro_ = nullptr;
  SDL_SensorID gyroInstance_ = -1;

  std::function<glm::vec2(float, float)> windowToScreen_;
  std::function<glm::vec2(float, float)> fingerToScreen_;
  bool sdlLeftHeld_ = false;
  std::vector<SdlFinger> sdlFingers_;
  SDL_Sensor* sensor_ = nullptr;
  SDL_SensorID sensorInstance_ = -1;
  bool sensorSubsystem_ = false;
};

}  // namespace engine
