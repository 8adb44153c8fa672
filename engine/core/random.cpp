/*
 * Random numbers come from one replaceable generator held in a function-local static, which the
 * static helpers of Random share. They turn its raw 32-bit draws into ranges and into points in a
 * circle or sphere, so each call moves the sequence on for the next caller. Seeding or setting a
 * source destroys the old one, which ends any reference taken from Source(). Nothing here locks.
 */
#include "engine/core/random.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::unique_ptr<RandomSource>& Current() {
  static std::unique_ptr<RandomSource> source = std::make_unique<XoshiroSource>(0);
  return source;
}

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must be 1 to 31, since shifting a 32-bit value by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

std::uint32_t RandomSource::NextBelow(std::uint32_t bound) {
  if (bound <= 1) return 0;
  // Widening multiply: one draw per call (injected sources never loop), bias below 2^-32 * bound.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(NextU32()) * bound) >> 32);
}

void XoshiroSource::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  std::uint64_t a = SplitMix(x), b = SplitMix(x);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
  // From an all-zero state the xor and rotate steps would yield zeros forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t XoshiroSource::NextU32() {
  const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

void Random::InitState(std::uint64_t seed) { Current() = std::make_unique<XoshiroSource>(seed); }

void Random::SetSource(std::unique_ptr<RandomSource> source) {
  Current() = source ? std::move(source) : std::make_unique<XoshiroSource>(0);
}

RandomSource& Random::Source() { return *Current(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, as max - min can overflow int. Range(-2, 3) has span 5, so offsets 0 to 4 give
  // -2 to 2.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(Source().NextBelow(span)));
}

float Random::Range(float min, float max) { return min + (max - min) * Source().NextUnit(); }

float Random::value() { return Source().NextUnit(); }

glm::vec2 Random::insideUnitCircle() {
  float angle = Range(0.0f, 6.2831853f);
  // Area grows with the square of the radius, so without the root points would crowd the centre. A
  // draw of 0.25 gives radius 0.5.
  float r = std::sqrt(value());
  return {r * std::cos(angle), r * std::sin(angle)};
}

glm::vec3 Random::onUnitSphere() {
  float z = Range(-1.0f, 1.0f);
  float angle = Range(0.0f, 6.2831853f);
  // A uniform z gives a uniform spread over the sphere. The max keeps rounding from passing a
  // negative value to sqrt.
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

// Volume grows with the cube of the radius, hence the cube root.
glm::vec3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

}  // namespace engine
