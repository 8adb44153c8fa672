/*
 * Paints the kit's sprites and synthesises its sounds on first request, then hands back the stored
 * result. Each round painter works on a square of kPixels centred at (H, H), with its largest disc
 * at radius H * kFill, and lays shapes from back to front, so a later, smaller disc turns the one
 * beneath it into a ring. Drums and cymbals are stored by name alone, so shell colour, radius and
 * the hat flag count only on the first call for a name.
 */
#include "minigames/fidget/drum/drum_art.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/noise.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"

namespace Tranquo::MiniGame::Drum {
namespace {

namespace art = engine::art;
using engine::Color;

// H is both the half width and the centre coordinate. With 320 pixels H is 160 and a disc's radius
// is 160 * 0.84 = 134.4 pixels, so a drum of radius 1.2 gets 134.4 / 1.2 = 112 pixels per unit.
constexpr float N = DrumArt::kPixels;
constexpr float H = N * 0.5f;

// Every round piece is painted this fraction of the half width across, leaving room for its shadow.
constexpr float kFill = 0.84f;

// So that the painted rim lands `radius` world units from the centre.
float PixelsPerUnit(float radius) { return H * kFill / radius; }

// Chrome: bright and dark bands round a hoop, as a polished metal ring reflects the room.
art::Paint Chrome(glm::vec2 o) {
  return art::Paint::Pattern([o](glm::vec2 p) {
    const float a = std::atan2(p.y - o.y, p.x - o.x);
    // The product of sine and cosine stays within -1 to 1, so band stays within 0 to 1 and the
    // unclamped blend cannot overshoot. Whole-number multiples of the angle make the bands meet
    // without a seam where atan2 jumps from pi to -pi.
    const float band = 0.5f + 0.5f * std::sin(a * 3.0f + 0.8f) * std::cos(a * 1.0f - 0.3f);
    return Color::LerpUnclamped(Color::FromRGB(0x7C8494), Color::FromRGB(0xF6F8FC), band);
  });
}

// Sets count small studs evenly on a circle of radius r. The half step keeps the first one off the
// x axis: eight lugs land at 22.5, 67.5, 112.5 degrees and so on.
void Lugs(art::Canvas& c, glm::vec2 o, float r, int count) {
  for (int i = 0; i < count; ++i) {
    const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const glm::vec2 d(std::cos(a), std::sin(a));
    art::Path lug;
    lug.AddCircle(o + d * r, N * 0.022f);
    art::ShapeStyle s;
    s.fill = art::Paint::Radial(engine::Gradient(Color::White(), Color::FromRGB(0x8A92A2)), o + d * r + glm::vec2(-2, 2), N * 0.03f);
    s.dropShadow = art::ShadowStyle{{1.0f, -2.0f}, 1.5f, 0.0f, Color(0, 0, 0, 0.4f)};
    c.DrawShape(lug, s);
  }
}

}  // namespace

DrumArt& DrumArt::Get() { return engine::Engine::Get().GetModule<DrumArt>(); }

engine::SpritePtr DrumArt::DrumTop(const std::string& name, Color shell, float radius) {
  // Taken by reference so that the assignment below fills the map itself; an empty pointer means
  // the sprite has not been painted yet.
  engine::SpritePtr& sprite = sprites_["drum:" + name];
  if (sprite) return sprite;
  sprite = art::PaintedSprite("drum:top:" + name, kPixels, kPixels, [shell](art::Canvas& c) {
    const glm::vec2 o(H, H);
    const float R = H * kFill;
    // The lacquered shell, glinting with sparkle flakes.
    art::Path body;
    body.AddCircle(o, R);
    art::ShapeStyle s;
    s.fill = art::Paint::Pattern([o, R, shell](glm::vec2 p) {
      const glm::vec2 q = (p - o) / R;
      // The tiny offset keeps normalize from dividing by zero at the exact centre. The light
      // direction has unit length, so lit runs from 0.2 on the far side to 1.0 on the side facing
      // the light.
      const float lit = std::clamp(0.6f + 0.4f * glm::dot(glm::normalize(q + glm::vec2(1e-4f)), glm::vec2(-0.6f, 0.8f)), 0.0f, 1.0f);
      Color col = Color::LerpUnclamped(art::Shade(shell, 0.35f), art::Tint(shell, 0.15f), lit);
      const float flake = art::ValueNoise({p.x / 2.2f, p.y / 2.2f}, 7);
      // Only noise peaks above 0.82 glint, and they start from zero weight, so flakes have no hard
      // edge; a noise value of 1.0 gives 0.18 * 3 = 0.54 of white.
      if (flake > 0.82f) col = Color::LerpUnclamped(col, Color::White(), (flake - 0.82f) * 3.0f);
      return col;
    });
    s.dropShadow = art::ShadowStyle{{3.0f, -8.0f}, 7.0f, 0.0f, Color(0.05f, 0.02f, 0.1f, 0.55f)};
    c.DrawShape(body, s);
    // The chrome hoop.
    art::Path hoop;
    // The head drawn next covers everything inside 0.76 R, which leaves chrome from 0.76 to 0.86 R
    // and lacquer from there to the rim.
    hoop.AddCircle(o, R * 0.86f);
    art::ShapeStyle h;
    h.fill = Chrome(o);
    h.dropShadow = art::ShadowStyle{{0.0f, -3.0f}, 3.0f, 0.0f, Color(0, 0, 0, 0.45f)};
    c.DrawShape(hoop, h);
    // The coated head: off-white, a little rough, brighter where the light falls.
    art::Path head;
    head.AddCircle(o, R * 0.76f);
    art::ShapeStyle d;
    d.fill = art::Paint::Pattern([o, R](glm::vec2 p) {
      const glm::vec2 q = (p - o) / (R * 0.76f);
      const float grain = art::Fbm({p.x / 6.0f, p.y / 6.0f}, 3) * 0.5f + 0.5f;
      // A Gaussian falloff around (-0.35, 0.4): light is 1 at that point and about 0.65 at the
      // head's centre, and it cannot leave the 0 to 1 range the blend expects.
      const float light = std::exp(-glm::dot(q - glm::vec2(-0.35f, 0.4f), q - glm::vec2(-0.35f, 0.4f)) * 1.5f);
      Color col = Color::LerpUnclamped(Color::FromRGB(0xE9E4D8), Color::FromRGB(0xFFFFFA), light);
      return Color::LerpUnclamped(col, Color::FromRGB(0xD6CFBE), 0.25f * grain);
    });
    d.innerShadow = art::ShadowStyle{{0.0f, -2.0f}, 6.0f, 1.0f, Color(0.3f, 0.25f, 0.2f, 0.45f)};
    c.DrawShape(head, d);
    // The playing spot: a faint darker disc where sticks land.
    art::Path spot;
    spot.AddCircle(o + glm::vec2(0.0f, -R * 0.08f), R * 0.22f);
    // Blurring the coverage mask gives the spot a soft edge that a plain fill would not have, and
    // the low alpha lets the grain of the head show through.
    c.FillMask(art::Blur(c.Coverage(spot), 6.0f), art::Paint(Color(0.55f, 0.5f, 0.42f, 0.18f)));
    // Drawn last so the lugs sit on top of the hoop. Centred at 0.9 R and about 7 pixels in
    // radius, they overlap the hoop's outer edge at 0.86 R slightly.
    Lugs(c, o, R * 0.9f, 8);
  }, {0.5f, 0.5f}, PixelsPerUnit(radius));
  return sprite;
}

engine::SpritePtr DrumArt::Cymbal(const std::string& name, float radius, bool hat) {
  engine::SpritePtr& sprite = sprites_["cymbal:" + name];
  if (sprite) return sprite;
  sprite = art::PaintedSprite("drum:cymbal:" + name, kPixels, kPixels, [hat](art::Canvas& c) {
    const glm::vec2 o(H, H);
    const float R = H * kFill;
    art::Path disc;
    disc.AddCircle(o, R);
    art::ShapeStyle s;
    // Lathed bronze: fine rings round the centre and a broad sheen across the disc.
    s.fill = art::Paint::Pattern([o, R, hat](glm::vec2 p) {
      const glm::vec2 q = (p - o) / R;
      const float r = glm::length(q);
      const float a = std::atan2(q.y, q.x);
      // 140 radians across the radius make about 22 rings, since 140 / 6.28 is roughly 22.3.
      const float rings = 0.5f + 0.5f * std::sin(r * 140.0f);
      // The sixth power narrows the cosine to two opposite streaks, along about 52 degrees and its
      // reverse. Below, their weight grows from 0.18 at the centre to 0.6 at the rim, so the sheen
      // widens and brightens outwards.
      const float sheen = std::pow(std::abs(std::cos(a - 0.9f)), 6.0f);
      Color base = hat ? Color::FromRGB(0xC9A24A) : Color::FromRGB(0xD9A441);
      Color col = Color::LerpUnclamped(art::Shade(base, 0.25f), art::Tint(base, 0.3f), 0.55f + 0.25f * rings);
      col = Color::LerpUnclamped(col, Color::FromRGB(0xFFF4C8), 0.6f * sheen * (0.3f + 0.7f * r));
      return col;
    });
    s.dropShadow = art::ShadowStyle{{6.0f, -12.0f}, 8.0f, 0.0f, Color(0.05f, 0.02f, 0.1f, 0.5f)};
    s.stroke = art::StrokeStyle{2.0f, art::LineJoin::Round, art::LineCap::Round};
    s.strokePaint = art::Paint(Color::FromRGB(0x8A6424));
    c.DrawShape(disc, s);
    // The bell in the middle, the felt and the wing nut on it.
    art::Path bell;
    bell.AddCircle(o, R * 0.24f);
    art::ShapeStyle b;
    b.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0xFFF0B8), Color::FromRGB(0xB4832E)), o + glm::vec2(-R * 0.08f, R * 0.08f), R * 0.28f);
    b.dropShadow = art::ShadowStyle{{2.0f, -4.0f}, 4.0f, 0.0f, Color(0.3f, 0.18f, 0.0f, 0.4f)};
    c.DrawShape(bell, b);
    art::Path felt;
    felt.AddCircle(o, R * 0.09f);
    c.Fill(felt, art::Paint(Color::FromRGB(0xB4323C)));
    art::Path nut;
    nut.AddCircle(o, R * 0.045f);
    c.Fill(nut, Chrome(o));
  }, {0.5f, 0.5f}, PixelsPerUnit(radius));
  return sprite;
}

