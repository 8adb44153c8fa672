#pragma once
// A clean slate for toolkit tests: an empty settings store (in memory), no profile loaded, no
// listeners on the game's bus, a strong test device, and the engine's random source reseeded.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/store/settings_store.h"
#include "toolkit/device_info.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace toolkit_test {

inline void ResetToolkitState() {
  engine::SettingsStore::Instance().DeleteAll();
  QuorTools::StaticVariables::Forget();
  QuorTools::StaticVariables::isCheckedUpdate = false;
  QuorTools::StaticVariables::isRemindOfferLater = false;
  QuorTools::EventDispatcher::instance().RemoveAllListeners();
  QuorTools::DeviceInfo::SetPlatformSource([] { return std::string("Test Phone"); }, [] { return 8192; });
  engine::Random::SetSource(nullptr);
  engine::Random::InitState(1);
}

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetToolkitState(); }
  void TearDown() override {
    ResetToolkitState();
    QuorTools::DeviceInfo::SetPlatformSource(nullptr, nullptr);
  }
};

// Scripted draws for the engine's random source: unit draws and integer draws come from the
// lists in order.
class ScriptedSource : public engine::RandomSource {
 public:
  std::vector<float> units;
  std::vector<std::uint32_t> integers;
  std::size_t nextUnit = 0;
  std::size_t nextInteger = 0;
  std::vector<std::uint32_t> bounds;  // of every integer draw, in order
  std::uint32_t NextU32() override { return 0; }
  float NextUnit() override { return units.at(nextUnit++); }
  std::uint32_t NextBelow(std::uint32_t bound) override {
    bounds.push_back(bound);
    std::uint32_t v = integers.at(nextInteger++);
    EXPECT_LT(v, bound);
    return v;
  }
};

}  // namespace toolkit_test
