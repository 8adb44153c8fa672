// A restless player: thousands of frames of random taps, drags and two-finger touches on the
// home screen and inside every built game (every catalogue entry whose scene is registered, see
// app/games.cpp), then home again. Nothing may crash, nothing may log an error, and the way home
// must always work.
//
// The run is set by the environment (defaults in brackets):
//   TRANQUO_MONKEY_SEED    the random seed [20261226]
//   TRANQUO_MONKEY_ROUNDS  rounds of home and every game [2]
//   TRANQUO_MONKEY_FRAMES  frames of touches in each game a round [1500]; home gets 3/5 of them

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/net/http.h"
#include "engine/render/renderer.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "app/games.h"
#include "services/services_install.h"
#include "shell/game_manager.h"
#include "shell/home/home_builder.h"
#include "shell/load_scene_manager.h"
#include "shell/mini_games.h"
#include "shell/scenes.h"
#include "toolkit/static_variables.h"

namespace {

using QuorTools::MiniGameId;
using Tranquo::GameState;

struct MonkeyRun {
  std::uint64_t seed = 20261226;
  int rounds = 2;
  int frames = 1500;
};

// A whole decimal number from the environment within [low, high]; the fallback when unset, none
// (and the reason) when it is set to something else.
std::optional<std::uint64_t> EnvNumber(const char* name, std::uint64_t fallback, std::uint64_t low,
                                       std::uint64_t high, std::string& error) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (*text == '-' || errno != 0 || *end != '\0' || value < low || value > high) {
    error = std::string(name) + "=" + text + " is not a whole number from " + std::to_string(low) + " to " +
            std::to_string(high);
    return std::nullopt;
  }
  return value;
}

std::optional<MonkeyRun> RunFromEnvironment(std::string& error) {
  MonkeyRun run;
  auto seed = EnvNumber("TRANQUO_MONKEY_SEED", run.seed, 0, UINT64_MAX, error);
  auto rounds = EnvNumber("TRANQUO_MONKEY_ROUNDS", static_cast<std::uint64_t>(run.rounds), 1, 10000, error);
  auto frames = EnvNumber("TRANQUO_MONKEY_FRAMES", static_cast<std::uint64_t>(run.frames), 1, 10000000, error);
  if (!seed || !rounds || !frames) return std::nullopt;
  run.seed = *seed;
  run.rounds = static_cast<int>(*rounds);
  run.frames = static_cast<int>(*frames);
  return run;
}

// The games a player can open from the shelf: catalogue entries whose scene is built.
std::vector<MiniGameId> BuiltGames(engine::Engine& e) {
  std::vector<MiniGameId> games;
  for (const auto& entry : Tranquo::MiniGames::GetAllMiniGameData()) {
    if (entry && entry->iD != MiniGameId::None && !entry->sceneName.empty() &&
        e.scenes().IsRegistered(entry->sceneName)) {
      games.push_back(entry->iD);
    }
  }
  return games;
}

// Random fingers: every few frames a tap, a drag or a two-finger gesture somewhere on screen.
class Monkey {
 public:
  void Frame() {
    if (active_.empty() && engine::Random::Range(0, 4) == 0) Begin();
    for (auto& f : active_) {
      f.pos += f.step;
      f.pos.x = std::clamp(f.pos.x, 0.0f, 1079.0f);
      f.pos.y = std::clamp(f.pos.y, 0.0f, 1919.0f);
      if (--f.framesLeft > 0) {
        engine::Input::InjectFingerMove(f.id, f.pos);
      } else {
        engine::Input::InjectFingerUp(f.id, f.pos);
      }
    }
    std::erase_if(active_, [](const Finger& f) { return f.framesLeft <= 0; });
  }
  void LiftAll() {
    for (auto& f : active_) engine::Input::InjectFingerUp(f.id, f.pos);
    active_.clear();
  }

 private:
  struct Finger {
    int id;
    glm::vec2 pos;
    glm::vec2 step;
    int framesLeft;
  };
  void Begin() {
    int fingers = engine::Random::Range(0, 5) == 0 ? 2 : 1;
    for (int i = 0; i < fingers; ++i) {
      Finger f;
      f.id = i;
      f.pos = {engine::Random::Range(0.0f, 1079.0f), engine::Random::Range(0.0f, 1919.0f)};
      bool drag = engine::Random::Range(0, 2) == 0;
      f.framesLeft = drag ? engine::Random::Range(5, 40) : 1;
      f.step = drag ? glm::vec2(engine::Random::Range(-30.0f, 30.0f), engine::Random::Range(-30.0f, 30.0f))
                    : glm::vec2(0.0f);
      engine::Input::InjectFingerDown(f.id, f.pos);
      active_.push_back(f);
    }
  }
  std::vector<Finger> active_;
};

class MonkeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tranquo-monkey-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::SettingsStore::Instance().Open((dir_ / "settings.db").string());
    engine::SettingsStore::Instance().DeleteAll();
    engine::Assets::SetDataRoot(std::string(TRANQUO_SOURCE_DIR) + "/data");
    engine::Device::SetDataRoot(std::string(TRANQUO_SOURCE_DIR) + "/data");
    engine::Http::SetOffline(true);  // no request leaves the machine
  }
  void TearDown() override {
    engine::Http::SetOffline(false);
    engine::SettingsStore::Instance().Close();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

// Lines that the game writes at error level on purpose when it is offline.
bool Expected(const std::string& line) { return line == "Error: offline"; }

TEST_F(MonkeyTest, RandomTouchesAtHomeAndInEveryGameNeverBreakTheWayHome) {
  std::string error;
  const std::optional<MonkeyRun> run = RunFromEnvironment(error);
  ASSERT_TRUE(run) << error;
  SCOPED_TRACE("TRANQUO_MONKEY_SEED=" + std::to_string(run->seed) + " TRANQUO_MONKEY_ROUNDS=" +
               std::to_string(run->rounds) + " TRANQUO_MONKEY_FRAMES=" + std::to_string(run->frames));
  engine::Random::InitState(run->seed);
  engine::LogCapture log;
  engine::Engine e;
  e.GetModule<engine::Input>();
  e.GetModule<engine::EventSystem>();
  e.GetModule<engine::Renderer>();
  e.GetModule<engine::ui::UISystem>();
  QuorTools::StaticVariables::Forget();
  QuorTools::StaticVariables::EnsureLoaded();
  Tranquo::Services::Install(e);
  app::RegisterGames();
  Tranquo::Home::RegisterScenes(e);  // the start-up scene and the home players get
  Tranquo::StartGame(e);

  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  };
  auto state = [] {
    auto* gm = Tranquo::GameManager::Instance();
    return gm ? gm->State() : GameState::None;
  };
  // Waits for a state; a player closes any test ad that is in the way once it can be closed.
  auto reached = [&](GameState want) {
    GameState now = state();
    return now == want || (want == GameState::MainScene && now == GameState::BackToMainScene);
  };
  // MainScene stands for home: after a game, home is BackToMainScene.
  auto runUntil = [&](GameState want, int maxFrames) {
    for (int i = 0; i < maxFrames && !reached(want); ++i) {
      if (i % 30 == 29) {
        if (engine::GameObject* close = e.Find("SdkTestAd/Close")) {
          glm::vec3 p = close->transform().position();
          engine::Input::InjectFingerDown(0, {p.x, p.y});
          frames(1);
          engine::Input::InjectFingerUp(0, {p.x, p.y});
        }
      }
      frames(1);
    }
    return reached(want);
  };

  ASSERT_TRUE(runUntil(GameState::MainScene, 60 * 20)) << "never reached home";
  Monkey monkey;
  const std::vector<MiniGameId> games = BuiltGames(e);
  ASSERT_FALSE(games.empty()) << "no built game in the catalogue";
  ASSERT_NE(std::find(games.begin(), games.end(), MiniGameId::BubbleWrap), games.end());
  for (int round = 0; round < run->rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    for (int i = 0; i < run->frames * 3 / 5; ++i) {
      monkey.Frame();
      frames(1);
    }
    monkey.LiftAll();
    frames(2);
    // A random tap may have opened something or be loading; settle, then go home if needed.
    if (!reached(GameState::MainScene)) {
      if (auto* gm = Tranquo::GameManager::Instance()) gm->BackHomeButtonOnClick();
      ASSERT_TRUE(runUntil(GameState::MainScene, 60 * 20)) << "stuck away from home";
    }
    for (MiniGameId game : games) {
      SCOPED_TRACE(QuorTools::EnumName(game));
      Tranquo::LoadSceneManager::Instance()->LoadMiniGameSceneFromHome(game);
      ASSERT_TRUE(runUntil(GameState::PlayingMinigame, 60 * 20)) << "the game did not open";
      for (int i = 0; i < run->frames; ++i) {
        monkey.Frame();
        frames(1);
      }
      monkey.LiftAll();
      frames(2);
      Tranquo::GameManager::Instance()->BackHomeButtonOnClick();
      ASSERT_TRUE(runUntil(GameState::MainScene, 60 * 30))
          << "the way home did not work; state " << static_cast<int>(state()) << ", ad up: " << (e.Find("SdkTestAd") != nullptr);
    }
  }
  for (const auto& line : log.lines()) {
    if (line.level >= engine::LogLevel::Error && !Expected(line.text)) ADD_FAILURE() << line.text;
  }
}

}  // namespace
