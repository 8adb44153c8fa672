#pragma once
// Show and hide animation of panels and popups. A panel carries one MenuAnimationControl that
// drives a list of menu items; each item is one element of the panel that knows its shown and
// hidden look and tweens between them (a fade of an image's alpha, a move of an anchored
// position, a scale, or timing only).
//
//   controller->StartShow(0.0f, [] { /* started */ }, [] { /* completed */ });
//   controller->StartHide(0.0f, onHideStarted, onHideCompleted);
//
// The controller runs the started callback inside the call, waits its delay, switches every item
// on and starts its show, then waits for the slowest item (its delay plus its duration) and runs
// the completed callback. A hide works the same way but leaves the items on (the popup that owns
// the panel switches the whole panel off afterwards).
//
// Waits and tweens run on scaled game time, so they stand still while the time scale is 0.
//
// A new sequence takes over from the one that is running: a hide started during a show stops the
// show where it got to (its completed callback never runs, each item's hide tweens from the value
// reached so far), and the other way round. KillAllTweens stops everything pending on the panel,
// and a destroyed panel leaves nothing behind that touches it later.

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "toolkit/enum_names.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace QuorTools::UIAnimation {

enum class MenuItemState : int { None = 0, Showing = 1, Showed = 2, Hiding = 3, Hidden = 4 };

// One animated element of a panel.
class MenuItem : public engine::Component {
 public:
  float DelayShow = 0.0f;  // seconds before this item's show tween
  float DelayHide = 0.0f;  // seconds before its hide tween
  float TimeShow = 0.2f;   // duration of the show tween
  float TimeHide = 0.2f;   // duration of the hide tween
  MenuItemState ThisMenuItemState = MenuItemState::None;

  bool IsShow() const {
    return ThisMenuItemState == MenuItemState::Showing || ThisMenuItemState == MenuItemState::Showed;
  }

  // Starts the item's show or hide sequence (stopping the other one where it got to).
  virtual void StartShow() = 0;
  virtual void StartHide() = 0;
  // Authoring: take the current value as the shown or hidden value.
  virtual void SetThisAsShow() = 0;
  virtual void SetThisAsHide() = 0;
  // Snap to the shown or hidden value at once; the state becomes Showed or Hidden.
  virtual void PreviewShow() = 0;
  virtual void PreviewHide() = 0;

  // Stops the item's pending or running tween where it is, without completing it.
  void KillTween();
  // Whether the item's own tween (waiting for its delay or moving) is alive.
  bool IsTweening() const;

 protected:
  // The sequences themselves: the snap at the start and the delayed tween.
  virtual void IEStartShow() = 0;
  virtual void IEStartHide() = 0;
  // Keeps the tween as the item's one running tween (killing the previous one).
  void Track(engine::Tween tween);
  void OnDestroy() override;

 private:
  engine::Tween tween_;
};

// Timing only: no value changes.
class MenuItemActive : public MenuItem {
 public:
  void StartShow() override;
  void StartHide() override;
  void SetThisAsShow() override {}
  void SetThisAsHide() override {}
  void PreviewShow() override { ThisMenuItemState = MenuItemState::Showed; }
  void PreviewHide() override { ThisMenuItemState = MenuItemState::Hidden; }

 protected:
  void IEStartShow() override;
  void IEStartHide() override;
};

// The alpha of the image on the item's object (its colour stays).
class MenuItemFade : public MenuItem {
 public:
  float showAlpha = 0.0f;
  float hideAlpha = 0.0f;
  engine::Ease easeShow = engine::Ease::Linear;
  engine::Ease easeHide = engine::Ease::Linear;

  void StartShow() override;
  void StartHide() override;
  void SetThisAsShow() override;
  void SetThisAsHide() override;
  void PreviewShow() override;
  void PreviewHide() override;

 protected:
  void IEStartShow() override;
  void IEStartHide() override;

