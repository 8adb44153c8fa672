/*
 * Computes surface colours from procedural noise, one point at a time. MaterialAt wraps the
 * coordinate into one tile, fills in default colours and hands over to one function per kind,
 * which layers several noises and blends between two colours. MaterialPaint and MaterialTexture
 * wrap that same call in a closure for the canvas and for a cached texture, so both show the same
 * pattern. The layers take different offsets of one seed so that they don't line up, and their
 * lattice sizes are whole numbers so that opposite tile edges meet. The two masks follow the same
 * scheme but return a coverage value instead of a colour.
 */
#include "engine/art/materials.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/art/noise.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"

namespace engine::art {

namespace {
constexpr float kTau = 6.2831853f;

float Fract(float v) { return v - std::floor(v); }
// Smoothstep: 0 at e0, 1 at e1, with a flat slope at both ends. The edges must differ, since their
// difference is the divisor.
float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
Color Lerp(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }
Color Bright(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a).Clamped(); }
// Turns the scale into a whole repeat count of at least 1: 0.2 gives 1 and 2.6 gives 3. A
// fractional count would stop the pattern partway through a repeat at the tile edge.
int Whole(float v) { return std::max(1, static_cast<int>(std::lround(v))); }

// A fBm tiling with `px` x `py` lattice cells per tile.
float TileFbm(glm::vec2 uv, int px, int py, std::uint32_t seed, int octaves = 4) {
  // The periods equal the factors uv is multiplied by, so u = 0 and u = 1 land on the same lattice
  // cell. Unequal px and py stretch the noise: more cells along an axis means finer detail that
  // way.
  FractalOptions o;
  o.octaves = octaves;
  o.period = px;
  o.periodY = py;
  return Fbm({uv.x * static_cast<float>(px), uv.y * static_cast<float>(py)}, seed, o);
}

Color Wood(glm::vec2 uv, Color light, Color dark, std::uint32_t seed, float scale) {
  int s = Whole(scale);
  // Rings run along v, bent by a slow warp; each ring darkens sharply at its end (the late wood).
  float warp = TileFbm(uv, 2 * s, 2 * s, seed, 3);
  // Between u = 0 and u = 1 this grows by exactly 9 * s, a whole number that Fract removes, and
  // the sine runs s full cycles in v. Both keep the rings joined across the tile edge.
  float x = uv.x * 9.0f * static_cast<float>(s) + warp * 1.1f + 0.2f * std::sin(kTau * uv.y * static_cast<float>(s));
  // The fifth power keeps most of a ring light: halfway through it gives about 0.03, at 0.9 about
  // 0.59, and then it drops back to 0 at the next ring.
  float late = std::pow(Fract(x), 5.0f);
  float streak = TileFbm(uv, 72 * s, 2 * s, seed + 5u, 3) * 0.5f + 0.5f;
  float pores = ValueNoise({uv.x * 160.0f * s, uv.y * 24.0f * s}, seed + 6u, 160 * s, 24 * s);
  // Zero from a quarter of a cell away from the nearest feature point, so knots stay small,
  // separate spots.
  float knot = std::max(0.0f, 1.0f - Worley({uv.x * 3 * s, uv.y * 3 * s}, seed + 9u, 3 * s).f1 * 4.0f);
  // The weights add up to more than 1, so a knot on late wood can overshoot; Lerp clamps t and the
  // result stops at the dark colour.
  float t = 0.55f * late + 0.3f * streak * streak + 0.12f * pores + 0.5f * knot * knot;
  return Lerp(light, dark, t);
}

Color Metal(glm::vec2 uv, Color base, std::uint32_t seed, float scale) {
  int s = Whole(scale);
  // Few cells along u and hundreds along v draw the noise out into fine lines running along u.
  float brush = TileFbm(uv, 3 * s, 220 * s, seed, 3) * 0.5f + TileFbm(uv, 1 * s, 512 * s, seed + 3u, 2) * 0.5f;
  // One cosine cycle over the tile, brightest at v = 0.85, so the sheen also meets itself at the
  // edge.
  float sheen = 0.5f + 0.5f * std::cos(kTau * (uv.y + 0.15f));
  float k = 0.82f + 0.12f * brush + 0.16f * sheen;
  return Bright(base, k);
}

Color Cloth(glm::vec2 uv, Color warpColor, Color weftColor, std::uint32_t seed, float scale) {
  // A multiple of 24 is even, which the checkerboard below needs: an odd count would put two equal
  // crossings side by side where tiles meet.
  int threads = 24 * Whole(scale);
  float fu = uv.x * static_cast<float>(threads), fv = uv.y * static_cast<float>(threads);
  int i = static_cast<int>(std::floor(fu)), j = static_cast<int>(std::floor(fv));
  bool warpOver = ((i + j) & 1) == 0;
  float across = warpOver ? Fract(fu) : Fract(fv);   // 0..1 across the thread on top
  float along = warpOver ? Fract(fv) : Fract(fu);
  float round = std::sin(3.14159265f * across);       // the thread's roundness
  float dip = 0.75f + 0.25f * std::sin(3.14159265f * along);  // where it dives under the next
  float fuzz = ValueNoise({uv.x * 180.0f, uv.y * 180.0f}, seed, 180) * 0.12f;
  Color c = warpOver ? warpColor : weftColor;
  // With the fuzz term left out, the edge of a thread gets 0.55 of its colour and the crown at the
  // middle of a crossing gets the full colour.
  return Bright(c, 0.55f + 0.45f * round * dip + fuzz - 0.06f);
}

Color Paper(glm::vec2 uv, Color base, Color fibre, std::uint32_t seed, float scale) {
  int s = Whole(scale);
  float cloud = TileFbm(uv, 4 * s, 4 * s, seed, 4) * 0.5f + 0.5f;
  // One minus the absolute noise peaks where the noise crosses zero, which traces thin curved
  // lines. The twelfth power then narrows them: 0.95 becomes 0.54, but 0.8 only 0.07.
  float fibres = 1.0f - std::abs(TileFbm(uv, 40 * s, 40 * s, seed + 2u, 2));
  fibres = std::pow(fibres, 12.0f);
  // The hash is taken per cell of a 256 * s grid, so a speck fills one whole cell. The cast
  // truncates, which equals floor here because MaterialAt has already made uv non-negative.
  float speck = Hash01(static_cast<int>(uv.x * 256.0f * s), static_cast<int>(uv.y * 256.0f * s), seed + 7u) > 0.996f ? 1.0f : 0.0f;
  Color c = Bright(base, 0.94f + 0.06f * cloud);
  c = Lerp(c, fibre, fibres * 0.35f + speck * 0.5f);
  return c;
}

Color Sand(glm::vec2 uv, Color base, Color dark, std::uint32_t seed, float scale) {
  int s = Whole(scale);
  // The noise shifts the phase of 9 * s whole cycles, which bends the ripples without changing how
  // many fit in a tile.
  float ripple = 0.5f + 0.5f * std::sin(kTau * (uv.y * 9.0f * s + TileFbm(uv, 3 * s, 3 * s, seed, 3) * 1.5f));
  float grain = ValueNoise({uv.x * 256.0f * s, uv.y * 256.0f * s}, seed + 1u, 256 * s);
  float patch = TileFbm(uv, 5 * s, 5 * s, seed + 4u, 3) * 0.5f + 0.5f;
  Color c = Lerp(base, dark, 0.25f * ripple + 0.3f * patch);
  return Bright(c, 0.9f + 0.2f * grain);
}

Color Marble(glm::vec2 uv, Color base, Color vein, std::uint32_t seed, float scale) {
  int s = Whole(scale);
  FractalOptions o;
  o.octaves = 4;
  o.period = 3 * s;
  glm::vec2 p = DomainWarp(uv * static_cast<float>(3 * s), 0.8f, seed, o);
  // Copying o keeps the period of 3 * s, which must match the factor applied to uv above; only the
  // octave count differs.
  FractalOptions r = o;
  r.octaves = 5;
  float veins = Ridged(p, seed + 11u, r);
  // Ridge values under 0.72 show no vein, 0.845 is half strength, and 0.97 upwards is full.
  veins = Smooth(0.72f, 0.97f, veins);
  float cloud = Fbm(p, seed + 5u, o) * 0.5f + 0.5f;
  Color c = Bright(base, 0.93f + 0.07f * cloud);
  return Lerp(c, vein, veins * 0.85f);
}

Color Snow(glm::vec2 uv, Color base, Color shadow, std::uint32_t seed, float scale) {
  int s = Whole(scale);
  float drift = TileFbm(uv, 3 * s, 3 * s, seed, 4) * 0.5f + 0.5f;
  float crust = ValueNoise({uv.x * 96.0f * s, uv.y * 96.0f * s}, seed + 2u, 96 * s);
  float sparkle = Hash01(static_cast<int>(uv.x * 512.0f * s), static_cast<int>(uv.y * 512.0f * s), seed + 3u) > 0.993f ? 1.0f : 0.0f;
  Color c = Lerp(base, shadow, Smooth(0.45f, 0.9f, drift) * 0.6f + crust * 0.08f);
  return Lerp(c, Color::White(), sparkle);
}

Color Grass(glm::vec2 uv, Color base, Color tip, std::uint32_t seed, float scale) {
  int s = Whole(scale);
  // Turf seen from above: three layers of blades, each a cell of a tall, thin cellular noise,
  // darker at the root and lit at the tip, the nearer layers over the farther.
  float patch = TileFbm(uv, 3 * s, 3 * s, seed + 3u, 3) * 0.5f + 0.5f;
  // Starts from a shaded ground colour that stays visible wherever none of the three layers puts a
  // blade.
  Color c = Shade(base, 0.45f);
  for (int layer = 0; layer < 3; ++layer) {
    // For s = 1 the layers have 48 x 10, 64 x 13 and 80 x 16 cells. Each count is whole, so each
    // layer tiles by itself, and later layers are painted over earlier ones.
    int cx = (48 + 16 * layer) * s, cy = (10 + 3 * layer) * s;
    float bend = TileFbm(uv, 4 * s, 4 * s, seed + 11u * static_cast<std::uint32_t>(layer), 2) * 0.6f;
    glm::vec2 q(uv.x * static_cast<float>(cx) + bend, uv.y * static_cast<float>(cy));
    WorleySample w = Worley(q, seed + 17u * static_cast<std::uint32_t>(layer + 1), cx, 0.9f, cy);
    glm::vec2 d = q - w.nearest;
    // Above the feature point d.y adds to the distance, so the blade narrows towards its tip;
    // below it nothing is added. At d.x = 0.2 the coverage is about 0.58 level with the point, and
    // it falls to 0 by d.y = 0.3.
    float blade = 1.0f - Smooth(0.12f, 0.3f, std::abs(d.x) + std::max(0.0f, d.y) * 0.35f);
    float height = std::clamp(0.5f + d.y * 0.8f, 0.0f, 1.0f);  // 0 at the root, 1 at the tip
    // The low byte of the cell id gives one shade from 0 to 1 for the whole blade, so neighbouring
    // blades differ but a single one doesn't flicker.
    float shade = static_cast<float>(w.cell & 0xFF) / 255.0f;
    Color bc = Lerp(Lerp(Shade(base, 0.25f), base, shade), tip, height * (0.3f + 0.4f * shade));
    c = Lerp(c, bc, blade);
  }
  return Bright(c, 0.85f + 0.25f * patch);
}
}  // namespace

