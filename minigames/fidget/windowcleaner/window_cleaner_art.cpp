/*
 * Paints the toy's pictures and synthesises its sounds in code. Apart from NewDirt, each picture
 * or sound is made the first time it is asked for, kept in a member and handed out again
 * afterwards, so the accessors can be called in any order. A picture is drawn through
 * PaintedTexture under a string key, then Make turns it into a sprite with a pivot and a pixel
 * scale. NewDirt instead gives a fresh texture on every call, because wiping changes it. Canvas
 * coordinates are in pixels with y running upwards, and the wall's hole, the interiors and the
 * glass must keep the same 208 x 200 size to line up.
 */
#include "minigames/fidget/windowcleaner/window_cleaner_art.h"

#include <cmath>
#include <string>

#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/noise.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"

namespace Tranquo::MiniGame::WindowCleaner {
namespace {

namespace art = engine::art;
using engine::Color;

// The scale comes before the pivot here, the reverse of Sprite::Create, so that sprites with a
// centred pivot can leave the last argument out.
engine::SpritePtr Make(engine::TexturePtr t, const char* name, float ppu, glm::vec2 pivot = {0.5f, 0.5f}) {
  auto s = engine::Sprite::Create(std::move(t), pivot, ppu);
  s->name = name;
  return s;
}

// Wall sprites: 10 x 10.6 units at 40 pixels a unit; the wall's centre (pivot) is 4 units above
// its bottom, the gable above it; the window hole is 5.2 x 5 units, centred 0.5 above the pivot.
constexpr int kWallW = 400, kWallH = 424;
// Shared by the wall, curtain, interior and glass sprites. Changing it for one alone would break
// the fit between the hole and what stands behind it.
constexpr float kPpu = 40.0f;
constexpr engine::Rect kHole{kWallW * 0.5f - 104.0f, 160.0f + 20.0f - 100.0f, 208.0f, 200.0f};

}  // namespace

// The instance comes from the engine's modules and not from a static here, so everyone who goes
// through Get shares the same cached sprites and clips.
WindowCleanerArt& WindowCleanerArt::Get() { return engine::Engine::Get().GetModule<WindowCleanerArt>(); }

// The first call paints every wall, whichever index is asked for, and pushes them in the order of
// k, so that a position in walls_ matches the colour tables. Later calls only look up.
engine::SpritePtr WindowCleanerArt::Wall(int index) {
  if (walls_.empty()) {
    // The siding and roof tables are read with the same k, so a new wall needs an entry in both as
    // well as a larger kWalls.
    const Color sidings[kWalls] = {Color::FromRGB(0xFFD7A8), Color::FromRGB(0xBFE3C9), Color::FromRGB(0xC9D6F5),
                                   Color::FromRGB(0xF7C6D6)};
    const Color roofs[kWalls] = {Color::FromRGB(0xD9604C), Color::FromRGB(0x4E8F6A), Color::FromRGB(0x5A6FB8),
                                 Color::FromRGB(0xB8507A)};
    for (int k = 0; k < kWalls; ++k) {
      const Color siding = sidings[k], roof = roofs[k];
      // The key includes k so that each colour scheme has a picture of its own. The colours are
      // captured by value, so the painter doesn't depend on the loop's locals.
      engine::TexturePtr t = art::PaintedTexture("windowcleaner:wall:" + std::to_string(k), kWallW, kWallH,
                                                 [siding, roof](art::Canvas& c) {
        // Siding with its boards, the window hole cut out.
        art::Path wall;
        wall.AddRect({0, 0, static_cast<float>(kWallW), 320});
        // With the even-odd rule a point inside both rectangles counts as outside, so the second
        // rectangle becomes a transparent hole through which the interior can be seen.
        wall.AddRect(kHole);
        c.Fill(wall, art::Paint::Linear(engine::Gradient(art::Tint(siding, 0.2f), art::Shade(siding, 0.08f)), {0, 320}, {0, 0}),
               art::FillRule::EvenOdd);
        // The same path and rule serve as the clip, otherwise the board lines, which run the full
        // width, would be drawn across the open window.
        c.PushClip(wall, art::FillRule::EvenOdd);
        for (int y = 16; y < 320; y += 16) {
          art::Path board;
          board.MoveTo({0, static_cast<float>(y)}).LineTo({static_cast<float>(kWallW), static_cast<float>(y)});
          c.Stroke(board, art::StrokeStyle{2.0f, art::LineJoin::Round, art::LineCap::Butt}, art::Paint(art::Shade(siding, 0.15f).WithAlpha(0.6f)));
        }
        c.PopClip();
        // Corner posts.
        for (float x : {0.0f, static_cast<float>(kWallW) - 14.0f}) {
          c.Fill(art::Path().AddRect({x, 0, 14, 320}), art::Paint(Color::FromRGB(0xFFFFFF)));
        }
        // The gable and its roof edge.
        art::Path gable;
        // The base sits at y 318 while the siding ends at 320. The two pixels of overlap keep a
        // gap from showing along the join.
        gable.AddPolygon({{0, 318}, {static_cast<float>(kWallW), 318}, {kWallW * 0.5f, static_cast<float>(kWallH) - 4.0f}});
        c.Fill(gable, art::Paint(art::Tint(siding, 0.1f)));
        art::Path eaves;
        // The ends lie 6 pixels outside the canvas on either side, so the round caps are cut off
        // by the picture's edge and the roof seems to run past the wall.
        eaves.MoveTo({-6, 312}).LineTo({kWallW * 0.5f, static_cast<float>(kWallH) - 2.0f}).LineTo({kWallW + 6.0f, 312});
        c.Stroke(eaves, art::StrokeStyle{16.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(roof));
        // A thin, lighter stroke along the same path leaves 6 pixels of the roof colour on each
        // side of it, which reads as a highlight. It has to follow the wide stroke or it would be
        // covered.
        c.Stroke(eaves, art::StrokeStyle{4.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(art::Tint(roof, 0.35f)));
        art::Path attic;
        attic.AddCircle({kWallW * 0.5f, 362}, 18);
        art::ShapeStyle round;
        round.fill = art::Paint(Color::FromRGB(0xBFE4FA));
        round.stroke = art::StrokeStyle{6.0f, art::LineJoin::Round, art::LineCap::Round};
        round.strokePaint = art::Paint(Color::White());
        c.DrawShape(attic, round);
        // The window frame and sill, and a flower box under it.
        art::Path frame;
        // Two nested rectangles again, filled even-odd, leave a ring around the hole. The opening
        // itself stays clear, so the frame takes nothing from the glass area.
        frame.AddRect(kHole.Inflate(10.0f));
        frame.AddRect(kHole);
        art::ShapeStyle f;
        f.fill = art::Paint(Color::FromRGB(0xFFFFFF));
        f.rule = art::FillRule::EvenOdd;
        f.dropShadow = art::ShadowStyle{{0, -4}, 3.0f, 0.0f, Color(0.2f, 0.15f, 0.1f, 0.3f)};
        f.bevel = art::BevelStyle{4.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.8f), Color(0.3f, 0.3f, 0.4f, 0.35f)};
        c.DrawShape(frame, f);
        art::Path box;
        // Spans y 36 to 62, below the frame's lower edge at 70. It is placed relative to kHole, so
        // it moves along if the hole does.
        box.AddRoundedRect({kHole.x - 6.0f, kHole.y - 44.0f, kHole.width + 12.0f, 26.0f}, 6.0f);
        art::ShapeStyle b;
        b.fill = art::Paint(art::Shade(roof, 0.1f));
        b.dropShadow = art::ShadowStyle{{0, -3}, 2.0f, 0.0f, Color(0, 0, 0, 0.25f)};
        c.DrawShape(box, b);
        const Color petals[] = {Color::FromRGB(0xFF6B8B), Color::FromRGB(0xFFD23F), Color::FromRGB(0xFFFFFF)};
        for (int i = 0; i < 9; ++i) {
          // Nine flowers spread evenly from 8 pixels inside one side of the hole to 8 inside the
          // other: the step is (208 - 16) / 8 = 24, giving x 104, 128 and so on up to 296.
          float x = kHole.x + 8.0f + static_cast<float>(i) * (kHole.width - 16.0f) / 8.0f;
          art::Path flower;
          // Centres alternate between y 64 and 68. With a radius of 7 the petals reach down to 57
          // or 61, just below the box's top at 62, so none of them floats.
          flower.AddCircle({x, kHole.y - 16.0f + static_cast<float>(i % 2) * 4.0f}, 7.0f);
          c.Fill(flower, art::Paint(petals[i % 3]));
          c.Fill(art::Path().AddCircle({x, kHole.y - 16.0f + static_cast<float>(i % 2) * 4.0f}, 2.5f), art::Paint(Color::FromRGB(0xF59E2E)));
        }
      });
      // The pivot is 160 pixels up out of 424, about 0.377 of the height, not the picture's
      // middle. Window parts positioned from the wall's origin rely on it.
      walls_.push_back(Make(t, "Wall", kPpu, {0.5f, 160.0f / static_cast<float>(kWallH)}));
    }
  }
  // C++ keeps the sign of a remainder, so the second step is needed for negative indices: -1 %
  // kWalls is -1, adding kWalls gives kWalls - 1, the last wall.
  return walls_[static_cast<std::size_t>(((index % kWalls) + kWalls) % kWalls)];
}

// Two cloth colours alternate by index, and both are painted on the first call. The index must be
// zero or more, since the lookup doesn't wrap negative values as Wall does.
engine::SpritePtr WindowCleanerArt::Curtain(int index) {
  if (curtains_.empty()) {
    const Color cloths[2] = {Color::FromRGB(0xF28DB2), Color::FromRGB(0x7FB8E8)};
    for (int k = 0; k < 2; ++k) {
      const Color cloth = cloths[k];
      // 2.7 x 5 units at 40 pixels a unit, soft vertical folds.
      engine::TexturePtr t = art::PaintedTexture("windowcleaner:curtain:" + std::to_string(k), 108, 200, [cloth](art::Canvas& c) {
        c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Pattern([cloth](glm::vec2 p) {
          // Three whole sine waves fit in the 108 pixels, one fold every 36. The value runs from 0
          // in the shaded creases to 1 on the lit ridges, so it can be used directly as the blend
          // factor.
          float fold = 0.5f + 0.5f * std::sin(p.x / 108.0f * 6.2831853f * 3.0f);
          Color col = Color::LerpUnclamped(art::Shade(cloth, 0.2f), art::Tint(cloth, 0.25f), fold);
          return col;
        }));
        for (int y = 20; y < 200; y += 40) {
          // Columns fall at x 14, 41, 68 and 95. Their 27 pixel step is a quarter of the width, so
          // the dots keep their spacing when two panels meet edge to edge.
          for (int x = 14; x < 108; x += 27) {
            c.Fill(art::Path().AddCircle({static_cast<float>(x), static_cast<float>(y)}, 4.0f), art::Paint(Color(1, 1, 1, 0.55f)));
          }
        }
      });
      curtains_.push_back(Make(t, "Curtain", kPpu));
    }
  }
  return curtains_[static_cast<std::size_t>(index % 2)];
}

// Each room is 208 x 200 pixels at kPpu, exactly the size of the wall's hole. The index wraps past
// the last room but must be zero or more.
engine::SpritePtr WindowCleanerArt::Interior(int index) {
  if (interiors_.empty()) {
    for (int k = 0; k < kInteriors; ++k) {
      engine::TexturePtr t = art::PaintedTexture("windowcleaner:interior:" + std::to_string(k), 208, 200, [k](art::Canvas& c) {
        // Read with k, so kInteriors can't grow beyond the three colours here without another
        // entry. The final else below would also draw the cat for any later k.
        const Color walls[] = {Color::FromRGB(0xFFF1D6), Color::FromRGB(0xE3F1FF), Color::FromRGB(0xF3E6FF)};
        c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Linear(engine::Gradient(walls[k], art::Shade(walls[k], 0.15f)), {0, 200}, {0, 0}));
        c.Fill(art::Path().AddRect({0, 0, 208, 40}), art::Paint(Color::FromRGB(0xC89B6D)));
        art::ShapeStyle s;
        s.dropShadow = art::ShadowStyle{{3, -3}, 3.0f, 0.0f, Color(0, 0, 0, 0.25f)};
        if (k == 0) {
          // A potted plant.
          art::Path pot;
          pot.AddPolygon({{78, 36}, {130, 36}, {138, 86}, {70, 86}});
          s.fill = art::Paint(Color::FromRGB(0xE07A4F));
          c.DrawShape(pot, s);
          for (int i = 0; i < 7; ++i) {
            // Seven leaves fan out from 40 to 136 degrees in steps of 16, which makes the plant
            // lean close to upright around 88 degrees.
            float a = glm::radians(40.0f + 16.0f * static_cast<float>(i));
            art::Path leaf;
            leaf.AddEllipse({0, 0}, {14, 30});
            s.fill = art::Paint(i % 2 ? Color::FromRGB(0x3FA35B) : Color::FromRGB(0x5CC97A));
            // The leaf is built around the origin, so it can be turned first and moved afterwards.
            // Subtracting 90 degrees points its long axis, which starts out vertical, away from
            // the pot: a leaf at 40 degrees is turned by -50.
            const glm::vec2 at{104 + 46 * std::cos(a), 96 + 52 * std::sin(a)};
            c.DrawShape(leaf.Transformed(art::Translation(at) * art::Rotation(glm::degrees(a) - 90.0f)), s);
          }
        } else if (k == 1) {
          // A lamp and a picture.
          art::Path pic;
          pic.AddRect({30, 110, 62, 50});
          s.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0x8ED1FC), Color::FromRGB(0x9BE3A8)), {0, 160}, {0, 110});
          s.stroke = art::StrokeStyle{6.0f, art::LineJoin::Miter, art::LineCap::Butt};
          s.strokePaint = art::Paint(Color::FromRGB(0xA0703C));
          c.DrawShape(pic, s);
          // The style object is reused for the lampshade, which would otherwise get the picture's
          // wooden frame as an outline.
          s.stroke.reset();
          c.Fill(art::Path().AddRect({146, 40, 6, 90}), art::Paint(Color::FromRGB(0x4A4458)));
          art::Path shade;
          shade.AddPolygon({{122, 128}, {176, 128}, {164, 166}, {134, 166}});
          s.fill = art::Paint(Color::FromRGB(0xFFD166));
          s.outerGlow = art::GlowStyle{14.0f, 4.0f, Color(1, 0.95f, 0.6f, 0.7f)};
          c.DrawShape(shade, s);
        } else {
          // A cat asleep on a cushion.
          art::Path cushion;
          cushion.AddRoundedRect({44, 36, 120, 30}, 14);
          s.fill = art::Paint(Color::FromRGB(0xB07CE8));
          c.DrawShape(cushion, s);
          art::Path cat;
          // Body, head and ears go into one path and are drawn once, so they share a single fill
          // and shadow instead of casting shadows on one another.
          cat.AddEllipse({104, 80}, {44, 22});
          cat.AddCircle({140, 90}, 18);
          cat.AddPolygon({{128, 100}, {132, 118}, {142, 104}});
          cat.AddPolygon({{146, 104}, {154, 118}, {156, 98}});
          s.fill = art::Paint(Color::FromRGB(0xF2A65A));
          c.DrawShape(cat, s);
          art::Path tail;
          tail.MoveTo({62, 76}).QuadTo({44, 96}, {70, 102});
          c.Stroke(tail, art::StrokeStyle{9.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color::FromRGB(0xF2A65A)));
          for (float x : {134.0f, 148.0f}) {
            art::Path eye;
            // The control point lies 4 pixels below the two ends, so the curve sags in the middle
            // and reads as a closed eye.
            eye.MoveTo({x - 4, 92}).QuadTo({x, 88}, {x + 4, 92});
            c.Stroke(eye, art::StrokeStyle{2.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color::FromRGB(0x4A4458)));
          }
        }
      });
      interiors_.push_back(Make(t, "Interior", kPpu));
    }
  }
  return interiors_[static_cast<std::size_t>(index % kInteriors)];
}

