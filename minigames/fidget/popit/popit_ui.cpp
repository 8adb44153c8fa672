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
namespace {

engine::Tween Shake(engine::ui::Image* image) {
  engine::Transform& t = image->transform();
  return engine::DOShakeRotation(t, 1.2f, glm::vec3(0.0f, 0.0f, 14.0f), 8, 0.0f, true).SetLoops(-1).SetDelay(0.4f);
}

}  // namespace

ChooseToyButton::ButtonState ChooseToyButton::StateOf(PopItFidgetId itemId) {
  if (PopItManager::IsUnlocked(itemId)) return ButtonState::Unlocked;
  const PopItFidgetData* d = PopItFidgets::GetPopItFidgetData(itemId);
  if (d && d->isFree) return ButtonState::Unlocked;
  if (d && d->isUnlockByLuckyWheel) return ButtonState::LockedByLuckyWheel;
  return ButtonState::LockedByAds;
}

void ChooseToyButton::Init(PopItFidgetId itemId) {
  id = itemId;
  if (engine::ui::Image* image = iconImage.get()) {
    if (const PopItFidgetData* d = PopItFidgets::GetPopItFidgetData(itemId)) image->sprite = d->iconSprite();
  }
  UpdateUI();
}

void ChooseToyButton::UpdateUI() {
  SetState(StateOf(id));
  if (engine::ui::Image* frame = currentFrame.get()) {
    PopItManager* m = PopItManager::Instance();
    const bool onShow = m && m->currentFidgetData && m->currentFidgetData->iD == id;
    frame->gameObject().SetActive(onShow);
  }
}

void ChooseToyButton::SetState(ButtonState s) {
  state_ = s;
  if (s == ButtonState::None) return;
  SetActiveAdsIcon(s == ButtonState::LockedByAds);
  SetActiveLuckyWheelIcon(s == ButtonState::LockedByLuckyWheel);
}

void ChooseToyButton::SetActiveAdsIcon(bool active) {
  engine::ui::Image* icon = adsIcon.get();
  if (!icon) return;
  icon->gameObject().SetActive(active);
  if (active && !adsShake_.IsActive()) adsShake_ = Shake(icon);
  if (!active) adsShake_.Kill();
}

void ChooseToyButton::SetActiveLuckyWheelIcon(bool active) {
  engine::ui::Image* icon = luckyWheelIcon.get();
  if (!icon) return;
  icon->gameObject().SetActive(active);
  if (active && !wheelShake_.IsActive()) wheelShake_ = Shake(icon);
  if (!active) wheelShake_.Kill();
}

void ChooseToyButton::OnEnable() {
  engine::Weak<ChooseToyButton> self(this);
  if (engine::ui::Button* b = button.get()) {
    listener_ = b->onClick.AddListener([self] {
      if (ChooseToyButton* me = self.get()) me->ListenerMethod();
    });
  }
}

void ChooseToyButton::OnDisable() {
  if (engine::ui::Button* b = button.get()) b->onClick.RemoveListener(listener_);
  listener_ = 0;
}

void ChooseToyButton::ListenerMethod() {
  FrameHooks::Feedback().PlayUIClick();
  FrameHooks::Feedback().PlayLightImpact();
  switch (state_) {
    case ButtonState::LockedByLuckyWheel: {
      auto* ui = Tranquo::UI::UIManager::Instance();
      if (Tranquo::UI::PopupBase* wheel = ui ? ui->luckyWheelPopup.get() : nullptr) wheel->Show({}, 0.0f, true);
      break;
    }
    case ButtonState::LockedByAds: {
      engine::Weak<ChooseToyButton> self(this);
      const PopItFidgetId item = id;
      PopItManager::RequestReward("REWARD_" + QuorTools::EnumName(item), PopItManager::Level(), [self, item](bool earned) {
        if (!earned) return;
        if (auto* m = PopItManager::Instance()) m->UnlockPopIt(item);
        if (ChooseToyButton* me = self.get()) me->SetState(ButtonState::Unlocked);
      });
      break;
    }
    case ButtonState::Unlocked:
      if (auto* m = PopItManager::Instance()) m->SpawnPopItFidget(id);
      break;
    case ButtonState::None: break;
  }
}

void ChooseToyScrollView::SpawnChooseButton() {
  // Built by the scene for the manager's list (popit_scene.cpp); here every button takes its id.
  PopItManager* m = PopItManager::Instance();
  if (!m) return;
  std::size_t i = 0;
  for (PopItFidgetId id : m->popItFidgetDataList) {
    if (i >= chooseToyButtonList.size()) break;
    if (ChooseToyButton* b = chooseToyButtonList[i].get()) b->Init(id);
    ++i;
  }
}

void ChooseToyScrollView::UpdateUI() {
  for (auto& b : chooseToyButtonList) {
    if (ChooseToyButton* button = b.get()) button->UpdateUI();
  }
}

void PopItMainPopUp::Start() {
  if (ChooseToyScrollView* list = chooseToyScrollView.get()) list->SpawnChooseButton();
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

void FlipButton::OnEnable() {
  if (!button) button = GetComponent<engine::ui::Button>();
  engine::Weak<FlipButton> self(this);
  if (engine::ui::Button* b = button.get()) {
    listener_ = b->onClick.AddListener([self] {
      if (FlipButton* me = self.get()) me->OnClick();
    });
  }
}

void FlipButton::OnDisable() {
  if (engine::ui::Button* b = button.get()) b->onClick.RemoveListener(listener_);
  listener_ = 0;
}

void FlipButton::Update() {
  // The hint hand taps at the button.
  engine::ui::Image* hand = guildHandImage.get();
  if (!hand || !hand->gameObject().activeSelf()) return;
  handClock_ += engine::Time::deltaTime();
  const float dip = 0.5f + 0.5f * std::sin(handClock_ * 5.0f);
  if (engine::ui::RectTransform* rect = hand->rectTransform()) {
    rect->SetAnchoredPosition({70.0f - 14.0f * dip, -80.0f + 22.0f * dip});
  }
}

}  // namespace Tranquo::MiniGame::PopIt::PopIt1::UI
