#pragma once
// The maker's logger messages. Each is sent as the JSON object of its fields: clientTime first,
// then the message's own fields in their order, numbers as numbers, strings as escaped strings,
// no white space.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/assets/json_io.h"
#include "shell/frame_hooks.h"  // LevelDifficulty, PassLevelStatus
#include "toolkit/enum_names.h"

namespace ZRNetWork {

enum class AdsType : int { RewardedVideo = 0, Interstitial = 1 };
enum class FlowType : int { source = 0, sink = 1 };
enum class CurrencyType : int { Coin = 0, Gem = 1 };
enum class AdsStatus : int { Open = 0, Fail = 1, Success = 2 };
enum class Evironment : int { RELEASED = 0, DEV = 1 };

class CSMessage {
 public:
  // Whole milliseconds from 1970-01-01 00:00:00 to the device's local wall-clock time (local
  // time, not UTC) when the message was built.
  std::int64_t clientTime = 0;

  CSMessage();
  virtual ~CSMessage() = default;

  // The message's event name ("cs_ad_log" ...); empty for the two messages that have none.
  virtual std::string GetEvent() const = 0;
  // The class name, as the send log shows it.
  virtual std::string TypeName() const = 0;
  // The message as sent.
  std::string ToJson() const;
  // The message as logged: device ids replaced by "***".
  std::string ToLogJson() const;

  // Posts to the logger (the flag has no effect).
  void Send(bool isImportant = false) const;
  // Posts to the address, with the access key when asked; success gets the answer.
  void Send(const std::string& url, bool isRequiredHeader) const;
  void Send(const std::string& url, bool isRequiredHeader, std::function<void()> onSuccess) const;

  // The local wall clock in milliseconds, as clientTime takes it; tests may fix it (null: the
  // device's clock).
  static std::int64_t LocalMilliseconds();
  static void SetClock(std::function<std::int64_t()> clock);

 protected:
  // Appends the message's own fields; masked: device ids as "***".
  virtual void WriteFields(engine::OrderedJson& j, bool masked) const = 0;
};

class CSAdLog : public CSMessage {
 public:
  std::string sessionId, type, adId, adSource, adName, adWhere;
  int level = 0;
  std::string country, version, platform;
  std::string GetEvent() const override { return "cs_ad_log"; }
  std::string TypeName() const override { return "CSAdLog"; }

 protected:
  void WriteFields(engine::OrderedJson& j, bool masked) const override;
};

class CSLevelLog : public CSMessage {
 public:
  int level = 0;
  std::string difficulty;
  int duration = 0;
  std::string status, where, country, version, platform;
  std::string GetEvent() const override { return "cs_level_log"; }
  std::string TypeName() const override { return "CSLevelLog"; }

 protected:
  void WriteFields(engine::OrderedJson& j, bool masked) const override;
};

class CSResourceLog : public CSMessage {
 public:
  std::string flowType, itemType, itemId, currency;
  int amount = 0;
  int level = 0;
  std::string country, version, platform;
  std::string GetEvent() const override { return "cs_resource_log"; }
  std::string TypeName() const override { return "CSResourceLog"; }

 protected:
  void WriteFields(engine::OrderedJson& j, bool masked) const override;
};

class CSLoadGameLog : public CSMessage {
 public:
  std::int64_t timeLoadGame = 0;
  int level = 0;
  std::string GetEvent() const override { return "cs_load_game_log"; }
  std::string TypeName() const override { return "CSLoadGameLog"; }

 protected:
  void WriteFields(engine::OrderedJson& j, bool masked) const override;
};

class CSUpdateAdLog : public CSMessage {
 public:
  std::string sessionId, status;
  std::string GetEvent() const override { return "cs_update_ad_log"; }
  std::string TypeName() const override { return "CSUpdateAdLog"; }

 protected:
  void WriteFields(engine::OrderedJson& j, bool masked) const override;
};

class CSFirstOpenLog : public CSMessage {
 public:
  std::string userId, gameId, platform, version;
  std::string eventType = "firstOpen";
  std::string GetEvent() const override { return {}; }
  std::string TypeName() const override { return "CSFirstOpenLog"; }

 protected:
  void WriteFields(engine::OrderedJson& j, bool masked) const override;
};

class CSNotifyUser : public CSMessage {
 public:
  std::string request_id, player_id, player_name, version, platform, country, timezone;
  std::string GetEvent() const override { return {}; }
  std::string TypeName() const override { return "CSNotifyUser"; }

 protected:
  void WriteFields(engine::OrderedJson& j, bool masked) const override;
};

}  // namespace ZRNetWork

namespace QuorTools {
template <>
struct EnumTable<ZRNetWork::AdsType> {
  using E = ZRNetWork::AdsType;
  static constexpr EnumEntry<E> entries[] = {{E::RewardedVideo, "RewardedVideo"}, {E::Interstitial, "Interstitial"}};
};
template <>
struct EnumTable<ZRNetWork::FlowType> {
  using E = ZRNetWork::FlowType;
  static constexpr EnumEntry<E> entries[] = {{E::source, "source"}, {E::sink, "sink"}};
};
template <>
struct EnumTable<ZRNetWork::CurrencyType> {
  using E = ZRNetWork::CurrencyType;
  static constexpr EnumEntry<E> entries[] = {{E::Coin, "Coin"}, {E::Gem, "Gem"}};
};
template <>
struct EnumTable<ZRNetWork::AdsStatus> {
  using E = ZRNetWork::AdsStatus;
  static constexpr EnumEntry<E> entries[] = {{E::Open, "Open"}, {E::Fail, "Fail"}, {E::Success, "Success"}};
};
template <>
struct EnumTable<ZRNetWork::Evironment> {
  using E = ZRNetWork::Evironment;
  static constexpr EnumEntry<E> entries[] = {{E::RELEASED, "RELEASED"}, {E::DEV, "DEV"}};
};
}  // namespace QuorTools
