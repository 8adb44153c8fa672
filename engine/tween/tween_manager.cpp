/*
 * Creates tweens, runs them each frame and applies bulk operations by target. The factory
 * functions allocate a record in the State, fill in what its kind needs and return a handle
 * carrying the state's serial, the slot index and its generation. The constructor registers a
 * system in the Routines phase that passes scaled and unscaled time to State::Update, and the
 * destructor removes it. Bulk operations act on independent tweens and leave nested ones to their
 * sequence. Killed records stay in place until an Update recycles them, so a callback may kill
 * tweens while a loop here is running.
 */
#include <memory>

#include "engine/tween/tween_state.h"

namespace engine {
namespace {

// Starts at 1 because State::Find treats serial 0 as no manager. Each manager takes the next
// number, so a handle left from a destroyed manager does not match the one created after it.
std::uint32_t& SerialCounter() {
  static std::uint32_t next = 1;
  return next;
}

}  // namespace

// ====================================================================== names

std::string_view LoopTypeName(LoopType type) {
  switch (type) {
    case LoopType::Restart: return "Restart";
    case LoopType::Yoyo: return "Yoyo";
    case LoopType::Incremental: return "Incremental";
  }
  return {};
}

// The match is exact and case-sensitive: "Yoyo" is found while "yoyo" gives nullopt.
std::optional<LoopType> LoopTypeFromName(std::string_view name) {
  for (LoopType t : {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental}) {
    if (LoopTypeName(t) == name) return t;
  }
  return std::nullopt;
}

// ====================================================================== manager

TweenManager::TweenManager(Engine& engine)
    : engine_(engine), state_(std::make_unique<State>(engine, SerialCounter()++)) {
  // The lambda captures this, so the system must be gone before the manager is; the destructor
  // body removes it while state_ still exists.
  systemId_ = engine_.AddSystem(Phase::Routines, [this] {
    const TimeState& time = engine_.time();
    Update(time.deltaTime, time.unscaledDeltaTime);
  });
}

TweenManager::~TweenManager() { engine_.RemoveSystem(systemId_); }

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) { state_->Update(deltaTime, unscaledDeltaTime); }

// The end value is widened to a vec4 with zeros. The template type and the ValueType must agree,
// because Read and Write pick the variant alternative by ValueType and std::get throws on a
// mismatch.
Tween TweenManager::MakeTo(std::function<float()> getter, std::function<void(float)> setter, float end,
                           float duration) {
  auto i = state_->MakeValue<float>(Kind::Value, ValueType::Float, std::move(getter), std::move(setter),
                                    glm::vec4(end, 0.0f, 0.0f, 0.0f), duration);
  return Tween(state_->IdOf(i));
}

Tween TweenManager::MakeTo(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                           glm::vec2 end, float duration) {
  auto i = state_->MakeValue<glm::vec2>(Kind::Value, ValueType::Vec2, std::move(getter), std::move(setter),
                                        glm::vec4(end, 0.0f, 0.0f), duration);
  return Tween(state_->IdOf(i));
}

Tween TweenManager::MakeTo(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                           glm::vec3 end, float duration) {
  auto i = state_->MakeValue<glm::vec3>(Kind::Value, ValueType::Vec3, std::move(getter), std::move(setter),
                                        glm::vec4(end, 0.0f), duration);
  return Tween(state_->IdOf(i));
}

Tween TweenManager::MakeTo(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                           glm::vec4 end, float duration) {
  auto i = state_->MakeValue<glm::vec4>(Kind::Value, ValueType::Vec4, std::move(getter), std::move(setter), end,
                                        duration);
  return Tween(state_->IdOf(i));
}

Tween TweenManager::MakeTo(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                           glm::quat end, float duration) {
  auto i = state_->MakeValue<glm::quat>(Kind::Value, ValueType::Quat, std::move(getter), std::move(setter),
                                        FromQuat(end), duration);
  return Tween(state_->IdOf(i));
}

Tween TweenManager::ToEuler(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                            glm::vec3 endDegrees, float duration, RotateMode mode) {
  auto i = state_->MakeValue<glm::vec3>(Kind::Euler, ValueType::Vec3, std::move(getter), std::move(setter),
                                        glm::vec4(endDegrees, 0.0f), duration);
  state_->At(i).rotateMode = mode;
  return Tween(state_->IdOf(i));
}

