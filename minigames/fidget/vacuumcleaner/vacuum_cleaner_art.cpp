/*
 * Paints the cleaner's pictures and synthesizes its sounds in code, each on the first request, so
 * nothing is loaded from disk by these functions. A getter tests its own member, fills it when it
 * is still empty and hands out a reference to it, so later calls do no painting. The pictures are
 * drawn in canvas pixels with y running upwards, and a later shape lies over an earlier one. The
 * last number given with a sprite is its pixels per world unit, so a canvas size and that number
 * have to change together to keep the size on screen.
 */
#include "minigames/fidget/vacuumcleaner/vacuum_cleaner_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/noise.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"
#include "minigames/fidget/steered/machine_art.h"
#include "minigames/fidget/steered/machine_sound.h"

namespace Tranquo::MiniGame::VacuumCleaner {
namespace {

namespace art = engine::art;
using engine::Color;

constexpr Color kRed = Color::FromRGB(0xF0525E);

using Steered::Vertical;

// This machine's glossy plastic shell.
art::ShapeStyle Plastic(Color base, float y0, float y1) {
  // Built on the first call and shared by all later ones, so head and body get the same sheen and
  // shadows; only the base colour and the vertical range differ per shape.
  static const Steered::PlasticLook look{0.15f, {3.0f, -5.0f}, 4.0f, Color(0.18f, 0.1f, 0.05f, 0.35f), 6.0f, Color(0.3f, 0.05f, 0.1f, 0.4f)};
  return Steered::Plastic(base, y0, y1, look);
}

// The gradient runs sideways between two canvas x positions, with its highlight at 35 percent. The
// range has to match the shape's own sides for the shape to look round: the tube from x 14 to 30
// takes Chrome(14, 30).
art::Paint Chrome(float x0, float x1) {
  return art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0x8A93A0)},
                                              {0.35f, Color::FromRGB(0xF4F7FB)},
                                              {0.6f, Color::FromRGB(0xB9C1CC)},
                                              {1.0f, Color::FromRGB(0x6C7480)}}),
                            {x0, 0.0f}, {x1, 0.0f});
}

// Honey parquet: planks along the screen's height, staggered, each its own shade, with grain.
void PaintFloor(art::Canvas& c) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  constexpr float kPlank = 54.0f, kLength = 260.0f;
  // The colour depends on the pixel's position alone, so the same floor comes out each time.
  // Traced for x 100, y 300 and a shift of 130: column 1, row 1, 46 pixels into the plank's width
  // and 170 into its length, so the nearest edge is 8 pixels off and no seam is drawn.
  c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Pattern([=](glm::vec2 p) {
    // Planks of 54 pixels divide the 540 pixel canvas into exactly ten columns, so no cut-off
    // strip is left at the right edge.
    const int col = static_cast<int>(p.x / kPlank);
    // Each column is pushed along by its own part of a plank length; without it the end joints
    // would form straight lines across the floor.
    const float shift = art::Hash01(col, 0, 7) * kLength;
    const int row = static_cast<int>(std::floor((p.y + shift) / kLength));
    const float tone = art::Hash01(col, row, 11);
    Color wood = Color::LerpUnclamped(Color::FromRGB(0xC98F55), Color::FromRGB(0xE3B27A), tone);
    // Dividing x by 9 but y by 90 stretches the noise tenfold along the plank, which turns
    // blotches into grain. The column and row offsets move each plank to another place in the
    // noise, so the grain breaks off at a seam instead of running through it.
    const float grain = art::Fbm({p.x / 9.0f + 31.0f * col, p.y / 90.0f + 17.0f * row}, 3);
    wood = Color::LerpUnclamped(wood, Color::FromRGB(0x9C6634), 0.22f * (0.5f + 0.5f * grain));
    // Seams between planks and at their ends.
    const float fx = std::fmod(p.x, kPlank), fy = std::fmod(p.y + shift, kLength);
    // Distance to the nearest of the plank's four edges. Below 1.6 pixels lies the dark gap, from
    // there to 3 a bright rim; as both neighbours draw their side, a gap is about 3.2 pixels wide.
    const float seam = std::min({fx, kPlank - fx, fy, kLength - fy});
    if (seam < 1.6f) wood = Color::LerpUnclamped(wood, Color::FromRGB(0x6E431F), 0.7f);
    else if (seam < 3.0f) wood = Color::LerpUnclamped(wood, Color::FromRGB(0xF2CE9B), 0.25f);
    // The varnish catches a soft light from the top left.
    const float light = std::clamp(1.0f - glm::length(p - glm::vec2(0.25f * w, 0.8f * h)) / (1.1f * h), 0.0f, 1.0f);
    // Squaring makes the light fade quickly away from its centre. In the middle of the floor the
    // distance is about 318 of 1056 pixels, so light is 0.70 and the white share 0.18 * 0.49, near
    // 9 percent. Alpha is set to 1 last so the blends before it cannot leave the floor
    // see-through.
    return Color::LerpUnclamped(wood, Color::White(), 0.18f * light * light).WithAlpha(1.0f);
  }));
}

