// A busy interface (layout groups, texts, a gliding list, raycasts every frame) allocates nothing
// per frame once it has settled.

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ui.h"

#include "tests/support/allocation_counter.h"

namespace {

using namespace engine;
using namespace engine::ui;

TEST(UiAllocationTest, SteadyFramesAllocateNothing) {
  // GTEST_SKIP leaves the test here, so a build with counting off never reaches the zero check,
  // which would prove nothing there.
  if (!TRANQUO_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  Engine e;
  UISystem& ui = e.GetModule<UISystem>();
  ui.SetScreenSize(1080, 1920);
  GameObject* canvas = CreateCanvas(e, "Canvas");
  ScrollRect* list = CreateScrollView(*canvas, "List", Place::Center({800, 1200}));
  auto* v = list->content->gameObject().AddComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  v->childForceExpandHeight = false;
  // Sixty rows of 100 with 59 gaps of 10 need at least 6590 units. The fitter grows the content to
  // that, far beyond the 1200 high view, so the list has room to glide.
  list->content->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 60; ++i) {
    Button* b = CreateButton(list->content->gameObject(), "Row", "Row " + std::to_string(i), Place::Center({10, 10}));
    b->gameObject().AddComponent<LayoutElement>()->preferredHeightValue = 100;
  }
  CreateSlider(*canvas, "Slider", Place::Bottom(80, 100), 0, 1, 0.5f);
  CreateText(*canvas, "Title", "A title that wraps over two lines at this width", Place::Top(200, 40), 60);
  list->SetVelocity({0, 3000});
  std::vector<RaycastResult> hits;
  // Room for 64 hits is taken before counting starts, and clear() keeps it, so filling the list
  // again in the loop does not allocate.
  hits.reserve(64);
  // Ten warm-up frames run before the baseline is read, so what the first layouts and text
  // allocate stays out of the count.
  for (int i = 0; i < 10; ++i) e.Tick(1.0f / 60.0f);
  long before = test_support::allocations.load();
  for (int i = 0; i < 120; ++i) {
    e.Tick(1.0f / 60.0f);
    hits.clear();
    ui.RaycastAll({540, 960}, hits);
  }
  EXPECT_EQ(test_support::allocations.load() - before, 0);
  EXPECT_FALSE(hits.empty());
  EXPECT_GT(list->content->anchoredPosition().y, 100);  // it really moved meanwhile
}

}  // namespace
