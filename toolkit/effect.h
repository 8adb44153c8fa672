#pragma once
// Particle effect wrappers: place, play, stop and dispose of an effect with one call.
//
//   Effect             a spawned effect object; it destroys itself once its main particle system
//                      has stopped and its last particle has died (unless told not to).
//   MainParticleSystem sits on the effect's main particle system and reports its stop to the
//                      Effect.
//   ParticleBase       a pooled effect that plays for a fixed time of game time and then goes
//                      back to the object pool.

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"

namespace QuorTools::Effect {

class MainParticleSystem;

class Effect : public engine::Component {
 public:
  engine::Weak<MainParticleSystem> mainParticleSystem;
  bool isDestroyAfterStop = true;

  // The main system is set and playing.
  bool IsPlaying() const;
  // Puts the effect at a world position, then under the parent keeping that position (no
  // parent: a scene root).
  void Init(const glm::vec3& pos, engine::Transform* parent = nullptr);
  // Plays the main system unless it is playing already.
  void Play();
  // Stops emitting; the stop is reported once the last particle has died.
  void Stop();
  void Pause();
  // Emission rate over time: `value` particles per second.
  void SetRateOverTime(float value);
  // Tweens the world y to `value` over `duration` seconds.
  engine::Tween DOMoveY(float value, float duration);
  // The main system has stopped: the object goes when isDestroyAfterStop.
  void OnParticleSystemStoppedListener();

 private:
  engine::ParticleSystem* system() const;
};

class MainParticleSystem : public engine::Component {
 public:
  engine::Weak<Effect> effect;

  // The particle system on this object (found on first use).
  engine::ParticleSystem* ps();

 protected:
  // Sets the system's stop action to the callback that reports back here.
  void Start() override;

 private:
  void OnParticleSystemStopped();
  engine::Weak<engine::ParticleSystem> ps_;
};

class ParticleBase : public engine::Component {
 public:
  float timeShow = 1.0f;  // seconds of game time before it goes back to the pool
  engine::Weak<engine::ParticleSystem> particle;

  // Switches the object on and plays its particle system from the start, then schedules Hide
  // after timeShow seconds (a pending Hide of an earlier Show is dropped). The flag is kept for
  // callers and changes nothing.
  void Show(bool isReset = true);
  // Pauses the particles and gives the object back to the object pool.
  void Hide();

 private:
  engine::RoutineHandle hide_;
};

}  // namespace QuorTools::Effect
