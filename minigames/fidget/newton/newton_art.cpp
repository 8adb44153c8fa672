#include "minigames/fidget/newton/newton_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/art/canvas.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"

namespace Tranquo::MiniGame::Newton {
namespace {

namespace art = engine::art;
using engine::Color;

// Chrome: the room mirrored on a sphere. Bright sky above the horizon, the dark desk below it,
// a warm window glint at the top left and a rim of light from the wall behind.
Color ChromeAt(glm::vec3 n) {
  const glm::vec3 view(0.0f, 0.0f, 1.0f);
  const glm::vec3 r = glm::reflect(-view, n);
  Color sky = Color::LerpUnclamped(Color::FromRGB(0xDDE6F2), Color::FromRGB(0xFFFFFF), std::clamp(r.y, 0.0f, 1.0f));
  Color desk = Color::LerpUnclamped(Color::FromRGB(0xB08A62), Color::FromRGB(0x4A3424), std::clamp(-r.y * 1.4f, 0.0f, 1.0f));
  // The horizon is a soft band, bent by the sphere.
  float h = std::clamp(r.y * 5.0f + 0.5f, 0.0f, 1.0f);
  Color c = Color::LerpUnclamped(desk, sky, h);
  // A thin dark band just above the horizon: the far wall.
  float wall = std::exp(-std::pow((r.y - 0.12f) * 14.0f, 2.0f));
  c = Color::LerpUnclamped(c, Color::FromRGB(0x8C97AA), 0.45f * wall);
  // Fresnel: the edge picks up more of the room.
  float edge = std::pow(1.0f - std::max(n.z, 0.0f), 3.0f);
  c = Color::LerpUnclamped(c, Color::FromRGB(0xB9C4D6), 0.35f * edge);
  return c.WithAlpha(1.0f);
}

engine::SpritePtr Painted(const std::string& key, int w, int h, const art::Recipe& recipe, glm::vec2 pivot = {0.5f, 0.5f},
                          float ppu = 100.0f) {
  return art::PaintedSprite(key, w, h, recipe, pivot, ppu);
}

// A chrome bar along x (horizontal) or y, lit from above.
void ChromeBar(art::Canvas& c, bool horizontal) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  art::Path bar;
  const float r = (horizontal ? h : w) * 0.5f - 1.0f;
  bar.AddRoundedRect({1.0f, 1.0f, w - 2.0f, h - 2.0f}, r);
  art::ShapeStyle s;
  s.fill = art::Paint::Pattern([=](glm::vec2 p) {
    float t = horizontal ? (p.y / h) * 2.0f - 1.0f : (p.x / w) * 2.0f - 1.0f;  // across the bar
    if (horizontal) {
      glm::vec3 n(0.0f, t, std::sqrt(std::max(0.0f, 1.0f - t * t)));
      return ChromeAt(glm::normalize(n));
    }
    // Standing up, a cylinder mirrors the room in stripes: a hot line of the lamp on the left,
    // the lilac wall in the middle, a dark edge on the right.
    float hot = std::exp(-std::pow((t + 0.45f) * 6.0f, 2.0f));
    float dark = std::clamp((t - 0.35f) * 2.2f, 0.0f, 1.0f);
    Color c = Color::LerpUnclamped(Color::FromRGB(0xC9C3DE), Color::FromRGB(0xEDEAF6), 0.5f - 0.5f * t);
    c = Color::LerpUnclamped(c, Color::FromRGB(0x3B3A4A), dark);
    c = Color::LerpUnclamped(c, Color::White(), hot);
    return c.WithAlpha(1.0f);
  });
  s.stroke = art::StrokeStyle{1.2f, art::LineJoin::Round, art::LineCap::Round};
  s.strokePaint = art::Paint(Color(0.2f, 0.22f, 0.28f, 0.5f));
  c.DrawShape(bar, s);
}

}  // namespace

NewtonArt& NewtonArt::Get() { return engine::Engine::Get().GetModule<NewtonArt>(); }

