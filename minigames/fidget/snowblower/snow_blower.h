#pragma once
// The snow blower: a snowy yard seen from above; the blower turns towards a held finger and
// drives after it, blowing the snow off and leaving a cleared track. A grid of invisible trigger
// spheres measures the snow: at 80 % of them cleared the round-end interstitial is asked for
// (once a round) and the new-game button shows. The button starts a new round: the track goes,
// the snow is back, the machine starts up, and a second later the blower drives again.
//
// The yard lies in the world's XZ plane (x right, z up the screen) under a camera looking
// straight down.

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/physics3d/physics.h"
#include "engine/render/camera.h"
#include "engine/painting/paint_surface.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "minigames/fidget/steered/button_new_game.h"
#include "minigames/fidget/steered/steering_pause.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::SnowBlower {

inline constexpr float kShareToFinish = 0.8f;
inline constexpr float kRestartSeconds = 1.0f;
inline constexpr float kTrackKept = 99999.0f;  // seconds the cleared track lasts in a round
// Where a finger may lead the blower.
inline constexpr float kMinX = -1.55f, kMaxX = 1.55f, kMinZ = -3.9f, kMaxZ = 4.1f;

using ButtonNewGame = Steered::ButtonNewGame;
class SphereTrigger;

// The cleared track: the snow wiped off wherever the point under the blower's auger passes. With
// a lifetime of 0 the track vanishes and nothing is wiped; otherwise it stays (a round's track
// stays all round).
class SnowTrack : public engine::Component {
 public:
  float time = 99999.0f;                   // seconds the track lasts
  engine::Weak<engine::GameObject> tool;   // the point that wipes
  float radius = 0.72f;                    // world units
  std::shared_ptr<engine::PaintableSprite> snow;  // lies in the XZ plane: its y is the world's z

  // The whole blanket of snow back.
  void Clear();
  bool cleared() const { return !painted_; }

 protected:
  void LateUpdate() override;

 private:
  bool painted_ = false;
  bool hasLast_ = false;
  glm::vec2 last_{0.0f};
};

class SnowBlowerGameManager : public QuorTools::Singleton<SnowBlowerGameManager> {
 public:
  std::vector<engine::Weak<SphereTrigger>> sphereTrigger;
  engine::Weak<ButtonNewGame> buttonNewGame;
  bool isPlaying = true;  // the first round runs from the start
  engine::Weak<SnowTrack> trailRenderer;  // the cleared track
  std::vector<engine::Weak<engine::ParticleSystem>> effectInits;  // at least two
  int numberOfSphereTriggerd = 0;
  int totalNumberOfSphereTrigger = 0;
  int score = 0;  // rounds started with the button; not shown

  bool IsPlaying() const { return isPlaying; }
  // A new round (the new-game button).
  void Init();
  // Past 80 %: the interstitial the first time in a round, and the button.
  void ShowBtnNewGame();
  void HideBtnNewGame();
  void PlayEffectInit();
  void SetTrail(float seconds);
  // Runs the action after `seconds`, then lets the blower drive again.
  void WaitTimeCall(std::function<void()> action, float seconds);
  void AddSphereTrigger(SphereTrigger* sphere);
  int GetSizeSphereTrigger() const { return static_cast<int>(sphereTrigger.size()); }
  void IncreaseNumberOfSphereTriggerd() { ++numberOfSphereTriggerd; }
  int GetNumberOfSphereTriggerd() const { return numberOfSphereTriggerd; }
  void setTotalNumberOfSphereTrigger(int total) { totalNumberOfSphereTrigger = total; }
  int GetTotalNumberOfSphereTrigger() const { return totalNumberOfSphereTrigger; }
};

class SoundSnowBlower : public QuorTools::Singleton<SoundSnowBlower> {
 public:
  engine::Weak<engine::AudioSource> audioEffect;   // the blowing and the start-up
  engine::Weak<engine::AudioSource> audioMachine;  // the engine, looping
  std::vector<std::shared_ptr<engine::AudioClip>> clipBlower;
  std::shared_ptr<engine::AudioClip> clipInit;

  // With sound on: both sources muted unless `on`, and a blowing clip when none sounds. With
  // sound off: both muted, nothing played.
  void PlaySound(bool on);
  // The start-up clip once.
  void PlayOneShot();

 protected:
  void Start() override;
};

class SnowBlower : public engine::Component {
 public:
  engine::Weak<engine::ParticleSystem> effectSnow1;
  engine::Weak<engine::ParticleSystem> effectSnow2;
  float speed = 700.0f;  // speed * 0.0001 of the way to the finger each frame

  // Turns towards t and covers a share of the way there.
  void SnowBlowerMove(glm::vec3 t);
  void SetDirection(glm::vec3 t);
  void PlayEffect();

 private:
  engine::Tween turn_;
};

class SphereTrigger : public engine::Component, public engine::ITriggerHandler {
 public:
  engine::Weak<SnowBlower> snowBlower;
  int numberOfSphereTriggerd = 0;  // the round's count when this sphere was cleared

  void SetActive(bool active) { gameObject().SetActive(active); }
  int TotalSphere() const;
  SnowBlowerGameManager* GameManager() const { return SnowBlowerGameManager::Instance(); }

  void OnTriggerEnter(engine::Collider* other) override;
};

// Lays the grid of spheres out when the scene starts.
class Trigger : public engine::Component {
 public:
  int x = 9;  // x + 1 rows along z
  int z = 9;  // z + 1 columns along x
  glm::vec3 posStart{0.0f};
  float delta = 1.0f;
  engine::Template sphereTriggerPrefabs;
  engine::Weak<SphereTrigger> sphereTrigger;  // the last one made
  engine::Weak<SnowBlower> snowBlower;        // handed to every sphere

 protected:
  void Start() override;
};

class TouchBackground : public Steered::SteeringPause {
 public:
  engine::Weak<SnowBlower> snowBlower;
  engine::Weak<engine::Camera> mainCamera;
  glm::vec3 planePoint{0.0f};  // the ground plane (upward normal) through the blower's start
  glm::vec3 hitPoint{0.0f};    // the last target, clamped

  // Where the steering leads for a finger at `screen`: on the ground when the ray meets it,
  // else the last target; clamped to the yard.
  glm::vec3 Target(glm::vec2 screen);

 protected:
  void Start() override;
  void Update() override;
  void PlayMachineSound(bool on) override;
};

// The walls along the screen's edges.
class Borders : public engine::Component {
 public:
  engine::Weak<engine::GameObject> borderBottom, borderTop, borderLeft, borderRight;
  engine::Weak<engine::Camera> myCamera;

  glm::vec3 PosTopRight() const;
  glm::vec3 PosBottomLeft() const;

 protected:
  void Start() override;
};

}  // namespace Tranquo::MiniGame::SnowBlower
