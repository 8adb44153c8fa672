/*
 * Runs the interstitial, rewarded, app-open, banner and medium-rectangle ads of the mediation SDK.
 * Awake fills in the ad units and starts the SDK, whose answer registers the listeners and makes
 * the first loads. A full-screen show sets its in-progress flag, and the SDK's displayed, hidden
 * or failed events then move it on and load the next ad. Delayed show steps carry a token, and
 * raising the counter cancels those still waiting. Completions are moved out of their field before
 * they are called, so none runs twice.
 */
#include "services/kz_ads.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/sdk/analytics.h"
#include "engine/sdk/sdk_module.h"
#include "services/ad_time_scale.h"
#include "services/app_open_ad_manager.h"
#include "services/firebase_analytics.h"
#include "services/kz_interface.h"
#include "services/service_hooks.h"
#include "services/services_config.h"
#include "services/text.h"
#include "services/tracking.h"
#include "toolkit/device_info.h"
#include "toolkit/static_variables.h"

namespace sdk = engine::sdk;
using engine::Log;
using QuorTools::StaticVariables;
using Tranquo::Services::AdTimeScale;
using Tranquo::Services::BoolText;

// The wait doubles with each failure in a row: attempt 1 gives 2 s, attempt 3 gives 8 s, and from
// attempt 6 on it stays at 64 s.
float Kz_Ads::RetryDelay(int attempt) { return std::pow(2.0f, static_cast<float>(std::clamp(attempt, 0, 6))); }

sdk::MediationSdk& Kz_Ads::Sdk() const { return sdk::MediationSdk::Get(engine()); }

// The handlers capture a bare this, so each registration stores its remover for OnDestroy; without
// it the SDK would call into a destroyed component. The remover holds the list by reference, so
// the list must outlive this component.
template <class L, class F>
void Kz_Ads::Listen(L& listeners, F fn) {
  int id = listeners.Add(std::move(fn));
  unsubscribe_.push_back([&listeners, id] { listeners.Remove(id); });
}

// The steps around a show come through here. The load retries call Invoke without the third
// argument and run on the scaled clock instead.
void Kz_Ads::After(float seconds, std::function<void()> fn) { Invoke(std::move(fn), seconds, true); }

void Kz_Ads::SetLoadingPanel(bool active, float delay) {
  if (Kz_Interface* facade = Kz_Interface::current()) {
    facade->SetActiveLoadingPopup(active, delay);
    return;
  }
  After(delay, [active] {
    // The hooks are looked up when the delay ends, not when the panel is requested, so a hook
    // installed or cleared in between is respected.
    auto& hooks = Tranquo::Services::Hooks();
    auto& fn = active ? hooks.showLoadingAdsPopup : hooks.hideLoadingAdsPopup;
    if (fn) fn();
  });
}

bool Kz_Ads::IsFullScreenAdInProgress() const {
  // The isShowing flags can outlast this answer: when an app-open ad closes, aoaInProgress_ falls
  // at once while isShowingAOA stays set for 8 s.
  if (interInProgress_ || rewardInProgress_ || aoaInProgress_) return true;
  AppOpenAdManager* second = AppOpenAdManager::Instance();
  return second && second->IsFullScreenAdInProgress();
}

// ---------------------------------------------------------------- start-up

void Kz_Ads::Awake() {
  current_ = this;
  const Tranquo::Services::AdUnitsConfig units = Tranquo::Services::AdUnitsConfig::Load();
  // A unit set before Awake wins over the configuration. All units must be in place before
  // Initialize, because its answer filters events and loads ads by them.
  if (interAdUnitId.empty()) interAdUnitId = units.interstitial;
  if (RewardAdUnitId.empty()) RewardAdUnitId = units.rewarded;
  if (bannerAdUnitId.empty()) bannerAdUnitId = units.banner;
  if (AppOpenAdUnitId.empty()) AppOpenAdUnitId = units.appOpen;
  if (mrecAdUnitId.empty()) mrecAdUnitId = units.mrec;
  if (sdkKey.empty()) sdkKey = sdk::SdkModule::Get(engine()).services().mediationSdkKey;
  engine::Weak<Kz_Ads> self(this);
  Sdk().Initialize(sdkKey, [self] {
    if (Kz_Ads* me = self.get()) me->OnSdkInitialized();
  });
}

void Kz_Ads::OnDestroy() {
  for (auto& off : unsubscribe_) off();
  unsubscribe_.clear();
  // Compared by id: while the engine shuts down the handle may no longer resolve.
  if (current_.id() == id()) current_.reset();
}

