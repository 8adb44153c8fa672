#pragma once
// The simple animation component: a default clip (and any others by name) played straight, no
// state machine. With playAutomatically it plays the default clip when it is enabled. Events of
// the clip call functions on the object's animation event targets, as with the animator.

#include <string>
#include <string_view>
#include <vector>

#include "engine/animator/animator.h"

namespace engine {

class Animation : public Component, public FrameAnimated {
 public:
  AnimationClipPtr clip;                // the default clip
  std::vector<AnimationClipPtr> clips;  // others, played by name
  bool playAutomatically = true;
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Plays the default clip from its start; false when there is none.
  bool Play();
  // Plays the clip with that name (the default clip or one of `clips`); false when unknown.
  bool Play(std::string_view clipName);
  void Stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view clipName) const;
  // Seconds into the playing clip.
  double time() const { return time_; }

  void Step(float deltaTime);
  void StepFrame(float scaledDelta, float unscaledDelta) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  AnimationClipPtr playing_;
  double time_ = 0.0;
  long plays_ = 0;
};

}  // namespace engine
