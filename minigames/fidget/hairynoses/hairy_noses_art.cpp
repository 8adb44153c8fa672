/*
 * Draws the face's pictures and synthesizes its sounds on first request, then keeps them in the
 * module's members. Each getter tests its own member, fills it when it is empty and returns a
 * reference to it, so later calls skip the work. A picture is painted into a keyed texture and
 * wrapped by Make as a sprite with a pivot and a scale. Canvas y grows upward. The head and both
 * looks share one frame and a centre pivot, so they line up when placed at the same origin; the
 * nose, hair and hand carry measurements that the scene's positions rely on.
 */
#include "minigames/fidget/hairynoses/hairy_noses_art.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"
#include "engine/render/texture.h"

namespace Tranquo::MiniGame::HairyNoses {
namespace {

namespace art = engine::art;
using engine::Color;
using glm::vec2;

// The head's frame: 450 x 550 pixels at 50 pixels a unit.
constexpr int kW = 450, kH = 550;
// Has to agree with kHeadWidth and kHeadHeight: 450 / 50 = 9 and 550 / 50 = 11. Nose() uses this
// scale too, which makes its 240 x 190 picture 4.8 x 3.8 units.
constexpr float kPpu = 50.0f;

const Color kSkin = Color::FromRGB(0xFFC9A3);
const Color kSkinDeep = Color::FromRGB(0xE9976F);
const Color kInk = Color::FromRGB(0x4A2A22);

// The pivot is a fraction of the picture, not pixels, so a pixel position has to be divided by the
// picture's size first, as Hairs() and Hand() do.
engine::SpritePtr Make(engine::TexturePtr t, const char* name, vec2 pivot = {0.5f, 0.5f}, float ppu = kPpu) {
  auto s = engine::Sprite::Create(std::move(t), pivot, ppu);
  s->name = name;
  return s;
}

// The light spot sits up and to the left of the shape's centre, so the lower right edge turns
// darkest. For the head, centre (225, 275) and radius 232 put the spot at (167, 344.6) with a
// reach of 278.4.
art::Paint SkinPaint(vec2 centre, float radius) {
  return art::Paint::Radial(engine::Gradient({{0.0f, art::Tint(kSkin, 0.25f)}, {0.7f, kSkin}, {1.0f, kSkinDeep}}),
                            centre + vec2(-0.25f, 0.3f) * radius, radius * 1.2f);
}

// Painted back to front: white, iris, glint. The sizes are radii, so the white is 68 x 80 pixels.
void Eye(art::Canvas& c, vec2 at) {
  art::Path white;
  white.AddEllipse(at, {34, 40});
  art::ShapeStyle s;
  s.fill = art::Paint::Linear(engine::Gradient(Color::White(), Color::FromRGB(0xE4E9F2)), at + vec2(0, 40), at - vec2(0, 40));
  s.dropShadow = art::ShadowStyle{{0, -2}, 2.0f, 0.0f, Color(0.4f, 0.2f, 0.1f, 0.25f)};
  s.stroke = art::StrokeStyle{3.0f};
  s.strokePaint = art::Paint(kInk.WithAlpha(0.8f));
  c.DrawShape(white, s);
  art::Path iris;
  iris.AddCircle(at + vec2(0, -6), 20);
  c.Fill(iris, art::Paint::Radial(engine::Gradient(Color::FromRGB(0x7A4A2E), Color::FromRGB(0x2E1A12)), at + vec2(0, -6), 20));
  art::Path glint;
  glint.AddCircle(at + vec2(-7, 2), 6.5f);
  c.Fill(glint, art::Paint(Color::White()));
}

// The curve passes below m, which is only its control point. With ends at y 428 and 432 and m at
// 448, the middle of the brow is at (428 + 2 * 448 + 432) / 4 = 439.
void Brow(art::Canvas& c, vec2 a, vec2 m, vec2 b) {
  art::Path p;
  p.MoveTo(a).QuadTo(m, b);
  c.Stroke(p, art::StrokeStyle{11.0f}, art::Paint(Color::FromRGB(0x6B3B26)));
}

// Blurring the ellipse's coverage before filling gives the cheek a soft edge. HurtLook() paints a
// stronger blush at the same two points as Head(), so the cheeks deepen when it lies over the
// head.
void Blush(art::Canvas& c, vec2 at, float alpha) {
  art::Path p;
  p.AddEllipse(at, {42, 24});
  c.FillMask(art::Blur(c.Coverage(p), 9.0f), art::Paint(Color::FromRGB(0xFF7F8A).WithAlpha(alpha)));
}

// A hand pointing up with its index finger, white with a soft outline.
void DrawHand(art::Canvas& c) {
  // Each rectangle is x, y, width, height. The finger is the second one: its centre line is x = 66
  // + 16 = 82 and its top is y = 190. Hand() places its pivot from these numbers, so move both
  // together.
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
}

}  // namespace

// The cache is a module of the current engine, not a static, so the sprites and clips are tied to
// the engine they were made for.
HairyNosesArt& HairyNosesArt::Get() { return engine::Engine::Get().GetModule<HairyNosesArt>(); }

const engine::SpritePtr& HairyNosesArt::Backdrop() {
  if (!backdrop_) {
    // 10.8 x 19.2 world units at 25 pixels a unit: a soft light behind the head and rows of
    // pale dots on a minty wall.
    auto t = art::PaintedTexture("hairynoses:backdrop", 270, 480, [](art::Canvas& c) {
      c.Fill(art::Path().AddRect(c.bounds()),
             art::Paint::Radial(engine::Gradient(Color::FromRGB(0xE9FBF6), Color::FromRGB(0xAEDFD6)), {135, 270}, 300));
      art::Path dots;
      for (int row = 0; row < 17; ++row) {
        for (int col = 0; col < 10; ++col) {
          // Odd rows shift by half a step, which staggers the dots. Their tenth dot then has its
          // centre at 14 + 252 + 14 = 280, past the 270 pixel edge, so those rows show nine.
          const float x = 14.0f + 28.0f * static_cast<float>(col) + (row % 2 == 0 ? 0.0f : 14.0f);
          dots.AddCircle({x, 14.0f + 28.0f * static_cast<float>(row)}, 4.0f);
        }
      }
      c.Fill(dots, art::Paint(Color(1, 1, 1, 0.35f)));
    });
    backdrop_ = Make(t, "HairyBackdrop", {0.5f, 0.5f}, 25.0f);
  }
  return backdrop_;
}

const engine::SpritePtr& HairyNosesArt::Head() {
  if (!head_) {
    auto t = art::PaintedTexture("hairynoses:head", kW, kH, [](art::Canvas& c) {
      const vec2 o{225, 275};
      // Ears behind the head.
      for (float side : {-1.0f, 1.0f}) {
        art::Path ear;
        // The ears are painted first so that the head covers their inner part: an ear reaches 176
        // + 32 = 208 pixels from the middle and the head 178, which leaves 30 showing.
        ear.AddEllipse(o + vec2(side * 176, 0), {32, 52});
        art::ShapeStyle es;
        es.fill = SkinPaint(o + vec2(side * 176, 0), 52);
        es.dropShadow = art::ShadowStyle{{0, -4}, 5.0f, 0.0f, Color(0.45f, 0.2f, 0.1f, 0.3f)};
        c.DrawShape(ear, es);
        art::Path inner;
        inner.AddEllipse(o + vec2(side * 180, 0), {15, 30});
        c.FillMask(art::Blur(c.Coverage(inner), 3.0f), art::Paint(kSkinDeep.WithAlpha(0.7f)));
      }
      art::Path head;
      head.AddEllipse(o, {178, 232});
      art::ShapeStyle s;
      s.fill = SkinPaint(o, 232);
      s.dropShadow = art::ShadowStyle{{0, -8}, 9.0f, 0.0f, Color(0.45f, 0.2f, 0.1f, 0.35f)};
      s.innerShadow = art::ShadowStyle{{0, 6}, 14.0f, 0.0f, Color(0.75f, 0.35f, 0.2f, 0.35f)};
      s.gloss = art::GlossStyle{0.18f, 0.42f, 0.12f};
      c.DrawShape(head, s);
      // A tuft of hair on top.
      c.PushClip(head);
      art::Path cap;
      cap.MoveTo({20, 430});
      // Thirteen points from x = 20 to 430 form the hairline, with the sine moving them between
      // about y 392 and 428. Each control point lies 30 pixels lower and about halfway back, so
      // the locks hang down in scallops. The cap is wider than the head at this height and relies
      // on the clip for its outer shape.
      for (int i = 0; i <= 12; ++i) {
        float x = 20.0f + 410.0f * static_cast<float>(i) / 12.0f;
        float y = 410.0f + 18.0f * std::sin(static_cast<float>(i) * 1.7f);
        cap.QuadTo({x - 17.0f, y - 30.0f}, {x, y});
      }
      cap.LineTo({430, 550}).LineTo({20, 550}).Close();
      art::ShapeStyle hs;
      hs.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0x8A4F2E), Color::FromRGB(0x5A2F1C)), {225, 540}, {225, 400});
      hs.bevel = art::BevelStyle{8.0f, 1.0f, 120.0f, 40.0f, Color(1, 0.9f, 0.8f, 0.35f), Color(0, 0, 0, 0.3f)};
      c.DrawShape(cap, hs);
      c.PopClip();
      Blush(c, {105, 200}, 0.5f);
      Blush(c, {345, 200}, 0.5f);
    });
    head_ = Make(t, "HairyHead");
  }
  return head_;
}

