/*
 * Runs particle systems and draws them as textured quads. Simulate does the work of a step in a
 * fixed order: it ages and moves the living particles, emits new ones, settles the playing state,
 * tells the attractor, and last runs the stop action. Play, Stop and Pause mostly change state
 * that the next step acts on, while Emit spawns at once. Drawing changes no particle: it works out
 * colour, size and frame from age and seed, and fills the shared vertex lists anew for each batch.
 * A ParticleAttractor only ties itself to a system; the flights and its callbacks happen inside
 * that system's Simulate.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/engine.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
const glm::vec3 kGravity(0.0f, -9.81f, 0.0f);

// Made on first use and then shared as the picture of any system whose own sprite is missing or
// has no texture.
const SpritePtr& SoftCircle() {
  static const SpritePtr s = Sprite::FromShape(Shape::SoftCircle(64.0f));
  return s;
}

std::uint32_t NextAutoSeed() {
  // The multiplier is odd, so different counts give different seeds until the 32-bit counter
  // wraps. Seeds follow the order of construction: systems made in the same order get the same
  // ones on each run.
  static std::uint32_t counter = 0;
  return 0x9E3779B9u * ++counter + 0x7F4A7C15u;
}

// A unit in [0, 1] from a particle's seed, different for each salt (one per module).
float UnitOf(std::uint32_t seed, std::uint32_t salt) {
  // Depends on nothing but its arguments, so a particle keeps its place between two curves for its
  // whole life without storing it. Only the upper 24 bits are used, as many as a float holds
  // exactly.
  std::uint32_t h = seed ^ (salt * 0x9E3779B9u);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) * (1.0f / 16777215.0f);
}

// The salt keeps a particle's choices apart; with one value for all, a high x velocity would
// always come with a high y velocity and spin. Changing a number changes how effects with a fixed
// seed look.
enum Salt : std::uint32_t { kVelX = 1, kVelY, kVelZ, kSpeed, kDrag, kSpin, kSheet };

// Lifetime is never zero here, because SpawnOne raises it to at least 0.0001 and later changes
// only lengthen it.
float Normalised(float age, float lifetime) { return std::clamp(age / lifetime, 0.0f, 1.0f); }

// A curve for one particle: its own unit is worked out only when the curve picks between two.
float Eval(const MinMaxCurve& c, float t, std::uint32_t seed, std::uint32_t salt) {
  switch (c.mode) {
    case ParticleSystemCurveMode::Constant:
      return c.max;
    case ParticleSystemCurveMode::Curve:
      return c.curveMax.Evaluate(t) * c.curveMultiplier;
    default:
      return c.Evaluate(t, UnitOf(seed, salt));
  }
}
}  // namespace

// ---------------------------------------------------------------- curves

MinMaxCurve MinMaxCurve::Curve(AnimationCurve curve, float multiplier) {
  MinMaxCurve c;
  c.mode = ParticleSystemCurveMode::Curve;
  c.curveMax = std::move(curve);
  c.curveMultiplier = multiplier;
  return c;
}

MinMaxCurve MinMaxCurve::TwoCurves(AnimationCurve a, AnimationCurve b, float multiplier) {
  MinMaxCurve c;
  c.mode = ParticleSystemCurveMode::TwoCurves;
  c.curveMin = std::move(a);
  c.curveMax = std::move(b);
  c.curveMultiplier = multiplier;
  return c;
}

// The unit picks a place between the two ends and plays no part in the single modes. Constants 2
// and 6 with unit 0.25 give 3. For two curves the multiplier comes after the mix: 0.2 and 0.6 with
// unit 0.5 and multiplier 10 give 4.
float MinMaxCurve::Evaluate(float t, float unit) const {
  switch (mode) {
    case ParticleSystemCurveMode::Constant:
      return max;
    case ParticleSystemCurveMode::TwoConstants:
      return min + (max - min) * unit;
    case ParticleSystemCurveMode::Curve:
      return curveMax.Evaluate(t) * curveMultiplier;
    case ParticleSystemCurveMode::TwoCurves: {
      float a = curveMin.Evaluate(t), b = curveMax.Evaluate(t);
      return (a + (b - a) * unit) * curveMultiplier;
    }
  }
  return max;
}

// May be zero for an empty sprite list, but a grid has at least one frame. Callers that divide by
// it or index with it guard against zero themselves.
int ParticleSystem::TextureSheetAnimationModule::frameCount() const {
  if (mode == ParticleSystemAnimationMode::Sprites) return static_cast<int>(sprites.size());
  return std::max(numTilesX, 1) * std::max(numTilesY, 1);
}

// Gives each particle one frame for its whole life. The count is read now, so the tiles or sprites
// must be set before the call. With 4 frames a draw of 2.4 is floored to frame 2 when the particle
// spawns.
void ParticleSystem::TextureSheetAnimationModule::RandomFrame() {
  enabled = true;
  frameOverTime = 0.0f;
  startFrame = MinMaxCurve(0.0f, static_cast<float>(std::max(frameCount(), 1)));
  cycleCount = 1;
}

// ---------------------------------------------------------------- control

ParticleSystem::ParticleSystem() : autoSeed_(NextAutoSeed()) {}

void ParticleSystem::Awake() { RenderComponent::Awake(); }

// Only notes the wish to play. The first step or state query settles it, so settings made after
// enabling, playOnAwake among them, still count.
void ParticleSystem::OnEnable() { autoPlayPending_ = true; }

void ParticleSystem::ResolveAutoPlay() {
  if (!autoPlayPending_) return;
  // Cleared before anything else, so playing on awake is decided once per enabling. Play(false) is
  // enough, because each child system has a pending flag of its own.
  autoPlayPending_ = false;
  if (main.playOnAwake && state_ == State::Stopped) Play(false);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

// A paused system goes on where it was, a playing one is left alone, and only a stopped one starts
// its clock again. Particles still alive from an earlier run are kept.
void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) {
    ps->autoPlayPending_ = false;
    if (ps->state_ == State::Paused) {
      ps->state_ = State::Playing;
      continue;
    }
    if (ps->state_ == State::Playing) continue;
    ps->state_ = State::Playing;
    ps->emitting_ = true;
    ps->time_ = 0.0f;
    ps->emitCarry_ = 0.0f;
    ps->distanceCarry_ = 0.0f;
    // Forgets the old position, so a system moved while stopped does not emit along the whole way
    // it was carried.
    ps->hasLastPosition_ = false;
    ps->burstCycles_.assign(ps->emission.bursts.size(), 0);
    ps->stopHandled_ = false;
    if (ps->attractor_) ps->attractPending_ = true;
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  for (ParticleSystem* ps : Family(withChildren)) {
    ps->autoPlayPending_ = false;
    // Taken before the state and particles change. Stopping a system that was already idle must
    // not arm the stop action a second time.
    bool wasRunning = ps->state_ != State::Stopped || !ps->particles_.empty();
    // Without clearing, the particles left over live on: Simulate halts only for a paused system,
    // and the stop action waits until the last one is gone.
    ps->state_ = State::Stopped;
    ps->emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->particles_.clear();
    if (wasRunning) ps->stopHandled_ = false;
  }
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) {
    // A pending start is settled first. Left pending, it would be lost on a system that is not
    // playing yet: there would be nothing to pause, and the next step would start it.
    ps->ResolveAutoPlay();
    if (ps->state_ == State::Playing) ps->state_ = State::Paused;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) ps->particles_.clear();
}

// Works in every state, even stopped or paused, and needs no emission module. On a stopped system
// it arms the stop action again, which then runs once these particles have died.
void ParticleSystem::Emit(int count) {
  ResolveAutoPlay();
  for (int i = 0; i < count; ++i) SpawnOne();
  if (state_ == State::Stopped && count > 0) stopHandled_ = false;
  if (attractor_) attractPending_ = true;
}

bool ParticleSystem::isPlaying() {
  ResolveAutoPlay();
  return state_ == State::Playing;
}
bool ParticleSystem::isPaused() {
  ResolveAutoPlay();
  return state_ == State::Paused;
}
bool ParticleSystem::isStopped() {
  ResolveAutoPlay();
  return state_ == State::Stopped;
}
bool ParticleSystem::isEmitting() {
  ResolveAutoPlay();
  return state_ == State::Playing && emitting_;
}
bool ParticleSystem::IsAlive() {
  ResolveAutoPlay();
  return state_ != State::Stopped || !particles_.empty() || SubEmittersAlive();
}

bool ParticleSystem::SubEmittersAlive() const {
  if (!subEmitters.enabled) return false;
  // Looks one level down, and only at living particles: a sub-system that is playing but empty
  // does not count. The system itself is passed over, since both callers test its own particles
  // first.
  for (const SubEmitter& s : subEmitters.death) {
    const ParticleSystem* sub = s.system.get();
    if (sub && sub != this && !sub->particles_.empty()) return true;
  }
  return false;
}

// Whether the system will still emit by itself (rate, distance, a burst to come, or a loop).
bool ParticleSystem::MoreToCome() const {
  if (state_ == State::Stopped || !emitting_) return false;
  if (!emission.enabled) return false;
  if (main.loop) return true;
  const float t = main.duration > 0.0f ? time_ / main.duration : 1.0f;
  // Unit 1 asks for the upper of two values, so a rate picked between 0 and 5 counts as still
  // emitting.
  if (emission.rateOverTime.Evaluate(t, 1.0f) > 0.0f || emission.rateOverDistance.Evaluate(t, 1.0f) > 0.0f)
    return true;
  for (std::size_t b = 0; b < emission.bursts.size(); ++b) {
    // A burst added since Play has no counter yet and counts as not fired. With time 0.5, interval
    // 1 and duration 2, a burst that fired once is still due at 1.5; after the second, the next
    // would fall at 2.5, past the end.
    const int done = b < burstCycles_.size() ? burstCycles_[b] : 0;
    const ParticleBurst& burst = emission.bursts[b];
    if (burst.count > 0 && done < std::max(burst.cycles, 1) &&
        burst.time + static_cast<float>(done) * burst.interval < main.duration)
      return true;
  }
  return false;
}

// ---------------------------------------------------------------- spawning

void ParticleSystem::Seed() {
  // Seeding waits for the first particle, so randomSeed may be set after construction; 0 means the
  // automatic seed. Later changes to it have no effect, and a second Play carries on with the
  // sequence instead of repeating it.
  if (seeded_) return;
  random_.Seed(randomSeed != 0 ? randomSeed : autoSeed_);
  seeded_ = true;
}

// Adds one particle and draws its random values in a fixed order. A draw added, removed or moved
// changes all the following ones, and with them the look of effects that use a set seed. The
// origin, when given, is a point in the world, whichever space the system simulates in.
void ParticleSystem::SpawnOne(const glm::vec3* origin, const Color* color) {
  // At the limit new particles are dropped without notice; living ones are not replaced.
  if (static_cast<int>(particles_.size()) >= std::max(main.maxParticles, 0)) return;
  Seed();
  auto unit = [this] { return random_.NextUnit(); };
  glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ParticleSystemShapeType::Cone: {
        // The square root spreads the points evenly over the disc's area: a unit of 0.25 gives
        // half the radius, within which a quarter of the area lies. The tilt grows with that
        // distance, so with an angle of 30 degrees the middle goes straight ahead, halfway out
        // leaves at 15 and the rim at 30.
        float rho = std::sqrt(unit()), theta = 2.0f * kPi * unit();
        float a = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * rho;
        pos = glm::vec3(std::cos(theta), std::sin(theta), 0.0f) * (rho * shape.radius);
        dir = {std::sin(a) * std::cos(theta), std::sin(a) * std::sin(theta), std::cos(a)};
        break;
      }
      case ParticleSystemShapeType::Sphere: {
        // An even z with an even angle gives directions spread evenly over the sphere. The cube
        // root then fills its volume evenly: a unit of 0.125 lands at half the radius.
        float z = unit() * 2.0f - 1.0f, theta = 2.0f * kPi * unit();
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(theta), r * std::sin(theta), z};
        pos = dir * (shape.radius * std::cbrt(unit()));
        break;
      }
      case ParticleSystemShapeType::Circle: {
        float rho = std::sqrt(unit()), theta = 2.0f * kPi * unit();
        dir = {std::cos(theta), std::sin(theta), 0.0f};
        pos = dir * (rho * shape.radius);
        break;
      }
      case ParticleSystemShapeType::Box:
        // The box is centred on the emitter and boxSize is its full extent. The direction stays
        // the default, along z.
        pos = (glm::vec3(unit(), unit(), unit()) - glm::vec3(0.5f)) * shape.boxSize;
        break;
    }
  }
  const float cycle = main.duration > 0.0f ? std::clamp(time_ / main.duration, 0.0f, 1.0f) : 0.0f;
  Particle p;
  float speed = main.startSpeed.Evaluate(cycle, unit());
  p.lifetime = std::max(main.startLifetime.Evaluate(cycle, unit()), 1e-4f);
  p.startSize = main.startSize.Evaluate(cycle, unit());
  p.startColor = main.startColor.Pick(unit());
  // The given colour replaces the pick only after the draw was made, so the random sequence is the
  // same either way.
  if (color) p.startColor = *color;
  p.rotation = main.startRotation.Evaluate(cycle, unit());
  p.seed = random_.NextU32();
  if (textureSheetAnimation.enabled) p.startFrame = std::floor(textureSheetAnimation.startFrame.Evaluate(cycle, unit()));
  // The shape stands at the emitter; an origin moves it (emission along a path, sub-emitters).
  const Transform& tr = transform();
  glm::vec3 worldPos = tr.TransformPoint(pos);
  // TransformPoint has already added the emitter's position. Taking it off and adding the origin
  // moves the shape there and keeps its rotation and scale.
  if (origin) worldPos += *origin - tr.position();
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = worldPos;
    p.velocity = tr.TransformDirection(dir) * speed;
  } else {
    p.position = origin ? tr.InverseTransformPoint(worldPos) : pos;
    p.velocity = dir * speed;
  }
  particles_.push_back(p);
}

// Spawns the sub-emitters' particles where this one died. The colour handed on is the one at the
// end of its life, so if colour over life fades to nothing, an inheriting sub-emitter's particles
// start out transparent.
void ParticleSystem::KillWithSubEmitters(const Particle& p) {
  if (!subEmitters.enabled || subEmitters.death.empty()) return;
  const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
  const glm::vec3 world = local ? transform().TransformPoint(p.position) : p.position;
  const Color c = CurrentColor(p);
  for (const SubEmitter& s : subEmitters.death) {
    ParticleSystem* sub = s.system.get();
    // A system cannot be its own sub-emitter: Simulate is still packing its particle list at this
    // moment, and anything added to it would be lost or cut off by the resize that follows.
    if (!sub || sub == this || !sub->isActiveAndEnabled()) continue;
    for (int i = 0; i < s.count; ++i) sub->SpawnOne(&world, s.inheritColor ? &c : nullptr);
    if (sub->state_ == State::Stopped && s.count > 0) sub->stopHandled_ = false;
  }
}

void ParticleSystem::RunStopAction() {
  switch (main.stopAction) {
    case ParticleSystemStopAction::None:
      break;
    case ParticleSystemStopAction::Disable:
      gameObject().SetActive(false);
      break;
    case ParticleSystemStopAction::Destroy:
      engine::Destroy(&gameObject());
      break;
    case ParticleSystemStopAction::Callback:
      if (onStopped) onStopped();
      break;
  }
}

// ---------------------------------------------------------------- simulation

void ParticleSystem::Simulate(float dt) {
  ResolveAutoPlay();
  if (state_ == State::Paused) return;
  ParticleAttractor* attractor = attractor_.get();
  // The link may be stale: an attractor since pointed at another system is ignored here. Without a
  // destination, particles live and die as usual.
  if (attractor && attractor->system() != this) attractor = nullptr;
  GameObject* target = attractor ? attractor->destination.get() : nullptr;
  int arrivals = 0;
  const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
  if (dt > 0.0f && !particles_.empty()) {
    glm::vec3 g = kGravity * main.gravityModifier;
    if (local) g = transform().InverseTransformDirection(g);
    // Velocity over life given in the other space turns into the simulation's.
    glm::mat3 volToSim(1.0f);
    const bool vol = velocityOverLifetime.enabled;
    if (vol && velocityOverLifetime.space != main.simulationSpace) {
      // Only the 3 by 3 part of the matrix is kept, since a velocity is turned and scaled but must
      // not be shifted by the object's position.
      glm::mat3 l2w(transform().localToWorldMatrix());
      volToSim = local ? glm::mat3(transform().worldToLocalMatrix()) : l2w;
    }
    const bool drag = limitVelocityOverLifetime.enabled;
    // A constant drag slows every particle by the same factor.
    const MinMaxCurve& dragCurve = limitVelocityOverLifetime.drag;
    const bool dragConstant = dragCurve.mode == ParticleSystemCurveMode::Constant;
    // The exponential makes the slowing independent of the step length: drag 2 over 0.5 seconds
    // leaves e^-1, about 0.37 of the speed, in one step or in ten.
    const float dragFactor = dragConstant ? std::exp(-std::max(0.0f, dragCurve.max) * dt) : 1.0f;
    const bool spin = rotationOverLifetime.enabled;
    glm::vec3 home(0.0f);
    if (target) home = local ? transform().InverseTransformPoint(target->transform().position()) : target->transform().position();
    const float flightTime = attractor ? std::max(attractor->duration, 1e-4f) : 1.0f;
    // Survivors are moved forward over the gaps in a single pass, which keeps their order. If 1
    // and 3 of five die, then 0, 2 and 4 end up in the first three places and w is 3. As w never
    // passes i, no particle is overwritten before it has been read.
    std::size_t w = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
      Particle p = particles_[i];
      const float t = Normalised(p.age, p.lifetime);
      p.age += dt;
      if (target && p.age >= attractor->delay) {
        // A negative flight marks a particle that has not set off. From here on gravity, drag and
        // velocity no longer move it: its place is a blend between where it set off and the
        // destination's present position, so it follows a moving target.
        if (p.flight < 0.0f) {
          p.flight = 0.0f;
          p.flightFrom = p.position;
          // Colour and size over life run on to the arrival.
          p.lifetime = std::max(p.lifetime, p.age + flightTime);
        }
        p.flight += dt;
        const float f = std::min(p.flight / flightTime, 1.0f);
        p.position = glm::mix(p.flightFrom, home, attractor->ease.Evaluate(f));
        // An arrival takes the particle out without its death sub-emitters. Arrivals are only
        // counted here, and the callbacks wait until the list is whole again.
        if (f >= 1.0f) {
          ++arrivals;
          continue;
        }
        particles_[w++] = p;
        continue;
      }
      // With a target, a particle past its lifetime is kept until the attractor's delay is over,
      // so none is lost before it can fly.
      if (p.age >= p.lifetime && !target) {
        KillWithSubEmitters(p);
        continue;
      }
      p.velocity += g * dt;
      if (drag) {
        p.velocity *= dragConstant ? dragFactor : std::exp(-std::max(0.0f, Eval(dragCurve, t, p.seed, kDrag)) * dt);
      }
      // Velocity over life goes into this copy only. Stored in the particle, it would pile up step
      // after step, and so would the speed modifier.
      glm::vec3 v = p.velocity;
      if (vol) {
        const VelocityOverLifetimeModule& m = velocityOverLifetime;
        v += volToSim * glm::vec3(Eval(m.x, t, p.seed, kVelX), Eval(m.y, t, p.seed, kVelY), Eval(m.z, t, p.seed, kVelZ));
        v *= Eval(m.speedModifier, t, p.seed, kSpeed);
      }
      p.position += v * dt;
      if (spin) p.rotation += Eval(rotationOverLifetime.angularVelocity, t, p.seed, kSpin) * dt;
      particles_[w++] = p;
    }
    particles_.resize(w);
  }
  // Emission comes after the movement, so new particles are first aged and moved in the next step.
  if (state_ == State::Playing && emitting_ && dt > 0.0f) {
    float t1 = time_ + dt;
    if (emission.enabled) {
      const float cycle = main.duration > 0.0f ? std::clamp(time_ / main.duration, 0.0f, 1.0f) : 0.0f;
      // The fraction of a particle is carried over, or low rates would never emit. A rate of 10
      // with steps of 0.016 adds 0.16 each time: the seventh step reaches 1.12, spawns one and
      // keeps 0.12. Unit 0.5 takes the middle of a rate given as two values.
      emitCarry_ += std::max(0.0f, emission.rateOverTime.Evaluate(cycle, 0.5f)) * dt;
      int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      for (int i = 0; i < n; ++i) SpawnOne();
      // Along the way the object moved since the last step, evenly spaced.
      const float perUnit = std::max(0.0f, emission.rateOverDistance.Evaluate(cycle, 0.5f));
      const glm::vec3 here = transform().position();
      if (perUnit > 0.0f && hasLastPosition_) {
        const glm::vec3 moved = here - lastPosition_;
        const float before = distanceCarry_;
        distanceCarry_ += glm::length(moved) * perUnit;
        const int k = static_cast<int>(distanceCarry_);
        for (int i = 0; i < k; ++i) {
          // The i-th spawn lies where the carried count crossed the next whole number.
          const float span = distanceCarry_ - before;
          // With 0.4 carried and 2 more earned on the way, the count reaches 2.4 and two spawn:
          // the first at (1 - 0.4) / 2 = 0.3 of the way, the second at 0.8.
          const float at = span > 0.0f ? (static_cast<float>(i + 1) - before) / span : 1.0f;
          const glm::vec3 origin = lastPosition_ + moved * std::clamp(at, 0.0f, 1.0f);
          SpawnOne(&origin);
        }
        distanceCarry_ -= static_cast<float>(k);
      }
      // Noted even while the distance rate is zero, so that raising it later does not emit for
      // ground covered before.
      lastPosition_ = here;
      hasLastPosition_ = true;
      if (burstCycles_.size() != emission.bursts.size()) burstCycles_.resize(emission.bursts.size(), 0);
      for (std::size_t b = 0; b < emission.bursts.size(); ++b) {
        const ParticleBurst& burst = emission.bursts[b];
        // A loop, so a long step catches up on all cycles it passed. With time 0.5 and interval
        // 0.25, a step ending at 0.8 fires those due at 0.5 and 0.75. An interval of 0 fires all
        // cycles at once.
        while (burstCycles_[b] < std::max(burst.cycles, 1) &&
               burst.time + static_cast<float>(burstCycles_[b]) * burst.interval < t1) {
          for (int i = 0; i < burst.count; ++i) SpawnOne();
          ++burstCycles_[b];
        }
      }
    }
    time_ = t1;
    if (time_ >= main.duration) {
      if (main.loop && main.duration > 0.0f) {
        // The time past the end is kept, so loops do not drift: a duration of 2 reached at 2.03
        // goes on from 0.03.
        time_ = std::fmod(time_, main.duration);
        std::fill(burstCycles_.begin(), burstCycles_.end(), 0);
      } else {
        time_ = main.duration;
        // Only emission ends here. The system still counts as playing until its last particle has
        // gone.
        emitting_ = false;
      }
    }
  }
  if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
  if (attractor) {
    // The total is raised before the callbacks, so the first one already sees all of this step's
    // arrivals. They may call Emit or Clear, since no loop over the particles is running.
    attractor->arrived_ += arrivals;
    for (int i = 0; i < arrivals; ++i) {
      if (attractor->onAttracted) attractor->onAttracted();
    }
    if (attractPending_ && particles_.empty() && !MoreToCome()) {
      // Cleared before the callback, so a callback that emits or plays again can arm it for
      // another round.
      attractPending_ = false;
      if (attractor->onAllAttracted) attractor->onAllAttracted();
    }
  }
  if (state_ == State::Stopped && !stopHandled_ && particles_.empty() && !SubEmittersAlive()) {
    // Marked before the action for the same reason. The action comes last in the step because it
    // may switch off or destroy the object, or run a callback that restarts it.
    stopHandled_ = true;
    RunStopAction();
  }
}

// ---------------------------------------------------------------- drawing

Color ParticleSystem::CurrentColor(const Particle& p) const {
  Color c = p.startColor;
  if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(Normalised(p.age, p.lifetime));
  return c;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  if (!sizeOverLifetime.enabled) return p.startSize;
  return p.startSize * sizeOverLifetime.size.Evaluate(Normalised(p.age, p.lifetime));
}

int ParticleSystem::CurrentFrame(const Particle& p) const {
  const TextureSheetAnimationModule& m = textureSheetAnimation;
  if (!m.enabled) return 0;
  const int n = m.frameCount();
  if (n <= 0) return 0;
  const float t = Normalised(p.age, p.lifetime);
  // A random start can come out equal to the frame count, one past the last frame, so it is held
  // at the last one.
  const float start = std::clamp(p.startFrame, 0.0f, static_cast<float>(n - 1));
  // With 4 frames, one cycle, start frame 2 and a curve value of 0.75, this adds 3 and gives 5,
  // which wraps to frame 1. The doubled remainder below also brings negative values into range: -1
  // becomes 3.
  const float over = Eval(m.frameOverTime, t, p.seed, kSheet) * static_cast<float>(n * std::max(m.cycleCount, 1));
  const int frame = static_cast<int>(std::floor(start + over));
  return ((frame % n) + n) % n;
}

// Finds the picture for a frame and never fails: a missing entry in the sprite list gives way to
// the system's own sprite, and that to the soft circle. The aspect is width over height with the
// height at 1, so a particle's size is its height.
const Sprite& ParticleSystem::FrameSprite(int frame, Rect& uv, glm::vec2& aspect) const {
  const TextureSheetAnimationModule& m = textureSheetAnimation;
  const Sprite* spr = sprite && sprite->texture() ? sprite.get() : SoftCircle().get();
  if (m.enabled && m.mode == ParticleSystemAnimationMode::Sprites) {
    if (frame >= 0 && frame < static_cast<int>(m.sprites.size()) && m.sprites[frame] && m.sprites[frame]->texture())
      spr = m.sprites[frame].get();
    uv = spr->uvRect();
    aspect = spr->rect().height > 0 ? glm::vec2(spr->rect().width / spr->rect().height, 1.0f) : glm::vec2(1.0f);
    return *spr;
  }
  uv = spr->uvRect();
  float w = spr->rect().width, h = spr->rect().height;
  if (m.enabled && m.mode == ParticleSystemAnimationMode::Grid) {
    const int nx = std::max(m.numTilesX, 1), ny = std::max(m.numTilesY, 1);
    const int col = frame % nx, row = frame / nx;
    const float tw = uv.width / static_cast<float>(nx), th = uv.height / static_cast<float>(ny);
    // Frames run from the top row down, while v grows upwards. In a grid of 4 by 2, frame 5 is
    // column 1 of row 1: over a full texture its rectangle starts at u 0.25 and v 1 - 2 * 0.5 = 0,
    // the bottom row.
    uv = Rect(uv.x + static_cast<float>(col) * tw, uv.yMax() - static_cast<float>(row + 1) * th, tw, th);
    w /= static_cast<float>(nx);
    h /= static_cast<float>(ny);
  }
  aspect = h > 0 ? glm::vec2(w / h, 1.0f) : glm::vec2(1.0f);
  return *spr;
}

// Fills verts_ and indices_ with a quad for each visible particle, replacing what they held. The
// projection gives the centre, the pixels per unit and the depth, or returns false to leave the
// particle out. Unless allTextures is set, only particles whose frame uses the given texture are
// taken.
template <typename Project>
void ParticleSystem::BuildQuads(Project project, float sizeScale, const Texture* only, bool allTextures) {
  verts_.clear();
  indices_.clear();
  const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
  const glm::mat4 toWorld = local ? transform().localToWorldMatrix() : glm::mat4(1.0f);
  const bool stretch = renderer.renderMode == ParticleSystemRenderMode::Stretch;
  const bool sheet = textureSheetAnimation.enabled;
  // Each frame's texture, texture rectangle and shape, worked out once for all particles.
  frames_.clear();
  const int frameCount = sheet ? std::max(textureSheetAnimation.frameCount(), 1) : 1;
  for (int f = 0; f < frameCount; ++f) {
    FrameLook look;
    look.texture = FrameSprite(f, look.uv, look.aspect).texture().get();
    frames_.push_back(look);
  }
  for (const Particle& p : particles_) {
    const FrameLook& look = frames_[sheet ? std::min(CurrentFrame(p), frameCount - 1) : 0];
    if (!allTextures && look.texture != only) continue;
    const Rect& uv = look.uv;
    const glm::vec2 aspect = look.aspect;
    Color c = CurrentColor(p);
    float size = CurrentSize(p);
    glm::vec3 world = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
    glm::vec2 centre;
    float pixelsPerUnit = 0.0f, depth = 0.0f;
    if (!project(world, centre, pixelsPerUnit, depth)) continue;
    const float scale = pixelsPerUnit * sizeScale;
    if (size * scale <= 0.0f || c.a <= 0.0f) continue;
    // The quad's axes on screen: x along the sprite's width, y along its height.
    glm::vec2 ax, ay;
    if (stretch) {
      // A fourth component of 0 turns and scales the velocity without adding the object's
      // position. Motion from velocity over life is not part of p.velocity, so it does not affect
      // the stretch.
      glm::vec3 v = local ? glm::vec3(toWorld * glm::vec4(p.velocity, 0.0f)) : p.velocity;
      const float speed = glm::length(v);
      glm::vec2 ahead, dir(1.0f, 0.0f);
      float ppu2 = 0.0f, depth2 = 0.0f;
      // The direction on screen is found by projecting a second point 0.01 units further along the
      // path, which also takes perspective into account. Motion straight towards the viewer gives
      // no direction, and the quad then lies along x.
      if (speed > 1e-6f && project(world + v * (0.01f / speed), ahead, ppu2, depth2)) {
        glm::vec2 d = ahead - centre;
        if (glm::length(d) > 1e-6f) dir = glm::normalize(d);
      }
      // Size 1 with length scale 2, and speed 3 with velocity scale 0.1, give a length of 2.3
      // units. The particle's rotation is not used in this mode.
      const float length = (size * renderer.lengthScale + speed * renderer.velocityScale) * scale;
      ax = dir * (length * 0.5f);
      ay = glm::vec2(-dir.y, dir.x) * (size * scale * 0.5f);
    } else {
      const glm::vec2 h = aspect * (size * scale * 0.5f);
      if (p.rotation != 0.0f) {
        const float r = glm::radians(p.rotation), cs = std::cos(r), sn = std::sin(r);
        ax = glm::vec2(cs, sn) * h.x;
        ay = glm::vec2(-sn, cs) * h.y;
      } else {
        ax = {h.x, 0.0f};
        ay = {0.0f, h.y};
      }
    }
    int base = static_cast<int>(verts_.size());
    verts_.push_back({centre - ax - ay, c, {uv.x, uv.y}, depth});
    verts_.push_back({centre + ax - ay, c, {uv.xMax(), uv.y}, depth});
    verts_.push_back({centre + ax + ay, c, {uv.xMax(), uv.yMax()}, depth});
    verts_.push_back({centre - ax + ay, c, {uv.x, uv.yMax()}, depth});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

// Draws the particles grouped by texture, each group in one call. Particles keep their order
// within a group, but across groups the order of the textures decides which lies on top.
template <typename Project>
void ParticleSystem::DrawWith(Painter& painter, Project project, float sizeScale) {
  if (particles_.empty() || !painter.canDraw()) return;
  // One batch per texture: a sprite list may use several.
  textures_.clear();
  Rect uv;
  glm::vec2 aspect;
  if (textureSheetAnimation.enabled && textureSheetAnimation.mode == ParticleSystemAnimationMode::Sprites) {
    const int n = textureSheetAnimation.frameCount();
    for (int f = 0; f < std::max(n, 1); ++f) {
      const Texture* t = FrameSprite(f, uv, aspect).texture().get();
      if (std::find(textures_.begin(), textures_.end(), t) == textures_.end()) textures_.push_back(t);
    }
  } else {
    textures_.push_back(FrameSprite(0, uv, aspect).texture().get());
  }
  const bool additive = renderer.blendMode != BlendMode::Alpha;
  if (additive) painter.PushBlend(renderer.blendMode);
  for (const Texture* t : textures_) {
    // With a single texture the comparison for each particle is left out. With several, the whole
    // particle list is walked once per texture.
    BuildQuads(project, sizeScale, t, textures_.size() == 1);
    if (!verts_.empty()) painter.DrawGeometry(verts_, indices_, t);
  }
  if (additive) painter.PopBlend();
}

bool ParticleSystem::ProjectToScreen(const glm::mat4& worldToScreen, const glm::vec3& world, glm::vec2& screen,
                                     float& ppu, float& depth) const {
  depth = 0.0f;
  glm::vec4 s = worldToScreen * glm::vec4(world, 1.0f);
  screen = {s.x, s.y};
  // Without perspective the scale is the same everywhere, so it is passed once as sizeScale and
  // this stays 1; setting both would scale the size twice.
  ppu = 1.0f;
  return true;
}

void ParticleSystem::DrawParticles(Painter& painter, const glm::mat4& worldToScreen) {
  // The length of the matrix's first column is the pixels that one unit along x covers. Size uses
  // this one number for both directions, so a matrix that scales unevenly does not distort the
  // particles.
  float scale = glm::length(glm::vec3(worldToScreen[0]));
  DrawWith(
      painter,
      [&](const glm::vec3& world, glm::vec2& screen, float& ppu, float& depth) {
        return ProjectToScreen(worldToScreen, world, screen, ppu, depth);
      },
      scale);
}

// Gives the corners of all particles, whatever their texture, four to a quad. The list is the
// system's working buffer: the next draw or call overwrites it, so use or copy it before then.
const std::vector<PaintVertex>& ParticleSystem::ScreenQuads(const glm::mat4& worldToScreen) {
  float scale = glm::length(glm::vec3(worldToScreen[0]));
  BuildQuads(
      [&](const glm::vec3& world, glm::vec2& screen, float& ppu, float& depth) {
        return ProjectToScreen(worldToScreen, world, screen, ppu, depth);
      },
      scale, nullptr, true);
  return verts_;
}

void ParticleSystem::Draw(FrameContext& frame) {
  if (!drawInWorld) return;
  const CameraView& view = frame.view;
  DrawWith(
      frame.painter,
      [&](const glm::vec3& world, glm::vec2& screen, float& ppu, float& depth) {
        glm::vec3 s = view.WorldToScreen(world);
        // Tested at the centre only: a particle whose middle is nearer than the near plane
        // vanishes as a whole instead of being cut.
        if (s.z < view.nearClip) return false;
        depth = s.z;
        screen = {s.x, s.y};
        ppu = view.PixelsPerUnit(s.z);
        return true;
      },
      1.0f);
}

// ---------------------------------------------------------------- attractor

ParticleSystem* ParticleAttractor::system() const {
  // A system set by hand comes first; otherwise the one on the same object is used, which may be
  // null.
  if (ParticleSystem* ps = particleSystem.get()) return ps;
  return GetComponent<ParticleSystem>();
}

// Called on enabling and again in each LateUpdate, so a system that is set or changed later is
// picked up too; once tied, it does nothing. The link is made before IsAlive is asked, because
// that call may start a waiting system, and Play looks at the link.
void ParticleAttractor::Bind() {
  ParticleSystem* ps = system();
  if (ps && ps->attractor_.get() != this) {
    ps->attractor_ = this;
    // A system already going hands its particles over.
    if (ps->IsAlive()) ps->attractPending_ = true;
  }
}

void ParticleAttractor::OnEnable() { Bind(); }

void ParticleAttractor::LateUpdate() { Bind(); }

void ParticleAttractor::OnDisable() {
  ParticleSystem* ps = system();
  // Lets go only if the system is still tied to this attractor, so one that has taken over since
  // is not cut off. Particles in flight go back to their own movement, and the pending notice is
  // dropped with the link.
  if (ps && ps->attractor_.get() == this) {
    ps->attractor_.reset();
    ps->attractPending_ = false;
  }
}

}  // namespace engine
