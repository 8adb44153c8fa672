/*
 * Converts between Unix instants and wall-clock times by switching the process's TZ variable for
 * the length of one call and letting the C library apply the zone's rules. AddDays needs no zone,
 * as it works on calendar dates alone.
 */
#include "services/zone_time.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace Tranquo::Services {
namespace {

// Switches the process's zone for the life of the object (main thread only).
class ZoneScope {
 public:
  explicit ZoneScope(const std::string& zone) : active_(!zone.empty()) {
    if (!active_) return;
    // Copied into a string, because the pointer from getenv may not survive the setenv below.
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", zone.c_str(), 1);
    tzset();
  }
  ~ZoneScope() {
    if (!active_) return;
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      // A variable that was not set has to be removed again: an empty TZ means UTC, not the
      // system's zone.
      unsetenv("TZ");
    }
    tzset();
  }
  ZoneScope(const ZoneScope&) = delete;
  ZoneScope& operator=(const ZoneScope&) = delete;

 private:
  bool active_;
  std::optional<std::string> previous_;
};

}  // namespace

WallTime ZoneTime::FromUtc(const std::string& zone, std::int64_t unixSeconds) {
  ZoneScope scope(zone);
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return WallTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

std::int64_t ZoneTime::ToUtc(const std::string& zone, const WallTime& wall) {
  ZoneScope scope(zone);
  std::tm tm{};
  tm.tm_year = wall.year - 1900;
  tm.tm_mon = wall.month - 1;
  tm.tm_mday = wall.day;
  tm.tm_hour = wall.hour;
  tm.tm_min = wall.minute;
  tm.tm_sec = wall.second;
  // Lets mktime decide from the zone's rules whether daylight saving applies; 0 would put summer
  // times an hour off.
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

WallTime ZoneTime::AddDays(const WallTime& wall, int days) {
  using namespace std::chrono;
  const year_month_day ymd{year{wall.year}, month{static_cast<unsigned>(wall.month)},
                           day{static_cast<unsigned>(wall.day)}};
  // Counting in days carries over month ends: 31 January plus 1 gives 1 February.
  const sys_days moved = sys_days{ymd} + std::chrono::days{days};
  const year_month_day out{moved};
  WallTime w = wall;
  w.year = static_cast<int>(out.year());
  w.month = static_cast<int>(static_cast<unsigned>(out.month()));
  w.day = static_cast<int>(static_cast<unsigned>(out.day()));
  w.weekday = static_cast<int>(weekday{moved}.c_encoding());
  return w;
}

}  // namespace Tranquo::Services
