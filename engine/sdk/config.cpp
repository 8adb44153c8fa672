/*
 * Turns two JSON files into plain config structs. Each Load reads the text and hands it to Parse,
 * which starts from a struct holding the defaults and overwrites only what the text provides, so a
 * missing or malformed file logs a warning and still yields a usable config. One table ties each
 * ad format to its JSON key and its display names, and drives both the name lookups and the
 * parsing of the per-format sections.
 */
#include "engine/sdk/config.h"

#include <array>

#include "engine/assets/assets.h"
#include "engine/assets/json_io.h"
#include "engine/core/log.h"

namespace engine::sdk {
namespace {

struct FormatNames {
  AdFormat format;
  std::string_view key;
  std::string_view label;
  std::string_view title;
};

// Rows must stay in the order of the AdFormat enum, because the name lookups index by the enum's
// value. Swapping two rows would swap their labels, while AdFormatFromKey, which reads the format
// field, would still be right.
constexpr std::array<FormatNames, kAdFormatCount> kFormats{{
    {AdFormat::Interstitial, "interstitial", "INTER", "Interstitial"},
    {AdFormat::Rewarded, "rewarded", "REWARDED", "Rewarded"},
    {AdFormat::AppOpen, "appOpen", "APPOPEN", "App open"},
    {AdFormat::Banner, "banner", "BANNER", "Banner"},
    {AdFormat::MRec, "mrec", "MREC", "Medium rectangle"},
}};

// Overwrites b in place, so what it held before serves as the defaults. Anything but a JSON object
// leaves it untouched.
void ReadBehaviour(const Json& j, AdBehaviour& b) {
  if (!j.is_object()) return;
  ReadMember(j, "fill", b.fill);
  ReadMember(j, "loadDelay", b.loadDelay);
  ReadMember(j, "displayFails", b.displayFails);
  ReadMember(j, "neverCallBack", b.neverCallBack);
  ReadMember(j, "revenue", b.revenue);
  ReadMember(j, "withholdReward", b.withholdReward);
  ReadMember(j, "rewardLabel", b.rewardLabel);
  ReadMember(j, "rewardAmount", b.rewardAmount);
  // A negative delay counts as none: -0.5 becomes 0.
  if (b.loadDelay < 0.0f) b.loadDelay = 0.0f;
}

// Null when j is not an object or lacks the name, so callers need one test for both. The pointer
// refers into j and is valid only while j lives unchanged.
const Json* Member(const Json& j, const char* name) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(name);
  return it == j.end() ? nullptr : &*it;
}

// Reads a string nested one level down, as in {"logger": {"url": ...}}. Without the group, out
// keeps its value.
void ReadString(const Json& j, const char* group, const char* name, std::string& out) {
  if (const Json* g = Member(j, group)) ReadMember(*g, name, out);
}

}  // namespace

// These three index the table directly, so the format must be one of the enum's own values.
std::string_view AdFormatKey(AdFormat format) { return kFormats[static_cast<int>(format)].key; }
std::string_view AdFormatLabel(AdFormat format) { return kFormats[static_cast<int>(format)].label; }
std::string_view AdFormatTitle(AdFormat format) { return kFormats[static_cast<int>(format)].title; }

// The match is exact, including case: "appOpen" is found, "appopen" gives nullopt.
std::optional<AdFormat> AdFormatFromKey(std::string_view key) {
  for (const auto& f : kFormats) {
    if (f.key == key) return f.format;
  }
  return std::nullopt;
}

bool IsFullScreen(AdFormat format) {
  return format == AdFormat::Interstitial || format == AdFormat::Rewarded || format == AdFormat::AppOpen;
}

// Sets revenues that differ by format. Interstitial is not listed and keeps the 0.002 of
// AdBehaviour, as does the second network's interstitial.
AdsConfig::AdsConfig() {
  (*this)[AdFormat::Rewarded].revenue = 0.01;
  (*this)[AdFormat::AppOpen].revenue = 0.003;
  (*this)[AdFormat::Banner].revenue = 0.0005;
  (*this)[AdFormat::MRec].revenue = 0.001;
  secondNetwork.appOpen.revenue = 0.003;
}

