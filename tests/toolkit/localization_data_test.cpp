// The game's term tables: every language translates the same terms, including the ones the
// frame itself writes (the loading caption and the version label).

#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

nlohmann::json ReadTable(const std::string& name) {
  std::ifstream in(std::string(TRANQUO_SOURCE_DIR "/data/Localization/") + name);
  EXPECT_TRUE(in) << name;
  return nlohmann::json::parse(in, nullptr, false);
}

std::set<std::string> Terms(const nlohmann::json& table) {
  std::set<std::string> terms;
  for (const auto& [term, text] : table.items()) terms.insert(term);
  return terms;
}

TEST(LocalizationDataTest, EveryLanguageTranslatesEveryTerm) {
  const nlohmann::json languages = ReadTable("languages.json");
  ASSERT_TRUE(languages.is_array());
  const std::set<std::string> english = Terms(ReadTable("en.json"));
  for (const char* term : {"LOADING", "Version"}) EXPECT_TRUE(english.count(term)) << term;
  for (const auto& language : languages) {
    const std::string code = language.value("code", "");
    SCOPED_TRACE(code);
    const nlohmann::json table = ReadTable(code + ".json");
    ASSERT_TRUE(table.is_object());
    EXPECT_EQ(Terms(table), english);
    for (const auto& [term, text] : table.items()) {
      EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty()) << term;
    }
  }
}

}  // namespace
