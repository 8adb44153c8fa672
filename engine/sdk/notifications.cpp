/*
 * Keeps reminders as one JSON text in the settings store and handles the permission question and
 * its kept answer. Scheduling reads the whole list, changes a copy and writes it back, so the
 * store holds the state and nothing is cached here. Permission requests made while the question is
 * open wait in one queue and get the same answer.
 */
#include "engine/sdk/notifications.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/assets/json_io.h"
#include "engine/core/log.h"
#include "engine/sdk/panels.h"
#include "engine/store/settings_store.h"

namespace engine::sdk {
namespace {

constexpr const char* kPanel = "SdkNotificationPermission";

}  // namespace

std::string_view NotificationPermissionName(NotificationPermission permission) {
  switch (permission) {
    case NotificationPermission::NotDetermined: return "NotDetermined";
    case NotificationPermission::Granted: return "Granted";
    case NotificationPermission::Denied: return "Denied";
  }
  return "NotDetermined";
}

Notifications::Notifications(Engine& engine)
    : sdk_(SdkModule::Get(engine)), clock_([] { return static_cast<std::int64_t>(std::time(nullptr)); }) {}

void Notifications::Initialize() {
  initialized_ = true;
  Log::Info("Notifications: initialised (", Scheduled().size(), " scheduled)");
}

NotificationPermission Notifications::permission() const {
  // The fallback -1 stands for no answer yet; a stored value other than 0 or 1 is read the same
  // way, so the question would be asked again.
  switch (SettingsStore::Instance().GetInt(kPermissionStoreKey, -1)) {
    case 1: return NotificationPermission::Granted;
    case 0: return NotificationPermission::Denied;
    default: return NotificationPermission::NotDetermined;
  }
}

void Notifications::RequestPermission(std::function<void(bool granted)> done) {
  NotificationPermission kept = permission();
  if (kept != NotificationPermission::NotDetermined) {
    sdk_.Post(0.0, [done = std::move(done), granted = kept == NotificationPermission::Granted] {
      if (done) done(granted);
    });
    return;
  }
  // Queued before the asking_ check, so a second request during an open question joins the first
  // instead of opening another panel.
  waiting_.push_back(std::move(done));
  if (asking_) return;
  asking_ = true;
  Log::Info("Notifications: asking for permission");
  sdk_.panels().ShowQuestion(kPanel, "Allow notifications?",
                             "Tranquo would like to send you notifications: calm reminders and news.",
                             "Allow", "Don't allow", [this](bool allow) { Answer(allow); });
  if (answer_) {
    sdk_.Post(0.0, [this] {
      // Both are checked again because a tap may have answered before this runs, or the preset
      // answer may have been cleared.
      if (asking_ && answer_) Answer(*answer_);
    });
  }
}

void Notifications::Answer(bool allow) {
  // Makes a second answer to the same question do nothing.
  if (!asking_) return;
  asking_ = false;
  sdk_.panels().CloseQuestion(kPanel);
  // Stored before the callbacks run, so a callback that asks again gets the kept answer.
  SettingsStore::Instance().SetInt(kPermissionStoreKey, allow ? 1 : 0);
  Log::Info("Notifications: permission ", allow ? "granted" : "denied");
  for (auto& done : waiting_) {
    // Posting keeps callbacks out of this loop, so none of them can add to waiting_ while it is
    // being walked.
    sdk_.Post(0.0, [done = std::move(done), allow] {
      if (done) done(allow);
    });
  }
  waiting_.clear();
}

std::vector<LocalNotification> Notifications::Scheduled() const {
  std::vector<LocalNotification> out;
  std::string text = SettingsStore::Instance().GetString(kStoreKey);
  if (text.empty()) return out;
  std::optional<Json> parsed = ParseJson(text);
  // An unreadable list counts as empty, and the next Schedule writes a new one over it.
  if (!parsed || !parsed->is_array()) {
    Log::Warning("Notifications: the kept list cannot be read; it is ignored");
    return out;
  }
  for (const Json& j : *parsed) {
    LocalNotification n;
    ReadMember(j, "id", n.id);
    ReadMember(j, "title", n.title);
    ReadMember(j, "text", n.text);
    ReadMember(j, "fireAtUtc", n.fireAtUtc);
    ReadMember(j, "smallIcon", n.smallIcon);
    ReadMember(j, "largeIcon", n.largeIcon);
    out.push_back(std::move(n));
  }
  return out;
}

void Notifications::Write(const std::vector<LocalNotification>& list) {
  OrderedJson array = OrderedJson::array();
  // The delay is not written, since Schedule has already turned it into an absolute time.
  for (const LocalNotification& n : list) {
    OrderedJson j;
    j["id"] = n.id;
    j["title"] = n.title;
    j["text"] = n.text;
    j["fireAtUtc"] = n.fireAtUtc;
    j["smallIcon"] = n.smallIcon;
    j["largeIcon"] = n.largeIcon;
    array.push_back(std::move(j));
  }
  SettingsStore::Instance().SetString(kStoreKey, WriteJson(array));
}

void Notifications::Schedule(const LocalNotification& notification) {
  LocalNotification n = notification;
  // Turns a delay into a fixed time in whole seconds. With the clock at 1000, a delay of 90.4
  // gives 1090 and a negative delay gives 1000; a fireAtUtc that is already set wins over the
  // delay.
  if (n.fireAtUtc == 0) n.fireAtUtc = clock_() + static_cast<std::int64_t>(std::llround(std::max(0.0, n.delaySeconds)));
  n.delaySeconds = 0.0;
  std::vector<LocalNotification> list = Scheduled();
  // Replacing removes the old entry and appends the new one, so a rescheduled id moves to the end
  // of the list.
  std::erase_if(list, [&](const LocalNotification& e) { return e.id == n.id; });
  list.push_back(n);
  Write(list);
  Log::Info("Notifications: #", n.id, " \"", n.title, "\" scheduled in ", n.fireAtUtc - clock_(), " s");
}

void Notifications::CancelAll() {
  SettingsStore::Instance().DeleteKey(kStoreKey);
  Log::Info("Notifications: all cancelled");
}

}  // namespace engine::sdk
