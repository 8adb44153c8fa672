/*
 * Paints the snow blower's pictures and synthesises its sounds on demand. Each getter of
 * SnowBlowerArt builds its sprite or clips on the first call, keeps them in a member and returns a
 * reference to that member from then on. The Paint functions draw with y pointing up the picture
 * and lay shapes from back to front, so moving a step changes what covers what. Scattered detail
 * comes from noise, hashes and sines of fixed inputs rather than a random source.
 */
#include "minigames/fidget/snowblower/snow_blower_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/art/canvas.h"
#include "engine/art/noise.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"
#include "minigames/fidget/steered/machine_art.h"
#include "minigames/fidget/steered/machine_sound.h"

namespace Tranquo::MiniGame::SnowBlower {
namespace {

namespace art = engine::art;
using engine::Color;

using Steered::Vertical;

// This machine's glossy plastic shell.
art::ShapeStyle Plastic(Color base, float y0, float y1) {
  // Being static, the look is built on the first call and shared by the housing and the chute. y0
  // and y1 are the shape's own bottom and top: the housing starts at 90 and is 150 tall, so it
  // passes 90 and 240.
  static const Steered::PlasticLook look{0.2f, {4.0f, -6.0f}, 5.0f, Color(0.1f, 0.15f, 0.3f, 0.35f), 7.0f, Color(0.3f, 0.05f, 0.1f, 0.4f)};
  return Steered::Plastic(base, y0, y1, look);
}

// 96 pixels a world unit; the screen's middle is the world's origin.
constexpr float kYardPpu = 96.0f;

void PaintYard(art::Canvas& c) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  // On the 960-pixel canvas y = 0 is z = -5, y = 480 is 0 and y = 960 is 5, so the band limits
  // below are in world units.
  auto zOf = [h](float y) { return y / kYardPpu - h * 0.5f / kYardPpu; };
  c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Pattern([=](glm::vec2 p) {
    const float z = zOf(p.y);
    // Each band returns its colour, so a later test relies on the earlier ones having failed. This
    // one covers y above 907, the top 53 pixels.
    if (z > 4.45f) {
      // A snowy hedge along the top.
      const float leaf = 0.5f + 0.5f * art::Fbm({p.x / 10.0f, p.y / 10.0f}, 5);
      Color hedge = Color::LerpUnclamped(Color::FromRGB(0x2E5A3A), Color::FromRGB(0x4F8A58), leaf);
      // Snow settles on the lighter leaves: it starts at leaf 0.55 and is fully white from about
      // 0.88, where the factor of 3 brings the blend to 1.
      return Color::LerpUnclamped(hedge, Color::White(), std::clamp((leaf - 0.55f) * 3.0f, 0.0f, 1.0f));
    }
    if (z > 2.95f) {
      // The patio in front of the house: big square flags.
      const float fx = std::fmod(p.x + 27.0f, 135.0f), fy = std::fmod(p.y, 68.0f);
      // The tint is hashed from the flag's column and row, using the same shift and size as the
      // fmod above, so one flag has one shade and the colour changes at the joints. The shift of
      // 27 puts the first upright joint at x = 108.
      Color flag = Color::LerpUnclamped(Color::FromRGB(0xB7A99A), Color::FromRGB(0xCFC3B4),
                                        art::Hash01(static_cast<int>((p.x + 27.0f) / 135.0f), static_cast<int>(p.y / 68.0f), 6));
      if (fx < 3.0f || fy < 3.0f) flag = art::Shade(flag, 0.3f);
      return flag;
    }
    if (z < -2.85f) {
      // Paving slabs, the kerb and the road.
      if (z < -4.3f) return Color::LerpUnclamped(Color::FromRGB(0x4E5560), Color::FromRGB(0x5C6470), art::Hash01(static_cast<int>(p.x / 3), static_cast<int>(p.y / 3), 9));
      // The road has already returned, so this leaves the strip from -4.3 to -4.1, about 19
      // pixels, for the kerb.
      if (z < -4.1f) return Color::FromRGB(0xC9CED6);
      const float fx = std::fmod(p.x, 108.0f), fy = std::fmod(p.y + 20.0f, 60.0f);
      Color slab = Color::LerpUnclamped(Color::FromRGB(0x9AA3AE), Color::FromRGB(0xB3BBC5), art::Hash01(static_cast<int>(p.x / 108), static_cast<int>((p.y + 20) / 60), 4));
      if (fx < 2.5f || fy < 2.5f) slab = art::Shade(slab, 0.3f);
      return slab;
    }
    // Frozen grass with a stone path up the middle.
    const float grass = 0.5f + 0.5f * art::Fbm({p.x / 7.0f, p.y / 7.0f}, 12);
    return Color::LerpUnclamped(Color::FromRGB(0x3F5F4A), Color::FromRGB(0x5E7F62), grass);
  }));
  // Snow heaped on the hedge.
  art::Path eaves;
  // The outline goes down from the top left corner, along the wavy lower edge and up to the top
  // right. The wave hangs 20 to 30 pixels below the top, in steps of 22.5 pixels.
  std::vector<glm::vec2> pts{{0, h}, {0, h - 20}};
  for (int i = 0; i <= 24; ++i) {
    const float x = w * static_cast<float>(i) / 24.0f;
    pts.push_back({x, h - 20.0f - 10.0f * (0.5f + 0.5f * std::sin(static_cast<float>(i) * 1.7f))});
  }
  pts.push_back({w, h});
  eaves.AddPolygon(pts);
  art::ShapeStyle es;
  es.fill = Vertical(Color::FromRGB(0xDCE8F6), Color::White(), h - 40, h);
  es.dropShadow = art::ShadowStyle{{0.0f, -5.0f}, 4.0f, 0.0f, Color(0.1f, 0.2f, 0.4f, 0.35f)};
  c.DrawShape(eaves, es);
}

