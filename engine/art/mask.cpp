/*
 * Derives new masks from a coverage mask by blurring, shifting, growing, inverting, multiplying
 * and scaling it. Each of these operations leaves its input alone and returns a mask of the
 * input's size, so calls can be chained. Blurring, shifting and growing count everything beyond
 * the border as 0, through At or through the limits of the running sums. Shrinking is growing
 * applied to the inverse, which changes what the border means there.
 */
#include "engine/art/mask.h"

#include <algorithm>
#include <cmath>

namespace engine::art {

// Negative sizes become 0, and the values are sized from the clamped members, which works because
// width_ and height_ are declared before values_.
Mask::Mask(int width, int height, float value)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      values_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), value) {}

float Mask::Sample(glm::vec2 p) const {
  float fx = p.x - 0.5f, fy = p.y - 0.5f;
  // Floor, not a plain cast, keeps the weights in 0..1 left of the first centre: fx = -0.25 gives
  // x0 = -1 and tx = 0.75. At p.x = 3.25 the read is a quarter of pixel 2 and three quarters of
  // pixel 3.
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  float a = At(x0, y0), b = At(x0 + 1, y0), c = At(x0, y0 + 1), d = At(x0 + 1, y0 + 1);
  return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

void Mask::Fill(float v) { std::fill(values_.begin(), values_.end(), v); }

Rect Mask::Bounds(float threshold) const {
  int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (values_[Index(x, y)] > threshold) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  // x1 stays -1 when no pixel passed. Otherwise the far side gets + 1 to take in the whole last
  // pixel: a lone pixel at x = 4 spans 4 to 5.
  if (x1 < 0) return {};
  return Rect::MinMax(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 + 1), static_cast<float>(y1 + 1));
}

namespace {
// One box pass of radius r along a line of n values spaced by `stride`, zero outside.
void BoxLine(const float* in, float* out, int n, int stride, int r) {
  // The divisor is the full width even where the box hangs over an end, so values fade towards the
  // border.
  float inv = 1.0f / static_cast<float>(2 * r + 1);
  float sum = 0.0f;
  for (int i = 0; i <= std::min(r, n - 1); ++i) sum += in[i * stride];
  for (int i = 0; i < n; ++i) {
    out[i * stride] = sum * inv;
    int add = i + r + 1, drop = i - r;
    if (add < n) sum += in[add * stride];
    // This reads an input whose output slot was already written when r > 0, so in and out must not
    // be the same buffer.
    if (drop >= 0) sum -= in[drop * stride];
  }
}
// The same down every column at once, a row at a time (kinder to the cache than a stride).
void BoxColumns(const float* in, float* out, int w, int h, int r) {
  float inv = 1.0f / static_cast<float>(2 * r + 1);
  // One running sum per column; each row step adds the row entering the window and subtracts the
  // one leaving it.
  std::vector<float> sum(static_cast<std::size_t>(w), 0.0f);
  auto row = [&](int y) { return in + static_cast<std::ptrdiff_t>(y) * w; };
  for (int y = 0; y <= std::min(r, h - 1); ++y) {
    const float* p = row(y);
    for (int x = 0; x < w; ++x) sum[static_cast<std::size_t>(x)] += p[x];
  }
  for (int y = 0; y < h; ++y) {
    float* o = out + static_cast<std::ptrdiff_t>(y) * w;
    for (int x = 0; x < w; ++x) o[x] = sum[static_cast<std::size_t>(x)] * inv;
    int add = y + r + 1, drop = y - r;
    if (add < h) {
      const float* p = row(add);
      for (int x = 0; x < w; ++x) sum[static_cast<std::size_t>(x)] += p[x];
    }
    if (drop >= 0) {
      const float* p = row(drop);
      for (int x = 0; x < w; ++x) sum[static_cast<std::size_t>(x)] -= p[x];
    }
  }
}
}  // namespace

