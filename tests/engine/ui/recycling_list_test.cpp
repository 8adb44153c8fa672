// The recycling list: which rows are in sight for a scroll position, how few row objects it
// needs, reloads, redraws of the rows in sight, and scrolling without allocating.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/recycling_list_view.h"
#include "engine/ui/ui.h"

#include "tests/support/allocation_counter.h"

namespace {

using namespace engine;
using namespace engine::ui;

// The list sets dataIndex in the base class while the data source sets filledWith, so comparing
// the two shows whether a reused row still carries another row's data. filledWith stays -1 until
// the first fill.
class Row : public RecyclingListCell {
 public:
  int filledWith = -1;
  int refreshes = 0;
  void RefreshCellView() override { ++refreshes; }
};

class Rows : public Component, public IRecyclingListDataSource {
 public:
  int count = 100;
  float height = 248.0f;
  int fills = 0;
  int GetNumberOfCells(RecyclingListView&) override { return count; }
  float GetCellViewSize(RecyclingListView&, int) override { return height; }
  RecyclingListCell* GetCellView(RecyclingListView& list, int dataIndex, int) override {
    // The downcast holds because the fixture's cellFactory puts a Row on each object it makes; a
    // factory adding another cell type would make this undefined behaviour.
    auto* row = static_cast<Row*>(list.GetCellView());
    row->filledWith = dataIndex;
    ++fills;
    return row;
  }
};

class RecyclingListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui.SetScreenSize(1080, 1920);
    GameObject* canvas = CreateCanvas(e, "Canvas");
    scroll = CreateScrollView(*canvas, "List", Place::Center({800, 1000}));  // viewport 976 tall
    // With clamping the content cannot run past its ends, so the fling test can expect the
    // position to settle at scrollSize().
    scroll->movementType = ScrollRect::MovementType::Clamped;
    list = scroll->gameObject().AddComponent<RecyclingListView>();
    rows = canvas->AddComponent<Rows>();
    list->SetDataSource(rows);
    list->cellFactory = [](RectTransform& content) {
      // The 10 by 10 size does not last: the tests expect the list to give each row height 248 and
      // its own offset.
      RectTransform* r = CreateRect(content.gameObject(), "Row", Place::Center({10, 10}));
      return r->gameObject().AddComponent<Row>();
    };
    Frame();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  void ScrollTo(float y) {
    // Writes the position straight to the content, then ticks once so the list can react. y grows
    // as the content moves up.
    scroll->content->SetAnchoredPosition({0.0f, y});
    Frame();
  }
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (int i = 0; i < list->activeCellCount(); ++i) {
      Row* r = static_cast<Row*>(list->activeCell(i));
      // -99 matches no data index, so a missing row fails the comparison with Range instead of
      // being dereferenced.
      out.push_back(r ? r->filledWith : -99);
      if (r) {
        EXPECT_EQ(r->dataIndex, r->filledWith);
      }
    }
    return out;
  }
  static std::vector<int> Range(int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
  }

  Engine e;
  // Initialised from e, so e has to stay declared above it.
  UISystem& ui = e.GetModule<UISystem>();
  ScrollRect* scroll = nullptr;
  RecyclingListView* list = nullptr;
  Rows* rows = nullptr;
};

TEST_F(RecyclingListTest, RowsInSightFollowTheScrollPosition) {
  list->ReloadData();
  EXPECT_FLOAT_EQ(scroll->content->sizeDelta().y, 100 * 248.0f);
  // first is the row holding the top edge, position / 248, and last the row holding the bottom
  // edge, (position + 976) / 248. For 5000 that gives 20 and 5976 / 248 = 24.
  struct Case {
    float position;
    int first, last;
  };
  const Case cases[] = {
      {0.0f, 0, 3},        // 744 < 976: a fourth row peeks in
      {248.0f, 1, 4},      // row 0 ends exactly at the top edge: out
      {247.0f, 0, 4},      // one unit of row 0 still shows
      {5000.0f, 20, 24},   // 20 * 248 = 4960
      {100 * 248.0f - 976.0f, 96, 99},
      {1200.0f, 4, 8},     // a jump back up
  };
  for (const Case& c : cases) {
    ScrollTo(c.position);
    EXPECT_EQ(list->startDataIndex(), c.first) << c.position;
    EXPECT_EQ(list->endDataIndex(), c.last) << c.position;
    EXPECT_EQ(Shown(), Range(c.first, c.last)) << c.position;
  }
  // Each row in sight sits at its own offset from the content's top.
  for (int i = 0; i < list->activeCellCount(); ++i) {
    RecyclingListCell* cell = list->activeCell(i);
    auto* rt = cell->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -248.0f * static_cast<float>(cell->dataIndex));
    EXPECT_FLOAT_EQ(rt->sizeDelta().y, 248.0f);
  }
  // Never more row objects than can show at once.
  EXPECT_LE(list->createdCellCount(), 5 + 5);
}

