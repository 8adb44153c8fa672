/*
 * Drives a countdown frame by frame: a routine compares the target, stored as separate date
 * fields, with the local clock and refreshes the displayed time until the target is past. Enabling
 * the widget can lead through _Init to _OnStarCountDown, which replaces a running routine with a
 * new one. SetTextTime splits the time left into units and keeps the finished string, so
 * formatting is repeated only after a change. The clock is one static function shared by all
 * countdowns.
 */
#include "toolkit/count_down_time.h"

#include <cstdint>
#include <utility>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "toolkit/localize_params.h"
#include "toolkit/text_format.h"

using QuorTools::DateTime;

void CountDownTime::SetClock(std::function<DateTime()> now) { clock_ = std::move(now); }

DateTime CountDownTime::TimeNow() { return clock_ ? clock_() : DateTime::Now(); }

DateTime CountDownTime::TimeTarget() const {
  const TimeLimited& t = timeLimited;
  std::optional<DateTime> target = DateTime::FromParts(t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
  // An unset (or impossible) date counts as the earliest one: long past.
  return target ? *target : DateTime::MinValue();
}

// Fractions of a second are dropped, so the stored target can lie just under a second before the
// given value.
void CountDownTime::SetTimeLimited(const DateTime& value) {
  timeLimited.Year = value.Year();
  timeLimited.Month = value.Month();
  timeLimited.Day = value.Day();
  timeLimited.Hour = value.Hour();
  timeLimited.Minute = value.Minute();
  timeLimited.Second = value.Second();
}

void CountDownTime::_Init() {
  // Only TimeStacking moves the target; the other types count to the fields already stored. Minute
  // 1 and Second 30 give 90 seconds from now.
  if (typeCountDown == CountDownTimeType::TimeStacking) {
    const TimeStacking& d = timeStacking;
    double seconds = static_cast<double>(d.Second) + 60.0 * d.Minute + 3600.0 * d.Hour + 86400.0 * d.Day;
    SetTimeLimited(TimeNow().AddSeconds(seconds));
  }
  gameObject().SetActive(true);
  _OnStarCountDown();
}

void CountDownTime::_OnStarCountDown() {
  if (countDown_) StopRoutine(countDown_);
  countDown_ = StartRoutine(CountDown());
}

void CountDownTime::OnEnable() {
  if (onEnable) _Init();
}

engine::Routine CountDownTime::CountDown() {
  // Waiting a frame first means that even a past target completes after the starting call has
  // returned.
  co_await engine::NextFrame();
  while (!(TimeTarget() < TimeNow())) {
    SetTextTime();
    co_await engine::NextFrame();
  }
  // Cleared before the listeners run, so a listener that starts the countdown again finds no
  // handle to stop while this routine is still executing.
  countDown_ = {};
  engine::Log::Info("Complete");
  onComplete.Invoke();
  gameObject().SetActive(false);
  if (QuorTools::LocalizationParamsManager* params = paramsManager.get()) params->gameObject().SetActive(false);
  if (engine::ui::Text* text = txtTime.get()) text->gameObject().SetActive(false);
}

void CountDownTime::SetTextTime() {
  const std::int64_t span = TimeTarget().Ticks() - TimeNow().Ticks();
  const long long totalSeconds = span / DateTime::TicksPerSecond;
  // The initial -1 matches no span that is still running, so the first write formats.
  if (totalSeconds != shownSeconds_ || typeTimeMax != shownType_ || textTimeFormat != shownFormat_) {
    shownSeconds_ = totalSeconds;
    shownType_ = typeTimeMax;
    shownFormat_ = textTimeFormat;
    // The components of the span, not totals: what lies above the largest unit is not shown.
    const long long days = span / DateTime::TicksPerDay;
    // 93,784 seconds give 1 day, 2 hours, 3 minutes and 4 seconds.
    const long long hours = (span / (DateTime::TicksPerSecond * 3600)) % 24;
    const long long minutes = (span / (DateTime::TicksPerSecond * 60)) % 60;
    const long long seconds = totalSeconds % 60;
    switch (typeTimeMax) {
      case TimeMaxType::Second:
        text_ = QuorTools::Format(textTimeFormat, seconds);
        break;
      case TimeMaxType::Minute:
        text_ = QuorTools::Format(textTimeFormat, minutes, seconds);
        break;
      case TimeMaxType::Hour:
        text_ = QuorTools::Format(textTimeFormat, hours, minutes, seconds);
        break;
      case TimeMaxType::Day:
        text_ = QuorTools::Format(textTimeFormat, days, hours, minutes, seconds);
        break;
      case TimeMaxType::None:
        text_.clear();
        break;
    }
  }
  if (engine::ui::Text* text = txtTime.get()) {
    text->gameObject().SetActive(true);
    if (text->text != text_) text->text = text_;
  }
  if (QuorTools::LocalizationParamsManager* params = paramsManager.get()) {
    params->gameObject().SetActive(true);
    // front() needs a non-empty list, hence the first test.
    if (!params->parameters.empty() && params->parameters.front().value != text_) {
      params->SetParameterValue(params->parameters.front().name, text_);
    }
  }
}

void CountDownTime::OnValidate() {
  if (!isEdit) {
    typeCountDown = CountDownTimeType::Auto;
    return;
  }
  TimeStacking& d = timeStacking;
  if (typeCountDown != CountDownTimeType::TimeStacking) {
    d.isShowDay = d.isShowHour = d.isShowMinute = d.isShowSecond = false;
    return;
  }
  // Relies on the enumerators rising from None to Day.
  const int largest = static_cast<int>(typeTimeMax);
  d.isShowDay = typeTimeMax == TimeMaxType::Day;
  d.isShowHour = largest >= static_cast<int>(TimeMaxType::Hour);
  d.isShowMinute = largest >= static_cast<int>(TimeMaxType::Minute);
  d.isShowSecond = largest >= static_cast<int>(TimeMaxType::Second);
  // Carries run from the smallest unit up, so each step sees what the last one added: with Day,
  // 23:59:60 becomes 1 day and 0:00:00. With Second as the largest unit, 90 stays 90.
  if (d.Second >= 60 && largest >= static_cast<int>(TimeMaxType::Minute)) {
    d.Minute += d.Second / 60;
    d.Second %= 60;
  }
  if (d.Minute >= 60 && largest >= static_cast<int>(TimeMaxType::Hour)) {
    d.Hour += d.Minute / 60;
    d.Minute %= 60;
  }
  if (d.Hour >= 24 && typeTimeMax == TimeMaxType::Day) {
    d.Day += d.Hour / 24;
    d.Hour %= 24;
  }
}
