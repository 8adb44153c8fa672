#pragma once
// The maker's own services over HTTP: the event logger (a JSON POST per message, the address
// chosen by the application identifier), the user registration and the remote configuration
// (Kz_Interface applies it after every stored download). NetManager is the client, kept for the
// run; NetMonobehavior runs the requests in the frame loop.
//
// Nothing waits for these requests and nothing retries them; failures are logged. Keys and
// device ids are never written to the log: addresses are logged in their safe form (no query
// values) and answers as a short excerpt. Answers are capped like every HTTP reply (256 KB).

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/net/http.h"
#include "engine/sdk/sdk_module.h"
#include "services/net_messages.h"
#include "toolkit/singleton.h"

namespace ZRNetWork {

class NetManager {
 public:
  std::string uri;
  std::string platform = "PC";
  std::string version = "1.0";
  std::string country = "EN";
  bool firstOpenSending = false;  // a first-open message is on its way

  // Raised after a downloaded remote configuration has been stored.
  static engine::sdk::Listeners<>& OnCallback();
  static engine::sdk::Listeners<const std::string&>& OnCallbackGiftCode();  // never raised

  static NetManager& Instance();
  // Drops the client (the next Instance() makes a new one) and its callbacks (tests).
  static void Destroy();

  // Stores the logger address, takes the device's version and region, registers the user and
  // asks for the remote configuration.
  void Start(const std::string& uri);
  void SendNotifyUser();
  void LoadRemoteConfig(const std::string& _keyValue);

  void Send(const CSMessage& message, bool isImportant = false);
  void Send(const std::string& url, const CSMessage& message, bool isRequiredHeader);
  // onFailure runs when the message was not taken (network error, HTTP error status, no address).
  void Send(const std::string& url, const CSMessage& message, bool isRequiredHeader, std::function<void()> onSuccess,
            std::function<void()> onFailure = {});

  // The remote configuration request's answers.
  void OnRemoteConfigSuccess(const engine::HttpResponse& response);
  void OnRemoteConfigError(const engine::HttpResponse& response);

  // The code of a remote configuration answer that is applied.
  static constexpr const char* kSuccessCode = "200";
};

}  // namespace ZRNetWork

class NetMonobehavior : public ZRSDK::Singleton::TKSDK_PersistentSingleton<NetMonobehavior> {
 public:
  using Callback = std::function<void(const engine::HttpResponse&)>;
  static constexpr float kTimeoutSeconds = 5.0f;
  static constexpr const char* kPushLogKey = "keyIsOpenPushLog";

  // Configuration (config/maker.json for what is left empty).
  std::string accessKey;
  ZRNetWork::Evironment eviroment = ZRNetWork::Evironment::RELEASED;
  std::map<std::string, std::string> _gameUris;
  std::map<std::string, std::string> _gameUrisIOS;  // not used on this platform
  std::string remoteApiHost;

  // POST of the JSON text; success gets the answer (HTTP error statuses are failures).
  void Send(const std::string& uri, const std::string& data, bool isRequireKey, Callback onSuccess = {},
            Callback onError = {});
  // The remote configuration GET.
  void LoadEvent(const std::string& keyValue, Callback onSuccess, Callback onError);
  void Get(const std::string& uri, Callback onSuccess, Callback onError);
  // The address LoadEvent asks (with the device id; never logged as it is).
  std::string RemoteConfigUrl(const std::string& keyValue) const;

  bool IsOpenPushLog() const;
  void SetIsOpenPushLog(bool value);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Fill();
  bool filled_ = false;
};

// Builds and posts the logger's messages.
class LogManager {
 public:
  static constexpr const char* kFirstOpenKey = "logFirstOpenGame";

  static void LogAds(ZRNetWork::AdsType type, const std::string& adWhere, int level);
  static void LogLevel(int level, ZRNetWork::LevelDifficulty difficulty, int duration,
                       ZRNetWork::PassLevelStatus status, const std::string& where);
  static void LogResource(ZRNetWork::FlowType flowType, ZRNetWork::CurrencyType currency, int amount,
                          const std::string& where, int level);
  // Once per installation: the first-open message; the flag is stored once the logger took it.
  static void LogFirstOpen();

  // The messages as built (tests read them).
  static ZRNetWork::CSAdLog BuildAdLog(ZRNetWork::AdsType type, const std::string& adWhere, int level);
  static ZRNetWork::CSLevelLog BuildLevelLog(int level, ZRNetWork::LevelDifficulty difficulty, int duration,
                                             ZRNetWork::PassLevelStatus status, const std::string& where);
  static ZRNetWork::CSResourceLog BuildResourceLog(ZRNetWork::FlowType flowType, ZRNetWork::CurrencyType currency,
                                                   int amount, const std::string& where, int level);
  static ZRNetWork::CSFirstOpenLog BuildFirstOpenLog();
};