// The name is also part of the cache key in MaterialTexture, so two kinds must not share one.
const char* MaterialName(MaterialKind kind) {
  switch (kind) {
    case MaterialKind::Wood: return "wood";
    case MaterialKind::BrushedMetal: return "metal";
    case MaterialKind::Cloth: return "cloth";
    case MaterialKind::Paper: return "paper";
    case MaterialKind::Sand: return "sand";
    case MaterialKind::Marble: return "marble";
    case MaterialKind::Snow: return "snow";
    case MaterialKind::Grass: return "grass";
  }
  return "material";
}

Color MaterialBase(MaterialKind kind) {
  switch (kind) {
    case MaterialKind::Wood: return Color::FromRGB(0xD9A066);
    case MaterialKind::BrushedMetal: return Color::FromRGB(0xA9B1BC);
    case MaterialKind::Cloth: return Color::FromRGB(0xC0392B);
    case MaterialKind::Paper: return Color::FromRGB(0xF6EEDC);
    case MaterialKind::Sand: return Color::FromRGB(0xE8C98F);
    case MaterialKind::Marble: return Color::FromRGB(0xF2F0EC);
    case MaterialKind::Snow: return Color::FromRGB(0xF8FBFF);
    case MaterialKind::Grass: return Color::FromRGB(0x4E9A2F);
  }
  return Color::White();
}

