/*
 * Paints the gem toy's sprites and synthesizes its sounds in code, each on first request. Every
 * getter tests its cached member, fills it when empty and returns a reference to it, so later
 * calls share one object. Pictures are drawn by a lambda on a canvas whose y runs upwards, then
 * wrapped as a sprite; picture size and pixels per unit together give the world size, so changing
 * one alone rescales the object. Sounds are sample buffers that are mixed, brought to a level and
 * turned into clips.
 */
#include "minigames/fidget/spawngem/spawn_gem_art.h"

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

namespace Tranquo::MiniGame::SpawnGem {
namespace {

namespace art = engine::art;
using engine::Color;

engine::SpritePtr ToSprite(engine::TexturePtr t, const char* name, float ppu = 100.0f) {
  // The pivot is the middle of the picture, so a sprite sits centred on its object.
  auto s = engine::Sprite::Create(std::move(t), {0.5f, 0.5f}, ppu);
  s->name = name;
  return s;
}

// A cut gem seen from above: an octagonal girdle, a table in the middle and the facets between,
// each lit from the top left; a white glint on the table.
engine::SpritePtr CutGem(int variant, Color base) {
  constexpr int N = 150;  // 1.25 units across at 120 pixels a unit
  // The key has the variant but not the colour, so a variant must always come with the same
  // colour; two colours under one key would be taken for the same picture.
  const std::string key = "spawngem:gem:" + std::to_string(variant);
  engine::TexturePtr t = art::PaintedTexture(key, N, N, [base, variant](art::Canvas& c) {
    const glm::vec2 o{N * 0.5f, N * 0.5f};
    const int sides = variant % 2 == 0 ? 8 : 6;
    // The corner circles have radii of 63 and 33 pixels. The outer one leaves 12 of the 75 pixels
    // to the border free for the drop shadow.
    const float R = N * 0.42f, r = N * 0.22f;
    // Half a step of the octagon, which puts a flat side at the top. The hexagon has one there
    // without turning, its corners being at 60 and 120 degrees.
    const float turn = variant % 2 == 0 ? 22.5f : 0.0f;
    std::vector<glm::vec2> outer, inner;
    for (int i = 0; i < sides; ++i) {
      float a = glm::radians(turn + 360.0f * static_cast<float>(i) / static_cast<float>(sides));
      outer.push_back(o + R * glm::vec2(std::cos(a), std::sin(a)));
      inner.push_back(o + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    art::Path girdle;
    girdle.AddPolygon(outer);
    // Laid down first, so the facets cover all of the shadow but its offset rim.
    c.DropShadow(c.Coverage(girdle), art::ShadowStyle{{2.0f, -3.0f}, 2.5f, 0.0f, Color(0.1f, 0.05f, 0.2f, 0.35f)});
    const glm::vec2 light = glm::normalize(glm::vec2(-0.6f, 0.8f));
    for (int i = 0; i < sides; ++i) {
      // Wraps round, so the last facet joins the last corner to the first.
      int j = (i + 1) % sides;
      art::Path facet;
      facet.AddPolygon({outer[static_cast<std::size_t>(i)], outer[static_cast<std::size_t>(j)],
                        inner[static_cast<std::size_t>(j)], inner[static_cast<std::size_t>(i)]});
      // From the centre to the middle of the outer side: the direction this facet faces.
      glm::vec2 mid = (outer[static_cast<std::size_t>(i)] + outer[static_cast<std::size_t>(j)]) * 0.5f - o;
      // The cosine between facet and light: 1 facing it, 0 side-on, -1 turned away.
      float lit = glm::dot(glm::normalize(mid), light);
      // The octagon's facet between 112.5 and 157.5 degrees faces (-0.71, 0.71); with the light at
      // (-0.6, 0.8) lit is 0.99, a tint of about 0.45. The opposite facet gets the same amount of
      // shade, and the minus sign keeps that amount positive.
      Color col = lit > 0.0f ? art::Tint(base, 0.45f * lit) : art::Shade(base, -0.45f * lit);
      c.Fill(facet, art::Paint::Linear(engine::Gradient(art::Tint(col, 0.15f), col), o + mid, o));
    }
    art::Path table;
    table.AddPolygon(inner);
    // Runs from top left to bottom right, so the table agrees with the light on the facets.
    c.Fill(table, art::Paint::Linear(engine::Gradient(art::Tint(base, 0.55f), base), o + glm::vec2(-r, r), o + glm::vec2(r, -r)));
    // Facet edges and the glints.
    for (int i = 0; i < sides; ++i) {
      art::Path edge;
      edge.MoveTo(outer[static_cast<std::size_t>(i)]).LineTo(inner[static_cast<std::size_t>(i)]);
      c.Stroke(edge, art::StrokeStyle{1.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color(1, 1, 1, 0.35f)));
    }
    // Drawn after facets and edges, so the outline covers their outer ends.
    c.Stroke(girdle, art::StrokeStyle{1.6f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(art::Shade(base, 0.35f)));
    art::Path glint;
    // Moved up and to the left of the middle, towards the light.
    glint.AddStar(o + glm::vec2(-r * 0.35f, r * 0.4f), r * 0.7f, r * 0.12f, 4, 0.0f);
    c.FillMask(art::Blur(c.Coverage(glint), 0.8f), art::Paint(Color(1, 1, 1, 0.9f)));
  });
  return ToSprite(std::move(t), "Gem", 120.0f);
}

}  // namespace

// Fetched from the engine as a module, so the cached pictures and clips belong to the engine and
// are shared by all callers.
SpawnGemArt& SpawnGemArt::Get() { return engine::Engine::Get().GetModule<SpawnGemArt>(); }

const std::vector<engine::SpritePtr>& SpawnGemArt::Gems() {
  if (gems_.empty()) {
    const Color colours[] = {Color::FromRGB(0xE8386D), Color::FromRGB(0x3E8EF0), Color::FromRGB(0x2FBF71),
                             Color::FromRGB(0xF5B82E), Color::FromRGB(0x9B5DE5), Color::FromRGB(0x22C7D6)};
    int v = 0;
    // The position in the list is the variant, which picks both the cut and the cache key: the
    // first, third and fifth colours become octagons, the others hexagons. Reordering the colours
    // changes which cut each one gets.
    for (const Color& c : colours) gems_.push_back(CutGem(v++, c));
  }
  return gems_;
}

const engine::SpritePtr& SpawnGemArt::Dish() {
  if (!dish_) {
    // 10.4 x 3.4 units at 50 pixels a unit: a glass tray with a rounded bottom and a bright rim.
    constexpr int W = 520, H = 170;
    engine::TexturePtr t = art::PaintedTexture("spawngem:dish", W, H, [](art::Canvas& c) {
      art::Path tray;
      // Goes clockwise from the top left corner. The rim runs from x = 4 to 516 and the flat
      // bottom only from 60 to 460, so the sides lean inwards, and the two curves round the lower
      // corners.
      tray.MoveTo({4, H - 6.0f}).LineTo({W - 4.0f, H - 6.0f}).LineTo({W - 22.0f, 26}).QuadTo({W - 30.0f, 4}, {W - 60.0f, 4})
          .LineTo({60, 4}).QuadTo({30, 4}, {22, 26}).Close();
      art::ShapeStyle s;
      // Partly transparent, from 0.35 at the rim to 0.6 at the bottom, so things behind the glass
      // show through.
      s.fill = art::Paint::Linear(engine::Gradient(Color(0.75f, 0.88f, 1.0f, 0.35f), Color(0.55f, 0.7f, 0.95f, 0.6f)),
                                  {0, H}, {0, 0});
      s.dropShadow = art::ShadowStyle{{0, -5}, 6.0f, 0.0f, Color(0.2f, 0.1f, 0.35f, 0.3f)};
      s.innerShadow = art::ShadowStyle{{0, 0}, 8.0f, 2.0f, Color(1, 1, 1, 0.45f)};
      s.stroke = art::StrokeStyle{4.0f, art::LineJoin::Round, art::LineCap::Round};
      s.strokePaint = art::Paint(Color(1, 1, 1, 0.85f));
      c.DrawShape(tray, s);
      art::Path sheen;
      sheen.AddRoundedRect({40, 30, 140, 14}, 7);
      c.FillMask(art::Blur(c.Coverage(sheen), 3.0f), art::Paint(Color(1, 1, 1, 0.55f)));
    });
    dish_ = ToSprite(std::move(t), "GemDish", 50.0f);
  }
  return dish_;
}

const engine::SpritePtr& SpawnGemArt::Press() {
  if (!press_) {
    // 9.6 x 2.2 units at 50 pixels a unit: a brushed steel block with a red stripe and bolts.
    constexpr int W = 480, H = 110;
    engine::TexturePtr t = art::PaintedTexture("spawngem:press", W, H, [](art::Canvas& c) {
      art::Path block;
      // Leaves 6 pixels below the block and 4 on the other sides; the shadow falls downwards.
      block.AddRoundedRect({4, 6, W - 8.0f, H - 10.0f}, 14);
      art::ShapeStyle s;
      s.fill = art::Paint::Pattern([](glm::vec2 p) {
        float t = p.y / static_cast<float>(H);
        Color col = Color::LerpUnclamped(Color::FromRGB(0x8A93A6), Color::FromRGB(0xE3E8F0), t);
        // The noise is stretched 40 times further along x than along y (120 against 3), which
        // turns it into fine horizontal brush lines. The same amount goes to red, green and blue,
        // so only the brightness varies.
        float brush = art::Fbm({p.x / 120.0f, p.y / 3.0f}, 3) * 0.06f;
        return Color(col.r + brush, col.g + brush, col.b + brush, 1.0f);
      });
      s.dropShadow = art::ShadowStyle{{0, -6}, 6.0f, 0.0f, Color(0.1f, 0.05f, 0.2f, 0.4f)};
      s.bevel = art::BevelStyle{8.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.7f), Color(0.1f, 0.1f, 0.2f, 0.5f)};
      s.stroke = art::StrokeStyle{2.0f, art::LineJoin::Round, art::LineCap::Round};
      s.strokePaint = art::Paint(Color::FromRGB(0x5B6275));
      c.DrawShape(block, s);
      art::Path stripe;
      stripe.AddRect({4, 22, W - 8.0f, 16});
      // The stripe is a plain rectangle over the block's full width, and the clip holds it inside
      // the outline. PopClip has to follow before the bolts, or their drawing would be limited
      // too.
      c.PushClip(block);
      c.Fill(stripe, art::Paint::Linear(engine::Gradient(Color::FromRGB(0xFF6B6B), Color::FromRGB(0xC9303E)), {0, 38}, {0, 22}));
      c.PopClip();
      for (float x : {30.0f, W - 30.0f}) {
        art::Path bolt;
        bolt.AddCircle({x, H - 30.0f}, 9);
        art::ShapeStyle b;
        // The bright centre sits 3 pixels left of and 3 above the bolt's own centre, which makes
        // the flat circle look domed.
        b.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0xF4F6FA), Color::FromRGB(0x7D8699)), {x - 3, H - 27.0f}, 10);
        b.dropShadow = art::ShadowStyle{{1, -2}, 1.5f, 0.0f, Color(0, 0, 0, 0.35f)};
        c.DrawShape(bolt, b);
      }
    });
    press_ = ToSprite(std::move(t), "GemPress", 50.0f);
  }
  return press_;
}

