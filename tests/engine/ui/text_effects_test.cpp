// Outline and drop shadow on labels, drawn offscreen and read back pixel by pixel.

#include <gtest/gtest.h>

#include "engine/render/display.h"
#include "engine/render/screen.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

class TextEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Half size: canvas units are two screen pixels, which widths and offsets must follow.
    Screen::SetLogicalSize(540, 960);
    DisplayOptions o;
    o.headless = true;
    o.software = true;
    if (!display.Open(o)) GTEST_SKIP() << "no offscreen renderer";
    e = std::make_unique<Engine>();
    canvas = CreateCanvas(*e, "Canvas");
    CreateImage(*canvas, "Background", Color::White(), Place::Stretch());
  }
  void TearDown() override {
    e.reset();
    display.Close();
    Screen::Reset();
  }
  engine::Image Draw() {
    e->Tick(1.0f / 60.0f);
    return display.ReadPixels();
  }

  Display display;
  std::unique_ptr<Engine> e;
  GameObject* canvas = nullptr;
};

bool IsBlack(Color c) { return c.r < 0.2f && c.g < 0.2f && c.b < 0.2f; }

struct Bounds {
  int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
};

Bounds BlackBounds(const engine::Image& px) {
  Bounds b;
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) {
      if (!IsBlack(px.GetPixel(x, y))) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.bottom = std::min(b.bottom, y);
      b.top = std::max(b.top, y);
    }
  }
  return b;
}

TEST_F(TextEffectsTest, OutlineAndShadowLandWhereAsked) {
  // A bold "I" is one upright bar: 100 px tall here, outline 4 px, shadow 10 px right and down.
  const Color kRed = Color::Red(), kBlue = Color::Blue(), kWhite = Color::White();
  struct Case {
    const char* name;
    float outline;   // canvas units
    bool shadow;
    Color leftOf;    // 2 px left of the bar, half way up
    Color rightOf;   // 8 px right of the bar, half way up
    Color corner;    // 5 px right of and below the bar's bottom-right corner
  } cases[] = {
      {"default", 0.0f, false, kWhite, kWhite, kWhite},
      {"outline", 8.0f, false, kRed, kWhite, kWhite},
      {"shadow", 0.0f, true, kWhite, kBlue, kBlue},
      {"outline and shadow", 8.0f, true, kRed, kBlue, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text* t = CreateText(*canvas, "Label", "I", Place::Center({600, 300}, {0, 0}), 200, Color::Black());
    t->outlineColor = kRed;
    t->outlineWidth = c.outline;
    if (c.shadow) t->shadowColor = kBlue;
    t->shadowOffset = {20.0f, -20.0f};
    engine::Image px = Draw();
    Bounds b = BlackBounds(px);
    ASSERT_GT(b.right - b.left, 6);
    ASSERT_GT(b.top - b.bottom, 60);
    int mid = (b.bottom + b.top) / 2;
    EXPECT_TRUE(IsBlack(px.GetPixel((b.left + b.right) / 2, mid)));  // the fill stays on top
    EXPECT_TRUE(ApproximatelyEqual(px.GetPixel(b.left - 2, mid), c.leftOf, 0.1f));
    EXPECT_TRUE(ApproximatelyEqual(px.GetPixel(b.right + 8, mid), c.rightOf, 0.1f));
    EXPECT_TRUE(ApproximatelyEqual(px.GetPixel(b.right + 5, b.bottom - 5), c.corner, 0.1f));
    // Beyond the outline on the left and above, and past the shadow: background.
    EXPECT_TRUE(ApproximatelyEqual(px.GetPixel(b.left - 8, mid), kWhite, 0.02f));
    EXPECT_TRUE(ApproximatelyEqual(px.GetPixel((b.left + b.right) / 2, b.top + 8), kWhite, 0.02f));
    EXPECT_TRUE(ApproximatelyEqual(px.GetPixel(b.right + 20, mid), kWhite, 0.02f));
    // A second frame draws the kept masks: the same picture.
    engine::Image again = Draw();
    EXPECT_EQ(again.rgba, px.rgba);
    Destroy(&t->gameObject());
    Draw();
  }
}

TEST_F(TextEffectsTest, EffectsOffLeaveTheDefaultPicture) {
  // Colours set but width zero and shadow clear: the label draws exactly as a plain one.
  Text* t = CreateText(*canvas, "Label", "Hello", Place::Center({800, 300}, {0, 0}), 120, Color::Black());
  engine::Image plain = Draw();
  t->outlineColor = Color::Red();
  t->shadowOffset = {30.0f, -30.0f};
  engine::Image off = Draw();
  EXPECT_EQ(off.rgba, plain.rgba);
  // Turned on and off again: back to the plain picture.
  t->outlineWidth = 6.0f;
  t->shadowColor = Color::Blue();
  engine::Image on = Draw();
  EXPECT_NE(on.rgba, plain.rgba);
  t->outlineWidth = 0.0f;
  t->shadowColor = Color::Clear();
  EXPECT_EQ(Draw().rgba, plain.rgba);
}

}  // namespace
}  // namespace uitest