engine::SpritePtr DrumArt::BassFront(float radius) {
  // One fixed key, as there is a single bass head. The radius sets only the pixels per unit; the
  // painting itself does not depend on it.
  engine::SpritePtr& sprite = sprites_["bass"];
  if (sprite) return sprite;
  sprite = art::PaintedSprite("drum:bass", kPixels, kPixels, [](art::Canvas& c) {
    const glm::vec2 o(H, H);
    const float R = H * kFill;
    art::Path hoop;
    hoop.AddCircle(o, R);
    art::ShapeStyle h;
    h.fill = art::Paint::Pattern([o](glm::vec2 p) {
      const float a = std::atan2(p.y - o.y, p.x - o.x);
      // Doubling the angle gives two light and two dark stretches round the hoop, and keeps the
      // colour continuous where atan2 wraps.
      return Color::LerpUnclamped(Color::FromRGB(0x8E1730), Color::FromRGB(0xE84A62), 0.5f + 0.5f * std::sin(a * 2.0f + 1.0f));
    });
    h.dropShadow = art::ShadowStyle{{3.0f, -10.0f}, 8.0f, 0.0f, Color(0.05f, 0.02f, 0.1f, 0.55f)};
    c.DrawShape(hoop, h);
    art::Path ring;
    // With the head at 0.84 R on top, a chrome band of 0.06 R, about 8 pixels, stays visible.
    ring.AddCircle(o, R * 0.9f);
    c.Fill(ring, Chrome(o));
    // The front head: deep blue with a golden star and rings, the kit's own emblem.
    art::Path head;
    head.AddCircle(o, R * 0.84f);
    art::ShapeStyle d;
    d.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0x3B5BDB), Color::FromRGB(0x14206B)), o + glm::vec2(-R * 0.25f, R * 0.3f), R);
    d.innerShadow = art::ShadowStyle{{0.0f, -3.0f}, 8.0f, 1.0f, Color(0, 0, 0, 0.5f)};
    c.DrawShape(head, d);
    art::Path rings;
    rings.AddCircle(o, R * 0.62f);
    c.Stroke(rings, art::StrokeStyle{5.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color::FromRGB(0xFFD45C)));
    art::Path star;
    star.AddStar(o, R * 0.46f, R * 0.2f, 5, 90.0f);
    art::ShapeStyle st;
    // The gradient runs between the same 0.46 R the star reaches, so its pale and deep gold ends
    // fall at the star's top and bottom extent. The star stays clear of the ring stroked at 0.62
    // R.
    st.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0xFFF3B0), Color::FromRGB(0xF2A81D)), o + glm::vec2(0, R * 0.46f), o - glm::vec2(0, R * 0.46f));
    st.bevel = art::BevelStyle{5.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.8f), Color(0.5f, 0.25f, 0.0f, 0.5f)};
    c.DrawShape(star, st);
    // Gloss across the head.
    art::Path gloss;
    gloss.AddEllipse(o + glm::vec2(-R * 0.3f, R * 0.42f), glm::vec2(R * 0.36f, R * 0.16f));
    // Screen blending lightens what is already there, so the star and the ring still show through
    // the gloss.
    c.FillMask(art::Blur(c.Coverage(gloss), 6.0f), art::Paint(Color(1, 1, 1, 0.35f)).With(art::BlendMode::Screen));
    Lugs(c, o, R * 0.97f, 10);
  }, {0.5f, 0.5f}, PixelsPerUnit(radius));
  return sprite;
}

