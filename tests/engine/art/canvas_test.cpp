// Small paintings checked pixel by pixel: each case paints a 64x64 canvas and names the colour it
// expects at a few points, so a fault in coverage, stroking, effects, blending or clipping shows
// as the pixel that went wrong.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/art/canvas.h"
#include "engine/art/paint_cache.h"
#include "engine/render/font.h"

namespace engine::art {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// The fraction of a Gaussian blur of a straight edge reached `d` pixels inside it.
float EdgeCover(float d, float sigma) { return 0.5f * std::erfc(-d / (sigma * std::sqrt(2.0f))); }

struct Probe {
  int x, y;
  Color expected;
  float tolerance = 0.02f;
};

struct RasterCase {
  const char* name;
  std::function<void(Canvas&)> paint;
  std::vector<Probe> probes;
};

Path RectPath(float x0, float y0, float x1, float y1) {
  Path p;
  p.AddRect(Rect::MinMax(x0, y0, x1, y1));
  return p;
}

const float kSigma = 2.0f;

const std::vector<RasterCase>& Cases() {
  static const std::vector<RasterCase> cases = {
      {"bezier stroke is as wide as asked",
       // A symmetric quadratic with its apex at (32, 32), flat there; 8 wide covers y 28..36.
       [](Canvas& c) {
         Path p;
         p.MoveTo({8, 20}).QuadTo({32, 44}, {56, 20});
         StrokeStyle s;
         s.width = 8.0f;
         s.cap = LineCap::Butt;
         c.Stroke(p, s, kRed);
       },
       // Coverage is sampled on 16 sub-rows: a curved edge may be off by a sixteenth.
       {{32, 35, kRed, 0.05f}, {32, 28, kRed, 0.05f}, {32, 36, Color::Clear(), 0.05f}, {32, 27, Color::Clear(), 0.05f},
        {32, 31, kRed}}},
      {"cubic stroke with round caps reaches past its ends",
       [](Canvas& c) {
         Path p;
         p.MoveTo({16, 32}).CubicTo({24, 32}, {40, 32}, {48, 32});
         StrokeStyle s;
         s.width = 10.0f;
         s.cap = LineCap::Round;
         c.Stroke(p, s, kBlue);
       },
       {{12, 32, kBlue}, {50, 32, kBlue}, {10, 32, Color::Clear()}, {32, 37, Color::Clear()}, {32, 36, kBlue}}},
      {"square caps reach half a width past the ends, butt caps do not",
       [](Canvas& c) {
         Path a;
         a.MoveTo({16, 16}).LineTo({48, 16});
         StrokeStyle s;
         s.width = 8.0f;
         s.cap = LineCap::Square;
         c.Stroke(a, s, kRed);
         Path b;
         b.MoveTo({16, 48}).LineTo({48, 48});
         s.cap = LineCap::Butt;
         c.Stroke(b, s, kBlue);
       },
       {{13, 16, kRed}, {11, 16, Color::Clear()}, {16, 48, kBlue}, {15, 48, Color::Clear()}}},
      {"a miter join fills the outer corner, a bevel cuts it",
       [](Canvas& c) {
         StrokeStyle s;
         s.width = 8.0f;
         s.cap = LineCap::Butt;
         s.join = LineJoin::Miter;
         Path a;
         a.MoveTo({8, 8}).LineTo({24, 8}).LineTo({24, 24});
         c.Stroke(a, s, kRed);
         s.join = LineJoin::Bevel;
         Path b;
         b.MoveTo({36, 36}).LineTo({52, 36}).LineTo({52, 52});
         c.Stroke(b, s, kBlue);
       },
       // The corners' outer pixels: (27, 5) is inside the miter square, (55, 33) outside the bevel.
       {{27, 4, kRed}, {55, 32, Color::Clear()}, {52, 33, kBlue}}},
      {"even-odd leaves the inner contour a hole",
       [](Canvas& c) {
         Path p = RectPath(8, 8, 56, 56);
         p.Append(RectPath(24, 24, 40, 40));
         c.Fill(p, kRed, FillRule::EvenOdd);
       },
       {{32, 32, Color::Clear()}, {12, 12, kRed}, {24, 32, Color::Clear()}, {23, 32, kRed}}},
      {"non-zero fills the same contours through",
       [](Canvas& c) {
         Path p = RectPath(8, 8, 56, 56);
         p.Append(RectPath(24, 24, 40, 40));
         c.Fill(p, kRed, FillRule::NonZero);
       },
       {{32, 32, kRed}, {12, 12, kRed}}},
      {"a ring of two circles keeps its middle empty",
       [](Canvas& c) {
         Path p;
         p.AddCircle({32, 32}, 24).AddCircle({32, 32}, 12);
         c.Fill(p, kBlue, FillRule::EvenOdd);
       },
       {{32, 32, Color::Clear()}, {32, 50, kBlue}, {32, 58, Color::Clear()}}},
      {"an arc closes a quarter of a disc",
       [](Canvas& c) {
         Path p;
         p.MoveTo({32, 32}).Arc({32, 32}, 24, 0, 90).Close();
         c.Fill(p, kBlue);
       },
       // Inside the quarter, beyond its radius (on the diagonal, where the curve is farthest from
       // its chord), and in the other quarters.
       {{40, 40, kBlue}, {48, 48, kBlue}, {50, 50, Color::Clear()}, {24, 40, Color::Clear()}, {40, 24, Color::Clear()}}},
      {"an edge across a pixel's middle covers half of it",
       [](Canvas& c) { c.Fill(RectPath(10.5f, 0, 40, 64), kRed); },
       {{10, 32, kRed.WithAlpha(0.5f)}, {11, 32, kRed}, {9, 32, Color::Clear()}}},
      {"drop shadow is moved by its offset and softened by its blur",
       // A bar x 8..32 casts a shadow 8 to the right: its right edge at 40, left edge at 16.
       [](Canvas& c) {
         Mask shape = c.Coverage(RectPath(8, 0, 32, 64));
         ShadowStyle s;
         s.offset = {8, 0};
         s.blur = kSigma;
         s.color = Color::Black();
         c.DropShadow(shape, s);
       },
       {{16, 32, Color(0, 0, 0, EdgeCover(0.5f, kSigma)), 0.06f},
        {12, 32, Color(0, 0, 0, EdgeCover(-3.5f, kSigma)), 0.04f},
        {39, 32, Color(0, 0, 0, EdgeCover(0.5f, kSigma)), 0.06f},
        {40, 32, Color(0, 0, 0, EdgeCover(-0.5f, kSigma)), 0.06f},
        {44, 32, Color::Clear(), 0.03f},
        {28, 32, Color::Black(), 0.02f}}},
      {"inner shadow darkens inside the edge it comes from",
       [](Canvas& c) {
         Path p = RectPath(8, 8, 56, 56);
         Mask shape = c.Coverage(p);
         c.FillMask(shape, Color::White());
         ShadowStyle s;
         s.offset = {0, -6};
         s.blur = 1.0f;
         s.color = Color::Black();
         c.InnerShadow(shape, s);
       },
       {{32, 54, Color::Black(), 0.05f}, {32, 32, Color::White()}, {32, 9, Color::White()}, {4, 4, Color::Clear()}}},
      {"multiply darkens by the colour",
       [](Canvas& c) {
         c.Clear(Color(0.5f, 0.5f, 0.5f, 1));
         c.Fill(RectPath(0, 0, 64, 64), Paint(kRed).With(BlendMode::Multiply));
       },
       {{32, 32, Color(0.5f, 0, 0, 1)}}},
      {"screen lightens by the colour",
       [](Canvas& c) {
         c.Clear(Color(0.5f, 0.5f, 0.5f, 1));
         c.Fill(RectPath(0, 0, 64, 64), Paint(kRed).With(BlendMode::Screen));
       },
       {{32, 32, Color(1, 0.5f, 0.5f, 1)}}},
      {"add and overlay",
       [](Canvas& c) {
         c.Clear(Color(0.25f, 0.75f, 0.5f, 1));
         c.Fill(RectPath(0, 0, 32, 64), Paint(Color(0.5f, 0.5f, 0.25f)).With(BlendMode::Add));
         c.Fill(RectPath(32, 0, 64, 64), Paint(Color(0.5f, 0.5f, 0.5f)).With(BlendMode::Overlay));
       },
       {{16, 32, Color(0.75f, 1.0f, 0.75f, 1)}, {48, 32, Color(0.25f, 0.75f, 0.5f, 1)}}},
      {"a multiply layer at half opacity",
       [](Canvas& c) {
         c.Clear(Color(0.8f, 0.6f, 0.4f, 1));
         c.PushLayer(BlendMode::Multiply, 0.5f);
         c.Fill(RectPath(0, 0, 64, 64), Color(0.5f, 1.0f, 0.0f));
         c.PopLayer();
       },
       // Half way between the base and the product.
       {{32, 32, Color(0.6f, 0.6f, 0.2f, 1)}}},
      {"a blend over transparency is the colour itself",
       [](Canvas& c) { c.Fill(RectPath(0, 0, 64, 64), Paint(kRed).With(BlendMode::Multiply)); },
       {{32, 32, kRed}}},
      {"a clip keeps pixels outside it clear",
       [](Canvas& c) {
         Path circle;
         circle.AddCircle({32, 32}, 16);
         c.PushClip(circle);
         c.Fill(RectPath(0, 0, 64, 64), kBlue);
         c.PopClip();
         c.Fill(RectPath(0, 0, 4, 4), kRed);  // the clip is gone after PopClip
       },
       {{32, 32, kBlue}, {52, 32, Color::Clear()}, {32, 12, Color::Clear()}, {60, 60, Color::Clear()}, {1, 1, kRed}}},
      {"nested clips paint only where both allow",
       [](Canvas& c) {
         c.PushClip(RectPath(0, 0, 40, 64));
         c.PushClip(RectPath(24, 0, 64, 64));
         c.Fill(RectPath(0, 0, 64, 64), kRed);
       },
       {{32, 32, kRed}, {20, 32, Color::Clear()}, {44, 32, Color::Clear()}}},
      {"a radial gradient runs from its centre out",
       [](Canvas& c) {
         c.Fill(RectPath(0, 0, 64, 64), Paint::Radial(Gradient(Color::White(), Color::Black()), {32, 32}, 32));
       },
       {{31, 31, Color::White(), 0.04f}, {47, 31, Color(0.5f, 0.5f, 0.5f, 1), 0.04f}}},
  };
  return cases;
}

TEST(CanvasRaster, EveryCaseHasItsPixels) {
  for (const RasterCase& rc : Cases()) {
    Canvas canvas(64, 64);
    rc.paint(canvas);
    for (const Probe& p : rc.probes) {
      Color got = canvas.GetPixel(p.x, p.y);
      // Colour only matters where there is some.
      bool same = std::abs(got.a - p.expected.a) <= p.tolerance &&
                  (p.expected.a < 0.05f || (std::abs(got.r - p.expected.r) <= p.tolerance &&
                                            std::abs(got.g - p.expected.g) <= p.tolerance &&
                                            std::abs(got.b - p.expected.b) <= p.tolerance));
      EXPECT_TRUE(same) << rc.name << " at (" << p.x << ", " << p.y << "): got " << got.ToHex() << " a=" << got.a
                        << ", expected " << p.expected.ToHex() << " a=" << p.expected.a;
    }
  }
}

TEST(CanvasRaster, TextureRowsRunTopFirstAndEdgesKeepTheirColour) {
  Canvas canvas(8, 8);
  canvas.Fill(RectPath(0, 0, 4, 4), kRed);
  TexturePtr t = canvas.ToTexture();
  ASSERT_TRUE(t);
  EXPECT_TRUE(ApproximatelyEqual(t->GetPixel(0, 0), kRed));
  EXPECT_EQ(t->GetPixel(0, 7).a, 0.0f);
  // The transparent pixel beside the square carries its colour, so filtering does not darken.
  Color beside = t->GetPixel(4, 1);
  EXPECT_EQ(beside.a, 0.0f);
  EXPECT_GT(beside.r, 0.9f);
}

TEST(CanvasRaster, EffectsKeepToTheirSideOfTheShape) {
  Canvas canvas(96, 96);
  Path p;
  p.AddRoundedRect({24, 24, 48, 48}, 12);
  ShapeStyle style;
  style.fill = Color::FromRGB(0x3A86FF);
  style.outerGlow = GlowStyle{6.0f, 2.0f, Color(1, 0.9f, 0.2f, 1), BlendMode::Normal};
  style.bevel = BevelStyle{};
  style.gloss = GlossStyle{};
  canvas.DrawShape(p, style);
  // The glow shows just outside, nothing far away; the bevel lights the upper-left inside edge
  // and darkens the lower-right; the gloss brightens the top middle above the centre.
  EXPECT_GT(canvas.GetPixel(20, 48).a, 0.2f);
  EXPECT_EQ(canvas.GetPixel(2, 2).a, 0.0f);
  Color centre = canvas.GetPixel(48, 40);
  Color upperLeft = canvas.GetPixel(27, 60), lowerRight = canvas.GetPixel(69, 40);
  EXPECT_GT(upperLeft.grayscale(), centre.grayscale());
  EXPECT_LT(lowerRight.grayscale(), centre.grayscale());
  EXPECT_GT(canvas.GetPixel(48, 66).grayscale(), centre.grayscale() + 0.1f);

  // An emboss rises out of the shape too: it paints just outside the edge, a bevel does not.
  for (bool emboss : {false, true}) {
    Canvas c(64, 64);
    Mask shape = c.Coverage(RectPath(16, 16, 48, 48));
    c.FillMask(shape, Color(0.5f, 0.5f, 0.5f, 1));
    BevelStyle b;
    b.size = 6.0f;
    b.emboss = emboss;
    c.Bevel(shape, b);
    EXPECT_EQ(c.GetPixel(13, 32).a > 0.02f, emboss) << (emboss ? "emboss" : "bevel");
    EXPECT_GT(c.GetPixel(17, 32).grayscale(), 0.55f) << "the lit inner edge";
  }
}

TEST(CanvasRaster, TextHasItsOutlineAroundAndItsShadowBelow) {
  auto font = Font::Bold();
  if (!font || !font->valid()) GTEST_SKIP() << "no font on this machine";
  Canvas canvas(96, 96);
  TextStyle style;
  style.fill = Color::White();
  style.outline = kRed;
  style.outlineWidth = 3.0f;
  style.shadow = ShadowStyle{{0, -6}, 0.5f, 0, Color::Black()};
  canvas.DrawText("I", *font, 60, canvas.bounds(), style);
  Mask glyph = canvas.TextCoverage("I", *font, 60, canvas.bounds(), style);
  Rect b = glyph.Bounds();
  ASSERT_GT(b.width, 4.0f);
  int mx = static_cast<int>(b.center().x), my = static_cast<int>(b.center().y);
  EXPECT_TRUE(ApproximatelyEqual(canvas.GetPixel(mx, my), Color::White(), 0.02f));
  // Two pixels left of the stem: outline; below the glyph's foot and its outline: shadow.
  Color left = canvas.GetPixel(static_cast<int>(b.x) - 2, my);
  EXPECT_GT(left.r, 0.9f);
  EXPECT_LT(left.g, 0.1f);
  Color below = canvas.GetPixel(mx, static_cast<int>(b.y) - 5);
  EXPECT_GT(below.a, 0.9f);
  EXPECT_LT(below.grayscale(), 0.1f);
  EXPECT_EQ(canvas.GetPixel(2, 90).a, 0.0f);
}

TEST(PaintCache, ARecipeIsPaintedOncePerKey) {
  int runs = 0;
  auto recipe = [&runs](Canvas& c) {
    ++runs;
    c.Clear(kRed);
  };
  PaintStats before = GetPaintStats();
  TexturePtr a = PaintedTexture("test:red-square", 16, 16, recipe);
  TexturePtr b = PaintedTexture("test:red-square", 16, 16, recipe);
  TexturePtr c = PaintedTexture("test:red-square", 32, 32, recipe);  // a size is another recipe
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(runs, 2);
  PaintStats after = GetPaintStats();
  EXPECT_EQ(after.paints - before.paints, 2);
  EXPECT_EQ(after.hits - before.hits, 1);
  SpritePtr s = PaintedSprite("test:red-square", 16, 16, recipe);
  EXPECT_EQ(s->texture(), a);
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace engine::art
