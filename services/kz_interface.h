#pragma once
// The one door through which the shell and every mini-game ask for advertising and a few
// platform services: paced interstitials with an optional follow-up popup (relieved-stress popup
// or an offer), rewarded ads with a result, app-open ads, the banner, the loading panel shown
// around ads, the rating flow and store, group and share links. It also holds the remote values
// other parts read.
//
// Interstitial pacing is per mini-game: the pacing table gives each game a number N such that
// only every N-th request of the current visit shows an ad (N = 0: none, except a request that
// brings the counter to exactly 0; N = -1: every request). A request's completion never runs
// inside the call, always runs (whether or not an ad was shown) unless the player accepts an offer
// from the follow-up popup, and a request made while another ad or a follow-up popup is under
// way completes without a second ad.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/sdk/links.h"
#include "services/offer_item_data.h"
#include "toolkit/game_ids.h"

class Kz_Interface : public engine::Component {
 public:
  // The facade: the first object made sets it, a later one destroys its own object.
  static Kz_Interface* current() { return current_.get(); }

  std::string linkPush;  // opened by OnOpenGamePush; nothing sets it

  // The maker's remote values (defaults until the stored configuration is applied at start).
  int indexShowRate = 0;
  int Rate_levelStartShow = 0;
  bool isShowInterAtStartMinigame = false;
  bool isShowInterAtExittMinigame = false;
  float version = 0.0f;
  std::string versionText;  // the published version when the configuration gave it as text
  int timeAutoShowAds = 0;            // copied, drives nothing
  bool isShowSensitivePopIt = false;  // copied, drives nothing
  bool canShowInternAds = true;       // only logged

  // The analytics service's remote values.
  bool isShowMrecs = true;
  bool isShowAOA = true;
  int interLevelCap = 1;  // 1-based column of the pacing table
  bool isSortCategory = true;

  bool isJustLaunch = true;          // until the start-up load reaches 99 per cent
  bool isSharingScreenShot = false;  // set by the share feature; blocks app-open ads
  int countInterCap = 0;             // interstitial requests of the current visit to a game
  bool isRateProgress = false;       // 2 s after RateInApp; blocks app-open ads
  bool isPrepareToShowAds = false;   // from a request until its completion ran; nothing reads it

  // ---- ads
  void ShowInterAds(float delay, const std::string& where, int level, std::function<void()> onCompleteAction,
                    bool isNeedContinuePopup = false, OfferItemDataPtr offerItemData = nullptr);
  void ShowRewardAds(const std::string& where, int level, std::function<void(bool)> callback);
  void ShowAppOpenAd();
  void SetActiveLoadingPopup(bool isActive, float delay);
  void LoadBanner();
  void ShowBanner(const std::string& where, int level);
  void DestroyBanner();
  // A follow-up popup of an interstitial (relieved-stress or offer) is open: from its show until
  // its hide callback, an accepted offer, or the popup going away by any other way (hidden,
  // destroyed, its scene unloaded), which is noticed on the next frame or request.
  bool IsFollowUpPopupOpen() const { return followUp_ != FollowUp::None; }

  // ---- rating and links
  void RateInApp();
  void ShowReviewInApp();
  void InitReviewAndroid();
  void DelayChangerateProgress();
  void OpenUpdate();
  void OpenMoreGame();
  void JoinGroup();
  void OnOpenGamePush();
  void DelayChangeIsSharingScreenShot();

  // ---- remote values
  void GetRemoteConfig();
  // The analytics-values callback (installed on Firebase_Analytics.OnCallback).
  void ApplyAnalyticsValues();

  void OnApplicationPause(bool paused) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowDueInterstitial(const std::string& where, int level, std::function<void()> completion,
                           bool isNeedContinuePopup, OfferItemDataPtr offer);
  void ShowInterWithRelievedStressPopup(std::function<void()> completion);
  void ShowInterWithOfferItemPopup(std::function<void()> completion, const OfferItemData& offer);
  void ShowInterWithOfferOtherGamePopup(std::function<void()> completion, QuorTools::MiniGameId game,
                                        engine::SpritePtr icon, OfferType offerType);
  void ShowReviewSequence();
  // Shows the offer popup; false (and nothing shown) when there is none.
  bool ShowOfferPopup(OfferItemData offer, std::function<void()> completion);
  // Closes the follow-up when its popup says it is no longer shown.
  void ForgetGoneFollowUpPopup();

  static inline engine::Weak<Kz_Interface> current_;
  int netCallbackId_ = 0;
  bool analyticsHooked_ = false;
  enum class FollowUp { None, RelievedStress, Offer };
  FollowUp followUp_ = FollowUp::None;
  bool hasReviewRequest_ = false;
  engine::sdk::ReviewRequest reviewRequest_;
};
