/*
 * Puts the game's requests for interstitial, rewarded, app-open and banner ads, reviews and links
 * in front of the SDK wrappers, and copies remote settings into its own fields. An interstitial
 * request first passes a counter, then ShowDueInterstitial picks a plain ad or one followed by a
 * popup, and Kz_Ads shows it. Popups and game lookups go through Hooks(), whose entries may be
 * unset and are tested before use. A request's completion travels with it to whichever ends last,
 * the ad or the popup, while followUp_ records an open popup so that no second ad starts over it.
 * Short-lived flags hold back app-open ads during rating and sharing.
 */
#include "services/kz_interface.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/sdk/links.h"
#include "services/firebase_analytics.h"
#include "services/interstitial_ad_display.h"
#include "services/kz_ads.h"
#include "services/net_manager.h"
#include "services/remote_config_data.h"
#include "services/service_hooks.h"
#include "services/services_config.h"
#include "services/text.h"
#include "toolkit/device_info.h"
#include "toolkit/static_variables.h"

namespace sdk = engine::sdk;
using engine::Log;
using QuorTools::MiniGameId;
using QuorTools::StaticVariables;
using Tranquo::Services::BoolText;
using Tranquo::Services::Hooks;

namespace {

// With no hook installed the answer is MiniGameId::None, so callers get a usable value outside a
// game as well.
MiniGameId CurrentGame() {
  auto& hook = Hooks().currentGameScene;
  return hook ? hook() : MiniGameId::None;
}

}  // namespace

// ---------------------------------------------------------------- start-up