void PaintSnow(art::Canvas& c) {
  const float w = static_cast<float>(c.width());
  const glm::vec2 o{w * 0.5f, w * 0.5f};
  // A soft-edged blanket: a rounded square whose rim is a drift.
  art::Path blanket;
  std::vector<glm::vec2> edge;
  for (int i = 0; i < 200; ++i) {
    const float th = 6.2831853f * static_cast<float>(i) / 200.0f;
    const glm::vec2 d{std::cos(th), std::sin(th)};
    // A squircle, lumpy along its rim.
    const float n = 6.0f;
    // This is the radius of |x|^6 + |y|^6 = 1 in direction d: 1 along the axes and about 1.26 on
    // the diagonals, between a circle's 1 and a square's 1.41.
    const float r = std::pow(std::pow(std::abs(d.x), n) + std::pow(std::abs(d.y), n), -1.0f / n);
    // Whole-number frequencies bring both waves back to their start after a full turn, so the rim
    // closes without a step. They add at most 0.03, so the rim reaches 1.03 * 0.47 = 0.484 of the
    // width and stays on the canvas.
    const float lump = 1.0f + 0.018f * std::sin(9.0f * th) + 0.012f * std::sin(23.0f * th + 1.0f);
    edge.push_back(o + d * r * lump * (w * 0.47f));
  }
  blanket.AddPolygon(edge);
  art::ShapeStyle s;
  s.fill = art::Paint::Pattern([=](glm::vec2 p) {
    // Soft drifts: wide mounds lit from the top left, blue in their hollows, with wind ripples
    // running across them and a fine crystal grain.
    const float mounds = art::Fbm({p.x / 110.0f, p.y / 110.0f}, 31);
    // The mound noise 8 pixels to the left and up, minus the noise here: level stretches give 0,
    // while opposite flanks of a mound get opposite signs and so differ in brightness.
    const float slope = art::Fbm({(p.x - 8.0f) / 110.0f, (p.y + 8.0f) / 110.0f}, 31) - mounds;
    const float ripple = 0.5f + 0.5f * std::sin(p.y / 7.0f + 3.0f * art::Fbm({p.x / 50.0f, p.y / 50.0f}, 33));
    const float fine = art::Fbm({p.x / 6.0f, p.y / 6.0f}, 32);
    float light = 0.72f + 0.25f * mounds + 2.0f * slope + 0.06f * ripple + 0.06f * fine;
    // The sum can pass 1: mounds and ripple at 1 already give 0.72 + 0.25 + 0.06 = 1.03, and
    // LerpUnclamped would then overshoot white.
    light = std::clamp(light, 0.0f, 1.0f);
    Color snow = Color::LerpUnclamped(Color::FromRGB(0xC4D6EF), Color::White(), light);
    // Where the light catches the crystals: tiny glints, a few of them icy blue.
    const float glint = art::Hash01(static_cast<int>(p.x), static_cast<int>(p.y), 77);
    if (glint > 0.994f) snow = glint > 0.998f ? Color::FromRGB(0xCFE6FF) : Color::White();
    return snow.WithAlpha(1.0f);
  });
  s.dropShadow = art::ShadowStyle{{4.0f, -7.0f}, 8.0f, 2.0f, Color(0.1f, 0.2f, 0.35f, 0.45f)};
  s.innerShadow = art::ShadowStyle{{-3.0f, 5.0f}, 12.0f, 0.0f, Color(0.4f, 0.55f, 0.85f, 0.55f)};
  s.bevel = art::BevelStyle{18.0f, 0.7f, 120.0f, 45.0f, Color(1, 1, 1, 0.9f), Color(0.35f, 0.5f, 0.8f, 0.45f)};
  c.DrawShape(blanket, s);
  // Star-shaped sparkles scattered over the drifts.
  c.PushClip(blanket);
  for (int i = 0; i < 26; ++i) {
    // Multiples of 97 and 61 wrapped at w - 80 scatter the stars and keep their centres at least
    // 40 pixels from the edges. On the 460-pixel canvas i = 0 lands at (57, 83) and i = 1 at (154,
    // 144).
    const glm::vec2 at{40.0f + std::fmod(97.0f * static_cast<float>(i) + 17.0f, w - 80.0f),
                       40.0f + std::fmod(61.0f * static_cast<float>(i) + 43.0f, w - 80.0f)};
    const float r = 4.0f + 3.0f * static_cast<float>(i % 3);
    art::Path star;
    // Tips at r alternate with inner corners at 0.18 of r, which gives thin four-pointed stars; r
    // cycles through 4, 7 and 10 pixels.
    star.AddPolygon({at + glm::vec2(0, r), at + glm::vec2(r * 0.18f, r * 0.18f), at + glm::vec2(r, 0), at + glm::vec2(r * 0.18f, -r * 0.18f),
                     at + glm::vec2(0, -r), at + glm::vec2(-r * 0.18f, -r * 0.18f), at + glm::vec2(-r, 0), at + glm::vec2(-r * 0.18f, r * 0.18f)});
    c.FillMask(art::Blur(c.Coverage(art::Path().AddCircle(at, r * 0.6f)), 2.0f), art::Paint(Color(0.75f, 0.88f, 1.0f, 0.6f)));
    c.Fill(star, art::Paint(Color::White()));
  }
  c.PopClip();
}

