#pragma once
// The window-cleaning toy: a house with a dirty window on each of its four walls. The sprayer
// (a burst and a row of running droplets on every press) and the squeegee (follows the finger,
// tilts with its motion, wipes the glass clean behind it) are picked with two buttons; the
// next-wall button asks for the round-end interstitial, then the window's panels close, the house
// turns a quarter turn, the panels open again on a fresh dirty wall with the next interior
// behind its glass, and the sprayer is back in hand.

#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/painting/paint_surface.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "toolkit/helpers.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::WindowCleaner {

using Clip = std::shared_ptr<engine::AudioClip>;

// The dirt on one window's glass: a painted layer that wiping (and running water, a little)
// takes off, showing the clean glass under it.
class WindowGlass : public engine::Component {
 public:
  glm::vec2 size{5.2f, 5.0f};  // world units
  std::shared_ptr<engine::PaintableSprite> dirt;
  engine::Weak<engine::SpriteRenderer> dirtRenderer;

  // The glass looks straight at the camera (its wall is the front one).
  bool IsFacing() const;
  // Takes dirt off around a world point (strength 0..1 of a full wipe).
  void Wipe(glm::vec2 worldPoint, float radius, float strength);
  // How many wipes the glass has taken.
  int wipes() const { return wipes_; }
  // Every speck of dirt back.
  void Restore();
  float CleanFraction() const;

 protected:
  void LateUpdate() override;

 private:
  int wipes_ = 0;
};

class WaterDroplet : public engine::Component {
 public:
  static constexpr float kRunSpriteHeight = 4.0f;  // world units of the run sprite at scale 1
  engine::Weak<engine::GameObject> streak;           // the run that slides down the glass
  engine::Weak<engine::SpriteRenderer> runRenderer;  // the wet trail from the drop to the run

  // Grows by scaleWater over 0.5 s; the run starts at the drop plus distancePosition and slides
  // `distance` down (world y) over distance / speed seconds, easing out.
  void Initialize(float speed, float distance, const glm::vec3& distancePosition, const glm::vec3& scaleWater);
  void Destroy();

 protected:
  void LateUpdate() override;

 private:
  float startY_ = 0.0f;
  bool running_ = false;  // the run slides and wets the glass
  bool ended_ = false;    // the run has reached its end: one last touch, then it rests
};

class Sprayer : public engine::Component {
 public:
  engine::Weak<engine::ParticleSystem> sprayParticle;
  engine::Weak<engine::GameObject> positionHandler;
  float rotationY = 10.0f;
  bool _isPlay = false;
  engine::Template waterPrefab;
  int spawnCount = 5;
  float spawnRadius = 0.5f;
  float fallSpeed = 2.0f;
  float fallDistance = 5.0f;
  glm::vec3 newPosition{0.0f};
  engine::Weak<engine::GameObject> prefabContainer;
  glm::vec3 distanceSpawn{0.0f, 0.5f, 0.0f};
  glm::vec3 distanceSpawnTrail{0.0f, 0.5f, 0.0f};
  glm::vec3 scaleWater{0.1f, 0.1f, 0.0f};
  float horizontalSpacing = 1.0f;
  engine::Weak<engine::Camera> mainCamera;
  std::vector<Clip> soundList;
  QuorTools::Plane plane;
  glm::vec3 initialScale{1.0f};
  std::vector<engine::Weak<WaterDroplet>> spawnedDroplets;

  // Where droplet i of n goes for a touch at h, before its random height r in
  // [-spawnRadius, spawnRadius].
  static glm::vec3 DropletPosition(const glm::vec3& h, int i, int n, float spacing, const glm::vec3& distanceSpawn,
                                   float r);

  void InitAndActivate();
  void ScaleDownAndDeactivate();
  void ClearAllPrefabs();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void HandleInput();
  void SetPositionAndRotation();
  void ActivateSpray();
  void DeactivateSpray();
  void SpawnWaterDroplets();
  void PlayRandomSound();
  engine::Tween shrink_;
  bool awoken_ = false;
};

