/*
 * Takes the rating prompt and the offer popup from decision to close. CheckShowPushRate either
 * raises the rate popup or lets the caller's continuation run; a star press then leads from the
 * rate popup to the thank-you popup. Offers enter through the installed hooks, which show the
 * popup and fill it, and end at its buttons. Popups are looked up through UIManager at the moment
 * of use, and they share one medium-rectangle ad, so the order of showing and hiding matters.
 */
#include "shell/settings/prompts.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/tween/tween.h"
#include "services/kz_interface.h"
#include "services/service_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/home/home_ads.h"
#include "shell/home/ui_manager.h"
#include "shell/load_scene_manager.h"
#include "shell/mini_games.h"
#include "toolkit/enum_names.h"
#include "toolkit/static_variables.h"
#include "toolkit/strings_safe_access.h"

using QuorTools::StaticVariables;

// ---------------------------------------------------------------- rating pace

int PushRateTracking::IndexShowRate() {
  Kz_Interface* facade = Kz_Interface::current();
  return facade ? facade->indexShowRate : 6;
}

int PushRateTracking::IndexStartShowRate() {
  Kz_Interface* facade = Kz_Interface::current();
  return facade ? facade->Rate_levelStartShow : 20;
}

void PushRateTracking::Awake() {
  Singleton::Awake();
  // Registration waits for the base Awake and then checks the instance, so a duplicate tracker
  // can't replace the live one in the hook.
  if (Instance() == this) Tranquo::FrameHooks::SetRatePrompt(this);
}

void PushRateTracking::OnDestroy() {
  // The hook holds the IRatePrompt part of the object, whose address can differ from the object's
  // own, hence the cast. The test keeps a dying duplicate from unhooking the tracker in use.
  if (&Tranquo::FrameHooks::RatePrompt() == static_cast<Tranquo::IRatePrompt*>(this)) {
    Tranquo::FrameHooks::SetRatePrompt(nullptr);
  }
  Singleton::OnDestroy();
}

// With an interval of 6, a request stores 6, the next six calls count it down to 0 and answer
// false, and the seventh asks again and stores 6 anew. A call can change the stored counters, so
// make it once per decision and not just to peek.
bool PushRateTracking::Decide() {
  bool request = false;
  if (StaticVariables::IsRated()) {
    request = false;
  } else if (StaticVariables::IsShowRateAtLeastOne()) {
    if (StaticVariables::CurrentIndexShowRate() == 0) {
      StaticVariables::SetCurrentIndexShowRate(IndexShowRate());
      request = true;
    } else {
      StaticVariables::SetCurrentIndexShowRate(StaticVariables::CurrentIndexShowRate() - 1);
    }
  } else if (StaticVariables::CountGamePlayed() >= IndexStartShowRate()) {
    StaticVariables::SetCurrentIndexShowRate(IndexShowRate());
    StaticVariables::SetCurrentIndexShowRateReview(IndexShowRate());
    // From here on the number of games played is no longer consulted: this flag sends later calls
    // to the countdown branch.
    StaticVariables::SetIsShowRateAtLeastOne(true);
    request = true;
  }
  isGoodToShowRate = request;
  return request;
}

// A continuation goes one of two ways: the popup receives it, in the position the offer hook uses
// for its on-hide callback, or it runs here. A missing tracker, UI manager or popup leads to the
// second way, so the waiting flow still moves on.
void PushRateTracking::CheckShowPushRate(float delayShow, std::function<void()> onCompleteShowAction) {
  engine::Weak<PushRateTracking> self(this);
  auto decide = [self, done = std::move(onCompleteShowAction)] {
    PushRateTracking* me = self.get();
    const bool request = me && me->Decide();
    Tranquo::UI::UIManager* ui = Tranquo::UI::UIManager::Instance();
    Tranquo::UI::PopupBase* rate = ui ? ui->ratePopup.get() : nullptr;
    if (request && rate) {
      rate->Show(std::any(false), 0.0f, true, {}, {}, {}, done);
    } else if (done) {
      done();
    }
  };
  // Without a wait the decision is made inside this call, so the continuation may run before the
  // method returns.
  if (delayShow <= 0.0f) {
    decide();
  } else {
    engine::DOVirtual::DelayedCall(delayShow, decide).SetTarget(&gameObject());
  }
}

// ---------------------------------------------------------------- rate and thank-you popups

