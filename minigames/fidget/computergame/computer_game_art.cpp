/*
 * Makes the meshes, materials, sprites and sounds of the desk computer from simple shapes and
 * synthesis. Meshes and clips share one pattern: the first call builds the object and keeps it in
 * a member, and later calls return that same pointer. Sprites have no member; each is asked for by
 * a string key together with the function that paints it. Materials are created anew on each call.
 * Canvas y runs upward, so y 0 is the bottom edge of a picture.
 */
#include "minigames/fidget/computergame/computer_game_art.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/art/canvas.h"
#include "engine/art/mesh_builder.h"
#include "engine/art/paint_cache.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"
#include "shell/kit/hint_hand.h"

namespace Tranquo::MiniGame::ComputerGame {
namespace {

namespace art = engine::art;
using engine::Color;

}  // namespace

ComputerGameArt& ComputerGameArt::Get() { return engine::Engine::Get().GetModule<ComputerGameArt>(); }

engine::MeshPtr ComputerGameArt::Desk() {
  if (!desk_) desk_ = art::RoundedBox({11.0f, 0.8f, 13.0f}, 0.3f, 5);
  return desk_;
}
// The scene uses this mesh twice, as the mouse pad and, scaled down, as the monitor's foot, so a
// new size here alters both. The fence is laid out from its 6.8 by 4.8 footprint.
engine::MeshPtr ComputerGameArt::Pad() {
  if (!pad_) pad_ = art::RoundedBox({6.8f, 0.08f, 4.8f}, 0.04f, 3);
  return pad_;
}
engine::MeshPtr ComputerGameArt::Bezel() {
  if (!bezel_) bezel_ = art::RoundedBox({7.0f, 4.8f, 0.5f}, 0.22f, 5);
  return bezel_;
}
engine::MeshPtr ComputerGameArt::Stand() {
  if (!stand_) stand_ = art::RoundedBox({1.0f, 1.4f, 0.4f}, 0.12f, 4);
  return stand_;
}
engine::MeshPtr ComputerGameArt::MouseBody() {
  if (!mouse_) mouse_ = art::RoundedBox({1.2f, 0.55f, 1.9f}, 0.26f, 6);
  return mouse_;
}
engine::MeshPtr ComputerGameArt::MouseButtonMesh() {
  if (!button_) button_ = art::RoundedBox({1.08f, 0.14f, 0.8f}, 0.06f, 4);
  return button_;
}
engine::MeshPtr ComputerGameArt::Wall() {
  if (!wall_) wall_ = art::SubdividedPlane({60.0f, 30.0f}, 6, 3, {40.0f, false});
  return wall_;
}

engine::MaterialPtr ComputerGameArt::Glossy(Color color, float gloss) {
  auto m = engine::Material::Create(color);
  m->SetFloat("_Glossiness", gloss);
  m->SetColor("_SpecColor", Color(0.6f, 0.6f, 0.6f, 1.0f));
  return m;
}

engine::MaterialPtr ComputerGameArt::Matte(Color color) { return engine::Material::Create(color); }

engine::SpritePtr ComputerGameArt::Screen() {
  return art::PaintedSprite("computer:screen", 640, 420, [](art::Canvas& c) {
    art::Path all;
    all.AddRoundedRect({0.0f, 0.0f, 640.0f, 420.0f}, 10.0f);
    c.Fill(all, art::Paint::Pattern([](glm::vec2 p) {
      // A bright desktop sky with soft hills.
      const float t = p.y / 420.0f;
      Color sky = Color::LerpUnclamped(Color::FromRGB(0x7FD1FF), Color::FromRGB(0x4F8FE8), t);
      // The sines add at most 40 and 20 either way, so the hill line stays between 50 and 170.
      // That keeps it above the 26 high task bar, and the division by hill can't be by zero.
      const float hill = 110.0f + 40.0f * std::sin(p.x * 0.012f) + 20.0f * std::sin(p.x * 0.031f + 1.0f);
      if (p.y < hill) sky = Color::LerpUnclamped(Color::FromRGB(0x5CCB6A), Color::FromRGB(0x8BE07A), p.y / hill);
      return sky.WithAlpha(1.0f);
    }));
    // The glass's sheen.
    art::Path sheen;
    sheen.MoveTo({0.0f, 420.0f}).LineTo({260.0f, 420.0f}).LineTo({120.0f, 0.0f}).LineTo({0.0f, 0.0f}).Close();
    c.Fill(sheen, art::Paint(Color(1, 1, 1, 0.08f)));
    // A task bar.
    art::Path bar;
    bar.AddRect({0.0f, 0.0f, 640.0f, 26.0f});
    c.Fill(bar, art::Paint(Color(0.15f, 0.15f, 0.3f, 0.55f)));
    art::Path start;
    start.AddRoundedRect({8.0f, 4.0f, 40.0f, 18.0f}, 6.0f);
    c.Fill(start, art::Paint(Color::FromRGB(0xFFD93D)));
  });
}

engine::SpritePtr ComputerGameArt::Arrow() {
  return art::PaintedSprite("computer:arrow", 60, 90, [](art::Canvas& c) {
    art::Path a;
    // The path starts at the tip, (4, 86), and the pivot below is that point divided by the 60 by
    // 90 canvas. Moving one without the other would make the arrow point beside its own position.
    a.MoveTo({4.0f, 86.0f}).LineTo({4.0f, 22.0f}).LineTo({20.0f, 36.0f}).LineTo({32.0f, 8.0f}).LineTo({42.0f, 12.0f})
        .LineTo({30.0f, 40.0f}).LineTo({52.0f, 40.0f}).Close();
    art::ShapeStyle s;
    s.fill = art::Paint(Color::White());
    s.stroke = art::StrokeStyle{3.0f, art::LineJoin::Round, art::LineCap::Round};
    s.strokePaint = art::Paint(Color::FromRGB(0x1E1E2E));
    s.dropShadow = art::ShadowStyle{{3.0f, -3.0f}, 3.0f, 0.0f, Color(0, 0, 0, 0.35f)};
    c.DrawShape(a, s);
  }, {4.0f / 60.0f, 86.0f / 90.0f}, 100.0f);
}

engine::SpritePtr ComputerGameArt::Hand() { return HintHandSprite(250.0f); }

engine::SpritePtr ComputerGameArt::TargetLook() {
  return art::PaintedSprite("computer:target", 110, 110, [](art::Canvas& c) {
    const glm::vec2 o(55.0f, 55.0f);
    const Color rings[] = {Color::FromRGB(0xFF4F6D), Color::White(), Color::FromRGB(0xFF4F6D), Color::White(),
                           Color::FromRGB(0xFFD93D)};
    // Full discs are painted from large to small, with radii 50, 40, 30, 20 and 10, so each leaves
    // a ring 10 wide of the one before. Painted the other way round, only the largest would show.
    // The inner discs get no shadow, which would darken the rings.
    for (int i = 0; i < 5; ++i) {
      art::Path r;
      r.AddCircle(o, 50.0f - 10.0f * static_cast<float>(i));
      art::ShapeStyle s;
      s.fill = art::Paint(rings[i]);
      if (i == 0) s.dropShadow = art::ShadowStyle{{2.0f, -3.0f}, 3.0f, 0.0f, Color(0, 0, 0, 0.3f)};
      if (i == 0) s.gloss = art::GlossStyle{0.45f, 0.4f, 0.04f, Color::White()};
      c.DrawShape(r, s);
    }
  }, {0.5f, 0.5f}, 100.0f);
}

engine::SpritePtr ComputerGameArt::Puff() {
  return art::PaintedSprite("computer:puff", 32, 32, [](art::Canvas& c) {
    art::Path d;
    d.AddCircle({16.0f, 16.0f}, 11.0f);
    // A radius of 11 leaves 5 pixels to each edge for the blur to fade into. White lets the
    // particles' start colour set the tint.
    c.FillMask(art::Blur(c.Coverage(d), 3.0f), art::Paint(Color::White()));
  });
}

const ComputerGameArt::Clip& ComputerGameArt::ClickDown() {
  if (!down_) {
    engine::Synth s;
    engine::Samples click = s.Click(3200.0f, 0.01f, 0.9f);
    s.MixInto(click, s.Pop(900.0f, 0.03f, 0.35f, 2), 0.001f);
    // Levelled after the mix, because adding the pop changes the peak. The release click uses 0.55
    // against 0.7 here, so it is the quieter one.
    engine::Synth::Normalize(click, 0.7f);
    down_ = s.ToClip("MouseClickDown", std::move(click));
  }
  return down_;
}

const ComputerGameArt::Clip& ComputerGameArt::ClickUp() {
  if (!up_) {
    engine::Synth s;
    engine::Samples click = s.Click(4200.0f, 0.008f, 0.7f);
    s.MixInto(click, s.Pop(1300.0f, 0.02f, 0.25f, 3), 0.0f);
    engine::Synth::Normalize(click, 0.55f);
    up_ = s.ToClip("MouseClickUp", std::move(click));
  }
  return up_;
}

const ComputerGameArt::Clip& ComputerGameArt::Burst() {
  if (!burst_) {
    engine::Voices voices;
    // The synth belongs to voices, so this reference is good only while voices is in scope.
    const engine::Synth& s = voices.synth();
    engine::Samples pop = s.Pop(700.0f, 0.08f, 0.7f, 5);
    s.MixInto(pop, voices.Bell(1318.5f, 0.5f), 0.02f, 0.5f);
    s.MixInto(pop, voices.Bell(1975.5f, 0.5f), 0.08f, 0.4f);
    voices.Finish(pop, 0.8f);
    burst_ = s.ToClip("TargetBurst", std::move(pop));
  }
  return burst_;
}

}  // namespace Tranquo::MiniGame::ComputerGame