const engine::SpritePtr& WindowCleanerArt::Glass() {
  if (!glass_) {
    engine::TexturePtr t = art::PaintedTexture("windowcleaner:glass", 208, 200, [](art::Canvas& c) {
      c.Fill(art::Path().AddRect(c.bounds()), art::Paint(Color(0.75f, 0.9f, 1.0f, 0.18f)));
      for (int i = 0; i < 2; ++i) {
        float x0 = 30.0f + 70.0f * static_cast<float>(i), w = 26.0f - 10.0f * static_cast<float>(i);
        art::Path band;
        // Each streak shifts 90 pixels to the right over the full height. The second one starts at
        // x 100, is 16 wide and ends at 206, just inside the 208 pixel pane.
        band.AddPolygon({{x0, 0}, {x0 + w, 0}, {x0 + w + 90, 200}, {x0 + 90, 200}});
        c.FillMask(art::Blur(c.Coverage(band), 4.0f), art::Paint(Color(1, 1, 1, 0.28f)));
      }
    });
    glass_ = Make(t, "Glass", kPpu);
  }
  return glass_;
}

// Nothing is kept in a member here, so every caller gets its own texture to wipe. Only the
// painting of the base picture goes through the keyed PaintedTexture call.
engine::TexturePtr WindowCleanerArt::NewDirt() {
  // 5.2 x 5 units at 50 texels a unit: grey-brown grime, thicker towards the bottom, with
  // smears and bird-free splotches; every window gets its own copy to wipe.
  constexpr int W = 260, H = 250;
  engine::TexturePtr base = art::PaintedTexture("windowcleaner:dirt", W, H, [](art::Canvas& c) {
    c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Pattern([](glm::vec2 p) {
      float n = art::Fbm({p.x / 38.0f, p.y / 38.0f}, 5) * 0.5f + 0.5f;
      float grain = art::Fbm({p.x / 6.0f, p.y / 6.0f}, 2) * 0.5f + 0.5f;
      float low = 1.0f - p.y / static_cast<float>(H);
      // Starts at 0.55 so that no spot begins clean, then adds noise and up to 0.12 towards the
      // bottom. With n, low and grain all at 0.5 the result is 0.55 + 0.175 + 0.06 + 0.04 = 0.825.
      // The terms can add up to 1.1, hence the cap at 0.95.
      float a = std::clamp(0.55f + 0.35f * n + 0.12f * low + 0.08f * grain, 0.0f, 0.95f);
      Color col = Color::LerpUnclamped(Color::FromRGB(0x8C7A62), Color::FromRGB(0x6B5E4E), n);
      return col.WithAlpha(a);
    }));
    for (int i = 0; i < 9; ++i) {
      // Large steps wrapped to the picture scatter the blots without a random generator, so the
      // dirt looks the same on every run. For i = 5, x is 282 - 260 = 22 and y is 526 - 500 = 26.
      float x = std::fmod(53.0f * static_cast<float>(i) + 17.0f, static_cast<float>(W));
      float y = std::fmod(97.0f * static_cast<float>(i) + 41.0f, static_cast<float>(H));
      art::Path blot;
      blot.AddEllipse({x, y}, {10.0f + static_cast<float>(i % 4) * 5.0f, 8.0f + static_cast<float>(i % 3) * 4.0f});
      c.FillMask(art::Blur(c.Coverage(blot), 3.0f), art::Paint(Color(0.35f, 0.28f, 0.2f, 0.5f)));
    }
  });
  auto t = engine::Texture::Create(W, H);
  // Copies the pixels so that wiping one window leaves the base and the other windows untouched.
  // The whole buffer is replaced, so both textures must have the same W and H. Apply follows once
  // the pixels are in place.
  t->MutablePixels() = base->pixels();
  t->Apply();
  return t;
}