const engine::SpritePtr& SpawnGemArt::Rod() {
  if (!rod_) {
    // 0.7 x 12 units at 20 pixels a unit: a chrome rod, lit from the left.
    engine::TexturePtr t = art::PaintedTexture("spawngem:rod", 14, 240, [](art::Canvas& c) {
      // The gradient runs across the 14-pixel width and is brightest at 0.3, about 4 pixels from
      // the left edge; along the rod nothing changes.
      c.Fill(art::Path().AddRect(c.bounds()),
             art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0x7D8699)}, {0.3f, Color::FromRGB(0xF4F6FA)},
                                                  {1.0f, Color::FromRGB(0x5B6275)}}),
                                {0, 0}, {14, 0}));
    });
    rod_ = ToSprite(std::move(t), "GemRod", 20.0f);
  }
  return rod_;
}

const engine::SpritePtr& SpawnGemArt::Backdrop() {
  if (!backdrop_) {
    constexpr int W = 216, H = 384;  // drawn at 20 pixels a unit: the whole screen
    engine::TexturePtr t = art::PaintedTexture("spawngem:backdrop", W, H, [](art::Canvas& c) {
      c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Pattern([](glm::vec2 p) {
        float t = p.y / static_cast<float>(H);
        Color col = Color::LerpUnclamped(Color::FromRGB(0xCBB1F5), Color::FromRGB(0xF6EEFF), t);
        // The glow is 1 at its centre, about a third of the way up, and falls to 1/e at some 95
        // pixels, the root of 9000. The mix below turns at most 35 per cent of the colour to
        // white.
        float glow = std::exp(-((p.x - W * 0.5f) * (p.x - W * 0.5f) + (p.y - H * 0.32f) * (p.y - H * 0.32f)) / 9000.0f);
        return Color::LerpUnclamped(col, Color::White(), 0.35f * glow);
      }));
      // A great faceted jewel of light in the middle, where the heap rises to meet it.
      {
        const glm::vec2 o{W * 0.5f, H * 0.56f};
        std::vector<glm::vec2> rim;
        for (int k = 0; k < 8; ++k) {
          const float a = glm::radians(22.5f + 45.0f * static_cast<float>(k));
          rim.push_back(o + 74.0f * glm::vec2(std::cos(a), std::sin(a)));
        }
        // The blurred halo goes under the jewel and, with a radius of 80 against 74, shows as a
        // soft light round its rim.
        c.FillMask(art::Blur(c.Coverage(art::Path().AddCircle(o, 80.0f)), 18.0f), art::Paint(Color(1, 1, 1, 0.35f)));
        c.Fill(art::Path().AddPolygon(rim), art::Paint::Radial(engine::Gradient(Color(1, 1, 1, 0.4f), Color(0.85f, 0.75f, 1.0f, 0.12f)), o, 74.0f));
        for (int k = 0; k < 8; ++k) {
          const glm::vec2 a = rim[static_cast<std::size_t>(k)];
          const glm::vec2 b = rim[static_cast<std::size_t>((k + 1) % 8)];
          art::Path facet;
          facet.AddPolygon({o, a, b});
          // White and violet take turns. With eight facets the pattern closes without two alike
          // meeting at the seam.
          c.Fill(facet, art::Paint(k % 2 == 0 ? Color(1, 1, 1, 0.16f) : Color(0.6f, 0.45f, 0.9f, 0.08f)));
          art::Path edge;
          edge.MoveTo(o).LineTo(a);
          c.Stroke(edge, art::StrokeStyle{1.2f}, art::Paint(Color(1, 1, 1, 0.35f)));
        }
        art::Path outline;
        outline.AddPolygon(rim);
        c.Stroke(outline, art::StrokeStyle{2.0f}, art::Paint(Color(1, 1, 1, 0.5f)));
      }
      // Soft dots of light.
      for (int i = 0; i < 14; ++i) {
        // Fixed strides wrapped at the borders look scattered but give the same dots on every
        // painting. Dot 6 has x = 233 - 216 = 17 and y = 455 - 384 = 71.
        float x = std::fmod(37.0f * static_cast<float>(i) + 11.0f, static_cast<float>(W));
        float y = std::fmod(71.0f * static_cast<float>(i) + 29.0f, static_cast<float>(H));
        art::Path dot;
        dot.AddCircle({x, y}, 2.0f + static_cast<float>(i % 3));
        c.FillMask(art::Blur(c.Coverage(dot), 2.0f), art::Paint(Color(1, 1, 1, 0.45f)));
      }
    });
    backdrop_ = ToSprite(std::move(t), "GemBackdrop", 20.0f);
  }
  return backdrop_;
}