void Kz_Ads::OnSdkInitialized() {
  Log::Info("Mediation SDK initialised");
  // Each of these steps registers its listeners before it asks for an ad, so even an answer given
  // during the load call is heard.
  InitAOA();
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
  InitializeMRecAds();
  if (StaticVariables::IsShowMaxMediationDebug()) Sdk().ShowMediationDebugger();
}

// ---------------------------------------------------------------- interstitial

void Kz_Ads::InitializeInterstitialAds() {
  sdk::FullScreenAdEvents& ev = Sdk().interstitial;
  // Events name the unit they belong to, and those of other units are ignored. Revenue is the
  // exception: it is reported for whichever unit paid.
  auto mine = [this](const std::string& unit) { return unit == interAdUnitId; };
  Listen(ev.onLoaded, [this, mine](const std::string& unit, const sdk::AdInfo&) {
    if (!mine(unit)) return;
    isInterAdsIsReady = Sdk().IsInterstitialReady(unit);
    retryAttemptInter = 0;
  });
  Listen(ev.onLoadFailed, [this, mine](const std::string& unit, const sdk::SdkError& error) {
    if (!mine(unit)) return;
    ++retryAttemptInter;
    const float delay = RetryDelay(retryAttemptInter);
    Log::Info("Interstitial failed to load (", error.code, " ", error.message, "); retry in ", delay, " s");
    Invoke([this] { LoadInterstitial(); }, delay);  // scaled clock
  });
  Listen(ev.onDisplayed, [this, mine](const std::string& unit, const sdk::AdInfo&) {
    if (mine(unit)) OnInterDisplayed();
  });
  Listen(ev.onDisplayFailed, [this, mine](const std::string& unit, const sdk::SdkError& error, const sdk::AdInfo&) {
    if (mine(unit)) OnInterDisplayFailed(error);
  });
  Listen(ev.onHidden, [this, mine](const std::string& unit, const sdk::AdInfo&) {
    if (mine(unit)) OnInterHidden();
  });
  Listen(ev.onRevenuePaid, [this](const std::string& unit, const sdk::AdInfo& info) { OnAdRevenuePaidEvent(unit, info); });
  LoadInterstitial();
}

void Kz_Ads::LoadInterstitial() { Sdk().LoadInterstitial(interAdUnitId); }

// With another ad under way the completion runs at once. With nothing ready it goes to the second
// network, or runs at once if there is none. Otherwise it waits in OnFinishInterAdMAX for
// FinishInterstitial. Callers must therefore be ready for it to run before this method returns.
void Kz_Ads::ShowInterstitial(std::function<void()> onCompleteAction) {
  if (IsFullScreenAdInProgress()) {
    Log::Info("Show Inter Ads: another full-screen ad is under way, completing without an ad");
    if (onCompleteAction) onCompleteAction();
    return;
  }
  if (!Sdk().IsInterstitialReady(interAdUnitId)) {
    if (AppOpenAdManager* second = AppOpenAdManager::Instance()) {
      second->ShowAdmobInterstitialAd(std::move(onCompleteAction));
    } else {
      Log::Info("Show Inter Ads: no interstitial ready");
      if (onCompleteAction) onCompleteAction();
    }
    return;
  }
  // No earlier completion can be waiting here: interInProgress_ falls only in FinishInterstitial,
  // which takes the old one out, and the check above refuses a request until then.
  OnFinishInterAdMAX = std::move(onCompleteAction);
  isShowingNormalAd = true;
  interInProgress_ = true;
  SetLoadingPanel(true, 0.0f);
  // The loading panel gets a 1 s lead before the ad. The show and the no-answer guard both compare
  // this token: if it is 5 and a display raises the counter to 6, the guard finds a mismatch and
  // does nothing.
  const int token = ++interShowToken_;
  After(1.0f, [this, token] {
    if (token != interShowToken_) return;
    Sdk().ShowInterstitial(interAdUnitId);
    // Logged at the request, so a show that then fails is counted as well.
    Kz_Tracking::LogInter();
    After(kShowAnswerSeconds, [this, token] {
      if (token != interShowToken_) return;
      Log::Warning("Interstitial: no answer from the network, counted as a failed display");
      OnInterDisplayFailed(sdk::SdkError{-1, "no answer"});
    });
  });
}