engine::SpritePtr NewtonArt::Ball() {
  return Painted("newton:ball", kBallPixels, kBallPixels, [](art::Canvas& c) {
    const glm::vec2 o(kBallPixels * 0.5f);
    const float R = 74.5f;
    art::Path ball;
    ball.AddCircle(o, R);
    art::Mask shape = c.Coverage(ball);
    c.FillMask(shape, art::Paint::Pattern([=](glm::vec2 p) {
      glm::vec2 q = (p - o) / R;
      float r2 = std::min(glm::dot(q, q), 0.999f);
      return ChromeAt(glm::vec3(q.x, q.y, std::sqrt(1.0f - r2)));
    }));
    // The window: a soft square glint top left, and a hot spot in it.
    art::Path window;
    window.AddRoundedRect({o.x - 0.62f * R, o.y + 0.22f * R, 0.38f * R, 0.3f * R}, 0.08f * R);
    c.FillMask(art::Multiplied(art::Blur(c.Coverage(window), 2.0f), shape), art::Paint(Color(1, 1, 1, 0.8f)));
    art::Path spot;
    spot.AddEllipse(o + glm::vec2(-0.36f, 0.42f) * R, glm::vec2(0.1f, 0.07f) * R);
    c.FillMask(art::Blur(c.Coverage(spot), 1.5f), art::Paint(Color::White()));
    // The eyelet the string is tied to.
    art::Path eye;
    eye.AddCircle(o + glm::vec2(0.0f, R - 3.0f), 5.0f);
    c.Fill(eye, art::Paint(Color::FromRGB(0x6B7384)));
    c.Stroke(ball, art::StrokeStyle{1.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color(0.15f, 0.16f, 0.2f, 0.45f)));
  });
}

engine::SpritePtr NewtonArt::String() {
  // 4 x 100 pixels: one unit long at 100 pixels a unit; the object scales it to the drop.
  return Painted("newton:string", 4, 100, [](art::Canvas& c) {
    c.Fill([] {
      art::Path p;
      p.AddRect({1.0f, 0.0f, 2.0f, 100.0f});
      return p;
    }(), art::Paint(Color(0.22f, 0.22f, 0.26f, 0.85f)));
  }, {0.5f, 1.0f});
}

engine::SpritePtr NewtonArt::Rod(float length) {
  const int w = static_cast<int>(std::lround(length * 100.0f));
  return Painted("newton:rod:" + std::to_string(w), w, 30, [](art::Canvas& c) { ChromeBar(c, true); });
}

engine::SpritePtr NewtonArt::Post(float length) {
  const int h = static_cast<int>(std::lround(length * 100.0f));
  return Painted("newton:post:" + std::to_string(h), 30, h, [](art::Canvas& c) { ChromeBar(c, false); });
}

engine::SpritePtr NewtonArt::Base() {
  return Painted("newton:base", 1020, 150, [](art::Canvas& c) {
    art::Path slab;
    slab.AddRoundedRect({6.0f, 14.0f, 1008.0f, 118.0f}, 22.0f);
    art::ShapeStyle s;
    // Lacquered walnut: warm grain under a deep gloss.
    s.fill = art::Paint::Pattern([](glm::vec2 p) {
      float grain = 0.5f + 0.5f * std::sin(p.y * 0.55f + 3.0f * std::sin(p.x * 0.011f) + 1.5f * std::sin(p.x * 0.037f));
      Color wood = Color::LerpUnclamped(Color::FromRGB(0x5B2E1C), Color::FromRGB(0x8A4A2C), 0.35f + 0.4f * grain);
      float top = std::clamp((p.y - 90.0f) / 42.0f, 0.0f, 1.0f);
      return Color::LerpUnclamped(wood * 0.82f, wood, top).WithAlpha(1.0f);
    });
    s.dropShadow = art::ShadowStyle{{0.0f, -6.0f}, 6.0f, 0.0f, Color(0.1f, 0.06f, 0.05f, 0.45f)};
    s.bevel = art::BevelStyle{8.0f, 1.0f, 100.0f, 45.0f, Color(1, 0.9f, 0.8f, 0.5f), Color(0.1f, 0.04f, 0.02f, 0.5f)};
    s.gloss = art::GlossStyle{0.28f, 0.42f, 0.03f, Color(1.0f, 0.95f, 0.9f)};
    c.DrawShape(slab, s);
    // A brass strip along the front.
    art::Path strip;
    strip.AddRoundedRect({40.0f, 48.0f, 940.0f, 10.0f}, 5.0f);
    c.Fill(strip, art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0xB8862E)}, {0.5f, Color::FromRGB(0xFFE08A)},
                                                     {1.0f, Color::FromRGB(0xB8862E)}}),
                                     {40.0f, 0.0f}, {980.0f, 0.0f}));
  });
}

