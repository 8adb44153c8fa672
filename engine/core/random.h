#pragma once
// The one random source of the game. Integer draws exclude the maximum, float draws include both
// ends. The source can be seeded, or replaced (tests inject scripted draws).

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual std::uint32_t NextU32() = 0;
  // A float in [0, 1], both ends included.
  virtual float NextUnit() { return static_cast<float>(NextU32() / 4294967295.0); }
  // An integer in [0, bound), bound > 0.
  virtual std::uint32_t NextBelow(std::uint32_t bound);
};

// Deterministic 32-bit generator (xoshiro128**), the same on every platform.
class XoshiroSource final : public RandomSource {
 public:
  explicit XoshiroSource(std::uint64_t seed = 0) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t NextU32() override;

 private:
  std::uint32_t s_[4];
};

class Random {
 public:
  static void InitState(std::uint64_t seed);
  // Replaces the source; null restores a seeded default source.
  static void SetSource(std::unique_ptr<RandomSource> source);
  static RandomSource& Source();

  // [min, max): max excluded; returns min when max <= min.
  static int Range(int min, int max);
  // [min, max]: both included.
  static float Range(float min, float max);
  static float value();
  static glm::vec2 insideUnitCircle();
  static glm::vec3 insideUnitSphere();
  static glm::vec3 onUnitSphere();
};

}  // namespace engine