void Kz_Ads::OnInterDisplayed() {
  // A display nobody asked for, or a repeated one, must not pause the game, since OnInterHidden
  // resumes it once per display.
  if (!interInProgress_ || interOnScreen_) return;
  ++interShowToken_;
  interOnScreen_ = true;
  isShowingNormalAd = true;
  AdTimeScale::Get(engine()).Pause();
}

void Kz_Ads::OnInterHidden() {
  if (!interOnScreen_) return;
  interOnScreen_ = false;
  AdTimeScale::Get(engine()).Resume();
  SetLoadingPanel(false, 1.0f);
  // The flag outlasts the completion by 1 s: the caller goes on 1 s after the close, while
  // ShowAdIfReady still refuses app-open ads until 2 s have passed.
  After(2.0f, [this] { isShowingNormalAd = false; });
  After(1.0f, [this] { FinishInterstitial(); });
  LoadInterstitial();
}

// Reached from the SDK's event and from the no-answer guard. interInProgress_ stays set until
// FinishInterstitial runs 1 s later, so a new request in between completes without an ad.
void Kz_Ads::OnInterDisplayFailed(const sdk::SdkError& error) {
  if (!interInProgress_) return;
  ++interShowToken_;
  Log::Info("Interstitial failed to display: ", error.code, " ", error.message);
  isShowingNormalAd = false;
  // Time was paused only if a display came first, so a show that failed before it has nothing to
  // resume.
  if (interOnScreen_) AdTimeScale::Get(engine()).Resume();
  interOnScreen_ = false;
  SetLoadingPanel(false, 1.0f);
  LoadInterstitial();
  After(1.0f, [this] { FinishInterstitial(); });
}

void Kz_Ads::FinishInterstitial() {
  // The flag and the field are cleared before the call because done may ask for the next
  // interstitial; clearing them afterwards would wipe that new request. The explicit nullptr is
  // needed since a moved-from std::function has no specified value.
  interInProgress_ = false;
  std::function<void()> done = std::move(OnFinishInterAdMAX);
  OnFinishInterAdMAX = nullptr;
  if (done) done();
}

// ---------------------------------------------------------------- rewarded

void Kz_Ads::InitializeRewardedAds() {
  sdk::FullScreenAdEvents& ev = Sdk().rewarded;
  auto mine = [this](const std::string& unit) { return unit == RewardAdUnitId; };
  Listen(ev.onLoaded, [this, mine](const std::string& unit, const sdk::AdInfo&) {
    if (!mine(unit)) return;
    isRewardAdsIsReady = Sdk().IsRewardedAdReady(unit);
    retryAttemptReward = 0;
  });
  Listen(ev.onLoadFailed, [this, mine](const std::string& unit, const sdk::SdkError& error) {
    if (!mine(unit)) return;
    ++retryAttemptReward;
    const float delay = RetryDelay(retryAttemptReward);
    Log::Info("Rewarded ad failed to load (", error.code, " ", error.message, "); retry in ", delay, " s");
    Invoke([this] { LoadRewardedAd(); }, delay);  // scaled clock
  });
  Listen(ev.onDisplayed, [this, mine](const std::string& unit, const sdk::AdInfo&) {
    if (!mine(unit)) return;
    if (rewardAwaitingLateDisplay_) {
      // The display comes after the no-answer guard: the request is on again, and its close
      // brings the answer.
      Log::Info("Rewarded ad displayed after ", kShowAnswerSeconds, " s without an answer");
      rewardAwaitingLateDisplay_ = false;
      rewardInProgress_ = true;
    }
    if (!rewardInProgress_) return;
    // Cancels the no-answer guard; from here the request ends with the close or a failed display.
    ++rewardShowToken_;
    isShowingNormalAd = true;
  });
  // The reward is only noted here, and OnRewardedHidden passes it to the caller. It has to arrive
  // before the close to count, as the close ends the request.
  Listen(ev.onReceivedReward, [this, mine](const std::string& unit, const sdk::AdReward&, const sdk::AdInfo&) {
    if (mine(unit) && (rewardInProgress_ || rewardAwaitingLateDisplay_)) isWatchedVideo = true;
  });
  Listen(ev.onHidden, [this, mine](const std::string& unit, const sdk::AdInfo&) {
    if (mine(unit)) OnRewardedHidden();
  });
  Listen(ev.onDisplayFailed, [this, mine](const std::string& unit, const sdk::SdkError& error, const sdk::AdInfo&) {
    if (mine(unit)) OnRewardedDisplayFailed(error);
  });
  Listen(ev.onRevenuePaid, [this](const std::string& unit, const sdk::AdInfo& info) { OnAdRevenuePaidEvent(unit, info); });
  LoadRewardedAd();
}

