/*
 * Turns reminder rules into scheduled local notifications and keeps a readable record of each in
 * notifyList. Control runs from Start through Request to the permission callback, and a grant
 * leads to TriggerNotify, which loops over the noon and Monday methods. Each of those builds a
 * local wall time and hands it to ScheduleAt, the single place that converts it to an instant,
 * drops past targets and talks to the notification service. The stored first-launch date must be
 * set before any noon reminder is computed.
 */
#include "services/notification_console.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/sdk/notifications.h"
#include "toolkit/date_time.h"
#include "toolkit/static_variables.h"

using engine::Log;
using QuorTools::DateTime;
using QuorTools::StaticVariables;
using Tranquo::Services::WallTime;
using Tranquo::Services::ZoneTime;

namespace {

WallTime FromDate(const DateTime& date) {
  return WallTime{date.Year(), date.Month(), date.Day(), date.Hour(), date.Minute(), date.Second(), 0};
}

WallTime At(const WallTime& date, int hour, int minute) {
  WallTime w = date;
  w.hour = hour;
  w.minute = minute;
  w.second = 0;
  return w;
}

// Formats as month/day/year with a 24-hour time, so 4 March 2024 at 07:00 reads "03/04/2024
// 07:00:00".
std::string WallText(const WallTime& w) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", w.month, w.day, w.year, w.hour, w.minute, w.second);
  return buf;
}

}  // namespace

void NotificationConsole::Start() {
  if (requestOnStart) Request();
}

// An injected clock replaces the system time for every calculation here, so a schedule can be
// computed for a chosen moment.
std::int64_t NotificationConsole::Now() const {
  return clock ? clock() : static_cast<std::int64_t>(std::time(nullptr));
}

std::string NotificationConsole::Zone() const { return timeZone.empty() ? engine::Device::TimeZoneName() : timeZone; }

// Rounds to whole seconds before splitting into units, so 59.6 carries over to "00:01:00" instead
// of showing 60 seconds. For example, 90061 seconds is one day with 3661 left, giving
// "1.01:01:01".
std::string NotificationConsole::DelayText(double seconds) {
  const bool negative = seconds < 0;
  long long total = std::llround(std::fabs(seconds));
  const long long days = total / 86400;
  total %= 86400;
  char buf[48];
  if (days > 0) {
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld:%02lld:%02lld", negative ? "-" : "", days, total / 3600,
                  (total / 60) % 60, total % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld", negative ? "-" : "", total / 3600, (total / 60) % 60,
                  total % 60);
  }
  return buf;
}

void NotificationConsole::Request() {
  if (StaticVariables::IsAskForPermissionOne()) return;
  // Set before the answer arrives, so a denial or an unanswered prompt also counts as the one
  // request.
  StaticVariables::SetIsAskForPermissionOne(true);
  const WallTime now = ZoneTime::FromUtc(Zone(), Now());
  if (auto first = DateTime::FromParts(now.year, now.month, now.day, now.hour, now.minute, now.second,
                                       QuorTools::DateTimeKind::Local)) {
    // The noon reminders count from this date, so it has to be stored before the permission
    // callback can reach TriggerNotify.
    StaticVariables::SetFirstTimeOpenGame(*first);
  }
  engine::sdk::Notifications& service = engine::sdk::Notifications::Get(engine());
  service.Initialize();
  isRequestingPermission = true;
  // The answer may come after this component is gone; the weak reference turns such a late
  // callback into a no-op.
  engine::Weak<NotificationConsole> self(this);
  service.RequestPermission([self](bool granted) {
    if (NotificationConsole* me = self.get()) me->PermissionGranted(granted, granted ? "granted" : "denied");
  });
}

void NotificationConsole::PermissionGranted(bool hasPermission, const std::string& message) {
  isRequestingPermission = false;
  if (!hasPermission) {
    Log::Info("Permission not allowed");
    return;
  }
  (void)message;
  Log::Info("Permission Granted");
  TriggerNotify();
}

