/*
 * Controls particle systems through weak handles, so a call does nothing when the system is
 * missing. For a spawned effect, Start installs a stop callback, and the stop then travels from
 * the particle system through MainParticleSystem to Effect, which may destroy its object. A pooled
 * effect ignores that path: Show starts a timer and Hide recycles the object.
 */
#include "toolkit/effect.h"

#include "engine/tween/shortcuts.h"
#include "toolkit/object_pool.h"

namespace QuorTools::Effect {

// ---------------------------------------------------------------- Effect

engine::ParticleSystem* Effect::system() const {
  MainParticleSystem* main = mainParticleSystem.get();
  return main ? main->ps() : nullptr;
}

bool Effect::IsPlaying() const {
  engine::ParticleSystem* ps = system();
  return ps && ps->isPlaying();
}

void Effect::Init(const glm::vec3& pos, engine::Transform* parent) {
  transform().SetPosition(pos);
  transform().SetParent(parent, true);
}

void Effect::Play() {
  engine::ParticleSystem* ps = system();
  if (ps && !ps->isPlaying()) ps->Play();
}

void Effect::Stop() {
  if (engine::ParticleSystem* ps = system()) ps->Stop();
}

void Effect::Pause() {
  if (engine::ParticleSystem* ps = system()) ps->Pause();
}

void Effect::SetRateOverTime(float value) {
  if (engine::ParticleSystem* ps = system()) ps->emission.rateOverTime = engine::MinMaxCurve(value);
}

engine::Tween Effect::DOMoveY(float value, float duration) { return engine::DOMoveY(transform(), value, duration); }

void Effect::OnParticleSystemStoppedListener() {
  // Takes the whole game object, not just this component; with the flag off the effect stays and
  // can be played again.
  if (isDestroyAfterStop) engine::Destroy(&gameObject());
}

// ---------------------------------------------------------------- MainParticleSystem

engine::ParticleSystem* MainParticleSystem::ps() {
  // A failed lookup is not remembered, so the next call searches again.
  if (!ps_) ps_ = GetComponent<engine::ParticleSystem>();
  return ps_.get();
}

void MainParticleSystem::Start() {
  engine::ParticleSystem* system = ps();
  if (!system) return;
  system->main.stopAction = engine::ParticleSystemStopAction::Callback;
  // The callback is stored in the particle system, which may outlive this component; a weak handle
  // turns a late stop into a no-op where a raw pointer would dangle.
  engine::Weak<MainParticleSystem> self(this);
  system->onStopped = [self] {
    if (self) self->OnParticleSystemStopped();
  };
}

void MainParticleSystem::OnParticleSystemStopped() {
  if (Effect* e = effect.get()) e->OnParticleSystemStoppedListener();
}

// ---------------------------------------------------------------- ParticleBase

void ParticleBase::Show(bool isReset) {
  (void)isReset;
  particle = GetComponent<engine::ParticleSystem>();
  // Without this, the earlier timer would cut the new run short: with timeShow 1, a Show at 0 s
  // and another at 0.6 s would recycle at 1.0 s instead of 1.6 s.
  if (hide_) StopRoutine(hide_);
  if (engine::ParticleSystem* ps = particle.get()) ps->Stop();
  gameObject().SetActive(true);
  if (engine::ParticleSystem* ps = particle.get()) ps->Play();
  // Scaled time: the effect stands still, and stays, while the game's time is stopped.
  hide_ = Invoke([this] { Hide(); }, timeShow);
}

void ParticleBase::Hide() {
  // Once the timer has fired its handle is spent, so the next Show must not find it.
  hide_ = {};
  if (engine::ParticleSystem* ps = particle.get()) ps->Pause();
  ObjectPool::Recycle(&gameObject());
}

}  // namespace QuorTools::Effect