const engine::SpritePtr& SpawnGemArt::Sparkle() {
  if (!sparkle_) {
    engine::TexturePtr t = art::PaintedTexture("spawngem:sparkle", 48, 48, [](art::Canvas& c) {
      art::Path star;
      // The arms reach 22 of the 24 pixels to the border, which leaves room for the blur.
      star.AddStar({24, 24}, 22, 4, 4, 0.0f);
      c.FillMask(art::Blur(c.Coverage(star), 1.0f), art::Paint(Color::White()));
      art::Path core;
      core.AddCircle({24, 24}, 6);
      c.FillMask(art::Blur(c.Coverage(core), 3.0f), art::Paint(Color::White()));
    });
    sparkle_ = ToSprite(std::move(t), "GemSparkle");
  }
  return sparkle_;
}

const engine::SpritePtr& SpawnGemArt::Hand() {
  if (!hand_) {
    constexpr int N = 160;
    engine::TexturePtr t = art::PaintedTexture("spawngem:hand", N, N, [](art::Canvas& c) {
      // A pointing hand: the index finger up, the fist below it.
      art::Path hand;
      // The finger ends at y = 154 of 160, close to the top border, which matters for the pivot
      // set below.
      hand.AddRoundedRect({62, 70, 30, 84}, 15);
      hand.AddRoundedRect({40, 14, 86, 78}, 28);
      hand.AddRoundedRect({90, 40, 26, 40}, 13);
      art::ShapeStyle s;
      s.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0xFFFFFF), Color::FromRGB(0xFFE1CC)), {0, N}, {0, 0});
      s.dropShadow = art::ShadowStyle{{3, -5}, 4.0f, 0.0f, Color(0.2f, 0.1f, 0.3f, 0.35f)};
      s.stroke = art::StrokeStyle{4.0f, art::LineJoin::Round, art::LineCap::Round};
      s.strokePaint = art::Paint(Color::FromRGB(0x5A4A6E));
      c.DrawShape(hand, s);
      for (float y : {38.0f, 56.0f}) {
        art::Path crease;
        crease.MoveTo({48, y}).LineTo({84, y});
        c.Stroke(crease, art::StrokeStyle{3.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color::FromRGB(0xC9A48E)));
      }
    });
    // Not made with ToSprite, because the pivot is the top middle instead of the centre: placing
    // the hand puts its fingertip near the given point.
    hand_ = engine::Sprite::Create(t, {0.5f, 1.0f}, 100.0f);
    hand_->name = "GemHand";
  }
  return hand_;
}

