/*
 * Paints the toy's pictures in code and synthesizes its one sound. A getter does its work on the
 * first call, keeps the result in a member and returns a reference to that member from then on. A
 * picture is drawn by a lambda handed to PaintedTexture under a "boxtissues:" key, then Make gives
 * the texture a pivot and a density, which fix how it sits and how large it is in the world.
 * Drawing coordinates are pixels with y running up.
 */
#include "minigames/fidget/boxtissues/box_tissues_art.h"

#include <cmath>
#include <string>

#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/noise.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"
#include "engine/render/texture.h"

namespace Bopple::MiniGame::BoxTissues {
namespace {

namespace art = engine::art;
using engine::Color;
using glm::vec2;

constexpr float kPpu = 150.0f;  // pixels of art per world unit

engine::SpritePtr Make(engine::TexturePtr t, const char* name, vec2 pivot = {0.5f, 0.5f}, float ppu = kPpu) {
  auto s = engine::Sprite::Create(std::move(t), pivot, ppu);
  s->name = name;
  return s;
}

// Soft quilting: rows of small pressed diamonds, lit from the top left.
void Quilt(art::Canvas& c, const art::Path& clip, float pitch, float alpha) {
  // Dents near the border are cut off at the outline. The clip must be popped before returning,
  // because Rolls goes on to draw the roll's end, which reaches out past the clipped body.
  c.PushClip(clip);
  art::Path dents;
  const engine::Rect b = clip.Bounds();
  for (float y = b.y + pitch * 0.5f; y < b.yMax(); y += pitch) {
    for (float x = b.x + pitch * 0.5f; x < b.xMax(); x += pitch) {
      // Alternate rows move half a pitch sideways. With pitch 15 from y 0 the rows lie at 7.5,
      // 22.5 and 37.5, which is 0.5, 1.5 and 2.5 pitches, rounded to 1, 2 and 3, so they shift by
      // 7.5, 0 and 7.5.
      const float off = std::fmod(std::round((y - b.y) / pitch), 2.0f) * pitch * 0.5f;
      dents.AddPolygon({{x + off, y + 3.5f}, {x + off + 3.5f, y}, {x + off, y - 3.5f}, {x + off - 3.5f, y}});
    }
  }
  art::Mask m = c.Coverage(dents);
  // The light copy lies one pixel right and down and goes first; the dark dents then cover all but
  // its lower right rim, the lit side of a hollow.
  c.FillMask(art::Shifted(m, {1.0f, -1.0f}), art::Paint(Color(1, 1, 1, alpha)));
  c.FillMask(m, art::Paint(Color(0.55f, 0.6f, 0.7f, alpha)));
  c.PopClip();
}

}  // namespace

BoxTissuesArt& BoxTissuesArt::Get() { return engine::Engine::Get().GetModule<BoxTissuesArt>(); }

const engine::SpritePtr& BoxTissuesArt::Wall() {
  if (!wall_) {
    // The whole screen (5.4 x 9.6 world units) at 50 pixels a unit.
    auto t = art::PaintedTexture("boxtissues:wall", 270, 480, [](art::Canvas& c) {
      c.Fill(art::Path().AddRect(c.bounds()), art::Paint(Color::FromRGB(0xF2FBFA)));
      const float tile = 45.0f, grout = 2.5f;
      for (int row = 0; row * tile < 480.0f; ++row) {
        // Columns start 22 pixels left of the picture, so six would end at x 248; the extra tile
        // in the bound adds a seventh that covers the rest up to 270.
        for (int col = 0; col * tile < 270.0f + tile; ++col) {
          engine::Rect r{col * tile - 22.0f + grout, row * tile + grout, tile - 2 * grout, tile - 2 * grout};
          art::Path p;
          p.AddRoundedRect(r, 4.0f);
          const float shade = 0.5f + 0.5f * art::Fbm({col * 0.7f, row * 0.7f}, 2);
          const Color base = Color::LerpUnclamped(Color::FromRGB(0xA8E0DC), Color::FromRGB(0xBFE9E4), shade);
          art::ShapeStyle s;
          s.fill = art::Paint::Linear(engine::Gradient(art::Tint(base, 0.25f), base), {r.x, r.yMax()}, {r.xMax(), r.y});
          s.bevel = art::BevelStyle{3.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.55f), Color(0.2f, 0.45f, 0.45f, 0.25f)};
          c.DrawShape(p, s);
        }
      }
      // A soft light from the top.
      c.Fill(art::Path().AddRect(c.bounds()),
             art::Paint::Radial(engine::Gradient(Color(1, 1, 1, 0.35f), Color(1, 1, 1, 0.0f)), {135, 430}, 330));
    });
    // The density has to fit the 270 x 480 canvas: at kPpu the wall would be just 1.8 units wide.
    wall_ = Make(t, "TissueWall", {0.5f, 0.5f}, 50.0f);
  }
  return wall_;
}

