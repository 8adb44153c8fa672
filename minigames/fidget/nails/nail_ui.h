#pragma once
// The nail salon's panel: a row of brushes and a row of colours (unlocked ones first), each
// button unlocked or behind a rewarded ad, a tick on the current one; the tutorial line; and the
// reset button that wipes the nails. Both rows are the shared item chooser with the salon's
// policies (free brushes, colours unlocked only by their records, the tick, the log line).

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/home/popup_base.h"
#include "shell/kit/item_chooser_pattern.h"
#include "toolkit/game_ids.h"

namespace Tranquo::MiniGame::NailPaint::UI {

using QuorTools::BrushID;
using QuorTools::ColorID;
using ItemChooser::ButtonState;

using ChooseBrushButton = ItemChooser::ChooserButton<BrushID>;
using ChooseBrushScrollView = ItemChooser::ChooserList<BrushID>;
using ChooseColorButton = ItemChooser::ChooserButton<ColorID>;
using ChooseColorScrollView = ItemChooser::ChooserList<ColorID>;

// Every brush but None, in value order.
std::vector<BrushID> BrushRowOrder();
// The unlocked colours in unlock order (each once), then the rest in value order.
std::vector<ColorID> ColorRowOrder();
std::shared_ptr<const ItemChooser::ChooserFamily<BrushID>> BrushFamily();
std::shared_ptr<const ItemChooser::ChooserFamily<ColorID>> ColorFamily();

class ScrollPopup : public Tranquo::UI::PopupBase {
 public:
  engine::Weak<engine::ui::Text> tutorialText;
  engine::Weak<ChooseColorScrollView> chooseColorScrollView;
  engine::Weak<ChooseBrushScrollView> chooseBrushScrollView;

  // Brush buttons, then colour buttons.
  void SpawnButton();
  // Colour buttons, then brush buttons.
  void UpdateUI();
  void SetActiveTutorialText(bool active);

 protected:
  // The rows redraw on every brush or colour change while the panel is up.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshBrushes();
  void RefreshColors();
  int brushListener_ = 0;
  int colorListener_ = 0;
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
