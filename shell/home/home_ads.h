#pragma once
// What the home screen and the shared popups ask of the service facade (Kz_Interface) and the ad
// wrapper (Kz_Ads): the interstitial before a game starts, the rewarded ad that unlocks a game,
// the remote switch for the start interstitial, and the medium-rectangle ad that a few popups hold
// while they are open.
//
// HomeAds::Get() is the installed implementation: the running facade when the services are
// there, otherwise a default that completes interstitials at once (through FrameHooks::Facade)
// and reports a rewarded ad as not earned. Tests install fakes with HomeAds::Set.

#include <functional>
#include <string>

namespace Tranquo {

class IHomeAds {
 public:
  virtual ~IHomeAds() = default;
  // Kz_Interface.ShowInterAds with no follow-up popup and no offered item; the completion runs
  // whether or not an ad was shown.
  virtual void ShowInterAds(float delay, const std::string& where, int level, std::function<void()> onComplete) = 0;
  // Kz_Interface.ShowRewardAds: the callback tells whether the reward was earned.
  virtual void ShowRewardAds(const std::string& where, int level, std::function<void(bool)> callback) = 0;
  // Kz_Interface.isShowInterAtStartMinigame.
  virtual bool IsShowInterAtStartMinigame() const = 0;
  // Kz_Ads.ShowMRec and Kz_Ads.DestroyMREC.
  virtual void ShowMRec() = 0;
  virtual void DestroyMREC() = 0;
};

class HomeAds {
 public:
  static IHomeAds& Get();
  // Null puts the default back.
  static void Set(IHomeAds* ads);
};

// Connects the shell's panels to the services' hooks (loading panel around full-screen ads, the
// relieved-stress popup, the shelf's ad icons); nothing when the services are not built in.
void InstallServiceHooks();

}  // namespace Tranquo
