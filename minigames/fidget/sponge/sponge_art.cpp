/*
 * Paints the toy's pictures and synthesises its sounds in code on first request, then hands out
 * the stored result. A sprite starts as a painting callback that fills a texture under a string
 * key, and Make then wraps it with the scale that turns pixels into world units. Grime is the
 * exception: play changes its pixels, so it is built anew for the caller and not kept here. Sizes
 * and offsets have to agree with the scene, which lays grime and shine over the oven's painted
 * glass.
 */
#include "minigames/fidget/sponge/sponge_art.h"

#include <cmath>
#include <string>

#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/noise.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"

namespace Tranquo::Minigame::SpongeGame {
namespace {

namespace art = engine::art;
using engine::Color;

// The pivot is the picture's middle, so sprites are placed by their centres. World size is pixels
// divided by ppu: the counter's 216 x 384 at 20 gives 10.8 x 19.2 units.
engine::SpritePtr Make(engine::TexturePtr t, const char* name, float ppu) {
  auto s = engine::Sprite::Create(std::move(t), {0.5f, 0.5f}, ppu);
  s->name = name;
  return s;
}

}  // namespace

SpongeArt& SpongeArt::Get() { return engine::Engine::Get().GetModule<SpongeArt>(); }

const engine::SpritePtr& SpongeArt::Counter() {
  if (!counter_) {
    // The whole screen at 20 pixels a unit: a tiled kitchen counter.
    constexpr int W = 216, H = 384;
    engine::TexturePtr t = art::PaintedTexture("sponge:counter", W, H, [](art::Canvas& c) {
      c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Pattern([](glm::vec2 p) {
        // Centres the noise on 0.5, midway between the two tile colours; the blend does not clamp,
        // so a value outside 0 to 1 goes past a colour.
        float n = art::Fbm({p.x / 30.0f, p.y / 30.0f}, 3) * 0.5f + 0.5f;
        return Color::LerpUnclamped(Color::FromRGB(0xE4F4F2), Color::FromRGB(0xCBE9E6), n);
      }));
      // Across, 216 / 36 gives six whole tiles. Upwards the last joint is at 360, which leaves a
      // 24-pixel strip of a tile at the top.
      for (int x = 0; x <= W; x += 36) {
        c.Fill(art::Path().AddRect({static_cast<float>(x) - 1.0f, 0, 2, static_cast<float>(H)}), art::Paint(Color(1, 1, 1, 0.8f)));
      }
      for (int y = 0; y <= H; y += 36) {
        c.Fill(art::Path().AddRect({0, static_cast<float>(y) - 1.0f, static_cast<float>(W), 2}), art::Paint(Color(1, 1, 1, 0.8f)));
      }
    });
    counter_ = Make(t, "Counter", 20.0f);
  }
  return counter_;
}

