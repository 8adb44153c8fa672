/*
 * Paints the toy tank and its parts and synthesises its splashes and chimes. Each sprite goes
 * through Painted to the engine's paint cache, and pictures that vary carry the varying part
 * (pixel size, colour or side) in their key. A ring comes as two sprites, the far half and the
 * near half, so that a peg can be drawn between them. Large soft pictures are painted at 25 px per
 * unit and sharp ones at 100. The sound lists are filled on the first call and kept.
 */
#include "minigames/fidget/waterring/water_ring_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/art/canvas.h"
#include "engine/art/paint_cache.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"

namespace Tranquo::MiniGame::Watering {
namespace {

namespace art = engine::art;
using engine::Color;

constexpr int kRingW = 160, kRingH = 72;          // pixels: the ring is 1.6 x 0.72 units
// From the centre (80, 36) these radii leave 2 px free at the sides and 3 px above and below for
// the outline.
constexpr glm::vec2 kRingOuter{78.0f, 33.0f};     // outer ellipse radii
// The tube is 28 px wide at the sides but 18 px at the top and bottom, which gives the tilted
// look.
constexpr glm::vec2 kRingInner{50.0f, 15.0f};     // the hole

// Picked by colour number modulo kRingColours, so reordering them recolours the rings.
const Color kRingTints[WaterRingArt::kRingColours] = {
    Color::FromRGB(0xFF5C8A), Color::FromRGB(0xFFD23F), Color::FromRGB(0x4CD18A),
    Color::FromRGB(0xFF8F3D), Color::FromRGB(0xA66BFF),
};

// A recipe that depends on a parameter must have that parameter in its key, or a cached picture of
// another size or colour could come back.
engine::SpritePtr Painted(const std::string& key, int w, int h, const art::Recipe& recipe, glm::vec2 pivot = {0.5f, 0.5f},
                          float ppu = 100.0f) {
  return art::PaintedSprite(key, w, h, recipe, pivot, ppu);
}

art::Path Rect(float x, float y, float w, float h) {
  art::Path p;
  p.AddRect({x, y, w, h});
  return p;
}

// A torus seen from a little above: shaded across its tube, a hot line of light along its top.
void PaintRingHalf(art::Canvas& c, Color base, bool back) {
  // Both halves use the same canvas, centre and default pivot, so two sprites at one position join
  // into a whole ring. The even-odd rule leaves the inner ellipse open.
  const glm::vec2 o(kRingW * 0.5f, kRingH * 0.5f);
  art::Path ring;
  ring.AddEllipse(o, kRingOuter);
  ring.AddEllipse(o, kRingInner);
  art::Mask shape = c.Coverage(ring, art::FillRule::EvenOdd);
  // The back half is the far side (the top of the picture), the front half the near side.
  art::Mask half = back ? c.Coverage(Rect(0.0f, o.y, kRingW, kRingH - o.y)) : c.Coverage(Rect(0.0f, 0.0f, kRingW, o.y));
  // The product keeps what is both ring and on the wanted side of y = 36, where the halves meet.
  art::Mask m = art::Multiplied(shape, half);
  c.FillMask(m, art::Paint::Pattern([=](glm::vec2 p) {
    const glm::vec2 d = p - o;
    // Where across the tube this point lies: 0 at the hole's edge, 1 at the outer edge.
    const float ro = glm::length(d / kRingOuter), ri = glm::length(d / kRingInner);
    // On the hole's edge ri is 1, which gives 0; on the outer edge ro is 1, which gives 1. Take a
    // point 24 px above the centre: ro = 24 / 33 = 0.73 and ri = 24 / 15 = 1.6, so u = 0.6 / 0.87
    // = 0.69. The small floor keeps the divisor above zero.
    const float u = std::clamp((ri - 1.0f) / std::max(ri - ro, 1e-3f), 0.0f, 1.0f);
    const float across = 2.0f * u - 1.0f;
    // The height of a round tube's surface: 1 along its middle line and 0 at both edges. At u =
    // 0.69 it is about 0.93.
    const float bulge = std::sqrt(std::max(0.0f, 1.0f - across * across));
    // Light from above: the upper rim of the tube is bright, the lower one dark.
    const float up = d.y >= 0.0f ? -across : across;
    Color col = Color::LerpUnclamped(base * 0.55f, base, 0.35f + 0.65f * bulge);
    // The sixth power squeezes the white into a narrow line; a lower power would spread it over
    // the tube.
    col = Color::LerpUnclamped(col, Color::White(), 0.55f * std::pow(std::max(0.0f, 0.5f + 0.5f * up) * bulge, 6.0f));
    // The far half is a little darker, which adds depth.
    if (back) col = col * 0.86f;
    return col.WithAlpha(1.0f);
  }));
  c.Stroke(ring, art::StrokeStyle{1.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color(0.1f, 0.05f, 0.15f, 0.25f)));
}

}  // namespace

WaterRingArt& WaterRingArt::Get() { return engine::Engine::Get().GetModule<WaterRingArt>(); }

// Numbers past the end wrap round, so 7 gives the same tint as 2. The number must not be negative,
// since the remainder would be negative too and index far outside the table.
Color WaterRingArt::RingColour(int colour) const { return kRingTints[static_cast<std::size_t>(colour % kRingColours)]; }

engine::SpritePtr WaterRingArt::Backdrop() {
  return Painted("waterring:backdrop", 270, 480, [](art::Canvas& c) {
    // A warm oval glow with faint 3 px dots on top. The dots repeat every 36 px along a row and
    // every 18 px upwards, and each row is shifted 9 px against the one below, so the pattern
    // repeats after four rows.
    c.Fill(Rect(0.0f, 0.0f, 270.0f, 480.0f), art::Paint::Pattern([](glm::vec2 p) {
      glm::vec2 q((p.x - 135.0f) / 170.0f, (p.y - 280.0f) / 260.0f);
      const float d = std::min(1.0f, glm::length(q));
      // Sunny dots on a warm wall.
      const float dots = (std::fmod(p.x + 0.5f * std::floor(p.y / 18.0f) * 18.0f, 36.0f) < 3.0f &&
                          std::fmod(p.y, 18.0f) < 3.0f) ? 0.06f : 0.0f;
      Color c0 = Color::LerpUnclamped(Color::FromRGB(0xFFF4DA), Color::FromRGB(0xFFC9A8), d * d);
      return Color::LerpUnclamped(c0, Color::White(), dots).WithAlpha(1.0f);
    }));
  }, {0.5f, 0.5f}, 25.0f);
}

engine::SpritePtr WaterRingArt::TankFrame(float width, float height) {
  // Rounded, not cut off, so a small float error does not cost a pixel. The key below is made from
  // the rounded size, so sizes that round alike share one picture.
  const int w = static_cast<int>(std::lround(width * 100.0f)), h = static_cast<int>(std::lround(height * 100.0f));
  return Painted("waterring:frame:" + std::to_string(w) + "x" + std::to_string(h), w, h, [w, h](art::Canvas& c) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // A thick glossy plastic rim around the window of the tank, and a deep base with the buttons.
    art::Path outer;
    outer.AddRoundedRect({8.0f, 8.0f, fw - 16.0f, fh - 16.0f}, 70.0f);
    art::Path window;
    // The window starts 230 px up, which leaves a base 2.3 units deep for the buttons, and ends 50
    // px below the top. The tank therefore has to be more than 0.8 units wide and 2.8 high for the
    // window to have any size.
    window.AddRoundedRect({40.0f, 230.0f, fw - 80.0f, fh - 280.0f}, 40.0f);
    art::Path body = outer;
    // The same rectangle as the window. With the even-odd rule it cuts the hole out of the frame,
    // and as the shapes match, the light lip drawn later runs right along the hole's edge; change
    // both together.
    body.AddRoundedRect({40.0f, 230.0f, fw - 80.0f, fh - 280.0f}, 40.0f);
    art::ShapeStyle s;
    s.rule = art::FillRule::EvenOdd;
    s.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0x2F7BE0)}, {0.55f, Color::FromRGB(0x4FA3FF)},
                                                  {1.0f, Color::FromRGB(0x7CC4FF)}}),
                                {0.0f, 0.0f}, {0.0f, fh});
    s.dropShadow = art::ShadowStyle{{0.0f, -10.0f}, 10.0f, 0.0f, Color(0.1f, 0.1f, 0.3f, 0.35f)};
    s.bevel = art::BevelStyle{14.0f, 1.0f, 110.0f, 40.0f, Color(1, 1, 1, 0.6f), Color(0.0f, 0.05f, 0.2f, 0.45f)};
    s.stroke = art::StrokeStyle{2.0f, art::LineJoin::Round, art::LineCap::Round};
    s.strokePaint = art::Paint(Color(0.05f, 0.15f, 0.35f, 0.5f));
    c.DrawShape(body, s);
    // The inner lip of the window, a thin light line.
    c.Stroke(window, art::StrokeStyle{3.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color(1, 1, 1, 0.45f)));
    // A white label strip on the base.
    art::Path label;
    // The strip spans y = 150 to 196, so its middle is at 173, the height of the three dots below.
    label.AddRoundedRect({fw * 0.5f - 90.0f, 150.0f, 180.0f, 46.0f}, 23.0f);
    art::ShapeStyle ls;
    ls.fill = art::Paint(Color::FromRGB(0xFFF7E8));
    ls.bevel = art::BevelStyle{5.0f, 1.0f, 110.0f, 40.0f, Color(1, 1, 1, 0.7f), Color(0.3f, 0.2f, 0.1f, 0.3f)};
    c.DrawShape(label, ls);
    for (int i = 0; i < 3; ++i) {
      art::Path wave;
      wave.AddCircle({fw * 0.5f - 40.0f + 40.0f * static_cast<float>(i), 173.0f}, 10.0f);
      c.Fill(wave, art::Paint(i == 1 ? Color::FromRGB(0xFF5C8A) : Color::FromRGB(0x4FA3FF)));
    }
  });
}

