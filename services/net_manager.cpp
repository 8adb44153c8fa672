/*
 * Posts game events as JSON, registers the user and downloads the remote configuration, one HTTP
 * request for each. NetMonobehavior::Start looks up the logger address and passes it to
 * NetManager::Start, which fills the version, platform and country before it sends anything.
 * LogManager copies those shared fields into ad, level and resource messages, so messages built
 * before that start carry the class defaults. Requests leave through NetMonobehavior's Send or
 * Get, and their answers come back through callbacks. A downloaded configuration is checked,
 * stored and only then announced to the listeners.
 */
#include "services/net_manager.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "engine/assets/json_io.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/store/settings_store.h"
#include "services/remote_config_data.h"
#include "services/services_config.h"
#include "toolkit/player_prefs.h"

using engine::Log;
using engine::LogExcerpt;
using engine::SafeUrl;

namespace ZRNetWork {
namespace {

// Holds the owning pointer itself and returns it by reference, so that Instance can fill it and
// Destroy can empty it. Destroy ends the client's life, so a reference kept from Instance must not
// be used after it.
std::unique_ptr<NetManager>& Slot() {
  static std::unique_ptr<NetManager> instance;
  return instance;
}

// The text takes 19 characters plus the terminator, which fits the 32-byte buffer. localtime_r
// fills the caller's own struct instead of a shared static one.
std::string LocalDateTimeText() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &local);
  return buf;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold. "RELEASED" becomes "released".
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// The list is made on the first call and does not need a client, so listeners can be added before
// Instance has ever run.
engine::sdk::Listeners<>& NetManager::OnCallback() {
  static engine::sdk::Listeners<> listeners;
  return listeners;
}

engine::sdk::Listeners<const std::string&>& NetManager::OnCallbackGiftCode() {
  static engine::sdk::Listeners<const std::string&> listeners;
  return listeners;
}

NetManager& NetManager::Instance() {
  std::unique_ptr<NetManager>& slot = Slot();
  if (!slot) slot = std::make_unique<NetManager>();
  return *slot;
}

void NetManager::Destroy() { Slot().reset(); }

// The fields must be set before the two requests: SendNotifyUser copies version, platform and
// country into its message at once.
void NetManager::Start(const std::string& address) {
  uri = address;
  version = engine::Device::ApplicationVersion();
  platform = "android";
  country = engine::Device::RegionCode();
  SendNotifyUser();
  LoadRemoteConfig("");
}

void NetManager::SendNotifyUser() {
  const std::string deviceId = engine::Device::DeviceUniqueId();
  CSNotifyUser message;
  // Joins the local time in milliseconds and the device id: at 1000 ms, device "ab12" gives
  // "1000ab12". The id is therefore readable inside request_id too.
  message.request_id = std::to_string(CSMessage::LocalMilliseconds()) + deviceId;
  message.player_id = deviceId;
  message.player_name = deviceId;
  message.version = version;
  message.platform = platform;
  message.country = country;
  message.timezone = engine::Device::TimeZoneName();
  Send(NetMonobehavior::Instance()->remoteApiHost + "/api/user.jsp", message, true);
}

void NetManager::LoadRemoteConfig(const std::string& _keyValue) {
  // The callbacks look the client up when the answer arrives instead of capturing this, so they
  // hold no dangling pointer if Destroy has run in the meantime.
  NetMonobehavior::Instance()->LoadEvent(
      _keyValue, [](const engine::HttpResponse& r) { NetManager::Instance().OnRemoteConfigSuccess(r); },
      [](const engine::HttpResponse& r) { NetManager::Instance().OnRemoteConfigError(r); });
}

void NetManager::OnRemoteConfigSuccess(const engine::HttpResponse& response) {
  const std::string& body = response.body;
  // A body without the text "data" cannot hold a configuration and is dropped silently before
  // parsing. Finding the text proves nothing about the structure, so the object, the code and the
  // member are still checked below.
  if (body.empty() || body.find("data") == std::string::npos) return;
  std::optional<engine::Json> j = engine::ParseJson(body);
  if (!j || !j->is_object()) {
    Log::Warning("Remote config: the answer is not a JSON object; the stored values stay");
    return;
  }
  std::string code;
  engine::ReadMember(*j, "code", code);
  if (code != kSuccessCode) {
    Log::Warning("Remote config: answer code \"", code, "\" is not success; the stored values stay");
    return;
  }
  auto data = j->find("data");
  if (data == j->end() || !data->is_object()) {
    Log::Warning("Remote config: the answer has no data; the stored values stay");
    return;
  }
  CSRemoteConfig reader;
  reader.OnData(body);
  // Store before announcing: listeners receive no argument and have to read the stored values.
  RemoteConfigManager::SetConfig(reader.remoteConfigData);
  OnCallback().Invoke();
}

void NetManager::OnRemoteConfigError(const engine::HttpResponse& response) {
  Log::RecordWarning("failed remote callback: ", LogExcerpt(response.body));
}

// Sends to the stored logger address without the access key. The three arguments select the
// overload that takes an address, so this does not call itself.
void NetManager::Send(const CSMessage& message, bool) { Send(uri, message, false); }

void NetManager::Send(const std::string& url, const CSMessage& message, bool isRequiredHeader) {
  Send(url, message, isRequiredHeader, {});
}

// The other overloads end here. An exception thrown while the message is logged, turned into text
// or handed over is logged and does not reach the caller, so a game event cannot break the code
// that reports it.
void NetManager::Send(const std::string& url, const CSMessage& message, bool isRequiredHeader,
                      std::function<void()> onSuccess, std::function<void()> onFailure) {
  try {
    // The message's record: kept in the log, shown on the console with --verbose only.
    Log::RecordWarning("<color=#0092cc>", LocalDateTimeText(), "</color>");
    Log::RecordWarning("<color=#0092cc>", message.TypeName(), "</color>");
    Log::RecordWarning("<color=#0092cc>", message.ToLogJson(), "</color>");
    NetMonobehavior::Callback success;
    // Wrap only a callback that is set. A lambda around an empty function would itself count as
    // set, pass the later null test and throw when called.
    if (onSuccess) success = [onSuccess = std::move(onSuccess)](const engine::HttpResponse&) { onSuccess(); };
    NetMonobehavior::Callback failure;
    if (onFailure) failure = [onFailure = std::move(onFailure)](const engine::HttpResponse&) { onFailure(); };
    // The message becomes text during this call, so it may be a temporary, as in LogAds. The log
    // above gets the masked form, the request the full one.
    NetMonobehavior::Instance()->Send(url, message.ToJson(), isRequiredHeader, std::move(success), std::move(failure));
  } catch (const std::exception& e) {
    Log::Warning("<color=#0092cc>Send --- Exception: ", e.what(), "</color>");
  }
}

}  // namespace ZRNetWork