void PaintButton(art::Canvas& c) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  // An icy blue pill with a darker base, a bright rim, a glossy top and snow heaped along it.
  art::Path pill;
  pill.AddRoundedRect({8.0f, 12.0f, w - 16.0f, h - 24.0f}, (h - 24.0f) * 0.5f);
  art::ShapeStyle base;
  base.fill = art::Paint(Color::FromRGB(0x2F6FC4));
  base.dropShadow = art::ShadowStyle{{0.0f, -5.0f}, 4.0f, 0.0f, Color(0.05f, 0.1f, 0.3f, 0.4f)};
  // The same pill 4 pixels lower goes down first, so a dark sliver shows under the face as its
  // thickness.
  c.DrawShape(pill.Transformed(art::Translation({0.0f, -4.0f})), base);
  art::ShapeStyle face;
  face.fill = Vertical(Color::FromRGB(0x3E8EEA), Color::FromRGB(0x8FD0FF), 16.0f, h - 12.0f);
  face.bevel = art::BevelStyle{6.0f, 1.0f, 110.0f, 45.0f, Color(1, 1, 1, 0.6f), Color(0.05f, 0.2f, 0.5f, 0.4f)};
  face.gloss = art::GlossStyle{};
  face.stroke = art::StrokeStyle{3.0f};
  face.strokePaint = art::Paint(Color(1, 1, 1, 0.8f));
  c.DrawShape(pill, face);
  // Snow along the top edge, lumpy, with a soft blue shade under it.
  art::Path cap;
  std::vector<glm::vec2> pts;
  const float top = h - 12.0f, r = (h - 24.0f) * 0.5f;
  for (int i = 0; i <= 16; ++i) {
    const float x = r * 0.6f + (w - 1.2f * r) * static_cast<float>(i) / 16.0f;
    pts.push_back({x, top - 9.0f - 4.0f * (0.5f + 0.5f * std::sin(static_cast<float>(i) * 2.1f))});
  }
  // These two points reuse the x values of the loop's ends and close the cap 3 pixels above the
  // pill's top edge, so the snow stands proud of it.
  pts.push_back({w - r * 0.6f, top + 3.0f});
  pts.push_back({r * 0.6f, top + 3.0f});
  cap.AddPolygon(pts);
  art::ShapeStyle snow;
  snow.fill = Vertical(Color::FromRGB(0xDDEBFA), Color::White(), top - 14.0f, top);
  snow.dropShadow = art::ShadowStyle{{0.0f, -2.0f}, 2.0f, 0.0f, Color(0.1f, 0.25f, 0.55f, 0.35f)};
  c.DrawShape(cap, snow);
}