// Paints one kind of speck round o. The kind numbers are also the entries of the weight table in
// the scene's dust template, so reordering the cases changes which dust is common. Nothing clips a
// speck to its 32 pixel cell: a shape has to stay within 16 pixels of o, or it shows up in the
// neighbouring sprite.
void PaintSpeck(art::Canvas& c, int kind, glm::vec2 o) {
  switch (kind) {
    case 0: {  // a grey fluff ball
      art::Path ball;
      ball.AddCircle(o, 9.0f);
      c.FillMask(art::Blur(c.Coverage(ball), 2.0f), art::Paint(Color(0.55f, 0.55f, 0.58f, 0.95f)));
      for (int i = 0; i < 7; ++i) {
        // Seven fibres 0.9 radians apart reach 5.4, which leaves 0.88 to the full circle, so the
        // ring looks evenly filled.
        const float a = 0.9f * static_cast<float>(i);
        art::Path fibre;
        // The control point sits 0.6 radians further round than the tip, so the fibres all curl
        // the same way.
        fibre.MoveTo(o).QuadTo(o + glm::vec2(std::cos(a + 0.6f), std::sin(a + 0.6f)) * 8.0f,
                               o + glm::vec2(std::cos(a), std::sin(a)) * 13.0f);
        c.Stroke(fibre, art::StrokeStyle{1.2f}, art::Paint(Color(0.78f, 0.78f, 0.8f, 0.9f)));
      }
      break;
    }
    case 1: {  // a golden crumb
      art::Path crumb;
      crumb.AddPolygon({o + glm::vec2(-8, -5), o + glm::vec2(-2, -9), o + glm::vec2(8, -6), o + glm::vec2(9, 3),
                        o + glm::vec2(2, 8), o + glm::vec2(-7, 5)});
      art::ShapeStyle s;
      // The gradient ends at the crumb's lowest and highest corners, 9 below and 8 above o, so the
      // whole colour range shows.
      s.fill = Vertical(Color::FromRGB(0xB3742C), Color::FromRGB(0xF2C16B), o.y - 9, o.y + 8);
      s.dropShadow = art::ShadowStyle{{1.0f, -1.5f}, 1.2f, 0.0f, Color(0, 0, 0, 0.4f)};
      s.bevel = art::BevelStyle{2.5f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.6f), Color(0.3f, 0.15f, 0.0f, 0.5f)};
      c.DrawShape(crumb, s);
      break;
    }
    case 2: {  // grit
      art::Path stone;
      stone.AddEllipse(o, {6.0f, 4.5f});
      art::ShapeStyle s;
      s.fill = Vertical(Color::FromRGB(0x3E3A3A), Color::FromRGB(0x7D7670), o.y - 5, o.y + 5);
      s.dropShadow = art::ShadowStyle{{1.0f, -1.5f}, 1.0f, 0.0f, Color(0, 0, 0, 0.45f)};
      s.gloss = art::GlossStyle{0.5f, 0.45f, 0.15f, Color::White()};
      c.DrawShape(stone, s);
      break;
    }
    case 3: {  // a curly hair
      art::Path hair;
      hair.MoveTo(o + glm::vec2(-13, -6)).CubicTo(o + glm::vec2(-4, 12), o + glm::vec2(2, -14), o + glm::vec2(13, 7));
      c.Stroke(hair, art::StrokeStyle{1.8f}, art::Paint(Color::FromRGB(0x4A2E1C).WithAlpha(0.95f)));
      break;
    }
    case 4: {  // blue lint
      art::Path lint;
      lint.MoveTo(o + glm::vec2(-10, 2)).QuadTo(o + glm::vec2(0, -8), o + glm::vec2(10, 3));
      lint.MoveTo(o + glm::vec2(-6, 6)).QuadTo(o + glm::vec2(2, 0), o + glm::vec2(8, -7));
      c.Stroke(lint, art::StrokeStyle{2.4f}, art::Paint(Color::FromRGB(0x6D8FD6).WithAlpha(0.9f)));
      break;
    }
    // Kind 5 lands here, and so would a number without a case of its own: a new kind needs its
    // case, or it is painted as paper.
    default: {  // a scrap of paper
      art::Path scrap;
      scrap.AddPolygon({o + glm::vec2(-7, -6), o + glm::vec2(8, -8), o + glm::vec2(6, 7), o + glm::vec2(-8, 5)});
      art::ShapeStyle s;
      s.fill = art::Paint(Color::FromRGB(0xFAF6EC));
      s.dropShadow = art::ShadowStyle{{1.0f, -1.5f}, 1.2f, 0.0f, Color(0, 0, 0, 0.35f)};
      c.DrawShape(scrap, s);
      break;
    }
  }
}

}  // namespace