// ---------------------------------------------------------------- NetMonobehavior

void NetMonobehavior::Awake() {
  TKSDK_PersistentSingleton<NetMonobehavior>::Awake();
  Fill();
}

// Runs once per object. A value already set on the object wins and the file only fills what is
// empty; the environment is different, since a recognised name in the file replaces the field's
// current value.
void NetMonobehavior::Fill() {
  if (filled_) return;
  filled_ = true;
  const Tranquo::Services::MakerConfig config = Tranquo::Services::MakerConfig::Load();
  if (accessKey.empty()) accessKey = config.accessKey;
  if (remoteApiHost.empty()) remoteApiHost = config.remoteApiHost;
  if (_gameUris.empty()) _gameUris = config.gameUris;
  if (_gameUrisIOS.empty()) _gameUrisIOS = config.gameUrisIOS;
  if (auto env = QuorTools::EnumFromName<ZRNetWork::Evironment>(config.environment)) eviroment = *env;
}

void NetMonobehavior::Start() {
  // A second client removes its own object (at the end of the frame); it starts nothing.
  if (ZRSDK::Singleton::detail::Registered<NetMonobehavior>() != this) return;
  const std::string id = engine::Device::ApplicationIdentifier();
  auto it = _gameUris.find(id);
  // An application identifier that is not in the map gives an empty address. Logger messages then
  // end in the "no address" branch of Send, while registration and configuration still go out,
  // because they use remoteApiHost.
  const std::string address = it == _gameUris.end() ? std::string() : it->second;
  Log::Info("Start Connect With: ", SafeUrl(address));
  ZRNetWork::NetManager::Instance().Start(address);
}