Color MaterialAccent(MaterialKind kind) {
  switch (kind) {
    case MaterialKind::Wood: return Color::FromRGB(0x8A5329);
    case MaterialKind::BrushedMetal: return Color::FromRGB(0x6C7580);
    case MaterialKind::Cloth: return Color::FromRGB(0xE8D8B0);
    case MaterialKind::Paper: return Color::FromRGB(0xC9B99A);
    case MaterialKind::Sand: return Color::FromRGB(0xB88A4E);
    case MaterialKind::Marble: return Color::FromRGB(0x6F7580);
    case MaterialKind::Snow: return Color::FromRGB(0xB9CCE8);
    case MaterialKind::Grass: return Color::FromRGB(0xC8E66A);
  }
  return Color::Black();
}

Color MaterialAt(MaterialKind kind, glm::vec2 uv, const MaterialOptions& o) {
  // Subtracting the floor wraps negative coordinates too: -0.25 becomes 0.75. The functions called
  // below count on this range.
  uv = {uv.x - std::floor(uv.x), uv.y - std::floor(uv.y)};
  // Base and accent fall back separately, so a caller may set one and keep the default of the
  // other.
  Color base = o.base.a > 0.0f ? o.base : MaterialBase(kind);
  Color accent = o.accent.a > 0.0f ? o.accent : MaterialAccent(kind);
  switch (kind) {
    case MaterialKind::Wood: return Wood(uv, base, accent, o.seed, o.scale);
    case MaterialKind::BrushedMetal: return Metal(uv, base, o.seed, o.scale);
    case MaterialKind::Cloth: return Cloth(uv, base, accent, o.seed, o.scale);
    case MaterialKind::Paper: return Paper(uv, base, accent, o.seed, o.scale);
    case MaterialKind::Sand: return Sand(uv, base, accent, o.seed, o.scale);
    case MaterialKind::Marble: return Marble(uv, base, accent, o.seed, o.scale);
    case MaterialKind::Snow: return Snow(uv, base, accent, o.seed, o.scale);
    case MaterialKind::Grass: return Grass(uv, base, accent, o.seed, o.scale);
  }
  return base;
}

