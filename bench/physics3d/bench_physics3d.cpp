// 300 bodies (boxes and balls, half each) dropped into a static container, left to settle into a
// pile; then the cost of one fixed physics step (Physics3DWorld::Step: transforms in, one Bullet
// step, poses out, contacts reported) is timed step by step and the median reported.
//   Steady:   the formed pile, 12 s after the drop. A pile of boxes and balls keeps creeping a
//             little (balls roll into gaps), so it stays awake: every body is simulated.
//   Sleeping: the same pile put to sleep, the floor cost of resting bodies.
//   Falling:  the first 300 steps, from the drop until the pile forms.

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/physics3d/physics3d.h"

namespace {

constexpr int kBodies = 300;
constexpr float kDt = 0.02f;

struct Pile {
  engine::Engine e;
  std::vector<engine::Rigidbody*> bodies;

  Pile() {
    auto wall = [&](glm::vec3 position, glm::vec3 size) {
      engine::GameObject* g = e.CreateObject("Wall");
      g->transform().SetPosition(position);
      g->AddComponent<engine::BoxCollider>()->SetSize(size);
    };
    wall({0, -0.5f, 0}, {6, 1, 6});  // floor, top at 0, container 4 x 4 inside
    wall({-2.25f, 4, 0}, {0.5f, 8, 5});
    wall({2.25f, 4, 0}, {0.5f, 8, 5});
    wall({0, 4, -2.25f}, {5, 8, 0.5f});
    wall({0, 4, 2.25f}, {5, 8, 0.5f});
    for (int i = 0; i < kBodies; ++i) {
      int layer = i / 36, cell = i % 36;
      engine::GameObject* g = e.CreateObject("Body");
      g->transform().SetPosition({-1.5f + 0.6f * static_cast<float>(cell % 6), 1.0f + 0.7f * static_cast<float>(layer),
                                  -1.5f + 0.6f * static_cast<float>(cell / 6) + 0.05f * static_cast<float>(layer % 2)});
      g->transform().SetEulerAngles({11.0f * static_cast<float>(i % 7), 17.0f * static_cast<float>(i % 5), 0});
      if (i % 2) {
        g->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
      } else {
        g->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
      }
      bodies.push_back(g->AddComponent<engine::Rigidbody>());
    }
  }
  engine::Physics3DWorld& world() { return e.GetModule<engine::Physics3DWorld>(); }
  void Settle(int steps) {
    for (int i = 0; i < steps; ++i) e.Tick(kDt);
  }
  int Asleep() const {
    return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](auto* b) { return b->IsSleeping(); }));
  }
};

void Measure(benchmark::State& state, Pile& pile) {
  std::vector<double> micros;
  micros.reserve(1000);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    pile.world().Step(kDt);
    auto end = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    micros.push_back(seconds * 1e6);
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
  state.counters["asleep"] = pile.Asleep();
}

void BM_SteadyPile(benchmark::State& state) {
  Pile pile;
  pile.Settle(600);
  Measure(state, pile);
}

void BM_SleepingPile(benchmark::State& state) {
  Pile pile;
  pile.Settle(600);
  for (engine::Rigidbody* b : pile.bodies) b->Sleep();
  Measure(state, pile);
}

void BM_FallingPile(benchmark::State& state) {
  Pile pile;
  pile.Settle(1);
  Measure(state, pile);
}

BENCHMARK(BM_SteadyPile)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SleepingPile)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FallingPile)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