VacuumCleanerArt& VacuumCleanerArt::Get() { return engine::Engine::Get().GetModule<VacuumCleanerArt>(); }

const engine::SpritePtr& VacuumCleanerArt::Floor() {
  if (!floor_) {
    // At 50 pixels a unit, 540 by 960 pixels give 10.8 by 19.2 units, the height the scene's
    // camera sees.
    floor_ = art::PaintedSprite("vacuum:floor", 540, 960, PaintFloor, {0.5f, 0.5f}, 50.0f);
    floor_->name = "VacuumFloor";
  }
  return floor_;
}

// The kinds share one 192 by 32 pixel texture, and each sprite is a window onto it. The index in
// the returned list equals the kind number given to PaintSpeck.
const std::vector<engine::SpritePtr>& VacuumCleanerArt::Specks() {
  if (specks_.empty()) {
    constexpr int kCell = 32, kKinds = 6;
    engine::TexturePtr sheet = art::PaintedTexture("vacuum:specks", kCell * kKinds, kCell, [](art::Canvas& c) {
      // Adding half a cell puts the speck in the middle of its window: kind 2 is painted round x
      // 80, y 16, and its sprite is cut from x 64 to 96.
      for (int k = 0; k < kKinds; ++k) PaintSpeck(c, k, {kCell * (k + 0.5f), kCell * 0.5f});
    });
    for (int k = 0; k < kKinds; ++k) {
      // At 110 pixels a unit the cell is about 0.29 units wide, while the speck in it is smaller.
      auto s = engine::Sprite::Create(sheet, engine::Rect(static_cast<float>(k * kCell), 0.0f, kCell, kCell), {0.5f, 0.5f}, 110.0f);
      s->name = "DustSpeck" + std::to_string(k);
      specks_.push_back(std::move(s));
    }
  }
  return specks_;
}

