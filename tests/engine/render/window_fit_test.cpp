// Where the first window opens on a screen, and the fonts found through fontconfig.

#include <gtest/gtest.h>

#include "engine/render/display.h"
#include "engine/render/font.h"

namespace {

TEST(WindowFit, TheFirstWindowFitsTheUsableAreaInPortrait) {
  struct Case {
    const char* what;
    int ux, uy, uw, uh;  // the usable area
    int w, h;            // the largest window asked for
    engine::WindowPlace place;
  };
  const Case cases[] = {
      // 768 high less a 27-pixel panel: 960 would put the title bar above the screen.
      {"a laptop's 1366x768 with a panel", 0, 27, 1366, 741, 540, 960, {488, 67, 389, 693}},
      {"a full-HD screen less its panel holds the whole size", 0, 0, 1920, 1050, 540, 960, {690, 61, 540, 960}},
      {"a tall screen takes the size asked for", 0, 0, 2560, 1440, 540, 960, {1010, 256, 540, 960}},
      {"a second screen to the right keeps its offset", 1920, 0, 1920, 1200, 540, 960, {2610, 136, 540, 960}},
      {"a narrow portrait screen limits the width", 0, 0, 500, 2000, 540, 960, {8, 586, 484, 860}},
      {"no usable area keeps the size asked for", 0, 0, 0, 0, 540, 960, {-270, 40, 540, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::WindowPlace p = engine::FitWindow(c.ux, c.uy, c.uw, c.uh, c.w, c.h);
    EXPECT_EQ(p.x, c.place.x);
    EXPECT_EQ(p.y, c.place.y);
    EXPECT_EQ(p.width, c.place.width);
    EXPECT_EQ(p.height, c.place.height);
    if (c.uw > 0) {
      // Inside the area, title bar included, and the shape kept to a pixel.
      EXPECT_GE(p.y - 40, c.uy);
      EXPECT_LE(p.y + p.height, c.uy + c.uh);
      EXPECT_GE(p.x, c.ux);
      EXPECT_LE(p.x + p.width, c.ux + c.uw);
      EXPECT_NEAR(static_cast<double>(p.width) / p.height, static_cast<double>(c.w) / c.h, 1.0 / p.height + 1e-9);
    }
  }
}

TEST(SystemFonts, FamiliesAreFoundThroughFontconfig) {
  struct Case {
    const char* family;
    bool bold;
    const char* file;  // the file's name, empty: none of that family
  };
  const Case cases[] = {
      {"DejaVu Sans", false, "DejaVuSans.ttf"},
      {"DejaVu Sans", true, "DejaVuSans-Bold.ttf"},
      {"DejaVu Sans Mono", false, "DejaVuSansMono.ttf"},
      {"DejaVu Sans Mono", true, "DejaVuSansMono-Bold.ttf"},
      {"No Such Family Anywhere", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    const engine::FontPtr font = engine::Font::System(c.family, c.bold);
    if (*c.file) {
      ASSERT_NE(font, nullptr);
      EXPECT_TRUE(font->path().ends_with(std::string("/") + c.file)) << font->path();
      EXPECT_TRUE(font->valid());
    } else {
      EXPECT_EQ(font, nullptr);
    }
  }
  EXPECT_TRUE(engine::Font::Default()->path().ends_with("/DejaVuSans.ttf"));
  EXPECT_TRUE(engine::Font::Bold()->path().ends_with("/DejaVuSans-Bold.ttf"));
}

}  // namespace
