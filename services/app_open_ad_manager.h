#pragma once
// The second ad network: it gathers the player's consent, and only once consent allows ads does
// it initialise the SDK and keep one app-open ad and one interstitial loaded, each from the first
// of three ad-unit tiers that fills. It is the fallback when the mediation wrapper (Kz_Ads) has
// no interstitial or app-open ad ready; it shares that wrapper's flags so the two networks never
// show two ads at once, and shows the same loading panel around its full-screen ads.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/sdk/second_network.h"

class AppOpenAdManager : public engine::Component {
 public:
  // The tag this network reports revenue under.
  static constexpr const char* kMediationTag = "second";
  // The marker that stands for the simulator in the test-device list.
  static constexpr const char* kSimulatorId = "SIMULATOR";

  static AppOpenAdManager* Instance() { return instance_.get(); }

  // Configuration (config/ad_units.json when left empty): the app-open and interstitial units
  // of tiers 1 to 3.
  std::string ID_TIER_1, ID_TIER_2, ID_TIER_3;
  std::string ID_INTER_TIER_1, ID_INTER_TIER_2, ID_INTER_TIER_3;
  std::vector<std::string> testDeviceIds;

  engine::sdk::NetworkAdPtr _interstitialAd;
  engine::sdk::NetworkAdPtr _appOpenAd;
  // This network's app-open ad is about to show or on screen; stays set 10 s after it closed.
  bool isShowingAd = false;
  std::optional<bool> _isInitialized;  // empty: not initialised; false: running; true: done
  int tierIndex = 1;
  int tier_inter_index = 1;
  std::function<void()> OnFinishInterAdMob;

  // The interstitial fallback of Kz_Ads.ShowInterstitial; the completion always runs.
  void ShowAdmobInterstitialAd(std::function<void()> _onCompleteAction);
  // The app-open fallback of Kz_Ads.ShowAdIfReady.
  void ShowAdIfAvailable();
  bool IsAdAvailable() const { return _appOpenAd != nullptr; }
  // An ad of this network is under way: from its show request until it closed or failed.
  bool IsFullScreenAdInProgress() const { return interInProgress_ || aoaInProgress_; }

  void LoadAd();
  void RequestAndLoadInterstitialAd();
  void InitializeGoogleMobileAds();
  void ReInitializeGoogleMobileAds();
  // Asks for the consent information again (and on to the form and the SDK).
  void CheckShowCMP();
  void OnConsentInfoUpdated(const std::optional<engine::sdk::SdkError>& error);
  void DestroyOldAOAAd();
  void DestroyAd();

  // The unit of a tier (2 and 3 by number, any other value tier 1).
  const std::string& AppOpenUnit(int tier) const;
  const std::string& InterstitialUnit(int tier) const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool MayRequestAds() const;
  void InitializeSdk(bool guarded);
  void OnAppOpenLoaded(const engine::sdk::NetworkAdPtr& ad, const std::optional<engine::sdk::SdkError>& error,
                       int generation);
  void OnInterLoaded(const engine::sdk::NetworkAdPtr& ad, const std::optional<engine::sdk::SdkError>& error,
                     int generation);
  void FinishInterstitial();
  void After(float seconds, std::function<void()> fn);

  static inline engine::Weak<AppOpenAdManager> instance_;
  bool interInProgress_ = false;
  bool aoaInProgress_ = false;
  bool interOnScreen_ = false;
  int interShowToken_ = 0;
  int aoaShowToken_ = 0;
  // Loads answer with the generation they were asked under; a newer load makes older answers stale.
  int appOpenGeneration_ = 0;
  int interGeneration_ = 0;
};
