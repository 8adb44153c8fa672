/*
 * Plays the show and hide of a panel: a controller routine waits, starts each live item, waits for
 * the slowest one and then reports completion. An item kills its old tween, sets its state and,
 * unless it is timing only, tweens one value; the tween's completion moves the item's state on.
 * The routine never asks the items whether they are done but trusts the time computed from their
 * delays and durations. A show first snaps to the hidden value, while a hide starts from wherever
 * the value is. Item lists and callbacks hold weak handles, so an item that dies midway is
 * skipped.
 */
#include "toolkit/menu_animation.h"

#include <algorithm>
#include <utility>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/helpers.h"

namespace QuorTools::UIAnimation {

// ---------------------------------------------------------------- MenuItem

void MenuItem::Track(engine::Tween tween) {
  // Kill before overwriting: replacing the handle alone could leave the earlier tween running, and
  // two tweens would then write the same value.
  tween_.Kill();
  tween_ = tween;
}

// The state is left alone, so an item killed during its show stays at Showing until a later start
// or preview call sets it.
void MenuItem::KillTween() {
  tween_.Kill();
  tween_ = engine::Tween();
}

bool MenuItem::IsTweening() const { return tween_.IsActive(); }

void MenuItem::OnDestroy() { KillTween(); }

// ---------------------------------------------------------------- MenuItemActive

void MenuItemActive::StartShow() {
  // Tests the item's own switch: an item that is off ignores the call and keeps its state.
  // ShowSequence switches items on before it calls this; HideSequence does not, so a hide passes
  // over items that are off.
  if (!gameObject().activeSelf()) return;
  IEStartShow();
}

void MenuItemActive::StartHide() {
  if (!gameObject().activeSelf()) return;
  IEStartHide();
}

void MenuItemActive::IEStartShow() {
  KillTween();
  ThisMenuItemState = MenuItemState::Showing;
}

void MenuItemActive::IEStartHide() {
  KillTween();
  ThisMenuItemState = MenuItemState::Hiding;
}

// ---------------------------------------------------------------- MenuItemFade

engine::ui::Image* MenuItemFade::image() const { return GetComponent<engine::ui::Image>(); }

void MenuItemFade::SetAlpha(float alpha) {
  if (engine::ui::Image* img = image()) img->color.a = alpha;
}

void MenuItemFade::StartShow() {
  if (!gameObject().activeSelf()) return;
  IEStartShow();
}

void MenuItemFade::StartHide() {
  if (!gameObject().activeSelf()) return;
  IEStartHide();
}

void MenuItemFade::IEStartShow() {
  KillTween();
  ThisMenuItemState = MenuItemState::Showing;
  // The snap happens before the delay, so the item waits out DelayShow at its hidden alpha and not
  // at the one it had before.
  SetAlpha(hideAlpha);
  FadeTo(showAlpha, TimeShow, DelayShow, easeShow, MenuItemState::Showed);
}

void MenuItemFade::IEStartHide() {
  KillTween();
  ThisMenuItemState = MenuItemState::Hiding;
  // No snap here, which keeps an interrupted show smooth: with showAlpha 1 and hideAlpha 0, a show
  // stopped at 0.6 fades from 0.6 to 0, still over the full TimeHide.
  FadeTo(hideAlpha, TimeHide, DelayHide, easeHide, MenuItemState::Hidden);
}

void MenuItemFade::FadeTo(float alpha, float duration, float delay, engine::Ease ease, MenuItemState done) {
  engine::ui::Image* img = image();
  // Without an image no tween is made, so no completion runs and the state stays at Showing or
  // Hiding.
  if (!img) return;
  engine::Weak<engine::ui::Image> weak(img);
  // The item needs its own handle besides the image's: they are separate components, and the
  // completion must not write the state of an item that is gone.
  engine::Weak<MenuItem> self(this);
  // The tween belongs to the image: it dies with it.
  Track(engine::Tweens::To([weak] { return weak ? weak->color.a : 0.0f; },
                           [weak](float a) {
                             if (weak) weak->color.a = a;
                           },
                           alpha, duration)
            .SetDelay(delay)
            .SetEase(ease)
            .SetTarget(img)
            .OnComplete([self, done] {
              if (self) self->ThisMenuItemState = done;
            }));
}

void MenuItemFade::SetThisAsShow() {
  if (engine::ui::Image* img = image()) showAlpha = img->color.a;
}

void MenuItemFade::SetThisAsHide() {
  if (engine::ui::Image* img = image()) hideAlpha = img->color.a;
}

void MenuItemFade::PreviewShow() {
  // Kill first, or a running tween would overwrite the snapped alpha on its next step and later
  // replace the state with its own.
  KillTween();
  SetAlpha(showAlpha);
  ThisMenuItemState = MenuItemState::Showed;
}

void MenuItemFade::PreviewHide() {
  KillTween();
  SetAlpha(hideAlpha);
  ThisMenuItemState = MenuItemState::Hidden;
}

// ---------------------------------------------------------------- MenuItemMove

engine::ui::RectTransform* MenuItemMove::rect() const { return GetComponent<engine::ui::RectTransform>(); }

void MenuItemMove::StartShow() {
  if (!gameObject().activeSelf()) return;
  IEStartShow();
}

void MenuItemMove::StartHide() {
  if (!gameObject().activeSelf()) return;
  IEStartHide();
}

void MenuItemMove::IEStartShow() {
  KillTween();
  ThisMenuItemState = MenuItemState::Showing;
  // As with the fade, the jump to the hidden position comes before the delay.
  if (engine::ui::RectTransform* r = rect()) r->SetAnchoredPosition({hidePos.x, hidePos.y});
  MoveTo(showPos, TimeShow, DelayShow, easeShow, MenuItemState::Showed);
}

void MenuItemMove::IEStartHide() {
  KillTween();
  ThisMenuItemState = MenuItemState::Hiding;
  MoveTo(hidePos, TimeHide, DelayHide, easeHide, MenuItemState::Hidden);
}

void MenuItemMove::MoveTo(const glm::vec3& pos, float duration, float delay, engine::Ease ease,
                          MenuItemState done) {
  engine::ui::RectTransform* r = rect();
  if (!r) return;
  engine::Weak<engine::ui::RectTransform> weak(r);
  engine::Weak<MenuItem> self(this);
  // Only x and y are tweened. The target is the transform, so the Tweens::Kill call in
  // KillAllTweens reaches this tween too, while a fade, whose target is the image, depends on
  // KillTween.
  Track(engine::Tweens::To([weak] { return weak ? weak->anchoredPosition() : glm::vec2(0.0f); },
                           [weak](glm::vec2 p) {
                             if (weak) weak->SetAnchoredPosition(p);
                           },
                           glm::vec2(pos.x, pos.y), duration)
            .SetDelay(delay)
            .SetEase(ease)
            .SetTarget(transform())
            .OnComplete([self, done] {
              if (self) self->ThisMenuItemState = done;
            }));
}

void MenuItemMove::SetThisAsShow() {
  // Reads the live position, so calling this while a tween runs stores a point on the way.
  if (engine::ui::RectTransform* r = rect()) showPos = glm::vec3(r->anchoredPosition(), 0.0f);
}

void MenuItemMove::SetThisAsHide() {
  if (engine::ui::RectTransform* r = rect()) hidePos = glm::vec3(r->anchoredPosition(), 0.0f);
}

void MenuItemMove::PreviewShow() {
  KillTween();
  if (engine::ui::RectTransform* r = rect()) r->SetAnchoredPosition({showPos.x, showPos.y});
  ThisMenuItemState = MenuItemState::Showed;
}

void MenuItemMove::PreviewHide() {
  KillTween();
  if (engine::ui::RectTransform* r = rect()) r->SetAnchoredPosition({hidePos.x, hidePos.y});
  ThisMenuItemState = MenuItemState::Hidden;
}

// ---------------------------------------------------------------- MenuItemScale

namespace {
// Progress equals elapsed time on this curve: with the default scales, a show that is half through
// its duration stands at scale 0.5.
engine::EaseCurve StraightLine() {
  return engine::EaseCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
}
}  // namespace

MenuItemScale::MenuItemScale() : easeShow(StraightLine()), easeHide(StraightLine()) {}

void MenuItemScale::StartShow() { IEStartShow(); }

// With no check of the object's switch, HideSequence also starts scale items that are off, and
// their state becomes Hiding.
void MenuItemScale::StartHide() { IEStartHide(); }

void MenuItemScale::IEStartShow() {
  KillTween();
  ThisMenuItemState = MenuItemState::Showing;
  transform().SetLocalScale(hideScale);
  ScaleTo(showScale, TimeShow, DelayShow, easeShow, MenuItemState::Showed);
}

void MenuItemScale::IEStartHide() {
  KillTween();
  ThisMenuItemState = MenuItemState::Hiding;
  ScaleTo(hideScale, TimeHide, DelayHide, easeHide, MenuItemState::Hidden);
}

void MenuItemScale::ScaleTo(const glm::vec3& scale, float duration, float delay, const engine::EaseCurve& ease,
                            MenuItemState done) {
  // DOScale is given the transform itself, so no getter or setter is needed and the completion is
  // the one callback that has to guard against a dead item.
  engine::Weak<MenuItem> self(this);
  Track(engine::DOScale(transform(), scale, duration)
            .SetDelay(delay)
            .SetEase(ease)
            .OnComplete([self, done] {
              if (self) self->ThisMenuItemState = done;
            }));
}

void MenuItemScale::SetThisAsShow() { showScale = transform().localScale(); }

void MenuItemScale::SetThisAsHide() { hideScale = transform().localScale(); }

void MenuItemScale::PreviewShow() {
  KillTween();
  transform().SetLocalScale(showScale);
  ThisMenuItemState = MenuItemState::Showed;
}

void MenuItemScale::PreviewHide() {
  KillTween();
  transform().SetLocalScale(hideScale);
  ThisMenuItemState = MenuItemState::Hidden;
}

// ---------------------------------------------------------------- MenuAnimationControl

void MenuAnimationControl::StopSequence() {
  // Ends the routine but not the item tweens it already started. After StartHide(0.5f, ...) during
  // a show, the items go on showing for that half second, until HideSequence reaches them.
  if (sequence_) StopRoutine(sequence_);
  // IsAnimating reads this handle, so it must be emptied along with the stop.
  sequence_ = {};
}

void MenuAnimationControl::StartShow(float delay, Callback onShowStarted, Callback onShowCompleted) {
  StopSequence();
  ThisMenuItemState = MenuItemState::Showing;
  // Runs after the old sequence is stopped and the state is set, so the callback already sees
  // Showing.
  if (onShowStarted) onShowStarted();
  // The callback is moved into a by-value parameter, which the coroutine keeps across its waits; a
  // reference to the caller's object could dangle by then.
  sequence_ = StartRoutine(ShowSequence(delay, std::move(onShowCompleted)));
}

void MenuAnimationControl::StartHide(float delay, Callback onHideStarted, Callback onHideCompleted) {
  StopSequence();
  ThisMenuItemState = MenuItemState::Hiding;
  if (onHideStarted) onHideStarted();
  sequence_ = StartRoutine(HideSequence(delay, std::move(onHideCompleted)));
}

engine::Routine MenuAnimationControl::ShowSequence(float delay, Callback onShowCompleted) {
  co_await engine::WaitForSeconds(delay);
  for (const engine::Weak<MenuItem>& weak : menuItems) {
    MenuItem* item = weak.get();
    if (!item) continue;
    // Must precede StartShow, which returns at once for most item kinds while the object is off.
    item->gameObject().SetActive(true);
    item->StartShow();
  }
  co_await engine::WaitForSeconds(GetLongestAnimationTime(true));
  // Cleared before the callback, so that IsAnimating is already false there and a sequence started
  // from it does not try to stop this routine.
  sequence_ = {};
  if (onShowCompleted) onShowCompleted();
  ThisMenuItemState = MenuItemState::Showed;
}

engine::Routine MenuAnimationControl::HideSequence(float delay, Callback onHideCompleted) {
  co_await engine::WaitForSeconds(delay);
  for (const engine::Weak<MenuItem>& weak : menuItems) {
    if (MenuItem* item = weak.get()) item->StartHide();
  }
  co_await engine::WaitForSeconds(GetLongestAnimationTime(false));
  sequence_ = {};
  if (onHideCompleted) onHideCompleted();
  ThisMenuItemState = MenuItemState::Hidden;
}

float MenuAnimationControl::GetLongestAnimationTime(bool isShowTime) const {
  float longest = 0.0f;
  for (const engine::Weak<MenuItem>& weak : menuItems) {
    const MenuItem* item = weak.get();
    if (!item) continue;
    // The sum is taken per item, not from the largest delay and the largest duration: items with
    // 0.5 + 0.2 and 0.1 + 0.4 give 0.7, not 0.9.
    float time = isShowTime ? item->DelayShow + item->TimeShow : item->DelayHide + item->TimeHide;
    longest = std::max(longest, time);
  }
  return longest;
}

void MenuAnimationControl::PretendShow() {
  for (const engine::Weak<MenuItem>& weak : menuItems) {
    // Nothing is switched on here, so fade, move and timing items that are off do not react.
    if (MenuItem* item = weak.get()) item->StartShow();
  }
}

void MenuAnimationControl::PretendHide() {
  for (const engine::Weak<MenuItem>& weak : menuItems) {
    if (MenuItem* item = weak.get()) item->StartHide();
  }
}

// Leaves the controller's own state and any pending sequence as they are; only the items change.
void MenuAnimationControl::PreviewShow() {
  for (const engine::Weak<MenuItem>& weak : menuItems) {
    if (MenuItem* item = weak.get()) item->PreviewShow();
  }
}

void MenuAnimationControl::PreviewHide() {
  for (const engine::Weak<MenuItem>& weak : menuItems) {
    if (MenuItem* item = weak.get()) item->PreviewHide();
  }
}

void MenuAnimationControl::GetAllMenuItem() {
  // Drops entries added by hand as well; the order found here is the order in which the items are
  // started.
  menuItems.clear();
  for (MenuItem* item : Helpers::GetAllChildsComponent<MenuItem>(&gameObject())) menuItems.emplace_back(item);
}

void MenuAnimationControl::KillAllTweens() {
  // The routine goes first, since one still waiting out its delay would start the items again
  // after their tweens were killed.
  StopSequence();
  for (const engine::Weak<MenuItem>& weak : menuItems) {
    MenuItem* item = weak.get();
    if (!item) continue;
    item->KillTween();
    // KillTween covers the item's own tween whatever its target; this call adds tweens that other
    // code put on the same transform.
    engine::Tweens::Kill(item->transform());
  }
}

void MenuAnimationControl::OnDisable() {
  // A switched-off panel ends its pending sequence (even if it is switched on again within the
  // same frame) and its items' tweens.
  StopSequence();
  // Milder than KillAllTweens: tweens that other code runs on the items' transforms are left
  // alone.
  for (const engine::Weak<MenuItem>& weak : menuItems) {
    if (MenuItem* item = weak.get()) item->KillTween();
  }
}

void MenuAnimationControl::OnDestroy() { KillAllTweens(); }

}  // namespace QuorTools::UIAnimation
