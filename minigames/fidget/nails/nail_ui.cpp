/*
 * Connects the generic chooser rows to the salon. The two family builders supply a row's lock
 * state, icons and actions, and the order functions say which buttons it holds. A choice goes
 * through the family's action to the manager, which saves the id and fires an event; ScrollPopup
 * listens and refreshes the row, and onStateShown then sets the tick from the saved id.
 * ButtonResetNail passes its click on to the manager.
 */
#include "minigames/fidget/nails/nail_ui.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "minigames/fidget/nails/nail_art.h"
#include "minigames/fidget/nails/nail_paint_manager.h"
#include "toolkit/enum_names.h"
#include "toolkit/static_variables.h"

namespace Tranquo::MiniGame::NailPaint::UI {
namespace {

using QuorTools::StaticVariables;
namespace eui = engine::ui;

NailPaintManager* Manager() { return NailPaintManager::Instance(); }

// Accepts null, so callers can pass an expired handle's get() directly.
template <class Id>
void Refresh(ItemChooser::ChooserList<Id>* list) {
  if (list) list->UpdateUI();
}

}  // namespace

std::vector<BrushID> BrushRowOrder() {
  std::vector<BrushID> order;
  for (int v = 0; v < static_cast<int>(BrushID::None); ++v) order.push_back(static_cast<BrushID>(v));
  return order;
}

// Unlocked colours come first, in the order of their records, then the rest by enum value, with no
// colour twice. Records of Black, Red, Black give Black, Red and then the remaining colours.
std::vector<ColorID> ColorRowOrder() {
  std::vector<ColorID> order;
  for (const auto& r : StaticVariables::ColorBrushUnlockProgressList()) {
    const int v = static_cast<int>(r.id);
    if (v < 0 || v >= static_cast<int>(ColorID::None)) continue;  // a record of no colour
    if (std::find(order.begin(), order.end(), r.id) == order.end()) order.push_back(r.id);
  }
  for (int v = 0; v < static_cast<int>(ColorID::None); ++v) {
    const auto id = static_cast<ColorID>(v);
    if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
  }
  return order;
}

// The callbacks capture nothing and look the manager up when called, so the family can be built
// early and holds no pointer that could go stale.
std::shared_ptr<const ItemChooser::ChooserFamily<BrushID>> BrushFamily() {
  auto f = std::make_shared<ItemChooser::ChooserFamily<BrushID>>();
  f->isRecorded = [](BrushID id) { return NailPaintManager::IsBrushUnlocked(id); };
  // Free when the scene's brush says so.
  f->isFree = [](BrushID id) {
    // Without a manager or a brush for the id the answer is no, which leaves the unlock record to
    // decide.
    NailPaintManager* m = Manager();
    Brush* b = m ? m->GetBrush(id) : nullptr;
    return b && b->IsFree;
  };
  f->iconOf = [](BrushID id) {
    NailPaintManager* m = Manager();
    return m ? m->GetSprite(id) : engine::SpritePtr{};
  };
  // The id is saved here as well as in ShowBrush, so the choice is kept even with no manager
  // present.
  f->selectAction = [](BrushID id) {
    StaticVariables::SetCurrentBrushId(id);
    if (NailPaintManager* m = Manager()) m->ShowBrush(id);
  };
  // ShowBrush already refreshes the row through its event, but at that point the record does not
  // exist yet. The refresh after UnlockBrush is the one that can show the button as unlocked.
  f->unlockAction = [](BrushID id) {
    NailPaintManager* m = Manager();
    if (m) m->ShowBrush(id);
    StaticVariables::UnlockBrush(id);
    if (m && m->scrollPopup) Refresh(m->scrollPopup->chooseBrushScrollView.get());
  };
  f->stateBeforeUnlock = true;
  f->onStateShown = [](BrushID id, ButtonState state) {
    engine::Log::Info("ButtonState", QuorTools::EnumName(state));
    NailPaintManager* m = Manager();
    auto* list = m && m->scrollPopup ? m->scrollPopup->chooseBrushScrollView.get() : nullptr;
    // Every shown button compares itself with the saved id, so one refresh both sets the new tick
    // and clears the old one. A button that is not listed yet is skipped.
    if (ChooseBrushButton* b = list ? list->ButtonOf(id) : nullptr) b->SetTick(StaticVariables::CurrentBrushId() == id);
  };
  return f;
}

std::shared_ptr<const ItemChooser::ChooserFamily<ColorID>> ColorFamily() {
  auto f = std::make_shared<ItemChooser::ChooserFamily<ColorID>>();
  // No free colours: only their unlock records open them.
  f->isRecorded = [](ColorID id) { return NailPaintManager::IsColorUnlocked(id); };
  // All colours share one swatch picture; onStateShown below tints it for the button's own colour.
  f->iconOf = [](ColorID) { return NailArt::Get().Swatch(); };
  f->selectAction = [](ColorID id) {
    StaticVariables::SetCurrentColorId(id);
    if (NailPaintManager* m = Manager()) m->SetColor(id);
  };
  // The same order as for brushes: choose, record, then refresh again so the row sees the new
  // record.
  f->unlockAction = [](ColorID id) {
    NailPaintManager* m = Manager();
    if (m) m->SetColor(id);
    StaticVariables::UnlockColor(id);
    if (m && m->scrollPopup) Refresh(m->scrollPopup->chooseColorScrollView.get());
  };
  f->stateBeforeUnlock = true;
  f->onStateShown = [](ColorID id, ButtonState) {
    NailPaintManager* m = Manager();
    auto* list = m && m->scrollPopup ? m->scrollPopup->chooseColorScrollView.get() : nullptr;
    if (ChooseColorButton* b = list ? list->ButtonOf(id) : nullptr) {
      b->SetTick(StaticVariables::CurrentColorId() == id);
      if (eui::Image* swatch = b->image.get()) swatch->color = m->GetColor(id);
    }
  };
  return f;
}

void ScrollPopup::SpawnButton() {
  if (ChooseBrushScrollView* brushes = chooseBrushScrollView.get()) {
    brushes->SpawnChooseButton();
    brushes->UpdateUI();  // the tick, now that every button is listed
  }
  if (ChooseColorScrollView* colours = chooseColorScrollView.get()) {
    colours->SpawnChooseButton();
    colours->UpdateUI();
  }
}

void ScrollPopup::UpdateUI() {
  RefreshColors();
  RefreshBrushes();
}

void ScrollPopup::RefreshBrushes() { Refresh(chooseBrushScrollView.get()); }
void ScrollPopup::RefreshColors() { Refresh(chooseColorScrollView.get()); }

// The manager calls this on each frame of a drag, so the object is touched only when its state
// really changes.
void ScrollPopup::SetActiveTutorialText(bool active) {
  if (eui::Text* t = tutorialText.get(); t && t->gameObject().activeSelf() != active) t->gameObject().SetActive(active);
}

// Needs the manager to exist already, or nothing is subscribed; the scene creates it before the
// panel. The listeners hold a weak handle, so an event that outlives the popup does nothing.
void ScrollPopup::OnEnable() {
  NailPaintManager* m = Manager();
  if (!m) return;
  engine::Weak<ScrollPopup> self(this);
  brushListener_ = m->OnChangeBrush.AddListener([self] {
    if (ScrollPopup* p = self.get()) p->RefreshBrushes();
  });
  colorListener_ = m->OnChangeColor.AddListener([self] {
    if (ScrollPopup* p = self.get()) p->RefreshColors();
  });
}

// Removes the listeners by their saved ids, so that hiding and showing the popup again does not
// subscribe it twice.
void ScrollPopup::OnDisable() {
  if (NailPaintManager* m = Manager()) {
    m->OnChangeBrush.RemoveListener(brushListener_);
    m->OnChangeColor.RemoveListener(colorListener_);
  }
  brushListener_ = colorListener_ = 0;
}

// The scene assigns the button after adding this component, so the lookup on the same object
// covers an earlier enable.
void ButtonResetNail::OnEnable() {
  if (!button) button = GetComponent<eui::Button>();
  if (eui::Button* b = button.get()) {
    listener_ = b->onClick.AddListener([] {
      if (NailPaintManager* m = NailPaintManager::Instance()) m->ResetNail();
    });
  }
}

void ButtonResetNail::OnDisable() {
  if (eui::Button* b = button.get()) b->onClick.RemoveListener(listener_);
  listener_ = 0;
}

}  // namespace Tranquo::MiniGame::NailPaint::UI
