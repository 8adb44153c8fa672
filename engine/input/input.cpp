/*
 * Turns queued input into one steady picture per frame of touches, mouse, keys, text and tilt,
 * which the static queries then read. SDL events and injected calls become Raw records in one
 * queue; the input phase runs the event sources, ages last frame's state, applies the queue in
 * order, then derives mouse button 0 from the primary touch and the tilt from held values, sensors
 * or arrow keys. An event that would hide a touch phase from the game goes back to the front of
 * the queue for the next frame. The ageing must come before the events are applied, and the
 * derived mouse and tilt after them, since each step builds on what the one before left.
 */
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float kScreenWidth = 1080.0f;  // the default mapping's logical screen
constexpr float kScreenHeight = 1920.0f;
// A new touch continues a tap series when it begins within this time of the last touch's end and
// within kMultiTapDistance of where that touch ended.
constexpr double kMultiTapSeconds = 0.3;
constexpr float kMultiTapDistance = 60.0f;
constexpr float kTiltEaseRate = 8.0f;  // per second, exponential

bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Gives the gravity a device tilted by t would measure: x and y are taken from t and z fills the
// length up to 1, pointing into the screen. (0.6, 0) gives (0.6, 0, -0.8). A tilt longer than 1 is
// scaled back to the unit circle, so (3, 4) gives (0.6, 0.8, 0); len2 is then set to exactly 1 so
// that rounding can't put a negative number under the root.
glm::vec3 AccelerationOfTilt(glm::vec2 t) {
  float len2 = t.x * t.x + t.y * t.y;
  if (len2 > 1.0f) {
    t /= std::sqrt(len2);
    len2 = 1.0f;
  }
  return {t.x, t.y, -std::sqrt(1.0f - len2)};
}

}  // namespace

std::string_view TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "Began";
}

Input::Input(Engine& engine) : engine_(engine) {
  queue_.reserve(64);
  waiting_.reserve(64);
  touches_.reserve(10);
  touchChangedAt_.reserve(10);
  // The lambda holds this, so the system must be removed before the object goes; systemId_ is kept
  // for that.
  systemId_ = engine_.AddSystem(Phase::Input, [this] { Process(); });
}

Input::~Input() {
  // Unregistered first, so the phase can't call Process() on a half-destroyed object. The sensors
  // are closed before the subsystem they belong to is shut down.
  engine_.RemoveSystem(systemId_);
  if (sensor_) SDL_SensorClose(sensor_);
  if (gyro_) SDL_SensorClose(gyro_);
  if (sensorSubsystem_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

Input& Input::Get() { return Engine::Get().GetModule<Input>(); }

// ---------------------------------------------------------------- the frame

void Input::Process() {
  // Indexed, with the size read anew each turn, because a source may add another and reallocate
  // the vector. A source added here still runs in this same pass. Sources see last frame's state,
  // as Advance() has not run yet.
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    if (sources_[i].fn) {
      // The copy keeps the callable alive while it runs, even if the source removes itself or the
      // vector moves.
      auto fn = sources_[i].fn;  // the source may add or remove sources
      fn();
    }
  }
  // RemoveEventSource() only empties the function; the entries are dropped here, once no loop is
  // walking the vector.
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](const Source& s) { return !s.fn; }),
                 sources_.end());

  Advance();
  // Blocking lasts for one pass over the queue: a waiting finger gets a fresh try each frame.
  blockedFingers_.clear();
  for (Raw& raw : queue_) {
    // Waiting events keep their order. Down, up, down, up of one finger in a single frame spreads
    // over four: Began, Ended, Began, Ended.
    if (!Apply(raw)) waiting_.push_back(std::move(raw));
  }
  queue_.clear();
  queue_.swap(waiting_);  // what waits goes first next frame, before newer input
  // Runs after the whole queue, so it sees the touch's final phase and position for this frame.
  UpdateMouseFromPrimary();
  UpdateTilt(engine_.time().unscaledDeltaTime);
}

