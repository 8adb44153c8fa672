/*
 * Advances tweens over time and turns a position in seconds into a value handed to a setter.
 * Update walks active_ and calls Goto, which sends plain tweens to GotoTween and sequences to
 * GotoSequence; Locate splits the position into loop and time, Apply eases it and Write calls the
 * setter. A sequence moves its children through Drive and DriveChild back into Goto, so sequences
 * can nest. Callbacks may kill or move tweens midway, so a kill marks the record and bumps its
 * generation, and Recycle clears it later, after Compact has dropped its index from active_.
 */
#pragma once
// The tween manager's state: the tween records in their blocks, the live and pending lists and the
// step of every frame. Internal to the tween library: the manager (tween_manager.cpp) and the
// tween handles (tween_handles.cpp) share it.

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"


namespace engine {
namespace tween_detail {

inline constexpr std::uint32_t kNone = 0xFFFFFFFFu;
inline constexpr std::uint32_t kBlockShift = 8;
// Has to stay a power of two, since At splits an index by shift and mask: index 600 is block 2,
// slot 88.
inline constexpr std::uint32_t kBlockSize = 1u << kBlockShift;
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

enum class Kind : std::uint8_t { Value, Euler, Shake, Jump, Empty, Sequence };
enum class ValueType : std::uint8_t { None, Float, Vec2, Vec3, Vec4, Quat };

// get is called when start values are read, in Startup, and set on every Write.
template <typename T>
struct Access {
  std::function<T()> get;
  std::function<void(T)> set;
};
using Accessors = std::variant<std::monostate, Access<float>, Access<glm::vec2>, Access<glm::vec3>,
                               Access<glm::vec4>, Access<glm::quat>>;

struct SeqChild {
  double start = 0.0;
  double span = 0.0;  // delay plus every loop
  std::uint32_t index = kNone;
  // The child's generation when it was added; a mismatch means the child has since been killed and
  // its slot may hold another tween.
  std::uint32_t generation = 0;
  std::function<void()> callback;  // a callback entry when index is kNone
};

struct TweenData {
  std::uint32_t generation = 1;
  bool inUse = false;
  bool killed = false;
  bool nested = false;
  bool playing = true;
  bool startupDone = false;  // start values read
  bool startFired = false;
  bool completed = false;
  bool autoKill = true;
  bool unscaled = false;
  bool relative = false;
  bool from = false;
  bool speedBased = false;
  bool snapping = false;
  bool punch = false;
  Kind kind = Kind::Empty;
  ValueType type = ValueType::None;
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  Ease ease = Ease::OutQuad;
  // Passed to Evaluate as the amplitude as well, for eases that use one.
  float overshoot = kDefaultOvershoot;
  float period = 0.0f;
  int loops = 1;
  double delay = 0.0;
  double duration = 0.0;  // one loop; a speed until start-up for speed-based tweens
  double position = 0.0;  // seconds since creation or restart, delay included
  // Bumped by every Goto and Rewind, so code returning from a callback can tell that the tween was
  // moved meanwhile.
  std::uint64_t gotoSerial = 0;
  ObjectId target;
  std::uint32_t parent = kNone;

  glm::vec4 given{0.0f};   // the end value (or from value) as passed
  glm::vec4 start{0.0f};
  glm::vec4 change{0.0f};  // end - start; the end itself for quaternions
  Accessors access;
  std::function<float(float)> customEase;

