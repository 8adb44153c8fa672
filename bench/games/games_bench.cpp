// The cost of the game as a player meets it, at 1080x1920 offscreen: start-up to the first frame
// of the home scene (the loading bar's fixed duration is simulated time in a headless run, so
// it is not in the figure), one steady frame of home and of every game app/games.cpp registers
// (a new game is benched as soon as it is there), and the memory each needs.
//
//   build/bench/bench/games/bench_games                                   every game, about four minutes
//   build/bench/bench/games/bench_games --benchmark_filter=Frame/Slime2/   one game
//   build/bench/bench/games/bench_games --benchmark_filter=Start             start-up alone
// (with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2; the game names are the
// catalogue's MiniGameId names). TRANQUO_BENCH_TURNS sets the timed turns of a frame [12];
// TRANQUO_BENCH_CAPTURE names a folder that gets a frame of each timed scene as <game>.png.
//
// A game is opened from home as a player would, left to settle, played a little by a finger (a
// tap and a drag across the middle of its play area), left to settle again, and then timed. Every
// timed frame is finished: the drawing it queued is carried out and waited for, so the figure is
// the whole frame and not only what the game queued. The machine is shared, so each frame is
// timed in turns with its baselines (frame, baseline, layer, frame, ...), and every ratio is the
// median of the turns' own ratios: a slow moment slows both sides of a turn alike.
//   cpu_ms       the main thread's processor time in the frame's update and draw submission
//   own_cpu_ms   the part of it in our code (outside GL calls: the driver's vertex work and
//                triangle setup excluded)
//   frame_ms     the whole frame, finished
//   baseline_ms  the same picture drawn with raw GL calls (the screen cleared, then as many quads
//                as the frame sent of 2D triangles, of the area it sent and as much of it
//                opaque, each showing its part of a 1024-px texture at its size (as much of the
//                area in plain colour and sampled texel for texel as the frame), then as many lit,
//                depth-tested triangles as it sent of meshes, of the screen area they cover)
//   ratio        frame_ms / baseline_ms: what our drawing layer adds to the driver
//   layer_ms     the floor every picture pays: the screen cleared and one full-screen layer
//   ratio_one_layer  (baseline_ms + layer_ms) / baseline_ms: a ratio under it means our layer
//                adds less than one more full-screen layer would
//   draw_calls, triangles, mesh_triangles (mesh_facing: those facing the camera on the screen),
//                screen_Mpx (the area of the 2D triangles on the screen), opaque_Mpx, plain_Mpx,
//                nearest_Mpx (the parts of it drawn without blending, without a texture, with the
//                nearest texel), mesh_Mpx (the area of the facing mesh triangles)
//   peak_MB      the highest resident size seen while the game was open; process_peak_MB the
//                process's peak so far; ad_up 1 when a test ad still stood over the game
//   goal_cpu_ms  0.5 for a 2D frame, 2 for a frame that draws meshes; over_goal 1 when own_cpu_ms
//                or the ratio (goal 1.3) is over
// Start-up is timed in fresh processes (the bench runs itself again), each a first start, in
// turns with a baseline drawn in the same process right after: the raw-GL pictures of the frames
// the player waited for. The figures are the turns' medians (and the spread of the wall time):
//   ms_to_home, cpu_ms_to_home, frames_to_home: the set-up (the engine made, the services
//     installed) and every frame from the first (the boot scene is built) to the one that shows
//     the home scene, the loading bar's frames included.
//   ms_outside_bar, cpu_ms_outside_bar, frames_outside_bar: only the frames the player waits for
//     on top of the loading bar's fixed duration: the set-up before the first frame, the frames
//     that begin before the bar has started filling (the first frame builds it) and those that
//     begin with the bar full, up to the first home frame. Work done in the frames while the
//     bar fills does not make the start longer, as long as each stays a frame; these are the
//     figures the start-up goal is about. baseline_ms_outside_bar: the raw-GL pictures of those
//     frames; frames_ms_outside_bar: the frames alone (without the set-up), to set beside it;
//     own_ms_outside_bar: ms_outside_bar less the baseline, the turns' median.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include "app/games.h"
#include "bench/games/benched_scenes.h"
#include "bench/support/gl_baseline.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/net/http.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/store/settings_store.h"
#include "engine/ui/query.h"
#include "engine/ui/ui_system.h"
#include "services/services_install.h"
#include "shell/fake_load_main_scene.h"
#include "shell/game_manager.h"
#include "shell/home/home_builder.h"
#include "shell/load_scene_manager.h"
#include "shell/mini_games.h"
#include "shell/play_area.h"
#include "shell/scenes.h"
#include "toolkit/enum_names.h"
#include "toolkit/static_variables.h"

