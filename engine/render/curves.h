#pragma once
// Gradients (colour keys plus alpha keys) and animation curves (keys joined by Hermite segments),
// evaluated at a time t. Used by particles, lines, trails, shape fills and tweens.

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/render/color.h"

namespace engine {

struct GradientColorKey {
  Color color;  // alpha ignored
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  // White, opaque (holds no keys of its own, so making one allocates nothing).
  Gradient();
  // From `from` at 0 to `to` at 1 (alpha included).
  Gradient(const Color& from, const Color& to);
  // Stops at times in [0, 1]; each stop gives both a colour key and an alpha key.
  Gradient(std::initializer_list<std::pair<float, Color>> stops);
  static Gradient FromStops(const std::vector<std::pair<float, Color>>& stops);

  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const;
  const std::vector<GradientAlphaKey>& alphaKeys() const;
  GradientMode mode = GradientMode::Blend;

  // The colour at t (clamped to [0, 1]); before the first key the first key holds, after the
  // last the last. Fixed mode holds each key until the next one.
  Color Evaluate(float t) const;

  friend bool operator==(const Gradient&, const Gradient&);

 private:
  std::vector<GradientColorKey> colorKeys_;  // sorted by time; empty: white from 0 to 1
  std::vector<GradientAlphaKey> alphaKeys_;  // sorted by time; empty: opaque from 0 to 1
};

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key
  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
      : time(t), value(v), inTangent(in), outTangent(out) {}
  friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

// Outside the keys the curve holds the first or the last value.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  // A straight line (tangents are the slope).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat tangents at both ends: a smooth S.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // 0 when the curve has no keys.
  float Evaluate(float t) const;
  // Inserts a key (kept in time order); returns its index, or -1 when a key has that time.
  int AddKey(float time, float value);
  int AddKey(const Keyframe& key);
  void RemoveKey(int index);
  void MoveKey(int index, const Keyframe& key);
  // Sets the tangents of key `index` to the average slope of its neighbours (smooth).
  void SmoothTangents(int index);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  void Sort();
  std::vector<Keyframe> keys_;
};

}  // namespace engine
