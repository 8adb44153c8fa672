// The cost of the game as a player meets it, at 1080x1920 offscreen: start-up to the first frame
// of the home scene (the loading bar's fixed duration is simulated time in a headless run, so
// it is not in the figure), one frame of the home scene, one frame of the bubble wrap, and the
// peak memory of the process.
//
// The timed scenes are settled first: the consent form of a first start is answered, and the
// bubble wrap is opened once (a benchmark function runs more than once). Every timed frame is
// finished: the drawing it queued is carried out and waited for, so the figure is the whole
// frame and not only what the game queued; cpu_ms is the main thread's processor time in the
// frame's update and draw submission alone (the median frame), own_cpu_ms the part of it in our
// code (outside GL calls: the driver's vertex work and triangle setup excluded), draw_calls the
// frame's GL draws. frame_ms is the whole frame, finished; baseline_ms the same picture drawn once
// with raw GL calls (the screen cleared, then as many quads and triangles as the frame sent, of
// the area it sent and as much of it opaque, each showing its part of a 1024-px texture at its size) and ratio
// frame_ms / baseline_ms: what our drawing layer adds to the driver. ratio_64px is against the
// same quads all stretching one 64-px texture, which the processor's cache flatters.
// The start-up figures are the game's own work up to the home scene: the time (and the main
// thread's processor time) in its frames, each frame finished outside the measured part.
//   ms_to_home, cpu_ms_to_home, frames_to_home: the set-up (the engine made, the services
//     installed) and every frame from the first (the boot scene is built) to the one that shows
//     the home scene, the loading bar's frames included.
//   ms_outside_bar, cpu_ms_outside_bar, frames_outside_bar: only the frames the player waits for
//     on top of the loading bar's fixed duration: the set-up before the first frame, the frames
//     that begin before the bar has started filling (the first frame builds it) and those that
//     begin with the bar full, up to the first home frame. Work done in the frames while the
//     bar fills does not make the start longer, as long as each stays a frame; these are the
//     figures the start-up goal is about.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include "bench/support/gl_baseline.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/net/http.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/store/settings_store.h"
#include "engine/ui/query.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "services/services_install.h"
#include "shell/fake_load_main_scene.h"
#include "shell/game_manager.h"
#include "shell/home/home_builder.h"
#include "shell/load_scene_manager.h"
#include "shell/scenes.h"
#include "toolkit/static_variables.h"

