// Composite formatting as the game's texts write it: placeholders with alignment and number
// styles, brace escapes, the callers (countdown text, debug log, string filter) and numbers in
// the player's language.

#include <any>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "shell/home/game_popups.h"
#include "toolkit/event_binders.h"
#include "toolkit/text_format.h"

namespace {

using QuorTools::Format;
using QuorTools::FormatWith;
using QuorTools::NumberCulture;

enum class Fruit { Apple, Pear };

TEST(TextFormatTest, CompositeFormatting) {
  struct Case {
    std::string got;
    const char* expected;
  };
  const Case cases[] = {
      // plain placeholders, order and repeats
      {Format("{0} and {1}", 1, "two"), "1 and two"},
      {Format("{1}{0}{1}", 'a', 'b'), "bab"},
      {Format("{0}", true), "True"},
      {Format("{0}", 2.5f), "2.5"},
      {Format("{0}", -7), "-7"},
      // zero padding with a custom pattern
      {Format("{0:00}:{1:00}", 1, 15), "01:15"},
      {Format("{0:00}", 123), "123"},
      {Format("{0:000}", -5), "-005"},
      {Format("{0:00}", 7.6f), "08"},
      {Format("{0:0.0}", 2.25), "2.3"},  // half away from zero
      {Format("{0:0.##}", 3.1), "3.1"},
      {Format("{0:#.##}", 0.5), ".5"},
      {Format("{0:#,#.}", 1234567), "1,234,567"},
      {Format("{0:#,#.}", 999), "999"},
      {Format("{0:#,#.}", 0), ""},
      {Format("{0:#,0}", 12345.6), "12,346"},
      {Format("{0:0,.0}", 12345), "12.3"},  // a comma before the point divides by 1000
      {Format("{0:0%}", 0.25f), "25%"},
      {Format("{0:0 pts}", 12), "12 pts"},
      {Format("{0:0'.'0}", 12), "1.2"},  // a quoted point is text
      // standard styles
      {Format("{0:D2}", 5), "05"},
      {Format("{0:d3}", -42), "-042"},
      {Format("{0:D}", 1234), "1234"},
      {Format("{0:F1}", 2.45f), "2.5"},
      {Format("{0:F1}", 2.44f), "2.4"},
      {Format("{0:F}", 3), "3.00"},
      {Format("{0:F0}", 2.5), "3"},
      {Format("{0:F2}", -0.001), "0.00"},  // no sign on a zero
      {Format("{0:N0}", 1234567), "1,234,567"},
      {Format("{0:N1}", -1234.56), "-1,234.6"},
      {Format("{0:N}", 0.5f), "0.50"},
      {Format("{0:N0}", 999.5), "1,000"},
      // alignment
      {Format("[{0,5}]", 42), "[   42]"},
      {Format("[{0,-5}]", 42), "[42   ]"},
      {Format("[{0, 6:F1}]", 3.14159), "[   3.1]"},
      {Format("[{0,2}]", "long"), "[long]"},
      {Format("[{0,-4}]", "é"), "[é   ]"},  // width counts letters, not bytes
      // escapes
      {Format("{{0}}"), "{0}"},
      {Format("{{{0}}}", 3), "{3}"},
      {Format("}} {{"), "} {"},
      // what is not a placeholder stays as written
      {Format("{2} {0}", 1), "{2} 1"},
      {Format("{x} {0"), "{x} {0"},
      {Format("{0:D2}", "text"), "text"},  // text ignores number styles
      {Format("{0:D2}", 2.5f), "2.5"},     // D is for whole numbers only
      {Format("{0}", Fruit::Pear), "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(TextFormatTest, NumbersInTheLanguagesOfTheGame) {
  struct Case {
    const char* language;
    const char* half;     // "{0}" of 2.5
    const char* grouped;  // "{0:N1}" of 1234.5
  };
  const Case cases[] = {
      {"en", "2.5", "1,234.5"},         {"de", "2,5", "1.234,5"}, {"fr", "2,5", "1\u00A0234,5"},
      {"es", "2,5", "1.234,5"},         {"pt", "2,5", "1.234,5"}, {"it", "2,5", "1.234,5"},
      {"xx", "2.5", "1,234.5"},  // an unknown code reads as the invariant form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const NumberCulture culture = NumberCulture::ForLanguage(c.language);
    EXPECT_EQ(FormatWith(culture, "{0}", 2.5f), c.half);
    EXPECT_EQ(FormatWith(culture, "{0:N1}", 1234.5), c.grouped);
    EXPECT_EQ(FormatWith(culture, "{0}", 3.0f), "3");
    EXPECT_EQ(FormatWith(culture, "{0:D2}", 4), "04");
  }
}

// The duel countdown writes its seconds with the current language's decimal separator.
TEST(TextFormatTest, CountdownSecondsFollowTheLanguage) {
  ASSERT_TRUE(engine::Localization::LoadFrom(TRANQUO_SOURCE_DIR "/data/Localization"));
  engine::LogCapture quiet;
  struct Case {
    const char* language;
    const char* expected;
  };
  const Case cases[] = {{"en", "2.5"}, {"de", "2,5"}, {"fr", "2,5"}, {"es", "2,5"}, {"pt", "2,5"}, {"it", "2,5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    engine::Localization::SetLanguage(c.language);
    EXPECT_EQ(NumberCulture::Current().decimalSeparator, std::string(c.expected).substr(1, 1));
    EXPECT_EQ(Tranquo::UI::PopupCountDown::FormatSeconds(2.5f), c.expected);
    EXPECT_EQ(Tranquo::UI::PopupCountDown::FormatSeconds(3.0f), "3");
  }
  engine::Localization::SetLanguage("en");
}

TEST(TextFormatTest, StringFilterFormatsThePayload) {
  struct Case {
    const char* format;
    std::any payload;
    const char* expected;
  };
  const Case cases[] = {
      {"{0}", std::any(7), "7"},
      {"Score: {0:#,#.}", std::any(12500), "Score: 12,500"},
      {"{0:F1} s", std::any(1.25f), "1.3 s"},
      {"{0:00}", std::any(3L), "03"},
      {"[{0,-3}]", std::any(std::string("ab")), "[ab ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    QuorTools::StringFilter filter;
    filter.format = c.format;
    std::any out = filter.Filter(c.payload);
    ASSERT_EQ(out.type(), typeid(std::string));
    EXPECT_EQ(std::any_cast<std::string>(out), c.expected);
  }
}

}  // namespace
