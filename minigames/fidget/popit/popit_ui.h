#pragma once
// The pop-it panel: the stress meter, the row of toy buttons (free, locked behind a rewarded ad,
// or won on the lucky wheel) and the flip button with its pointing hand.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "shell/home/popup_base.h"
#include "shell/kit/shared_objects.h"
#include "toolkit/game_ids.h"

namespace Tranquo::MiniGame::PopIt::PopIt1::UI {

using QuorTools::PopItFidgetId;

class ChooseToyButton : public engine::Component {
 public:
  enum class ButtonState : int { None = 0, Unlocked = 1, LockedByAds = 2, LockedByLuckyWheel = 3 };

  PopItFidgetId id = PopItFidgetId::None;
  engine::Weak<engine::ui::Button> button;
  engine::Weak<engine::ui::Image> iconImage;
  engine::Weak<engine::ui::Image> adsIcon;
  engine::Weak<engine::ui::Image> luckyWheelIcon;
  engine::Weak<engine::ui::Image> currentFrame;  // the ring round the toy on show

  void Init(PopItFidgetId itemId);
  void UpdateUI();
  ButtonState State() const { return state_; }
  void SetState(ButtonState s);
  void SetActiveAdsIcon(bool active);
  void SetActiveLuckyWheelIcon(bool active);
  void ListenerMethod();
  // The unlock rule: the record, then free, then wheel-only, else behind an ad.
  static ButtonState StateOf(PopItFidgetId itemId);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ButtonState state_ = ButtonState::None;
  engine::Tween adsShake_;
  engine::Tween wheelShake_;
  int listener_ = 0;
};

class ChooseToyScrollView : public engine::Component {
 public:
  engine::Weak<engine::ui::ScrollRect> scrollRect;
  std::vector<engine::Weak<ChooseToyButton>> chooseToyButtonList;

  void SpawnChooseButton();
  void UpdateUI();
};

class PopItMainPopUp : public Tranquo::UI::PopupBase {
 public:
  static constexpr float kPercentPerPress = 100.0f / 28.0f;

  engine::Weak<SharedObjects::StressOutSlider> stressOutSlider;
  engine::Weak<ChooseToyScrollView> chooseToyScrollView;

  void MakeMoreFun();
  void UpdateUI();

 protected:
  void Start() override;
};

class FlipButton : public engine::Component {
 public:
  engine::Weak<engine::ui::Button> button;
  engine::Weak<engine::ui::Image> guildHandImage;

  void SetActiveGuildHand(bool active);
  void OnClick();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  int listener_ = 0;
  float handClock_ = 0.0f;
};

}  // namespace Tranquo::MiniGame::PopIt::PopIt1::UI
