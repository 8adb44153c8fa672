#pragma once
// The nail salon's panel: a row of brushes and a row of colours (unlocked ones first), each
// button unlocked or behind a rewarded ad, a tick on the current one; the tutorial line; and the
// reset button that wipes the nails.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/home/popup_base.h"
#include "toolkit/game_ids.h"

namespace Tranquo::MiniGame::NailPaint::UI {

using QuorTools::BrushID;
using QuorTools::ColorID;

enum class ButtonState : int { None = 0, Unlocked = 1, LockedByAds = 2, LockedByLuckyWheel = 3 };

// What the brush and colour buttons share: the button, the ad badge with its shake, the tick.
class NailChooseButton : public engine::Component {
 public:
  engine::Weak<engine::ui::Button> button;
  engine::Weak<engine::ui::Image> adsIcon;
  engine::Weak<engine::ui::Image> tickIconImage;

  ButtonState State() const { return state_; }
  void SetState(ButtonState s);
  void SetActiveAdsIcon(bool active);
  virtual void UpdateUI() = 0;
  virtual void ListenerMethod() = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  ButtonState state_ = ButtonState::None;

 private:
  engine::Tween shake_;
  int clickListener_ = 0;
  int changeListener_ = 0;
};

class ChooseBrushButton : public NailChooseButton {
 public:
  BrushID id = BrushID::None;
  engine::Weak<engine::ui::Image> iconImage;

  void Init(BrushID brushId);
  void UpdateUI() override;
  void ListenerMethod() override;
  static ButtonState StateOf(BrushID brushId);
};

class ChooseColorButton : public NailChooseButton {
 public:
  ColorID id = ColorID::None;
  engine::Weak<engine::ui::Image> imgColor;

  void Init(ColorID colorId);
  ColorID GetID() const { return id; }
  void UpdateUI() override;
  void ListenerMethod() override;
  static ButtonState StateOf(ColorID colorId);
};

class ChooseBrushScrollView : public engine::Component {
 public:
  engine::Weak<engine::ui::ScrollRect> scrollRect;
  std::vector<engine::Weak<ChooseBrushButton>> chooseButtonList;

  void SpawnChooseButton();
  void UpdateUI();
};

class ChooseColorScrollView : public engine::Component {
 public:
  engine::Weak<engine::ui::ScrollRect> scrollRect;
  std::vector<engine::Weak<ChooseColorButton>> chooseButtonList;

  // The order of the row: the unlocked colours in unlock order (each once), then the rest.
  static std::vector<ColorID> RowOrder();
  void SpawnChooseButton();
  void UpdateUI();
};

class ScrollPopup : public Tranquo::UI::PopupBase {
 public:
  engine::Weak<engine::ui::Text> tutorialText;
  engine::Weak<ChooseColorScrollView> chooseColorScrollView;
  engine::Weak<ChooseBrushScrollView> chooseBrushScrollView;

  void SpawnButton();
  void UpdateUI();
  void SetActiveTutorialText(bool active);
};

class ButtonResetNail : public engine::Component {
 public:
  engine::Weak<engine::ui::Button> button;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

}  // namespace Tranquo::MiniGame::NailPaint::UI
