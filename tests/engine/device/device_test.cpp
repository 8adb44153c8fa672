#include "engine/device/device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

namespace {

namespace fs = std::filesystem;
using engine::Device;
using engine::NetworkReachability;
namespace detail = engine::device_detail;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Device, ApplicationIdentityComesFromTheShippedConfig) {
  Device::SetDataRoot(TRANQUO_SOURCE_DIR "/data");
  EXPECT_EQ(Device::ApplicationIdentifier(), "com.tranquo.game");
  // The version is the build's, set by the executable; the shipped config holds none.
  EXPECT_EQ(Device::ApplicationVersion(), "");
  Device::SetApplicationVersion("4.5.6");
  EXPECT_EQ(Device::ApplicationVersion(), "4.5.6");
  Device::SetDataRoot(TRANQUO_SOURCE_DIR "/data");  // a new data root keeps the build's version
  EXPECT_EQ(Device::ApplicationVersion(), "4.5.6");
  Device::SetApplicationVersion("");
  EXPECT_EQ(Device::ApplicationVersion(), "");
}

TEST(Device, ApplicationIdentityFollowsTheDataRoot) {
  fs::path root = fs::temp_directory_path() / ("tranquo-device-" + std::to_string(getpid()));
  fs::create_directories(root / "config");
  std::ofstream(root / "config" / "app.json") << R"({"version":"2.3.4","identifier":"com.x.y"})";
  Device::SetDataRoot(root.string());
  EXPECT_EQ(Device::ApplicationIdentifier(), "com.x.y");
  EXPECT_EQ(Device::ApplicationVersion(), "2.3.4");

  // Broken or missing files give empty values, never a crash.
  std::ofstream(root / "config" / "app.json") << "{not json";
  Device::SetDataRoot(root.string());
  EXPECT_EQ(Device::ApplicationIdentifier(), "");
  Device::SetDataRoot((root / "nowhere").string());
  EXPECT_EQ(Device::ApplicationVersion(), "");
  fs::remove_all(root);
}

TEST(Device, UniqueIdIsMadeOnceAndKeptInTheStorage) {
  std::string stored;
  int saves = 0;
  auto load = [&] { return stored; };
  auto save = [&](const std::string& id) {
    stored = id;
    ++saves;
  };

  Device::SetIdStorage(load, save);
  std::string first = Device::DeviceUniqueId();
  EXPECT_TRUE(detail::IsUuidV4(first)) << first;
  EXPECT_EQ(stored, first);
  EXPECT_EQ(Device::DeviceUniqueId(), first);

  // A later run (storage set again) reads the kept id instead of making one.
  Device::SetIdStorage(load, save);
  EXPECT_EQ(Device::DeviceUniqueId(), first);
  EXPECT_EQ(saves, 1);

  // A fresh store gets a fresh id.
  stored.clear();
  Device::SetIdStorage(load, save);
  std::string second = Device::DeviceUniqueId();
  EXPECT_NE(second, first);
  EXPECT_EQ(saves, 2);

  // Without storage the id still holds for the whole process.
  Device::SetIdStorage(nullptr, nullptr);
  std::string own = Device::DeviceUniqueId();
  EXPECT_TRUE(detail::IsUuidV4(own));
  EXPECT_EQ(Device::DeviceUniqueId(), own);
}

TEST(Device, UuidShape) {
  EXPECT_TRUE(detail::IsUuidV4("1b4e28ba-2fa1-41d2-883f-0016d3cca427"));
  EXPECT_FALSE(detail::IsUuidV4("1b4e28ba-2fa1-11d2-883f-0016d3cca427"));  // version 1
  EXPECT_FALSE(detail::IsUuidV4("1b4e28ba-2fa1-41d2-c83f-0016d3cca427"));  // wrong variant
  EXPECT_FALSE(detail::IsUuidV4("1B4E28BA-2FA1-41D2-883F-0016D3CCA427"));
  EXPECT_FALSE(detail::IsUuidV4("1b4e28ba2fa141d2883f0016d3cca427"));
  std::set<std::string> made;
  for (int i = 0; i < 50; ++i) {
    Device::SetIdStorage(nullptr, nullptr);
    made.insert(Device::DeviceUniqueId());
  }
  EXPECT_EQ(made.size(), 50u);
  for (const auto& id : made) EXPECT_TRUE(detail::IsUuidV4(id)) << id;
}

TEST(Device, RegionFromLocale) {
  struct Case {
    const char* locale;
    const char* region;
  } cases[] = {
      {"en_US.UTF-8", "US"}, {"de_DE", "DE"},   {"fr_ca.utf8", "CA"}, {"sr_RS@latin", "RS"},
      {"es_419.UTF-8", "419"}, {"C.UTF-8", ""},  {"POSIX", ""},        {"", ""},
      {"en_", ""},           {"en_USA", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(detail::RegionFromLocale(c.locale), c.region) << c.locale;
}

TEST(Device, RegionCodeReadsTheEnvironment) {
  {
    ScopedEnv all("LC_ALL", "pt_BR.UTF-8");
    ScopedEnv lang("LANG", "en_GB.UTF-8");
    EXPECT_EQ(Device::RegionCode(), "BR");
  }
  {
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv lang("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(Device::RegionCode(), "JP");
  }
  {
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv lang("LANG", "C.UTF-8");
    EXPECT_EQ(Device::RegionCode(), "US");
  }
}

TEST(Device, TimeZoneNames) {
  struct Case {
    const char* tz;
    const char* zone;
  } tzCases[] = {
      {"Europe/Berlin", "Europe/Berlin"},
      {":America/New_York", "America/New_York"},
      {"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
      {"UTC", "UTC"},
      {"Etc/GMT+5", "Etc/GMT+5"},
      {"Europe/Berlin\n", "Europe/Berlin"},  // /etc/timezone text
      {"CET-1CEST,M3.5.0,M10.5.0/3", ""},    // a rule, not a name
      {"EST5", ""},
      {"../etc/passwd", ""},
      {"", ""},
  };
  for (const auto& c : tzCases) EXPECT_EQ(detail::ZoneFromTzVariable(c.tz), c.zone) << c.tz;

  struct LinkCase {
    const char* target;
    const char* zone;
  } links[] = {
      {"/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin"},
      {"../usr/share/zoneinfo/Etc/UTC", "Etc/UTC"},
      {"/usr/share/zoneinfo/posix/Australia/Sydney", "Australia/Sydney"},
      {"/etc/alternatives/localtime", ""},
  };
  for (const auto& c : links) EXPECT_EQ(detail::ZoneFromLinkTarget(c.target), c.zone) << c.target;

  {
    ScopedEnv tz("TZ", "Pacific/Auckland");
    EXPECT_EQ(Device::TimeZoneName(), "Pacific/Auckland");
  }
  {
    // A rule in TZ falls through to the system's own setting, which is a name.
    ScopedEnv tz("TZ", "XYZ-3");
    std::string zone = Device::TimeZoneName();
    EXPECT_FALSE(zone.empty());
    EXPECT_FALSE(detail::ZoneFromTzVariable(zone).empty()) << zone;
  }
}

TEST(Device, ReachabilityFromInterfaces) {
  using I = detail::Interface;
  const I loopback{"lo", true, true, true, true};
  const I wifi{"wlan0", true, true, false, true};
  const I wifiDown{"wlan0", false, false, false, true};
  const I cableNoLink{"eth0", true, false, false, true};
  const I linkLocalOnly{"eth0", true, true, false, false};
  const I modem{"wwan0", true, true, false, true};
  struct Case {
    const char* name;
    std::vector<I> interfaces;
    NetworkReachability expected;
  } cases[] = {
      {"nothing", {}, NetworkReachability::NotReachable},
      {"loopback only", {loopback}, NetworkReachability::NotReachable},
      {"interface down", {loopback, wifiDown}, NetworkReachability::NotReachable},
      {"no carrier", {cableNoLink}, NetworkReachability::NotReachable},
      {"link-local address only", {linkLocalOnly}, NetworkReachability::NotReachable},
      {"wifi", {loopback, wifi}, NetworkReachability::ReachableViaLocalArea},
      {"modem", {loopback, modem}, NetworkReachability::ReachableViaCarrier},
      {"modem and wifi", {modem, wifi}, NetworkReachability::ReachableViaLocalArea},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detail::ReachabilityFrom(c.interfaces), c.expected)
        << c.name << " -> " << engine::NetworkReachabilityName(detail::ReachabilityFrom(c.interfaces));
  }
}

TEST(Device, OfflineForcesNotReachableAndLeavesNoTrace) {
  NetworkReachability real = Device::InternetReachability();
  Device::SetOffline(true);
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
  Device::SetOffline(false);
  EXPECT_EQ(Device::InternetReachability(), real);
}

TEST(Device, MachineFacts) {
  EXPECT_FALSE(Device::ModelName().empty());
  EXPECT_EQ(Device::PlatformName(), "Linux");
  int mb = Device::SystemMemoryMB();
  EXPECT_GT(mb, 64);
  EXPECT_LT(mb, 64 * 1024 * 1024);
}

}  // namespace
