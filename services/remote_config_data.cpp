/*
 * Converts the remote configuration between JSON and records, and keeps one copy in memory backed
 * by the settings store. Config fills the in-memory copy on first use, parsing the stored text
 * through CSRemoteConfig, and SetConfig replaces both copies at once. The writer and reader
 * functions mirror each other key by key, so a field added to one must be added to the other or it
 * is lost at the next restart.
 */
#include "services/remote_config_data.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "toolkit/helpers.h"

namespace ZRNetWork {
namespace {

// An empty optional means not loaded yet, which differs from a loaded record that holds only
// defaults. Being a local static, it is created on first use.
std::optional<RemoteConfigData>& Cache() {
  static std::optional<RemoteConfigData> cache;
  return cache;
}

void Store(const RemoteConfigData& r) {
  engine::SettingsStore::Instance().SetString(RemoteConfigManager::REMOTE_CONFIG_KEY, engine::WriteJson(ToJson(r)));
}

}  // namespace

engine::OrderedJson ToJson(const DataRemote& d) {
  engine::OrderedJson j = engine::OrderedJson::object();
  j["Rate_indexShow"] = d.Rate_indexShow;
  j["iOS_Rate_indexShow"] = d.iOS_Rate_indexShow;
  j["Rate_levelStartShow"] = d.Rate_levelStartShow;
  j["iOS_Rate_levelStartShow"] = d.iOS_Rate_levelStartShow;
  // Text takes precedence over the number, so a version received as "1.10" is stored as "1.10"
  // again and survives any number of restarts.
  if (d.Version_Adr_Text.empty()) {
    j["Version_Adr"] = engine::JsonFloat(d.Version_Adr);
  } else {
    j["Version_Adr"] = d.Version_Adr_Text;
  }
  j["Version_Ios"] = engine::JsonFloat(d.Version_Ios);
  j["Version_Ios_ReviewVersion"] = d.Version_Ios_ReviewVersion;
  j["Adr_Ads_CapShowIntern"] = d.Adr_Ads_CapShowIntern;
  j["iOS_Ads_CapShowIntern"] = d.iOS_Ads_CapShowIntern;
  j["iOS_Ads_CapShowIntern_ReviewVersion"] = d.iOS_Ads_CapShowIntern_ReviewVersion;
  j["Adr_IsShowSensitivePopIt"] = d.Adr_IsShowSensitivePopIt;
  j["iOS_IsShowSensitivePopIt"] = d.iOS_IsShowSensitivePopIt;
  j["iOS_IsShowSensitivePopIt_ReviewVersion"] = d.iOS_IsShowSensitivePopIt_ReviewVersion;
  j["Adr_ShowInternAtStartMiniGame"] = d.Adr_ShowInternAtStartMiniGame;
  j["iOS_ShowInternAtStartMiniGame"] = d.iOS_ShowInternAtStartMiniGame;
  // This key spells Minigame with a small g, unlike its neighbours. JSON keys are case-sensitive,
  // so the spelling must match the one in ReadDataRemote.
  j["iOS_ShowInternAtStartMinigame_ReviewVersion"] = d.iOS_ShowInternAtStartMinigame_ReviewVersion;
  j["Adr_ShowInternAtExitMiniGame"] = d.Adr_ShowInternAtExitMiniGame;
  j["iOS_ShowInternAtExitMiniGame"] = d.iOS_ShowInternAtExitMiniGame;
  j["iOS_ShowInternAtExitMiniGame_ReviewVersion"] = d.iOS_ShowInternAtExitMiniGame_ReviewVersion;
  return j;
}

engine::OrderedJson ToJson(const RemoteConfigData& r) {
  engine::OrderedJson j = engine::OrderedJson::object();
  j["code"] = r.code;
  j["msg"] = r.msg;
  j["data"] = ToJson(r.data);
  return j;
}

// Overwrites members of an existing record, so what the caller put there beforehand serves as the
// fallback for absent keys.
void ReadDataRemote(const engine::Json& j, DataRemote& d) {
  using engine::ReadMember;
  ReadMember(j, "Rate_indexShow", d.Rate_indexShow);
  ReadMember(j, "iOS_Rate_indexShow", d.iOS_Rate_indexShow);
  ReadMember(j, "Rate_levelStartShow", d.Rate_levelStartShow);
  ReadMember(j, "iOS_Rate_levelStartShow", d.iOS_Rate_levelStartShow);
  // The version may arrive as text or as a number. Text fills both fields, so "1.10" keeps its
  // spelling while the float holds 1.1. The numeric branch leaves Version_Adr_Text untouched,
  // which is why the record should start out fresh.
  if (auto it = j.find("Version_Adr"); it != j.end() && it->is_string()) {
    d.Version_Adr_Text = it->get<std::string>();
    d.Version_Adr = QuorTools::Helpers::ParseFloatWithPoint(d.Version_Adr_Text);
  } else {
    ReadMember(j, "Version_Adr", d.Version_Adr);
  }
  ReadMember(j, "Version_Ios", d.Version_Ios);
  ReadMember(j, "Version_Ios_ReviewVersion", d.Version_Ios_ReviewVersion);
  ReadMember(j, "Adr_Ads_CapShowIntern", d.Adr_Ads_CapShowIntern);
  ReadMember(j, "iOS_Ads_CapShowIntern", d.iOS_Ads_CapShowIntern);
  ReadMember(j, "iOS_Ads_CapShowIntern_ReviewVersion", d.iOS_Ads_CapShowIntern_ReviewVersion);
  ReadMember(j, "Adr_IsShowSensitivePopIt", d.Adr_IsShowSensitivePopIt);
  ReadMember(j, "iOS_IsShowSensitivePopIt", d.iOS_IsShowSensitivePopIt);
  ReadMember(j, "iOS_IsShowSensitivePopIt_ReviewVersion", d.iOS_IsShowSensitivePopIt_ReviewVersion);
  ReadMember(j, "Adr_ShowInternAtStartMiniGame", d.Adr_ShowInternAtStartMiniGame);
  ReadMember(j, "iOS_ShowInternAtStartMiniGame", d.iOS_ShowInternAtStartMiniGame);
  ReadMember(j, "iOS_ShowInternAtStartMinigame_ReviewVersion", d.iOS_ShowInternAtStartMinigame_ReviewVersion);
  ReadMember(j, "Adr_ShowInternAtExitMiniGame", d.Adr_ShowInternAtExitMiniGame);
  ReadMember(j, "iOS_ShowInternAtExitMiniGame", d.iOS_ShowInternAtExitMiniGame);
  ReadMember(j, "iOS_ShowInternAtExitMiniGame_ReviewVersion", d.iOS_ShowInternAtExitMiniGame_ReviewVersion);
}

void ReadRemoteConfigData(const engine::Json& j, RemoteConfigData& r) {
  engine::ReadMember(j, "code", r.code);
  engine::ReadMember(j, "msg", r.msg);
  // A missing or non-object "data" is skipped, leaving r.data as it was while code and msg are
  // still read.
  if (auto it = j.find("data"); it != j.end() && it->is_object()) ReadDataRemote(*it, r.data);
}

bool CSRemoteConfig::OnData(std::string_view _json) {
  std::optional<engine::Json> j = engine::ParseJson(_json);
  if (!j || !j->is_object()) return false;
  // The reset comes after the parse check, so bad text leaves the previous record intact, and
  // before the read, so no value from an earlier answer shows through. Only this member changes;
  // saving is up to RemoteConfigManager.
  remoteConfigData = RemoteConfigData{};
  ReadRemoteConfigData(*j, remoteConfigData);
  return true;
}

// The reference points into the cache. A later SetConfig changes the values seen through it, and
// Forget ends its validity, so callers should not hold it across that call.
const RemoteConfigData& RemoteConfigManager::Config() {
  std::optional<RemoteConfigData>& cache = Cache();
  if (cache) return *cache;
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  if (store.HasKey(REMOTE_CONFIG_KEY)) {
    CSRemoteConfig reader;
    if (reader.OnData(store.GetString(REMOTE_CONFIG_KEY))) {
      cache = reader.remoteConfigData;
      return *cache;
    }
    engine::Log::Warning("The stored remote configuration cannot be read; using the defaults");
  }
  // Reached when nothing is stored or the text is unreadable. Saving the defaults replaces
  // unreadable text, so the next start does not meet it again. It also fixes these values for the
  // installation: defaults changed later in DataRemote do not override keys already saved.
  cache = RemoteConfigData{};
  Store(*cache);
  return *cache;
}

void RemoteConfigManager::SetConfig(const RemoteConfigData& config) {
  Cache() = config;
  Store(config);
}

void RemoteConfigManager::Forget() { Cache().reset(); }

}  // namespace ZRNetWork
