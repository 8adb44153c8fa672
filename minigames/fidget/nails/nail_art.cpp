/*
 * Paints the hand, brushes, icons and nail gloss, makes the bare nail textures and synthesises two
 * sounds. The finger table is the root of the geometry: NailPixels derives each nail from it, and
 * Hand, NailRects, Shine and BareNail build on that, so a nail's window, position, gloss and
 * texture stay in step. Sprites and sounds are stored on first use and returned by reference,
 * while BareNail makes a new texture per call. BrushBody fills the three brush vectors together,
 * so Bristles and BrushIcon call it first.
 */
#include "minigames/fidget/nails/nail_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/noise.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"

namespace Tranquo::MiniGame::NailPaint {
namespace {

namespace art = engine::art;
using engine::Color;
using QuorTools::BrushID;

// Centre x, tip y, width and base y of one finger. The nail is sized from w and hung from top, so
// moving or widening a finger takes its nail along. The order of the table is the nail index used
// by the other methods.
struct Finger {
  float cx, top, w, bottom;
};
// Thumb, index, middle, ring, little finger (painting pixels, y up).
constexpr Finger kFingers[] = {{54, 330, 74, 70}, {130, 494, 68, 262}, {202, 532, 72, 262}, {274, 502, 68, 262}, {342, 432, 60, 262}};
constexpr float kHalfW = NailArt::kHandWidth * 0.5f;
constexpr float kHalfH = NailArt::kHandHeight * 0.5f;

// Scales the nail with the finger's width and sets its upper edge 0.18 widths below the tip. For
// the index finger, w = 68 gives a nail 43.5 x 58.5 whose top is at 494 - 12.2 = 481.8 and whose
// lower edge is at 423.3.
engine::Rect NailPixels(const Finger& f) {
  const float nw = 0.64f * f.w, nh = 0.86f * f.w;
  const float top = f.top - 0.18f * f.w;
  return {f.cx - nw * 0.5f, top - nh, nw, nh};
}

// A radius of 0.42 widths is just short of a half circle, which leaves a short flat stretch at
// each end.
art::Path NailShape(const engine::Rect& r) {
  art::Path p;
  p.AddRoundedRect(r, r.width * 0.42f);
  return p;
}

art::Path Capsule(const Finger& f) {
  art::Path p;
  p.AddRoundedRect({f.cx - f.w * 0.5f, f.bottom, f.w, f.top - f.bottom}, f.w * 0.5f);
  return p;
}

const Color kSkin = Color::FromRGB(0xF6C7A8);
const Color kSkinDeep = Color::FromRGB(0xE0A07E);

// Writes the name into the sprite itself, so s must not be null, and any other holder of the same
// sprite sees the new name.
engine::SpritePtr Named(engine::SpritePtr s, const std::string& name) {
  s->name = name;
  return s;
}

// Ids outside 0 to 2 go to the nearest end, so the result can index the three-element brush
// vectors directly.
int BrushIndex(BrushID id) { return std::clamp(static_cast<int>(id), 0, 2); }

}  // namespace

NailArt& NailArt::Get() { return engine::Engine::Get().GetModule<NailArt>(); }

// Nail rectangles in world units, measured from the middle of the hand. They fit the Hand sprite
// because it has its pivot at the centre and the same pixels per unit. Built once, on the first
// call.
const std::vector<engine::Rect>& NailArt::NailRects() {
  static const std::vector<engine::Rect> rects = [] {
    std::vector<engine::Rect> out;
    for (const Finger& f : kFingers) {
      const engine::Rect px = NailPixels(f);
      // Positions are moved to the centre before scaling; sizes are only scaled.
      out.push_back({(px.x - kHalfW) / kHandPixelsPerUnit, (px.y - kHalfH) / kHandPixelsPerUnit, px.width / kHandPixelsPerUnit,
                     px.height / kHandPixelsPerUnit});
    }
    return out;
  }();
  return rects;
}

const std::vector<Color>& NailArt::Colors() {
  static const std::vector<Color> colors = {
      Color::FromRGB(0xE53946), Color::FromRGB(0xFF8C2B), Color::FromRGB(0xFFD23F), Color::FromRGB(0x9BE15D),
      Color::FromRGB(0x3DBE6E), Color::FromRGB(0x1F7A4D), Color::FromRGB(0x2EC4D6), Color::FromRGB(0x8EC5FC),
      Color::FromRGB(0x3B82F6), Color::FromRGB(0x1E3A8A), Color::FromRGB(0x8B5CF6), Color::FromRGB(0xFF7EB6),
      Color::FromRGB(0xFFC2DA), Color::FromRGB(0xD63AAF), Color::FromRGB(0x26222E),
  };
  return colors;
}

const engine::SpritePtr& NailArt::Hand() {
  if (!hand_) {
    hand_ = Named(art::PaintedSprite("nails:hand", kHandWidth, kHandHeight, [](art::Canvas& c) {
      art::Path hand;
      // Starts 60 pixels below the canvas, so the palm runs off the lower edge and its rounded
      // bottom corners stay mostly out of sight.
      hand.AddRoundedRect({66, -60, 312, 360}, 90.0f);
      for (const Finger& f : kFingers) hand.Append(Capsule(f));
      art::Path nails;
      for (const Finger& f : kFingers) nails.Append(NailShape(NailPixels(f)));
      // The hand with the nails cut out. Skin and highlights are painted through this mask, which
      // keeps both off the nail windows.
      const art::Mask skin = art::Multiplied(c.Coverage(hand), art::Inverted(c.Coverage(nails)));
      // Painted before the skin, so the shadow shows just where the skin does not cover it.
      c.FillMask(art::Blur(art::Shifted(c.Coverage(hand), {6, -10}), 8.0f), art::Paint(Color(0.45f, 0.2f, 0.3f, 0.25f)));
      c.FillMask(skin, art::Paint::Pattern([](glm::vec2 p) {
        const float t = std::clamp(p.y / static_cast<float>(kHandHeight), 0.0f, 1.0f);
        const float grain = art::Fbm({p.x / 30.0f, p.y / 30.0f}, 3) * 0.03f;
        // The grain can carry the factor slightly over 1, which the unclamped lerp extrapolates.
        // WithAlpha keeps the skin opaque regardless.
        return Color::LerpUnclamped(kSkinDeep, kSkin, 0.45f + 0.55f * t + grain).WithAlpha(1.0f);
      }));
      // Each finger rounded by the light: a soft highlight down its left side.
      for (const Finger& f : kFingers) {
        art::Path lit;
        lit.AddRoundedRect({f.cx - f.w * 0.34f, f.bottom + 10, f.w * 0.22f, f.top - f.bottom - 24}, f.w * 0.11f);
        // Blurring spreads the streak, so it is multiplied by the skin mask afterwards; the other
        // way round it would bleed onto the nail.
        c.FillMask(art::Multiplied(art::Blur(c.Coverage(lit), 5.0f), skin), art::Paint(Color(1, 1, 1, 0.28f)));
        // The cleft to the next finger, from the palm up.
        if (&f != &kFingers[0] && &f != &kFingers[4]) {
          // Drawn at the right side of the index, middle and ring fingers. The test above compares
          // addresses, so the loop has to bind f by reference: a copy would never match a table
          // entry.
          art::Path cleft;
          cleft.MoveTo({f.cx + f.w * 0.5f, 272}).LineTo({f.cx + f.w * 0.5f, 300});
          c.Stroke(cleft, art::StrokeStyle{3.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color(0.6f, 0.3f, 0.25f, 0.35f)));
        }
        // Knuckle creases.
        for (int k = 0; k < 2; ++k) {
          const float y = f.bottom + (f.top - f.bottom) * (0.3f + 0.22f * static_cast<float>(k));
          // Drops a crease that would come within 10 pixels of the nail. The little finger is the
          // tightest: its upper crease is at 262 + 170 * 0.52 = 350.4 and its limit at 359.6, so a
          // shorter finger could lose it.
          if (y > NailPixels(f).y - 10) continue;
          art::Path crease;
          crease.MoveTo({f.cx - f.w * 0.22f, y}).QuadTo({f.cx, y - 5}, {f.cx + f.w * 0.22f, y});
          c.Stroke(crease, art::StrokeStyle{2.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color(0.6f, 0.3f, 0.25f, 0.3f)));
        }
        // The cuticle round the nail window.
        c.Stroke(NailShape(NailPixels(f).Inflate(2.0f)), art::StrokeStyle{4.0f, art::LineJoin::Round, art::LineCap::Round},
                 art::Paint(Color::FromRGB(0xE89C86).WithAlpha(0.8f)));
      }
      // One outline round the whole hand, outside the skin.
      const art::Mask whole = c.Coverage(hand);
      // The widened hand minus the hand itself leaves a rim 2.5 pixels wide. As the mask covers
      // palm and fingers together, no line appears where they overlap.
      c.FillMask(art::Multiplied(art::Dilated(whole, 2.5f), art::Inverted(whole)), art::Paint(Color(0.55f, 0.28f, 0.22f, 0.6f)));
    }, {0.5f, 0.5f}, kHandPixelsPerUnit), "NailHand");
  }
  return hand_;
}

// The first call paints all five, whichever nail is asked for. An index outside 0 to 4 gives the
// nearest end's sprite.
const engine::SpritePtr& NailArt::Shine(int nail) {
  if (shines_.empty()) {
    for (int i = 0; i < 5; ++i) {
      const engine::Rect px = NailPixels(kFingers[i]);
      // Rounded up so the canvas is never smaller than the nail: 43.5 x 58.5 becomes 44 x 59. The
      // lambda captures both sizes by value.
      const int w = static_cast<int>(std::ceil(px.width)), h = static_cast<int>(std::ceil(px.height));
      shines_.push_back(Named(art::PaintedSprite("nails:shine:" + std::to_string(i), w, h, [w, h](art::Canvas& c) {
        art::Path streak;
        streak.AddRoundedRect({static_cast<float>(w) * 0.16f, static_cast<float>(h) * 0.2f, static_cast<float>(w) * 0.2f,
                               static_cast<float>(h) * 0.62f},
                              static_cast<float>(w) * 0.1f);
        c.FillMask(art::Blur(c.Coverage(streak), 1.5f), art::Paint(Color(1, 1, 1, 0.55f)));
        art::Path dot;
        dot.AddCircle({static_cast<float>(w) * 0.7f, static_cast<float>(h) * 0.78f}, static_cast<float>(w) * 0.07f);
        c.FillMask(art::Blur(c.Coverage(dot), 1.0f), art::Paint(Color(1, 1, 1, 0.6f)));
      }, {0.5f, 0.5f}, kHandPixelsPerUnit), "NailShine"));
    }
  }
  return shines_[static_cast<std::size_t>(std::clamp(nail, 0, 4))];
}

// Returns a fresh texture each time, so painting on one nail leaves the others and later calls
// unaffected.
engine::TexturePtr NailArt::BareNail(int nail) const {
  const engine::Rect r = NailRects()[static_cast<std::size_t>(std::clamp(nail, 0, 4))];
  // The floor of 8 texels also protects the division by h - 1 below, which would be by zero for a
  // height of 1.
  const int w = std::max(8, static_cast<int>(std::lround(r.width * kNailTexelsPerUnit)));
  const int h = std::max(8, static_cast<int>(std::lround(r.height * kNailTexelsPerUnit)));
  auto tex = engine::Texture::Create(w, h, Color::FromRGB(0xF9D3CC));
  // A paler free edge at the top and a pink bed below it.
  for (int y = 0; y < h; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(h - 1);
    // Above 0.8 the colour switches at once to the pale edge. Below it, dividing by 0.8 stretches
    // t over the whole pink blend, so t = 0.4 is halfway.
    const Color c = t > 0.8f ? Color::FromRGB(0xFFF1EC) : Color::LerpUnclamped(Color::FromRGB(0xF4B9B0), Color::FromRGB(0xFAD6CF), t / 0.8f);
    for (int x = 0; x < w; ++x) tex->SetPixel(x, y, c);
  }
  tex->Apply();
  return tex;
}

const engine::SpritePtr& NailArt::BrushBody(BrushID id) {
  // Only bodies_ is tested, so each pass of the loop has to add to all three vectors, in the same
  // index order.
  if (bodies_.empty()) {
    for (int i = 0; i < 3; ++i) {
      bodies_.push_back(Named(art::PaintedSprite("nails:brush:" + std::to_string(i), 80, 300, [i](art::Canvas& c) {
        // The cap the fingers hold: long, glossy, dark (gold for the glitter brush).
        const Color cap = i == 2 ? Color::FromRGB(0xE8B64A) : i == 1 ? Color::FromRGB(0x8E6FD8) : Color::FromRGB(0x2E2A3A);
        art::Path handle;
        handle.AddRoundedRect({18, 96, 44, 200}, 20.0f);
        art::ShapeStyle s;
        s.fill = art::Paint::Linear(engine::Gradient({{0.0f, art::Shade(cap, 0.2f)}, {0.4f, art::Tint(cap, 0.35f)}, {1.0f, art::Shade(cap, 0.35f)}}),
                                    {18, 0}, {62, 0});
        s.dropShadow = art::ShadowStyle{{3, -4}, 4.0f, 0.0f, Color(0, 0, 0, 0.3f)};
        c.DrawShape(handle, s);
        // The metal collar.
        art::Path collar;
        collar.AddRoundedRect({24, 70, 32, 30}, 6.0f);
        c.Fill(collar, art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0x9AA3B5)}, {0.5f, Color::FromRGB(0xF2F4F8)}, {1.0f, Color::FromRGB(0x8A93A5)}}), {24, 0}, {56, 0}));
        if (i == 2) {
          for (int k = 0; k < 14; ++k) {
            art::Path star;
            // Since 17 * 2 is 34, x alternates between 24 and 41 while y climbs by 13 from 110 to
            // 279, a zigzag up the handle.
            star.AddStar({24.0f + static_cast<float>((k * 17) % 34), 110.0f + static_cast<float>(k * 13)}, 4.0f, 1.5f, 4);
            c.Fill(star, art::Paint(Color(1, 1, 1, 0.85f)));
          }
        }
      }, {0.5f, 0.0f}, 100.0f), "NailBrush"));
      bristles_.push_back(Named(art::PaintedSprite("nails:bristles:" + std::to_string(i), 80, 80, [i](art::Canvas& c) {
        // Brush 1 is the thin one: its tuft is 16 pixels wide against 32 for the others.
        const float half = i == 1 ? 8.0f : 16.0f;
        art::Path tuft;
        // The tip lies at (40, 2), next to the pivot at the bottom middle. Body and tuft share
        // canvas width, pivot and scale, so at the same position the tuft's top at 72 tucks under
        // the collar, which starts at 70.
        tuft.MoveTo({40 - half, 72}).LineTo({40 + half, 72}).QuadTo({40 + half * 0.9f, 20}, {40, 2}).QuadTo({40 - half * 0.9f, 20}, {40 - half, 72}).Close();
        art::ShapeStyle s;
        s.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color(0.75f, 0.75f, 0.75f)}, {0.45f, Color::White()}, {1.0f, Color(0.7f, 0.7f, 0.7f)}}),
                                    {40 - half, 0}, {40 + half, 0});
        c.DrawShape(tuft, s);
        art::Path wet;
        wet.AddEllipse({40 - half * 0.35f, 40}, {half * 0.18f, 18});
        c.Fill(wet, art::Paint(Color(1, 1, 1, 0.7f)));
      }, {0.5f, 0.0f}, 100.0f), "NailBristles"));
      icons_.push_back(Named(art::PaintedSprite("nails:brushicon:" + std::to_string(i), 128, 128, [i](art::Canvas& c) {
        // A bottle of polish with its brush cap, and a dab of paint.
        const Color glass = i == 2 ? Color::FromRGB(0xFFB8D9) : i == 1 ? Color::FromRGB(0xC9B6FF) : Color::FromRGB(0xFF8FA8);
        art::Path bottle;
        bottle.AddRoundedRect({30, 10, 68, 66}, 18.0f);
        art::ShapeStyle s;
        s.fill = art::Paint::Radial(engine::Gradient({{0.0f, art::Tint(glass, 0.5f)}, {1.0f, art::Shade(glass, 0.1f)}}), {48, 58}, 70.0f);
        s.gloss = art::GlossStyle{};
        s.stroke = art::StrokeStyle{2.5f, art::LineJoin::Round, art::LineCap::Round};
        s.strokePaint = art::Paint(art::Shade(glass, 0.4f));
        c.DrawShape(bottle, s);
        // The same three colours as the handle's cap, held in a separate list, so change both
        // together or the icon no longer matches its brush.
        const Color cap = i == 2 ? Color::FromRGB(0xE8B64A) : i == 1 ? Color::FromRGB(0x8E6FD8) : Color::FromRGB(0x2E2A3A);
        art::Path top;
        const float w = i == 1 ? 22.0f : 34.0f;
        top.AddRoundedRect({64 - w * 0.5f, 76, w, 46}, 8.0f);
        c.Fill(top, art::Paint(cap));
        if (i == 2) {
          for (int k = 0; k < 9; ++k) {
            art::Path star;
            // The remainders scatter the stars identically on each paint, inside the bottle: k = 2
            // gives 46 and 14, hence (86, 34).
            star.AddStar({40.0f + static_cast<float>((k * 23) % 48), 20.0f + static_cast<float>((k * 31) % 48)}, 5.0f, 2.0f, 4);
            c.Fill(star, art::Paint(Color(1, 1, 1, 0.9f)));
          }
        }
      }), "NailBrushIcon"));
    }
  }
  return bodies_[static_cast<std::size_t>(BrushIndex(id))];
}

