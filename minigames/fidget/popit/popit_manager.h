#pragma once
// The pop-it scene's manager: shows the scene's saved toy, changes toys for the chooser, and when
// a face is complete (or the flip button is pressed) asks for the interstitial, with the offer of
// a locked toy when one is left, and turns the toy over once that is over.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "minigames/fidget/popit/popit_fidgets.h"
#include "minigames/fidget/popit/popit_types.h"
#include "services/offer_item_data.h"
#include "shell/kit/item_chooser_pattern.h"
#include "toolkit/game_ids.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::PopIt::PopIt1::UI {
class PopItMainPopUp;
class FlipButton;
}  // namespace Tranquo::MiniGame::PopIt::PopIt1::UI

namespace Tranquo::MiniGame::PopIt::PopIt1 {

class PopItManager : public QuorTools::Singleton<PopItManager> {
 public:
  // The interstitial request, replaceable (tests); empty: the service facade.
  using InterRequest = std::function<void(float delay, const std::string& where, int level, std::function<void()> done,
                                          bool continuePopup, OfferItemDataPtr offer)>;
  static inline InterRequest showInterAds;

  engine::Weak<engine::GameObject> popItPlacement;  // parent of the toy
  const PopItFidgetData* currentFidgetData = nullptr;
  engine::Weak<PopItFidget1> currentFidget;
  engine::Weak<UI::PopItMainPopUp> popItMainPopUp;
  engine::Weak<UI::FlipButton> flipButton;
  std::vector<PopItFidgetId> popItFidgetDataList;  // the toys this scene offers, in chooser order

  // Shows the toy and saves it as the scene's choice; the toy on show already does nothing.
  void SpawnPopItFidget(PopItFidgetId id);
  // Records the unlock and shows the toy.
  void UnlockPopIt(PopItFidgetId id);
  // Every toy button recomputes its state.
  void UpdateUI();
  // The end of a face: the interstitial (with an offer when a toy is left to offer), then the flip.
  void Flip();
  // A toy of this scene's list that is neither free, nor unlocked, nor won only on the wheel.
  PopItFidgetId GetRandomLockedItem() const;
  // One press worth on the stress meter.
  void UpdateFun();
  // Whether an interstitial asked for by Flip has not come back yet.
  bool IsFlipPending() const { return flipPending_; }

  // The choice saved for this scene, checked against the catalogue and the scene's list.
  PopItFidgetId SavedChoice() const;
  // Whether the profile holds an unlock record of the toy.
  static bool IsUnlocked(PopItFidgetId id);

  static void RequestInter(float delay, const std::string& where, int level, std::function<void()> done,
                           bool continuePopup, OfferItemDataPtr offer);
  static int Level();
  // The toy row's policy: unlock records, free and wheel flags, icons, select and unlock.
  static std::shared_ptr<const ItemChooser::ChooserFamily<PopItFidgetId>> Family();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool flipPending_ = false;
};

}  // namespace Tranquo::MiniGame::PopIt::PopIt1