const engine::SpritePtr& DrumArt::Rug() {
  if (!rug_) {
    // At 25 pixels per unit, 270 by 480 pixels make a backdrop of 10.8 by 19.2 world units.
    rug_ = art::PaintedSprite("drum:rug", 270, 480, [](art::Canvas& c) {
      c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Pattern([](glm::vec2 p) {
        // A stage: a violet floor under a warm spotlight, with a woven rug pattern.
        const float dx = (p.x - 135.0f) / 270.0f, dy = (p.y - 250.0f) / 480.0f;
        const float spot = std::exp(-(dx * dx * 3.0f + dy * dy * 5.0f));
        Color col = Color::LerpUnclamped(Color::FromRGB(0x24163F), Color::FromRGB(0x7A3F8F), spot);
        const float weave = 0.5f + 0.5f * std::sin(p.x * 0.9f) * std::sin(p.y * 0.9f);
        col = Color::LerpUnclamped(col, Color::FromRGB(0x180E2A), 0.12f * weave);
        // Squaring spot pulls the warm tint in tighter than the violet glow: where spot is 0.5,
        // the tint weighs only 0.25 * 0.25 = 0.0625.
        return Color::LerpUnclamped(col, Color::FromRGB(0xFFC98A), 0.25f * spot * spot);
      }));
    }, {0.5f, 0.5f}, 25.0f);
  }
  return rug_;
}

