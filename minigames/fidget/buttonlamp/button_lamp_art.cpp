/*
 * Generates the lamp's geometry, materials and clips from numbers in code, with no asset loaded.
 * Mesh and clip getters fill a member on first use and hand back the same object afterwards, so a
 * change made through one user shows up for the others. The material functions are static and
 * create a material per call. The two dome shape functions work from the cached dome, so their
 * vertices match it one for one.
 */
#include "minigames/fidget/buttonlamp/button_lamp_art.h"

#include <cmath>
#include <vector>

#include "engine/art/mesh_builder.h"
#include "engine/audio/synth.h"

namespace Tranquo::MiniGame::ButtonLamp {
namespace {

namespace art = engine::art;
using engine::Color;

// A profile around Y from the bottom of a ball to its top.
std::vector<glm::vec2> Ball(float radius, float centreY, int steps = 16) {
  std::vector<glm::vec2> p;
  // The angle runs from -90 to +90 degrees in steps + 1 points: with 16 steps, point 8 lies on the
  // equator at (radius, centreY).
  for (int i = 0; i <= steps; ++i) {
    const float a = -1.5707963f + 3.1415926f * static_cast<float>(i) / static_cast<float>(steps);
    // The end points get x = 0 outright, because the cosine of the rounded angle is not exactly
    // zero and would leave the poles slightly open.
    p.push_back({i == 0 || i == steps ? 0.0f : radius * std::cos(a), centreY + radius * std::sin(a)});
  }
  return p;
}

// A new radius changes the dome and the ring together, but the plunger, which sits in the same
// ring mesh, and the buttons' colliders have sizes of their own.
constexpr float kDomeRadius = 0.56f;
constexpr float kDomeHeight = 0.5f;

}  // namespace

ButtonLampArt& ButtonLampArt::Get() { return engine::Engine::Get().GetModule<ButtonLampArt>(); }

engine::MeshPtr ButtonLampArt::Floor() {
  if (!floor_) floor_ = art::SubdividedPlane({60.0f, 60.0f}, 6, 6, {40.0f, false});
  return floor_;
}

engine::MeshPtr ButtonLampArt::Wall() {
  if (!wall_) wall_ = art::SubdividedPlane({60.0f, 30.0f}, 6, 3, {40.0f, false});
  return wall_;
}

engine::MeshPtr ButtonLampArt::LampBase() {
  if (!base_) {
    base_ = art::Lathe({{0.0f, 0.0f}, {1.45f, 0.0f}, {1.6f, 0.08f}, {1.62f, 0.18f}, {1.5f, 0.32f}, {1.1f, 0.42f},
                        {0.4f, 0.5f}, {0.0f, 0.52f}},
                       48);
  }
  return base_;
}

engine::MeshPtr ButtonLampArt::Stem() {
  if (!stem_) stem_ = art::Cone(0.13f, 3.0f, 24, 0.1f);
  return stem_;
}

engine::MeshPtr ButtonLampArt::Shade() {
  if (!shade_) {
    // Open below: down the inside from the top, round the rolled rim, up the outside. Both faces
    // are smooth bell curves of many points, so the shade shows no bands.
    auto bezier = [](glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, float t) {
      const float u = 1.0f - t;
      return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
    };
    constexpr int kSteps = 28;
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= kSteps; ++i) {
      const float t = static_cast<float>(i) / kSteps;
      profile.push_back(bezier({0.0f, 1.74f}, {1.05f, 1.74f}, {1.78f, 1.0f}, {1.94f, 0.02f}, t));
    }
    // Only the points between the two curves: the half circle round (2.0, 0.02) would give (1.94,
    // 0.02) at i = 0 and (2.06, 0.02) at i = 6, which the inner curve has just added and the outer
    // one adds next. At i = 3 the rim is at its lowest, (2.0, -0.04).
    for (int i = 1; i < 6; ++i) {
      const float a = 3.14159265f * (1.0f - static_cast<float>(i) / 6.0f);  // the rim's round
      profile.push_back({2.0f + 0.06f * std::cos(a), 0.02f - 0.06f * std::sin(a)});
    }
    for (int i = 0; i <= kSteps; ++i) {
      const float t = static_cast<float>(i) / kSteps;
      profile.push_back(bezier({2.06f, 0.02f}, {1.9f, 1.08f}, {1.12f, 1.86f}, {0.0f, 1.86f}, t));
    }
    shade_ = art::Lathe(profile, 72);
  }
  return shade_;
}

engine::MeshPtr ButtonLampArt::Bulb() {
  if (!bulb_) bulb_ = art::Lathe(Ball(0.55f, 0.0f), 32);
  return bulb_;
}

engine::MeshPtr ButtonLampArt::Halo() {
  // The widest shell scales this by 1.7, to a radius of 1.05 x 1.7 = 1.785, which stays under the
  // 1.94 of the shade's inner edge.
  if (!halo_) halo_ = art::Lathe(Ball(1.05f, 0.0f, 24), 48, {40.0f, false});
  return halo_;
}

engine::MeshPtr ButtonLampArt::Board() {
  if (!board_) board_ = art::RoundedBox({5.4f, 0.7f, 3.2f}, 0.34f, 6);
  return board_;
}

engine::MeshPtr ButtonLampArt::SwitchHousing() {
  if (!housing_) housing_ = art::RoundedBox({1.3f, 0.3f, 1.05f}, 0.12f, 4);
  return housing_;
}

engine::MeshPtr ButtonLampArt::Rocker() {
  if (!rocker_) rocker_ = art::RoundedBox({0.95f, 0.32f, 0.82f}, 0.13f, 5);
  return rocker_;
}