// Holds just the eyes, brows and mouth; the rest stays transparent so the head shows through.
// Anything moved here should be checked against HurtLook(), since the two replace each other on
// the same head.
const engine::SpritePtr& HairyNosesArt::NormalLook() {
  if (!normal_) {
    auto t = art::PaintedTexture("hairynoses:normal", kW, kH, [](art::Canvas& c) {
      Eye(c, {145, 370});
      Eye(c, {305, 370});
      Brow(c, {105, 428}, {145, 448}, {185, 432});
      Brow(c, {265, 432}, {305, 448}, {345, 428});
      // A content smile.
      art::Path smile;
      smile.MoveTo({160, 120}).QuadTo({225, 70}, {290, 120});
      c.Stroke(smile, art::StrokeStyle{10.0f}, art::Paint(Color::FromRGB(0xA8433A)));
    });
    normal_ = Make(t, "HairyNormalLook");
  }
  return normal_;
}

const engine::SpritePtr& HairyNosesArt::HurtLook() {
  if (!hurt_) {
    auto t = art::PaintedTexture("hairynoses:hurt", kW, kH, [](art::Canvas& c) {
      // Eyes squeezed shut: > <
      for (float side : {-1.0f, 1.0f}) {
        // The side mirrors the whole eye about x = 225, giving centres at 145 and 305, the same as
        // the open eyes in NormalLook(), so the eyes stay in place when the looks change.
        vec2 at{225 + side * 80, 370};
        art::Path squint;
        squint.MoveTo(at + vec2(-side * 28, 22)).LineTo(at + vec2(side * 22, 0)).LineTo(at + vec2(-side * 28, -22));
        c.Stroke(squint, art::StrokeStyle{10.0f}, art::Paint(kInk));
        // A tear at the outer corner.
        art::Path tear;
        vec2 d = at + vec2(side * 40, -30);
        // Down one side and back up the other, from a point at the top. The control points are 13
        // pixels out but the curve gets only half as far, so the tear is 13 pixels wide and 30
        // tall.
        tear.MoveTo(d + vec2(0, 18)).QuadTo(d + vec2(13, -2), d + vec2(0, -12)).QuadTo(d + vec2(-13, -2), d + vec2(0, 18));
        art::ShapeStyle ts;
        ts.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0xC9F0FF), Color::FromRGB(0x5FB8F0)), d + vec2(0, 18), d - vec2(0, 12));
        ts.gloss = art::GlossStyle{0.7f, 0.5f, 0.2f};
        c.DrawShape(tear, ts);
      }
      Brow(c, {110, 412}, {150, 440}, {190, 452});
      Brow(c, {260, 452}, {300, 440}, {340, 412});
      // A wide "ow".
      art::Path mouth;
      // The top edge is at y = 108 + 38 = 146. The scene lays the nose picture over this frame
      // from y = 165 up, so a taller mouth would soon slip behind the nose.
      mouth.AddEllipse({225, 108}, {46, 38});
      art::ShapeStyle ms;
      ms.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0x5A1420), Color::FromRGB(0x9E2E3A)), {225, 100}, 46);
      ms.stroke = art::StrokeStyle{6.0f};
      ms.strokePaint = art::Paint(Color::FromRGB(0xA8433A));
      c.DrawShape(mouth, ms);
      art::Path tongue;
      // Small enough to stay inside the mouth without a clip: its lowest point is y = 72 and the
      // mouth's is 70.
      tongue.AddEllipse({225, 86}, {26, 14});
      c.Fill(tongue, art::Paint(Color::FromRGB(0xF27A86)));
      Blush(c, {105, 200}, 0.85f);
      Blush(c, {345, 200}, 0.85f);
    });
    hurt_ = Make(t, "HairyHurtLook");
  }
  return hurt_;
}