  // shake and punch: offsets from the start, first and last zero
  glm::vec3 strength{0.0f};
  int vibrato = 10;
  float randomness = 90.0f;
  float elasticity = 1.0f;
  bool fadeOut = true;
  // One more point than there are segments, built once in Startup and reused by each loop.
  std::vector<glm::vec3> path;
  // jump
  float jumpPower = 0.0f;
  int numJumps = 1;
  // sequence
  std::vector<SeqChild> children;
  double lastStart = 0.0;
  double seqTime = -1.0;  // the timeline position last driven; -1 before the start

  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onStepComplete;
  std::function<void()> onComplete;
  std::function<void()> onKill;
};

// A position split into a loop number and the time e within it. When end is set, e is the full
// duration of the last loop rather than 0 of a next one.
struct Loc {
  std::int64_t loop = 0;
  double e = 0.0;
  bool end = false;
};

inline glm::vec4 FromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// t may lie outside 0 to 1, as overshooting eases need, and then the rotation carries on past
// either end. Negating b when the dot product is negative keeps the rotation the same but takes
// the shorter arc.
inline glm::quat SlerpUnclamped(glm::quat a, glm::quat b, float t) {
  float c = glm::dot(a, b);
  if (c < 0.0f) {
    b = -b;
    c = -c;
  }
  // For nearly equal rotations sin(angle) is close to zero and the division below would be
  // unstable, so a normalized linear blend is used.
  if (c > 0.9995f) return glm::normalize(a + (b - a) * t);
  const float angle = std::acos(std::min(c, 1.0f));
  const float s = std::sin(angle);
  return glm::normalize(a * (std::sin((1.0f - t) * angle) / s) + b * (std::sin(t * angle) / s));
}

// Scales the angle about the same axis: a 30 degree turn with k = 3 becomes 90 degrees. A tiny
// angle has no reliable axis and gives the identity.
inline glm::quat PowQuat(const glm::quat& q, double k) {
  const float angle = glm::angle(q);
  if (angle < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(static_cast<float>(angle * k), glm::axis(q));
}

// Brings an angle into the range from -180 up to 180. 190 gives fmod 10 and so -170; -190 gives
// fmod -10, raised to 350, and so 170. 180 itself becomes -180.
inline float WrapDegrees(float d) {
  float r = std::fmod(d + 180.0f, 360.0f);
  if (r < 0.0f) r += 360.0f;
  return r - 180.0f;
}

inline float Snap(float v) { return std::nearbyint(v); }  // half to even

}  // namespace tween_detail

using namespace tween_detail;

// ====================================================================== state

class TweenManager::State {
 public:
  State(Engine& engine, std::uint32_t serial) : engine_(engine), serial_(serial) {
    active_.reserve(256);
    free_.reserve(256);
    pending_.reserve(64);
    // The registry keeps a raw pointer, so the state must not change address between here and the
    // destructor.
    Registry().push_back(this);
  }
  ~State() { std::erase(Registry(), this); }

  static State* Find(std::uint32_t serial) {
    if (serial == 0) return nullptr;
    for (State* s : Registry()) {
      if (s->serial_ == serial) return s;
    }
    return nullptr;
  }
  static State* Find(TweenId id) { return Find(id.manager); }

  // Records sit in heap blocks that do not move when blocks_ grows, so a TweenData reference held
  // across a callback stays valid even if the callback creates tweens.
  TweenData& At(std::uint32_t i) { return blocks_[i >> kBlockShift][i & (kBlockSize - 1)]; }
  const TweenData& At(std::uint32_t i) const { return blocks_[i >> kBlockShift][i & (kBlockSize - 1)]; }

  // The generation check rejects handles to an earlier tween in the same slot, and the killed
  // check covers the time between a kill and Recycle.
  TweenData* Live(TweenId id) {
    if (id.manager != serial_ || id.index >= count_) return nullptr;
    TweenData& t = At(id.index);
    return (t.inUse && !t.killed && t.generation == id.generation) ? &t : nullptr;
  }
  const TweenData* Live(TweenId id) const { return const_cast<State*>(this)->Live(id); }

  TweenId IdOf(std::uint32_t index) const { return {serial_, index, At(index).generation}; }

  // ------------------------------------------------------------ creation
  std::uint32_t Alloc(Kind kind) {
    // Takes a freed slot first and adds a block when the slots run out. A reused slot was reset by
    // Recycle except for its generation, so old handles stay dead.
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if ((count_ >> kBlockShift) >= blocks_.size()) blocks_.push_back(std::make_unique<TweenData[]>(kBlockSize));
      index = count_++;
    }
    TweenData& t = At(index);
    t.inUse = true;
    t.kind = kind;
    // The ease of a sequence bends its whole timeline, so it starts linear to let the children run
    // at their own pace.
    if (kind == Kind::Sequence) t.ease = Ease::Linear;
    active_.push_back(index);
    return index;
  }

  template <typename T>
  std::uint32_t MakeValue(Kind kind, ValueType type, std::function<T()> get, std::function<void(T)> set,
                          const glm::vec4& given, float duration) {
    const std::uint32_t index = Alloc(kind);
    TweenData& t = At(index);
    t.type = type;
    t.access = Access<T>{std::move(get), std::move(set)};
    t.given = given;
    t.duration = std::max(0.0f, duration);
    return index;
  }

