#pragma once
// The rating prompts and the offer popup.
//
// PushRateTracking decides on every return home whether to ask for a rating: the first time once
// enough games were started, then after a fixed number of returns home, until the player rated.
// The rate popup's five stars all open the review flow and mark the player as rated for good.
//
// The offer popup follows some interstitials with a locked item or game: accepting costs a
// rewarded ad and runs the offer's action; declining stops offers until the next game starts.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "services/offer_item_data.h"
#include "shell/frame_hooks.h"
#include "shell/home/popup_base.h"
#include "toolkit/singleton.h"

class PushRateTracking : public QuorTools::Singleton<PushRateTracking>, public Tranquo::IRatePrompt {
 public:
  bool isGoodToShowPush = false;
  bool isGoodToShowRate = false;

  // Returns home skipped between two requests (the remote value; 6 without the facade).
  static int IndexShowRate();
  // Games started before the first request (the remote value; 20 without the facade).
  static int IndexStartShowRate();

  void CheckShowPushRate(float delayShow, std::function<void()> onCompleteShowAction) override;
  // The decision itself (what the wait leads to); true: a request.
  bool Decide();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

namespace Tranquo::UI::RatePopup {

class RatePopup;

class StarButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  bool allowToRate = false;
  int startIndex = 0;
  engine::Weak<RatePopup> ratePopup;
  engine::Weak<engine::ui::Button> button;
  engine::Weak<engine::ui::Image> insideStarImage;

  void ListenerMethod();
  void SetAllowTorate(bool value) { allowToRate = value; }
  void SetLightColor();
  void SetDarkColor();
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

class RatePopup : public PopupBase {
 public:
  std::vector<engine::Weak<StarButton>> starButtonList;
  engine::Weak<StarButton> fiveStarButton;
  engine::Weak<engine::GameObject> hand;
  engine::Weak<engine::GameObject> circleEffect;

  void OnPointerDown(int) {}
  void OnPointerUp(int);

 protected:
  void DoShow(ShowArgs& args) override;
  // Takes the medium rectangle down unless the thank-you popup that followed holds it.
  void DoHide(bool hasAnimation) override;
};

}  // namespace Tranquo::UI::RatePopup

namespace Tranquo::UI::ThankForRatingPopup {

class ThankForRatingPopup : public PopupBase {
 protected:
  void DoShow(ShowArgs& args) override;
  void DoHide(bool hasAnimation) override;
};

}  // namespace Tranquo::UI::ThankForRatingPopup

namespace Tranquo::UI::OfferPopup {

class AcceptOfferButton : public engine::Component {
 public:
  engine::Weak<engine::ui::Button> button;
  std::function<void()> successAcceptAction;
  std::string itemId;

  void Init(std::function<void()> callback, const std::string& id);
  void OnPress();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

class NoThankButton : public engine::Component {
 public:
  engine::Weak<engine::ui::Button> button;
  void OnPress();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

// Kept for the layout; it does what the close button does.
class RemindLaterButton : public engine::Component {};

class OfferPopup : public PopupBase {
 public:
  engine::Weak<AcceptOfferButton> acceptOfferButton;
  engine::Weak<engine::ui::Image> icon;
  engine::Weak<engine::ui::Text> describleText;
  engine::Weak<engine::GameObject> tagLabel;
  engine::Weak<engine::ui::Text> tagLabelText;
  std::string itemOfferDescrible = "Unlock this item for free!";  // terms
  std::string similarGameOfferDescrible = "Try a game like this one!";
  std::string hotGameOfferDescrible = "Try this popular game!";

  void Init(const OfferItemData& data);
  void ClearOnCompleteAction();

 protected:
  void DoShow(ShowArgs& args) override;
  void DoHide(bool hasAnimation) override;
};

// Hooks the facade's offer calls onto the registry's offer popup.
void InstallOfferHooks();

}  // namespace Tranquo::UI::OfferPopup
