/*
 * Runs particle systems frame by frame in a real engine and checks particle counts, positions,
 * play states and stop callbacks. The fixture's Make builds a system with zero rate and zero start
 * speed, a test then sets what it needs, and Ticks moves simulated time on in steps of 1/60 s.
 * Emission settings go in before the first tick, because that tick releases the bursts due at time
 * 0. Checks of lifetimes and burst times keep a frame or more away from the exact limit, so
 * rounding in the summed float steps does not decide them.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Particles : public ::testing::Test {
 protected:
  // The overrides land before the new system has ticked, so the counts in the tests come from the
  // bursts and rates they set themselves.
  ParticleSystem* Make(const char* name = "Sparks") {
    GameObject* go = engine_.CreateObject(name);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 0.0f;
    ps->main.startSpeed = 0.0f;
    return ps;
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine_.Tick(kFrame);
  }
  Engine engine_;
};

TEST_F(Particles, BurstLivesItsLifetimeThenTheStopCallbackRunsOnce) {
  ParticleSystem* ps = Make();
  ps->main.loop = false;
  ps->main.duration = 1.0f;
  ps->main.startLifetime = 0.5f;
  ps->main.stopAction = ParticleSystemStopAction::Callback;
  ps->emission.bursts = {{0.0f, 12}};
  int stopped = 0;
  ps->onStopped = [&] { ++stopped; };
  EXPECT_TRUE(ps->isPlaying());  // plays on awake
  Ticks(1);
  EXPECT_EQ(ps->particleCount(), 12);
  Ticks(28);  // 28/60 s old
  EXPECT_EQ(ps->particleCount(), 12);
  // 32 ticks in all put the particles at 31/60 s, just past their 0.5 s lifetime.
  Ticks(3);
  EXPECT_EQ(ps->particleCount(), 0);
  // Not looping: it keeps playing (silently) until its duration is over.
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(stopped, 0);
  // 62 ticks make 1.03 s, past the 1 s duration, so the system stops without a call to Stop.
  Ticks(30);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(stopped, 1);
  Ticks(30);
  EXPECT_EQ(stopped, 1);
}

TEST_F(Particles, RateRepeatingBurstsAndTheCap) {
  struct Case {
    const char* name;
    float rate;
    std::vector<ParticleBurst> bursts;
    int maxParticles;
    int frames;
    int expect;
  };
  // A burst is start time, count, then optionally cycles and interval. The three cycles fire at 0,
  // 0.1 and 0.2 s, all within 20 frames (0.33 s), giving 3 * 5 = 15. The capped row would emit 600
  // particles in its second but must hold at 20.
  const Case cases[] = {
      {"rate 30/s for 1 s", 30.0f, {}, 1000, 60, 30},
      {"burst at 0.5 s", 0.0f, {{0.5f, 7}}, 1000, 29, 0},
      {"burst at 0.5 s, after", 0.0f, {{0.5f, 7}}, 1000, 31, 7},
      {"three cycles", 0.0f, {{0.0f, 5, 3, 0.1f}}, 1000, 20, 15},
      {"capped", 600.0f, {}, 20, 60, 20},
  };
  for (const Case& c : cases) {
    ParticleSystem* ps = Make(c.name);
    // Far longer than a row runs, so no particle dies and the count equals what was emitted.
    ps->main.startLifetime = 100.0f;
    ps->main.maxParticles = c.maxParticles;
    ps->emission.rateOverTime = c.rate;
    ps->emission.bursts = c.bursts;
    Ticks(c.frames);
    EXPECT_EQ(ps->particleCount(), c.expect) << c.name;
    engine::Destroy(&ps->gameObject());
  }
}

TEST_F(Particles, TimeScaleZeroFreezesEverything) {
  ParticleSystem* ps = Make();
  ps->main.startLifetime = 0.2f;
  ps->main.startSpeed = 3.0f;
  ps->main.stopAction = ParticleSystemStopAction::Callback;
  ps->emission.bursts = {{0.0f, 4}};
  int stopped = 0;
  ps->onStopped = [&] { ++stopped; };
  Ticks(2);
  ASSERT_EQ(ps->particleCount(), 4);
  glm::vec3 before = ps->particles()[0].position;
  // Stopping first leaves just the four live particles between the system and its callback. With
  // time frozen they must not age, so the callback has to wait.
  ps->Stop();
  engine_.time().timeScale = 0.0f;
  Ticks(120);
  EXPECT_EQ(ps->particleCount(), 4);
  EXPECT_EQ(ps->particles()[0].position, before);
  EXPECT_EQ(stopped, 0);
  engine_.time().timeScale = 1.0f;
  // 0.25 s of running time is more than the whole 0.2 s lifetime, so the particles die and the
  // held-back callback arrives.
  Ticks(15);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(stopped, 1);
}

TEST_F(Particles, StopPauseClearAndPlay) {
  ParticleSystem* ps = Make();
  ps->main.startLifetime = 1.0f;
  ps->emission.rateOverTime = 60.0f;
  ps->main.stopAction = ParticleSystemStopAction::Callback;
  int stopped = 0;
  ps->onStopped = [&] { ++stopped; };
  Ticks(10);
  int alive = ps->particleCount();
  EXPECT_GT(alive, 5);
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FALSE(ps->isPlaying());
  // 100 frames are 1.67 s, longer than the 1 s lifetime: an unchanged count means that ageing has
  // paused as well as emission.
  Ticks(100);
  EXPECT_EQ(ps->particleCount(), alive);
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  ps->Stop();  // stop emitting: what is alive lives on
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive());
  Ticks(1);
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_EQ(stopped, 0);
  // With the tick above this is 62 frames since Stop, so even a particle born just before it has
  // passed its 1 s lifetime.
  Ticks(61);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(stopped, 1);
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  Ticks(10);
  EXPECT_GT(ps->particleCount(), 0);
  // Clearing empties the system at once, without a tick; the second callback is checked after the
  // next one.
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  Ticks(1);
  EXPECT_EQ(stopped, 2);
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(Particles, StopActionsAndChildren) {
  ParticleSystem* parent = Make("Parent");
  GameObject* childObject = engine_.CreateObject("Child", &parent->gameObject());
  auto* child = childObject->AddComponent<ParticleSystem>();
  child->main.playOnAwake = false;
  EXPECT_TRUE(child->isStopped());
  parent->Play();  // already playing; the child starts too
  EXPECT_TRUE(child->isPlaying());
  parent->Stop(false);
  EXPECT_TRUE(parent->isStopped());
  EXPECT_TRUE(child->isPlaying());

  ParticleSystem* disable = Make("Disable");
  disable->main.stopAction = ParticleSystemStopAction::Disable;
  ParticleSystem* destroy = Make("Destroy");
  destroy->main.stopAction = ParticleSystemStopAction::Destroy;
  // A weak reference lets the test see that the object is gone without touching the destroy
  // pointer, which must not be used after the ticks below.
  Weak<GameObject> destroyed(&destroy->gameObject());
  Ticks(1);
  disable->Stop();
  destroy->Stop();
  Ticks(2);
  EXPECT_FALSE(disable->gameObject().activeSelf());
  EXPECT_FALSE(destroyed);
}

TEST_F(Particles, GravityAndSeedsRepeat) {
  // Builds the same system from a given seed and returns its five positions after 31 ticks.
  // Destroying it before returning keeps the runs apart, so equal seeds must give exactly equal
  // positions.
  auto run = [&](std::uint32_t seed) {
    ParticleSystem* ps = Make();
    ps->randomSeed = seed;
    ps->main.startSpeed = MinMaxCurve(1.0f, 4.0f);
    ps->main.startLifetime = 10.0f;
    ps->main.gravityModifier = 1.0f;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    ps->emission.bursts = {{0.0f, 5}};
    Ticks(31);
    std::vector<glm::vec3> out;
    for (const Particle& p : ps->particles()) out.push_back(p.position);
    engine::Destroy(&ps->gameObject());
    return out;
  };
  auto a = run(42), b = run(42), c = run(7);
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);

  ParticleSystem* ps = Make();
  ps->main.startLifetime = 10.0f;
  ps->main.gravityModifier = 2.0f;
  ps->shape.enabled = false;
  ps->emission.bursts = {{0.0f, 1}};
  // The first tick releases the particle and the next sixty make it fall for 1 s. Sixty steps give
  // 9.81 * 61/60 = 9.97 units, 0.16 more than the exact 9.81 and inside the 0.3 tolerance.
  Ticks(1);
  Ticks(60);
  // Semi-implicit steps land close to 1/2 g t^2 with g = 2 * 9.81.
  EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * 19.62f, 0.3f);
}

}  // namespace
}  // namespace engine