const engine::SpritePtr& HairyNosesArt::Nose() {
  if (!nose_) {
    auto t = art::PaintedTexture("hairynoses:nose", 240, 190, [](art::Canvas& c) {
      art::Path nose;
      // The ball and both wings go into one path, so a single fill, shadow and bevel cover the
      // nose as a whole.
      nose.AddCircle({120, 108}, 74);
      nose.AddCircle({54, 68}, 46);
      nose.AddCircle({186, 68}, 46);
      art::ShapeStyle s;
      s.fill = art::Paint::Radial(engine::Gradient({{0.0f, Color::FromRGB(0xFFD9BE)}, {0.6f, Color::FromRGB(0xFFB58F)}, {1.0f, Color::FromRGB(0xE98A66)}}),
                                  {100, 130}, 140);
      s.dropShadow = art::ShadowStyle{{0, -7}, 7.0f, 0.0f, Color(0.5f, 0.2f, 0.1f, 0.4f)};
      s.bevel = art::BevelStyle{14.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.45f), Color(0.55f, 0.2f, 0.1f, 0.3f)};
      c.DrawShape(nose, s);
      art::Path shine;
      shine.AddEllipse({96, 142}, {26, 16});
      c.FillMask(art::Blur(c.Coverage(shine), 4.0f), art::Paint(Color(1, 1, 1, 0.7f)));
      // The nostrils, dark and deep.
      for (float x : {82.0f, 158.0f}) {
        art::Path hole;
        // The holes have to match the scene's nostril positions. From the picture's centre (120,
        // 95) they are 38 pixels sideways and 40 down, or 0.76 and 0.8 units; with the nose 0.3
        // below the face's centre that gives kNostrilX and the 1.1 in kNostrilY.
        hole.AddEllipse({x, 55}, {25, 16});
        art::ShapeStyle hs;
        hs.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0x1E0C08), Color::FromRGB(0x6A2E20)), {x, 52}, 26);
        hs.innerShadow = art::ShadowStyle{{0, -3}, 4.0f, 0.0f, Color(0, 0, 0, 0.6f)};
        c.DrawShape(hole, hs);
      }
    });
    nose_ = Make(t, "HairyNose");
  }
  return nose_;
}

