/*
 * Paints the lawn mower's pictures in code and makes its engine sound, each on first request.
 * Every getter checks its own member, fills it if empty and returns a reference to it, so later
 * calls cost nothing and share the same sprites. Single pictures become one sprite each, while
 * tufts and tyres are painted side by side on one sheet and then cut into equal cells. Within a
 * painting the order of the strokes is the stacking order. Pixel y runs upwards, so shadows have a
 * negative y offset.
 */
#include "minigames/fidget/lawnmower/lawn_mower_art.h"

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
#include "minigames/fidget/lawnmower/lawn_mower_scene.h"
#include "minigames/fidget/steered/machine_art.h"
#include "minigames/fidget/steered/machine_sound.h"

namespace Tranquo::MiniGame::CutTheGrass {
namespace {

namespace art = engine::art;
using engine::Color;

using Steered::Vertical;

// This machine's glossy plastic shell.
art::ShapeStyle Plastic(Color base, float y0, float y1) {
  // One look serves all the mower's shell parts. y0 and y1 are the bottom and top of the painted
  // shape: the deck starts at 84 and is 170 high, so it passes 84 and 254.
  static const Steered::PlasticLook look{0.2f, {4.0f, -6.0f}, 5.0f, Color(0.05f, 0.15f, 0.05f, 0.4f), 7.0f, Color(0.35f, 0.12f, 0.0f, 0.4f)};
  return Steered::Plastic(base, y0, y1, look);
}

}  // namespace

// The garden is painted at 48 pixels a world unit, centred on the camera's view.
constexpr float kGardenPpu = 48.0f;
// The lawn is a little larger than the planted area. Tufts stand between x -3.1 and 3.1 and
// between z -3.2 and 11.3, which leaves 0.35 at the sides and 0.4 at both ends. A change to the
// layout in SpawGlass needs a matching change here.
constexpr float kLawnHalfWidth = 3.45f;
constexpr float kLawnBottom = -3.6f, kLawnTop = 11.7f;


LawnMowerArt& LawnMowerArt::Get() { return engine::Engine::Get().GetModule<LawnMowerArt>(); }

const engine::SpritePtr& LawnMowerArt::Garden() {
  if (!garden_) {
    garden_ = art::PaintedSprite(
        "lawnmower:garden", 570, 1008,
        [](art::Canvas& c) {
          const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
          // Turns a pixel into a garden position, with pixel y becoming world z. The middle of the
          // picture, (285, 504), maps to x 0 and z kViewCentreZ, so the sprite has to be placed at
          // that z for the painted lawn to lie under the tufts.
          auto world = [w, h](glm::vec2 p) {
            return glm::vec2((p.x - w * 0.5f) / kGardenPpu, (p.y - h * 0.5f) / kGardenPpu + kViewCentreZ);
          };
          c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Pattern([=](glm::vec2 p) {
            const glm::vec2 q = world(p);
            const bool lawn = std::abs(q.x) < kLawnHalfWidth && q.y > kLawnBottom && q.y < kLawnTop;
            if (lawn) {
              // Short mown grass in light and dark stripes.
              const bool stripe = static_cast<int>(std::floor((q.x + kLawnHalfWidth) / 1.15f)) % 2 == 0;
              const float n = 0.5f + 0.5f * art::Fbm({p.x / 4.0f, p.y / 4.0f}, 21);
              Color g = stripe ? Color::FromRGB(0x9BD66E) : Color::FromRGB(0x86C45C);
              return Color::LerpUnclamped(g, Color::FromRGB(0x6FAE48), 0.35f * n);
            }
            // The distance to the nearest of the four border lines. Lawn pixels have already
            // returned, so the edging lies wholly outside the grass, 0.28 units or about 13 pixels
            // wide.
            const float edge = std::min(std::abs(std::abs(q.x) - kLawnHalfWidth), std::min(std::abs(q.y - kLawnBottom), std::abs(q.y - kLawnTop)));
            if (edge < 0.28f) return Color::FromRGB(0xE4D8C4);  // the stone edging
            // Flower beds of dark soil with a path of gravel around.
            const float n = art::Fbm({p.x / 6.0f, p.y / 6.0f}, 22);
            return Color::LerpUnclamped(Color::FromRGB(0x6B4A34), Color::FromRGB(0x8A6246), 0.5f + 0.5f * n);
          }));
          // Flowers and shrubs dotted along the beds.
          const Color petals[] = {Color::FromRGB(0xFF7AA8), Color::FromRGB(0xFFD452), Color::FromRGB(0xB488FF), Color::FromRGB(0xFF8C5A), Color::White()};
          for (int i = 0; i < 70; ++i) {
            // The hash gives the same places on each run, so the garden does not change between
            // starts.
            glm::vec2 at{art::Hash01(i, 1, 5) * w, art::Hash01(i, 2, 5) * h};
            const glm::vec2 q = world(at);
            // Skips places on the lawn or within 0.6 of it, so fewer than 70 plants may remain.
            // That margin is about 29 pixels, more than a shrub's radius of 20, which keeps the
            // leaves off the grass.
            if (std::abs(q.x) < kLawnHalfWidth + 0.6f && q.y > kLawnBottom - 0.6f && q.y < kLawnTop + 0.6f) continue;
            const bool shrub = i % 4 == 0;
            art::Path leaf;
            leaf.AddCircle(at, shrub ? 20.0f : 11.0f);
            art::ShapeStyle ls;
            ls.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0x6CCB5F), Color::FromRGB(0x2F7D3A)), at + glm::vec2(-4, 5), shrub ? 24.0f : 13.0f);
            ls.dropShadow = art::ShadowStyle{{2.0f, -3.0f}, 3.0f, 0.0f, Color(0, 0, 0, 0.35f)};
            c.DrawShape(leaf, ls);
            if (shrub) continue;
            const Color petal = petals[i % 5];
            for (int k = 0; k < 5; ++k) {
              // 1.2566 is a fifth of a full turn, which spreads the five petals evenly. Adding i
              // turns each flower differently.
              const float a = 1.2566f * static_cast<float>(k) + static_cast<float>(i);
              art::Path pp;
              pp.AddCircle(at + glm::vec2(std::cos(a), std::sin(a)) * 5.5f, 4.2f);
              c.Fill(pp, art::Paint(petal));
            }
            art::Path eye;
            eye.AddCircle(at, 3.0f);
            c.Fill(eye, art::Paint(Color::FromRGB(0xFFE07A)));
          }
        },
        {0.5f, 0.5f}, kGardenPpu);
    garden_->name = "LawnGarden";
  }
  return garden_;
}

