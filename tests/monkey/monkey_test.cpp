// A restless player: thousands of frames of random taps, drags and two-finger touches on the
// home screen and inside every built game (every catalogue entry whose scene is registered, see
// app/games.cpp), then home again. Nothing may crash, nothing may log an error, and the way home
// must always work.
//
// Two kinds of run: a tour plays home and then games in turn (so one game's left-overs meet the
// next game); and each game has a run of its own, with the full number of frames, so ctest plays
// the games side by side.
//
// The tour has a fixed budget of frames, whatever the number of games: the games, shuffled by the
// seed, are dealt to the rounds (every game once in the tour), and each visit gets an equal share
// of the frames left after home's touches and the frames spent opening games and going home.
// It prints the seed, the games each round visits and the frames each visit gets.
//
// The run is set by the environment (defaults in brackets):
//   TRANQUO_MONKEY_SEED    the random seed [20261226]
//   TRANQUO_MONKEY_ROUNDS  rounds of the tour, and of each game's own run [2]
//   TRANQUO_MONKEY_FRAMES  frames of touches in a game's own run, a round [1500]; the tour's
//                          budget is 3x that a round, home's touches 3/5 of it a round
//   TRANQUO_MONKEY_TOUR_COPIES  the tour's game list repeated this many times [1] (shows that
//                          the tour's time stays the same as games are added)

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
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
  int tourCopies = 1;
};

// The tour's frames a round, as a multiple of a game's own run; a visit never gets fewer frames of
// touches than the floor.
constexpr int kTourBudgetPerRound = 3;
constexpr int kVisitFloorFrames = 30;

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
  auto copies = EnvNumber("TRANQUO_MONKEY_TOUR_COPIES", 1, 1, 100, error);
  if (!seed || !rounds || !frames || !copies) return std::nullopt;
  run.seed = *seed;
  run.rounds = static_cast<int>(*rounds);
  run.frames = static_cast<int>(*frames);
  run.tourCopies = static_cast<int>(*copies);
  return run;
}

// The games a player can open from the shelf: catalogue entries whose scene is built. Read from
// the catalogue file itself, because the list is needed before any test runs.
std::vector<std::string> BuiltGames() {
  app::RegisterGames();
  std::vector<std::string> games;
  std::ifstream in(std::string(TRANQUO_SOURCE_DIR) + "/data/Data/MiniGames.json");
  const nlohmann::json catalogue = nlohmann::json::parse(in, nullptr, false);
  if (catalogue.is_discarded() || !catalogue.contains("listMiniGame")) return games;
  for (const auto& entry : catalogue["listMiniGame"]) {
    const std::string id = entry.value("iD", "");
    const std::string scene = entry.value("sceneName", "");
    if (id.empty() || scene.empty()) continue;
    for (const auto& built : Tranquo::SceneRegistry::Entries()) {
      if (built.name == scene) games.push_back(id);
    }
  }
  return games;
}

