#pragma once
// The play clock of the running mini-game and the daily reset of the daily tasks.
//
// The day test runs when the component starts, whenever the application's focus or pause
// changes (losing and regaining focus, pausing and resuming), and when IsPaused is set to true:
// when the saved last-online time lies on another calendar day than now, the daily task records
// are removed; in every case now is saved as the last-online time.

#include <functional>

#include "toolkit/date_time.h"
#include "toolkit/singleton.h"

namespace Tranquo {

class TimeManager : public QuorTools::Singleton<TimeManager> {
 public:
  float playTime = 0.0f;  // seconds of the running visit
  bool isCounting = false;

  bool IsPaused() const { return isPaused; }
  // Setting it to true runs the day test.
  void SetIsPaused(bool value);
  float PlayTime() const { return playTime; }

  void UpdateTime();
  bool IsOnlineInADifferentDay();
  void SaveLastOnlineTime();
  // Stops the clock and returns the seconds.
  float GetPlayTime();
  // The clock from 0, running.
  void StartCounting();

  // The local clock the day test reads (DateTime::Now unless set; tests).
  static void SetClock(std::function<QuorTools::DateTime()> now);

  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  static QuorTools::DateTime Now();
  bool isPaused = false;
  QuorTools::DateTime now_;
  QuorTools::DateTime lastOnline_;
};

}  // namespace Tranquo
