#pragma once
// Selectables: interface objects a pointer works (buttons, toggles, sliders, drop-downs, input
// fields). They can be made non-interactable (themselves or by a canvas group above) and tint a
// target graphic by state: normal, highlighted (pointer over), pressed, disabled. Tints fade
// over fadeDuration seconds of unscaled time.

#include "engine/core/game_object.h"
#include "engine/core/pointer.h"
#include "engine/render/color.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1.0f);
  Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Weak<Graphic> targetGraphic;  // set on Awake to a graphic on the same object when empty

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Interactable itself and allowed by every canvas group above.
  bool IsInteractable() const;
  // Active and enabled.
  bool IsActive() const { return isActiveAndEnabled(); }
  SelectionState currentSelectionState() const { return state_; }
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Follows canvas groups switching interactivity; subclasses that update call this too.
  void Update() override;
  void EvaluateAndTransition(bool instant);

 private:
  SelectionState ComputeState() const;
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  SelectionState state_ = SelectionState::Normal;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  // Clicks the button as a tap would (if it is active and interactable).
  void Press();
};

}  // namespace engine::ui