const std::vector<engine::SpritePtr>& LawnMowerArt::Tufts() {
  if (tufts_.empty()) {
    constexpr int kCell = 72, kKinds = 3;
    engine::TexturePtr sheet = art::PaintedTexture("lawnmower:tufts", kCell * kKinds, kCell, [](art::Canvas& c) {
      for (int k = 0; k < kKinds; ++k) {
        // The centre of cell k: x is 36, 108 and 180 for the three kinds.
        const glm::vec2 o{kCell * (k + 0.5f), kCell * 0.5f};
        // A soft shadow under the tuft, then blades leaning out from its root.
        art::Path shade;
        shade.AddCircle(o + glm::vec2(2, -3), 24.0f);
        c.FillMask(art::Blur(c.Coverage(shade), 6.0f), art::Paint(Color(0.1f, 0.25f, 0.05f, 0.45f)));
        for (int b = 0; b < 16; ++b) {
          // 0.3927 is a sixteenth of a full turn. The hash shifts each blade by less than that
          // step, so the tuft looks uneven without leaving large holes, and the 0.7 turns the
          // three kinds against each other.
          const float a = 0.3927f * static_cast<float>(b) + 0.7f * static_cast<float>(k) + 0.25f * art::Hash01(b, k, 8);
          // With a hash from 0 to 1 the blades are 22 to 32 pixels long. They must stay under 36,
          // half a cell, or their tips would show up in the neighbouring sprite.
          const float len = 22.0f + 10.0f * art::Hash01(b, k, 9);
          const glm::vec2 dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
          art::Path blade;
          blade.AddPolygon({o + side * 3.5f, o + dir * len * 0.6f + side * 3.0f, o + dir * len, o + dir * len * 0.6f - side * 3.0f, o - side * 3.5f});
          const Color tip = b % 3 == 0 ? Color::FromRGB(0x9FE36B) : Color::FromRGB(0x6CCB4A);
          c.Fill(blade, art::Paint::Linear(engine::Gradient(Color::FromRGB(0x2E7A2A), tip), o, o + dir * len));
        }
        art::Path heart;
        heart.AddCircle(o, 6.0f);
        // The blurred spot covers the place where all the blades meet. It has to come after them.
        c.FillMask(art::Blur(c.Coverage(heart), 2.0f), art::Paint(Color::FromRGB(0x3F9A36)));
      }
    });
    for (int k = 0; k < kKinds; ++k) {
      // 72 pixels at 95 per unit make a tuft about 0.76 wide. Tufts stand 0.5 apart, so neighbours
      // overlap and the lawn looks closed.
      auto s = engine::Sprite::Create(sheet, engine::Rect(static_cast<float>(k * kCell), 0.0f, kCell, kCell), {0.5f, 0.5f}, 95.0f);
      s->name = "GrassTuft" + std::to_string(k);
      tufts_.push_back(std::move(s));
    }
  }
  return tufts_;
}

