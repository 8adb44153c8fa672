/*
 * Runs a panel through show and hide, using the object's active flag as the shown state and
 * hiding_ to mark a running hide animation. Both paths call the same four hooks, either directly
 * or from the animation controller's callbacks. The callbacks stored by a show stay in place for
 * the hide that follows.
 */
#include "shell/home/popup_base.h"

#include <utility>

#include "shell/home/audio_systems.h"

namespace Tranquo::UI {

// A failed lookup is not remembered, so a controller added later is still found.
MenuAnimationControl* PopupBase::ThisMenuAnimationControl() {
  if (MenuAnimationControl* c = menuAnimationControl.get()) return c;
  MenuAnimationControl* found = GetComponent<MenuAnimationControl>();
  if (found) menuAnimationControl = found;
  return found;
}

void PopupBase::Show(std::any _data, float _delay, bool _hasAnimation, Callback _actionOnStartShow,
                     Callback _actionOnCompleteShow, Callback _actionOnStartHide, Callback _actionOnCompleteHide) {
  ShowArgs args{std::move(_data),           _delay,
                _hasAnimation,              std::move(_actionOnStartShow),
                std::move(_actionOnCompleteShow), std::move(_actionOnStartHide),
                std::move(_actionOnCompleteHide)};
  DoShow(args);
}

void PopupBase::Hide(bool _hasAnimation) { DoHide(_hasAnimation); }

void PopupBase::DoShow(ShowArgs& args) {
  // An ignored show leaves args untouched. After an accepted one its payload and callbacks have
  // been moved out, and a subclass reads the payload from data.
  if (IsShow()) return;
  data = std::move(args.data);
  actionOnStartShow = std::move(args.onStartShow);
  actionOnCompleteShow = std::move(args.onCompleteShow);
  actionOnStartHide = std::move(args.onStartHide);
  actionOnCompleteHide = std::move(args.onCompleteHide);
  // Init comes after the payload is stored and before the object is active, so the panel is filled
  // before it can be seen.
  Init();
  ButtonAddListener();
  MenuAnimationControl* controller = ThisMenuAnimationControl();
  // Clears a flag left over when the object was switched off from outside during a hide animation.
  hiding_ = false;
  gameObject().SetActive(true);
  if (!controller || !args.hasAnimation) {
    // Items that were snapped hidden would stay invisible: show their shown look.
    PreviewShow();
    OnShowStarted();
    OnShowCompleted();
    return;
  }
  // The controller may call back after the popup is gone, so the callbacks hold a weak handle
  // instead of this.
  engine::Weak<PopupBase> self(this);
  controller->StartShow(
      args.delay,
      [self] {
        if (PopupBase* p = self.get()) p->OnShowStarted();
      },
      [self] {
        if (PopupBase* p = self.get()) p->OnShowCompleted();
      });
}

void PopupBase::DoHide(bool hasAnimation) {
  if (!IsShow()) return;
  MenuAnimationControl* controller = ThisMenuAnimationControl();
  if (hiding_) {
    if (hasAnimation) return;  // the running hide goes on; its callbacks run once
    // Cut the running hide short.
    if (controller) controller->KillAllTweens();
    OnHideCompleted();
    PreviewHide();
    return;
  }
  // Unbound as the hide begins, so the close button does not respond during the animation.
  ButtonRemoveListener();
  if (!controller || !hasAnimation) {
    OnHideStarted();
    OnHideCompleted();
    PreviewHide();
    return;
  }
  hiding_ = true;
  engine::Weak<PopupBase> self(this);
  controller->StartHide(
      0.0f,
      [self] {
        if (PopupBase* p = self.get()) p->OnHideStarted();
      },
      [self] {
        if (PopupBase* p = self.get()) p->OnHideCompleted();
      });
}

void PopupBase::OnShowStarted() {
  // Calls a copy, so a callback may replace the stored one without destroying the function that is
  // running.
  if (Callback fn = actionOnStartShow) fn();
}

void PopupBase::OnShowCompleted() {
  if (Callback fn = actionOnCompleteShow) fn();
}

void PopupBase::OnHideStarted() {
  if (Callback fn = actionOnStartHide) fn();
}

void PopupBase::OnHideCompleted() {
  hiding_ = false;
  // The panel still counts as shown here, so a Show of the same panel from this callback is
  // ignored.
  if (Callback fn = actionOnCompleteHide) fn();
  gameObject().SetActive(false);
}

void PopupBase::ButtonAddListener() {
  engine::ui::Button* button = closeButton.get();
  if (!button) return;
  // Keeps at most one listener bound, however often this is called.
  ButtonRemoveListener();
  closeListener_ = button->onClick.AddListener([this] { OnCloseClick(); });
  closeListening_ = button;
}

void PopupBase::ButtonRemoveListener() {
  // Uses the button that was actually bound, which may differ from closeButton if that was
  // reassigned since.
  if (engine::ui::Button* button = closeListening_.get()) button->onClick.RemoveListener(closeListener_);
  closeListening_.reset();
  closeListener_ = 0;
}

void PopupBase::OnCloseClick() {
  if (!IsShow()) return;
  Hide(true);
  UIFeedback();
}

void PopupBase::PreviewShow() {
  if (MenuAnimationControl* c = ThisMenuAnimationControl()) c->PreviewShow();
}

void PopupBase::PreviewHide() {
  if (MenuAnimationControl* c = ThisMenuAnimationControl()) c->PreviewHide();
}

// The listener captures a raw this, so it must not outlive the popup.
void PopupBase::OnDestroy() { ButtonRemoveListener(); }

}  // namespace Tranquo::UI
