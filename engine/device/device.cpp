/*
 * Facts about the machine and the application are gathered here from system files, environment
 * variables, network interfaces and a JSON config. The Device functions share one State, whose
 * mutex guards the cached config, device id and reachability. Config and id are read on first
 * request and kept until a setter clears them, while reachability is refreshed after a second. The
 * parsing helpers in device_detail depend only on their arguments, so they work without the State.
 */
#include "engine/device/device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "engine/core/log.h"

namespace engine {

namespace {

// The mutex covers all fields but offline, which is atomic because it is read before the lock is
// taken.
struct State {
  std::mutex mutex;

  std::string dataRoot = "data";
  bool appLoaded = false;
  std::string appIdentifier;
  std::string appVersion;
  std::string builtVersion;  // the executable's own, which wins over the config's

  std::function<std::string()> loadId;
  std::function<void(const std::string&)> saveId;
  std::string deviceId;

  std::atomic<bool> offline{false};
  bool reachabilityKnown = false;
  std::chrono::steady_clock::time_point reachabilityAt;
  NetworkReachability reachability = NetworkReachability::NotReachable;
};

State& S() {
  static State state;
  return state;
}

std::string Trim(std::string_view s) {
  // Takes unsigned char because isspace is undefined for negative char values.
  auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// A missing or unreadable file gives an empty string, which callers treat as having no answer.
std::string FirstLineOf(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  return Trim(line);
}

// A zone name as the time-zone database spells it ("Europe/Berlin", "UTC", "Etc/GMT+5"), not a
// POSIX rule such as "CET-1CEST".
bool LooksLikeZoneName(std::string_view name) {
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front()))) return false;
  // Refuses names that climb directories or end as one.
  if (name.find("..") != std::string_view::npos || name.back() == '/') return false;
  bool digit = false;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isdigit(u)) digit = true;
    if (!std::isalnum(u) && c != '_' && c != '-' && c != '+' && c != '/') return false;
  }
  // A digit is accepted only in a name with a slash: "Etc/GMT+5" passes, "CET-1CEST" does not.
  return !digit || name.find('/') != std::string_view::npos;
}

// Caller holds the lock.
void LoadAppConfig(State& s) {
  if (s.appLoaded) return;
  // Set before reading, so a missing or broken file is warned about once and not tried again until
  // SetDataRoot clears the flag.
  s.appLoaded = true;
  std::filesystem::path path = std::filesystem::path(s.dataRoot) / "config" / "app.json";
  std::ifstream in(path);
  if (!in) {
    Log::Warning("Device: no application config at ", path.string());
    return;
  }
  // The false argument turns parse exceptions off, and a syntax error gives a discarded value
  // instead.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Log::Warning("Device: application config ", path.string(), " is not a JSON object");
    return;
  }
  // A missing key or a value that is not a string gives an empty string.
  auto text = [&json](const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  s.appIdentifier = text("identifier");
  s.appVersion = text("version");
}

std::string MakeUuidV4() {
  std::random_device device;
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t word = device();
    // Splits each 32-bit word into four bytes, lowest first.
    for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
  // Keeps the low four bits: 0xAB becomes 0x4B, so the third group starts with 4.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  // Keeps the low six bits: 0xFF becomes 0xBF, so the fourth group starts with 8, 9, a or b.
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens before these bytes give groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 0x0F];
  }
  return out;
}

