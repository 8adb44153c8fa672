// Particle effect wrappers: an effect goes only after its last particle, replaying a playing
// effect does not restart it, and a pooled effect returns to the pool after its time of game
// time (not while time stands still).

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "toolkit/effect.h"
#include "toolkit/object_pool.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Template;
using engine::Weak;
using QuorTools::ObjectPool;
using QuorTools::Effect::Effect;
using QuorTools::Effect::MainParticleSystem;
using QuorTools::Effect::ParticleBase;

constexpr float kFrame = 1.0f / 60.0f;

void Frames(Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.Tick(kFrame);
}

// An endless spark fountain whose particles live one second.
void BuildSparks(GameObject& root) {
  Effect* effect = root.AddComponent<Effect>();
  GameObject* main = root.engine().CreateObject("Main", &root);
  ParticleSystem* ps = main->AddComponent<ParticleSystem>();
  ps->main.loop = true;
  ps->main.startLifetime = 1.0f;
  ps->main.playOnAwake = false;
  ps->emission.rateOverTime = 30.0f;
  MainParticleSystem* reporter = main->AddComponent<MainParticleSystem>();
  reporter->effect = effect;
  effect->mainParticleSystem = reporter;
}

TEST(EffectTest, StopsAfterTheLastParticleAndPlayDoesNotRestart) {
  struct Case {
    bool destroyAfterStop;
  };
  for (Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.destroyAfterStop ? "destroy after stop" : "kept after stop");
    Engine e;
    GameObject* object = e.Instantiate(Template("Sparks", BuildSparks));
    Weak<GameObject> weak(object);
    Effect* effect = object->GetComponent<Effect>();
    effect->isDestroyAfterStop = c.destroyAfterStop;
    ParticleSystem* ps = effect->mainParticleSystem->ps();
    EXPECT_FALSE(effect->IsPlaying());

    effect->Play();
    Frames(e, 30);
    EXPECT_TRUE(effect->IsPlaying());
    const float played = ps->time();
    effect->Play();  // already playing: goes on
    Frames(e, 1);
    EXPECT_GT(ps->time(), played);

    effect->Stop();
    EXPECT_FALSE(effect->IsPlaying());
    Frames(e, 54);  // 0.9 s: the last sparks still fly
    ASSERT_TRUE(weak);
    EXPECT_GT(ps->particleCount(), 0);
    Frames(e, 12);  // 1.1 s: all gone, stop reported
    EXPECT_EQ(static_cast<bool>(weak), !c.destroyAfterStop);
  }

  Engine e;
  GameObject* bare = e.CreateObject("Bare");
  EXPECT_FALSE(bare->AddComponent<Effect>()->IsPlaying());  // no main system
}

TEST(EffectTest, PooledEffectReturnsAfterItsTimeOfGameTime) {
  Engine e;
  Template burst("Burst", [](GameObject& root) {
    ParticleSystem* ps = root.AddComponent<ParticleSystem>();
    ps->main.startLifetime = 2.0f;
    ps->emission.rateOverTime = 20.0f;
    root.AddComponent<ParticleBase>()->timeShow = 0.5f;
  });
  ObjectPool::CreatePool(burst, 1);
  GameObject* object = ObjectPool::Spawn(burst);
  ParticleBase* effect = object->GetComponent<ParticleBase>();
  effect->Show();
  Frames(e, 15);  // a quarter of a second
  EXPECT_TRUE(ObjectPool::IsSpawned(object));
  ParticleSystem* ps = object->GetComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying());

  // Time stands still (a full-screen ad): the effect stays, frozen.
  e.time().timeScale = 0.0f;
  const int count = ps->particleCount();
  Frames(e, 120);
  EXPECT_TRUE(ObjectPool::IsSpawned(object));
  EXPECT_EQ(ps->particleCount(), count);

  e.time().timeScale = 1.0f;
  Frames(e, 14);
  EXPECT_TRUE(ObjectPool::IsSpawned(object));
  Frames(e, 2);
  EXPECT_FALSE(ObjectPool::IsSpawned(object));
  EXPECT_EQ(ObjectPool::CountPooled(burst), 1);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_TRUE(ps->isPaused());

  // Taken again: plays anew; a second Show restarts the time.
  GameObject* again = ObjectPool::Spawn(burst);
  ASSERT_EQ(again, object);
  effect->Show();
  Frames(e, 20);
  effect->Show();
  Frames(e, 25);
  EXPECT_TRUE(ObjectPool::IsSpawned(object));
  EXPECT_TRUE(ps->isPlaying());
  Frames(e, 7);
  EXPECT_FALSE(ObjectPool::IsSpawned(object));
}

}  // namespace
