/*
 * Paints the music box's sprites and synthesises its comb notes, each on first request, then hands
 * back a reference to the stored result. The sprite getters work alike: while the member is empty,
 * a lambda draws on a pixel canvas and the sprite is kept. Later shapes cover earlier ones, so the
 * order of draw calls inside a lambda is the layering. Wood and Gold supply the shared materials.
 * Body, LidPlank and Arm are drawn to sizes that the scene builder repeats as world positions, so
 * changing pixels here means changing numbers there.
 */
#include "minigames/fidget/musicbox/music_box_art.h"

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

namespace Tranquo::MiniGame::MusicBox {
namespace {

namespace art = engine::art;
using engine::Color;

// Polished wood: a warm gradient with long grain lines through it.
art::Paint Wood(float height, Color light, Color dark) {
  return art::Paint::Pattern([=](glm::vec2 p) {
    const float t = p.y / height;
    // Runs from 35% light at the bottom (t = 0) to 85% at the top (t = 1), which holds only if
    // height is that of the area being filled.
    Color c = Color::LerpUnclamped(dark, light, 0.35f + 0.5f * t);
    // Dividing x by 260 but y by 9 stretches the noise about 29 times along x, which draws it out
    // into horizontal grain.
    const float grain = art::Fbm({p.x / 260.0f, p.y / 9.0f}, 17) * 0.5f + 0.5f;
    // Squaring keeps weak grain faint: 0.5 darkens by 0.35 * 0.25, about 9%, while 1.0 gives the
    // full 35%.
    return Color::LerpUnclamped(c, art::Shade(dark, 0.3f), 0.35f * grain * grain);
  });
}

art::Paint Gold(glm::vec2 from, glm::vec2 to) {
  return art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0xA9751F)}, {0.45f, Color::FromRGB(0xFFE7A0)},
                                              {0.6f, Color::FromRGB(0xE2B04A)}, {1.0f, Color::FromRGB(0x9A6518)}}),
                            from, to);
}

}  // namespace

MusicBoxArt& MusicBoxArt::Get() { return engine::Engine::Get().GetModule<MusicBoxArt>(); }

// 270 x 480 pixels at 25 per unit give 10.8 x 19.2 world units, as tall as the scene camera's
// view.
const engine::SpritePtr& MusicBoxArt::Room() {
  if (!room_) {
    room_ = art::PaintedSprite("musicbox:room", 270, 480, [](art::Canvas& c) {
      c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Pattern([](glm::vec2 p) {
        // A child's room at dusk: lilac walls warmed by a lamp, a soft glow round the box.
        const float t = p.y / 480.0f;
        Color wall = Color::LerpUnclamped(Color::FromRGB(0xF7C9D8), Color::FromRGB(0xC9B8F2), t);
        const float dx = (p.x - 135.0f) / 270.0f, dy = (p.y - 230.0f) / 480.0f;
        // Falls off smoothly from 1 at (135, 230). At a side edge dx is 0.5, which leaves exp(-1),
        // about 0.37, so the lamp colour's share drops from 55% to about 20%.
        const float glow = std::exp(-(dx * dx * 4.0f + dy * dy * 7.0f));
        return Color::LerpUnclamped(wall, Color::FromRGB(0xFFF1D6), 0.55f * glow);
      }));
      // Soft specks of light on the wall, as from a night light's shade.
      for (int i = 0; i < 28; ++i) {
        // Hashing the index with a different second argument for x, y and radius scatters the
        // specks the same way on each paint. Heights start at 130, clear of the table's top at
        // 118.
        const glm::vec2 at{270.0f * art::Hash01(i, 1, 3), 130.0f + 350.0f * art::Hash01(i, 2, 3)};
        art::Path speck;
        speck.AddCircle(at, 1.2f + 2.2f * art::Hash01(i, 3, 3));
        c.FillMask(art::Blur(c.Coverage(speck), 1.2f), art::Paint(Color(1.0f, 0.98f, 0.9f, 0.55f)));
      }
      // The table the box stands on.
      art::Path table;
      // 118 pixels are 4.72 units, so with the room centred on y = 0 the table's top lies at -9.6
      // + 4.72 = -4.88. The box's feet end at -4.84 in the scene; moving one without the other
      // leaves the box floating or sunk.
      table.AddRect({0.0f, 0.0f, 270.0f, 118.0f});
      c.Fill(table, Wood(118.0f, Color::FromRGB(0xD99A6C), Color::FromRGB(0x8A4B2E)));
      art::Path edge;
      edge.AddRect({0.0f, 112.0f, 270.0f, 6.0f});
      c.Fill(edge, art::Paint(Color(1, 1, 1, 0.35f)));
    }, {0.5f, 0.5f}, 25.0f);
  }
  return room_;
}