engine::MeshPtr ButtonLampArt::ButtonRing() {
  if (!ring_) ring_ = art::Torus(kDomeRadius + 0.06f, 0.08f, 40, 12);
  return ring_;
}

engine::MeshPtr ButtonLampArt::Dome() {
  if (!dome_) {
    // The profile starts at the rim and not on the axis, so the dome has no underside.
    std::vector<glm::vec2> p{{kDomeRadius, 0.0f}};
    for (int i = 1; i <= 12; ++i) {
      const float a = 1.5707963f * static_cast<float>(i) / 12.0f;
      p.push_back({i == 12 ? 0.0f : kDomeRadius * std::cos(a), kDomeHeight * std::sin(a)});
    }
    dome_ = art::Lathe(p, 40, {40.0f, false});
  }
  return dome_;
}

std::vector<glm::vec3> ButtonLampArt::DomeSquashed() {
  // Blend targets need the base mesh's vertices in the same order, so this scales a copy and
  // leaves the cached dome alone. The bottom edge lies at y = 0 and stays there; the top drops
  // from 0.5 to 0.15 while the radius grows from 0.56 to about 0.65.
  std::vector<glm::vec3> v = Dome()->vertices;
  for (glm::vec3& p : v) p = {p.x * 1.16f, p.y * 0.3f, p.z * 1.16f};
  return v;
}

std::vector<glm::vec3> ButtonLampArt::DomeStretched() {
  std::vector<glm::vec3> v = Dome()->vertices;
  // The top rises from 0.5 to 0.64 and the radius narrows to about 0.50.
  for (glm::vec3& p : v) p = {p.x * 0.9f, p.y * 1.28f, p.z * 0.9f};
  return v;
}

engine::MeshPtr ButtonLampArt::Plunger() {
  if (!plunger_) {
    plunger_ = art::Lathe({{0.0f, 0.0f}, {0.5f, 0.0f}, {0.52f, 0.26f}, {0.48f, 0.36f}, {0.3f, 0.4f}, {0.0f, 0.41f}}, 40);
  }
  return plunger_;
}

engine::MaterialPtr ButtonLampArt::Glossy(Color color, float gloss) {
  auto m = engine::Material::Create(color);
  m->SetFloat("_Glossiness", gloss);
  m->SetColor("_SpecColor", Color(0.6f, 0.6f, 0.6f, 1.0f));
  return m;
}

engine::MaterialPtr ButtonLampArt::Matte(Color color) { return engine::Material::Create(color); }

engine::MaterialPtr ButtonLampArt::Glowing(Color color) {
  auto m = engine::Material::Create(color);
  m->SetColor("_EmissionColor", color);
  return m;
}

engine::MaterialPtr ButtonLampArt::HaloMaterial() {
  auto m = engine::Material::Create(Color(1, 1, 1, 0.5f), "Unlit/Transparent");
  m->renderQueue = 3000;
  // Overlapping shells add their light, and the sum does not depend on the order in which they are
  // drawn.
  m->blendMode = engine::BlendMode::Additive;
  return m;
}

const ButtonLampArt::Clip& ButtonLampArt::SwitchOn() {
  if (!on_) {
    engine::Synth s;
    // The rocker snapping over: a bright click and the thud of the body.
    engine::Samples click = s.Click(3400.0f, 0.012f, 0.85f);
    s.MixInto(click, s.Pop(210.0f, 0.05f, 0.5f, 7), 0.002f);
    s.MixInto(click, s.Click(5200.0f, 0.006f, 0.35f), 0.018f);
    // Comes after the mixing, since the layers add up and the final peak depends on how they
    // overlap.
    engine::Synth::Normalize(click, 0.8f);
    on_ = s.ToClip("LampSwitchOn", std::move(click));
  }
  return on_;
}

const ButtonLampArt::Clip& ButtonLampArt::SwitchOff() {
  if (!off_) {
    engine::Synth s;
    engine::Samples click = s.Click(2500.0f, 0.014f, 0.85f);
    s.MixInto(click, s.Pop(160.0f, 0.06f, 0.55f, 9), 0.002f);
    engine::Synth::Normalize(click, 0.8f);
    off_ = s.ToClip("LampSwitchOff", std::move(click));
  }
  return off_;
}

const ButtonLampArt::Clip& ButtonLampArt::Squish() {
  if (!squish_) {
    engine::Synth s;
    // A soft rubber dome giving way: a low, quick, falling "bop".
    engine::Voice v;
    v.wave = engine::Waveform::Sine;
    v.envelope = engine::Envelope{0.004f, 0.08f, 0.0f, 0.02f};
    v.amplitude = 0.7f;
    engine::Samples bop = s.Sweep(340.0f, 150.0f, 0.11f, v);
    s.MixInto(bop, s.Click(1400.0f, 0.01f, 0.25f), 0.0f);
    engine::Synth::Normalize(bop, 0.75f);
    squish_ = s.ToClip("LampSquish", std::move(bop));
  }
  return squish_;
}

const ButtonLampArt::Clip& ButtonLampArt::Push() {
  if (!push_) {
    engine::Synth s;
    engine::Samples click = s.Click(1900.0f, 0.016f, 0.8f);
    s.MixInto(click, s.Pop(420.0f, 0.04f, 0.4f, 4), 0.001f);
    engine::Synth::Normalize(click, 0.75f);
    push_ = s.ToClip("LampPush", std::move(click));
  }
  return push_;
}

}  // namespace Tranquo::MiniGame::ButtonLamp
