#pragma once
// Easing functions: the classic Penner set plus flash, and a keyed curve for hand-made shapes.
// Every function maps time t in [0, 1] to progress, 0 at t = 0 and (except for even flash
// counts) 1 at t = 1; back and elastic overshoot on the way.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  Flash, InFlash, OutFlash, InOutFlash,
};

inline constexpr float kDefaultOvershoot = 1.70158f;

// Progress at time t (clamped to [0, 1]).
//  - Back: overshootOrAmplitude is the overshoot (1.70158 is the usual 10 % overshoot).
//  - Elastic: overshootOrAmplitude is the amplitude (below 1 counts as 1), period the length of
//    one oscillation as a fraction of the whole (0 picks 0.3, or 0.45 for InOutElastic).
//  - Flash: overshootOrAmplitude is the number of flashes, rounded to the nearest whole number
//    (at least 1). Each flash is one swing between start and end, alternately out and back,
//    all of equal length: an odd count finishes on the end value, an even count back on the
//    start value. period in [-1, 1] sets the strength of the outward swings: 0 keeps them all
//    full; above 0 the early swings fall short (the swing peaking at step k of n reaches
//    1 - period * (1 - k / n)) and grow toward the end; below 0 they fade instead (it reaches
//    1 + period * (k - 1) / n). The last swing always lands exactly on its end. Flash moves
//    linearly within each swing; InFlash, OutFlash and InOutFlash move quadratic in, out and
//    in-out within each swing.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

// Name table: "Linear", "InSine", ... the enumerator names.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

// A hand-made easing shape: keys of (time, value) with tangents, cubic Hermite between keys.
// Times outside the first and last key hold the end values; a curve without keys is linear.
struct EaseKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class EaseCurve {
 public:
  EaseCurve() = default;
  explicit EaseCurve(std::vector<EaseKey> keys);  // sorted by time here
  float Evaluate(float t) const;
  const std::vector<EaseKey>& keys() const { return keys_; }

 private:
  std::vector<EaseKey> keys_;
};

}  // namespace engine