namespace Tranquo::UI::RatePopup {

// Subscribing here and removing the stored id in OnDisable keeps a single listener however often
// the popup is shown; a second one would request the review twice for one press.
void StarButton::OnEnable() {
  if (!button.get()) button = gameObject().GetComponent<engine::ui::Button>();
  if (engine::ui::Button* b = button.get()) {
    engine::Weak<StarButton> self(this);
    listener_ = b->onClick.AddListener([self] {
      if (StarButton* me = self.get()) me->ListenerMethod();
    });
  }
}

void StarButton::OnDisable() {
  if (engine::ui::Button* b = button.get()) b->onClick.RemoveListener(listener_);
  listener_ = 0;
}

// RatePopup::DoShow raises allowToRate, which gates only the review request. The rated mark is set
// either way, and from then on Decide answers false.
void StarButton::ListenerMethod() {
  if (allowToRate) {
    engine::Log::Warning("Open Rate Windown");
    if (Kz_Interface* facade = Kz_Interface::current()) facade->RateInApp();
  }
  StaticVariables::SetIsRated(true);
  UIManager* ui = UIManager::Instance();
  // The thank-you popup has to be up before the rate popup hides: RatePopup::DoHide looks for it
  // and then leaves the ad in place. In the reverse order the ad would be destroyed and have to be
  // shown again.
  if (PopupBase* thanks = ui ? ui->thankForRatingPopup.get() : nullptr) thanks->Show();
  if (PopupBase* rate = ui ? ui->ratePopup.get() : nullptr) rate->Hide(true);
}

void StarButton::SetLightColor() {
  if (engine::ui::Image* i = insideStarImage.get()) i->gameObject().SetActive(true);
}

void StarButton::SetDarkColor() {
  if (engine::ui::Image* i = insideStarImage.get()) i->gameObject().SetActive(false);
}

void StarButton::OnPointerDown(engine::PointerEventData&) {}

void StarButton::OnPointerUp(engine::PointerEventData&) {
  if (RatePopup* p = ratePopup.get()) p->OnPointerUp(startIndex);
}

// The index plays no part: a release on one star darkens the whole row.
void RatePopup::OnPointerUp(int) {
  for (const engine::Weak<StarButton>& s : starButtonList) {
    if (StarButton* star = s.get()) star->SetDarkColor();
  }
}

void RatePopup::DoShow(ShowArgs& args) {
  PopupBase::DoShow(args);
  HomeAds::Get().ShowMRec();
  // Both objects are optional. The popup built in code sets neither, and the null checks skip
  // them.
  if (engine::GameObject* g = hand.get()) g->SetActive(false);
  if (engine::GameObject* g = circleEffect.get()) g->SetActive(false);
  for (const engine::Weak<StarButton>& s : starButtonList) {
    if (StarButton* star = s.get()) star->SetAllowTorate(true);
  }
}

void RatePopup::DoHide(bool hasAnimation) {
  PopupBase::DoHide(hasAnimation);
  UIManager* ui = UIManager::Instance();
  PopupBase* thanks = ui ? ui->thankForRatingPopup.get() : nullptr;
  // A thank-you popup already on its way out doesn't keep the ad, and neither does an absent one,
  // so closing without a star press takes the ad down.
  if (!(thanks && thanks->IsShow() && !thanks->IsHiding())) HomeAds::Get().DestroyMREC();
}

}  // namespace Tranquo::UI::RatePopup

namespace Tranquo::UI::ThankForRatingPopup {

void ThankForRatingPopup::DoShow(ShowArgs& args) {
  PopupBase::DoShow(args);
  HomeAds::Get().ShowMRec();
}

void ThankForRatingPopup::DoHide(bool hasAnimation) {
  PopupBase::DoHide(hasAnimation);
  HomeAds::Get().DestroyMREC();
}

}  // namespace Tranquo::UI::ThankForRatingPopup

// ---------------------------------------------------------------- the offer popup

