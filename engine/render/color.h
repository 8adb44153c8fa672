#pragma once
// Colours: four floats in [0, 1] (values outside are allowed while blending), straight alpha.
// Arithmetic is component-wise so tweens can interpolate colours like vectors.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  // From 8-bit channels (0..255).
  static constexpr Color FromBytes(int red, int green, int blue, int alpha = 255) {
    return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
  }
  // From 0xRRGGBB (opaque).
  static constexpr Color FromRGB(std::uint32_t rgb) {
    return FromBytes(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                     static_cast<int>(rgb & 0xFF));
  }
  // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nothing when the text is not a colour.
  static std::optional<Color> TryParseHex(std::string_view text);
  // TryParseHex, or fallback when the text is not a colour.
  static Color Hex(std::string_view text, Color fallback = Color(1, 0, 1, 1));
  // "#RRGGBBAA", upper case.
  std::string ToHex() const;
  // From hue, saturation and value, all in [0, 1].
  static Color HSV(float h, float s, float v, float alpha = 1.0f);

  // The named colours of the engine.
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color Cyan() { return {0, 1, 1, 1}; }
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color Grey() { return Gray(); }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // t is clamped to [0, 1].
  static Color Lerp(const Color& from, const Color& to, float t);
  static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Each channel clamped to [0, 1].
  Color Clamped() const;
  // Channel i: 0 r, 1 g, 2 b, 3 a.
  float& operator[](int i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
  float operator[](int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
  // Channels rounded to 8 bits, clamped.
  std::uint8_t R8() const { return ToByte(r); }
  std::uint8_t G8() const { return ToByte(g); }
  std::uint8_t B8() const { return ToByte(b); }
  std::uint8_t A8() const { return ToByte(a); }
  static std::uint8_t ToByte(float v) {
    float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
  }
  // Perceived brightness (0.299 r + 0.587 g + 0.114 b).
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  friend constexpr Color operator*(float s, const Color& c) { return c * s; }
  Color& operator+=(const Color& o) { return *this = *this + o; }
  Color& operator-=(const Color& o) { return *this = *this - o; }
  Color& operator*=(const Color& o) { return *this = *this * o; }
  Color& operator*=(float s) { return *this = *this * s; }
  friend constexpr bool operator==(const Color& x, const Color& y) = default;
};

// Colours compare equal when every channel is within epsilon.
bool ApproximatelyEqual(const Color& x, const Color& y, float epsilon = 1.0f / 512.0f);

// How colours land on what is already there: straight alpha, premultiplied alpha, adding light,
// darkening by multiplying.
enum class BlendMode { Alpha, Premultiplied, Additive, Multiply };

}  // namespace engine
