// Big painted art keeps no CPU copy once it is on the GPU: its recipe makes the pixels again
// whenever they are read or a new GPU context needs them, and changed pixels stay as changed.
// Art made on first use (a long list of pictures) is painted only when it shows.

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

TEST_F(PaintedOnGpu, ArtMadeOnFirstUseIsPaintedOnlyWhenItShows) {
  // A scrolled row of pictures: one inside the row's clip, one beside it, one off the screen.
  auto picture = [](const std::string& key, Color colour) {
    return PaintedOnFirstUse(key, 64, 64, [colour](Canvas& c) { c.Fill(Path().AddRect(Rect(0, 0, 64, 64)), Paint(colour)); });
  };
  TexturePtr shown = picture("test:first-use:shown", Color::Green());
  TexturePtr beside = picture("test:first-use:beside", Color::Red());
  TexturePtr away = picture("test:first-use:away", Color::Blue());
  EXPECT_EQ(picture("test:first-use:shown", Color::Green()), shown);  // one texture per key
  const std::int64_t before = GetPaintStats().paints;
  for (const auto& t : {shown, beside, away}) EXPECT_EQ(t->cpuBytes(), 0u);

  Painter& p = display().BeginFrame();
  p.Clear(Color::Black());
  p.PushClip(Rect(0, 0, 100, 100));
  p.DrawTexture(*shown, Rect(10, 10, 64, 64));
  p.DrawTexture(*beside, Rect(120, 10, 64, 64));
  p.DrawTexture(*away, Rect(-200, 10, 64, 64));
  p.PopClip();
  p.Flush();
  const Image shot = display().ReadPixels();

  EXPECT_TRUE(Near(shot.GetPixel(40, 40), Color::Green()));
  EXPECT_TRUE(Near(shot.GetPixel(150, 40), Color::Black()));
  EXPECT_EQ(GetPaintStats().paints, before + 1);
  EXPECT_GT(shown->cpuBytes(), 0u);
  EXPECT_EQ(beside->cpuBytes(), 0u);
  EXPECT_EQ(away->cpuBytes(), 0u);
  // Read, an unshown picture is painted then.
  EXPECT_TRUE(Near(beside->GetPixel(5, 5), Color::Red()));
  EXPECT_EQ(GetPaintStats().paints, before + 2);
}

}  // namespace
}  // namespace engine::art
