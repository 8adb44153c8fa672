/*
 * Builds the symbol drawings from straight edges and sampled arcs, keeps them in one shared list,
 * and feeds that list to a new recogniser on request. Point spacing here need not be even, because
 * AddTemplate resamples the strokes.
 */
#include "engine/gesture/symbols.h"

#include <cmath>

namespace engine::gesture {

namespace {

constexpr float kPi = 3.14159265f;

// A polyline through the corners, each edge split into `per` pieces.
Stroke Lines(std::initializer_list<glm::vec2> corners, int per = 6) {
  // Each edge gives its start and inner points but not its end, so the last corner is added after
  // the loop: three corners at 6 pieces make 13 points. At least one corner is required.
  Stroke s;
  std::vector<glm::vec2> c(corners);
  for (std::size_t i = 0; i + 1 < c.size(); ++i) {
    for (int k = 0; k < per; ++k) s.push_back(c[i] + (c[i + 1] - c[i]) * (static_cast<float>(k) / static_cast<float>(per)));
  }
  s.push_back(c.back());
  return s;
}

Drawing Curves() {
  // A wave of one and a half periods from left to right.
  Stroke s;
  for (int i = 0; i <= 48; ++i) {
    float t = static_cast<float>(i) / 48.0f;
    // The height swings between 0.2 and 0.8: i = 8 gives the first crest, i = 24 the trough, i =
    // 40 the second crest.
    s.push_back({t, 0.5f + 0.3f * std::sin(t * 3.0f * kPi)});
  }
  return {s};
}

Drawing WP() {
  // A W and a P side by side, the P's bowl as a second stroke.
  Stroke w = Lines({{0.0f, 1.0f}, {0.12f, 0.0f}, {0.25f, 0.7f}, {0.38f, 0.0f}, {0.5f, 1.0f}});
  Stroke stem = Lines({{0.65f, 0.0f}, {0.65f, 1.0f}});
  Stroke bowl;
  for (int i = 0; i <= 16; ++i) {
    float a = kPi * 0.5f - kPi * static_cast<float>(i) / 16.0f;
    // Runs clockwise from the stem's top (0.65, 1.0) through (0.9, 0.75) to (0.65, 0.5).
    bowl.push_back({0.65f + 0.25f * std::cos(a), 0.75f + 0.25f * std::sin(a)});
  }
  return {w, stem, bowl};
}

Drawing WWW() {
  Stroke s;
  for (int letter = 0; letter < 3; ++letter) {
    float x = static_cast<float>(letter) / 3.0f;
    float u = 1.0f / 12.0f;
    Stroke w = Lines({{x, 0.5f}, {x + u, 0.0f}, {x + 2 * u, 0.35f}, {x + 3 * u, 0.0f}, {x + 4 * u, 0.5f}}, 4);
    // A letter starts where the one before ended, so its first point is skipped to avoid a
    // duplicate.
    s.insert(s.end(), w.begin() + (letter == 0 ? 0 : 1), w.end());
  }
  return {s};
}

Drawing Loop() {
  // Along the bottom, once round a loop above the line, and on to the right.
  Stroke s = Lines({{0.0f, 0.1f}, {0.45f, 0.1f}}, 8);
  // The circle starts at its lowest point, level with the line, and drifts 0.05 to the right,
  // closing at (0.55, 0.1) instead of on itself.
  for (int i = 1; i <= 32; ++i) {
    float a = -kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / 32.0f;
    s.push_back({0.5f + 0.25f * std::cos(a) * 1.0f + 0.05f * static_cast<float>(i) / 32.0f,
                 0.35f + 0.25f * std::sin(a)});
  }
  Stroke tail = Lines({s.back(), {1.0f, 0.1f}}, 8);
  s.insert(s.end(), tail.begin() + 1, tail.end());
  return {s};
}

Drawing A() { return {Lines({{0.0f, 0.0f}, {0.4f, 1.0f}, {0.8f, 0.0f}}), Lines({{0.2f, 0.45f}, {0.6f, 0.45f}})}; }

Drawing O() {
  Stroke s;
  for (int i = 0; i <= 40; ++i) {
    float a = kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / 40.0f;
    s.push_back({0.4f + 0.4f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  return {s};
}

// It has no width; Normalize still accepts it because it divides by the larger side.
Drawing I() { return {Lines({{0.5f, 1.0f}, {0.5f, 0.0f}}, 12)}; }
Drawing V() { return {Lines({{0.0f, 1.0f}, {0.4f, 0.0f}, {0.8f, 1.0f}})}; }
Drawing Z() { return {Lines({{0.0f, 1.0f}, {0.8f, 1.0f}, {0.0f, 0.0f}, {0.8f, 0.0f}})}; }

}  // namespace

const std::vector<SymbolTemplate>& BalloonSymbols() {
  // Built on the first call and kept, so the returned reference stays valid between calls.
  static const std::vector<SymbolTemplate> symbols = {
      {"Curves", Curves()}, {"WP", WP()}, {"WWW", WWW()}, {"Loop", Loop()}, {"A", A()},
      {"O", O()},           {"I", I()},   {"V", V()},     {"Z", Z()},
  };
  return symbols;
}

// Returned by value: a caller can change its threshold or templates without affecting others.
GestureRecognizer BalloonRecognizer() {
  GestureRecognizer r;
  for (const SymbolTemplate& s : BalloonSymbols()) r.AddTemplate(s.name, s.drawing);
  return r;
}

}  // namespace engine::gesture
