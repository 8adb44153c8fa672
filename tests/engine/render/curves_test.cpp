/*
 * Checks hex colour parsing, gradient evaluation and animation curves against small tables of
 * hand-worked values. Each table also covers the edges: malformed text, times outside the key
 * range and keys given out of order.
 */
#include <gtest/gtest.h>

#include "engine/render/color.h"
#include "engine/render/curves.h"

namespace engine {
namespace {

// The leading # and the alpha digits are optional, and either letter case parses. Alpha 80 is 128
// / 255.
TEST(Color, HexParsing) {
  struct Case {
    const char* text;
    bool ok;
    Color expect;
  };
  const Case cases[] = {
      {"#FF0000", true, {1, 0, 0, 1}},
      {"00ff0080", true, {0, 1, 0, 128 / 255.0f}},
      {"#123456", true, Color::FromBytes(0x12, 0x34, 0x56)},
      {"#12345", false, {}},
      {"#GG0000", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    auto parsed = Color::TryParseHex(c.text);
    // Must be an ASSERT, since the parsed value is dereferenced below.
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_TRUE(ApproximatelyEqual(*parsed, c.expect)) << c.text;
    }
  }
  EXPECT_EQ(Color::Hex("#12345678").ToHex(), "#12345678");
  // A factor of 2 is clamped to 1.
  EXPECT_TRUE(ApproximatelyEqual(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White()));
}

// Colour and alpha interpolate over their own keys. At 0.25 the colour is halfway from red (0) to
// green (0.5), while alpha has gone a quarter of the way from 1 to 0, giving 0.75.
TEST(Gradient, EvaluatesColourAndAlphaKeysApart) {
  Gradient g;
  g.SetKeys({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}, {Color::Green(), 0.5f}},
            {{1.0f, 0.0f}, {0.0f, 1.0f}});
  struct Case {
    float t;
    Color expect;
  };
  const Case cases[] = {
      {-1.0f, {1, 0, 0, 1}},       // clamped
      {0.0f, {1, 0, 0, 1}},
      {0.25f, {0.5f, 0.5f, 0, 0.75f}},
      {0.5f, {0, 1, 0, 0.5f}},     // keys are sorted by time
      {0.75f, {0, 0.5f, 0.5f, 0.25f}},
      {1.0f, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) EXPECT_TRUE(ApproximatelyEqual(g.Evaluate(c.t), c.expect, 1e-4f)) << c.t;
  // Fixed mode steps instead of blending: red holds until green's key at 0.5. Alpha is forced to 1
  // so only colour is compared.
  g.mode = GradientMode::Fixed;
  EXPECT_TRUE(ApproximatelyEqual(g.Evaluate(0.49f).WithAlpha(1), Color::Red()));
  EXPECT_TRUE(ApproximatelyEqual(g.Evaluate(0.5f).WithAlpha(1), Color::Green()));
}

TEST(AnimationCurve, Shapes) {
  AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  AnimationCurve constant = AnimationCurve::Constant(0, 1, 3);
  struct Case {
    const AnimationCurve* curve;
    float t;
    float expect;
  };
  // Outside its keys the linear curve holds its end values, 0 and 4.
  const Case cases[] = {
      {&linear, -1, 0}, {&linear, 0.5f, 1}, {&linear, 1, 2}, {&linear, 5, 4},
      {&ease, 0.5f, 0.5f}, {&ease, 0.25f, 0.15625f},  // 3t^2 - 2t^3
      {&constant, 0.7f, 3},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expect, 1e-4f) << c.t;
  AnimationCurve empty;
  EXPECT_EQ(empty.Evaluate(0.3f), 0.0f);
  AnimationCurve keys;
  EXPECT_EQ(keys.AddKey(1, 10), 0);
  // AddKey returns the key's index, so the earlier time takes 0 and moves the first key to 1.
  EXPECT_EQ(keys.AddKey(0, 0), 0);  // kept in time order
  EXPECT_EQ(keys.AddKey(0, 5), -1);  // one key per time
  keys.SmoothTangents(0);
  keys.SmoothTangents(1);
  // Halfway between 0 and 10. Had the refused key (0, 5) replaced (0, 0), this would be about 7.5.
  EXPECT_NEAR(keys.Evaluate(0.5f), 5.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
