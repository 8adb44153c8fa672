// One frame at 1080x1920 offscreen: 1,000 sprites, 200 lit boxes and 50 texts under a
// perspective camera. Arg 0: the driver's software rasteriser; arg 1: a GPU where the machine has
// one. Reports per frame: the main thread's CPU time (update and draw submission; the rasteriser's
// threads excluded) as cpu_ms, and the part of it in our code, outside GL calls, as own_cpu_ms;
// draw calls, the whole frame, and the same frame drawn once with
// raw GL calls (an opaque background, then as many quads and triangles as ours, at the sizes ours
// drew, each showing its part of a 1024-px texture at its size) - the ratio ours/baseline is the
// figure to watch; ratio_64px is against quads that all stretch one 64-px texture instead.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/gl_baseline.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/display.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"

namespace {

using namespace engine;

struct Spin : Component {
  glm::vec3 speed{20, 35, 0};
  void Update() override { transform().Rotate(speed * Time::deltaTime()); }
};

void BuildScene(Engine& e) {
  XoshiroSource rnd(7);
  auto unit = [&] { return rnd.NextUnit(); };
  GameObject* cam = e.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -12});
  Camera* c = cam->AddComponent<Camera>();
  c->fieldOfView = 60.0f;
  c->backgroundColor = Color::Hex("#FFE9F0");
  GameObject* sun = e.CreateObject("Sun");
  sun->transform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();

  const Color palette[] = {Color::Hex("#FF8FB1"), Color::Hex("#FFD36E"), Color::Hex("#7ED6A5"), Color::Hex("#6EC6FF"),
                           Color::Hex("#B39DDB")};
  const SpritePtr sprites[] = {
      Sprite::FromShape(Shape::Circle(96, Style(Color::White()).WithOutline(Color(1, 1, 1, 0.6f), 6))),
      Sprite::FromShape(Shape::RoundedRect({128, 96}, 24)),
      Sprite::FromShape(Shape::Star(110, 5)),
      Sprite::FromShape(Shape::Heart({100, 90})),
  };
  for (int i = 0; i < 1000; ++i) {
    GameObject* go = e.CreateObject("Sprite");
    go->transform().SetPosition({unit() * 12 - 6, unit() * 20 - 10, unit() * 4});
    go->transform().SetEulerAngles({0, 0, (i % 3 == 0) ? unit() * 360 : 0.0f});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = sprites[i % 4];
    sr->color = palette[i % 5];
    sr->sortingOrder = i % 7;
  }
  for (int i = 0; i < 200; ++i) {
    GameObject* box = CreatePrimitive(PrimitiveType::Cube);
    box->transform().SetPosition({unit() * 12 - 6, unit() * 20 - 10, 2 + unit() * 6});
    box->transform().SetLocalScale(glm::vec3(0.5f + unit() * 0.6f));
    box->GetComponent<MeshRenderer>()->material()->SetColor("_BaseColor", palette[i % 5]);
    box->AddComponent<Spin>();
  }
  for (int i = 0; i < 50; ++i) {
    GameObject* go = e.CreateObject("Text");
    go->transform().SetPosition({unit() * 10 - 5, unit() * 18 - 9, -1});
    auto* t = go->AddComponent<TextMesh>();
    t->text = "Score " + std::to_string(i * 37);
    t->fontSize = 32;
    t->characterSize = 0.15f;
    t->anchor = TextAnchor::MiddleCenter;
    t->color = Color::Hex("#4A4A68");
  }
}

double ThreadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_Frame(benchmark::State& state) {
  Display display;
  DisplayOptions o;
  o.headless = true;
  o.drawEveryFrame = true;  // each frame timed is drawn as it comes
  o.software = state.range(0) == 0;
  if (!display.Open(o) || !display.canDraw()) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  std::vector<double> ms, cpu, own, base, small;
  display.device()->SetMeasureDriver(true);
  double calls = 0, pixels = 0, opaquePixels = 0, triangles = 0;
  {
    Engine e;
    BuildScene(e);
    for (int i = 0; i < 3; ++i) e.Tick(1.0f / 60.0f);  // warm the caches
    display.Finish();
    for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      double c0 = ThreadMs();
      e.Tick(1.0f / 60.0f);
      cpu.push_back(ThreadMs() - c0);
      own.push_back(cpu.back() - display.device()->stats().driverCpuMs);
      // Wait for the rasteriser to finish the frame.
      display.Finish();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      const auto& st = display.device()->stats();
      calls = static_cast<double>(st.drawCalls);
      pixels = st.pixels;
      opaquePixels = st.opaquePixels;
      triangles = static_cast<double>(st.triangles);
    }
    if (const char* shot = std::getenv("TRANQUO_BENCH_CAPTURE")) display.Capture(shot + std::string(o.software ? "_sw.png" : "_hw.png"));
    // The same counts with raw GL: 1,000 sprites and 50 texts as quads, the boxes' triangles.
    const int quads = 1050;
    double quadPixels = std::max(1.0, pixels - opaquePixels) / quads;
    auto time = [&](int textureSize, std::vector<double>& out) {
      bench::Baseline b(quads, quadPixels, std::max(0, static_cast<int>(triangles) - 2 * quads), textureSize,
                          opaquePixels);
      for (int i = 0; i < 3; ++i) b.Draw();
      for (std::size_t i = 0; i < std::max<std::size_t>(ms.size(), 5); ++i) {
        auto t0 = std::chrono::steady_clock::now();
        b.Draw();
        out.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      }
    };
    time(1024, base);
    time(64, small);
  }
  state.counters["frame_ms"] = Median(ms);
  state.counters["cpu_ms"] = Median(cpu);
  state.counters["own_cpu_ms"] = Median(own);
  state.counters["baseline_ms"] = Median(base);
  state.counters["ratio"] = Median(base) > 0 ? Median(ms) / Median(base) : 0.0;
  state.counters["ratio_64px"] = Median(small) > 0 ? Median(ms) / Median(small) : 0.0;
  state.counters["draw_calls"] = calls;
  state.counters["triangles"] = triangles;
  state.counters["screen_Mpx"] = pixels / 1e6;
  state.SetLabel(display.rendererName());
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
