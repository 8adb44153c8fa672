/*
 * Builds small trees of rectangles with layout components, lets a frame or a forced rebuild place
 * them, and compares the results with sizes worked out by hand. Group tests read positions through
 * FromTopLeft, because screen rectangles have y up while layouts count down from the top. The text
 * test at the end runs no frame at all and asks the text directly for its font size and lines.
 */
#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

using UiLayoutTest = UiTest;

// Screen rectangles relative to the group's top-left corner, y down (as layouts think).
Rect FromTopLeft(RectTransform& group, RectTransform& child) {
  // The child's top edge is measured down from the group's top edge. A group reaching up to y 1460
  // with a child reaching up to 1430 gives 30. The expected values are in canvas units, so this
  // relies on a canvas scale of 1.
  Rect g = group.ScreenRect();
  Rect c = child.ScreenRect();
  return Rect(c.x - g.x, g.yMax() - c.yMax(), c.width, c.height);
}

TEST_F(UiLayoutTest, VerticalGroupStacksWithPaddingSpacingAndExpansion) {
  RectTransform* list = CreateRect(*canvas, "List", Place::Center({500, 1000}));
  auto* v = list->gameObject().AddComponent<VerticalLayoutGroup>();
  // Rows get 500 - 10 - 20 = 470 of width. The first starts at the top padding of 30, the second
  // at 30 + 100 + 5 = 135 and the third at 135 + 200 + 5 = 340.
  v->padding = {10, 20, 30, 40};  // left, right, top, bottom
  v->spacing = 5;
  v->childForceExpandHeight = false;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 3; ++i) {
    rows.push_back(CreateRect(list->gameObject(), "Row" + std::to_string(i), Place::Center({50, 50})));
    auto* le = rows.back()->gameObject().AddComponent<LayoutElement>();
    le->preferredHeightValue = 100.0f * static_cast<float>(i + 1);
  }
  // Ignored children are left alone; inactive ones take no space.
  RectTransform* free = CreateRect(list->gameObject(), "Free", Place::Center({50, 50}));
  free->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
  // If this child counted, the preferred height below would hold a third gap; it holds two, for
  // three rows.
  CreateRect(list->gameObject(), "Hidden", Place::Center({50, 50}))->gameObject().SetActive(false);
  Frame();
  ExpectRectNear(FromTopLeft(*list, *rows[0]), Rect(10, 30, 470, 100));
  ExpectRectNear(FromTopLeft(*list, *rows[1]), Rect(10, 135, 470, 200));
  ExpectRectNear(FromTopLeft(*list, *rows[2]), Rect(10, 340, 470, 300));
  // rect() is relative to the pivot, so an untouched 50 by 50 child with a central pivot runs from
  // -25 to 25.
  ExpectRectNear(free->rect(), Rect(-25, -25, 50, 50));
  EXPECT_FLOAT_EQ(v->preferredHeight(), 30 + 100 + 5 + 200 + 5 + 300 + 40);

  // Forced expansion shares the spare height by flexibility (all 1 here): 1000 - 70 - 610 = 320.
  v->childForceExpandHeight = true;
  // Rebuilds at once, so the new settings can be read without running a frame. The 610 is 600 of
  // rows plus two gaps of 5, and the 70 is the top and bottom padding.
  LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
  ExpectRectNear(FromTopLeft(*list, *rows[0]), Rect(10, 30, 470, 100 + 320.0f / 3));
  // Without size control children keep their size and are aligned in their cells.
  v->childControlWidth = false;
  v->childForceExpandHeight = false;
  // Only the width is set by hand. The height is still controlled by the group, so each row keeps
  // its current value there and row 1 ends up 200 high again.
  for (RectTransform* r : rows) r->SetSizeDelta({50, r->sizeDelta().y});
  v->childAlignment = TextAnchor::UpperRight;
  LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
  ExpectRectNear(FromTopLeft(*list, *rows[1]), Rect(500 - 20 - 50, 135, 50, 200));
}

