// 10,000 running tweens on one engine: time per tween per frame, and heap allocations per frame
// (a counting global operator new; the steady state must allocate nothing).
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"

// AddressSanitizer brings its own operator new; counting is left out under it.
#if defined(__SANITIZE_ADDRESS__)
#define TRANQUO_COUNT_ALLOCATIONS 0
#else
#define TRANQUO_COUNT_ALLOCATIONS 1
#endif

namespace {
long g_allocations = 0;
}  // namespace

#if TRANQUO_COUNT_ALLOCATIONS
namespace {
// Kept out of line so the compiler does not pair a library's new with free() when inlining.
[[gnu::noinline]] void* Acquire(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) { return Acquire(size); }
void* operator new[](std::size_t size) { return Acquire(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
#endif

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs frames until the benchmark stops; reports per tween per frame.
void RunFrames(benchmark::State& state, engine::Engine& e, int tweens) {
  for (int i = 0; i < 10; ++i) e.Tick(kFrame);  // every tween has started
  long allocations = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const long before = g_allocations;
    e.Tick(kFrame);
    allocations += g_allocations - before;
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  const double frames = static_cast<double>(state.iterations());
  state.counters["ns_per_tween_frame"] = ns / (frames * tweens);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["tweens"] = tweens;
}

void BM_FloatTweens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine e;
  std::vector<float> values(static_cast<std::size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.01f * static_cast<float>(i % 50))
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  RunFrames(state, e, n);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same count as transform shortcuts with a target each (checked alive every frame).
void BM_TransformTweens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine e;
  for (int i = 0; i < n; ++i) {
    engine::Transform& t = e.CreateObject("o")->transform();
    engine::DOLocalMoveX(t, 5.0f, 0.5f + 0.01f * static_cast<float>(i % 50)).SetLoops(-1, engine::LoopType::Yoyo);
  }
  RunFrames(state, e, n);
}
BENCHMARK(BM_TransformTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