  // ------------------------------------------------------------ values
  glm::vec4 Read(const TweenData& t) const {
    // Unused components are zero, which keeps them out of the length that Startup measures for
    // speed-based tweens.
    switch (t.type) {
      case ValueType::Float: return {std::get<Access<float>>(t.access).get(), 0.0f, 0.0f, 0.0f};
      case ValueType::Vec2: return {std::get<Access<glm::vec2>>(t.access).get(), 0.0f, 0.0f};
      case ValueType::Vec3: return {std::get<Access<glm::vec3>>(t.access).get(), 0.0f};
      case ValueType::Vec4: return std::get<Access<glm::vec4>>(t.access).get();
      case ValueType::Quat: return FromQuat(std::get<Access<glm::quat>>(t.access).get());
      case ValueType::None: break;
    }
    return glm::vec4(0.0f);
  }

  void Write(const TweenData& t, glm::vec4 v) const {
    // Rounds the written value alone; start and change keep their fractions, so rounding does not
    // build up from step to step.
    if (t.snapping) v = {Snap(v.x), Snap(v.y), Snap(v.z), Snap(v.w)};
    switch (t.type) {
      case ValueType::Float: std::get<Access<float>>(t.access).set(v.x); break;
      case ValueType::Vec2: std::get<Access<glm::vec2>>(t.access).set(glm::vec2(v)); break;
      case ValueType::Vec3: std::get<Access<glm::vec3>>(t.access).set(glm::vec3(v)); break;
      case ValueType::Vec4: std::get<Access<glm::vec4>>(t.access).set(v); break;
      case ValueType::Quat: std::get<Access<glm::quat>>(t.access).set(glm::normalize(ToQuat(v))); break;
      case ValueType::None: break;
    }
  }

  float EaseOf(const TweenData& t, float x) const {
    return t.customEase ? t.customEase(x) : Evaluate(t.ease, x, t.overshoot, t.period);
  }

  void BuildPath(TweenData& t) {
    // vibrato counts segments per second: 10 over 0.5 seconds gives 5. At least 2 are needed so
    // that one point lies between the two zero ends.
    const int segments = std::max(2, static_cast<int>(std::lround(t.vibrato * t.duration)));
    t.path.assign(static_cast<std::size_t>(segments) + 1, glm::vec3(0.0f));
    if (t.punch) {
      const float elasticity = std::clamp(t.elasticity, 0.0f, 1.0f);
      for (int i = 1; i < segments; ++i) {
        // With 5 segments the inner points decay by 1, 0.75, 0.5 and 0.25. Even points swing to
        // the opposite side, scaled by elasticity, so elasticity 0 never goes past the start.
        const float decay = static_cast<float>(segments - i) / static_cast<float>(segments - 1);
        const float side = (i % 2 == 1) ? 1.0f : -elasticity;
        t.path[i] = t.strength * (decay * side);
      }
      return;
    }
    // An axis without strength is masked out of the random directions, so the unit length is
    // shared among the axes that do move.
    const glm::vec3 mask(t.strength.x != 0.0f ? 1.0f : 0.0f, t.strength.y != 0.0f ? 1.0f : 0.0f,
                         t.strength.z != 0.0f ? 1.0f : 0.0f);
    if (mask == glm::vec3(0.0f)) return;
    const float spread = glm::radians(std::clamp(t.randomness, 0.0f, 180.0f));
    glm::vec3 previous = RandomDirection(mask);
    for (int i = 1; i < segments; ++i) {
      // Each point heads back the opposite way from the last, turned by a random angle of up to
      // randomness degrees; at 0 the shake runs back and forth along one line.
      glm::vec3 dir = -previous;
      if (spread > 0.0f) {
        const float angle = Random::Range(-spread, spread);
        const glm::vec3 r = RandomDirection(mask);
        // The part of r at right angles to dir gives the turn its plane. With a single active axis
        // there is none, so dir is scaled by the cosine alone and keeps or flips its sign.
        const glm::vec3 side = r - glm::dot(r, dir) * dir;
        const float len = glm::length(side);
        dir = dir * std::cos(angle);
        if (len > 1e-4f) dir += side / len * std::sin(angle);
      }
      const float len = glm::length(dir);
      previous = len > 1e-6f ? dir / len : -previous;
      const float fade = t.fadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments - 1) : 1.0f;
      t.path[i] = dir * t.strength * fade;
    }
  }

