// One frame of a scene with 10,000 objects, each with a component that updates every frame.

#include <benchmark/benchmark.h>


#include "engine/core/engine.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0.0f;
  void Update() override { angle += 90.0f * engine::Time::deltaTime(); }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Engine e;
  for (int i = 0; i < count; ++i) e.CreateObject("o")->AddComponent<Spinner>();
  e.Tick(1.0f / 60.0f);  // starts
  for (auto _ : state) {
    e.Tick(1.0f / 60.0f);
  }
  // Seconds per (frame x object), shown in ns.
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
