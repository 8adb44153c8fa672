#include "minigames/fidget/bubblewrap/bubble_wrap_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/synth.h"
#include "engine/render/shape.h"
#include "engine/render/texture.h"

namespace Tranquo::MiniGame::BubblWrap {
namespace {

constexpr int N = BubbleWrapArt::kBubblePixels;

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// Straight (not premultiplied) RGBA, blended source-over into the pixel.
void Over(std::vector<std::uint8_t>& px, int i, glm::vec3 rgb, float a) {
  a = Clamp01(a);
  if (a <= 0.0f) return;
  float da = px[i + 3] / 255.0f;
  glm::vec3 d(px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f);
  float oa = a + da * (1.0f - a);
  glm::vec3 o = oa > 0.0f ? (rgb * a + d * da * (1.0f - a)) / oa : rgb;
  px[i] = static_cast<std::uint8_t>(std::lround(Clamp01(o.r) * 255.0f));
  px[i + 1] = static_cast<std::uint8_t>(std::lround(Clamp01(o.g) * 255.0f));
  px[i + 2] = static_cast<std::uint8_t>(std::lround(Clamp01(o.b) * 255.0f));
  px[i + 3] = static_cast<std::uint8_t>(std::lround(Clamp01(oa) * 255.0f));
}

// A point of the image in -1..1 each way, y up.
glm::vec2 At(int x, int y) {
  return {(x + 0.5f) * 2.0f / N - 1.0f, 1.0f - (y + 0.5f) * 2.0f / N};
}

engine::SpritePtr ToSprite(std::vector<std::uint8_t> px, const char* name) {
  auto sprite = engine::Sprite::Create(engine::Texture::FromPixels(N, N, std::move(px)));
  sprite->name = name;
  return sprite;
}

// A whole bubble: a clear dome that catches the light at its top left, with a bright rim and a
// soft shadow on the sheet.
engine::SpritePtr WholeBubble(glm::vec3 tint, glm::vec2 glint) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(N) * N * 4, 0);
  const float R = 0.9f;
  const float edge = 2.0f / N;  // one pixel, for the anti-aliased outline
  const glm::vec3 light = glm::normalize(glm::vec3(-0.55f, 0.65f, 0.55f));
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      const int i = (y * N + x) * 4;
      glm::vec2 p = At(x, y);
      // Shadow, a little down and right.
      float rs = glm::length(p - glm::vec2(0.05f, -0.07f)) / R;
      Over(px, i, glm::vec3(0.16f, 0.27f, 0.42f), 0.22f * Clamp01((1.0f - rs) * 6.0f));
      float r = glm::length(p) / R;
      float cover = Clamp01((1.0f - r) * R / edge);
      if (cover <= 0.0f) continue;
      float rr = std::min(r, 1.0f);
      glm::vec3 n(p.x / R, p.y / R, std::sqrt(std::max(0.0f, 1.0f - rr * rr)));
      n = glm::normalize(n);
      float diffuse = std::max(0.0f, glm::dot(n, light));
      glm::vec3 body = tint * (0.62f + 0.42f * diffuse);
      float rim = std::pow(1.0f - n.z, 2.2f);
      Over(px, i, body, (0.42f + 0.5f * rim) * cover);
      // The rim's bright edge where the plastic bends.
      float ring = Clamp01(1.0f - std::abs(r - 0.93f) * 14.0f);
      Over(px, i, glm::vec3(1.0f), 0.55f * ring * cover);
      // The glint, a soft oval, and a faint second one opposite.
      glm::vec2 g = (p - glint) * glm::vec2(1.0f, 1.5f);
      float spot = Clamp01(1.0f - glm::length(g) / 0.24f);
      Over(px, i, glm::vec3(1.0f), 0.95f * std::pow(spot, 1.4f) * cover);
      glm::vec2 g2 = p - glm::vec2(0.42f, -0.46f);
      float spot2 = Clamp01(1.0f - glm::length(g2) / 0.16f);
      Over(px, i, glm::vec3(1.0f), 0.35f * spot2 * cover);
    }
  }
  return ToSprite(std::move(px), "BubbleWhole");
}

// Distance from p to the segment ab.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 ab = b - a;
  float t = Clamp01(glm::dot(p - a, ab) / glm::dot(ab, ab));
  return glm::length(p - (a + ab * t));
}

