#pragma once
// A coverage mask: one float (0..1 while painting) per pixel, row 0 at the bottom (y up). The
// canvas paints through masks, and the layer effects (shadows, glow, bevel) are made of them.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/rect.h"

namespace engine::art {

class Mask {
 public:
  Mask() = default;
  Mask(int width, int height, float value = 0.0f);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  // Outside the mask reads 0.
  float At(int x, int y) const {
    return x < 0 || y < 0 || x >= width_ || y >= height_ ? 0.0f : values_[Index(x, y)];
  }
  float& operator()(int x, int y) { return values_[Index(x, y)]; }
  float operator()(int x, int y) const { return values_[Index(x, y)]; }
  // Bilinear read at a point in pixels (pixel centres at x + 0.5).
  float Sample(glm::vec2 p) const;
  std::vector<float>& values() { return values_; }
  const std::vector<float>& values() const { return values_; }
  void Fill(float v);
  // The pixels with coverage above `threshold` (empty rect when none).
  Rect Bounds(float threshold = 0.5f) const;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<float> values_;
};

// A Gaussian-like blur (three box passes each way) with standard deviation `sigma` pixels.
Mask Blur(const Mask& m, float sigma);
// Moved by `offset` pixels (bilinear for fractions); what comes in from outside is 0.
Mask Shifted(const Mask& m, glm::vec2 offset);
// Grown by `radius` pixels (a round brush; negative shrinks). Anti-aliased edges stay smooth.
Mask Dilated(const Mask& m, float radius);
// 1 - m.
Mask Inverted(const Mask& m);
// a * b, pixel by pixel (same size).
Mask Multiplied(const Mask& a, const Mask& b);
// Every value times k, clamped to 0..1.
Mask Scaled(const Mask& m, float k);

}  // namespace engine::art
