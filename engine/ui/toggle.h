#pragma once
// Toggles (on/off switches, check boxes, radio buttons) and toggle groups (at most one on; with
// allowSwitchOff false, exactly one once any is on).

#include <vector>

#include "engine/ui/selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  enum class ToggleTransition { None, Fade };

  ToggleTransition toggleTransition = ToggleTransition::Fade;
  Weak<Graphic> graphic;  // shown while on
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void PlayEffect(bool instant);
  void JoinGroup(ToggleGroup* group);
  bool isOn_ = false;
  Weak<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  // Switches every toggle off (even when switching off is not allowed).
  void SetAllTogglesOff(bool notify = true);
  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  // With switching off not allowed and no toggle on, turns the first on.
  void EnsureValidState();

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  const std::vector<Weak<Toggle>>& toggles() const { return toggles_; }

 protected:
  void Start() override { EnsureValidState(); }

 private:
  std::vector<Weak<Toggle>> toggles_;
};

}  // namespace engine::ui