  // Flattening the sphere point onto the active axes can leave almost nothing to normalize; the
  // first active axis then stands in.
  static glm::vec3 RandomDirection(const glm::vec3& mask) {
    glm::vec3 v = Random::onUnitSphere() * mask;
    const float len = glm::length(v);
    if (len > 1e-6f) return v / len;
    if (mask.x != 0.0f) return {1.0f, 0.0f, 0.0f};
    if (mask.y != 0.0f) return {0.0f, 1.0f, 0.0f};
    return {0.0f, 0.0f, 1.0f};
  }

  // Runs once per record, at the first step past the delay or from From(). Rewind does not undo
  // it, so a restart plays from the same start values.
  void Startup(TweenData& t) {
    t.startupDone = true;
    switch (t.kind) {
      case Kind::Value:
      case Kind::Euler:
      case Kind::Jump: {
        const glm::vec4 current = Read(t);
        if (t.type == ValueType::Quat) {
          const glm::quat c = ToQuat(current);
          const glm::quat g = ToQuat(t.given);
          // The relative rotation is multiplied on the right, so it turns about the axes of the
          // current orientation.
          glm::quat a = c, b = t.relative ? c * g : g;
          if (t.from) std::swap(a, b);
          if (glm::dot(a, b) < 0.0f) b = -b;
          t.start = FromQuat(a);
          t.change = FromQuat(b);
        } else {
          // With a current value of 5 and a given value of 2, the plain case runs 5 to 2, relative
          // runs 5 to 7, and from swaps the ends to run 2 to 5.
          glm::vec4 a = current, b = t.relative ? current + t.given : t.given;
          if (t.from) std::swap(a, b);
          t.start = a;
          t.change = b - a;
          // Fast takes the short way round on each axis: from 350 to 10 the change of -340 becomes
          // 20, so the tween ends at 370 rather than 10.
          if (t.kind == Kind::Euler && t.rotateMode == RotateMode::Fast) {
            t.change = {WrapDegrees(t.change.x), WrapDegrees(t.change.y), WrapDegrees(t.change.z), 0.0f};
          }
        }
        if (t.speedBased) {
          double distance;
          if (t.type == ValueType::Quat) {
            distance = glm::degrees(glm::angle(ToQuat(t.change) * glm::inverse(ToQuat(t.start))));
          } else {
            distance = glm::length(t.change);
          }
          // Until here duration held a speed, so 10 units at speed 5 take 2 seconds. A speed of 0
          // gives a zero duration, and the tween ends at once.
          t.duration = t.duration > 0.0 ? distance / t.duration : 0.0;
        }
        break;
      }
      case Kind::Shake:
        t.start = Read(t);
        BuildPath(t);
        break;
      case Kind::Sequence:
        // Drive walks the list in time order. The sort is stable so that entries with equal starts
        // run in the order they were added.
        std::stable_sort(t.children.begin(), t.children.end(),
                         [](const SeqChild& a, const SeqChild& b) { return a.start < b.start; });
        break;
      case Kind::Empty: break;
    }
  }

  // A zero-length tween counts as one loop even when set to endless, which keeps its total finite
  // and lets it complete.
  static int LoopsOf(const TweenData& t) {
    if (t.duration <= 0.0) return 1;
    return t.loops == 0 ? 1 : t.loops;
  }
  static double TotalOf(const TweenData& t) {
    const int loops = LoopsOf(t);
    return t.delay + (loops < 0 ? kInfinity : t.duration * loops);
  }
  // With duration 2 and 3 loops, local 2 is loop 1 at 0, local 5 is loop 2 at 1, and local 6 or
  // more is loop 2 at 2 with end set. A boundary between loops belongs to the later loop.
  static Loc Locate(const TweenData& t, double local) {
    const int loops = LoopsOf(t);
    const double d = t.duration;
    if (loops >= 0 && local >= d * loops) return {loops - 1, d, true};
    if (d <= 0.0) return {0, 0.0, true};
    const double q = std::floor(local / d);
    return {static_cast<std::int64_t>(q), std::clamp(local - q * d, 0.0, d), false};
  }