// At 20 pixels a unit this covers 10.8 x 19.2 units. The sky's gradient ends at y 170, where the
// lawn begins.
const engine::SpritePtr& WindowCleanerArt::Backdrop() {
  if (!backdrop_) {
    constexpr int W = 216, H = 384;
    engine::TexturePtr t = art::PaintedTexture("windowcleaner:backdrop", W, H, [](art::Canvas& c) {
      c.Fill(art::Path().AddRect(c.bounds()),
             art::Paint::Linear(engine::Gradient(Color::FromRGB(0x8FD3FF), Color::FromRGB(0xE6F6FF)), {0, H}, {0, 170}));
      for (int i = 0; i < 3; ++i) {
        float x = 30.0f + 80.0f * static_cast<float>(i), y = 330.0f - 26.0f * static_cast<float>(i % 2);
        art::Path cloud;
        cloud.AddCircle({x, y}, 12).AddCircle({x + 14, y + 6}, 14).AddCircle({x + 30, y}, 11);
        c.FillMask(art::Blur(c.Coverage(cloud), 1.2f), art::Paint(Color(1, 1, 1, 0.9f)));
      }
      // The lawn and a path.
      art::Path lawn;
      lawn.AddRect({0, 0, static_cast<float>(W), 170});
      c.Fill(lawn, art::Paint::Linear(engine::Gradient(Color::FromRGB(0x7ED36B), Color::FromRGB(0x4FAE52)), {0, 170}, {0, 0}));
      for (int i = 0; i < 60; ++i) {
        float x = std::fmod(29.0f * static_cast<float>(i), static_cast<float>(W));
        // Wrapping at 160 and not at the lawn's height of 170 keeps the tips, 6 pixels higher,
        // from poking into the sky.
        float y = std::fmod(47.0f * static_cast<float>(i), 160.0f);
        art::Path blade;
        blade.MoveTo({x, y}).LineTo({x + 2, y + 6});
        c.Stroke(blade, art::StrokeStyle{1.2f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color(0.2f, 0.5f, 0.2f, 0.5f)));
      }
    });
    backdrop_ = Make(t, "WindowBackdrop", 20.0f);
  }
  return backdrop_;
}

