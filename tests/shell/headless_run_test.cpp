// The game from its first scene to the home screen, headless, as the executable runs it: the
// start-up scene with its loading bar, the hot list fetched from a loopback server, the home
// scene players get with its shelf. A script takes screenshots of the loading bar and of the
// home screen into <build>/shell_screens/.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <thread>

#include "engine/automation/automation.h"
#include "engine/device/device.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"
#include "shell/fake_load_main_scene.h"
#include "shell/home/shelf.h"
#include "shell/home/ui_manager.h"
#include "shell/load_scene_manager.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

TEST_F(ShellTest, HeadlessRunReachesTheHomeScreen) {
  httplib::Server server;
  server.Get("/data/tranquo2.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"([{"key":53,"doc_count":40},{"key":11,"doc_count":31},{"key":20,"doc_count":12}])",
                    "application/json");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });
  Tranquo::MiniGames::Instance()->url = "http://127.0.0.1:" + std::to_string(port) + "/data/tranquo2.json";

  engine::Device::SetDataRoot(RepoData());  // the installed version, as the executable sets it
  // Half the reference size keeps the software renderer quick; the layout scales with it.
  engine::Screen::SetLogicalSize(540, 960);
  engine::Display display;
  engine::DisplayOptions options;
  options.headless = true;
  options.software = true;
  const bool drawing = display.Open(options);
  const std::string shots = std::string(TRANQUO_BINARY_DIR) + "/shell_screens";
  std::filesystem::create_directories(shots);
  {
    engine::Engine e;
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>();
    Tranquo::RegisterScenes(e);
    // A shorter bar than the game's (its timing has tests of its own), set before the flow starts.
    e.scenes().onSceneLoaded = [](engine::Scene& scene) {
      if (scene.name() != Tranquo::kBootSceneName) return;
      if (auto* startup = Tranquo::FakeLoadMainScene::Instance()) startup->fakeLoadTime = 1.2f;
    };
    auto& bot = engine::Automation::Attach(e);
    bot.SetOutputDir(shots);
    if (drawing) bot.SetCapture([&](const std::string& path) { return display.Capture(path); });
    ASSERT_TRUE(bot.LoadText(drawing ? "wait 0.5\n"
                                       "screenshot startup_loading\n"
                                       "wait_for HomeCanvas active 10\n"
                                       "wait 0.4\n"
                                       "screenshot home\n"
                                       "quit\n"
                                     : "wait_for HomeCanvas active 10\nwait 0.4\nquit\n"));
    engine::LogCapture logs;
    Tranquo::StartGame(e);
    // A peek at the bar while the script waits for its first screenshot.
    float barAtScreenshot = -1.0f;
    e.AddSystem(engine::Phase::Routines, [&] {
      if (barAtScreenshot < 0 && e.time().unscaledTime >= 0.5) {
        if (auto* s = Tranquo::FakeLoadMainScene::Instance()) barAtScreenshot = s->progress();
      }
    });
    EXPECT_EQ(bot.Run(60L * 20L), engine::Automation::kStatusOk) << bot.error();

    EXPECT_TRUE(logs.Contains("<color=yellow>Game State: </color>FakeLoadingMainScene"));
    EXPECT_TRUE(logs.Contains("<color=yellow>Game State: </color>MainScene"));
    ASSERT_NE(Tranquo::GameManager::Instance(), nullptr);
    EXPECT_EQ(Tranquo::GameManager::Instance()->State(), Tranquo::GameState::MainScene);
    EXPECT_EQ(e.scenes().GetActiveScene()->name(), "MainHomeScene");
    EXPECT_EQ(e.scenes().GetSceneByName(Tranquo::kBootSceneName), nullptr);  // replaced by home
    // The shell's objects outlived the start-up scene; the popup is down again.
    EXPECT_NE(Tranquo::LoadSceneManager::Instance(), nullptr);
    EXPECT_FALSE(e.Find("LoadingCanvas"));
    // The hot list came from the server; the shelf shows the Top tab: three hot games make one
    // row, the blind box and the first of them.
    EXPECT_TRUE(logs.Contains("Key: 53, Document Count: 40"));
    EXPECT_EQ(Tranquo::MiniGames::GetAllMiniGameHot().size(), 3u);
    Tranquo::UI::UIManager* ui = Tranquo::UI::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    Tranquo::UI::ShelfScrollView* shelf = ui->shelfScrollView.get();
    ASSERT_NE(shelf, nullptr);
    EXPECT_TRUE(shelf->IsShow());
    EXPECT_EQ(shelf->typeGame, Tranquo::TypeGameCategory::Top);
    ASSERT_EQ(shelf->_data.size(), 1u);
    EXPECT_EQ(shelf->_data[0].id1, Tranquo::MiniGameId::BlindBox);
    for (Tranquo::MiniGameId id : {shelf->_data[0].id1, shelf->_data[0].id2}) {
      engine::GameObject* tile = e.Find("Tile_" + QuorTools::EnumName(id));
      ASSERT_NE(tile, nullptr) << QuorTools::EnumName(id);
      EXPECT_TRUE(tile->activeInHierarchy());
    }
    EXPECT_NE(e.Find("HomeCanvas/HomePopup/Bar/RandomGameButton"), nullptr);
    // Icons are painted as their tiles first show: only those two so far.
    int painted = 0;
    for (const auto& entry : Tranquo::MiniGames::GetAllMiniGameData()) painted += entry->iconGame != nullptr;
    EXPECT_EQ(painted, 2);
    EXPECT_GT(barAtScreenshot, 0.2f);
    EXPECT_LT(barAtScreenshot, 0.8f);
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 0u);

    // While a game is played the home screen is out of the way, and back afterwards.
    // The shelf goes when the game starts loading, the whole home screen while it is played.
    engine::GameObject* home = e.Find("HomeCanvas");
    ASSERT_NE(home, nullptr);
    Tranquo::GameManager* flow = Tranquo::GameManager::Instance();
    flow->SetState(Tranquo::GameState::LoadingMiniGame);
    EXPECT_FALSE(shelf->IsShow());
    flow->SetState(Tranquo::GameState::PlayingMinigame);
    EXPECT_FALSE(home->activeSelf());
    flow->SetState(Tranquo::GameState::BackToMainScene);
    EXPECT_TRUE(home->activeSelf());
    EXPECT_TRUE(shelf->IsShow());

    if (drawing) {
      EXPECT_TRUE(std::filesystem::exists(shots + "/startup_loading.png"));
      EXPECT_TRUE(std::filesystem::exists(shots + "/home.png"));
    }
  }
  display.Close();
  engine::Screen::Reset();
  server.stop();
  serving.join();
}

}  // namespace
}  // namespace shell_test
