#pragma once
// A calendar date and time of day, counted in 100-nanosecond ticks since 0001-01-01 00:00:00,
// with a kind (unspecified, UTC or local). The profile keeps dates as text in the invariant
// general form "MM/dd/yyyy HH:mm:ss"; the typed settings store keeps them in the 64-bit packed
// form (ticks in bits 0 to 61, the kind in bits 62 and 63; a local date is packed as the same
// instant in UTC, so it reads back as the same instant in another time zone).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QuorTools {

enum class DateTimeKind : int { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
 public:
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86'400;
  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;

  constexpr DateTime() = default;
  constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
      : ticks_(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind_(kind) {}
  // Fields out of range (month 13, day 32 ...) give nothing.
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);

  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime Now();     // local
  static DateTime UtcNow();

  std::int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  DateTime Date() const;  // midnight of the same day, same kind

  DateTime AddTicks(std::int64_t ticks) const { return DateTime(ticks_ + ticks, kind_); }
  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(double days) const { return AddSeconds(days * 86'400.0); }
  // this - other, in seconds (kinds are not converted, like the date fields themselves).
  double SecondsSince(const DateTime& other) const;

  // Comparisons look at the ticks only.
  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

  // "MM/dd/yyyy HH:mm:ss", the date's own fields, no zone.
  std::string ToInvariantString() const;
  // Reads that form (two-digit month, day, hours, minutes and seconds may also be written with
  // one digit); anything else gives nothing. The result is of kind unspecified.
  static std::optional<DateTime> ParseInvariant(std::string_view text);

  // The 64-bit packed form and back.
  std::int64_t ToBinary() const;
  static DateTime FromBinary(std::int64_t data);

 private:
  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace QuorTools
