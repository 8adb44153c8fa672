#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/engine.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
const glm::vec3 kGravity(0.0f, -9.81f, 0.0f);

const SpritePtr& SoftCircle() {
  static const SpritePtr s = Sprite::FromShape(Shape::SoftCircle(64.0f));
  return s;
}

std::uint32_t NextAutoSeed() {
  static std::uint32_t counter = 0;
  return 0x9E3779B9u * ++counter + 0x7F4A7C15u;
}
}  // namespace

ParticleSystem::ParticleSystem() : autoSeed_(NextAutoSeed()) {}

void ParticleSystem::Awake() { RenderComponent::Awake(); }

void ParticleSystem::OnEnable() { autoPlayPending_ = true; }

void ParticleSystem::ResolveAutoPlay() {
  if (!autoPlayPending_) return;
  autoPlayPending_ = false;
  if (main.playOnAwake && state_ == State::Stopped) Play(false);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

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
    ps->burstCycles_.assign(ps->emission.bursts.size(), 0);
    ps->stopHandled_ = false;
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  for (ParticleSystem* ps : Family(withChildren)) {
    ps->autoPlayPending_ = false;
    bool wasRunning = ps->state_ != State::Stopped || !ps->particles_.empty();
    ps->state_ = State::Stopped;
    ps->emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->particles_.clear();
    if (wasRunning) ps->stopHandled_ = false;
  }
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) {
    ps->ResolveAutoPlay();
    if (ps->state_ == State::Playing) ps->state_ = State::Paused;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) ps->particles_.clear();
}

void ParticleSystem::Emit(int count) {
  ResolveAutoPlay();
  for (int i = 0; i < count; ++i) SpawnOne();
  if (state_ == State::Stopped && count > 0) stopHandled_ = false;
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
  return state_ != State::Stopped || !particles_.empty();
}

void ParticleSystem::SpawnOne() {
  if (static_cast<int>(particles_.size()) >= std::max(main.maxParticles, 0)) return;
  if (!seeded_) {
    random_.Seed(randomSeed != 0 ? randomSeed : autoSeed_);
    seeded_ = true;
  }
  auto unit = [this] { return random_.NextUnit(); };
  glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ParticleSystemShapeType::Cone: {
        float rho = std::sqrt(unit()), theta = 2.0f * kPi * unit();
        float a = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * rho;
        pos = glm::vec3(std::cos(theta), std::sin(theta), 0.0f) * (rho * shape.radius);
        dir = {std::sin(a) * std::cos(theta), std::sin(a) * std::sin(theta), std::cos(a)};
        break;
      }
      case ParticleSystemShapeType::Sphere: {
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
        pos = (glm::vec3(unit(), unit(), unit()) - glm::vec3(0.5f)) * shape.boxSize;
        break;
    }
  }
  Particle p;
  float speed = main.startSpeed.Pick(unit());
  p.lifetime = std::max(main.startLifetime.Pick(unit()), 1e-4f);
  p.startSize = main.startSize.Pick(unit());
  p.startColor = main.startColor.Pick(unit());
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform().TransformPoint(pos);
    p.velocity = transform().TransformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  particles_.push_back(p);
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

void ParticleSystem::Simulate(float dt) {
  ResolveAutoPlay();
  if (state_ == State::Paused) return;
  if (dt > 0.0f) {
    glm::vec3 g = kGravity * main.gravityModifier;
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local) g = transform().InverseTransformDirection(g);
    std::size_t w = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
      Particle p = particles_[i];
      p.age += dt;
      if (p.age >= p.lifetime) continue;
      p.velocity += g * dt;
      p.position += p.velocity * dt;
      particles_[w++] = p;
    }
    particles_.resize(w);
  }
  if (state_ == State::Playing && emitting_ && dt > 0.0f) {
    float t1 = time_ + dt;
    if (emission.enabled) {
      emitCarry_ += std::max(0.0f, emission.rateOverTime.Pick(0.5f)) * dt;
      int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      for (int i = 0; i < n; ++i) SpawnOne();
      if (burstCycles_.size() != emission.bursts.size()) burstCycles_.resize(emission.bursts.size(), 0);
      for (std::size_t b = 0; b < emission.bursts.size(); ++b) {
        const ParticleBurst& burst = emission.bursts[b];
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
        time_ = std::fmod(time_, main.duration);
        std::fill(burstCycles_.begin(), burstCycles_.end(), 0);
      } else {
        time_ = main.duration;
        emitting_ = false;
      }
    }
  }
  if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
  if (state_ == State::Stopped && !stopHandled_ && particles_.empty()) {
    stopHandled_ = true;
    RunStopAction();
  }
}

template <typename Project>
void ParticleSystem::DrawWith(Painter& painter, Project project, float sizeScale) {
  if (particles_.empty() || !painter.canDraw()) return;
  const SpritePtr& spr = sprite && sprite->texture() ? sprite : SoftCircle();
  Rect uv = spr->uvRect();
  glm::vec2 aspect = spr->rect().height > 0 ? glm::vec2(spr->rect().width / spr->rect().height, 1.0f) : glm::vec2(1.0f);
  verts_.clear();
  indices_.clear();
  const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
  const glm::mat4 toWorld = local ? transform().localToWorldMatrix() : glm::mat4(1.0f);
  for (const Particle& p : particles_) {
    float t = p.age / p.lifetime;
    Color c = p.startColor;
    if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(t);
    float size = p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(t) : 1.0f);
    glm::vec3 world = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
    glm::vec2 centre;
    float pixelsPerUnit = 0.0f, depth = 0.0f;
    if (!project(world, centre, pixelsPerUnit, depth)) continue;
    glm::vec2 h = aspect * (size * pixelsPerUnit * sizeScale * 0.5f);
    if (h.x <= 0.0f || c.a <= 0.0f) continue;
    int base = static_cast<int>(verts_.size());
    verts_.push_back({centre + glm::vec2(-h.x, -h.y), c, {uv.x, uv.y}, depth});
    verts_.push_back({centre + glm::vec2(h.x, -h.y), c, {uv.xMax(), uv.y}, depth});
    verts_.push_back({centre + glm::vec2(h.x, h.y), c, {uv.xMax(), uv.yMax()}, depth});
    verts_.push_back({centre + glm::vec2(-h.x, h.y), c, {uv.x, uv.yMax()}, depth});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  painter.DrawGeometry(verts_, indices_, spr->texture().get());
}

void ParticleSystem::DrawParticles(Painter& painter, const glm::mat4& worldToScreen) {
  float scale = glm::length(glm::vec3(worldToScreen[0]));
  DrawWith(
      painter,
      [&](const glm::vec3& world, glm::vec2& screen, float& ppu, float& depth) {
        depth = 0.0f;
        glm::vec4 s = worldToScreen * glm::vec4(world, 1.0f);
        screen = {s.x, s.y};
        ppu = 1.0f;
        return true;
      },
      scale);
}

void ParticleSystem::Draw(FrameContext& frame) {
  if (!drawInWorld) return;
  const CameraView& view = frame.view;
  DrawWith(
      frame.painter,
      [&](const glm::vec3& world, glm::vec2& screen, float& ppu, float& depth) {
        glm::vec3 s = view.WorldToScreen(world);
        if (s.z < view.nearClip) return false;
        depth = s.z;
        screen = {s.x, s.y};
        ppu = view.PixelsPerUnit(s.z);
        return true;
      },
      1.0f);
}

}  // namespace engine
