/*
 * Times a mini-game visit and clears the daily task records when the calendar day has changed.
 * Start, focus and pause events lead to UpdateTime, which compares the saved last-online time with
 * the clock and then saves the new time.
 */
#include "shell/time_manager.h"

#include <utility>

#include "engine/core/time.h"
#include "toolkit/static_variables.h"

namespace Tranquo {
namespace {

// A function-local static is built on first use, so SetClock works even during static
// initialisation.
std::function<QuorTools::DateTime()>& ClockSource() {
  static std::function<QuorTools::DateTime()> source;
  return source;
}

}  // namespace

void TimeManager::SetClock(std::function<QuorTools::DateTime()> now) { ClockSource() = std::move(now); }

QuorTools::DateTime TimeManager::Now() {
  const auto& source = ClockSource();
  return source ? source() : QuorTools::DateTime::Now();
}

void TimeManager::Start() { UpdateTime(); }

void TimeManager::Update() {
  if (isCounting) playTime += engine::Time::deltaTime();
}

void TimeManager::SetIsPaused(bool value) {
  isPaused = value;
  if (value) UpdateTime();
}

// Compares dates, not elapsed time: 23:59 and 00:01 differ, and so does a clock set back. It also
// refreshes now_, which UpdateTime relies on.
bool TimeManager::IsOnlineInADifferentDay() {
  now_ = Now();
  lastOnline_ = QuorTools::StaticVariables::LastOnlineTime();
  return now_.Year() != lastOnline_.Year() || now_.Month() != lastOnline_.Month() || now_.Day() != lastOnline_.Day();
}

void TimeManager::SaveLastOnlineTime() { QuorTools::StaticVariables::SetLastOnlineTime(Now()); }

void TimeManager::UpdateTime() {
  using QuorTools::StaticVariables;
  using QuorTools::TaskID;
  if (IsOnlineInADifferentDay()) {
    for (TaskID task : {TaskID::PlayTictactoeCpu, TaskID::OpenXBoxes, TaskID::PassBoltPuzzle, TaskID::Play10Minutes,
                        TaskID::ScoreHelicopter, TaskID::CompleteAllDailyTask}) {
      StaticVariables::RemovelTaskBlindBoxProgress(task);
    }
  }
  // Saves the instant just tested, after the comparison has read the old value.
  StaticVariables::SetLastOnlineTime(now_);
}

float TimeManager::GetPlayTime() {
  isCounting = false;
  return playTime;
}

void TimeManager::StartCounting() {
  playTime = 0.0f;
  isCounting = true;
}

void TimeManager::OnApplicationFocus(bool focused) {
  SetIsPaused(!focused);
  // Coming back also looks at the date, so a new day is noticed before anything is played.
  if (focused) UpdateTime();
}

void TimeManager::OnApplicationPause(bool paused) {
  SetIsPaused(paused);
  if (!paused) UpdateTime();
}

}  // namespace Tranquo
