#pragma once
// Game time stands still while a full-screen ad is on screen. The ad wrappers pause it when an
// ad comes on screen and resume it when the ad has gone; resuming puts back the scale the game
// had before the ad (a game running in slow motion or paused stays so), not 1.

#include "engine/core/engine.h"

namespace Tranquo::Services {

class AdTimeScale : public engine::Module {
 public:
  explicit AdTimeScale(engine::Engine& engine) : engine_(engine) {}
  static AdTimeScale& Get(engine::Engine& engine = engine::Engine::Get()) { return engine.GetModule<AdTimeScale>(); }

  // Sets the time scale to 0; the first pause keeps the scale there was.
  void Pause();
  // Ends one pause; the last one puts the kept scale back. Nothing when nothing paused.
  void Resume();
  bool paused() const { return depth_ > 0; }
  float keptScale() const { return kept_; }

 private:
  engine::Engine& engine_;
  int depth_ = 0;
  float kept_ = 1.0f;
};

}  // namespace Tranquo::Services
