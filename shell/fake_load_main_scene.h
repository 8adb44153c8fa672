#pragma once
// The timed start-up load: a progress bar on the loading popup, the home scene loaded with its
// activation held from 30 per cent, an app-open ad asked for at 99 per cent on a cold start, and
// the hand-over to the home state at 100 per cent.
//
// The bar is always measured against the cold-start duration, so a warm start (shorter) begins
// part-way along it. A cold-start duration of 0 (or below) fills the bar at once.
//
// The bar's frames have time to spare: work that the home's first frame would do otherwise
// (painting the first tiles' icons, converting the music it starts) is queued with AddWarmUp and
// done there, one step a frame, so the same work always falls on the same frames.

#include <deque>
#include <functional>
#include <memory>

#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "shell/frame_hooks.h"
#include "shell/loading_popup.h"
#include "toolkit/singleton.h"

namespace Tranquo {

class FakeLoadMainScene : public QuorTools::Singleton<FakeLoadMainScene> {
 public:
  float fakeLoadTime = 3.0f;        // seconds of a cold start, and the bar's scale
  float fakeLoadOffAOATime = 1.2f;  // seconds of any other start
  WeakInterface<ILoadingScenePopup> loadingScenePopup;
  bool isLoadingGamplayScene = false;  // the home scene load has been started
  bool isAlreadyCalledAOA = false;     // the 99 per cent step has run

  // Called once by the FakeLoadingMainScene handler.
  void StartFakeLoad();
  // The progress computed last (for the popup and for tests).
  float progress() const { return progress_; }

  // A step of work to do while the bar fills: called once a frame until it returns true (done),
  // each step after the one before it. Only taken while the bar is filling; steps not done when
  // it is full are dropped (their work is then done where it is first needed).
  void AddWarmUp(std::function<bool()> step);
  std::size_t pendingWarmUps() const { return warmUps_.size(); }

 private:
  engine::Routine LoadRoutine();
  void OnHomeSceneLoaded();

  void RunWarmUp();

  float progress_ = 0.0f;
  bool filling_ = false;
  std::deque<std::function<bool()>> warmUps_;
  std::shared_ptr<engine::AsyncOperation> homeLoad_;
};

}  // namespace Tranquo
