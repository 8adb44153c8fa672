#pragma once
// A clean slate for the services: a fresh engine per case over a settings store in a temporary
// folder (data root at the repository's data folder), HTTP offline unless a case turns it on,
// every hook and cached table back to its default, a strong test device, a fixed logger clock,
// and the test ads closing by themselves. Frames advance exactly 1/60 s.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/net/http.h"
#include "engine/sdk/mediation.h"
#include "engine/sdk/second_network.h"
#include "engine/store/settings_store.h"
#include "services/app_open_ad_manager.h"
#include "services/firebase_analytics.h"
#include "services/interstitial_ad_display.h"
#include "services/kz_ads.h"
#include "services/kz_interface.h"
#include "services/net_manager.h"
#include "services/remote_config_data.h"
#include "services/service_hooks.h"
#include "services/services_install.h"
#include "shell/frame_hooks.h"
#include "toolkit/device_info.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace services_test {

namespace fs = std::filesystem;
namespace sdk = engine::sdk;
using QuorTools::MiniGameId;

// A fixed local wall clock for the logger's clientTime: 2024-03-04 10:20:30.456 as local time.
inline constexpr std::int64_t kClientTime = 1709547630456;

inline void ResetServiceState() {
  Tranquo::Services::ResetHooks();
  Tranquo::FrameHooks::ResetAll();
  ZRNetWork::NetManager::Destroy();
  ZRNetWork::RemoteConfigManager::Forget();
  ZRNetWork::CSMessage::SetClock([] { return kClientTime; });
  InterstitialAdDisplaySO::Reload();
  QuorTools::StaticVariables::Forget();
  QuorTools::StaticVariables::isRemindOfferLater = false;
  QuorTools::EventDispatcher::instance().RemoveAllListeners();
  QuorTools::DeviceInfo::SetPlatformSource([] { return std::string("Test Phone"); }, [] { return 8192; });
  Firebase_Analytics::OnCallback = nullptr;
}

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tranquo-services-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    engine::Assets::SetDataRoot(TRANQUO_SOURCE_DIR "/data");
    engine::Device::SetDataRoot(TRANQUO_SOURCE_DIR "/data");
    ASSERT_TRUE(engine::SettingsStore::Instance().Open((dir / "settings.db").string()));
    engine::Http::SetOffline(true);
    engine::Log::SetConsoleEnabled(false);  // cases read the log through LogCapture
    ResetServiceState();
    NewEngine();
  }
  void TearDown() override {
    e.reset();
    ResetServiceState();
    ZRNetWork::CSMessage::SetClock(nullptr);
    QuorTools::DeviceInfo::SetPlatformSource(nullptr, nullptr);
    engine::Http::SetOffline(false);
    engine::Log::SetConsoleEnabled(true);
    engine::SettingsStore::Instance().Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  void NewEngine() {
    e.reset();
    e = std::make_unique<engine::Engine>();
    sdk::AdsConfig& ads = sdk::SdkModule::Get(*e).ads();
    ads.autoCloseSeconds = 2.0f;  // every full-screen test ad closes by itself 2 s after it came up
    ads.closeDelaySeconds = 1.0f;
    ads.secondNetwork.consentRequired = false;
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e->Tick(1.0f / 60.0f);
  }
  void Run(double seconds) { Frame(static_cast<int>(std::lround(seconds * 60.0))); }
  double Now() const { return e->time().unscaledTime; }

  // The services as the app installs them, ads loaded.
  engine::GameObject* MakeServices() {
    engine::GameObject* root = Tranquo::Services::Install(*e);
    facade = root->GetComponent<Kz_Interface>();
    ads = root->GetComponent<Kz_Ads>();
    second = root->GetComponent<AppOpenAdManager>();
    analytics = root->GetComponent<Firebase_Analytics>();
    Run(1.0);  // initialised, consent answered, first loads answered
    return root;
  }

  // Sets the pacing row of a game (replacing any).
  static void SetPacing(MiniGameId id, std::vector<int> values) {
    InterstitialAdDisplaySO* table = InterstitialAdDisplaySO::Instance();
    ASSERT_NE(table, nullptr);
    std::erase_if(table->interAdDisplays, [&](const InterAdDisplay& r) { return r.MiniGameId == id; });
    table->interAdDisplays.push_back(InterAdDisplay{id, std::move(values)});
  }
  static void RunningGame(MiniGameId id) {
    Tranquo::Services::Hooks().currentGameScene = [id] { return id; };
  }

  sdk::MediationSdk& Mediation() { return sdk::MediationSdk::Get(*e); }
  sdk::SdkModule& Sdk() { return sdk::SdkModule::Get(*e); }

  fs::path dir;
  std::unique_ptr<engine::Engine> e;
  Kz_Interface* facade = nullptr;
  Kz_Ads* ads = nullptr;
  AppOpenAdManager* second = nullptr;
  Firebase_Analytics* analytics = nullptr;
};

}  // namespace services_test