const engine::SpritePtr& WindowCleanerArt::SprayBottle() {
  if (!bottle_) {
    // 1.8 x 2.8 units at 100 pixels a unit; the nozzle's tip is the pivot, at the top left.
    constexpr int W = 180, H = 280;
    engine::TexturePtr t = art::PaintedTexture("windowcleaner:bottle", W, H, [](art::Canvas& c) {
      art::ShapeStyle s;
      s.dropShadow = art::ShadowStyle{{4, -6}, 5.0f, 0.0f, Color(0.1f, 0.1f, 0.25f, 0.35f)};
      // The body: clear blue plastic with liquid inside.
      art::Path body;
      body.AddRoundedRect({60, 6, 106, 170}, 26);
      s.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0x9EDBFF), Color::FromRGB(0x3C9BE0)), {60, 0}, {166, 0});
      s.gloss = art::GlossStyle{0.4f, 0.5f, 0.1f, Color::White()};
      c.DrawShape(body, s);
      art::Path label;
      label.AddRoundedRect({74, 50, 78, 60}, 10);
      c.Fill(label, art::Paint(Color(1, 1, 1, 0.9f)));
      c.Fill(art::Path().AddStar({113, 80}, 20, 8, 4, 0.0f), art::Paint(Color::FromRGB(0x3C9BE0)));
      // The trigger head and nozzle.
      art::ShapeStyle h;
      h.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0xFFB65C), Color::FromRGB(0xF0782E)), {0, 270}, {0, 176});
      h.dropShadow = s.dropShadow;
      h.bevel = art::BevelStyle{5.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.6f), Color(0.4f, 0.15f, 0, 0.4f)};
      art::Path head;
      head.AddRoundedRect({78, 174, 72, 26}, 8);
      head.AddRoundedRect({14, 214, 150, 50}, 18);
      c.DrawShape(head, h);
      art::Path trigger;
      trigger.MoveTo({60, 214}).QuadTo({40, 190}, {54, 160}).LineTo({66, 166}).QuadTo({58, 190}, {76, 210}).Close();
      c.DrawShape(trigger, h);
      // Drawn last so that it covers the front of the head. Its middle is at y 239, the height the
      // sprite's pivot uses.
      c.Fill(art::Path().AddRoundedRect({0, 228, 22, 22}, 5), art::Paint(Color::FromRGB(0x4A4458)));
    });
    // The pivot is pixel (8, 239), inside the nozzle, so placing or turning the sprite happens
    // about the point the spray leaves from. Moving the nozzle in the drawing means changing these
    // numbers too.
    bottle_ = Make(t, "SprayBottle", 100.0f, {8.0f / 180.0f, 239.0f / 280.0f});
  }
  return bottle_;
}