// The tour's games shuffled by the seed and dealt to the rounds in turn: every game is visited
// once in the tour, and the rounds differ in size by one game at most.
std::vector<std::vector<std::string>> DealTour(std::vector<std::string> games, std::uint64_t seed, int rounds) {
  std::mt19937_64 shuffle(seed);
  for (std::size_t i = games.size(); i > 1; --i) {
    std::uniform_int_distribution<std::size_t> pick(0, i - 1);
    std::swap(games[i - 1], games[pick(shuffle)]);
  }
  std::vector<std::vector<std::string>> dealt(static_cast<std::size_t>(std::max(rounds, 1)));
  for (std::size_t i = 0; i < games.size(); ++i) dealt[i % dealt.size()].push_back(games[i]);
  return dealt;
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

// One run: the game started from a first start, a random player, the way home.
class MonkeyRunner {
 public:
  explicit MonkeyRunner(std::uint64_t seed) {
    engine::Random::InitState(seed);
    e_.GetModule<engine::Input>();
    e_.GetModule<engine::EventSystem>();
    e_.GetModule<engine::Renderer>();
    e_.GetModule<engine::ui::UISystem>();
    QuorTools::StaticVariables::Forget();
    QuorTools::StaticVariables::EnsureLoaded();
    Tranquo::Services::Install(e_);
    app::RegisterGames();
    Tranquo::Home::RegisterScenes(e_);  // the start-up scene and the home players get
    Tranquo::StartGame(e_);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e_.Tick(1.0f / 60.0f);
    ticks_ += n;
  }
  // Frames run since the start.
  long ticks() const { return ticks_; }

  // MainScene stands for home: after a game, home is BackToMainScene.
  static bool Reached(GameState want) {
    auto* gm = Tranquo::GameManager::Instance();
    const GameState now = gm ? gm->State() : GameState::None;
    return now == want || (want == GameState::MainScene && now == GameState::BackToMainScene);
  }
  static int State() {
    auto* gm = Tranquo::GameManager::Instance();
    return static_cast<int>(gm ? gm->State() : GameState::None);
  }

  // Waits for a state; a player closes any test ad that is in the way once it can be closed.
  bool RunUntil(GameState want, int maxFrames) {
    for (int i = 0; i < maxFrames && !Reached(want); ++i) {
      if (i % 30 == 29) {
        if (engine::GameObject* close = e_.Find("SdkTestAd/Close")) {
          glm::vec3 p = close->transform().position();
          engine::Input::InjectFingerDown(0, {p.x, p.y});
          Frames(1);
          engine::Input::InjectFingerUp(0, {p.x, p.y});
        }
      }
      Frames(1);
    }
    return Reached(want);
  }

  // Random touches for a number of frames, then every finger lifted.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      monkey_.Frame();
      Frames(1);
    }
    monkey_.LiftAll();
    Frames(2);
  }

  // Random touches at home; then home again if a tap opened something.
  void PlayHome(int frames) {
    Play(frames);
    if (!Reached(GameState::MainScene)) {
      if (auto* gm = Tranquo::GameManager::Instance()) gm->BackHomeButtonOnClick();
      ASSERT_TRUE(RunUntil(GameState::MainScene, 60 * 20)) << "stuck away from home";
    }
  }

  // Opens a game from home, plays it, and goes home through the home bar.
  void PlayGame(const std::string& name, int frames) {
    SCOPED_TRACE(name);
    const std::optional<MiniGameId> game = QuorTools::EnumFromName<MiniGameId>(name);
    ASSERT_TRUE(game) << "not a game id";
    Tranquo::LoadSceneManager::Instance()->LoadMiniGameSceneFromHome(*game);
    ASSERT_TRUE(RunUntil(GameState::PlayingMinigame, 60 * 20)) << "the game did not open";
    Play(frames);
    Tranquo::GameManager::Instance()->BackHomeButtonOnClick();
    ASSERT_TRUE(RunUntil(GameState::MainScene, 60 * 30))
        << "the way home did not work; state " << State() << ", ad up: " << (e_.Find("SdkTestAd") != nullptr);
  }

 private:
  engine::Engine e_;
  Monkey monkey_;
  long ticks_ = 0;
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
    std::string error;
    run_ = RunFromEnvironment(error);
    ASSERT_TRUE(run_) << error;
  }
  void TearDown() override {
    // Nothing may log an error, except what the game writes on purpose when offline.
    for (const auto& line : log_.lines()) {
      if (line.level >= engine::LogLevel::Error && line.text != "Error: offline") ADD_FAILURE() << line.text;
    }
    engine::Http::SetOffline(false);
    engine::SettingsStore::Instance().Close();
    std::filesystem::remove_all(dir_);
  }
  std::string Trace() const {
    return "TRANQUO_MONKEY_SEED=" + std::to_string(run_->seed) + " TRANQUO_MONKEY_ROUNDS=" +
           std::to_string(run_->rounds) + " TRANQUO_MONKEY_FRAMES=" + std::to_string(run_->frames);
  }
  std::filesystem::path dir_;
  std::optional<MonkeyRun> run_;
  engine::LogCapture log_;
};

