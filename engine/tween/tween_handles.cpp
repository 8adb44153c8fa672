// The handles' side of the tweens: what a Tween or a Sequence does to its record in the manager.

#include <algorithm>
#include <cmath>

#include "engine/tween/tween_state.h"

namespace engine {
namespace {

// A failed lookup leaves t null, and the bool conversion tests t alone: state may be set while the
// tween is gone.
struct Found {
  TweenManager::State* state = nullptr;
  TweenData* t = nullptr;
  explicit operator bool() const { return t != nullptr; }
};

// Resolves the id afresh on each call. An unregistered serial, a killed tween or an older
// generation gives an empty result, so a chained setter on a stale handle changes nothing and
// still returns self().
Found Lookup(TweenId id) {
  TweenManager::State* s = TweenManager::State::Find(id);
  if (!s) return {};
  return {s, s->Live(id)};
}

}  // namespace

template <typename Self>
Self& TweenControl<Self>::SetEase(Ease ease) {
  return SetEase(ease, kDefaultOvershoot, 0.0f);
}

template <typename Self>
Self& TweenControl<Self>::SetEase(Ease ease, float overshootOrAmplitude) {
  return SetEase(ease, overshootOrAmplitude, 0.0f);
}

// Clears customEase because EaseOf prefers it over the named ease; otherwise a curve set earlier
// would keep winning. The overshoot field also carries the amplitude.
template <typename Self>
Self& TweenControl<Self>::SetEase(Ease ease, float amplitude, float period) {
  if (Found f = Lookup(id_)) {
    f.t->ease = ease;
    f.t->overshoot = amplitude;
    f.t->period = period;
    f.t->customEase = nullptr;
  }
  return self();
}

// An empty function drops the custom curve and brings the named ease back into effect.
template <typename Self>
Self& TweenControl<Self>::SetEase(std::function<float(float)> curve) {
  if (Found f = Lookup(id_)) f.t->customEase = std::move(curve);
  return self();
}

template <typename Self>
Self& TweenControl<Self>::SetEase(const EaseCurve& curve) {
  return SetEase(std::function<float(float)>([curve](float x) { return curve.Evaluate(x); }));
}

// Ignored once time has run or the tween sits in a sequence, since Adopt has already returned a
// span that includes the delay.
template <typename Self>
Self& TweenControl<Self>::SetDelay(float seconds) {
  Found f = Lookup(id_);
  if (f && !f.t->nested && f.t->position == 0.0) f.t->delay = std::max(0.0f, seconds);
  return self();
}

// A negative count becomes -1 for endless and 0 becomes 1, so -5 gives -1 and 3 stays 3. A nested
// tween keeps its count because its span in the sequence was worked out from it.
template <typename Self>
Self& TweenControl<Self>::SetLoops(int loops, LoopType type) {
  Found f = Lookup(id_);
  if (f && !f.t->nested) {
    f.t->loops = loops < 0 ? -1 : std::max(1, loops);
    f.t->loopType = type;
  }
  return self();
}

template <typename Self>
Self& TweenControl<Self>::SetUpdate(bool unscaledTime) {
  if (Found f = Lookup(id_)) f.t->unscaled = unscaledTime;
  return self();
}

template <typename Self>
Self& TweenControl<Self>::SetAutoKill(bool autoKill) {
  if (Found f = Lookup(id_)) f.t->autoKill = autoKill;
  return self();
}

template <typename Self>
Self& TweenControl<Self>::SetTarget(TweenTarget target) {
  if (Found f = Lookup(id_)) f.t->target = target.id;
  return self();
}

template <typename Self>
Self& TweenControl<Self>::OnStart(std::function<void()> fn) {
  if (Found f = Lookup(id_)) f.t->onStart = std::move(fn);
  return self();
}

template <typename Self>
Self& TweenControl<Self>::OnUpdate(std::function<void()> fn) {
  if (Found f = Lookup(id_)) f.t->onUpdate = std::move(fn);
  return self();
}

template <typename Self>
Self& TweenControl<Self>::OnStepComplete(std::function<void()> fn) {
  if (Found f = Lookup(id_)) f.t->onStepComplete = std::move(fn);
  return self();
}

template <typename Self>
Self& TweenControl<Self>::OnComplete(std::function<void()> fn) {
  if (Found f = Lookup(id_)) f.t->onComplete = std::move(fn);
  return self();
}

template <typename Self>
Self& TweenControl<Self>::OnKill(std::function<void()> fn) {
  if (Found f = Lookup(id_)) f.t->onKill = std::move(fn);
  return self();
}

template <typename Self>
Self& TweenControl<Self>::Pause() {
  Found f = Lookup(id_);
  if (f && !f.t->nested) f.t->playing = false;
  return self();
}

template <typename Self>
Self& TweenControl<Self>::Play() {
  Found f = Lookup(id_);
  if (f && !f.t->nested) f.t->playing = true;
  return self();
}

// Start values read earlier are kept, as Rewind leaves startupDone set. A tween whose target is
// gone is killed instead, without onKill, so its setter is not called.
template <typename Self>
Self& TweenControl<Self>::Restart() {
  Found f = Lookup(id_);
  if (!f || f.t->nested) return self();
  if (!f.state->TargetAlive(*f.t)) {
    f.state->KillNow(id_.index, false);
    return self();
  }
  f.state->Rewind(id_.index);
  f.t->playing = true;
  return self();
}

template <typename Self>
void TweenControl<Self>::Complete() {
  Found f = Lookup(id_);
  if (!f || f.t->nested) return;
  f.state->CompleteNow(id_.index);
  f.state->FinishIfDone(id_.index);
}

// A nested tween can be killed here, but CompleteNow skips it, so complete has no effect on one.
// If completion already led to a kill, KillNow returns at once and onKill does not run a second
// time.
template <typename Self>
void TweenControl<Self>::Kill(bool complete) {
  Found f = Lookup(id_);
  if (!f) return;
  if (complete) f.state->CompleteNow(id_.index);
  f.state->KillNow(id_.index, true);
}

template <typename Self>
bool TweenControl<Self>::IsActive() const {
  return static_cast<bool>(Lookup(id_));
}

// A nested tween follows its sequence, so the question climbs through the parents to the outermost
// one.
template <typename Self>
bool TweenControl<Self>::IsPlaying() const {
  Found f = Lookup(id_);
  if (!f || f.t->completed) return false;
  if (f.t->nested) return Tween(f.state->IdOf(f.t->parent)).IsPlaying();
  return f.t->playing;
}

template <typename Self>
float TweenControl<Self>::Elapsed(bool includeLoops) const {
  Found f = Lookup(id_);
  if (!f) return 0.0f;
  const double local = std::max(0.0, f.t->position - f.t->delay);
  if (includeLoops) return static_cast<float>(local);
  return static_cast<float>(TweenManager::State::Locate(*f.t, local).e);
}

template <typename Self>
float TweenControl<Self>::Duration(bool includeLoops) const {
  Found f = Lookup(id_);
  if (!f) return 0.0f;
  if (!includeLoops) return static_cast<float>(f.t->duration);
  const int loops = TweenManager::State::LoopsOf(*f.t);
  if (loops < 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(f.t->duration * loops);
}

// A zero or infinite duration is no use as a divisor, so those tweens report 0 until completed and
// 1 after.
template <typename Self>
float TweenControl<Self>::ElapsedPercentage(bool includeLoops) const {
  const float d = Duration(includeLoops);
  if (!IsActive()) return 0.0f;
  if (!(d > 0.0f) || std::isinf(d)) {
    Found f = Lookup(id_);
    return f.t->completed ? 1.0f : 0.0f;
  }
  return std::clamp(Elapsed(includeLoops) / d, 0.0f, 1.0f);
}

// The members are defined in this source file, so these instantiations are what other translation
// units link against; a new Self type needs its own line here.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

Tween& Tween::SetRelative(bool relative) {
  Found f = Lookup(id_);
  if (f && !f.t->startupDone) f.t->relative = relative;
  return *this;
}

// Reads the current value and writes the start value at once rather than on the first step, so the
// target jumps immediately. Startup has then run, so SetSpeedBased has to come before this call
// and a later SetRelative has no effect.
Tween& Tween::From(bool relative) {
  Found f = Lookup(id_);
  if (!f || f.t->startupDone || f.t->position > 0.0) return *this;
  const Kind kind = f.t->kind;
  if (kind != Kind::Value && kind != Kind::Euler && kind != Kind::Jump) return *this;
  if (!f.state->TargetAlive(*f.t)) return *this;
  f.t->from = true;
  f.t->relative = relative;
  f.state->Startup(*f.t);
  f.state->Write(*f.t, f.t->start);
  return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
  Found f = Lookup(id_);
  if (f && !f.t->startupDone && !f.t->nested) f.t->speedBased = speedBased;
  return *this;
}

// Starts the child where the timeline ends so far. Spans of 2 and 1 appended in turn start at 0
// and 2; joining a span of 3 then also starts at 2 and stretches the duration to 5.
Sequence& Sequence::Append(const Tween& tween) {
  Found f = Lookup(id_);
  TweenData* s = f ? f.state->Builder(id_) : nullptr;
  if (!s) return *this;
  const double span = f.state->Adopt(*s, id_.index, tween.id());
  if (span < 0.0) return *this;
  const double start = s->duration;
  s->lastStart = start;
  f.state->AddChild(*s, start, span, tween.id());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  Found f = Lookup(id_);
  TweenData* s = f ? f.state->Builder(id_) : nullptr;
  if (!s) return *this;
  const double span = f.state->Adopt(*s, id_.index, tween.id());
  if (span < 0.0) return *this;
  f.state->AddChild(*s, s->lastStart, span, tween.id());
  return *this;
}

// Also moves lastStart, so a following Join lines up with the inserted tween.
Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  Found f = Lookup(id_);
  TweenData* s = f ? f.state->Builder(id_) : nullptr;
  if (!s) return *this;
  const double span = f.state->Adopt(*s, id_.index, tween.id());
  if (span < 0.0) return *this;
  const double start = std::max(0.0f, atSeconds);
  s->lastStart = start;
  f.state->AddChild(*s, start, span, tween.id());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  Found f = Lookup(id_);
  TweenData* s = f ? f.state->Builder(id_) : nullptr;
  if (s) s->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  Found f = Lookup(id_);
  TweenData* s = f ? f.state->Builder(id_) : nullptr;
  if (!s) return *this;
  const double shift = std::max(0.0f, seconds);
  for (SeqChild& c : s->children) c.start += shift;
  s->lastStart += shift;
  s->duration += shift;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  Found f = Lookup(id_);
  TweenData* s = f ? f.state->Builder(id_) : nullptr;
  if (s) s->children.push_back({s->duration, 0.0, kNone, 0, std::move(fn)});
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  Found f = Lookup(id_);
  TweenData* s = f ? f.state->Builder(id_) : nullptr;
  if (!s) return *this;
  const double at = std::max(0.0f, atSeconds);
  s->children.push_back({at, 0.0, kNone, 0, std::move(fn)});
  // Playback would otherwise end before a callback placed past the current duration.
  s->duration = std::max(s->duration, at);
  return *this;
}

}  // namespace engine
