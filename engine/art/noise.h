#pragma once
// Deterministic noise for procedural art: value and gradient noise, fractal sums (fBm, ridged),
// cellular (Worley) noise and domain warping. Every function is a pure function of its point
// and seed. A `period` above 0 makes the noise repeat every `period` lattice cells, so a
// texture made of it tiles (octaves double the period with the frequency).

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine::art {

// A hash of a lattice point to [0, 1).
float Hash01(int x, int y, std::uint32_t seed);
std::uint32_t Hash(int x, int y, std::uint32_t seed);

// Smooth value noise in [0, 1]. periodY < 0: the same period both ways.
float ValueNoise(glm::vec2 p, std::uint32_t seed, int period = 0, int periodY = -1);
// Gradient (Perlin-style) noise in about [-1, 1], 0 at lattice points.
float GradientNoise(glm::vec2 p, std::uint32_t seed, int period = 0, int periodY = -1);

struct FractalOptions {
  int octaves = 5;
  float lacunarity = 2.0f;  // keep 2 for tiling
  float gain = 0.5f;
  int period = 0;
  int periodY = -1;  // < 0: the same as period
};

// Fractal Brownian motion of gradient noise, about [-1, 1].
float Fbm(glm::vec2 p, std::uint32_t seed, const FractalOptions& options = {});
// Ridged multifractal: sharp crests (veins, cracks, mountain ridges), in [0, 1].
float Ridged(glm::vec2 p, std::uint32_t seed, const FractalOptions& options = {});

struct WorleySample {
  float f1 = 0.0f;          // distance to the nearest feature point (cells)
  float f2 = 0.0f;          // to the second nearest
  std::uint32_t cell = 0;   // an id of the nearest point's cell
  glm::vec2 nearest{0.0f};  // the nearest feature point
};
// Cellular noise: one jittered feature point per lattice cell.
WorleySample Worley(glm::vec2 p, std::uint32_t seed, int period = 0, float jitter = 1.0f, int periodY = -1);

// p moved by a fBm field (twice, as in domain warping); `amount` in lattice cells.
glm::vec2 DomainWarp(glm::vec2 p, float amount, std::uint32_t seed, const FractalOptions& options = {});

}  // namespace engine::art
