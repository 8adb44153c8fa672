#pragma once
// A fresh engine per case over a settings store in a temporary folder, with the data root at the
// repository's data folder, and helpers that run the frame loop headless (1/60 s a frame).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace sdktest {

namespace fs = std::filesystem;

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tranquo-sdk-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    engine::Assets::SetDataRoot(TRANQUO_SOURCE_DIR "/data");
    ASSERT_TRUE(engine::SettingsStore::Instance().Open(storePath()));
    e = std::make_unique<engine::Engine>();
  }
  void TearDown() override {
    e.reset();
    engine::SettingsStore::Instance().Close();
    engine::Assets::SetDataRoot(TRANQUO_SOURCE_DIR "/data");
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::string storePath() const { return (dir / "settings.db").string(); }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e->Tick(1.0f / 60.0f);
  }
  void Run(double seconds) { Frame(static_cast<int>(std::lround(seconds * 60.0))); }

  // A new engine over the same store, as after a restart.
  void Restart() {
    e.reset();
    engine::SettingsStore::Instance().Close();
    ASSERT_TRUE(engine::SettingsStore::Instance().Open(storePath()));
    e = std::make_unique<engine::Engine>();
  }

  static void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

  fs::path dir;
  std::unique_ptr<engine::Engine> e;
};

}  // namespace sdktest