Mask Blur(const Mask& m, float sigma) {
  // Written as a negated test so that a NaN sigma also returns the mask unchanged.
  if (!(sigma > 0.05f) || m.empty()) return m;
  // Three box passes approximate a Gaussian: boxes of two neighbouring odd widths, mixed so the
  // variances add up to sigma^2.
  float ideal = std::sqrt(4.0f * sigma * sigma + 1.0f);
  // Widths must be odd to have a centre pixel. For sigma 2, ideal is 4.12, so wl goes from 4 to 3
  // and wu is 5; mIdeal is 1.5, smaller becomes 2, and the passes are 3, 3 and 5 wide.
  int wl = static_cast<int>(std::floor(ideal));
  if (wl % 2 == 0) --wl;
  wl = std::max(wl, 1);
  int wu = wl + 2;
  float mIdeal = (12.0f * sigma * sigma - 3.0f * static_cast<float>(wl * wl) - 12.0f * static_cast<float>(wl) - 9.0f) /
                 (-4.0f * static_cast<float>(wl) - 4.0f);
  int smaller = std::clamp(static_cast<int>(std::lround(mIdeal)), 0, 3);
  Mask a = m, b(m.width(), m.height());
  const int w = m.width(), h = m.height();
  for (int pass = 0; pass < 3; ++pass) {
    int r = ((pass < smaller ? wl : wu) - 1) / 2;
    // A box one pixel wide changes nothing. Skipping is fine because a holds the finished result
    // between passes; at sigma 0.5 all three passes are skipped.
    if (r <= 0) continue;
    for (int y = 0; y < h; ++y) BoxLine(&a.values()[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)],
                                        &b.values()[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], w, 1, r);
    BoxColumns(b.values().data(), a.values().data(), w, h, r);
  }
  return a;
}

Mask Shifted(const Mask& m, glm::vec2 offset) {
  Mask out(m.width(), m.height());
  for (int y = 0; y < m.height(); ++y) {
    // Reads backwards from each target pixel, so no holes appear: with offset (0, -6), row 10
    // takes its value from row 16.
    for (int x = 0; x < m.width(); ++x) out(x, y) = m.Sample(glm::vec2(x + 0.5f, y + 0.5f) - offset);
  }
  return out;
}

Mask Dilated(const Mask& m, float radius) {
  if (std::abs(radius) < 1e-3f || m.empty()) return m;
  // Shrinking grows the empty part instead. Outside reads 0 in the inverse too, so the border does
  // not eat into the shape: a completely full mask stays full.
  if (radius < 0.0f) return Inverted(Dilated(Inverted(m), -radius));
  int r = static_cast<int>(std::ceil(radius + 0.5f));
  struct Tap {
    int dx, dy;
    float weight;
  };
  std::vector<Tap> taps;
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      // The weight ramps over one pixel at the brush's rim. With radius 2, a tap at distance 1
      // weighs 1, at distance 2 it weighs 0.5, and at 3 it is dropped.
      float w = std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
      if (w > 0.0f) taps.push_back({dx, dy, w});
    }
  }
  // Nearest taps first: a full pixel close by ends the search.
  std::stable_sort(taps.begin(), taps.end(), [](const Tap& a, const Tap& b) { return a.dx * a.dx + a.dy * a.dy < b.dx * b.dx + b.dy * b.dy; });
  // A square max filter first (two cheap passes): where nothing lies within the square the
  // result is 0, and where a full pixel sits on the spot it is 1; only the band along the edges
  // needs the round brush.
  const int w = m.width(), h = m.height();
  Mask rows(w, h), square(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float v = 0.0f;
      for (int dx = -r; dx <= r && v < 1.0f; ++dx) v = std::max(v, m.At(x + dx, y));
      rows(x, y) = v;
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float v = 0.0f;
      for (int dy = -r; dy <= r && v < 1.0f; ++dy) v = std::max(v, rows.At(x, y + dy));
      square(x, y) = v;
    }
  }
  Mask out(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // out starts at zero, so skipping leaves the right value.
      if (square(x, y) <= 0.0f) continue;
      if (m(x, y) >= 1.0f) {
        out(x, y) = 1.0f;
        continue;
      }
      float best = 0.0f;
      for (const Tap& t : taps) {
        // Taps compete by maximum and are not summed, so overlapping neighbours cannot push
        // coverage above the strongest one.
        float v = m.At(x + t.dx, y + t.dy) * t.weight;
        if (v > best) {
          best = v;
          if (best >= 1.0f) break;
        }
      }
      out(x, y) = best;
    }
  }
  return out;
}

Mask Inverted(const Mask& m) {
  Mask out = m;
  for (float& v : out.values()) v = 1.0f - v;
  return out;
}

Mask Multiplied(const Mask& a, const Mask& b) {
  Mask out = a;
  // With different sizes the second mask is ignored and a comes back unchanged.
  if (a.width() != b.width() || a.height() != b.height()) return out;
  for (std::size_t i = 0; i < out.values().size(); ++i) out.values()[i] *= b.values()[i];
  return out;
}

Mask Scaled(const Mask& m, float k) {
  Mask out = m;
  // A k above 1 hardens soft edges: 0.6 times 2 is cut to 1.
  for (float& v : out.values()) v = std::clamp(v * k, 0.0f, 1.0f);
  return out;
}

}  // namespace engine::art