const engine::SpritePtr& WindowCleanerArt::SqueegeeTool() {
  if (!squeegee_) {
    // 2.3 x 2.4 units at 100 pixels a unit; the rubber blade's middle is the pivot.
    constexpr int W = 230, H = 240;
    engine::TexturePtr t = art::PaintedTexture("windowcleaner:squeegee", W, H, [](art::Canvas& c) {
      art::ShapeStyle s;
      s.dropShadow = art::ShadowStyle{{4, -6}, 5.0f, 0.0f, Color(0.1f, 0.1f, 0.25f, 0.35f)};
      art::Path handle;
      handle.AddRoundedRect({98, 6, 34, 160}, 16);
      s.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0x7EE0B0), Color::FromRGB(0x2FAE73)), {98, 0}, {132, 0});
      s.gloss = art::GlossStyle{0.35f, 0.5f, 0.15f, Color::White()};
      c.DrawShape(handle, s);
      art::Path holder;
      holder.AddRoundedRect({8, 160, 214, 34}, 10);
      art::ShapeStyle m;
      m.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0xF4F6FA), Color::FromRGB(0x8A93A6)), {0, 194}, {0, 160});
      m.dropShadow = s.dropShadow;
      m.bevel = art::BevelStyle{5.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.7f), Color(0.1f, 0.1f, 0.2f, 0.4f)};
      c.DrawShape(holder, m);
      art::Path blade;
      // The blade is 222 pixels or 2.22 units wide, 1.11 to each side of the pivot.
      // Squeegee::bladeHalfWidth defaults to 1.05, slightly less, so a change in width here should
      // be matched there.
      blade.AddRoundedRect({4, 192, 222, 26}, 8);
      art::ShapeStyle b;
      b.fill = art::Paint(Color::FromRGB(0x3D3A4B));
      b.bevel = art::BevelStyle{3.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.35f), Color(0, 0, 0, 0.4f)};
      c.DrawShape(blade, b);
    });
    // 205 is the middle of the blade's span from y 192 to 218, so the tool tilts about its rubber
    // edge and not about the handle.
    squeegee_ = Make(t, "Squeegee", 100.0f, {0.5f, 205.0f / 240.0f});
  }
  return squeegee_;
}

