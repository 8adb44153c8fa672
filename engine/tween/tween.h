#pragma once
// Tweens: values that move over time through a getter and a setter, with easing, delays, loops,
// callbacks and sequences.
//
//   Tween t = Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.4f)
//                 .SetEase(Ease::OutBack).SetDelay(0.2f).SetLoops(3, LoopType::Yoyo)
//                 .SetTarget(gameObject()).OnComplete([this] { Done(); });
//   Sequence s = Tweens::Sequence();
//   s.Append(DOScale(transform(), 1.2f, 0.1f)).Append(DOScale(transform(), 1.0f, 0.1f));
//
// Every tween runs in the frame's routine phase, after Update, on scaled game time (time scale 0
// freezes it, delays included) unless SetUpdate(true) asks for unscaled time. A tween created
// during a frame first moves in that frame's routine phase (or the next frame's, when it is
// created by another tween's callback).
//
// Start values are read when the tween starts, after its delay (From() reads and applies at
// once). Settings that shape the timing (delay, loops, relative, from, speed based) are made
// before the tween starts, and before it joins a sequence.
//
// The default ease is OutQuad for tweens and Linear for sequences.
//
// A tween may have a target (a scene object or component). Every frame, before it moves, a tween
// whose target is gone or being destroyed is killed without touching its setter or callbacks;
// transform shortcuts (DOMove ...) target the transform's object. Kill, Complete, Pause, Play and
// IsTweening also work by target (for independent tweens; tweens inside a sequence belong to it).
//
// Handles are small ids (no pointers): once a tween is killed, which happens by default when it
// completes, its handle reads as inactive and every call on it does nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/tween/ease.h"

namespace engine {

// Restart: every loop starts over. Yoyo: every other loop plays backward (the ease too).
// Incremental: every loop continues from where the previous one ended (sequences treat it as
// Restart).
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

std::string_view LoopTypeName(LoopType type);
std::optional<LoopType> LoopTypeFromName(std::string_view name);

// Fast: the shortest way, never more than 180 degrees per axis. FastBeyond360: exactly the
// given angles (a relative 360 spins once).
enum class RotateMode : std::uint8_t { Fast, FastBeyond360 };

// What a tween belongs to: a scene object or a component (a transform means its object).
struct TweenTarget {
  ObjectId id;
  TweenTarget() = default;
  TweenTarget(std::nullptr_t) {}  // NOLINT: no target
  TweenTarget(ObjectId objectId) : id(objectId) {}  // NOLINT: implicit on purpose
  TweenTarget(const Object* object) : id(object ? object->id() : ObjectId{}) {}  // NOLINT
  TweenTarget(const Object& object) : id(object.id()) {}  // NOLINT
  TweenTarget(const Transform& transform) : id(transform.gameObject().id()) {}  // NOLINT
  TweenTarget(const Transform* transform) : id(transform ? transform->gameObject().id() : ObjectId{}) {}  // NOLINT
  template <typename T>
  TweenTarget(const Weak<T>& weak) : id(weak.id()) {}  // NOLINT
};

// Shake strength: one value for every axis, or one per axis (0 keeps an axis still).
struct ShakeStrength {
  glm::vec3 value;
  ShakeStrength(float strength) : value(strength) {}  // NOLINT: implicit on purpose
  ShakeStrength(const glm::vec3& strength) : value(strength) {}  // NOLINT
};

// Identifies a tween in its manager's pool: manager serial, slot, generation.
struct TweenId {
  std::uint32_t manager = 0;  // 0: no tween
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(TweenId, TweenId) = default;
};

class Tween;
class Sequence;
class TweenManager;

// Controls shared by tweens and sequences. Every call on an inactive handle does nothing.
template <typename Self>
class TweenControl {
 public:
  Self& SetEase(Ease ease);
  Self& SetEase(Ease ease, float overshootOrAmplitude);
  Self& SetEase(Ease ease, float amplitude, float period);
  Self& SetEase(std::function<float(float)> curve);  // progress of time t in [0, 1]
  Self& SetEase(const EaseCurve& curve);
  Self& SetDelay(float seconds);
  // loops: number of plays, -1 for endless (0 counts as 1).
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  Self& SetUpdate(bool unscaledTime);
  // Kill when complete (the default). A tween kept alive can be restarted.
  Self& SetAutoKill(bool autoKill = true);
  Self& SetTarget(TweenTarget target);