void Kz_Interface::Awake() {
  // One instance owns current_. A duplicate destroys its whole game object and returns before it
  // subscribes; the current_ checks in Start, Update and OnApplicationPause keep it passive until
  // it is gone.
  if (current_ && current_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  current_ = this;
  netCallbackId_ = ZRNetWork::NetManager::OnCallback().Add([this] { GetRemoteConfig(); });
}

void Kz_Interface::OnDestroy() {
  // Compared by id: while the engine shuts down the handle may no longer resolve.
  if (current_.id() == id()) current_.reset();
  // The subscribed lambda holds a raw this, so it has to be removed before the object dies. A zero
  // id means nothing was subscribed, as for a duplicate.
  if (netCallbackId_) ZRNetWork::NetManager::OnCallback().Remove(netCallbackId_);
  netCallbackId_ = 0;
  // Only the instance that installed the analytics callback clears it, so a dying duplicate leaves
  // the live one connected.
  if (analyticsHooked_) Firebase_Analytics::OnCallback = nullptr;
}

void Kz_Interface::Start() {
  if (current_.get() != this) return;
  GetRemoteConfig();
}

// Firebase_Analytics may appear later than this component, so each frame looks for it until the
// callback is installed once. The popup check comes before the early return because it must go on
// running after that.
void Kz_Interface::Update() {
  ForgetGoneFollowUpPopup();
  if (analyticsHooked_ || current_.get() != this) return;
  if (!Firebase_Analytics::current()) return;
  Firebase_Analytics::OnCallback = [this] { ApplyAnalyticsValues(); };
  analyticsHooked_ = true;
}

// Runs on both pause and resume; only a resume with isJustLaunch cleared asks for an app-open ad.
void Kz_Interface::OnApplicationPause(bool paused) {
  if (current_.get() != this) return;
  if (!paused && !isJustLaunch) ShowAppOpenAd();
}

// ---------------------------------------------------------------- interstitials

void Kz_Interface::ShowInterAds(float delay, const std::string& where, int level,
                                std::function<void()> onCompleteAction, bool isNeedContinuePopup,
                                OfferItemDataPtr offerItemData) {
  isPrepareToShowAds = true;
  countInterCap += 1;
  const int n = InterstitialAdDisplaySO::GetInterstitialAdDisplay(CurrentGame());
  // The counter has already gone up, so with n = 3 the counts 1 and 2 give r = 1 and 2 (no ad) and
  // 3 gives 0 (ad due). With n = 0 the count itself is used, which avoids a division by zero and,
  // for a positive count, means no ad is due.
  const int r = n == 0 ? countInterCap : countInterCap % n;
  Log::Info("GetInterstitialAdDisplay : ", r);

  engine::Weak<Kz_Interface> self(this);
  // The completion may be held by an ad or a popup longer than this component lives, hence the
  // weak handle: the caller's action still runs, and only the flag reset is skipped.
  // isPrepareToShowAds stays true while that action runs.
  std::function<void()> completion = [self, onCompleteAction = std::move(onCompleteAction)] {
    if (onCompleteAction) onCompleteAction();
    if (Kz_Interface* me = self.get()) me->isPrepareToShowAds = false;
  };
  const bool noAds = StaticVariables::IsCheatNoAd();
  if (!noAds && r == 0) {
    // Whether the ad is due is settled now, but what is on screen is checked in
    // ShowDueInterstitial after the delay, since another ad or popup can open meanwhile. The
    // lambda moves its captures out, so it is good for one run.
    Invoke(
        [this, where, level, completion = std::move(completion), isNeedContinuePopup,
         offer = std::move(offerItemData)]() mutable {
          ShowDueInterstitial(where, level, std::move(completion), isNeedContinuePopup, std::move(offer));
        },
        delay);
    return;
  }
  Log::Info("Not show inter ads: no-ads switch ", BoolText(noAds), ", canShowInternAds ", BoolText(canShowInternAds));
  // A request that gets no ad completes after the same delay, so the caller's flow continues
  // either way.
  Invoke(std::move(completion), delay);
}

// Resets followUp_ when its popup is no longer shown. Without this, a popup closed without its
// hide callback would leave followUp_ set, and later interstitial requests would complete without
// an ad.
void Kz_Interface::ForgetGoneFollowUpPopup() {
  if (followUp_ == FollowUp::None) return;
  const auto& shown =
      followUp_ == FollowUp::RelievedStress ? Hooks().isRelievedStressPopupShown : Hooks().isOfferPopupShown;
  if (!shown || shown()) return;  // a popup that cannot be asked is left to its hide callback
  Log::Info("Follow-up popup gone without its hide callback");
  followUp_ = FollowUp::None;
}

// Each branch either runs the completion or hands it on, so a new branch must do the same. The
// null test on the wrapper here is what lets the popup methods below use Kz_Ads::Current()
// unchecked.
void Kz_Interface::ShowDueInterstitial(const std::string& where, int level, std::function<void()> completion,
                                       bool isNeedContinuePopup, OfferItemDataPtr offer) {
  ForgetGoneFollowUpPopup();
  Kz_Ads* ads = Kz_Ads::Current();
  if (!ads) {
    Log::Warning("Show Inter Ads: no ad wrapper");
    completion();
  } else if (IsFollowUpPopupOpen() || ads->IsFullScreenAdInProgress()) {
    // One ad (and one follow-up popup) at a time; this request still completes.
    Log::Info("Show Inter Ads: an ad or its popup is already up, completing without a second ad");
    completion();
  } else if (!isNeedContinuePopup) {
    ads->ShowInterstitial(std::move(completion));
  } else if (!StaticVariables::isRemindOfferLater) {
    ShowInterWithRelievedStressPopup(std::move(completion));
  } else if (offer) {
    ShowInterWithOfferItemPopup(std::move(completion), *offer);
  } else {
    // With no offer supplied, a locked game of the running game's type is tried first, then a
    // tagged locked game, and last the relieved-stress popup.
    const MiniGameId running = CurrentGame();
    std::optional<Tranquo::Services::OfferedGame> game;
    if (auto& pick = Hooks().randomLockedGameOfSameType) game = pick(running);
    if (game) {
      ShowInterWithOfferOtherGamePopup(std::move(completion), game->id, game->icon, OfferType::OfferSimiliarGame);
    } else {
      if (auto& pick = Hooks().randomLockedTaggedGame) game = pick();
      if (game) {
        ShowInterWithOfferOtherGamePopup(std::move(completion), game->id, game->icon, OfferType::OfferHotGame);
      } else {
        ShowInterWithRelievedStressPopup(std::move(completion));
      }
    }
  }
  // Reached from every branch above, so this counts due requests, including those completed
  // without an ad.
  LogManager::LogAds(ZRNetWork::AdsType::Interstitial, where, level);
}

// The popup is opened first and the ad is requested over it, with the popup's buttons disabled
// until the ad completes. The caller's completion runs when the popup hides, not when the ad ends.
void Kz_Interface::ShowInterWithRelievedStressPopup(std::function<void()> completion) {
  Kz_Ads* ads = Kz_Ads::Current();
  auto& hooks = Hooks();
  engine::Weak<Kz_Interface> self(this);
  auto shared = std::make_shared<std::function<void()>>(std::move(completion));
  auto onHidden = [self, shared] {
    if (Kz_Interface* me = self.get()) me->followUp_ = FollowUp::None;
    // The shared function is emptied before it is called, so a second hide, even one raised from
    // inside the completion, finds nothing to run.
    if (*shared) std::exchange(*shared, nullptr)();
  };
  if (hooks.setRelievedStressButtonsInteractable) hooks.setRelievedStressButtonsInteractable(false);
  if (!hooks.showRelievedStressPopup || !hooks.showRelievedStressPopup(onHidden)) {
    // No popup to follow the ad: the plain interstitial, completing as usual.
    if (hooks.setRelievedStressButtonsInteractable) hooks.setRelievedStressButtonsInteractable(true);
    // onHidden serves as the ad's own completion here, so the caller is still answered once.
    ads->ShowInterstitial(onHidden);
    return;
  }
  followUp_ = FollowUp::RelievedStress;
  ads->ShowInterstitial([] {
    auto& h = Hooks();
    if (h.setRelievedStressButtonsInteractable) h.setRelievedStressButtonsInteractable(true);
  });
}

// Returns true when the popup is up and has taken the completion. On false the completion has not
// been used, and the caller must run its own copy.
bool Kz_Interface::ShowOfferPopup(OfferItemData offer, std::function<void()> completion) {
  auto& hooks = Hooks();
  if (!hooks.showOfferPopup) return false;
  engine::Weak<Kz_Interface> self(this);
  auto shared = std::make_shared<std::function<void()>>(std::move(completion));
  auto onHidden = [self, shared] {
    if (Kz_Interface* me = self.get()) me->followUp_ = FollowUp::None;
    if (*shared) std::exchange(*shared, nullptr)();
  };
  // An accepted offer ends the popup without its hide callback: it closes the follow-up too.
  offer.acceptAction = [self, accept = std::move(offer.acceptAction)] {
    if (Kz_Interface* me = self.get()) me->followUp_ = FollowUp::None;
    if (accept) accept();
  };
  // Set before the hook is called, so that a hide or accept arriving during the call is not
  // overwritten afterwards.
  followUp_ = FollowUp::Offer;
  if (hooks.showOfferPopup(offer, onHidden)) return true;
  // The popup was refused: the state is undone and the shared completion emptied, so a hide
  // callback the hook may have kept cannot run it in addition to the caller's copy.
  followUp_ = FollowUp::None;
  *shared = nullptr;
  return false;
}

void Kz_Interface::ShowInterWithOfferItemPopup(std::function<void()> completion, const OfferItemData& offer) {
  Kz_Ads* ads = Kz_Ads::Current();
  // The ad is asked for first, then the popup comes up under it. Without a popup to hold the
  // completion, it runs when the ad is over (the ad may be over already: nothing to show).
  struct Pending {
    std::function<void()> completion;
    bool adOver = false;
    bool popupFailed = false;
  };
  auto pending = std::make_shared<Pending>();
  pending->completion = std::move(completion);
  // This callback can run before ShowInterstitial returns. In that case adOver is set while
  // popupFailed is still false, nothing runs here, and the check at the end of the method
  // completes the request if the popup then fails. If the popup fails while the ad is still up,
  // the completion runs from here instead.
  ads->ShowInterstitial([pending] {
    pending->adOver = true;
    if (pending->popupFailed && pending->completion) std::exchange(pending->completion, nullptr)();
  });
  // Passes a copy, so pending->completion is still intact if the popup is refused.
  if (ShowOfferPopup(offer, pending->completion)) {
    pending->completion = nullptr;  // the popup holds it now
    return;
  }
  pending->popupFailed = true;
  if (pending->adOver && pending->completion) std::exchange(pending->completion, nullptr)();
}

void Kz_Interface::ShowInterWithOfferOtherGamePopup(std::function<void()> completion, MiniGameId game,
                                                    engine::SpritePtr icon, OfferType offerType) {
  OfferItemData offer;
  offer.icon = std::move(icon);
  offer.itemId = QuorTools::EnumName(game);
  offer.offerType = offerType;
  // Accepting unlocks the game before the shelf icons are refreshed and the game is loaded, so
  // both hooks run with the unlock already made.
  offer.acceptAction = [game] {
    StaticVariables::UnlockPremiumMiniGame(game);
    auto& hooks = Hooks();
    if (hooks.refreshShelfAdIcons) hooks.refreshShelfAdIcons();
    if (hooks.loadMiniGameOverride) hooks.loadMiniGameOverride(game);
  };
  ShowInterWithOfferItemPopup(std::move(completion), offer);
}

// ---------------------------------------------------------------- rewarded, app-open, banner

void Kz_Interface::ShowRewardAds(const std::string& where, int level, std::function<void(bool)> callback) {
  // With the no-ads switch on, the reward is granted at once, inside this call, and nothing is
  // logged.
  if (StaticVariables::IsCheatNoAd()) {
    if (callback) callback(true);
    return;
  }
  if (Kz_Ads* ads = Kz_Ads::Current()) {
    ads->ShowRewardedAd(std::move(callback));
  } else {
    Log::Warning("Show Reward Ads: no ad wrapper");
    // Without a wrapper the answer is false, sent through a real-time Invoke so that a stopped
    // game clock does not hold it up.
    if (callback) Invoke([callback = std::move(callback)] { callback(false); }, 0.0f, true);
  }
  LogManager::LogAds(ZRNetWork::AdsType::RewardedVideo, where, level);
}

// Any one of the five conditions blocks the request. They are tested before the 0.1 s delay only;
// the wrapper is looked up after it, in case it has gone by then.
void Kz_Interface::ShowAppOpenAd() {
  const bool noAds = StaticVariables::IsCheatNoAd();
  const bool weak = QuorTools::DeviceInfo::IsWeakDevice();
  if (noAds || isRateProgress || isSharingScreenShot || !isShowAOA || weak) {
    Log::Info("App open not requested: no-ads switch ", BoolText(noAds), ", isRateProgress ", BoolText(isRateProgress),
              ", isSharingScreenShot ", BoolText(isSharingScreenShot), ", isShowAOA ", BoolText(isShowAOA),
              ", weak device ", BoolText(weak));
    return;
  }
  Invoke(
      [] {
        if (Kz_Ads* ads = Kz_Ads::Current()) ads->ShowAdIfReady();
      },
      0.1f);
}

void Kz_Interface::SetActiveLoadingPopup(bool isActive, float delay) {
  // Real seconds: the panel must come down after an ad even when the game keeps its clock stopped.
  Invoke(
      [isActive] {
        // The hook is read when the timer fires, so one installed or replaced during the delay is
        // the one used.
        auto& hooks = Hooks();
        auto& fn = isActive ? hooks.showLoadingAdsPopup : hooks.hideLoadingAdsPopup;
        if (fn) fn();
        Log::Info("<color=green>Set Active Loading: </color>", BoolText(isActive));
      },
      delay, true);
}

void Kz_Interface::LoadBanner() {
  if (Kz_Ads* ads = Kz_Ads::Current()) ads->InitializeBannerAds();
}

void Kz_Interface::ShowBanner(const std::string&, int) {
  if (Kz_Ads* ads = Kz_Ads::Current()) ads->ShowBanner();
}

void Kz_Interface::DestroyBanner() {
  if (Kz_Ads* ads = Kz_Ads::Current()) ads->HideBanner();
}

// ---------------------------------------------------------------- rating and links

void Kz_Interface::RateInApp() {
  // Raised before the review or store page opens, so that a resume meanwhile does not bring an
  // app-open ad; a timer lowers it 2 s later.
  isRateProgress = true;
  ShowReviewSequence();
  DelayChangerateProgress();
}

void Kz_Interface::ShowReviewInApp() { ShowReviewSequence(); }

// Fetches a review request ahead of time for ShowReviewSequence. On an error the stored state is
// left as it was, and the weak handle covers an answer that arrives after this component is gone.
void Kz_Interface::InitReviewAndroid() {
  engine::Weak<Kz_Interface> self(this);
  sdk::Review::Get(engine()).RequestReviewFlow(
      [self](const sdk::ReviewRequest& request, const std::optional<sdk::SdkError>& error) {
        Kz_Interface* me = self.get();
        if (!me || error) return;
        me->reviewRequest_ = request;
        me->hasReviewRequest_ = request.valid;
      });
}

// Launches the stored request if there is one, otherwise opens the store page. A second call
// therefore goes to the store page unless InitReviewAndroid has delivered a new request. A failed
// launch is only logged.
void Kz_Interface::ShowReviewSequence() {
  if (hasReviewRequest_) {
    hasReviewRequest_ = false;  // a request is good for one launch
    sdk::Review::Get(engine()).LaunchReviewFlow(reviewRequest_, [](const std::optional<sdk::SdkError>& error) {
      if (error) Log::Info("Error Rate");
    });
    return;
  }
  sdk::Links::Get(engine()).OpenStorePage();
}

void Kz_Interface::DelayChangerateProgress() {
  Invoke([this] { isRateProgress = false; }, 2.0f);
}

void Kz_Interface::OpenUpdate() { sdk::Links::Get(engine()).OpenStorePage(); }

void Kz_Interface::OpenMoreGame() { sdk::Links::Get(engine()).OpenDeveloperPage(); }

// The app link is opened before the web page; an empty entry is skipped, and both open when both
// are set.
void Kz_Interface::JoinGroup() {
  const Tranquo::Services::MakerConfig config = Tranquo::Services::MakerConfig::Load();
  sdk::Links& links = sdk::Links::Get(engine());
  if (!config.groupAppLink.empty()) links.OpenUrl(config.groupAppLink);
  if (!config.groupWebPage.empty()) links.OpenUrl(config.groupWebPage);
}

void Kz_Interface::OnOpenGamePush() {
  if (!linkPush.empty()) sdk::Links::Get(engine()).OpenUrl(linkPush);
}

void Kz_Interface::DelayChangeIsSharingScreenShot() {
  Invoke([this] { isSharingScreenShot = false; }, 2.0f);
}

// ---------------------------------------------------------------- remote values

void Kz_Interface::GetRemoteConfig() {
  const ZRNetWork::DataRemote& d = ZRNetWork::RemoteConfigManager::Config().data;
  timeAutoShowAds = d.Adr_Ads_CapShowIntern;
  indexShowRate = d.Rate_indexShow;
  version = d.Version_Adr;
  versionText = d.Version_Adr_Text;
  Rate_levelStartShow = d.Rate_levelStartShow;
  isShowInterAtStartMinigame = d.Adr_ShowInternAtStartMiniGame;
  isShowSensitivePopIt = d.Adr_IsShowSensitivePopIt;
  isShowInterAtExittMinigame = d.Adr_ShowInternAtExitMiniGame;
}

// Called through Firebase_Analytics::OnCallback. If the analytics object is gone, the previous
// values stay. isShowAOA taken here decides whether ShowAppOpenAd may ask for an ad.
void Kz_Interface::ApplyAnalyticsValues() {
  const Firebase_Analytics* fa = Firebase_Analytics::current();
  if (!fa) return;
  interLevelCap = fa->interTimeCapLevel;
  isShowAOA = fa->showAOA;
  isShowMrecs = fa->showMrec;
  isSortCategory = fa->sortCategory;
  Log::Info("Analytics values: interLevelCap ", interLevelCap, ", isShowAOA ", BoolText(isShowAOA), ", isShowMrecs ",
            BoolText(isShowMrecs), ", isSortCategory ", BoolText(isSortCategory));
}