engine::SpritePtr WaterRingArt::Water(float width, float height) {
  // At 25 px per unit this takes a sixteenth of the pixels the frame's scale would. The same 25 is
  // passed to Painted, so the water still covers width x height units.
  const int w = static_cast<int>(std::lround(width * 25.0f)), h = static_cast<int>(std::lround(height * 25.0f));
  return Painted("waterring:water:" + std::to_string(w) + "x" + std::to_string(h), w, h, [w, h](art::Canvas& c) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    c.Fill(Rect(0.0f, 0.0f, fw, fh), art::Paint::Pattern([=](glm::vec2 p) {
      // With y pointing up, this is 0 at the surface and 1 on the floor. It drives the blue and
      // also fades the rays on the way down.
      const float depth = 1.0f - p.y / fh;  // 1 at the bottom
      Color col = Color::LerpUnclamped(Color::FromRGB(0x9FE8FF), Color::FromRGB(0x1E8FD6), depth);
      // Slanted rays of light from the surface.
      const float ray = 0.5f + 0.5f * std::sin((p.x + p.y * 0.35f) * 0.16f + 1.7f * std::sin(p.x * 0.05f));
      // The fourth power thins the rays into separate shafts. The same ray value lights the lowest
      // 10 px, 0.4 units, as caustics, so the bright spots on the floor follow the shafts.
      col = Color::LerpUnclamped(col, Color::White(), 0.12f * std::pow(ray, 4.0f) * (1.0f - depth));
      // Caustics on the floor.
      if (p.y < 10.0f) col = Color::LerpUnclamped(col, Color::FromRGB(0xBFF3FF), 0.3f * ray);
      return col.WithAlpha(0.92f);
    }));
  }, {0.5f, 0.5f}, 25.0f);
}

