// The update check against the installed version as the device reads it from config/app.json:
// an unknown installed version (no file, a damaged one, no version in it, or one that is no
// version) asks for no update and says so once, as a warning.

#include <gtest/gtest.h>

#include "engine/device/device.h"
#include "tests/shell/world.h"

namespace shell_test {
namespace {

using QuorTools::StaticVariables;

class VersionCheckTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    WriteTestCatalogue(data);
    world = std::make_unique<World>();
  }
  void TearDown() override {
    world.reset();
    engine::Device::SetDataRoot(RepoData());
    ShellTest::TearDown();
  }
  TempData data;
  std::unique_ptr<World> world;
};

TEST_F(VersionCheckTest, UnknownInstalledVersionAsksForNoUpdate) {
  struct Case {
    const char* name;
    const char* appJson;  // null: no file
    const char* published;
    bool popup;
    const char* warning;  // the check's own warning; null: none
  };
  const Case cases[] = {
      {"no file", nullptr, "1.5", false, "GameManager: no installed version; no update check"},
      {"damaged file", "{\"identifier\": \"com.tranquo.game\", \"vers", "1.5", false,
       "GameManager: no installed version; no update check"},
      {"no version member", R"({"identifier": "com.tranquo.game"})", "1.5", false,
       "GameManager: no installed version; no update check"},
      {"empty version", R"({"version": ""})", "1.5", false, "GameManager: no installed version; no update check"},
      {"blank version", R"({"version": "  "})", "1.5", false, "GameManager: no installed version; no update check"},
      {"version not a text", R"({"version": 1.2})", "1.5", false,
       "GameManager: no installed version; no update check"},
      {"no version", R"({"version": "beta"})", "1.5", false, "Fail to parse version: beta; no update check"},
      {"older", R"({"version": "1.0.0"})", "1.5", true, nullptr},
      {"same", R"({"version": "1.5"})", "1.5", false, nullptr},
      {"newer, no published version yet", R"({"version": "1.0.0"})", "0", false, nullptr},
  };
  World& w = *world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(std::filesystem::path(data.path()) / "config" / "app.json");
    if (c.appJson) data.Write("config/app.json", c.appJson);
    engine::Device::SetDataRoot(data.path());
    StaticVariables::isCheckedUpdate = false;
    w.frame.version = c.published;
    w.log.Clear();
    engine::LogCapture logs;
    w.flow->CheckGameVersion();
    EXPECT_EQ(w.log.Has("ShowUpdatePopup"), c.popup);
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 0u);
    EXPECT_EQ(logs.Count("version"), c.warning ? 1u : 0u);
    if (c.warning) {
      EXPECT_EQ(logs.Count(c.warning), 1u);
    }
  }
}

}  // namespace
}  // namespace shell_test
