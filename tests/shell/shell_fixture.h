#pragma once
// A clean slate for shell tests: an in-memory settings store with no profile, no listeners on
// the game's bus, the default frame hooks, a fixed random seed, and the shell's data assets read
// from the repository's data folder (or from a test folder a case sets up).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/assets/assets.h"
#include "engine/core/random.h"
#include "engine/store/settings_store.h"
#include "shell/frame_hooks.h"
#include "shell/game_manager.h"
#include "shell/internet_check.h"
#include "shell/mini_games.h"
#include "shell/scenes.h"
#include "shell/time_manager.h"
#include "shell/tutorial_mini_game_data.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace shell_test {

inline std::string RepoData() { return std::string(TRANQUO_SOURCE_DIR) + "/data"; }

inline void ResetShellState() {
  engine::SettingsStore::Instance().DeleteAll();
  QuorTools::StaticVariables::Forget();
  QuorTools::StaticVariables::isCheckedUpdate = false;
  QuorTools::StaticVariables::isRemindOfferLater = false;
  QuorTools::EventDispatcher::instance().RemoveAllListeners();
  Tranquo::FrameHooks::ResetAll();
  Tranquo::TimeManager::SetClock(nullptr);
  Tranquo::InternetCheck::SetReachabilitySource(nullptr);
  Tranquo::GameManager::SetInstalledVersionSource(nullptr);
  Tranquo::SceneRegistry::Clear();
  engine::Random::SetSource(nullptr);
  engine::Random::InitState(7);
  engine::Assets::SetDataRoot(RepoData());
  Tranquo::MiniGames::Reload();
  Tranquo::TutorialMiniGameData::Reload();
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetShellState(); }
  void TearDown() override { ResetShellState(); }
};

// A data folder of its own for one test: write files into it, then point the assets at it.
class TempData {
 public:
  TempData() {
    root_ = std::filesystem::temp_directory_path() /
            ("tranquo-shell-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(root_ / "Data");
    std::filesystem::create_directories(root_ / "config");
  }
  ~TempData() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream(root_ / relative) << text;
  }
  void Use() const {
    engine::Assets::SetDataRoot(root_.string());
    Tranquo::MiniGames::Reload();
    Tranquo::TutorialMiniGameData::Reload();
  }
  std::string path() const { return root_.string(); }

 private:
  std::filesystem::path root_;
  static inline int counter_ = 0;
};

}  // namespace shell_test
