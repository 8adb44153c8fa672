// The reminder schedule for a fixed "now" in a fixed time zone with a daylight-saving change.

#include "engine/sdk/notifications.h"
#include "services/notification_console.h"
#include "tests/services/services_fixture.h"

namespace services_test {
namespace {

using Tranquo::Services::WallTime;
using Tranquo::Services::ZoneTime;

// Europe/Berlin moves to summer time on 2024-03-31 and back on 2024-10-27.
constexpr const char* kZone = "Europe/Berlin";

class ServicesReminderTest : public ServicesTest {
 protected:
  // Builds a console whose local time is now. The SDK and the console both read nowUtc through
  // this on each call, so changing that one field later moves both clocks together.
  NotificationConsole* MakeConsole(WallTime now, std::optional<bool> answer = true) {
    nowUtc = ZoneTime::ToUtc(kZone, now);
    sdk::Notifications::Get(*e).SetClock([this] { return nowUtc; });
    sdk::Notifications::Get(*e).SetPermissionAnswer(answer);
    NotificationConsole* console = e->CreateObject("Reminders")->AddComponent<NotificationConsole>();
    console->timeZone = kZone;
    console->clock = [this] { return nowUtc; };
    return console;
  }
  std::vector<sdk::LocalNotification> Scheduled() { return sdk::Notifications::Get(*e).Scheduled(); }
  static WallTime Local(std::int64_t utc) { return ZoneTime::FromUtc(kZone, utc); }
  // Drops the seconds and pads with zeros, so the result can be compared with the literal dates in
  // the cases.
  static std::string Text(const WallTime& w) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", w.year, w.month, w.day, w.hour, w.minute);
    return buf;
  }
  std::int64_t nowUtc = 0;
};

// Each case expects 51 reminders: 25 weekly ones on Mondays at 07:00 and 26 at 12:30. The last
// Monday is 24 weeks after the first, so 2024-03-25 leads to 2024-09-09. The first noon falls
// three calendar days after now whatever the hour: 23:59 on the 27th still gives the 30th.
TEST_F(ServicesReminderTest, ScheduleForAFixedNow) {
  struct Case {
    const char* name;
    WallTime now;
    const char* firstMonday;
    const char* lastMonday;
    const char* firstNoon;  // day 3
    int count;
  };
  // The dates straddle a clock change on purpose. From 2024-03-25 07:00 to 2024-04-01 07:00 local
  // time is 167 hours, not 168, so a schedule that added fixed weeks of seconds would drift to
  // 08:00.
  const std::vector<Case> cases = {
      {"Monday 06:30", {2024, 3, 25, 6, 30, 0}, "2024-03-25 07:00", "2024-09-09 07:00", "2024-03-28 12:30", 51},
      {"Monday 07:30", {2024, 3, 25, 7, 30, 0}, "2024-04-01 07:00", "2024-09-16 07:00", "2024-03-28 12:30", 51},
      {"Monday 07:00:00 exactly", {2024, 3, 25, 7, 0, 0}, "2024-03-25 07:00", "2024-09-09 07:00", "2024-03-28 12:30",
       51},
      {"Wednesday 23:59", {2024, 3, 27, 23, 59, 0}, "2024-04-01 07:00", "2024-09-16 07:00", "2024-03-30 12:30", 51},
      {"Sunday noon, autumn change ahead", {2024, 10, 20, 12, 0, 0}, "2024-10-21 07:00", "2025-04-07 07:00",
       "2024-10-23 12:30", 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    ResetServiceState();
    // The permission question is remembered in this store, so without the wipe every case after
    // the first would schedule nothing.
    engine::SettingsStore::Instance().DeleteAll();  // a new installation
    NotificationConsole* console = MakeConsole(c.now);
    console->Request();
    // Request only starts the question; the answer comes in during the frames that follow.
    EXPECT_TRUE(console->isRequestingPermission);
    Run(0.5);
    EXPECT_FALSE(console->isRequestingPermission);
    std::vector<sdk::LocalNotification> list = Scheduled();
    ASSERT_EQ(static_cast<int>(list.size()), c.count);
    // The two lists run in parallel, entry i of one describing entry i of the other. The loop
    // below indexes both, hence the assertion.
    ASSERT_EQ(console->notifyList.size(), list.size());
    std::vector<std::string> mondays;
    std::vector<std::string> noons;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const WallTime at = Local(list[i].fireAtUtc);
      // Equality is allowed because a reminder due at this very second is still scheduled, as in
      // the 07:00:00 case.
      EXPECT_GE(list[i].fireAtUtc, nowUtc);
      EXPECT_EQ(console->notifyList[i].timeToTarget,
                NotificationConsole::DelayText(static_cast<double>(list[i].fireAtUtc - nowUtc)));
      const std::string& title = console->notifyList[i].title;
      // The title is the one thing that tells the two kinds apart here: morning titles carry a
      // week number, noon titles a day number.
      if (title.find("Week ") != std::string::npos) {
        // Whatever the summer-time changes in between: 07:00 local, on a Monday.
        EXPECT_EQ(at.weekday, 1) << title;
        EXPECT_EQ(at.hour * 60 + at.minute, 7 * 60) << title;
        mondays.push_back(Text(at));
      } else {
        EXPECT_EQ(at.hour * 60 + at.minute, 12 * 60 + 30) << title;
        noons.push_back(Text(at));
      }
    }
    // These must stop the case on a mismatch, since front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(mondays.size(), 25u);
    ASSERT_EQ(noons.size(), 26u);
    EXPECT_EQ(mondays.front(), c.firstMonday);
    EXPECT_EQ(mondays.back(), c.lastMonday);
    EXPECT_EQ(noons.front(), c.firstNoon);
    // The list is not sorted by time. At Monday 06:30 the Week 1 reminder is due in half an hour,
    // yet Day 3 still comes first.
    EXPECT_EQ(console->notifyList[0].title, console->noonNotifyTitle + " Day 3");
    EXPECT_EQ(console->notifyList[1].title, console->morningNotifyTitle + "Week 1");
  }
}

TEST_F(ServicesReminderTest, ExactlySevenOnAMondayIsDueNow) {
  NotificationConsole* console = MakeConsole({2024, 3, 25, 7, 0, 0});
  console->Request();
  Run(0.5);
  ASSERT_GE(console->notifyList.size(), 2u);
  EXPECT_EQ(console->notifyList[1].timeToTarget, "00:00:00");
  // From Monday 07:00 to Thursday 12:30 is 3 days, 5 hours and 30 minutes, written as days, a dot,
  // then the time.
  EXPECT_EQ(console->notifyList[0].timeToTarget, "3.05:30:00");  // day 3, 12:30
  EXPECT_EQ(console->notifyList[0].timeToTargetFake, "00:03:14");
}

TEST_F(ServicesReminderTest, AskedOncePerInstallation) {
  struct Case {
    const char* name;
    bool allow;
    std::size_t scheduled;
  };
  for (const Case& c : {Case{"allowed", true, 51}, Case{"refused", false, 0}}) {
    SCOPED_TRACE(c.name);
    NewEngine();
    ResetServiceState();
    engine::SettingsStore::Instance().DeleteAll();
    NotificationConsole* console = MakeConsole({2024, 3, 25, 6, 30, 0}, c.allow);
    engine::LogCapture log;
    console->Request();
    Run(0.5);
    EXPECT_EQ(Scheduled().size(), c.scheduled);
    EXPECT_TRUE(log.Contains(c.allow ? "Permission Granted" : "Permission not allowed"));
    // A refusal uses up the one question just as a grant does, so this holds in both cases.
    EXPECT_TRUE(QuorTools::StaticVariables::IsAskForPermissionOne());
    // The stored time is local: 06:30 in Berlin on that date is 05:30 UTC.
    const QuorTools::DateTime first = QuorTools::StaticVariables::FirstTimeOpenGame();
    EXPECT_EQ(first.Hour(), 6);
    EXPECT_EQ(first.Minute(), 30);
    // A later call, even a day later, does nothing.
    nowUtc += 86400;
    // Granting from now on gives the refused case its meaning: if the question were put again, 51
    // reminders would appear instead of 0.
    sdk::Notifications::Get(*e).SetPermissionAnswer(true);
    console->Request();
    Run(0.5);
    EXPECT_EQ(Scheduled().size(), c.scheduled);
    EXPECT_EQ(QuorTools::StaticVariables::FirstTimeOpenGame(), first);
  }
}

TEST_F(ServicesReminderTest, SpinReminderKeepsItsCondition) {
  NotificationConsole* console = MakeConsole({2024, 3, 25, 6, 30, 0});
  console->NotifySpin();  // never spun, no first-spin time stored: the target lies in the past
  EXPECT_TRUE(Scheduled().empty());
  QuorTools::StaticVariables::SetFirstTimeSpinLuckyWheel(*QuorTools::DateTime::FromParts(2024, 3, 25, 6, 0, 0));
  console->NotifySpin();
  ASSERT_EQ(Scheduled().size(), 1u);
  // A first spin stored for 06:00 on the 25th gives a target of 08:00 on the following day, which
  // is still ahead of now.
  EXPECT_EQ(Text(Local(Scheduled()[0].fireAtUtc)), "2024-03-26 08:00");
  // Once a spin is on record, a further call leaves the schedule at one entry.
  QuorTools::StaticVariables::SetIsSpinLuckyWheelAtLeastOne(true);
  console->NotifySpin();
  EXPECT_EQ(Scheduled().size(), 1u);
  // Cancelling has to empty both the SDK's schedule and the console's own list, or the two would
  // no longer match.
  console->CancelAllNotify();
  EXPECT_TRUE(Scheduled().empty());
  EXPECT_TRUE(console->notifyList.empty());
}

}  // namespace
}  // namespace services_test