TEST_F(UiLayoutTest, HorizontalGroupSharesFlexibleSpace) {
  RectTransform* bar = CreateRect(*canvas, "Bar", Place::Center({1000, 100}));
  auto* h = bar->gameObject().AddComponent<HorizontalLayoutGroup>();
  // With forced expansion on, A would count as flexible too and take part of the spare width that
  // the test gives to B and C alone.
  h->childForceExpandWidth = false;
  h->spacing = 10;
  RectTransform* a = CreateRect(bar->gameObject(), "A", Place::Center({10, 10}));
  auto* la = a->gameObject().AddComponent<LayoutElement>();
  la->preferredWidthValue = 200;
  RectTransform* b = CreateRect(bar->gameObject(), "B", Place::Center({10, 10}));
  auto* lb = b->gameObject().AddComponent<LayoutElement>();
  lb->preferredWidthValue = 100;
  lb->flexibleWidthValue = 1;
  RectTransform* c = CreateRect(bar->gameObject(), "C", Place::Center({10, 10}));
  auto* lc = c->gameObject().AddComponent<LayoutElement>();
  lc->preferredWidthValue = 100;
  lc->flexibleWidthValue = 3;
  Frame();
  // Spare: 1000 - 400 - 20 = 580, a quarter to B and three quarters to C.
  ExpectRectNear(FromTopLeft(*bar, *a), Rect(0, 0, 200, 100));
  // B is 100 + 580 / 4 = 245 wide and starts after A and one gap, at 210. C then starts at 210 +
  // 245 + 10 = 465 with 100 + 435 = 535.
  ExpectRectNear(FromTopLeft(*bar, *b), Rect(210, 0, 245, 100));
  ExpectRectNear(FromTopLeft(*bar, *c), Rect(465, 0, 535, 100));

  // Too narrow for the preferred sizes: between minimum and preferred.
  la->minWidthValue = 100;
  lb->minWidthValue = 50;
  lc->minWidthValue = 50;
  // Reversing puts C first. Half way from minimum to preferred gives C and B 75 each and A 150, so
  // B starts at 75 + 10 = 85 and A at 85 + 75 + 10 = 170.
  h->reverseArrangement = true;
  bar->SetSizeDelta({320, 100});  // min total 220, preferred 420: half way
  Frame();
  ExpectRectNear(FromTopLeft(*bar, *c), Rect(0, 0, 75, 100));
  ExpectRectNear(FromTopLeft(*bar, *b), Rect(85, 0, 75, 100));
  ExpectRectNear(FromTopLeft(*bar, *a), Rect(170, 0, 150, 100));
}

TEST_F(UiLayoutTest, GridPlacesCellsFromItsStartCorner) {
  struct Case {
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    glm::vec2 cellOfItem3;  // column, row (from the top-left) of the fourth child
  };
  using C = GridLayoutGroup::Corner;
  using A = GridLayoutGroup::Axis;
  const Case cases[] = {
      {C::UpperLeft, A::Horizontal, {0, 1}},  // 3 columns: 0 1 2 / 3 4
      {C::UpperRight, A::Horizontal, {2, 1}},
      {C::LowerLeft, A::Horizontal, {0, 0}},
      {C::UpperLeft, A::Vertical, {1, 1}},  // 2 rows, down each column: 0 2 4 / 1 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.corner) * 10 + static_cast<int>(c.axis));
    RectTransform* grid = CreateRect(*canvas, "Grid", Place::Center({400, 300}));
    auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {10, 20};
    g->startCorner = c.corner;
    g->startAxis = c.axis;
    // The fixed count goes with the start axis: three columns when filling rows, two rows when
    // filling columns. Five cells then make a block of 3 by 2 in every case, so the preferred
    // height is always 80 + 20 + 80 = 180.
    g->constraint = c.axis == A::Horizontal ? GridLayoutGroup::Constraint::FixedColumnCount
                                           : GridLayoutGroup::Constraint::FixedRowCount;
    g->constraintCount = c.axis == A::Horizontal ? 3 : 2;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(CreateRect(grid->gameObject(), "Cell", Place::Center({5, 5})));
    LayoutRebuilder::ForceRebuildLayoutImmediate(*grid);
    // One step is the cell plus its gap, 110 across and 100 down, so cell (2, 1) starts at (220,
    // 100). The block is smaller than the 400 by 300 grid and sits at its top-left, whichever
    // corner the filling starts from.
    ExpectRectNear(FromTopLeft(*grid, *cells[3]), Rect(c.cellOfItem3.x * 110, c.cellOfItem3.y * 100, 100, 80));
    EXPECT_FLOAT_EQ(g->preferredHeight(), 180);
    e.DestroyNow(&grid->gameObject());
  }
}

