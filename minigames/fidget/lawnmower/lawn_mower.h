#pragma once
// The lawn mower: a lawn of 390 tufts in 30 staggered rows seen from above; the mower turns
// towards a held finger and rolls after it, shaking, turning its wheels and throwing clippings.
// Each tuft it touches is cut and counted, and the engine roars for half a second after every
// cut. With all 390 cut the sign counts one more lawn and the round-end interstitial is asked
// for; once that is over the lawn sinks, grows back and rises again.
//
// The garden lies in the world's XZ plane (x right, z up the screen) under a camera looking
// straight down.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/physics3d/physics.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/text_mesh.h"
#include "engine/tween/tween.h"
#include "minigames/fidget/steered/steering_pause.h"
#include "toolkit/singleton.h"

namespace engine {
class Collider;
class SpriteRenderer;
}  // namespace engine

namespace Tranquo::MiniGame::CutTheGrass {

inline constexpr int kRows = 30;
inline constexpr int kBladesPerRow = 13;
inline constexpr int kBladesPerLawn = 390;
inline constexpr float kLoudSeconds = 0.5f;
inline constexpr float kLoudVolume = 1.0f;
inline constexpr float kQuietVolume = 0.6f;
inline constexpr float kFollow = 0.05f;  // share of the way to the finger each frame

class Grass;

class LawnMowerGameManager : public QuorTools::Singleton<LawnMowerGameManager> {
 public:
  int numberOfLawnsMowed = 0;
  int amountOfGrassCut = 0;

  // The lawn grows back.
  void NewGame();
  void IncreaseAmountOfGrassCut() { ++amountOfGrassCut; }
  void RessetAmountOfGrassCut() { amountOfGrassCut = 0; }
  int GetAmountOfGrassCut() const { return amountOfGrassCut; }
  void IncreaseNumberOfLawnsMowed() { ++numberOfLawnsMowed; }
  int GetNumberOfLawnsMowed() const { return numberOfLawnsMowed; }
};

class GrassManager : public QuorTools::Singleton<GrassManager> {
 public:
  std::vector<engine::Weak<Grass>> grasss;
  glm::vec3 posShow{0.0f};
  glm::vec3 posHide{0.0f};

  void AddGrass(Grass* grass);
  // Down out of sight, every tuft back, and up again.
  void ShowGrass();

 protected:
  void Start() override;

 private:
  engine::Tween tween_;
};

class SoundLawnMower : public QuorTools::Singleton<SoundLawnMower> {
 public:
  engine::Weak<engine::AudioSource> audioSource;  // the engine, looping
  float getTime = -1.0f;                          // scene time of the last cut

  // The engine sounds exactly when `on` and sound is switched on.
  void PlaySound(bool on);
  void SetVolume(float volume);
  void SetTime();

 protected:
  void Start() override { PlaySound(true); }
  void Update() override;
};

class TextAcreage : public QuorTools::Singleton<TextAcreage> {
 public:
  engine::Weak<engine::TextMesh> textScore;

  void SetTextScore(const std::string& text);
};

class Wheel : public engine::Component {
 public:
  static constexpr float kStep = 20.0f;  // degrees a turn step adds about the axle

  void WheelMove();
};

// The tyre drawn under the deck, its tread stepping on as its wheel's axle turns.
class TyreLook : public engine::Component {
 public:
  engine::Weak<Wheel> wheel;
  engine::Weak<engine::SpriteRenderer> tyre;
  std::vector<engine::SpritePtr> steps;  // the tread, one step per wheel turn step

 protected:
  void LateUpdate() override;
};

class BodyCuttingMachies : public engine::Component {
 public:
  // A quick hop of the body and back.
  void VibratingCuttingMachine();

 private:
  engine::Tween up_, down_;
};

class CuttingMachines : public engine::Component, public engine::ITriggerHandler {
 public:
  std::vector<engine::Weak<Wheel>> wheels;
  engine::Weak<BodyCuttingMachies> bodyCuttingMachies;
  engine::Weak<engine::ParticleSystem> effectGrass;
  float distance = 0.0f;  // left to the target after the last move

  void CuttingMachinesMove(glm::vec3 t);
  void SetDirection(glm::vec3 t);

  void OnTriggerEnter(engine::Collider* other) override;

 private:
  engine::Tween turn_;
};

// One tuft of the lawn: drawn and hit through its own renderer and sphere trigger.
class Grass : public engine::Component, public engine::ITriggerHandler {
 public:
  engine::Weak<engine::SpriteRenderer> look;  // the drawn tuft, grown in when the tuft comes back

  engine::SpriteRenderer* renderer() const;
  engine::Collider* collider() const;
  bool IsOn() const;
  // Renderer and collider on or off.
  void SetActive(bool on);
  LawnMowerGameManager* GameManager() const { return LawnMowerGameManager::Instance(); }

  // The first step of an overlap counts like the following ones.
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
};

class SpawGrass : public engine::Component {
 public:
  engine::Template grassPrefabs;

  // The lawn's layout: 30 rows of 13, half a unit apart, every other row shifted by 0.2.
  void SpawGlass();
};

class TouchBackground : public Steered::SteeringPause {
 public:
  engine::Weak<engine::Camera> mainCamera;
  engine::Weak<CuttingMachines> cuttingMachines;
  glm::vec3 planePoint{0.0f};
  glm::vec3 hitPoint{0.0f};  // the last target

  // Where the mower is led for a finger at `screen`: on the ground when the ray meets it, else
  // the last target.
  glm::vec3 Target(glm::vec2 screen);

 protected:
  void Start() override;
  void Update() override;
  void PlayMachineSound(bool on) override;
};

}  // namespace Tranquo::MiniGame::CutTheGrass
