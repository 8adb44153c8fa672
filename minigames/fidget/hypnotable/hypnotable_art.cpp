/*
 * Draws the pendulum's pictures and synthesizes its tick in code. A getter tests its own pointer,
 * builds the sprite or clip on the first call and keeps it in the module, so later calls only hand
 * back the stored one. For a picture, a lambda draws on a pixel canvas whose y runs upward,
 * PaintedTexture makes a texture of it and Make wraps that as a sprite. The pixel sizes depend on
 * one another and on kArmLength, since the scene sets no scale on chain, disc or swirl.
 */
#include "minigames/fidget/hypnotable/hypnotable_art.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"
#include "engine/render/texture.h"

namespace Bopple::MiniGame::Hypnotable {
namespace {

namespace art = engine::art;
using engine::Color;
using glm::vec2;

constexpr float kPi = 3.14159265f;

// World size is pixels divided by ppu: at the default 100, the 340-pixel disc is 3.4 units wide.
// The pivot is a fraction of the picture, by default its centre.
engine::SpritePtr Make(engine::TexturePtr t, const char* name, vec2 pivot = {0.5f, 0.5f}, float ppu = 100.0f) {
  auto s = engine::Sprite::Create(std::move(t), pivot, ppu);
  s->name = name;
  return s;
}

// Two-armed spiral bands: 1 on the bands, 0 between them (soft edged).
float SpiralBand(vec2 q, float turns) {
  const float r = glm::length(q);
  const float a = std::atan2(q.y, q.x);
  // atan2 jumps from pi to -pi on the left side, taking this term from 1 to -1. That step is a
  // whole number, so the fraction below is equal on both sides and no seam shows. The factor 2
  // gives the two arms and must stay whole.
  const float phase = a / (2.0f * kPi) * 2.0f + r * turns;
  const float f = phase - std::floor(phase);
  // At f = 0 the sum is 4.42, clamped to 1; at f = 0.5 it is -2.58, clamped to 0. The edge lies
  // where f is 0.22 from the middle, and the 14 makes it a ramp about 0.07 wide.
  return std::clamp((std::abs(f - 0.5f) - 0.22f) * 14.0f + 0.5f, 0.0f, 1.0f);
}

}  // namespace

HypnotableArt& HypnotableArt::Get() { return engine::Engine::Get().GetModule<HypnotableArt>(); }

const engine::SpritePtr& HypnotableArt::Backdrop() {
  if (!backdrop_) {
    // 24 world units across (it turns, so it must cover the screen's corners), at 20 a unit.
    auto t = art::PaintedTexture("hypnotable:backdrop", 480, 480, [](art::Canvas& c) {
      const vec2 o{240, 240};
      c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Pattern([o](vec2 p) {
        const vec2 q = (p - o) / 240.0f;
        const float band = SpiralBand(q, 3.0f);
        // In the corners the length reaches about 1.41, and LerpUnclamped would run past the outer
        // colour there, so r stops at 1.
        const float r = std::min(glm::length(q), 1.0f);
        Color deep = Color::LerpUnclamped(Color::FromRGB(0x5B3FA8), Color::FromRGB(0x2A1B57), r);
        Color light = Color::LerpUnclamped(Color::FromRGB(0x9D7BF0), Color::FromRGB(0x4C3596), r);
        return Color::LerpUnclamped(deep, light, band);
      }));
    });
    backdrop_ = Make(t, "HypnoBackdrop", {0.5f, 0.5f}, 20.0f);
  }
  return backdrop_;
}