  // Sets the value for time e within loop k.
  void Apply(TweenData& t, std::int64_t k, double e) {
    if (t.kind == Kind::Empty || t.kind == Kind::Sequence) return;
    // A zero duration counts as finished, so the end value is written.
    const double frac = t.duration > 0.0 ? e / t.duration : 1.0;
    const bool backward = t.loopType == LoopType::Yoyo && (k % 2 != 0);
    const float linear = static_cast<float>(backward ? 1.0 - frac : frac);
    const float eased = EaseOf(t, linear);
    // Each finished loop adds one whole change: start 0, change 10, loop 2 at half way with a
    // linear ease gives 0 + 10 * 2.5 = 25.
    const float inc = t.loopType == LoopType::Incremental ? static_cast<float>(k) : 0.0f;
    switch (t.kind) {
      case Kind::Value:
      case Kind::Euler:
        if (t.type == ValueType::Quat) {
          const glm::quat a = ToQuat(t.start), b = ToQuat(t.change);
          glm::quat q = SlerpUnclamped(a, b, eased);
          // The rotation equivalent of the added changes: the full turn from a to b is applied inc
          // more times on top.
          if (inc != 0.0f) q = PowQuat(b * glm::inverse(a), inc) * q;
          Write(t, FromQuat(q));
        } else {
          Write(t, t.start + t.change * (inc + eased));
        }
        break;
      case Kind::Shake: {
        const std::size_t segments = t.path.size() - 1;
        // The ease is clamped because an overshooting one would index outside the path. With 5
        // segments, eased 0.5 gives x = 2.5, half way between points 2 and 3; the min below keeps
        // i + 1 valid at x = 5.
        const float x = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(segments);
        const std::size_t i = std::min(static_cast<std::size_t>(x), segments - 1);
        const float f = x - static_cast<float>(i);
        Write(t, t.start + glm::vec4(t.path[i] + (t.path[i + 1] - t.path[i]) * f, 0.0f));
        break;
      }
      case Kind::Jump: {
        glm::vec4 v = t.start + t.change * (inc + eased);
        // Hops follow linear time while the travel is eased, so they last equally long. The arc
        // 4u(1 - u) peaks at 1 for u = 0.5: with 2 hops, the first reaches jumpPower at a quarter
        // of the loop.
        const float hops = linear * static_cast<float>(std::max(1, t.numJumps));
        const float u = hops - std::floor(hops);
        if (linear < 1.0f) v.y += t.jumpPower * 4.0f * u * (1.0f - u);
        Write(t, v);
        break;
      }
      case Kind::Empty:
      case Kind::Sequence: break;
    }
  }

  // ------------------------------------------------------------ moving
  void Goto(std::uint32_t index, double to, bool fire) {
    if (At(index).kind == Kind::Sequence) {
      GotoSequence(index, to, fire);
    } else {
      GotoTween(index, to, fire);
    }
  }

  // Calls fn; true when the tween was killed or moved elsewhere meanwhile.
  static bool Call(const TweenData& t, const std::function<void()>& fn, std::uint64_t serial) {
    // Reading t after fn is fine even if fn killed the tween, as a kill leaves the record in place
    // until Recycle.
    if (fn) fn();
    return t.killed || t.gotoSerial != serial;
  }