Tween TweenManager::Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                          float duration, ShakeStrength strength, int vibrato, float randomness, bool snapping,
                          bool fadeOut) {
  // The end value is a zero that goes unused: a shake follows offsets that BuildPath makes at
  // start-up.
  auto i = state_->MakeValue<glm::vec3>(Kind::Shake, ValueType::Vec3, std::move(getter), std::move(setter),
                                        glm::vec4(0.0f), duration);
  TweenData& t = state_->At(i);
  t.strength = strength.value;
  t.vibrato = std::max(0, vibrato);
  t.randomness = randomness;
  t.snapping = snapping;
  t.fadeOut = fadeOut;
  return Tween(state_->IdOf(i));
}

Tween TweenManager::Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                          glm::vec3 punch, float duration, int vibrato, float elasticity, bool snapping) {
  // A punch is a Shake record with the punch flag set, so BuildPath swings along one vector and
  // ignores randomness and fadeOut.
  auto i = state_->MakeValue<glm::vec3>(Kind::Shake, ValueType::Vec3, std::move(getter), std::move(setter),
                                        glm::vec4(0.0f), duration);
  TweenData& t = state_->At(i);
  t.punch = true;
  t.strength = punch;
  t.vibrato = std::max(0, vibrato);
  t.elasticity = elasticity;
  t.snapping = snapping;
  return Tween(state_->IdOf(i));
}

Tween TweenManager::Jump(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                         glm::vec3 endValue, float jumpPower, int numJumps, float duration) {
  auto i = state_->MakeValue<glm::vec3>(Kind::Jump, ValueType::Vec3, std::move(getter), std::move(setter),
                                        glm::vec4(endValue, 0.0f), duration);
  TweenData& t = state_->At(i);
  t.jumpPower = jumpPower;
  t.numJumps = std::max(1, numJumps);
  return Tween(state_->IdOf(i));
}

// The getter returns the captured constant, so the start value is from and no outside value is
// read.
Tween TweenManager::Float(float from, float to, float duration, std::function<void(float)> fn) {
  return MakeTo(std::function<float()>([from] { return from; }), std::move(fn), to, duration);
}

// An Empty record has zero duration, so its total time is the delay and onComplete fires in the
// step that reaches it. With a delay of 0 that is the first step with positive time.
Tween TweenManager::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
  const std::uint32_t i = state_->Alloc(Kind::Empty);
  TweenData& t = state_->At(i);
  t.delay = std::max(0.0f, delay);
  t.unscaled = ignoreTimeScale;
  t.onComplete = std::move(fn);
  return Tween(state_->IdOf(i));
}

engine::Sequence TweenManager::Sequence() { return engine::Sequence(state_->IdOf(state_->Alloc(Kind::Sequence))); }

int TweenManager::Kill(TweenTarget target, bool complete) {
  return state_->ForTarget(target.id, [&](std::uint32_t i) {
    if (complete) state_->CompleteNow(i);
    state_->KillNow(i, true);
  });
}

int TweenManager::KillAll(bool complete) {
  int count = 0;
  // The count is fixed up front, so tweens created by callbacks during the loop are spared, and
  // indexing stays valid if active_ grows.
  const std::size_t n = state_->active_.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t i = state_->active_[k];
    const TweenData& t = state_->At(i);
    if (t.killed || t.nested) continue;
    ++count;
    if (complete) state_->CompleteNow(i);
    state_->KillNow(i, true);
  }
  return count;
}

int TweenManager::Complete(TweenTarget target) {
  return state_->ForTarget(target.id, [&](std::uint32_t i) {
    state_->CompleteNow(i);
    state_->FinishIfDone(i);
  });
}

int TweenManager::Pause(TweenTarget target) {
  return state_->ForTarget(target.id, [&](std::uint32_t i) { state_->At(i).playing = false; });
}

int TweenManager::Play(TweenTarget target) {
  return state_->ForTarget(target.id, [&](std::uint32_t i) { state_->At(i).playing = true; });
}

// Paused tweens and completed ones kept alive count too. The null check matters because tweens
// without a target hold a null id and would match.
bool TweenManager::IsTweening(TweenTarget target) const {
  if (!target.id) return false;
  for (std::uint32_t i : state_->active_) {
    const TweenData& t = state_->At(i);
    if (!t.killed && !t.nested && t.target == target.id) return true;
  }
  return false;
}

// active_ can still hold killed and newly nested entries until the next Compact, so its size could
// be too high.
std::size_t TweenManager::ActiveCount() const {
  std::size_t n = 0;
  for (std::uint32_t i : state_->active_) {
    const TweenData& t = state_->At(i);
    if (!t.killed && !t.nested) ++n;
  }
  return n;
}

}  // namespace engine