TEST_F(RecyclingListTest, FlingToTheEndRecyclesRows) {
  list->spacing = 20.0f;
  list->paddingTop = 30.0f;
  list->paddingBottom = 40.0f;
  list->ReloadData();
  EXPECT_FLOAT_EQ(scroll->content->sizeDelta().y, 30.0f + 100 * 248.0f + 99 * 20.0f + 40.0f);
  EXPECT_FLOAT_EQ(list->CellOffset(1), 30.0f + 268.0f);
  // The speed is set anew before each frame, so damping cannot end the fling early. It moves about
  // 100 units a frame, less than the 268 from one row to the next, so no row is skipped. The way
  // is 26850 - 976 = 25874 units, some 260 frames, well under the cap of 600.
  for (int i = 0; i < 600 && list->scrollPosition() < list->scrollSize() - 0.5f; ++i) {
    scroll->SetVelocity({0.0f, 6000.0f});
    Frame();
  }
  EXPECT_EQ(list->endDataIndex(), 99);
  EXPECT_NEAR(list->scrollPosition(), list->scrollSize(), 0.5f);
  EXPECT_LE(list->createdCellCount(), 6);  // five rows in sight at most, one in between
  EXPECT_GE(rows->fills, 100);               // every row was filled on the way
}

TEST_F(RecyclingListTest, ReloadStartsOverAtTheTopOrTheEnd) {
  list->ReloadData();
  ScrollTo(3000.0f);
  rows->count = 3;
  list->ReloadData();
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);
  EXPECT_EQ(Shown(), Range(0, 2));
  rows->count = 40;
  // The argument is where to start: 1 is the end, and leaving it out starts at the top.
  list->ReloadData(1.0f);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 40 * 248.0f - 976.0f);
  EXPECT_EQ(list->endDataIndex(), 39);
  rows->count = 0;
  list->ReloadData();
  EXPECT_EQ(list->activeCellCount(), 0);
  EXPECT_EQ(list->startDataIndex(), -1);
}

TEST_F(RecyclingListTest, RefreshRedrawsOnlyTheRowsInSight) {
  list->ReloadData();
  ScrollTo(1000.0f);
  list->RefreshActiveCellViews();
  int inSight = 0, pooledRefreshed = 0;
  // Passing true brings in the inactive rows too. Those waiting in the pool are told apart by a
  // negative dataIndex.
  for (Row* r : scroll->content->gameObject().GetComponentsInChildren<Row>(true)) {
    if (r->dataIndex >= 0) {
      ++inSight;
      EXPECT_EQ(r->refreshes, 1);
    } else {
      pooledRefreshed += r->refreshes;
    }
  }
  EXPECT_EQ(inSight, list->activeCellCount());
  EXPECT_EQ(pooledRefreshed, 0);
}

TEST_F(RecyclingListTest, AGoneDataSourceOrRowIsNoCrash) {
  list->ReloadData();
  Destroy(&list->activeCell(1)->gameObject());  // someone destroys a row under the list
  Frame();
  // Position 10 still shows rows 0 to 3, so the destroyed row must be replaced although the range
  // did not change.
  ScrollTo(10.0f);
  EXPECT_EQ(Shown(), Range(0, 3));
  Destroy(rows);
  Frame();
  EXPECT_EQ(list->dataSource(), nullptr);
  list->ReloadData();
  EXPECT_EQ(list->activeCellCount(), 0);
}

TEST_F(RecyclingListTest, ScrollingAllocatesNothingOnceThePoolIsFull) {
  if (!TRANQUO_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  list->ReloadData();
  for (int i = 0; i < 30; ++i) {  // down and up once, so the pool holds every row it needs
    ScrollTo(static_cast<float>(i) * 300.0f);
  }
  for (int i = 30; i >= 0; --i) ScrollTo(static_cast<float>(i) * 300.0f);
  // Read after the warm-up, which reached 9000, beyond the 8700 of the measured pass. Steps of 300
  // exceed a row's 248, so the range changes at each one.
  long before = test_support::allocations.load();
  for (int i = 0; i < 30; ++i) ScrollTo(static_cast<float>(i) * 300.0f);
  EXPECT_EQ(test_support::allocations.load() - before, 0);
  EXPECT_EQ(list->startDataIndex(), 29 * 300 / 248);
}

}  // namespace
