/*
 * Connects the panel to the manager: the popup's start fills the toy row and asks the manager to
 * refresh it, MakeMoreFun adds a fixed step to the meter (28 presses fill it from empty), and a
 * click on the flip button goes to the manager's Flip.
 */
#include "minigames/fidget/popit/popit_ui.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect_transform.h"
#include "minigames/fidget/popit/popit_manager.h"
#include "shell/frame_hooks.h"
#include "shell/home/ui_manager.h"
#include "toolkit/enum_names.h"

namespace Tranquo::MiniGame::PopIt::PopIt1::UI {

void PopItMainPopUp::Start() {
  if (ChooseToyScrollView* list = chooseToyScrollView.get()) list->SpawnChooseButton();
  // The tick on the toy on show, now that every button is listed.
  if (auto* m = PopItManager::Instance()) m->UpdateUI();
}

void PopItMainPopUp::MakeMoreFun() {
  if (SharedObjects::StressOutSlider* meter = stressOutSlider.get()) meter->PlusPercentValue(kPercentPerPress);
}

void PopItMainPopUp::UpdateUI() {
  if (ChooseToyScrollView* list = chooseToyScrollView.get()) list->UpdateUI();
}

void FlipButton::SetActiveGuildHand(bool active) {
  if (engine::ui::Image* hand = guildHandImage.get()) hand->gameObject().SetActive(active);
}

void FlipButton::OnClick() {
  if (auto* m = PopItManager::Instance()) m->Flip();
  SetActiveGuildHand(false);
  FrameHooks::Feedback().PlayUIClick();
  FrameHooks::Feedback().PlayLightImpact();
}

// Looks the button up on its own object when none is assigned, so enabling works even before the
// scene builder sets the field.
void FlipButton::OnEnable() {
  if (!button) button = GetComponent<engine::ui::Button>();
  engine::Weak<FlipButton> self(this);
  if (engine::ui::Button* b = button.get()) {
    listener_ = b->onClick.AddListener([self] {
      if (FlipButton* me = self.get()) me->OnClick();
    });
  }
}

// Without the removal, enabling again would make one click count twice.
void FlipButton::OnDisable() {
  if (engine::ui::Button* b = button.get()) b->onClick.RemoveListener(listener_);
  listener_ = 0;
}

void FlipButton::Update() {
  // The hint hand taps at the button.
  engine::ui::Image* hand = guildHandImage.get();
  if (!hand || !hand->gameObject().activeSelf()) return;
  handClock_ += engine::Time::deltaTime();
  // Swings between 0 and 1, so the hand moves between x -150 and -126 about every 1.26 seconds.
  const float dip = 0.5f + 0.5f * std::sin(handClock_ * 5.0f);
  if (engine::ui::RectTransform* rect = hand->rectTransform()) {
    rect->SetAnchoredPosition({-150.0f + 24.0f * dip, 0.0f});
  }
}

}  // namespace Tranquo::MiniGame::PopIt::PopIt1::UI
