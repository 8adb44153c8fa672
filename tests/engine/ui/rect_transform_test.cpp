/*
 * Checks how anchors, offsets, pivots and the canvas scale turn into rectangles on the screen,
 * with y up and the origin at the bottom-left. Tests change the screen, scaler or transform, run a
 * frame where the layout has to catch up, and compare with numbers derived by hand. The relation
 * is also followed backwards, from a moved transform to its anchored position and from a screen
 * point to a local one.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

using UiRectTest = UiTest;

TEST_F(UiRectTest, ScalerAndAnchorsOnReferenceWideAndTallScreens) {
  struct Case {
    int w, h;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float scale;  // expected
  };
  using M = CanvasScaler::ScreenMatchMode;
  // The reference is 1080 by 1920, so a 1920 by 1080 screen has ratios 1.7778 and 0.5625. Match 0
  // takes the width ratio, match 1 the height ratio, and values between blend them geometrically:
  // on 1080 by 2400, 0.5 gives sqrt(1 * 1.25) = 1.118. Expand takes the smaller ratio and Shrink
  // the larger.
  const Case cases[] = {
      {1080, 1920, M::MatchWidthOrHeight, 0.0f, 1.0f},
      {1080, 1920, M::MatchWidthOrHeight, 1.0f, 1.0f},
      {1920, 1080, M::MatchWidthOrHeight, 0.0f, 1.7777778f},
      {1920, 1080, M::MatchWidthOrHeight, 1.0f, 0.5625f},
      {1920, 1080, M::MatchWidthOrHeight, 0.5f, 1.0f},  // the geometric mean of 16/9 and 9/16
      {1080, 2400, M::MatchWidthOrHeight, 0.0f, 1.0f},
      {1080, 2400, M::MatchWidthOrHeight, 1.0f, 1.25f},
      {1080, 2400, M::MatchWidthOrHeight, 0.5f, 1.118034f},
      {1920, 1080, M::Expand, 0.0f, 0.5625f},
      {1920, 1080, M::Shrink, 0.0f, 1.7777778f},
  };
  auto* scaler = canvas->GetComponent<CanvasScaler>();
  // A badge in the top-right corner, a bar along the bottom (inset 20 each side) with a child at
  // its right end, and a square above the centre.
  RectTransform* badge = CreateRect(*canvas, "Badge", Place::At({1, 1}, {200, 100}, {-20, -20}));
  RectTransform* bar = CreateRect(*canvas, "Bar", Place::Bottom(150, 30));
  bar->SetSizeDelta({-40, 150});
  RectTransform* end = CreateRect(bar->gameObject(), "End", Place::At({1, 0.5f}, {100, 50}, {-10, 0}));
  RectTransform* square = CreateRect(*canvas, "Square", Place::Center({300, 300}, {0, 100}));

  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode) << " match " << c.match);
    ui.SetScreenSize(c.w, c.h);
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    // The scale and the canvas size are brought up to date by the frame, so it has to run before
    // anything is read.
    Frame();
    float s = c.scale;
    float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    Canvas* cv = canvas->GetComponent<Canvas>();
    EXPECT_NEAR(cv->scaleFactor(), s, 1e-4f);
    EXPECT_NEAR(canvas->GetComponent<RectTransform>()->rect().width, W / s, 0.01f);
    EXPECT_NEAR(canvas->GetComponent<RectTransform>()->rect().height, H / s, 0.01f);
    ExpectRectNear(*ScreenRectOf(badge->gameObject()), Rect(W - 220 * s, H - 120 * s, 200 * s, 100 * s));
    ExpectRectNear(*ScreenRectOf(bar->gameObject()), Rect(20 * s, 30 * s, W - 40 * s, 150 * s));
    // The bar's right edge is 20 in from the screen's, and this child ends 10 before that and is
    // 100 wide: 20 + 10 + 100 = 130. Its middle is the bar's, 30 + 75 = 105, so its bottom is at
    // 80.
    ExpectRectNear(*ScreenRectOf(end->gameObject()), Rect(W - 130 * s, 80 * s, 100 * s, 50 * s));
    ExpectRectNear(*ScreenRectOf(square->gameObject()), Rect(W / 2 - 150 * s, H / 2 - 50 * s, 300 * s, 300 * s));
  }
}

TEST_F(UiRectTest, OffsetsSizesAndParentEdges) {
  RectTransform* panel = CreateRect(*canvas, "Panel", Place::Center({600, 400}));
  RectTransform* r = CreateRect(panel->gameObject(), "R", Place::Center({10, 10}));
  r->SetAnchors({0, 0}, {1, 1});
  r->SetOffsetMin({10, 20});
  r->SetOffsetMax({-30, -40});
  // With stretched anchors the offsets are insets from the parent's edges: 600 - 10 - 30 = 560 and
  // 400 - 20 - 40 = 340. The central pivot lies midway between the offsets, (10 - 30) / 2 = -10
  // and (20 - 40) / 2 = -10.
  EXPECT_EQ(r->rect().size(), glm::vec2(560, 340));
  EXPECT_EQ(r->offsetMin(), glm::vec2(10, 20));
  EXPECT_EQ(r->offsetMax(), glm::vec2(-30, -40));
  EXPECT_EQ(r->anchoredPosition(), glm::vec2(-10, -10));

  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(r->rect().width, 100);
  // The anchors still span the 600 wide panel, so a width of 100 is stored as 100 - 600.
  EXPECT_FLOAT_EQ(r->sizeDelta().x, -500);

  struct Case {
    RectTransform::Edge edge;
    Rect local;  // in the panel, from its bottom-left
  };
  const Case cases[] = {
      {RectTransform::Edge::Left, Rect(15, 0, 50, 400)},
      {RectTransform::Edge::Right, Rect(600 - 15 - 50, 0, 50, 400)},
      {RectTransform::Edge::Bottom, Rect(0, 15, 600, 50)},
      {RectTransform::Edge::Top, Rect(0, 400 - 15 - 50, 600, 50)},
  };
  Rect p = *ScreenRectOf(panel->gameObject());
  for (const Case& c : cases) {
    RectTransform* e2 = CreateRect(panel->gameObject(), "Edge", Place::Stretch());
    // Starts out stretched over the panel. Only the axis of the given edge is changed; the other
    // keeps the panel's full 600 or 400.
    e2->SetInsetAndSizeFromParentEdge(c.edge, 15, 50);
    Rect want(p.x + c.local.x, p.y + c.local.y, c.local.width, c.local.height);
    ExpectRectNear(*ScreenRectOf(e2->gameObject()), want);
  }
}

TEST_F(UiRectTest, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform* r = CreateRect(*canvas, "R", Place::At({1, 1}, {100, 100}, {-50, -50}));
  r->transform().SetPosition({300, 400, 0});
  // SetPosition places the pivot, and the anchored position is its distance from the anchor, here
  // the screen's top-right corner at (1080, 1920). It is read before any frame has run.
  EXPECT_EQ(r->anchoredPosition(), glm::vec2(300 - 1080, 400 - 1920));
  Frame();
  ExpectRectNear(*ScreenRectOf(r->gameObject()), Rect(200, 300, 100, 100));  // pivot top-right

  // The anchored position is what stays when the screen changes shape.
  r->SetAnchoredPosition({-50, -50});
  ui.SetScreenSize(1080, 2400);
  Frame();
  // The width is unchanged and the scale stays 1, so the pivot follows the corner to (1030, 2350)
  // and the square reaches 100 left and down from there.
  ExpectRectNear(*ScreenRectOf(r->gameObject()), Rect(1080 - 150, 2400 - 150, 100, 100));
}

TEST_F(UiRectTest, RotationAndScaleComeFromTheTransform) {
  RectTransform* r = CreateRect(*canvas, "R", Place::Center({200, 100}));
  r->transform().SetLocalEulerAngles({0, 0, 90});
  r->transform().SetLocalScale({2, 2, 1});
  // Scaling comes before turning: (-100, -50) doubles to (-200, -100), and a quarter turn
  // counter-clockwise makes that (100, -200).
  auto c = r->GetWorldCorners();
  // Bottom-left of the local rectangle (-100, -50) turns to (+100, -200) around the centre.
  EXPECT_NEAR(c[0].x, 540 + 100, 0.01f);
  EXPECT_NEAR(c[0].y, 960 - 200, 0.01f);
  ExpectRectNear(r->ScreenRect(), Rect(540 - 100, 960 - 200, 200, 400));
  glm::vec2 local;
  // The way back undoes both steps: 150 above the centre turns back to (150, 0) and halves to (75,
  // 0).
  ASSERT_TRUE(rect_utility::ScreenPointToLocalPointInRectangle(*r, {540, 960 + 150}, local));
  EXPECT_NEAR(local.x, 75, 0.01f);
  EXPECT_NEAR(local.y, 0, 0.01f);
  EXPECT_TRUE(rect_utility::RectangleContainsScreenPoint(*r, {540 + 90, 960 + 190}));
  // The turned shape is 200 wide and 400 high, so 110 to the side is just past its half width of
  // 100, while (90, 190) above is just inside.
  EXPECT_FALSE(rect_utility::RectangleContainsScreenPoint(*r, {540 + 110, 960}));
}

TEST_F(UiRectTest, CanvasUnderAPlainParentStillCoversTheScreen) {
  GameObject* root = e.CreateObject("World");
  // If the canvas took on this offset or scale, the square below would be 300 wide and far from
  // the corner.
  root->transform().SetPosition({1000, -500, 3});
  root->transform().SetLocalScale({3, 3, 3});
  GameObject* nested = CreateCanvas(e, "Hud", 0, 0.0f, root);
  RectTransform* r = CreateRect(*nested, "R", Place::At({0, 0}, {100, 100}, {0, 0}));
  Frame();
  ExpectRectNear(*ScreenRectOf(r->gameObject()), Rect(0, 0, 100, 100));
}

}  // namespace
}  // namespace uitest
