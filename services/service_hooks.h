#pragma once
// The services' calls into panels and shell parts: the loading panel shown around full-screen
// ads, the relieved-stress and offer popups that follow an interstitial, the shelf's ad icons,
// the scene loader and the catalogue's random picks.
//
// Each is a replaceable function. The defaults reach the loader and the catalogue; the panels
// that are not built yet only log, and a popup that is not there answers false so that the
// facade shows the plain interstitial instead and still completes the request. A panel
// installs itself by assigning its functions (Hooks().showOfferPopup = ..., and the matching
// "is it shown" query); tests install fakes
// the same way and put the defaults back with ResetHooks().

#include <functional>
#include <optional>

#include "engine/render/sprite.h"
#include "services/offer_item_data.h"
#include "toolkit/game_ids.h"

namespace Tranquo::Services {

using QuorTools::MiniGameId;

// A locked game picked from the catalogue for a game offer.
struct OfferedGame {
  MiniGameId id = MiniGameId::None;
  engine::SpritePtr icon;
};

struct ServiceHooks {
  // The facade's loading panel (LoadingAdsPopup): show (no data, animated) and hide (animated).
  std::function<void()> showLoadingAdsPopup;
  std::function<void()> hideLoadingAdsPopup;
  // RelievedStressPopup: shows it (animated) with the callback to run when it has hidden;
  // false when there is no popup to show.
  std::function<bool(std::function<void()> onCompleteHide)> showRelievedStressPopup;
  // Whether the relieved-stress popup is still up (shown, not hidden or destroyed since). The
  // facade asks it so that a popup gone without its hide callback stops counting as open.
  std::function<bool()> isRelievedStressPopupShown;
  // RelievedStressPopup.SetIneteractableButton.
  std::function<void(bool interactable)> setRelievedStressButtonsInteractable;
  // OfferPopup: shows it (animated) with the callback to run when it has hidden, then Init with
  // the offer; false when there is no popup to show.
  std::function<bool(const OfferItemData& offer, std::function<void()> onCompleteHide)> showOfferPopup;
  // Whether the offer popup is still up, as isRelievedStressPopupShown.
  std::function<bool()> isOfferPopupShown;
  // ShelfScrollView.CheckAllButtonAdsIcon.
  std::function<void()> refreshShelfAdIcons;
  // LoadSceneManager.currentGameScene and LoadSceneManager.LoadMiniGameOverride.
  std::function<MiniGameId()> currentGameScene;
  std::function<void(MiniGameId)> loadMiniGameOverride;
  // MiniGames.GetRandomMiniGameDataWithSameType and GetRandomMiniGameDataWithTag.
  std::function<std::optional<OfferedGame>(MiniGameId)> randomLockedGameOfSameType;
  std::function<std::optional<OfferedGame>()> randomLockedTaggedGame;
};

// The hooks in use (every member set).
ServiceHooks& Hooks();
// Every hook back to its default.
void ResetHooks();
// The defaults, for a hook that wants to wrap one.
ServiceHooks DefaultHooks();

}  // namespace Tranquo::Services
