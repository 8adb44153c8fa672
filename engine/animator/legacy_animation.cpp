/*
 * Plays one clip at a time: each step advances the clock, samples the pose and then dispatches the
 * events the step passed over. Both Play overloads rewind the clock and bump a play counter, by
 * which Step notices that an event function restarted playback. The animator system drives it
 * through StepFrame from OnEnable until OnDisable.
 */
#include "engine/animator/legacy_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

bool Animation::Play() {
  if (!clip) {
    Log::Warning("Animation on \"", gameObject().name(), "\" has no default clip");
    return false;
  }
  playing_ = clip;
  time_ = 0.0;
  ++plays_;
  return true;
}

bool Animation::Play(std::string_view clipName) {
  if (clip && clip->name == clipName) return Play();
  for (const AnimationClipPtr& c : clips) {
    if (c && c->name == clipName) {
      playing_ = c;
      time_ = 0.0;
      ++plays_;
      return true;
    }
  }
  Log::Warning("Animation on \"", gameObject().name(), "\": no clip \"", clipName, "\"");
  return false;
}

void Animation::Stop() { playing_.reset(); }

bool Animation::IsPlaying(std::string_view clipName) const { return playing_ && playing_->name == clipName; }

void Animation::Step(float deltaTime) {
  if (!playing_) return;
  // Holds the clip through the step, since an event function may stop or replace playing_.
  const AnimationClipPtr hold = playing_;
  const double length = hold->length > 0.0f ? hold->length : 1.0f;
  const double from = time_;
  const double to = from + static_cast<double>(deltaTime) * speed;
  time_ = to;
  // Looping wraps, so 2.5 s into a 2 s clip samples 0.5; otherwise the pose holds at either end.
  double t = hold->loop ? std::fmod(to, length) : std::clamp(to, 0.0, length);
  if (t < 0) t += length;
  hold->SampleOnto(gameObject(), static_cast<float>(t));
  const long play = plays_;
  const ObjectId self = id();
  if (!hold->events.empty() && to > from) {
    for (double k = hold->loop ? std::floor(from / length) : 0.0; k * length < to; k += 1.0) {
      for (const AnimationEvent& e : hold->events) {
        const double at = k * length + e.time;
        // Events fire in [from, to), so one on a step boundary fires once. This extra case covers
        // an event exactly at the end, because playback stops there.
        const bool endsHere = !hold->loop && to >= length && at == length;
        if (at >= from && (at < to || endsHere)) {
          DispatchAnimationEvent(gameObject(), e);
          // The function may have destroyed this component, so liveness is tested before any
          // member is read.
          if (!IsAlive(self) || plays_ != play || !playing_) return;
        }
      }
      if (!hold->loop) break;
    }
  }
  if (!hold->loop && to >= length) playing_.reset();
}

void Animation::StepFrame(float scaledDelta, float unscaledDelta) {
  Step(updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDelta : scaledDelta);
}

void Animation::OnEnable() {
  engine().GetModule<AnimatorSystem>().Add(this);
  if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {
  if (auto* s = engine().FindModule<AnimatorSystem>()) s->Remove(this);
  playing_.reset();
}

}  // namespace engine