  // OnStart: when it starts moving (after the delay; again after Restart). OnUpdate: every
  // frame it moves. OnStepComplete: at the end of every loop. OnComplete: at the very end.
  // OnKill: when killed by a call or by completing (not when its target was destroyed).
  Self& OnStart(std::function<void()> fn);
  Self& OnUpdate(std::function<void()> fn);
  Self& OnStepComplete(std::function<void()> fn);
  Self& OnComplete(std::function<void()> fn);
  Self& OnKill(std::function<void()> fn);

  // Pause, Play, Restart and Complete act on independent tweens, not on those in a sequence.
  Self& Pause();
  Self& Play();
  Self& Restart();           // back to the start values, delay included, and playing
  void Complete();           // jump to the end (no effect with endless loops)
  void Kill(bool complete = false);

  bool IsActive() const;     // not killed
  bool IsPlaying() const;    // active, not paused and not complete
  // Seconds played since the delay; within the current loop when includeLoops is false.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or all loops (infinity for endless loops); the delay is not counted.
  float Duration(bool includeLoops = true) const;
  float ElapsedPercentage(bool includeLoops = true) const;

  TweenId id() const { return id_; }
  friend bool operator==(const TweenControl& a, const TweenControl& b) { return a.id_ == b.id_; }

 protected:
  TweenControl() = default;
  explicit TweenControl(TweenId id) : id_(id) {}
  Self& self() { return static_cast<Self&>(*this); }

  TweenId id_;
};

class Tween : public TweenControl<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenId id) : TweenControl(id) {}

  // The end value is added to the start value (rotations: applied after it).
  Tween& SetRelative(bool relative = true);
  // Plays from the given value to the current one: reads the current value and sets the given
  // one now. With relative, the given value is added to the current one.
  Tween& From(bool relative = false);
  // The duration given at creation is a speed (units, or degrees, per second).
  Tween& SetSpeedBased(bool speedBased = true);
};

// A timeline of tweens, intervals and callbacks, built before it starts. Tweens added to it
// belong to it: they stop running on their own and die with it.
class Sequence : public TweenControl<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(TweenId id) : TweenControl(id) {}
  operator Tween() const { return Tween(id_); }  // NOLINT: a sequence nests like a tween

  Sequence& Append(const Tween& tween);              // at the end
  Sequence& Join(const Tween& tween);                // with the last tween added
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);          // moves everything later
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
};

extern template class TweenControl<Tween>;
extern template class TweenControl<Sequence>;

template <typename Getter>
using TweenValueOf = std::remove_cvref_t<std::invoke_result_t<Getter&>>;