const engine::SpritePtr& WindowCleanerArt::Drop() {
  if (!drop_) {
    engine::TexturePtr t = art::PaintedTexture("windowcleaner:drop", 64, 64, [](art::Canvas& c) {
      art::Path d;
      d.AddCircle({32, 30}, 24);
      art::ShapeStyle s;
      // The gradient's centre is up and to the left of the circle's own centre at (32, 30), which
      // makes the bead look lit from that side.
      s.fill = art::Paint::Radial(engine::Gradient(Color(1, 1, 1, 0.45f), Color(0.55f, 0.8f, 1.0f, 0.6f)), {26, 38}, 28);
      s.innerShadow = art::ShadowStyle{{0, 0}, 4.0f, 1.0f, Color(0.2f, 0.45f, 0.8f, 0.5f)};
      c.DrawShape(d, s);
      c.FillMask(art::Blur(c.Coverage(art::Path().AddEllipse({23, 40}, {7, 5})), 1.5f), art::Paint(Color::White()));
    });
    drop_ = Make(t, "Drop", 64.0f);
  }
  return drop_;
}

const engine::SpritePtr& WindowCleanerArt::Run() {
  if (!run_) {
    // A strip one unit tall, narrow, soft at its sides: the water run, stretched to its length.
    engine::TexturePtr t = art::PaintedTexture("windowcleaner:run", 16, 64, [](art::Canvas& c) {
      c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Pattern([](glm::vec2 p) {
        float x = std::abs(p.x - 8.0f) / 8.0f;
        // Opacity falls off as a parabola: 0.55 in the middle, 0.75 * 0.55 = 0.41 halfway out and
        // 0 at the sides. Nothing varies along y, so the strip can be stretched without visible
        // distortion.
        float a = std::max(0.0f, 1.0f - x * x) * 0.55f;
        return Color(0.8f, 0.92f, 1.0f, a);
      }));
    });
    // 16 x 64 pixels at 16 a unit give a sprite 1 unit wide and 4 tall, the height that
    // WaterDroplet::kRunSpriteHeight states. Change the two together, or the run's length will no
    // longer match its scale.
    run_ = Make(t, "Run", 16.0f);
  }
  return run_;
}

