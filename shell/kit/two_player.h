#pragma once
// The match protocol of the duel games: the shared match state (TwoPlayerMiniGameManager), the
// mode popup (two players on one device, or one against the computer), the difficulty slider,
// the two-player how-to-play pages, the result popup with its interstitial, and the base of every
// in-game score panel. The popups live in the registry (UIManager) and are found there.
//
// What a duel game does:
//   on enable:   id = manager->actionPlayGame.Add([this] { PlayGame(); });   (and actionSetDifficulty)
//   on start:    manager->State = GameStateType::Setup; ui->popupSelectMode->Show();
//   PlayGame():  only in Setup; State = Playing while the players act
//   match over:  ui->popupWinGame2Player->Show(std::any(PlayerID::PlayerRed)); State = End;

#include <any>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "shell/home/info_popups.h"
#include "shell/home/popup_base.h"
#include "shell/kit/minigame_kit.h"
#include "shell/tutorial_mini_game_data.h"
#include "toolkit/enum_names.h"
#include "toolkit/singleton.h"

namespace Tranquo {

enum class GameStateType : int { Setup = 0, Playing = 1, End = 2 };
enum class PlayerID : int { None = 0, PlayerRed = 1, PlayerBlue = 2 };
enum class Difficulty : int { Easy = 0, Medium = 1, Hard = 2 };

// The shared state of the running match; one for the whole run, no behaviour of its own.
class TwoPlayerMiniGameManager : public QuorTools::Singleton<TwoPlayerMiniGameManager> {
 public:
  MiniGame::CallbackList<> actionPlayGame;
  MiniGame::CallbackList<Difficulty> actionSetDifficulty;
  bool is2Player = false;
  GameStateType State = GameStateType::Setup;
  int scorePlayerRed = 0;
  int scorePlayerBlue = 0;
};

}  // namespace Tranquo

namespace QuorTools {
template <>
struct EnumTable<Tranquo::GameStateType> {
  using E = Tranquo::GameStateType;
  static constexpr EnumEntry<E> entries[] = {{E::Setup, "Setup"}, {E::Playing, "Playing"}, {E::End, "End"}};
};
template <>
struct EnumTable<Tranquo::PlayerID> {
  using E = Tranquo::PlayerID;
  static constexpr EnumEntry<E> entries[] = {{E::None, "None"}, {E::PlayerRed, "PlayerRed"}, {E::PlayerBlue, "PlayerBlue"}};
};
template <>
struct EnumTable<Tranquo::Difficulty> {
  using E = Tranquo::Difficulty;
  static constexpr EnumEntry<E> entries[] = {{E::Easy, "Easy"}, {E::Medium, "Medium"}, {E::Hard, "Hard"}};
};
}  // namespace QuorTools

namespace Tranquo::UI::_2PlayerGame {

// The mode popup: holds the medium-rectangle ad while it is up.
class PopupSelectMode : public PopupBase {
 public:
  void OnHide();
  void _OnPlayVsPlayer();
  void _OnPlayVsCPU();
  void _OnHowToPlay();
  void _OnHomeButton();

 protected:
  void DoShow(ShowArgs& args) override;
  void DoHide(bool hasAnimation) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int hideListener_ = 0;
  engine::Weak<TwoPlayerMiniGameManager> listening_;
};

class PopupChooseDifficulty : public PopupBase {
 public:
  engine::Weak<engine::ui::Slider> slider;                 // 0 .. 1
  engine::Weak<engine::ui::RectTransform> transformDifficultys;  // the strip of the three labels
  float posDifficultysXmax = 400.0f;
  Difficulty difficoltaSelezionata = Difficulty::Medium;
  float valoreVoluto = 0.5f;  // the snapped value; kept while the run lasts

  void Init() override;
  void _OnSliderChanged();
  void _OnUpMouse();
  void _OnPlayButton();

  // The selection and snap value of a slider value.
  static Difficulty DifficultyOf(float value);
  static float SnapOf(float value);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int changeListener_ = 0;
  int upListener_ = 0;
  engine::Weak<engine::ui::Slider> listening_;
};

class Tutorial2PlayerPopup : public PopupBase {
 public:
  std::vector<Tutorial2PlayerInfor> tutorialInforList;
  int currentPanel = 0;
  engine::Weak<engine::ui::Image> icon;
  engine::Weak<engine::ui::Text> content;
  engine::Weak<engine::ui::Button> nextButton;
  engine::Weak<engine::ui::Button> previousButton;
  engine::Weak<TutorialPopup::OkayButton> okayButton;
  engine::Weak<engine::GameObject> imgContent;
  glm::vec2 pictureSize{460.0f, 460.0f};  // the page picture's size under the icon

  void Init() override;
  void ChangePanel(int value);
  void NextPanel() { ChangePanel(currentPanel + 1); }
  void PreviousPanel() { ChangePanel(currentPanel - 1); }
  void OnShow(QuorTools::EventName, const std::any&) { Show(); }

 protected:
  void DoShow(ShowArgs& args) override;
  void DoHide(bool hasAnimation) override;
};

class WinGame2PlayerPopup : public PopupBase {
 public:
  static constexpr const char* TEXT_RED_WIN = "RED WIN!!!";
  static constexpr const char* TEXT_BLUE_WIN = "BLUE WIN!!!";
  static constexpr const char* TEXT_DRAW = "DRAW!!!";

  engine::Weak<engine::ui::Text> txtPlayerWinAfter;
  engine::Weak<engine::ui::Text> txtPlayerWinBefor;
  engine::Weak<engine::ui::Image> imgFlag1;
  engine::Weak<engine::ui::Image> imgFlag2;
  engine::SpritePtr spriteFlagRed;
  engine::SpritePtr spriteFlagBlue;
  engine::Weak<engine::GameObject> cup;
  float timeDelay = 1.0f;

  void _OnReplay();
  void _OnBackHome();

 protected:
  void DoShow(ShowArgs& args) override;
  void DoHide(bool hasAnimation) override;
  void OnDisable() override;

 private:
  void OnInterDone(int hideCount);
  int hideCount_ = 0;  // an interstitial that completes after a hide leaves the ad alone
};

// The base of a duel's in-game score panel.
class UIGamePlayBase : public PopupBase {
 public:
  engine::Weak<engine::ui::Text> textRed;
  engine::Weak<engine::ui::Text> textBlue;
  engine::Weak<engine::ui::RectTransform> rectTransform;
  glm::vec2 sizeDelta{0.0f, -150.0f};

  virtual void SetScore();
  virtual void _OnButonExit();

 protected:
  void Start() override;
};

// The registry's click blocker on or off (nothing without a registry or a blocker).
void SetStopClick(bool on);

}  // namespace Tranquo::UI::_2PlayerGame
