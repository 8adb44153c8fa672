#pragma once
// Popups that tell the player something and offer one way on: a newer version is out, the device
// is offline, a breather next to an interstitial, a holder of the medium-rectangle ad, and a
// how-to-play carousel shown once per installation.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/home/home_popups.h"
#include "shell/home/popup_base.h"

namespace Tranquo::UI::UpdatePopup {

class UpdatePopup : public PopupBase {
 public:
  engine::Weak<engine::ui::Text> versionText;

 protected:
  void OnEnable() override;
  void DoShow(ShowArgs& args) override;
  void DoHide(bool hasAnimation) override;
};

// Opens the maker's page in the store.
class UpdateButton : public BoundButton {
 protected:
  void OnPress() override;
};

}  // namespace Tranquo::UI::UpdatePopup

namespace Tranquo::UI::NoInternet {

// Checks the connection every frame while it is up and hides itself when it is back.
class NoInternetPopup : public PopupBase {
 protected:
  void Update() override;
};

}  // namespace Tranquo::UI::NoInternet

namespace Tranquo::UI::RelievedStressPopup {

class BackHomeButton;

class RelievedStressPopup : public PopupBase {
 public:
  engine::Weak<BackHomeButton> backHomeButton;
  engine::Weak<engine::ui::Button> continueButton;

  void SetIneteractableButton(bool _value);

 protected:
  void DoShow(ShowArgs& args) override;
  void DoHide(bool hasAnimation) override;
};

// Hides the popup at once (its stored continuation runs), then leaves the game.
class BackHomeButton : public BoundButton {
 public:
  engine::Weak<RelievedStressPopup> popup;

 protected:
  void OnPress() override;
};

}  // namespace Tranquo::UI::RelievedStressPopup

namespace Tranquo::UI::PushPopup {

class PushPopup : public PopupBase {
 protected:
  void DoShow(ShowArgs& args) override;
  void DoHide(bool hasAnimation) override;
};

}  // namespace Tranquo::UI::PushPopup

namespace Tranquo::UI::TutorialPopup {

enum class ContentType : int { BySprite = 0, ByPrefab = 1 };

// One page: a picture shown in the popup's image, or an object of its own.
struct TutorialInfor {
  ContentType contentType = ContentType::BySprite;
  engine::SpritePtr icon;
  engine::Weak<engine::GameObject> OverviewPrf;
  std::string content;  // a localisation term
};

class TutorialPopup;

class NextButton : public BoundButton {
 public:
  engine::Weak<TutorialPopup> tutorialPopup;
  void SetActive(bool value);

 protected:
  void OnPress() override;
};

class PreviousButton : public BoundButton {
 public:
  engine::Weak<TutorialPopup> tutorialPopup;
  void SetActive(bool value);

 protected:
  void OnPress() override;
};

class OkayButton : public BoundButton {
 public:
  engine::Weak<TutorialPopup> tutorialPopup;
  // Armed: the button pulses and takes presses; disarmed: still, at scale 1, not interactable.
  void SetInteractiable(bool _value);
  bool pulsing() const { return pulse_.IsActive() && pulse_.IsPlaying(); }

 protected:
  void OnPress() override;
  void OnDestroy() override;

 private:
  engine::Tween pulse_;
};

class TutorialPopup : public PopupBase {
 public:
  static constexpr const char* KeyHowToPlayPanel = "HowToPlay";

  std::vector<TutorialInfor> tutorialInforList;
  int currentPanel = 0;
  engine::Weak<engine::ui::Image> icon;
  engine::Weak<engine::ui::Text> content;
  engine::Weak<NextButton> nextButton;
  engine::Weak<PreviousButton> previousButton;
  engine::Weak<OkayButton> okayButton;
  engine::Weak<engine::GameObject> contentOverview;
  bool isShowHowToPlayPanel = false;

  // Once per installation: the carousel switched on at its first page.
  void ShowFirstHowToPlayPanel();
  void ChangePanel(int _value);
  void NextPanel() { ChangePanel(currentPanel + 1); }
  void PreviousPanel() { ChangePanel(currentPanel - 1); }

 protected:
  void OnEnable() override;
};

}  // namespace Tranquo::UI::TutorialPopup