const engine::SpritePtr& SpawnGemArt::PressButton() {
  if (!button_) {
    constexpr int N = 256;
    engine::TexturePtr t = art::PaintedTexture("spawngem:button", N, N, [](art::Canvas& c) {
      art::Path ring;
      ring.AddCircle({128, 128}, 118);
      art::ShapeStyle base;
      base.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0xF2F4F8), Color::FromRGB(0x9AA3B5)), {0, 250}, {0, 6});
      base.dropShadow = art::ShadowStyle{{0, -8}, 7.0f, 0.0f, Color(0.15f, 0.05f, 0.3f, 0.4f)};
      c.DrawShape(ring, base);
      art::Path cap;
      // The cap's centre is 6 pixels above the ring's, so 30 pixels of ring show below it and 18
      // above, and the cap looks raised.
      cap.AddCircle({128, 134}, 94);
      art::ShapeStyle s;
      // The light spot lies up and to the left of the cap's centre, on the same side as the light
      // on the gems.
      s.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0xFF8A8A), Color::FromRGB(0xD11F3A)), {104, 170}, 120);
      s.bevel = art::BevelStyle{14.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.6f), Color(0.3f, 0, 0.1f, 0.5f)};
      s.gloss = art::GlossStyle{0.45f, 0.45f, 0.12f, Color::White()};
      c.DrawShape(cap, s);
      // A downward arrow: press.
      art::Path arrow;
      // A shaft 48 pixels wide runs down from y = 176 to 136, where the head widens to 96 and
      // narrows to its tip at y = 86.
      arrow.AddPolygon({{104, 176}, {152, 176}, {152, 136}, {176, 136}, {128, 86}, {80, 136}, {104, 136}});
      art::ShapeStyle a;
      a.fill = art::Paint(Color::White());
      a.dropShadow = art::ShadowStyle{{0, -3}, 2.0f, 0.0f, Color(0.4f, 0, 0.1f, 0.5f)};
      c.DrawShape(arrow, a);
    });
    button_ = ToSprite(std::move(t), "GemPressButton");
  }
  return button_;
}

