#pragma once
// The kit's tests stand on the home screen's clean slate, with a recording service facade (the
// interstitials the kit asks for; nothing completes until a test says so) and the debug log on
// and captured.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "shell/frame_hooks.h"
#include "tests/shell_home/home_fixture.h"
#include "toolkit/hv_debug.h"

namespace kit_test {

class FakeFacade : public Tranquo::IServiceFacade {
 public:
  struct Inter {
    float delay = 0.0f;
    std::string where;
    int level = 0;
    std::function<void()> done;
    bool continuePopup = false;
  };
  std::vector<Inter> inters;

  void ShowInterAds(float delay, const std::string& where, int level, std::function<void()> done,
                    bool isNeedContinuePopup) override {
    inters.push_back({delay, where, level, std::move(done), isNeedContinuePopup});
  }
  void ShowAppOpenAd() override {}
  bool IsJustLaunch() const override { return false; }
  void SetIsJustLaunch(bool) override {}
  void SetCountInterCap(int) override {}
  std::string Version() const override { return "0"; }
  bool IsShowInterAtExitMinigame() const override { return false; }
  bool IsSortCategory() const override { return false; }
};

class KitTest : public home_test::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    Tranquo::FrameHooks::SetFacade(&facade);
    Hv::Utilities::HvDebug::SetIsShow(true);
    sink_ = engine::Log::AddSink([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    MakeFeedbackSystems();
    Frame();
  }
  void TearDown() override {
    engine::Log::RemoveSink(sink_);
    HomeTest::TearDown();
  }
  // The kit's log lines written since the last call (other systems' lines left out).
  std::vector<std::string> TakeLines() {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
      if (line.find("<color=") != std::string::npos || line.find(" Ad ") != std::string::npos) out.push_back(line);
    }
    lines.clear();
    return out;
  }

  FakeFacade facade;
  std::vector<std::string> lines;
  engine::Audio& audio = e.GetModule<engine::Audio>();

 private:
  int sink_ = 0;
};

}  // namespace kit_test