const engine::SpritePtr& NailArt::Bristles(BrushID id) {
  // Called to fill the vectors; the result is dropped. Without it bristles_ could still be empty
  // when indexed.
  BrushBody(id);
  return bristles_[static_cast<std::size_t>(BrushIndex(id))];
}

const engine::SpritePtr& NailArt::BrushIcon(BrushID id) {
  // Fills icons_ as well, so the icon can be asked for before any brush has been.
  BrushBody(id);
  return icons_[static_cast<std::size_t>(BrushIndex(id))];
}

const engine::SpritePtr& NailArt::Swatch() {
  if (!swatch_) {
    swatch_ = Named(art::PaintedSprite("nails:swatch", 96, 96, [](art::Canvas& c) {
      art::Path drop;
      drop.AddCircle({48, 48}, 40);
      art::ShapeStyle s;
      // White and greys alone, so a tint gives the drop its hue while the shading remains.
      s.fill = art::Paint::Radial(engine::Gradient({{0.0f, Color(1, 1, 1)}, {1.0f, Color(0.72f, 0.72f, 0.72f)}}), {36, 60}, 60.0f);
      s.dropShadow = art::ShadowStyle{{2, -3}, 3.0f, 0.0f, Color(0, 0, 0, 0.3f)};
      c.DrawShape(drop, s);
      art::Path glint;
      glint.AddEllipse({34, 64}, {12, 7});
      c.FillMask(art::Blur(c.Coverage(glint), 1.5f), art::Paint(Color(1, 1, 1, 0.8f)));
    }), "NailSwatch");
  }
  return swatch_;
}

