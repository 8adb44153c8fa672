#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/painter.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::RenderFixture;

class CpuClip : public RenderFixture {
 protected:
  // Draws the textured quad (with the clip when given) on black and reads the screen.
  Image Draw(const Rect* clip, const Rect& dest, float rotation, long* calls = nullptr) {
    if (!texture_) {
      // Colour changes across both axes, so a wrong texture coordinate anywhere shows.
      texture_ = Texture::Create(64, 64);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) texture_->SetPixel(x, y, Color(x / 63.0f, y / 63.0f, ((x / 8 + y / 8) % 2) * 0.8f, 1.0f));
    }
    Painter& p = display().BeginFrame();
    p.Clear(Color::Black());
    p.Flush();
    long before = p.drawCalls();
    if (clip) p.PushClip(*clip);
    TextureDraw how;
    how.rotation = rotation;
    how.tint = Color(1.0f, 1.0f, 1.0f, 0.9f);  // blended, so any piece drawn twice would show
    p.DrawTexture(*texture_, dest, how);
    if (clip) p.PopClip();
    p.Flush();
    if (calls) *calls = p.drawCalls() - before;
    return display().ReadPixels();
  }
  TexturePtr texture_;
};

// A quad crossing a clip edge is cut on the CPU exactly where the scissor would cut it.
TEST_F(CpuClip, QuadsAreCutExactlyAtTheClipEdge) {
  struct Case {
    const char* name;
    Rect dest;
    float rotation;
  };
  const Rect clip(300, 600, 400, 500);  // x 300..700, y 600..1100
  const Case cases[] = {
      {"left edge", Rect(250, 700, 200, 200), 0.0f},   {"right edge", Rect(600, 700, 200, 200), 0.0f},
      {"bottom edge", Rect(400, 520, 200, 200), 0.0f}, {"top edge", Rect(400, 1000, 200, 200), 0.0f},
      {"corner", Rect(630, 1030, 150, 150), 0.0f},     {"rotated across two edges", Rect(560, 960, 240, 240), 30.0f},
      {"wider than the clip", Rect(100, 650, 900, 100), 0.0f}, {"on fractional pixels", Rect(250.4f, 700.7f, 200.3f, 199.6f), 0.0f},
      {"inside", Rect(400, 700, 100, 100), 0.0f},      {"outside", Rect(800, 200, 100, 100), 0.0f},
  };
  for (const Case& c : cases) {
    Image whole = Draw(nullptr, c.dest, c.rotation);
    long calls = 0;
    Image cut = Draw(&clip, c.dest, c.rotation, &calls);
    int wrongInside = 0, wrongOutside = 0, drawnInside = 0;
    for (int y = 400; y < 1300; ++y) {
      for (int x = 100; x < 1000; ++x) {
        Color a = whole.GetPixel(x, y), b = cut.GetPixel(x, y);
        bool inside = x >= 300 && x < 700 && y >= 600 && y < 1100;
        if (inside) {
          wrongInside += std::abs(a.r - b.r) > 1.5f / 255 || std::abs(a.g - b.g) > 1.5f / 255 || std::abs(a.b - b.b) > 1.5f / 255;
          drawnInside += b.r + b.g + b.b > 0.02f;
        } else {
          wrongOutside += b.r + b.g + b.b > 0.0f;
        }
      }
    }
    EXPECT_EQ(wrongInside, 0) << c.name;
    EXPECT_EQ(wrongOutside, 0) << c.name;
    if (std::string(c.name) != "outside") {
      EXPECT_GT(drawnInside, 1000) << c.name;
    }
    EXPECT_LE(calls, 1) << c.name;
  }
}

// Rows of a list that cross its clip go out with the rows inside it, in one draw call.
TEST_F(CpuClip, AClippedListIsOneBatch) {
  auto dot = Texture::Create(8, 8, Color::White());
  Painter& p = display().BeginFrame();
  p.Clear(Color::Black());
  p.Flush();
  long calls = p.drawCalls();
  p.PushClip(Rect(100, 500, 800, 700));
  for (int row = 0; row < 12; ++row) {
    p.DrawTexture(*dot, Rect(120, 430 + 70.0f * static_cast<float>(row), 760, 60));  // first and last rows cross
  }
  p.PopClip();
  p.Flush();
  Image img = display().ReadPixels();
  EXPECT_EQ(p.drawCalls() - calls, 1);  // with a scissor for the crossing rows: three
  EXPECT_GT(img.GetPixel(500, 505).r, 0.9f);
  EXPECT_LT(img.GetPixel(500, 495).r, 0.01f);
  EXPECT_LT(img.GetPixel(500, 1205).r, 0.01f);
}

}  // namespace
}  // namespace engine
