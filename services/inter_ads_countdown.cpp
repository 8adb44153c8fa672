/*
 * Counts down on game time and asks the facade for an interstitial whenever the count runs out.
 * Start takes the length from the pacing table and arms the count, Update drains it, and EndOfPass
 * makes the request. Leaving the mini-game or disabling the component clears counting_, and
 * StartCountDownToShowInter is what sets it again.
 */
#include "services/inter_ads_countdown.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "services/interstitial_ad_display.h"
#include "services/kz_interface.h"
#include "services/service_hooks.h"
#include "toolkit/strings_safe_access.h"

namespace Tranquo::MiniGame::SharedObjects {
namespace {

QuorTools::MiniGameId RunningGame() {
  auto& hook = Tranquo::Services::Hooks().currentGameScene;
  return hook ? hook() : QuorTools::MiniGameId::None;
}

QuorTools::EventHandler Handler(InterAdsCountDown* self) {
  return QuorTools::EventHandler::Of(self, &InterAdsCountDown::OnUnloadMiniGameSceneListener);
}

}  // namespace

void InterAdsCountDown::Start() {
  if (Tranquo::UI::PopupBase* panel = countDownPopup.get()) {
    panel->PreviewHide();
    panel->Show();
  }
  StartCountDownToShowInter();
}

void InterAdsCountDown::OnEnable() {
  QuorTools::EventDispatcher::instance().AddListener(QuorTools::EventName::OnUnloadMiniGameScene, Handler(this), 0);
}

void InterAdsCountDown::OnDisable() {
  QuorTools::EventDispatcher::instance().RemoveListener(QuorTools::EventName::OnUnloadMiniGameScene, Handler(this));
  counting_ = false;
}

void InterAdsCountDown::OnUnloadMiniGameSceneListener(QuorTools::EventName, const std::any&) { counting_ = false; }

void InterAdsCountDown::StartCountDownToShowInter() {
  // A countdown of 0 would end on every frame.
  length_ = std::max(1, InterstitialAdDisplaySO::GetInterstitialAdDisplay(RunningGame()));
  currentTime = static_cast<float>(length_);
  counting_ = true;
}

void InterAdsCountDown::Update() {
  if (!counting_) return;
  currentTime -= engine::Time::deltaTime();
  fakeTimeToShowAds = currentTime;
  if (currentTime <= 0.0f) {
    EndOfPass();
    // onStartAction or the ad request may have stopped the countdown, so the flag is read again
    // before the next pass.
    if (!counting_) return;
    // The overshoot carries over: with length_ 30 and currentTime -0.2 the next pass starts at
    // 29.8. A frame longer than a whole pass, say -31, leaves 0, so the count restarts at the full
    // 30.
    currentTime = std::max(currentTime + static_cast<float>(length_), 0.0f);
    if (currentTime <= 0.0f) currentTime = static_cast<float>(length_);
  }
  ShowSeconds();
}

void InterAdsCountDown::ShowSeconds() {
  const int seconds = std::max(0, static_cast<int>(currentTime));
  // The text is rewritten once per whole second, not every frame; 29.8 shows as 29.
  if (seconds == shown_) return;
  shown_ = seconds;
  if (engine::ui::Text* text = countDownToShowInterText.get()) text->text = std::to_string(seconds);
}

void InterAdsCountDown::EndOfPass() {
  if (onStartAction) onStartAction();
  Kz_Interface* facade = Kz_Interface::current();
  if (!facade) return;
  facade->countInterCap += length_ - 1;
  facade->ShowInterAds(0.0f, QuorTools::StringsSafeAccess::INTER_REACH_TIME_LITMIT, static_cast<int>(RunningGame()),
                       nullptr, true, offerData);
}

}  // namespace Tranquo::MiniGame::SharedObjects