namespace {

using QuorTools::MiniGameId;
using Tranquo::GameState;

constexpr const char* kStartupTurnFlag = "--startup-turn";

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

double ProcessPeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int Turns() {
  const char* text = std::getenv("TRANQUO_BENCH_TURNS");
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 12;
}

// What one frame sent to the GPU, to draw the same picture with raw GL.
struct Picture {
  double drawCalls = 0, triangles = 0, pixels = 0, opaquePixels = 0, plainPixels = 0, nearestPixels = 0,
         meshTriangles = 0, meshFacing = 0, meshPixels = 0;
  static Picture Of(const engine::gpu::Stats& s) {
    return {static_cast<double>(s.drawCalls), static_cast<double>(s.triangles), s.pixels, s.opaquePixels,
            s.plainPixels, s.nearestPixels, static_cast<double>(s.meshTriangles), static_cast<double>(s.meshFacing),
            s.meshPixels};
  }
  // Meshes: the triangles that show (those facing away or off the screen cost the frame little).
  std::unique_ptr<bench::Baseline> Baseline() const {
    const int mesh = static_cast<int>(meshFacing);
    const int quads = std::max(1, static_cast<int>(triangles - meshTriangles) / 2 - 1);
    const double quadPixels = std::max(1.0, pixels - opaquePixels) / quads;
    const bench::Baseline::Mix mix{plainPixels / std::max(1.0, pixels), nearestPixels / std::max(1.0, pixels)};
    return std::make_unique<bench::Baseline>(quads, quadPixels, 0, 1024, opaquePixels, mesh, meshPixels, mix);
  }
};

struct Game {
  engine::Display display;
  std::unique_ptr<engine::Engine> e;
  int framesToHome = 0;
  double msToHome = 0.0;
  double cpuMsToHome = 0.0;
  int framesOutsideBar = 0;
  double msOutsideBar = 0.0;
  double cpuMsOutsideBar = 0.0;
  double frameMsOutsideBar = 0.0;
  std::vector<Picture> picturesOutsideBar;

