#include "minigames/fidget/bubblewrap/bubble_wrap_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/art/canvas.h"
#include "engine/art/noise.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"
#include "engine/render/shape.h"
#include "engine/render/texture.h"

namespace Tranquo::MiniGame::BubblWrap {
namespace {

namespace art = engine::art;
using engine::Color;

// The bubbles were drawn 128 pixels across and the sheet 530 x 820; every pixel measure of a
// drawing scales with the size it is painted at.
constexpr float kBubbleDrawnAt = 128.0f;
constexpr float kSheetDrawnAt = 530.0f;
constexpr float kSheetRadius = 24.0f;  // the corners, at that size

engine::SpritePtr ToSprite(engine::TexturePtr texture, const char* name, float pixelsPerUnit) {
  auto sprite = engine::Sprite::Create(std::move(texture), {0.5f, 0.5f}, pixelsPerUnit);
  sprite->name = name;
  return sprite;
}

// A whole bubble: a clear dome of tinted plastic, denser towards its rim, on a soft shadow; the
// light through it gathers low on the right, a curved window glint sits at the top left.
engine::SpritePtr WholeBubble(int variant, Color tint, glm::vec2 glint, int n, float pixelsPerUnit) {
  std::string key = "bubblewrap:whole:" + std::to_string(variant) + ":" + std::to_string(n);
  engine::TexturePtr t = art::PaintedTexture(key, n, n, [tint, glint, n](art::Canvas& c) {
    const float k = static_cast<float>(n) / kBubbleDrawnAt;
    const float half = static_cast<float>(n) * 0.5f;
    const float R = half * 0.9f;
    const glm::vec2 o{half, half};
    art::Path dome;
    dome.AddCircle(o, R);
    art::Mask shape = c.Coverage(dome);
    c.DropShadow(shape, art::ShadowStyle{glm::vec2(2.5f, -4.5f) * k, 3.5f * k, -1.0f * k, Color(0.16f, 0.27f, 0.42f, 0.3f)});
    const Color rimColor = art::Shade(art::MixOklab(tint, Color::FromRGB(0x7FB2E8), 0.45f), 0.12f);
    const Color coreColor = art::Tint(tint, 0.35f);
    const glm::vec3 light = glm::normalize(glm::vec3(-0.55f, 0.65f, 0.55f));
    c.FillMask(shape, art::Paint::Pattern([=](glm::vec2 p) {
      glm::vec2 q = (p - o) / R;
      float r2 = std::min(glm::dot(q, q), 1.0f);
      glm::vec3 n(q.x, q.y, std::sqrt(1.0f - r2));
      // Clear in the middle, denser where the plastic turns away; the lit side is brighter.
      float rim = std::pow(1.0f - n.z, 1.4f);
      float lit = std::max(0.0f, glm::dot(n, light));
      Color col = Color::LerpUnclamped(coreColor, rimColor, rim);
      // Rounded by the light: brighter towards the lamp, deeper away from it.
      col = Color::LerpUnclamped(col * 0.72f, col, std::min(1.0f, lit * 1.3f)).WithAlpha(1.0f);
      col = Color::Lerp(col, Color::White(), 0.3f * lit * lit * lit);
      return col.WithAlpha(0.34f + 0.56f * rim);
    }));
    // Light gathered through the dome: a soft crescent low on the right.
    art::Path caustic;
    caustic.AddEllipse(o + glm::vec2(0.32f, -0.36f) * R, glm::vec2(0.42f, 0.26f) * R);
    art::Path cut;
    cut.AddEllipse(o + glm::vec2(0.2f, -0.2f) * R, glm::vec2(0.5f, 0.34f) * R);
    art::Mask crescent = art::Multiplied(c.Coverage(caustic), art::Inverted(c.Coverage(cut)));
    c.FillMask(art::Multiplied(art::Blur(crescent, 2.5f * k), shape), art::Paint(Color(1, 1, 1, 0.55f)).With(art::BlendMode::Screen));
    // The rim where the plastic bends, bright on the lit side.
    art::Path rim;
    rim.AddCircle(o, R - 2.5f * k);
    c.Stroke(rim, art::StrokeStyle{2.2f * k, art::LineJoin::Round, art::LineCap::Round},
             art::Paint::Linear(engine::Gradient({{0.0f, Color(1, 1, 1, 0.15f)}, {1.0f, Color(1, 1, 1, 0.8f)}}),
                                o + glm::vec2(R, -R) * 0.7f, o + glm::vec2(-R, R) * 0.7f));
    c.Stroke(dome, art::StrokeStyle{1.2f * k, art::LineJoin::Round, art::LineCap::Round}, art::Paint(rimColor.WithAlpha(0.55f)));
    // The window glint: a curved band, and a small hot spot in it.
    glm::vec2 g = o + glint * R;
    art::Path band;
    band.AddEllipse(g, glm::vec2(0.34f, 0.22f) * R);
    art::Path bite;
    bite.AddEllipse(g + glm::vec2(0.12f, -0.1f) * R, glm::vec2(0.34f, 0.2f) * R);
    art::Mask window = art::Multiplied(c.Coverage(band), art::Inverted(c.Coverage(bite)));
    c.FillMask(art::Blur(window, 1.0f * k), art::Paint(Color(1, 1, 1, 0.85f)));
    art::Path spot;
    spot.AddEllipse(g + glm::vec2(-0.04f, 0.05f) * R, glm::vec2(0.08f, 0.06f) * R);
    c.FillMask(art::Blur(c.Coverage(spot), 1.2f * k), art::Paint(Color::White()));
    art::Path spark;
    spark.AddCircle(o + glm::vec2(0.5f, -0.52f) * R, 0.05f * R);
    c.FillMask(art::Blur(c.Coverage(spark), 1.0f * k), art::Paint(Color(1, 1, 1, 0.7f)));
  });
  return ToSprite(std::move(t), "BubbleWhole", pixelsPerUnit);
}

// A popped bubble: the dome flattened into a crinkled, milky disc with creases across it.
engine::SpritePtr PoppedBubble(int variant, int n, float pixelsPerUnit) {
  std::string key = "bubblewrap:popped:" + std::to_string(variant) + ":" + std::to_string(n);
  engine::TexturePtr t = art::PaintedTexture(key, n, n, [variant, n](art::Canvas& c) {
    const float k = static_cast<float>(n) / kBubbleDrawnAt;
    const float kHalf = static_cast<float>(n) * 0.5f;
    const glm::vec2 o{kHalf, kHalf};
    const float phase = 1.3f * static_cast<float>(variant);
    // A wavy, torn edge.
    std::vector<glm::vec2> edge;
    for (int i = 0; i < 180; ++i) {
      float th = 6.2831853f * static_cast<float>(i) / 180.0f;
      float r = kHalf * (0.8f + 0.05f * std::sin(7.0f * th + phase) + 0.03f * std::sin(13.0f * th - 2.0f * phase));
      edge.push_back(o + r * glm::vec2(std::cos(th), std::sin(th)));
    }
    art::Path disc;
    disc.AddPolygon(edge);
    art::ShapeStyle s;
    s.fill = art::Paint::Pattern([o, phase, kHalf](glm::vec2 p) {
      glm::vec2 q = (p - o) / (kHalf * 0.8f);
      float r = std::min(glm::length(q), 1.0f);
      float th = std::atan2(q.y, q.x);
      // Milky plastic, darker and folded towards the edge.
      Color body = Color::LerpUnclamped(Color(0.88f, 0.93f, 0.99f), Color(0.68f, 0.77f, 0.89f), r * r);
      float fold = (0.5f + 0.5f * std::sin(11.0f * th + 3.0f * phase)) * std::clamp((r - 0.55f) * 2.5f, 0.0f, 1.0f);
      return Color::LerpUnclamped(body, Color(0.58f, 0.67f, 0.82f), fold * 0.45f).WithAlpha(0.62f);
    });
    s.dropShadow = art::ShadowStyle{glm::vec2(1.0f, -2.0f) * k, 1.5f * k, 0.0f, Color(0.16f, 0.27f, 0.42f, 0.18f)};
    s.bevel = art::BevelStyle{3.0f * k, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.6f), Color(0.3f, 0.4f, 0.55f, 0.35f)};
    s.stroke = art::StrokeStyle{1.5f * k, art::LineJoin::Round, art::LineCap::Round};
    s.strokePaint = art::Paint(Color(0.95f, 0.98f, 1.0f, 0.75f));
    c.DrawShape(disc, s);
    // Creases across it: a dark fold with its lit side above.
    struct Crease {
      glm::vec2 a, m, b;
    };
    const Crease creases[3][3] = {
        {{{-0.55f, 0.20f}, {0.0f, 0.12f}, {0.50f, -0.10f}}, {{-0.10f, 0.55f}, {0.05f, 0.0f}, {0.15f, -0.50f}}, {{0.05f, 0.05f}, {0.3f, 0.14f}, {0.55f, 0.35f}}},
        {{{-0.50f, -0.35f}, {0.0f, 0.02f}, {0.45f, 0.30f}}, {{-0.35f, 0.45f}, {-0.12f, 0.24f}, {0.05f, -0.05f}}, {{0.10f, -0.55f}, {0.3f, -0.2f}, {0.35f, 0.10f}}},
        {{{-0.60f, 0.00f}, {0.0f, -0.06f}, {0.55f, 0.05f}}, {{-0.20f, -0.50f}, {0.05f, 0.0f}, {0.25f, 0.50f}}, {{-0.45f, 0.40f}, {-0.2f, 0.3f}, {-0.05f, 0.10f}}},
    };
    const float R = kHalf;
    c.PushClip(disc);
    for (const Crease& fold : creases[variant % 3]) {
      art::Path line;
      line.MoveTo(o + fold.a * R).QuadTo(o + fold.m * R, o + fold.b * R);
      c.Stroke(line.Transformed(art::Translation(glm::vec2(-1.6f, 1.6f) * k)),
               art::StrokeStyle{2.4f * k, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color(1, 1, 1, 0.55f)));
      c.Stroke(line, art::StrokeStyle{2.0f * k, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color(0.42f, 0.52f, 0.68f, 0.6f)));
    }
    c.PopClip();
  });
  return ToSprite(std::move(t), "BubblePopped", pixelsPerUnit);
}

// The plastic sheet, w x h pixels: clear film with a faint haze, soft diagonal sheen bands, and
// the heat-sealed white rim inside its rounded outline.
void PaintSheet(art::Canvas& c, int w, int h) {
  const float k = static_cast<float>(w) / kSheetDrawnAt;
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  const float radius = kSheetRadius * k;
  engine::Rect box{0, 0, W, H};
  art::Path sheet;
  sheet.AddRoundedRect(box, radius);
  art::ShapeStyle s;
  s.fill = art::Paint::Pattern([H, k](glm::vec2 p) {
    // Clear plastic: a cool gradient with a faint haze in it.
    float t = p.y / H;
    Color c = Color::LerpUnclamped(Color::FromRGB(0xCFE6FA), Color::FromRGB(0xEAF5FF), t);
    float haze = art::Fbm({p.x / (90.0f * k), p.y / (90.0f * k)}, 5) * 0.5f + 0.5f;
    return Color::LerpUnclamped(c, Color::White(), 0.18f * haze).WithAlpha(0.85f);
  });
  s.innerShadow = art::ShadowStyle{{0, 0}, 10.0f * k, 2.0f * k, Color(0.45f, 0.62f, 0.85f, 0.25f)};
  c.DrawShape(sheet, s);
  // Soft diagonal sheen where the light crosses the film.
  c.PushClip(sheet);
  for (int i = 0; i < 3; ++i) {
    float x0 = (-200.0f + 260.0f * static_cast<float>(i)) * k, bw = (40.0f + 30.0f * static_cast<float>(i % 2)) * k;
    float run = 420.0f * k;
    art::Path band;
    band.AddPolygon({{x0, 0}, {x0 + bw, 0}, {x0 + bw + run, H}, {x0 + run, H}});
    c.FillMask(art::Blur(c.Coverage(band), 14.0f * k), art::Paint(Color(1, 1, 1, 0.22f)).With(art::BlendMode::Screen));
  }
  c.PopClip();
  // The heat-sealed edge: a white rim inside the outline.
  art::Path rim;
  rim.AddRoundedRect(box.Inflate(-1.5f * k), radius - 1.5f * k);
  c.Stroke(rim, art::StrokeStyle{3.0f * k, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color(1, 1, 1, 0.9f)));
}

// The pixels of `src` enlarged to w x h, filtered as the GPU filters it drawn at that size.
std::vector<std::uint8_t> Enlarged(const engine::Texture& src, int w, int h) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int row = 0; row < h; ++row) {
    const float v = 1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(h);  // rows top first, v up
    for (int x = 0; x < w; ++x) {
      const Color c = src.GetPixelBilinear((static_cast<float>(x) + 0.5f) / static_cast<float>(w), v);
      std::uint8_t* o = out.data() + (static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
      o[0] = c.R8();
      o[1] = c.G8();
      o[2] = c.B8();
      o[3] = c.A8();
    }
  }
  return out;
}