const engine::SpritePtr& WindowCleanerArt::Mist() {
  if (!mist_) {
    engine::TexturePtr t = art::PaintedTexture("windowcleaner:mist", 32, 32, [](art::Canvas& c) {
      // The radius of 9 leaves 7 pixels to the border for the blur to fade out, so a puff doesn't
      // show a square edge.
      c.FillMask(art::Blur(c.Coverage(art::Path().AddCircle({16, 16}, 9)), 4.0f), art::Paint(Color(1, 1, 1, 0.9f)));
    });
    mist_ = Make(t, "Mist", 32.0f);
  }
  return mist_;
}

const engine::SpritePtr& WindowCleanerArt::NextArrow() {
  if (!arrow_) {
    engine::TexturePtr t = art::PaintedTexture("windowcleaner:arrow", 128, 128, [](art::Canvas& c) {
      art::Path arc;
      arc.Arc({64, 60}, 38, 200.0f, -20.0f);
      c.Stroke(arc, art::StrokeStyle{14.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color::White()));
      art::Path head;
      // The triangle lies over the arc's right-hand end, near (100, 47), and hides its round cap.
      head.AddPolygon({{86, 30}, {116, 40}, {96, 66}});
      c.Fill(head, art::Paint(Color::White()));
    });
    arrow_ = Make(t, "NextArrow", 100.0f);
  }
  return arrow_;
}

