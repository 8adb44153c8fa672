/*
 * Paints the piano's pictures from vector shapes and synthesises its notes, keeping the results in
 * the module's members so that a later request returns the stored one. A getter tests its pointer,
 * runs the painting lambda if the pointer is empty, and returns a reference into the module.
 * Canvas y grows upwards, so h is the back of a key or the top of the case. The pixel sizes have
 * to stay in step with the world sizes in the scene code, at 100 pixels a unit.
 */
#include "minigames/fidget/piano/piano_art.h"

#include <cmath>
#include <string>

#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/noise.h"
#include "engine/art/paint_cache.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"
#include "engine/render/rect.h"

namespace Tranquo::MiniGame::Piano {
namespace {

namespace art = engine::art;
using engine::Color;

// A key's outline: square at the back (the top), rounded at the front (the bottom).
art::Path KeyPath(float w, float h, float inset, float radius) {
  // The back edge runs at t = h without an inset, flush with the sprite's hinge edge, while the
  // sides and front stay inside the canvas by the inset. With an inset of 4, two white keys side
  // by side show a gap of 8 pixels.
  art::Path p;
  const float l = inset, r = w - inset, b = inset, t = h;
  // Twice the radius has to fit between l and r, or the front edge would run backwards: a black
  // key has 78 pixels there for two radii of 10.
  p.MoveTo({l, t}).LineTo({l, b + radius}).QuadTo({l, b}, {l + radius, b}).LineTo({r - radius, b});
  p.QuadTo({r, b}, {r, b + radius}).LineTo({r, t}).Close();
  return p;
}

}  // namespace

PianoArt& PianoArt::Get() { return engine::Engine::Get().GetModule<PianoArt>(); }

const engine::SpritePtr& PianoArt::WhiteKey() {
  if (!white_) {
    // 144 by 560 pixels at 100 a unit give 1.44 by 5.6 world units, the scene's kWhitePitch and
    // kWhiteLength, so a change here needs the same change there.
    white_ = art::PaintedSprite("piano:white", kWhiteW, kWhiteH, [](art::Canvas& c) {
      const float w = kWhiteW, h = kWhiteH;
      art::Path key = KeyPath(w, h, 4.0f, 16.0f);
      art::ShapeStyle s;
      // Ivory, warmer towards the front where the light falls on it.
      s.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0xFFFDF6)}, {0.8f, Color::FromRGB(0xF6F1E4)},
                                                    {1.0f, Color::FromRGB(0xE4DCCB)}}),
                                  {0, 0}, {0, h});
      s.dropShadow = art::ShadowStyle{{0.0f, -3.0f}, 3.0f, 0.0f, Color(0.2f, 0.12f, 0.08f, 0.45f)};
      s.bevel = art::BevelStyle{7.0f, 1.0f, 110.0f, 40.0f, Color(1, 1, 1, 0.9f), Color(0.45f, 0.38f, 0.3f, 0.35f)};
      s.stroke = art::StrokeStyle{1.5f, art::LineJoin::Round, art::LineCap::Round};
      s.strokePaint = art::Paint(Color(0.55f, 0.48f, 0.4f, 0.6f));
      // The shape goes down first because the lip and gloss below are translucent layers over its
      // finished fill and bevel.
      c.DrawShape(key, s);
      // The front lip: a lighter band where the key's top turns down.
      art::Path lip;
      lip.AddRoundedRect({8.0f, 6.0f, w - 16.0f, 26.0f}, 10.0f);
      c.FillMask(art::Blur(c.Coverage(lip), 2.0f), art::Paint(Color(1, 1, 1, 0.55f)));
      // A long soft gloss down the key.
      art::Path gloss;
      gloss.AddRoundedRect({16.0f, 60.0f, 22.0f, h - 90.0f}, 11.0f);
      // Screen blending can lighten but not darken, so the gloss keeps the ivory beneath it
      // visible.
      c.FillMask(art::Blur(c.Coverage(gloss), 5.0f), art::Paint(Color(1, 1, 1, 0.5f)).With(art::BlendMode::Screen));
    }, {0.5f, 1.0f}, 100.0f);
  }
  return white_;
}

