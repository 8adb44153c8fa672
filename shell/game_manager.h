#pragma once
// The application flow: one persistent scene singleton that holds the application state and
// runs a fixed handler on every change of it; the handlers are where the shell switches its
// panels, the home camera and the music level between home and playing a mini-game. Also the
// one back-home action of every game, and the home camera switch.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "shell/game_state.h"
#include "toolkit/singleton.h"

namespace Tranquo {

class TimeManager;

class GameManager : public QuorTools::Singleton<GameManager> {
 public:
  engine::Weak<TimeManager> timePlayCount;
  // Set by a shelf tile when it starts a game, cleared by the loader when the game's scene is
  // ready; shelf tiles ignore taps while it is set.
  bool isLoadingGameProgress = false;

  GameState State() const { return _state; }
  // Stores the state (no test against the old one), announces it before (event key 3), logs it,
  // runs its handler and announces it after (key 4).
  void SetState(GameState state);

  // Leaves the running mini-game (after an exit interstitial when the remote switch asks).
  void BackHomeButtonOnClick();
  // At most once per run: the update popup when the published version is newer.
  void CheckGameVersion();
  // The no-internet popup, when the remote switch does not allow offline play.
  void CheckInternet();

  // Versions as dotted numbers ("1.10" > "1.9", "1.2.3"; a comma counts as a dot); nothing for
  // a text that is no version.
  static std::optional<std::vector<long>> ParseVersion(std::string_view text);
  // <0, 0 or >0 as a is below, equal to or above b (missing parts count as 0).
  static int CompareVersions(const std::vector<long>& a, const std::vector<long>& b);
  // Where the installed version comes from (the device's application version unless set; tests).
  static void SetInstalledVersionSource(std::function<std::string()> source);

 protected:
  void Start() override;

 private:
  void HandleFakeLoadingScene();
  void HandleMainScene();
  void HandleLoadingMinigame();
  void HandlePlayingMinigame();
  void HandleUnLoadingMinigame();
  void HandleBackToMainScene();
  TimeManager* Clock() const;

  GameState _state = GameState::None;
};

// The home scene's camera, off while a mini-game is played.
class MainHomeCamera : public QuorTools::Singleton<MainHomeCamera> {
 public:
  engine::Weak<engine::Camera> cam;  // looked up on the same object when unset
  // The home screen's own interface (backdrop, title, shelf): it goes and comes with the home
  // camera, since interface canvases draw over every camera, the game's included.
  engine::Weak<engine::GameObject> homeScreen;
  void SetActiveCamera(bool value);
};

}  // namespace Tranquo
