#pragma once
// The services' deployment values, read from the data folder:
//   config/ad_units.json  the ad unit ids of both networks and the second network's test devices
//   config/maker.json     the maker's hosts, access key, logger address map and group links
// The SDK keys themselves live in config/services.json (engine::sdk::ServicesConfig).
// Readers tolerate missing and unknown members; a missing file gives empty values. Keys and
// device ids are never logged.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tranquo::Services {

struct AdUnitsConfig {
  // The mediation network's units of its five formats.
  std::string interstitial;
  std::string rewarded;
  std::string banner;
  std::string appOpen;
  std::string mrec;
  // The second network's units, tier 1 first.
  std::array<std::string, 3> appOpenTiers;
  std::array<std::string, 3> interstitialTiers;
  std::vector<std::string> testDeviceIds;

  static AdUnitsConfig Parse(std::string_view text);
  static AdUnitsConfig Load();
};

struct MakerConfig {
  std::string accessKey;
  std::string remoteApiHost;  // scheme and host, no trailing slash
  std::string environment = "RELEASED";
  std::map<std::string, std::string> gameUris;     // application identifier -> logger address
  std::map<std::string, std::string> gameUrisIOS;  // other platform's store number -> logger address
  std::string groupAppLink;
  std::string groupWebPage;

  static MakerConfig Parse(std::string_view text);
  static MakerConfig Load();
};

// The address as the log shows it: the engine's safe form (no user info, every query value "***").
std::string MaskApiKey(std::string_view address);

}  // namespace Tranquo::Services