const engine::SpritePtr& HypnotableArt::Chain() {
  if (!chain_) {
    // 6.4 units give 640 pixels, so with the pivot at its top the chain ends at the disc's centre.
    // It follows any change to kArmLength.
    const int h = static_cast<int>(kArmLength * 100.0f);
    auto t = art::PaintedTexture("hypnotable:chain", 28, h, [h](art::Canvas& c) {
      const Color gold = Color::FromRGB(0xF2C94C), dark = Color::FromRGB(0xA8761B);
      // Links are 20 pixels tall but step by 18, so neighbours overlap by 2. With h = 640 the
      // first has its top at 636 and the last at 6, where the canvas edge cuts it off.
      for (float y = static_cast<float>(h) - 4.0f; y > 0.0f; y -= 18.0f) {
        art::Path link;
        link.AddRoundedRect({7, y - 20, 14, 20}, 7);
        c.Stroke(link, art::StrokeStyle{4.0f}, art::Paint::Linear(engine::Gradient(Color::FromRGB(0xFFF1B8), dark), {7, y}, {21, y - 20}));
      }
      art::Path shine;
      shine.AddRect({11, 0, 2, static_cast<float>(h)});
      c.Fill(shine, art::Paint(gold.WithAlpha(0.35f)));
    });
    chain_ = Make(t, "HypnoChain", {0.5f, 1.0f});
  }
  return chain_;
}

const engine::SpritePtr& HypnotableArt::Disc() {
  if (!disc_) {
    auto t = art::PaintedTexture("hypnotable:disc", 340, 340, [](art::Canvas& c) {
      const vec2 o{170, 170};
      art::Path rim;
      rim.AddCircle(o, 156);
      art::ShapeStyle s;
      s.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0xFFF3C4)}, {0.5f, Color::FromRGB(0xE8B33A)}, {1.0f, Color::FromRGB(0x9C6A12)}}),
                                  {60, 300}, {280, 40});
      s.outerGlow = art::GlowStyle{14.0f, 3.0f, Color(1.0f, 0.85f, 1.0f, 0.55f)};
      s.dropShadow = art::ShadowStyle{{0, -8}, 8.0f, 0.0f, Color(0.05f, 0.0f, 0.15f, 0.5f)};
      s.bevel = art::BevelStyle{10.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.7f), Color(0.3f, 0.15f, 0.0f, 0.5f)};
      c.DrawShape(rim, s);
      art::Path face;
      face.AddCircle(o, 136);
      c.Fill(face, art::Paint(Color::FromRGB(0x231445)));
      // The loop the chain holds.
      art::Path ring;
      // Centred on the rim's top edge, 156 above the disc's centre; with half its stroke it
      // reaches 339.5, just inside the 340-pixel canvas.
      ring.AddCircle({170, 326}, 11);
      c.Stroke(ring, art::StrokeStyle{5.0f}, art::Paint(Color::FromRGB(0xD9A22E)));
    });
    disc_ = Make(t, "HypnoDisc");
  }
  return disc_;
}

// Kept apart from the disc so that the animation can turn the face while the rim and its loop stay
// in line with the chain.
const engine::SpritePtr& HypnotableArt::Swirl() {
  if (!swirl_) {
    auto t = art::PaintedTexture("hypnotable:swirl", 272, 272, [](art::Canvas& c) {
      const vec2 o{136, 136};
      art::Path face;
      face.AddCircle(o, 134);
      c.Fill(face, art::Paint::Pattern([o](vec2 p) {
        const vec2 q = (p - o) / 134.0f;
        const float band = SpiralBand(q, 2.5f);
        return Color::LerpUnclamped(Color::FromRGB(0x2B1657), Color::FromRGB(0xF6EEFF), band);
      }));
      // Glass over the face: a sheen at the top left.
      art::Path sheen;
      sheen.AddEllipse({100, 190}, {70, 40});
      // The blur spreads the sheen beyond its ellipse; multiplying by the face's coverage brings
      // it back to zero outside the disc.
      c.FillMask(art::Multiplied(art::Blur(c.Coverage(sheen), 10.0f), c.Coverage(face)), art::Paint(Color(1, 1, 1, 0.35f)));
      art::Path eye;
      eye.AddCircle(o, 14);
      c.Fill(eye, art::Paint(Color::FromRGB(0xFF5FA2)));
    });
    swirl_ = Make(t, "HypnoSwirl");
  }
  return swirl_;
}

const engine::SpritePtr& HypnotableArt::Pivot() {
  if (!pivot_) {
    auto t = art::PaintedTexture("hypnotable:pivot", 90, 90, [](art::Canvas& c) {
      art::Path knob;
      knob.AddCircle({45, 45}, 30);
      art::ShapeStyle s;
      s.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0xFFF3C4), Color::FromRGB(0xB07A16)), {36, 56}, 36);
      s.dropShadow = art::ShadowStyle{{0, -4}, 5.0f, 0.0f, Color(0, 0, 0, 0.45f)};
      c.DrawShape(knob, s);
    });
    pivot_ = Make(t, "HypnoPivot");
  }
  return pivot_;
}