const engine::SpritePtr& VacuumCleanerArt::Head() {
  if (!head_) {
    head_ = art::PaintedSprite(
        "vacuum:head", 280, 110,
        [](art::Canvas& c) {
          // Wheels peeping out at the sides.
          for (float x : {18.0f, 262.0f}) {
            art::Path wheel;
            // The wheels are painted before the shell, which hides their inner part: the left one
            // spans x 6 to 30 and the shell begins at 16, so 10 pixels stay visible.
            wheel.AddRoundedRect({x - 12.0f, 18.0f, 24.0f, 40.0f}, 10.0f);
            art::ShapeStyle ws;
            ws.fill = Vertical(Color::FromRGB(0x202226), Color::FromRGB(0x4A4E57), 18, 58);
            ws.gloss = art::GlossStyle{0.35f, 0.4f, 0.2f, Color::White()};
            c.DrawShape(wheel, ws);
          }
          art::Path shell;
          shell.AddRoundedRect({16.0f, 12.0f, 248.0f, 80.0f}, 30.0f);
          c.DrawShape(shell, Plastic(kRed, 12, 92));
          // The rubber bumper along the front.
          art::Path bumper;
          // The bumper overlaps the shell's top edge, which ends at y 92, and stands out 6 pixels
          // on either side, so no gap opens between them.
          bumper.AddRoundedRect({10.0f, 78.0f, 260.0f, 24.0f}, 12.0f);
          art::ShapeStyle bs;
          bs.fill = Vertical(Color::FromRGB(0x2B2E35), Color::FromRGB(0x5B616D), 78, 102);
          bs.gloss = art::GlossStyle{0.3f, 0.5f, 0.05f, Color::White()};
          c.DrawShape(bumper, bs);
          // The brush roll seen through its window.
          art::Path window;
          window.AddRoundedRect({46.0f, 42.0f, 188.0f, 26.0f}, 13.0f);
          c.Fill(window, art::Paint(Color::FromRGB(0x33262A)));
          // The bristles lean 7 pixels to the right and the row runs on past the window's right
          // end at x 234, so without the clip they would be painted over the shell.
          c.PushClip(window);
          for (int i = 0; i < 18; ++i) {
            art::Path bristle;
            const float x = 50.0f + 11.0f * static_cast<float>(i);
            bristle.AddPolygon({{x, 42}, {x + 5, 42}, {x + 12, 68}, {x + 7, 68}});
            c.Fill(bristle, art::Paint(Color::FromRGB(i % 2 ? 0x2FB7C9 : 0xF7D154).WithAlpha(0.9f)));
          }
          c.PopClip();
          // The rim is stroked after the clip is lifted; inside it the outer half of the line
          // would be cut away.
          c.Stroke(window, art::StrokeStyle{2.0f}, art::Paint(Color(1, 1, 1, 0.55f)));
          // The chrome joint the bag swings on.
          art::Path joint;
          joint.AddCircle({140.0f, 20.0f}, 13.0f);
          art::ShapeStyle js;
          js.fill = Chrome(127, 153);
          js.dropShadow = art::ShadowStyle{{1.0f, -2.0f}, 2.0f, 0.0f, Color(0, 0, 0, 0.4f)};
          c.DrawShape(joint, js);
        },
        {0.5f, 0.5f}, 100.0f);
    head_->name = "VacuumHead";
  }
  return head_;
}