TEST_F(MonkeyTest, RandomTouchesAtHomeAndInEveryGameInTurnNeverBreakTheWayHome) {
  SCOPED_TRACE(Trace());
  const std::vector<std::string> games = BuiltGames();
  ASSERT_FALSE(games.empty()) << "no built game in the catalogue";
  ASSERT_NE(std::find(games.begin(), games.end(), "BubbleWrap"), games.end());
  std::vector<std::string> list;
  for (int copy = 0; copy < run_->tourCopies; ++copy) list.insert(list.end(), games.begin(), games.end());
  const std::vector<std::vector<std::string>> tour = DealTour(list, run_->seed, run_->rounds);
  std::printf("monkey tour: seed %llu, %zu games in %d rounds, a budget of %d frames a round\n",
              static_cast<unsigned long long>(run_->seed), list.size(), run_->rounds,
              kTourBudgetPerRound * run_->frames);
  MonkeyRunner runner(run_->seed);
  ASSERT_TRUE(runner.RunUntil(GameState::MainScene, 60 * 20)) << "never reached home";
  for (int round = 0; round < run_->rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    const long end = runner.ticks() + static_cast<long>(kTourBudgetPerRound) * run_->frames;
    ASSERT_NO_FATAL_FAILURE(runner.PlayHome(run_->frames * 3 / 5));
    const std::vector<std::string>& visits = tour[static_cast<std::size_t>(round)];
    std::string visited;
    long overheads = 0;  // frames spent opening games and going home so far this round
    for (std::size_t i = 0; i < visits.size(); ++i) {
      // An equal share of what is left, less what opening the game and going home will take
      // (as they took so far; a third of the share before the first visit).
      const long share = std::max(0L, end - runner.ticks()) / static_cast<long>(visits.size() - i);
      const long overhead = i ? overheads / static_cast<long>(i) : share / 3;
      const int frames = static_cast<int>(std::max<long>(kVisitFloorFrames, share - overhead));
      visited += (i ? ", " : "") + visits[i] + " (" + std::to_string(frames) + ")";
      const long before = runner.ticks();
      ASSERT_NO_FATAL_FAILURE(runner.PlayGame(visits[i], frames));
      overheads += runner.ticks() - before - frames;
    }
    std::printf("monkey tour round %d: %s\n", round + 1, visited.c_str());
  }
  std::printf("monkey tour: %ld frames\n", runner.ticks());
  std::fflush(stdout);
}

// The tour's deal: a seeded shuffle, every game once, rounds of nearly equal size, another seed
// another order.
TEST(MonkeyTourTest, DealVisitsEveryGameOnceInRoundsOfNearlyEqualSize) {
  std::vector<std::string> games;
  for (int i = 0; i < 29; ++i) games.push_back("G" + std::to_string(i));
  struct Case {
    std::size_t games;
    int rounds;
  };
  for (const Case c : {Case{29, 2}, Case{58, 2}, Case{29, 5}, Case{3, 4}, Case{1, 1}}) {
    SCOPED_TRACE(std::to_string(c.games) + " games, " + std::to_string(c.rounds) + " rounds");
    std::vector<std::string> list;
    while (list.size() < c.games) list.push_back("G" + std::to_string(list.size()));
    const auto tour = DealTour(list, 20261226, c.rounds);
    ASSERT_EQ(tour.size(), static_cast<std::size_t>(c.rounds));
    std::vector<std::string> seen;
    std::size_t smallest = list.size(), largest = 0;
    for (const auto& round : tour) {
      seen.insert(seen.end(), round.begin(), round.end());
      smallest = std::min(smallest, round.size());
      largest = std::max(largest, round.size());
    }
    std::sort(seen.begin(), seen.end());
    std::sort(list.begin(), list.end());
    EXPECT_EQ(seen, list);
    EXPECT_LE(largest - smallest, 1u);
  }
  EXPECT_EQ(DealTour(games, 1, 2), DealTour(games, 1, 2));
  EXPECT_NE(DealTour(games, 1, 2), DealTour(games, 2, 2));
}

class MonkeyGameTest : public MonkeyTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(MonkeyGameTest, RandomTouchesNeverBreakTheWayHome) {
  SCOPED_TRACE(Trace());
  MonkeyRunner runner(run_->seed);
  ASSERT_TRUE(runner.RunUntil(GameState::MainScene, 60 * 20)) << "never reached home";
  for (int round = 0; round < run_->rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    ASSERT_NO_FATAL_FAILURE(runner.PlayGame(GetParam(), run_->frames));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBuiltGame, MonkeyGameTest, ::testing::ValuesIn(BuiltGames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
