/*
 * Checks the lookup of translated terms, the filling of named parameters, language change events,
 * reloading and upper-casing, then the tables in the source tree. Most tests write small JSON
 * tables into a temporary folder, load them through Localization and compare what it returns.
 * Localization is used through static calls only, so its tables, current language and listeners
 * are shared by all tests in the process. For that reason the fixture loads its tables and selects
 * English before each of its tests, and tests that add listeners must remove them before their
 * locals go away.
 */
#include "engine/locale/localization.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;
using engine::Json;
using engine::Localization;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Gives each test a fresh folder of tables. The tables have deliberate gaps: German lacks most
// terms, French lacks two, "Blank" is empty in both languages that have it, and "Broken" is a
// number.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the path has to be a writable string
    // and not a constant.
    std::string pattern = (fs::temp_directory_path() / "tranquo-locale-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Write("languages.json", R"([{"code": "en", "name": "English"},
        {"code": "fr", "name": "Français"}, {"code": "de", "name": "Deutsch"}])");
    Write("en.json", R"({"Play": "Play", "Close": "Close", "Only English": "English only",
        "Blank": "", "Score": "Score: {points} of {max}"})");
    Write("fr.json", R"({"Play": "Jouer", "Blank": "", "Score": "Score : {points} sur {max}",
        "Broken": 3})");
    Write("de.json", R"({"Play": "Spielen"})");
    ASSERT_TRUE(Localization::LoadFrom(dir_.string()));
    // The selected language is not part of the fixture, so an earlier test may have left a
    // different one.
    Localization::SetLanguage("en");
  }
  void TearDown() override {
    // The overload taking an error code reports a failed removal there instead of throwing, so
    // cleanup cannot fail a test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the next LoadFrom. Truncating lets a test replace a table that SetUp wrote. The
    // folder named in the path must already exist.
    std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << text;
  }

  fs::path dir_;
};

TEST_F(LocalizationTest, LanguagesKeepTheirOrderAndNativeNames) {
  auto languages = Localization::Languages();
  ASSERT_EQ(languages.size(), 3u);
  EXPECT_EQ(languages[0].code, "en");
  EXPECT_EQ(languages[1].code, "fr");
  EXPECT_EQ(languages[1].name, "Français");
  EXPECT_EQ(languages[2].name, "Deutsch");
}

// Each row is tried through both forms of Translate: with an explicit language, and with the
// current one.
TEST_F(LocalizationTest, MissingTermFallsBackToEnglishThenToTheTerm) {
  struct Case {
    const char* language;
    const char* term;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"fr", "Play", "Jouer"},
      {"fr", "Only English", "English only"},  // not in French
      {"fr", "Nowhere", "Nowhere"},            // in no table
      {"fr", "Blank", "Blank"},                // blank everywhere counts as missing
      {"fr", "Broken", "Broken"},              // not text in French
      {"de", "Close", "Close"},
      {"en", "Play", "Play"},
      {"xx", "Play", "Play"},  // an unknown language reads English
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.term);
    EXPECT_EQ(Localization::Translate(c.term, c.language), c.shown);
    // SetLanguage refuses an unknown code and keeps the old language, so for "xx" the second form
    // would only test the row before it.
    if (std::string(c.language) != "xx") {
      Localization::SetLanguage(c.language);
      EXPECT_EQ(Localization::Translate(c.term), c.shown);
    }
  }
}

TEST_F(LocalizationTest, FillReplacesNamedParameters) {
  struct Case {
    const char* text;
    const char* filled;
  };
  // Two entries are there for edge cases: the value of "name" looks like a placeholder itself, and
  // the empty key is what "{}" looks up.
  const std::map<std::string, std::string> params = {
      {"points", "7"}, {"max", "10"}, {"name", "{points}"}, {"", "empty"}};
  const std::vector<Case> cases = {
      {"Score: {points} of {max}", "Score: 7 of 10"},
      {"{points}{points}", "77"},
      {"{unknown} stays", "{unknown} stays"},
      {"{name}", "{points}"},  // a value is not filled again
      {"{{points}}", "{7}"},
      {"open {points", "open {points"},
      {"{} braces", "empty braces"},
      {"café {max}", "café 10"},
      {"", ""},
  };
  // Filling is a single pass. In "{{points}}" only the inner "{points}" is a placeholder, so the
  // outer braces stay around the 7. Unknown names and an unclosed brace stay as written.
  for (const Case& c : cases) EXPECT_EQ(Localization::Fill(c.text, params), c.filled) << c.text;

  Localization::SetLanguage("fr");
  EXPECT_EQ(Localization::Fill(Localization::Translate("Score"), {{"points", "3"}, {"max", "5"}}),
            "Score : 3 sur 5");
}

