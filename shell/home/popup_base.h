#pragma once
// The base of every panel and popup: one protocol to show it (with an optional payload, a delay,
// an animation flag and four callbacks) and to hide it (with or without animation), hooks to fill
// it before it shows and to bind its close button. The animation is done by the panel's
// MenuAnimationControl; there is no popup stack: each panel is shown and hidden on its own.
//
//   popup->Show();                                     // animated, no data, no callbacks
//   popup->Show(std::any(PlayerID::PlayerRed));        // a payload for Init
//   popup->Show({}, 0.0f, true, {}, {}, {}, [] { ... });  // runs when it has hidden
//   popup->Hide(false);                                // at once
//
// A panel counts as shown (IsShow) from the moment Show switches it on until its hide has
// completed, the whole hide animation included. A Show while shown is ignored. A Hide while a
// hide animation runs is ignored too; only a Hide without animation cuts that hide short (it ends
// at once, and its callbacks do not run again).
//
// Subclasses extend DoShow and DoHide (call the base first, then add their work, which runs even
// when the base call was ignored) and the virtual hooks below.

#include <any>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "toolkit/menu_animation.h"

namespace Tranquo::UI {

using QuorTools::UIAnimation::MenuAnimationControl;

class PopupBase : public engine::Component {
 public:
  using Callback = std::function<void()>;

  engine::Weak<engine::ui::Button> closeButton;
  engine::Weak<MenuAnimationControl> menuAnimationControl;  // looked up on this object when empty
  Callback actionOnStartShow;
  Callback actionOnCompleteShow;
  Callback actionOnStartHide;
  Callback actionOnCompleteHide;
  std::any data;

  // The panel's own active flag.
  bool IsShow() const { return gameObject().activeSelf(); }
  // True while a hide animation runs.
  bool IsHiding() const { return hiding_; }
  MenuAnimationControl* ThisMenuAnimationControl();

  void Show(std::any _data = {}, float _delay = 0.0f, bool _hasAnimation = true, Callback _actionOnStartShow = {},
            Callback _actionOnCompleteShow = {}, Callback _actionOnStartHide = {}, Callback _actionOnCompleteHide = {});
  void Hide(bool _hasAnimation = true);

  virtual void OnShowStarted();
  virtual void OnShowCompleted();
  virtual void OnHideStarted();
  // Runs the stored on-complete-hide callback, then switches the panel off.
  virtual void OnHideCompleted();
  // Fills the panel before it is switched on; empty here.
  virtual void Init() {}
  virtual void ButtonAddListener();
  virtual void ButtonRemoveListener();
  // Hides the panel (animated) with the click and a light pulse, when it is shown.
  virtual void OnCloseClick();

  // Every animation item snapped to its shown or hidden look (nothing without a controller).
  void PreviewShow();
  void PreviewHide();

  struct ShowArgs {
    std::any data;
    float delay = 0.0f;
    bool hasAnimation = true;
    Callback onStartShow;
    Callback onCompleteShow;
    Callback onStartHide;
    Callback onCompleteHide;
  };

 protected:
  // The show and hide themselves; a subclass calls the base first.
  virtual void DoShow(ShowArgs& args);
  virtual void DoHide(bool hasAnimation);
  void OnDestroy() override;

 private:
  int closeListener_ = 0;
  engine::Weak<engine::ui::Button> closeListening_;
  bool hiding_ = false;
};

}  // namespace Tranquo::UI
