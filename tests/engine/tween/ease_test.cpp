#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace {

using engine::Ease;

struct EaseRow {
  Ease ease;
  float amplitude;
  float period;
  std::array<double, 5> at;  // t = 0, 0.25, 0.5, 0.75, 1
};

// Worked out by hand from the textbook formulas (powers of two, sines of multiples of pi/8, the
// bounce parabolas), not by running the code under test.
const EaseRow kRows[] = {
    {Ease::Linear, 1.70158f, 0, {0, 0.25, 0.5, 0.75, 1}},
    {Ease::InSine, 1.70158f, 0, {0, 0.0761205, 0.2928932, 0.6173166, 1}},
    {Ease::OutSine, 1.70158f, 0, {0, 0.3826834, 0.7071068, 0.9238795, 1}},
    {Ease::InOutSine, 1.70158f, 0, {0, 0.1464466, 0.5, 0.8535534, 1}},
    {Ease::InQuad, 1.70158f, 0, {0, 0.0625, 0.25, 0.5625, 1}},
    {Ease::OutQuad, 1.70158f, 0, {0, 0.4375, 0.75, 0.9375, 1}},
    {Ease::InOutQuad, 1.70158f, 0, {0, 0.125, 0.5, 0.875, 1}},
    {Ease::InCubic, 1.70158f, 0, {0, 0.015625, 0.125, 0.421875, 1}},
    {Ease::OutCubic, 1.70158f, 0, {0, 0.578125, 0.875, 0.984375, 1}},
    {Ease::InOutCubic, 1.70158f, 0, {0, 0.0625, 0.5, 0.9375, 1}},
    {Ease::InQuart, 1.70158f, 0, {0, 0.00390625, 0.0625, 0.31640625, 1}},
    {Ease::OutQuart, 1.70158f, 0, {0, 0.68359375, 0.9375, 0.99609375, 1}},
    {Ease::InOutQuart, 1.70158f, 0, {0, 0.03125, 0.5, 0.96875, 1}},
    {Ease::InQuint, 1.70158f, 0, {0, 0.0009765625, 0.03125, 0.2373046875, 1}},
    {Ease::OutQuint, 1.70158f, 0, {0, 0.7626953125, 0.96875, 0.9990234375, 1}},
    {Ease::InOutQuint, 1.70158f, 0, {0, 0.015625, 0.5, 0.984375, 1}},
    {Ease::InExpo, 1.70158f, 0, {0, 0.0055243, 0.03125, 0.1767767, 1}},
    {Ease::OutExpo, 1.70158f, 0, {0, 0.8232233, 0.96875, 0.9944757, 1}},
    {Ease::InOutExpo, 1.70158f, 0, {0, 0.015625, 0.5, 0.984375, 1}},
    {Ease::InCirc, 1.70158f, 0, {0, 0.0317542, 0.1339746, 0.3385622, 1}},
    {Ease::OutCirc, 1.70158f, 0, {0, 0.6614378, 0.8660254, 0.9682458, 1}},
    {Ease::InOutCirc, 1.70158f, 0, {0, 0.0669873, 0.5, 0.9330127, 1}},
    {Ease::InBack, 1.70158f, 0, {0, -0.0641366, -0.0876975, 0.1825903, 1}},
    {Ease::OutBack, 1.70158f, 0, {0, 0.8174097, 1.0876975, 1.0641366, 1}},
    {Ease::InOutBack, 1.70158f, 0, {0, -0.0996818, 0.5, 1.0996818, 1}},
    // Amplitude 1: the phase shift is period / 4, so the sines land on +-1/2 and 1.
    {Ease::InElastic, 1.0f, 0, {0, -0.0055243, -0.015625, 0.0883883, 1}},
    {Ease::OutElastic, 1.0f, 0, {0, 0.9116117, 1.015625, 1.0055243, 1}},
    {Ease::InOutElastic, 1.0f, 0, {0, 0.0119694, 0.5, 0.9880306, 1}},
    // Amplitude below 1 counts as 1.
    {Ease::OutElastic, 0.5f, 0, {0, 0.9116117, 1.015625, 1.0055243, 1}},
    // A period of 0.3 given explicitly is the default one.
    {Ease::InElastic, 1.0f, 0.3f, {0, -0.0055243, -0.015625, 0.0883883, 1}},
    {Ease::InBounce, 1.70158f, 0, {0, 0.02734375, 0.234375, 0.52734375, 1}},
    {Ease::OutBounce, 1.70158f, 0, {0, 0.47265625, 0.765625, 0.97265625, 1}},
    {Ease::InOutBounce, 1.70158f, 0, {0, 0.1171875, 0.5, 0.8828125, 1}},
    // Flash: out and back per flash; odd counts end on the end value, even ones on the start.
    {Ease::Flash, 3.0f, 0, {0, 0.75, 0.5, 0.25, 1}},
    {Ease::Flash, 2.0f, 0, {0, 0.5, 1, 0.5, 0}},
    {Ease::InFlash, 2.0f, 0, {0, 0.25, 1, 0.75, 0}},
    {Ease::OutFlash, 2.0f, 0, {0, 0.75, 1, 0.25, 0}},
    {Ease::InOutFlash, 2.0f, 0, {0, 0.5, 1, 0.5, 0}},
    // Growing flashes (period 0.5, 4 flashes): peaks 1 - 0.5 * (1 - k/4) at k = 1 and 3.
    {Ease::Flash, 4.0f, 0.5f, {0, 0.625, 0, 0.875, 0}},
    // Fading flashes (period -0.5): peaks 1 - 0.5 * (k - 1)/4.
    {Ease::Flash, 4.0f, -0.5f, {0, 1, 0, 0.75, 0}},
};

