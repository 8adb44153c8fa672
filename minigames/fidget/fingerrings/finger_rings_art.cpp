/*
 * Paints the textures and synthesizes the sounds of the finger rings in code. Each asset is built
 * on the first request, kept in a member and handed back by reference, so the first call carries
 * the cost and later ones only return what is stored. Callers share these assets: a change made to
 * one of them shows wherever it is used.
 */
#include "minigames/fidget/fingerrings/finger_rings_art.h"

#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/matcap.h"
#include "engine/art/paint_cache.h"
#include "engine/art/path.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"
#include "engine/render/texture.h"

namespace Bopple::MiniGame::FingerRing {
namespace {

namespace art = engine::art;
using engine::Color;

}  // namespace

FingerRingsArt& FingerRingsArt::Get() { return engine::Engine::Get().GetModule<FingerRingsArt>(); }

// The same material goes to the wall tubes, the rim, the hub and the cuff's stripe, so recolouring
// it recolours them all.
const engine::MaterialPtr& FingerRingsArt::Frame() {
  if (!frame_) frame_ = art::MatcapMaterial(art::MatcapKind::Metal, Color::FromRGB(0xE0B24A), 128);
  return frame_;
}

const engine::MaterialPtr& FingerRingsArt::Plate() {
  if (!plate_) plate_ = art::MatcapMaterial(art::MatcapKind::Rubber, Color::FromRGB(0x7FCFC4), 128);
  return plate_;
}

// The five colours are made together before a reference is handed out, so no later push_back moves
// the vector's storage under a caller. The index wraps, so ring 7 takes colour 2. The remainder is
// signed, so i must not be negative.
const engine::MaterialPtr& FingerRingsArt::Ring(int i) {
  if (rings_.empty()) {
    const Color colors[kRingColors] = {Color::FromRGB(0xFF6B8B), Color::FromRGB(0x4D96FF), Color::FromRGB(0x5CC98F),
                                       Color::FromRGB(0xB58CFF), Color::FromRGB(0xFF9F43)};
    for (const Color& c : colors) rings_.push_back(art::MatcapMaterial(art::MatcapKind::Jelly, c, 128));
  }
  return rings_[static_cast<std::size_t>(i % kRingColors)];
}

const engine::MaterialPtr& FingerRingsArt::Skin() {
  if (!skin_) skin_ = art::MatcapMaterial(art::MatcapKind::GlossyPlastic, Color::FromRGB(0xE9946C), 128);
  return skin_;
}

const engine::MaterialPtr& FingerRingsArt::Nail() {
  if (!nail_) nail_ = art::MatcapMaterial(art::MatcapKind::GlossyPlastic, Color::FromRGB(0xFF8FB1), 128);
  return nail_;
}

const engine::MaterialPtr& FingerRingsArt::Cuff() {
  if (!cuff_) cuff_ = art::MatcapMaterial(art::MatcapKind::GlossyPlastic, Color::FromRGB(0x7C6CF2), 128);
  return cuff_;
}

const engine::SpritePtr& FingerRingsArt::Backdrop() {
  if (!backdrop_) {
    constexpr int W = 216, H = 384;  // 20 pixels a unit
    backdrop_ = art::PaintedSprite(
        "fingerrings:backdrop", W, H,
        [](art::Canvas& c) {
          // A warm peach wall fading to cream at the top, a sunburst glowing behind the frame.
          c.Fill(art::Path().AddRect(c.bounds()),
                 art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0xFFC9A8)},
                                                      {0.5f, Color::FromRGB(0xFFE4C7)},
                                                      {1.0f, Color::FromRGB(0xFFF6E3)}}),
                                    {0.0f, 0.0f}, {0.0f, static_cast<float>(H)}));
          // Y runs upward, so this lies 230.4 - 192 = 38.4 pixels, or 1.92 units, above the
          // sprite's centre. Seen from the scene's camera that is right behind the frame's centre;
          // moving the camera, the frame or the backdrop needs a new value.
          const glm::vec2 o{W * 0.5f, H * 0.6f};
          // Wedges of 11.25 degrees every 22.5 leave gaps as wide as the rays. The farthest corner
          // is about 254.5 pixels from o, so a length of 260 carries the rays past the canvas
          // edge.
          for (int k = 0; k < 16; ++k) {
            const float a0 = glm::radians(22.5f * static_cast<float>(k));
            const float a1 = a0 + glm::radians(11.25f);
            art::Path ray;
            ray.AddPolygon({o, o + 260.0f * glm::vec2(std::cos(a0), std::sin(a0)), o + 260.0f * glm::vec2(std::cos(a1), std::sin(a1))});
            c.Fill(ray, art::Paint(Color(1.0f, 1.0f, 1.0f, 0.16f)));
          }
          c.Fill(art::Path().AddCircle(o, 120.0f),
                 art::Paint::Radial(engine::Gradient(Color(1.0f, 1.0f, 0.95f, 0.7f), Color(1.0f, 0.95f, 0.85f, 0.0f)), o, 120.0f));
          // A soft table edge at the foot, where the hand rests.
          art::ShapeStyle table;
          table.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0xE79C7A), Color::FromRGB(0xF6B995)), {0.0f, 0.0f}, {0.0f, 96.0f});
          table.bevel = art::BevelStyle{6.0f, 1.0f, 110.0f, 40.0f, Color(1, 1, 1, 0.5f), Color(0.4f, 0.2f, 0.1f, 0.25f)};
          art::Path top;
          top.MoveTo({0.0f, 0.0f}).LineTo({0.0f, 90.0f}).CubicTo({70.0f, 100.0f}, {146.0f, 100.0f}, {216.0f, 90.0f}).LineTo({216.0f, 0.0f}).Close();
          c.DrawShape(top, table);
          // Confetti of little glossy rings, in the rings' own colours.
          const Color dots[] = {Color::FromRGB(0xFF6B8B), Color::FromRGB(0x4D96FF), Color::FromRGB(0x5CC98F),
                                Color::FromRGB(0xB58CFF), Color::FromRGB(0xFF9F43)};
          // Fixed steps wrapped by fmod scatter the rings without a random source, so the picture
          // is the same each time. For i = 5, x is 248 wrapped to 32, and y is 110 + 182 = 292.
          // The base of 110 keeps the centres above the table edge, which peaks at 97.5. The
          // colours in dots repeat those in Ring() and have to be changed with them.
          for (int i = 0; i < 18; ++i) {
            const glm::vec2 at{std::fmod(47.0f * static_cast<float>(i) + 13.0f, static_cast<float>(W)),
                               110.0f + std::fmod(83.0f * static_cast<float>(i) + 31.0f, static_cast<float>(H) - 120.0f)};
            const float r = 3.0f + static_cast<float>(i % 3);
            c.Stroke(art::Path().AddCircle(at, r), art::StrokeStyle{1.8f}, art::Paint(dots[i % 5].WithAlpha(0.45f)));
          }
        },
        {0.5f, 0.5f}, 20.0f);
  }
  return backdrop_;
}