// Follows two listeners through repeated, refused and real changes, with one listener removing the
// other in the middle of an event.
TEST_F(LocalizationTest, LanguageChangeTellsListeners) {
  std::vector<std::string> heard;
  std::vector<std::string> shown;
  // Declared before the first listener because that lambda captures it by reference; it holds a
  // real id by the time the change to "de" reads it.
  int second = 0;
  int first = Localization::AddLanguageChanged([&](const std::string& code) {
    heard.push_back("first:" + code);
    // Translating inside the callback shows that the new language is already in force when
    // listeners are told: the change to "fr" must yield "Jouer".
    shown.push_back(Localization::Translate("Play"));
    if (code == "de") Localization::RemoveLanguageChanged(second);
  });
  second = Localization::AddLanguageChanged(
      [&](const std::string& code) { heard.push_back("second:" + code); });

  Localization::SetLanguage("fr");
  EXPECT_EQ(Localization::CurrentLanguage(), "fr");
  Localization::SetLanguage("fr");  // no change, no event
  {
    LogCapture log;
    Localization::SetLanguage("zz");
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 1u);
    EXPECT_EQ(Localization::CurrentLanguage(), "fr");
  }
  Localization::SetLanguage("de");  // the first listener removes the second before its turn
  Localization::SetLanguage("en");
  Localization::RemoveLanguageChanged(first);
  Localization::SetLanguage("fr");

  // The second listener hears only "fr": it is removed during the "de" event before its turn. The
  // repeated "fr", the refused "zz" and the last "fr", sent after the first listener was removed,
  // add nothing.
  EXPECT_EQ(heard, (std::vector<std::string>{"first:fr", "second:fr", "first:de", "first:en"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"Jouer", "Spielen", "Play"}));
}

// A failed load must change nothing, while a load with some bad entries succeeds and drops just
// those entries.
TEST_F(LocalizationTest, ReloadKeepsOldTablesOnFailureAndSkipsUnreadableLanguages) {
  Localization::SetLanguage("de");
  {
    LogCapture log;
    EXPECT_FALSE(Localization::LoadFrom((dir_ / "nowhere").string()));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1u);
    EXPECT_EQ(Localization::Translate("Play"), "Spielen");
  }

  // The new list leaves out German, the current language, and names "it", which has no table file.
  // Only "en" and "fr" can survive the reload.
  Write("languages.json", R"([{"code": "en", "name": "English"}, {"name": "no code"},
      {"code": "fr", "name": "Français"}, {"code": "it", "name": "Italiano"}])");
  std::vector<std::string> heard;
  int id = Localization::AddLanguageChanged([&](const std::string& code) { heard.push_back(code); });
  LogCapture log;
  EXPECT_TRUE(Localization::LoadFrom(dir_.string()));
  // The listener holds a reference to the local vector, so it must not stay registered after this
  // test.
  Localization::RemoveLanguageChanged(id);
  // The entry without a code, the missing it.json, and the French term that is not text.
  EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 3u);
  auto languages = Localization::Languages();
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[1].code, "fr");
  // German is gone, so the current language goes back to English and listeners hear of it.
  EXPECT_EQ(Localization::CurrentLanguage(), "en");
  EXPECT_EQ(heard, std::vector<std::string>{"en"});
}

TEST(LocalizationTextTest, ToUpperHandlesLatinLetters) {
  struct Case {
    const char* text;
    const char* upper;
  };
  // The result can differ from the input in byte length: "ß" becomes two letters, while "ı" and
  // "ſ" shrink from two bytes to one. The lone \xC3 is a lead byte with nothing after it, and
  // \xC0\xAF is an overlong form that UTF-8 forbids.
  const std::vector<Case> cases = {
      {"play 123!", "PLAY 123!"},
      {"música", "MÚSICA"},
      {"paramètres çà", "PARAMÈTRES ÇÀ"},
      {"schließen", "SCHLIESSEN"},
      {"vibração", "VIBRAÇÃO"},
      {"ÿ ÷ ø µ", "Ÿ ÷ Ø µ"},  // ÷ and µ have no upper case here
      {"œuvre łódź", "ŒUVRE ŁÓDŹ"},
      {"ı İ ſ", "I İ S"},
      {"☃ 😀", "☃ 😀"},
      {"bad \xFF byte \xC3", "BAD \xFF BYTE \xC3"},  // malformed bytes are kept
      {"overlong \xC0\xAF", "OVERLONG \xC0\xAF"},
      {"OK", "OK"},
  };
  for (const Case& c : cases) EXPECT_EQ(Localization::ToUpper(c.text), c.upper) << c.text;
}