// Ages the state by one frame: finished touches go, the others become Stationary until an event
// says otherwise, and the one-frame flags, text and scroll are cleared. Held keys, held buttons
// and the mouse position carry over.
void Input::Advance() {
  for (std::size_t i = 0; i < touches_.size();) {
    if (IsOver(touches_[i].phase)) {
      // Frees the primary role, so that a later touch can take it.
      if (touches_[i].fingerId == primaryId_) primaryId_ = -1;
      touches_.erase(touches_.begin() + static_cast<long>(i));
      // touchChangedAt_ is matched to touches_ by index, so both must lose the same element. i
      // stays put because the next touch has slid into its place.
      touchChangedAt_.erase(touchChangedAt_.begin() + static_cast<long>(i));
    } else {
      touches_[i].phase = TouchPhase::Stationary;
      touches_[i].deltaPosition = glm::vec2(0.0f);
      ++i;
    }
  }
  keyDown_.fill(false);
  keyUp_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  text_.clear();
  scrollDelta_ = glm::vec2(0.0f);
}

// Applies one event to the frame's state. True means the event is finished with, which includes
// events that are ignored; false leaves it to Process() to queue again.
bool Input::Apply(const Raw& raw) {
  using K = Raw::Kind;
  const double now = engine_.time().unscaledTime;
  const bool fingerEvent = raw.kind == K::FingerDown || raw.kind == K::FingerMove || raw.kind == K::FingerUp ||
                           raw.kind == K::FingerCancel;
  if (fingerEvent) {
    // Once one event of a finger waits, its later ones must wait too, or a move could overtake the
    // up before it. Other fingers are not held back.
    if (std::find(blockedFingers_.begin(), blockedFingers_.end(), raw.id) != blockedFingers_.end()) return false;
    auto wait = [&] {
      blockedFingers_.push_back(raw.id);
      return false;
    };
    const glm::vec2 pos(raw.value.x, raw.value.y);
    int i = FindTouch(raw.id);
    Touch* t = i >= 0 ? &touches_[static_cast<std::size_t>(i)] : nullptr;
    switch (raw.kind) {
      case K::FingerDown: {
        if (t) {
          if (IsOver(t->phase)) return wait();  // the same finger again: next frame
          return true;                          // already down
        }
        // The ignored finger gets no touch, so its later moves and ups find nothing and are
        // dropped as well.
        if (!multiTouch_ && AnyActiveTouchBut(raw.id)) return true;
        Touch n;
        n.fingerId = raw.id;
        n.position = pos;
        n.phase = TouchPhase::Began;
        // lastTapEndAt_ is negative until a first touch has ended. With a tap that ended at 2.0 s,
        // a touch at 2.2 s and 50 pixels away continues it, so a count of 1 becomes 2; at 2.4 s
        // the count starts again at 1.
        bool again = lastTapEndAt_ >= 0.0 && now - lastTapEndAt_ <= kMultiTapSeconds &&
                     glm::length(pos - lastTapPosition_) <= kMultiTapDistance;
        n.tapCount = again ? lastTapCount_ + 1 : 1;
        // Only a touch that begins while no other is held becomes primary. When the primary lifts
        // with a second finger still down, that second finger does not take over the mouse.
        if (primaryId_ < 0 && !AnyActiveTouchBut(raw.id)) primaryId_ = raw.id;
        touches_.push_back(n);
        // Must follow the push to touches_, to keep the two vectors the same length.
        touchChangedAt_.push_back(now);
        return true;
      }
      case K::FingerMove: {
        // A move to the same position is no change: the touch stays Stationary and its deltaTime
        // is left alone.
        if (!t || IsOver(t->phase) || pos == t->position) return true;
        // Adds up, so several moves in one frame give the whole distance since the previous frame.
        t->deltaPosition += pos - t->position;
        t->position = pos;
        // A touch that moves in its first frame still reads as Began; only its position and delta
        // show the move.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        NoteChange(static_cast<std::size_t>(i), now);
        return true;
      }
      case K::FingerUp:
      case K::FingerCancel: {
        if (!t || IsOver(t->phase)) return true;
        // By the next frame Advance() has made the touch Stationary, so the waiting event then
        // passes this test.
        if (t->phase == TouchPhase::Began) return wait();  // let the touch be seen down first
        // A cancel carries no position, so the touch ends where it last was.
        if (raw.kind == K::FingerUp) {
          t->deltaPosition += pos - t->position;
          t->position = pos;
        }
        t->phase = raw.kind == K::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
        NoteChange(static_cast<std::size_t>(i), now);
        // A canceled touch is not a tap and leaves the running tap series as it was.
        if (raw.kind == K::FingerUp) NoteTapEnd(*t);
        return true;
      }
      default:
        return true;
    }
  }

  switch (raw.kind) {
    case K::MouseMove:
      mousePosition_ = glm::vec2(raw.value.x, raw.value.y);
      break;
    case K::Scroll:
      scrollDelta_ += glm::vec2(raw.value.x, raw.value.y);
      break;
    case K::MouseDown:
      // Button 0 is left out because UpdateMouseFromPrimary() derives it from the touch. Testing
      // the held flag makes a repeated press count once.
      if (raw.id > 0 && raw.id < 3 && !mouseHeld_[static_cast<std::size_t>(raw.id)]) {
        mouseHeld_[static_cast<std::size_t>(raw.id)] = true;
        mouseDown_[static_cast<std::size_t>(raw.id)] = true;
      }
      break;
    case K::MouseUp:
      if (raw.id > 0 && raw.id < 3 && mouseHeld_[static_cast<std::size_t>(raw.id)]) {
        mouseHeld_[static_cast<std::size_t>(raw.id)] = false;
        mouseUp_[static_cast<std::size_t>(raw.id)] = true;
      }
      break;
    case K::KeyDown:
      // Down is raised only on the change from up to held. A key pressed and released within one
      // frame reads as both down and up, and not as held.
      if (!keyHeld_[KeyIndex(raw.key)]) {
        keyHeld_[KeyIndex(raw.key)] = true;
        keyDown_[KeyIndex(raw.key)] = true;
      }
      break;
    case K::KeyUp:
      if (keyHeld_[KeyIndex(raw.key)]) {
        keyHeld_[KeyIndex(raw.key)] = false;
        keyUp_[KeyIndex(raw.key)] = true;
      }
      break;
    case K::Text:
      text_ += raw.text;
      break;
    case K::SensorAcceleration:
      sensorAcceleration_ = raw.value;
      break;
    case K::SensorGyro:
      gyroRate_ = raw.value;
      break;
    // The two kinds of hold clear each other, so at most one is set and the latest call wins.
    case K::HoldTilt:
      heldTilt_ = glm::vec2(raw.value.x, raw.value.y);
      heldAcceleration_.reset();
      break;
    case K::HoldAcceleration:
      heldAcceleration_ = raw.value;
      heldTilt_.reset();
      break;
    case K::ReleaseTilt:
      heldTilt_.reset();
      heldAcceleration_.reset();
      break;
    default:
      break;
  }
  return true;
}

