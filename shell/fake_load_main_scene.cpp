/*
 * Runs the start-up as one coroutine that advances once a frame. Each pass does one warm-up step,
 * moves the bar and fires the one-time steps whose threshold is reached; a full bar releases the
 * held home scene. That load's completion then changes the game state and hides the popup.
 */
#include "shell/fake_load_main_scene.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "shell/game_manager.h"
#include "shell/load_scene_manager.h"

namespace Tranquo {

void FakeLoadMainScene::StartFakeLoad() {
  engine::Time::SetTargetFrameRate(60);
  if (fakeLoadTime <= 0.0f) {
    engine::Log::Warning("FakeLoadMainScene: the start-up duration is ", fakeLoadTime, "; the bar is filled at once");
  }
  StartRoutine(LoadRoutine());
}

engine::Routine FakeLoadMainScene::LoadRoutine() {
  IServiceFacade& facade = FrameHooks::Facade();
  // With the default durations a warm start begins at 1 - 1.2 / 3.0 = 0.6, so the home scene load
  // starts in its first pass.
  float remaining = facade.IsJustLaunch() ? fakeLoadTime : fakeLoadOffAOATime;
  progress_ = 0.0f;
  filling_ = true;
  for (;;) {
    if (progress_ < 1.0f) RunWarmUp();
    remaining -= engine::Time::deltaTime();
    progress_ = fakeLoadTime > 0.0f ? 1.0f - remaining / fakeLoadTime : 1.0f;
    if (auto* popup = loadingScenePopup.get()) popup->SetProgress(progress_);

    if (progress_ >= 0.99f && !isAlreadyCalledAOA) {
      isAlreadyCalledAOA = true;
      if (facade.IsJustLaunch()) {
        facade.SetIsJustLaunch(false);
        if (FrameHooks::RemoteSwitches().IsShowAOAAtStart()) facade.ShowAppOpenAd();
      }
    }
    if (progress_ >= 0.3f && !isLoadingGamplayScene) {
      homeLoad_ = engine::Engine::Get().scenes().LoadSceneAsync(LoadSceneManager::kHomeSceneName,
                                                                engine::LoadSceneMode::Single);
      if (homeLoad_) homeLoad_->SetAllowSceneActivation(false);
      // Set even when no operation came back, so a failed load is not tried again every frame.
      isLoadingGamplayScene = true;
    }

    co_await engine::NextFrame();
    // Tested only after the wait, so the full bar stays up for a frame before the hand-over.
    if (progress_ >= 1.0f) {
      filling_ = false;
      warmUps_.clear();
      if (homeLoad_) {
        homeLoad_->SetAllowSceneActivation(true);
        // Held weakly, since the loader may be gone when the completion runs.
        engine::Weak<FakeLoadMainScene> self(this);
        homeLoad_->OnCompleted([self](engine::AsyncOperation&) {
          if (FakeLoadMainScene* loader = self.get()) loader->OnHomeSceneLoaded();
        });
      } else {
        engine::Log::Error("FakeLoadMainScene: the home scene \"", LoadSceneManager::kHomeSceneName,
                           "\" could not be loaded");
      }
      co_return;
    }
  }
}

void FakeLoadMainScene::AddWarmUp(std::function<bool()> step) {
  if (filling_ && step) warmUps_.push_back(std::move(step));
}

void FakeLoadMainScene::RunWarmUp() {
  if (warmUps_.empty()) return;
  // Taken off the queue while it runs: a step may queue more.
  std::function<bool()> step = std::move(warmUps_.front());
  warmUps_.pop_front();
  // An unfinished step goes back to the front, ahead of anything it queued itself, which keeps the
  // steps in order.
  if (!step()) warmUps_.push_front(std::move(step));
}

void FakeLoadMainScene::OnHomeSceneLoaded() {
  homeLoad_.reset();
  if (GameManager* gm = GameManager::Instance()) gm->SetState(GameState::MainScene);
  if (auto* popup = loadingScenePopup.get()) popup->Hide(true);
  engine::SceneManager& scenes = engine::Engine::Get().scenes();
  scenes.SetActiveScene(scenes.GetSceneByName(LoadSceneManager::kHomeSceneName));
}

}  // namespace Tranquo