std::vector<device_detail::Interface> ReadInterfaces() {
  std::map<std::string, device_detail::Interface> byName;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    // getifaddrs lists an interface once for each address, so entries are merged by name and one
    // routable address is enough.
    auto& entry = byName[a->ifa_name];
    entry.name = a->ifa_name;
    entry.up = (a->ifa_flags & IFF_UP) != 0;
    entry.running = (a->ifa_flags & IFF_RUNNING) != 0;
    entry.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
    // An interface without an address has a null pointer here. Its flags are already recorded.
    if (!a->ifa_addr) continue;
    if (a->ifa_addr->sa_family == AF_INET) {
      const auto* in4 = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
      // Converted to host order so that the shift below yields the first two octets.
      std::uint32_t host = ntohl(in4->sin_addr.s_addr);
      bool linkLocal = (host >> 16) == 0xA9FE;  // 169.254/16
      if (host != 0 && !linkLocal) entry.hasRoutableAddress = true;
    } else if (a->ifa_addr->sa_family == AF_INET6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
      const std::uint8_t* b = in6->sin6_addr.s6_addr;
      // The prefix is ten bits long: the whole first byte and the top two bits of the second,
      // hence the 0xC0 mask.
      bool linkLocal = b[0] == 0xFE && (b[1] & 0xC0) == 0x80;  // fe80::/10
      bool loopback = IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
      if (!linkLocal && !loopback && !IN6_IS_ADDR_UNSPECIFIED(&in6->sin6_addr)) {
        entry.hasRoutableAddress = true;
      }
    }
  }
  freeifaddrs(list);
  std::vector<device_detail::Interface> out;
  for (auto& [name, entry] : byName) out.push_back(std::move(entry));
  return out;
}

}  // namespace

std::string_view NetworkReachabilityName(NetworkReachability value) {
  switch (value) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrier: return "ReachableViaCarrier";
    case NetworkReachability::ReachableViaLocalArea: return "ReachableViaLocalArea";
  }
  // Reached only by a value outside the enum.
  return "NotReachable";
}

namespace device_detail {

std::string RegionFromLocale(std::string_view locale) {
  // Drops the encoding and modifier: "de_DE.UTF-8" becomes "de_DE" and gives "DE", while "C.UTF-8"
  // becomes "C" and has no region.
  locale = locale.substr(0, locale.find_first_of(".@"));
  // The last underscore counts, so "zh_Hant_TW" gives "TW".
  auto underscore = locale.rfind('_');
  if (underscore == std::string_view::npos) return {};
  std::string_view region = locale.substr(underscore + 1);
  auto all = [region](auto test) {
    for (char c : region) {
      if (!test(static_cast<unsigned char>(c))) return false;
    }
    return true;
  };
  auto letter = [](unsigned char c) { return std::isalpha(c) != 0; };
  auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
  if (region.size() == 2 && all(letter)) {
    std::string out(region);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
  }
  if (region.size() == 3 && all(digit)) return std::string(region);  // "es_419"
  return {};
}

std::string ZoneFromLinkTarget(std::string_view target) {
  auto at = target.find("zoneinfo/");
  if (at == std::string_view::npos) return {};
  // 9 is the length of "zoneinfo/". A target of "/usr/share/zoneinfo/posix/Europe/Berlin" ends up
  // as "Europe/Berlin".
  std::string_view name = target.substr(at + 9);
  for (std::string_view prefix : {"posix/", "right/"}) {
    if (name.starts_with(prefix)) name.remove_prefix(prefix.size());
  }
  return LooksLikeZoneName(name) ? std::string(name) : std::string();
}

std::string ZoneFromTzVariable(std::string_view tz) {
  std::string trimmed = Trim(tz);
  std::string_view name = trimmed;
  // POSIX allows a leading colon in TZ. An absolute path after it is read like a link target.
  if (name.starts_with(':')) name.remove_prefix(1);
  if (name.starts_with('/')) return ZoneFromLinkTarget(name);
  return LooksLikeZoneName(name) ? std::string(name) : std::string();
}

NetworkReachability ReachabilityFrom(const std::vector<Interface>& interfaces) {
  static const std::array<std::string_view, 4> carrierPrefixes = {"wwan", "ppp", "rmnet", "ccmni"};
  bool carrier = false;
  for (const Interface& i : interfaces) {
    if (!i.up || !i.running || i.loopback || !i.hasRoutableAddress) continue;
    bool isCarrier = false;
    for (std::string_view prefix : carrierPrefixes) {
      if (i.name.starts_with(prefix)) isCarrier = true;
    }
    // One usable interface that is not a carrier's settles the answer, whatever the order. With
    // "wwan0" and "wlan0" both usable, the result is ReachableViaLocalArea.
    if (!isCarrier) return NetworkReachability::ReachableViaLocalArea;
    carrier = true;
  }
  return carrier ? NetworkReachability::ReachableViaCarrier : NetworkReachability::NotReachable;
}

// Accepts lower-case hex only, the form MakeUuidV4 writes. Index 14 holds the version digit and
// index 19 the variant digit.
bool IsUuidV4(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return text[14] == '4' && std::string_view("89ab").find(text[19]) != std::string_view::npos;
}

}  // namespace device_detail

std::string Device::ModelName() {
  std::string name = FirstLineOf("/sys/devices/virtual/dmi/id/product_name");
  return name.empty() ? "Desktop" : name;
}

int Device::SystemMemoryMB() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    // Multiplied as long long before dividing: 4194304 pages of 4096 bytes give 16384 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  }
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kb = 0;
  while (in >> key >> kb) {
    if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    // Skips the unit after the number, so the next read starts at a key.
    in.ignore(256, '\n');
  }
  return 0;
}

std::string Device::PlatformName() { return "Linux"; }

void Device::SetDataRoot(std::string path) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.dataRoot = std::move(path);
  // Forgets the old config, so the next getter reads the file under the new root.
  s.appLoaded = false;
  s.appIdentifier.clear();
  s.appVersion.clear();
}

std::string Device::ApplicationIdentifier() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  LoadAppConfig(s);
  return s.appIdentifier;
}

std::string Device::ApplicationVersion() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // With a built version set, the config file is not read at all. Setting an empty version brings
  // the config's back.
  if (!s.builtVersion.empty()) return s.builtVersion;
  LoadAppConfig(s);
  return s.appVersion;
}

void Device::SetApplicationVersion(std::string version) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.builtVersion = std::move(version);
}

void Device::SetIdStorage(std::function<std::string()> load,
                          std::function<void(const std::string&)> save) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.loadId = std::move(load);
  s.saveId = std::move(save);
  // Drops the cached id, so the next request goes through the new load function.
  s.deviceId.clear();
}

std::string Device::DeviceUniqueId() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.deviceId.empty()) return s.deviceId;
  // Both callbacks run under the lock, which is not recursive, so they must not call Device
  // functions that take it.
  if (s.loadId) s.deviceId = s.loadId();
  if (s.deviceId.empty()) {
    s.deviceId = MakeUuidV4();
    // Only a newly made id is saved. Without a save function it lasts until the process ends or
    // SetIdStorage clears it.
    if (s.saveId) s.saveId(s.deviceId);
  }
  return s.deviceId;
}

std::string Device::RegionCode() {
  for (const char* name : {"LC_ALL", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string region = device_detail::RegionFromLocale(value);
    // The first variable that is set decides: with LC_ALL "C" the answer is "US" and LANG is not
    // consulted.
    return region.empty() ? "US" : region;
  }
  return "US";
}

std::string Device::TimeZoneName() {
  // A TZ value that is not a zone name, such as a POSIX rule, falls through to the system files.
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    if (std::string zone = device_detail::ZoneFromTzVariable(tz); !zone.empty()) return zone;
  }
  if (std::string zone = device_detail::ZoneFromTzVariable(FirstLineOf("/etc/timezone"));
      !zone.empty()) {
    return zone;
  }
  std::error_code error;
  // With an error code this does not throw when /etc/localtime is missing or a plain file rather
  // than a link.
  std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", error);
  if (!error) {
    if (std::string zone = device_detail::ZoneFromLinkTarget(target.string()); !zone.empty()) {
      return zone;
    }
  }
  return "UTC";
}

NetworkReachability Device::InternetReachability() {
  State& s = S();
  // Checked ahead of the cache, so going offline takes effect on the next call.
  if (s.offline.load()) return NetworkReachability::NotReachable;
  std::lock_guard lock(s.mutex);
  auto now = std::chrono::steady_clock::now();
  // The steady clock keeps the one-second limit right when the wall clock is changed. Only
  // interface state is read, and no connection is tried.
  if (!s.reachabilityKnown || now - s.reachabilityAt >= std::chrono::seconds(1)) {
    s.reachability = device_detail::ReachabilityFrom(ReadInterfaces());
    s.reachabilityAt = now;
    s.reachabilityKnown = true;
  }
  return s.reachability;
}

void Device::SetOffline(bool offline) { S().offline.store(offline); }

}  // namespace engine
