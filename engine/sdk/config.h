#pragma once
// What the stand-in SDKs do and the keys they are given, read from the data folder:
//   config/ads.json       how each ad format behaves (fill or fail, delays, failures), close timing
//   config/services.json  SDK keys, the logger and remote-API endpoints, the access key, links
// Readers tolerate missing and unknown members; a missing file gives the defaults below.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk {

// The ad formats of the mediation network (the second network uses AppOpen and Interstitial).
enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner, MRec };
inline constexpr int kAdFormatCount = 5;

// The member name in ads.json: "interstitial", "rewarded", "appOpen", "banner", "mrec".
std::string_view AdFormatKey(AdFormat format);
std::optional<AdFormat> AdFormatFromKey(std::string_view key);
// The label ad info carries: "INTER", "REWARDED", "APPOPEN", "BANNER", "MREC".
std::string_view AdFormatLabel(AdFormat format);
// Shown on the test ad: "Interstitial", "Rewarded", "App open", "Banner", "Medium rectangle".
std::string_view AdFormatTitle(AdFormat format);
bool IsFullScreen(AdFormat format);

// How one format answers load and show requests.
struct AdBehaviour {
  bool fill = true;             // loads succeed (else they fail with "no fill")
  float loadDelay = 0.5f;       // seconds of unscaled time before a load answers
  bool displayFails = false;    // full-screen: showing fails
  bool neverCallBack = false;   // a load or show request produces no event at all
  double revenue = 0.002;       // paid per impression, in `currency`
  bool withholdReward = false;  // rewarded: closes without the reward event
  std::string rewardLabel = "coins";
  int rewardAmount = 1;
};

struct SecondNetworkConfig {
  std::string networkName = "Second Test Network";
  bool consentRequired = true;  // the consent form is needed until answered
  float consentDelay = 0.2f;    // seconds before consent-info updates answer
  AdBehaviour appOpen;
  AdBehaviour interstitial;
};

struct AdsConfig {
  std::string networkName = "Test Network";
  std::string currency = "USD";
  float closeDelaySeconds = 3.0f;  // the close button of a full-screen ad works after this
  float autoCloseSeconds = 0.0f;   // > 0: full-screen ads close by themselves after this
  AdBehaviour formats[kAdFormatCount];
  SecondNetworkConfig secondNetwork;

  AdsConfig();
  AdBehaviour& operator[](AdFormat f) { return formats[static_cast<int>(f)]; }
  const AdBehaviour& operator[](AdFormat f) const { return formats[static_cast<int>(f)]; }

  // Members missing from the text keep these defaults; text that is not JSON gives the defaults.
  static AdsConfig Parse(std::string_view text);
  // config/ads.json under the data root, or the defaults when it is missing.
  static AdsConfig Load();
};

// Keys and endpoints. Never log a key: log SecretState(key) instead.
struct ServicesConfig {
  std::string mediationSdkKey;
  std::string secondNetworkAppId;
  std::string attributionDevKey;
  std::string attributionAppId;
  std::string loggerUrl;
  std::string loggerKey;
  std::string remoteApiHost;
  std::string accessKey;
  std::string remoteValuesUrl;  // empty: remote values come from config/remote_values.json
  std::string storePageUrl;
  std::string developerPageUrl;

  static ServicesConfig Parse(std::string_view text);
  // config/services.json under the data root (empty values when it is missing).
  static ServicesConfig Load();
};

// "(set)" or "(not set)": what a log line says about a key.
std::string_view SecretState(const std::string& secret);

}  // namespace engine::sdk