const std::vector<engine::SpritePtr>& HairyNosesArt::Hairs() {
  if (hairs_.empty()) {
    // 30 x 130 pixels at 100 a unit; the root (pivot) is 6 pixels below the top.
    for (int v = 0; v < 3; ++v) {
      // The variant is part of the key, so each of the three strands has a texture of its own.
      auto t = art::PaintedTexture("hairynoses:hair:" + std::to_string(v), 30, 130, [v](art::Canvas& c) {
        const float phase = 1.1f * static_cast<float>(v);
        const float amp = 4.0f + 1.5f * static_cast<float>(v);
        art::Path strand;
        strand.MoveTo({15, 124});
        for (int i = 1; i <= 24; ++i) {
          float y = 124.0f - 116.0f * static_cast<float>(i) / 24.0f;
          // The wave starts at about a third of its strength near the root and reaches the full
          // amp at the tip. The widest variant has amp 7, so with half the 6.5 stroke it keeps
          // within about 10.3 pixels of the middle, inside the 15 available.
          float x = 15.0f + amp * std::sin(static_cast<float>(i) * 0.8f + phase) * (0.3f + 0.7f * static_cast<float>(i) / 24.0f);
          strand.LineTo({x, y});
        }
        c.Stroke(strand, art::StrokeStyle{6.5f}, art::Paint::Linear(engine::Gradient(Color::FromRGB(0x2A1610), Color::FromRGB(0x5A3322)), {15, 124}, {15, 6}));
        // A thin, pale copy shifted up and left gives the strand a lit side; it has to follow the
        // dark stroke or it would be covered.
        c.Stroke(strand.Transformed(art::Translation({-1.2f, 0.5f})), art::StrokeStyle{1.8f}, art::Paint(Color(1, 0.85f, 0.7f, 0.45f)));
        // The root bulb.
        art::Path bulb;
        bulb.AddCircle({15, 8}, 3.5f);
        c.Fill(bulb, art::Paint(Color::FromRGB(0xF4E3D0)));
      });
      // The pivot is the strand's first point, so a hair is placed and tilted about its root.
      // Below it lie 124 / 100 = 1.24 units of picture, which kHairLength gives as 1.25 for the
      // hit box.
      hairs_.push_back(Make(t, "NoseHair", {0.5f, 124.0f / 130.0f}, 100.0f));
    }
  }
  return hairs_;
}