namespace {

using Tranquo::GameState;

// Carries out the drawing the frame queued and waits until the GPU has finished it.
void FinishFrame(engine::Display& display) { display.Finish(); }

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Game {
  engine::Display display;
  std::unique_ptr<engine::Engine> e;
  int framesToHome = 0;
  double msToHome = 0.0;
  double cpuMsToHome = 0.0;
  int framesOutsideBar = 0;
  double msOutsideBar = 0.0;
  double cpuMsOutsideBar = 0.0;
  bool inBubbleWrap = false;

  // main-thread CPU of the last frames' update and draw submission, and their draw calls
  std::vector<double> frameCpu, frameOwnCpu, frameMs;
  double drawCalls = 0.0, triangles = 0.0, pixels = 0.0, opaquePixels = 0.0;
  void Frame() {
    const auto t0 = std::chrono::steady_clock::now();
    double c0 = ThreadCpuMs();
    e->Tick(1.0f / 60.0f);
    frameCpu.push_back(ThreadCpuMs() - c0);
    frameOwnCpu.push_back(frameCpu.back());
    if (const auto* d = display.device()) {
      drawCalls = static_cast<double>(d->stats().drawCalls);
      triangles = static_cast<double>(d->stats().triangles);
      pixels = d->stats().pixels;
      opaquePixels = d->stats().opaquePixels;
      frameOwnCpu.back() -= d->stats().driverCpuMs;
    }
    FinishFrame(display);
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  void StartTiming() {
    frameCpu.clear();
    frameOwnCpu.clear();
    frameMs.clear();
  }
  // Taps the object's centre as a finger would; false when it is not on screen.
  bool Tap(const char* name) {
    engine::GameObject* g = e->Find(name);
    if (!g || !g->activeInHierarchy()) return false;
    auto rect = engine::ui::ScreenRectOf(*g);
    if (!rect) return false;
    const glm::vec2 at{rect->x + rect->width * 0.5f, rect->y + rect->height * 0.5f};
    engine::Input::InjectFingerDown(0, at);
    Frame();
    engine::Input::InjectFingerUp(0, at);
    Frame();
    return true;
  }
  // A first start asks for consent over the shelf: answered, and the form gone.
  void AnswerConsent() {
    for (int i = 0; i < 60 * 10 && !Tap("SdkConsent/Card/Yes"); ++i) Frame();
    for (int i = 0; i < 60 * 5 && e->Find("SdkConsent"); ++i) Frame();
  }

  Game() {
    auto dir = std::filesystem::temp_directory_path() / ("tranquo-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::SettingsStore::Instance().Open((dir / "settings.db").string());
    engine::SettingsStore::Instance().DeleteAll();
    engine::Assets::SetDataRoot(std::string(TRANQUO_SOURCE_DIR) + "/data");
    engine::Device::SetDataRoot(std::string(TRANQUO_SOURCE_DIR) + "/data");
    engine::Http::SetOffline(true);
    engine::DisplayOptions options;
    options.headless = true;
    options.drawEveryFrame = true;  // each frame timed is drawn as it comes
    display.Open(options);
    if (auto* d = display.device()) d->SetMeasureDriver(true);

    auto start = std::chrono::steady_clock::now();
    double cpuStart = ThreadCpuMs();
    e = std::make_unique<engine::Engine>();
    e->GetModule<engine::Input>();
    e->GetModule<engine::EventSystem>();
    e->GetModule<engine::Renderer>();
    e->GetModule<engine::ui::UISystem>();
    QuorTools::StaticVariables::EnsureLoaded();
    Tranquo::Services::Install(*e);
    Tranquo::MiniGame::BubblWrap::Register();
    Tranquo::Home::RegisterScenes(*e);  // the start-up scene and the home players get
    Tranquo::StartGame(*e);
    // The set-up before the first frame is waited for on top of the bar as well.
    msOutsideBar = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    cpuMsOutsideBar = ThreadCpuMs() - cpuStart;
    std::chrono::steady_clock::duration outside{};
    double cpuOutside = 0.0;
    while (State() != GameState::MainScene && framesToHome < 60 * 30) {
      const bool outsideBar = !BarFilling();
      const auto frameStart = std::chrono::steady_clock::now();
      const double cpuFrameStart = ThreadCpuMs();
      e->Tick(1.0f / 60.0f);
      ++framesToHome;
      if (outsideBar) {
        ++framesOutsideBar;
        msOutsideBar += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
        cpuMsOutsideBar += ThreadCpuMs() - cpuFrameStart;
      }
      const auto finishStart = std::chrono::steady_clock::now();
      const double cpuFinishStart = ThreadCpuMs();
      FinishFrame(display);
      outside += std::chrono::steady_clock::now() - finishStart;
      cpuOutside += ThreadCpuMs() - cpuFinishStart;
    }
    msToHome = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start - outside).count();
    cpuMsToHome = ThreadCpuMs() - cpuStart - cpuOutside;
    AnswerConsent();
  }
  // Whether the start-up bar has started filling and is not full yet.
  static bool BarFilling() {
    auto* loader = Tranquo::FakeLoadMainScene::Instance();
    return loader && loader->progress() > 0.0f && loader->progress() < 1.0f;
  }
  static GameState State() {
    auto* gm = Tranquo::GameManager::Instance();
    return gm ? gm->State() : GameState::None;
  }
};

Game& TheGame() {
  static Game* game = new Game();  // one start-up for the whole run
  return *game;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ColdStartToHome(benchmark::State& state) {
  Game& g = TheGame();
  for (auto _ : state) benchmark::DoNotOptimize(g.framesToHome);
  state.counters["ms_to_home"] = g.msToHome;
  state.counters["cpu_ms_to_home"] = g.cpuMsToHome;
  state.counters["frames_to_home"] = g.framesToHome;
  state.counters["ms_outside_bar"] = g.msOutsideBar;
  state.counters["cpu_ms_outside_bar"] = g.cpuMsOutsideBar;
  state.counters["frames_outside_bar"] = g.framesOutsideBar;
}
BENCHMARK(BM_ColdStartToHome)->Iterations(1);

// What stands on screen while a frame is timed, so a figure shows what it measured.
double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// The frame's picture drawn once with raw GL: as many triangles, as quads, of the area it sent,
// as much of it opaque.
double BaselineMs(Game& g, int textureSize) {
  if (!g.display.device()) return 0.0;
  const int quads = std::max(1, static_cast<int>(g.triangles) / 2 - 1);
  const double quadPixels = std::max(1.0, g.pixels - g.opaquePixels) / quads;
  bench::Baseline b(quads, quadPixels, 0, textureSize, g.opaquePixels);
  for (int i = 0; i < 3; ++i) b.Draw();
  std::vector<double> ms;
  for (int i = 0; i < 60; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    b.Draw();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return Median(ms);
}

void CountScene(benchmark::State& state, Game& g) {
  state.counters["cpu_ms"] = Median(g.frameCpu);
  state.counters["own_cpu_ms"] = Median(g.frameOwnCpu);
  const double frame = Median(g.frameMs), baseline = BaselineMs(g, 1024), small = BaselineMs(g, 64);
  state.counters["frame_ms"] = frame;
  state.counters["baseline_ms"] = baseline;
  state.counters["ratio"] = baseline > 0.0 ? frame / baseline : 0.0;
  state.counters["ratio_64px"] = small > 0.0 ? frame / small : 0.0;
  state.counters["draw_calls"] = g.drawCalls;
  state.counters["triangles"] = g.triangles;
  state.counters["screen_Mpx"] = g.pixels / 1e6;  // area of the 2D triangles sent
  state.counters["opaque_Mpx"] = g.opaquePixels / 1e6;  // the part of it drawn without blending
  state.counters["scenes"] = g.e->scenes().sceneCount();
  state.counters["consent_up"] = g.e->Find("SdkConsent") != nullptr;
  state.counters["peak_MB"] = PeakMegabytes();
  state.SetLabel(g.display.rendererName());
}

void BM_HomeFrame(benchmark::State& state) {
  Game& g = TheGame();
  for (int i = 0; i < 120; ++i) g.Frame();  // icons painted, shelf settled
  g.StartTiming();
  for (auto _ : state) g.Frame();
  CountScene(state, g);
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BubbleWrapFrame(benchmark::State& state) {
  Game& g = TheGame();
  if (!g.inBubbleWrap) {  // opened once for every run of this function
    Tranquo::LoadSceneManager::Instance()->LoadMiniGameSceneFromHome(QuorTools::MiniGameId::BubbleWrap);
    for (int i = 0; i < 600 && Game::State() != GameState::PlayingMinigame; ++i) g.Frame();
    for (int i = 0; i < 60; ++i) g.Frame();  // the sheet settled
    g.inBubbleWrap = Game::State() == GameState::PlayingMinigame;
    if (!g.inBubbleWrap) {
      state.SkipWithError("the bubble wrap did not open");
      return;
    }
  }
  g.StartTiming();
  for (auto _ : state) g.Frame();
  CountScene(state, g);
}
BENCHMARK(BM_BubbleWrapFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