const engine::SpritePtr& HypnotableArt::Ripple() {
  if (!ripple_) {
    auto t = art::PaintedTexture("hypnotable:ripple", 200, 200, [](art::Canvas& c) {
      art::Path ring;
      ring.AddCircle({100, 100}, 88);
      c.FillMask(art::Blur(c.StrokeCoverage(ring, art::StrokeStyle{8.0f}), 3.0f), art::Paint(Color(1.0f, 0.9f, 1.0f, 0.9f)));
    });
    ripple_ = Make(t, "HypnoRipple");
  }
  return ripple_;
}

const engine::SpritePtr& HypnotableArt::ReloadIcon() {
  if (!reload_) {
    auto t = art::PaintedTexture("hypnotable:reload", 128, 128, [](art::Canvas& c) {
      art::Path arc;
      arc.Arc({64, 64}, 38, 60.0f, 340.0f);
      c.Stroke(arc, art::StrokeStyle{13.0f}, art::Paint(Color::White()));
      // The arrow head at the arc's start.
      const float a = 60.0f * kPi / 180.0f;
      const vec2 tip{64 + 38 * std::cos(a), 64 + 38 * std::sin(a)};
      art::Path head;
      // The arc begins at about (83, 97), inside this triangle, so the head covers the stroke's
      // end and leaves no gap.
      head.AddPolygon({tip + vec2(-26, 8), tip + vec2(10, 22), tip + vec2(4, -18)});
      c.Fill(head, art::Paint(Color::White()));
    });
    reload_ = Make(t, "ReloadIcon");
  }
  return reload_;
}

const engine::SpritePtr& HypnotableArt::Hand() {
  if (!hand_) {
    auto t = art::PaintedTexture("hypnotable:hand", 160, 200, [](art::Canvas& c) {
      // Palm, finger and thumb share one path, so the gradient and shadow are laid over the hand
      // as a whole. The finger points up; BuildControls turns the picture round.
      art::Path hand;
      hand.AddRoundedRect({40, 20, 90, 95}, 34);
      hand.AddRoundedRect({66, 80, 32, 110}, 16);
      hand.AddRoundedRect({22, 62, 36, 60}, 18);
      art::ShapeStyle s;
      s.fill = art::Paint::Linear(engine::Gradient(Color::White(), Color::FromRGB(0xE7ECF5)), {80, 190}, {80, 20});
      s.dropShadow = art::ShadowStyle{{3, -5}, 4.0f, 0.0f, Color(0, 0, 0, 0.35f)};
      s.stroke = art::StrokeStyle{5.0f};
      s.strokePaint = art::Paint(Color::FromRGB(0x4A5670));
      c.DrawShape(hand, s);
      art::Path nail;
      nail.AddRoundedRect({72, 160, 20, 22}, 9);
      c.Fill(nail, art::Paint(Color::FromRGB(0xF6D5DA)));
    });
    hand_ = Make(t, "HintHand");
  }
  return hand_;
}

const HypnotableArt::Clip& HypnotableArt::Tick() {
  if (!tick_) {
    engine::Voices voices;
    const engine::Synth& synth = voices.synth();
    // A soft wooden tock with a faint bell over it, in a small room.
    engine::Samples s = voices.DrumHit(engine::Drum::Tom, 0.5f, 420.0f, 7);
    engine::Samples bell = voices.Bell(engine::Synth::NoteToHz("A5"), 0.35f, 3.5f, 1.2f);
    // The bell goes in before the reverb, so both sounds ring in the same room.
    synth.MixInto(s, bell, 0.0f, 0.25f);
    engine::Samples room = voices.Reverb(s, 0.4f, 0.18f, 0.3f);
    voices.Finish(room, 0.6f);
    tick_ = synth.ToClip("PendulumTick", std::move(room));
  }
  return tick_;
}

}  // namespace Bopple::MiniGame::Hypnotable