  void GotoTween(std::uint32_t index, double to, bool fire) {
    TweenData& t = At(index);
    // Every callback below is followed by a check against this serial, except the last one, after
    // which there is nothing left to do.
    const std::uint64_t serial = ++t.gotoSerial;
    const double from = t.position;
    to = std::clamp(to, 0.0, TotalOf(t));
    t.position = to;
    // Still waiting: start values are not read yet. Moving back into the delay from beyond it puts
    // the start value back.
    if (to < t.delay) {
      if (t.startupDone && from >= t.delay) {
        Apply(t, 0, 0.0);
        t.completed = false;
      }
      return;
    }
    const bool forward = to >= from;
    if (!t.startupDone) {
      Startup(t);
      to = std::min(to, TotalOf(t));  // a speed-based duration is known now
      t.position = to;
    }
    if (fire && forward && !t.startFired) {
      t.startFired = true;
      if (Call(t, t.onStart, serial)) return;
    }
    const int loops = LoopsOf(t);
    const Loc now = Locate(t, to - t.delay);
    const std::int64_t nowDone = now.end ? loops : now.loop;
    // Loops already finished before this step. A large step must not skip any: with duration 1 and
    // 3 loops, 0.5 to 2.25 closes loops 0 and 1, each with its end value and onStepComplete, then
    // shows loop 2 at 0.25.
    std::int64_t prevDone = 0;
    if (t.completed) {
      prevDone = loops;
    } else if (from >= t.delay) {
      const Loc was = Locate(t, from - t.delay);
      prevDone = was.end ? loops - 1 : was.loop;
    }
    if (forward) {
      // The last loop is left out when the end is reached, because its onStepComplete fires below,
      // just before onComplete.
      const std::int64_t middle = now.end ? nowDone - 1 : nowDone;
      for (std::int64_t k = prevDone; k < middle; ++k) {
        Apply(t, k, t.duration);
        if (fire && Call(t, t.onStepComplete, serial)) return;
      }
    }
    Apply(t, now.loop, now.e);
    if (fire && Call(t, t.onUpdate, serial)) return;
    if (!now.end) {
      t.completed = false;
      return;
    }
    // Stops a repeated Goto to the end from firing the completion callbacks again.
    if (t.completed) return;
    t.completed = true;
    if (fire && forward) {
      if (Call(t, t.onStepComplete, serial)) return;
      Call(t, t.onComplete, serial);
    }
  }

  // Maps time within a loop to a place on the children's timeline. Odd Yoyo loops are mirrored, so
  // the children are driven backwards.
  double Timeline(const TweenData& s, std::int64_t k, double e) const {
    if (s.duration <= 0.0) return 0.0;
    const double frac = e / s.duration;
    const bool backward = s.loopType == LoopType::Yoyo && (k % 2 != 0);
    return s.duration * EaseOf(s, static_cast<float>(backward ? 1.0 - frac : frac));
  }

  void GotoSequence(std::uint32_t index, double to, bool fire) {
    TweenData& s = At(index);
    const std::uint64_t serial = ++s.gotoSerial;
    const double from = s.position;
    to = std::clamp(to, 0.0, TotalOf(s));
    s.position = to;
    if (to < s.delay) {
      if (s.startupDone && from > to && s.seqTime > 0.0) Drive(index, s.seqTime, 0.0, fire);
      return;
    }
    const bool forward = to >= from;
    if (!s.startupDone) Startup(s);
    if (fire && forward && !s.startFired) {
      s.startFired = true;
      if (Call(s, s.onStart, serial)) return;
    }
    const Loc now = Locate(s, to - s.delay);
    if (forward) {
      std::int64_t k = now.loop;
      // Resumes in the loop the sequence was in. With duration 2 and a linear ease, local 1.5 to
      // 4.5 drives 1.5 to 2, then a full loop from -1 to 2, then -1 to 0.5.
      if (!s.completed && from >= s.delay) k = Locate(s, from - s.delay).loop;
      if (!s.completed && from < s.delay) k = 0;
      for (;; ++k) {
        const bool last = k >= now.loop;
        if (!Drive(index, s.seqTime, Timeline(s, k, last ? now.e : s.duration), fire)) return;
        if (s.killed || s.gotoSerial != serial) return;
        if (last) break;
        if (fire && Call(s, s.onStepComplete, serial)) return;
        // Other loop types start over, so the children return to their start values first and
        // seqTime goes to -1, letting entries at time 0 run again. Yoyo goes on from where it is.
        if (s.loopType != LoopType::Yoyo) {
          RewindChildren(s);
          s.seqTime = -1.0;
        }
      }
    } else {
      if (!Drive(index, s.seqTime, Timeline(s, now.loop, now.e), fire)) return;
    }
    if (fire && Call(s, s.onUpdate, serial)) return;
    if (!now.end) {
      s.completed = false;
      return;
    }
    if (s.completed) return;
    s.completed = true;
    if (fire && forward) {
      if (Call(s, s.onStepComplete, serial)) return;
      Call(s, s.onComplete, serial);
    }
  }

