#pragma once
// The game's local reminders: once per installation it asks the player for permission and, when
// granted, schedules noon reminders counted from the first launch (days 3, 7, 14 ... 175) and
// Monday-morning reminders for the next 25 weeks. Targets are local wall times in the device's
// time zone, turned into instants through the zone, so a daylight-saving change does not move
// them. Targets already past are skipped.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/zone_time.h"
#include "toolkit/singleton.h"

// One scheduled reminder, for inspection.
struct Notify {
  std::string title;
  std::string description;
  std::string target;            // the target's local date and time
  std::string timeToTarget;      // the delay
  std::string timeToTargetFake;  // the delay as if a day lasted one minute
};

class NotificationConsole : public QuorTools::Singleton<NotificationConsole> {
 public:
  bool isRequestingPermission = false;
  std::string spinNotifyTitle = "Spin & get exclusive toys 🎁🧸🎁  !";
  std::string spinNotifyDescription = "Try your luck 🍀 now .";
  std::string noonNotifyTitle = "Life is so stressful 🤯🤯🤯  !";
  std::string noonNotifyDescription = "Play 🕹️ & release stress now.";
  std::string morningNotifyTitle = "🥳 Happy new week! ";
  std::string morningNotifyDescription = "Play 🕹️ a NEW minigame now.";
  std::vector<Notify> notifyList;

  // Whether the scene start asks for permission (Request) by itself.
  bool requestOnStart = false;
  // The clock (Unix seconds) and time zone the schedule is made in; empty zone: the device's.
  std::function<std::int64_t()> clock;
  std::string timeZone;

  // Runs at most once per installation.
  void Request();
  void PermissionGranted(bool hasPermission, const std::string& message);
  void TriggerNotify();
  void NotifyAtNoon(int _day, const std::string& _title, const std::string& _description);
  void NotifyOnFutureMonday(int weeksAhead, const std::string& _title, const std::string& _description);
  void NotifySpin();
  void NotifySpin(const std::string& title, const std::string& text);
  void CancelAllNotify();

  // "d.hh:mm:ss" (the day part only when there is one); negative delays get a leading "-".
  static std::string DelayText(double seconds);

 protected:
  void Start() override;

 private:
  std::int64_t Now() const;
  std::string Zone() const;
  // Schedules at the wall time unless it is past; false when skipped.
  bool ScheduleAt(const Tranquo::Services::WallTime& target, const std::string& title, const std::string& text,
                  const std::string& listTitle);
};