// Mirrors the primary touch as mouse button 0. A touch stays in the list for its last frame, so
// that is where the button reads as up and no longer held.
void Input::UpdateMouseFromPrimary() {
  int i = primaryId_ >= 0 ? FindTouch(primaryId_) : -1;
  if (i < 0) {
    // Only the held flag needs resetting here; Advance() has already cleared down and up.
    mouseHeld_[0] = false;
    return;
  }
  const Touch& t = touches_[static_cast<std::size_t>(i)];
  mousePosition_ = t.position;
  mouseDown_[0] = t.phase == TouchPhase::Began;
  mouseUp_[0] = IsOver(t.phase);
  mouseHeld_[0] = !IsOver(t.phase);
}

// Eases the arrow-key tilt, picks the frame's acceleration, then derives tilt, attitude and
// rotation rate from it. It needs this frame's keys and mouse position, so it runs last in
// Process().
void Input::UpdateTilt(float dt) {
  glm::vec2 target(0.0f);
  if (Held(KeyCode::LeftArrow)) target.x -= 1.0f;
  if (Held(KeyCode::RightArrow)) target.x += 1.0f;
  if (Held(KeyCode::DownArrow)) target.y -= 1.0f;
  if (Held(KeyCode::UpArrow)) target.y += 1.0f;
  if (mouseTilt_ && !sensorAcceleration_) {
    glm::vec2 half(kScreenWidth * 0.5f, kScreenHeight * 0.5f);
    // A pointer at (810, 960) is 270 of 540 pixels right of the centre and adds (0.5, 0). The
    // clamp keeps a pointer outside the screen at a full tilt.
    target += glm::clamp((mousePosition_ - half) / half, glm::vec2(-1.0f), glm::vec2(1.0f));
  }
  // Two arrows together give a diagonal of length 1, about (0.71, 0.71), not a steeper tilt than
  // one arrow.
  if (float len = glm::length(target); len > 1.0f) target /= len;
  // The exponential makes the easing independent of the frame rate: two steps of half the length
  // close the same share of the gap as one whole step. A frame of 0.1 s closes about 55 % of it. A
  // negative dt counts as zero.
  float k = 1.0f - std::exp(-kTiltEaseRate * std::max(dt, 0.0f));
  keyTilt_ += (target - keyTilt_) * k;
  // Easing alone would approach the target without landing on it, so the last bit is snapped.
  if (glm::length(keyTilt_ - target) < 1e-4f) keyTilt_ = target;

  // Precedence: a held acceleration, a held tilt, the sensor, then the eased keys. keyTilt_ is
  // updated above even when another one wins.
  if (heldAcceleration_) {
    acceleration_ = *heldAcceleration_;
  } else if (heldTilt_) {
    acceleration_ = AccelerationOfTilt(*heldTilt_);
  } else if (sensorAcceleration_) {
    acceleration_ = *sensorAcceleration_;
  } else {
    acceleration_ = AccelerationOfTilt(keyTilt_);
  }
  // A held tilt is reported exactly as given, even beyond length 1: holding (2, 0) reads as tilt
  // (2, 0) with acceleration (1, 0, 0).
  tilt_ = heldTilt_ ? *heldTilt_ : glm::vec2(acceleration_.x, acceleration_.y);
  float len = glm::length(acceleration_);
  // The shortest rotation from flat-lying gravity to the measured one. In near free fall there is
  // no direction to measure, so it falls back to no rotation and avoids dividing by zero.
  glm::quat fromGravity = len > 1e-6f ? glm::quat(glm::vec3(0.0f, 0.0f, -1.0f), acceleration_ / len)
                                      : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  glm::quat previous = attitude_;
  // Held values switch the gyroscope off, so an injected pose gives exactly its own attitude.
  if (gyroRate_ && !heldTilt_ && !heldAcceleration_) {
    // The device turning by R (device axes) turns what it measures by R's inverse.
    glm::vec3 w = *gyroRate_ * std::max(dt, 0.0f);
    float angle = glm::length(w);
    // Below this angle the axis can't be had by dividing. Normalizing keeps rounding from building
    // up, since each frame multiplies onto the last attitude.
    if (angle > 1e-9f) attitude_ = glm::normalize(glm::angleAxis(-angle, w / angle) * attitude_);
    // Then lean 2 % a frame towards the measured gravity (tilt only: turning about gravity
    // itself is the gyroscope's alone).
    glm::vec3 predicted = attitude_ * glm::vec3(0.0f, 0.0f, -1.0f);
    if (len > 1e-6f) {
      glm::quat correction(predicted, acceleration_ / len);
      // Slerp from no rotation takes 2 % of the correction: an error of 10 degrees shrinks by 0.2
      // in this frame.
      attitude_ = glm::normalize(glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), correction, 0.02f) * attitude_);
    }
    rotationRate_ = *gyroRate_;
  } else {
    attitude_ = fromGravity;
    // The rate of the attitude's own change, in device axes.
    glm::quat d = glm::conjugate(previous) * attitude_;
    // d and -d are the same rotation; a non-negative w picks the short way round, at most half a
    // turn.
    if (d.w < 0.0f) d = -d;
    // Rounding can push w just past 1, where acos would give NaN.
    float angle = 2.0f * std::acos(std::clamp(d.w, -1.0f, 1.0f));
    glm::vec3 axis(d.x, d.y, d.z);
    float s = glm::length(axis);
    // A turn of 0.1 rad in a 0.02 s frame gives 5 rad/s. A frame without time, or without a turn,
    // gives a zero rate.
    rotationRate_ = (dt > 0.0f && s > 1e-9f) ? axis / s * (angle / dt) : glm::vec3(0.0f);
  }
}