 private:
  engine::ui::Image* image() const;
  void SetAlpha(float alpha);
  void FadeTo(float alpha, float duration, float delay, engine::Ease ease, MenuItemState done);
};

// The anchored position of the item's rectangle (x and y; z is kept as 0).
class MenuItemMove : public MenuItem {
 public:
  glm::vec3 showPos{0.0f};
  glm::vec3 hidePos{0.0f};
  engine::Ease easeShow = engine::Ease::Linear;
  engine::Ease easeHide = engine::Ease::Linear;

  void StartShow() override;
  void StartHide() override;
  void SetThisAsShow() override;
  void SetThisAsHide() override;
  void PreviewShow() override;
  void PreviewHide() override;

 protected:
  void IEStartShow() override;
  void IEStartHide() override;

 private:
  engine::ui::RectTransform* rect() const;
  void MoveTo(const glm::vec3& pos, float duration, float delay, engine::Ease ease, MenuItemState done);
};

// The local scale of the item, eased by hand-made curves.
class MenuItemScale : public MenuItem {
 public:
  MenuItemScale();

  glm::vec3 showScale{1.0f};
  glm::vec3 hideScale{0.0f};
  engine::EaseCurve easeShow;  // default: the straight line from (0, 0) to (1, 1)
  engine::EaseCurve easeHide;

  // Unlike the other kinds, a scale item starts even while its object is switched off.
  void StartShow() override;
  void StartHide() override;
  void SetThisAsShow() override;
  void SetThisAsHide() override;
  void PreviewShow() override;
  void PreviewHide() override;

 protected:
  void IEStartShow() override;
  void IEStartHide() override;

 private:
  void ScaleTo(const glm::vec3& scale, float duration, float delay, const engine::EaseCurve& ease,
               MenuItemState done);
};

class MenuAnimationControl : public engine::Component {
 public:
  using Callback = std::function<void()>;

  std::vector<engine::Weak<MenuItem>> menuItems;
  MenuItemState ThisMenuItemState = MenuItemState::None;

  // The show sequence: state Showing and onShowStarted at once; after `delay` seconds every item
  // is switched on and shown; after the longest item time, onShowCompleted and state Showed.
  void StartShow(float delay, Callback onShowStarted, Callback onShowCompleted);
  // The hide sequence: the same with the hide times; items stay on.
  void StartHide(float delay, Callback onHideStarted, Callback onHideCompleted);

  // The largest delay + duration over the items (show or hide times); 0 without items. Items
  // that are switched off count too.
  float GetLongestAnimationTime(bool isShowTime) const;

  // Every item's StartShow / StartHide in list order: no delay, no callbacks, no switching on,
  // and the controller's state stays (for previewing a panel).
  void PretendShow();
  void PretendHide();
  // Every item snapped to its shown / hidden look at once (what a popup does to its panel when
  // it opens or closes without animation, and to reset it when its scene starts).
  void PreviewShow();
  void PreviewHide();

  // Refills menuItems with the first item on each object of this sub-tree (this object first,
  // switched-off objects included, depth first).
  void GetAllMenuItem();

  // Stops the controller's pending sequence and every item's tween and pending delay where they
  // are, and kills every other tween on the items' objects, without completing any.
  void KillAllTweens();

  // Whether a show or hide sequence is pending.
  bool IsAnimating() const { return static_cast<bool>(sequence_); }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowSequence(float delay, Callback onShowCompleted);
  engine::Routine HideSequence(float delay, Callback onHideCompleted);
  void StopSequence();

  engine::RoutineHandle sequence_;
};

}  // namespace QuorTools::UIAnimation

namespace QuorTools {

template <>
struct EnumTable<UIAnimation::MenuItemState> {
  using E = UIAnimation::MenuItemState;
  static constexpr EnumEntry<E> entries[] = {
      {E::None, "None"}, {E::Showing, "Showing"}, {E::Showed, "Showed"}, {E::Hiding, "Hiding"}, {E::Hidden, "Hidden"},
  };
};

}  // namespace QuorTools
