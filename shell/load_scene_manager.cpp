/*
 * Moves the shell between the home scene and the mini-game scenes with routines that hold one
 * operation at a time. A request is checked first, then claims operation_ and starts its routine,
 * which polls the engine's async operation frame by frame, activates the resulting scene and gives
 * operation_ back. currentGameScene carries the running game from one operation to the next, so it
 * is read for the log before it is replaced or cleared. A return home also raises
 * isUnloadingScene, which lets it queue behind another operation while newcomers are kept out.
 */
#include "shell/load_scene_manager.h"

#include <memory>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "shell/game_manager.h"
#include "shell/mini_games.h"
#include "shell/time_manager.h"
#include "toolkit/static_variables.h"

namespace Tranquo {
namespace {

using ZRNetWork::LevelDifficulty;
using ZRNetWork::PassLevelStatus;

// Entries come in pairs: Start with 0 seconds once a scene is up, and Pass with the seconds played
// when the visit closes, however the game went. The difficulty is Easy for every game.
void LogLevel(MiniGameId id, int seconds, PassLevelStatus status) {
  FrameHooks::Logger().LogLevel(static_cast<int>(id), LevelDifficulty::Easy, seconds, status, "");
}

engine::SceneManager& Scenes() { return engine::Engine::Get().scenes(); }

void ClearLoadingFlag() {
  if (GameManager* gm = GameManager::Instance()) gm->isLoadingGameProgress = false;
}

}  // namespace

// The clock assigned to this component wins over the shared instance. Both may be absent, so
// callers test the result.
TimeManager* LoadSceneManager::Clock() const {
  if (TimeManager* t = timePlayCount.get()) return t;
  return TimeManager::Instance();
}

// Leaves playTime as it is, so whoever starts the next count has to reset it. The cast drops the
// fraction: 59.9 gives 59. Without a clock the visit counts as 0 seconds.
int LoadSceneManager::StopClock() {
  TimeManager* clock = Clock();
  if (!clock) return 0;
  clock->isCounting = false;
  return static_cast<int>(clock->playTime);
}

void LoadSceneManager::AddPlayMinutes(int wholeSeconds) {
  // Integer division: 125 seconds add 2 minutes, and a visit under 60 seconds adds 0. The
  // remainder is not carried into the next visit.
  QuorTools::StaticVariables::SetTaskBlindBoxProgress(QuorTools::TaskID::Play10Minutes, wholeSeconds / 60, 0);
}

bool LoadSceneManager::RefuseWhileBusy(const char* what) const {
  // Both flags are needed. A queued return home raises isUnloadingScene while operation_ still
  // belongs to the load before it; when that load ends, operation_ is None until the queued
  // routine wakes, and a new request could slip in between.
  if (!IsBusy() && !isUnloadingScene) return false;
  engine::Log::Warning("LoadSceneManager: ", what, " refused, another scene load is under way");
  return true;
}

// Runs before a caller changes any state or shows the popup, so a refusal needs no undoing.
// Callers take an empty string as the refusal.
std::string LoadSceneManager::OpenableScene(MiniGameId id, const char* what) const {
  if (id == MiniGameId::None) {
    engine::Log::Warning("LoadSceneManager: ", what, " refused, no game (None) given");
    return {};
  }
  MiniGames::Entry entry = MiniGames::GetMiniGameData(id);
  if (!entry) {
    engine::Log::Warning("LoadSceneManager: ", what, " refused, the catalogue has no entry for ",
                         QuorTools::EnumName(id));
    return {};
  }
  if (entry->sceneName.empty() || !Scenes().IsRegistered(entry->sceneName)) {
    engine::Log::Warning("LoadSceneManager: ", what, " refused, the scene \"", entry->sceneName, "\" of ",
                         QuorTools::EnumName(id), " is not there");
    return {};
  }
  return entry->sceneName;
}

// ---------------------------------------------------------------- load from home

void LoadSceneManager::LoadMiniGameSceneFromHome(MiniGameId minigameId) {
  if (RefuseWhileBusy("loading a game")) return;
  std::string scene = OpenableScene(minigameId, "loading a game");
  if (scene.empty()) {
    ClearLoadingFlag();  // the tile that asked must not stay blocked
    FrameHooks::Panels().ShowLoadRefusedPopup();
    return;
  }
  operation_ = Operation::Load;
  engine::Log::Info("<color=yellow>Loading scene: </color>", QuorTools::EnumName(minigameId));
  if (GameManager* gm = GameManager::Instance()) gm->SetState(GameState::LoadingMiniGame);
  // Set before the scene has loaded, so the id getters already report the new game during loading.
  currentGameScene = minigameId;
  if (auto* popup = Popup()) popup->Show();
  StartRoutine(LoadRoutine(std::move(scene), minigameId));
}

// The strings are taken by value because the routine outlives the call that started it; a
// reference would dangle after the first co_await.
engine::Routine LoadSceneManager::LoadRoutine(std::string sceneName, MiniGameId id) {
  std::shared_ptr<engine::AsyncOperation> op = Scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
  while (op && !op->isDone()) {
    if (auto* popup = Popup()) popup->SetProgress(op->progress());
    co_await engine::NextFrame();
  }
  Scenes().SetActiveScene(Scenes().GetSceneByName(sceneName));
  if (auto* popup = Popup()) popup->Hide(true);
  ClearLoadingFlag();
  // Freed before the state change and the log entry, so code reached from those calls already
  // finds the loader idle.
  operation_ = Operation::None;
  if (GameManager* gm = GameManager::Instance()) gm->SetState(GameState::PlayingMinigame);
  LogLevel(id, 0, PassLevelStatus::Start);
}

// ---------------------------------------------------------------- swap

void LoadSceneManager::LoadMiniGameOverride(MiniGameId minigameId) {
  if (RefuseWhileBusy("swapping games")) return;
  if (currentGameScene == MiniGameId::None) {
    engine::Log::Warning("LoadSceneManager: swapping games refused, no game is running");
    return;
  }
  std::string scene = OpenableScene(minigameId, "swapping games");
  if (scene.empty()) return;
  operation_ = Operation::Swap;
  if (auto* popup = Popup()) popup->Show();
  StartRoutine(SwapRoutine(MiniGames::GetSceneMiniGame(currentGameScene), std::move(scene), minigameId));
}

engine::Routine LoadSceneManager::SwapRoutine(std::string oldScene, std::string newScene, MiniGameId id) {
  std::shared_ptr<engine::AsyncOperation> unload;
  // The old scene goes first and the new one loads only after it is gone, so the two games are
  // never loaded together. If the old scene is not found, the wait is skipped.
  if (engine::Scene* s = Scenes().GetSceneByName(oldScene)) unload = Scenes().UnloadSceneAsync(s);
  while (unload && !unload->isDone()) {
    if (auto* popup = Popup()) popup->SetProgress(unload->progress());
    co_await engine::NextFrame();
  }
  const int seconds = StopClock();
  // currentGameScene still names the game being left here; moving the assignment below up would
  // credit its time to the new game.
  LogLevel(currentGameScene, seconds, PassLevelStatus::Pass);
  AddPlayMinutes(seconds);
  currentGameScene = id;

  std::shared_ptr<engine::AsyncOperation> load = Scenes().LoadSceneAsync(newScene, engine::LoadSceneMode::Additive);
  while (load && !load->isDone()) {
    if (auto* popup = Popup()) popup->SetProgress(load->progress());
    co_await engine::NextFrame();
  }
  Scenes().SetActiveScene(Scenes().GetSceneByName(newScene));
  if (auto* popup = Popup()) popup->Hide(true);
  FrameHooks::Panels().SetActiveAllButton(true);
  if (TimeManager* clock = Clock()) {
    // StopClock kept the old total, so without this reset the new game's visit would start with
    // the previous game's seconds.
    clock->playTime = 0.0f;
    clock->isCounting = true;
  }
  operation_ = Operation::None;
  LogLevel(id, 0, PassLevelStatus::Start);
}

// ---------------------------------------------------------------- replay

void LoadSceneManager::ReLoadMiniGameScene() {
  if (RefuseWhileBusy("replaying")) return;
  operation_ = Operation::Replay;
  StartRoutine(ReplayRoutine());
}

engine::Routine LoadSceneManager::ReplayRoutine() {
  std::shared_ptr<engine::AsyncOperation> unload;
  if (currentGameScene != MiniGameId::None) {
    if (engine::Scene* s = Scenes().GetSceneByName(MiniGames::GetSceneMiniGame(currentGameScene))) {
      unload = Scenes().UnloadSceneAsync(s);
    }
  } else if (engine::Scene* active = Scenes().GetActiveScene(); active && active->name() != kHomeSceneName) {
    // With no game id recorded, the active scene is unloaded unless it is the home scene, which
    // has to stay loaded. The routine then ends at the id check below, as there is no game to load
    // again.
    unload = Scenes().UnloadSceneAsync(active);
  }
  while (unload && !unload->isDone()) co_await engine::NextFrame();
  // Waits one more frame even when nothing was unloaded, so the load never starts in the frame
  // that saw the unload finish.
  co_await engine::NextFrame();

  const MiniGameId id = currentGameScene;
  const std::string sceneName = MiniGames::GetSceneMiniGame(id);
  if (id == MiniGameId::None || sceneName.empty()) {
    // The early exit must release operation_ too, or every later load, swap and replay would be
    // refused.
    operation_ = Operation::None;
    co_return;
  }
  std::shared_ptr<engine::AsyncOperation> load = Scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
  while (load && !load->isDone()) {
    if (auto* popup = Popup()) popup->SetProgress(load->progress());
    co_await engine::NextFrame();
  }
  Scenes().SetActiveScene(Scenes().GetSceneByName(sceneName));
  operation_ = Operation::None;
  LogLevel(id, 0, PassLevelStatus::Start);
  // Counted only after the scene is back, so a replay that ended early does not add to it.
  ++countReloadGameScene;
}

// ---------------------------------------------------------------- return home

void LoadSceneManager::UnloadCurrentMiniGameScene() {
  if (isUnloadingScene) {
    engine::Log::Error("Dupplicate loading!!!!");
    return;
  }
  // Raised before the busy check, so a second press is refused even while the first one is still
  // waiting its turn.
  isUnloadingScene = true;
  if (IsBusy()) {
    // A return home during a load, swap or replay comes right after it, so the player who
    // pressed home is never left in the game with a locked home bar.
    engine::Log::Warning("LoadSceneManager: returning home after the scene load under way");
    // Closing the visit is left to the routine, because the operation under way may still change
    // the game. If home is pressed during a swap from one game to another, the swap logs the first
    // game and the return home then logs the second.
    StartRoutine(UnloadRoutine(true));
    return;
  }
  operation_ = Operation::Unload;
  BeginReturnHome();
  StartRoutine(UnloadRoutine(false));
}

// Has to run while currentGameScene still names the game, since both the log entry and the message
// use it.
void LoadSceneManager::BeginReturnHome() {
  FrameHooks::Facade().SetCountInterCap(0);
  const int seconds = StopClock();
  LogLevel(currentGameScene, seconds, PassLevelStatus::Pass);
  engine::Log::Info("timePlayCount : ", seconds);
  AddPlayMinutes(seconds);
  engine::Log::Info("<color=yellow>Unloading scene: </color>", QuorTools::EnumName(currentGameScene));
  if (GameManager* gm = GameManager::Instance()) gm->SetState(GameState::UnloadingMiniGame);
  if (auto* popup = Popup()) popup->Show();
}

engine::Routine LoadSceneManager::UnloadRoutine(bool waitForOther) {
  if (waitForOther) {
    while (IsBusy()) co_await engine::NextFrame();
    // Nothing suspends between the end of the wait and this claim, so no other request can take
    // the free slot.
    operation_ = Operation::Unload;
    BeginReturnHome();
  }
  std::shared_ptr<engine::AsyncOperation> unload;
  if (currentGameScene != MiniGameId::None) {
    if (engine::Scene* s = Scenes().GetSceneByName(MiniGames::GetSceneMiniGame(currentGameScene))) {
      unload = Scenes().UnloadSceneAsync(s);
    }
  }
  while (unload && !unload->isDone()) {
    if (auto* popup = Popup()) popup->SetProgress(unload->progress());
    co_await engine::NextFrame();
  }
  Scenes().SetActiveScene(Scenes().GetSceneByName(kHomeSceneName));
  if (auto* popup = Popup()) popup->Hide(true);
  if (GameManager* gm = GameManager::Instance()) gm->SetState(GameState::BackToMainScene);
  // Cleared only now because the unload above looks up the scene by this id.
  currentGameScene = MiniGameId::None;
  countReloadGameScene = 0;
  // The flags drop last, with the id and replay count already reset, so the next request starts
  // from a clean home state. A request made from inside the SetState call above is still refused.
  isUnloadingScene = false;
  operation_ = Operation::None;
}

}  // namespace Tranquo