const engine::SpritePtr& SpongeArt::Oven() {
  if (!oven_) {
    // 9.6 x 11 units at 40 pixels a unit: the oven's front, its door lying towards the camera.
    constexpr int W = 384, H = 440;
    engine::TexturePtr t = art::PaintedTexture("sponge:oven", W, H, [](art::Canvas& c) {
      art::Path body;
      body.AddRoundedRect({6, 6, W - 12.0f, H - 12.0f}, 28);
      art::ShapeStyle s;
      s.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0xF6F8FB), Color::FromRGB(0xB9C2D0)), {0, H}, {0, 0});
      s.dropShadow = art::ShadowStyle{{0, -8}, 8.0f, 0.0f, Color(0.1f, 0.2f, 0.25f, 0.35f)};
      s.bevel = art::BevelStyle{10.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.8f), Color(0.2f, 0.25f, 0.35f, 0.4f)};
      c.DrawShape(body, s);
      // The control panel: knobs and a small display.
      art::Path panel;
      panel.AddRoundedRect({26, H - 92.0f, W - 52.0f, 64}, 14);
      c.Fill(panel, art::Paint(Color::FromRGB(0x3B4252)));
      art::Path display;
      display.AddRoundedRect({W * 0.5f - 62.0f, H - 82.0f, 124, 44}, 8);
      art::ShapeStyle d;
      d.fill = art::Paint(Color::FromRGB(0x1E3A2F));
      d.innerShadow = art::ShadowStyle{{0, -2}, 3.0f, 0.0f, Color(0, 0, 0, 0.6f)};
      c.DrawShape(display, d);
      // With a radius of 18, the inner knobs at 110 and 274 stay two pixels clear of the display,
      // which spans 130 to 254.
      for (float x : {64.0f, 110.0f, W - 110.0f, W - 64.0f}) {
        art::Path knob;
        knob.AddCircle({x, H - 60.0f}, 18);
        art::ShapeStyle k;
        k.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0xFFFFFF), Color::FromRGB(0x9AA3B5)), {x - 5, H - 54.0f}, 22);
        k.dropShadow = art::ShadowStyle{{1, -3}, 2.0f, 0.0f, Color(0, 0, 0, 0.5f)};
        c.DrawShape(knob, k);
        c.Fill(art::Path().AddRect({x - 2, H - 74.0f, 4, 12}), art::Paint(Color::FromRGB(0x3B4252)));
      }
      // The handle.
      art::Path handle;
      handle.AddRoundedRect({60, H - 126.0f, W - 120.0f, 18}, 9);
      art::ShapeStyle h;
      h.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0xFFFFFF), Color::FromRGB(0x8A93A6)), {0, H - 108.0f}, {0, H - 126.0f});
      h.dropShadow = art::ShadowStyle{{0, -4}, 3.0f, 0.0f, Color(0, 0, 0, 0.35f)};
      c.DrawShape(handle, h);
      // The door's window: dark glass with the oven rack behind it.
      art::Path glass;
      // The glass is 304 x 250 pixels, or 7.6 x 6.25 units, the area that grime and shine cover.
      // Its centre is at y = 161 against the picture's 220, so 59 / 40, about 1.5 units, below the
      // middle; moving it means changing the scene's kGlassZ too.
      glass.AddRoundedRect({40, 36, W - 80.0f, H - 190.0f}, 22);
      art::ShapeStyle g;
      g.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0x4A5568), Color::FromRGB(0x1F2430)), {0, H - 154.0f}, {0, 36});
      g.innerShadow = art::ShadowStyle{{0, -4}, 8.0f, 2.0f, Color(0, 0, 0, 0.6f)};
      g.stroke = art::StrokeStyle{6.0f, art::LineJoin::Round, art::LineCap::Round};
      g.strokePaint = art::Paint(Color::FromRGB(0x9AA3B5));
      c.DrawShape(glass, g);
      // Holds the rack bars and the blurred sheen inside the rounded window until the matching
      // PopClip.
      c.PushClip(glass);
      for (int i = 0; i < 6; ++i) {
        float y = 70.0f + 34.0f * static_cast<float>(i);
        c.Fill(art::Path().AddRect({40, y, W - 80.0f, 3}), art::Paint(Color(0.75f, 0.8f, 0.9f, 0.35f)));
      }
      art::Path sheen;
      sheen.AddPolygon({{60, 36}, {120, 36}, {220, H - 154.0f}, {160, H - 154.0f}});
      c.FillMask(art::Blur(c.Coverage(sheen), 6.0f), art::Paint(Color(1, 1, 1, 0.14f)));
      c.PopClip();
    });
    oven_ = Make(t, "Oven", 40.0f);
  }
  return oven_;
}

const engine::SpritePtr& SpongeArt::Shine() {
  if (!shine_) {
    // Sparkles over the clean glass, 7.6 x 6.3 units.
    engine::TexturePtr t = art::PaintedTexture("sponge:shine", 304, 252, [](art::Canvas& c) {
      // Positions and sizes are paired by index, so both arrays and the loop's bound of five must
      // change together.
      const glm::vec2 at[] = {{60, 200}, {220, 215}, {150, 120}, {250, 60}, {70, 60}};
      const float size[] = {34, 26, 44, 22, 28};
      for (int i = 0; i < 5; ++i) {
        art::Path star;
        star.AddStar(at[i], size[i], size[i] * 0.18f, 4, 0.0f);
        c.FillMask(art::Blur(c.Coverage(star), 1.2f), art::Paint(Color(1, 1, 1, 0.95f)));
      }
      art::Path band;
      band.AddPolygon({{20, 0}, {90, 0}, {230, 252}, {160, 252}});
      c.FillMask(art::Blur(c.Coverage(band), 10.0f), art::Paint(Color(1, 1, 1, 0.18f)));
    });
    shine_ = Make(t, "Shine", 40.0f);
  }
  return shine_;
}