int Input::FindTouch(int fingerId) const {
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    if (touches_[i].fingerId == fingerId) return static_cast<int>(i);
  }
  return -1;
}

bool Input::AnyActiveTouchBut(int fingerId) const {
  return std::any_of(touches_.begin(), touches_.end(),
                     [fingerId](const Touch& t) { return t.fingerId != fingerId && !IsOver(t.phase); });
}

// Records that a touch changed now and how long it had been unchanged: begun at 1.00 s and moved
// at 1.05 s gives a deltaTime of 0.05. The index must be valid in both touches_ and
// touchChangedAt_.
void Input::NoteChange(std::size_t index, double now) {
  double& at = touchChangedAt_[index];
  if (at == now) return;  // changed twice in one frame: the time since the last frame stands
  touches_[index].deltaTime = static_cast<float>(now - at);
  at = now;
}

void Input::NoteTapEnd(const Touch& t) {
  lastTapEndAt_ = engine_.time().unscaledTime;
  lastTapPosition_ = t.position;
  lastTapCount_ = t.tapCount;
}

// Codes outside the table share slot 0, which keeps the key arrays from being read or written out
// of bounds.
std::size_t Input::KeyIndex(KeyCode key) {
  auto i = static_cast<std::size_t>(key);
  return i < kKeys ? i : 0;
}

