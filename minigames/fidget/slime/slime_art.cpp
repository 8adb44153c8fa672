/*
 * Paints the slime game's sprites in code and synthesises its touch sounds, so neither comes from
 * an asset file. Each sprite method gives PaintedSprite a key, a pixel size and a lambda that does
 * the painting. Each sound method fills its own vector on the first call and returns that same
 * vector from then on. Sounds take one route: generate layers, mix, fade, finish, wrap as a clip.
 * Variants within a bank differ by a pitch factor and by seeds, both worked out from the loop
 * index.
 */
#include "minigames/fidget/slime/slime_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/art/canvas.h"
#include "engine/art/mask.h"
#include "engine/art/noise.h"
#include "engine/art/paint_cache.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"

namespace Tranquo::MiniGame::Slime2 {
namespace {

namespace art = engine::art;
using engine::Color;

}  // namespace

SlimeArt& SlimeArt::Get() { return engine::Engine::Get().GetModule<SlimeArt>(); }

engine::SpritePtr SlimeArt::Backdrop() {
  // Painted small and drawn large: 25 pixels a unit is plenty for soft colour.
  constexpr int kW = 270, kH = 480;
  // 270 x 480 pixels at 25 a unit gives the 10.8 x 19.2 units the scene counts on, so size and
  // density have to change together.
  return art::PaintedSprite("slime:backdrop", kW, kH, [](art::Canvas& c) {
    art::Path all;
    all.AddRect({0.0f, 0.0f, static_cast<float>(kW), static_cast<float>(kH)});
    c.Fill(all, art::Paint::Pattern([](glm::vec2 p) {
      const float t = std::clamp(p.y / kH, 0.0f, 1.0f);
      Color c = Color::LerpUnclamped(Color::FromRGB(0xFFE3F1), Color::FromRGB(0xE4DCFF), t);
      // A soft pool of light on the mat where the slime lies.
      const float d = glm::distance(p, glm::vec2(kW * 0.5f, kH * 0.45f)) / (kW * 0.75f);
      // The weight is strongest at the centre and reaches zero 202.5 pixels out (270 * 0.75);
      // halfway there it is 0.55 * 0.75 = 0.41. Without the max it would turn negative further
      // out, and the unclamped lerp would push the colour away from the highlight.
      c = Color::LerpUnclamped(c, Color::FromRGB(0xFFF8FC), 0.55f * std::max(0.0f, 1.0f - d * d));
      // Faint polka dots.
      const glm::vec2 cell(std::fmod(p.x + (static_cast<int>(p.y / 30.0f) % 2) * 15.0f, 30.0f), std::fmod(p.y, 30.0f));
      const float dot = glm::distance(cell, glm::vec2(15.0f)) < 3.2f ? 1.0f : 0.0f;
      c = Color::LerpUnclamped(c, Color::White(), 0.35f * dot);
      return c.WithAlpha(1.0f);
    }));
  }, {0.5f, 0.5f}, 25.0f);
}

engine::SpritePtr SlimeArt::Shadow() {
  return art::PaintedSprite("slime:shadow", 200, 100, [](art::Canvas& c) {
    art::Path e;
    // The ellipse is 156 pixels wide, the 1.56 units SlimeBody::Draw divides by to fit the shadow
    // to the slime; change both together. The margin around it leaves room for the blur.
    e.AddEllipse({100.0f, 50.0f}, {78.0f, 30.0f});
    c.FillMask(art::Blur(c.Coverage(e), 9.0f), art::Paint(Color(0.35f, 0.2f, 0.45f, 0.4f)));
  });
}

engine::SpritePtr SlimeArt::Glitter() {
  return art::PaintedSprite("slime:glitter", 24, 24, [](art::Canvas& c) {
    art::Path star;
    // An outer reach of 11 from a centre at 12 leaves one pixel of border for the slight blur.
    star.AddStar({12.0f, 12.0f}, 11.0f, 3.0f, 4);
    c.FillMask(art::Blur(c.Coverage(star), 0.6f), art::Paint(Color::White()));
  });
}

engine::SpritePtr SlimeArt::Eye() {
  return art::PaintedSprite("slime:eye", 60, 80, [](art::Canvas& c) {
    art::Path bead;
    bead.AddEllipse({30.0f, 40.0f}, {27.0f, 37.0f});
    // The dark bead goes down first, because the two highlights are painted over it.
    c.Fill(bead, art::Paint(Color::FromRGB(0x2B2B40)));
    art::Path shine;
    shine.AddCircle({38.0f, 54.0f}, 9.0f);
    c.Fill(shine, art::Paint(Color::White()));
    art::Path glint;
    glint.AddCircle({24.0f, 28.0f}, 4.0f);
    c.Fill(glint, art::Paint(Color(1.0f, 1.0f, 1.0f, 0.7f)));
  });
}

engine::SpritePtr SlimeArt::Mouth() {
  return art::PaintedSprite("slime:mouth", 50, 30, [](art::Canvas& c) {
    art::Path smile;
    smile.AddEllipse({25.0f, 15.0f}, {22.0f, 12.0f});
    c.Fill(smile, art::Paint(Color::FromRGB(0x2B2B40)));
    art::Path tongue;
    // The tongue's smallest y, 8 - 5 = 3, equals the mouth's, 15 - 12 = 3, so it touches the rim
    // without spilling out.
    tongue.AddEllipse({25.0f, 8.0f}, {11.0f, 5.0f});
    c.Fill(tongue, art::Paint(Color::FromRGB(0xF07A9A)));
  });
}

const std::vector<SlimeArt::Clip>& SlimeArt::Squishes() {
  // A filled vector is the only sign that the bank has been built.
  if (!squishes_.empty()) return squishes_;
  engine::Voices voices;
  const engine::Synth& synth = voices.synth();
  for (int i = 0; i < 4; ++i) {
    // Factors run 1.00, 1.09, 1.18, 1.27, lifting all three layers together; the body's band
    // centre goes from 520 to about 660.
    const float k = 1.0f + 0.09f * static_cast<float>(i);
    engine::Voice wet;
    wet.wave = engine::Waveform::PinkNoise;
    wet.envelope = {0.004f, 0.08f, 0.2f, 0.06f};
    wet.amplitude = 0.7f;
    wet.seed = 30u + static_cast<unsigned>(i);
    // A muffled body, a wet smack and a low squelchy voice underneath.
    auto body = synth.NoiseBurst(0.1f, {engine::Filter::Kind::BandPass, 520.0f * k, 1.6f}, wet);
    // The same voice settings serve both bursts. The step of 10 keeps the body seeds (30 to 33)
    // apart from the smack seeds (40 to 43).
    wet.seed += 10u;
    auto smack = synth.NoiseBurst(0.03f, {engine::Filter::Kind::BandPass, 1900.0f * k, 2.5f}, wet);
    auto voice = voices.Formant({engine::Vowel::O, engine::Vowel::U}, 150.0f * k, 80.0f * k, 0.16f, {9.0f, 0.8f}, 1.3f,
                                0.5f, 11u + static_cast<unsigned>(i));
    auto mix = synth.Mix({{body, 0.0f, 0.8f}, {smack, 0.0f, 0.45f}, {voice, 0.01f, 0.55f}});
    synth.Fade(mix, 0.002f, 0.04f);
    voices.Finish(mix, 0.7f);
    squishes_.push_back(synth.ToClip("slime_squish_" + std::to_string(i), std::move(mix)));
  }
  return squishes_;
}

const std::vector<SlimeArt::Clip>& SlimeArt::Plops() {
  if (!plops_.empty()) return plops_;
  engine::Voices voices;
  const engine::Synth& synth = voices.synth();
  for (int i = 0; i < 3; ++i) {
    const float k = 1.0f + 0.12f * static_cast<float>(i);
    // The suck of the finger pulling free, then the soft plop.
    engine::Voice suck;
    suck.wave = engine::Waveform::WhiteNoise;
    suck.envelope = {0.02f, 0.03f, 0.5f, 0.03f};
    suck.amplitude = 0.4f;
    suck.seed = 50u + static_cast<unsigned>(i);
    auto air = synth.NoiseBurst(0.05f, {engine::Filter::Kind::BandPass, 2600.0f * k, 3.0f}, suck);
    auto plop = synth.Pop(260.0f * k, 0.11f, 0.7f, 7u + static_cast<unsigned>(i));
    // The plop enters at 0.04 while the 0.05 second suck is still sounding, so the two overlap
    // slightly instead of leaving a gap.
    auto mix = synth.Mix({{air, 0.0f, 0.5f}, {plop, 0.04f, 1.0f}});
    synth.Fade(mix, 0.004f, 0.03f);
    voices.Finish(mix, 0.6f);
    plops_.push_back(synth.ToClip("slime_plop_" + std::to_string(i), std::move(mix)));
  }
  return plops_;
}

const std::vector<SlimeArt::Clip>& SlimeArt::Squelches() {
  if (!squelches_.empty()) return squelches_;
  engine::Voices voices;
  const engine::Synth& synth = voices.synth();
  for (int i = 0; i < 4; ++i) {
    const float k = 0.9f + 0.14f * static_cast<float>(i);
    engine::Voice wet;
    wet.wave = engine::Waveform::PinkNoise;
    wet.envelope = {0.01f, 0.05f, 0.4f, 0.05f};
    wet.amplitude = 0.6f;
    // A few tiny bubbles bursting inside, on a gooey rustle.
    wet.seed = 70u + static_cast<unsigned>(i);
    auto rustle = synth.NoiseBurst(0.14f, {engine::Filter::Kind::BandPass, 900.0f * k, 1.2f}, wet);
    std::vector<engine::Synth::Layer> layers{{rustle, 0.0f, 0.6f}};
    for (int b = 0; b < 3; ++b) {
      // The modulo rotates the bubble order: variant 0 plays 420, 550, 680 and variant 1 plays
      // 550, 680, 420, each times k. Variant 3 repeats the first order at a higher k. Seeds run
      // from 90 to 101 without a repeat, and starts fall at 0.02, 0.065 and 0.11.
      layers.push_back({synth.Pop((420.0f + 130.0f * static_cast<float>((b + i) % 3)) * k, 0.04f, 0.5f,
                                  90u + static_cast<unsigned>(i * 3 + b)),
                        0.02f + 0.045f * static_cast<float>(b), 0.5f});
    }
    auto mix = synth.Mix(layers);
    synth.Fade(mix, 0.004f, 0.04f);
    voices.Finish(mix, 0.45f);
    squelches_.push_back(synth.ToClip("slime_squelch_" + std::to_string(i), std::move(mix)));
  }
  return squelches_;
}

}  // namespace Tranquo::MiniGame::Slime2