// Gives a separate texture on each call, so wiping one grime layer cannot alter another.
engine::TexturePtr SpongeArt::NewGrime() {
  constexpr int N = 304, M = 252;  // 7.6 x 6.3 units at 40 texels a unit
  engine::TexturePtr base = art::PaintedTexture("sponge:grime", N, M, [](art::Canvas& c) {
    c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Pattern([](glm::vec2 p) {
      float n = art::Fbm({p.x / 34.0f, p.y / 34.0f}, 5) * 0.5f + 0.5f;
      float burnt = art::Fbm({p.x / 12.0f + 7.0f, p.y / 12.0f}, 3) * 0.5f + 0.5f;
      // Fades the grime out over the 14 pixels next to a side. With n = 0.5 the opacity is 0.77
      // further in, and 7 pixels from the nearest side it is halved to 0.385.
      float edge = std::min({p.x, p.y, N - p.x, M - p.y}) / 14.0f;
      float a = std::clamp(0.62f + 0.3f * n, 0.0f, 0.95f) * std::clamp(edge, 0.0f, 1.0f);
      Color col = Color::LerpUnclamped(Color::FromRGB(0x8A6A3C), Color::FromRGB(0x3E2C18), burnt);
      return col.WithAlpha(a);
    }));
    for (int i = 0; i < 12; ++i) {
      // Wrapped multiples scatter the spots without random numbers, so the pattern is the same
      // each time. Spot 4 gets x = 20 + (284 mod 264) = 40. Centres stay at least 20 pixels from
      // the sides, and the radius cycles of 4 and 3 give twelve different shapes.
      float x = 20.0f + std::fmod(71.0f * static_cast<float>(i), static_cast<float>(N - 40));
      float y = 20.0f + std::fmod(113.0f * static_cast<float>(i), static_cast<float>(M - 40));
      art::Path spot;
      spot.AddEllipse({x, y}, {8.0f + static_cast<float>(i % 4) * 5.0f, 6.0f + static_cast<float>(i % 3) * 4.0f});
      c.FillMask(art::Blur(c.Coverage(spot), 2.5f), art::Paint(Color(0.2f, 0.12f, 0.05f, 0.7f)));
    }
  });
  auto t = engine::Texture::Create(N, M);
  // Copies the pixels so that the painted base stays as it was; Apply follows so that it works on
  // the finished picture.
  t->MutablePixels() = base->pixels();
  t->Apply();
  return t;
}

const engine::SpritePtr& SpongeArt::SpongeLook() {
  if (!sponge_) {
    // 2.4 x 1.6 units at 100 pixels a unit: a yellow sponge with a green scouring top.
    constexpr int W = 240, H = 160;
    engine::TexturePtr t = art::PaintedTexture("sponge:sponge", W, H, [](art::Canvas& c) {
      art::Path body;
      body.AddRoundedRect({8, 8, W - 16.0f, H - 16.0f}, 26);
      art::ShapeStyle s;
      s.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0xFFE27A), Color::FromRGB(0xF5B82E)), {0, H}, {0, 0});
      s.dropShadow = art::ShadowStyle{{4, -8}, 6.0f, 0.0f, Color(0.1f, 0.2f, 0.2f, 0.4f)};
      s.bevel = art::BevelStyle{12.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.6f), Color(0.5f, 0.3f, 0.0f, 0.4f)};
      c.DrawShape(body, s);
      c.PushClip(body);
      for (int i = 0; i < 40; ++i) {
        // Scattered like the grime's spots. Pore centres reach y = 115 while the green strip
        // starts at 108, so the strip has to be painted after them to cover the upper ones.
        float x = 16.0f + std::fmod(37.0f * static_cast<float>(i), W - 32.0f);
        float y = 16.0f + std::fmod(23.0f * static_cast<float>(i) + 7.0f, H - 60.0f);
        art::Path pore;
        pore.AddEllipse({x, y}, {3.0f + static_cast<float>(i % 3), 2.5f + static_cast<float>(i % 2)});
        c.Fill(pore, art::Paint(Color::FromRGB(0xD9961E).WithAlpha(0.8f)));
      }
      art::Path scour;
      scour.AddRect({0, H - 52.0f, static_cast<float>(W), 52});
      c.Fill(scour, art::Paint::Pattern([](glm::vec2 p) {
        float n = art::Fbm({p.x / 5.0f, p.y / 5.0f}, 2) * 0.5f + 0.5f;
        return Color::LerpUnclamped(Color::FromRGB(0x2F9E5B), Color::FromRGB(0x5CC98F), n);
      }));
      c.PopClip();
    });
    sponge_ = Make(t, "Sponge", 100.0f);
  }
  return sponge_;
}

