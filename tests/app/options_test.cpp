/*
 * Checks the command line in two ways: by calling the parser directly and, where TRANQUO_EXE is
 * defined, by running the real program. The parser tests compare options and error texts, and the
 * program tests look at the exit status and stderr. The refusal cases pin down wording, so a
 * changed message has to be changed here as well.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

TEST(OptionsTest, CommandLineTable) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    // Null for the refused cases, which is fine because it is called only when ok is true.
    std::function<bool(const app::Options&)> check;
  };
  // The first row fixes the defaults; frames is -1 when no count is given. The large seed is 2^64
  // - 1, the highest value that 64 unsigned bits hold, and has to come through without loss.
  const std::vector<Case> cases = {
      {{}, true,
       [](const app::Options& o) {
         return !o.headless && o.frames == -1 && o.width == 540 && o.height == 960 && !o.sizeGiven && !o.version;
       }},
      {{"--version"}, true, [](const app::Options& o) { return o.version && !o.help; }},
      {{"--headless", "--frames", "120"}, true,
       [](const app::Options& o) { return o.headless && o.frames == 120 && !o.drawEveryFrame; }},
      {{"--headless", "--draw-every-frame"}, true, [](const app::Options& o) { return o.headless && o.drawEveryFrame; }},
      {{"--seed", "42"}, true, [](const app::Options& o) { return o.seed == 42 && o.seedGiven; }},
      {{"--seed", "18446744073709551615"}, true,
       [](const app::Options& o) { return o.seed == 18446744073709551615ull; }},
      {{"--data-dir", "/tmp/x"}, true, [](const app::Options& o) { return o.dataDir == "/tmp/x"; }},
      {{"--size", "720x1280"}, true,
       [](const app::Options& o) { return o.width == 720 && o.height == 1280 && o.sizeGiven; }},
      {{"--no-render", "--offline", "--help"}, true,
       [](const app::Options& o) { return o.noRender && o.offline && o.help; }},
      {{"--memory-every", "500"}, true, [](const app::Options& o) { return o.memoryEvery == 500; }},
      {{"--memory-every", "0"}, false, nullptr},
      {{"--frames"}, false, nullptr},
      {{"--frames", "ten"}, false, nullptr},
      {{"--frames", "-3"}, false, nullptr},
      {{"--size", "wide"}, false, nullptr},
      {{"--bogus"}, false, nullptr},
  };
  for (const auto& c : cases) {
    auto r = app::ParseOptions(c.args);
    // The row without arguments needs its own label, as front() on an empty vector is undefined.
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.front());
    EXPECT_EQ(r.error.empty(), c.ok) << r.error;
    if (c.ok) {
      EXPECT_TRUE(c.check(r.options));
    }
  }
  EXPECT_NE(app::HelpText().find("--data-dir"), std::string::npos);
  EXPECT_NE(app::HelpText().find("--version"), std::string::npos);
  EXPECT_EQ(app::VersionText(), std::string("tranquo ") + TRANQUO_VERSION + "\n");
}

// Values the parser used to clamp or replace without a word are refused, with the value named.
TEST(OptionsTest, OutOfRangeAndEmptyValuesAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // 18446744073709551616 is 2^64, one above the highest seed. Frames stop at 2^63 - 1, the signed
  // limit. The " 5" and "+5" rows matter because the standard strto functions accept leading
  // spaces and a plus sign. A width that is too large gets the format message and not a range
  // message.
  const std::vector<Case> cases = {
      {{"--seed", "99999999999999999999"},
       "--seed: 99999999999999999999 is out of range (a whole number from 0 to 18446744073709551615)"},
      {{"--seed", "18446744073709551616"},
       "--seed: 18446744073709551616 is out of range (a whole number from 0 to 18446744073709551615)"},
      {{"--frames", "99999999999999999999"},
       "--frames: 99999999999999999999 is out of range (a whole number from 0 to 9223372036854775807)"},
      {{"--seed", " 5"}, "--seed needs a whole number >= 0"},
      {{"--frames", "+5"}, "--frames needs a whole number >= 0"},
      {{"--data-dir", ""}, "--data-dir needs a folder, not an empty name"},
      {{"--script", ""}, "--script needs a file, not an empty name"},
      {{"--size", "99999999999999999999x960"}, "--size needs WIDTHxHEIGHT, for example 540x960"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " '" + c.args.back() + "'");
    auto r = app::ParseOptions(c.args);
    // Compares the full text, so the named value and the stated range are both covered.
    EXPECT_EQ(r.error, c.error);
  }
}

#ifdef TRANQUO_EXE
// Runs the game with the arguments; returns the exit status and what it wrote to stderr.
std::pair<int, std::string> RunGame(const std::string& args) {
  // A game that takes the command line after all would run on: the timeout ends it, and its
  // saved data stays in the test's folder.
  const std::string command = "XDG_DATA_HOME=\"" + (std::filesystem::path(TRANQUO_BINARY_DIR) /
                                                    "tests/app/refusals/xdg").string() +
                              "\" timeout 60 \"" + TRANQUO_EXE + "\" --headless --no-render --frames 1 " + args +
                              " 2>&1 >/dev/null";
  // The shell applies the redirections from left to right: stderr goes to the pipe first, then
  // stdout alone is sent to /dev/null, so only stderr is read here.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string out;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  // pclose returns a wait status, not an exit code, so it has to be unpacked. An end by signal
  // becomes -1, which no case expects. If the timeout strikes, its own exit status 124 fails the
  // check for 2.
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// What a player or a script runner typing a bad command line sees: exit status 2 and one line
// naming the fault.
TEST(CommandLineRefusals, ExitTwoWithAMessage) {
  namespace fs = std::filesystem;
  // The same folder that RunGame puts its saved data under, so clearing it also removes the data
  // of earlier runs.
  const fs::path dir = fs::path(TRANQUO_BINARY_DIR) / "tests/app/refusals";
  fs::remove_all(dir);
  fs::create_directories(dir / "a-folder");
  // The bad value sits on the second line, so the expected ":2:" proves that lines are counted
  // from 1. In the next file a comment line comes first and has to count too.
  std::ofstream(dir / "nan.txt") << "wait 0\nwait nan\n";
  std::ofstream(dir / "inf.txt") << "# long\nwait_for Home active inf\n";
  {
    // Each line is 1023 characters plus a newline, 1024 bytes. 4097 of them come to 4 MB and 1024
    // bytes, just over the limit. The inner scope closes the stream, so the file is complete
    // before the game opens it.
    std::ofstream big(dir / "big.txt");
    const std::string line(1023, '#');
    for (int i = 0; i < 4 * 1024 + 1; ++i) big << line << '\n';
  }
  // This folder is not created by the test; the script errors are expected all the same.
  const std::string data = "--data-dir \"" + (dir / "data").string() + "\"";
  struct Case {
    std::string args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"--seed 99999999999999999999", "tranquo: --seed: 99999999999999999999 is out of range"},
      {"--frames 99999999999999999999", "tranquo: --frames: 99999999999999999999 is out of range"},
      {"--data-dir \"\"", "tranquo: --data-dir needs a folder, not an empty name"},
      {data + " --script \"" + (dir / "a-folder").string() + "\"",
       (dir / "a-folder").string() + ": is a folder, not a script file"},
      {data + " --script \"" + (dir / "big.txt").string() + "\"",
       (dir / "big.txt").string() + ": the script is larger than 4 MB"},
      {data + " --script \"" + (dir / "nan.txt").string() + "\"",
       (dir / "nan.txt").string() + ":2: wait expects SECONDS"},
      {data + " --script \"" + (dir / "inf.txt").string() + "\"",
       (dir / "inf.txt").string() + ":2: wait_for: bad timeout 'inf'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    auto [status, err] = RunGame(c.args);
    EXPECT_EQ(status, 2) << err;
    // Looks for a part of the output, since the range messages go on after the text given here.
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  fs::remove_all(dir);
}
#endif

}  // namespace