const engine::SpritePtr& PianoArt::BlackKey() {
  if (!black_) {
    // The picture is 0.88 units wide and 3.5 long. The scene's touch box is 0.84 wide, a little
    // narrower than the picture.
    black_ = art::PaintedSprite("piano:black", kBlackW, kBlackH, [](art::Canvas& c) {
      const float w = kBlackW, h = kBlackH;
      art::Path key = KeyPath(w, h, 5.0f, 10.0f);
      art::ShapeStyle s;
      s.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0x1A1620)}, {0.25f, Color::FromRGB(0x2E2834)},
                                                    {1.0f, Color::FromRGB(0x141118)}}),
                                  {0, 0}, {0, h});
      s.dropShadow = art::ShadowStyle{{3.0f, -6.0f}, 4.0f, 0.0f, Color(0.05f, 0.02f, 0.02f, 0.55f)};
      s.bevel = art::BevelStyle{8.0f, 1.2f, 110.0f, 45.0f, Color(1, 1, 1, 0.35f), Color(0, 0, 0, 0.6f)};
      c.DrawShape(key, s);
      // The glossy top: a bright streak along the key and a sheen at its front slope.
      art::Path streak;
      // The streak is placed by fractions of the width, left of the middle: it starts at about 25
      // of 88 pixels and is 14 wide.
      streak.AddRoundedRect({w * 0.28f, 48.0f, w * 0.16f, h - 80.0f}, 6.0f);
      c.FillMask(art::Blur(c.Coverage(streak), 3.0f), art::Paint(Color(1, 1, 1, 0.38f)).With(art::BlendMode::Screen));
      art::Path slope;
      slope.AddRoundedRect({10.0f, 10.0f, w - 20.0f, 30.0f}, 8.0f);
      c.FillMask(art::Blur(c.Coverage(slope), 2.0f), art::Paint(Color(0.7f, 0.65f, 0.8f, 0.35f)).With(art::BlendMode::Screen));
    }, {0.5f, 1.0f}, 100.0f);
  }
  return black_;
}

const engine::SpritePtr& PianoArt::Case() {
  if (!case_) {
    case_ = art::PaintedSprite("piano:case", kCaseW, kCaseH, [](art::Canvas& c) {
      const float w = kCaseW, h = kCaseH;
      art::Path body;
      // The body spans y 22 to h - 4, leaving more room below than above because the shadow falls
      // downwards. The scene takes 0.18 units of that lower room off when it stacks the rows.
      body.AddRoundedRect({16.0f, 22.0f, w - 32.0f, h - 26.0f}, 34.0f);
      art::ShapeStyle s;
      // Red lacquer with a deep gradient and a wood grain showing through.
      s.fill = art::Paint::Pattern([h](glm::vec2 p) {
        const float t = p.y / h;
        Color base = Color::LerpUnclamped(Color::FromRGB(0x7E1424), Color::FromRGB(0xC8323F), t);
        // Noise is sampled about 17 times more coarsely along x than along y, which draws it out
        // into horizontal grain.
        const float grain = art::Fbm({p.x / 240.0f, p.y / 14.0f}, 4) * 0.5f + 0.5f;
        return Color::LerpUnclamped(base, Color::FromRGB(0x5A0C18), 0.25f * grain);
      });
      s.dropShadow = art::ShadowStyle{{0.0f, -6.0f}, 6.0f, 0.0f, Color(0.25f, 0.05f, 0.1f, 0.45f)};
      s.bevel = art::BevelStyle{14.0f, 1.0f, 110.0f, 40.0f, Color(1, 0.85f, 0.85f, 0.6f), Color(0.2f, 0, 0.05f, 0.5f)};
      s.gloss = art::GlossStyle{0.3f, 0.16f, 0.04f, Color::White()};
      c.DrawShape(body, s);
      // A gold line above the keys and the red felt strip the keys sit against.
      art::Path gold;
      gold.AddRoundedRect({40.0f, h - 96.0f, w - 80.0f, 10.0f}, 5.0f);
      art::ShapeStyle g;
      g.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0xB8862E)}, {0.5f, Color::FromRGB(0xFFE39A)},
                                                    {1.0f, Color::FromRGB(0xB8862E)}}),
                                  {0, 0}, {w, 0});
      c.DrawShape(gold, g);
      art::Path felt;
      // The felt's lower edge lies 132 pixels below the top of the case, the same 1.32 units at
      // which the scene hangs the keys.
      felt.AddRect({28.0f, h - 132.0f, w - 56.0f, 26.0f});
      c.Fill(felt, art::Paint(Color::FromRGB(0x5C0F1E)));
      // The well the keys lie in: a dark bed.
      art::Path bed;
      // The bed reaches up to y = 590 and covers the felt's lowest 2 pixels, so no lacquer shows
      // between them. Its 1028 pixels of width hold the seven white keys' 1008.
      bed.AddRoundedRect({26.0f, 30.0f, w - 52.0f, h - 160.0f}, 16.0f);
      art::ShapeStyle b;
      b.fill = art::Paint(Color::FromRGB(0x2A0B12));
      b.innerShadow = art::ShadowStyle{{0.0f, -6.0f}, 8.0f, 2.0f, Color(0, 0, 0, 0.6f)};
      c.DrawShape(bed, b);
    }, {0.5f, 1.0f}, 100.0f);
  }
  return case_;
}

