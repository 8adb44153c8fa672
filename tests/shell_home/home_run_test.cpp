// The home screen played headless as a player would, through the game's own scenes: the script
// tests/scripts/home_favourites.txt switches the shelf's tab, keeps a game as a favourite with a
// long press, opens the favourites popup and closes it; after a restart (the settings store opened
// again from its file) home_favourites_restart.txt finds the favourite still there, opens the
// game (a stand-in scene) under the in-game home bar and comes back. Screenshots go to
// <build>/home_screens/.

#include "tests/shell_home/home_fixture.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "shell/fake_load_main_scene.h"
#include "shell/game_manager.h"
#include "shell/home/home_art.h"
#include "shell/home/home_builder.h"

namespace {

using namespace Tranquo;
using engine::ui::Place;

// A stand-in for a game's scene: a calm backdrop and a caption.
void BuildStandInGame(engine::Scene&) {
  engine::Engine& e = engine::Engine::Get();
  engine::GameObject* canvas = engine::ui::CreateCanvas(e, "GameCanvas", 10);
  engine::ui::CreateImage(*canvas, "Backdrop",
                          Home::Art::Gradient(engine::Color::FromRGB(0xBFE6FF), engine::Color::FromRGB(0x8CC8F5)),
                          Place::Stretch());
  for (int i = 0; i < 12; ++i) {
    const float x = -360.0f + 240.0f * static_cast<float>(i % 4);
    const float y = -300.0f + 260.0f * static_cast<float>(i / 4);
    engine::ui::CreateImage(*canvas, "Bubble", engine::ui::CircleSprite(), Place::Center({190, 190}, {x, y}),
                            engine::Color::White().WithAlpha(0.8f));
  }
  engine::ui::CreateText(*canvas, "Caption", "A game plays here", Place::Center({900, 120}, {0, 640}), 64.0f,
                         Home::Art::Ink());
}

struct Played {
  int status = -1;
  std::string error;
  std::size_t errors = 0;
  std::vector<std::string> errorLines;
};

Played Play(engine::Display& display, bool drawing, const std::string& script, const std::string& shots) {
  Played run;
  engine::Engine e;
  e.GetModule<engine::Input>();
  e.GetModule<engine::EventSystem>();
  e.GetModule<engine::Renderer>();
  e.GetModule<engine::ui::UISystem>();
  Home::RegisterScenes(e);
  e.scenes().Register("BubbleWrapScene", BuildStandInGame);
  // A shorter loading bar than the game's (its timing has tests of its own).
  e.scenes().onSceneLoaded = [](engine::Scene& scene) {
    if (scene.name() != kBootSceneName) return;
    if (auto* startup = FakeLoadMainScene::Instance()) startup->fakeLoadTime = startup->fakeLoadOffAOATime = 0.6f;
  };
  auto& bot = engine::Automation::Attach(e);
  bot.SetOutputDir(shots);
  if (drawing) bot.SetCapture([&display](const std::string& path) { return display.Capture(path); });
  engine::Automation::Inspector inspector;
  inspector.screenRect = [](engine::GameObject& g) -> std::optional<engine::Automation::Rect> {
    if (auto r = engine::ui::ScreenRectOf(g)) return engine::Automation::Rect{r->x, r->y, r->width, r->height};
    return std::nullopt;
  };
  bot.SetInspector(inspector);
  engine::LogCapture logs;
  if (!bot.Load(script)) {
    run.error = bot.error();
    return run;
  }
  StartGame(e);
  run.status = bot.Run(60L * 60L);
  run.error = bot.error();
  e.SendApplicationPause(true);
  e.SendApplicationQuit();
  for (const auto& line : logs.lines()) {
    // The hot list cannot be fetched in a test (no network): that error is expected.
    if (line.level >= engine::LogLevel::Error && line.text.rfind("Error: ", 0) != 0) run.errorLines.push_back(line.text);
  }
  return run;
}

TEST(HomeRunTest, AFavouriteKeptOnTheShelfIsThereAfterARestart) {
  home_test::ResetState();
  engine::Device::SetDataRoot(home_test::RepoData());
  const std::string dir = std::string(TRANQUO_BINARY_DIR) + "/home_run";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string shots = std::string(TRANQUO_BINARY_DIR) + "/home_screens";
  std::filesystem::create_directories(shots);
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  ASSERT_TRUE(store.Open(dir + "/settings.db"));

  engine::Screen::SetLogicalSize(1080, 1920);
  engine::Display display;
  engine::DisplayOptions options;
  options.headless = true;
  const bool drawing = display.Open(options);

  Played first = Play(display, drawing, std::string(TRANQUO_SOURCE_DIR) + "/tests/scripts/home_favourites.txt", shots);
  EXPECT_EQ(first.status, 0) << first.error;
  EXPECT_TRUE(first.errorLines.empty()) << first.errorLines.front();
  EXPECT_TRUE(QuorTools::StaticVariables::IsFavoriteGame(MiniGameId::BubbleWrap));

  // A new run of the game: the store is opened again from its file and the profile read anew.
  store.Close();
  QuorTools::StaticVariables::Forget();
  ASSERT_TRUE(store.Open(dir + "/settings.db"));
  Played second =
      Play(display, drawing, std::string(TRANQUO_SOURCE_DIR) + "/tests/shell_home/home_favourites_restart.txt", shots);
  EXPECT_EQ(second.status, 0) << second.error;
  EXPECT_TRUE(second.errorLines.empty()) << second.errorLines.front();
  EXPECT_EQ(QuorTools::StaticVariables::FavoriteMiniGames(), std::vector<MiniGameId>{MiniGameId::BubbleWrap});
  EXPECT_EQ(QuorTools::StaticVariables::CountGamePlayed(), 1);

  if (drawing) {
    for (const char* shot : {"loading", "home_shelf", "home_tab_all", "favorites_popup", "home_popup", "favorites_after_restart",
                             "home_bar_in_game", "home_again"}) {
      EXPECT_TRUE(std::filesystem::exists(shots + "/" + shot + ".png")) << shot;
    }
  }
  display.Close();
  engine::Screen::Reset();
  store.Close();
  home_test::ResetState();
}

}  // namespace
