/*
 * Drives a scroll view with a fake finger and with direct calls, and reads the result from the
 * content's anchored position. Pointer moves shift the content at once, while gliding, springing
 * back and change reports need a Frame. Content of 3000 in a view of 776 leaves 2224 to scroll,
 * and most expected numbers rest on that.
 */
#include <cmath>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

class UiScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    scroll = CreateScrollView(*canvas, "Scroll", Place::Center({600, 800}));
    scroll->content->SetSizeDelta({0, 3000});  // the viewport is 776 tall: 2224 hidden
    scroll->onValueChanged.AddListener([this](glm::vec2 v) { changes.push_back(v); });
    Frame();
  }
  float y() { return scroll->content->anchoredPosition().y; }
  ScrollRect* scroll = nullptr;
  std::vector<glm::vec2> changes;
};

TEST_F(UiScrollTest, ContentFollowsTheDragOnItsAxis) {
  FakePointer finger(ui);
  finger.Down({540, 700});
  // The first move, to y 750, passes the threshold and becomes the drag's origin, so the last one,
  // to 1000, gives 1000 - 750 = 250 and not 300.
  for (int i = 1; i <= 6; ++i) finger.Move({540 + 20.0f * i, 700 + 50.0f * i});
  EXPECT_TRUE(scroll->dragging());
  // From where the drag began (the first move past the threshold); sideways is ignored.
  EXPECT_FLOAT_EQ(y(), 250);
  EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().x, 0);
  finger.Up({640, 1000});
  EXPECT_FALSE(scroll->dragging());
  Frame();
  ASSERT_FALSE(changes.empty());
  // The normalized position is 1 at the top and falls to 0 at the bottom: 1 - 250 / 2224 is about
  // 0.888.
  EXPECT_NEAR(changes.back().y, 1.0f - 250.0f / 2224.0f, 1e-4f);
}

TEST_F(UiScrollTest, InertiaDeceleratesAndStops) {
  FakePointer finger(ui);
  finger.Down({540, 600});
  for (int i = 1; i <= 10; ++i) {
    finger.Move({540, 600 + 40.0f * i});
    Frame();
  }
  finger.Up({540, 1000});
  float v0 = scroll->velocity().y;
  EXPECT_GT(v0, 1500);  // about 40 px a frame
  Frame();
  float v1 = scroll->velocity().y;
  // The speed keeps 0.135 of itself per second, so a single frame keeps 0.135 to the power 1/60,
  // about 0.967.
  EXPECT_NEAR(v1 / v0, std::pow(0.135f, 1.0f / 60.0f), 1e-4f);
  int frames = 1;
  float last = y();
  // Decay alone would never give exactly zero, so the loop relies on the view cutting off a slow
  // glide; the cap of 600 ends it otherwise.
  while (scroll->velocity().y != 0.0f && frames < 600) {
    Frame();
    ++frames;
    EXPECT_GE(y(), last);  // never turns back
    last = y();
  }
  EXPECT_LT(frames, 300);  // about four seconds from 2000 px/s to under 1
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
  Frame(30);
  EXPECT_EQ(y(), last);
  // The glide ended by damping, short of the bottom edge.
  EXPECT_LT(y(), 2224);
}

TEST_F(UiScrollTest, ElasticOverscrollSpringsBackAndClampedStops) {
  FakePointer finger(ui);
  finger.Down({540, 1200});
  finger.Move({540, 1000});
  finger.Move({540, 800});  // 200 px past the top edge
  float over = y();
  EXPECT_LT(over, 0);
  EXPECT_GT(over, -200);  // rubber band: the content lags the finger
  finger.Up({540, 800});
  Frame(60);
  EXPECT_NEAR(y(), 0, 0.5f);
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));

  scroll->movementType = ScrollRect::MovementType::Clamped;
  finger.Down({540, 1200});
  finger.Move({540, 1000});
  finger.Move({540, 800});
  EXPECT_NEAR(y(), 0, 0.01f);
  finger.Up({540, 800});
}

TEST_F(UiScrollTest, NormalizedPositionAndStopMovement) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(y(), 2224, 0.01f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(y(), 1112, 0.01f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-4f);
  // Content smaller than the view counts as filling it.
  scroll->content->SetSizeDelta({0, 300});
  // No frame runs after the resize, so the bounds are brought up to date by hand.
  scroll->UpdateBounds();
  EXPECT_FLOAT_EQ(scroll->contentBounds().height, scroll->viewBounds().height);
  scroll->SetVelocity({0, 500});
  scroll->StopMovement();
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace uitest
