#pragma once
// Particle systems: emission over time, over distance moved and in bursts, a spawn shape, start
// values (constants, a random pick between two, or curves over the system's cycle), gravity,
// velocity and drag over each particle's life, rotation and angular velocity, colour and size
// over life, sprite-sheet frames or a random sprite from a list, camera-facing or stretched
// quads, alpha or additive blending, and sub-emitters that burst where a particle dies. The
// renderer advances every system after LateUpdate on scaled time (time scale 0 freezes them).
// Randomness comes from the system's own seeded source, so runs repeat.
//
// A system stops when Stop() is called or, not looping, when its duration has passed; once it is
// stopped and its last particle (and the last of its sub-emitters') has died, the stop action
// runs (Callback: onStopped).
//
// Inside the interface, the canvas draws the system itself with DrawParticles() and sets
// drawInWorld to false so the cameras leave it alone; there, world space is screen pixels. A
// ParticleAttractor on the system's object flies its particles to a target and reports when all
// of them have arrived.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/core/random.h"
#include "engine/render/color.h"
#include "engine/render/curves.h"
#include "engine/render/painter.h"
#include "engine/render/render_component.h"
#include "engine/render/sprite.h"

namespace engine {

enum class ParticleSystemCurveMode { Constant, TwoConstants, Curve, TwoCurves };

// A constant, a value picked uniformly between two constants, or a curve (or a pick between two
// curves) over a normalised time: the particle's life for the over-lifetime modules, the system's
// cycle for start values and emission rates.
struct MinMaxCurve {
  ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
  float min = 0.0f;
  float max = 0.0f;
  AnimationCurve curveMin;
  AnimationCurve curveMax;
  float curveMultiplier = 1.0f;

  MinMaxCurve() = default;
  MinMaxCurve(float constant) : min(constant), max(constant) {}  // NOLINT: a number is a curve
  MinMaxCurve(float a, float b) : mode(ParticleSystemCurveMode::TwoConstants), min(a), max(b) {}
  static MinMaxCurve Curve(AnimationCurve curve, float multiplier = 1.0f);
  static MinMaxCurve TwoCurves(AnimationCurve a, AnimationCurve b, float multiplier = 1.0f);