void Kz_Ads::LoadRewardedAd() { Sdk().LoadRewardedAd(RewardAdUnitId); }

void Kz_Ads::ShowRewardedAd(std::function<void(bool)> callback) {
  // Refusals go through After with 0 s instead of a direct call, unlike ShowInterstitial, whose
  // completion can run inside the request.
  auto notEarned = [this](std::function<void(bool)> cb) {
    if (cb) After(0.0f, [cb = std::move(cb)] { cb(false); });
  };
  if (IsFullScreenAdInProgress()) {
    Log::Info("Show Reward Ads : False (another full-screen ad is under way)");
    return notEarned(std::move(callback));
  }
  // A show that never got an answer is over now: it was not earned.
  if (rewardAwaitingLateDisplay_) {
    // The earlier callback gets its false before the field is reused, otherwise it would be lost.
    // This happens ahead of the readiness check, so the old request is closed even if the new one
    // is then refused.
    rewardAwaitingLateDisplay_ = false;
    std::function<void(bool)> earlier = std::move(RewardedCompleteCallback);
    RewardedCompleteCallback = nullptr;
    notEarned(std::move(earlier));
  }
  if (!Sdk().IsRewardedAdReady(RewardAdUnitId)) {
    Log::Info("Show Reward Ads : False");
    return notEarned(std::move(callback));
  }
  Sdk().ShowRewardedAd(RewardAdUnitId);
  Kz_Tracking::LogReward();
  // Without this reset, a reward left from the previous ad would count for a video that was closed
  // early.
  isWatchedVideo = false;
  RewardedCompleteCallback = std::move(callback);
  rewardInProgress_ = true;
  const int token = ++rewardShowToken_;
  After(kShowAnswerSeconds, [this, token] {
    // The second test covers a close without a display event, which ends the request but leaves
    // the token as it was.
    if (token != rewardShowToken_ || !rewardInProgress_) return;
    // Other ads may go ahead; the answer waits, since the display may still come.
    Log::Warning("Rewarded ad: no answer from the network after ", kShowAnswerSeconds,
                 " s; other ads may show, a late display still counts");
    // The callback stays stored. A close answers it with the noted reward, while a failed display
    // or the next ShowRewardedAd that finds no ad under way answers it with false.
    rewardInProgress_ = false;
    rewardAwaitingLateDisplay_ = true;
    LoadRewardedAd();
  });
}

// Single exit for a rewarded request that was shown or failed. The state is cleared before the
// call, so the callback may ask for another rewarded ad straight away.
void Kz_Ads::AnswerRewarded(bool earned) {
  rewardInProgress_ = false;
  rewardAwaitingLateDisplay_ = false;
  std::function<void(bool)> cb = std::move(RewardedCompleteCallback);
  RewardedCompleteCallback = nullptr;
  if (cb) cb(earned);
}

void Kz_Ads::OnRewardedHidden() {
  // A close without a display event before it still ends the request with its result.
  if (!rewardInProgress_ && !rewardAwaitingLateDisplay_) return;
  AnswerRewarded(isWatchedVideo);
  LoadRewardedAd();
  After(2.0f, [this] { isShowingNormalAd = false; });
}

void Kz_Ads::OnRewardedDisplayFailed(const sdk::SdkError& error) {
  // A failure that arrives after the no-answer guard is accepted too, and then gives the waiting
  // caller its answer.
  if (!rewardInProgress_ && !rewardAwaitingLateDisplay_) return;
  ++rewardShowToken_;
  Log::Info("Rewarded ad failed to display: ", error.code, " ", error.message);
  LoadRewardedAd();
  AnswerRewarded(false);
}

// ---------------------------------------------------------------- app-open

