/*
 * Checks 2D drawing at two levels: shapes rasterised into byte buffers, and painter calls drawn on
 * an offscreen display and read back as pixels. The byte buffers hold their top row first, while
 * screen and texture coordinates run up from the bottom left, so the buffer helpers turn y over.
 * Pixel tests take one of two paths: they register overlay passes and let Frame() run them, or
 * they call BeginFrame(), clear, draw and then read the pixels. Tests outside the PainterPixels
 * fixture do without a renderer.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/painter.h"
#include "engine/render/shape.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::Near;
using testing::RenderFixture;

// Gives the alpha of one pixel as 0 to 1, with y counted from the bottom. In a 64 x 64 buffer the
// point (1, 1) is in stored row 62, so its alpha is byte (62 * 64 + 1) * 4 + 3 = 15879. There is
// no range check: x and yUp must lie inside the buffer.
float AlphaAt(const std::vector<std::uint8_t>& px, int w, int h, int x, int yUp) {
  return px[(static_cast<std::size_t>(h - 1 - yUp) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 + 3] / 255.0f;
}

TEST(Rasterize, InsideOutsideAndSoftEdges) {
  struct Case {
    const char* name;
    Shape shape;
    glm::ivec2 inside;
    glm::ivec2 outside;
  };
  // Points are pixels from the bottom left. An outside point of -1 means there is none to test, as
  // a rectangle fills its whole buffer.
  const Case cases[] = {
      {"rect", Shape::Rect({64, 64}), {1, 1}, {-1, -1}},
      {"rounded", Shape::RoundedRect({64, 64}, 20), {32, 2}, {1, 1}},
      {"circle", Shape::Circle(64), {32, 32}, {3, 3}},
      {"ellipse", Shape::Ellipse({64, 32}), {32, 16}, {2, 28}},
      {"triangle", Shape::Polygon({64, 64}, {{0, 0}, {1, 0}, {0.5f, 1}}), {32, 10}, {5, 60}},
      {"star", Shape::Star(64, 5), {32, 32}, {32, 5}},
      {"heart", Shape::Heart({64, 64}), {32, 36}, {32, 62}},
      {"capsule", Shape::Capsule({64, 24}), {32, 12}, {1, 1}},
  };
  for (const Case& c : cases) {
    int w = static_cast<int>(c.shape.size.x), h = static_cast<int>(c.shape.size.y);
    std::vector<std::uint8_t> px = RasterizeShape(c.shape, w, h);
    ASSERT_EQ(px.size(), static_cast<std::size_t>(w * h * 4)) << c.name;
    EXPECT_GT(AlphaAt(px, w, h, c.inside.x, c.inside.y), 0.99f) << c.name;
    if (c.outside.x >= 0) {
      EXPECT_LT(AlphaAt(px, w, h, c.outside.x, c.outside.y), 0.01f) << c.name;
    }
    // A rectangle's edges fall on pixel borders, so it has no partly covered pixels to count.
    if (c.shape.kind != ShapeKind::Rect) {
      // Anti-aliased: some pixels are partly covered.
      int partial = 0;
      // Starts at byte 3 and steps by 4 to visit the alpha bytes alone; values from 21 to 234
      // count as partly covered.
      for (std::size_t i = 3; i < px.size(); i += 4) partial += px[i] > 20 && px[i] < 235;
      EXPECT_GT(partial, 4) << c.name;
    }
  }
}

TEST(Rasterize, OutlineAndGradients) {
  Shape ring = Shape::Circle(64, Style(Color::Red()).WithOutline(Color::Blue(), 6));
  std::vector<std::uint8_t> px = RasterizeShape(ring, 64, 64);
  auto at = [&](const std::vector<std::uint8_t>& p, int w, int h, int x, int y) {
    std::size_t i = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return Color::FromBytes(p[i], p[i + 1], p[i + 2], p[i + 3]);
  };
  EXPECT_TRUE(Near(at(px, 64, 64, 32, 32), Color::Red()));
  // The pixel's centre is 28.5 from the middle of a circle of radius 32. It is blue because the 6
  // px outline lies wholly inside the edge, from 26 to 32; an outline centred on the edge would
  // begin at 29 and leave this pixel red.
  EXPECT_TRUE(Near(at(px, 64, 64, 32, 60), Color::Blue()));  // 3 px in from the top edge
  // Angle 0 runs the gradient from left to right, so pixel 50 of 100, with its centre at 50.5,
  // reads about 0.505.
  Shape bar = Shape::Rect({100, 10}, Style::Linear(Gradient(Color::Black(), Color::White()), 0.0f));
  px = RasterizeShape(bar, 100, 10);
  EXPECT_LT(at(px, 100, 10, 0, 5).r, 0.02f);
  EXPECT_GT(at(px, 100, 10, 99, 5).r, 0.98f);
  EXPECT_NEAR(at(px, 100, 10, 50, 5).r, 0.5f, 0.02f);
  // A radial gradient starts in the middle and reaches its last colour at the edge: pixel 63 is
  // 31.5 of 32 out, which is almost black.
  Shape dot = Shape::Rect({64, 64}, Style::Radial(Gradient(Color::White(), Color::Black())));
  px = RasterizeShape(dot, 64, 64);
  EXPECT_GT(at(px, 64, 64, 32, 32).r, 0.95f);
  EXPECT_LT(at(px, 64, 64, 63, 32).r, 0.05f);
  // Identical shapes share one texture.
  EXPECT_EQ(Sprite::FromShape(ring)->texture(), Sprite::FromShape(ring)->texture());
  // At 100 pixels per unit and twice the resolution, the 100 px shape gets a 200 px texture but
  // still measures 1 unit. The border is in texture pixels, so a corner radius of 20 needs more
  // than 40.
  auto rounded = Sprite::FromShape(Shape::RoundedRect({100, 60}, 20), 100, 2);
  EXPECT_EQ(rounded->texture()->width(), 200);
  EXPECT_FLOAT_EQ(rounded->worldSize().x, 1.0f);
  EXPECT_GT(rounded->border().x, 40.0f);
}

TEST(Painter, WithoutRendererDrawsNothingButMeasures) {
  Painter p;
  EXPECT_FALSE(p.canDraw());
  // These calls have no expectations of their own; they pass by returning normally with no
  // renderer behind them.
  p.FillCircle({10, 10}, 5, Color::Red());
  p.DrawText("hello", *Font::Default(), Rect(0, 0, 100, 100), Color::White());
  p.PushClip(Rect(0, 0, 1, 1));
  p.PopClip();
  glm::vec2 one = Painter::MeasureText("Hello world", *Font::Default(), 40);
  EXPECT_GT(one.x, 150.0f);
  EXPECT_GT(one.y, 40.0f);
  // At 70% of the one-line width the text has to break between its two words, which doubles the
  // height.
  glm::vec2 wrapped = Painter::MeasureText("Hello world", *Font::Default(), 40, one.x * 0.7f);
  EXPECT_LE(wrapped.x, one.x * 0.7f);
  EXPECT_NEAR(wrapped.y, one.y * 2.0f, 1.0f);
  EXPECT_GT(Painter::MeasureText("Hello", *Font::Bold(), 40).x, Painter::MeasureText("Hello", *Font::Default(), 40).x);
  // Best fit: the biggest size that fits the box.
  TextOptions o;
  o.bestFit = true;
  o.minSize = 8;
  o.maxSize = 200;
  o.wrap = false;
  float fit = FitTextSize("Hello world", *Font::Default(), {300, 200}, o);
  EXPECT_LE(Painter::MeasureText("Hello world", *Font::Default(), fit).x, 300.5f);
  // The next size up must no longer fit; without this check a size that is far too small would
  // pass as well.
  EXPECT_GT(Painter::MeasureText("Hello world", *Font::Default(), fit + 1).x, 300.0f);
}

class PainterPixels : public RenderFixture {};

TEST_F(PainterPixels, RedCircleOnBlackThroughOverlayPass) {
  auto& renderer = engine().GetModule<Renderer>();
  renderer.AddOverlayPass(0, [](Painter& p) { p.FillCircle({300, 1500}, 100, Color::Red()); });
  Image img = Frame();
  ASSERT_EQ(img.width, 1080);
  ASSERT_EQ(img.height, 1920);
  EXPECT_TRUE(Near(img.GetPixel(300, 1500), Color::Red()));
  EXPECT_TRUE(Near(img.GetPixel(300, 1597), Color::Red()));
  // This point is 75 across and 75 down, about 106 from the centre, yet inside the circle's
  // bounding square. A filled square would fail here.
  EXPECT_TRUE(Near(img.GetPixel(300 + 75, 1500 - 75), Color::Black()));  // outside, beyond the radius
  EXPECT_TRUE(Near(img.GetPixel(300, 1500 + 105), Color::Black()));
  EXPECT_TRUE(Near(img.GetPixel(10, 10), Color::Black()));
  EXPECT_TRUE(Near(img.GetPixel(1070, 1910), Color::Black()));
}

TEST_F(PainterPixels, OverlayPassesRunInOrder) {
  auto& renderer = engine().GetModule<Renderer>();
  // Lower numbers run first, so red (5) is painted before blue (10) although it was added later.
  // Green shares number 10 with blue and is added after it, so it lands on top in its corner.
  renderer.AddOverlayPass(10, [](Painter& p) { p.FillRect(Rect(0, 0, 100, 100), Color::Blue()); });
  int red = renderer.AddOverlayPass(5, [](Painter& p) { p.FillRect(Rect(0, 0, 100, 100), Color::Red()); });
  renderer.AddOverlayPass(10, [](Painter& p) { p.FillRect(Rect(0, 0, 50, 50), Color::Green()); });
  Image img = Frame();
  EXPECT_TRUE(Near(img.GetPixel(75, 75), Color::Blue()));
  EXPECT_TRUE(Near(img.GetPixel(25, 25), Color::Green()));
  renderer.RemoveOverlayPass(red);
  // Number 20 runs last and covers blue in its own corner; blue at (60, 60) shows that removing
  // red left the other passes in place.
  renderer.AddOverlayPass(20, [](Painter& p) { p.FillRect(Rect(80, 80, 20, 20), Color::Red()); });
  img = Frame();
  EXPECT_TRUE(Near(img.GetPixel(90, 90), Color::Red()));
  EXPECT_TRUE(Near(img.GetPixel(60, 60), Color::Blue()));
}

TEST_F(PainterPixels, ClipTransformAndAlpha) {
  Painter& p = display().BeginFrame();
  p.Clear(Color::Black());
  p.PushClip(Rect(100, 100, 200, 200));
  p.FillRect(Rect(0, 0, 1080, 1920), Color::Green());
  p.PopClip();
  glm::mat3 move(1.0f);
  // glm matrices are stored by column, so move[2] is the translation: the point (0, 0) goes to
  // (500, 1000).
  move[2] = glm::vec3(500, 1000, 1);
  p.PushTransform(move);
  p.FillRect(Rect(0, 0, 50, 50), Color::Red());  // lands at 500..550, 1000..1050
  p.PopTransform();
  p.PushAlpha(0.5f);
  p.FillRect(Rect(800, 800, 50, 50), Color::White());
  p.PopAlpha();
  Image img = display().ReadPixels();
  EXPECT_TRUE(Near(img.GetPixel(200, 200), Color::Green()));
  EXPECT_TRUE(Near(img.GetPixel(50, 200), Color::Black()));
  EXPECT_TRUE(Near(img.GetPixel(350, 200), Color::Black()));
  EXPECT_TRUE(Near(img.GetPixel(525, 1025), Color::Red()));
  // The rectangle's place before the transform must stay empty: it is moved, not drawn twice.
  EXPECT_TRUE(Near(img.GetPixel(25, 25), Color::Black()));
  // White at half alpha over black gives mid grey.
  EXPECT_TRUE(Near(img.GetPixel(825, 825), Color(0.5f, 0.5f, 0.5f), 0.03f));
}

TEST_F(PainterPixels, TexturesSpritesAndText) {
  Painter& p = display().BeginFrame();
  p.Clear(Color::Black());
  // A texture whose bottom half is red and top half blue: v runs up.
  auto tex = Texture::Create(4, 4, Color::Blue());
  // SetPixel counts y from the bottom, so rows 0 and 1 are the lower half.
  for (int x = 0; x < 4; ++x) {
    tex->SetPixel(x, 0, Color::Red());
    tex->SetPixel(x, 1, Color::Red());
  }
  // Point filtering keeps the border between the halves sharp when four texels are stretched over
  // 200 pixels.
  tex->filterMode = FilterMode::Point;
  p.DrawTexture(*tex, Rect(100, 100, 200, 200));
  TextureDraw flipped;
  flipped.flipY = true;
  flipped.tint = Color(1, 1, 1, 1);
  p.DrawTexture(*tex, Rect(400, 100, 200, 200), flipped);
  p.DrawText("Tranquo", *Font::Bold(), 80, Color::White(), Rect(100, 1000, 800, 200));
  auto circle = Sprite::FromShape(Shape::Circle(100, Style(Color::Yellow())));
  p.DrawSprite(*circle, Rect(700, 1500, 200, 200));
  Image img = display().ReadPixels();
  EXPECT_TRUE(Near(img.GetPixel(200, 130), Color::Red()));
  EXPECT_TRUE(Near(img.GetPixel(200, 270), Color::Blue()));
  EXPECT_TRUE(Near(img.GetPixel(500, 130), Color::Blue()));
  EXPECT_TRUE(Near(img.GetPixel(500, 270), Color::Red()));
  EXPECT_TRUE(Near(img.GetPixel(800, 1600), Color::Yellow()));
  // The sprite's corner is about 134 from its centre at (800, 1600), outside the circle of radius
  // 100, so its transparent part must leave the background showing.
  EXPECT_TRUE(Near(img.GetPixel(705, 1505), Color::Black()));
  // Glyph outlines depend on the font, so no exact pixel is tested. Every second pixel both ways
  // makes 40,000 samples, of which more than 500 must be bright.
  int lit = 0;
  for (int y = 1000; y < 1200; y += 2) {
    for (int x = 100; x < 900; x += 2) lit += img.GetPixel(x, y).r > 0.5f;
  }
  EXPECT_GT(lit, 500);
  EXPECT_TRUE(Near(img.GetPixel(120, 1190), Color::Black()));  // centred text leaves the corner
}

TEST_F(PainterPixels, TexturesShownAtTheirSizeWithinHalfAPixelAreTexelExact) {
  // A checkerboard of single texels: any filtering between texels shows as grey.
  auto checker = [](int w, int h) {
    auto t = Texture::Create(w, h, Color::Black());
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if ((x + y) % 2 == 0) t->SetPixel(x, y, Color::White());
      }
    }
    return t;
  };
  struct Case {
    const char* what;
    int texW, texH;     // a big texture is drawn from its own copy, a small one from the atlas
    glm::vec2 at;       // bottom-left, screen pixels
    glm::vec2 grow;     // added to the texture's size
    bool world;         // drawn as a world quad (with a view depth)
    bool flipped;       // shown mirrored left to right
    bool exact;
  };
  const Case cases[] = {
      {"on whole pixels", 16, 16, {100, 100}, {0, 0}, false, false, true},
      {"on a half pixel", 16, 16, {300.5f, 100.45f}, {0, 0}, false, false, true},
      {"a fraction off and a third of a pixel larger", 16, 16, {500.1f, 100.1f}, {0.3f, 0.2f}, false, false, true},
      {"a big texture a third of a pixel off", 300, 20, {100.3f, 300.6f}, {0, 0}, false, false, true},
      {"a world quad off by a fraction", 16, 16, {700.4f, 100.2f}, {0, 0}, true, false, true},
      {"mirrored, off by a fraction", 16, 16, {900.3f, 100.3f}, {0, 0}, false, true, true},
      {"two pixels larger", 16, 16, {100, 500}, {2, 2}, false, false, false},
      {"a world quad two pixels larger", 16, 16, {300, 500}, {2, 0}, true, false, false},
  };
  for (const Case& c : cases) {
    auto tex = checker(c.texW, c.texH);
    Painter& p = display().BeginFrame();
    p.Clear(Color(1.0f, 0.0f, 0.0f));
    const Rect dest(c.at.x, c.at.y, static_cast<float>(c.texW) + c.grow.x, static_cast<float>(c.texH) + c.grow.y);
    // A rectangle that starts at u = 1 with width -1 reads the texture from right to left.
    const Rect uv = c.flipped ? Rect(1, 0, -1, 1) : Rect(0, 0, 1, 1);
    if (c.world) {
      // Corners go bottom left, bottom right, top right, top left, in both branches. The third
      // number is the view depth, the same for all four so that the quad faces the screen
      // squarely.
      const glm::vec3 corners[4] = {{dest.x, dest.y, 2.0f}, {dest.xMax(), dest.y, 2.0f}, {dest.xMax(), dest.yMax(), 2.0f},
                                    {dest.x, dest.yMax(), 2.0f}};
      p.DrawTextureQuad(*tex, corners, uv);
    } else {
      const glm::vec2 corners[4] = {dest.min(), {dest.xMax(), dest.y}, dest.max(), {dest.x, dest.yMax()}};
      p.DrawTextureQuad(*tex, corners, uv);
    }
    Image img = display().ReadPixels();
    // Inside its whole pixels, each screen pixel is exactly one texel, in order.
    const int x0 = static_cast<int>(std::round(dest.x)), y0 = static_cast<int>(std::round(dest.y));
    int off = 0;
    // Compares the interior alone and leaves out the outermost texels, so a 16 x 16 texture gives
    // 14 * 14 = 196 pixels. The start is rounded with halves going up: 300.5 becomes 301 and
    // 100.45 becomes 100.
    for (int y = 1; y + 1 < c.texH; ++y) {
      for (int x = 1; x + 1 < c.texW; ++x) {
        // Mirrored, the pixel at x = 1 shows texel 14 of 16.
        const int tx = c.flipped ? c.texW - 1 - x : x;
        const Color want = (tx + y) % 2 == 0 ? Color::White() : Color::Black();
        off += !Near(img.GetPixel(x0 + x, y0 + y), want, 0.02f);
      }
    }
    // Sixteen texels spread over 18 pixels cannot match one to one, so those rows must show
    // blended pixels. They also prove that the comparison can fail.
    if (c.exact) {
      EXPECT_EQ(off, 0) << c.what;
    } else {
      EXPECT_GT(off, 0) << c.what;  // filtered across texels
    }
  }
}

TEST_F(PainterPixels, CaptureWritesPngThatLoadsBack) {
  Painter& p = display().BeginFrame();
  p.Clear(Color::Hex("#336699"));
  p.FillRect(Rect(0, 0, 10, 10), Color::Hex("#FF8000"));
  std::string path = (std::filesystem::temp_directory_path() / "tranquo_render_capture.png").string();
  // A file left from an earlier run could otherwise stand in for a capture that was not written.
  std::filesystem::remove(path);
  ASSERT_TRUE(display().Capture(path));
  auto back = Texture::Load(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 1080);
  EXPECT_EQ(back->height(), 1920);
  EXPECT_TRUE(Near(back->GetPixel(500, 500), Color::Hex("#336699"), 0.01f));
  // The orange patch is at the bottom left, so a picture saved or loaded upside down would fail
  // here.
  EXPECT_TRUE(Near(back->GetPixel(5, 5), Color::Hex("#FF8000"), 0.01f));
  std::filesystem::remove(path);
}

TEST_F(PainterPixels, WindowPointsMapThroughTheLetterbox) {
  // The offscreen window is the logical screen itself: only the y axis turns over.
  glm::vec2 s = WindowToScreenPoint(100, 200);
  EXPECT_NEAR(s.x, 100.0f, 1e-3f);
  EXPECT_NEAR(s.y, 1920.0f - 200.0f, 1e-3f);
  // The 1080 x 1920 screen fits a height of 960 at scale 0.5, which makes it 540 wide and leaves
  // (1000 - 540) / 2 = 230 on either side.
  SDL_SetWindowSize(display().window(), 1000, 960);  // wider than the screen: bars left and right
  Rect box = display().letterbox();
  EXPECT_NEAR(box.height, 960.0f, 1e-3f);
  EXPECT_NEAR(box.width, 540.0f, 1e-3f);
  EXPECT_NEAR(box.x, 230.0f, 1e-3f);
  // Across: (500 - 230) / 0.5 = 540. Up: (960 - 480) / 0.5 = 960.
  glm::vec2 centre = display().WindowToScreen(500, 480);
  EXPECT_NEAR(centre.x, 540.0f, 1e-2f);
  EXPECT_NEAR(centre.y, 960.0f, 1e-2f);
  // Window y runs down and screen y runs up, so the foot of the left bar's inner edge is the
  // screen's origin.
  glm::vec2 corner = display().WindowToScreen(230, 960);
  EXPECT_NEAR(corner.x, 0.0f, 1e-2f);
  EXPECT_NEAR(corner.y, 0.0f, 1e-2f);
}

}  // namespace
}  // namespace engine
