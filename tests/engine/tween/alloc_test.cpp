// Counts every global operator new of this test program, to show that running tweens allocate
// nothing once they are going.
#include <cstdlib>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"

#include "tests/support/allocation_counter.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tweens;

TEST(TweenAllocations, NoneInTheSteadyState) {
  if (!TRANQUO_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  engine::Engine e;
  // Sized once and never grown, because the tweens below keep raw pointers to its elements.
  std::vector<float> values(1000, 0.0f);
  int callbacks = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    float* v = &values[i];
    // Durations run from 0.5 s to 1.499 s, so the tweens reach their loop ends in different
    // frames.
    Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * static_cast<float>(i))
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(static_cast<Ease>(i % 35))
        .OnUpdate([&callbacks] { ++callbacks; });
  }
  std::vector<engine::Transform*> objects;
  for (int i = 0; i < 50; ++i) {
    engine::Transform& t = e.CreateObject("o")->transform();
    objects.push_back(&t);
    DOMove(t, {1, 2, 3}, 0.3f).SetLoops(-1, LoopType::Incremental);
    DOShakeRotation(t, 0.4f, 30.0f).SetLoops(-1);
    engine::Sequence s = Tweens::Sequence();
    s.Append(DOScale(t, 2.0f, 0.2f))
        .AppendCallback([&callbacks] { ++callbacks; })
        .Append(DOLocalJump(t, {0, 0, 1}, 1.0f, 2, 0.25f))
        .SetLoops(-1, LoopType::Yoyo);
  }
  auto& tweens = Tweens::Manager();
  for (int i = 0; i < 30; ++i) e.Tick(1.0f / 60.0f);  // every tween has started

  const long before = test_support::allocations;
  // Updates the manager directly, so the rest of an engine tick stays out of the count. The 300
  // frames cover 5 s, enough for even the 1.499 s tweens to turn around several times.
  for (int i = 0; i < 300; ++i) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
  // Read before the checks below, so that nothing they allocate is counted.
  const long during = test_support::allocations - before;

  EXPECT_EQ(during, 0) << "allocations in 300 steady frames";
  // 1000 OnUpdate calls a frame make 300000; the warm-up ticks push the total above that.
  EXPECT_GT(callbacks, 300 * 1000);
  // Each object adds three: the move, the shake and the sequence, whose inner tweens are not
  // counted separately.
  EXPECT_EQ(tweens.ActiveCount(), 1000u + 150u);
}

}  // namespace