// A popped bubble: the dome flattened into a wrinkled, dull disc with creases across it.
engine::SpritePtr PoppedBubble(int variant) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(N) * N * 4, 0);
  const float phase = 1.3f * variant;
  const float edge = 2.0f / N;
  struct Crease {
    glm::vec2 a, b;
  };
  const Crease creases[3][3] = {
      {{{-0.55f, 0.20f}, {0.50f, -0.10f}}, {{-0.10f, 0.55f}, {0.15f, -0.50f}}, {{0.05f, 0.05f}, {0.55f, 0.35f}}},
      {{{-0.50f, -0.35f}, {0.45f, 0.30f}}, {{-0.35f, 0.45f}, {0.05f, -0.05f}}, {{0.10f, -0.55f}, {0.35f, 0.10f}}},
      {{{-0.60f, 0.00f}, {0.55f, 0.05f}}, {{-0.20f, -0.50f}, {0.25f, 0.50f}}, {{-0.45f, 0.40f}, {-0.05f, 0.10f}}},
  };
  const Crease* c = creases[variant % 3];
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      const int i = (y * N + x) * 4;
      glm::vec2 p = At(x, y);
      float theta = std::atan2(p.y, p.x);
      float R = 0.80f + 0.05f * std::sin(7.0f * theta + phase) + 0.03f * std::sin(13.0f * theta - 2.0f * phase);
      float r = glm::length(p);
      float cover = Clamp01((R - r) / edge);
      if (cover <= 0.0f) continue;
      // Flat, milky plastic, a little darker towards the wrinkled edge.
      float toEdge = r / R;
      glm::vec3 body = glm::mix(glm::vec3(0.86f, 0.92f, 0.98f), glm::vec3(0.66f, 0.76f, 0.88f), toEdge * toEdge);
      Over(px, i, body, 0.55f * cover);
      // Folds radiating from the edge.
      float fold = 0.5f + 0.5f * std::sin(11.0f * theta + 3.0f * phase);
      Over(px, i, glm::vec3(0.55f, 0.65f, 0.80f), 0.25f * fold * Clamp01((toEdge - 0.6f) * 3.0f) * cover);
      for (int k = 0; k < 3; ++k) {
        float d = SegmentDistance(p, c[k].a, c[k].b);
        Over(px, i, glm::vec3(0.45f, 0.55f, 0.70f), 0.55f * Clamp01(1.0f - d / 0.03f) * cover);
        // The lit side of each crease.
        float d2 = SegmentDistance(p - glm::vec2(-0.025f, 0.025f), c[k].a, c[k].b);
        Over(px, i, glm::vec3(1.0f), 0.45f * Clamp01(1.0f - d2 / 0.022f) * cover);
      }
      // The torn edge catches a thin line of light.
      float ring = Clamp01(1.0f - std::abs(toEdge - 0.95f) * 16.0f);
      Over(px, i, glm::vec3(0.95f, 0.98f, 1.0f), 0.5f * ring * cover);
    }
  }
  return ToSprite(std::move(px), "BubblePopped");
}

}  // namespace

BubbleWrapArt& BubbleWrapArt::Get() { return engine::Engine::Get().GetModule<BubbleWrapArt>(); }

const std::vector<engine::SpritePtr>& BubbleWrapArt::WholeBubbles() {
  if (whole_.empty()) {
    whole_.push_back(WholeBubble({0.80f, 0.90f, 1.00f}, {-0.34f, 0.38f}));
    whole_.push_back(WholeBubble({0.78f, 0.88f, 0.98f}, {-0.30f, 0.42f}));
    whole_.push_back(WholeBubble({0.83f, 0.92f, 1.00f}, {-0.38f, 0.34f}));
  }
  return whole_;
}

const std::vector<engine::SpritePtr>& BubbleWrapArt::PoppedBubbles() {
  if (popped_.empty()) {
    for (int v = 0; v < 3; ++v) popped_.push_back(PoppedBubble(v));
  }
  return popped_;
}

const std::vector<BubbleWrapArt::Clip>& BubbleWrapArt::Pops() {
  if (pops_.empty()) {
    engine::Synth synth;
    struct Variant {
      float hz, seconds;
      std::uint32_t seed;
    };
    const Variant variants[] = {{520, 0.090f, 1}, {610, 0.080f, 2}, {455, 0.100f, 3}, {700, 0.070f, 4}, {565, 0.085f, 5}};
    int n = 0;
    for (const Variant& v : variants) {
      // The pop, and the crackle of the plastic snapping a moment later.
      engine::Samples pop = synth.Pop(v.hz, v.seconds, 0.7f, v.seed);
      engine::Samples snap = synth.Click(2200.0f + 300.0f * static_cast<float>(n), 0.010f, 0.25f);
      synth.MixInto(pop, snap, 0.004f);
      engine::Synth::Normalize(pop, 0.75f);
      pops_.push_back(synth.ToClip("BubblePop" + std::to_string(++n), std::move(pop)));
    }
  }
  return pops_;
}

const engine::SpritePtr& BubbleWrapArt::Sheet() {
  if (!sheet_) {
    engine::Gradient g{{0.0f, engine::Color::FromRGB(0xCFE6FA).WithAlpha(0.85f)},
                       {1.0f, engine::Color::FromRGB(0xEAF5FF).WithAlpha(0.85f)}};
    engine::Style style = engine::Style::Linear(g, 90.0f).WithOutline(engine::Color::White().WithAlpha(0.9f), 6.0f);
    sheet_ = engine::Sprite::FromShape(engine::Shape::RoundedRect({1060.0f, 1640.0f}, 48.0f, style), 100.0f, 0.5f);
  }
  return sheet_;
}

}  // namespace Tranquo::MiniGame::BubblWrap
