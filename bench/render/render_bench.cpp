// One frame at 1080x1920 offscreen: 1,000 sprites, 200 lit boxes and 50 texts under a
// perspective camera. Arg 0: the driver's software rasteriser; arg 1: a GPU where the machine has
// one. Reports per frame: the main thread's CPU time in our code (update and draw submission; the
// rasteriser's threads excluded), draw calls, the whole frame, and the same frame drawn once with
// raw GL calls (an opaque background, then as many quads and triangles as ours, at the sizes ours
// drew) - the ratio ours/baseline is the figure to watch.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// The picture drawn once with raw GL: a full-screen opaque quad, then `quads` blended textured
// quads of `quadPixels` each and `triangles` opaque triangles, in one draw call each.
struct Baseline {
  GLuint program = 0, vao = 0, vbo = 0, texture = 0;
  GLsizei backgroundCount = 6, quadCount = 0, triangleCount = 0;
  Baseline(int quads, double quadPixels, int triangles) {
    const char* vs = "#version 300 es\nlayout(location=0) in vec2 p; layout(location=1) in vec2 t; out vec2 v;"
                     " void main(){ v = t; gl_Position = vec4(p, 0.0, 1.0); }";
    const char* fs = "#version 300 es\nprecision highp float; uniform sampler2D s; in vec2 v; out vec4 o;"
                     " void main(){ o = texture(s, v); }";
    auto compile = [](GLenum type, const char* src) {
      GLuint sh = glCreateShader(type);
      glShaderSource(sh, 1, &src, nullptr);
      glCompileShader(sh);
      return sh;
    };
    program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(program);
    std::vector<unsigned char> px(64 * 64 * 4, 230);
    for (std::size_t i = 3; i < px.size(); i += 8) px[i] = 120;  // some see-through texels
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    std::vector<float> v;
    auto quad = [&](float x0, float y0, float x1, float y1) {
      const float q[] = {x0, y0, 0, 0, x1, y0, 1, 0, x1, y1, 1, 1, x0, y0, 0, 0, x1, y1, 1, 1, x0, y1, 0, 1};
      v.insert(v.end(), q, q + 24);
    };
    quad(-1, -1, 1, 1);
    XoshiroSource rnd(3);
    float hw = static_cast<float>(std::sqrt(quadPixels) / 1080.0), hh = static_cast<float>(std::sqrt(quadPixels) / 1920.0);
    for (int i = 0; i < quads; ++i) {
      float x = rnd.NextUnit() * 2 - 1, y = rnd.NextUnit() * 2 - 1;
      quad(x - hw, y - hh, x + hw, y + hh);
    }
    quadCount = quads * 6;
    for (int i = 0; i < triangles; ++i) {
      float x = rnd.NextUnit() * 2 - 1, y = rnd.NextUnit() * 2 - 1;
      const float t[] = {x, y, 0, 0, x + 0.02f, y, 1, 0, x, y + 0.012f, 0, 1};
      v.insert(v.end(), t, t + 12);
    }
    triangleCount = triangles * 3;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    glBindVertexArray(0);
  }
  ~Baseline() {
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
  }
  void Draw() const {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glBindVertexArray(vao);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, 0, backgroundCount);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, backgroundCount, quadCount);
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, backgroundCount + quadCount, triangleCount);
    glBindVertexArray(0);
    glFinish();
  }
};

void BM_Frame(benchmark::State& state) {
  Display display;
  DisplayOptions o;
  o.headless = true;
  o.software = state.range(0) == 0;
  if (!display.Open(o) || !display.canDraw()) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  std::vector<double> ms, cpu, base;
  double calls = 0, pixels = 0, triangles = 0;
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
      // Wait for the rasteriser to finish the frame.
      display.Finish();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      const auto& st = display.device()->stats();
      calls = static_cast<double>(st.drawCalls);
      pixels = st.pixels;
      triangles = static_cast<double>(st.triangles);
    }
    if (const char* shot = std::getenv("TRANQUO_BENCH_CAPTURE")) display.Capture(shot + std::string(o.software ? "_sw.png" : "_hw.png"));
    // The same counts with raw GL: 1,000 sprites and 50 texts as quads, the boxes' triangles.
    const int quads = 1050;
    double quadPixels = std::max(1.0, pixels - 1080.0 * 1920.0) / quads;
    Baseline b(quads, quadPixels, std::max(0, static_cast<int>(triangles) - 2 * quads));
    for (int i = 0; i < 3; ++i) b.Draw();
    for (std::size_t i = 0; i < std::max<std::size_t>(ms.size(), 5); ++i) {
      auto t0 = std::chrono::steady_clock::now();
      b.Draw();
      base.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  state.counters["frame_ms"] = Median(ms);
  state.counters["cpu_ms"] = Median(cpu);
  state.counters["baseline_ms"] = Median(base);
  state.counters["ratio"] = Median(base) > 0 ? Median(ms) / Median(base) : 0.0;
  state.counters["draw_calls"] = calls;
  state.counters["triangles"] = triangles;
  state.counters["screen_Mpx"] = pixels / 1e6;
  state.SetLabel(display.rendererName());
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
