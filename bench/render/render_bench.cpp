// One frame at 1080x1920 offscreen: 1,000 sprites, 200 lit boxes and 50 texts under a
// perspective camera. Arg 0: the software renderer; arg 1: accelerated where the machine has it.
// Reports the median milliseconds per frame.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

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

void BM_Frame(benchmark::State& state) {
  Display display;
  DisplayOptions o;
  o.headless = true;
  o.software = state.range(0) == 0;
  if (!display.Open(o) || !display.canDraw()) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  std::vector<double> ms;
  {
    Engine e;
    BuildScene(e);
    for (int i = 0; i < 3; ++i) e.Tick(1.0f / 60.0f);  // warm the caches
    SDL_Rect one{0, 0, 1, 1};
    Uint32 pixel = 0;
    for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      e.Tick(1.0f / 60.0f);
      // Wait for the renderer to finish the frame.
      SDL_RenderReadPixels(display.renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    if (const char* shot = std::getenv("TRANQUO_BENCH_CAPTURE")) display.Capture(shot + std::string(o.software ? "_sw.png" : "_hw.png"));
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
  state.counters["min_ms"] = ms.empty() ? 0.0 : ms.front();
  state.SetLabel(display.rendererName());
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