const engine::SpritePtr& MusicBoxArt::Veil() {
  if (!veil_) {
    veil_ = art::PaintedSprite("musicbox:veil", 16, 16, [](art::Canvas& c) { c.Clear(Color::White()); }, {0.5f, 0.5f},
                               16.0f);
  }
  return veil_;
}

const engine::SpritePtr& MusicBoxArt::Body() {
  if (!body_) {
    // Must equal the canvas height in the call below, since Wood divides by it. Being constexpr,
    // it can be read in the lambda without a capture.
    constexpr float Hh = 460.0f;  // 7.2 x 4.2 units of box, with room for its shadow
    body_ = art::PaintedSprite("musicbox:body", 760, 460, [](art::Canvas& c) {
      // Measured from the sprite's centre (380, 230), the left edge is at -3.6 units and the top
      // at 2.18. With the body placed at y = -2.6 the top lands on kBoxTop, -0.42, where the lid
      // is hinged.
      const engine::Rect box{20.0f, 28.0f, 720.0f, 420.0f};
      art::Path body;
      body.AddRoundedRect(box, 26.0f);
      art::ShapeStyle s;
      s.fill = Wood(Hh, Color::FromRGB(0xE0704F), Color::FromRGB(0x8C2F2A));
      s.dropShadow = art::ShadowStyle{{0.0f, -10.0f}, 9.0f, 0.0f, Color(0.25f, 0.08f, 0.1f, 0.45f)};
      s.bevel = art::BevelStyle{14.0f, 1.0f, 115.0f, 40.0f, Color(1, 0.9f, 0.85f, 0.6f), Color(0.25f, 0.05f, 0.05f, 0.5f)};
      s.gloss = art::GlossStyle{0.28f, 0.3f, 0.04f, Color::White()};
      c.DrawShape(body, s);
      // Gold bands at the top and the foot.
      for (float y : {box.yMax() - 40.0f, box.y + 14.0f}) {
        art::Path band;
        band.AddRoundedRect({box.x + 10.0f, y, box.width - 20.0f, 18.0f}, 8.0f);
        art::ShapeStyle g;
        g.fill = Gold({0, y}, {0, y + 18.0f});
        g.dropShadow = art::ShadowStyle{{0.0f, -2.0f}, 2.0f, 0.0f, Color(0.3f, 0.1f, 0.0f, 0.4f)};
        c.DrawShape(band, g);
      }
      // The velvet panel with its golden frame, on the left (the crank turns on the right).
      const engine::Rect panel{box.x + 48.0f, box.y + 70.0f, 300.0f, 250.0f};
      art::Path frame;
      // Drawn before the velvet and 10 pixels larger on each side, so just a golden rim remains.
      // It ends at x = 378, while the crank pin's centre swings no further left than 570 - 145 =
      // 425.
      frame.AddRoundedRect(panel.Inflate(10.0f), 30.0f);
      art::ShapeStyle f;
      f.fill = Gold({panel.x, panel.yMax()}, {panel.xMax(), panel.y});
      f.bevel = art::BevelStyle{5.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.7f), Color(0.4f, 0.2f, 0.0f, 0.5f)};
      c.DrawShape(frame, f);
      art::Path velvet;
      velvet.AddRoundedRect(panel, 22.0f);
      art::ShapeStyle v;
      v.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0x8E7BE8), Color::FromRGB(0x3E2C8F)),
                                  {panel.center().x - 40.0f, panel.center().y + 50.0f}, 220.0f);
      v.innerShadow = art::ShadowStyle{{0.0f, -4.0f}, 8.0f, 1.0f, Color(0, 0, 0, 0.5f)};
      c.DrawShape(velvet, v);
      // A golden note on the velvet.
      const glm::vec2 n = panel.center() + glm::vec2(-18.0f, -30.0f);
      art::Path note;
      // Head, stem and flag go into one path, so the gradient runs across the whole note and the
      // shadow falls once, not over the joins.
      note.AddEllipse(n, {34.0f, 26.0f});
      note.AddRect({n.x + 22.0f, n.y, 12.0f, 120.0f});
      note.AddPolygon({{n.x + 22.0f, n.y + 120.0f}, {n.x + 80.0f, n.y + 92.0f}, {n.x + 80.0f, n.y + 70.0f}, {n.x + 34.0f, n.y + 96.0f}});
      art::ShapeStyle ns;
      ns.fill = Gold({n.x, n.y + 120.0f}, {n.x + 60.0f, n.y - 20.0f});
      ns.dropShadow = art::ShadowStyle{{2.0f, -3.0f}, 3.0f, 0.0f, Color(0, 0, 0, 0.4f)};
      c.DrawShape(note, ns);
      // Feet.
      for (float x : {box.x + 40.0f, box.xMax() - 110.0f}) {
        art::Path foot;
        // Spans 6 to 36 and so overlaps the box, which starts at 28, by 8 pixels. Drawn last, it
        // hides the box's lower edge there.
        foot.AddRoundedRect({x, 6.0f, 70.0f, 30.0f}, 12.0f);
        art::ShapeStyle ft;
        ft.fill = Gold({x, 36.0f}, {x, 6.0f});
        c.DrawShape(foot, ft);
      }
    }, {0.5f, 0.5f}, 100.0f);
  }
  return body_;
}