const engine::SpritePtr& NailArt::Tick() {
  if (!tick_) {
    tick_ = Named(art::PaintedSprite("nails:tick", 64, 64, [](art::Canvas& c) {
      art::Path disc;
      disc.AddCircle({32, 32}, 28);
      c.Fill(disc, art::Paint(Color::FromRGB(0x34C38F)));
      art::Path mark;
      mark.MoveTo({18, 33}).LineTo({28, 22}).LineTo({46, 42});
      c.Stroke(mark, art::StrokeStyle{7.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color::White()));
    }), "NailTick");
  }
  return tick_;
}

const engine::SpritePtr& NailArt::ResetIcon() {
  if (!reset_) {
    reset_ = Named(art::PaintedSprite("nails:reset", 96, 96, [](art::Canvas& c) {
      art::Path arc;
      arc.Arc({48, 48}, 28, 40.0f, 320.0f);
      c.Stroke(arc, art::StrokeStyle{10.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color::White()));
      // Has to match the arc's starting angle, as the arrowhead is placed there: 48 + 28 * cos 40°
      // is about 69.4, and with the sine 66.
      const float a = 40.0f * 3.14159265f / 180.0f;
      const glm::vec2 end{48 + 28 * std::cos(a), 48 + 28 * std::sin(a)};
      c.Fill(art::Path().AddPolygon({end + glm::vec2(-14, 4), end + glm::vec2(12, 10), end + glm::vec2(4, -16)}), art::Paint(Color::White()));
    }), "NailReset");
  }
  return reset_;
}