const engine::SpritePtr& HairyNosesArt::Hand() {
  if (!hand_) {
    // The pivot of (82, 186) is on the finger's centre line, 4 pixels under its top edge in
    // DrawHand, so placing the sprite places the fingertip.
    auto t = art::PaintedTexture("hairynoses:hand", 160, 200, [](art::Canvas& c) { DrawHand(c); });
    // The fingertip is the pivot.
    hand_ = Make(t, "HintHand", {82.0f / 160.0f, 186.0f / 200.0f}, 100.0f);
  }
  return hand_;
}

// Gives four variants of one pluck. The scene copies this list into each hair set, which shares
// the clips themselves.
const std::vector<HairyNosesArt::Clip>& HairyNosesArt::Plucks() {
  if (plucks_.empty()) {
    engine::Synth synth;
    const float tones[] = {1900.0f, 2300.0f, 1650.0f, 2600.0f};
    int n = 0;
    for (float hz : tones) {
      // A short tug of noise and the snap of the root coming out.
      engine::Filter band{engine::Filter::Kind::BandPass, hz, 2.5f};
      engine::Voice tug{engine::Waveform::WhiteNoise, {0.002f, 0.03f, 0.0f, 0.02f}, 0.5f, static_cast<std::uint32_t>(n + 3)};
      engine::Samples s = synth.NoiseBurst(0.06f, band, tug);
      // The pop and the click follow the tone: at 1900 they are 855 and 3040. They enter at 0.035
      // and 0.04 seconds, while the 0.06 second burst is still sounding.
      engine::Samples pop = synth.Pop(hz * 0.45f, 0.05f, 0.6f, static_cast<std::uint32_t>(n + 7));
      synth.MixInto(s, pop, 0.035f);
      engine::Samples snap = synth.Click(hz * 1.6f, 0.01f, 0.45f);
      synth.MixInto(s, snap, 0.04f);
      // Levelled after the mixing, because adding the layers changes the peak; this way the four
      // plucks come out equally strong.
      engine::Synth::Normalize(s, 0.7f);
      // The count goes up only here, so the numbers derived from n above start at 0 while the clip
      // names start at 1.
      plucks_.push_back(synth.ToClip("HairPluck" + std::to_string(++n), std::move(s)));
    }
  }
  return plucks_;
}

const std::vector<HairyNosesArt::Clip>& HairyNosesArt::Ouches() {
  if (ouches_.empty()) {
    engine::Voices voices;
    using engine::Vowel;
    struct Cry {
      std::vector<Vowel> vowels;
      float from, to, seconds, mouth;
    };
    // The first three cries go down, such as 420 to 230, while the last and shortest goes up from
    // 640 to 900.
    const Cry cries[] = {
        {{Vowel::A, Vowel::A, Vowel::O, Vowel::U}, 420, 230, 0.45f, 1.15f},
        {{Vowel::A, Vowel::U}, 520, 300, 0.35f, 1.25f},
        {{Vowel::O, Vowel::U, Vowel::U}, 360, 210, 0.42f, 1.05f},
        {{Vowel::E, Vowel::I}, 640, 900, 0.25f, 1.4f},
    };
    int n = 0;
    for (const Cry& cry : cries) {
      // Reads n before the name below raises it, so the four cries get 21, 22, 23 and 24.
      engine::Samples s = voices.Formant(cry.vowels, cry.from, cry.to, cry.seconds, {6.0f, 0.4f}, cry.mouth, 0.6f,
                                         static_cast<std::uint32_t>(21 + n));
      ouches_.push_back(voices.synth().ToClip("HairOuch" + std::to_string(++n), std::move(s)));
    }
  }
  return ouches_;
}

}  // namespace Tranquo::MiniGame::HairyNoses
