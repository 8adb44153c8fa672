/*
 * Checks the parser that turns script text into a list of commands or a single error message.
 * ParseScript takes the text and a source name, and that name and the line number open each
 * message. One test feeds it faulty scripts, the other a script with one valid line or more for
 * each command and compares the parsed fields.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/automation/script.h"

namespace {

using engine::KeyCode;
using engine::automation::Op;
using engine::automation::ParseScript;

TEST(ScriptParse, ErrorsNameTheLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"tapp 1 2", "s:1: unknown command 'tapp'"},
      {"# comment\n\n  wait", "s:3: wait expects SECONDS"},
      {"wait 1\nwait -1", "s:2: wait expects SECONDS"},
      {"wait 1 2", "s:1: unexpected '2' after wait"},
      {"tap 1", "s:1: tap expects POINT (a point is X Y or @NAME)"},
      {"tap one two", "s:1: tap expects POINT (a point is X Y or @NAME)"},
      {"tap @", "s:1: tap expects POINT (a point is X Y or @NAME)"},
      {"drag 1 2 3 4", "s:1: drag expects POINT POINT SECONDS (a point is X Y or @NAME)"},
      {"hold @Button", "s:1: hold expects POINT SECONDS (a point is X Y or @NAME)"},
      {"tap @\"Play", "s:1: unterminated quote"},
      {"key nope", "s:1: unknown key 'nope'"},
      {"text", "s:1: text expects the text to type"},
      {"wait_for", "s:1: wait_for expects NAME_OR_PATH [active] [TIMEOUT]"},
      {"wait_for Home soon", "s:1: wait_for: bad timeout 'soon'"},
      {"wait_for Home 5 active", "s:1: unexpected 'active' after wait_for"},
      {"quit 300", "s:1: quit expects a status from 0 to 255"},
      {"screenshot", "s:1: screenshot expects NAME"},
      // Durations and points must be finite: a wait of nan or inf would never end.
      {"wait 1\nwait nan", "s:2: wait expects SECONDS"},
      {"wait inf", "s:1: wait expects SECONDS"},
      {"wait INFINITY", "s:1: wait expects SECONDS"},
      {"wait -nan", "s:1: wait expects SECONDS"},
      {"hold 10 20 inf", "s:1: hold expects POINT SECONDS (a point is X Y or @NAME)"},
      {"drag @A @B nan", "s:1: drag expects POINT POINT SECONDS (a point is X Y or @NAME)"},
      {"tap nan 5", "s:1: tap expects POINT (a point is X Y or @NAME)"},
      {"wait_for Home active inf", "s:1: wait_for: bad timeout 'inf'"},
  };
  for (const Case& c : cases) {
    auto parsed = ParseScript(c.script, "s");
    EXPECT_EQ(parsed.error, c.error) << c.script;
    // One bad line discards the whole script. In "wait 1\nwait -1" the first line is valid, yet no
    // command is returned, so nothing can run half way.
    EXPECT_TRUE(parsed.commands.empty()) << c.script;
  }
}

TEST(ScriptParse, EveryCommand) {
  auto parsed = ParseScript(
      "# a smoke run\r\n"
      "wait 0.5\n"
      "wait_for Canvas/Home active 3\n"
      "wait_for @Popup\n"
      "tap @\"Play Button\"\n"
      "hold 10 20.5 1\n"
      "drag @A 300 400 0.25\n"
      "tap2 1 2 3 4\n"
      "drag2 1 2 3 4 5 6 7 8 0\n"
      "key esc\n"
      "text   \"  two words \\\"quoted\\\"\"\n"
      "log the rest of the line\n"
      "screenshot home\n"
      "dump out/tree.json\n"
      "expect Home\n"
      "quit 3\n",
      "s");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const auto& c = parsed.commands;
  // Sixteen lines give 15 commands because the comment yields none, so the command at index n
  // comes from line n + 2. The check is fatal as the lines below index into the list.
  ASSERT_EQ(c.size(), 15u);
  EXPECT_EQ(c[0].op, Op::Wait);
  EXPECT_EQ(c[0].seconds, 0.5f);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].text, "Canvas/Home");
  EXPECT_TRUE(c[1].active);
  EXPECT_EQ(c[1].seconds, 3.0f);
  // The leading @ is optional in wait_for and is not kept in the name.
  EXPECT_EQ(c[2].text, "Popup");
  EXPECT_FALSE(c[2].active);
  EXPECT_EQ(c[2].seconds, engine::automation::kDefaultWaitForTimeout);
  EXPECT_EQ(c[3].targets.at(0).object, "Play Button");
  EXPECT_EQ(c[4].targets.at(0).point, glm::vec2(10, 20.5f));
  EXPECT_EQ(c[4].seconds, 1.0f);
  EXPECT_EQ(c[5].targets.at(0).object, "A");
  // A target is either one @NAME word or two numbers, so the three words before the duration make
  // two targets.
  EXPECT_EQ(c[5].targets.at(1).point, glm::vec2(300, 400));
  EXPECT_EQ(c[6].targets.size(), 2u);
  ASSERT_EQ(c[7].targets.size(), 4u);
  EXPECT_EQ(c[7].targets[3].point, glm::vec2(7, 8));
  EXPECT_EQ(c[8].key, KeyCode::Escape);
  // Quotes keep the leading spaces and allow an escaped quote inside, whereas log takes the rest
  // of its line unquoted.
  EXPECT_EQ(c[9].text, "  two words \"quoted\"");
  EXPECT_EQ(c[10].text, "the rest of the line");
  EXPECT_EQ(c[11].text, "home");
  EXPECT_EQ(c[12].text, "out/tree.json");
  EXPECT_EQ(c[13].op, Op::Expect);
  EXPECT_EQ(c[14].status, 3);
}

}  // namespace
