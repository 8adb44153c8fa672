// tranquo: opens the game in a portrait window, or runs it headless.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/data_dir.h"
#include "app/games.h"
#include "app/options.h"
#include "app/platform.h"
#include "app/sample_scene.h"
#include "engine/automation/automation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/core/random.h"
#include "engine/assets/assets.h"
#include "engine/device/device.h"
#include "engine/net/http.h"
#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"
#include "engine/store/settings_store.h"
#include "shell/kit/kit_test_scene.h"
#include "services/services_install.h"
#include "shell/home/home_builder.h"
#include "shell/scenes.h"
#include "toolkit/static_variables.h"

namespace {
// The textures and the shared atlas's pages as the memory lines show them.
std::string AtlasLine() {
  const engine::GlyphAtlas& atlas = engine::GlyphAtlas::Shared();
  double mb = 0.0;
  for (int i = 0; i < atlas.pageCount(); ++i) {
    if (const engine::Texture* page = atlas.page(i)) mb += page->width() * page->height() * 4.0 / (1024.0 * 1024.0);
  }
  const engine::Texture::Totals textures = engine::Texture::LiveTotals();
  char line[200];
  std::snprintf(line, sizeof line, "textures %d, %.1f MB CPU, %.1f MB GPU; atlas %d pages, %.1f MB, %ld resets",
                textures.count, textures.cpuBytes / (1024.0 * 1024.0), textures.gpuBytes / (1024.0 * 1024.0),
                atlas.pageCount(), mb, atlas.resets());
  return line;
}
}  // namespace

int main(int argc, char** argv) {
  engine::memory::MapBlocksFrom(2u << 20);  // big pixel buffers go back to the system when freed
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tranquo: %s\n\n%s", parsed.error.c_str(), app::HelpText().c_str());
    return 2;
  }
  const app::Options& opt = parsed.options;
  if (opt.help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  if (opt.version) {
    std::fputs(app::VersionText().c_str(), stdout);
    return 0;
  }
  // Without its data or a font the game could show nothing: say so in one line and stop.
  const app::DataDirPlaces places = app::CurrentDataDirPlaces();
  const std::string dataRoot = app::FindDataDir(places);
  if (dataRoot.empty()) {
    std::fprintf(stderr, "tranquo: %s\n", app::NoDataDirMessage(places).c_str());
    return 1;
  }
  if (engine::Font::FindFace("DejaVu Sans", false).path.empty()) {
    std::fputs("tranquo: no font found through fontconfig (install the fonts-dejavu-core package)\n", stderr);
    return 1;
  }

  std::error_code ec;
  std::filesystem::create_directories(opt.dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "tranquo: cannot create the data directory %s: %s\n", opt.dataDir.c_str(),
                 ec.message().c_str());
    return 1;
  }
  engine::Log::SetFile(opt.dataDir + "/tranquo.log");
  if (!opt.verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  engine::Random::InitState(opt.seed);
  engine::SettingsStore::Instance().Open(opt.dataDir + "/settings.db");
  engine::Log::Info("Game data: ", dataRoot);
  engine::Assets::SetDataRoot(dataRoot);
  engine::Device::SetDataRoot(dataRoot);
  engine::Device::SetApplicationVersion(TRANQUO_VERSION);
  engine::Device::SetIdStorage(
      [] {
        auto& store = engine::SettingsStore::Instance();
        return store.HasKey(engine::Device::kIdStoreKey) ? store.GetString(engine::Device::kIdStoreKey)
                                                         : std::string();
      },
      [](const std::string& id) { engine::SettingsStore::Instance().SetString(engine::Device::kIdStoreKey, id); });
  if (opt.offline) {
    engine::Http::SetOffline(true);
    engine::Device::SetOffline(true);
  }

  app::Platform platform(opt);
  if (!platform.Open()) return 1;

  int exitCode = 0;
  {
    engine::Engine engine;
    platform.Attach(engine);
    engine::Log::Info("Tranquo ", TRANQUO_VERSION, " starting (", opt.headless ? "headless" : "window", ", seed ", opt.seed, ")");
    QuorTools::StaticVariables::EnsureLoaded();  // a new player gets the default profile saved
    Tranquo::Services::Install(engine);  // ads, analytics, logger, remote values, reminders
    app::RegisterGames();
    Tranquo::Kit::RegisterKitTestScenes();  // the kit's test duel, reached with --scene only
    Tranquo::Home::RegisterScenes(engine);  // the start-up scene, the home scene, then the games
    app::RegisterSampleScene(engine);
    const std::string scene = opt.scene.empty() ? std::string(Tranquo::kBootSceneName) : opt.scene;
    if (!engine.scenes().IsRegistered(scene)) {
      engine::Log::Error("No scene named ", scene);
      return 2;
    }
    engine.scenes().LoadScene(scene);
    auto& bot = engine::Engine::Get().GetModule<engine::Automation>();
    if (!opt.script.empty()) {
      bot.Load(opt.script);  // a script that cannot be read asks to quit with status 2
    } else if (opt.demo) {
      bot.LoadText(app::DemoScript(), "demo");
    }

    const double target = 1.0 / 60.0;
    auto last = std::chrono::steady_clock::now();
    long frame = 0;
    while (!engine.quitRequested() && !platform.closeRequested()) {
      if (opt.frames >= 0 && frame >= opt.frames) break;
      float dt = static_cast<float>(target);
      if (!opt.headless) {
        int fps = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : 60;
        auto frameTime = std::chrono::duration<double>(1.0 / fps);
        auto now = std::chrono::steady_clock::now();
        auto elapsed = now - last;
        if (elapsed < frameTime) {
          std::this_thread::sleep_for(frameTime - elapsed);
          now = std::chrono::steady_clock::now();
        }
        dt = static_cast<float>(std::chrono::duration<double>(now - last).count());
        last = now;
      }
      engine.Tick(dt);
      ++frame;
      if (opt.memoryEvery > 0 && frame % opt.memoryEvery == 0) {
        std::printf("memory: frame %ld: %s; %s\n", frame, engine::memory::Describe(engine::memory::Read()).c_str(),
                    AtlasLine().c_str());
        std::fflush(stdout);
      }
    }
    // The last frame drawn, before the pause below can change what shows.
    if (opt.frames >= 0 && !opt.noRender) platform.display().Capture(platform.screenshotDir() + "/final.png");
    // Closing the window: the game hears it as a pause, then a quit.
    engine.SendApplicationPause(true);
    engine.SendApplicationQuit();
    engine::SettingsStore::Instance().Save();  // changes kept in memory while the file was unwritable
    exitCode = engine.exitCode();
    if (opt.memoryEvery > 0) {
      std::printf("memory: end after %ld frames: %s\n", frame, engine::memory::Describe(engine::memory::Read()).c_str());
      std::fflush(stdout);
    }
    engine::Log::Info("Tranquo stopped after ", frame, " frames");
  }
  platform.Close();
  return exitCode;
}
