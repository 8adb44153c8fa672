#pragma once
// The calls the game flow makes into frame systems that are built elsewhere: the popup registry
// (UIManager and its panels), sound, music and haptics, the service facade (Kz_Interface) with
// the remote switches, the maker's logger (LogManager) and the rating pacing (PushRateTracking).
//
// Each is a narrow interface. FrameHooks hands out the installed implementation, or a default
// that only logs and completes every callback at once, so the flow runs before (and without)
// the real systems. A system installs itself with FrameHooks::SetX(this) and removes itself with
// FrameHooks::SetX(nullptr) (or ClearX(this)), which restores the default. Tests install fakes
// the same way.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "toolkit/enum_names.h"

namespace ZRNetWork {

// Difficulty of a level message (sent as the lower-case name).
enum class LevelDifficulty : int { Easy = 0, Normal = 1, Hard = 2, Hell = 3, God = 4 };
// Status of a level message (sent as the lower-case name).
enum class PassLevelStatus : int { None = 0, Fail = 1, Pass = 2, FailAfterPassed = 3, Repass = 4, Start = 5 };

}  // namespace ZRNetWork

namespace QuorTools {

template <>
struct EnumTable<ZRNetWork::LevelDifficulty> {
  using E = ZRNetWork::LevelDifficulty;
  static constexpr EnumEntry<E> entries[] = {
      {E::Easy, "Easy"}, {E::Normal, "Normal"}, {E::Hard, "Hard"}, {E::Hell, "Hell"}, {E::God, "God"},
  };
};

template <>
struct EnumTable<ZRNetWork::PassLevelStatus> {
  using E = ZRNetWork::PassLevelStatus;
  static constexpr EnumEntry<E> entries[] = {
      {E::None, "None"},       {E::Fail, "Fail"},     {E::Pass, "Pass"},
      {E::FailAfterPassed, "FailAfterPassed"}, {E::Repass, "Repass"}, {E::Start, "Start"},
  };
};

}  // namespace QuorTools

namespace Tranquo {

// The shell's panels as the flow switches them (UIManager.shelfScrollView, homePopup,
// favoritePopup, miniGameHomePopup, updatePopup, noInternetPopup). "Show" is the panel's show
// with no data, no delay, animation on and no callbacks.
class IShellPanels {
 public:
  virtual ~IShellPanels() = default;
  virtual void ShowShelf() = 0;
  virtual void HideShelf(bool animated) = 0;
  virtual void ShowHomePopup() = 0;
  virtual void HideHomePopup(bool animated) = 0;
  virtual void HideFavoritePopup(bool animated) = 0;
  virtual void ShowMiniGameHomePopup() = 0;
  virtual void HideMiniGameHomePopup(bool animated) = 0;
  // MiniGameHomePopup.SetActiveAllButton: both buttons of the in-game home bar.
  virtual void SetActiveAllButton(bool interactable) = 0;
  virtual void ShowUpdatePopup() = 0;
  virtual bool IsNoInternetPopupShown() = 0;
  virtual void ShowNoInternetPopup() = 0;
  virtual void HideNoInternetPopup(bool animated) = 0;
  // Tells the player on the home screen that the game asked for cannot be opened.
  virtual void ShowLoadRefusedPopup() {}
};

// MusicSystem, SoundSystem and VibrationSystem as the flow uses them.
class IFeedback {
 public:
  virtual ~IFeedback() = default;
  virtual void SetMusicVolumeToDefault() = 0;  // MusicSystem.SetVolumeToDefault (1)
  virtual void LowerMusicVolume() = 0;         // MusicSystem.LowerVolume (0.3)
  virtual void PlayDefaultThemeMusic() = 0;    // MusicSystem.PlayDefaultThemeMusic
  virtual void PlayUIClick() = 0;              // SoundSystem.PlayUIClick
  virtual void PlayLightImpact() = 0;          // VibrationSystem.PlayVibration(LightImpact)
};

// The service facade (Kz_Interface): the requests and the fields the flow reads and writes.
class IServiceFacade {
 public:
  virtual ~IServiceFacade() = default;
  // An interstitial request with no offered item; the completion runs whether or not an ad shows.
  virtual void ShowInterAds(float delay, const std::string& where, int level, std::function<void()> onCompleteAction,
                            bool isNeedContinuePopup) = 0;
  virtual void ShowAppOpenAd() = 0;
  // isJustLaunch: true from launch until the start-up load reaches 99 per cent.
  virtual bool IsJustLaunch() const = 0;
  virtual void SetIsJustLaunch(bool value) = 0;
  // countInterCap: the interstitial counter of the current visit to a mini-game.
  virtual void SetCountInterCap(int value) = 0;
  // version: the newest published version, as text ("1.4", "1.10.2").
  virtual std::string Version() const = 0;
  virtual bool IsShowInterAtExitMinigame() const = 0;
  virtual bool IsSortCategory() const = 0;
};

// The analytics service's remote switches (Firebase_Analytics).
class IRemoteSwitches {
 public:
  virtual ~IRemoteSwitches() = default;
  virtual bool CanPlayOffline() const = 0;
  virtual bool IsShowAOAAtStart() const = 0;
};

// The maker's logger messages (LogManager).
class IGameLogger {
 public:
  virtual ~IGameLogger() = default;
  virtual void LogLevel(int level, ZRNetWork::LevelDifficulty difficulty, int duration,
                        ZRNetWork::PassLevelStatus status, const std::string& where) = 0;
  virtual void LogFirstOpen() = 0;
};

// The rating pacing (PushRateTracking.CheckShowPushRate): decides whether the rate popup comes
// first, then runs the continuation exactly once.
class IRatePrompt {
 public:
  virtual ~IRatePrompt() = default;
  virtual void CheckShowPushRate(float delay, std::function<void()> onContinue) = 0;
};

class FrameHooks {
 public:
  static IShellPanels& Panels();
  static IFeedback& Feedback();
  static IServiceFacade& Facade();
  static IRemoteSwitches& RemoteSwitches();
  static IGameLogger& Logger();
  static IRatePrompt& RatePrompt();

  // Null restores the default.
  static void SetPanels(IShellPanels* panels);
  static void SetFeedback(IFeedback* feedback);
  static void SetFacade(IServiceFacade* facade);
  static void SetRemoteSwitches(IRemoteSwitches* switches);
  static void SetLogger(IGameLogger* logger);
  static void SetRatePrompt(IRatePrompt* prompt);

  // Removes the implementation only if it is the installed one (for objects going away).
  static void ClearPanels(const IShellPanels* panels);

  // True while no implementation is installed.
  static bool PanelsAreDefault();

  // Every default back, and the default facade's own state (isJustLaunch true, counter 0).
  static void ResetAll();
};

// A weak reference to a component seen through an interface it implements.
template <class I>
class WeakInterface {
 public:
  WeakInterface() = default;
  WeakInterface(engine::Component* component) : component_(component) {}  // NOLINT: like a reference
  I* get() const { return dynamic_cast<I*>(component_.get()); }
  I* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  engine::Weak<engine::Component> component_;
};

}  // namespace Tranquo
