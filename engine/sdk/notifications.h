#pragma once
// The stand-in of local notifications. Scheduled notifications are kept in the settings store
// (a JSON list under kStoreKey), so they survive restarts; nothing is ever delivered on this
// platform. The permission question is a panel (Allow / Don't allow); the answer is kept in the
// store under kPermissionStoreKey, and tests answer the panel with SetPermissionAnswer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sdk/sdk_module.h"

namespace engine::sdk {

struct LocalNotification {
  int id = 0;
  std::string title;
  std::string text;
  double delaySeconds = 0.0;    // from now; used when fireAtUtc is 0
  std::int64_t fireAtUtc = 0;   // an absolute time, Unix seconds; filled in when scheduled
  std::string smallIcon;
  std::string largeIcon;
};

enum class NotificationPermission { NotDetermined, Granted, Denied };
std::string_view NotificationPermissionName(NotificationPermission permission);

class Notifications : public Module {
 public:
  static constexpr const char* kStoreKey = "sdk.notifications";
  static constexpr const char* kPermissionStoreKey = "sdk.notifications.permission";

  explicit Notifications(Engine& engine);
  static Notifications& Get(Engine& engine = Engine::Get()) { return engine.GetModule<Notifications>(); }

  void Initialize();
  bool initialized() const { return initialized_; }

  // Asks once (a panel); later requests answer with the kept answer. done runs in a later frame.
  void RequestPermission(std::function<void(bool granted)> done);
  NotificationPermission permission() const;
  // Tests: the panel answers itself in the next frame; nullopt waits for a tap.
  void SetPermissionAnswer(std::optional<bool> allow) { answer_ = allow; }

  // Keeps the notification (one with the same id is replaced).
  void Schedule(const LocalNotification& notification);
  void CancelAll();
  // What is kept, in the order scheduled.
  std::vector<LocalNotification> Scheduled() const;

  // The clock the delays count from (Unix seconds); tests may fix it.
  void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

 private:
  void Write(const std::vector<LocalNotification>& list);
  void Answer(bool allow);

  SdkModule& sdk_;
  bool initialized_ = false;
  bool asking_ = false;
  std::optional<bool> answer_;
  std::vector<std::function<void(bool)>> waiting_;
  std::function<std::int64_t()> clock_;
};

}  // namespace engine::sdk
