/*
 * Keeps a date and time as one count of 100-nanosecond ticks from 0001-01-01 plus a kind, and
 * works out calendar fields on demand. Dates pass through day counts relative to 1970 in both
 * directions, while times of day come from remainders of the tick count. Parsed text goes through
 * the same range checks as separate parts. Local values hold wall-clock ticks, so the binary form
 * converts them to UTC on writing and back on reading, using the zone rules of the device.
 */
#include "toolkit/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace QuorTools {
namespace {

constexpr std::int64_t kTicksPerMinute = DateTime::TicksPerSecond * 60;
constexpr std::int64_t kTicksPerHour = kTicksPerMinute * 60;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kDaysTo1970 = 719'162;
constexpr std::int64_t kTicksTo1970 = kDaysTo1970 * DateTime::TicksPerDay;
// The low 62 bits of the binary form carry ticks and the top two carry the kind, so the mask and
// both flags must not overlap.
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr std::uint64_t kUtcFlag = 0x4000'0000'0000'0000ull;
constexpr std::uint64_t kLocalFlag = 0x8000'0000'0000'0000ull;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February therefore
  // belong to the year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March becomes month 0 and February month 11. For 1 April, (153 * 1 + 2) / 5 gives the 31 days
  // of March before it.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the year is 1969, era 4, yoe 369 and doe 135080, so 584388 + 135080 - 719468
  // gives 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  int year;
  int month;
  int day;
};

// The inverse of DaysFromCivil, using the same March-based years and 400-year eras of 146097 days.
constexpr Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. The last day of an era, 146096, becomes 145999
  // and so still gives year 399 rather than 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, because it indexes the table directly; FromParts checks it before
// calling.
constexpr int DaysInMonth(int y, int m) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / DateTime::TicksPerDay - kDaysTo1970); }

// The local zone's offset from UTC, in ticks, at a UTC instant.
std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks) {
  std::time_t t = static_cast<std::time_t>((utcTicks - kTicksTo1970) / DateTime::TicksPerSecond);
  std::tm local{};
  // If the conversion fails, the offset is 0 and local time reads as UTC.
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::TicksPerSecond;
}

// The offset that applies to a local wall-clock time.
std::int64_t LocalOffsetAtLocal(std::int64_t localTicks) {
  // Guess with the offset at the same figures read as UTC, then correct once.
  std::int64_t offset = LocalOffsetAtUtc(localTicks);
  // For local 12:00 in a zone two hours ahead, the first lookup uses 12:00 UTC and this one 10:00
  // UTC, the real instant. The two can differ close to a clock change.
  return LocalOffsetAtUtc(localTicks - offset);
}

// Stops after maxDigits, which also keeps the int from overflowing with the widths used here. On
// failure out is untouched, but pos may have moved.
bool ReadNumber(std::string_view text, std::size_t& pos, int minDigits, int maxDigits, int& out) {
  int digits = 0;
  int value = 0;
  while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  if (digits < minDigits) return false;
  out = value;
  return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind kind) {
  // The month has to pass before the day is checked against its length. 29 February passes in 2000
  // but not in 1900.
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
  return DateTime(days * TicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute + second * TicksPerSecond,
                  kind);
}

DateTime DateTime::UtcNow() {
  using namespace std::chrono;
  // One microsecond is ten ticks.
  auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  return DateTime(kTicksTo1970 + static_cast<std::int64_t>(since) * 10, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
  DateTime utc = UtcNow();
  // The offset is added to the ticks themselves, so the result is a wall-clock reading and not a
  // UTC instant.
  return DateTime(utc.ticks_ + LocalOffsetAtUtc(utc.ticks_), DateTimeKind::Local);
}

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return CivilOf(ticks_).month; }
int DateTime::Day() const { return CivilOf(ticks_).day; }
int DateTime::Hour() const { return static_cast<int>(ticks_ % TicksPerDay / kTicksPerHour); }
int DateTime::Minute() const { return static_cast<int>(ticks_ % kTicksPerHour / kTicksPerMinute); }
int DateTime::Second() const { return static_cast<int>(ticks_ % kTicksPerMinute / TicksPerSecond); }
DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TicksPerDay, kind_); }

DateTime DateTime::AddSeconds(double seconds) const {
  // Rounds to the nearest tick: 1.5 seconds become 15,000,000 ticks.
  return AddTicks(static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(TicksPerSecond))));
}

// Subtracts raw ticks without looking at the kind, so both values should be of the same kind.
double DateTime::SecondsSince(const DateTime& other) const {
  return static_cast<double>(ticks_ - other.ticks_) / static_cast<double>(TicksPerSecond);
}

std::string DateTime::ToInvariantString() const {
  Civil c = CivilOf(ticks_);
  char buffer[96];  // room for any int, so the compiler sees no truncation
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, Hour(), Minute(),
                Second());
  return buffer;
}

std::optional<DateTime> DateTime::ParseInvariant(std::string_view text) {
  std::size_t pos = 0;
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  // Month comes first and the year needs exactly four digits, while the other fields take one or
  // two. "7/4/2024 1:02:03" is accepted; anything after the seconds is refused.
  if (!ReadNumber(text, pos, 1, 2, month) || !Expect(text, pos, '/') || !ReadNumber(text, pos, 1, 2, day) ||
      !Expect(text, pos, '/') || !ReadNumber(text, pos, 4, 4, year) || !Expect(text, pos, ' ') ||
      !ReadNumber(text, pos, 1, 2, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 1, 2, minute) ||
      !Expect(text, pos, ':') || !ReadNumber(text, pos, 1, 2, second) || pos != text.size()) {
    return std::nullopt;
  }
  return FromParts(year, month, day, hour, minute, second);
}

std::int64_t DateTime::ToBinary() const {
  switch (kind_) {
    case DateTimeKind::Local: {
      // Stored as UTC, so a reader in another zone gets the same instant in its own local time.
      std::int64_t ticks = ticks_ - LocalOffsetAtLocal(ticks_);
      // Early on 0001-01-01, a zone ahead of UTC yields negative ticks. Adding the ceiling wraps
      // them to the top of the 62-bit range, clear of the flag bits.
      if (ticks < 0) ticks += kTicksCeiling;
      return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalFlag);
    }
    case DateTimeKind::Utc:
      return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | kUtcFlag);
    case DateTimeKind::Unspecified:
      break;
  }
  return ticks_;
}

DateTime DateTime::FromBinary(std::int64_t data) {
  const std::uint64_t bits = static_cast<std::uint64_t>(data);
  if (bits & kLocalFlag) {
    std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // Undoes that wrap: a value within a day of the ceiling stands for a negative one. Minus one
    // hour was stored as the ceiling less one hour and comes back as minus one hour.
    if (ticks > kTicksCeiling - TicksPerDay) ticks -= kTicksCeiling;
    return DateTime(ticks + LocalOffsetAtUtc(ticks), DateTimeKind::Local);
  }
  const std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
  return DateTime(ticks, (bits & kUtcFlag) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

}  // namespace QuorTools
