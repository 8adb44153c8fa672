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
#include "shell/kit/item_chooser_pattern.h"
#include "shell/kit/shared_objects.h"
#include "toolkit/game_ids.h"

namespace Tranquo::MiniGame::PopIt::PopIt1::UI {

using QuorTools::PopItFidgetId;

// The toy row is the shared item chooser over the toy ids; the manager gives it the family policy.
using ChooseToyButton = ItemChooser::ChooserButton<PopItFidgetId>;
using ChooseToyScrollView = ItemChooser::ChooserList<PopItFidgetId>;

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