  // the last frame: main-thread CPU of its update and draw submission, ours alone, whole, finished
  double cpu = 0.0, ownCpu = 0.0, ms = 0.0;
  Picture picture;
  double peakMb = 0.0;  // the highest resident size since ResetPeak
  void Frame() {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuMs();
    e->Tick(1.0f / 60.0f);
    cpu = ThreadCpuMs() - c0;
    double counting = 0.0;
    if (const auto* d = display.device()) {
      picture = Picture::Of(d->stats());
      counting = d->stats().countCpuMs;  // the bench's own counting of mesh pixels
      ownCpu = cpu - counting - d->stats().driverCpuMs;
      cpu -= counting;
    } else {
      ownCpu = cpu;
    }
    display.Finish();
    ms = MsSince(t0) - counting;
    peakMb = std::max(peakMb, ResidentMegabytes());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void ResetPeak() { peakMb = ResidentMegabytes(); }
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
  // Waits for a state, closing a test ad in the way as a player would.
  bool RunUntil(GameState want, int maxFrames) {
    for (int i = 0; i < maxFrames && !Reached(want); ++i) {
      if (i % 30 == 29) Tap("SdkTestAd/Close");
      Frame();
    }
    return Reached(want);
  }
  // A test ad over the game (one may show as a game opens) is closed as soon as it can be, so the
  // timed frames show the game.
  void CloseAds() {
    for (int i = 0; i < 60 * 10 && e->Find("SdkTestAd"); ++i) {
      if (!Tap("SdkTestAd/Close")) Frame();
    }
  }
  // A finger plays a little: a tap in the middle of the play area, then a drag across it.
  void WarmUpTouches() {
    const engine::Rect area = Tranquo::PlayArea::ScreenRect();
    const glm::vec2 mid{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    engine::Input::InjectFingerDown(0, mid);
    Frames(3);
    engine::Input::InjectFingerUp(0, mid);
    Frames(10);
    constexpr int kSteps = 12;
    const glm::vec2 from{area.x + area.width * 0.25f, mid.y}, step{area.width * 0.5f / kSteps, 0.0f};
    engine::Input::InjectFingerDown(0, from);
    Frame();
    for (int i = 1; i <= kSteps; ++i) {
      engine::Input::InjectFingerMove(0, from + step * static_cast<float>(i));
      Frame();
    }
    engine::Input::InjectFingerUp(0, from + step * static_cast<float>(kSteps));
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
    if (auto* d = display.device()) {
      d->SetMeasureDriver(true);
      d->SetCountMeshes(true);  // start-up's frames are drawn again as baselines
    }

    auto start = std::chrono::steady_clock::now();
    double cpuStart = ThreadCpuMs();
    e = std::make_unique<engine::Engine>();
    e->GetModule<engine::Input>();
    e->GetModule<engine::EventSystem>();
    e->GetModule<engine::Renderer>();
    e->GetModule<engine::ui::UISystem>();
    QuorTools::StaticVariables::EnsureLoaded();
    Tranquo::Services::Install(*e);
    app::RegisterGames();
    Tranquo::Home::RegisterScenes(*e);  // the start-up scene and the home players get
    Tranquo::StartGame(*e);
    // The set-up before the first frame is waited for on top of the bar as well.
    msOutsideBar = MsSince(start);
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
        const double frameMs = MsSince(frameStart);
        msOutsideBar += frameMs;
        frameMsOutsideBar += frameMs;
        cpuMsOutsideBar += ThreadCpuMs() - cpuFrameStart;
        if (const auto* d = display.device()) picturesOutsideBar.push_back(Picture::Of(d->stats()));
      }
      const auto finishStart = std::chrono::steady_clock::now();
      const double cpuFinishStart = ThreadCpuMs();
      display.Finish();
      outside += std::chrono::steady_clock::now() - finishStart;
      cpuOutside += ThreadCpuMs() - cpuFinishStart;
    }
    msToHome = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start - outside).count();
    cpuMsToHome = ThreadCpuMs() - cpuStart - cpuOutside;
    if (auto* d = display.device()) d->SetCountMeshes(false);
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
  // MainScene stands for home: after a game, home is BackToMainScene.
  static bool Reached(GameState want) {
    const GameState now = State();
    return now == want || (want == GameState::MainScene && now == GameState::BackToMainScene);
  }
};

Game& TheGame() {
  static Game* game = [] {
    auto* g = new Game();  // one start-up for the whole run
    g->AnswerConsent();
    // A player who has rated the game already: the rating prompt that comes after a number of
    // games would stand over the game being timed.
    QuorTools::StaticVariables::SetIsRated(true);
    return g;
  }();
  return *game;
}

// ---- start-up, in fresh processes

// One first start in this process, then the raw-GL pictures of the frames waited for: one line
// of figures on standard output.
int StartupTurn() {
  Game g;
  if (!g.display.canDraw()) return 1;
  double baseline = 0.0;
  for (const Picture& p : g.picturesOutsideBar) {
    auto b = p.Baseline();
    baseline += b->TimedDraw();
  }
  std::printf("%s %d %.3f %.3f %d %.3f %.3f %.3f %.3f\n", kStartupTurnFlag, g.framesToHome, g.msToHome, g.cpuMsToHome, g.framesOutsideBar,
              g.msOutsideBar, g.cpuMsOutsideBar, g.frameMsOutsideBar, baseline);
  std::fflush(stdout);
  std::_Exit(0);  // the figures are out; tearing the game down is not part of them
}

void BM_ColdStartToHome(benchmark::State& state) {
  std::vector<double> framesToHome, msToHome, cpuToHome, framesOutside, msOutside, cpuOutside, frameMsOutside, base,
      own;
  const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() + "' " + kStartupTurnFlag;
  for (auto _ : state) {
    FILE* child = ::popen(command.c_str(), "r");
    int f = 0, fo = 0;
    double a = 0, b = 0, c = 0, d = 0, fm = 0, bl = 0;
    bool read = false;
    // The figures are the line that starts with the flag; the game may log before it.
    char line[4096];
    const std::string format = std::string(kStartupTurnFlag) + " %d %lf %lf %d %lf %lf %lf %lf";
    while (child && !read && std::fgets(line, sizeof line, child)) {
      read = std::sscanf(line, format.c_str(), &f, &a, &b, &fo, &c, &d, &fm, &bl) == 8;
    }
    if (child) ::pclose(child);
    if (!read) {
      state.SkipWithError("a start-up turn gave no figures");
      return;
    }
    framesToHome.push_back(f);
    msToHome.push_back(a);
    cpuToHome.push_back(b);
    framesOutside.push_back(fo);
    msOutside.push_back(c);
    cpuOutside.push_back(d);
    frameMsOutside.push_back(fm);
    base.push_back(bl);
    own.push_back(c - bl);
  }
  state.counters["ms_to_home"] = Median(msToHome);
  state.counters["cpu_ms_to_home"] = Median(cpuToHome);
  state.counters["frames_to_home"] = Median(framesToHome);
  state.counters["ms_outside_bar"] = Median(msOutside);
  state.counters["ms_outside_bar_min"] = *std::min_element(msOutside.begin(), msOutside.end());
  state.counters["ms_outside_bar_max"] = *std::max_element(msOutside.begin(), msOutside.end());
  state.counters["cpu_ms_outside_bar"] = Median(cpuOutside);
  state.counters["frames_outside_bar"] = Median(framesOutside);
  state.counters["frames_ms_outside_bar"] = Median(frameMsOutside);
  state.counters["baseline_ms_outside_bar"] = Median(base);
  state.counters["own_ms_outside_bar"] = Median(own);
}
BENCHMARK(BM_ColdStartToHome)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- steady frames, in turns with their baselines

void TimeFrames(benchmark::State& state, Game& g, const std::string& name) {
  if (!g.display.canDraw()) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  // The picture the baselines copy, its meshes counted (the timed frames do not count them).
  g.display.device()->SetCountMeshes(true);
  g.Frame();
  g.display.device()->SetCountMeshes(false);
  const Picture shape = g.picture;
  auto baseline = shape.Baseline();
  const bench::Baseline layer(0, 1.0, 0, 1024, 1080.0 * 1920.0);
  for (int i = 0; i < 2; ++i) baseline->TimedDraw(), layer.TimedDraw();
  std::vector<double> cpu, own, ms, base, layers, ratio, oneLayer;
  for (auto _ : state) {
    g.Frame();
    cpu.push_back(g.cpu);
    own.push_back(g.ownCpu);
    ms.push_back(g.ms);
    base.push_back(baseline->TimedDraw());
    layers.push_back(layer.TimedDraw());
    ratio.push_back(g.ms / base.back());
    oneLayer.push_back((base.back() + layers.back()) / base.back());
    state.SetIterationTime(g.ms / 1e3);
  }
  const bool meshes = shape.meshTriangles > 0;
  const double goalCpu = meshes ? 2.0 : 0.5;
  state.counters["cpu_ms"] = Median(cpu);
  state.counters["own_cpu_ms"] = Median(own);
  state.counters["frame_ms"] = Median(ms);
  state.counters["baseline_ms"] = Median(base);
  state.counters["ratio"] = Median(ratio);
  state.counters["layer_ms"] = Median(layers);
  state.counters["ratio_one_layer"] = Median(oneLayer);
  state.counters["draw_calls"] = shape.drawCalls;
  state.counters["triangles"] = shape.triangles;
  state.counters["mesh_triangles"] = shape.meshTriangles;
  state.counters["mesh_facing"] = shape.meshFacing;
  state.counters["screen_Mpx"] = shape.pixels / 1e6;
  state.counters["opaque_Mpx"] = shape.opaquePixels / 1e6;
  state.counters["plain_Mpx"] = shape.plainPixels / 1e6;
  state.counters["nearest_Mpx"] = shape.nearestPixels / 1e6;
  state.counters["mesh_Mpx"] = shape.meshPixels / 1e6;
  state.counters["peak_MB"] = g.peakMb;
  state.counters["process_peak_MB"] = ProcessPeakMegabytes();
  state.counters["goal_cpu_ms"] = goalCpu;
  state.counters["over_goal"] = Median(own) > goalCpu || Median(ratio) > 1.3;
  state.counters["ad_up"] = g.e->Find("SdkTestAd") != nullptr;
  state.SetLabel(g.display.rendererName());
  if (const char* folder = std::getenv("TRANQUO_BENCH_CAPTURE")) {
    g.Frame();  // the baselines drew over the last one
    g.display.Capture(std::string(folder) + "/" + name + ".png");
  }
}

void BM_HomeFrame(benchmark::State& state) {
  Game& g = TheGame();
  g.ResetPeak();
  g.Frames(120);  // icons painted, shelf settled
  TimeFrames(state, g, "Home");
}

// A registered game: a catalogue entry (opened from the shelf), or a scene without one (loaded
// by its name, as --scene does; such games are benched last, as nothing leads home from them).
struct BuiltGame {
  std::string name;
  std::optional<MiniGameId> id;
  std::string scene;
};

// Opens the game, plays a little, times it, and goes home again.
void BM_GameFrame(benchmark::State& state, const BuiltGame& game) {
  Game& g = TheGame();
  g.ResetPeak();
  if (game.id) {
    if (!g.RunUntil(GameState::MainScene, 60 * 20)) {
      state.SkipWithError("home did not come back");
      return;
    }
    Tranquo::LoadSceneManager::Instance()->LoadMiniGameSceneFromHome(*game.id);
    if (!g.RunUntil(GameState::PlayingMinigame, 60 * 20)) {
      state.SkipWithError("the game did not open");
      return;
    }
  } else {
    g.e->scenes().LoadScene(game.scene);
    g.Frames(30);
  }
  g.Frames(20);
  g.CloseAds();
  g.WarmUpTouches();
  g.Frames(15);
  g.CloseAds();
  TimeFrames(state, g, game.name);
  if (game.id) {
    Tranquo::GameManager::Instance()->BackHomeButtonOnClick();
    g.RunUntil(GameState::MainScene, 60 * 30);
  }
}

// Every game app/games.cpp registers: the catalogue's entries first, in its order.
std::vector<BuiltGame> BuiltGames() {
  engine::Assets::SetDataRoot(std::string(TRANQUO_SOURCE_DIR) + "/data");
  app::RegisterGames();
  std::vector<BuiltGame> games;
  for (const auto& entry : Tranquo::MiniGames::GetAllMiniGameData()) {
    for (const auto& built : Tranquo::SceneRegistry::Entries()) {
      if (entry && built.name == entry->sceneName) games.push_back({QuorTools::EnumName(entry->iD), entry->iD, built.name});
    }
  }
  for (const auto& built : Tranquo::SceneRegistry::Entries()) {
    const bool listed = std::any_of(games.begin(), games.end(), [&](const BuiltGame& b) { return b.scene == built.name; });
    if (!listed) games.push_back({built.name, std::nullopt, built.name});
  }
  Tranquo::MiniGames::Reload();  // the game loads its catalogue itself
  return games;
}

// Names each game registered but not in the bench's list, and each listed scene no game
// registers; true when the two agree.
bool ListMatches(const std::vector<BuiltGame>& games) {
  bool same = true;
  for (const BuiltGame& game : games) {
    if (std::none_of(std::begin(bench::kBenchedScenes), std::end(bench::kBenchedScenes),
                     [&](const char* scene) { return game.scene == scene; })) {
      std::fprintf(stderr, "bench_games: %s is registered but not in bench/games/benched_scenes.h\n", game.scene.c_str());
      same = false;
    }
  }
  for (const char* scene : bench::kBenchedScenes) {
    if (std::none_of(games.begin(), games.end(), [&](const BuiltGame& game) { return game.scene == scene; })) {
      std::fprintf(stderr, "bench_games: %s is in bench/games/benched_scenes.h but no game registers it\n", scene);
      same = false;
    }
  }
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);  // the games' own chatter would hide the table
  if (argc > 1 && std::strcmp(argv[1], kStartupTurnFlag) == 0) return StartupTurn();
  const std::vector<BuiltGame> games = BuiltGames();
  if (!ListMatches(games)) return 1;
  if (argc > 1 && std::strcmp(argv[1], "--check-list") == 0) return 0;
  benchmark::Initialize(&argc, argv);
  const int turns = Turns();
  benchmark::RegisterBenchmark("BM_HomeFrame", BM_HomeFrame)->Iterations(turns)->UseManualTime()->Unit(benchmark::kMillisecond);
  for (const BuiltGame& game : games) {
    const std::string name = "BM_GameFrame/" + game.name;
    benchmark::RegisterBenchmark(name.c_str(), [game](benchmark::State& s) { BM_GameFrame(s, game); })
        ->Iterations(turns)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