void NetMonobehavior::Send(const std::string& uri, const std::string& data, bool isRequireKey, Callback onSuccess,
                           Callback onError) {
  // Here onError runs before Send returns, with status 0. A caller must therefore set any
  // "sending" state before the call, or it would overwrite what the callback has just reset.
  if (uri.empty()) {
    Log::Warning(": no address to send to");
    if (onError) onError(engine::HttpResponse{engine::HttpError::Other, 0, {}, {}, "no address"});
    return;
  }
  engine::HttpRequest request;
  request.method = "POST";
  request.url = uri;
  request.body = data;
  request.contentType = "application/json";
  request.headers = {{"Accept", "text/json"}, {"Transfer-Encoding", "chunked"}};
  if (isRequireKey) request.headers.emplace_back("access-key", accessKey);
  request.timeoutSeconds = kTimeoutSeconds;
  const std::string shown = SafeUrl(uri);
  // Http::Get fetches the HTTP service and is not a GET request; the verb comes from
  // request.method. The lambda owns its copies of the address text and callbacks, since the
  // caller's arguments may be gone when the answer arrives.
  engine::Http::Get(engine()).Send(
      std::move(request), [shown, onSuccess = std::move(onSuccess), onError = std::move(onError)](
                              const engine::HttpResponse& r) {
        if (r.networkError()) {
          Log::RecordWarning(shown, ": ", r.errorText);
          if (onError) onError(r);
          return;
        }
        if (!r.ok()) {
          Log::RecordWarning(shown, ": HTTP ", r.status, " ", LogExcerpt(r.body));
          if (onError) onError(r);
          return;
        }
        if (onSuccess) onSuccess(r);
        Log::Info("Response-Send: ", LogExcerpt(r.body), " ");
      });
}

// Device "ab12", key "k1" and RELEASED give the query player_id=ab12&key=k1&environment=RELEASED.
// With an empty key the key part is left out entirely.
std::string NetMonobehavior::RemoteConfigUrl(const std::string& keyValue) const {
  std::string url = remoteApiHost + "/api/remote_config.jsp?player_id=" + engine::Device::DeviceUniqueId();
  if (!keyValue.empty()) url += "&key=" + keyValue;
  url += "&environment=" + QuorTools::EnumName(eviroment);
  return url;
}

void NetMonobehavior::LoadEvent(const std::string& keyValue, Callback onSuccess, Callback onError) {
  const std::string url = RemoteConfigUrl(keyValue);
  Log::Info("_url: ", SafeUrl(url));
  Get(url, std::move(onSuccess), std::move(onError));
}

void NetMonobehavior::Get(const std::string& uri, Callback onSuccess, Callback onError) {
  engine::HttpRequest request;
  request.method = "GET";
  request.url = uri;
  request.headers = {{"access-key", accessKey}};
  request.timeoutSeconds = kTimeoutSeconds;
  std::string shown = SafeUrl(uri);
  engine::Http::Get(engine()).Send(
      std::move(request), [shown = std::move(shown), onSuccess = std::move(onSuccess), onError = std::move(onError)](
                              const engine::HttpResponse& r) {
        // Both kinds of failure share this branch: a network error logs its own text, an error
        // status logs for example "HTTP 404".
        if (r.networkError() || !r.ok()) {
          Log::RecordWarning(shown, ": ", r.networkError() ? r.errorText : "HTTP " + std::to_string(r.status));
          if (onError) onError(r);
          return;
        }
        if (onSuccess) onSuccess(r);
        Log::Info("Response-Get: ", LogExcerpt(r.body), " ");
      });
}

// With nothing stored the default 1 applies, so the answer is true until 0 has been saved.
bool NetMonobehavior::IsOpenPushLog() const { return QuorTools::QuorPlayerPrefs::GetInt(kPushLogKey, 1) == 1; }

void NetMonobehavior::SetIsOpenPushLog(bool value) { QuorTools::QuorPlayerPrefs::SetInt(kPushLogKey, value ? 1 : 0); }

// ---------------------------------------------------------------- LogManager

