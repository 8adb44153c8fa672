// The log's safe forms (addresses, bodies) and the log file that keeps to a size.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

TEST(LogSafeUrl, KeepsSchemeHostPortPathAndQueryNamesOnly) {
  struct Case {
    const char* address;
    const char* logged;
  };
  const Case cases[] = {
      {"https://h.example:8443/?apikey=abc123", "https://h.example:8443/?apikey=***"},
      {"https://h.example/x?a=1&apikey=abc&b=2#frag", "https://h.example/x?a=***&apikey=***&b=***"},
      {"https://user:pass@h.example/p", "https://h.example/p"},
      {"https://token@h.example:81", "https://h.example:81"},
      {"http://a:b@c@h.example/p?q=@", "http://h.example/p?q=***"},
      {"https://h.example/api/remote_config.jsp?player_id=dev-1&key=k&environment=RELEASED",
       "https://h.example/api/remote_config.jsp?player_id=***&key=***&environment=***"},
      {"https://h.example/apikey=path?apikey=k", "https://h.example/apikey=path?apikey=***"},
      {"https://h.example/p?secret", "https://h.example/p?***"},
      {"https://h.example/p?a=&&b", "https://h.example/p?a=***&&***"},
      {"https://h.example/p?", "https://h.example/p?"},
      {"https://h.example/p#access_token=x", "https://h.example/p"},
      {"http://[::1]:8080/x?k=v", "http://[::1]:8080/x?k=***"},
      {"HTTPS://H.example/Path", "HTTPS://H.example/Path"},
      {"mailto:someone@h.example?subject=hi", "mailto:someone@h.example?subject=***"},
      {"/relative/path?token=t", "/relative/path?token=***"},
      {"h.example/no-scheme?x=1", "h.example/no-scheme?x=***"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::SafeUrl(c.address), c.logged) << c.address;
}

TEST(LogExcerpt, ShortBodiesWholeLongOnesCutWithTheirSize) {
  EXPECT_EQ(engine::LogExcerpt("fine"), "fine");
  EXPECT_EQ(engine::LogExcerpt(""), "");
  const std::string exact(engine::kLogExcerptChars, 'a');
  EXPECT_EQ(engine::LogExcerpt(exact), exact);
  const std::string big(1'000'000, 'b');
  const std::string cut = engine::LogExcerpt(big);
  EXPECT_LT(cut.size(), engine::kLogExcerptChars + 40);
  EXPECT_TRUE(cut.starts_with(std::string(engine::kLogExcerptChars, 'b')));
  EXPECT_TRUE(cut.ends_with("(1000000 bytes)")) << cut.substr(engine::kLogExcerptChars);
  EXPECT_EQ(engine::LogExcerpt("abcdef", 3), "abc... (6 bytes)");
  // Line breaks in a body would start made-up log lines.
  EXPECT_EQ(engine::LogExcerpt("a\nb\r\n"), "a\\nb\\r\\n");
}

TEST(LogMarkup, TheConsoleTextLosesOnlyRichTextTags) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"<color=#0092cc>{\"k\":1}</color>", "{\"k\":1}"},
      {"<color=green>[DA]</color> Added successfully", "[DA] Added successfully"},
      {"<b>bold</b> and <i>slanted</i> <size=30>big</size> <u>under</u>", "bold and slanted big under"},
      {"a < b and b > c", "a < b and b > c"},
      {"<1> <bold> <b=1> <colour=red>", "<1> <bold> <b=1> <colour=red>"},
      {"unclosed <color=red", "unclosed <color=red"},
      {"<>", "<>"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::StripMarkup(c.text), c.shown) << c.text;
}