const engine::SpritePtr& LawnMowerArt::Deck() {
  if (!deck_) {
    deck_ = art::PaintedSprite(
        "lawnmower:deck", 190, 260,
        [](art::Canvas& c) {
          const float w = static_cast<float>(c.width());
          // The handle at the back.
          art::Path bar;
          // An open U whose ends reach up to y 110. The deck starts at 84 and is painted later, so
          // it covers them.
          bar.MoveTo({40.0f, 110.0f}).LineTo({40.0f, 14.0f}).LineTo({w - 40.0f, 14.0f}).LineTo({w - 40.0f, 110.0f});
          c.Stroke(bar.Transformed(art::Translation({3.0f, -4.0f})), art::StrokeStyle{11.0f}, art::Paint(Color(0, 0, 0, 0.3f)));
          c.Stroke(bar, art::StrokeStyle{10.0f}, art::Paint::Linear(engine::Gradient(Color::FromRGB(0x8F98A3), Color::FromRGB(0xF1F4F8)), {0, 8}, {0, 22}));
          art::Path grip;
          grip.AddRoundedRect({50.0f, 4.0f, w - 100.0f, 20.0f}, 10.0f);
          c.Fill(grip, Vertical(Color::FromRGB(0x22242A), Color::FromRGB(0x4E535D), 4, 24));
          // The round deck.
          art::Path deck;
          deck.AddRoundedRect({14.0f, 84.0f, w - 28.0f, 170.0f}, 60.0f);
          c.DrawShape(deck, Plastic(Color::FromRGB(0x3DB56A), 84, 254));
          // The engine on top, with its pull cord and a cap.
          art::Path engine;
          engine.AddCircle({w * 0.5f, 170.0f}, 46.0f);
          art::ShapeStyle es;
          // The local path named engine does not get in the way of engine::Gradient, because a
          // name in front of :: is looked up only among namespaces, types and templates.
          es.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0x5A606C), Color::FromRGB(0x23262C)), {w * 0.5f - 12.0f, 184.0f}, 54.0f);
          es.dropShadow = art::ShadowStyle{{3.0f, -5.0f}, 4.0f, 0.0f, Color(0, 0, 0, 0.45f)};
          es.gloss = art::GlossStyle{0.35f, 0.45f, 0.15f, Color::White()};
          c.DrawShape(engine, es);
          for (int i = 0; i < 6; ++i) {
            art::Path fin;
            // The radii run from 18 to 40.5, which keeps the fins inside the engine's circle of
            // 46.
            fin.Arc({w * 0.5f, 170.0f}, 18.0f + 4.5f * static_cast<float>(i), 200.0f, 340.0f);
            c.Stroke(fin, art::StrokeStyle{1.6f}, art::Paint(Color(1, 1, 1, 0.18f)));
          }
          art::Path cap;
          cap.AddCircle({w * 0.5f + 18.0f, 188.0f}, 12.0f);
          art::ShapeStyle cs;
          cs.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0xFFE27A), Color::FromRGB(0xE0A21C)), {w * 0.5f + 14.0f, 192.0f}, 14.0f);
          c.DrawShape(cap, cs);
          // The side chute the clippings fly out of.
          art::Path chute;
          // The chute spans x 156 to 186 and the deck ends at 176, so it sticks out by 10 pixels
          // on the right.
          chute.AddRoundedRect({w - 34.0f, 120.0f, 30.0f, 60.0f}, 10.0f);
          c.DrawShape(chute, Plastic(Color::FromRGB(0x2F9A57), 120, 180));
        },
        {0.5f, 0.5f}, 120.0f);
    deck_->name = "LawnMowerDeck";
  }
  return deck_;
}

