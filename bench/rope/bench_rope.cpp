// 20 ropes of 60 particles lying across each other on the board: one solver step (a 60 Hz
// frame) with its contacts, and the tubes drawn for all of them.
#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/rope/rope.h"

namespace {

using namespace engine::rope;

void Board(RopeSolver& solver) {
  // Ropes from pins around a circle to the opposite side, so every rope crosses the others.
  for (int i = 0; i < 20; ++i) {
    float a = 3.14159265f * static_cast<float>(i) / 20.0f;
    glm::vec3 d(std::cos(a), 0.0f, std::sin(a));
    solver.AddRope(-3.0f * d + glm::vec3(0, 0.05f, 0), 3.0f * d + glm::vec3(0, 0.05f, 0), 60, 0.05f);
  }
  for (int i = 0; i < 60; ++i) solver.Step(1.0f / 60.0f);  // settle
}

void BM_RopeStep20x60(benchmark::State& state) {
  RopeSolver solver;
  Board(solver);
  for (auto _ : state) {
    solver.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(solver.contacts().data());
  }
  state.counters["contacts"] = static_cast<double>(solver.contacts().size());
}
BENCHMARK(BM_RopeStep20x60)->Unit(benchmark::kMicrosecond);

void BM_RopeTubes20x60(benchmark::State& state) {
  RopeSolver solver;
  Board(solver);
  for (auto _ : state) {
    for (const auto& rope : solver.ropes()) benchmark::DoNotOptimize(rope->BuildTube(10));
  }
}
BENCHMARK(BM_RopeTubes20x60)->Unit(benchmark::kMicrosecond);

}  // namespace
