/*
 * Draws the melon game's pictures as vector recipes and builds its sounds from synthesised tones.
 * Each sprite getter passes a key, a pixel size and a recipe through Painted to the engine's paint
 * cache, so no sprite is stored in this class. The two sound getters work differently: they fill a
 * member on the first call and return a reference to it from then on. Recipe coordinates are
 * pixels with y pointing up, and the pivots and sizes chosen here are what the scene's positions
 * rely on.
 */
#include "minigames/fidget/watermelonseeds/seeds_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/art/canvas.h"
#include "engine/art/paint_cache.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"

namespace Tranquo::MiniGame::WatermelonSeeds {
namespace {

namespace art = engine::art;
using engine::Color;

// Pixels per world unit: the 36 x 56 px seed comes out 0.36 x 0.56 units.
constexpr float kPpu = 100.0f;

// The key stands for the finished picture, so two different recipes must not share one. The size
// and ppu together set the size in the world.
engine::SpritePtr Painted(const std::string& key, int w, int h, const art::Recipe& recipe, glm::vec2 pivot = {0.5f, 0.5f},
                          float ppu = kPpu) {
  return art::PaintedSprite(key, w, h, recipe, pivot, ppu);
}

// The lower half of a disc: the flat edge on top at y = top.
art::Path HalfDisc(glm::vec2 centre, float radius) {
  // The path starts at the left end, where the arc also starts (180 degrees). The arc then runs
  // through 270, which is straight down because y points up, and Close draws the flat cut back to
  // the left.
  art::Path p;
  p.MoveTo({centre.x - radius, centre.y});
  p.Arc(centre, radius, 180.0f, 360.0f);
  p.Close();
  return p;
}

}  // namespace

SeedsArt& SeedsArt::Get() { return engine::Engine::Get().GetModule<SeedsArt>(); }

engine::SpritePtr SeedsArt::Slice() {
  // The 40 extra pixels are a 20 px margin on both sides, room for the shadow and the soft edges.
  // With a radius of 4.9 units the picture is 1020 x 530 px and the middle of the cut, o, lies at
  // (510, 510). The pivot at the end repeats those 20 px as a fraction of h, so it falls exactly
  // on o; change the margin in one place and the slice shifts against its seeds.
  const int w = static_cast<int>(kSliceRadius * 2.0f * kPpu) + 40;
  const int h = static_cast<int>(kSliceRadius * kPpu) + 40;
  return Painted("seeds:slice", w, h, [w, h](art::Canvas& c) {
    const glm::vec2 o(static_cast<float>(w) * 0.5f, static_cast<float>(h) - 20.0f);
    const float R = kSliceRadius * kPpu;
    // The dark green rind with its stripes, a pale band, then the juicy flesh.
    art::ShapeStyle rind;
    rind.fill = art::Paint::Pattern([o](glm::vec2 p) {
      // The colour depends on the angle round the middle alone, so the stripes run straight out to
      // the skin. The inner sine shifts the phase, which makes the stripes uneven in width, and
      // the result stays within 0 to 1.
      const float a = std::atan2(p.y - o.y, p.x - o.x);
      const float stripe = 0.5f + 0.5f * std::sin(a * 38.0f + 2.0f * std::sin(a * 9.0f));
      return Color::LerpUnclamped(Color::FromRGB(0x1F6B32), Color::FromRGB(0x3E9E4A), stripe).WithAlpha(1.0f);
    });
    rind.dropShadow = art::ShadowStyle{{0.0f, -10.0f}, 12.0f, 0.0f, Color(0.15f, 0.1f, 0.2f, 0.35f)};
    rind.bevel = art::BevelStyle{10.0f, 1.0f, 100.0f, 45.0f, Color(1, 1, 1, 0.45f), Color(0, 0.1f, 0, 0.4f)};
    c.DrawShape(HalfDisc(o, R), rind);
    art::ShapeStyle band;
    band.fill = art::Paint(Color::FromRGB(0xE4F7C9));
    // The half discs are painted from large to small, each covering the middle of the last: radius
    // 490, then 460, then 446 px. What stays visible is 30 px of rind and 14 px of pale band.
    c.DrawShape(HalfDisc(o, R - 30.0f), band);
    art::ShapeStyle flesh;
    flesh.fill = art::Paint::Pattern([o, R](glm::vec2 p) {
      // Distance as a share of the full radius. The flesh keeps its inner colour up to 0.55 and
      // then fades outwards; at its own edge d is 446 / 490 = 0.91, which gives a blend of about
      // 0.94.
      const float d = glm::length(p - o) / R;
      Color inner = Color::FromRGB(0xFF4D6A), outer = Color::FromRGB(0xFF8A8F);
      Color col = Color::LerpUnclamped(inner, outer, std::clamp((d - 0.55f) * 2.6f, 0.0f, 1.0f));
      // Fine juicy grain.
      const float grain = 0.5f + 0.5f * std::sin(p.x * 0.37f + std::sin(p.y * 0.23f) * 3.0f) * std::sin(p.y * 0.41f);
      return Color::LerpUnclamped(col, Color::FromRGB(0xFFB3BE), 0.12f * grain).WithAlpha(1.0f);
    });
    flesh.innerShadow = art::ShadowStyle{{0.0f, -4.0f}, 10.0f, 0.0f, Color(0.6f, 0.05f, 0.15f, 0.4f)};
    flesh.gloss = art::GlossStyle{0.22f, 0.35f, 0.03f, Color(1.0f, 0.95f, 0.95f)};
    c.DrawShape(HalfDisc(o, R - 44.0f), flesh);
    // The cut catches the light along its top.
    art::Path cut;
    // The strip stops 50 px short of both ends, so it stays on the flesh, and lies 2 to 10 px
    // below the cut. Blurring its mask turns it into a soft glow.
    cut.AddRoundedRect({o.x - R + 50.0f, o.y - 10.0f, 2.0f * R - 100.0f, 8.0f}, 4.0f);
    c.FillMask(art::Blur(c.Coverage(cut), 3.0f), art::Paint(Color(1, 1, 1, 0.55f)));
  }, {0.5f, 1.0f - 20.0f / static_cast<float>(h)});
}

engine::SpritePtr SeedsArt::Seed() {
  return Painted("seeds:seed", 36, 56, [](art::Canvas& c) {
    // A teardrop, narrow end up, glossy black-brown.
    art::Path drop;
    // The tip is at y = 54, near the top of the 56 px picture. The scene turns the seeds on the
    // assumption that the tip is the sprite's up direction.
    drop.MoveTo({18.0f, 54.0f});
    drop.CubicTo({26.0f, 40.0f}, {34.0f, 22.0f}, {30.0f, 11.0f});
    drop.CubicTo({26.0f, 1.0f}, {10.0f, 1.0f}, {6.0f, 11.0f});
    drop.CubicTo({2.0f, 22.0f}, {10.0f, 40.0f}, {18.0f, 54.0f});
    drop.Close();
    art::ShapeStyle s;
    s.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0x1A1014)}, {1.0f, Color::FromRGB(0x4A2E2A)}}),
                                {6.0f, 0.0f}, {30.0f, 40.0f});
    s.gloss = art::GlossStyle{0.5f, 0.45f, 0.05f, Color(1.0f, 1.0f, 1.0f)};
    s.dropShadow = art::ShadowStyle{{1.0f, -2.0f}, 2.0f, 0.0f, Color(0.4f, 0.0f, 0.1f, 0.45f)};
    c.DrawShape(drop, s);
    art::Path spot;
    spot.AddEllipse({13.0f, 24.0f}, {3.0f, 6.0f});
    c.FillMask(art::Blur(c.Coverage(spot), 1.2f), art::Paint(Color(1, 1, 1, 0.75f)));
  });
}

