/*
 * Loads and shows app-open and interstitial ads from a second ad network, holding at most one of
 * each. Start asks for consent, then initialises the network, and its completion loads both kinds;
 * a failed load moves on through three tiers of unit ids. A show raises the loading panel, waits a
 * second and calls the network, after which the ad's opened, closed and failed events drive the
 * flags and load the next ad. Generation numbers discard answers from outdated loads, and show
 * tokens cancel timers that no longer apply. The isShowingNormalAd flag lives in Kz_Ads, so it is
 * shared beyond this manager.
 */
#include "services/app_open_ad_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "services/ad_time_scale.h"
#include "services/kz_ads.h"
#include "services/kz_interface.h"
#include "services/service_hooks.h"
#include "services/services_config.h"
#include "services/text.h"
#include "services/tracking.h"

namespace sdk = engine::sdk;
using engine::Log;
using Tranquo::Services::AdTimeScale;
using Tranquo::Services::BoolText;

namespace {

// With a facade present, the facade gets the delay. Otherwise the owner waits and the hook is
// looked up when the delay ends, so a hook set in the meantime still counts and an unset one is
// skipped.
void SetLoadingPanel(engine::Component& owner, bool active, float delay) {
  if (Kz_Interface* facade = Kz_Interface::current()) {
    facade->SetActiveLoadingPopup(active, delay);
    return;
  }
  owner.Invoke(
      [active] {
        auto& hooks = Tranquo::Services::Hooks();
        auto& fn = active ? hooks.showLoadingAdsPopup : hooks.hideLoadingAdsPopup;
        if (fn) fn();
      },
      delay, true);
}

void SetShowingNormalAd(bool value) {
  if (Kz_Ads* ads = Kz_Ads::Current()) ads->isShowingNormalAd = value;
}

}  // namespace

// A tier other than 2 or 3 gives the first id, so an index out of range still names a unit.
const std::string& AppOpenAdManager::AppOpenUnit(int tier) const {
  return tier == 2 ? ID_TIER_2 : tier == 3 ? ID_TIER_3 : ID_TIER_1;
}

const std::string& AppOpenAdManager::InterstitialUnit(int tier) const {
  return tier == 2 ? ID_INTER_TIER_2 : tier == 3 ? ID_INTER_TIER_3 : ID_INTER_TIER_1;
}

void AppOpenAdManager::After(float seconds, std::function<void()> fn) { Invoke(std::move(fn), seconds, true); }

// ---------------------------------------------------------------- start-up