const SpawnGemArt::ClipPtr& SpawnGemArt::PourLoop() {
  if (!pour_) {
    engine::Voices voices;
    const engine::Synth& synth = voices.synth();
    // A trickle of little glassy chimes over soft sand, two seconds that loop without a seam.
    const float seconds = 2.0f;
    engine::Samples bed = voices.Noise(engine::NoiseKind::Spray, seconds, 30.0f, 0.25f, 21);
    synth.ApplyFilter(bed, engine::Filter{engine::Filter::Kind::BandPass, 5200.0f, 0.8f});
    const float notes[] = {2093.0f, 2637.0f, 3136.0f, 2349.0f, 3520.0f, 2794.0f, 4186.0f, 2637.0f};
    for (int i = 0; i < 16; ++i) {
      engine::Samples chime = voices.Bell(notes[i % 8], 0.25f, 3.5f, 1.2f, 0.3f + 0.1f * static_cast<float>(i % 3));
      // The chimes are 0.125 s apart, which fills the two seconds with 16, and every second and
      // third of a group comes 0.02 or 0.04 s late so the trickle does not tick evenly. Loudness
      // and delay repeat after three, the notes after eight, so the second pass over the notes
      // differs from the first. The last chime starts at 1.875 s and rings on past the end.
      synth.MixInto(bed, chime, 0.125f * static_cast<float>(i) + 0.02f * static_cast<float>(i % 3), 0.6f);
    }
    // Fold the tail past the end back to the start, so the loop has no seam.
    const std::size_t frames = synth.FramesFor(seconds);
    // A sample that lies some way past the end is added the same way after the start, where it
    // would be heard when the loop comes round. The fold must come before the resize, which cuts
    // the tail off.
    for (std::size_t k = frames; k < bed.size(); ++k) bed[k - frames] += bed[k];
    bed.resize(frames);
    // Done after the fold, since the added tail can raise the peak.
    engine::Synth::Normalize(bed, 0.55f);
    pour_ = synth.ToClip("GemPour", std::move(bed));
  }
  return pour_;
}

