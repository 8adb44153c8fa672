#pragma once
// Particle systems: emission over time and in bursts, a spawn shape, start values (constant or a
// random pick between two), gravity, colour and size over each particle's life, and the
// play / stop / pause state. The renderer advances every system after LateUpdate on scaled time
// (time scale 0 freezes them). Particles draw as camera-facing sprites (a soft circle unless a
// sprite is given). Randomness comes from the system's own seeded source, so runs repeat.
//
// A system stops when Stop() is called or, not looping, when its duration has passed; once it is
// stopped and its last particle has died, the stop action runs (Callback: onStopped).
//
// Inside the interface, the canvas draws the system itself with DrawParticles() and sets
// drawInWorld to false so the cameras leave it alone.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/random.h"
#include "engine/render/color.h"
#include "engine/render/curves.h"
#include "engine/render/painter.h"
#include "engine/render/render_component.h"
#include "engine/render/sprite.h"

namespace engine {

// A constant, or a value picked uniformly between two constants.
struct MinMaxCurve {
  float min = 0.0f;
  float max = 0.0f;
  MinMaxCurve() = default;
  MinMaxCurve(float constant) : min(constant), max(constant) {}  // NOLINT: a number is a curve
  MinMaxCurve(float a, float b) : min(a), max(b) {}
  float constant() const { return max; }
  float Pick(float unit) const { return min + (max - min) * unit; }
};

// A colour, or a colour picked between two.
struct MinMaxGradient {
  Color min = Color::White();
  Color max = Color::White();
  MinMaxGradient() = default;
  MinMaxGradient(Color constant) : min(constant), max(constant) {}  // NOLINT: a colour is a gradient
  MinMaxGradient(Color a, Color b) : min(a), max(b) {}
  Color color() const { return max; }
  Color Pick(float unit) const { return Color::LerpUnclamped(min, max, unit); }
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleSystemShapeType { Cone, Sphere, Circle, Box };

struct ParticleBurst {
  float time = 0.0f;    // seconds into the cycle
  int count = 10;
  int cycles = 1;       // how often it repeats
  float interval = 0.01f;
};

struct Particle {
  glm::vec3 position{0.0f};  // in the simulation space
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float startSize = 1.0f;
  Color startColor = Color::White();
};

class ParticleSystem : public RenderComponent {
 public:
  ParticleSystem();

  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    MinMaxCurve startLifetime = 5.0f;
    MinMaxCurve startSpeed = 5.0f;
    MinMaxCurve startSize = 1.0f;
    MinMaxGradient startColor = Color::White();
    float gravityModifier = 0.0f;  // times (0, -9.81, 0)
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    bool playOnAwake = true;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  } main;

  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
  } emission;

  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;   // cone: degrees between the axis (+Z) and its side
    float radius = 1.0f;   // cone base, sphere, circle
    glm::vec3 boxSize{1.0f};
  } shape;

  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
  } colorOverLifetime;

  struct SizeOverLifetimeModule {
    bool enabled = false;
    AnimationCurve size = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
  } sizeOverLifetime;

  SpritePtr sprite;                    // null: a soft white circle
  std::function<void()> onStopped;     // stopAction Callback
  bool drawInWorld = true;             // false while a canvas draws this system
  std::uint32_t randomSeed = 0;        // 0: picked from the order systems are made in

  // ---- control (withChildren: the same for systems on child objects)
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Spawns count particles now (even when stopped).
  void Emit(int count);

  bool isPlaying();
  bool isPaused();
  bool isStopped();
  bool isEmitting();
  // Playing, or particles still alive.
  bool IsAlive();
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Draws the particles with a matrix from world space to screen pixels (x, y); sizes scale by
  // the matrix's x axis. The interface passes its canvas transform here.
  void DrawParticles(Painter& painter, const glm::mat4& worldToScreen);

  bool wantsSimulation() const override { return true; }
  void Simulate(float deltaTime) override;
  void Draw(FrameContext& frame) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  enum class State { Stopped, Playing, Paused };
  void ResolveAutoPlay();
  void SpawnOne();
  void RunStopAction();
  template <typename Project>
  void DrawWith(Painter& painter, Project project, float sizeScale);
  std::vector<ParticleSystem*> Family(bool withChildren);

  State state_ = State::Stopped;
  bool emitting_ = false;
  bool autoPlayPending_ = false;
  bool stopHandled_ = true;  // the stop action ran for the current stop
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;
  std::vector<int> burstCycles_;
  std::vector<Particle> particles_;
  XoshiroSource random_;
  bool seeded_ = false;
  std::uint32_t autoSeed_ = 0;
  std::vector<PaintVertex> verts_;
  std::vector<int> indices_;
};

}  // namespace engine
