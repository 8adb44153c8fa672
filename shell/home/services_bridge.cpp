// The home screen's calls onto the services, and the services' calls onto the home screen's
// panels (built when the services are part of the game frame).
#include <utility>

#include "services/kz_ads.h"
#include "services/kz_interface.h"
#include "services/service_hooks.h"
#include "shell/home/home_ads.h"
#include "shell/home/home_popups.h"
#include "shell/home/ui_manager.h"

namespace Tranquo {
namespace {

// Forwards the home screen's ad calls to the services. The service object is looked up on each
// call and never stored, so it may appear or go away between calls.
class FacadeAds final : public IHomeAds {
 public:
  void ShowInterAds(float delay, const std::string& where, int level, std::function<void()> onComplete) override {
    if (Kz_Interface* facade = Kz_Interface::current()) {
      facade->ShowInterAds(delay, where, level, std::move(onComplete), false, nullptr);
    } else if (onComplete) {
      // Without a facade the ad is skipped and the continuation runs at once, inside this call, so
      // whatever waits for it still goes on.
      onComplete();
    }
  }
  void ShowRewardAds(const std::string& where, int level, std::function<void(bool)> callback) override {
    if (Kz_Interface* facade = Kz_Interface::current()) {
      facade->ShowRewardAds(where, level, std::move(callback));
    } else if (callback) {
      // No ad was shown, so the caller is told false and gives no reward.
      callback(false);
    }
  }
  bool IsShowInterAtStartMinigame() const override {
    Kz_Interface* facade = Kz_Interface::current();
    return facade && facade->isShowInterAtStartMinigame;
  }
  void ShowMRec() override {
    if (Kz_Ads* ads = Kz_Ads::Current()) ads->ShowMRec();
  }
  void DestroyMREC() override {
    if (Kz_Ads* ads = Kz_Ads::Current()) ads->DestroyMREC();
  }
};

// Holds no state, so one static object serves all callers and the pointer handed out stays valid.
FacadeAds facadeAds;

UI::UIManager* Registry() { return UI::UIManager::Instance(); }

UI::LoadingAdsPopup* AdsPanel() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->FindObjectOfType<UI::LoadingAdsPopup>(true) : nullptr;
}

}  // namespace

// Null while no facade exists, so callers must check the result.
IHomeAds* ServiceFacadeAds() { return Kz_Interface::current() ? &facadeAds : nullptr; }

// The hooks look up their panels when called, not here, so they can be installed before the panels
// exist.
void InstallServiceHooks() {
  Services::ServiceHooks& hooks = Services::Hooks();
  // The two loading hooks keep their own copy of the default and fall back to it when there is no
  // panel.
  const Services::ServiceHooks defaults = Services::DefaultHooks();
  hooks.showLoadingAdsPopup = [fallback = defaults.showLoadingAdsPopup] {
    if (UI::LoadingAdsPopup* p = AdsPanel()) {
      p->Show();
    } else if (fallback) {
      fallback();
    }
  };
  hooks.hideLoadingAdsPopup = [fallback = defaults.hideLoadingAdsPopup] {
    if (UI::LoadingAdsPopup* p = AdsPanel()) {
      p->Hide(true);
    } else if (fallback) {
      fallback();
    }
  };
  hooks.showRelievedStressPopup = [](std::function<void()> onCompleteHide) {
    UI::UIManager* ui = Registry();
    auto* popup = ui ? ui->relievedStressPopup.get() : nullptr;
    // False means there is no popup and onCompleteHide will not be called, so the caller has to
    // continue by itself.
    if (!popup) return false;
    popup->Show({}, 0.0f, true, {}, {}, {}, std::move(onCompleteHide));
    return true;
  };
  hooks.isRelievedStressPopupShown = [] {
    UI::UIManager* ui = Registry();
    auto* popup = ui ? ui->relievedStressPopup.get() : nullptr;
    // A popup already marked for destruction counts as not shown, even if its object is still
    // active.
    return popup && !popup->destroyRequested() && popup->IsShow();
  };
  hooks.setRelievedStressButtonsInteractable = [](bool interactable) {
    UI::UIManager* ui = Registry();
    if (auto* popup = ui ? ui->relievedStressPopup.get() : nullptr) popup->SetIneteractableButton(interactable);
  };
  hooks.refreshShelfAdIcons = [] {
    UI::UIManager* ui = Registry();
    // Does nothing until both the manager and its shelf exist.
    if (auto* shelf = ui ? ui->shelfScrollView.get() : nullptr) shelf->CheckAllButtonAdsIcon();
  };
}

}  // namespace Tranquo
