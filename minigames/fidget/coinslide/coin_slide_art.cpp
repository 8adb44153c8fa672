/*
 * Makes the coin slide's pictures and clinks on first request and keeps them in the module, so
 * later calls hand back the same objects. Each getter tests its own member, fills it when empty
 * and returns a reference to it. Sizes here are tied to the scene: the painted coin matches its
 * collider's radius, the felt tiles without seams, and the rail's borders fit the rail's
 * thickness. A change to a pixel size or a scale has to keep those matches.
 */
#include "minigames/fidget/coinslide/coin_slide_art.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/noise.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"

namespace Tranquo::MiniGame::CoinSlide {
namespace {

namespace art = engine::art;
using engine::Color;

constexpr int kCoinPixels = 220;

engine::SpritePtr PaintCoin(bool silver) {
  const Color light = silver ? Color::FromRGB(0xF4F6FA) : Color::FromRGB(0xFFE58A);
  const Color mid = silver ? Color::FromRGB(0xB9C0CC) : Color::FromRGB(0xE9A93A);
  const Color dark = silver ? Color::FromRGB(0x6E7686) : Color::FromRGB(0x9A5F12);
  constexpr float H = kCoinPixels * 0.5f;
  // With 220 pixels, H is 110 and R is 94.6, which leaves about 15 pixels around the coin for the
  // drop shadow. The same R sets the sprite's scale at the end: 94.6 / 0.9 is about 105 pixels per
  // unit, so the rim is drawn exactly kCoinRadius from the centre.
  constexpr float R = H * 0.86f;
  return art::PaintedSprite(silver ? "coinslide:silver" : "coinslide:gold", kCoinPixels, kCoinPixels,
                            [=](art::Canvas& c) {
    const glm::vec2 o(H, H);
    art::Path rim;
    rim.AddCircle(o, R);
    art::ShapeStyle s;
    // The ends lie 0.7 R out on both axes, about 0.99 R from the centre, so the whole run from
    // dark to light falls within the disc.
    s.fill = art::Paint::Linear(engine::Gradient({{0.0f, dark}, {0.5f, mid}, {1.0f, light}}), o + glm::vec2(R, -R) * 0.7f,
                                o + glm::vec2(-R, R) * 0.7f);
    s.dropShadow = art::ShadowStyle{{3.0f, -6.0f}, 5.0f, 0.0f, Color(0.0f, 0.15f, 0.05f, 0.5f)};
    c.DrawShape(rim, s);
    // The reeded edge.
    for (int i = 0; i < 72; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 72.0f;
      const glm::vec2 d(std::cos(a), std::sin(a));
      art::Path tick;
      // The ticks run from 87.6 to 93.6 pixels out. The face, drawn later, ends at 0.78 R, about
      // 73.8, so it doesn't cover them.
      tick.MoveTo(o + d * (R - 7.0f)).LineTo(o + d * (R - 1.0f));
      c.Stroke(tick, art::StrokeStyle{1.5f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(dark.WithAlpha(0.5f)));
    }
    // The raised face inside the rim, and its star.
    art::Path face;
    face.AddCircle(o, R * 0.78f);
    art::ShapeStyle f;
    // The bright centre is shifted to the side where the rim is light, so both seem lit from one
    // direction.
    f.fill = art::Paint::Radial(engine::Gradient(light, mid), o + glm::vec2(-R * 0.3f, R * 0.3f), R);
    f.innerShadow = art::ShadowStyle{{2.0f, -3.0f}, 4.0f, 1.0f, dark.WithAlpha(0.55f)};
    c.DrawShape(face, f);
    art::Path star;
    star.AddStar(o, R * 0.42f, R * 0.18f, 5, 90.0f);
    art::ShapeStyle st;
    st.fill = art::Paint(mid);
    st.bevel = art::BevelStyle{5.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.8f), dark.WithAlpha(0.6f)};
    c.DrawShape(star, st);
    art::Path gloss;
    gloss.AddEllipse(o + glm::vec2(-R * 0.32f, R * 0.4f), glm::vec2(R * 0.34f, R * 0.16f));
    c.FillMask(art::Blur(c.Coverage(gloss), 5.0f), art::Paint(Color(1, 1, 1, 0.45f)).With(art::BlendMode::Screen));
  }, {0.5f, 0.5f}, R / CoinSlideArt::kCoinRadius);
}

}  // namespace

CoinSlideArt& CoinSlideArt::Get() { return engine::Engine::Get().GetModule<CoinSlideArt>(); }

const engine::SpritePtr& CoinSlideArt::Felt() {
  if (!felt_) {
    const engine::TexturePtr t = art::FieldTexture("coinslide:felt", 256, 256, [](glm::vec2 uv) {
      // Billiard-green felt: fine fibres over a gentle mottle, tiling.
      art::FractalOptions o;
      o.octaves = 4;
      o.period = 8;
      // The noise period equals the cells across the texture, 8 here and 128 for the fibres, so
      // opposite edges meet. Changing one number without the other brings back a seam.
      const float mottle = art::Fbm(uv * 8.0f, 31, o) * 0.5f + 0.5f;
      const float fibre = art::ValueNoise(uv * 128.0f, 5, 128);
      Color c = Color::LerpUnclamped(Color::FromRGB(0x1F7A4D), Color::FromRGB(0x2E9A62), mottle);
      return Color::LerpUnclamped(c, Color::FromRGB(0x17603C), 0.25f * fibre);
    });
    // 256 pixels at 64 per unit give the 4-unit tile.
    felt_ = engine::Sprite::Create(t, {0.5f, 0.5f}, 64.0f);
    felt_->name = "CoinSlideFelt";
  }
  return felt_;
}

const engine::SpritePtr& CoinSlideArt::Rail() {
  if (!rail_) {
    rail_ = art::PaintedSprite("coinslide:rail", 96, 96, [](art::Canvas& c) {
      art::Path wood;
      // Inset 2 plus radius 18 keeps the round corners within the first 20 pixels, inside the
      // 32-pixel slice border, so stretching leaves them round. At 100 pixels per unit two borders
      // take 0.64 units, less than the 0.8 of a rail.
      wood.AddRoundedRect({2.0f, 2.0f, 92.0f, 92.0f}, 18.0f);
      art::ShapeStyle s;
      s.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0x6B3A1E), Color::FromRGB(0xA8643A)), {0, 0}, {0, 96});
      s.bevel = art::BevelStyle{10.0f, 1.0f, 115.0f, 40.0f, Color(1, 0.9f, 0.8f, 0.6f), Color(0.2f, 0.08f, 0.0f, 0.6f)};
      s.gloss = art::GlossStyle{0.25f, 0.4f, 0.06f, Color::White()};
      c.DrawShape(wood, s);
    }, {0.5f, 0.5f}, 100.0f, glm::vec4(32.0f));
  }
  return rail_;
}

