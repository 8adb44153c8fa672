/*
 * Converts colours to and from hex text, builds them from hue, saturation and value, and blends,
 * clamps and compares them by channel.
 */
#include "engine/render/color.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

std::optional<Color> Color::TryParseHex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 255 so that six digits give an opaque colour: "#FF8000" becomes 255, 128, 0,
  // 255. The length check above leaves an even count, so i + 1 stays inside the text.
  int bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int hi = HexDigit(text[i]);
    int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = hi * 16 + lo;
  }
  return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

Color Color::Hex(std::string_view text, Color fallback) {
  auto c = TryParseHex(text);
  return c ? *c : fallback;
}

std::string Color::ToHex() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", R8(), G8(), B8(), A8());
  return buf;
}

Color Color::HSV(float h, float s, float v, float alpha) {
  // Hue wraps instead of clamping: 1.25 and 0.25 are the same. A tiny negative hue can round up to
  // exactly 1 here, which the % 6 below sends back to sector 0.
  h = h - std::floor(h);
  s = Clamp01(s);
  v = Clamp01(v);
  float h6 = h * 6.0f;
  int sector = static_cast<int>(h6) % 6;
  // Position within the sector. Hue 0.25 at full saturation and value gives h6 1.5, sector 1, f
  // 0.5 and q 0.5, so the colour is (0.5, 1, 0).
  float f = h6 - std::floor(h6);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
  }
}

Color Color::Lerp(const Color& from, const Color& to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }

Color Color::Clamped() const { return {Clamp01(r), Clamp01(g), Clamp01(b), Clamp01(a)}; }

bool ApproximatelyEqual(const Color& x, const Color& y, float epsilon) {
  return std::fabs(x.r - y.r) <= epsilon && std::fabs(x.g - y.g) <= epsilon && std::fabs(x.b - y.b) <= epsilon &&
         std::fabs(x.a - y.a) <= epsilon;
}

}  // namespace engine