// For example, {"banner": {"fill": false}} turns off only the banner's fill; its revenue stays at
// the constructor's 0.0005 and the other formats are unchanged.
AdsConfig AdsConfig::Parse(std::string_view text) {
  AdsConfig config;
  std::optional<Json> parsed = ParseJson(text);
  if (!parsed || !parsed->is_object()) {
    Log::Warning("Ads config is not a JSON object; the test ads use their defaults");
    return config;
  }
  const Json& j = *parsed;
  ReadMember(j, "networkName", config.networkName);
  ReadMember(j, "currency", config.currency);
  ReadMember(j, "closeDelaySeconds", config.closeDelaySeconds);
  ReadMember(j, "autoCloseSeconds", config.autoCloseSeconds);
  for (const auto& f : kFormats) {
    // The key is a string_view, which does not promise a terminating zero, so it is copied into a
    // string. That temporary outlives the Member call, which is all that needs it.
    if (const Json* m = Member(j, std::string(f.key).c_str())) ReadBehaviour(*m, config[f.format]);
  }
  if (const Json* second = Member(j, "secondNetwork")) {
    SecondNetworkConfig& s = config.secondNetwork;
    ReadMember(*second, "networkName", s.networkName);
    ReadMember(*second, "consentRequired", s.consentRequired);
    ReadMember(*second, "consentDelay", s.consentDelay);
    // Only these two formats exist for the second network, so they are read by name and not
    // through the table.
    if (const Json* m = Member(*second, "appOpen")) ReadBehaviour(*m, s.appOpen);
    if (const Json* m = Member(*second, "interstitial")) ReadBehaviour(*m, s.interstitial);
  }
  return config;
}

AdsConfig AdsConfig::Load() {
  std::optional<std::string> text = Assets::ReadText("config/ads.json");
  if (!text) {
    Log::Warning("No config/ads.json; the test ads use their defaults");
    return AdsConfig{};
  }
  return Parse(*text);
}

// Every field starts empty and stays so when its group or member is absent; SecretState reports
// such a key as "(not set)".
ServicesConfig ServicesConfig::Parse(std::string_view text) {
  ServicesConfig c;
  std::optional<Json> parsed = ParseJson(text);
  if (!parsed || !parsed->is_object()) {
    Log::Warning("Services config is not a JSON object; no keys or endpoints are set");
    return c;
  }
  const Json& j = *parsed;
  ReadString(j, "mediation", "sdkKey", c.mediationSdkKey);
  ReadString(j, "secondNetwork", "appId", c.secondNetworkAppId);
  ReadString(j, "attribution", "devKey", c.attributionDevKey);
  ReadString(j, "attribution", "appId", c.attributionAppId);
  ReadString(j, "logger", "url", c.loggerUrl);
  ReadString(j, "logger", "key", c.loggerKey);
  ReadString(j, "remoteApi", "host", c.remoteApiHost);
  ReadString(j, "remoteApi", "accessKey", c.accessKey);
  ReadString(j, "remoteValues", "url", c.remoteValuesUrl);
  ReadString(j, "links", "storePage", c.storePageUrl);
  ReadString(j, "links", "developerPage", c.developerPageUrl);
  return c;
}

ServicesConfig ServicesConfig::Load() {
  std::optional<std::string> text = Assets::ReadText("config/services.json");
  if (!text) {
    Log::Warning("No config/services.json; no keys or endpoints are set");
    return ServicesConfig{};
  }
  return Parse(*text);
}

// Depends only on whether the string is empty, so no part of the key reaches the caller. The views
// point to literals and stay valid.
std::string_view SecretState(const std::string& secret) { return secret.empty() ? "(not set)" : "(set)"; }

}  // namespace engine::sdk
