#pragma once
// A stand-in for the services facade in game tests: it records the interstitial requests a game
// makes, and a request's completion runs only when the test calls it.
//
//   Tranquo::Testing::FakeFacade facade;
//   Tranquo::FrameHooks::SetFacade(&facade);
//   ... play ...
//   ASSERT_EQ(facade.requests.size(), 1u);
//   facade.requests[0].done();

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/frame_hooks.h"

namespace Tranquo::Testing {

class FakeFacade : public Tranquo::IServiceFacade {
 public:
  struct Request {
    float delay;
    std::string where;
    int level;
    std::function<void()> done;
    bool continuePopup;
  };
  std::vector<Request> requests;

  void ShowInterAds(float delay, const std::string& where, int level, std::function<void()> done,
                    bool isNeedContinuePopup) override {
    requests.push_back({delay, where, level, std::move(done), isNeedContinuePopup});
  }
  void ShowAppOpenAd() override {}
  bool IsJustLaunch() const override { return false; }
  void SetIsJustLaunch(bool) override {}
  void SetCountInterCap(int) override {}
  std::string Version() const override { return "1.0"; }
  bool IsShowInterAtExitMinigame() const override { return false; }
  bool IsSortCategory() const override { return true; }
};

}  // namespace Tranquo::Testing