void AppOpenAdManager::Awake() {
  // The first manager stays. A later one destroys its whole game object and leaves before it reads
  // the config; its OnDestroy then finds another id in instance_ and clears nothing.
  if (instance_ && instance_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  const Tranquo::Services::AdUnitsConfig units = Tranquo::Services::AdUnitsConfig::Load();
  std::string* appOpen[] = {&ID_TIER_1, &ID_TIER_2, &ID_TIER_3};
  std::string* inter[] = {&ID_INTER_TIER_1, &ID_INTER_TIER_2, &ID_INTER_TIER_3};
  for (int i = 0; i < 3; ++i) {
    // Ids already set on the component win, tier by tier: with only the second one set, the first
    // and third come from the config.
    if (appOpen[i]->empty()) *appOpen[i] = units.appOpenTiers[static_cast<std::size_t>(i)];
    if (inter[i]->empty()) *inter[i] = units.interstitialTiers[static_cast<std::size_t>(i)];
  }
  if (testDeviceIds.empty()) testDeviceIds = units.testDeviceIds;
}

void AppOpenAdManager::OnDestroy() {
  // Compared by id: while the engine shuts down the handle may no longer resolve.
  if (instance_.id() != id()) return;
  instance_.reset();
  _appOpenAd.reset();
  _interstitialAd.reset();
}

void AppOpenAdManager::Start() {
  // A duplicate that gets this far before it is destroyed must not ask for consent.
  if (instance_.get() != this) return;
  // The phone SDK is told to pause the app under its full-screen ads and to raise its events on
  // the main thread; the stand-in does both by itself.
  std::vector<std::string> devices{kSimulatorId};
  // The simulator's id is already in the list, so two configured devices are logged as three.
  devices.insert(devices.end(), testDeviceIds.begin(), testDeviceIds.end());
  Log::Info("Second ad network: ", devices.size(), " test devices");
  // Consent first: the network is initialised, and asked for ads, only once consent allows it.
  CheckShowCMP();
}

void AppOpenAdManager::CheckShowCMP() {
  // The answer may come after the manager is gone, so callbacks here hold a weak handle and do
  // nothing when it no longer resolves.
  engine::Weak<AppOpenAdManager> self(this);
  sdk::ConsentSdk::Get(engine()).RequestConsentInfoUpdate([self](const std::optional<sdk::SdkError>& error) {
    if (AppOpenAdManager* me = self.get()) me->OnConsentInfoUpdated(error);
  });
}

void AppOpenAdManager::OnConsentInfoUpdated(const std::optional<sdk::SdkError>& error) {
  // An error ends the chain here, before the network is initialised or asked for ads.
  if (error) {
    Log::Error("CONSENT ERROR 1: ", error->message);
    return;
  }
  engine::Weak<AppOpenAdManager> self(this);
  sdk::ConsentSdk::Get(engine()).LoadAndShowConsentFormIfRequired([self](const std::optional<sdk::SdkError>& formError) {
    AppOpenAdManager* me = self.get();
    if (!me) return;
    if (formError) {
      Log::Error("CONSENT ERROR 2: ", formError->message);
      return;
    }
    // A form that ends without an error does not mean a yes; the consent state decides.
    if (!me->MayRequestAds()) {
      Log::Info("Second ad network: consent does not allow ads");
      return;
    }
    // The optional has three states: empty before the first initialisation, false while that one
    // runs, true once it has completed. A later consent pass therefore goes to the unguarded path.
    if (me->_isInitialized.has_value()) {
      me->ReInitializeGoogleMobileAds();
    } else {
      me->InitializeGoogleMobileAds();
    }
  });
}

bool AppOpenAdManager::MayRequestAds() const { return sdk::ConsentSdk::Get(engine()).CanRequestAds(); }

void AppOpenAdManager::InitializeGoogleMobileAds() {
  if (_isInitialized.has_value()) return;
  InitializeSdk(true);
}

void AppOpenAdManager::ReInitializeGoogleMobileAds() { InitializeSdk(false); }

void AppOpenAdManager::InitializeSdk(bool guarded) {
  // Set before the call, so a second InitializeGoogleMobileAds returns at once while the first is
  // still waiting.
  if (guarded) _isInitialized = false;
  engine::Weak<AppOpenAdManager> self(this);
  // The stand-in always completes with a status; a completion without one would clear the flag
  // so that a later call tries again.
  sdk::SecondAdSdk::Get(engine()).Initialize([self] {
    AppOpenAdManager* me = self.get();
    if (!me) return;
    me->_isInitialized = true;
    // Both loads also run after a repeated initialisation; each drops the ad held so far and
    // outdates the load before it.
    me->LoadAd();
    me->RequestAndLoadInterstitialAd();
  });
}

// ---------------------------------------------------------------- app-open

void AppOpenAdManager::DestroyOldAOAAd() { _appOpenAd.reset(); }

// Drops only the manager's share. A show under way has its own pointer to the ad, but the ad's
// handlers, apart from the paid one, then ignore it because it is no longer the held one.
void AppOpenAdManager::DestroyAd() { _interstitialAd.reset(); }

void AppOpenAdManager::LoadAd() {
  // Checked at each load, as reloads after a close or a failure come here without passing the
  // consent steps.
  if (!MayRequestAds()) {
    Log::Info("Second ad network: no app-open load before consent");
    return;
  }
  DestroyOldAOAAd();
  // If load 4 is still waiting when load 5 starts, the answer to 4 arrives with the wrong number
  // and is dropped, so it can neither replace the newer ad nor move the tier.
  const int generation = ++appOpenGeneration_;
  const std::string unit = AppOpenUnit(tierIndex);
  engine::Weak<AppOpenAdManager> self(this);
  sdk::SecondAdSdk::Get(engine()).LoadAppOpen(
      unit, [self, generation](const sdk::NetworkAdPtr& ad, const std::optional<sdk::SdkError>& error) {
        if (AppOpenAdManager* me = self.get()) me->OnAppOpenLoaded(ad, error, generation);
      });
}

void AppOpenAdManager::OnAppOpenLoaded(const sdk::NetworkAdPtr& ad, const std::optional<sdk::SdkError>& error,
                                       int generation) {
  if (generation != appOpenGeneration_) return;
  if (error) {
    Log::Info("Second network app-open tier ", tierIndex, " failed to load: ", error->message);
    // Tiers 1, 2 and 3 are tried straight after each other. A failure at 3 sets the index back to
    // 1 and stops, so failing loads cannot go round for ever. A success leaves the index alone: if
    // tier 2 filled, the next load asks tier 2 first.
    ++tierIndex;
    if (tierIndex <= 3) {
      LoadAd();
    } else {
      tierIndex = 1;
    }
    return;
  }
  // An empty answer without an error neither moves the tier nor tries again.
  if (!ad) {
    Log::Error("Second network app-open load answered with neither an ad nor an error");
    return;
  }
  _appOpenAd = ad;
  engine::Weak<AppOpenAdManager> self(this);
  // The handlers keep a plain pointer just to compare with the held ad. A shared one stored in the
  // ad's own events would keep the ad alive for ever.
  sdk::NetworkAd* raw = ad.get();
  raw->onAdFullScreenContentOpened.Add([self, raw] {
    AppOpenAdManager* me = self.get();
    if (!me || me->_appOpenAd.get() != raw) return;
    // Moves the token on so that the timer waiting for an answer finds an old number and does
    // nothing.
    ++me->aoaShowToken_;
    me->isShowingAd = true;
  });
  raw->onAdFullScreenContentClosed.Add([self, raw] {
    AppOpenAdManager* me = self.get();
    if (!me || me->_appOpenAd.get() != raw) return;
    SetLoadingPanel(*me, false, 1.0f);
    // With the ad let go, a further closed or failed event from it no longer matches and is
    // ignored.
    me->_appOpenAd.reset();
    me->aoaInProgress_ = false;
    // The flag outlasts the ad by ten seconds: one closed at second 30 keeps ShowAdIfAvailable
    // refusing until second 40. The next load does not wait for it.
    me->After(10.0f, [self] {
      if (AppOpenAdManager* m = self.get()) m->isShowingAd = false;
    });
    me->LoadAd();
  });
  // Reached from the network or from the timer in ShowAdIfAvailable. The cooldown after a close
  // does not apply here, so the flag is cleared at once.
  raw->onAdFullScreenContentFailed.Add([self, raw](const sdk::SdkError& e) {
    AppOpenAdManager* me = self.get();
    if (!me || me->_appOpenAd.get() != raw) return;
    ++me->aoaShowToken_;
    SetLoadingPanel(*me, false, 1.0f);
    Log::Info("Second network app-open failed to show: ", e.message);
    me->_appOpenAd.reset();
    me->aoaInProgress_ = false;
    me->isShowingAd = false;  // it was set at the request
    me->LoadAd();
  });
  // The amount comes in millionths: 2500 is logged as 0.0025. Nothing of the manager is used, so
  // revenue is logged even when the ad is no longer held.
  raw->onAdPaid.Add([](const sdk::AdValue& value) {
    AppsflyerTracking::LogAdRevenue("admob", kMediationTag, static_cast<double>(value.valueMicros) / 1000000.0,
                                    value.currencyCode, "APPOPEN");
  });
}

void AppOpenAdManager::ShowAdIfAvailable() {
  Kz_Ads* ads = Kz_Ads::Current();
  const bool normal = ads && ads->isShowingNormalAd;
  const bool aoa = ads && ads->isShowingAOA;
  if (!_appOpenAd) {
    Log::Info("Second network app-open: no ad held");
    return;
  }
  // Each of these conditions alone refuses the show; the held ad is kept for a later call.
  if (!_appOpenAd->CanShowAd() || isShowingAd || normal || aoa || IsFullScreenAdInProgress()) {
    Log::Info("Second network app-open refused: can show ", BoolText(_appOpenAd->CanShowAd()), ", isShowingAd ",
              BoolText(isShowingAd), ", isShowingNormalAd ", BoolText(normal), ", isShowingAOA ", BoolText(aoa));
    return;
  }
  // Set at the request, so that no interstitial starts during the lead-in.
  isShowingAd = true;
  aoaInProgress_ = true;
  SetLoadingPanel(*this, true, 0.0f);
  // Worked through: the request takes token 7. If the ad opens or fails, the token becomes 8 and
  // the later check of 7 stops. If nothing is heard, it is still 7 and the show counts as failed.
  const int token = ++aoaShowToken_;
  // This copy keeps the ad alive through the lead-in and the wait for an answer.
  sdk::NetworkAdPtr ad = _appOpenAd;
  After(1.0f, [this, token, ad] {
    if (token != aoaShowToken_) return;
    ad->Show();
    After(Kz_Ads::kShowAnswerSeconds, [this, token, ad] {
      if (token != aoaShowToken_ || _appOpenAd != ad) return;
      Log::Warning("Second network app-open: no answer from the network, counted as a failed show");
      // Raising the ad's own failed event sends the silent case through the same clean-up as a
      // real failure.
      ad->onAdFullScreenContentFailed.Invoke(sdk::SdkError{-1, "no answer"});
    });
  });
}

// ---------------------------------------------------------------- interstitial

void AppOpenAdManager::RequestAndLoadInterstitialAd() {
  if (!MayRequestAds()) {
    Log::Info("Second ad network: no interstitial load before consent");
    return;
  }
  DestroyAd();
  // Counted apart from the app-open loads, so starting one kind does not outdate the other.
  const int generation = ++interGeneration_;
  const std::string unit = InterstitialUnit(tier_inter_index);
  engine::Weak<AppOpenAdManager> self(this);
  sdk::SecondAdSdk::Get(engine()).LoadInterstitial(
      unit, [self, generation](const sdk::NetworkAdPtr& ad, const std::optional<sdk::SdkError>& error) {
        if (AppOpenAdManager* me = self.get()) me->OnInterLoaded(ad, error, generation);
      });
}

void AppOpenAdManager::OnInterLoaded(const sdk::NetworkAdPtr& ad, const std::optional<sdk::SdkError>& error,
                                     int generation) {
  if (generation != interGeneration_) return;
  // Unlike the app-open case, an answer without an ad counts as a failure even when no error is
  // given, and the next tier is tried.
  if (error || !ad) {
    Log::Info("Second network interstitial tier ", tier_inter_index, " failed to load",
              error ? ": " + error->message : std::string());
    ++tier_inter_index;
    if (tier_inter_index < 4) {
      RequestAndLoadInterstitialAd();
    } else {
      tier_inter_index = 1;
    }
    return;
  }
  _interstitialAd = ad;
  engine::Weak<AppOpenAdManager> self(this);
  sdk::NetworkAd* raw = ad.get();
  raw->onAdFullScreenContentOpened.Add([self, raw] {
    AppOpenAdManager* me = self.get();
    // Accepts the event just for a show that was requested and is not yet on screen. A repeated
    // event would otherwise add a second pause that the single Resume on closing could not undo.
    if (!me || me->_interstitialAd.get() != raw || !me->interInProgress_ || me->interOnScreen_) return;
    ++me->interShowToken_;
    me->interOnScreen_ = true;
    SetShowingNormalAd(true);
    AdTimeScale::Get(me->engine()).Pause();
  });
  raw->onAdFullScreenContentClosed.Add([self, raw] {
    AppOpenAdManager* me = self.get();
    // Requires the opened event first, so Resume is called only against a Pause made there.
    if (!me || me->_interstitialAd.get() != raw || !me->interOnScreen_) return;
    me->interOnScreen_ = false;
    // The flag is cleared after two seconds but the caller's action runs after one, so that action
    // still sees isShowingNormalAd as true.
    me->After(2.0f, [] { SetShowingNormalAd(false); });
    AdTimeScale::Get(me->engine()).Resume();
    SetLoadingPanel(*me, false, 1.0f);
    me->After(1.0f, [self] {
      if (AppOpenAdManager* m = self.get()) m->FinishInterstitial();
    });
    // A shown ad cannot show again: load the next one now.
    me->RequestAndLoadInterstitialAd();
  });
  raw->onAdFullScreenContentFailed.Add([self, raw](const sdk::SdkError& e) {
    AppOpenAdManager* me = self.get();
    if (!me || me->_interstitialAd.get() != raw || !me->interInProgress_) return;
    ++me->interShowToken_;
    Log::Info("Second network interstitial failed to show: ", e.message);
    SetShowingNormalAd(false);
    // A failure before opening never paused the game, so there is nothing to resume then.
    if (me->interOnScreen_) AdTimeScale::Get(me->engine()).Resume();
    me->interOnScreen_ = false;
    SetLoadingPanel(*me, false, 1.0f);
    me->After(1.0f, [self] {
      if (AppOpenAdManager* m = self.get()) m->FinishInterstitial();
    });
    me->RequestAndLoadInterstitialAd();
  });
  raw->onAdPaid.Add([](const sdk::AdValue& value) {
    AppsflyerTracking::LogAdRevenue("admob", kMediationTag, static_cast<double>(value.valueMicros) / 1000000.0,
                                    value.currencyCode, "INTER");
  });
}

// The caller's action runs whether or not an ad appears: at once when another ad is under way or
// none is ready, otherwise through FinishInterstitial. An empty action is allowed.
void AppOpenAdManager::ShowAdmobInterstitialAd(std::function<void()> _onCompleteAction) {
  if (IsFullScreenAdInProgress()) {
    Log::Info("Second network interstitial: another full-screen ad is under way, completing without an ad");
    if (_onCompleteAction) _onCompleteAction();
    return;
  }
  if (!_interstitialAd || !_interstitialAd->CanShowAd()) {
    if (_onCompleteAction) _onCompleteAction();
    // Starts a load for a later request; this one has already been completed.
    RequestAndLoadInterstitialAd();
    Log::Info("Second network: no fallback interstitial ready");
    return;
  }
  OnFinishInterAdMob = std::move(_onCompleteAction);
  // Raised at the request rather than at the opening, so that ShowAdIfAvailable refuses during the
  // one-second lead-in.
  SetShowingNormalAd(true);
  interInProgress_ = true;
  SetLoadingPanel(*this, true, 0.0f);
  const int token = ++interShowToken_;
  sdk::NetworkAdPtr ad = _interstitialAd;
  After(1.0f, [this, token, ad] {
    if (token != interShowToken_) return;
    ad->Show();
    After(Kz_Ads::kShowAnswerSeconds, [this, token, ad] {
      if (token != interShowToken_) return;
      Log::Warning("Second network interstitial: no answer from the network, counted as a failed show");
      // If a reload has replaced the held ad, its failed handler would turn the event away. The
      // flag is then cleared and the caller's action run directly, so the caller is not left
      // waiting.
      if (_interstitialAd == ad) {
        ad->onAdFullScreenContentFailed.Invoke(sdk::SdkError{-1, "no answer"});
      } else {
        SetShowingNormalAd(false);
        FinishInterstitial();
      }
    });
  });
}

// Ends the show before calling back, so the action may itself ask for another interstitial. The
// action is taken out of the member first: one it stores anew is not wiped, and a second call here
// finds nothing to run.
void AppOpenAdManager::FinishInterstitial() {
  interInProgress_ = false;
  std::function<void()> done = std::move(OnFinishInterAdMob);
  OnFinishInterAdMob = nullptr;
  if (done) done();
}