const engine::SpritePtr& CoinSlideArt::Coin(bool silver) {
  // A reference to the member, so the painted coin is stored in the module.
  engine::SpritePtr& s = silver ? silver_ : gold_;
  if (!s) s = PaintCoin(silver);
  return s;
}

const std::vector<CoinSlideArt::Clip>& CoinSlideArt::Clinks() {
  if (clinks_.empty()) {
    engine::Voices v;
    // The scene gives each of its three coins the clip at its own index, so at least three pitches
    // are needed.
    const float pitches[] = {2350.0f, 2620.0f, 2980.0f};
    int n = 0;
    for (float hz : pitches) {
      // Metal on metal: a short inharmonic ring over a tick.
      engine::Samples ring = v.Bell(hz, 0.35f, 2.76f, 2.5f, 0.5f);
      // The tick is pitched above the ring, 3995 Hz for the 2350 Hz bell, and goes in before
      // Finish so that both are finished as one sound.
      v.synth().MixInto(ring, v.synth().Click(hz * 1.7f, 0.008f, 0.4f), 0.0f);
      v.Finish(ring, 0.7f);
      clinks_.push_back(v.synth().ToClip("CoinClink" + std::to_string(++n), std::move(ring)));
    }
  }
  return clinks_;
}

}  // namespace Tranquo::MiniGame::CoinSlide
