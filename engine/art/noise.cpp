/*
 * Hashes integer lattice points into repeatable numbers and blends or compares them into noise.
 * The noise functions split a point into a cell and an offset, and hash lattice coordinates after
 * Wrap, which is what makes a period tile. Fbm and Ridged sum octaves of GradientNoise, and
 * DomainWarp feeds Fbm's output back in as coordinates. No state is kept between calls, so they
 * can run in any order or on several threads.
 */
#include "engine/art/noise.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::art {

namespace {
int Wrap(int v, int period) {
  // A period of 0 or less means no repeat and also keeps the % below from dividing by zero. In C++
  // -1 % 4 is -1, so the period is added back to give 3.
  if (period <= 0) return v;
  int m = v % period;
  return m < 0 ? m + period : m;
}
// Slope and curvature are both 0 at t = 0 and t = 1, so neighbouring cells join without a visible
// crease.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
}  // namespace

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h ^ (h >> 13)) * 0xC2B2AE35u;
  h ^= static_cast<std::uint32_t>(y) * 0x27D4EB2Fu;
  h = (h ^ (h >> 15)) * 0x165667B1u;
  return h ^ (h >> 16);
}

// Dropping 8 bits leaves 24, which a float holds exactly; the largest result is 16777215/16777216,
// so rounding can't reach 1.
float Hash01(int x, int y, std::uint32_t seed) { return static_cast<float>(Hash(x, y, seed) >> 8) / 16777216.0f; }

float ValueNoise(glm::vec2 p, std::uint32_t seed, int period, int periodY) {
  if (periodY < 0) periodY = period;
  // floor rather than a plain cast: -0.25 must give cell -1 and offset 0.75, not cell 0 with a
  // negative offset.
  float fx = std::floor(p.x), fy = std::floor(p.y);
  int x = static_cast<int>(fx), y = static_cast<int>(fy);
  float tx = Fade(p.x - fx), ty = Fade(p.y - fy);
  int x0 = Wrap(x, period), x1 = Wrap(x + 1, period), y0 = Wrap(y, periodY), y1 = Wrap(y + 1, periodY);
  float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed), c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float GradientNoise(glm::vec2 p, std::uint32_t seed, int period, int periodY) {
  if (periodY < 0) periodY = period;
  float fx = std::floor(p.x), fy = std::floor(p.y);
  int x = static_cast<int>(fx), y = static_cast<int>(fy);
  float rx = p.x - fx, ry = p.y - fy;
  // Only the hash sees wrapped coordinates; dx and dy come from the unwrapped corner, so offsets
  // stay right across the seam.
  auto grad = [&](int ix, int iy, float dx, float dy) {
    float a = Hash01(Wrap(ix, period), Wrap(iy, periodY), seed ^ 0xA5A5A5A5u) * 6.2831853f;
    return std::cos(a) * dx + std::sin(a) * dy;
  };
  float n00 = grad(x, y, rx, ry), n10 = grad(x + 1, y, rx - 1, ry);
  float n01 = grad(x, y + 1, rx, ry - 1), n11 = grad(x + 1, y + 1, rx - 1, ry - 1);
  float u = Fade(rx), v = Fade(ry);
  float a = n00 + (n10 - n00) * u, b = n01 + (n11 - n01) * u;
  // With unit gradients the peak is at the cell centre, where each corner is 0.7071 away; the
  // factor sqrt(2) brings that to 1.
  return (a + (b - a) * v) * 1.41421356f;
}