const engine::SpritePtr& VacuumCleanerArt::Body() {
  if (!body_) {
    body_ = art::PaintedSprite(
        "vacuum:body", 180, 240,
        [](art::Canvas& c) {
          for (float x : {22.0f, 158.0f}) {
            art::Path wheel;
            // Centred at x 22 and 158 with radius 20, the wheels show 16 pixels beyond the shell
            // painted over them.
            wheel.AddCircle({x, 40.0f}, 20.0f);
            art::ShapeStyle ws;
            ws.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0x5A5F69), Color::FromRGB(0x17181B)), {x - 5, 45}, 22);
            ws.dropShadow = art::ShadowStyle{{2.0f, -3.0f}, 3.0f, 0.0f, Color(0, 0, 0, 0.35f)};
            c.DrawShape(wheel, ws);
          }
          art::Path shell;
          shell.AddRoundedRect({18.0f, 14.0f, 144.0f, 212.0f}, 60.0f);
          c.DrawShape(shell, Plastic(kRed, 14, 226));
          // The clear dust bin with a swirl of grey dust in it.
          const glm::vec2 o{90.0f, 132.0f};
          art::Path bin;
          bin.AddCircle(o, 50.0f);
          art::ShapeStyle bs;
          // The gradient's centre is moved up and to the left, to the side where the glint is
          // painted later, so both seem to come from one light.
          bs.fill = art::Paint::Radial(engine::Gradient(Color(0.85f, 0.92f, 0.98f, 0.9f), Color(0.55f, 0.66f, 0.78f, 0.95f)), o + glm::vec2(-12, 14), 60);
          bs.innerShadow = art::ShadowStyle{{0.0f, -3.0f}, 5.0f, 0.0f, Color(0.1f, 0.2f, 0.3f, 0.45f)};
          bs.stroke = art::StrokeStyle{5.0f};
          bs.strokePaint = Chrome(40, 140);
          c.DrawShape(bin, bs);
          c.PushClip(bin);
          for (int i = 0; i < 3; ++i) {
            art::Path swirl;
            // Radii of 18, 28 and 38 stay inside the bin's 50. Each arc starts 40 degrees after
            // the last but ends only 30 after it, so they sweep 270, 260 and 250 degrees and their
            // open ends do not line up.
            swirl.Arc(o, 18.0f + 10.0f * static_cast<float>(i), 200.0f + 40.0f * static_cast<float>(i), 470.0f + 30.0f * static_cast<float>(i));
            c.Stroke(swirl, art::StrokeStyle{4.0f}, art::Paint(Color(0.45f, 0.45f, 0.48f, 0.45f)));
          }
          c.PopClip();
          art::Path glint;
          glint.AddEllipse(o + glm::vec2(-18, 24), {16, 9});
          c.FillMask(art::Blur(c.Coverage(glint), 2.0f), art::Paint(Color(1, 1, 1, 0.8f)));
          // The power button.
          art::Path button;
          button.AddCircle({90.0f, 46.0f}, 14.0f);
          art::ShapeStyle ps;
          ps.fill = Vertical(Color::FromRGB(0x2A9D5C), Color::FromRGB(0x7BEA9F), 32, 60);
          ps.outerGlow = art::GlowStyle{6.0f, 1.0f, Color(0.5f, 1.0f, 0.7f, 0.6f)};
          ps.gloss = art::GlossStyle{0.6f, 0.5f, 0.15f, Color::White()};
          c.DrawShape(button, ps);
        },
        {0.5f, 0.5f}, 100.0f);
    body_->name = "VacuumBody";
  }
  return body_;
}

const engine::SpritePtr& VacuumCleanerArt::Handle() {
  if (!handle_) {
    // The pivot is the middle of the top edge, so the handle hangs down from the point where it is
    // placed.
    handle_ = art::PaintedSprite(
        "vacuum:handle", 44, 270,
        [](art::Canvas& c) {
          art::Path tube;
          // The tube starts at y 60 while the grip reaches up to 80; the 20 shared pixels hide the
          // tube's rounded end under the grip.
          tube.AddRoundedRect({14.0f, 60.0f, 16.0f, 210.0f}, 8.0f);
          c.Fill(tube, Chrome(14, 30));
          art::Path grip;
          grip.AddRoundedRect({6.0f, 4.0f, 32.0f, 76.0f}, 16.0f);
          art::ShapeStyle gs;
          gs.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0x1F2126)}, {0.4f, Color::FromRGB(0x5C626E)}, {1.0f, Color::FromRGB(0x1A1B1F)}}), {6, 0}, {38, 0});
          gs.dropShadow = art::ShadowStyle{{2.0f, -3.0f}, 2.5f, 0.0f, Color(0, 0, 0, 0.4f)};
          c.DrawShape(grip, gs);
          for (int i = 0; i < 5; ++i) {
            art::Path ring;
            const float y = 16.0f + 12.0f * static_cast<float>(i);
            ring.MoveTo({9.0f, y}).LineTo({35.0f, y});
            c.Stroke(ring, art::StrokeStyle{2.0f}, art::Paint(Color(0, 0, 0, 0.35f)));
          }
        },
        {0.5f, 1.0f}, 100.0f);
    handle_->name = "VacuumHandle";
  }
  return handle_;
}

