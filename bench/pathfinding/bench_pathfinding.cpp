// 100 path requests on a 100 x 100 grid with scattered walls: the searches alone, the requests
// answered through the service in one frame, and a rescan against 2D colliders.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/pathfinding/path_finder.h"
#include "engine/physics2d/physics2d.h"

namespace {

using namespace engine;
using namespace engine::pathfinding;

// Times grid path finding over one fixed wall layout and one fixed set of requests. Two benchmarks
// share the grid with walls cut directly into its cells, one calling the search itself and the
// other queueing requests that a tick answers. The third builds the same walls as box colliders
// and times scanning them into an empty grid.
struct Request {
  glm::vec2 from, to;
};

// Walls as 3 x 1 and 1 x 3 blocks over about a fifth of the area, the same every run.
std::vector<glm::ivec3> Walls() {
  // The fixed seed and the left-to-right evaluation of braced initialisers keep the layout
  // repeatable.
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> cell(0, 99), turn(0, 1);
  std::vector<glm::ivec3> out;
  for (int i = 0; i < 700; ++i) out.push_back({cell(rng), cell(rng), turn(rng)});
  return out;
}

std::vector<Request> Requests() {
  std::mt19937 rng(9);
  // The range runs between the outermost cell centres of the 100-cell grid centred on the origin.
  std::uniform_real_distribution<float> at(-49.5f, 49.5f);
  std::vector<Request> out;
  for (int i = 0; i < 100; ++i) out.push_back({{at(rng), at(rng)}, {at(rng), at(rng)}});
  return out;
}

GridGraph Grid() {
  GridGraph g({0.0f, 0.0f}, 100, 100, 1.0f);
  g.Scan(nullptr);
  for (const glm::ivec3& w : Walls()) {
    // z = 1 lays the block along x, z = 0 along y. A block centred on cell 0 or 99 passes index -1
    // or 100.
    for (int k = -1; k <= 1; ++k) g.SetWalkable(w.x + (w.z ? k : 0), w.y + (w.z ? 0 : k), false);
  }
  return g;
}

void BM_Search100On100x100(benchmark::State& state) {
  GridGraph g = Grid();
  std::vector<Request> requests = Requests();
  std::vector<glm::vec2> points;
  int found = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter reports successes out of 100, not a running total.
    found = 0;
    for (const Request& r : requests) found += g.FindPath(r.from, r.to, points) ? 1 : 0;
  }
  state.counters["found"] = found;
  // An inverted rate is time per request: 10 iterations in 0.5 s give 0.5 / 1000 = 0.0005 s.
  state.counters["perRequest_us"] =
      benchmark::Counter(100.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Search100On100x100)->Unit(benchmark::kMillisecond);

void BM_Requests100OneFrame(benchmark::State& state) {
  Engine e;
  PathFinder& finder = e.GetModule<PathFinder>();
  finder.data() = Grid();
  std::vector<Request> requests = Requests();
  int answered = 0;
  for (auto _ : state) {
    for (const Request& r : requests) finder.Request(r.from, r.to, [&](const Path&) { ++answered; });
    e.Tick(1.0f / 60.0f);
  }
  benchmark::DoNotOptimize(answered);
}
BENCHMARK(BM_Requests100OneFrame)->Unit(benchmark::kMillisecond);

void BM_Rescan100x100WithColliders(benchmark::State& state) {
  Engine e;
  for (const glm::ivec3& w : Walls()) {
    GameObject* g = e.CreateObject("wall");
    // Cell 0 has its centre at -49.5, so colliders cover the cells that Grid() blocks.
    g->transform().SetPosition({static_cast<float>(w.x) - 49.5f, static_cast<float>(w.y) - 49.5f, 0.0f});
    g->AddComponent<BoxCollider2D>()->SetSize(w.z ? glm::vec2(3.0f, 1.0f) : glm::vec2(1.0f, 3.0f));
  }
  PathFinder& finder = e.GetModule<PathFinder>();
  finder.data() = GridGraph({0.0f, 0.0f}, 100, 100, 1.0f);
  // Set after the assignment above, which replaces the whole grid object.
  finder.data().collisionDiameter = 0.9f;
  for (auto _ : state) finder.Scan();
}
BENCHMARK(BM_Rescan100x100WithColliders)->Unit(benchmark::kMillisecond);

}  // namespace