engine::SpritePtr WaterRingArt::Glare(float width, float height) {
  const int w = static_cast<int>(std::lround(width * 25.0f)), h = static_cast<int>(std::lround(height * 25.0f));
  return Painted("waterring:glare:" + std::to_string(w) + "x" + std::to_string(h), w, h, [w, h](art::Canvas& c) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    art::Path streak;
    // Corners are given as shares of the pane, so the streaks stretch with the tank. Blur and low
    // alpha keep them faint over the rings.
    streak.AddPolygon({{fw * 0.06f, fh * 0.55f}, {fw * 0.16f, fh * 0.98f}, {fw * 0.26f, fh * 0.98f}, {fw * 0.1f, fh * 0.3f}});
    c.FillMask(art::Blur(c.Coverage(streak), 2.0f), art::Paint(Color(1, 1, 1, 0.22f)));
    art::Path thin;
    thin.AddPolygon({{fw * 0.8f, fh * 0.02f}, {fw * 0.86f, fh * 0.02f}, {fw * 0.96f, fh * 0.4f}, {fw * 0.93f, fh * 0.4f}});
    c.FillMask(art::Blur(c.Coverage(thin), 1.5f), art::Paint(Color(1, 1, 1, 0.18f)));
  }, {0.5f, 0.5f}, 25.0f);
}

