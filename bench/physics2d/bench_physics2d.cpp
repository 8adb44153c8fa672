// 500 bodies (circles and boxes) dropped into a static box container: the cost of one fixed
// physics step (sync, Box2D step, write-back, contact messages), timed step by step.
//   median_step_us: all 600 steps (12 s of game time)
//   median_drop_us: steps 0-149, while the bodies fall and pile up
//   median_pile_us: steps 150-599, the standing pile (one island of touching bodies: it keeps
//                   shifting slightly, so Box2D does not put it to sleep)

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/physics2d/physics2d.h"

namespace {

using namespace engine;

constexpr int kBodies = 500;
constexpr int kSteps = 600;

void Container(Engine& e) {
  auto wall = [&](glm::vec2 at, glm::vec2 size) {
    GameObject* g = e.CreateObject("wall");
    g->transform().SetPosition({at.x, at.y, 0.0f});
    g->AddComponent<BoxCollider2D>()->SetSize(size);
  };
  wall({0.0f, -0.25f}, {8.5f, 0.5f});
  wall({-4.0f, 6.0f}, {0.5f, 12.0f});
  wall({4.0f, 6.0f}, {0.5f, 12.0f});
}

void DropBodies(Engine& e) {
  for (int i = 0; i < kBodies; ++i) {
    int column = i % 18, row = i / 18;
    GameObject* g = e.CreateObject("piece");
    float jitter = 0.03f * static_cast<float>((i * 7) % 5);
    g->transform().SetPosition({-3.4f + 0.4f * static_cast<float>(column) + jitter,
                                0.5f + 0.42f * static_cast<float>(row), 0.0f});
    g->AddComponent<Rigidbody2D>();
    if (i % 2 == 0) {
      g->AddComponent<CircleCollider2D>()->SetRadius(0.17f);
    } else {
      g->AddComponent<BoxCollider2D>()->SetSize({0.32f, 0.3f});
    }
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_PileOf500(benchmark::State& state) {
  std::vector<double> drop, pile;
  for (auto _ : state) {
    state.PauseTiming();
    Engine e;
    Physics2DWorld& world = e.GetModule<Physics2DWorld>();
    Container(e);
    DropBodies(e);
    e.Tick(0.0f);  // starts the components
    state.ResumeTiming();
    for (int step = 0; step < kSteps; ++step) {
      auto t0 = std::chrono::steady_clock::now();
      world.FixedStep();
      auto t1 = std::chrono::steady_clock::now();
      double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
      (step < 150 ? drop : pile).push_back(us);
    }
    state.PauseTiming();
    int awake = 0;
    float top = 0.0f;
    for (Rigidbody2D* rb : e.FindObjectsOfType<Rigidbody2D>()) {
      awake += rb->IsAwake() ? 1 : 0;
      top = std::max(top, rb->position().y);
    }
    state.counters["awake_at_end"] = awake;
    state.counters["pile_top_m"] = top;
    state.ResumeTiming();
  }
  std::vector<double> all = drop;
  all.insert(all.end(), pile.begin(), pile.end());
  state.counters["median_step_us"] = Median(all);
  state.counters["median_drop_us"] = Median(drop);
  state.counters["median_pile_us"] = Median(pile);
}

BENCHMARK(BM_PileOf500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