class Squeegee : public engine::Component {
 public:
  bool _isPlay = false;
  engine::Weak<engine::GameObject> positionHandler;
  float minRotationZ = -45.0f;
  float maxRotationZ = 45.0f;
  float rotationSpeed = 200.0f;
  float rotationSensitivity = 0.1f;
  engine::Weak<engine::LineRenderer> trailRenderer;  // the wet sheen behind the blade
  glm::vec3 newPosition{0.0f};
  engine::Weak<engine::Camera> mainCamera;
  engine::Weak<engine::GameObject> gameObjectMusic;
  QuorTools::Plane plane;
  glm::vec3 lastPosition{0.0f};
  bool isMoving = false;
  glm::vec3 initialScale{1.0f};
  // The glass the blade wipes (the facing ones), and the blade's reach either side of its centre.
  std::vector<engine::Weak<WindowGlass>> glasses;
  float bladeHalfWidth = 1.05f;

  // The roll the blade aims at for a move d (degrees, clamped to [lo, hi]).
  static float TargetAngle(const glm::vec3& d, float sensitivity, float lo, float hi);

  void Activate();
  void Deactivate();
  // The wiped path is forgotten: the sheen goes and the dirt comes back.
  void ClearTrail();
  void SetTrailTime(float seconds) { trailTime_ = seconds; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void HandleInput();
  void SetObjectPosition(const glm::vec3& screenPoint);
  void RotateBasedOnDirection(const glm::vec3& newPos);
  void HandleMusic();
  void WipeAlong(const glm::vec3& from, const glm::vec3& to);
  void UpdateSheen();
  engine::Tween shrink_;
  bool awoken_ = false;
  float trailTime_ = 0.8f;
  struct SheenPoint {
    glm::vec3 p;
    float age;
  };
  std::vector<SheenPoint> sheen_;
};

class Window : public engine::Component {
 public:
  engine::Weak<engine::GameObject> leftObject, rightObject;
  engine::Weak<engine::GameObject> leftStart, leftEnd, rightStart, rightEnd;
  float moveDuration = 2.0f;
  bool isMoving = false;
  engine::Weak<WindowGlass> glass;

  void MoveObjectsToStart();
  void MoveObjectsToEnd();

 private:
  void Move(bool toStart);
};

class House : public engine::Component {
 public:
  std::vector<engine::Weak<Window>> windows;
  float delayNextWindow = 0.5f;
  glm::quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool isRotating = false;

  void NextWindow();

 protected:
  void Awake() override;

 private:
  engine::Routine Turn();
  bool awoken_ = false;
};

class ControlManager : public QuorTools::Singleton<ControlManager> {
 public:
  bool _isPlay = false;
  engine::Weak<House> house;
  engine::Weak<Squeegee> squeegee;
  engine::Weak<Sprayer> sprayer;
  engine::Weak<class NextWallButton> replayButton;
  engine::Weak<engine::GameObject> selector;
  glm::vec3 positionSelectorSqueegee{0.0f};
  glm::vec3 positionSelectorSprayer{0.0f};
  float delay = 0.0f;
  float countTurn = 0.0f;
  std::vector<engine::Weak<engine::GameObject>> interiorsList;

  void Init();
  void Replay();
  void ActivateSprayerDeactivateSqueegee();
  void ActivateSqueegeeDeactivateSprayer();
  void UpdateInteriors();
  void NextWindow();
  void SetSelectorSprayer();
  void SetSelectorSqueegee();

 protected:
  void Start() override;

 private:
  engine::Routine NextWindowRoutine();
  void MoveSelector(const glm::vec3& local);
};

// The three buttons: each binds its click while enabled.
class ToolButton : public engine::Component {
 public:
  engine::Weak<engine::ui::Button> button;  // on its own object when unset
  void SetInteractable(bool interactable);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void ListenerMethod() = 0;
  engine::ui::Button* Button();

 private:
  int listener_ = 0;
  engine::Weak<engine::ui::Button> listening_;
};

class SprayerButton : public ToolButton {
 protected:
  void ListenerMethod() override;
};

class SqueegeeButton : public ToolButton {
 protected:
  void ListenerMethod() override;
};

class NextWallButton : public ToolButton {
 protected:
  void ListenerMethod() override;
};

}  // namespace Tranquo::MiniGame::WindowCleaner