const engine::SpritePtr& BoxTissuesArt::Holder() {
  if (!holder_) {
    auto t = art::PaintedTexture("boxtissues:holder", 360, 84, [](art::Canvas& c) {
      art::ShapeStyle chrome;
      // The gradient runs down from y 58 to y 26, past the rod (52 to 32) at both ends, so the rod
      // shows its stretch from about 0.19 to 0.81, with the bright band near y 44.
      chrome.fill = art::Paint::Linear(
          engine::Gradient({{0.0f, Color::FromRGB(0x8C96A3)}, {0.45f, Color::FromRGB(0xF4F7FA)}, {1.0f, Color::FromRGB(0x6F7A88)}}),
          {0, 58}, {0, 26});
      chrome.dropShadow = art::ShadowStyle{{0, -4}, 4.0f, 0.0f, Color(0.1f, 0.25f, 0.3f, 0.3f)};
      art::Path rod;
      rod.AddRoundedRect({20, 32, 320, 20}, 10);
      c.DrawShape(rod, chrome);
      for (float x : {8.0f, 316.0f}) {
        art::Path mount;
        mount.AddRoundedRect({x, 12, 36, 60}, 12);
        art::ShapeStyle m = chrome;
        m.bevel = art::BevelStyle{6.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.7f), Color(0, 0, 0, 0.3f)};
        c.DrawShape(mount, m);
      }
    });
    holder_ = Make(t, "RollHolder");
  }
  return holder_;
}

const std::vector<engine::SpritePtr>& BoxTissuesArt::Rolls() {
  if (rolls_.empty()) {
    // World units, one per look. Should kRollLooks grow without a new entry here, the missing one
    // is 0, and the ring and tube widths below divide by the diameter.
    const float diameters[kRollLooks] = {1.3f, 1.1f, 0.9f, 0.7f};
    for (int i = 0; i < kRollLooks; ++i) {
      const float d = diameters[i] * kPpu;
      // The 12 spare pixels leave 6 on each side for the shadow. The roll is centred in its height
      // and the pivot is the centre, so swapping looks keeps the axis in place as the roll gets
      // thinner.
      const int w = static_cast<int>(1.5f * kPpu) + 12, h = static_cast<int>(d) + 12;
      auto t = art::PaintedTexture("boxtissues:roll:" + std::to_string(i), w, h, [d, w, h](art::Canvas& c) {
        const float cy = static_cast<float>(h) * 0.5f;
        const float endR = d * 0.16f;
        // For the full roll d is 195 and w is 237, so endR is 31.2 and left is 37.2: the end's
        // ellipse starts at x 6 and the body stops at x 231, both 6 pixels inside the picture.
        const float left = 6.0f + endR, right = static_cast<float>(w) - 6.0f - endR * 0.4f;
        // The paper's side: a cylinder lit from above.
        art::Path body;
        body.AddRoundedRect({left, cy - d * 0.5f, right - left + endR * 0.4f, d}, endR * 0.4f);
        art::ShapeStyle s;
        s.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0xC9D3DE)},
                                                      {0.62f, Color::White()},
                                                      {0.8f, Color::FromRGB(0xF6F8FB)},
                                                      {1.0f, Color::FromRGB(0xD9E0E8)}}),
                                    {0, cy - d * 0.5f}, {0, cy + d * 0.5f});
        s.dropShadow = art::ShadowStyle{{0, -3}, 3.0f, 0.0f, Color(0.1f, 0.3f, 0.35f, 0.3f)};
        c.DrawShape(body, s);
        Quilt(c, body, 16.0f, 0.22f);
        // Its end: rings of paper around the cardboard tube.
        art::Path end;
        end.AddEllipse({left, cy}, {endR, d * 0.5f});
        art::ShapeStyle e;
        e.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0xFFFFFF), Color::FromRGB(0xE3E8EE)), {left, cy}, d * 0.5f);
        e.stroke = art::StrokeStyle{1.5f};
        e.strokePaint = art::Paint(Color::FromRGB(0xC3CCD6));
        c.DrawShape(end, e);
        const float tube = 0.22f * 1.3f * kPpu;  // the tube keeps its size as the paper runs out
        // Rings start 6 pixels outside the tube's radius of 42.9 and stop 2 short of the edge:
        // eight on the full roll, one on the thinnest. Their width is 0.32 of their height, like
        // the end itself.
        for (float r = tube + 6.0f; r < d * 0.5f - 2.0f; r += 6.0f) {
          art::Path ring;
          ring.AddEllipse({left, cy}, {endR * r / (d * 0.5f), r});
          c.Stroke(ring, art::StrokeStyle{0.8f}, art::Paint(Color(0.6f, 0.66f, 0.74f, 0.45f)));
        }
        art::Path core;
        core.AddEllipse({left, cy}, {endR * tube / (d * 0.5f), tube});
        c.Fill(core, art::Paint(Color::FromRGB(0xC58A55)));
        art::Path hole;
        hole.AddEllipse({left, cy}, {endR * (tube - 6.0f) / (d * 0.5f), tube - 6.0f});
        c.Fill(hole, art::Paint(Color::FromRGB(0x5E3B22)));
      });
      rolls_.push_back(Make(t, "PaperRoll"));
    }
  }
  return rolls_;
}

