#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/painter.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::RenderFixture;

// Draws that do not overlap may be drawn in any order, so those of one texture join one batch
// even with other draws between them; where draws overlap, the later one must still end on top.
class BatchOrder : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // Larger than the atlas takes, so each keeps a texture of its own.
    red_ = Texture::Create(300, 300, Color(1, 0, 0, 1));
    blue_ = Texture::Create(300, 300, Color(0, 0, 1, 1));
    // Uploaded once beforehand: a texture's first upload ends the batches before it.
    Painter& p = display().BeginFrame();
    p.DrawTexture(*red_, Rect(0, 0, 10, 10));
    p.DrawTexture(*blue_, Rect(0, 0, 10, 10));
    p.Flush();
  }
  TexturePtr red_, blue_;
};

struct Draw {
  char what;  // 'r', 'b' (the two textures) or 'g' (plain green)
  Rect at;
};
struct Probe {
  float x, y;
  char expect;  // 'r', 'g', 'b', or 'k' (the black of the clear)
};
struct OrderCase {
  std::string name;
  std::vector<Draw> draws;
  long calls;
  std::vector<Probe> probes;
};

TEST_F(BatchOrder, DrawsApartJoinTheirBatchAndOverlapsKeepTheirOrder) {
  const std::vector<OrderCase> cases = {
      {"tiles and labels apart, interleaved",
       {{'r', Rect(0, 0, 200, 200)}, {'b', Rect(300, 0, 200, 200)}, {'r', Rect(0, 300, 200, 200)}, {'b', Rect(300, 300, 200, 200)}},
       2,
       {{100, 100, 'r'}, {400, 100, 'b'}, {100, 400, 'r'}, {400, 400, 'b'}, {250, 250, 'k'}}},
      {"each over the one before",
       {{'r', Rect(0, 0, 300, 300)}, {'b', Rect(100, 100, 300, 300)}, {'r', Rect(200, 200, 300, 300)}},
       3,
       {{50, 50, 'r'}, {150, 150, 'b'}, {250, 250, 'r'}, {350, 350, 'r'}, {350, 150, 'b'}}},
      {"a draw apart joins past one that overlaps nothing it touches",
       {{'r', Rect(0, 0, 200, 200)}, {'g', Rect(0, 300, 200, 200)}, {'b', Rect(100, 100, 200, 200)}, {'r', Rect(600, 600, 100, 100)}},
       3,
       {{150, 150, 'b'}, {50, 50, 'r'}, {650, 650, 'r'}, {100, 400, 'g'}}},
      {"a draw that would join stops at an overlap in between",
       {{'r', Rect(0, 0, 200, 200)}, {'b', Rect(100, 100, 200, 200)}, {'r', Rect(150, 150, 200, 200)}},
       3,
       {{175, 175, 'r'}, {120, 120, 'b'}, {50, 50, 'r'}}},
      {"edges that only touch count as overlapping",
       {{'r', Rect(0, 0, 200, 200)}, {'b', Rect(200, 0, 200, 200)}, {'r', Rect(400, 0, 200, 200)}},
       3,
       {{100, 100, 'r'}, {300, 100, 'b'}, {500, 100, 'r'}}},
  };
  for (const OrderCase& c : cases) {
    Painter& p = display().BeginFrame();
    p.Clear(Color::Black());
    p.Flush();
    long before = p.drawCalls();
    for (const Draw& d : c.draws) {
      if (d.what == 'g') p.FillRect(d.at, Style(Color(0, 1, 0, 1)));
      else p.DrawTexture(d.what == 'r' ? *red_ : *blue_, d.at);
    }
    p.Flush();
    EXPECT_EQ(p.drawCalls() - before, c.calls) << c.name;
    Image img = display().ReadPixels();
    for (const Probe& probe : c.probes) {
      Color px = img.GetPixel(static_cast<int>(probe.x), static_cast<int>(probe.y));
      Color want = probe.expect == 'r' ? Color(1, 0, 0, 1)
                   : probe.expect == 'g' ? Color(0, 1, 0, 1)
                   : probe.expect == 'b' ? Color(0, 0, 1, 1)
                                         : Color(0, 0, 0, 1);
      EXPECT_NEAR(px.r, want.r, 0.02f) << c.name << " at " << probe.x << "," << probe.y;
      EXPECT_NEAR(px.g, want.g, 0.02f) << c.name << " at " << probe.x << "," << probe.y;
      EXPECT_NEAR(px.b, want.b, 0.02f) << c.name << " at " << probe.x << "," << probe.y;
    }
  }
}

}  // namespace
}  // namespace engine