const engine::SpritePtr& FingerRingsArt::TurnArrow() {
  if (!arrow_) {
    constexpr int kSize = 256;
    engine::TexturePtr t = art::PaintedTexture("fingerrings:arrow", kSize, kSize, [](art::Canvas& c) {
      const glm::vec2 o{kSize * 0.5f, kSize * 0.5f};
      const float r = kSize * 0.4f;
      art::Path arc;
      arc.Arc(o, r, 200.0f, 330.0f);
      const Color ink = Color::FromRGB(0xFF7A59);
      c.Stroke(arc, art::StrokeStyle{18.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color(0.45f, 0.3f, 0.1f, 0.35f)));
      c.Stroke(arc, art::StrokeStyle{12.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(ink));
      // The head at the arc's end, pointing along it (counter-clockwise).
      const float a = 330.0f / 57.29578f;
      const glm::vec2 tip = o + r * glm::vec2(std::cos(a), std::sin(a));
      // The outward direction turned a quarter, which is the way the angle grows. At 330 degrees
      // it is about (0.5, 0.87), so the head points up and to the right.
      const glm::vec2 along{-std::sin(a), std::cos(a)};
      const glm::vec2 out{std::cos(a), std::sin(a)};
      art::Path head;
      head.AddPolygon({tip + along * 34.0f, tip + out * 26.0f, tip - out * 26.0f});
      art::ShapeStyle s;
      s.fill = art::Paint(ink);
      s.stroke = art::StrokeStyle{4.0f, art::LineJoin::Round, art::LineCap::Round};
      s.strokePaint = art::Paint(Color(0.45f, 0.3f, 0.1f, 0.35f));
      c.DrawShape(head, s);
    });
    arrow_ = engine::Sprite::Create(t, {0.5f, 0.5f}, 50.0f);
    arrow_->name = "FingerRingsArrow";
  }
  return arrow_;
}

const FingerRingsArt::Clip& FingerRingsArt::Ratchet() {
  if (!ratchet_) {
    engine::Synth synth;
    // Eight soft ticks in half a second, looping seamlessly: the dial's detents.
    engine::Samples out = synth.Silence(0.5f);
    // Ticks start every 0.0625 s, the last at 0.4375, so the pause across the loop's seam equals
    // the pauses inside it.
    for (int i = 0; i < 8; ++i) {
      engine::Samples tick = synth.Click(2100.0f + 120.0f * static_cast<float>(i % 3), 0.012f, 0.35f);
      synth.MixInto(out, tick, 0.0625f * static_cast<float>(i));
    }
    // Holds the clip to exactly half a second after mixing, since a longer tail would make the
    // loop stumble.
    out.resize(synth.FramesFor(0.5f));
    ratchet_ = synth.ToClip("FingerRingsRatchet", std::move(out));
  }
  return ratchet_;
}

const FingerRingsArt::Clip& FingerRingsArt::Chime(int i) {
  if (chimes_.empty()) {
    engine::Voices voices;
    // C, D, E, G and A of one octave, a pentatonic scale, so chimes that overlap do not clash.
    const float notes[] = {1046.5f, 1174.7f, 1318.5f, 1568.0f, 1760.0f};
    int n = 0;
    for (float hz : notes) {
      engine::Samples bell = voices.Bell(hz, 0.7f, 3.5f, 2.0f, 0.6f);
      chimes_.push_back(voices.synth().ToClip("FingerRingsChime" + std::to_string(++n), std::move(bell)));
    }
  }
  return chimes_[static_cast<std::size_t>(i) % chimes_.size()];
}

}  // namespace Bopple::MiniGame::FingerRing