float GrimeMask(glm::vec2 uv, float amount, std::uint32_t seed) {
  uv = {uv.x - std::floor(uv.x), uv.y - std::floor(uv.y)};
  // Smudges run down (streaks stretched along v) and gather where the broad noise is high.
  float broad = TileFbm(uv, 3, 3, seed, 4) * 0.5f + 0.5f;
  float streaks = TileFbm(uv, 24, 3, seed + 1u, 3) * 0.5f + 0.5f;
  float v = broad * 0.7f + streaks * 0.3f;
  // Raising the amount lowers the threshold. At 0.5 the mask is 0 for v up to 0.35 and 1 from 0.6.
  float edge = 1.0f - std::clamp(amount, 0.0f, 1.0f);
  return Smooth(edge - 0.15f, edge + 0.1f, v);
}

float DirtMask(glm::vec2 uv, float amount, std::uint32_t seed) {
  float a = std::clamp(amount, 0.0f, 1.0f);
  // This exit is needed as well as quick: with a = 0 the radius r below is 0, and Smooth would
  // divide by zero.
  if (a <= 0.0f) return 0.0f;
  uv = {uv.x - std::floor(uv.x), uv.y - std::floor(uv.y)};
  // Specks around scattered points, bigger where the clumping noise is high, over a thin film.
  WorleySample w = Worley({uv.x * 10.0f, uv.y * 10.0f}, seed, 10);
  float clump = TileFbm(uv, 4, 4, seed + 2u, 3) * 0.5f + 0.5f;
  // The speck radius in cells: for clump 0.5 it is 0.36 at full amount and 0.18 at half.
  float r = 0.4f * a * (0.4f + clump);
  float speck = 1.0f - Smooth(r * 0.55f, r, w.f1);
  float film = Smooth(1.05f - a, 1.3f - a * 0.5f, clump + 0.15f) * 0.45f;
  return std::clamp(std::max(speck, film), 0.0f, 1.0f);
}

Paint MaterialPaint(MaterialKind kind, const Rect& area, const MaterialOptions& options) {
  // Everything is captured by value, so the paint doesn't depend on the caller's area or options
  // staying alive. The floors on width and height keep an empty area from dividing by zero.
  return Paint::Pattern([kind, area, options](glm::vec2 p) {
    glm::vec2 uv((p.x - area.x) / std::max(area.width, 1e-3f), (p.y - area.y) / std::max(area.height, 1e-3f));
    return MaterialAt(kind, uv, options);
  });
}

TexturePtr MaterialTexture(MaterialKind kind, int size, const MaterialOptions& o) {
  char key[160];
  // The key has to hold each input that changes the colours, so a new field in MaterialOptions
  // must be added here. The size isn't in it; FieldTexture receives that separately.
  std::snprintf(key, sizeof key, "material:%s:%s:%s:%u:%.3g", MaterialName(kind), o.base.ToHex().c_str(),
                o.accent.ToHex().c_str(), o.seed, static_cast<double>(o.scale));
  return FieldTexture(key, size, size, [kind, o](glm::vec2 uv) { return MaterialAt(kind, uv, o); });
}

}  // namespace engine::art
