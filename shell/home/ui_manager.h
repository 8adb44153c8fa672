#pragma once
// The registry of the shell's shared popups: a scene singleton through which any code reaches
// them. When its scene starts it snaps the popups to their hidden look (which of them start
// switched on is scene data). It is also the panels the game flow switches (FrameHooks::Panels).
//
// Panels whose own classes come with later parts of the shell (settings, developer panel, rating,
// offers, the lucky wheel and the two-player popups) are held as PopupBase until then.

#include <vector>

#include "engine/core/handle.h"
#include "shell/frame_hooks.h"
#include "shell/home/home_popups.h"
#include "shell/home/info_popups.h"
#include "shell/home/shelf.h"
#include "toolkit/singleton.h"

namespace Tranquo::UI {

class UIManager : public QuorTools::Singleton<UIManager>, public IShellPanels {
 public:
  engine::Weak<ShelfScrollView> shelfScrollView;
  engine::Weak<MainHomePopup::MainHomePopup> homePopup;
  engine::Weak<PopupBase> settingPopup;
  engine::Weak<MiniGameHomePopup::MiniGameHomePopup> miniGameHomePopup;
  engine::Weak<PopupBase> cheatPopup;
  engine::Weak<PushPopup::PushPopup> pushPopup;
  engine::Weak<PopupBase> ratePopup;
  engine::Weak<PopupBase> thankForRatingPopup;
  engine::Weak<UpdatePopup::UpdatePopup> updatePopup;
  engine::Weak<NoInternet::NoInternetPopup> noInternetPopup;
  engine::Weak<PopupBase> loadRefusedPopup;  // a game asked for cannot be opened
  engine::Weak<FavoritePopup> favoritePopup;
  engine::Weak<RelievedStressPopup::RelievedStressPopup> relievedStressPopup;
  engine::Weak<PopupBase> offerPopup;
  engine::Weak<PopupBase> luckyWheelPopup;
  engine::Weak<PopupBase> newItemPopup;
  engine::Weak<PopupBase> popupSelectMode;
  engine::Weak<PopupBase> popupChooseDifficulty;
  engine::Weak<PopupBase> popupWinGame2Player;
  engine::Weak<PopupBase> tutorial2PlayerPopup;
  engine::Weak<engine::GameObject> imageStopClick;  // a full-screen blocker for the two-player popups
  bool isMrec = false;  // the two-player mode popup holds the medium-rectangle ad

  // The popups snapped at start, in their order.
  std::vector<PopupBase*> SnappedPopups() const;
  // Keeps the full-screen blocker above popups just added to `canvas`, so it swallows taps.
  void RaiseClickBlocker(engine::GameObject& canvas);

  // ---- the flow's panels
  void ShowShelf() override;
  void HideShelf(bool animated) override;
  void ShowHomePopup() override;
  void HideHomePopup(bool animated) override;
  void HideFavoritePopup(bool animated) override;
  void ShowMiniGameHomePopup() override;
  void HideMiniGameHomePopup(bool animated) override;
  void SetActiveAllButton(bool interactable) override;
  void ShowUpdatePopup() override;
  bool IsNoInternetPopupShown() override;
  void ShowNoInternetPopup() override;
  void HideNoInternetPopup(bool animated) override;
  void ShowLoadRefusedPopup() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Tranquo::UI