engine::SpritePtr WaterRingArt::Peg(float height) {
  const int h = static_cast<int>(std::lround(height * 100.0f));
  return Painted("waterring:peg:" + std::to_string(h), 44, h + 8, [h](art::Canvas& c) {
    const float fh = static_cast<float>(h);
    art::Path stick;
    // The stick is 36 px wide with 4 px free on both sides and starts at y = 0. The pivot is at
    // the bottom middle, so a peg is placed by its foot and grows upwards with its height.
    stick.AddRoundedRect({4.0f, 0.0f, 36.0f, fh + 4.0f}, 18.0f);
    art::ShapeStyle s;
    s.fill = art::Paint::Pattern([](glm::vec2 p) {
      // Runs from -1 at the left edge to 1 at the right. The highlight is a bell curve that peaks
      // at -0.4, about 15 px from the picture's left side.
      const float t = (p.x - 22.0f) / 18.0f;  // across the stick
      const float hot = std::exp(-std::pow((t + 0.4f) * 4.0f, 2.0f));
      Color col = Color::LerpUnclamped(Color::FromRGB(0xFFFFFF), Color::FromRGB(0xC9D6E8), std::clamp(0.5f + 0.6f * t, 0.0f, 1.0f));
      return Color::LerpUnclamped(col, Color::White(), hot).WithAlpha(1.0f);
    });
    s.stroke = art::StrokeStyle{1.5f, art::LineJoin::Round, art::LineCap::Round};
    s.strokePaint = art::Paint(Color(0.2f, 0.3f, 0.45f, 0.5f));
    c.DrawShape(stick, s);
    // A red cap on the tip.
    art::Path tip;
    tip.AddCircle({22.0f, fh - 12.0f}, 17.0f);
    art::ShapeStyle ts;
    ts.fill = art::Paint::Radial(engine::Gradient({{0.0f, Color::FromRGB(0xFF8FA8)}, {1.0f, Color::FromRGB(0xE0245A)}}),
                                 {16.0f, fh - 6.0f}, 20.0f);
    ts.gloss = art::GlossStyle{0.6f, 0.45f, 0.15f, Color::White()};
    c.DrawShape(tip, ts);
  }, {0.5f, 0.0f});
}

engine::SpritePtr WaterRingArt::RingBack(int colour) {
  // Taken before the recipe is made and captured by value, so the recipe does not depend on this
  // object. The key wraps the number just as RingColour does, so 2 and 7 share one picture.
  const Color base = RingColour(colour);
  return Painted("waterring:ring:back:" + std::to_string(colour % kRingColours), kRingW, kRingH,
                 [base](art::Canvas& c) { PaintRingHalf(c, base, true); });
}

engine::SpritePtr WaterRingArt::RingFront(int colour) {
  // Same size and pivot as RingBack; draw this one above the peg and the other below it.
  const Color base = RingColour(colour);
  return Painted("waterring:ring:front:" + std::to_string(colour % kRingColours), kRingW, kRingH,
                 [base](art::Canvas& c) { PaintRingHalf(c, base, false); });
}

engine::SpritePtr WaterRingArt::ButtonBase() {
  return Painted("waterring:button:base", 220, 220, [](art::Canvas& c) {
    art::Path ring;
    // A radius of 100 px against the cap's 78 leaves a ring of housing visible around the cap.
    ring.AddCircle({110.0f, 110.0f}, 100.0f);
    art::ShapeStyle s;
    s.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0x1C5FB8)}, {1.0f, Color::FromRGB(0x3B86E6)}}),
                                {0.0f, 10.0f}, {0.0f, 210.0f});
    s.innerShadow = art::ShadowStyle{{0.0f, -6.0f}, 8.0f, 0.0f, Color(0.0f, 0.0f, 0.1f, 0.5f)};
    s.stroke = art::StrokeStyle{3.0f, art::LineJoin::Round, art::LineCap::Round};
    s.strokePaint = art::Paint(Color(1, 1, 1, 0.35f));
    c.DrawShape(ring, s);
  });
}

engine::SpritePtr WaterRingArt::ButtonCap(bool left) {
  return Painted(std::string("waterring:button:cap:") + (left ? "l" : "r"), 180, 180, [left](art::Canvas& c) {
    const Color a = left ? Color::FromRGB(0xFF7A9C) : Color::FromRGB(0xFFE066);
    const Color b = left ? Color::FromRGB(0xE0245A) : Color::FromRGB(0xF0A400);
    art::Path cap;
    cap.AddCircle({90.0f, 92.0f}, 78.0f);
    art::ShapeStyle s;
    // The bright centre of the gradient is up and to the left of the cap's own centre, which makes
    // the flat disc look domed.
    s.fill = art::Paint::Radial(engine::Gradient({{0.0f, a}, {1.0f, b}}), {70.0f, 116.0f}, 100.0f);
    s.dropShadow = art::ShadowStyle{{0.0f, -7.0f}, 5.0f, 0.0f, Color(0.05f, 0.0f, 0.1f, 0.45f)};
    s.bevel = art::BevelStyle{12.0f, 1.0f, 110.0f, 45.0f, Color(1, 1, 1, 0.6f), Color(0.3f, 0.0f, 0.1f, 0.4f)};
    s.gloss = art::GlossStyle{0.5f, 0.45f, 0.14f, Color::White()};
    c.DrawShape(cap, s);
    // Three little waves: the water it sends up.
    for (int i = 0; i < 3; ++i) {
      art::Path drop;
      // The dots stand at x = 62, 90 and 118, evenly about the cap's middle, with the centre one
      // 10 px higher to suggest a wave.
      drop.AddCircle({62.0f + 28.0f * static_cast<float>(i), 78.0f + (i == 1 ? 10.0f : 0.0f)}, 9.0f);
      c.Fill(drop, art::Paint(Color(1, 1, 1, 0.75f)));
    }
  });
}