const engine::SpritePtr& BoxTissuesArt::RollShine() {
  if (!shine_) {
    auto t = art::PaintedTexture("boxtissues:shine", 210, 40, [](art::Canvas& c) {
      art::Path band;
      band.AddRoundedRect({20, 14, 170, 12}, 6);
      c.FillMask(art::Blur(c.Coverage(band), 4.0f), art::Paint(Color(1, 1, 1, 0.9f)));
    });
    shine_ = Make(t, "RollShine");
  }
  return shine_;
}

const engine::SpritePtr& BoxTissuesArt::SheetTile() {
  if (!tile_) {
    // 1.1 x 1.0 world units: one sheet between two perforations.
    auto t = art::PaintedTexture("boxtissues:sheet", 165, 150, [](art::Canvas& c) {
      art::Path paper;
      paper.AddRect(c.bounds());
      // The shading changes along x alone, so tiles stacked on top of each other join without a
      // step in colour.
      c.Fill(paper, art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0xE6ECF2)},
                                                         {0.18f, Color::White()},
                                                         {0.82f, Color::White()},
                                                         {1.0f, Color::FromRGB(0xE6ECF2)}}),
                                       {0, 0}, {165, 0}));
      Quilt(c, paper, 15.0f, 0.25f);
      // The perforation along the top.
      for (float x = 4.0f; x < 165.0f; x += 11.0f) {
        art::Path dash;
        dash.AddRoundedRect({x, 144, 6, 2.5f}, 1.2f);
        c.Fill(dash, art::Paint(Color(0.55f, 0.62f, 0.72f, 0.6f)));
      }
    });
    tile_ = Make(t, "PaperSheet", {0.5f, 1.0f});
  }
  return tile_;
}

const std::vector<engine::SpritePtr>& BoxTissuesArt::Stacks() {
  if (stacks_.empty()) {
    // The order matters: indices 0 to 3 drop from 8 sheets to 2, and the full stack of 10 comes
    // last. The canvas has room for 11 sheets; a twelfth would end at y 173, above its top.
    const int layers[kStackLooks] = {8, 6, 4, 2, 10};
    for (int i = 0; i < kStackLooks; ++i) {
      const int n = layers[i];
      auto t = art::PaintedTexture("boxtissues:stack:" + std::to_string(i), 240, 170, [n](art::Canvas& c) {
        // Sheets are drawn from the bottom up so that the shadow of one falls on the sheet below
        // it. They are 13 high at a step of 14, which leaves a thin gap between them.
        for (int k = 0; k < n; ++k) {
          const float y = 6.0f + 14.0f * static_cast<float>(k);
          const float shift = 3.0f * std::sin(static_cast<float>(k) * 2.1f);
          art::Path sheet;
          sheet.AddRoundedRect({16.0f + shift, y, 208.0f, 13.0f}, 6.0f);
          art::ShapeStyle s;
          s.fill = art::Paint::Linear(engine::Gradient(Color::White(), Color::FromRGB(0xDCE3EB)), {0, y + 13.0f}, {0, y});
          s.dropShadow = art::ShadowStyle{{0, -2}, 2.0f, 0.0f, Color(0.1f, 0.25f, 0.3f, 0.3f)};
          s.stroke = art::StrokeStyle{1.0f};
          s.strokePaint = art::Paint(Color::FromRGB(0xC9D2DC));
          c.DrawShape(sheet, s);
        }
        // The top sheet is quilted like the roll.
        art::Path top;
        const float y = 6.0f + 14.0f * static_cast<float>(n - 1);
        top.AddRoundedRect({18, y + 2.0f, 204, 10}, 5);
        Quilt(c, top, 12.0f, 0.3f);
      });
      // The pivot is the underside of the lowest sheet, so a stack of whatever height rests on its
      // object's position.
      stacks_.push_back(Make(t, "PaperStack", {0.5f, 6.0f / 170.0f}));
    }
  }
  return stacks_;
}