const engine::SpritePtr& VacuumCleanerArt::Cover() {
  if (!cover_) {
    // At 25 pixels a unit the sheet itself is 11.28 by 20 units against the floor's 10.8 by 19.2.
    // That margin also takes in the rounded corners: 18 pixels are 0.72 units, and the floor's
    // corner lies 0.58 from the centre of that rounding, so it stays covered.
    cover_ = art::PaintedSprite(
        "vacuum:cover", 290, 500,
        [](art::Canvas& c) {
          const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
          art::Path sheet;
          sheet.AddRoundedRect({4.0f, 0.0f, w - 8.0f, h}, 18.0f);
          art::ShapeStyle s;
          s.fill = art::Paint::Pattern([=](glm::vec2 p) {
            const float waves = 0.5f + 0.5f * std::sin(p.y / 14.0f + 2.0f * std::sin(p.x / 40.0f));
            Color base = Color::LerpUnclamped(Color::FromRGB(0x5CC8E8), Color::FromRGB(0x8FE3F5), p.y / h);
            // Opaque on purpose: the specks are put back while the cover lies over them, and a
            // lower alpha would let that show.
            return Color::LerpUnclamped(base, Color::FromRGB(0xC9F4FF), 0.25f * waves).WithAlpha(1.0f);
          });
          s.innerShadow = art::ShadowStyle{{0.0f, 0.0f}, 10.0f, 2.0f, Color(0.1f, 0.4f, 0.6f, 0.35f)};
          c.DrawShape(sheet, s);
          c.PushClip(sheet);
          for (int i = 0; i < 26; ++i) {
            // Places and sizes are hashed from the star's number, so the pattern is the same on
            // each painting. A star may fall on the sheet's edge, where the clip cuts it off.
            const glm::vec2 at{art::Hash01(i, 1, 3) * w, art::Hash01(i, 2, 3) * h};
            const float r = 4.0f + 7.0f * art::Hash01(i, 3, 3);
            art::Path star;
            star.AddStar(at, r, r * 0.3f, 4, 45.0f * static_cast<float>(i % 2));
            c.FillMask(art::Blur(c.Coverage(star), 0.8f), art::Paint(Color(1, 1, 1, 0.9f)));
          }
          c.PopClip();
        },
        {0.5f, 0.5f}, 25.0f);
    cover_->name = "VacuumCover";
  }
  return cover_;
}

const VacuumCleanerArt::Clip& VacuumCleanerArt::Motor() {
  // The clip is made to be repeated without a pause; the scene sets its audio source to loop it.
  if (!motor_) motor_ = Steered::MachineLoop("VacuumMotor", 310.0f, 1500.0f, 2.0f, 0.6f, 21);
  return motor_;
}

const std::vector<VacuumCleanerArt::Clip>& VacuumCleanerArt::Sucks() {
  if (sucks_.empty()) {
    engine::Synth synth;
    const float hz[] = {2400.0f, 3100.0f, 1900.0f, 2700.0f};
    // Four variants, each a short noise burst filtered round its own frequency plus a click 1.3
    // times as high, such as 2400 and 3120 Hz, so that a row of specks does not repeat one sound.
    for (int i = 0; i < 4; ++i) {
      engine::Voice v{engine::Waveform::WhiteNoise, {0.001f, 0.03f, 0.0f, 0.02f}, 0.6f, static_cast<std::uint32_t>(40 + i)};
      engine::Samples s = synth.NoiseBurst(0.035f, engine::Filter{engine::Filter::Kind::BandPass, hz[i], 2.5f}, v);
      synth.MixInto(s, synth.Click(hz[i] * 1.3f, 0.01f, 0.35f), 0.008f);
      // Levelled after the click is mixed in, so the sum counts and no variant is louder than
      // another. It has to come before the samples are moved into the clip.
      engine::Synth::Normalize(s, 0.6f);
      sucks_.push_back(synth.ToClip("VacuumSuck" + std::to_string(i + 1), std::move(s)));
    }
  }
  return sucks_;
}

}  // namespace Tranquo::MiniGame::VacuumCleaner
