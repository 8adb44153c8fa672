/*
 * Keeps one toy on the placement object and ties it to the saved choice, the chooser list and the
 * offers shown around a flip. Start, the chooser's callbacks and an accepted offer all end in
 * SpawnPopItFidget, which swaps the toy, saves the choice for the running game and refreshes the
 * panel. Unlocking records the toy in the saved progress before it is spawned. A flip is
 * asynchronous: it goes through RequestInter, and the toy turns only in the completion callback.
 */
#include "minigames/fidget/popit/popit_manager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "minigames/fidget/popit/popit_ui.h"
#include "services/kz_interface.h"
#include "shell/frame_hooks.h"
#include "shell/load_scene_manager.h"
#include "shell/settings/lucky_wheel.h"
#include "toolkit/helpers.h"
#include "toolkit/static_variables.h"
#include "toolkit/strings_safe_access.h"

namespace Tranquo::MiniGame::PopIt::PopIt1 {
namespace {

using QuorTools::MiniGameId;
using QuorTools::StaticVariables;

// Without a loader this gives None, for which SavedChoice picks no toy and SpawnPopItFidget saves
// no choice.
MiniGameId RunningGame() {
  auto* loader = LoadSceneManager::Instance();
  return loader ? loader->currentGameScene : MiniGameId::None;
}

}  // namespace

int PopItManager::Level() { return static_cast<int>(RunningGame()); }

// The first route available takes the request: the showInterAds hook, then the current facade,
// then the frame hooks. Only one branch runs, so done and offer are moved from once. The frame
// hooks take no offer, so on that route just the completion is passed on.
void PopItManager::RequestInter(float delay, const std::string& where, int level, std::function<void()> done,
                                bool continuePopup, OfferItemDataPtr offer) {
  if (showInterAds) {
    showInterAds(delay, where, level, std::move(done), continuePopup, std::move(offer));
  } else if (Kz_Interface* facade = Kz_Interface::current()) {
    facade->ShowInterAds(delay, where, level, std::move(done), continuePopup, std::move(offer));
  } else {
    FrameHooks::Facade().ShowInterAds(delay, where, level, std::move(done), continuePopup);
  }
}

// Each callback looks up the record or the manager when it is called and captures neither. The
// family can therefore outlive the manager, and an id without a record reads as not free, not a
// wheel prize and without an icon.
std::shared_ptr<const ItemChooser::ChooserFamily<PopItFidgetId>> PopItManager::Family() {
  auto f = std::make_shared<ItemChooser::ChooserFamily<PopItFidgetId>>();
  f->isRecorded = [](PopItFidgetId id) { return IsUnlocked(id); };
  f->isFree = [](PopItFidgetId id) {
    const PopItFidgetData* d = PopItFidgets::GetPopItFidgetData(id);
    return d && d->isFree;
  };
  f->isUnlockByLuckyWheel = [](PopItFidgetId id) {
    const PopItFidgetData* d = PopItFidgets::GetPopItFidgetData(id);
    return d && d->isUnlockByLuckyWheel;
  };
  f->iconOf = [](PopItFidgetId id) {
    const PopItFidgetData* d = PopItFidgets::GetPopItFidgetData(id);
    return d ? d->iconSprite() : engine::SpritePtr{};
  };
  f->selectAction = [](PopItFidgetId id) {
    if (PopItManager* m = Instance()) m->SpawnPopItFidget(id);
  };
  f->unlockAction = [](PopItFidgetId id) {
    if (PopItManager* m = Instance()) m->UnlockPopIt(id);
  };
  f->stateBeforeUnlock = false;  // the toy is unlocked and shown, then the button turns
  return f;
}

// Looks at the saved progress alone: a free toy that was never recorded there gives false, so
// callers have to test isFree themselves.
bool PopItManager::IsUnlocked(PopItFidgetId id) {
  const auto& list = StaticVariables::PopItProgress();
  return std::any_of(list.begin(), list.end(), [id](const auto& r) { return r.id == id; });
}

// Example: in PopItGirl a saved None has no record, so toyUnicon is tried next. If this scene's
// list lacks it, the first listed toy with a record is taken, and None is returned when there is
// no such toy.
PopItFidgetId PopItManager::SavedChoice() const {
  const MiniGameId game = RunningGame();
  PopItFidgetId saved = PopItFidgetId::None;
  PopItFidgetId fallback = PopItFidgetId::None;
  if (game == MiniGameId::PopItGirl) {
    saved = StaticVariables::CurrentPopItGirlFidgetId();
    fallback = PopItFidgetId::toyUnicon;
  } else if (game == MiniGameId::PopItOriginal) {
    saved = StaticVariables::CurrentPopItOriginalFidgetId();
    fallback = PopItFidgetId::toyRoundYellow;
  } else {
    return PopItFidgetId::None;
  }
  // A saved id that no record of the catalogue (or of this scene) names falls back to the
  // scene's default, then to the first toy the scene offers.
  auto usable = [this](PopItFidgetId id) {
    return PopItFidgets::GetPopItFidgetData(id) != nullptr &&
           std::find(popItFidgetDataList.begin(), popItFidgetDataList.end(), id) != popItFidgetDataList.end();
  };
  if (usable(saved)) return saved;
  engine::Log::Warning("Pop-it: the saved toy ", static_cast<int>(saved), " is not on offer here; showing the default");
  if (usable(fallback)) return fallback;
  for (PopItFidgetId id : popItFidgetDataList) {
    if (usable(id)) return id;
  }
  return PopItFidgetId::None;
}

void PopItManager::OnEnable() {
  // The callback sits in a shared slot, so it holds a weak handle and does nothing once the
  // manager is gone.
  engine::Weak<PopItManager> self(this);
  Tranquo::UI::NewItemPopup::PrizeChoosers::Get().popIt = [self] {
    if (PopItManager* m = self.get()) m->UpdateUI();
  };
}

void PopItManager::OnDisable() { Tranquo::UI::NewItemPopup::PrizeChoosers::Get().popIt = nullptr; }

void PopItManager::Start() {
  const PopItFidgetId id = SavedChoice();
  if (id != PopItFidgetId::None) SpawnPopItFidget(id);
  if (UI::PopItMainPopUp* panel = popItMainPopUp.get()) {
    panel->PreviewHide();
    panel->Hide(false);
    panel->Show();
  }
}

void PopItManager::SpawnPopItFidget(PopItFidgetId id) {
  // Choosing the toy already on show leaves it as it is, with no new instance, no save and no UI
  // refresh.
  if (currentFidget && currentFidgetData && currentFidgetData->iD == id) return;
  const PopItFidgetData* data = PopItFidgets::GetPopItFidgetData(id);
  engine::GameObject* placement = popItPlacement.get();
  // Checked before the placement is emptied, so an unknown id leaves the current toy standing.
  if (!data || !placement) return;
  QuorTools::Helpers::DestroyAllChilds(&placement->transform());
  engine::GameObject* toyObject = engine().Instantiate(data->fidgetPrefab(), placement);
  auto* toy = toyObject ? toyObject->GetComponent<PopItFidget1>() : nullptr;
  if (!toy) return;
  toy->Init(&placement->transform(), data->scale);
  currentFidgetData = data;
  currentFidget = toy;
  // The choice is saved only once the new toy is set up, so a spawn that gave up earlier does not
  // replace the saved id.
  const MiniGameId game = RunningGame();
  if (game == MiniGameId::PopItGirl) {
    StaticVariables::SetCurrentPopItGirlFidgetId(id);
  } else if (game == MiniGameId::PopItOriginal) {
    StaticVariables::SetCurrentPopItOriginalFidgetId(id);
  }
  UpdateUI();
}

// The progress is written first, so the refresh at the end of the spawn already finds the toy
// unlocked.
void PopItManager::UnlockPopIt(PopItFidgetId id) {
  StaticVariables::UnlockPopIt(id);
  SpawnPopItFidget(id);
}

void PopItManager::UpdateUI() {
  UI::PopItMainPopUp* panel = popItMainPopUp.get();
  if (!panel) return;
  panel->UpdateUI();
  // The toy on show carries the tick.
  if (UI::ChooseToyScrollView* list = panel->chooseToyScrollView.get()) {
    for (auto& w : list->chooseButtonList) {
      // With no current record the condition is false for every button, which clears all the
      // ticks.
      if (UI::ChooseToyButton* b = w.get()) b->SetTick(currentFidgetData && currentFidgetData->iD == b->id);
    }
  }
}

// Draws from this scene's list, not the whole catalogue. If one of four toys is free, one is a
// wheel prize and one is already unlocked, the fourth is the sole candidate. None means there is
// nothing left to offer.
PopItFidgetId PopItManager::GetRandomLockedItem() const {
  std::vector<PopItFidgetId> locked;
  for (PopItFidgetId id : popItFidgetDataList) {
    const PopItFidgetData* d = PopItFidgets::GetPopItFidgetData(id);
    if (d && !d->isFree && !d->isUnlockByLuckyWheel && !IsUnlocked(id)) locked.push_back(id);
  }
  QuorTools::Helpers::Shuffle(locked);
  return locked.empty() ? PopItFidgetId::None : locked.front();
}

void PopItManager::Flip() {
  // One request at a time: a second completion would turn the toy straight back.
  if (flipPending_) return;
  OfferItemDataPtr offer;
  const PopItFidgetId offered = GetRandomLockedItem();
  engine::Weak<PopItManager> self(this);
  if (offered != PopItFidgetId::None) {
    offer = std::make_shared<OfferItemData>();
    if (const PopItFidgetData* d = PopItFidgets::GetPopItFidgetData(offered)) offer->icon = d->iconSprite();
    offer->itemId = QuorTools::EnumName(offered);
    offer->offerType = OfferType::OfferItem;
    // Holds the offered id by value and the manager weakly, since acceptance comes later, when the
    // manager may be gone.
    offer->acceptAction = [self, offered] {
      if (PopItManager* m = self.get()) {
        m->flipPending_ = false;
        m->UnlockPopIt(offered);
        // The spawn skips its own refresh when it returns early, so the panel is refreshed here in
        // either case.
        m->UpdateUI();
      }
    };
  }
  // Set before the request goes out: a completion that runs inside RequestInter clears the flag,
  // and setting it afterwards would block every later flip.
  flipPending_ = true;
  // The toy on show now turns when the flow is over; a toy replaced meanwhile reads as gone.
  engine::Weak<PopItFidget1> toy = currentFidget;
  RequestInter(
      0.0f, QuorTools::StringsSafeAccess::INTER_POPIT_FIVE_FLIPS, Level(),
      [self, toy] {
        // The flag is cleared whether or not the toy still exists, so a replaced toy does not hold
        // up the next flip.
        if (PopItManager* m = self.get()) m->flipPending_ = false;
        if (PopItFidget1* t = toy.get()) t->FlipPanel();
      },
      true, std::move(offer));
}

void PopItManager::UpdateFun() {
  if (UI::PopItMainPopUp* panel = popItMainPopUp.get()) panel->MakeMoreFun();
}

}  // namespace Tranquo::MiniGame::PopIt::PopIt1
