/*
 * Checks how assets are found, parsed, cached and refused, against real files in a temporary
 * folder. Each test writes files under a data root, loads them by a path relative to it, and looks
 * at the result together with the captured log lines. The cache and the data root are static and
 * shared by the tests, so the fixture sets the root before each test and clears the cache after
 * it. Failures come back as an empty value or null with a logged line, not as an exception.
 */
#include "engine/assets/assets.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;
using engine::Assets;
using engine::Json;
using engine::LogCapture;
using engine::LogLevel;

namespace game_records {

struct Entry {
  int id = 0;
  std::string name;
};
struct Catalogue {
  std::vector<Entry> entries;
};
// The JSON library finds these by the argument's namespace, so they must stay beside the types. A
// missing key or a wrong type throws, which the typed load has to turn into null.
void from_json(const Json& j, Entry& e) {
  j.at("id").get_to(e.id);
  j.at("name").get_to(e.name);
}
void from_json(const Json& j, Catalogue& c) { j.at("entries").get_to(c.entries); }

}  // namespace game_records

namespace {

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so it needs a buffer it may change, and the
    // string holds the real folder afterwards.
    std::string pattern = (fs::temp_directory_path() / "tranquo-assets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    // One level below the temporary folder, so that tests can put files outside the data root and
    // still have them removed.
    root_ = base_ / "data";
    fs::create_directories(root_);
    Assets::SetDataRoot(root_.string());
  }
  void TearDown() override {
    Assets::ClearCache();
    // With an error code, a failed removal is ignored instead of throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  void Write(const fs::path& relative, const std::string& text) {
    fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next load. Binary mode keeps line ends as given.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }

  fs::path base_;
  fs::path root_;
};

TEST_F(AssetsTest, LoadsByResourcesPathAndCachesUntilCleared) {
  Write("Data/MiniGames.json", R"({"count": 1})");
  auto first = Assets::LoadJson("Data/MiniGames");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ((*first)["count"], 1);

  Write("Data/MiniGames.json", R"({"count": 2})");
  EXPECT_EQ((*Assets::LoadJson("Data/MiniGames"))["count"], 1) << "served from the cache";
  Assets::ClearCache();
  EXPECT_EQ((*Assets::LoadJson("Data/MiniGames"))["count"], 2);
}

TEST_F(AssetsTest, BadAssetGivesNoneAndOneLogLineAndIsRetriedLater) {
  struct Case {
    const char* name;
    const char* path;
    std::function<void()> make;
  };
  const std::vector<Case> cases = {
      {"missing", "Data/Missing", [] {}},
      {"not JSON", "Data/Broken", [this] { Write("Data/Broken.json", "{\"a\": "); }},
      {"empty file", "Data/Empty", [this] { Write("Data/Empty.json", ""); }},
      {"a folder", "Data/Folder", [this] { fs::create_directories(root_ / "Data/Folder.json"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    // A fresh capture for each row, so the counts of 1 and then 2 belong to this path alone.
    LogCapture log;
    EXPECT_FALSE(Assets::LoadJson(c.path).has_value());
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(c.path));
    EXPECT_EQ(Assets::Load<game_records::Catalogue>(c.path), nullptr);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 2u) << "a failure is not cached";

    // Removes a folder as well as a file, and accepts that nothing is there. The folder row needs
    // it, as a file cannot be written over a folder.
    fs::remove_all(root_ / (std::string(c.path) + ".json"));
    Write(std::string(c.path) + ".json", R"({"entries": []})");
    // The cache is not cleared first, so this load succeeds only if the earlier failure was not
    // remembered.
    EXPECT_TRUE(Assets::LoadJson(c.path).has_value());
  }
}

TEST_F(AssetsTest, PathsOutsideTheDataFolderAreRefused) {
  // These files exist where the first two paths lead, so a refusal comes from the path and not
  // from a missing file.
  std::ofstream(base_ / "secret.json") << "{}";
  std::ofstream(base_ / "secret.txt") << "x";
  for (const std::string path : {"../secret", "Data/../../secret", "/etc/hostname", ""}) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_FALSE(Assets::LoadJson(path).has_value());
    EXPECT_FALSE(Assets::ReadText(path + ".txt").has_value());
    // One line from each of the two calls above.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 2u);
  }
}

