/*
 * Turns a tween's time into progress, either through a named easing formula or through a curve of
 * keys. The free Evaluate clamps the time, computes in double through EvaluateD and narrows the
 * result to float; bounce, elastic and flash work goes to small helpers. The name table is indexed
 * by the enumerators' numbers, so its order has to follow the enum. EaseCurve sorts its keys once,
 * on construction, and its search depends on that order.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kTwoPi = kPi * 2.0;

// Four parabolas that meet at 1. k is 2.75 squared, so the first arc reaches 1 at t = 1 / 2.75.
// Each later arc is centred on the middle of its stretch and raised by an offset: the second has
// half-width 0.5 / 2.75, rises 0.25 above its floor of 0.75 and so meets 1 again. Changing k, a
// centre or an offset alone makes the curve jump at a joint.
double OutBounce(double t) {
  constexpr double k = 7.5625;
  if (t < 1.0 / 2.75) return k * t * t;
  if (t < 2.0 / 2.75) {
    t -= 1.5 / 2.75;
    return k * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return k * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return k * t * t + 0.984375;
}

// Amplitude below 1 counts as 1 (the curve would not reach the end otherwise); s is the phase
// shift that makes the wave pass through the end value.
void ElasticShape(double amplitude, double period, double& a, double& s) {
  // The branches agree at amplitude 1, where asin(1) is a quarter turn, hence period / 4. A
  // positive amplitude below 1 would push 1 / a above 1, where asin gives NaN.
  if (amplitude < 1.0) {
    a = 1.0;
    s = period / 4.0;
  } else {
    a = amplitude;
    s = period / kTwoPi * std::asin(1.0 / a);
  }
}

double FlashShape(Ease ease, double u) {
  switch (ease) {
    case Ease::InFlash: return u * u;
    case Ease::OutFlash: return 1.0 - (1.0 - u) * (1.0 - u);
    case Ease::InOutFlash: return u < 0.5 ? 2.0 * u * u : 1.0 - 2.0 * (1.0 - u) * (1.0 - u);
    default: return u;
  }
}

double FlashEase(Ease ease, double t, double count, double period) {
  // The default overshoot of 1.70158 rounds to 2, so a flash without a given count swings out and
  // back and ends on the start value.
  const int n = std::max(1, static_cast<int>(std::lround(count)));
  const double p = std::clamp(period, -1.0, 1.0);
  // Value at the boundary after step k: outward steps (odd k) end on their peak strength,
  // backward steps on the start; the last step lands on its true end.
  auto boundary = [&](int k) -> double {
    if (k == n) return (n % 2 == 1) ? 1.0 : 0.0;
    if (k % 2 == 0) return 0.0;
    // With n = 5 and p = 0.5 the peaks at k = 1, 3, 5 are 0.6, 0.8 and 1; with p = -0.5 they are
    // 1, 0.8 and 1.
    if (p > 0.0) return 1.0 - p * (1.0 - static_cast<double>(k) / n);
    return 1.0 + p * static_cast<double>(k - 1) / n;
  };
  // ceil puts a time exactly on a boundary into the step that ends there, and the clamp lifts the
  // 0 at t = 0 to step 1. With n = 5 and p = 0.5, t = 0.3 gives 1.5, step 2 and u = 0.5: halfway
  // from 0.6 to 0, so plain Flash returns 0.3.
  int step = static_cast<int>(std::ceil(t * n));
  step = std::clamp(step, 1, n);
  const double u = t * n - (step - 1);
  const double from = boundary(step - 1);
  const double to = boundary(step);
  return from + (to - from) * FlashShape(ease, u);
}

// Expects t within [0, 1]: beyond 1, InCirc would take the square root of a negative number, and
// the exact tests for 0 and 1 rely on the clamp too.
double EvaluateD(Ease ease, double t, double overshoot, double period) {
  switch (ease) {
    case Ease::Linear: return t;

    case Ease::InSine: return 1.0 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5 * (std::cos(kPi * t) - 1.0);

    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0);
    case Ease::InOutQuad: return t < 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t);

    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const double u = t - 1.0;
      return u * u * u + 1.0;
    }
    case Ease::InOutCubic: {
      if (t < 0.5) return 4.0 * t * t * t;
      // u runs from -1 to 0 here, so this half starts at 0.5, where the first one stops.
      const double u = 2.0 * t - 2.0;
      return 0.5 * u * u * u + 1.0;
    }

    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      const double u = t - 1.0;
      return 1.0 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5) return 8.0 * t * t * t * t;
      const double u = t - 1.0;
      return 1.0 - 8.0 * u * u * u * u;
    }

    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      const double u = t - 1.0;
      return u * u * u * u * u + 1.0;
    }
    case Ease::InOutQuint: {
      if (t < 0.5) return 16.0 * t * t * t * t * t;
      const double u = t - 1.0;
      return 1.0 + 16.0 * u * u * u * u * u;
    }

    // The power alone gives 2^-10, about 0.001, at t = 0; the exact tests in the Expo cases keep
    // that residue out of the end values.
    case Ease::InExpo: return t == 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
    case Ease::OutExpo: return t == 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
      if (t == 0.0) return 0.0;
      if (t == 1.0) return 1.0;
      if (t < 0.5) return 0.5 * std::pow(2.0, 10.0 * (2.0 * t - 1.0));
      return 0.5 * (2.0 - std::pow(2.0, -10.0 * (2.0 * t - 1.0)));

    case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc: {
      const double u = t - 1.0;
      return std::sqrt(1.0 - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5) return 0.5 * (1.0 - std::sqrt(1.0 - 4.0 * t * t));
      const double u = 2.0 * t - 2.0;
      return 0.5 * (std::sqrt(1.0 - u * u) + 1.0);
    }

    // With overshoot 1.70158 the value stays below 0 until t is about 0.63, dipping to about -0.1;
    // with 0 this is plain t cubed.
    case Ease::InBack: return t * t * ((overshoot + 1.0) * t - overshoot);
    case Ease::OutBack: {
      const double u = t - 1.0;
      return u * u * ((overshoot + 1.0) * u + overshoot) + 1.0;
    }
    case Ease::InOutBack: {
      // Makes up for the 0.5 scale on both halves: with overshoot 1.70158 the dip stays about 0.1
      // deep.
      const double s = overshoot * 1.525;
      if (t < 0.5) {
        const double u = 2.0 * t;
        return 0.5 * (u * u * ((s + 1.0) * u - s));
      }
      const double u = 2.0 * t - 2.0;
      return 0.5 * (u * u * ((s + 1.0) * u + s) + 2.0);
    }

    case Ease::InElastic: {
      if (t == 0.0 || t == 1.0) return t;
      // The period is a divisor in the sine below, so 0 has to be replaced before use.
      const double p = period == 0.0 ? 0.3 : period;
      double a, s;
      ElasticShape(overshoot, p, a, s);
      const double u = t - 1.0;
      return -(a * std::pow(2.0, 10.0 * u) * std::sin((u - s) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      if (t == 0.0 || t == 1.0) return t;
      const double p = period == 0.0 ? 0.3 : period;
      double a, s;
      ElasticShape(overshoot, p, a, s);
      return a * std::pow(2.0, -10.0 * t) * std::sin((t - s) * kTwoPi / p) + 1.0;
    }
    case Ease::InOutElastic: {
      if (t == 0.0 || t == 1.0) return t;
      const double p = period == 0.0 ? 0.3 * 1.5 : period;
      double a, s;
      ElasticShape(overshoot, p, a, s);
      // u runs from -1 to 1. The exponent changes sign at 0, so the wave grows and then dies away,
      // and both halves meet at 0.5.
      const double u = 2.0 * t - 1.0;
      if (u < 0.0) return -0.5 * (a * std::pow(2.0, 10.0 * u) * std::sin((u - s) * kTwoPi / p));
      return a * std::pow(2.0, -10.0 * u) * std::sin((u - s) * kTwoPi / p) * 0.5 + 1.0;
    }

    case Ease::InBounce: return 1.0 - OutBounce(1.0 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5) return 0.5 * (1.0 - OutBounce(1.0 - 2.0 * t));
      return 0.5 * OutBounce(2.0 * t - 1.0) + 0.5;

    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash: return FlashEase(ease, t, overshoot, period);
  }
  // Reached only by a number outside the enumerators, which then plays as linear.
  return t;
}

constexpr std::array<std::string_view, 35> kEaseNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
    "Flash", "InFlash", "OutFlash", "InOutFlash",
};
// Checks the count, not the order: two swapped names would still compile. InOutFlash has to stay
// the last enumerator for the sum to be right.
static_assert(kEaseNames.size() == static_cast<std::size_t>(Ease::InOutFlash) + 1);

}  // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  const double c = std::clamp(static_cast<double>(t), 0.0, 1.0);
  return static_cast<float>(EvaluateD(ease, c, overshootOrAmplitude, period));
}

std::string_view EaseName(Ease ease) {
  const auto i = static_cast<std::size_t>(ease);
  return i < kEaseNames.size() ? kEaseNames[i] : std::string_view{};
}

// Exact, case-sensitive match; the index found is the enumerator's number.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (std::size_t i = 0; i < kEaseNames.size(); ++i) {
    if (kEaseNames[i] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- keyed curve

EaseCurve::EaseCurve(std::vector<EaseKey> keys) : keys_(std::move(keys)) {
  // A stable sort keeps keys of equal time in the order given. Two such keys between others make a
  // step: the value runs up to the first and continues from the second.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const EaseKey& a, const EaseKey& b) { return a.time < b.time; });
}

float EaseCurve::Evaluate(float t) const {
  // Without keys t comes back unclamped, so 1.5 gives 1.5.
  if (keys_.empty()) return t;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // Finds the first key later than t. With t strictly between the first and last times, that key
  // has a predecessor, and k0.time <= t < k1.time.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float v, const EaseKey& k) { return v < k.time; });
  const EaseKey& k1 = *next;
  const EaseKey& k0 = *(next - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  const float s = (t - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt rescales them to the 0 to 1 range of s. With zero
  // tangents, keys (0, 0) and (0.5, 1) at t = 0.125 give s = 0.25 and a value of 0.15625.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine
