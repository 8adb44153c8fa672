// The weak-device rule and the switchable debug log.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/device_info.h"
#include "toolkit/hv_debug.h"

namespace {

using engine::LogCapture;
using Hv::Utilities::HvDebug;
using QuorTools::DeviceInfo;
using toolkit_test::ToolkitTest;

// Device facts come from a pair of replaceable callbacks, so the weak-device verdict can be
// checked for chosen models and memory sizes. The log tests change a stored setting and count the
// lines that LogCapture catches. Each table case opens its own capture, which keeps its counts
// apart from the others.
class DeviceDebugTest : public ToolkitTest {};

TEST_F(DeviceDebugTest, WeakDeviceRule) {
  struct Case {
    int ram;
    const char* model;
    bool weak;
  };
  // The sizes sit on both sides of two limits. Below 3072 the model does not matter, from 3072 to
  // 4095 it must contain a listed name, and from 4096 it no longer counts. So "Xiaomi Redmi 9A" is
  // weak at 4095 through "Redmi 9A" but not at 4096.
  const Case cases[] = {
      {2048, "Pixel 8 Pro", true},          // little memory: always weak
      {3071, "", true},
      {3072, "Pixel 8 Pro", false},
      {3500, "Xiaomi Redmi 9A", true},      // a listed model after the maker's name
      {3500, "samsung SM-A105F", true},
      {3500, "moto g(9) play", true},
      {3500, "Pixel 8 Pro", false},
      {4095, "Xiaomi Redmi 9A", true},
      {4095, "xiaomi redmi 9a", false},     // the test is case-sensitive
      {4096, "Xiaomi Redmi 9A", false},     // enough memory: never weak
      {8192, "vivo 1904", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.ram));
    // The callbacks refer to this test's table, so they are usable only while it runs.
    DeviceInfo::SetPlatformSource([&] { return std::string(c.model); }, [&] { return c.ram; });
    // Must exist before IsWeakDevice(), which writes the line counted below.
    LogCapture log;
    EXPECT_EQ(DeviceInfo::IsWeakDevice(), c.weak);
    EXPECT_EQ(log.Count("Device Model: " + std::string(c.model) + ", RAM: " + std::to_string(c.ram)), 1u);
    EXPECT_EQ(DeviceInfo::DeviceModel(), c.model);
    EXPECT_EQ(DeviceInfo::Ram(), c.ram);
  }
  // Pins the list's size and both ends, so an accidental edit there shows up.
  EXPECT_EQ(DeviceInfo::WeakDevices.size(), 22u);
  EXPECT_EQ(DeviceInfo::WeakDevices.front(), "Redmi 9A");
  EXPECT_EQ(DeviceInfo::WeakDevices.back(), "vivo 1904");
}

TEST_F(DeviceDebugTest, PlatformFactsByDefault) {
  // Null callbacks select the platform's own facts. These differ between machines, so the test
  // only asks for a non-empty model and some memory.
  DeviceInfo::SetPlatformSource(nullptr, nullptr);
  DeviceInfo::GetDeviceInfo();
  EXPECT_FALSE(DeviceInfo::DeviceModel().empty());
  EXPECT_GT(DeviceInfo::Ram(), 0);
}

TEST_F(DeviceDebugTest, DebugLogFollowsTheStoredSwitch) {
  struct Case {
    const char* what;
    int stored;  // -1: no key
    bool writes;
  };
  const Case cases[] = {
      {"no switch", -1, false},
      {"switch on", 1, true},
      {"another number", 2, false},
      {"switch off", 0, false},
  };
  auto& store = engine::SettingsStore::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store keeps the previous case's number, so the key is removed first; the case without a
    // key depends on it.
    store.DeleteKey("Vornik.Debug.Show");
    if (c.stored >= 0) store.SetInt("Vornik.Debug.Show", c.stored);
    LogCapture log;
    HvDebug::Log("plain line");
    HvDebug::LogFormat("score {0} of {1}", 3, true);
    HvDebug::LogWarning(std::string("a warning"));
    HvDebug::LogErrorFormat("error {0}", 1.5f);
    HvDebug::LogWarningFormat("level {0:D2} at {1:F1} s", 4, 2.25f);
    HvDebug::LogException(std::runtime_error("thrown"));
    // Writes nothing even with the switch on, so seven calls give six lines.
    HvDebug::LogAssertion("never written");
    std::size_t expected = c.writes ? 1u : 0u;
    EXPECT_EQ(log.Count("plain line"), expected);
    EXPECT_EQ(log.Count("score 3 of True"), expected);
    EXPECT_EQ(log.Count("a warning"), expected);
    EXPECT_EQ(log.Count("error 1.5"), expected);
    // D2 pads 4 to "04", and F1 rounds 2.25 up to 2.3. The value is exact in binary, so this is a
    // true tie, which rounding to even would turn into 2.2.
    EXPECT_EQ(log.Count("level 04 at 2.3 s"), expected);
    EXPECT_EQ(log.Count("thrown"), expected);
    EXPECT_EQ(log.Count("never written"), 0u);
    EXPECT_EQ(log.lines().size(), c.writes ? 6u : 0u);
  }
  HvDebug::Show();
  EXPECT_TRUE(HvDebug::IsShow());
  // Show() must go through the store; the fallback of -1 would expose a missing key.
  EXPECT_EQ(store.GetInt("Vornik.Debug.Show", -1), 1);
  HvDebug::Hide();
  EXPECT_FALSE(HvDebug::IsShow());
}

}  // namespace
