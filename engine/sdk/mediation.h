#pragma once
// The stand-in of the ad mediation SDK. It fills, fails, withholds rewards or never calls back as
// config/ads.json (or a test, through Configure) says, and shows full-screen ads as a "Test Ad"
// panel over the game.
//
//   auto& ads = sdk::MediationSdk::Get();
//   ads.interstitial.onLoaded.Add([](const std::string& unit, const sdk::AdInfo&) { ... });
//   ads.Initialize(key, [&] { ads.LoadInterstitial("inter-unit"); });
//   ...
//   if (ads.IsInterstitialReady("inter-unit")) ads.ShowInterstitial("inter-unit", "level_end");
//
// Every event is queued and runs in a later frame (see SdkModule). A full-screen ad goes:
// loaded, then on show displayed and revenue paid; the player closes it with the close button
// (working after closeDelaySeconds) or it closes by itself after autoCloseSeconds when that is
// set; rewarded ads then give the reward (unless withheld) and every format reports hidden. An
// ad is used up by showing it (load again for the next one). Loads and shows before Initialize
// fail.

#include <map>
#include <string>

#include "engine/core/engine.h"
#include "engine/sdk/config.h"
#include "engine/sdk/panels.h"
#include "engine/sdk/sdk_module.h"

namespace engine::sdk {

struct AdInfo {
  std::string networkName;
  std::string adUnitIdentifier;
  std::string adFormat;  // AdFormatLabel
  double revenue = 0.0;  // in currency
  std::string revenuePrecision = "exact";
  std::string placement;
  std::string currency = "USD";
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// Error codes of the mediation stand-in.
struct MediationError {
  static constexpr int kNoFill = 204;
  static constexpr int kNotInitialized = -1;
  static constexpr int kNotReady = -24;
  static constexpr int kAnotherAdShowing = -23;
  static constexpr int kDisplayFailed = -4205;
};

struct FullScreenAdEvents {
  Listeners<const std::string&, const AdInfo&> onLoaded;
  Listeners<const std::string&, const SdkError&> onLoadFailed;
  Listeners<const std::string&, const AdInfo&> onDisplayed;
  Listeners<const std::string&, const SdkError&, const AdInfo&> onDisplayFailed;
  Listeners<const std::string&, const AdInfo&> onClicked;
  Listeners<const std::string&, const AdInfo&> onHidden;
  Listeners<const std::string&, const AdInfo&> onRevenuePaid;
  Listeners<const std::string&, const AdReward&, const AdInfo&> onReceivedReward;  // rewarded only
};

struct AdViewEvents {
  Listeners<const std::string&, const AdInfo&> onLoaded;
  Listeners<const std::string&, const SdkError&> onLoadFailed;
  Listeners<const std::string&, const AdInfo&> onClicked;
  Listeners<const std::string&, const AdInfo&> onRevenuePaid;  // each time a loaded view comes on screen
};

class MediationSdk : public Module {
 public:
  explicit MediationSdk(Engine& engine);
  static MediationSdk& Get(Engine& engine = Engine::Get()) { return engine.GetModule<MediationSdk>(); }

  // onInitialized runs in a later frame. The key is checked for being set, never logged.
  void Initialize(const std::string& sdkKey, std::function<void()> onInitialized = {});
  bool initialized() const { return initialized_; }

  // Changes how a format behaves from the next request on.
  void Configure(AdFormat format, const AdBehaviour& behaviour);
  const AdBehaviour& behaviour(AdFormat format);
  // Close timing of full-screen ads (ads.json's closeDelaySeconds and autoCloseSeconds).
  void ConfigureClose(float closeDelaySeconds, float autoCloseSeconds);

  FullScreenAdEvents interstitial;
  FullScreenAdEvents rewarded;
  FullScreenAdEvents appOpen;
  AdViewEvents banner;
  AdViewEvents mrec;

