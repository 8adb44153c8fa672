/*
 * Passes the flow's panel requests on to the popups of the scene. Awake installs the object as the
 * current panels and OnDestroy withdraws it, while Start puts the listed popups into their hidden
 * look. The popups are held by weak handles that are read anew on each call, so a request for a
 * popup that is unset or destroyed does nothing.
 */
#include "shell/home/ui_manager.h"

namespace Tranquo::UI {

void UIManager::Awake() {
  Singleton::Awake();
  // Singleton::Awake has to run first, since it settles which object is the instance. A duplicate
  // fails this test and leaves the installed panels alone.
  if (Instance() == this) FrameHooks::SetPanels(this);
}

void UIManager::OnDestroy() {
  FrameHooks::ClearPanels(this);
  Singleton::OnDestroy();
}

std::vector<PopupBase*> UIManager::SnappedPopups() const {
  // Entries may be null, so callers must test each one. loadRefusedPopup and tutorial2PlayerPopup
  // are not listed, and Start leaves those two as the scene has them.
  return {shelfScrollView.get(),     homePopup.get(),        settingPopup.get(),        miniGameHomePopup.get(),
          cheatPopup.get(),          pushPopup.get(),        ratePopup.get(),           thankForRatingPopup.get(),
          updatePopup.get(),         noInternetPopup.get(),  favoritePopup.get(),       relievedStressPopup.get(),
          offerPopup.get(),          luckyWheelPopup.get(),  newItemPopup.get(),        popupSelectMode.get(),
          popupChooseDifficulty.get(), popupWinGame2Player.get()};
}

void UIManager::Start() {
  for (PopupBase* popup : SnappedPopups()) {
    if (popup) popup->PreviewHide();
  }
}

void UIManager::ShowShelf() {
  if (auto* p = shelfScrollView.get()) p->Show();
}

void UIManager::HideShelf(bool animated) {
  if (auto* p = shelfScrollView.get()) p->Hide(animated);
}

void UIManager::ShowHomePopup() {
  if (auto* p = homePopup.get()) p->Show();
}

void UIManager::HideHomePopup(bool animated) {
  if (auto* p = homePopup.get()) p->Hide(animated);
}

void UIManager::HideFavoritePopup(bool animated) {
  if (auto* p = favoritePopup.get()) p->Hide(animated);
}

void UIManager::ShowMiniGameHomePopup() {
  if (auto* p = miniGameHomePopup.get()) p->Show();
}

void UIManager::HideMiniGameHomePopup(bool animated) {
  if (auto* p = miniGameHomePopup.get()) p->Hide(animated);
}

void UIManager::SetActiveAllButton(bool interactable) {
  if (auto* p = miniGameHomePopup.get()) p->SetActiveAllButton(interactable);
}

void UIManager::ShowUpdatePopup() {
  if (auto* p = updatePopup.get()) p->Show();
}

bool UIManager::IsNoInternetPopupShown() {
  auto* p = noInternetPopup.get();
  // A missing popup counts as not shown.
  return p && p->IsShow();
}

void UIManager::ShowNoInternetPopup() {
  if (auto* p = noInternetPopup.get()) p->Show();
}

void UIManager::HideNoInternetPopup(bool animated) {
  if (auto* p = noInternetPopup.get()) p->Hide(animated);
}

void UIManager::ShowLoadRefusedPopup() {
  if (auto* p = loadRefusedPopup.get()) p->Show();
}

void UIManager::RaiseClickBlocker(engine::GameObject& canvas) {
  if (engine::GameObject* blocker = imageStopClick.get()) {
    // Sibling order only ranks children of one parent, so a blocker that sits under another canvas
    // is left where it is.
    if (blocker->parent() == &canvas) blocker->transform().SetAsLastSibling();
  }
}

}  // namespace Tranquo::UI
