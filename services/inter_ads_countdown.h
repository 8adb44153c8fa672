#pragma once
// A scene object a mini-game may hold to ask for interstitials by time instead of by game
// events: a small panel counts the seconds down from the game's pacing value N, and every time
// it reaches zero it asks for an interstitial (with the follow-up popup) and starts again, on
// game time, until the player leaves the game. A pacing value below 1 counts as 1.
//
// The panel is a popup: when the scene starts it is snapped to its hidden look and shown with its
// animation (the scene should leave it switched off, as a popup that is shown already ignores
// the show).

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "services/offer_item_data.h"
#include "shell/home/popup_base.h"
#include "toolkit/event_dispatcher.h"

namespace Tranquo::MiniGame::SharedObjects {

class InterAdsCountDown : public engine::Component {
 public:
  float currentTime = 0.0f;
  float fakeTimeToShowAds = 0.0f;  // read nowhere
  engine::Weak<engine::ui::Text> countDownToShowInterText;
  engine::Weak<Tranquo::UI::PopupBase> countDownPopup;  // the panel that holds the text
  OfferItemDataPtr offerData;
  std::function<void()> onStartAction;

  void StartCountDownToShowInter();
  void SetOfferData(OfferItemDataPtr data) { offerData = std::move(data); }
  void SetOnStartAction(std::function<void()> action) { onStartAction = std::move(action); }
  void OnUnloadMiniGameSceneListener(QuorTools::EventName _key, const std::any& _data);

  bool counting() const { return counting_; }
  int length() const { return length_; }

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowSeconds();
  void EndOfPass();

  bool counting_ = false;
  int length_ = 1;
  int shown_ = -1;
};

}  // namespace Tranquo::MiniGame::SharedObjects
