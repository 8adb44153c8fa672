// The steady state of a busy scene allocates nothing per frame.

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// AddressSanitizer brings its own allocator; counting is left out under it.
#if defined(__SANITIZE_ADDRESS__)
#define TRANQUO_COUNT_ALLOCATIONS 0
#else
#define TRANQUO_COUNT_ALLOCATIONS 1
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

struct Mover : engine::Component {
  void Update() override { transform().Translate({0.01f, 0.0f, 0.0f}); }
  void FixedUpdate() override { ++steps; }
  void LateUpdate() override { ++late; }
  int steps = 0;
  int late = 0;
};

engine::Routine Pulse(Mover* m) {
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
    if (i % 10 == 0) m->StartRoutine(Pulse(m));
  }
  for (int i = 0; i < 10; ++i) e.Tick(1.0f / 60.0f);
  long before = g_allocations.load();
  for (int i = 0; i < 120; ++i) e.Tick(1.0f / 60.0f);
  EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