const engine::SpritePtr& PianoArt::Backdrop() {
  if (!backdrop_) {
    // Soft content can do with few pixels: at 25 a unit the picture measures 10.8 by 19.2 units,
    // twice the camera's orthographicSize of 9.6 in height.
    backdrop_ = art::PaintedSprite("piano:backdrop", 270, 480, [](art::Canvas& c) {
      c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Pattern([](glm::vec2 p) {
        // A warm music room: soft wallpaper stripes under a gentle light from the top.
        const float t = p.y / 480.0f;
        Color wall = Color::LerpUnclamped(Color::FromRGB(0xF5D9C4), Color::FromRGB(0xFFF1E2), t);
        // Nine full sine periods across 270 pixels make stripes 30 pixels apart.
        const float stripe = 0.5f + 0.5f * std::sin(p.x / 270.0f * 6.2831853f * 9.0f);
        wall = Color::LerpUnclamped(wall, Color::FromRGB(0xF2C9B0), 0.18f * stripe);
        const float dx = (p.x - 135.0f) / 270.0f, dy = (p.y - 400.0f) / 480.0f;
        // dx and dy are fractions of the picture's width and height, so the glow is an ellipse. It
        // is strongest at (135, 400) and has dropped to about 69 percent a quarter of the width
        // away.
        const float glow = std::exp(-(dx * dx + dy * dy) * 6.0f);
        return Color::LerpUnclamped(wall, Color::White(), 0.35f * glow);
      }));
    }, {0.5f, 0.5f}, 25.0f);
  }
  return backdrop_;
}

const PianoArt::Clip& PianoArt::Note(int midi) {
  // Indexing adds an empty slot for a new number, and the test below fills it. Map entries stay
  // where they are when others are added, so references returned earlier remain valid.
  Clip& clip = notes_[midi];
  if (!clip) {
    engine::Voices voices;
    const float hz = engine::Synth::MidiToHz(static_cast<float>(midi));
    engine::Samples note = voices.Piano(hz, 1.6f, 0.6f);
    // Finish changes the samples in place, so it has to come before ToClip takes them over.
    voices.Finish(note, 0.8f);
    clip = voices.synth().ToClip("PianoNote" + std::to_string(midi), std::move(note));
  }
  return clip;
}

}  // namespace Tranquo::MiniGame::Piano