void PaintBlower(art::Canvas& c) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  // Wheels at the back.
  for (float x : {34.0f, w - 34.0f}) {
    art::Path wheel;
    // The wheels span 12 to 56 and 244 to 288, so they touch the housing, which runs from 56 to
    // 244.
    wheel.AddRoundedRect({x - 22.0f, 70.0f, 44.0f, 90.0f}, 18.0f);
    art::ShapeStyle ws;
    ws.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0x1B1C20)}, {0.5f, Color::FromRGB(0x4B4F58)}, {1.0f, Color::FromRGB(0x1B1C20)}}), {x - 22, 0}, {x + 22, 0});
    ws.dropShadow = art::ShadowStyle{{3.0f, -4.0f}, 3.0f, 0.0f, Color(0, 0, 0, 0.4f)};
    c.DrawShape(wheel, ws);
  }
  // The handlebar loop at the back.
  art::Path bar;
  // The loop's ends reach y = 120, past the housing's lower edge at 90. The housing is drawn
  // later, so the two join without a gap.
  bar.MoveTo({58.0f, 120.0f}).LineTo({58.0f, 18.0f}).LineTo({w - 58.0f, 18.0f}).LineTo({w - 58.0f, 120.0f});
  c.Stroke(bar.Transformed(art::Translation({3.0f, -4.0f})), art::StrokeStyle{12.0f}, art::Paint(Color(0, 0, 0, 0.3f)));
  c.Stroke(bar, art::StrokeStyle{11.0f}, art::Paint::Linear(engine::Gradient(Color::FromRGB(0x9AA3AE), Color::FromRGB(0xF1F4F8)), {0, 10}, {0, 26}));
  art::Path grip;
  grip.AddRoundedRect({70.0f, 8.0f, w - 140.0f, 22.0f}, 11.0f);
  c.Fill(grip, Vertical(Color::FromRGB(0x22242A), Color::FromRGB(0x4E535D), 8, 30));
  // The engine housing.
  art::Path body;
  body.AddRoundedRect({56.0f, 90.0f, w - 112.0f, 150.0f}, 40.0f);
  c.DrawShape(body, Plastic(Color::FromRGB(0xE8413C), 90, 240));
  // The fuel cap and a vent.
  art::Path cap;
  cap.AddCircle({w * 0.5f - 30.0f, 150.0f}, 16.0f);
  art::ShapeStyle cs;
  // The gradient's centre is 5 pixels left of the cap's and 6 above it, so the bright spot sits
  // off centre and the cap looks domed.
  cs.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0xFFE27A), Color::FromRGB(0xD9A219)), {w * 0.5f - 35.0f, 156.0f}, 18.0f);
  cs.dropShadow = art::ShadowStyle{{1.0f, -2.0f}, 2.0f, 0.0f, Color(0, 0, 0, 0.4f)};
  c.DrawShape(cap, cs);
  for (int i = 0; i < 4; ++i) {
    art::Path vent;
    const float y = 120.0f + 14.0f * static_cast<float>(i);
    vent.AddRoundedRect({w * 0.5f + 10.0f, y, 50.0f, 6.0f}, 3.0f);
    c.Fill(vent, art::Paint(Color(0.25f, 0.03f, 0.05f, 0.6f)));
  }
  // The wide auger housing at the front, dark with the spiral blades showing.
  art::Path scoop;
  scoop.AddRoundedRect({8.0f, 232.0f, w - 16.0f, 86.0f}, 22.0f);
  art::ShapeStyle ss;
  ss.fill = Vertical(Color::FromRGB(0x2A2D34), Color::FromRGB(0x565C68), 232, 318);
  ss.dropShadow = art::ShadowStyle{{4.0f, -6.0f}, 5.0f, 0.0f, Color(0, 0, 0, 0.4f)};
  ss.bevel = art::BevelStyle{6.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.35f), Color(0, 0, 0, 0.5f)};
  c.DrawShape(scoop, ss);
  c.PushClip(scoop);
  for (int i = 0; i < 12; ++i) {
    art::Path blade;
    const float x = 20.0f + 22.0f * static_cast<float>(i);
    // A blade's top right corner is at x + 22, where the next blade starts, so the twelve run on
    // from 20 to 284, within the housing's 8 to 292.
    blade.AddPolygon({{x, 246}, {x + 10, 246}, {x + 22, 304}, {x + 12, 304}});
    c.Fill(blade, art::Paint(Color::FromRGB(0xF6C945).WithAlpha(0.95f)));
  }
  c.PopClip();
  art::Path lip;
  lip.AddRoundedRect({4.0f, h - 22.0f, w - 8.0f, 16.0f}, 8.0f);
  c.Fill(lip, art::Paint::Linear(engine::Gradient(Color::FromRGB(0x9AA3AE), Color::FromRGB(0xF1F4F8)), {0, h - 22}, {0, h - 6}));
  // The chute, turned to the right.
  art::Path chute;
  chute.AddRoundedRect({w * 0.5f + 20.0f, 210.0f, 70.0f, 44.0f}, 18.0f);
  // Drawn last because it lies over both parts: its 210 to 254 crosses the engine housing's front
  // edge at 240 and the auger housing's rear edge at 232.
  c.DrawShape(chute, Plastic(Color::FromRGB(0xF0524A), 210, 254));
}

}  // namespace