const SpawnGemArt::ClipPtr& SpawnGemArt::PressThud() {
  if (!thud_) {
    engine::Voices voices;
    engine::Samples kick = voices.DrumHit(engine::Drum::Kick, 0.9f, 60.0f, 4);
    engine::Samples clank = voices.Bell(180.0f, 0.5f, 2.76f, 4.0f, 0.3f);
    // Both start at the same moment, the clank at half strength, so they are heard as one blow.
    voices.synth().MixInto(kick, clank, 0.0f, 0.5f);
    voices.Finish(kick, 0.85f);
    thud_ = voices.synth().ToClip("GemPressThud", std::move(kick));
  }
  return thud_;
}

const SpawnGemArt::ClipPtr& SpawnGemArt::Crunch(int weight) {
  // Brings the weight into 0 to 2 before it is used as an index: -1 becomes 0 and 5 becomes 2.
  weight = weight < 0 ? 0 : (weight > 2 ? 2 : weight);
  // A reference, so the assignment at the end fills the cache itself. Each weight is made only
  // when it is first asked for.
  ClipPtr& slot = crunch_[weight];
  if (!slot) {
    engine::Voices voices;
    const engine::Synth& synth = voices.synth();
    // Many tiny glassy cracks; a heavier heap gives more, lower and longer.
    const int cracks = 6 + 10 * weight;
    // Weights 0, 1 and 2 give 6, 16 and 26 cracks within 0.25, 0.45 and 0.65 s.
    const float seconds = 0.25f + 0.2f * static_cast<float>(weight);
    // The extra 0.3 s holds the ringing of cracks that begin close to the end.
    engine::Samples out = synth.Silence(seconds + 0.3f);
    for (int i = 0; i < cracks; ++i) {
      // 37 shares no factor with 6, 16 or 26, so each crack gets a moment of its own, evenly
      // spaced. With 16 cracks the order is 0, 5, 10, 15, 4 and so on, which keeps the pitch
      // pattern below from following the time. A different number of cracks must keep this
      // property, or some would fall together and leave gaps.
      float at = seconds * static_cast<float>((i * 37) % cracks) / static_cast<float>(cracks);
      // Seven pitches, 300 Hz apart: 1800 to 3600 Hz for the lightest heap and 1100 to 2900 Hz for
      // the heaviest.
      float hz = 1800.0f + 300.0f * static_cast<float>((i * 13) % 7) - 350.0f * static_cast<float>(weight);
      synth.MixInto(out, synth.Click(hz, 0.02f, 0.5f), at);
      synth.MixInto(out, voices.Bell(hz * 1.6f, 0.18f, 3.1f, 2.0f, 0.25f), at, 0.5f);
    }
    // A layer of noise under the cracks, as long as they last; its band drops from 2600 to 2100
    // and 1600 Hz as the weight grows.
    engine::Samples grit = synth.NoiseBurst(seconds, engine::Filter{engine::Filter::Kind::BandPass, 2600.0f - 500.0f * static_cast<float>(weight), 1.0f},
                                            engine::Voice{engine::Waveform::WhiteNoise, {0.002f, 0.1f, 0.4f, 0.15f}, 0.35f, 7});
    synth.MixInto(out, grit, 0.0f);
    // The lightest heap gets no drum and stays a plain crackle.
    if (weight > 0) synth.MixInto(out, voices.DrumHit(engine::Drum::Kick, 0.5f + 0.2f * static_cast<float>(weight), 70.0f, 9), 0.0f);
    // Applied to the finished mix, so cracks, grit and drum share one echo; the level is set
    // afterwards because the echo changes it.
    engine::Samples wet = voices.Reverb(out, 0.4f, 0.2f, 0.3f);
    voices.Finish(wet, 0.8f);
    slot = synth.ToClip("GemCrunch" + std::to_string(weight), std::move(wet));
  }
  return slot;
}

}  // namespace Tranquo::MiniGame::SpawnGem
