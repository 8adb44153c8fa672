#pragma once
// Wall-clock times in a named time zone (the system's time-zone database), so that a local time
// such as "12:30 on a given day" becomes the right instant whatever daylight-saving change lies
// between now and then.

#include <cstdint>
#include <string>

namespace Tranquo::Services {

struct WallTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;  // Sunday 0 ... Saturday 6
};

class ZoneTime {
 public:
  // The wall time at a Unix instant in the zone ("Europe/Berlin"; empty: the system's own).
  static WallTime FromUtc(const std::string& zone, std::int64_t unixSeconds);
  // The Unix instant of a wall time in the zone (a time skipped by a change counts forward).
  static std::int64_t ToUtc(const std::string& zone, const WallTime& wall);
  // The calendar date `days` days after the wall time's date (time of day kept).
  static WallTime AddDays(const WallTime& wall, int days);
};

}  // namespace Tranquo::Services
