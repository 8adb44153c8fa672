#pragma once
// Facts about the device and the application: model, memory, platform, the application's
// identifier and version, a unique device id, region, time zone and internet reachability.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

std::string_view NetworkReachabilityName(NetworkReachability value);

class Device {
 public:
  static std::string ModelName();
  static int SystemMemoryMB();
  static std::string PlatformName();

  // The identifier and version come from <data root>/config/app.json ("data" until set); a
  // version the executable sets (its build's own) wins over the file's.
  static void SetDataRoot(std::string path);
  static std::string ApplicationIdentifier();
  static std::string ApplicationVersion();
  static void SetApplicationVersion(std::string version);  // empty: the file's again

  // The settings-store key the application keeps the id under.
  static constexpr const char* kIdStoreKey = "engine.device_id";

  // Made once (a random UUID) and kept through the storage given here; without storage the id
  // lives as long as the process. Setting the storage makes the next call load again.
  static void SetIdStorage(std::function<std::string()> load,
                           std::function<void(const std::string&)> save);
  static std::string DeviceUniqueId();

  static std::string RegionCode();    // "US" when the locale names none
  static std::string TimeZoneName();  // standard name such as "Europe/Berlin"; "UTC" if unknown

  // Looks at the network interfaces (at most once a second); offline forces NotReachable.
  static NetworkReachability InternetReachability();
  static void SetOffline(bool offline);
};

// The pieces behind Device, apart so that tests can feed them.
namespace device_detail {

// "en_US.UTF-8" -> "US"; empty when the text names no region.
std::string RegionFromLocale(std::string_view locale);
// A TZ value, /etc/timezone text or /etc/localtime link target -> standard name, or empty.
std::string ZoneFromTzVariable(std::string_view tz);
std::string ZoneFromLinkTarget(std::string_view target);

struct Interface {
  std::string name;
  bool up = false;
  bool running = false;
  bool loopback = false;
  bool hasRoutableAddress = false;  // an IPv4 or IPv6 address other than link-local
};
NetworkReachability ReachabilityFrom(const std::vector<Interface>& interfaces);

bool IsUuidV4(std::string_view text);

}  // namespace device_detail

}  // namespace engine
