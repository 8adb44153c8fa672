// Where the executable looks for its data: the environment, the installed copy, the source tree it
// was built from, then a data folder next to it.

#include "app/data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>


namespace {

namespace fs = std::filesystem;

// Builds a small tree of folders that stand for the places an executable may look in, and removes
// it after the test.
class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. Clearing the folder
    // first removes what a crashed run with the same id may have left.
    base_ = fs::temp_directory_path() / ("tranquo-datadir-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    for (const char* dir : {"env", "prefix/bin", "prefix/share/tranquo", "bare/bin", "src/data", "abs/tranquo",
                            "copy/data", "nothing/bin", "empty", "foreign/data"}) {
      fs::create_directories(base_ / dir);
    }
    // A data folder is one with the catalogue; "empty" and "foreign/data" have none.
    for (const char* dir : {"env", "prefix/share/tranquo", "src/data", "abs/tranquo", "copy/data"}) {
      // The folder is made before the marker is written, because an ofstream creates files but no
      // folders.
      fs::create_directories(base_ / dir / "Data");
      std::ofstream(base_ / dir / app::kDataDirMarker) << "{}";
    }
    // A plain file, for the case where the environment names something that is no folder.
    std::ofstream(base_ / "a-file") << "not a folder";
  }
  void TearDown() override { fs::remove_all(base_); }
  // An empty name stays empty instead of turning into the base folder, so a case can leave a place
  // unset.
  std::string At(const std::string& relative) const {
    return relative.empty() ? std::string() : (base_ / relative).string();
  }
  fs::path base_;
};

TEST_F(DataDirTest, TheFirstPlaceWithTheCatalogueWins) {
  struct Case {
    const char* what;
    const char* env;
    const char* exeDir;
    const char* buildTree;
    const char* installedAbsolute;
    const char* expected;  // relative to the fixture's folder; empty: none
    std::size_t tried;     // folders named in the message
  };
  // With the environment set, one folder is tried. Otherwise the count is the installed relative
  // folder, the data folders beside, one above and two above the executable, and one more for each
  // of the build tree and the absolute folder if set: 1 + 3 + 2 = 6, or 1 + 3 = 4 without those
  // two.
  const Case cases[] = {
      {"the environment first", "env", "prefix/bin", "src/data", "abs/tranquo", "env", 1},
      {"an environment value that is no folder is the only place tried", "a-file", "prefix/bin", "src/data", "", "", 1},
      {"an empty folder in the environment is no data", "empty", "prefix/bin", "src/data", "abs/tranquo", "", 1},
      {"an installed executable uses the installed data", "", "prefix/bin", "src/data", "abs/tranquo",
       "prefix/share/tranquo", 6},
      {"a built or copied executable uses the source tree's data", "", "bare/bin", "src/data", "abs/tranquo",
       "src/data", 6},
      {"without the source tree, the configured installed folder", "", "bare/bin", "gone/data", "abs/tranquo",
       "abs/tranquo", 6},
      {"else a data folder next to the executable", "", "copy", "gone/data", "gone/tranquo", "copy/data", 6},
      {"a data folder two up", "", "copy/x/y", "", "", "copy/data", 4},
      {"a data folder without the catalogue is passed over", "", "foreign", "", "", "", 4},
      {"nothing anywhere", "", "nothing/bin", "gone/data", "gone/tranquo", "", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::DataDirPlaces places;
    places.fromEnvironment = At(c.env);
    places.executableDir = At(c.exeDir);
    places.installedRelative = "../share/tranquo";
    places.buildTree = At(c.buildTree);
    places.installedAbsolute = At(c.installedAbsolute);
    // The expected path is normalised because the installed folder is reached through "..":
    // prefix/bin/../share/tranquo has to compare equal to prefix/share/tranquo.
    const std::string expected = *c.expected ? fs::path(At(c.expected)).lexically_normal().string() : "";
    EXPECT_EQ(app::FindDataDir(places), expected);
    const std::vector<std::string> tried = app::DataDirCandidates(places);
    EXPECT_EQ(tried.size(), c.tried);
    const std::string message = app::NoDataDirMessage(places);
    // The message must stay on one line and still name every folder that was tried.
    EXPECT_EQ(message.find('\n'), std::string::npos);
    for (const std::string& folder : tried) EXPECT_NE(message.find(folder), std::string::npos) << folder;
  }
}

TEST(DataDirPlacesTest, ThisBuildKnowsItsSourceTreeAndInstalledLayout) {
  // A value set in the shell that runs the tests would otherwise win over the source tree.
  unsetenv("TRANQUO_DATA_DIR_ROOT");
  app::DataDirPlaces places = app::CurrentDataDirPlaces();
  EXPECT_EQ(places.buildTree, TRANQUO_SOURCE_DIR "/data");
  EXPECT_FALSE(places.installedRelative.empty());
  EXPECT_FALSE(places.executableDir.empty());
  // A test executable sits in the build folder, not in an installed prefix: the source tree's data.
  EXPECT_EQ(app::FindDataDir(places), fs::path(TRANQUO_SOURCE_DIR "/data").lexically_normal().string());
}

}  // namespace
