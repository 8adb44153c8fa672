// Typed settings and the date type they store.

#include <stdlib.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/store/settings_store.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/date_time.h"
#include "toolkit/player_prefs.h"
#include "toolkit/user_data.h"

namespace {

using namespace QuorTools;
using engine::SettingsStore;
using toolkit_test::ToolkitTest;

class PlayerPrefsTest : public ToolkitTest {};

TEST_F(PlayerPrefsTest, StoredFormsAndMissingKeys) {
  auto& store = SettingsStore::Instance();
  QuorPlayerPrefs::SetBool("b", true);
  // The fallback of -1 differs from both stored forms, so a key that was never written can't pass
  // for false.
  EXPECT_EQ(store.GetInt("b", -1), 1);
  QuorPlayerPrefs::SetBool("b", false, true);
  EXPECT_EQ(store.GetInt("b", -1), 0);
  // Just 1 reads as true. A stored 2 reads as false even when the caller's default is true,
  // because the default stands in for a missing key, not for an odd value.
  store.SetInt("b", 2);
  EXPECT_FALSE(QuorPlayerPrefs::GetBool("b"));
  EXPECT_FALSE(QuorPlayerPrefs::GetBool("b", true));
  EXPECT_TRUE(QuorPlayerPrefs::GetBool("missing", true));

  QuorPlayerPrefs::SetDouble("d", 0.1);
  // Seventeen significant digits are enough to bring any finite double back bit for bit, which is
  // why the read below is compared exactly.
  EXPECT_EQ(store.GetString("d"), "0.10000000000000001");
  EXPECT_EQ(QuorPlayerPrefs::GetDouble("d"), 0.1);
  store.SetString("d", "not a number");
  // Text that doesn't parse gives the caller's default, the same as a missing key.
  EXPECT_EQ(QuorPlayerPrefs::GetDouble("d", 1.5), 1.5);
  EXPECT_EQ(QuorPlayerPrefs::GetDouble("missing"), 0.0);

  EXPECT_EQ(QuorPlayerPrefs::GetString("missing"), "");
  EXPECT_EQ(QuorPlayerPrefs::GetString("missing", "x"), "x");
  EXPECT_EQ(QuorPlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(QuorPlayerPrefs::GetFloat("missing", 2.5f), 2.5f);

  QuorPlayerPrefs::SetInt("i", 5);
  EXPECT_TRUE(QuorPlayerPrefs::HasKey("i"));
  QuorPlayerPrefs::DeleteKey("i");
  EXPECT_FALSE(QuorPlayerPrefs::HasKey("i"));
  QuorPlayerPrefs::DeleteAll();
  EXPECT_FALSE(QuorPlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, DatesAreStoredPacked) {
  auto& store = SettingsStore::Instance();
  const DateTime utc = *DateTime::FromParts(2024, 2, 29, 23, 59, 58, DateTimeKind::Utc);
  QuorPlayerPrefs::SetDateTime("t", utc);
  // The text is one 64-bit number: the ticks in the low 62 bits and the kind in the top two. Utc
  // sets bit 62, so the kind survives the round trip.
  EXPECT_EQ(store.GetString("t"), std::to_string(static_cast<std::int64_t>(utc.Ticks() | (1ll << 62))));
  EXPECT_EQ(QuorPlayerPrefs::GetDateTime("t"), utc);
  EXPECT_EQ(QuorPlayerPrefs::GetDateTime("t").Kind(), DateTimeKind::Utc);

  // A date made from bare ticks has no kind bits to add, so its text is the tick count itself.
  QuorPlayerPrefs::SetDateTime("t", DateTime(12345));
  EXPECT_EQ(store.GetString("t"), "12345");

  // The whole text has to be a number: this doesn't read as 12 but gives the fallback.
  store.SetString("t", "12x");
  const DateTime fallback = *DateTime::FromParts(2000, 1, 1);
  EXPECT_EQ(QuorPlayerPrefs::GetDateTime("t", fallback), fallback);
  EXPECT_EQ(QuorPlayerPrefs::GetDateTime("missing"), QuorPlayerPrefs::DEFAULT_DATE_TIME);
}

TEST_F(PlayerPrefsTest, LocalDatesReadBackAsTheSameInstantElsewhere) {
  const char* old = getenv("TZ");
  // The text is copied before TZ changes, since setenv may invalidate what getenv returned. After
  // that the old pointer serves just to tell an unset variable from a set one.
  std::string saved = old ? old : "";
  setenv("TZ", "Asia/Tokyo", 1);
  // The C library picks up a changed TZ here, so each change is followed by this call.
  tzset();
  const DateTime tokyo = *DateTime::FromParts(2024, 6, 1, 9, 0, 0, DateTimeKind::Local);
  std::int64_t packed = tokyo.ToBinary();
  // A local date sets the top bit, which makes the packed number negative.
  EXPECT_LT(packed, 0);
  setenv("TZ", "UTC", 1);
  tzset();
  DateTime back = DateTime::FromBinary(packed);
  EXPECT_EQ(back.Kind(), DateTimeKind::Local);
  // The packed form keeps the instant, not the clock reading: 09:00 in Tokyo, nine hours ahead,
  // comes back as 00:00 under UTC and is still marked local.
  EXPECT_EQ(back.ToInvariantString(), "06/01/2024 00:00:00");
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(PlayerPrefsTest, RecordsAsJsonText) {
  auto& store = SettingsStore::Instance();
  // A null record is stored as empty text. The key then exists, yet reading it gives no record.
  QuorPlayerPrefs::SetObjectValue<UserData>("p", nullptr);
  EXPECT_TRUE(store.HasKey("p"));
  EXPECT_EQ(store.GetString("p"), "");
  EXPECT_FALSE(QuorPlayerPrefs::GetObjectValue<UserData>("p").has_value());

  UserData data = UserData::CreateNew();
  data.bestScoreDinoRun = 42;
  QuorPlayerPrefs::SetObjectValue("p", data);
  ASSERT_TRUE(QuorPlayerPrefs::GetObjectValue<UserData>("p").has_value());
  EXPECT_EQ(*QuorPlayerPrefs::GetObjectValue<UserData>("p"), data);

  store.SetString("p", "{broken");
  // Broken text must not throw or yield a half-filled record: the read gives nothing and leaves a
  // message in the log.
  engine::LogCapture log;
  EXPECT_FALSE(QuorPlayerPrefs::GetObjectValue<UserData>("p").has_value());
  EXPECT_TRUE(log.Contains("is not a readable record"));
}

TEST(DateTimeTest, InvariantText) {
  struct Case {
    const char* text;
    bool reads;
    const char* written;  // when it reads
  };
  // The month comes first. Reading accepts single digits for month, day and hour, and writing pads
  // them to two. A date that doesn't exist, hour 24, a missing time or a trailing space is
  // refused.
  const Case cases[] = {
      {"01/01/0001 00:00:00", true, "01/01/0001 00:00:00"},
      {"12/31/9999 23:59:59", true, "12/31/9999 23:59:59"},
      {"02/29/2024 13:05:09", true, "02/29/2024 13:05:09"},
      {"2/9/2024 3:05:09", true, "02/09/2024 03:05:09"},
      {"02/29/2023 13:05:09", false, ""},
      {"13/01/2024 00:00:00", false, ""},
      {"01/01/2024 24:00:00", false, ""},
      {"01/01/2024", false, ""},
      {"01/01/2024 00:00:00 ", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto date = DateTime::ParseInvariant(c.text);
    ASSERT_EQ(date.has_value(), c.reads);
    if (date) {
      EXPECT_EQ(date->ToInvariantString(), c.written);
    }
  }
  EXPECT_EQ(DateTime::MinValue().ToInvariantString(), "01/01/0001 00:00:00");
  DateTime d = *DateTime::FromParts(2023, 12, 31, 23, 59, 30);
  // 30 + 45 seconds carries through minute, hour, day, month and year. AddSeconds returns a new
  // date, so d keeps its value for the checks that follow.
  EXPECT_EQ(d.AddSeconds(45).ToInvariantString(), "01/01/2024 00:00:15");
  EXPECT_EQ(d.AddSeconds(45).SecondsSince(d), 45.0);
  EXPECT_EQ(d.Date().ToInvariantString(), "12/31/2023 00:00:00");
}

}  // namespace