engine::SpritePtr NewtonArt::Backdrop() {
  // A soft pool of lamp light on the wall, painted small and drawn large (it has no edges).
  return Painted("newton:backdrop", 270, 480, [](art::Canvas& c) {
    c.Fill([] {
      art::Path p;
      p.AddRect({0.0f, 0.0f, 270.0f, 480.0f});
      return p;
    }(), art::Paint::Pattern([](glm::vec2 p) {
      glm::vec2 q((p.x - 135.0f) / 160.0f, (p.y - 300.0f) / 230.0f);
      float d = std::min(1.0f, glm::length(q));
      return Color::LerpUnclamped(Color::FromRGB(0xF4EEF9), Color::FromRGB(0xB9B2D9), d * d);
    }));
  }, {0.5f, 0.5f}, 25.0f);
}

engine::SpritePtr NewtonArt::Desk() {
  // Pale maple running away from the viewer: lighter at the far edge, a soft sheen from the lamp.
  return Painted("newton:desk", 240, 200, [](art::Canvas& c) {
    c.Fill([] {
      art::Path p;
      p.AddRect({0.0f, 0.0f, 240.0f, 200.0f});
      return p;
    }(), art::Paint::Pattern([](glm::vec2 p) {
      float depth = p.y / 200.0f;  // 1 at the far edge
      float grain = 0.5f + 0.5f * std::sin(p.x * 0.21f + 2.2f * std::sin(p.y * 0.05f) + 0.8f * std::sin(p.x * 0.047f));
      Color wood = Color::LerpUnclamped(Color::FromRGB(0xC89A6A), Color::FromRGB(0xE2BC8C), 0.3f + 0.35f * grain);
      wood = Color::LerpUnclamped(wood * 0.78f, wood, depth);
      float sheen = std::exp(-std::pow((p.x - 120.0f) / 70.0f, 2.0f) - std::pow((p.y - 185.0f) / 30.0f, 2.0f));
      wood = Color::LerpUnclamped(wood, Color::FromRGB(0xFFF1DE), 0.35f * sheen);
      // The far edge catches a thin line of light.
      if (p.y > 196.0f) wood = Color::LerpUnclamped(wood, Color::White(), 0.4f);
      return wood.WithAlpha(1.0f);
    }));
  }, {0.5f, 1.0f}, 20.0f);
}

engine::SpritePtr NewtonArt::ShadowWide() {
  return Painted("newton:shadow:wide", 220, 60, [](art::Canvas& c) {
    art::Path e;
    e.AddEllipse({110.0f, 30.0f}, {82.0f, 14.0f});
    c.FillMask(art::Blur(c.Coverage(e), 9.0f), art::Paint(Color(0.12f, 0.06f, 0.05f, 1.0f)));
  });
}

engine::SpritePtr NewtonArt::ShadowCore() {
  return Painted("newton:shadow:core", 140, 40, [](art::Canvas& c) {
    art::Path e;
    e.AddEllipse({70.0f, 20.0f}, {42.0f, 7.0f});
    c.FillMask(art::Blur(c.Coverage(e), 4.0f), art::Paint(Color(0.08f, 0.03f, 0.02f, 1.0f)));
  });
}

const std::vector<NewtonArt::Clip>& NewtonArt::Clacks() {
  if (clacks_.empty()) {
    engine::Voices voices;
    const engine::Synth& synth = voices.synth();
    const float pitches[] = {2350.0f, 2480.0f, 2260.0f, 2590.0f};
    int n = 0;
    for (float hz : pitches) {
      // Steel on steel: a hard tick and a short, high ring.
      engine::Samples ring = voices.Bell(hz, 0.22f, 2.76f, 1.2f);
      engine::Samples tick = synth.Click(5200.0f - 180.0f * static_cast<float>(n), 0.006f, 0.9f);
      synth.MixInto(ring, tick, 0.0f);
      voices.Finish(ring, 0.8f);
      clacks_.push_back(synth.ToClip("NewtonClack" + std::to_string(++n), std::move(ring)));
    }
  }
  return clacks_;
}

}  // namespace Tranquo::MiniGame::Newton