TEST_F(AssetsTest, TypedLoadConvertsOnceAndRefusesTheWrongShape) {
  Write("Data/Catalogue.json", R"({"entries": [{"id": 1, "name": "Bubbles"}, {"id": 2,
      "name": "Sand", "extra": true}], "unknown": 0})");
  auto catalogue = Assets::Load<game_records::Catalogue>("Data/Catalogue");
  ASSERT_NE(catalogue, nullptr);
  ASSERT_EQ(catalogue->entries.size(), 2u);
  EXPECT_EQ(catalogue->entries[1].name, "Sand");
  // The same pointer, so the second load did not convert again.
  EXPECT_EQ(Assets::Load<game_records::Catalogue>("Data/Catalogue"), catalogue);
  // The same asset read as another type is its own conversion.
  auto raw = Assets::Load<Json>("Data/Catalogue");
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ((*raw)["unknown"], 0);

  // The id is text where a number is expected: valid JSON that fails in the conversion, so it is
  // logged as an error while the plain JSON load still works.
  Write("Data/Wrong.json", R"({"entries": [{"id": "one", "name": "Bubbles"}]})");
  LogCapture log;
  EXPECT_EQ(Assets::Load<game_records::Catalogue>("Data/Wrong"), nullptr);
  EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("Data/Wrong"));
  EXPECT_TRUE(Assets::LoadJson("Data/Wrong").has_value()) << "the JSON itself is fine";

  Write("Data/Wrong.json", R"({"entries": [{"id": 1, "name": "Bubbles"}]})");
  // The old JSON is cached by the load above, so the corrected file is not seen until the cache is
  // cleared.
  Assets::ClearCache();
  EXPECT_NE(Assets::Load<game_records::Catalogue>("Data/Wrong"), nullptr);
}

TEST_F(AssetsTest, ChangingTheDataRootForgetsCachedAssets) {
  Write("Data/A.json", "1");
  EXPECT_EQ(*Assets::LoadJson("Data/A"), 1);
  fs::path other = base_ / "other";
  fs::create_directories(other / "Data");
  std::ofstream(other / "Data/A.json") << "2";
  // No cache clear here: the same relative path must give 2 from the new root, not the cached 1.
  Assets::SetDataRoot(other.string());
  EXPECT_EQ(Assets::DataRoot(), other.string());
  EXPECT_EQ(*Assets::LoadJson("Data/A"), 2);
}

TEST_F(AssetsTest, ReadTextGivesExactBytes) {
  const std::string text = "line one\r\nl\xC3\xADnea dos\n\0tail";
  Write("Localization/notes.txt", text);
  EXPECT_EQ(Assets::ReadText("Localization/notes.txt"), text);
  // Begins after the good read, so the one warning belongs to the missing file.
  LogCapture log;
  EXPECT_FALSE(Assets::ReadText("Localization/none.txt").has_value());
  EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 1u);
}

TEST_F(AssetsTest, DefaultDataRootHonoursTheEnvironment) {
  ASSERT_EQ(setenv("TRANQUO_DATA_DIR_ROOT", root_.string().c_str(), 1), 0);
  EXPECT_EQ(Assets::DefaultDataRoot(), root_.string());

  // The path exists but is not a folder, so it is passed over for another root and the log names
  // the variable.
  std::ofstream(base_ / "a-file") << "x";
  ASSERT_EQ(setenv("TRANQUO_DATA_DIR_ROOT", (base_ / "a-file").string().c_str(), 1), 0);
  LogCapture log;
  EXPECT_NE(Assets::DefaultDataRoot(), (base_ / "a-file").string());
  EXPECT_TRUE(log.Contains("TRANQUO_DATA_DIR_ROOT"));
  // The environment belongs to the whole process, so the variable must not stay set for later
  // tests.
  unsetenv("TRANQUO_DATA_DIR_ROOT");
}

}  // namespace
