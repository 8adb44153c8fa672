#pragma once
// A countdown text: counts down to a date and time of the device's local clock, writes the time
// left into a text (directly, or as the first parameter of a localised text) every frame, and
// once the target has passed runs its completion list and switches itself and its texts off.
//
// The target is set by code (SetTimeLimited, then _Init) or, for TimeStacking, made by _Init from
// the duration set in the scene, counted from that moment.
//
// An unset target (all fields 0) is long past: the countdown completes at its first check. A
// format that names more values than the largest unit supplies keeps the extra placeholders as
// written.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/event.h"
#include "toolkit/date_time.h"
#include "toolkit/enum_names.h"

namespace engine::ui {
class Text;
}

namespace QuorTools {
class LocalizationParamsManager;
}

class CountDownTime : public engine::Component {
 public:
  enum class CountDownTimeType : int { Auto = 0, TimeStacking = 1, TimeLimited = 2 };
  enum class TimeMaxType : int { None = 0, Second = 1, Minute = 2, Hour = 3, Day = 4 };

  struct TimeStacking {
    bool isShowDay = false;
    bool isShowHour = false;
    bool isShowMinute = false;
    bool isShowSecond = false;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
  };

  struct TimeLimited {
    int Day = 0;
    int Month = 0;
    int Year = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
  };

  engine::Weak<engine::ui::Text> txtTime;                          // optional
  engine::Weak<QuorTools::LocalizationParamsManager> paramsManager;  // optional
  bool onEnable = false;  // _Init whenever the widget becomes active
  bool isEdit = false;    // lets the editor keep a TimeStacking setting
  CountDownTimeType typeCountDown = CountDownTimeType::Auto;
  std::string textTimeFormat = "{0}D {1}H";  // {0} is the largest unit shown
  TimeMaxType typeTimeMax = TimeMaxType::None;
  TimeStacking timeStacking;
  TimeLimited timeLimited;
  engine::Event<> onComplete;

  // The device's local date and time (the clock set for tests, else the system's).
  static QuorTools::DateTime TimeNow();
  // The target built from timeLimited.
  QuorTools::DateTime TimeTarget() const;

  // TimeStacking: target = now + the duration. Then the widget switches itself on and starts
  // counting (a countdown already running starts over).
  void _Init();
  // Stores the date's fields to the second.
  void SetTimeLimited(const QuorTools::DateTime& value);
  void SetAutoTimeLimited() { SetTimeLimited(TimeNow()); }
  // Starts counting without _Init's set-up.
  void _OnStarCountDown();
  // Writes the time left into the texts (and switches them on).
  void SetTextTime();
  // What the scene editor does after a change of the settings: without isEdit the type goes
  // back to Auto; a TimeStacking setting gets its show flags from the largest unit and carries
  // whole minutes, hours and days up as far as that unit.
  void OnValidate();

  // The local clock (tests); null restores the system's.
  static void SetClock(std::function<QuorTools::DateTime()> now);

 protected:
  void OnEnable() override;

 private:
  engine::Routine CountDown();

  engine::RoutineHandle countDown_;
  // The span last written, so an unchanged second writes nothing new.
  long long shownSeconds_ = -1;
  TimeMaxType shownType_ = TimeMaxType::None;
  std::string shownFormat_;
  std::string text_;
  static inline std::function<QuorTools::DateTime()> clock_;
};

namespace QuorTools {

template <>
struct EnumTable<CountDownTime::CountDownTimeType> {
  using E = CountDownTime::CountDownTimeType;
  static constexpr EnumEntry<E> entries[] = {
      {E::Auto, "Auto"}, {E::TimeStacking, "TimeStacking"}, {E::TimeLimited, "TimeLimited"}};
};

template <>
struct EnumTable<CountDownTime::TimeMaxType> {
  using E = CountDownTime::TimeMaxType;
  static constexpr EnumEntry<E> entries[] = {
      {E::None, "None"}, {E::Second, "Second"}, {E::Minute, "Minute"}, {E::Hour, "Hour"}, {E::Day, "Day"}};
};

}  // namespace QuorTools
