#include "minigames/fidget/heart/heart_art.h"

#include <cmath>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/art/canvas.h"
#include "engine/art/matcap.h"
#include "engine/art/noise.h"
#include "engine/art/mesh_builder.h"
#include "engine/art/paint_cache.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"
#include "engine/render/shape.h"
#include "engine/render/texture.h"

namespace Tranquo::MiniGame::HeartGame {
namespace {

namespace art = engine::art;
using engine::Color;
using glm::vec2;

constexpr float kPi = 3.14159265f;
constexpr float kSize = 1.5f;  // the heart curve (about 2 x 1.9) times this

vec2 HeartPoint(float t) {
  const float s = std::sin(t);
  return vec2(16.0f * s * s * s, 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t)) *
         (kSize / 16.0f);
}

// The jagged split from the notch at the top down to the tip: the same line for both halves.
std::vector<vec2> Split() {
  const vec2 top = HeartPoint(0.0f), tip = HeartPoint(kPi);
  std::vector<vec2> out;
  const int teeth = 7;
  for (int i = 0; i <= teeth; ++i) {
    const float u = static_cast<float>(i) / teeth;
    const float x = (i == 0 || i == teeth) ? 0.0f : (i % 2 == 0 ? 0.09f : -0.09f) * kSize;
    out.push_back({x, top.y + (tip.y - top.y) * u});
  }
  return out;
}

// One half as a path: its side of the heart, then the split back.
art::Path HalfPath(bool left) {
  std::vector<vec2> points;
  const int steps = 48;
  const std::vector<vec2> split = Split();
  if (left) {
    // From the tip up the left side to the notch, then down the split.
    for (int i = 0; i <= steps; ++i) points.push_back(HeartPoint(kPi + kPi * static_cast<float>(i) / steps));
    for (std::size_t i = 1; i + 1 < split.size(); ++i) points.push_back(split[i]);
  } else {
    // From the notch down the right side to the tip, then up the split.
    for (int i = 0; i <= steps; ++i) points.push_back(HeartPoint(kPi * static_cast<float>(i) / steps));
    for (std::size_t i = split.size() - 2; i >= 1; --i) points.push_back(split[i]);
  }
  art::Path p;
  p.AddPolygon(points);
  return p;
}

// The extruded half lying on the table: the path's y becomes the table's z, its depth the height.
engine::MeshPtr HalfMesh(bool left, int heart) {
  engine::MeshPtr m = art::Extrude(HalfPath(left), HeartArt::kThickness, 0.12f, 3, 1.0f);
  for (glm::vec3& v : m->vertices) v = {v.x, -v.z, v.y};
  for (glm::vec3& n : m->normals) n = {n.x, -n.z, n.y};
  m->name = std::string(left ? "HeartLeft" : "HeartRight") + std::to_string(heart);
  return m;
}

// Deep, saturated plastics: the table's light brightens them, and they stand out on the felt.
const Color kHeartColors[HeartArt::kHearts] = {Color::FromRGB(0xD8102E), Color::FromRGB(0xE0207A),
                                               Color::FromRGB(0x6A2BE0), Color::FromRGB(0xF05A00)};

}  // namespace

HeartArt& HeartArt::Get() { return engine::Engine::Get().GetModule<HeartArt>(); }

const std::vector<HeartData>& HeartArt::Hearts() {
  if (hearts_.empty()) {
    for (int k = 0; k < kHearts; ++k) hearts_.push_back({HalfMesh(true, k), HalfMesh(false, k)});
  }
  return hearts_;
}

const std::vector<engine::MaterialPtr>& HeartArt::HeartMaterials() {
  if (materials_.empty()) {
    for (const Color& c : kHeartColors) materials_.push_back(art::MatcapMaterial(art::MatcapKind::GlossyPlastic, c));
  }
  return materials_;
}

engine::MeshPtr HeartArt::TableMesh() {
  if (!table_) table_ = art::RoundedBox({10.6f, 0.4f, 16.0f}, 0.15f, 3);
  return table_;
}