const NailArt::Clip& NailArt::BrushLoop() {
  if (!loop_) {
    engine::Synth synth;
    // Bristles on a nail: a soft, breathy swish that rises and falls twice a second.
    engine::Samples s = synth.NoiseBurst(1.0f, engine::Filter{engine::Filter::Kind::BandPass, 2600.0f, 0.9f},
                                         engine::Voice{engine::Waveform::PinkNoise, {0.0f, 0.0f, 1.0f, 0.0f}, 0.5f, 21});
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(synth.sampleRate());
      // The gain swings between 0.1 and 1. Two whole cycles fit into the one-second clip, so it
      // ends at the 0.55 it began with and the swell does not jump when the clip repeats.
      s[i] *= 0.55f + 0.45f * std::sin(2.0f * 3.14159265f * 2.0f * t);
    }
    // Comes after the swell, so the level applies to the shaped sound.
    engine::Synth::Normalize(s, 0.35f);
    loop_ = synth.ToClip("NailBrushLoop", std::move(s));
  }
  return loop_;
}

const NailArt::Clip& NailArt::Whoosh() {
  if (!whoosh_) {
    engine::Synth synth;
    // Lower and shorter than the brush noise, 700 against 2600 and 0.6 seconds against 1, with no
    // swell added afterwards.
    engine::Samples s = synth.NoiseBurst(0.6f, engine::Filter{engine::Filter::Kind::BandPass, 700.0f, 0.7f},
                                         engine::Voice{engine::Waveform::PinkNoise, {0.2f, 0.2f, 0.4f, 0.2f}, 0.5f, 23});
    engine::Synth::Normalize(s, 0.6f);
    whoosh_ = synth.ToClip("NailWhoosh", std::move(s));
  }
  return whoosh_;
}

}  // namespace Tranquo::MiniGame::NailPaint