const engine::SpritePtr& MusicBoxArt::LidPlank() {
  if (!lid_) {
    lid_ = art::PaintedSprite("musicbox:lid", 760, 100, [](art::Canvas& c) {
      // The pivot given at the end is this rectangle's lower left corner, (10, 10), as fractions
      // of the canvas. Moving the plank means changing both fractions, or the lid would swing
      // about a point off its corner.
      const engine::Rect plank{10.0f, 10.0f, 740.0f, 80.0f};
      art::Path p;
      p.AddRoundedRect(plank, 22.0f);
      art::ShapeStyle s;
      s.fill = Wood(100.0f, Color::FromRGB(0xE87A58), Color::FromRGB(0x962F2B));
      s.dropShadow = art::ShadowStyle{{0.0f, -3.0f}, 4.0f, 0.0f, Color(0.25f, 0.08f, 0.1f, 0.4f)};
      s.bevel = art::BevelStyle{12.0f, 1.0f, 115.0f, 40.0f, Color(1, 0.9f, 0.85f, 0.65f), Color(0.25f, 0.05f, 0.05f, 0.5f)};
      c.DrawShape(p, s);
      art::Path band;
      band.AddRoundedRect({24.0f, 20.0f, 712.0f, 12.0f}, 6.0f);
      c.Fill(band, Gold({0, 20.0f}, {0, 32.0f}));
      // The brass hinge at the back.
      art::Path hinge;
      hinge.AddCircle({24.0f, 20.0f}, 14.0f);
      c.Fill(hinge, Gold({10, 34}, {38, 6}));
    }, {10.0f / 760.0f, 10.0f / 100.0f}, 100.0f);
  }
  return lid_;
}

const engine::SpritePtr& MusicBoxArt::Hub() {
  if (!hub_) {
    hub_ = art::PaintedSprite("musicbox:hub", 110, 110, [](art::Canvas& c) {
      art::Path d;
      // Hub, Knob, StarIcon and Ring pass no pivot or scale and take PaintedSprite's defaults, so
      // changing those would affect all four.
      d.AddCircle({55, 55}, 44);
      art::ShapeStyle s;
      s.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0xFFF0B5), Color::FromRGB(0x9C6A1E)), {42, 68}, 60);
      s.dropShadow = art::ShadowStyle{{2.0f, -5.0f}, 4.0f, 0.0f, Color(0.2f, 0.05f, 0.0f, 0.5f)};
      s.bevel = art::BevelStyle{8.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.8f), Color(0.35f, 0.18f, 0.0f, 0.6f)};
      c.DrawShape(d, s);
    });
  }
  return hub_;
}

const engine::SpritePtr& MusicBoxArt::Arm() {
  if (!arm_) {
    arm_ = art::PaintedSprite("musicbox:arm", 190, 50, [](art::Canvas& c) {
      art::Path bar;
      // The left round end has its centre at 6 + 16 = 22, the pivot, and the right one at 184 - 16
      // = 168. The 146 pixels between them are 1.46 units, close to kCrankArm, so the knob sits
      // over the far end.
      bar.AddRoundedRect({6.0f, 9.0f, 178.0f, 32.0f}, 16.0f);
      art::ShapeStyle s;
      s.fill = Gold({0, 41}, {0, 9});
      s.dropShadow = art::ShadowStyle{{2.0f, -4.0f}, 3.0f, 0.0f, Color(0.2f, 0.05f, 0.0f, 0.45f)};
      s.bevel = art::BevelStyle{6.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.7f), Color(0.35f, 0.18f, 0.0f, 0.5f)};
      c.DrawShape(bar, s);
    }, {22.0f / 190.0f, 0.5f}, 100.0f);
  }
  return arm_;
}