engine::MaterialPtr HeartArt::TableMaterial() {
  if (!tableMaterial_) {
    // Soft felt: a deep dusky plum with a faint fibre haze and a stitched border, under which the
    // glossy halves stand out.
    auto t = art::PaintedTexture("heart:felt", 212, 320, [](art::Canvas& c) {
      c.Fill(art::Path().AddRect(c.bounds()), art::Paint::Pattern([](vec2 p) {
        const float haze = art::Fbm({p.x / 18.0f, p.y / 18.0f}, 4) * 0.5f + 0.5f;
        const float fibre = art::Fbm({p.x / 3.0f, p.y / 3.0f}, 2) * 0.5f + 0.5f;
        const Color base = Color::LerpUnclamped(Color::FromRGB(0x5E2A4C), Color::FromRGB(0x7A3A62), haze);
        return Color::LerpUnclamped(base, Color::White(), 0.12f * fibre);
      }));
      art::Path stitch;
      stitch.AddRoundedRect({10, 10, 192, 300}, 14);
      c.Stroke(stitch, art::StrokeStyle{2.0f}, art::Paint(Color(1, 1, 1, 0.7f)));
    });
    tableMaterial_ = engine::Material::Create(Color::White());
    tableMaterial_->SetMainTexture(t);
  }
  return tableMaterial_;
}

const engine::SpritePtr& HeartArt::Sparkle() {
  if (!sparkle_) {
    auto t = art::PaintedTexture("heart:sparkle", 64, 64, [](art::Canvas& c) {
      art::Path heart;
      heart.AddShape(engine::Shape::Heart({52, 48}, engine::Style(Color::White())), {6, 8, 52, 48});
      c.FillMask(art::Blur(c.Coverage(heart), 1.0f), art::Paint(Color::White()));
    });
    sparkle_ = engine::Sprite::Create(t, {0.5f, 0.5f}, 100.0f);
  }
  return sparkle_;
}

const engine::SpritePtr& HeartArt::CoverHeart() {
  if (!cover_) {
    auto t = art::PaintedTexture("heart:cover", 256, 240, [](art::Canvas& c) {
      art::Path heart;
      heart.AddShape(engine::Shape::Heart({220, 200}, engine::Style(Color::White())), {18, 20, 220, 200});
      art::ShapeStyle s;
      s.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0xFF8FA8), Color::FromRGB(0xE8365A)), {128, 220}, {128, 20});
      s.dropShadow = art::ShadowStyle{{0, -6}, 6.0f, 0.0f, Color(0.4f, 0.0f, 0.1f, 0.35f)};
      s.gloss = art::GlossStyle{0.45f, 0.45f, 0.12f};
      c.DrawShape(heart, s);
    });
    cover_ = engine::Sprite::Create(t, {0.5f, 0.5f}, 100.0f);
  }
  return cover_;
}

const std::vector<HeartArt::Clip>& HeartArt::Hits() {
  if (hits_.empty()) {
    engine::Voices voices;
    const float tones[] = {300.0f, 360.0f, 260.0f};
    int n = 0;
    for (float hz : tones) {
      // A soft knock of plastic on cloth.
      engine::Samples s = voices.DrumHit(engine::Drum::Tom, 0.45f, hz, static_cast<std::uint32_t>(11 + n));
      voices.Finish(s, 0.45f);
      hits_.push_back(voices.synth().ToClip("HeartHit" + std::to_string(++n), std::move(s)));
    }
  }
  return hits_;
}

const HeartArt::Clip& HeartArt::Combine() {
  if (!combine_) {
    engine::Voices voices;
    const engine::Synth& synth = voices.synth();
    // A snap and a bright rising chime.
    engine::Samples s = synth.Pop(700.0f, 0.06f, 0.6f, 5);
    const char* notes[] = {"C6", "E6", "G6"};
    for (int i = 0; i < 3; ++i) {
      engine::Samples bell = voices.Bell(engine::Synth::NoteToHz(notes[i]), 0.7f, 1.4f, 2.2f, 0.45f);
      synth.MixInto(s, bell, 0.04f + 0.07f * static_cast<float>(i));
    }
    engine::Samples room = voices.Reverb(s, 0.5f, 0.25f, 0.5f);
    voices.Finish(room, 0.7f);
    combine_ = synth.ToClip("HeartCombine", std::move(room));
  }
  return combine_;
}

}  // namespace Tranquo::MiniGame::HeartGame
