/*
 * Adds each popup's own work to the shared show and hide protocol of PopupBase. Three popups bring
 * up the medium-rectangle ad after the base show and take it down after the base hide. In the
 * tutorial, the page buttons hold no page state of their own: a press goes through ChangePanel,
 * which checks the index, swaps the content and then sets the buttons for the new page. Handles
 * are tested before use, so a panel with some parts unassigned still works with the rest.
 */
#include "shell/home/info_popups.h"

#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/sdk/links.h"
#include "engine/store/settings_store.h"
#include "shell/frame_hooks.h"
#include "shell/game_manager.h"
#include "shell/home/audio_systems.h"
#include "shell/home/home_ads.h"
#include "shell/internet_check.h"
#include "toolkit/hv_debug.h"

namespace Tranquo::UI {

namespace UpdatePopup {

void UpdatePopup::OnEnable() {
  if (engine::ui::Text* t = versionText.get()) {
    t->text = engine::Localization::Translate("Version") + " " + FrameHooks::Facade().Version();
  }
}

void UpdatePopup::DoShow(ShowArgs& args) {
  PopupBase::DoShow(args);
  // Runs even when the base ignored the call because the popup was already shown.
  HomeAds::Get().ShowMRec();
}

void UpdatePopup::DoHide(bool hasAnimation) {
  PopupBase::DoHide(hasAnimation);
  // With an animated hide this runs right after the animation has been started, so the ad goes
  // before the panel has finished fading.
  HomeAds::Get().DestroyMREC();
}

void UpdateButton::OnPress() { engine::sdk::Links::Get(engine()).OpenDeveloperPage(); }

}  // namespace UpdatePopup

namespace NoInternet {

void NoInternetPopup::Update() { InternetCheck::CheckInternetConnection(); }

}  // namespace NoInternet

namespace RelievedStressPopup {

void RelievedStressPopup::SetIneteractableButton(bool _value) {
  if (BackHomeButton* b = backHomeButton.get()) b->SetInteractable(_value);
  if (engine::ui::Button* b = continueButton.get()) b->SetInteractable(_value);
}

void RelievedStressPopup::DoShow(ShowArgs& args) {
  PopupBase::DoShow(args);
  HomeAds::Get().ShowMRec();
}

void RelievedStressPopup::DoHide(bool hasAnimation) {
  PopupBase::DoHide(hasAnimation);
  HomeAds::Get().DestroyMREC();
}

void BackHomeButton::OnPress() {
  // The hide without animation completes inside this call, so the stored on-complete-hide callback
  // has run before the game is told to go home.
  if (RelievedStressPopup* p = popup.get()) p->Hide(false);
  if (GameManager* flow = GameManager::Instance()) flow->BackHomeButtonOnClick();
}

}  // namespace RelievedStressPopup

namespace PushPopup {

void PushPopup::DoShow(ShowArgs& args) {
  PopupBase::DoShow(args);
  HomeAds::Get().ShowMRec();
}

void PushPopup::DoHide(bool hasAnimation) {
  PopupBase::DoHide(hasAnimation);
  HomeAds::Get().DestroyMREC();
}

}  // namespace PushPopup

namespace TutorialPopup {

void NextButton::SetActive(bool value) {
  if (gameObject().activeSelf() != value) gameObject().SetActive(value);
}

void NextButton::OnPress() {
  if (TutorialPopup* p = tutorialPopup.get()) p->ChangePanel(p->currentPanel + 1);
}

void PreviousButton::SetActive(bool value) {
  if (gameObject().activeSelf() != value) gameObject().SetActive(value);
}

void PreviousButton::OnPress() {
  if (TutorialPopup* p = tutorialPopup.get()) p->ChangePanel(p->currentPanel - 1);
}

void OkayButton::SetInteractiable(bool _value) {
  if (_value) {
    // The endless tween is made once and kept for later pages: 0.5 s up to 1.08 and 0.5 s back.
    // Without the check, each arming would stack another tween on the same scale.
    if (!pulse_.IsActive()) {
      pulse_ = engine::DOScale(transform(), 1.08f, 0.5f)
                   .SetLoops(-1, engine::LoopType::Yoyo)
                   .SetEase(engine::Ease::InOutSine)
                   .SetAutoKill(false);
    }
    pulse_.Play();
  } else {
    if (pulse_.IsActive()) pulse_.Pause();
    // The pause comes first, since a playing tween would overwrite this scale at its next step.
    transform().SetLocalScale(glm::vec3(1.0f));
  }
  SetInteractable(_value);
}

void OkayButton::OnPress() {
  if (TutorialPopup* p = tutorialPopup.get()) p->Hide(true);
}

// The tween loops without end and does not kill itself, so it has to be ended with the button.
void OkayButton::OnDestroy() { pulse_.Kill(); }

void TutorialPopup::ShowFirstHowToPlayPanel() {
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  isShowHowToPlayPanel = store.GetInt(KeyHowToPlayPanel, 0) == 1;
  Hv::Utilities::HvDebug::LogFormat("<color=green>isShowHowToPlayPanel {0}</color>",
                                    isShowHowToPlayPanel ? "True" : "False");
  if (isShowHowToPlayPanel) return;
  // Flag and stored value are written before the panel appears, so a player who quits halfway
  // through the pages does not get it again.
  isShowHowToPlayPanel = true;
  store.SetInt(KeyHowToPlayPanel, 1);
  store.Save();
  gameObject().SetActive(true);
}

void TutorialPopup::OnEnable() { ChangePanel(0); }

void TutorialPopup::ChangePanel(int _value) {
  // An empty list rejects page 0 too. A rejected index leaves currentPanel and the visible page as
  // they were.
  const int n = static_cast<int>(tutorialInforList.size());
  if (_value < 0 || _value >= n) {
    engine::Log::Warning("[tutorial] No page ", _value, " of ", n);
    return;
  }
  currentPanel = _value;
  const TutorialInfor& page = tutorialInforList[static_cast<std::size_t>(_value)];
  if (page.contentType == ContentType::ByPrefab) {
    if (engine::ui::Image* i = icon.get()) i->SetEnabled(false);
    // The old object goes off before the new one comes on, so a page that reuses the same object
    // still ends up visible.
    if (engine::GameObject* old = contentOverview.get()) old->SetActive(false);
    contentOverview = page.OverviewPrf;
    if (engine::GameObject* now = contentOverview.get()) now->SetActive(true);
  } else if (engine::ui::Image* i = icon.get()) {
    i->sprite = page.icon;
  }
  if (engine::ui::Text* t = content.get()) t->text = engine::Localization::Translate(page.content);
  // With 3 pages, page 0 shows only next, page 1 shows both arrows, and page 2 shows only previous
  // and arms the okay button. A single page shows no arrows and arms okay at once.
  const bool single = n == 1;
  const bool first = _value == 0;
  const bool last = _value == n - 1;
  PreviousButton* prev = previousButton.get();
  NextButton* next = nextButton.get();
  OkayButton* okay = okayButton.get();
  if (prev) prev->SetActive(!single && !first);
  if (next) next->SetActive(!single && !last);
  if (okay) okay->SetInteractiable(single || last);
}

}  // namespace TutorialPopup

}  // namespace Tranquo::UI
