/*
 * Turns message objects into JSON text, in full for the request and with device ids masked for the
 * log. The base class stamps the time at construction, writes it first and lets the subclass's
 * WriteFields add the rest. Keys keep their insertion order, so the order of assignments there is
 * the order sent. The Send methods only forward to NetManager, which calls back for both texts.
 */
#include "services/net_messages.h"

#include <chrono>
#include <ctime>
#include <utility>

#include "services/net_manager.h"

namespace ZRNetWork {
namespace {

// An empty function means that the device's clock is used.
std::function<std::int64_t()>& Clock() {
  static std::function<std::int64_t()> clock;
  return clock;
}

// Adds the zone's offset to the UTC time: at UTC+7 tm_gmtoff is 25200 s, so 25,200,000 ms are
// added; west of UTC the offset is negative. Both parts come from the same instant.
std::int64_t DeviceLocalMilliseconds() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  return ms + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

constexpr const char* kMask = "***";

}  // namespace

std::int64_t CSMessage::LocalMilliseconds() {
  const auto& clock = Clock();
  return clock ? clock() : DeviceLocalMilliseconds();
}

void CSMessage::SetClock(std::function<std::int64_t()> clock) { Clock() = std::move(clock); }

// The time is fixed here and not when sending, so the sent text and the logged text agree.
CSMessage::CSMessage() : clientTime(LocalMilliseconds()) {}

std::string CSMessage::ToJson() const {
  engine::OrderedJson j = engine::OrderedJson::object();
  j["clientTime"] = clientTime;
  WriteFields(j, false);
  return engine::WriteJson(j);
}

std::string CSMessage::ToLogJson() const {
  engine::OrderedJson j = engine::OrderedJson::object();
  j["clientTime"] = clientTime;
  WriteFields(j, true);
  return engine::WriteJson(j);
}

void CSMessage::Send(bool isImportant) const { NetManager::Instance().Send(*this, isImportant); }

void CSMessage::Send(const std::string& url, bool isRequiredHeader) const {
  NetManager::Instance().Send(url, *this, isRequiredHeader);
}

// Only success is reported to the caller; a failure just reaches the log.
void CSMessage::Send(const std::string& url, bool isRequiredHeader, std::function<void()> onSuccess) const {
  NetManager::Instance().Send(url, *this, isRequiredHeader, std::move(onSuccess));
}

// Fields nobody filled are still written, as empty strings. The mask flag is ignored because no
// device id is among these fields.
void CSAdLog::WriteFields(engine::OrderedJson& j, bool) const {
  j["sessionId"] = sessionId;
  j["type"] = type;
  j["adId"] = adId;
  j["adSource"] = adSource;
  j["adName"] = adName;
  j["adWhere"] = adWhere;
  j["level"] = level;
  j["country"] = country;
  j["version"] = version;
  j["platform"] = platform;
}

void CSLevelLog::WriteFields(engine::OrderedJson& j, bool) const {
  j["level"] = level;
  j["difficulty"] = difficulty;
  j["duration"] = duration;
  j["status"] = status;
  j["where"] = where;
  j["country"] = country;
  j["version"] = version;
  j["platform"] = platform;
}

void CSResourceLog::WriteFields(engine::OrderedJson& j, bool) const {
  j["flowType"] = flowType;
  j["itemType"] = itemType;
  j["itemId"] = itemId;
  j["currency"] = currency;
  j["amount"] = amount;
  j["level"] = level;
  j["country"] = country;
  j["version"] = version;
  j["platform"] = platform;
}

void CSLoadGameLog::WriteFields(engine::OrderedJson& j, bool) const {
  j["timeLoadGame"] = timeLoadGame;
  j["level"] = level;
}

void CSUpdateAdLog::WriteFields(engine::OrderedJson& j, bool) const {
  j["sessionId"] = sessionId;
  j["status"] = status;
}

// Only userId is a device id; gameId is the application identifier and stays readable in the log.
void CSFirstOpenLog::WriteFields(engine::OrderedJson& j, bool masked) const {
  j["userId"] = masked ? kMask : userId;
  j["gameId"] = gameId;
  j["platform"] = platform;
  j["version"] = version;
  j["eventType"] = eventType;
}

// All three are masked because SendNotifyUser puts the device id in each, in request_id after the
// time.
void CSNotifyUser::WriteFields(engine::OrderedJson& j, bool masked) const {
  j["request_id"] = masked ? kMask : request_id;
  j["player_id"] = masked ? kMask : player_id;
  j["player_name"] = masked ? kMask : player_name;
  j["version"] = version;
  j["platform"] = platform;
  j["country"] = country;
  j["timezone"] = timezone;
}

}  // namespace ZRNetWork
