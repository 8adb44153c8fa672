#pragma once
// Colour helpers for families of toys: OKLab (perceptually even lightness, so shades and tints
// of different hues match), HSV, and harmonies (complement, analogous, triadic ...).

#include <vector>

#include "engine/render/color.h"

namespace engine::art {

struct Oklab {
  float L = 0.0f;  // 0 black .. 1 white
  float a = 0.0f;  // green .. red
  float b = 0.0f;  // blue .. yellow
};
struct Hsv {
  float h = 0.0f;  // 0..1 around the wheel
  float s = 0.0f;
  float v = 0.0f;
};

Oklab ToOklab(const Color& c);
Color FromOklab(const Oklab& lab, float alpha = 1.0f);  // clamped into sRGB
Hsv ToHsv(const Color& c);
Color FromHsv(const Hsv& hsv, float alpha = 1.0f);

// Darker by amount (0..1) in OKLab lightness, hue kept.
Color Shade(const Color& c, float amount);
// Lighter towards white by amount (0..1) in OKLab.
Color Tint(const Color& c, float amount);
// Between a and b in OKLab (no muddy middle).
Color MixOklab(const Color& a, const Color& b, float t);
// The hue turned by degrees in OKLab (lightness and chroma kept).
Color RotateHue(const Color& c, float degrees);

enum class Harmony { Complementary, Analogous, Triadic, SplitComplementary, Tetradic };
// The base colour first, then its partners.
std::vector<Color> Harmonize(const Color& base, Harmony kind);

// The colours a toy of one base colour is drawn with.
struct ToyPalette {
  Color base, light, dark, shadow, highlight, outline;
};
ToyPalette MakeToyPalette(const Color& base);

}  // namespace engine::art
