/*
 * Builds the claw machine's meshes, materials, sprites and sounds in code, from turned profiles,
 * simple solids, painted canvases and synthesised samples. The meshes, sprites and clips are made
 * on the first request and kept in members, so later calls return the same shared object. Boxes
 * and rods are found again by their exact dimensions, and the press and tick sounds by variant.
 * The two material makers keep nothing and give a new material on each call, so changing one
 * part's material leaves the others alone. The caches are filled without locking, so calls belong
 * on one thread.
 */
#include "minigames/fidget/clawmachine/claw_machine_art.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/art/canvas.h"
#include "engine/art/mesh_builder.h"
#include "engine/art/paint_cache.h"
#include "engine/audio/synth.h"

namespace Tranquo::MiniGame::ClawMachine {
namespace {

namespace art = engine::art;
using engine::Color;

// Gives the outline of half a circle, from the bottom pole to the top, as pairs of distance from
// the axis and height, for art::Lathe to turn into a ball. With radius 0.5 and 16 steps, i = 0
// gives (0, -0.5), i = 8 about (0.5, 0) and i = 16 about (0, 0.5). The count is a divisor, so it
// must be above zero.
std::vector<glm::vec2> BallProfile(float radius, int steps = 16) {
  std::vector<glm::vec2> p;
  for (int i = 0; i <= steps; ++i) {
    const float a = -1.5707963f + 3.1415926f * static_cast<float>(i) / static_cast<float>(steps);
    // The poles get an exact zero, because the cosine of a rounded quarter turn is only close to
    // zero and would leave the ball's ends slightly open or crossed over.
    p.push_back({i == 0 || i == steps ? 0.0f : radius * std::cos(a), radius * std::sin(a)});
  }
  return p;
}

}  // namespace

ClawMachineArt& ClawMachineArt::Get() { return engine::Engine::Get().GetModule<ClawMachineArt>(); }

engine::MeshPtr ClawMachineArt::Box(glm::vec3 size, float radius) {
  // Size and radius form one key that is compared exactly, so sizes that differ only by rounding
  // get a mesh each. A plain search is enough for a handful of sizes.
  const glm::vec4 key(size, radius);
  for (auto& [k, mesh] : boxes_) {
    if (k == key) return mesh;
  }
  engine::MeshPtr mesh = art::RoundedBox(size, radius, 4);
  boxes_.emplace_back(key, mesh);
  return mesh;
}

engine::MeshPtr ClawMachineArt::Ball() {
  if (!ball_) ball_ = art::Lathe(BallProfile(0.5f), 32, {40.0f, false});
  return ball_;
}

engine::MeshPtr ClawMachineArt::Bunny() {
  if (!bunny_) {
    engine::MeshPtr body = art::Lathe(BallProfile(0.42f), 28, {40.0f, false});
    engine::MeshPtr ear = art::Capsule(0.1f, 0.46f, 12, 4, {40.0f, false});
    engine::MeshPtr eye = art::Lathe(BallProfile(0.06f, 8), 10, {40.0f, false});
    std::vector<art::MeshPart> parts;
    parts.push_back({body, glm::mat4(1.0f), Color::White()});
    // Each pass adds one ear and one eye. The ear is tilted about its own middle first and then
    // moved, and the sign of side makes the two lean apart: at side = -1 the turn is +0.25
    // radians, which tips the top toward -X.
    for (float side : {-1.0f, 1.0f}) {
      glm::mat4 m = glm::translate(glm::mat4(1.0f), {side * 0.17f, 0.48f, 0.0f});
      m = glm::rotate(m, side * -0.25f, glm::vec3(0.0f, 0.0f, 1.0f));
      parts.push_back({ear, m, Color::White()});
      // The eye's centre is about 0.417 from the middle of a body of radius 0.42, so roughly half
      // of the eye stands out. Both eyes are on the +Z side, which makes that the bunny's front.
      parts.push_back({eye, glm::translate(glm::mat4(1.0f), {side * 0.14f, 0.1f, 0.38f}), Color::FromRGB(0x2B2236)});
    }
    bunny_ = art::Merge(parts);
  }
  return bunny_;
}

engine::MeshPtr ClawMachineArt::Rod(float length) {
  for (auto& [l, mesh] : rods_) {
    if (l == length) return mesh;
  }
  // The same radius at both ends makes the cone a straight bar. It starts at its origin and runs
  // up +Y, which the claw's cable relies on when it is stretched.
  engine::MeshPtr mesh = art::Cone(0.05f, length, 12, 0.05f);
  rods_.emplace_back(length, mesh);
  return mesh;
}

engine::MeshPtr ClawMachineArt::Finger() {
  // From the hinge out and down, then hooked back in at the tip.
  if (!finger_) {
    // The hinge is at the origin, so turning the finger's transform swings it there. It reaches
    // out to x = 0.52 and comes back to 0.4 at the tip.
    finger_ = art::Tube({{0.0f, 0.0f, 0.0f}, {0.28f, -0.12f, 0.0f}, {0.46f, -0.36f, 0.0f}, {0.52f, -0.66f, 0.0f},
                         {0.4f, -0.88f, 0.0f}},
                        0.065f, 10);
  }
  return finger_;
}

engine::MeshPtr ClawMachineArt::Head() {
  if (!head_) {
    head_ = art::Lathe({{0.0f, -0.18f}, {0.3f, -0.18f}, {0.36f, -0.1f}, {0.38f, 0.12f}, {0.26f, 0.3f}, {0.0f, 0.34f}}, 32);
  }
  return head_;
}

engine::MeshPtr ClawMachineArt::Drum() {
  if (!drum_) {
    // A roller with a ring of coloured studs, so its turning shows.
    engine::MeshPtr roll = art::Cone(0.42f, 3.6f, 32, 0.42f);
    engine::MeshPtr stud = art::Lathe(BallProfile(0.14f, 8), 12, {40.0f, false});
    // A quarter turn about Z that takes the roller's +Y axis to +X.
    const glm::mat4 toX = glm::rotate(glm::mat4(1.0f), -1.5707963f, glm::vec3(0.0f, 0.0f, 1.0f));
    std::vector<art::MeshPart> parts;
    // The shift applies before the turn, along the roller's own axis. Half of its 3.6 length
    // centres it, so it spans x from -1.8 to 1.8 and spins evenly about the origin.
    parts.push_back({roll, glm::translate(toX, {0.0f, -1.8f, 0.0f}), Color::FromRGB(0xFFF1F8)});
    const Color colours[] = {Color::FromRGB(0xFF5C8A), Color::FromRGB(0xFFD23F), Color::FromRGB(0x4CC9F0),
                             Color::FromRGB(0x7DDC8C)};
    for (int ring = 0; ring < 5; ++ring) {
      for (int i = 0; i < 6; ++i) {
        // Six studs stand 60 degrees apart, and odd rings are turned by half a step, 30 degrees,
        // so that neighbouring rings interleave.
        const float a = 6.2831853f * (static_cast<float>(i) + 0.5f * static_cast<float>(ring % 2)) / 6.0f;
        // The rings run from x = -1.4 to 1.4. The stud centres lie on the roller's surface, so
        // only the outer half of each shows.
        const glm::vec3 at{-1.4f + 0.7f * static_cast<float>(ring), 0.42f * std::cos(a), 0.42f * std::sin(a)};
        parts.push_back({stud, glm::translate(glm::mat4(1.0f), at), colours[(i + ring) % 4]});
      }
    }
    drum_ = art::Merge(parts);
  }
  return drum_;
}

engine::MeshPtr ClawMachineArt::Cap() {
  if (!cap_) cap_ = art::Lathe({{0.0f, 0.0f}, {0.55f, 0.0f}, {0.58f, 0.22f}, {0.5f, 0.34f}, {0.3f, 0.4f}, {0.0f, 0.42f}}, 40);
  return cap_;
}

engine::MeshPtr ClawMachineArt::Knob() {
  if (!knob_) knob_ = art::Lathe(BallProfile(0.3f), 28, {40.0f, false});
  return knob_;
}

engine::MaterialPtr ClawMachineArt::Glossy(Color color, float gloss) {
  auto m = engine::Material::Create(color);
  m->SetFloat("_Glossiness", gloss);
  m->SetColor("_SpecColor", Color(0.65f, 0.65f, 0.65f, 1.0f));
  return m;
}

engine::MaterialPtr ClawMachineArt::Glass() {
  auto m = engine::Material::Create(Color(0.78f, 0.92f, 1.0f, 0.16f), "Unlit/Transparent");
  m->renderQueue = 3000;
  return m;
}

engine::SpritePtr ClawMachineArt::StickBase() {
  if (!base_) {
    base_ = art::PaintedSprite("claw:stick-base", 300, 300, [](art::Canvas& c) {
      art::Path ring;
      ring.AddCircle({150.0f, 150.0f}, 138.0f);
      art::Mask shape = c.Coverage(ring);
      // The shadow has to be painted before the fill, which then covers all of it but the rim that
      // sticks out.
      c.DropShadow(shape, art::ShadowStyle{{0.0f, -6.0f}, 6.0f, 4.0f, Color(0.1f, 0.05f, 0.2f, 0.35f)});
      c.FillMask(shape, art::Paint::Radial(engine::Gradient({{0.0f, Color::FromRGB(0x6B5A9E)}, {1.0f, Color::FromRGB(0x3D3160)}}),
                                           {150.0f, 170.0f}, 150.0f));
      c.Bevel(shape, art::BevelStyle{});
      // Arrows toward the four directions.
      for (int i = 0; i < 4; ++i) {
        // Quarter turns from +X. For i = 0 the tip is at (274, 150) and the back corners at (248,
        // 170) and (248, 130), all inside the ring's radius of 138.
        const float a = 1.5707963f * static_cast<float>(i);
        const glm::vec2 dir{std::cos(a), std::sin(a)};
        const glm::vec2 side{-dir.y, dir.x};
        const glm::vec2 tip = glm::vec2(150.0f) + dir * 124.0f;
        art::Path arrow;
        arrow.MoveTo(tip).LineTo(tip - dir * 26.0f + side * 20.0f).LineTo(tip - dir * 26.0f - side * 20.0f).Close();
        c.Fill(arrow, art::Paint(Color(1.0f, 1.0f, 1.0f, 0.7f)));
      }
    });
  }
  return base_;
}

engine::SpritePtr ClawMachineArt::StickHandle() {
  if (!handle_) {
    handle_ = art::PaintedSprite("claw:stick-handle", 160, 160, [](art::Canvas& c) {
      art::Path knob;
      knob.AddCircle({80.0f, 80.0f}, 70.0f);
      art::Mask shape = c.Coverage(knob);
      c.DropShadow(shape, art::ShadowStyle{{0.0f, -8.0f}, 6.0f, 3.0f, Color(0.1f, 0.0f, 0.1f, 0.4f)});
      c.FillMask(shape, art::Paint::Radial(engine::Gradient({{0.0f, Color::FromRGB(0xFF9EC4)}, {1.0f, Color::FromRGB(0xE2336F)}}),
                                           {64.0f, 100.0f}, 90.0f));
      c.Gloss(shape, art::GlossStyle{});
    });
  }
  return handle_;
}

const ClawMachineArt::Clip& ClawMachineArt::Press(int variant) {
  // The remainder of a negative number is negative in C++, so 3 is added and the remainder taken
  // again: -1 becomes 2 and 5 becomes 2. The index stays within the arrays for any variant.
  const int i = ((variant % 3) + 3) % 3;
  if (!press_[i]) {
    engine::Synth s;
    const float click[] = {2100.0f, 2400.0f, 1850.0f};
    const float body[] = {380.0f, 420.0f, 340.0f};
    engine::Samples press = s.Click(click[i], 0.014f, 0.8f);
    s.MixInto(press, s.Pop(body[i], 0.05f, 0.45f, 3 + static_cast<std::uint32_t>(i)), 0.001f);
    // Levelling comes after the mix, since the overlap of click and pop changes the peak.
    engine::Synth::Normalize(press, 0.75f);
    press_[i] = s.ToClip("ClawPress" + std::to_string(i), std::move(press));
  }
  return press_[i];
}

const ClawMachineArt::Clip& ClawMachineArt::Motor() {
  if (!motor_) {
    engine::Synth s;
    // The winch: a buzzing whine that rises as the cable runs.
    engine::Voice v;
    v.wave = engine::Waveform::Saw;
    v.envelope = engine::Envelope{0.05f, 0.1f, 0.8f, 0.15f};
    v.amplitude = 0.25f;
    engine::Samples whine = s.Sweep(110.0f, 160.0f, 0.9f, v);
    // The filter takes out the saw wave's harsh top and lowers its level too, so it has to run
    // before the levelling.
    s.ApplyFilter(whine, engine::Filter{engine::Filter::Kind::LowPass, 900.0f, 0.9f});
    engine::Synth::Normalize(whine, 0.45f);
    motor_ = s.ToClip("ClawMotor", std::move(whine));
  }
  return motor_;
}

const ClawMachineArt::Clip& ClawMachineArt::Grab() {
  if (!grab_) {
    engine::Synth s;
    engine::Samples clack = s.Click(1300.0f, 0.02f, 0.8f);
    s.MixInto(clack, s.Click(900.0f, 0.02f, 0.6f), 0.03f);
    s.MixInto(clack, s.Pop(240.0f, 0.06f, 0.4f, 5), 0.0f);
    engine::Synth::Normalize(clack, 0.8f);
    grab_ = s.ToClip("ClawGrab", std::move(clack));
  }
  return grab_;
}

const ClawMachineArt::Clip& ClawMachineArt::Tick(int variant) {
  // Wraps the variant as Press does, so a running counter can be passed in as it is.
  const int i = ((variant % 3) + 3) % 3;
  if (!ticks_[i]) {
    engine::Synth s;
    const float hz[] = {3000.0f, 3400.0f, 2700.0f};
    engine::Samples tick = s.Click(hz[i], 0.01f, 0.6f);
    engine::Synth::Normalize(tick, 0.5f);
    ticks_[i] = s.ToClip("ClawTick" + std::to_string(i), std::move(tick));
  }
  return ticks_[i];
}

}  // namespace Tranquo::MiniGame::ClawMachine
