/*
 * Holds one pointer per hook and falls back to a built-in default object while that pointer is
 * null, so the flow gets a usable reference at any time. The setters store plain pointers and take
 * no ownership: an installed object must be removed before it is destroyed. Two of the defaults,
 * the panels and the facade, carry state of their own, which ResetAll clears together with the
 * pointers.
 */
#include "shell/frame_hooks.h"

#include <utility>

#include "engine/core/log.h"

namespace Tranquo {
namespace {

// The defaults: what the flow needs to go on when a system is not there (yet).

class DefaultPanels final : public IShellPanels {
 public:
  void ShowShelf() override { Note("ShowShelf"); }
  void HideShelf(bool) override { Note("HideShelf"); }
  void ShowHomePopup() override { Note("ShowHomePopup"); }
  void HideHomePopup(bool) override { Note("HideHomePopup"); }
  void HideFavoritePopup(bool) override { Note("HideFavoritePopup"); }
  void ShowMiniGameHomePopup() override { Note("ShowMiniGameHomePopup"); }
  void HideMiniGameHomePopup(bool) override { Note("HideMiniGameHomePopup"); }
  void SetActiveAllButton(bool) override {}
  void ShowUpdatePopup() override { Note("ShowUpdatePopup"); }
  void ShowLoadRefusedPopup() override { Note("ShowLoadRefusedPopup"); }
  // Answers from the remembered flag, so a show followed by this query agrees even with no real
  // popup.
  bool IsNoInternetPopupShown() override { return noInternetShown_; }
  void ShowNoInternetPopup() override {
    noInternetShown_ = true;
    Note("ShowNoInternetPopup");
  }
  void HideNoInternetPopup(bool) override {
    noInternetShown_ = false;
    Note("HideNoInternetPopup");
  }
  void Reset() { noInternetShown_ = false; }

 private:
  static void Note(const char* what) { engine::Log::Info("[shell] ", what, ": no panel installed"); }
  bool noInternetShown_ = false;
};

// Does nothing and logs nothing: none of these calls returns a value or takes a callback that the
// flow could wait for.
class DefaultFeedback final : public IFeedback {
 public:
  void SetMusicVolumeToDefault() override {}
  void LowerMusicVolume() override {}
  void PlayDefaultThemeMusic() override {}
  void PlayUIClick() override {}
  void PlayLightImpact() override {}
};

// Keeps the launch flag itself, so a cold start is still told from a warm one when no services are
// installed.
class DefaultFacade final : public IServiceFacade {
 public:
  void ShowInterAds(float, const std::string& where, int level, std::function<void()> onCompleteAction,
                    bool) override {
    engine::Log::Info("[shell] ShowInterAds ", where, " level ", level, ": no ad service, completing");
    // Runs before ShowInterAds returns, so the caller's next line already sees its effects. The
    // test is needed because calling an empty std::function throws.
    if (onCompleteAction) onCompleteAction();
  }
  void ShowAppOpenAd() override { engine::Log::Info("[shell] ShowAppOpenAd: no ad service"); }
  bool IsJustLaunch() const override { return isJustLaunch_; }
  void SetIsJustLaunch(bool value) override { isJustLaunch_ = value; }
  void SetCountInterCap(int value) override { countInterCap_ = value; }
  // Parses as version 0, which no installed version is below, so the update popup stays away.
  std::string Version() const override { return "0"; }  // no remote value yet
  bool IsShowInterAtExitMinigame() const override { return false; }
  bool IsSortCategory() const override { return true; }
  void Reset() {
    isJustLaunch_ = true;
    countInterCap_ = 0;
  }

 private:
  bool isJustLaunch_ = true;
  int countInterCap_ = 0;
};

// Offline play being allowed makes GameManager skip its internet check.
class DefaultRemoteSwitches final : public IRemoteSwitches {
 public:
  bool CanPlayOffline() const override { return true; }
  bool IsShowAOAAtStart() const override { return false; }
};

class DefaultLogger final : public IGameLogger {
 public:
  void LogLevel(int, ZRNetWork::LevelDifficulty, int, ZRNetWork::PassLevelStatus, const std::string&) override {}
  void LogFirstOpen() override {}
};

// Ignores the delay and continues at once. The return to the home screen opens its popup from this
// continuation, so dropping it would leave the popup closed.
class DefaultRatePrompt final : public IRatePrompt {
 public:
  void CheckShowPushRate(float, std::function<void()> onContinue) override {
    if (onContinue) onContinue();
  }
};

DefaultPanels defaultPanels;
DefaultFeedback defaultFeedback;
DefaultFacade defaultFacade;
DefaultRemoteSwitches defaultSwitches;
DefaultLogger defaultLogger;
DefaultRatePrompt defaultRate;

IShellPanels* panels = nullptr;
IFeedback* feedback = nullptr;
IServiceFacade* facade = nullptr;
IRemoteSwitches* switches = nullptr;
IGameLogger* logger = nullptr;
IRatePrompt* ratePrompt = nullptr;

}  // namespace

// The choice is made at the time of the call: a reference obtained earlier does not follow a later
// SetPanels. The other getters work the same way.
IShellPanels& FrameHooks::Panels() { return panels ? *panels : defaultPanels; }
IFeedback& FrameHooks::Feedback() { return feedback ? *feedback : defaultFeedback; }
IServiceFacade& FrameHooks::Facade() { return facade ? *facade : defaultFacade; }
IRemoteSwitches& FrameHooks::RemoteSwitches() { return switches ? *switches : defaultSwitches; }
IGameLogger& FrameHooks::Logger() { return logger ? *logger : defaultLogger; }
IRatePrompt& FrameHooks::RatePrompt() { return ratePrompt ? *ratePrompt : defaultRate; }

void FrameHooks::SetPanels(IShellPanels* p) { panels = p; }
void FrameHooks::SetFeedback(IFeedback* f) { feedback = f; }
void FrameHooks::SetFacade(IServiceFacade* f) { facade = f; }
void FrameHooks::SetRemoteSwitches(IRemoteSwitches* s) { switches = s; }
void FrameHooks::SetLogger(IGameLogger* l) { logger = l; }
void FrameHooks::SetRatePrompt(IRatePrompt* r) { ratePrompt = r; }

void FrameHooks::ClearPanels(const IShellPanels* p) {
  // If a new implementation was installed before the old one goes away, the old one's call leaves
  // the new one in place.
  if (panels == p) panels = nullptr;
}

bool FrameHooks::PanelsAreDefault() { return panels == nullptr; }

void FrameHooks::ResetAll() {
  panels = nullptr;
  feedback = nullptr;
  facade = nullptr;
  switches = nullptr;
  logger = nullptr;
  ratePrompt = nullptr;
  // Clearing the pointers does not touch the default objects, so without these two calls a popup
  // flag or a used-up launch flag would carry over into the next test.
  defaultPanels.Reset();
  defaultFacade.Reset();
}

}  // namespace Tranquo
