#pragma once
// Three pieces a mini-game can stand on:
//   BaseMinigameController: the driver base. It pauses while the settings popup is open, ends the
//     round once (game over or level complete) with a sound, a short wait and a paced
//     interstitial, and calls hooks a game overrides. It can own a CountdownTimer whose end is a
//     game over.
//   CountdownTimer: counts seconds down frame by frame, writes the whole seconds left on a text
//     and raises tick, finished, paused and resumed notifications.
//   UIStepBase: the popup of one step of a multi-step game: an instruction text, a next button
//     and a hand hint shown after a delay.
//
//   class DinoDriver : public Tranquo::MiniGame::BaseMinigameController {
//     void TriggerGameOver() override { ...; BaseMinigameController::TriggerGameOver(); }
//   };

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/home/audio_systems.h"
#include "shell/home/popup_base.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/scene_widgets.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame {

// A list of callbacks; each may be added and removed by the id Add returns.
template <class... Args>
class CallbackList {
 public:
  using Fn = std::function<void(Args...)>;
  int Add(Fn fn) {
    entries_.push_back({++next_, std::move(fn)});
    return next_;
  }
  void Remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  // Runs a copy of the list, so a callback may add or remove others.
  void Invoke(Args... args) const {
    const std::vector<Entry> copy = entries_;
    for (const Entry& e : copy) {
      if (e.fn) e.fn(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Fn fn;
  };
  std::vector<Entry> entries_;
  int next_ = 0;
};

class CountdownTimer : public engine::Component {
 public:
  CallbackList<float> OnTick;  // the seconds left after the frame
  CallbackList<> OnFinished;
  CallbackList<> OnPaused;
  CallbackList<> OnResumed;

  float currentTime = 0.0f;  // seconds left
  float pausedTime = 0.0f;   // seconds left when last stopped
  bool isCountingDown = false;
  engine::Weak<engine::ui::Text> timerText;

  void StartTimer(float time);
  // Only while a countdown is held (a finished one stays held).
  void StopTimer();
  // Only with a recorded pause above zero and no countdown running.
  void ResumeTimer();

  // Whether a countdown routine is held (running, or finished and not yet stopped).
  bool HasCountdown() const { return holdsRoutine_; }

 private:
  void BeginCountdown(float time);
  engine::Routine CountDown(float time);
  engine::RoutineHandle routine_;
  bool holdsRoutine_ = false;
};

class BaseMinigameController : public QuorTools::Singleton<BaseMinigameController> {
 public:
  engine::Weak<engine::ui::Image> notificationComplete;  // for subclasses
  ClipPtr winSound;
  ClipPtr loseSound;
  bool isUseTimer = false;
  engine::Weak<CountdownTimer> countdownTimer;
  float timeLimit = 60.0f;  // for subclasses

  bool IsPaused() const { return isPaused_; }
  bool IsGameOver() const { return isGameOver_; }
  bool IsLevelCompleted() const { return isLevelCompleted_; }

  // The settings popup's open (true) or close (false) notice.
  void OnPauseEvent(QuorTools::EventName key, const std::any& payload);
  virtual void TriggerGameOver();
  void TriggerNextLevel();

  virtual void OnGameOverAdComplete();
  virtual void OnGameOverBeforeAdStart();
  virtual void OnNextLevelAdComplete();
  virtual void OnNextLevelBeforeAdStart();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // A subclass starting a new round clears these itself.
  void SetIsGameOver(bool value) { isGameOver_ = value; }
  void SetIsLevelCompleted(bool value) { isLevelCompleted_ = value; }

  engine::Routine GameOverSequence();
  engine::Routine NextLevelSequence();

 private:
  bool isPaused_ = false;
  bool isGameOver_ = false;
  bool isLevelCompleted_ = false;
  int timerListener_ = 0;
  engine::Weak<CountdownTimer> timerListening_;
};

class UIStepBase : public UI::PopupBase {
 public:
  engine::Weak<engine::ui::Button> nextButton;
  bool isHaveAnimText = true;
  engine::Weak<engine::ui::Text> txtTutContent;
  engine::Weak<QuorTools::TweenAnimation> anim;  // for subclasses
  bool isHaveHandTut = true;
  engine::Weak<engine::GameObject> animator;  // the hand hint's object

  void ActiveHandTutContent(bool active);
  void ActiveTutContent(bool active);
  void DelayShowHandTUT(float delay);
  // Stops a pending hand hint.
  void StopDelayShowHandTUT();

 protected:
  void DoShow(ShowArgs& args) override;
  void DoHide(bool hasAnimation) override;

 private:
  engine::Routine DelayHand(float delay);
  engine::RoutineHandle handDelay_;
  void ShowNextButton(bool shown);
};

}  // namespace Tranquo::MiniGame