SnowBlowerArt& SnowBlowerArt::Get() { return engine::Engine::Get().GetModule<SnowBlowerArt>(); }

const engine::SpritePtr& SnowBlowerArt::Yard() {
  if (!yard_) {
    // 540 by 960 pixels at 96 a unit is 5.625 by 10 world units. The centred pivot puts z = 0 at
    // half height, as PaintYard's zOf assumes.
    yard_ = art::PaintedSprite("snowblower:yard", 540, 960, PaintYard, {0.5f, 0.5f}, kYardPpu);
    yard_->name = "SnowYard";
  }
  return yard_;
}

const engine::SpritePtr& SnowBlowerArt::Snow() {
  if (!snow_) {
    snow_ = art::PaintedSprite("snowblower:snow", 460, 460, PaintSnow, {0.5f, 0.5f}, 460.0f / 5.6f);
    snow_->name = "SnowBlanket";
  }
  return snow_;
}

const engine::SpritePtr& SnowBlowerArt::Blower() {
  if (!blower_) {
    // The pivot at 0.45 of the height is y = 148.5, inside the engine housing, so the blower turns
    // about its body.
    blower_ = art::PaintedSprite("snowblower:blower", 300, 330, PaintBlower, {0.5f, 0.45f}, 190.0f);
    blower_->name = "SnowBlower";
  }
  return blower_;
}

const engine::SpritePtr& SnowBlowerArt::Flake() {
  if (!flake_) {
    flake_ = art::PaintedSprite(
        "snowblower:flake", 32, 32,
        [](art::Canvas& c) {
          art::Path puff;
          // A radius of 9 in a 32-pixel square leaves 7 pixels all round for the blur to fade out
          // in.
          puff.AddCircle({16.0f, 16.0f}, 9.0f);
          c.FillMask(art::Blur(c.Coverage(puff), 3.0f), art::Paint(Color::White()));
        },
        {0.5f, 0.5f}, 100.0f);
    flake_->name = "SnowFlake";
  }
  return flake_;
}