engine::SpritePtr WaterRingArt::BubbleDot() {
  return Painted("waterring:bubble", 48, 48, [](art::Canvas& c) {
    art::Path b;
    b.AddCircle({24.0f, 24.0f}, 20.0f);
    // The body is almost clear and the rim strong, so the water shows through and the bubble still
    // reads at a small size.
    c.Fill(b, art::Paint(Color(1, 1, 1, 0.18f)));
    c.Stroke(b, art::StrokeStyle{3.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color(1, 1, 1, 0.85f)));
    art::Path glint;
    glint.AddEllipse({17.0f, 31.0f}, {6.0f, 4.0f});
    c.Fill(glint, art::Paint(Color::White()));
  });
}

const std::vector<WaterRingArt::Clip>& WaterRingArt::Whooshes() {
  // Made on the first call only; later calls return the same clips.
  if (whooshes_.empty()) {
    engine::Voices voices;
    const engine::Synth& synth = voices.synth();
    for (int i = 0; i < 4; ++i) {
      // A push of water through the nozzle: a low band of noise and a burble of bubbles after it.
      engine::Samples rush = synth.NoiseBurst(0.32f, engine::Filter{engine::Filter::Kind::BandPass, 420.0f + 70.0f * i, 0.9f},
                                              engine::Voice{engine::Waveform::Sine, {0.01f, 0.08f, 0.35f, 0.18f}, 0.7f,
                                                            static_cast<std::uint32_t>(31 + i)});
      for (int k = 0; k < 4; ++k) {
        // The pitch steps through a scrambled order, so the bubbles do not sound like a scale: for
        // i = 0 they are 520, 940, 660 and 1080 Hz. The last argument runs from 7 to 22 and
        // differs for all sixteen pops.
        engine::Samples pop = synth.Pop(520.0f + 140.0f * static_cast<float>((k * 3 + i) % 5), 0.07f, 0.45f,
                                        static_cast<std::uint32_t>(7 + k + i * 4));
        // The bubbles start 55 ms apart, and later clips begin slightly later. The latest start is
        // 0.08 + 0.165 + 0.03 = 0.275 s, still inside the 0.32 s rush.
        synth.MixInto(rush, pop, 0.08f + 0.055f * static_cast<float>(k) + 0.01f * static_cast<float>(i));
      }
      voices.Finish(rush, 0.75f);
      whooshes_.push_back(synth.ToClip("WaterRingWhoosh" + std::to_string(i + 1), std::move(rush)));
    }
  }
  return whooshes_;
}

const std::vector<WaterRingArt::Clip>& WaterRingArt::Chimes() {
  if (chimes_.empty()) {
    engine::Voices voices;
    const engine::Synth& synth = voices.synth();
    // A bright two-note bell, stepping up the scale a little each point.
    const float roots[] = {784.0f, 880.0f, 987.8f, 1046.5f};
    int n = 0;
    for (float hz : roots) {
      engine::Samples a = voices.Bell(hz, 0.5f, 2.0f, 1.6f);
      // One and a half times the root is a perfect fifth: 784 Hz is answered by 1176 Hz, 90 ms
      // later.
      engine::Samples b = voices.Bell(hz * 1.5f, 0.7f, 2.0f, 1.4f);
      synth.MixInto(a, b, 0.09f);
      // The reverb is applied once both notes are mixed, so they share one tail, and Finish then
      // works on the wet result.
      engine::Samples wet = voices.Reverb(a, 0.4f, 0.2f, 0.4f);
      voices.Finish(wet, 0.8f);
      chimes_.push_back(synth.ToClip("WaterRingChime" + std::to_string(++n), std::move(wet)));
    }
  }
  return chimes_;
}

}  // namespace Tranquo::MiniGame::Watering