void Kz_Ads::InitAOA() {
  sdk::FullScreenAdEvents& ev = Sdk().appOpen;
  auto mine = [this](const std::string& unit) { return unit == AppOpenAdUnitId; };
  // This format has no retry timer. The next load comes when a show ends or when ShowAdIfReady
  // finds no ad ready.
  Listen(ev.onLoadFailed, [mine](const std::string& unit, const sdk::SdkError& error) {
    if (mine(unit)) Log::Info("App open ad failed to load: ", error.code, " ", error.message);
  });
  Listen(ev.onDisplayed, [this, mine](const std::string& unit, const sdk::AdInfo&) {
    // As with the interstitial, an unrequested or repeated display is dropped so that Pause and
    // Resume stay paired.
    if (!mine(unit) || !aoaInProgress_ || aoaOnScreen_) return;
    ++aoaShowToken_;
    aoaOnScreen_ = true;
    isShowingAOA = true;
    AdTimeScale::Get(engine()).Pause();
  });
  Listen(ev.onHidden, [this, mine](const std::string& unit, const sdk::AdInfo&) {
    if (mine(unit)) OnAppOpenHidden();
  });
  Listen(ev.onDisplayFailed, [this, mine](const std::string& unit, const sdk::SdkError& error, const sdk::AdInfo&) {
    if (mine(unit)) OnAppOpenDisplayFailed(error);
  });
  Listen(ev.onRevenuePaid, [this](const std::string& unit, const sdk::AdInfo& info) { OnAdRevenuePaidEvent(unit, info); });
  LoadAppOpen();
}

void Kz_Ads::LoadAppOpen() { Sdk().LoadAppOpenAd(AppOpenAdUnitId); }

void Kz_Ads::ShowAdIfReady() {
  AppOpenAdManager* second = AppOpenAdManager::Instance();
  const bool secondShowing = second && second->isShowingAd;
  // Refuses while an ad of either network is under way, during the cool-down after one, and after
  // a click on the medium rectangle until isClickedMREC is cleared.
  if (isShowingAOA || isShowingNormalAd || secondShowing || isClickedMREC || IsFullScreenAdInProgress()) {
    Log::Info("App open refused: isShowingAOA ", BoolText(isShowingAOA), ", isShowingNormalAd ",
              BoolText(isShowingNormalAd), ", second network showing ", BoolText(secondShowing), ", isClickedMREC ",
              BoolText(isClickedMREC));
    return;
  }
  if (Sdk().IsAppOpenAdReady(AppOpenAdUnitId)) {
    // Set at the request, so that no interstitial starts during the lead-in.
    isShowingAOA = true;
    aoaInProgress_ = true;
    SetLoadingPanel(true, 0.0f);
    const int token = ++aoaShowToken_;
    // Same lead-in and guard as in ShowInterstitial: a display or failure raises aoaShowToken_ and
    // so cancels whatever step is still waiting.
    After(1.0f, [this, token] {
      if (token != aoaShowToken_) return;
      Sdk().ShowAppOpenAd(AppOpenAdUnitId);
      After(kShowAnswerSeconds, [this, token] {
        if (token != aoaShowToken_) return;
        Log::Warning("App open ad: no answer from the network, counted as a failed display");
        OnAppOpenDisplayFailed(sdk::SdkError{-1, "no answer"});
      });
    });
    return;
  }
  // With no ad ready here the second network gets its chance, and this one loads an ad for a later
  // call.
  if (second) second->ShowAdIfAvailable();
  LoadAppOpen();
}

void Kz_Ads::OnAppOpenHidden() {
  if (!aoaOnScreen_) return;
  aoaOnScreen_ = false;
  aoaInProgress_ = false;
  AdTimeScale::Get(engine()).Resume();
  SetLoadingPanel(false, 1.0f);
  // Starts the cool-down: an ad closed at 100 s keeps ShowAdIfReady refusing until 108 s, although
  // aoaInProgress_ is already false.
  After(8.0f, [this] { isShowingAOA = false; });
  LoadAppOpen();
}

void Kz_Ads::OnAppOpenDisplayFailed(const sdk::SdkError& error) {
  if (!aoaInProgress_) return;
  ++aoaShowToken_;
  Log::Info("App open ad failed to display: ", error.code, " ", error.message);
  if (aoaOnScreen_) AdTimeScale::Get(engine()).Resume();
  aoaOnScreen_ = false;
  aoaInProgress_ = false;
  SetLoadingPanel(false, 1.0f);
  LoadAppOpen();
  // A failed display gets the same 8 s cool-down as a closed ad.
  After(8.0f, [this] { isShowingAOA = false; });
}

// ---------------------------------------------------------------- banner and medium rectangle