TEST(Ease, TableAtSamplePoints) {
  constexpr float kT[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (const EaseRow& row : kRows) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(engine::Evaluate(row.ease, kT[i], row.amplitude, row.period), row.at[i], 2e-6)
          << engine::EaseName(row.ease) << " amplitude " << row.amplitude << " period " << row.period << " at t "
          << kT[i];
    }
  }
}

TEST(Ease, DefaultsAreTheClassicOvershootAndElasticShape) {
  // Back's 1.70158 overshoot is the default argument.
  EXPECT_NEAR(engine::Evaluate(Ease::OutBack, 0.5f), 1.0876975, 2e-6);
  // Elastic takes the same default as its amplitude: a = 1.70158, phase p / (2 pi) asin(1 / a).
  const double a = 1.70158, p = 0.3;
  const double s = p / (2 * std::numbers::pi) * std::asin(1 / a);
  const double expected = a * std::pow(2.0, -2.5) * std::sin((0.25 - s) * 2 * std::numbers::pi / p) + 1;
  EXPECT_NEAR(engine::Evaluate(Ease::OutElastic, 0.25f), expected, 2e-6);
  // The default flash count rounds 1.70158 to 2.
  EXPECT_NEAR(engine::Evaluate(Ease::Flash, 1.0f), 0.0, 1e-7);
}

TEST(Ease, TimeOutsideTheUnitRangeIsClamped) {
  EXPECT_FLOAT_EQ(engine::Evaluate(Ease::InQuad, -0.5f), 0.0f);
  EXPECT_FLOAT_EQ(engine::Evaluate(Ease::InQuad, 1.5f), 1.0f);
}

TEST(Ease, NamesRoundTrip) {
  for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
    const auto e = static_cast<Ease>(i);
    const std::string name(engine::EaseName(e));
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_EQ(engine::EaseFromName(name), e) << name;
  }
  EXPECT_EQ(engine::EaseName(Ease::InOutBack), "InOutBack");
  EXPECT_FALSE(engine::EaseFromName("Sideways").has_value());
}

TEST(EaseCurve, HermiteBetweenKeysAndHeldOutside) {
  // Flat tangents: the smoothstep 3s^2 - 2s^3 between the keys.
  const engine::EaseCurve s({{1.0f, 1.0f, 0, 0}, {0.0f, 0.0f, 0, 0}});  // unsorted on purpose
  EXPECT_FLOAT_EQ(s.Evaluate(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(s.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(s.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(s.Evaluate(2.0f), 1.0f);
  // Tangents of 1 at both ends give the straight line; a middle key makes a peak.
  const engine::EaseCurve line({{0, 0, 1, 1}, {1, 1, 1, 1}});
  EXPECT_FLOAT_EQ(line.Evaluate(0.3f), 0.3f);
  const engine::EaseCurve peak({{0, 0, 0, 0}, {0.5f, 2.0f, 0, 0}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(peak.Evaluate(0.5f), 2.0f);
  EXPECT_FLOAT_EQ(peak.Evaluate(0.75f), 1.5f);
  EXPECT_FLOAT_EQ(engine::EaseCurve().Evaluate(0.4f), 0.4f);
}

}  // namespace