  // Moves the children from timeline position prev to now, in time order (reverse order when
  // going back). False when the sequence was killed or moved by a callback meanwhile.
  bool Drive(std::uint32_t index, double prev, double now, bool fire) {
    TweenData& s = At(index);
    // Builder refuses changes once start-up has run, so a callback cannot grow children and the
    // references to its entries stay valid here.
    const std::uint64_t serial = s.gotoSerial;
    const std::size_t n = s.children.size();
    if (now > prev) {
      for (std::size_t i = 0; i < n; ++i) {
        const SeqChild& c = s.children[i];
        // Takes every entry the step touches, even one it jumps over whole. A callback at 0 has
        // zero span and fires because prev starts at -1, below its start.
        if (!(now >= c.start && prev < c.start + c.span)) continue;
        DriveChild(c, now, fire);
        if (s.killed || s.gotoSerial != serial) return false;
      }
    } else if (now < prev) {
      for (std::size_t i = n; i-- > 0;) {
        const SeqChild& c = s.children[i];
        if (!(now <= c.start + c.span && prev > c.start)) continue;
        DriveChild(c, now, fire);
        if (s.killed || s.gotoSerial != serial) return false;
      }
    }
    s.seqTime = now;
    return true;
  }

  void DriveChild(const SeqChild& c, double now, bool fire) {
    if (c.index == kNone) {
      if (fire && c.callback) c.callback();
      return;
    }
    TweenData& child = At(c.index);
    // A child killed on its own is skipped and its stretch of the timeline stays empty.
    if (child.generation != c.generation || child.killed) return;
    if (!TargetAlive(child)) {
      KillNow(c.index, false);
      return;
    }
    // No upper limit is needed, as Goto clamps to the child's total: start 1, span 2 and now 5 ask
    // for 4 and stop at 2.
    Goto(c.index, std::max(0.0, now - c.start), fire);
  }

  void RewindChildren(TweenData& s) {
    // Goes backwards so that when several children drive the same value, the start value of the
    // earliest is written last and stays.
    for (std::size_t i = s.children.size(); i-- > 0;) {
      const SeqChild& c = s.children[i];
      if (c.index == kNone) continue;
      TweenData& child = At(c.index);
      if (child.generation != c.generation || child.killed) continue;
      if (!TargetAlive(child)) {
        KillNow(c.index, false);
        continue;
      }
      Rewind(c.index);
    }
  }

  // Back to the start values without callbacks.
  void Rewind(std::uint32_t index) {
    TweenData& t = At(index);
    if (t.kind == Kind::Sequence) {
      if (t.startupDone) RewindChildren(t);
      t.seqTime = -1.0;
    } else if (t.startupDone && t.position > 0.0) {
      Apply(t, 0, 0.0);
    }
    t.position = 0.0;
    t.completed = false;
    t.startFired = false;
    // Makes a Goto that is in the middle of a callback give up instead of finishing with its old
    // position.
    ++t.gotoSerial;
  }

  // ------------------------------------------------------------ life
  bool TargetAlive(const TweenData& t) const {
    // A tween without a target has nothing to outlive. An object already marked for destruction
    // counts as dead, so its setters are no longer called.
    if (!t.target) return true;
    if (!engine_.IsAlive(t.target)) return false;
    const Object* o = engine_.Resolve(t.target);
    return o && !o->destroyRequested();
  }

  void KillNow(std::uint32_t index, bool fireOnKill) {
    TweenData& t = At(index);
    if (!t.inUse || t.killed) return;
    t.killed = true;
    t.playing = false;
    // Makes existing handles and SeqChild entries stale at once, before callbacks run.
    ++t.generation;
    pending_.push_back(index);
    dirty_ = true;
    if (t.kind == Kind::Sequence) {
      for (const SeqChild& c : t.children) {
        // Children go with their sequence but without their own onKill.
        if (c.index != kNone && At(c.index).generation == c.generation) KillNow(c.index, false);
      }
    }
    // Runs last, when the record and its children are already marked, so a kill from inside it
    // returns early.
    if (fireOnKill && t.onKill) t.onKill();
  }

  void CompleteNow(std::uint32_t index) {
    TweenData& t = At(index);
    // Endless tweens have no end to jump to, and a nested tween is moved by its sequence.
    if (t.killed || t.nested || LoopsOf(t) < 0) return;
    if (!TargetAlive(t)) {
      KillNow(index, false);
      return;
    }
    Goto(index, TotalOf(t), true);
  }

  void FinishIfDone(std::uint32_t index) {
    TweenData& t = At(index);
    if (!t.killed && !t.nested && t.completed && t.autoKill) KillNow(index, true);
  }

