#pragma once
// The mini-game scene loader: every mini-game is a scene of its own, loaded additively on top of
// the home scene "MainHomeScene", which stays loaded underneath. This component loads, swaps,
// reloads and unloads those scenes, drives the application state at the start and end of a game,
// shows the loading popup with the engine's progress, keeps the id of the running game, and
// closes each visit with a logger message and the play-time task.
//
// The four operations return at once; the scene work runs as a routine on this (persistent)
// object. One operation at a time: a load, swap or replay asked for while another operation is
// under way is refused with a warning; a return home asked for during a load, swap or replay
// waits for it to finish; a second return home is refused ("Dupplicate loading!!!!"). A game
// that cannot be opened from home (no catalogue entry, no registered scene) leaves the home
// screen as it is and tells the player with the shell's load-refused popup.

#include <string>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "shell/frame_hooks.h"
#include "shell/loading_popup.h"
#include "toolkit/game_ids.h"
#include "toolkit/singleton.h"

namespace Tranquo {

using QuorTools::MiniGameId;
class TimeManager;

class LoadSceneManager : public QuorTools::Singleton<LoadSceneManager> {
 public:
  static constexpr const char* kHomeSceneName = "MainHomeScene";

  WeakInterface<ILoadingScenePopup> loadingPopup;
  // The running mini-game; None while the home screen is up.
  MiniGameId currentGameScene = MiniGameId::None;
  engine::Weak<TimeManager> timePlayCount;
  // From the start of a return home until the home scene is active again.
  bool isUnloadingScene = false;
  // Replays of the running game since it was entered.
  int countReloadGameScene = 0;

  int CountReloadGameScene() const { return countReloadGameScene; }
  MiniGameId GetCurrentGameLevel() const { return currentGameScene; }
  MiniGameId GetCurrentGameId() const { return currentGameScene; }

  // Opens a game from the home screen.
  void LoadMiniGameSceneFromHome(MiniGameId minigameId);
  // Swaps the running game for another without passing the home screen.
  void LoadMiniGameOverride(MiniGameId minigameId);
  // Replays the running game by unloading and reloading its scene.
  void ReLoadMiniGameScene();
  // Returns home.
  void UnloadCurrentMiniGameScene();

  // A load, swap, replay or return home is under way.
  bool IsBusy() const { return operation_ != Operation::None; }

 private:
  enum class Operation { None, Load, Swap, Replay, Unload };

  engine::Routine LoadRoutine(std::string sceneName, MiniGameId id);
  engine::Routine SwapRoutine(std::string oldScene, std::string newScene, MiniGameId id);
  engine::Routine ReplayRoutine();
  engine::Routine UnloadRoutine(bool waitForOther);
  void BeginReturnHome();
  // The scene of an id, or empty (with a warning naming `what`) when it cannot be opened.
  std::string OpenableScene(MiniGameId id, const char* what) const;
  bool RefuseWhileBusy(const char* what) const;
  TimeManager* Clock() const;
  // Stops the play clock; returns the whole seconds played.
  int StopClock();
  // Adds the whole minutes of a visit to the play-time task.
  static void AddPlayMinutes(int wholeSeconds);
  ILoadingScenePopup* Popup() const { return loadingPopup.get(); }

  Operation operation_ = Operation::None;
};

}  // namespace Tranquo
