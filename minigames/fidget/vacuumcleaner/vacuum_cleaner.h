#pragma once
// The vacuum cleaner: a floor strewn with dust seen from above, the cleaner pushed about by a
// dragging finger, every speck its mouth touches whisked in. At 1470 specks the round ends: the
// new-game button shows and the round-end interstitial is asked for; once that is over a cover
// slides over the floor and every speck lies where it first lay.
//
// The floor lies in the world's XZ plane (x right, z up the screen) under a camera looking
// straight down; 100 screen pixels are one world unit.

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
#include "engine/tween/tween.h"
#include "minigames/fidget/steered/button_new_game.h"
#include "minigames/fidget/steered/steering_pause.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::VacuumCleaner {

inline constexpr int kDustCount = 1501;
inline constexpr int kDustPerFloor = 1500;  // the share that ends a round is taken of this
inline constexpr int kPercentToFinish = 98;
inline constexpr float kPixelsToWorld = 0.01f;  // 100 dragged pixels move the cleaner one unit
inline constexpr float kTopRoom = 4.0f;         // world units the cleaner keeps below the top edge
inline constexpr float kDustY = -6.0f;
inline constexpr float kSpawnDelay = 0.7f;
inline const glm::vec3 kCoverRest{70.0f, 10.0f, 0.0f};
inline const glm::vec3 kCoverOver{0.0f, 10.0f, 0.0f};

class VacuumCleaner;
using ButtonNewGame = Steered::ButtonNewGame;

class VacuumCleanerGameManager : public QuorTools::Singleton<VacuumCleanerGameManager> {
 public:
  float limitPosLeft = 0.0f;
  float limitPosRight = 0.0f;
  float limitPosTop = 0.0f;
  float limitPosBottom = 0.0f;
  engine::Weak<engine::Camera> mainCamera;
  int amountOfDustSucked = 0;
  engine::Weak<ButtonNewGame> buttonNewGame;
  engine::Weak<VacuumCleaner> vacuumCleaner;
  int numberOfFloorsCleaned = 0;

  // The new-game button: the cleaner back where it started.
  void NewGame();
  // The round's end: the button, and the interstitial after which the floor is dirty again.
  void ShowButtonNewGame();
  void HideButtonNewGame();
  void IncreaseAmountOfDustSucked() { ++amountOfDustSucked; }
  int GetAmountOfDustSucked() const { return amountOfDustSucked; }
  void ResetAmountOfDustSucked() { amountOfDustSucked = 0; }

 protected:
  void Start() override;
};

class Dust;

class DustManager : public QuorTools::Singleton<DustManager> {
 public:
  std::vector<engine::Weak<Dust>> dusts;  // in spawn order
  engine::Weak<engine::GameObject> floor;  // the cover that slides over the floor

  void AddDust(Dust* dust);
  // Runs the action, slides the cover over the floor, brings every speck back under it and
  // slides the cover away again.
  void ShowDirtyFloor(std::function<void()> action = {});
  // Every speck shown again at its first place, ready to be sucked.
  void ShowDust();

 protected:
  void Start() override { ShowDirtyFloor(); }

 private:
  engine::Tween coverTween_;
};

class SoundVacuumCleaner : public QuorTools::Singleton<SoundVacuumCleaner> {
 public:
  engine::Weak<engine::AudioSource> audioSource;  // the running machine, looping
  std::vector<std::shared_ptr<engine::AudioClip>> suckClips;  // a speck rattling up the hose
  float suckGap = 0.07f;  // seconds between two rattles at the most

  // The running sound plays exactly when `on` and sound is switched on.
  void PlaySound(bool on);
  // A rattle for a speck sucked in (not more often than suckGap).
  void PlaySuck();

 protected:
  void Start() override { PlaySound(true); }

 private:
  double lastSuck_ = -1.0;
};

class VacuumCleaner : public engine::Component {
 public:
  float limitX = 0.0f;  // the last proposed position
  float limitZ = 0.0f;
  glm::vec3 posStart{0.0f};

  // Moves by a drag of d screen pixels (x across, z up the screen); an axis that would reach an
  // edge of the floor does not move.
  void VacummCleanerMove(glm::vec3 d);
  void ResetPosition();

 protected:
  void Start() override { posStart = transform().position(); }
};

class VacuumCleanerMouth : public engine::Component {
 public:
  engine::Weak<engine::GameObject> posSuction;

  glm::vec3 GetPosSuction() const;
};

class Dust : public engine::Component, public engine::ITriggerHandler {
 public:
  bool isSucked = false;  // true: the speck can still be sucked
  glm::vec3 posStart{0.0f};

  void SetActive(bool active) { gameObject().SetActive(active); }
  void SetRotation(float x, float y, float z);
  // Flies into the mouth and is gone.
  void DustMove(glm::vec3 target);
  VacuumCleanerGameManager* GameManager() const { return VacuumCleanerGameManager::Instance(); }

  // The first step of an overlap counts like the following ones.
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;

 protected:
  void Start() override { isSucked = true; }
};

class SpawnDust : public engine::Component {
 public:
  engine::Template dustPrefabs;
  engine::Weak<engine::GameObject> holder;
  glm::vec3 posStart{0.0f};
  glm::vec3 pos{0.0f};

  // Starts the spawn: every speck at once, a moment after the scene starts.
  void SpawDust();
  glm::vec3 PosSpawn();

 protected:
  void Start() override { SpawDust(); }
};

class TouchBackground : public Steered::SteeringPause {
 public:
  engine::Weak<engine::Camera> mainCamera;
  glm::vec3 target{0.0f};  // the last drag of a frame
  engine::Weak<VacuumCleaner> vacuumCleaner;

 protected:
  void Start() override { _isDrag = true; }
  void Update() override;
  void PlayMachineSound(bool on) override;
};

// The handle and bag, swinging a little after sideways drags and back straight when the finger
// rests or lifts.
class Crankshaft : public engine::Component {
 public:
  static constexpr float kSwing = 5.0f;  // degrees

 protected:
  void Update() override;

 private:
  void SwingTo(float degrees);
  engine::Tween tween_;
};

}  // namespace Tranquo::MiniGame::VacuumCleaner