// The sheet at w x h pixels, so it is drawn one texel a pixel. Its film is painted at the
// density of its first design (50 pixels a unit) and enlarged: the same look, and painting a
// canvas of the shown size would cost several times the time and memory. Once on the GPU it
// keeps no CPU copy (it is painted again should its pixels be read).
engine::TexturePtr SheetTexture(int w, int h) {
  constexpr int kPaintedW = static_cast<int>(kSheetDrawnAt);
  const int paintedH = static_cast<int>(std::lround(kSheetDrawnAt * BubbleWrapArt::kSheetHeight / BubbleWrapArt::kSheetWidth));
  auto make = [w, h, paintedH] {
    art::Canvas c(kPaintedW, paintedH);
    PaintSheet(c, kPaintedW, paintedH);
    engine::TexturePtr painted = c.ToTexture();
    return painted ? Enlarged(*painted, w, h) : std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  };
  engine::TexturePtr t = engine::Texture::FromPixels(w, h, make());
  if (!t) return nullptr;
  t->name = "bubblewrap:sheet";
  t->SetRemake(make);
  return t;
}

}  // namespace

BubbleWrapArt& BubbleWrapArt::Get() { return engine::Engine::Get().GetModule<BubbleWrapArt>(); }

const BubbleWrapArt::Looks& BubbleWrapArt::LooksFor(float pixelsPerUnit) {
  const float ppu = std::clamp(pixelsPerUnit, 10.0f, 400.0f);
  // A density a hair away shows the same pictures within a fraction of a pixel.
  for (const auto& looks : looks_) {
    if (std::abs(looks->pixelsPerUnit - ppu) <= 2e-4f * ppu) return *looks;
  }
  auto looks = std::make_unique<Looks>();
  looks->pixelsPerUnit = ppu;
  const int n = std::max(8, static_cast<int>(std::lround(kBubbleSize * ppu)));
  looks->whole.push_back(WholeBubble(0, Color(0.80f, 0.90f, 1.00f), {-0.34f, 0.38f}, n, ppu));
  looks->whole.push_back(WholeBubble(1, Color(0.78f, 0.88f, 0.98f), {-0.30f, 0.42f}, n, ppu));
  looks->whole.push_back(WholeBubble(2, Color(0.83f, 0.92f, 1.00f), {-0.38f, 0.34f}, n, ppu));
  for (int v = 0; v < 3; ++v) looks->popped.push_back(PoppedBubble(v, n, ppu));
  const int w = std::max(16, static_cast<int>(std::lround(kSheetWidth * ppu)));
  const int h = std::max(16, static_cast<int>(std::lround(kSheetHeight * ppu)));
  // The border keeps the rounded corners when sliced.
  const float border = (kSheetRadius + 1.0f) * static_cast<float>(w) / kSheetDrawnAt;
  looks->sheet = engine::Sprite::Create(SheetTexture(w, h), {0.5f, 0.5f}, ppu, glm::vec4(border));
  looks->sheet->name = "BubbleSheet";
  looks_.push_back(std::move(looks));
  return *looks_.back();
}

const std::vector<BubbleWrapArt::Clip>& BubbleWrapArt::Pops() {
  if (pops_.empty()) {
    engine::Synth synth;
    struct Variant {
      float hz, seconds;
      std::uint32_t seed;
    };
    const Variant variants[] = {{520, 0.090f, 1}, {610, 0.080f, 2}, {455, 0.100f, 3}, {700, 0.070f, 4}, {565, 0.085f, 5}};
    int n = 0;
    for (const Variant& v : variants) {
      // The pop, and the crackle of the plastic snapping a moment later.
      engine::Samples pop = synth.Pop(v.hz, v.seconds, 0.7f, v.seed);
      engine::Samples snap = synth.Click(2200.0f + 300.0f * static_cast<float>(n), 0.010f, 0.25f);
      synth.MixInto(pop, snap, 0.004f);
      engine::Synth::Normalize(pop, 0.75f);
      pops_.push_back(synth.ToClip("BubblePop" + std::to_string(++n), std::move(pop)));
    }
  }
  return pops_;
}

}  // namespace Tranquo::MiniGame::BubblWrap
