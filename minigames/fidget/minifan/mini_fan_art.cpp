/*
 * Paints the fan models and the hint hand and synthesises the two sounds at run time. An id is
 * turned into a Look, the painters draw each part from that Look, and ModelOf keeps the finished
 * set; hand, click and whirr are likewise made on first request and kept. Sizes are mostly
 * fractions of the canvas or of a radius, with y running upward. Slot and LookOf must sort ids the
 * same way, or a model would be stored in another's place.
 */
#include "minigames/fidget/minifan/mini_fan_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"
#include "engine/render/curves.h"

namespace Bopple::MiniGame::MiniFan {
namespace {

namespace art = engine::art;
using engine::Color;

constexpr int N = MiniFanArt::kHeadPixels;
constexpr float kPpu = MiniFanArt::kPixelsPerUnit;
constexpr float kPi = 3.14159265f;

// What tells the three models apart.
struct Look {
  // Starts the name and cache key of each of the model's sprites, as in "panda:rotor", so it has
  // to differ between looks.
  const char* key;
  Color body;      // housing and handle
  Color accent;    // ears' insides, stripes, cheeks
  Color blade;     // the blades' tint
  Color ear;       // the ears
  enum class Ears { Round, Pointy, Star } ears;
  // Also picks the green switch button and the coral cheeks.
  bool stripes;
  // Also swaps the eye colours, as a dark eye would vanish on a dark patch.
  bool eyePatches;
};

// The default case serves the mascot and any id without a case of its own, so a caller gets a
// complete Look for every id. The values are given by position and must follow the order of the
// fields.
Look LookOf(FanDataId id) {
  switch (id) {
    case FanDataId::PanDa:
      return {"panda", Color::FromRGB(0xF7F7FA), Color::FromRGB(0xFFB3C7), Color::FromRGB(0x9ED9FF),
              Color::FromRGB(0x2E2B3A), Look::Ears::Round, false, true};
    case FanDataId::Tiger:
      return {"tiger", Color::FromRGB(0xFF9F3D), Color::FromRGB(0x3A2A25), Color::FromRGB(0xFFE27A),
              Color::FromRGB(0xFF8A2A), Look::Ears::Pointy, true, false};
    default:
      return {"mascot", Color::FromRGB(0xB79CFF), Color::FromRGB(0xFF9EC8), Color::FromRGB(0xFFB8E0),
              Color::FromRGB(0xFFD166), Look::Ears::Star, false, false};
  }
}

// Derives the shadow and bevel tones from the base colour, so a part needs just one colour. The
// bevel is in pixels and does not shrink with the shape, which is why callers pass from 18 for the
// housing down to 4 for the hand's cuff.
art::ShapeStyle Glossy(Color base, float bevel = 14.0f) {
  art::ShapeStyle s;
  s.fill = art::Paint(base);
  s.dropShadow = art::ShadowStyle{{0.0f, -6.0f}, 6.0f, 0.0f, Color(0.2f, 0.15f, 0.35f, 0.35f)};
  s.innerShadow = art::ShadowStyle{{0.0f, -3.0f}, 8.0f, 0.0f, art::Shade(base, 0.35f).WithAlpha(0.45f)};
  s.bevel = art::BevelStyle{bevel, 1.0f, 115.0f, 40.0f, Color(1, 1, 1, 0.7f), art::Shade(base, 0.4f).WithAlpha(0.4f)};
  s.gloss = art::GlossStyle{};
  return s;
}

// The prefix keeps these keys apart from other users' keys in the paint cache, while the sprite's
// name stays bare. The model recipes that need a Look capture it by value, so they do not depend
// on the caller's copy living on.
engine::SpritePtr Sprite(const std::string& key, int w, int h, const art::Recipe& recipe, glm::vec2 pivot = {0.5f, 0.5f}) {
  auto sprite = art::PaintedSprite("minifan:" + key, w, h, recipe, pivot, kPpu);
  sprite->name = key;
  return sprite;
}

void DrawEars(art::Canvas& c, const Look& look, glm::vec2 o, float R) {
  for (int side = -1; side <= 1; side += 2) {
    const float sx = static_cast<float>(side);
    art::Path ear;
    glm::vec2 at = o + glm::vec2(sx * R * 0.72f, R * 0.72f);
    switch (look.ears) {
      case Look::Ears::Round:
        ear.AddCircle(at, R * 0.3f);
        break;
      case Look::Ears::Pointy:
        ear.AddPolygon({at + glm::vec2(-sx * R * 0.32f, -R * 0.2f), at + glm::vec2(sx * R * 0.18f, R * 0.36f),
                        at + glm::vec2(sx * R * 0.34f, -R * 0.26f)});
        break;
      case Look::Ears::Star:
        ear.AddStar(at + glm::vec2(0.0f, R * 0.06f), R * 0.3f, R * 0.14f, 5, sx * 12.0f);
        break;
    }
    c.DrawShape(ear, Glossy(look.ear, 8.0f));
    if (look.ears != Look::Ears::Star) {
      art::Path inner;
      inner.AddCircle(at + glm::vec2(0.0f, -R * 0.02f), R * 0.14f);
      c.Fill(inner, art::Paint(look.accent.WithAlpha(0.9f)));
    }
  }
}

engine::SpritePtr Housing(const Look& look) {
  return Sprite(std::string(look.key) + ":housing", N, N, [look](art::Canvas& c) {
    // The head sits a little low to give the ears room; they reach up to about 0.87 N. Rotor, blur
    // and grille are centred at 0.5 N, so with the pivots laid together the well lies 0.04 N below
    // them.
    const glm::vec2 o{N * 0.5f, N * 0.46f};
    const float R = N * 0.38f;
    DrawEars(c, look, o, R);
    art::Path rim;
    rim.AddCircle(o, R);
    c.DrawShape(rim, Glossy(look.body, 18.0f));
    // The dark well the blades turn in.
    art::Path well;
    // About 0.319 N in radius, just enough to hold the rotor at 0.30 N and the blur at 0.31 N.
    well.AddCircle(o, R * 0.84f);
    art::ShapeStyle w;
    w.fill = art::Paint::Radial(engine::Gradient(art::Shade(look.body, 0.25f), art::Shade(look.body, 0.55f)), o, R * 0.84f);
    w.innerShadow = art::ShadowStyle{{0.0f, -6.0f}, 10.0f, 2.0f, Color(0.1f, 0.05f, 0.2f, 0.5f)};
    c.DrawShape(well, w);
    if (look.stripes) {
      // The stripes' bases stand at the circle's widest x, so above and below the middle they
      // would stick out past the rim without this clip.
      c.PushClip(rim);
      for (int i = 0; i < 3; ++i) {
        for (int side = -1; side <= 1; side += 2) {
          // Gives heights of 0.45, 0.03 and -0.39 R from the centre. The tips reach in to 0.7 R,
          // over the edge of the well, which is why the stripes are drawn after it.
          const float y = o.y + R * (0.45f - 0.42f * static_cast<float>(i));
          const float x = o.x + static_cast<float>(side) * R * 1.0f;
          art::Path stripe;
          stripe.AddPolygon({{x, y + R * 0.09f}, {x - static_cast<float>(side) * R * 0.3f, y}, {x, y - R * 0.09f}});
          c.Fill(stripe, art::Paint(look.accent));
        }
      }
      c.PopClip();
    }
  });
}

engine::SpritePtr Rotor(const Look& look) {
  return Sprite(std::string(look.key) + ":rotor", N, N, [look](art::Canvas& c) {
    // The centre must match the sprite's middle pivot, or the rotor would wobble as it spins.
    const glm::vec2 o{N * 0.5f, N * 0.5f};
    const float R = N * 0.3f;
    for (int i = 0; i < 5; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / 5.0f;
      // d points along the blade and n across it, so one outline serves all five, 72 degrees
      // apart.
      const glm::vec2 d{std::cos(a), std::sin(a)};
      const glm::vec2 n{-d.y, d.x};
      art::Path blade;
      // The outline swells far more to the n side (0.45 R) than to the other (0.12 R), which gives
      // the blades their swept look.
      blade.MoveTo(o + d * R * 0.15f)
          .CubicTo(o + d * R * 0.5f + n * R * 0.45f, o + d * R * 1.05f + n * R * 0.35f, o + d * R * 1.0f)
          .CubicTo(o + d * R * 0.9f - n * R * 0.12f, o + d * R * 0.5f - n * R * 0.12f, o + d * R * 0.15f)
          .Close();
      art::ShapeStyle s;
      s.fill = art::Paint::Linear(engine::Gradient(look.blade.WithAlpha(0.95f), art::Tint(look.blade, 0.5f).WithAlpha(0.8f)),
                                  o, o + d * R);
      s.bevel = art::BevelStyle{6.0f, 1.0f, 115.0f, 40.0f, Color(1, 1, 1, 0.6f), art::Shade(look.blade, 0.3f).WithAlpha(0.4f)};
      s.stroke = art::StrokeStyle{2.0f};
      s.strokePaint = art::Paint(art::Shade(look.blade, 0.25f).WithAlpha(0.6f));
      c.DrawShape(blade, s);
    }
    art::Path hub;
    // Drawn last to cover the blade roots, which start at 0.15 R, inside the hub's 0.22 R.
    hub.AddCircle(o, R * 0.22f);
    c.DrawShape(hub, Glossy(art::Shade(look.blade, 0.15f), 6.0f));
  });
}

// The blades at speed: a soft disc of their colour with faint streaks.
engine::SpritePtr Blur(const Look& look) {
  return Sprite(std::string(look.key) + ":blur", N, N, [look](art::Canvas& c) {
    const glm::vec2 o{N * 0.5f, N * 0.5f};
    const float R = N * 0.31f;
    art::Path disc;
    disc.AddCircle(o, R);
    // Nearly clear at the middle, strongest at 0.9 R and clear again at the edge, so the disc has
    // no hard outline.
    c.Fill(disc, art::Paint::Radial(engine::Gradient({{0.0f, look.blade.WithAlpha(0.1f)},
                                                      {0.55f, look.blade.WithAlpha(0.55f)},
                                                      {0.9f, art::Tint(look.blade, 0.4f).WithAlpha(0.7f)},
                                                      {1.0f, look.blade.WithAlpha(0.0f)}}),
                                    o, R));
    for (int k = 0; k < 3; ++k) {
      art::Path streak;
      const float r = R * (0.55f + 0.15f * static_cast<float>(k));
      // Three arcs of 70 degrees, each further out and 120 degrees on: 30 to 100 at 0.55 R, 150 to
      // 220 at 0.7 R, 270 to 340 at 0.85 R.
      streak.Arc(o, r, 30.0f + 120.0f * static_cast<float>(k), 100.0f + 120.0f * static_cast<float>(k));
      c.Stroke(streak, art::StrokeStyle{3.0f}, art::Paint(Color(1, 1, 1, 0.35f)));
    }
  });
}

engine::SpritePtr Grille(const Look& look) {
  // The look serves the key alone; the wires are white for every model, so the recipe captures
  // nothing.
  return Sprite(std::string(look.key) + ":grille", N, N, [](art::Canvas& c) {
    const glm::vec2 o{N * 0.5f, N * 0.5f};
    const float R = N * 0.32f;
    const art::StrokeStyle thin{3.0f};
    const art::Paint wire(Color(1.0f, 1.0f, 1.0f, 0.72f));
    for (int k = 1; k <= 3; ++k) {
      art::Path ring;
      ring.AddCircle(o, R * static_cast<float>(k) / 3.0f);
      c.Stroke(ring, thin, wire);
    }
    for (int i = 0; i < 16; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / 16.0f;
      art::Path spoke;
      // Spokes start at 0.3 R, just inside the first ring at a third of R, so no gap shows where
      // they meet.
      spoke.MoveTo(o + glm::vec2(std::cos(a), std::sin(a)) * R * 0.3f).LineTo(o + glm::vec2(std::cos(a), std::sin(a)) * R);
      c.Stroke(spoke, art::StrokeStyle{2.2f}, wire);
    }
    art::Path outer;
    // Six pixels wide around R + 2, the ring covers R - 1 to R + 5 and so caps the ends of the
    // spokes.
    outer.AddCircle(o, R + 2.0f);
    c.Stroke(outer, art::StrokeStyle{6.0f}, art::Paint(Color(1, 1, 1, 0.9f)));
  });
}

// Shared by the face sprite and the icon. The features scale with r, but the smile's stroke stays
// 3 pixels, so it looks heavier on the icon, where r is 27 against 54 on the face.
void DrawFace(art::Canvas& c, const Look& look, glm::vec2 o, float r) {
  art::Path cap;
  cap.AddCircle(o, r);
  c.DrawShape(cap, Glossy(look.body, 8.0f));
  const float ex = r * 0.38f, ey = r * 0.12f;
  for (int side = -1; side <= 1; side += 2) {
    const glm::vec2 eye = o + glm::vec2(static_cast<float>(side) * ex, ey);
    if (look.eyePatches) {
      art::Path patch;
      patch.AddEllipse(eye + glm::vec2(static_cast<float>(side) * r * 0.04f, -r * 0.02f), {r * 0.24f, r * 0.3f});
      c.Fill(patch, art::Paint(Color::FromRGB(0x2E2B3A)));
    }
    art::Path e;
    e.AddCircle(eye, r * 0.12f);
    c.Fill(e, art::Paint(look.eyePatches ? Color::White() : Color::FromRGB(0x2E2B3A)));
    art::Path glint;
    // Shifted to the left on both eyes, not mirrored, as if one light shone on them.
    glint.AddCircle(eye + glm::vec2(-r * 0.04f, r * 0.05f), r * 0.045f);
    c.Fill(glint, art::Paint(look.eyePatches ? Color::FromRGB(0x2E2B3A) : Color::White()));
    art::Path cheek;
    cheek.AddEllipse(o + glm::vec2(static_cast<float>(side) * r * 0.55f, -r * 0.22f), {r * 0.14f, r * 0.09f});
    // The striped look's accent is a dark brown, so its cheeks take a coral of their own.
    c.Fill(cheek, art::Paint((look.stripes ? Color::FromRGB(0xFF6F61) : look.accent).WithAlpha(0.7f)));
  }
  art::Path nose;
  nose.AddEllipse(o + glm::vec2(0.0f, -r * 0.12f), {r * 0.1f, r * 0.07f});
  c.Fill(nose, art::Paint(Color::FromRGB(0x2E2B3A)));
  art::Path smile;
  smile.MoveTo(o + glm::vec2(-r * 0.16f, -r * 0.3f)).QuadTo(o + glm::vec2(0.0f, -r * 0.44f), o + glm::vec2(r * 0.16f, -r * 0.3f));
  c.Stroke(smile, art::StrokeStyle{3.0f}, art::Paint(Color::FromRGB(0x2E2B3A)));
}

engine::SpritePtr Face(const Look& look) {
  constexpr int F = 128;
  return Sprite(std::string(look.key) + ":face", F, F, [look](art::Canvas& c) {
    DrawFace(c, look, {F * 0.5f, F * 0.5f}, F * 0.42f);
  });
}

// The neck and the grip, pivot at the top of the neck.
engine::SpritePtr Handle(const Look& look) {
  constexpr int W = 150, H = 330;
  return Sprite(std::string(look.key) + ":handle", W, H, [look](art::Canvas& c) {
    art::Path neck;
    // The neck runs up to the canvas top, where the pivot lies, so the handle hangs from that
    // point. Its lower end at y 205 is hidden by the grip, which is drawn later and reaches up to
    // 241.
    neck.AddRoundedRect({W * 0.38f, H * 0.62f, W * 0.24f, H * 0.38f}, 12.0f);
    c.DrawShape(neck, Glossy(art::Shade(look.body, 0.12f), 6.0f));
    art::Path grip;
    grip.AddRoundedRect({W * 0.14f, 10.0f, W * 0.72f, H * 0.7f}, W * 0.34f);
    c.DrawShape(grip, Glossy(look.body, 16.0f));
    // Soft ribs where the fingers hold.
    for (int i = 0; i < 3; ++i) {
      art::Path rib;
      const float y = 30.0f + 20.0f * static_cast<float>(i);
      rib.MoveTo({W * 0.3f, y}).LineTo({W * 0.7f, y});
      c.Stroke(rib, art::StrokeStyle{5.0f}, art::Paint(art::Shade(look.body, 0.25f).WithAlpha(0.5f)));
    }
  }, {0.5f, 1.0f});
}

engine::SpritePtr Knob(const Look& look) {
  constexpr int K = 110;
  return Sprite(std::string(look.key) + ":knob", K, K, [look](art::Canvas& c) {
    const glm::vec2 o{K * 0.5f, K * 0.5f};
    art::Path ring;
    ring.AddCircle(o, K * 0.42f);
    c.DrawShape(ring, Glossy(Color::White(), 8.0f));
    art::Path button;
    button.AddCircle(o, K * 0.32f);
    c.DrawShape(button, Glossy(look.stripes ? Color::FromRGB(0x58C98B) : Color::FromRGB(0xFF6B8B), 8.0f));
    // The power sign.
    art::Path arc;
    // A sweep of 300 degrees that leaves a gap from 60 to 120, centred straight up; the bar below
    // rises through it.
    arc.Arc(o, K * 0.15f, 120.0f, 420.0f);
    c.Stroke(arc, art::StrokeStyle{6.0f}, art::Paint(Color::White()));
    art::Path bar;
    bar.MoveTo(o + glm::vec2(0.0f, K * 0.02f)).LineTo(o + glm::vec2(0.0f, K * 0.2f));
    c.Stroke(bar, art::StrokeStyle{6.0f}, art::Paint(Color::White()));
  });
}

// Painted as a small picture of its own: a flat well in the blade tint and the face stand in for
// rotor and grille, whose thin wires would crowd at this size.
engine::SpritePtr Icon(const Look& look) {
  constexpr int I = 160;
  return Sprite(std::string(look.key) + ":icon", I, I, [look](art::Canvas& c) {
    const glm::vec2 o{I * 0.5f, I * 0.46f};
    const float R = I * 0.34f;
    DrawEars(c, look, o, R);
    art::Path rim;
    rim.AddCircle(o, R);
    c.DrawShape(rim, Glossy(look.body, 8.0f));
    art::Path well;
    well.AddCircle(o, R * 0.8f);
    c.Fill(well, art::Paint(art::Tint(look.blade, 0.35f)));
    DrawFace(c, look, o, R * 0.5f);
  });
}

// Index into models_ and made_. A new model needs a case here as well as in LookOf; otherwise it
// shares slot 0 with the mascot.
int Slot(FanDataId id) {
  switch (id) {
    case FanDataId::PanDa:
      return 1;
    case FanDataId::Tiger:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

MiniFanArt& MiniFanArt::Get() { return engine::Engine::Get().GetModule<MiniFanArt>(); }

// Paints the whole set on the first request for a slot and returns a reference to the stored one
// afterwards. The flag is set after the last sprite, so it stands only for a complete set.
const MiniFanArt::Model& MiniFanArt::ModelOf(FanDataId id) {
  const int slot = Slot(id);
  if (!made_[static_cast<std::size_t>(slot)]) {
    const Look look = LookOf(id);
    Model& m = models_[static_cast<std::size_t>(slot)];
    m.housing = Housing(look);
    m.rotor = Rotor(look);
    m.blur = Blur(look);
    m.grille = Grille(look);
    m.face = Face(look);
    m.handle = Handle(look);
    m.knob = Knob(look);
    m.icon = Icon(look);
    made_[static_cast<std::size_t>(slot)] = true;
  }
  return models_[static_cast<std::size_t>(slot)];
}

const engine::SpritePtr& MiniFanArt::HintHand() {
  if (!hand_) {
    constexpr int H = 140;
    hand_ = Sprite("hand", H, H, [](art::Canvas& c) {
      // A pointing hand: the palm, a raised finger, the cuff.
      art::Path finger;
      // The fingertip ends at 0.95 H on the middle line, exactly where the pivot is, so placing
      // the sprite puts the tip on the target. Change both together.
      finger.AddRoundedRect({H * 0.4f, H * 0.45f, H * 0.2f, H * 0.5f}, H * 0.1f);
      art::Path palm;
      palm.AddRoundedRect({H * 0.28f, H * 0.12f, H * 0.48f, H * 0.42f}, H * 0.16f);
      art::ShapeStyle skin = Glossy(Color::FromRGB(0xFFE0C7), 6.0f);
      skin.stroke = art::StrokeStyle{4.0f};
      skin.strokePaint = art::Paint(Color::FromRGB(0x8A5A44));
      // Palm, finger, cuff: the finger's outline lies over the palm, and the cuff hides the palm's
      // lower edge.
      c.DrawShape(palm, skin);
      c.DrawShape(finger, skin);
      art::Path cuff;
      cuff.AddRoundedRect({H * 0.26f, 0.0f, H * 0.52f, H * 0.14f}, 6.0f);
      c.DrawShape(cuff, Glossy(Color::FromRGB(0x6EC6FF), 4.0f));
    }, {0.5f, 0.95f});
  }
  return hand_;
}

const MiniFanArt::Clip& MiniFanArt::SwitchClick() {
  if (!click_) {
    engine::Synth synth;
    engine::Samples s = synth.Click(1800.0f, 0.015f, 0.6f);
    engine::Samples thock = synth.Pop(260.0f, 0.06f, 0.5f, 4);
    synth.MixInto(s, thock, 0.004f);
    // Levelled after mixing, since the sum of the two sounds has a peak of its own.
    engine::Synth::Normalize(s, 0.7f);
    click_ = synth.ToClip("FanSwitch", std::move(s));
  }
  return click_;
}

// Two seconds of motor hum and air that loop without a seam: the last fifth fades into the start.
const MiniFanArt::Clip& MiniFanArt::Whirr() {
  if (!whirr_) {
    engine::Synth synth;
    const int rate = synth.sampleRate();
    const float loop = 2.0f, fade = 0.4f;
    engine::Samples air = synth.Oscillator(engine::Waveform::PinkNoise, 0.0f, loop + fade, 21);
    // Filtered while it is still plain noise; the 120 Hz hum added below lies far under this band
    // and would be weakened.
    synth.ApplyFilter(air, engine::Filter{engine::Filter::Kind::BandPass, 700.0f, 0.6f});
    const std::size_t total = air.size();
    for (std::size_t i = 0; i < total; ++i) {
      // Time runs on past the loop's end. In 2 seconds the tones make 240, 480 and 36 whole
      // cycles, so the tail is in step with the start and only the noise differs in the blend.
      // Keep whole cycles when changing the loop or a frequency.
      const float t = static_cast<float>(i) / static_cast<float>(rate);
      // The motor's hum and the blades passing (whole cycles in a loop).
      const float hum = 0.18f * std::sin(2.0f * kPi * 120.0f * t) + 0.08f * std::sin(2.0f * kPi * 240.0f * t);
      // Swings the loudness between 0.5 and 1.
      const float chop = 0.75f + 0.25f * std::sin(2.0f * kPi * 18.0f * t);
      air[i] = (air[i] * 0.8f + hum) * chop;
    }
    const std::size_t n = static_cast<std::size_t>(loop * static_cast<float>(rate));
    // The surplus after the loop. At 48000 samples a second, total would be 115200, n 96000 and f
    // 19200. The sound must be made longer than the loop, as this subtraction is unsigned.
    const std::size_t f = total - n;
    engine::Samples out(air.begin(), air.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < f && i < n; ++i) {
      const float w = static_cast<float>(i) / static_cast<float>(f);
      // At i = 0 the output is air[n], the very sample that follows the loop's last one, air[n -
      // 1], so the repeat joins smoothly. The weight then moves over to the start's own samples by
      // i = f.
      out[i] = out[i] * w + air[n + i] * (1.0f - w);
    }
    engine::Synth::Normalize(out, 0.35f);
    whirr_ = synth.ToClip("FanWhirr", std::move(out));
  }
  return whirr_;
}

}  // namespace Bopple::MiniGame::MiniFan
