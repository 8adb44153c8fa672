// The steady state of a busy scene allocates nothing per frame.

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/core/engine.h"

#include "tests/support/allocation_counter.h"

namespace {

struct Mover : engine::Component {
  void Update() override { transform().Translate({0.01f, 0.0f, 0.0f}); }
  void FixedUpdate() override { ++steps; }
  void LateUpdate() override { ++late; }
  int steps = 0;
  int late = 0;
};

engine::Routine Pulse(Mover* m) {
  // Never finishes, so a started routine keeps waiting and resuming through the whole measurement.
  for (;;) {
    co_await engine::WaitForSeconds(0.1f);
    ++m->steps;
  }
}

TEST(AllocationTest, SteadyFramesAllocateNothing) {
  if (!TRANQUO_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  engine::Engine e;
  for (int i = 0; i < 2000; ++i) {
    engine::GameObject* parent = e.CreateObject("parent");
    auto* m = e.CreateObject("child", parent)->AddComponent<Mover>();
    // Every tenth child also runs a routine, 200 in all.
    if (i % 10 == 0) m->StartRoutine(Pulse(m));
  }
  // Ten frames are about 0.17 s, longer than the first 0.1 s wait. First-time work is done before
  // counting starts, and the 120 counted frames then span 2 s with repeated resumes.
  for (int i = 0; i < 10; ++i) e.Tick(1.0f / 60.0f);
  long before = test_support::allocations.load();
  for (int i = 0; i < 120; ++i) e.Tick(1.0f / 60.0f);
  EXPECT_EQ(test_support::allocations.load() - before, 0);
}

}  // namespace