const engine::SpritePtr& SnowBlowerArt::ButtonFace() {
  if (!button_) {
    // The border of 52 is the pill's 8-pixel margin plus its 44-pixel end radius, which keeps the
    // round ends out of the stretched middle.
    button_ = art::PaintedSprite("snowblower:button", 192, 112, PaintButton, {0.5f, 0.5f}, 100.0f, glm::vec4(52.0f));
    button_->name = "SnowButton";
  }
  return button_;
}

const SnowBlowerArt::Clip& SnowBlowerArt::Engine() {
  if (!engine_) engine_ = Steered::MachineLoop("SnowBlowerEngine", 82.0f, 420.0f, 2.0f, 1.4f, 51);
  return engine_;
}

const std::vector<SnowBlowerArt::Clip>& SnowBlowerArt::Blowing() {
  if (blowing_.empty()) {
    engine::Synth synth;
    const float hz[] = {1300.0f, 1700.0f, 1000.0f};
    for (int i = 0; i < 3; ++i) {
      // The rush of snow up the chute with the crunch of the auger biting.
      engine::Voice v{engine::Waveform::PinkNoise, {0.03f, 0.2f, 0.5f, 0.25f}, 0.7f, static_cast<std::uint32_t>(60 + i)};
      // Each clip gets its own band centre, so the three rushes differ in pitch.
      engine::Samples s = synth.NoiseBurst(0.45f, engine::Filter{engine::Filter::Kind::BandPass, hz[i], 0.9f}, v);
      engine::Voice crunch{engine::Waveform::WhiteNoise, {0.002f, 0.05f, 0.0f, 0.03f}, 0.5f, static_cast<std::uint32_t>(70 + i)};
      for (int k = 0; k < 5; ++k) {
        // The five bites start at 0.05, 0.13, 0.21, 0.29 and 0.37 s, so they all begin within the
        // 0.45 s rush, and their bands climb from 3000 to 4600 Hz.
        synth.MixInto(s, synth.NoiseBurst(0.04f, engine::Filter{engine::Filter::Kind::BandPass, 3000.0f + 400.0f * k, 2.0f}, crunch),
                      0.05f + 0.08f * static_cast<float>(k), 0.5f);
      }
      // Levelled after mixing so that the crunch counts too; the next line moves the samples away.
      engine::Synth::Normalize(s, 0.6f);
      blowing_.push_back(synth.ToClip("SnowBlowing" + std::to_string(i + 1), std::move(s)));
    }
  }
  return blowing_;
}

const SnowBlowerArt::Clip& SnowBlowerArt::StartUp() {
  if (!startUp_) {
    engine::Synth synth;
    // The cord pulled twice, then the engine catching and revving up.
    engine::Samples s = synth.Silence(1.4f);
    engine::Voice cord{engine::Waveform::WhiteNoise, {0.01f, 0.15f, 0.0f, 0.05f}, 0.5f, 81};
    synth.MixInto(s, synth.NoiseBurst(0.18f, engine::Filter{engine::Filter::Kind::BandPass, 900.0f, 1.5f}, cord), 0.0f);
    // The first pull lasts 0.18 s, so starting at 0.3 s leaves a short pause between the two.
    synth.MixInto(s, synth.NoiseBurst(0.18f, engine::Filter{engine::Filter::Kind::BandPass, 1100.0f, 1.5f}, cord), 0.3f);
    engine::Voice rev{engine::Waveform::Saw, {0.05f, 0.2f, 0.7f, 0.3f}, 0.35f, 1};
    engine::Samples motor = synth.Sweep(45.0f, 95.0f, 0.7f, rev);
    // The motor is filtered before it is mixed in, so the low-pass dulls the saw wave and leaves
    // the cord's hiss alone.
    synth.ApplyFilter(motor, engine::Filter{engine::Filter::Kind::LowPass, 700.0f, 1.2f});
    // 0.55 s comes just after the second pull, which ends at 0.3 + 0.18 = 0.48 s.
    synth.MixInto(s, motor, 0.55f);
    engine::Synth::Normalize(s, 0.7f);
    startUp_ = synth.ToClip("SnowBlowerStartUp", std::move(s));
  }
  return startUp_;
}

}  // namespace Tranquo::MiniGame::SnowBlower