float Fbm(glm::vec2 p, std::uint32_t seed, const FractalOptions& o) {
  float sum = 0.0f, amp = 1.0f, norm = 0.0f, freq = 1.0f;
  int period = o.period, periodY = o.periodY < 0 ? o.period : o.periodY;
  for (int i = 0; i < std::max(o.octaves, 1); ++i) {
    sum += amp * GradientNoise(p * freq, seed + static_cast<std::uint32_t>(i) * 101u, period, periodY);
    norm += amp;
    amp *= o.gain;
    freq *= o.lacunarity;
    // The period grows with the frequency so that each octave repeats over the same stretch of p:
    // 4, 8, 16 at lacunarity 2. A fractional product is rounded and no longer matches freq
    // exactly.
    if (period > 0) period = static_cast<int>(std::lround(static_cast<float>(period) * o.lacunarity));
    if (periodY > 0) periodY = static_cast<int>(std::lround(static_cast<float>(periodY) * o.lacunarity));
  }
  return std::clamp(sum / norm, -1.0f, 1.0f);
}

float Ridged(glm::vec2 p, std::uint32_t seed, const FractalOptions& o) {
  float sum = 0.0f, amp = 1.0f, norm = 0.0f, freq = 1.0f, weight = 1.0f;
  int period = o.period, periodY = o.periodY < 0 ? o.period : o.periodY;
  for (int i = 0; i < std::max(o.octaves, 1); ++i) {
    float n = 1.0f - std::abs(GradientNoise(p * freq, seed + static_cast<std::uint32_t>(i) * 131u, period, periodY));
    n = n * n * weight;
    // The next octave is scaled by this one's height, so detail gathers on the crests: noise 0.5
    // gives n = 0.25 and weight 0.5, while n of 0.5 or more gives full weight.
    weight = std::clamp(n * 2.0f, 0.0f, 1.0f);
    sum += amp * n;
    norm += amp;
    amp *= o.gain;
    freq *= o.lacunarity;
    if (period > 0) period = static_cast<int>(std::lround(static_cast<float>(period) * o.lacunarity));
    if (periodY > 0) periodY = static_cast<int>(std::lround(static_cast<float>(periodY) * o.lacunarity));
  }
  return std::clamp(sum / norm, 0.0f, 1.0f);
}

WorleySample Worley(glm::vec2 p, std::uint32_t seed, int period, float jitter, int periodY) {
  if (periodY < 0) periodY = period;
  float fx = std::floor(p.x), fy = std::floor(p.y);
  int cx = static_cast<int>(fx), cy = static_cast<int>(fy);
  WorleySample s;
  s.f1 = s.f2 = 1e9f;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      int ix = cx + dx, iy = cy + dy;
      int wx = Wrap(ix, period), wy = Wrap(iy, periodY);
      std::uint32_t h = Hash(wx, wy, seed);
      // The jitter is hashed from the wrapped cell but the point is placed in the unwrapped one:
      // with period 4, cell -1 borrows cell 3's jitter yet stays beside p. Jitter 1 keeps a point
      // within its own cell; 0 gives a regular grid.
      glm::vec2 f(static_cast<float>(ix) + 0.5f + (Hash01(wx, wy, seed ^ 0x1234567u) - 0.5f) * jitter,
                  static_cast<float>(iy) + 0.5f + (Hash01(wx, wy, seed ^ 0x7654321u) - 0.5f) * jitter);
      float d = glm::length(f - p);
      if (d < s.f1) {
        // The old nearest must move to f2 before f1 is overwritten. A tie goes to the branch
        // below, leaving f1 equal to f2.
        s.f2 = s.f1;
        s.f1 = d;
        s.cell = h;
        s.nearest = f;
      } else if (d < s.f2) {
        s.f2 = d;
      }
    }
  }
  return s;
}

glm::vec2 DomainWarp(glm::vec2 p, float amount, std::uint32_t seed, const FractalOptions& o) {
  // The shifted points and different seeds keep the x and y displacements from being the same
  // field, which would push everything along the diagonal.
  glm::vec2 q(Fbm(p, seed, o), Fbm(p + glm::vec2(5.2f, 1.3f), seed + 7u, o));
  glm::vec2 r(Fbm(p + amount * q + glm::vec2(1.7f, 9.2f), seed + 13u, o),
              Fbm(p + amount * q + glm::vec2(8.3f, 2.8f), seed + 19u, o));
  return p + amount * r;
}

}  // namespace engine::art