TEST_F(UiLayoutTest, ContentSizeFitterFollowsTextAndChildren) {
  RectTransform* column = CreateRect(*canvas, "Column", Place::Top(0, 0));
  // The column's anchors span the canvas width, so the size delta is a difference: 1080 - 80 =
  // 1000. The height of 0 is left for the fitter to replace.
  column->SetSizeDelta({-80, 0});  // 1000 wide
  auto* v = column->gameObject().AddComponent<VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  v->spacing = 10;
  auto* fit = column->gameObject().AddComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Text* one = CreateText(column->gameObject(), "One", "Short", Place::Center({10, 10}), 40);
  Text* many = CreateText(column->gameObject(), "Many", std::string(60, 'x') + " " + std::string(60, 'x') + " tail", Place::Center({10, 10}), 40);
  Frame();
  const Font& font = many->activeFont();
  float line = font.LineHeight(40);
  // The long one wraps at the column's width (three lines); the column fits both.
  EXPECT_FLOAT_EQ(one->GetComponent<RectTransform>()->rect().height, line);
  EXPECT_GE(many->GetComponent<RectTransform>()->rect().height, 2 * line);
  float want = one->GetComponent<RectTransform>()->rect().height + 10 + many->GetComponent<RectTransform>()->rect().height;
  EXPECT_FLOAT_EQ(column->rect().height, want);
  // The preferred height depends on the width the column has handed out, so widths have to be
  // settled before heights. Measuring the same string at 1000 must agree with it.
  EXPECT_FLOAT_EQ(many->preferredHeight(), MeasureText(many->text, font, 40, 1000).y);

  // Horizontal fit to the unwrapped width of a label.
  Text* label = CreateText(*canvas, "Label", "Hello there", Place::Center({10, 10}), 50);
  auto* f2 = label->gameObject().AddComponent<ContentSizeFitter>();
  f2->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  f2->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Frame();
  EXPECT_FLOAT_EQ(label->GetComponent<RectTransform>()->rect().width, label->activeFont().Width("Hello there", 50));
}

TEST_F(UiLayoutTest, TextBestFitAndTruncation) {
  Text* t = CreateText(*canvas, "T", "A fairly long sentence that needs room", Place::Center({400, 100}), 80);
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 10;
  t->resizeTextMaxSize = 80;
  // The size is worked out on request from the current fields and rectangle. The half unit allowed
  // in the extents below leaves room for rounding.
  float size = t->resolvedFontSize();
  EXPECT_LT(size, 80);
  EXPECT_GE(size, 10);
  EXPECT_LE(t->layout().extent.y, 100.5f);
  EXPECT_LE(t->layout().extent.x, 400.5f);
  // Without best fit, lines below the rectangle are dropped unless it overflows.
  t->resizeTextForBestFit = false;
  t->fontSize = 40;
  float line = t->activeFont().LineHeight(40);
  // The cast drops the fraction, leaving the whole lines that fit in 100 units: a line height of
  // 48 would give 2.
  std::size_t fit = static_cast<std::size_t>(100 / line);
  EXPECT_EQ(t->layout().lines.size(), fit);
  t->verticalOverflow = Text::VerticalWrapMode::Overflow;
  // No frame runs between the change and this call, so layout() must notice the new overflow mode
  // by itself.
  EXPECT_GT(t->layout().lines.size(), fit);
}

}  // namespace
}  // namespace uitest
