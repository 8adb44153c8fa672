#pragma once
// Four small popups that many mini-games place in their own scenes: the game-over screen of the
// one-player score games, the countdown before a duel, the turn banner of a turn-based duel, and
// the cover wipe that hides a game while it resets itself.

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/home/audio_systems.h"
#include "shell/home/popup_base.h"

namespace Tranquo::UI {

class PopupGameOver : public PopupBase {
 public:
  engine::Weak<engine::ui::Text> txtScore;
  engine::Weak<engine::ui::Text> txtBestScore;
  bool isShowInter = true;    // showing asks for the end-of-game interstitial
  bool canShowInter = false;  // set by every show; the home button then takes the back-home road

  // Both numbers into the texts, then the show with its defaults (the games' call at a round end).
  void ShowAndSetScore(int score, int bestScore);
  void _OnButtonGoHome();
  void _OnButtonReStart();

 protected:
  void DoShow(ShowArgs& args) override;
  // Hides the in-game home bar.
  void Init() override;
};

// The countdown before a duel: the seconds left with a tick each, then the whistle.
class PopupCountDown : public engine::Component {
 public:
  ClipPtr soundTimeCount;
  ClipPtr soundWhistle;
  engine::Weak<engine::ui::Text> txtTime;
  float time = 0.0f;

  void Show(float _time);
  // A seconds value as the countdown writes it ("3", "2.5"; "2,5" in languages with a decimal comma).
  static std::string FormatSeconds(float seconds);

 private:
  engine::Routine Hide();
  engine::RoutineHandle running_;
};

// The turn banner of a turn-based duel.
class PopupSetTurn : public engine::Component {
 public:
  engine::Weak<engine::ui::Image> backGround;  // optional
  engine::Weak<engine::GameObject> playerRed;   // where the banner stands on each side's turn
  engine::Weak<engine::GameObject> playerBlue;
  engine::Weak<engine::ui::Image> image;
  engine::Weak<engine::GameObject> txtTurnPlayerRed;
  engine::Weak<engine::GameObject> txtTurnPlayerBlue;
  engine::Color colorRed = engine::Color::FromRGB(0xF26B6B);
  engine::Color colorBlue = engine::Color::FromRGB(0x5B9CF2);
  float timeActive = 1.0f;

  void SetTurnPlay(bool _isPlayerRed = true);
  // Waits timeActive seconds, then switches the banner off.
  engine::Routine Active();
};

// A wipe: the cover slides over the screen, the callback runs while it is covered, and the cover
// slides away again (0.3 s each way).
class CoverPopup : public PopupBase {
 public:
  engine::Weak<engine::ui::Image> coverImage;
  glm::vec2 hidePos{0.0f, 2400.0f};  // the cover's anchored position when out of sight

  void ShowCover(std::function<void()> _onCompleteAction);
  void HideCover();
};

}  // namespace Tranquo::UI