const std::vector<engine::SpritePtr>& LawnMowerArt::Tyres() {
  if (tyres_.empty()) {
    constexpr int kW = 28, kH = 56, kSteps = 3;
    engine::TexturePtr sheet = art::PaintedTexture("lawnmower:tyres", kW * kSteps, kH, [](art::Canvas& c) {
      for (int k = 0; k < kSteps; ++k) {
        const float x0 = static_cast<float>(k * kW);
        art::Path tyre;
        tyre.AddRoundedRect({x0 + 2.0f, 2.0f, 24.0f, 52.0f}, 9.0f);
        art::ShapeStyle ts;
        // Dark at both edges and lighter in the middle, which makes the flat shape look round
        // across its width.
        ts.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0x16171A)}, {0.5f, Color::FromRGB(0x4B4F58)}, {1.0f, Color::FromRGB(0x16171A)}}),
                                     {x0 + 2, 0}, {x0 + 26, 0});
        c.DrawShape(tyre, ts);
        // The tread bars, a third of a bar further on in each step.
        c.PushClip(tyre);
        for (int i = -1; i < 7; ++i) {
          art::Path tread;
          // The bars are 8 pixels apart and each step moves them by 8 / 3. Three steps add up to
          // one whole gap, so going from the last sprite back to the first shows no jump. The row
          // starts at i = -1 so that the lower end stays filled as the bars move up, and the clip
          // trims what sticks out.
          const float y = 6.0f + 8.0f * static_cast<float>(i) + 8.0f * static_cast<float>(k) / kSteps;
          tread.MoveTo({x0 + 5.0f, y}).LineTo({x0 + 23.0f, y + 3.0f});
          c.Stroke(tread, art::StrokeStyle{2.2f}, art::Paint(Color(1, 1, 1, 0.22f)));
        }
        // Each PushClip needs its PopClip before the next tyre, or that tyre would be cut to the
        // outline of this one.
        c.PopClip();
      }
    });
    for (int k = 0; k < kSteps; ++k) {
      // The same 120 pixels per unit as the deck, so both keep their painted proportions when they
      // are put together unscaled.
      auto s = engine::Sprite::Create(sheet, engine::Rect(static_cast<float>(k * kW), 0.0f, kW, kH), {0.5f, 0.5f}, 120.0f);
      s->name = "LawnMowerTyre" + std::to_string(k);
      tyres_.push_back(std::move(s));
    }
  }
  return tyres_;
}

const engine::SpritePtr& LawnMowerArt::Sign() {
  if (!sign_) {
    sign_ = art::PaintedSprite(
        "lawnmower:sign", 200, 150,
        [](art::Canvas& c) {
          art::Path post;
          // The post reaches y 40 and the board begins at 30, so painting the board second hides
          // the joint.
          post.AddRoundedRect({92.0f, 0.0f, 16.0f, 40.0f}, 4.0f);
          c.Fill(post, Vertical(Color::FromRGB(0x6B4426), Color::FromRGB(0x9A6A40), 0, 40));
          art::Path board;
          board.AddRoundedRect({8.0f, 30.0f, 184.0f, 112.0f}, 18.0f);
          art::ShapeStyle s;
          s.fill = art::Paint::Pattern([](glm::vec2 p) {
            // Dividing x by 30 but y by 3 stretches the noise tenfold sideways, which turns it
            // into grain running along the board.
            const float grain = 0.5f + 0.5f * art::Fbm({p.x / 30.0f, p.y / 3.0f}, 41);
            return Color::LerpUnclamped(Color::FromRGB(0xC98E55), Color::FromRGB(0xE3B27A), grain);
          });
          s.dropShadow = art::ShadowStyle{{4.0f, -6.0f}, 5.0f, 0.0f, Color(0, 0, 0, 0.4f)};
          s.bevel = art::BevelStyle{6.0f, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.5f), Color(0.3f, 0.15f, 0.0f, 0.5f)};
          c.DrawShape(board, s);
          // A little tuft on the left of the number.
          for (int b = 0; b < 7; ++b) {
            const float a = 1.9f + 0.22f * static_cast<float>(b);
            const glm::vec2 o{46.0f, 62.0f}, dir{std::cos(a) * -1.0f, std::sin(a)};
            art::Path blade;
            blade.MoveTo(o + glm::vec2(-3, 0)).LineTo(o + glm::vec2(dir.x * -1.0f, dir.y) * 42.0f).LineTo(o + glm::vec2(3, 0)).Close();
            c.Fill(blade, art::Paint(Color::FromRGB(b % 2 ? 0x4FAE3E : 0x7BD65A)));
          }
        },
        {0.5f, 0.5f}, 110.0f);
    sign_->name = "LawnSign";
  }
  return sign_;
}

const engine::SpritePtr& LawnMowerArt::Clipping() {
  if (!clipping_) {
    clipping_ = art::PaintedSprite(
        "lawnmower:clipping", 24, 24,
        [](art::Canvas& c) {
          art::Path bit;
          bit.AddPolygon({{4, 10}, {20, 13}, {19, 15}, {5, 13}});
          c.Fill(bit, art::Paint(Color::FromRGB(0x7ED957)));
          art::Path bit2;
          bit2.AddPolygon({{9, 4}, {12, 4}, {14, 20}, {11, 20}});
          c.Fill(bit2, art::Paint(Color::FromRGB(0x4FB23A)));
        },
        {0.5f, 0.5f}, 100.0f);
    clipping_->name = "GrassClipping";
  }
  return clipping_;
}

const LawnMowerArt::Clip& LawnMowerArt::Engine() {
  // Made on the first call and kept in engine_, so later callers get the same loop.
  if (!engine_) engine_ = Steered::MachineLoop("LawnMowerEngine", 110.0f, 2600.0f, 2.0f, 1.6f, 91);
  return engine_;
}

}  // namespace Tranquo::MiniGame::CutTheGrass