const engine::SpritePtr& BoxTissuesArt::Shelf() {
  if (!shelf_) {
    auto t = art::PaintedTexture("boxtissues:shelf", 300, 80, [](art::Canvas& c) {
      art::Path board;
      board.AddRoundedRect({6, 48, 288, 24}, 8);
      art::ShapeStyle s;
      s.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0xF7D9A8), Color::FromRGB(0xD9A566)), {0, 72}, {0, 48});
      s.dropShadow = art::ShadowStyle{{0, -6}, 5.0f, 0.0f, Color(0.1f, 0.25f, 0.3f, 0.35f)};
      s.bevel = art::BevelStyle{5.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.5f), Color(0.4f, 0.2f, 0.0f, 0.3f)};
      c.DrawShape(board, s);
      for (float x : {40.0f, 236.0f}) {
        art::Path bracket;
        bracket.MoveTo({x, 48}).LineTo({x + 24, 48}).LineTo({x + 24, 40}).QuadTo({x + 6, 40}, {x + 4, 8}).LineTo({x, 8}).Close();
        art::ShapeStyle b;
        b.fill = art::Paint(Color::FromRGB(0x9AA7B5));
        b.bevel = art::BevelStyle{3.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.6f), Color(0, 0, 0, 0.3f)};
        c.DrawShape(bracket, b);
      }
    });
    // The pivot is the top of the board (48 + 24 = 72), so an object put at the shelf's position
    // stands on it.
    shelf_ = Make(t, "StackShelf", {0.5f, 72.0f / 80.0f});
  }
  return shelf_;
}

const engine::SpritePtr& BoxTissuesArt::Hand() {
  if (!hand_) {
    auto t = art::PaintedTexture("boxtissues:hand", 160, 200, [](art::Canvas& c) {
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
    // The pivot sits on the finger's centre line, 4 pixels below its tip, not at the middle of the
    // hand.
    hand_ = Make(t, "HintHand", {82.0f / 160.0f, 186.0f / 200.0f}, 100.0f);
  }
  return hand_;
}

const BoxTissuesArt::Clip& BoxTissuesArt::PullLoop() {
  if (!pull_) {
    engine::Voices voices;
    const engine::Synth& synth = voices.synth();
    // Paper running off the roll: a bright rustle with the crinkle of each sheet in it.
    engine::Voice hiss{engine::Waveform::PinkNoise, {0.01f, 0.1f, 0.8f, 0.05f}, 0.45f, 31};
    engine::Samples s = synth.NoiseBurst(0.8f, engine::Filter{engine::Filter::Kind::BandPass, 2600.0f, 0.9f}, hiss);
    voices.Tremolo(s, {14.0f, 0.6f});
    // The ticks start from 0.03 to 0.705, inside the 0.8 of noise, and cycle through four pitches
    // from 3200 to 3980 so that the crinkle is less even.
    for (int i = 0; i < 10; ++i) {
      engine::Samples tick = synth.Click(3200.0f + 260.0f * static_cast<float>(i % 4), 0.008f, 0.25f);
      synth.MixInto(s, tick, 0.03f + 0.075f * static_cast<float>(i));
    }
    // Both ends fade because the clip is looped and a jump at the seam would click. Normalizing
    // follows the mixing, since the added ticks change the peak.
    synth.Fade(s, 0.01f, 0.01f);
    engine::Synth::Normalize(s, 0.6f);
    pull_ = synth.ToClip("PaperPull", std::move(s));
  }
  return pull_;
}

}  // namespace Bopple::MiniGame::BoxTissues