// Makes up to 51 ScheduleAt calls: day 3, then a Monday and a noon reminder for each of 25 weeks.
// It does not clear earlier entries, so a repeated call adds to them unless CancelAllNotify ran
// first.
void NotificationConsole::TriggerNotify() {
  Log::Info("Trigger Notify");
  NotifyAtNoon(3, noonNotifyTitle, noonNotifyDescription);
  for (int week = 1; week <= 25; ++week) {
    NotifyOnFutureMonday(week, morningNotifyTitle, morningNotifyDescription);
    NotifyAtNoon(7 * week, noonNotifyTitle, noonNotifyDescription);
  }
}

bool NotificationConsole::ScheduleAt(const WallTime& target, const std::string& title, const std::string& text,
                                     const std::string& listTitle) {
  const std::int64_t now = Now();
  const std::int64_t at = ZoneTime::ToUtc(Zone(), target);
  // A target equal to the current second still goes through, with a delay of zero.
  if (at < now) return false;
  const double delay = static_cast<double>(at - now);
  engine::sdk::LocalNotification n;
  // Ids follow the list length, starting at 1, so they stay distinct only while entries are
  // appended and never removed singly.
  n.id = static_cast<int>(notifyList.size()) + 1;
  n.title = title;
  n.text = text;
  n.delaySeconds = delay;
  n.fireAtUtc = at;
  engine::sdk::Notifications::Get(engine()).Schedule(n);
  // The last text divides the delay by 1440: three days, 259200 seconds, become 180 and read
  // "00:03:00".
  notifyList.push_back(Notify{listTitle, text, WallText(target), DelayText(delay), DelayText(delay / 24.0 / 60.0)});
  return true;
}

// The time of the first launch is replaced by 12:30, so a launch on the 1st at 23:50 puts the day
// 3 reminder on the 4th at 12:30.
void NotificationConsole::NotifyAtNoon(int _day, const std::string& _title, const std::string& _description) {
  const WallTime first = FromDate(StaticVariables::FirstTimeOpenGame());
  ScheduleAt(At(ZoneTime::AddDays(first, _day), 12, 30), _title, _description, _title + " Day " + std::to_string(_day));
}

void NotificationConsole::NotifyOnFutureMonday(int weeksAhead, const std::string& _title,
                                               const std::string& _description) {
  const WallTime now = ZoneTime::FromUtc(Zone(), Now());
  // Days until the coming Monday, with Sunday as 0 and Monday as 1: Sunday gives 1, Wednesday 5
  // and Monday 0.
  int d = (8 - now.weekday) % 7;
  if (d == 0) {
    const int secondsOfDay = now.hour * 3600 + now.minute * 60 + now.second;
    // On a Monday, today still counts up to and including 07:00:00; one second later the first
    // target moves to next week.
    d = secondsOfDay > 7 * 3600 ? 7 : 0;
  }
  // Week 1 is the coming Monday itself, hence the 7 taken off. From a Wednesday, week 2 is 5 + 14
  // - 7 = 12 days away.
  const WallTime target = At(ZoneTime::AddDays(now, d + 7 * weeksAhead - 7), 7, 0);
  ScheduleAt(target, _title, _description, _title + "Week " + std::to_string(weeksAhead));
}

void NotificationConsole::NotifySpin() {
  if (!StaticVariables::IsSpinLuckyWheelAtLeastOne()) NotifySpin(spinNotifyTitle, spinNotifyDescription);
}

// Aims at 08:00 on the day after the stored first-spin date, whatever time that date carries.
void NotificationConsole::NotifySpin(const std::string& title, const std::string& text) {
  const WallTime spin = FromDate(StaticVariables::FirstTimeSpinLuckyWheel());
  ScheduleAt(At(ZoneTime::AddDays(spin, 1), 8, 0), title, text, title);
}

void NotificationConsole::CancelAllNotify() {
  // Clearing the list restarts the ids at 1, so the service's pending notifications have to be
  // cancelled along with it.
  notifyList.clear();
  engine::sdk::Notifications::Get(engine()).CancelAll();
  Log::Info("Cancel Notify");
}
