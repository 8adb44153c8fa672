/*
 * Supplies the default service hooks and holds the one set in use. Hooks returns that set by
 * reference, so assigning a member takes effect for all later calls.
 */
#include "services/service_hooks.h"

#include <utility>

#include "engine/core/log.h"
#include "shell/load_scene_manager.h"
#include "shell/mini_games.h"

namespace Tranquo::Services {
namespace {

// An empty catalogue entry becomes nullopt, which callers read as no game to offer.
std::optional<OfferedGame> Offered(const MiniGames::Entry& entry) {
  if (!entry) return std::nullopt;
  return OfferedGame{entry->iD, entry->IconGame()};
}

ServiceHooks& Installed() {
  static ServiceHooks hooks = DefaultHooks();
  return hooks;
}

}  // namespace

ServiceHooks DefaultHooks() {
  ServiceHooks h;
  h.showLoadingAdsPopup = [] { engine::Log::Info("[services] loading panel: none installed"); };
  h.hideLoadingAdsPopup = [] {};
  // The callback is dropped without being run. The false result tells the caller that it must
  // carry on by itself.
  h.showRelievedStressPopup = [](std::function<void()>) {
    engine::Log::Info("[services] relieved-stress popup: none installed");
    return false;
  };
  h.isRelievedStressPopupShown = [] { return false; };
  h.setRelievedStressButtonsInteractable = [](bool) {};
  h.showOfferPopup = [](const OfferItemData&, std::function<void()>) {
    engine::Log::Info("[services] offer popup: none installed");
    return false;
  };
  h.isOfferPopupShown = [] { return false; };
  h.refreshShelfAdIcons = [] {};
  // The loader is looked up at each call, so the hooks can be set up before it exists.
  h.currentGameScene = [] {
    LoadSceneManager* loader = LoadSceneManager::Instance();
    return loader ? loader->currentGameScene : MiniGameId::None;
  };
  h.loadMiniGameOverride = [](MiniGameId id) {
    if (LoadSceneManager* loader = LoadSceneManager::Instance()) {
      loader->LoadMiniGameOverride(id);
    } else {
      engine::Log::Warning("[services] no scene loader to open ", QuorTools::EnumName(id));
    }
  };
  h.randomLockedGameOfSameType = [](MiniGameId id) { return Offered(MiniGames::GetRandomMiniGameDataWithSameType(id)); };
  h.randomLockedTaggedGame = [] { return Offered(MiniGames::GetRandomMiniGameDataWithTag()); };
  return h;
}

ServiceHooks& Hooks() { return Installed(); }

// Assigns into the existing object, so references obtained from Hooks stay valid, while every
// installed panel function is replaced.
void ResetHooks() { Installed() = DefaultHooks(); }

}  // namespace Tranquo::Services
