/*
 * Drives the game flow as a state machine: SetState records the state, announces it, runs its
 * handler and announces it again. The handlers switch panels, music, camera and play clock through
 * the frame hooks and the scene's singletons, and most of them go on with a log line when one of
 * these is absent. Start enters the start-up load, and the loader itself later asks for the main
 * scene state. Both arrivals at the home screen run the version and internet checks.
 */
#include "shell/game_manager.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <utility>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "shell/fake_load_main_scene.h"
#include "shell/frame_hooks.h"
#include "shell/internet_check.h"
#include "shell/load_scene_manager.h"
#include "shell/mini_games.h"
#include "shell/time_manager.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"
#include "toolkit/strings_safe_access.h"

namespace Tranquo {
namespace {

// A function-local static is built on first use, so a source can be set at any point of the
// start-up.
std::function<std::string()>& InstalledVersionSource() {
  static std::function<std::string()> source;
  return source;
}

// An empty source falls back to the device's version, so passing an empty function to
// SetInstalledVersionSource restores the default.
std::string InstalledVersion() {
  const auto& source = InstalledVersionSource();
  return source ? source() : engine::Device::ApplicationVersion();
}

void SetHomeCamera(bool on) {
  if (MainHomeCamera* cam = MainHomeCamera::Instance()) {
    cam->SetActiveCamera(on);
  } else {
    engine::Log::Warning("GameManager: no home camera to switch ", on ? "on" : "off");
  }
}

}  // namespace

void GameManager::SetInstalledVersionSource(std::function<std::string()> source) {
  InstalledVersionSource() = std::move(source);
}

void GameManager::Start() {
  SetState(GameState::FakeLoadingMainScene);
  StartRoutine(MiniGames::DownloadFileTopHotMiniGame());
}

void GameManager::SetState(GameState state) {
  // Stored before the first event, so listeners of both events already read the new state;
  // "before" refers to the handler's work.
  _state = state;
  auto& bus = QuorTools::EventDispatcher::instance();
  bus.Dispatch(QuorTools::EventName::OnBeforeJigsawStateChange, std::any(state));
  engine::Log::Info("<color=yellow>Game State: </color>", QuorTools::EnumName(state));
  switch (state) {
    case GameState::None:
      break;
    case GameState::FakeLoadingMainScene:
      HandleFakeLoadingScene();
      break;
    case GameState::MainScene:
      HandleMainScene();
      break;
    case GameState::LoadingMiniGame:
      HandleLoadingMinigame();
      break;
    case GameState::PlayingMinigame:
      HandlePlayingMinigame();
      break;
    case GameState::UnloadingMiniGame:
      HandleUnLoadingMinigame();
      break;
    case GameState::BackToMainScene:
      HandleBackToMainScene();
      break;
  }
  // Carries this call's argument: if a handler or listener called SetState itself, that inner
  // change has already sent both of its events.
  bus.Dispatch(QuorTools::EventName::OnAfterJigsawStateChange, std::any(state));
}

// The clock referenced by this object wins over the singleton. The result can be null, so callers
// test it.
TimeManager* GameManager::Clock() const {
  if (TimeManager* t = timePlayCount.get()) return t;
  return TimeManager::Instance();
}

void GameManager::HandleFakeLoadingScene() {
  if (FakeLoadMainScene* loader = FakeLoadMainScene::Instance()) {
    loader->StartFakeLoad();
  } else {
    engine::Log::Error("GameManager: no start-up loader in the scene");
  }
  // Sent on each entry to this state, with or without a loader; nothing here tests for a first
  // launch.
  FrameHooks::Logger().LogFirstOpen();
}

void GameManager::HandleMainScene() {
  SetHomeCamera(true);
  FrameHooks::Feedback().SetMusicVolumeToDefault();
  FrameHooks::Panels().ShowShelf();
  CheckGameVersion();
  CheckInternet();
  // Asked for last, after the checks that may open the update popup.
  FrameHooks::Panels().ShowHomePopup();
}

void GameManager::HandleLoadingMinigame() {
  IShellPanels& panels = FrameHooks::Panels();
  panels.HideShelf(false);
  panels.HideHomePopup(false);
  panels.HideFavoritePopup(false);
  FrameHooks::Feedback().LowerMusicVolume();
}

void GameManager::HandlePlayingMinigame() {
  using QuorTools::StaticVariables;
  StaticVariables::SetCountGamePlayed(QuorTools::SaturatingAdd(StaticVariables::CountGamePlayed(), 1));
  StaticVariables::isRemindOfferLater = true;
  // Without a loader the lookup runs with None. A missing catalogue entry costs only the home bar:
  // the camera and clock steps below still run.
  const MiniGameId current = LoadSceneManager::Instance() ? LoadSceneManager::Instance()->currentGameScene
                                                          : MiniGameId::None;
  if (MiniGames::Entry entry = MiniGames::GetMiniGameData(current)) {
    if (entry->isUseMiniGameHomePopup) FrameHooks::Panels().ShowMiniGameHomePopup();
  } else {
    engine::Log::Warning("GameManager: the catalogue has no entry for ", QuorTools::EnumName(current),
                         "; no home bar");
  }
  SetHomeCamera(false);
  if (TimeManager* clock = Clock()) {
    // Reset before counting is switched on, so the time covers this round alone.
    clock->playTime = 0.0f;
    clock->isCounting = true;
  }
}

void GameManager::HandleUnLoadingMinigame() { FrameHooks::Panels().HideMiniGameHomePopup(false); }

void GameManager::HandleBackToMainScene() {
  SetHomeCamera(true);
  FrameHooks::Feedback().SetMusicVolumeToDefault();
  FrameHooks::Feedback().PlayDefaultThemeMusic();
  FrameHooks::Panels().ShowShelf();
  CheckGameVersion();
  CheckInternet();
  // Unlike in HandleMainScene, the home popup waits for the rating prompt's continuation. The
  // lambda fetches the panels when it runs and so uses whichever are installed by then.
  FrameHooks::RatePrompt().CheckShowPushRate(0.0f, [] { FrameHooks::Panels().ShowHomePopup(); });
}

void GameManager::CheckGameVersion() {
  using QuorTools::StaticVariables;
  if (StaticVariables::isCheckedUpdate) return;
  // Set before anything is parsed, so an unreadable version uses up the check as well and later
  // arrivals home return above.
  StaticVariables::isCheckedUpdate = true;
  // An installed version that is unknown (no config/app.json, a damaged one, no version in it)
  // is no reason to ask for an update.
  const std::string installedText = InstalledVersion();
  std::optional<std::vector<long>> installed = ParseVersion(installedText);
  if (!installed) {
    // Blank and unreadable texts both end the check; only the warning differs.
    if (installedText.find_first_not_of(" \t\r\n") == std::string::npos) {
      engine::Log::Warning("GameManager: no installed version; no update check");
    } else {
      engine::Log::Warning("Fail to parse version: ", installedText, "; no update check");
    }
    return;
  }
  const std::string remoteText = FrameHooks::Facade().Version();
  std::optional<std::vector<long>> remote = ParseVersion(remoteText);
  if (!remote) {
    engine::Log::Warning("GameManager: the published version \"", remoteText, "\" is no version; no update check");
    return;
  }
  // Only a strictly older installation gets the popup: 1.4 against a published 1.10.2 does, since
  // 4 is below 10, while equal or newer versions do not.
  if (CompareVersions(*installed, *remote) < 0) FrameHooks::Panels().ShowUpdatePopup();
}

void GameManager::CheckInternet() {
  if (!FrameHooks::RemoteSwitches().CanPlayOffline()) InternetCheck::CheckInternetConnection();
}

void GameManager::BackHomeButtonOnClick() {
  IServiceFacade& facade = FrameHooks::Facade();
  if (facade.IsShowInterAtExitMinigame()) {
    const MiniGameId level =
        LoadSceneManager::Instance() ? LoadSceneManager::Instance()->currentGameScene : MiniGameId::None;
    // The unload is handed over as the completion, so the mini-game stays until the request
    // completes. The loader is looked up again inside, because it may be gone by then.
    facade.ShowInterAds(0.0f, QuorTools::StringsSafeAccess::INTER_BACK_HOME, static_cast<int>(level),
                        [] {
                          if (LoadSceneManager* loader = LoadSceneManager::Instance()) {
                            loader->UnloadCurrentMiniGameScene();
                          }
                        },
                        false);
  } else if (LoadSceneManager* loader = LoadSceneManager::Instance()) {
    loader->UnloadCurrentMiniGameScene();
  }
  FrameHooks::Feedback().PlayUIClick();
  FrameHooks::Feedback().PlayLightImpact();
}

// Splits a version into numbers, with a comma accepted as a dot: " 1.10.2 " gives {1, 10, 2}.
// Empty text, an empty part ("1..2", "1.") or any other character ("v1") gives no value.
std::optional<std::vector<long>> GameManager::ParseVersion(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::vector<long> parts;
  long value = 0;
  int digits = 0;
  for (char ch : text) {
    if (ch == '.' || ch == ',') {
      if (digits == 0) return std::nullopt;
      parts.push_back(value);
      value = 0;
      digits = 0;
    } else if (ch >= '0' && ch <= '9') {
      // Nine digits, at most 999999999, fit even a 32-bit long; a tenth could overflow it.
      if (digits >= 9) return std::nullopt;
      value = value * 10 + (ch - '0');
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  // Catches a trailing separator, which leaves the last part without digits.
  if (digits == 0) return std::nullopt;
  parts.push_back(value);
  return parts;
}

// Compares part by part as numbers, so 1.10 is above 1.9. Missing parts count as 0, which makes
// 1.4 equal to 1.4.0.
int GameManager::CompareVersions(const std::vector<long>& a, const std::vector<long>& b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const long x = i < a.size() ? a[i] : 0;
    const long y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

void MainHomeCamera::SetActiveCamera(bool value) {
  // Looked up on first use and kept; if nothing was found, the next call tries again. The home
  // screen object is switched even when there is no camera.
  if (!cam) cam = GetComponent<engine::Camera>();
  if (engine::Camera* c = cam.get()) c->SetEnabled(value);
  if (engine::GameObject* screen = homeScreen.get()) screen->SetActive(value);
}

}  // namespace Tranquo