void Kz_Ads::InitializeBannerAds() {
  // The banner can be set up again, and the flag keeps a second pass from adding another listener,
  // which would report each payment twice.
  if (!bannerRevenueRegistered_) {
    bannerRevenueRegistered_ = true;
    Listen(Sdk().banner.onRevenuePaid,
           [this](const std::string& unit, const sdk::AdInfo& info) { OnAdRevenuePaidEvent(unit, info); });
  }
  if (bannerCreated_) Sdk().DestroyBanner(bannerAdUnitId);
  // The phone network's adaptive size and black background have no meaning for the test views.
  Sdk().CreateBanner(bannerAdUnitId, sdk::AdViewPosition::BottomCenter);
  bannerCreated_ = true;
  ShowBanner();
}

void Kz_Ads::ShowBanner() {
  // The cheat stops the show call alone; the banner view has been created by then.
  if (StaticVariables::IsCheatNoAd()) return;
  Sdk().ShowBanner(bannerAdUnitId);
}

void Kz_Ads::HideBanner() { Sdk().HideBanner(bannerAdUnitId); }

// Must run once per component: there is no flag as for the banner, and a second pass would add
// every listener again. The view is created here but not shown; that is left to ShowMRec.
void Kz_Ads::InitializeMRecAds() {
  sdk::AdViewEvents& ev = Sdk().mrec;
  auto mine = [this](const std::string& unit) { return unit == mrecAdUnitId; };
  Listen(ev.onLoaded, [this, mine](const std::string& unit, const sdk::AdInfo&) {
    if (mine(unit)) mrecIsLoaded = true;
  });
  Listen(ev.onLoadFailed, [this, mine](const std::string& unit, const sdk::SdkError& error) {
    if (!mine(unit)) return;
    mrecIsLoaded = false;
    Log::Info("Medium rectangle failed to load: ", error.code, " ", error.message);
  });
  Listen(ev.onClicked, [this, mine](const std::string& unit, const sdk::AdInfo&) {
    // From here on ShowAdIfReady refuses app-open ads until DestroyMREC clears the flag.
    if (mine(unit)) isClickedMREC = true;
  });
  Listen(ev.onRevenuePaid, [this](const std::string& unit, const sdk::AdInfo& info) { OnAdRevenuePaidEvent(unit, info); });
  Sdk().CreateMRec(mrecAdUnitId, sdk::AdViewPosition::TopCenter);
}

void Kz_Ads::LoadMRec() {
  // The old view's state no longer applies; the flag rises again when the new view reports its
  // load.
  mrecIsLoaded = false;
  // A view loads when it is made: a fresh medium rectangle is a new view.
  Sdk().DestroyMRec(mrecAdUnitId);
  Sdk().CreateMRec(mrecAdUnitId, sdk::AdViewPosition::TopCenter);
}

void Kz_Ads::StopMRecAutoRefresh() {
  // The test views never refresh by themselves; nothing to stop.
}

void Kz_Ads::ShowMRec() {
  if (StaticVariables::IsCheatNoAd()) return;
  // Without a facade the switch counts as on, so a missing facade does not block the rectangle.
  if (Kz_Interface* facade = Kz_Interface::current(); facade && !facade->isShowMrecs) return;
  if (QuorTools::DeviceInfo::IsWeakDevice()) return;
  StopMRecAutoRefresh();
  Sdk().ShowMRec(mrecAdUnitId);
}

// Takes the rectangle off the screen but does not leave the unit without a view: LoadMRec destroys
// the old one and creates a fresh one for a later ShowMRec.
void Kz_Ads::DestroyMREC() {
  mrecIsLoaded = false;
  isClickedMREC = false;
  StopMRecAutoRefresh();
  Sdk().HideMRec(mrecAdUnitId);
  LoadMRec();
}

// ---------------------------------------------------------------- revenue

void Kz_Ads::OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo) {
  Firebase_Analytics* fa = Firebase_Analytics::current();
  // Revenue paid before analytics is ready is left out of ad_impression and not kept for later.
  // The AppsflyerTracking call stands outside this check and gets every payment.
  if (fa && fa->isInit_firebase) {
    sdk::Analytics::Get(engine()).LogEvent("ad_impression", {
                                                                {"ad_platform", "AppLovin"},
                                                                {"ad_source", adInfo.networkName},
                                                                {"ad_unit_name", adUnitId},
                                                                {"ad_format", adInfo.adFormat},
                                                                {"value", adInfo.revenue},
                                                                {"currency", "USD"},
                                                            });
  }
  AppsflyerTracking::LogAdRevenue(adInfo.networkName, kMediationTag, adInfo.revenue, "USD", adInfo.adFormat);
}
