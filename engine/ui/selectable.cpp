/*
 * Turns pointer events and interactivity into one of four states and fades the target graphic to
 * that state's colour. The pointer handlers set flags, ComputeState ranks them, and
 * EvaluateAndTransition stores the result and starts the fade. Button adds a click event behind
 * the same interactivity check.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas.h"

namespace engine::ui {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { EvaluateAndTransition(true); }

// Drops the pointer flags so that enabling the object again shows no stale highlight or press, and
// puts the tint back to white at once.
void Selectable::OnDisable() {
  pointerInside_ = false;
  pointerDown_ = false;
  state_ = SelectionState::Normal;
  if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) {
    g->CrossFadeColor(Color::White(), 0.0f, true, true);
  }
}

void Selectable::Update() {
  if (ComputeState() != state_) EvaluateAndTransition(false);
}

void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  // The press is forgotten, so switching back on under a held pointer gives Highlighted or Normal,
  // not Pressed.
  if (!value) pointerDown_ = false;
  if (isActiveAndEnabled()) EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const { return interactable_ && GroupStateOf(gameObject()).interactable; }

// The order ranks the states: a press outlasts the pointer leaving, and losing interactivity beats
// both.
Selectable::SelectionState Selectable::ComputeState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
  // Stored before the early returns, so the state stays right even when there is no tint to show.
  state_ = ComputeState();
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  Color c = colors.normalColor;
  switch (state_) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pointerDown_ = true;
  EvaluateAndTransition(false);
}

// Has no interactivity test, since a release must clear the press even if a group was switched off
// meanwhile.
void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransition(false);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine::ui
