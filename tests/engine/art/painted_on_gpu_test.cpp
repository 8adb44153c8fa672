// Big painted art keeps no CPU copy once it is on the GPU: its recipe makes the pixels again
// whenever they are read or a new GPU context needs them, and changed pixels stay as changed.

#include <gtest/gtest.h>

#include <string>

#include "engine/art/paint_cache.h"
#include "engine/render/painter.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::art {
namespace {

using engine::testing::Near;

const Color kLeft = Color::Red(), kRight = Color::Blue();

// Red on the left half, blue on the right.
TexturePtr Halves(const std::string& key, int side) {
  return PaintedTexture(key, side, side, [side](Canvas& c) {
    const float h = static_cast<float>(side) * 0.5f;
    c.Fill(Path().AddRect(Rect(0, 0, h, static_cast<float>(side))), Paint(kLeft));
    c.Fill(Path().AddRect(Rect(h, 0, h, static_cast<float>(side))), Paint(kRight));
  });
}

class PaintedOnGpu : public engine::testing::RenderFixture {
 protected:
  // Draws the texture at its size from the screen's bottom-left and reads the screen back.
  Image Draw(const Texture& t) {
    Painter& p = display().BeginFrame();
    p.Clear(Color::Black());
    p.DrawTexture(t, Rect(0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())));
    p.Flush();
    return display().ReadPixels();
  }
};

TEST_F(PaintedOnGpu, BigArtLetsItsPixelsGoAndMakesThemAgainWhenAsked) {
  struct Case {
    const char* name;
    int side;
    bool changed;       // a pixel set before it is drawn
    bool keepsPixels;   // a CPU copy is held after the draw
  } const cases[] = {
      {"big art", 300, false, false},
      {"small art (copied into the atlas)", 64, false, true},
      {"big art changed by the game", 300, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TexturePtr t = Halves(std::string("test:halves:") + c.name, c.side);
    if (c.changed) t->SetPixel(c.side - 1, 0, Color::Green());
    const Image shot = Draw(*t);
    EXPECT_TRUE(Near(shot.GetPixel(4, 4), kLeft));
    EXPECT_EQ(t->cpuBytes() > 0, c.keepsPixels);
    // Reading the pixels gives them as painted (or as changed).
    EXPECT_TRUE(Near(t->GetPixel(4, c.side / 2), kLeft));
    EXPECT_TRUE(Near(t->GetPixel(c.side - 1, 0), c.changed ? Color::Green() : kRight));
    EXPECT_GT(t->cpuBytes(), 0u);
  }
}

TEST_F(PaintedOnGpu, ANewContextGetsTheArtAgain) {
  TexturePtr t = Halves("test:halves:context", 300);
  EXPECT_TRUE(Near(Draw(*t).GetPixel(290, 4), kRight));
  ASSERT_EQ(t->cpuBytes(), 0u);
  display().Close();
  DisplayOptions o;
  o.headless = true;
  o.software = true;
  ASSERT_TRUE(display().Open(o));
  const Image again = Draw(*t);
  EXPECT_TRUE(Near(again.GetPixel(4, 4), kLeft));
  EXPECT_TRUE(Near(again.GetPixel(290, 4), kRight));
  EXPECT_EQ(t->cpuBytes(), 0u);
}

}  // namespace
}  // namespace engine::art