const engine::SpritePtr& SpongeArt::Bubble() {
  if (!bubble_) {
    engine::TexturePtr t = art::PaintedTexture("sponge:bubble", 48, 48, [](art::Canvas& c) {
      art::Path b;
      // Radius 20 plus half the 2-pixel stroke leaves a 3-pixel margin, so the rim is not cut off
      // at the picture's edge.
      b.AddCircle({24, 24}, 20);
      art::ShapeStyle s;
      s.fill = art::Paint::Radial(engine::Gradient(Color(1, 1, 1, 0.25f), Color(0.85f, 0.95f, 1.0f, 0.75f)), {24, 24}, 21);
      s.stroke = art::StrokeStyle{2.0f, art::LineJoin::Round, art::LineCap::Round};
      s.strokePaint = art::Paint(Color(1, 1, 1, 0.9f));
      c.DrawShape(b, s);
      c.Fill(art::Path().AddEllipse({17, 31}, {5, 4}), art::Paint(Color::White()));
    });
    bubble_ = Make(t, "FoamBubble", 48.0f);
  }
  return bubble_;
}

const std::vector<SpongeArt::ClipPtr>& SpongeArt::Scrubs() {
  // An empty list means not made yet. The three clips differ in their noise and tremolo settings,
  // which gives the sponge some variety to pick from.
  if (scrubs_.empty()) {
    engine::Voices voices;
    for (int i = 0; i < 3; ++i) {
      engine::Samples scrub = voices.Noise(engine::NoiseKind::Scrub, 0.35f + 0.08f * static_cast<float>(i), 30.0f, 0.6f,
                                           static_cast<std::uint32_t>(51 + i));
      engine::Lfo strokes{9.0f + 2.0f * static_cast<float>(i), 0.6f};
      voices.Tremolo(scrub, strokes);
      voices.Finish(scrub, 0.7f);
      scrubs_.push_back(voices.synth().ToClip("SpongeScrub" + std::to_string(i + 1), std::move(scrub)));
    }
  }
  return scrubs_;
}

const SpongeArt::ClipPtr& SpongeArt::Win() {
  if (!win_) {
    engine::Voices voices;
    // Refers into voices, so it must not be used after voices goes out of scope.
    const engine::Synth& synth = voices.synth();
    // A sparkling rising chime over a small cheer.
    engine::Samples out = voices.Cheer(1.4f, 12);
    // C6, E6, G6 and C7, a C major chord; the bells are staggered by 0.09, from 0 to 0.27, so the
    // chime climbs.
    const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
    for (int i = 0; i < 4; ++i) synth.MixInto(out, voices.Bell(notes[i], 0.9f, 3.5f, 1.5f, 0.5f), 0.09f * static_cast<float>(i));
    engine::Samples wet = voices.Reverb(out, 0.5f, 0.25f, 0.5f);
    voices.Finish(wet, 0.8f);
    win_ = synth.ToClip("SpongeWin", std::move(wet));
  }
  return win_;
}

}  // namespace Tranquo::Minigame::SpongeGame
