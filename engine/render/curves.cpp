/*
 * Evaluates colour gradients and scalar curves from keys sorted by time. A Gradient keeps separate
 * colour and alpha tracks, which Evaluate samples independently and joins into one colour. An
 * AnimationCurve joins its keys with cubic Hermite segments shaped by their tangents. Both hold
 * the end keys' values outside the keyed range, and both rely on sorted keys, so code that changes
 * the key lists must restore that order before the next evaluation.
 */
#include "engine/render/curves.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---------------------------------------------------------------- Gradient

Gradient::Gradient() = default;

// An unset track reads as constant white here and as constant opaque in alphaKeys(), matching the
// fallbacks in Evaluate. The static list is shared by all gradients, and colorKeys_ itself stays
// empty.
const std::vector<GradientColorKey>& Gradient::colorKeys() const {
  static const std::vector<GradientColorKey> white{{Color::White(), 0.0f}, {Color::White(), 1.0f}};
  return colorKeys_.empty() ? white : colorKeys_;
}

const std::vector<GradientAlphaKey>& Gradient::alphaKeys() const {
  static const std::vector<GradientAlphaKey> opaque{{1.0f, 0.0f}, {1.0f, 1.0f}};
  return alphaKeys_.empty() ? opaque : alphaKeys_;
}

Gradient::Gradient(const Color& from, const Color& to) {
  colorKeys_ = {{from, 0.0f}, {to, 1.0f}};
  alphaKeys_ = {{from.a, 0.0f}, {to.a, 1.0f}};
}

Gradient::Gradient(std::initializer_list<std::pair<float, Color>> stops)
    : Gradient(FromStops(std::vector<std::pair<float, Color>>(stops))) {}

Gradient Gradient::FromStops(const std::vector<std::pair<float, Color>>& stops) {
  Gradient g;
  std::vector<GradientColorKey> ck;
  std::vector<GradientAlphaKey> ak;
  for (const auto& [t, c] : stops) {
    ck.push_back({c, t});
    ak.push_back({c.a, t});
  }
  g.SetKeys(std::move(ck), std::move(ak));
  return g;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  // Stability matters for keys with equal times: their given order decides which colour comes
  // before a hard edge and which comes after it.
  std::stable_sort(colorKeys_.begin(), colorKeys_.end(),
                   [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(),
                   [](const GradientAlphaKey& a, const GradientAlphaKey& b) { return a.time < b.time; });
}

namespace {
// Finds the first key at or after t and mixes it with the one before. Keys at 0.2 and 0.6 with t
// 0.3 give f = 0.1 / 0.4 = 0.25. With two keys at 0.5, t 0.5 returns the earlier one and anything
// just above starts from the later. In fixed mode the earlier key holds until t reaches the next.
template <typename Key, typename Value, typename Get, typename Mix>
Value EvaluateKeys(const std::vector<Key>& keys, float t, bool fixed, Value fallback, Get get, Mix mix) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      if (fixed) return t < b.time ? get(a) : get(b);
      float span = b.time - a.time;
      float f = span > 0.0f ? (t - a.time) / span : 1.0f;
      return mix(get(a), get(b), f);
    }
  }
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  bool fixed = mode == GradientMode::Fixed;
  Color c = EvaluateKeys(
      colorKeys_, t, fixed, Color::White(), [](const GradientColorKey& k) { return k.color; },
      [](const Color& a, const Color& b, float f) { return Color::LerpUnclamped(a, b, f); });
  // Replaces the alpha that came from the colour keys; only the alpha track decides opacity, and
  // its keys may sit at other times.
  c.a = EvaluateKeys(
      alphaKeys_, t, fixed, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
      [](float a, float b, float f) { return a + (b - a) * f; });
  return c;
}

// Compares through the accessors, so an unset gradient equals one given the same white and opaque
// keys explicitly.
bool operator==(const Gradient& x, const Gradient& y) {
  const auto &xc = x.colorKeys(), &yc = y.colorKeys();
  const auto &xa = x.alphaKeys(), &ya = y.alphaKeys();
  if (x.mode != y.mode || xc.size() != yc.size() || xa.size() != ya.size()) return false;
  for (std::size_t i = 0; i < xc.size(); ++i) {
    if (!(xc[i].color == yc[i].color) || xc[i].time != yc[i].time) return false;
  }
  for (std::size_t i = 0; i < xa.size(); ++i) {
    if (xa[i].alpha != ya[i].alpha || xa[i].time != ya[i].time) return false;
  }
  return true;
}

// ---------------------------------------------------------------- AnimationCurve

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Sort(); }
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

void AnimationCurve::Sort() {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  // Both tangents facing the segment equal its slope, which reduces the Hermite cubic in Evaluate
  // to a straight line.
  return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // For t strictly between the first and last key times, this finds the first key later than t, so
  // a key before it exists too. At a time shared by several keys, the last of them starts the
  // segment.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  // An infinite tangent on either side of the segment holds a's value until t reaches b.time,
  // where the next segment takes over.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // stepped
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs 0..1, hence the factor dt. For Linear from
  // (0, 0) to (2, 4), both slopes are 2; at t 1 the weights are 0.5, 0.125, 0.5 and -0.125, giving
  // 0 + 0.5 + 2 - 0.5 = 2.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

// Returns the new key's index, or -1 with the curve unchanged when a key already has exactly this
// time. Inserting at the upper bound keeps the order without a full sort.
int AnimationCurve::AddKey(const Keyframe& key) {
  for (const Keyframe& k : keys_) {
    if (k.time == key.time) return -1;
  }
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float v, const Keyframe& k) { return v < k.time; });
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index >= 0 && index < length()) keys_.erase(keys_.begin() + index);
}

void AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length()) return;
  keys_[static_cast<std::size_t>(index)] = key;
  // A changed time can move the key, so the caller's index may now name a different one.
  Sort();
}

void AnimationCurve::SmoothTangents(int index) {
  if (index < 0 || index >= length() || length() < 2) return;
  std::size_t i = static_cast<std::size_t>(index);
  // The slope runs between the two neighbours, ignoring the key's own value: for (0, 0), (1, 2),
  // (4, 4) the middle key gets 4 / 4 = 1. An end key stands in for its absent neighbour, so the
  // first key gets 2 / 1 = 2.
  const Keyframe& prev = keys_[i == 0 ? 0 : i - 1];
  const Keyframe& next = keys_[i + 1 < keys_.size() ? i + 1 : i];
  float slope = next.time != prev.time ? (next.value - prev.value) / (next.time - prev.time) : 0.0f;
  keys_[i].inTangent = keys_[i].outTangent = slope;
}

}  // namespace engine