// The per-engine tween runner.
class TweenManager : public Module {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // A tween of a float, glm::vec2, glm::vec3, glm::vec4 (colours) or glm::quat (slerp) property.
  template <typename Getter, typename Setter>
  Tween To(Getter getter, Setter setter, std::type_identity_t<TweenValueOf<Getter>> endValue, float duration) {
    using T = TweenValueOf<Getter>;
    return MakeTo(std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)), endValue,
                  duration);
  }
  // A rotation given in Euler degrees (Z, then X, then Y), tweened angle by angle.
  Tween ToEuler(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endDegrees,
                float duration, RotateMode mode = RotateMode::Fast);
  // Shakes around the start value: vibrato shakes per second, each within randomness degrees of
  // the opposite of the last one, strength fading to 0 with fadeOut; snapping rounds the value.
  Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float duration,
              ShakeStrength strength, int vibrato = 10, float randomness = 90.0f, bool snapping = false,
              bool fadeOut = true);
  // Punches toward start + punch and springs back: vibrato swings per second, elasticity in
  // [0, 1] is how far each swing goes past the start on the way back.
  Tween Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 punch,
              float duration, int vibrato = 10, float elasticity = 1.0f, bool snapping = false);
  // Moves to the end value while hopping numJumps times, each a parabola jumpPower high on Y.
  Tween Jump(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endValue,
             float jumpPower, int numJumps, float duration);
  // A float from one value to another, handed to fn every frame.
  Tween Float(float from, float to, float duration, std::function<void(float)> fn);
  // Calls fn once after delay seconds.
  Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);
  engine::Sequence Sequence();

  // By target, over independent tweens; each returns how many tweens it acted on.
  int Kill(TweenTarget target, bool complete = false);
  int KillAll(bool complete = false);
  int Complete(TweenTarget target);
  int Pause(TweenTarget target);
  int Play(TweenTarget target);
  bool IsTweening(TweenTarget target) const;
  // Live independent tweens and sequences.
  std::size_t ActiveCount() const;

  // Moves every tween by one frame; the engine calls this in its routine phase.
  void Update(float deltaTime, float unscaledDeltaTime);

  class State;

 private:
  Tween MakeTo(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  Tween MakeTo(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end,
               float duration);
  Tween MakeTo(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end,
               float duration);
  Tween MakeTo(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 end,
               float duration);
  Tween MakeTo(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter, glm::quat end,
               float duration);

  Engine& engine_;
  int systemId_ = 0;
  std::unique_ptr<State> state_;
};

// The current engine's tween manager.
class Tweens {
 public:
  static TweenManager& Manager() { return Engine::Get().GetModule<TweenManager>(); }

  template <typename Getter, typename Setter>
  static Tween To(Getter getter, Setter setter, std::type_identity_t<TweenValueOf<Getter>> endValue,
                  float duration) {
    return Manager().To(std::move(getter), std::move(setter), endValue, duration);
  }
  static Tween ToEuler(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       glm::vec3 endDegrees, float duration, RotateMode mode = RotateMode::Fast) {
    return Manager().ToEuler(std::move(getter), std::move(setter), endDegrees, duration, mode);
  }
  static Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float duration,
                     ShakeStrength strength, int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                     bool fadeOut = true) {
    return Manager().Shake(std::move(getter), std::move(setter), duration, strength, vibrato, randomness,
                           snapping, fadeOut);
  }
  static Tween Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 punch,
                     float duration, int vibrato = 10, float elasticity = 1.0f, bool snapping = false) {
    return Manager().Punch(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity, snapping);
  }
  static Tween Jump(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endValue,
                    float jumpPower, int numJumps, float duration) {
    return Manager().Jump(std::move(getter), std::move(setter), endValue, jumpPower, numJumps, duration);
  }
  static engine::Sequence Sequence() { return Manager().Sequence(); }

  static int Kill(TweenTarget target, bool complete = false) { return Manager().Kill(target, complete); }
  static int KillAll(bool complete = false) { return Manager().KillAll(complete); }
  static int Complete(TweenTarget target) { return Manager().Complete(target); }
  static int Pause(TweenTarget target) { return Manager().Pause(target); }
  static int Play(TweenTarget target) { return Manager().Play(target); }
  static bool IsTweening(TweenTarget target) { return Manager().IsTweening(target); }
};

struct DOVirtual {
  // Calls fn once after delay seconds of game time (of real time with ignoreTimeScale).
  static Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false) {
    return Tweens::Manager().DelayedCall(delay, std::move(fn), ignoreTimeScale);
  }
};

}  // namespace engine

#include "engine/tween/shortcuts.h"