ZRNetWork::CSAdLog LogManager::BuildAdLog(ZRNetWork::AdsType type, const std::string& adWhere, int level) {
  const ZRNetWork::NetManager& net = ZRNetWork::NetManager::Instance();
  ZRNetWork::CSAdLog m;
  m.type = QuorTools::EnumName(type);
  m.adWhere = adWhere;
  m.level = level;
  m.country = net.country;
  m.version = net.version;
  m.platform = net.platform;
  return m;
}

// Difficulty and status are sent in lower case, unlike the enum names in the ad and resource
// messages, which keep their spelling.
ZRNetWork::CSLevelLog LogManager::BuildLevelLog(int level, ZRNetWork::LevelDifficulty difficulty, int duration,
                                                ZRNetWork::PassLevelStatus status, const std::string& where) {
  const ZRNetWork::NetManager& net = ZRNetWork::NetManager::Instance();
  ZRNetWork::CSLevelLog m;
  m.level = level;
  m.difficulty = ZRNetWork::Lower(QuorTools::EnumName(difficulty));
  m.duration = duration;
  m.status = ZRNetWork::Lower(QuorTools::EnumName(status));
  m.where = where;
  m.country = net.country;
  m.version = net.version;
  m.platform = net.platform;
  return m;
}

// The place goes into itemType, and itemId stays empty. A source of 50 Coin at "shop" gives
// flowType "source", itemType "shop", currency "Coin" and amount 50.
ZRNetWork::CSResourceLog LogManager::BuildResourceLog(ZRNetWork::FlowType flowType, ZRNetWork::CurrencyType currency,
                                                      int amount, const std::string& where, int level) {
  const ZRNetWork::NetManager& net = ZRNetWork::NetManager::Instance();
  ZRNetWork::CSResourceLog m;
  m.flowType = QuorTools::EnumName(flowType);
  m.itemType = where;
  m.currency = QuorTools::EnumName(currency);
  m.amount = amount;
  m.level = level;
  m.country = net.country;
  m.version = net.version;
  m.platform = net.platform;
  return m;
}

// Reads the device directly instead of the client's fields, so its content does not depend on
// NetManager::Start having run.
ZRNetWork::CSFirstOpenLog LogManager::BuildFirstOpenLog() {
  ZRNetWork::CSFirstOpenLog m;
  m.userId = engine::Device::DeviceUniqueId();
  m.gameId = engine::Device::ApplicationIdentifier();
  m.platform = engine::Device::PlatformName();
  m.version = engine::Device::ApplicationVersion();
  return m;
}

void LogManager::LogAds(ZRNetWork::AdsType type, const std::string& adWhere, int level) {
  ZRNetWork::NetManager::Instance().Send(BuildAdLog(type, adWhere, level));
}

void LogManager::LogLevel(int level, ZRNetWork::LevelDifficulty difficulty, int duration,
                          ZRNetWork::PassLevelStatus status, const std::string& where) {
  ZRNetWork::NetManager::Instance().Send(BuildLevelLog(level, difficulty, duration, status, where));
}

void LogManager::LogResource(ZRNetWork::FlowType flowType, ZRNetWork::CurrencyType currency, int amount,
                             const std::string& where, int level) {
  ZRNetWork::NetManager::Instance().Send(BuildResourceLog(flowType, currency, amount, where, level));
}

void LogManager::LogFirstOpen() {
  Log::Info("LogFirstOpen");
  ZRNetWork::CSFirstOpenLog message = BuildFirstOpenLog();
  ZRNetWork::NetManager& net = ZRNetWork::NetManager::Instance();
  // Two guards: the stored flag stops repeats across runs, and firstOpenSending stops a second
  // message while the first has no answer yet.
  if (QuorTools::QuorPlayerPrefs::GetInt(kFirstOpenKey, 0) != 0 || net.firstOpenSending) return;
  // Must come before Send, which reports a missing address at once; set afterwards, the flag would
  // stay true and block later attempts.
  net.firstOpenSending = true;
  // Stored once the logger took the message, so that a lost message is sent again later.
  net.Send(
      net.uri, message, false,
      [] {
        ZRNetWork::NetManager::Instance().firstOpenSending = false;
        QuorTools::QuorPlayerPrefs::SetInt(kFirstOpenKey, 1);
      },
      [] { ZRNetWork::NetManager::Instance().firstOpenSending = false; });
}