engine::SpritePtr SeedsArt::Plate() {
  return Painted("seeds:plate", 1000, 140, [](art::Canvas& c) {
    art::Path plate;
    // The ellipse spans y = 22 to 134, the same range as the gradient below, so the full blend is
    // used. The space under it leaves room for the shadow.
    plate.AddEllipse({500.0f, 78.0f}, {490.0f, 56.0f});
    art::ShapeStyle s;
    s.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0xD9E4F2)}, {1.0f, Color::FromRGB(0xFFFFFF)}}),
                                {0.0f, 22.0f}, {0.0f, 134.0f});
    s.dropShadow = art::ShadowStyle{{0.0f, -8.0f}, 10.0f, 0.0f, Color(0.2f, 0.15f, 0.3f, 0.35f)};
    s.gloss = art::GlossStyle{0.3f, 0.4f, 0.03f, Color::White()};
    c.DrawShape(plate, s);
    art::Path well;
    // The well's centre is 6 px above the plate's, which leaves 26 px of rim in front and 14 px
    // behind, as on a plate seen from slightly above.
    well.AddEllipse({500.0f, 84.0f}, {400.0f, 36.0f});
    art::ShapeStyle w;
    w.fill = art::Paint(Color::FromRGB(0xEEF3FA));
    w.innerShadow = art::ShadowStyle{{0.0f, -5.0f}, 8.0f, 0.0f, Color(0.3f, 0.35f, 0.5f, 0.35f)};
    c.DrawShape(well, w);
  });
}