const engine::SpritePtr& DrumArt::Spark() {
  if (!spark_) {
    spark_ = art::PaintedSprite("drum:spark", 64, 64, [](art::Canvas& c) {
      art::Path star;
      star.AddStar({32.0f, 32.0f}, 30.0f, 11.0f, 4, 45.0f);
      // Painted in plain white so that the particles' start colour decides the hue; the blurred
      // core adds a soft glow in the middle.
      c.FillMask(art::Blur(c.Coverage(star), 1.0f), art::Paint(Color::White()));
      art::Path core;
      core.AddCircle({32.0f, 32.0f}, 9.0f);
      c.FillMask(art::Blur(c.Coverage(core), 4.0f), art::Paint(Color::White()));
    });
  }
  return spark_;
}

const DrumArt::Clip& DrumArt::Sound(const std::string& instrument) {
  // Clips are made once per name. A name that matches none of the branches ends in the last one,
  // so it gets the ride's sound, stored under its own name.
  Clip& clip = clips_[instrument];
  if (clip) return clip;
  engine::Voices v;
  const engine::Synth& synth = v.synth();
  engine::Samples s;
  if (instrument == "Kick") {
    s = v.DrumHit(engine::Drum::Kick, 0.9f);
  } else if (instrument == "Snare") {
    s = v.DrumHit(engine::Drum::Snare, 0.85f, 190.0f, 5);
  } else if (instrument == "HiHat") {
    s = v.DrumHit(engine::Drum::ClosedHat, 0.7f, 140.0f, 7);
  } else if (instrument == "TomHigh") {
    s = v.DrumHit(engine::Drum::Tom, 0.85f, 210.0f, 9);
  } else if (instrument == "TomMid") {
    s = v.DrumHit(engine::Drum::Tom, 0.85f, 160.0f, 11);
  } else if (instrument == "FloorTom") {
    s = v.DrumHit(engine::Drum::Tom, 0.9f, 105.0f, 13);
  } else if (instrument == "Crash") {
    // A wash of bright noise that dies slowly, with the clang of the bronze in it.
    engine::Voice wash{engine::Waveform::WhiteNoise, {0.001f, 1.6f, 0.0f, 0.2f}, 0.7f, 21};
    s = synth.NoiseBurst(1.6f, {engine::Filter::Kind::BandPass, 6500.0f, 0.45f}, wash);
    synth.MixInto(s, v.Bell(430.0f, 1.6f, 1.47f, 7.0f, 0.25f), 0.0f);
    synth.MixInto(s, v.DrumHit(engine::Drum::OpenHat, 0.5f, 140.0f, 23), 0.0f);
    // Applied after the noise, bell and hat are mixed, so all three share one reverb tail.
    s = v.Reverb(s, 0.55f, 0.2f, 0.5f);
  } else {  // Ride: a clear ping over a short hiss
    s = v.Bell(620.0f, 1.8f, 2.41f, 2.2f, 0.55f);
    synth.MixInto(s, v.DrumHit(engine::Drum::ClosedHat, 0.45f, 140.0f, 25), 0.0f);
    s = v.Reverb(s, 0.5f, 0.18f, 0.4f);
  }
  v.Finish(s, 0.85f);
  // ToClip takes the samples by move, so every change to them, including Finish, has to come
  // before it.
  clip = synth.ToClip("Drum" + instrument, std::move(s));
  return clip;
}

}  // namespace Tranquo::MiniGame::Drum
