// Headless, the screen's pixels are drawn only when something reads them: every frame runs its
// passes with the screen's draws left out, and a pixel read, Finish or the renderer's statistics
// draw the last frame again, with the clock that frame had; drawEveryFrame draws each screen as
// it comes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/painter.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::RenderFixture;

class DrawOnDemandTest : public RenderFixture {
 protected:
  // An overlay that notes the frame it draws and paints the screen in that frame's colour.
  void Watch() {
    engine().GetModule<Renderer>().AddOverlayPass(0, [this](Painter& p) {
      drawnFrames.push_back(engine().time().frameCount);
      const float shade = static_cast<float>(engine().time().frameCount % 4) / 4.0f;
      p.FillRect(Rect(0, 0, 4000, 4000), Color(shade, 0.5f, 1.0f - shade, 1.0f));
    });
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine().Tick(1.0f / 60.0f);
  }
  std::vector<long> drawnFrames;
};

TEST_F(DrawOnDemandTest, TheScreenIsDrawnOnlyWhenReadWithTheFramesOwnClock) {
  ASSERT_TRUE(display().drawsOnDemand());
  Watch();
  struct Read {
    const char* name;
    std::function<void()> read;
  };
  const std::vector<Read> reads = {
      {"pixels", [this] { display().ReadPixels(); }},
      {"finish", [this] { display().Finish(); }},
      {"statistics", [this] { engine().GetModule<Renderer>().stats(); }},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.name);
    drawnFrames.clear();
    Ticks(3);
    const long last = engine().time().frameCount;
    EXPECT_EQ(drawnFrames, (std::vector<long>{last - 2, last - 1, last})) << "every frame runs its passes";
    EXPECT_EQ(display().device()->stats().drawCalls, 0) << "a frame nobody read reached the screen";
    r.read();
    r.read();  // a second read of the same frame draws nothing more
    EXPECT_EQ(drawnFrames, (std::vector<long>{last - 2, last - 1, last, last}));
    EXPECT_GT(display().device()->stats().drawCalls, 0);
  }
}

TEST_F(DrawOnDemandTest, AReadInTheNextFrameSeesThePictureOfTheFrameBefore) {
  Watch();
  Ticks(6);
  const Image drawnLate = display().ReadPixels();  // frame 6, drawn now
  display().SetDrawEveryFrame(true);
  Ticks(4);  // frames 7..10, frame 10 shades like frame 6
  const Image drawnAtOnce = display().ReadPixels();
  ASSERT_GT(drawnLate.width, 0);
  EXPECT_EQ(drawnLate.rgba, drawnAtOnce.rgba);
  EXPECT_EQ(drawnFrames, (std::vector<long>{1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10}));
}

TEST_F(DrawOnDemandTest, EveryFrameIsDrawnWhenAsked) {
  display().SetDrawEveryFrame(true);
  EXPECT_FALSE(display().drawsOnDemand());
  Watch();
  Ticks(3);
  EXPECT_EQ(drawnFrames, (std::vector<long>{1, 2, 3}));
  EXPECT_GT(display().device()->stats().drawCalls, 0);
  display().ReadPixels();
  EXPECT_EQ(drawnFrames.size(), 3u);
}

TEST_F(DrawOnDemandTest, AFrameLeftByAnEngineThatIsGoneIsNotDrawn) {
  Watch();
  Ticks(2);
  engine_.reset();
  const Image img = display().ReadPixels();  // must not reach the destroyed renderer
  EXPECT_GT(img.width, 0);
  EXPECT_EQ(drawnFrames, (std::vector<long>{1, 2}));
}

}  // namespace
}  // namespace engine
