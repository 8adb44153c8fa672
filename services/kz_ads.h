#pragma once
// The mediation ad network's wrapper: it initialises the SDK, loads every format, retries
// failed interstitial and rewarded loads with a growing delay (2, 4, 8 ... 64 s), shows
// full-screen ads behind a one-second loading panel, stops game time while an interstitial or
// app-open ad is on screen, keeps the flags that keep app-open ads away from other ads, reports
// every paid impression, and hands interstitial and app-open requests to the second network when
// it has nothing loaded.
//
// Nothing a caller asks for is lost: an interstitial request always completes (at once when
// neither network has one, 1 s after the ad closes or fails, at once when another full-screen
// ad is already under way), and a rewarded request answers once (false when no ad could be
// shown). An interstitial or app-open show the SDK never answers counts as a failed display
// after kShowAnswerSeconds. A rewarded show without an answer by then stops holding up other
// ads, but its answer waits: a display that starts later still brings the result of its close,
// and a display failure or the next rewarded request answers it as not earned.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/sdk/mediation.h"

class Kz_Ads : public engine::Component {
 public:
  // The tag this wrapper reports revenue under.
  static constexpr const char* kMediationTag = "mediation";
  // Seconds (real time) a show request waits for the SDK to display or fail.
  static constexpr float kShowAnswerSeconds = 5.0f;

  static Kz_Ads* Current() { return current_.get(); }

  // Configuration: the five formats' ad units (config/ad_units.json when left empty) and the SDK
  // key (config/services.json when left empty).
  std::string interAdUnitId;
  std::string RewardAdUnitId;
  std::string bannerAdUnitId;
  std::string AppOpenAdUnitId;
  std::string mrecAdUnitId;
  std::string sdkKey;

  int retryAttemptInter = 0;
  int retryAttemptReward = 0;
  bool isWatchedVideo = false;
  bool isInterAdsIsReady = false;  // written on each load; nothing reads them
  bool isRewardAdsIsReady = false;
  std::function<void(bool)> RewardedCompleteCallback;
  // An interstitial (either network) or a rewarded ad is on screen or about to be; stays set 2 s
  // after it closed.
  bool isShowingNormalAd = false;
  bool mrecIsLoaded = false;
  bool isClickedMREC = false;  // blocks app-open ads until the next DestroyMREC
  std::function<void()> OnFinishInterAdMAX;
  // An app-open ad of this network is about to show or on screen; stays set 8 s after it closed.
  bool isShowingAOA = false;

  // A full-screen ad of either network is under way: from the show request until it closed or
  // failed (without the flags' tails).
  bool IsFullScreenAdInProgress() const;

  void ShowInterstitial(std::function<void()> onCompleteAction);
  void ShowRewardedAd(std::function<void(bool)> callback);
  void ShowAdIfReady();
  void ShowMRec();
  void DestroyMREC();
  void InitializeBannerAds();
  void ShowBanner();
  void HideBanner();
  void LoadInterstitial();
  void LoadRewardedAd();
  void LoadAppOpen();
  void LoadMRec();
  void StopMRecAutoRefresh();
  void InitAOA();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeMRecAds();
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);

  // Seconds before load retry n (n >= 1): 2, 4, 8, 16, 32, 64, 64 ...
  static float RetryDelay(int attempt);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::sdk::MediationSdk& Sdk() const;
  void OnSdkInitialized();
  template <class L, class F>
  void Listen(L& listeners, F fn);
  void SetLoadingPanel(bool active, float delay);
  // Unscaled wait (ad timings count real seconds, so a game that stopped its own clock still
  // gets its completion).
  void After(float seconds, std::function<void()> fn);
  void ArmShowWatchdog(int& token, std::function<void()> onNoAnswer);
  void FinishInterstitial();

  void OnInterDisplayed();
  void OnInterHidden();
  void OnInterDisplayFailed(const engine::sdk::SdkError& error);
  void OnRewardedHidden();
  // Ends the rewarded request: its callback runs once with the result.
  void AnswerRewarded(bool earned);
  void OnRewardedDisplayFailed(const engine::sdk::SdkError& error);
  void OnAppOpenHidden();
  void OnAppOpenDisplayFailed(const engine::sdk::SdkError& error);

  static inline engine::Weak<Kz_Ads> current_;
  std::vector<std::function<void()>> unsubscribe_;
  bool bannerCreated_ = false;
  bool bannerRevenueRegistered_ = false;
  bool interInProgress_ = false;
  bool rewardInProgress_ = false;
  // The rewarded show had no answer within kShowAnswerSeconds; its callback is still held.
  bool rewardAwaitingLateDisplay_ = false;
  bool aoaInProgress_ = false;
  bool interOnScreen_ = false;
  bool aoaOnScreen_ = false;
  // Each show request gets a token; an answer (display or failure) moves it on, so a late
  // watchdog finds it changed and does nothing.
  int interShowToken_ = 0;
  int rewardShowToken_ = 0;
  int aoaShowToken_ = 0;
};
