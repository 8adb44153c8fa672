/*
 * Runs a round's clock, ends the round, and shows a step's instructions. The settings popup's
 * event stops or resumes the countdown; when the countdown runs out, its finished callback leads
 * to the controller's virtual game over. Game over and level completion share one flag, so
 * whichever comes first shuts out the other. The one that ran plays its sound, calls its hook,
 * waits, then asks for an interstitial whose completion calls a second hook. The step popup sets
 * its parts before the base popup shows and cancels a pending hand hint before it hides.
 */
#include "shell/kit/minigame_kit.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "shell/frame_hooks.h"
#include "shell/load_scene_manager.h"
#include "toolkit/hv_debug.h"
#include "toolkit/strings_safe_access.h"

namespace Tranquo::MiniGame {

using Hv::Utilities::HvDebug;

namespace {
int CurrentLevel() {
  LoadSceneManager* loader = LoadSceneManager::Instance();
  return static_cast<int>(loader ? loader->currentGameScene : MiniGameId::None);
}
const char* Bool(bool b) { return b ? "True" : "False"; }
}  // namespace

// ---------------------------------------------------------------- countdown timer

void CountdownTimer::StartTimer(float time) {
  // A held countdown is stopped first, so two routines never write currentTime together. That stop
  // also raises OnPaused, even when the old countdown had already finished; with nothing held it
  // does nothing.
  StopTimer();
  isCountingDown = true;
  BeginCountdown(time);
}

void CountdownTimer::BeginCountdown(float time) {
  holdsRoutine_ = true;
  routine_ = StartRoutine(CountDown(time));
}

void CountdownTimer::StopTimer() {
  if (!holdsRoutine_) return;
  StopRoutine(routine_);
  holdsRoutine_ = false;
  // After a natural finish currentTime is zero or below, so the value saved here makes ResumeTimer
  // refuse to start an ended countdown again.
  pausedTime = currentTime;
  isCountingDown = false;
  OnPaused.Invoke();
}

void CountdownTimer::ResumeTimer() {
  if (!(pausedTime > 0.0f) || isCountingDown) return;
  const float from = pausedTime;
  // Used up here, so a resume after this countdown has finished finds nothing to restart.
  pausedTime = 0.0f;
  isCountingDown = true;
  BeginCountdown(from);
  OnResumed.Invoke();
}

engine::Routine CountdownTimer::CountDown(float time) {
  currentTime = time;
  while (true) {
    // Zero is tested before the subtraction, so the end comes a frame after the tick that crosses
    // it. From 0.03 with frames of 0.02 second the ticks give 0.01 (text 1) and -0.01 (text 0),
    // then OnFinished runs. A start at zero or below finishes without a tick.
    if (currentTime <= 0.0f) {
      isCountingDown = false;
      OnFinished.Invoke();
      co_return;
    }
    currentTime -= engine::Time::deltaTime();
    OnTick.Invoke(currentTime);
    if (engine::ui::Text* t = timerText.get()) t->text = std::to_string(static_cast<int>(std::ceil(currentTime)));
    co_await engine::NextFrame();
  }
}

// ---------------------------------------------------------------- controller

void BaseMinigameController::OnEnable() {
  QuorTools::EventDispatcher::instance().AddListener(
      QuorTools::EventName::OnSettingPopupOpened,
      QuorTools::EventHandler::Of(this, &BaseMinigameController::OnPauseEvent), 0);
  if (isUseTimer) {
    if (CountdownTimer* timer = countdownTimer.get()) {
      // Through the virtual slot: a subclass's game over is the one that runs.
      timerListener_ = timer->OnFinished.Add([this] { TriggerGameOver(); });
      // Remembered apart from countdownTimer, so OnDisable takes the listener off the timer it was
      // added to even if that field has changed since.
      timerListening_ = timer;
    }
  }
}

void BaseMinigameController::OnDisable() {
  QuorTools::EventDispatcher::instance().RemoveListener(
      QuorTools::EventName::OnSettingPopupOpened,
      QuorTools::EventHandler::Of(this, &BaseMinigameController::OnPauseEvent));
  if (CountdownTimer* timer = timerListening_.get()) timer->OnFinished.Remove(timerListener_);
  timerListening_.reset();
  timerListener_ = 0;
}

void BaseMinigameController::OnPauseEvent(QuorTools::EventName, const std::any& payload) {
  const bool* open = std::any_cast<bool>(&payload);
  if (!open) return;  // not the settings popup's notice
  isPaused_ = *open;
  if (!isUseTimer) return;
  CountdownTimer* timer = countdownTimer.get();
  if (!timer) return;
  if (*open) {
    timer->StopTimer();
  } else {
    timer->ResumeTimer();
  }
}

void BaseMinigameController::TriggerGameOver() {
  HvDebug::Log(std::string("<color=green>TriggerGameOver ") + Bool(isGameOver_) + "</color>");
  if (isGameOver_) return;
  HvDebug::Log("<color=green>[DA]</color> Show ads soon");
  // Set before the sound and the hook, so a repeated trigger from either returns at the check
  // above.
  isGameOver_ = true;
  if (SoundSystem* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(loseSound);
  OnGameOverBeforeAdStart();
  StartRoutine(GameOverSequence());
}

void BaseMinigameController::TriggerNextLevel() {
  HvDebug::Log(std::string("<color=green>Ping ") + Bool(isLevelCompleted_) + " - " + Bool(isGameOver_) + "</color>");
  if (isLevelCompleted_ || isGameOver_) return;
  HvDebug::Log("<color=green>Ping</color>");
  // A won round also counts as over, which makes a later TriggerGameOver return at once.
  isGameOver_ = true;
  isLevelCompleted_ = true;
  if (isUseTimer) {
    if (CountdownTimer* timer = countdownTimer.get()) timer->StopTimer();
  }
  if (SoundSystem* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(winSound);
  OnNextLevelBeforeAdStart();
  StartRoutine(NextLevelSequence());
}

engine::Routine BaseMinigameController::GameOverSequence() {
  co_await engine::WaitForSeconds(1.0f);
  // The ad's callback holds only a weak reference: if the controller is gone when the ad ends, the
  // hook is skipped.
  engine::Weak<BaseMinigameController> self(this);
  auto done = [self] {
    if (BaseMinigameController* c = self.get()) c->OnGameOverAdComplete();
  };
  FrameHooks::Facade().ShowInterAds(0.0f, QuorTools::StringsSafeAccess::INTER_GAME_OVER, CurrentLevel(), done, false);
}

engine::Routine BaseMinigameController::NextLevelSequence() {
  co_await engine::WaitForSeconds(1.2f);
  engine::Weak<BaseMinigameController> self(this);
  auto done = [self] {
    if (BaseMinigameController* c = self.get()) c->OnNextLevelAdComplete();
  };
  FrameHooks::Facade().ShowInterAds(0.0f, QuorTools::StringsSafeAccess::INTER_NEXT_LEVEL, CurrentLevel(), done, true);
}

void BaseMinigameController::OnGameOverBeforeAdStart() {
  HvDebug::Log("Game Over Ad is about to start. Implement custom logic in the child class.");
}
void BaseMinigameController::OnGameOverAdComplete() {
  HvDebug::Log("Game Over Ad finished. Implement custom logic in the child class.");
}
void BaseMinigameController::OnNextLevelBeforeAdStart() {
  HvDebug::Log("Next Level Ad is about to start. Implement custom logic in the child class.");
}
void BaseMinigameController::OnNextLevelAdComplete() {
  HvDebug::Log("Next Level Ad finished. Implement custom logic in the child class.");
}

// ---------------------------------------------------------------- step popup

void UIStepBase::DoShow(ShowArgs& args) {
  ActiveHandTutContent(false);
  ShowNextButton(false);
  ActiveTutContent(true);
  PopupBase::DoShow(args);
}

void UIStepBase::DoHide(bool hasAnimation) {
  // Without this a hint still waiting could switch itself on after the popup has hidden.
  StopDelayShowHandTUT();
  ActiveTutContent(false);
  ShowNextButton(false);
  PopupBase::DoHide(hasAnimation);
}

void UIStepBase::ShowNextButton(bool shown) {
  if (engine::ui::Button* b = nextButton.get()) b->gameObject().SetActive(shown);
}

void UIStepBase::ActiveHandTutContent(bool active) {
  if (!isHaveHandTut) return;
  if (engine::GameObject* hand = animator.get()) hand->SetActive(active);
}

void UIStepBase::ActiveTutContent(bool active) {
  if (!isHaveAnimText) return;
  engine::ui::Text* t = txtTutContent.get();
  if (!t) return;
  t->SetEnabled(active);
  t->transform().SetLocalScale(glm::vec3(active ? 1.0f : 0.0f));
}

void UIStepBase::DelayShowHandTUT(float delay) {
  // Only the latest request counts: an earlier wait would otherwise show the hint at its own time.
  StopDelayShowHandTUT();
  handDelay_ = StartRoutine(DelayHand(delay));
}

void UIStepBase::StopDelayShowHandTUT() {
  if (handDelay_) StopRoutine(handDelay_);
}

engine::Routine UIStepBase::DelayHand(float delay) {
  co_await engine::WaitForSeconds(delay);
  ActiveHandTutContent(true);
}

}  // namespace Tranquo::MiniGame