// A subfolder's en.json and fr.json are merged into the same languages. There is no German file
// there, which must not make the load fail.
TEST_F(LocalizationTest, AnAreaFoldersTablesJoinTheLanguageAndARepeatKeepsTheFirst) {
  // Opening an output file does not create its parent folder, so this has to come before the two
  // writes.
  fs::create_directories(dir_ / "keyboard");
  Write("keyboard/en.json", R"({"Type here": "Type here", "Play": "Play again"})");
  Write("keyboard/fr.json", R"({"Type here": "Tapez ici"})");
  LogCapture log;
  ASSERT_TRUE(Localization::LoadFrom(dir_.string()));
  EXPECT_EQ(Localization::Translate("Type here", "fr"), "Tapez ici");
  EXPECT_EQ(Localization::Translate("Type here", "de"), "Type here");  // English fallback
  EXPECT_EQ(Localization::Translate("Play", "en"), "Play");           // the first text stays
  EXPECT_TRUE(log.Contains("repeats the term \"Play\""));
}

// The tables the game ships: every language has every English term, in its own words.
TEST(ShippedLocalizationTest, EveryLanguageHasEveryTerm) {
  const fs::path folder = fs::path(TRANQUO_SOURCE_DIR) / "data" / "Localization";
  ASSERT_TRUE(Localization::LoadFrom(folder.string()));
  auto languages = Localization::Languages();
  ASSERT_GE(languages.size(), 5u);
  EXPECT_EQ(languages[0].code, "en");

  std::ifstream in(folder / "en.json");
  Json english = Json::parse(in);
  for (const char* term : {"Loading", "Loading...", "Play", "Settings", "Sound", "Music",
                           "Vibration", "Language", "Close", "OK", "Cancel", "Yes", "No", "Home",
                           "Replay", "Favorites", "All"}) {
    EXPECT_TRUE(english.contains(term)) << term;
  }

  std::set<std::string> names;
  // insert returns false in second for a name already in the set, so two languages with the same
  // display name fail here.
  for (const auto& language : languages) EXPECT_TRUE(names.insert(language.name).second);

  // The main tables and each area's own (a game's terms beside its peers').
  std::vector<fs::path> tableFolders{folder};
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Only direct subfolders count as areas, and each of them must hold an en.json and one table
    // for every listed language.
    if (entry.is_directory()) tableFolders.push_back(entry.path());
  }
  for (const fs::path& tables : tableFolders) {
    std::ifstream englishFile(tables / "en.json");
    ASSERT_TRUE(englishFile) << tables;
    Json englishTerms = Json::parse(englishFile);
    for (const auto& language : languages) {
      SCOPED_TRACE(tables.string() + " " + language.code);
      std::ifstream file(tables / (language.code + ".json"));
      ASSERT_TRUE(file);
      Json table = Json::parse(file);
      for (const auto& [term, text] : englishTerms.items()) {
        ASSERT_TRUE(table.contains(term)) << term;
        ASSERT_TRUE(table[term].is_string()) << term;
        EXPECT_FALSE(table[term].get<std::string>().empty()) << term;
        // An area's term must not also be in the main English table, because on a repeat the first
        // text stays and the other would never show.
        if (tables != folder) {
          EXPECT_FALSE(english.contains(term)) << "given twice: " << term;
        }
      }
      // Every English term was found above, so equal sizes mean that the two tables have exactly
      // the same terms.
      EXPECT_EQ(table.size(), englishTerms.size()) << "terms English does not have";
    }
  }
  Localization::SetLanguage("de");
  EXPECT_EQ(Localization::ToUpper(Localization::Translate("Close")), "SCHLIESSEN");
  // Puts back English, since the selected language outlives this test.
  Localization::SetLanguage("en");
}

}  // namespace
