// Every game keeps what the player moves inside the play area: with a banner at the bottom of the
// screen, a finger pulling a game's piece hard towards each edge never takes it under the banner
// or off the screen. Top-down games are checked on their ground, the others on the picture plane.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/sdk/panels.h"
#include "engine/sdk/sdk_module.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/coinslide/coin_slide_scene.h"
#include "minigames/fidget/lawnmower/lawn_mower_scene.h"
#include "minigames/fidget/newton/newton_scene.h"
#include "minigames/fidget/snowblower/snow_blower_scene.h"
#include "minigames/fidget/vacuumcleaner/vacuum_cleaner_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "shell/play_area.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"
#include "tests/support/fake_facade.h"

namespace {

struct GameCase {
  const char* scene;
  void (*build)(engine::Scene&);
  QuorTools::MiniGameId id;
  std::vector<std::string> pieces;  // the objects the player moves
  bool onGround;                    // seen from above: the pieces move on the ground (x, z)
  std::string grab = {};            // the piece the finger lands on (none: the screen's middle)
};

class PlayAreaFitTest : public ::testing::TestWithParam<GameCase> {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    Tranquo::FrameHooks::SetFacade(&facade);
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(3);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    engine::GameObject* shell = e.CreateObject("Shell");
    shell->AddComponent<Tranquo::LoadSceneManager>()->currentGameScene = GetParam().id;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    engine::DontDestroyOnLoad(shell);
    engine::sdk::SdkModule::Get(e).panels().ShowAdView("banner", engine::sdk::AdFormat::Banner,
                                                       engine::sdk::AdViewPosition::BottomCenter, {});
    e.scenes().Register(GetParam().scene, GetParam().build);
    e.scenes().LoadScene(GetParam().scene);
    Frame(3);
  }
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  // Every piece's origin stands inside the play area, at least `inset` world units in from its edges.
  void ExpectInside(const std::string& when) {
    const GameCase& c = GetParam();
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const engine::Rect area = c.onGround ? Tranquo::PlayArea::GroundRect(*cam) : Tranquo::PlayArea::WorldRect(*cam);
    ASSERT_GT(Tranquo::PlayArea::BannerBottom(), 100.0f);
    constexpr float inset = 0.5f;
    for (const std::string& name : c.pieces) {
      engine::GameObject* g = e.Find(name);
      ASSERT_NE(g, nullptr) << name;
      const glm::vec3 p = g->transform().position();
      const glm::vec2 at{p.x, c.onGround ? p.z : p.y};
      EXPECT_GE(at.x, area.x + inset) << c.scene << " " << name << " " << when;
      EXPECT_LE(at.x, area.xMax() - inset) << c.scene << " " << name << " " << when;
      EXPECT_GE(at.y, area.y + inset) << c.scene << " " << name << " " << when;
      EXPECT_LE(at.y, area.yMax() - inset) << c.scene << " " << name << " " << when;
    }
  }

  Tranquo::Testing::FakeFacade facade;
  engine::Engine e;
};

TEST_P(PlayAreaFitTest, AFingerPullingHardTowardsAnEdgeKeepsThePiecesInside) {
  ExpectInside("at the start");
  // From the middle of the screen to each edge and corner of the play area (a finger stays on
  // the glass, and off the banner), slowly, a second each way.
  glm::vec2 middle{540.0f, 960.0f};
  if (!GetParam().grab.empty()) {
    const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(e.Find(GetParam().grab)->transform().position());
    middle = {p.x, p.y};
  }
  const engine::Rect screen = Tranquo::PlayArea::ScreenRect();
  const glm::vec2 ends[] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
  for (const glm::vec2& across : ends) {
    const glm::vec2 end{screen.x + across.x * (screen.width - 1.0f), screen.y + across.y * (screen.height - 1.0f)};
    engine::Input::InjectFingerDown(0, middle);
    Frame();
    for (int i = 1; i <= 60; ++i) {
      engine::Input::InjectFingerMove(0, middle + (end - middle) * (static_cast<float>(i) / 60.0f));
      Frame();
    }
    Frame(90);  // a camera that follows the pieces catches up in a second
    ExpectInside("pulled towards (" + std::to_string(end.x) + ", " + std::to_string(end.y) + ")");
    engine::Input::InjectFingerUp(0, end);
    Frame(5);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Games, PlayAreaFitTest,
    ::testing::Values(
        GameCase{Tranquo::MiniGame::VacuumCleaner::kSceneName, Tranquo::MiniGame::VacuumCleaner::BuildVacuumCleanerScene,
                 QuorTools::MiniGameId::VacuumCleaner, {"VacuumCleaner", "Mouth"}, true},
        GameCase{Tranquo::MiniGame::SnowBlower::kSceneName, Tranquo::MiniGame::SnowBlower::BuildSnowBlowerScene,
                 QuorTools::MiniGameId::SnowBlower, {"SnowBlower"}, true},
        GameCase{Tranquo::MiniGame::CutTheGrass::kSceneName, Tranquo::MiniGame::CutTheGrass::BuildLawnMowerScene,
                 QuorTools::MiniGameId::LawnMower, {"LawnMower"}, true},
        GameCase{Tranquo::MiniGame::CoinSlide::kSceneName, Tranquo::MiniGame::CoinSlide::BuildCoinSlideScene,
                 QuorTools::MiniGameId::CoinSlide, {"CoinRoot", "CoinA", "CoinB"}, false},
        GameCase{Tranquo::MiniGame::Newton::kSceneName, Tranquo::MiniGame::Newton::BuildNewtonScene,
                 QuorTools::MiniGameId::NewTon, {"Ball_0", "Ball_1", "Ball_2", "Ball_3", "Ball_4"}, false, "Ball_0"}),
    [](const ::testing::TestParamInfo<GameCase>& info) { return std::string(info.param.scene); });

}  // namespace