  void LoadInterstitial(const std::string& unitId) { LoadFullScreen(AdFormat::Interstitial, unitId); }
  bool IsInterstitialReady(const std::string& unitId) const { return IsReady(AdFormat::Interstitial, unitId); }
  void ShowInterstitial(const std::string& unitId, const std::string& placement = "") {
    ShowFullScreen(AdFormat::Interstitial, unitId, placement);
  }
  void LoadRewardedAd(const std::string& unitId) { LoadFullScreen(AdFormat::Rewarded, unitId); }
  bool IsRewardedAdReady(const std::string& unitId) const { return IsReady(AdFormat::Rewarded, unitId); }
  void ShowRewardedAd(const std::string& unitId, const std::string& placement = "") {
    ShowFullScreen(AdFormat::Rewarded, unitId, placement);
  }
  void LoadAppOpenAd(const std::string& unitId) { LoadFullScreen(AdFormat::AppOpen, unitId); }
  bool IsAppOpenAdReady(const std::string& unitId) const { return IsReady(AdFormat::AppOpen, unitId); }
  void ShowAppOpenAd(const std::string& unitId, const std::string& placement = "") {
    ShowFullScreen(AdFormat::AppOpen, unitId, placement);
  }

  // Banners and medium rectangles load when created and show when asked (hidden until then).
  void CreateBanner(const std::string& unitId, AdViewPosition position) {
    CreateView(AdFormat::Banner, unitId, position);
  }
  void ShowBanner(const std::string& unitId) { SetViewShown(AdFormat::Banner, unitId, true); }
  void HideBanner(const std::string& unitId) { SetViewShown(AdFormat::Banner, unitId, false); }
  void DestroyBanner(const std::string& unitId) { DestroyView(AdFormat::Banner, unitId); }
  void CreateMRec(const std::string& unitId, AdViewPosition position) { CreateView(AdFormat::MRec, unitId, position); }
  void ShowMRec(const std::string& unitId) { SetViewShown(AdFormat::MRec, unitId, true); }
  void HideMRec(const std::string& unitId) { SetViewShown(AdFormat::MRec, unitId, false); }
  void DestroyMRec(const std::string& unitId) { DestroyView(AdFormat::MRec, unitId); }
  // Whether a banner or medium rectangle is loaded and on screen.
  bool IsViewOnScreen(const std::string& unitId) const;

  // The network's debugging screen: nothing here but a log line.
  void ShowMediationDebugger();

  // The generic forms of the calls above.
  void LoadFullScreen(AdFormat format, const std::string& unitId);
  bool IsReady(AdFormat format, const std::string& unitId) const;
  void ShowFullScreen(AdFormat format, const std::string& unitId, const std::string& placement);
  FullScreenAdEvents& EventsOf(AdFormat format);
  AdViewEvents& ViewEventsOf(AdFormat format);

 private:
  enum class UnitState { Idle, Loading, Ready, Showing };
  struct Unit {
    UnitState state = UnitState::Idle;
    std::uint64_t generation = 0;  // bumps when a request starts, so stale answers are dropped
  };
  struct View {
    AdFormat format = AdFormat::Banner;
    AdViewPosition position = AdViewPosition::BottomCenter;
    bool loaded = false;
    bool shown = false;
    std::uint64_t generation = 0;
  };
  using Key = std::pair<AdFormat, std::string>;

  AdInfo MakeInfo(AdFormat format, const std::string& unitId, const std::string& placement);
  void CreateView(AdFormat format, const std::string& unitId, AdViewPosition position);
  void SetViewShown(AdFormat format, const std::string& unitId, bool shown);
  void DestroyView(AdFormat format, const std::string& unitId);
  void PutViewOnScreen(const std::string& unitId, View& view);

  SdkModule& sdk_;
  bool initialized_ = false;
  std::map<Key, Unit> units_;
  std::map<std::string, View> views_;
  std::uint64_t nextGeneration_ = 1;
};

}  // namespace engine::sdk