namespace Tranquo::UI::OfferPopup {

namespace {
// Null when there is no UI manager, no registered popup, or one of another type; callers have to
// test for it.
OfferPopup* Offer() {
  UIManager* ui = UIManager::Instance();
  return ui ? dynamic_cast<OfferPopup*>(ui->offerPopup.get()) : nullptr;
}
}  // namespace

void AcceptOfferButton::Init(std::function<void()> callback, const std::string& id) {
  successAcceptAction = std::move(callback);
  itemId = id;
}

void AcceptOfferButton::OnEnable() {
  if (!button.get()) button = gameObject().GetComponent<engine::ui::Button>();
  if (engine::ui::Button* b = button.get()) {
    engine::Weak<AcceptOfferButton> self(this);
    listener_ = b->onClick.AddListener([self] {
      if (AcceptOfferButton* me = self.get()) me->OnPress();
    });
  }
}

void AcceptOfferButton::OnDisable() {
  if (engine::ui::Button* b = button.get()) b->onClick.RemoveListener(listener_);
  listener_ = 0;
}

void AcceptOfferButton::OnPress() {
  UIFeedback();
  LoadSceneManager* loader = LoadSceneManager::Instance();
  const int level = static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
  engine::Weak<AcceptOfferButton> self(this);
  // The result can arrive long after the press, so the button is held weakly. Without an earned
  // reward the callback does nothing and the offer stays open.
  HomeAds::Get().ShowRewardAds(std::string(QuorTools::StringsSafeAccess::REWARD_) + "Offer_" + itemId, level,
                               [self](bool earned) {
                                 AcceptOfferButton* me = self.get();
                                 if (!me || !earned) return;
                                 // The action is copied before it runs, so it may replace the
                                 // member or destroy the button without pulling away the function
                                 // being executed. The button isn't touched afterwards.
                                 if (auto action = me->successAcceptAction) action();
                                 OfferPopup* popup = Offer();
                                 if (!popup) return;
                                 // The offer's own action has taken the player on: the code that
                                 // asked for the interstitial gets no completion.
                                 popup->ClearOnCompleteAction();
                                 popup->Hide(true);
                               });
}

void NoThankButton::OnEnable() {
  if (!button.get()) button = gameObject().GetComponent<engine::ui::Button>();
  if (engine::ui::Button* b = button.get()) {
    engine::Weak<NoThankButton> self(this);
    listener_ = b->onClick.AddListener([self] {
      if (NoThankButton* me = self.get()) me->OnPress();
    });
  }
}

void NoThankButton::OnDisable() {
  if (engine::ui::Button* b = button.get()) b->onClick.RemoveListener(listener_);
  listener_ = 0;
}

void NoThankButton::OnPress() {
  UIFeedback();
  // Of the offer's buttons only this one writes the flag; Later just closes the popup.
  StaticVariables::isRemindOfferLater = false;
  if (OfferPopup* popup = Offer()) popup->Hide(true);
}

void OfferPopup::DoShow(ShowArgs& args) {
  PopupBase::DoShow(args);
  HomeAds::Get().ShowMRec();
}

void OfferPopup::DoHide(bool hasAnimation) {
  PopupBase::DoHide(hasAnimation);
  HomeAds::Get().DestroyMREC();
}

// Has to run before Hide to have an effect on that hide. Declining doesn't come through here, so
// its caller's completion is kept.
void OfferPopup::ClearOnCompleteAction() {
  actionOnStartHide = nullptr;
  actionOnCompleteHide = nullptr;
}

// The popup is reused, so each offer overwrites the icon, action and id of the one before.
void OfferPopup::Init(const OfferItemData& data) {
  if (engine::ui::Image* i = icon.get()) i->sprite = data.icon;
  if (AcceptOfferButton* b = acceptOfferButton.get()) {
    b->successAcceptAction = data.acceptAction;
    b->itemId = data.itemId;
  }
  auto describe = [this](const std::string& term) {
    if (engine::ui::Text* t = describleText.get()) t->text = engine::Localization::Translate(term);
  };
  auto setTag = [this, &data] {
    // A game offer carries a MiniGameId name as its item id. An unknown name or a game without
    // data ends as tag None, which hides the label together with the text inside it.
    const std::optional<QuorTools::MiniGameId> id = QuorTools::EnumFromName<QuorTools::MiniGameId>(data.itemId);
    MiniGames::Entry entry = id ? MiniGames::GetMiniGameData(*id) : nullptr;
    const MiniGameTag tag = entry ? entry->tag : MiniGameTag::None;
    if (engine::GameObject* g = tagLabel.get()) g->SetActive(tag != MiniGameTag::None);
    if (engine::ui::Text* t = tagLabelText.get()) t->text = engine::Localization::ToUpper(QuorTools::EnumName(tag));
  };
  switch (data.offerType) {
    case OfferType::OfferItem:
      describe(itemOfferDescrible);
      // A tag from an earlier game offer may still be up.
      if (engine::GameObject* g = tagLabel.get()) g->SetActive(false);
      break;
    case OfferType::OfferSimiliarGame:
      describe(similarGameOfferDescrible);
      setTag();
      break;
    case OfferType::OfferHotGame:
      describe(hotGameOfferDescrible);
      setTag();
      break;
    case OfferType::None:
      break;
  }
}

void InstallOfferHooks() {
  Services::ServiceHooks& hooks = Services::Hooks();
  hooks.showOfferPopup = [](const OfferItemData& offer, std::function<void()> onCompleteHide) {
    OfferPopup* popup = Offer();
    // False tells the caller that no popup took the offer; the completion is then dropped without
    // being called.
    if (!popup) return false;
    popup->Show({}, 0.0f, true, {}, {}, {}, std::move(onCompleteHide));
    popup->Init(offer);
    return true;
  };
  hooks.isOfferPopupShown = [] {
    OfferPopup* popup = Offer();
    // A popup due for destruction doesn't count as shown, whatever its show state says.
    return popup && !popup->destroyRequested() && popup->IsShow();
  };
}

}  // namespace Tranquo::UI::OfferPopup
