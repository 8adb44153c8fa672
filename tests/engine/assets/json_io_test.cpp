/*
 * Builds JSON documents, writes them and reads them back, checking both the exact text and the
 * values that return. The write tests compare WriteJson output character by character and then
 * parse it again, so writer and parser are held to each other. The read tests feed malformed text
 * to the parser and mismatched types to ReadMember, which must return false and leave the caller's
 * variable as it was.
 */
#include "engine/assets/json_io.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using engine::Json;
using engine::JsonFloat;
using engine::OrderedJson;
using engine::ParseJson;
using engine::ParseOrderedJson;
using engine::ReadMember;
using engine::WriteJson;

namespace {

TEST(JsonWriteTest, KeepsInsertionOrderWithoutWhiteSpace) {
  OrderedJson j;
  j["zeta"] = 1;
  j["alpha"] = "a";
  j["list"] = {3, 1, 2};
  j["inner"]["y"] = true;
  j["inner"]["b"] = nullptr;
  EXPECT_EQ(WriteJson(j), R"({"zeta":1,"alpha":"a","list":[3,1,2],"inner":{"y":true,"b":null}})");

  // Reading back in order and writing again gives the same text.
  auto again = ParseOrderedJson(WriteJson(j));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(WriteJson(*again), WriteJson(j));
}

TEST(JsonWriteTest, EscapesStringsAndSurvivesBadUtf8) {
  struct Case {
    std::string text;
    std::string written;
  };
  // The explicit length of 8 keeps the zero byte inside the string; built from the bare literal it
  // would stop after "nul". Control characters come out as escapes, while valid UTF-8 and the
  // slash pass through unchanged.
  const std::vector<Case> cases = {
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"line\nbreak\ttab", R"("line\nbreak\ttab")"},
      {std::string("nul\0ctl\x01", 8), R"("nul\u0000ctl\u0001")"},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
      {"</script>", R"("</script>")"},
  };
  for (const Case& c : cases) {
    OrderedJson j = c.text;
    EXPECT_EQ(WriteJson(j), c.written);
    auto back = ParseJson(WriteJson(j));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->get<std::string>(), c.text);
  }
  OrderedJson bad;
  // The literal is split so that the hex escape ends at FF instead of swallowing c and d as
  // further digits. That byte cannot occur in UTF-8 and is written as the replacement character,
  // EF BF BD.
  bad["name"] = "ab\xFF" "cd";
  std::string written;
  EXPECT_NO_THROW(written = WriteJson(bad));
  EXPECT_EQ(written, "{\"name\":\"ab\xEF\xBF\xBD" "cd\"}");
}

TEST(JsonWriteTest, FloatsKeepTheirShortForm) {
  struct Case {
    float value;
    const char* written;
  };
  const std::vector<Case> cases = {
      {0.1f, "0.1"}, {1.0f, "1.0"}, {-2.75f, "-2.75"}, {123.456f, "123.456"},
      {1e-7f, "1e-07"}, {3.4028235e38f, "3.4028235e+38"},
  };
  for (const Case& c : cases) {
    OrderedJson j = JsonFloat(c.value);
    EXPECT_EQ(WriteJson(j), c.written);
    // The parser yields a double, and 0.1 as a double differs from 0.1f widened, so the comparison
    // holds only after narrowing back to float.
    EXPECT_EQ(static_cast<float>(ParseJson(WriteJson(j))->get<double>()), c.value);
  }
}

TEST(JsonReadTest, ParseRefusesWhatIsNotJson) {
  for (const char* text : {"", "{", "{\"a\":1,}", "nope", "[1 2]"}) {
    EXPECT_FALSE(ParseJson(text).has_value()) << text;
  }
  EXPECT_EQ(ParseJson(" {\"a\": [1]} ")->at("a")[0], 1);
  EXPECT_EQ(WriteJson(*ParseOrderedJson(R"({"b":1,"a":2})")), R"({"b":1,"a":2})");
}

TEST(JsonReadTest, ReadMemberTakesOnlyFittingValues) {
  const Json doc = Json::parse(R"({"i": 5, "neg": -3, "big": 5000000000, "f": 2.5,
      "b": true, "s": "text", "arr": [1, 2], "nul": null, "obj": {"k": 1}})");

  struct IntCase {
    const char* member;
    bool taken;
    int value;
  };
  for (const IntCase& c : std::vector<IntCase>{{"i", true, 5}, {"neg", true, -3},
                                               {"big", false, 42}, {"f", false, 42},
                                               {"b", false, 42}, {"s", false, 42},
                                               {"nul", false, 42}, {"missing", false, 42}}) {
    // 42 marks an untouched output: 5000000000 exceeds a 32-bit int, and 2.5 is refused, not cut
    // to 2.
    int out = 42;
    EXPECT_EQ(ReadMember(doc, c.member, out), c.taken) << c.member;
    EXPECT_EQ(out, c.value) << c.member;
  }

  unsigned u = 7;
  EXPECT_FALSE(ReadMember(doc, "neg", u));
  EXPECT_EQ(u, 7u);
  std::int64_t wide = 0;
  EXPECT_TRUE(ReadMember(doc, "big", wide));
  EXPECT_EQ(wide, 5000000000);

  float f = 0;
  EXPECT_TRUE(ReadMember(doc, "i", f));
  EXPECT_EQ(f, 5.0f);
  EXPECT_FALSE(ReadMember(doc, "s", f));
  EXPECT_EQ(f, 5.0f);

  bool b = false;
  EXPECT_FALSE(ReadMember(doc, "i", b));
  EXPECT_TRUE(ReadMember(doc, "b", b));
  EXPECT_TRUE(b);

  std::string s = "default";
  EXPECT_FALSE(ReadMember(doc, "i", s));
  EXPECT_EQ(s, "default");
  EXPECT_TRUE(ReadMember(doc, "s", s));
  EXPECT_EQ(s, "text");

  // The 9 shows that refused reads leave the list alone and that a good one replaces it, giving 1,
  // 2 and not 9, 1, 2.
  std::vector<int> list = {9};
  EXPECT_FALSE(ReadMember(doc, "obj", list));
  EXPECT_FALSE(ReadMember(doc, "s", list));
  EXPECT_EQ(list, std::vector<int>{9});
  EXPECT_TRUE(ReadMember(doc, "arr", list));
  EXPECT_EQ(list, (std::vector<int>{1, 2}));

  // Not an object at all, and the ordered flavour.
  int n = 1;
  EXPECT_FALSE(ReadMember(Json::array({1}), "i", n));
  EXPECT_TRUE(ReadMember(OrderedJson::parse(R"({"i": 3})"), "i", n));
  EXPECT_EQ(n, 3);
}

}  // namespace
