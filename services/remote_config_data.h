#pragma once
// The maker's remote configuration: the endpoint's answer (code, msg, data), stored under
// "sc_remote_config" so that it survives restarts. Fields missing from a text keep the defaults
// of a new record. The fields named for the other mobile platform are kept but read nowhere.

#include <string>
#include <string_view>

#include "engine/assets/json_io.h"

namespace ZRNetWork {

class DataRemote {
 public:
  int Rate_indexShow = 6;
  int iOS_Rate_indexShow = 6;
  int Rate_levelStartShow = 2;
  int iOS_Rate_levelStartShow = 20;
  float Version_Adr = 0.4f;
  // The published version as the configuration wrote it, when it gave text ("1.10"): a number
  // would lose the trailing zero and read 1.10 as 1.1. Empty when it gave a number.
  std::string Version_Adr_Text;
  float Version_Ios = 0.1f;
  std::string Version_Ios_ReviewVersion = "0.1";
  int Adr_Ads_CapShowIntern = 20;
  int iOS_Ads_CapShowIntern = 20;
  int iOS_Ads_CapShowIntern_ReviewVersion = 20;
  bool Adr_IsShowSensitivePopIt = false;
  bool iOS_IsShowSensitivePopIt = false;
  bool iOS_IsShowSensitivePopIt_ReviewVersion = false;
  bool Adr_ShowInternAtStartMiniGame = false;
  bool iOS_ShowInternAtStartMiniGame = false;
  bool iOS_ShowInternAtStartMinigame_ReviewVersion = false;
  bool Adr_ShowInternAtExitMiniGame = false;
  bool iOS_ShowInternAtExitMiniGame = false;
  bool iOS_ShowInternAtExitMiniGame_ReviewVersion = false;
};

class RemoteConfigData {
 public:
  std::string code;
  std::string msg;
  DataRemote data;
};

engine::OrderedJson ToJson(const DataRemote& d);
engine::OrderedJson ToJson(const RemoteConfigData& r);
void ReadDataRemote(const engine::Json& j, DataRemote& out);
void ReadRemoteConfigData(const engine::Json& j, RemoteConfigData& out);

// Reads the endpoint's answer (used only as a reader).
class CSRemoteConfig {
 public:
  RemoteConfigData remoteConfigData;
  // Parses and stores; false (nothing stored) when the text is not a JSON object.
  bool OnData(std::string_view _json);
};

class RemoteConfigManager {
 public:
  static constexpr const char* REMOTE_CONFIG_KEY = "sc_remote_config";

  // The current values (the stored copy on first read; defaults, stored, when there is none or it
  // cannot be read).
  static const RemoteConfigData& Config();
  // Replaces the values and stores them.
  static void SetConfig(const RemoteConfigData& config);
  // Forgets the cached copy; the next read loads the store again (tests, a restart).
  static void Forget();
};

}  // namespace ZRNetWork
