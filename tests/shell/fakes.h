/*
 * Stands in for the panels, sound, services, switches, logger and rating prompt behind the frame
 * hooks, and for the loading popup. Actions become strings in a shared log, while questions are
 * answered from public fields that a test sets beforehand. One object implements all six frame
 * interfaces, so calls to different systems can be compared as one sequence. The log is only
 * referred to and must outlive the fakes that write to it. An interstitial's completion waits for
 * the test to run it, but the rating prompt's runs inside the call.
 */
#pragma once
// Fakes of the frame systems the flow calls: every call is written to one shared list of calls,
// in order, so a test reads what a handler did as a sequence.

#include <functional>
#include <string>
#include <vector>

#include "shell/frame_hooks.h"
#include "shell/loading_popup.h"

namespace shell_test {

struct CallLog {
  std::vector<std::string> calls;
  void Add(std::string c) { calls.push_back(std::move(c)); }
  // Compares whole strings, arguments included: "HideShelf" does not count "HideShelf(anim)".
  std::size_t Count(const std::string& c) const {
    std::size_t n = 0;
    for (const auto& x : calls) n += x == c;
    return n;
  }
  bool Has(const std::string& c) const { return Count(c) > 0; }
  void Clear() { calls.clear(); }
};

class FakeFrame : public Tranquo::IShellPanels,
                  public Tranquo::IFeedback,
                  public Tranquo::IServiceFacade,
                  public Tranquo::IRemoteSwitches,
                  public Tranquo::IGameLogger,
                  public Tranquo::IRatePrompt {
 public:
  CallLog& log;
  // Facade and remote values the flow reads.
  bool justLaunch = true;
  int countInterCap = 7;
  // Lower than the versions the flow tests install, so no update popup appears until a test sets
  // another value.
  std::string version = "0";
  bool interAtExit = false;
  bool sortCategory = true;
  bool canPlayOffline = true;
  bool aoaAtStart = false;
  bool noInternetShown = false;
  // ShowInterAds keeps its completion here instead of running it (the ad is "on screen").
  std::function<void()> pendingInterCompletion;
  // Optional; runs inside ShowAppOpenAd after the call is logged, so a test can look at the state
  // at that very moment.
  std::function<void()> onAppOpen;

  explicit FakeFrame(CallLog& l) : log(l) {}
  // Takes over all six hooks. A test that needs only one can set it alone, as CatalogueTest does
  // with the facade.
  void Install() {
    Tranquo::FrameHooks::SetPanels(this);
    Tranquo::FrameHooks::SetFeedback(this);
    Tranquo::FrameHooks::SetFacade(this);
    Tranquo::FrameHooks::SetRemoteSwitches(this);
    Tranquo::FrameHooks::SetLogger(this);
    Tranquo::FrameHooks::SetRatePrompt(this);
  }
  // Clears every hook, including any that another object has set, so two of these should not
  // overlap in life.
  ~FakeFrame() override { Tranquo::FrameHooks::ResetAll(); }

  // panels
  void ShowShelf() override { log.Add("ShowShelf"); }
  void HideShelf(bool a) override { log.Add(a ? "HideShelf(anim)" : "HideShelf"); }
  void ShowHomePopup() override { log.Add("ShowHomePopup"); }
  void HideHomePopup(bool a) override { log.Add(a ? "HideHomePopup(anim)" : "HideHomePopup"); }
  void HideFavoritePopup(bool a) override { log.Add(a ? "HideFavoritePopup(anim)" : "HideFavoritePopup"); }
  void ShowMiniGameHomePopup() override { log.Add("ShowMiniGameHomePopup"); }
  void HideMiniGameHomePopup(bool a) override { log.Add(a ? "HideMiniGameHomePopup(anim)" : "HideMiniGameHomePopup"); }
  void SetActiveAllButton(bool on) override { log.Add(on ? "SetActiveAllButton(true)" : "SetActiveAllButton(false)"); }
  void ShowUpdatePopup() override { log.Add("ShowUpdatePopup"); }
  bool IsNoInternetPopupShown() override { return noInternetShown; }
  void ShowNoInternetPopup() override {
    // The flag is kept up to date so that IsNoInternetPopupShown answers truthfully; the check
    // that a second request does not show the popup again relies on it.
    noInternetShown = true;
    log.Add("ShowNoInternetPopup");
  }
  void HideNoInternetPopup(bool a) override {
    noInternetShown = false;
    log.Add(a ? "HideNoInternetPopup(anim)" : "HideNoInternetPopup");
  }
  // feedback
  void SetMusicVolumeToDefault() override { log.Add("MusicDefault"); }
  void LowerMusicVolume() override { log.Add("MusicLower"); }
  void PlayDefaultThemeMusic() override { log.Add("MusicTheme"); }
  void PlayUIClick() override { log.Add("Click"); }
  void PlayLightImpact() override { log.Add("Haptic"); }
  // facade
  void ShowInterAds(float delay, const std::string& where, int level, std::function<void()> done, bool popup) override {
    // std::to_string writes six decimals and the first three characters are kept: 0 becomes
    // "0.000000" and then "0.0". A delay of ten or more would lose its decimals, as in "10.".
    log.Add("ShowInterAds(" + std::to_string(delay).substr(0, 3) + "," + where + "," + std::to_string(level) + "," +
            (popup ? "popup" : "nopopup") + ")");
    // Only one completion is held; another ad replaces it. Move it out before calling it, so that
    // an ad requested by the completion can store its own.
    pendingInterCompletion = std::move(done);
  }
  void ShowAppOpenAd() override {
    log.Add("ShowAppOpenAd");
    if (onAppOpen) onAppOpen();
  }
  bool IsJustLaunch() const override { return justLaunch; }
  // Not logged, so a test has to read the field.
  void SetIsJustLaunch(bool v) override { justLaunch = v; }
  void SetCountInterCap(int v) override {
    countInterCap = v;
    log.Add("CountInterCap=" + std::to_string(v));
  }
  std::string Version() const override { return version; }
  bool IsShowInterAtExitMinigame() const override { return interAtExit; }
  bool IsSortCategory() const override { return sortCategory; }
  // remote switches
  bool CanPlayOffline() const override { return canPlayOffline; }
  bool IsShowAOAAtStart() const override { return aoaAtStart; }
  // logger
  void LogLevel(int level, ZRNetWork::LevelDifficulty d, int duration, ZRNetWork::PassLevelStatus s,
                const std::string& where) override {
    log.Add("LogLevel(" + std::to_string(level) + "," + QuorTools::EnumName(d) + "," + std::to_string(duration) + "," +
            QuorTools::EnumName(s) + "," + where + ")");
  }
  void LogFirstOpen() override { log.Add("LogFirstOpen"); }
  // rating
  void CheckShowPushRate(float, std::function<void()> then) override {
    log.Add("CheckShowPushRate");
    // Runs at once and ignores the delay, which is why ShowHomePopup directly follows
    // CheckShowPushRate in the expected calls for the return home.
    if (then) then();
  }
};

// A loading popup that records what it is told.
class FakeLoadingPopup : public engine::Component, public Tranquo::ILoadingScenePopup {
 public:
  // May stay null: the popup then logs nothing but still tracks shown and progress.
  CallLog* log = nullptr;
  bool shown = false;
  std::vector<float> progress;
  void Show() override {
    shown = true;
    if (log) log->Add("Popup.Show");
  }
  void Hide(bool animated) override {
    shown = false;
    if (log) log->Add(animated ? "Popup.Hide(anim)" : "Popup.Hide");
  }
  bool IsShow() const override { return shown; }
  // Every value is kept in order, repeats included, and stays out of the call log so that it does
  // not disturb compared sequences.
  void SetProgress(float v) override { progress.push_back(v); }
};

}  // namespace shell_test
