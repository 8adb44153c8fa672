#pragma once
// The small panels around the shelf: the home popup (favourites, random game, settings), the
// in-game home bar (back home, settings), the loading popup with its progress slider, the panel
// shown before a full-screen ad, the animated "loading" caption, and the favourites popup.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "shell/home/popup_base.h"
#include "shell/home/shelf.h"
#include "shell/loading_popup.h"

namespace Tranquo::UI {

// A button component that binds its handler to its button while enabled.
class BoundButton : public engine::Component {
 public:
  engine::Weak<engine::ui::Button> button;  // found on this object when empty

  engine::ui::Button* ThisButton();
  void SetInteractable(bool value);

 protected:
  virtual void OnPress() = 0;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
  engine::Weak<engine::ui::Button> listening_;
};

namespace MainHomePopup {

class MainHomePopup : public PopupBase {};

class FavoriteButton : public BoundButton {
 protected:
  void OnPress() override;
};

// Opens a random game among the ids Bento (1) to BreakGlass (23) that the catalogue has, free,
// unlocked or not.
class RandomGameButton : public BoundButton {
 public:
  // The pick (None when the catalogue has none of those ids), exposed for tests.
  static MiniGameId PickRandomGame();

 protected:
  void OnPress() override;
};

class SettingButton : public BoundButton {
 protected:
  void OnPress() override;
};

}  // namespace MainHomePopup

namespace MiniGameHomePopup {

class BackHomeButton;
class SettingButton;

// The in-game home bar.
class MiniGameHomePopup : public PopupBase {
 public:
  engine::Weak<BackHomeButton> backHomeButton;
  engine::Weak<SettingButton> settingButton;

  // Both bar buttons interactable or not (games lock them while a win sequence runs).
  void SetActiveAllButton(bool value);

 protected:
  void DoShow(ShowArgs& args) override;
};

class BackHomeButton : public BoundButton {
 public:
  engine::Weak<MiniGameHomePopup> popup;

 protected:
  void OnPress() override;
};

class SettingButton : public BoundButton {
 public:
  engine::Weak<MiniGameHomePopup> popup;

 protected:
  void OnPress() override;
};

}  // namespace MiniGameHomePopup

// The loading popup of the start-up load and of the scene loader.
class LoadingScenePopup : public PopupBase, public ILoadingScenePopup {
 public:
  engine::Weak<engine::ui::Slider> loadingSlider;
  engine::Weak<engine::ui::Text> progressText;  // no code writes it

  void SetProgress(float value) override;
  // The loader's view of the popup: shown with the defaults, hidden with or without animation.
  void Show() override { PopupBase::Show(); }
  void Hide(bool animated) override { PopupBase::Hide(animated); }
  bool IsShow() const override { return PopupBase::IsShow(); }
};

// The facade's panel before a full-screen ad; it has no behaviour of its own.
class LoadingAdsPopup : public PopupBase {
 protected:
  // While it fades out it lets taps through to what lies under it.
  void DoShow(ShowArgs& args) override;
  void DoHide(bool hasAnimation) override;

 private:
  void BlockTaps(bool block);
};

// The favourites popup: the saved favourites as tiles, rebuilt on every show.
class FavoritePopup : public PopupBase {
 public:
  engine::Weak<engine::ui::ScrollRect> scrollRect;
  engine::Weak<ScrollBarSlider> scrollBarSlider;
  // Makes one tile under the parent (the template).
  std::function<ChooseGameButton*(engine::GameObject& parent)> tileTemplate;
  engine::Weak<engine::ui::RectTransform> buttonPlacement;  // parent of the tiles
  engine::Weak<engine::GameObject> buttonContentl;          // the list area
  engine::Weak<engine::GameObject> tutorialContentl;        // the hint shown without favourites
  // Tile grid inside buttonPlacement.
  int columns = 2;
  glm::vec2 cellSize{480.0f, 240.0f};
  glm::vec2 cellSpacing{0.0f, 0.0f};
  float paddingTop = 0.0f;

  int tileCount() const { return static_cast<int>(tiles_.size()); }

 protected:
  void DoShow(ShowArgs& args) override;
  void DoHide(bool hasAnimation) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<engine::Weak<ChooseGameButton>> tiles_;
  int scrollListener_ = 0;
  engine::Weak<engine::ui::ScrollRect> listening_;
};

}  // namespace Tranquo::UI

namespace Zorblax::UI::LoadingScenePopup {

// The "LOADING." caption: one, two, three dots, every 0.3 s, while its object is active.
class LoadingTextAnimation : public engine::Component {
 public:
  engine::Weak<engine::ui::Text> text;  // looked up on this object on first use
  bool isToUpper = true;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Animate();
};

}  // namespace Zorblax::UI::LoadingScenePopup
