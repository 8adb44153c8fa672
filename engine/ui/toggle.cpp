/*
 * Keeps a toggle's on state, its graphic and its group in step. Clicks and setters end in
 * Toggle::Set, which consults the group before letting a toggle go off and has it turn the others
 * off. The group does that by calling Set on them, so the two classes re-enter each other and
 * depend on isOn_ being written before the group is notified. Membership follows enabling, while
 * the group_ link survives a disable so that OnEnable can join again.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine::ui {

// ---------------------------------------------------------------- toggle

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get(); old && old != group) old->UnregisterToggle(this);
  group_ = group;
  if (group && isActiveAndEnabled()) JoinGroup(group);
}

void Toggle::JoinGroup(ToggleGroup* group) {
  group->RegisterToggle(this);
  // A toggle that joins while on wins: those already on in the group go off, with their events.
  if (isOn_ && group->isActiveAndEnabled()) group->NotifyToggleOn(this);
}

void Toggle::Start() { PlayEffect(true); }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) JoinGroup(g);
  PlayEffect(true);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && IsActive()) {
    // isOn_ already holds the new value, so AnyTogglesOn sees the state after the change. If A
    // alone is on, its Set(false) finds none on and A is put back; if B goes on, A's Set(false)
    // finds B on and goes through.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;  // the last one on stays on when switching off is not allowed
      g->NotifyToggleOn(this, notify);
    }
  }
  PlayEffect(toggleTransition == ToggleTransition::None);
  if (isOn_ != on && !on) return;  // refused: nothing changed
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
  if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

// ---------------------------------------------------------------- group

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  for (const auto& t : toggles_) {
    if (t.get() == toggle) return;
  }
  toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  // Entries whose toggle no longer exists are swept out in the same pass.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [toggle](const Weak<Toggle>& t) { return !t || t.get() == toggle; }),
                 toggles_.end());
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Weak<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const auto& t : toggles_) {
    if (t && t->isOn()) out.push_back(t.get());
  }
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (const auto& t : toggles_) {
    if (t && t->isOn()) return t.get();
  }
  return nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  // A copy: switching a toggle off may change the list.
  std::vector<Weak<Toggle>> list = toggles_;
  for (const auto& t : list) {
    if (!t || t.get() == toggle) continue;
    t->Set(false, notify);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool old = allowSwitchOff;
  // Without this, Set would refuse to switch off the last toggle still on.
  allowSwitchOff = true;
  std::vector<Weak<Toggle>> list = toggles_;
  for (const auto& t : list) {
    if (t) t->Set(false, notify);
  }
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  if (allowSwitchOff || AnyTogglesOn()) return;
  for (const auto& t : toggles_) {
    if (t) {
      // The first live entry in registration order is chosen, and its change event fires.
      t->SetIsOn(true);
      return;
    }
  }
}

}  // namespace engine::ui