  void Compact() {
    if (!dirty_) return;
    // Nested tweens leave the list because their sequence drives them from then on; staying would
    // make Update visit them for nothing.
    std::erase_if(active_, [this](std::uint32_t i) { return At(i).killed || At(i).nested; });
    dirty_ = false;
  }

  void Recycle() {
    for (std::uint32_t index : pending_) {
      TweenData& t = At(index);
      // Resetting the record also releases its callbacks and accessors. The generation survives,
      // or old handles could match the next tween in the slot.
      const std::uint32_t generation = t.generation;
      t = TweenData{};
      t.generation = generation;
      free_.push_back(index);
    }
    pending_.clear();
  }

  void Update(float scaled, float unscaled) {
    // Compact has to come before Recycle: a recycled record no longer reads as killed, so its
    // index would stay in active_ and be listed twice once reused.
    Compact();
    Recycle();
    // Tweens created by callbacks in this loop are appended past n and first move in the next
    // Update.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t index = active_[i];
      TweenData& t = At(index);
      if (t.killed || t.nested) continue;
      if (!TargetAlive(t)) {
        KillNow(index, false);
        continue;
      }
      if (!t.playing || t.completed) continue;
      const float dt = t.unscaled ? unscaled : scaled;
      // With time stopped nothing advances and no onUpdate fires; the negated test also turns away
      // NaN.
      if (!(dt > 0.0f)) continue;
      Goto(index, t.position + dt, true);
      FinishIfDone(index);
    }
    Compact();
    Recycle();
  }

  template <typename Fn>
  int ForTarget(ObjectId target, Fn&& fn) {
    if (!target) return 0;
    int count = 0;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t index = active_[i];
      const TweenData& t = At(index);
      if (t.killed || t.nested || !(t.target == target)) continue;
      ++count;
      fn(index);
    }
    return count;
  }

  // ------------------------------------------------------------ sequences
  TweenData* Builder(TweenId id) {
    TweenData* s = Live(id);
    if (!s || s->kind != Kind::Sequence) return nullptr;
    if (s->startupDone || s->position > 0.0) {
      Log::Warning("Tween: a sequence cannot change once it has started");
      return nullptr;
    }
    return s;
  }

  // Takes the tween into the sequence; returns its span, or a negative value when refused.
  double Adopt(TweenData& s, std::uint32_t seqIndex, TweenId childId) {
    TweenData* c = Live(childId);
    if (!c) return -1.0;
    if (c == &s || c->nested || c->position > 0.0) {
      Log::Warning("Tween: only a fresh independent tween can join a sequence");
      return -1.0;
    }
    // Climbs from s through its parents. Without this, a sequence could be added to one it already
    // holds, and driving it would never end.
    for (std::uint32_t p = s.parent; p != kNone; p = At(p).parent) {
      if (p == childId.index) {
        Log::Warning("Tween: a sequence cannot contain itself");
        return -1.0;
      }
    }
    if (c->loops < 0) {
      Log::Warning("Tween: endless loops inside a sequence play once");
      // An infinite span would push the end of the sequence out of reach.
      c->loops = 1;
    }
    if (c->speedBased && !c->startupDone) {
      Log::Warning("Tween: speed-based tweens inside a sequence use the speed as a duration");
      c->speedBased = false;
    }
    c->nested = true;
    c->parent = seqIndex;
    // A paused tween is set playing, since Pause and Play do nothing for it once it is nested.
    c->playing = true;
    dirty_ = true;
    return TotalOf(*c);
  }

  void AddChild(TweenData& s, double start, double span, TweenId child) {
    s.children.push_back({start, span, child.index, child.generation, {}});
    // Grows the timeline when the child ends past it; a child that fits inside leaves the duration
    // as it is.
    s.duration = std::max(s.duration, start + span);
  }

  Engine& engine_;
  std::uint32_t serial_;
  std::vector<std::unique_ptr<TweenData[]>> blocks_;
  std::uint32_t count_ = 0;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> pending_;  // killed, recycled at the next safe point
  std::vector<std::uint32_t> active_;   // independent tweens, in creation order
  // Set by KillNow and Adopt, so Compact scans active_ only after a kill or an adoption.
  bool dirty_ = false;

 private:
  static std::vector<State*>& Registry() {
    static std::vector<State*> registry;
    return registry;
  }
};

}  // namespace engine