engine::SpritePtr SeedsArt::Backdrop() {
  // Painted at 25 px per unit instead of 100, enough for a soft picture. It covers 10.8 x 19.2
  // units, and 19.2 is twice the camera's orthographicSize of 9.6.
  return Painted("seeds:backdrop", 270, 480, [](art::Canvas& c) {
    art::Path all;
    all.AddRect({0.0f, 0.0f, 270.0f, 480.0f});
    c.Fill(all, art::Paint::Pattern([](glm::vec2 p) {
      // An oval glow centred 40 px above the middle of the picture. The distance is capped at 1,
      // so the corners keep the outer colour instead of running past it.
      glm::vec2 q((p.x - 135.0f) / 170.0f, (p.y - 280.0f) / 260.0f);
      const float d = std::min(1.0f, glm::length(q));
      Color col = Color::LerpUnclamped(Color::FromRGB(0xFFF6E0), Color::FromRGB(0xB8E8C8), d * d);
      // Soft gingham of a picnic cloth.
      const bool a = static_cast<int>(std::floor(p.x / 22.0f)) % 2 == 0;
      const bool b = static_cast<int>(std::floor(p.y / 22.0f)) % 2 == 0;
      // Columns and rows add up, which gives three tones: 0 where neither is tinted, 0.05 where
      // one is and 0.1 where they cross.
      const float check = (a ? 0.05f : 0.0f) + (b ? 0.05f : 0.0f);
      return Color::LerpUnclamped(col, Color::FromRGB(0x6FC48A), check).WithAlpha(1.0f);
    }));
  }, {0.5f, 0.5f}, 25.0f);
}

engine::SpritePtr SeedsArt::Droplet() {
  return Painted("seeds:droplet", 32, 32, [](art::Canvas& c) {
    art::Path d;
    d.AddCircle({16.0f, 16.0f}, 12.0f);
    // White, so that the tint comes from the particle system's start colours.
    c.FillMask(art::Blur(c.Coverage(d), 1.5f), art::Paint(Color::White()));
  });
}

const std::vector<SeedsArt::Clip>& SeedsArt::SeedPops() {
  // Filled once and not changed afterwards, so a reference from an earlier call stays good. The
  // list is never returned empty, which the scene needs because it divides by its size.
  if (pops_.empty()) {
    engine::Voices voices;
    const engine::Synth& synth = voices.synth();
    const float pitches[] = {620.0f, 700.0f, 560.0f, 780.0f, 660.0f};
    int n = 0;
    for (float hz : pitches) {
      // A wet pop out of the flesh and a tiny tick as the seed lets go.
      engine::Samples pop = synth.Pop(hz, 0.1f, 0.7f);
      // Here n is still the count of clips made so far, so the ticks rise from 3600 Hz to 4200 Hz
      // in steps of 150. It goes up only when the clip is named, and the names run from SeedPop1
      // to SeedPop5.
      engine::Samples tick = synth.Click(3600.0f + 150.0f * static_cast<float>(n), 0.008f, 0.35f);
      synth.MixInto(pop, tick, 0.004f);
      // Finish comes after the mix so that it works on pop and tick together.
      voices.Finish(pop, 0.75f);
      pops_.push_back(synth.ToClip("SeedPop" + std::to_string(++n), std::move(pop)));
    }
  }
  return pops_;
}

const SeedsArt::Clip& SeedsArt::Cheer() {
  if (!cheer_) {
    engine::Voices voices;
    const engine::Synth& synth = voices.synth();
    engine::Samples cheer = voices.Cheer(1.4f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    // A rising C major chord over the cheer, its notes starting at 0, 0.09, 0.18 and 0.27 s.
    for (int i = 0; i < 4; ++i) synth.MixInto(cheer, voices.Bell(notes[i], 0.8f), 0.09f * static_cast<float>(i), 0.5f);
    voices.Finish(cheer, 0.8f);
    cheer_ = synth.ToClip("SeedsCheer", std::move(cheer));
  }
  return cheer_;
}

}  // namespace Tranquo::MiniGame::WatermelonSeeds