const engine::SpritePtr& MusicBoxArt::Knob() {
  if (!knob_) {
    knob_ = art::PaintedSprite("musicbox:knob", 130, 130, [](art::Canvas& c) {
      art::Path k;
      k.AddCircle({65, 65}, 50);
      art::ShapeStyle s;
      s.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0xFFF8EE), Color::FromRGB(0xD9B28A)), {50, 82}, 70);
      s.dropShadow = art::ShadowStyle{{3.0f, -6.0f}, 5.0f, 0.0f, Color(0.2f, 0.05f, 0.0f, 0.5f)};
      s.bevel = art::BevelStyle{10.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.9f), Color(0.4f, 0.25f, 0.1f, 0.5f)};
      s.stroke = art::StrokeStyle{3.0f, art::LineJoin::Round, art::LineCap::Round};
      s.strokePaint = Gold({15, 115}, {115, 15});
      c.DrawShape(k, s);
      art::Path shine;
      shine.AddEllipse({50, 88}, {20, 11});
      c.FillMask(art::Blur(c.Coverage(shine), 3.0f), art::Paint(Color(1, 1, 1, 0.85f)));
    });
  }
  return knob_;
}

const engine::SpritePtr& MusicBoxArt::StarIcon() {
  if (!star_) {
    star_ = art::PaintedSprite("musicbox:star", 140, 140, [](art::Canvas& c) {
      art::Path s;
      s.AddStar({70, 70}, 54, 24, 5, 90.0f);
      art::ShapeStyle st;
      // The points reach 54 of the 70 pixels to the edge, which leaves 16 for the glow before the
      // canvas would cut it off.
      st.outerGlow = art::GlowStyle{10.0f, 3.0f, Color(1.0f, 0.92f, 0.5f, 0.8f), art::BlendMode::Normal};
      st.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0xFFF6B8), Color::FromRGB(0xFFB52E)), {70, 124}, {70, 16});
      st.bevel = art::BevelStyle{9.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.9f), Color(0.6f, 0.3f, 0.0f, 0.5f)};
      c.DrawShape(s, st);
    });
  }
  return star_;
}

const engine::SpritePtr& MusicBoxArt::Ring() {
  if (!ring_) {
    ring_ = art::PaintedSprite("musicbox:ring", 200, 200, [](art::Canvas& c) {
      art::Path r;
      r.AddCircle({100, 100}, 80);
      // The wider, blurred stroke goes down first as a glow; the thin white line after it stays
      // crisp.
      c.FillMask(art::Blur(c.StrokeCoverage(r, art::StrokeStyle{10.0f, art::LineJoin::Round, art::LineCap::Round}), 5.0f),
                 art::Paint(Color::FromRGB(0xFFF3C4)));
      c.Stroke(r, art::StrokeStyle{4.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color::White()));
    });
  }
  return ring_;
}

const std::vector<MusicBoxArt::Clip>& MusicBoxArt::Notes() {
  if (notes_.empty()) {
    engine::Voices v;
    const char* const names[] = {"C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"};
    for (const char* name : names) {
      // A steel tine: a bright bell whose overtone sits high above the pitch and dies quickly.
      const float hz = engine::Synth::NoteToHz(name);
      engine::Samples tine = v.Bell(hz, 1.8f, 5.4f, 1.3f, 0.6f);
      // Doubling the frequency puts the second bell an octave up, about 1047 Hz over C5's 523. It
      // starts together with the first.
      v.synth().MixInto(tine, v.Bell(hz * 2.0f, 0.9f, 3.0f, 0.6f, 0.18f), 0.0f);
      // Reverb follows the mix so that both bells share it, and Finish comes last so that it also
      // works on the tail.
      tine = v.Reverb(tine, 0.45f, 0.22f, 0.6f);
      v.Finish(tine, 0.75f);
      notes_.push_back(v.synth().ToClip(std::string("MusicBoxNote") + name, std::move(tine)));
    }
  }
  return notes_;
}

}  // namespace Tranquo::MiniGame::MusicBox