// What the console shows, read from stderr: warnings and errors, without markup; records only
// when every line is shown. The sinks see every line as written, at its level.
TEST(LogConsole, ShowsWarningsWithoutMarkupAndRecordsOnlyWhenVerbose) {
  struct Case {
    engine::LogLevel consoleLevel;
    const char* shown;
  };
  const Case cases[] = {
      {engine::LogLevel::Warning, "[warning] careful\n[error] broken\n"},
      {engine::LogLevel::Info, "[info] hello\n[warning] careful\n[error] broken\n[warning] {\"m\":2}\n"},
  };
  for (const Case& c : cases) {
    engine::LogCapture capture;
    engine::Log::SetConsoleLevel(c.consoleLevel);
    ::testing::internal::CaptureStderr();
    engine::Log::Info("hello");
    engine::Log::Warning("<color=yellow>careful</color>");
    engine::Log::Error("broken");
    engine::Log::RecordWarning("<color=#0092cc>", "{\"m\":2}", "</color>");
    const std::string shown = ::testing::internal::GetCapturedStderr();
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    EXPECT_EQ(shown, c.shown);
    ASSERT_EQ(capture.lines().size(), 4u);
    EXPECT_EQ(capture.lines()[1].text, "<color=yellow>careful</color>");
    EXPECT_EQ(capture.lines()[3].level, engine::LogLevel::Warning);
    EXPECT_EQ(capture.lines()[3].text, "<color=#0092cc>{\"m\":2}</color>");
  }
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tranquo-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    engine::Log::SetConsoleEnabled(false);
  }
  void TearDown() override {
    engine::Log::SetFile("");
    engine::Log::SetFileLimit(engine::Log::kDefaultFileLimit);
    engine::Log::SetConsoleEnabled(true);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The file's text with each line's time stamp taken off (checked as it goes).
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line, out;
    while (std::getline(in, line)) {
      out += StripStamp(line) + '\n';
    }
    return out;
  }
  // "2026-12-30 03:18:27.123 [info] text" -> "[info] text"; a line without a stamp stays.
  static std::string StripStamp(const std::string& line) {
    static const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (\[.*)$)");
    std::smatch m;
    if (!std::regex_match(line, m, stamp)) {
      ADD_FAILURE() << "no time stamp: " << line;
      return line;
    }
    return m[1];
  }
  std::string path() const { return (dir / "tranquo.log").string(); }

  fs::path dir;
};

TEST_F(LogFileTest, RotatesOnceWhenPastTheLimit) {
  constexpr std::uintmax_t kLimit = 1000;
  engine::Log::SetFileLimit(kLimit);
  engine::Log::SetFile(path());
  for (int i = 0; i < 500; ++i) engine::Log::Info("line ", i, " with some words to fill the file");
  engine::Log::SetFile("");

  EXPECT_LE(fs::file_size(path()), kLimit);
  ASSERT_TRUE(fs::exists(path() + ".1"));
  EXPECT_LE(fs::file_size(path() + ".1"), kLimit);
  EXPECT_FALSE(fs::exists(path() + ".2"));
  const std::string current = Read(path());
  const std::string older = Read(path() + ".1");
  EXPECT_NE(current.find("[info] line 499 "), std::string::npos);
  EXPECT_EQ(older.find("line 499 "), std::string::npos);
  EXPECT_EQ(current.find("line 0 "), std::string::npos);
  EXPECT_EQ(older.find("line 0 "), std::string::npos);
  // Whole lines in both files, the older one ending where the current one starts.
  EXPECT_TRUE(current.starts_with("[info] line "));
  EXPECT_TRUE(older.ends_with(" the file\n"));
  const std::size_t lastOld = std::stoul(older.substr(older.rfind("] line ") + 7));
  const std::size_t firstNew = std::stoul(current.substr(7 + 5));
  EXPECT_EQ(firstNew, lastOld + 1);
}

TEST_F(LogFileTest, LinesCarryTheirTimeAndMarkupStaysInTheFile) {
  engine::Log::SetFile(path());
  engine::Log::Info("<color=green>Ping</color>");
  engine::Log::RecordWarning("<color=#0092cc>", "{\"a\":1}", "</color>");
  engine::Log::SetFile("");
  EXPECT_EQ(Read(path()), "[info] <color=green>Ping</color>\n[warning] <color=#0092cc>{\"a\":1}</color>\n");
}

TEST_F(LogFileTest, AFileAlreadyPastTheLimitIsRotatedWhenOpened) {
  engine::Log::SetFileLimit(1000);
  std::ofstream(path(), std::ios::binary) << std::string(5000, 'x') << '\n';
  std::ofstream(path() + ".1", std::ios::binary) << "older run\n";
  engine::Log::SetFile(path());
  engine::Log::Warning("fresh start");
  engine::Log::SetFile("");
  EXPECT_EQ(Read(path()), "[warning] fresh start\n");
  EXPECT_EQ(fs::file_size(path() + ".1"), 5001u);

  // Below the limit, a later run appends.
  engine::Log::SetFile(path());
  engine::Log::Info("second run");
  engine::Log::SetFile("");
  EXPECT_EQ(Read(path()), "[warning] fresh start\n[info] second run\n");
}

TEST_F(LogFileTest, ALineLongerThanTheLimitIsCut) {
  engine::Log::SetFileLimit(1000);
  engine::Log::SetFile(path());
  engine::Log::Info(std::string(10'000, 'y'));
  engine::Log::Info("after");
  engine::Log::SetFile("");
  const std::uintmax_t total = fs::file_size(path()) + (fs::exists(path() + ".1") ? fs::file_size(path() + ".1") : 0);
  EXPECT_LE(total, 2000u);
  EXPECT_NE(Read(path()).find("[info] after\n"), std::string::npos);
}

}  // namespace
