#include "shell/home/home_ads.h"

#include <utility>

#include "engine/core/log.h"
#include "shell/frame_hooks.h"

namespace Tranquo {

// The services' bridge (services_bridge.cpp), or null when the services are not built in.
IHomeAds* ServiceFacadeAds();

namespace {

// Without the services: interstitials complete at once, rewarded ads are never earned.
class DefaultHomeAds final : public IHomeAds {
 public:
  void ShowInterAds(float delay, const std::string& where, int level, std::function<void()> onComplete) override {
    FrameHooks::Facade().ShowInterAds(delay, where, level, std::move(onComplete), false);
  }
  void ShowRewardAds(const std::string& where, int level, std::function<void(bool)> callback) override {
    engine::Log::Info("[home] ShowRewardAds ", where, " level ", level, ": no ad service, not earned");
    if (callback) callback(false);
  }
  bool IsShowInterAtStartMinigame() const override { return false; }
  void ShowMRec() override {}
  void DestroyMREC() override {}
};

DefaultHomeAds defaultAds;
IHomeAds* installed = nullptr;

}  // namespace

IHomeAds& HomeAds::Get() {
  if (installed) return *installed;
  if (IHomeAds* services = ServiceFacadeAds()) return *services;
  return defaultAds;
}

void HomeAds::Set(IHomeAds* ads) { installed = ads; }

}  // namespace Tranquo