// Three variants are built together so that repeated presses needn't sound alike. Tone, length and
// click pitch all differ, and the fixed noise seeds make each variant the same on every run.
const std::vector<WindowCleanerArt::ClipPtr>& WindowCleanerArt::Sprays() {
  if (sprays_.empty()) {
    engine::Voices voices;
    const engine::Synth& synth = voices.synth();
    const float tones[] = {4200.0f, 5200.0f, 3600.0f};
    for (int i = 0; i < 3; ++i) {
      // The trigger's click, then a short hiss of mist.
      engine::Samples hiss = voices.Noise(engine::NoiseKind::Spray, 0.28f + 0.05f * static_cast<float>(i), 30.0f, 0.6f,
                                          static_cast<std::uint32_t>(31 + i));
      // Only the hiss is filtered, before it is mixed in, so the click keeps its sharp attack.
      synth.ApplyFilter(hiss, engine::Filter{engine::Filter::Kind::BandPass, tones[i], 0.9f});
      engine::Samples out = synth.Click(1800.0f + 200.0f * static_cast<float>(i), 0.015f, 0.5f);
      synth.MixInto(out, hiss, 0.01f);
      voices.Finish(out, 0.75f);
      sprays_.push_back(synth.ToClip("WindowSpray" + std::to_string(i + 1), std::move(out)));
    }
  }
  return sprays_;
}

const WindowCleanerArt::ClipPtr& WindowCleanerArt::WipeLoop() {
  if (!wipe_) {
    engine::Voices voices;
    const engine::Synth& synth = voices.synth();
    // Rubber on wet glass: a soft rub with a squeak rising and falling, one second, looping.
    engine::Samples rub = voices.Noise(engine::NoiseKind::Scrub, 1.0f, 30.0f, 0.35f, 41);
    engine::Samples squeak = synth.Sweep(1100.0f, 1500.0f, 0.45f, engine::Voice{engine::Waveform::Triangle, {0.05f, 0.1f, 0.7f, 0.1f}, 0.12f, 3});
    synth.MixInto(rub, squeak, 0.2f);
    const std::size_t frames = synth.FramesFor(1.0f);
    // Whatever rings on past one second is added to the start instead of being cut, so the loop
    // closes without a jump. If a second were 1000 frames, sample 1010 would be added to sample
    // 10. This must happen before the resize drops the tail.
    for (std::size_t k = frames; k < rub.size(); ++k) rub[k - frames] += rub[k];
    rub.resize(frames);
    // Levels are set after the fold, since adding the tail to the start can raise the peak.
    engine::Synth::Normalize(rub, 0.5f);
    wipe_ = synth.ToClip("WindowWipe", std::move(rub));
  }
  return wipe_;
}

}  // namespace Tranquo::MiniGame::WindowCleaner