// ---------------------------------------------------------------- queries

int Input::touchCount() { return static_cast<int>(Get().touches_.size()); }

Touch Input::GetTouch(int index) {
  const auto& all = Get().touches_;
  if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
    Log::Error("Input::GetTouch: index ", index, " out of range (", all.size(), " touches)");
    return {};
  }
  return all[static_cast<std::size_t>(index)];
}

// The live list, not a copy: the next input phase changes and erases its elements, so copy a Touch
// to keep it longer.
const std::vector<Touch>& Input::touches() { return Get().touches_; }
bool Input::multiTouchEnabled() { return Get().multiTouch_; }
// Takes effect at once instead of through the queue, and touches already down stay.
void Input::SetMultiTouchEnabled(bool enabled) { Get().multiTouch_ = enabled; }

glm::vec2 Input::mouseScrollDelta() { return Get().scrollDelta_; }

glm::vec3 Input::mousePosition() {
  const Input& in = Get();
  return {in.mousePosition_, 0.0f};
}

// For this and the two queries below, a button outside 0 to 2 reads as false.
bool Input::GetMouseButton(int button) {
  return button >= 0 && button < 3 && Get().mouseHeld_[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
  return button >= 0 && button < 3 && Get().mouseDown_[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
  return button >= 0 && button < 3 && Get().mouseUp_[static_cast<std::size_t>(button)];
}

bool Input::GetKey(KeyCode key) { return key != KeyCode::None && Get().keyHeld_[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::None && Get().keyDown_[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return key != KeyCode::None && Get().keyUp_[KeyIndex(key)]; }

// No smoothing: both axis functions give the same value.
float Input::GetAxis(std::string_view axis) { return GetAxisRaw(axis); }

float Input::GetAxisRaw(std::string_view axis) {
  Input& in = Get();
  // Either key of a side is enough and opposite sides cancel: Left with A is -1, Left with D is 0.
  auto pair = [&in](KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
    float v = 0.0f;
    if (in.Held(negA) || in.Held(negB)) v -= 1.0f;
    if (in.Held(posA) || in.Held(posB)) v += 1.0f;
    return v;
  };
  if (axis == "Horizontal") return pair(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
  if (axis == "Vertical") return pair(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
  // Each unknown name is remembered, so a game asking every frame logs the error once per name.
  if (std::find(in.unknownAxes_.begin(), in.unknownAxes_.end(), axis) == in.unknownAxes_.end()) {
    in.unknownAxes_.emplace_back(axis);
    Log::Error("Input axis '", axis, "' is not set up");
  }
  return 0.0f;
}

// Refers to the buffer that Advance() clears, so the text holds only until the next input phase.
const std::string& Input::inputString() { return Get().text_; }
bool Input::backKeyDown() { return GetKeyDown(KeyCode::Escape); }

glm::vec3 Input::acceleration() { return Get().acceleration_; }
glm::vec2 Input::tilt() { return Get().tilt_; }
glm::quat Input::attitude() { return Get().attitude_; }
bool Input::hasAccelerometer() { return Get().sensor_ != nullptr; }
glm::vec3 Input::rotationRate() { return Get().rotationRate_; }
// An injected rate counts as a gyroscope too, once it has been applied.
bool Input::hasGyroscope() { return Get().gyro_ != nullptr || Get().gyroRate_.has_value(); }
bool Input::mouseTiltEnabled() { return Get().mouseTilt_; }
void Input::SetMouseTiltEnabled(bool enabled) { Get().mouseTilt_ = enabled; }
void Input::InjectRotationRate(glm::vec3 rate) { Push({Raw::Kind::SensorGyro, 0, KeyCode::None, rate, {}}); }

// ---------------------------------------------------------------- injection

void Input::Push(Raw raw) { Get().queue_.push_back(std::move(raw)); }

void Input::InjectFingerDown(int fingerId, glm::vec2 screen) {
  Push({Raw::Kind::FingerDown, fingerId, KeyCode::None, {screen, 0.0f}, {}});
}
void Input::InjectFingerMove(int fingerId, glm::vec2 screen) {
  Push({Raw::Kind::FingerMove, fingerId, KeyCode::None, {screen, 0.0f}, {}});
}
void Input::InjectFingerUp(int fingerId, glm::vec2 screen) {
  Push({Raw::Kind::FingerUp, fingerId, KeyCode::None, {screen, 0.0f}, {}});
}
void Input::InjectScroll(glm::vec2 screen, glm::vec2 notches) {
  // The move is queued first, so the pointer is already in place when the scroll is applied.
  Push({Raw::Kind::MouseMove, 0, KeyCode::None, {screen, 0.0f}, {}});
  Push({Raw::Kind::Scroll, 0, KeyCode::None, {notches, 0.0f}, {}});
}
void Input::InjectFingerCancel(int fingerId) { Push({Raw::Kind::FingerCancel, fingerId, KeyCode::None, {}, {}}); }

void Input::InjectKeyDown(KeyCode key) {
  if (key == KeyCode::None) return;
  Push({Raw::Kind::KeyDown, 0, key, {}, {}});
  // Matches what HandleEvent() queues for the real keys, so injected typing also shows in
  // inputString().
  if (key == KeyCode::Backspace) InjectText("\b");
  if (key == KeyCode::Return) InjectText("\n");
}
void Input::InjectKeyUp(KeyCode key) {
  if (key != KeyCode::None) Push({Raw::Kind::KeyUp, 0, key, {}, {}});
}
void Input::InjectText(std::string_view text) {
  if (!text.empty()) Push({Raw::Kind::Text, 0, KeyCode::None, {}, std::string(text)});
}

void Input::SetInjectedTilt(glm::vec2 tilt) { Push({Raw::Kind::HoldTilt, 0, KeyCode::None, {tilt, 0.0f}, {}}); }
void Input::SetInjectedAcceleration(glm::vec3 acceleration) {
  Push({Raw::Kind::HoldAcceleration, 0, KeyCode::None, acceleration, {}});
}
void Input::ClearInjectedTilt() { Push({Raw::Kind::ReleaseTilt, 0, KeyCode::None, {}, {}}); }

// ---------------------------------------------------------------- platform

int Input::AddEventSource(std::function<void()> fn) {
  // Ids only count up, so an old id can't remove a newer source.
  int id = nextSourceId_++;
  sources_.push_back({id, std::move(fn)});
  return id;
}

// Empties the function instead of erasing the entry, because a source may call this while
// Process() is walking the list. An unknown id does nothing.
void Input::RemoveEventSource(int id) {
  for (Source& s : sources_) {
    if (s.id == id) s.fn = nullptr;
  }
}

void Input::SetWindowToScreen(std::function<glm::vec2(float, float)> fn) { windowToScreen_ = std::move(fn); }
void Input::SetFingerToScreen(std::function<glm::vec2(float, float)> fn) { fingerToScreen_ = std::move(fn); }

glm::vec2 Input::MouseToScreen(float x, float y) const {
  if (windowToScreen_) return windowToScreen_(x, y);
  // Flips y: a point 1900 pixels down from the top is 20 above the bottom.
  return {x, kScreenHeight - y};
}

// Tries the finger mapping, then the window mapping, then the plain 1080x1920 screen. SDL gives
// fractions, so the window mapping first needs them scaled to window pixels.
glm::vec2 Input::FingerToScreen(float x, float y, std::uint32_t windowId) const {
  if (fingerToScreen_) return fingerToScreen_(x, y);
  if (windowToScreen_) {
    // These sizes stand when the id names no window.
    int w = static_cast<int>(kScreenWidth), h = static_cast<int>(kScreenHeight);
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    return windowToScreen_(x * static_cast<float>(w), y * static_cast<float>(h));
  }
  // (0.25, 0.25) becomes (270, 1440).
  return {x * kScreenWidth, (1.0f - y) * kScreenHeight};
}

// Finds the small id of an SDL finger. An unknown one gets a new id if create is set, and -1
// otherwise.
int Input::MapSdlFinger(SDL_TouchID touch, SDL_FingerID finger, bool create) {
  for (const SdlFinger& f : sdlFingers_) {
    if (f.touch == touch && f.finger == finger) return f.id;
  }
  if (!create) return -1;
  // With ids 1 and 3 taken, the new finger gets 2.
  int id = 1;  // the smallest id not held by another finger; 0 is the mouse
  while (std::any_of(sdlFingers_.begin(), sdlFingers_.end(), [id](const SdlFinger& f) { return f.id == id; })) ++id;
  sdlFingers_.push_back({touch, finger, id});
  return id;
}

// Frees the id at once, though the finger's up may still be queued. A new finger may get the same
// id in that frame; Apply() then makes its down wait until the old touch is gone.
void Input::UnmapSdlFinger(SDL_TouchID touch, SDL_FingerID finger) {
  sdlFingers_.erase(std::remove_if(sdlFingers_.begin(), sdlFingers_.end(),
                                   [&](const SdlFinger& f) { return f.touch == touch && f.finger == finger; }),
                    sdlFingers_.end());
}

// Only translates and queues: the state the game reads changes at the next input phase. The finger
// ids and sdlLeftHeld_ do change here, so events must arrive in SDL's order. True can also mean
// the event was recognized but had nothing to add.
bool Input::HandleEvent(const SDL_Event& ev) {
  using K = Raw::Kind;
  auto push = [this](Raw raw) { queue_.push_back(std::move(raw)); };
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) return false;  // SDL's copy of a finger
      glm::vec2 p = MouseToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      push({K::MouseMove, 0, KeyCode::None, {p, 0.0f}, {}});
      if (ev.button.button == SDL_BUTTON_LEFT) {
        // Skips a second press and a release whose press was never seen.
        if (down == sdlLeftHeld_) return true;
        sdlLeftHeld_ = down;
        push({down ? K::FingerDown : K::FingerUp, 0, KeyCode::None, {p, 0.0f}, {}});
      } else if (ev.button.button == SDL_BUTTON_RIGHT || ev.button.button == SDL_BUTTON_MIDDLE) {
        int b = ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        push({down ? K::MouseDown : K::MouseUp, b, KeyCode::None, {}, {}});
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;
      glm::vec2 p = MouseToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      push({K::MouseMove, 0, KeyCode::None, {p, 0.0f}, {}});
      // Without the left button the pointer just hovers: the mouse position moves and finger 0
      // does not.
      if (sdlLeftHeld_) push({K::FingerMove, 0, KeyCode::None, {p, 0.0f}, {}});
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) return false;
      glm::vec2 notches(ev.wheel.preciseX, ev.wheel.preciseY);
      // SDL reports the values reversed for a flipped wheel; negating gives back the usual signs.
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      push({K::Scroll, 0, KeyCode::None, {notches, 0.0f}, {}});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = ev.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID) return false;  // SDL's copy of the mouse
      // Only a down may create an id, so a motion or up of a finger not seen going down is
      // refused.
      int id = MapSdlFinger(f.touchId, f.fingerId, ev.type == SDL_FINGERDOWN);
      if (id < 0) return false;
      glm::vec2 p = FingerToScreen(f.x, f.y, f.windowID);
      K kind = ev.type == SDL_FINGERDOWN ? K::FingerDown : ev.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove;
      push({kind, id, KeyCode::None, {p, 0.0f}, {}});
      // Comes after the push, which needed the id.
      if (ev.type == SDL_FINGERUP) UnmapSdlFinger(f.touchId, f.fingerId);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (ev.key.repeat) return true;
      KeyCode key = KeyCodeFromSdl(ev.key.keysym.sym);
      if (key == KeyCode::None) return false;
      push({ev.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, 0, key, {}, {}});
      // SDL sends no text event for these two keys, so their characters are added here.
      if (ev.type == SDL_KEYDOWN && key == KeyCode::Backspace) push({K::Text, 0, KeyCode::None, {}, "\b"});
      if (ev.type == SDL_KEYDOWN && key == KeyCode::Return) push({K::Text, 0, KeyCode::None, {}, "\n"});
      return true;
    }
    case SDL_TEXTINPUT:
      push({K::Text, 0, KeyCode::None, {}, std::string(ev.text.text)});
      return true;
    case SDL_SENSORUPDATE: {
      if (gyro_ && ev.sensor.which == gyroInstance_) {
        push({K::SensorGyro, 0, KeyCode::None, {ev.sensor.data[0], ev.sensor.data[1], ev.sensor.data[2]}, {}});
        return true;
      }
      if (!sensor_ || ev.sensor.which != sensorInstance_) return false;
      // SDL reports the push against gravity in m/s^2; the game reads gravity in units of g.
      glm::vec3 a(ev.sensor.data[0], ev.sensor.data[1], ev.sensor.data[2]);
      // A device lying flat at rest reports about +9.8 on z, which becomes (0, 0, -1).
      push({K::SensorAcceleration, 0, KeyCode::None, -a / SDL_STANDARD_GRAVITY, {}});
      return true;
    }
    default:
      return false;
  }
}

bool Input::OpenAccelerometer() {
  // The result is ignored on purpose of the return value: this function answers only for the
  // accelerometer.
  OpenGyroscope();  // when there is one, it steadies the attitude
  if (sensor_) return true;
  // Both open functions share this flag, so the subsystem is started once and the destructor shuts
  // it down once.
  if (!sensorSubsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
    sensorSubsystem_ = true;
  }
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    // A sensor that fails to open is passed over and the next one tried.
    if ((sensor_ = SDL_SensorOpen(i)) != nullptr) {
      sensorInstance_ = SDL_SensorGetInstanceID(sensor_);
      Log::Info("Tilt from the accelerometer '", SDL_SensorGetName(sensor_), "'");
      return true;
    }
  }
  return false;
}

bool Input::OpenGyroscope() {
  if (gyro_) return true;
  if (!sensorSubsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
    sensorSubsystem_ = true;
  }
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_GYRO) continue;
    if ((gyro_ = SDL_SensorOpen(i)) != nullptr) {
      // The loop's i is a device index, while sensor events carry the instance id, so that is what
      // HandleEvent() compares.
      gyroInstance_ = SDL_SensorGetInstanceID(gyro_);
      Log::Info("Attitude from the gyroscope '", SDL_SensorGetName(gyro_), "'");
      return true;
    }
  }
  return false;
}

}  // namespace engine
