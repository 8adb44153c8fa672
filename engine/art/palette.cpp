/*
 * Converts colours between sRGB, OKLab and HSV, and derives shades, tints, mixes and toy palettes
 * from them. The OKLab edits make one round trip: channels become linear, move to OKLab, change
 * there, and return through FromOklab, which clips them. Alpha skips the conversion and travels
 * separately. Nothing here keeps state, so call order is free.
 */
#include "engine/art/palette.h"

#include <algorithm>
#include <cmath>

namespace engine::art {

namespace {
// Negative input takes the straight-line branch, so pow never gets a negative base. Values above 1
// are not cut here.
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToSrgb(float c) {
  // OKLab edits can push a channel outside 0..1. Each channel is cut on its own, so a very
  // saturated result may shift slightly in hue.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}
}  // namespace

Oklab ToOklab(const Color& c) {
  float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
  // cbrt accepts negative input, where pow with a fractional exponent would give NaN.
  float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

Color FromOklab(const Oklab& lab, float alpha) {
  float l = lab.L + 0.3963377774f * lab.a + 0.2158037573f * lab.b;
  float m = lab.L - 0.1055613458f * lab.a - 0.0638541728f * lab.b;
  float s = lab.L - 0.0894841775f * lab.a - 1.2914855480f * lab.b;
  l = l * l * l;
  m = m * m * m;
  s = s * s * s;
  return {ToSrgb(4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s),
          ToSrgb(-1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s),
          ToSrgb(-0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s), alpha};
}

Hsv ToHsv(const Color& c) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  float d = mx - mn;
  Hsv out;
  out.v = mx;
  out.s = mx > 0.0f ? d / mx : 0.0f;
  // Greys have no hue: h keeps its default 0 and the divisions by d are never reached.
  if (d <= 0.0f) return out;
  float h;
  // h counts sixths of the wheel from red. For (1, 0, 0.5) it is -0.5, then -0.083, and wraps to
  // 0.917.
  if (mx == c.r) h = (c.g - c.b) / d;
  else if (mx == c.g) h = 2.0f + (c.b - c.r) / d;
  else h = 4.0f + (c.r - c.g) / d;
  h /= 6.0f;
  out.h = h < 0.0f ? h + 1.0f : h;
  return out;
}

// Subtracting the floor wraps hue both ways: 1.25 becomes 0.25 and -0.25 becomes 0.75.
Color FromHsv(const Hsv& hsv, float alpha) { return Color::HSV(hsv.h - std::floor(hsv.h), hsv.s, hsv.v, alpha); }

Color Shade(const Color& c, float amount) {
  Oklab lab = ToOklab(c);
  float k = std::clamp(amount, 0.0f, 1.0f);
  lab.L *= 1.0f - k;
  // Keep some colour in dark shades: chroma falls slower than lightness.
  lab.a *= 1.0f - k * 0.5f;
  lab.b *= 1.0f - k * 0.5f;
  return FromOklab(lab, c.a);
}

// White borrows the alpha of c, so the mix leaves transparency unchanged.
Color Tint(const Color& c, float amount) { return MixOklab(c, Color::White().WithAlpha(c.a), amount); }

Color MixOklab(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  Oklab x = ToOklab(a), y = ToOklab(b);
  return FromOklab({x.L + (y.L - x.L) * t, x.a + (y.a - x.a) * t, x.b + (y.b - x.b) * t}, a.a + (b.a - a.a) * t);
}

Color RotateHue(const Color& c, float degrees) {
  Oklab lab = ToOklab(c);
  float r = degrees * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
  return FromOklab({lab.L, lab.a * cs - lab.b * sn, lab.a * sn + lab.b * cs}, c.a);
}

std::vector<Color> Harmonize(const Color& base, Harmony kind) {
  switch (kind) {
    case Harmony::Complementary: return {base, RotateHue(base, 180)};
    case Harmony::Analogous: return {base, RotateHue(base, -30), RotateHue(base, 30)};
    case Harmony::Triadic: return {base, RotateHue(base, 120), RotateHue(base, 240)};
    case Harmony::SplitComplementary: return {base, RotateHue(base, 150), RotateHue(base, 210)};
    case Harmony::Tetradic: return {base, RotateHue(base, 90), RotateHue(base, 180), RotateHue(base, 270)};
  }
  return {base};
}

ToyPalette MakeToyPalette(const Color& base) {
  ToyPalette p;
  p.base = base;
  p.light = Tint(base, 0.35f);
  p.dark = Shade(base, 0.25f);
  // Shadows lean cool and highlights warm, as toys under a warm lamp do.
  p.shadow = MixOklab(Shade(base, 0.45f), Color::FromRGB(0x2B2D6E), 0.2f);
  p.highlight = MixOklab(Tint(base, 0.7f), Color::FromRGB(0xFFF6D8), 0.3f);
  p.outline = Shade(base, 0.6f);
  return p;
}

}  // namespace engine::art