  float constant() const { return max; }
  // The value at normalised time t for a random unit in [0, 1].
  float Evaluate(float t, float unit) const;
  float Pick(float unit) const { return Evaluate(0.0f, unit); }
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
enum class ParticleSystemRenderMode { Billboard, Stretch };
enum class ParticleSystemAnimationMode { Grid, Sprites };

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
  float rotation = 0.0f;     // degrees, counter-clockwise on screen
  float startFrame = 0.0f;   // texture sheet: first frame (whole frames)
  std::uint32_t seed = 0;    // this particle's picks between two curves
  float flight = -1.0f;      // seconds flying to an attractor (negative: not yet)
  glm::vec3 flightFrom{0.0f};
};

class ParticleAttractor;

class ParticleSystem : public RenderComponent {
 public:
  ParticleSystem();

  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    MinMaxCurve startLifetime = 5.0f;
    MinMaxCurve startSpeed = 5.0f;
    MinMaxCurve startSize = 1.0f;
    MinMaxCurve startRotation = 0.0f;  // degrees
    MinMaxGradient startColor = Color::White();
    float gravityModifier = 0.0f;  // times (0, -9.81, 0)
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    bool playOnAwake = true;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  } main;

  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.0f;      // particles per second
    MinMaxCurve rateOverDistance = 0.0f;   // particles per world unit the system's object moves
    std::vector<ParticleBurst> bursts;
  } emission;

  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;   // cone: degrees between the axis (+Z) and its side
    float radius = 1.0f;   // cone base, sphere, circle
    glm::vec3 boxSize{1.0f};
  } shape;

  // Added to each particle's own velocity (units per second over its life).
  struct VelocityOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve x = 0.0f, y = 0.0f, z = 0.0f;
    ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
    MinMaxCurve speedModifier = 1.0f;  // multiplies the whole velocity
  } velocityOverLifetime;

  // Slows particles down: each second the velocity falls by the factor e^-drag.
  struct LimitVelocityOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve drag = 0.0f;
  } limitVelocityOverLifetime;

  struct RotationOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve angularVelocity = 45.0f;  // degrees per second, counter-clockwise
  } rotationOverLifetime;

  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;  // multiplies the start colour
  } colorOverLifetime;

  struct SizeOverLifetimeModule {
    bool enabled = false;
    AnimationCurve size = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);  // multiplies the start size
  } sizeOverLifetime;

  // Frames of a sprite sheet (the system's sprite cut into a grid, first frame at the top left)
  // or a list of sprites. The frame is startFrame plus frameOverTime (0..1 of all frames, over the
  // particle's life) times the frame count and cycleCount. A random sprite from the list: picks
  // startFrame between 0 and the count, frameOverTime 0 (RandomSprite does that).
  struct TextureSheetAnimationModule {
    bool enabled = false;
    ParticleSystemAnimationMode mode = ParticleSystemAnimationMode::Grid;
    int numTilesX = 1;
    int numTilesY = 1;
    std::vector<SpritePtr> sprites;
    MinMaxCurve frameOverTime = MinMaxCurve::Curve(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    MinMaxCurve startFrame = 0.0f;
    int cycleCount = 1;
    int frameCount() const;
    // Each particle keeps one frame, picked at random from all frames.
    void RandomFrame();
  } textureSheetAnimation;

  // Where a particle dies of age, each system of the list emits its count there (through its
  // own shape), in that system's space; it keeps emitting nothing else unless set to.
  struct SubEmitter {
    Weak<ParticleSystem> system;
    int count = 5;
    bool inheritColor = false;  // the new particles take the dying particle's colour
  };
  struct SubEmittersModule {
    bool enabled = false;
    std::vector<SubEmitter> death;
  } subEmitters;

  struct RendererModule {
    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
    float lengthScale = 2.0f;    // stretch: length in sizes ...
    float velocityScale = 0.0f;  // ... plus this many seconds of travel
    BlendMode blendMode = BlendMode::Alpha;
  } renderer;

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
  // Playing, or particles (its own or its sub-emitters') still alive.
  bool IsAlive();
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // The colour, size and frame a particle draws with now.
  Color CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;
  int CurrentFrame(const Particle& p) const;

  // Draws the particles with a matrix from world space to screen pixels (x, y); sizes scale by
  // the matrix's x axis. The interface passes its canvas transform here.
  void DrawParticles(Painter& painter, const glm::mat4& worldToScreen);
  // The quads DrawParticles would draw (four corners per particle shown, in particle order:
  // bottom-left, bottom-right, top-right, top-left of the sprite), whatever their textures.
  const std::vector<PaintVertex>& ScreenQuads(const glm::mat4& worldToScreen);

  bool wantsSimulation() const override { return true; }
  void Simulate(float deltaTime) override;
  void Draw(FrameContext& frame) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  friend class ParticleAttractor;
  enum class State { Stopped, Playing, Paused };
  void ResolveAutoPlay();
  // origin: the emitter's position in world space to spawn from (null: where it stands now).
  void SpawnOne(const glm::vec3* origin = nullptr, const Color* color = nullptr);
  void Seed();
  void RunStopAction();
  bool MoreToCome() const;
  bool SubEmittersAlive() const;
  void KillWithSubEmitters(const Particle& p);
  template <typename Project>
  void BuildQuads(Project project, float sizeScale, const Texture* only, bool allTextures);
  template <typename Project>
  void DrawWith(Painter& painter, Project project, float sizeScale);
  bool ProjectToScreen(const glm::mat4& worldToScreen, const glm::vec3& world, glm::vec2& screen, float& ppu,
                       float& depth) const;
  const Sprite& FrameSprite(int frame, Rect& uv, glm::vec2& aspect) const;
  std::vector<ParticleSystem*> Family(bool withChildren);

  State state_ = State::Stopped;
  bool emitting_ = false;
  bool autoPlayPending_ = false;
  bool stopHandled_ = true;  // the stop action ran for the current stop
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;
  float distanceCarry_ = 0.0f;
  bool hasLastPosition_ = false;
  glm::vec3 lastPosition_{0.0f};
  std::vector<int> burstCycles_;
  std::vector<Particle> particles_;
  XoshiroSource random_;
  bool seeded_ = false;
  std::uint32_t autoSeed_ = 0;
  Weak<ParticleAttractor> attractor_;
  bool attractPending_ = false;  // particles were sent to the attractor and not all are home
  std::vector<PaintVertex> verts_;
  std::vector<int> indices_;
  std::vector<const Texture*> textures_;
  struct FrameLook {
    const Texture* texture = nullptr;
    Rect uv;
    glm::vec2 aspect{1.0f};
  };
  std::vector<FrameLook> frames_;
};

// Flies the particles of the system on its object (or of `particleSystem`) to a target: each
// particle drifts for `delay` seconds of its life, then flies to the target's current position in
// `duration` seconds along `ease`, and is gone when it arrives. While a target is set particles
// do not die of age. onAttracted runs for each arrival; onAllAttracted runs once per play (or
// Emit), when no more particles will come and the last one has gone — arrived, or died of age
// after the target was lost.
class ParticleAttractor : public Component {
 public:
  Weak<ParticleSystem> particleSystem;  // none: the one on this object
  Weak<GameObject> destination;
  float delay = 0.2f;
  float duration = 0.6f;
  AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  std::function<void()> onAttracted;
  std::function<void()> onAllAttracted;

  ParticleSystem* system() const;
  // Particles that have arrived since the object was made.
  int arrived() const { return arrived_; }

 protected:
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  friend class ParticleSystem;
  void Bind();
  int arrived_ = 0;
};

}  // namespace engine
