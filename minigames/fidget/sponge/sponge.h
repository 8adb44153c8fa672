#pragma once
// The sponge toy: a dirty oven lies under the camera; swipes slide a sponge over it within fixed
// limits, foaming and scrubbing, and the grime comes off where it passes. A grid of invisible
// wipe points covers the dirty area: each point the sponge touches counts once, and the wiped
// share shows in whole per cent. At 100 % the round is won (counter, win sound, the round-end
// interstitial), then the clean oven slides out and a dirty one slides in.

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/painting/paint_surface.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::SpongeGame {

// One invisible wipe point: a trigger that the sponge marks once.
class Point : public engine::Component, public engine::ITriggerHandler {
 public:
  engine::Weak<engine::Collider> pointCollider;

  void Init();
  void SetCollider();
  bool GetIsTouched() const { return isTouched_; }
  void SetIsTouched(bool touched) { isTouched_ = touched; }

  void OnTriggerEnter(engine::Collider* other) override;

 protected:
  void Start() override { SetCollider(); }

 private:
  bool isTouched_ = false;
};

}  // namespace Tranquo::MiniGame::SpongeGame

namespace Tranquo::Minigame::SpongeGame {

using Point = Tranquo::MiniGame::SpongeGame::Point;
using Clip = std::shared_ptr<engine::AudioClip>;

// The grime on the oven: a painted layer lying on the oven (x, z), wiped off under the sponge.
class Grime : public engine::Component {
 public:
  std::shared_ptr<engine::PaintableSprite> surface;
  glm::vec2 size{7.6f, 7.6f};  // world units across x and z

  // Takes grime off around a world point (x, z).
  void Wipe(const glm::vec3& world, float radius);
  void Restore();
  // Share of the grime wiped off.
  float WipedFraction() const;

 protected:
  void LateUpdate() override;
};

class Sponge : public engine::Component {
 public:
  engine::Weak<engine::Rigidbody> _rb;
  float moveSpeed = 5.0f;
  float moveSpeedTime = 0.5f;
  float rotationAmount = 15.0f;
  engine::Weak<engine::Camera> mainCamera;
  float zSensitivity = 1.0f;
  float xSensitivity = 1.0f;
  engine::Weak<engine::ParticleSystem> moveParticle;
  glm::vec3 _targetPosition{0.0f};
  bool isTouching = false;
  float _leftLimit = 0.0f, _rightLimit = 0.0f;
  float _topLimit = 0.0f, _bottomLimit = 0.0f;
  // The wiping trail: while it lasts, the grime stays off where the sponge went; at 0 it is gone
  // and the grime is back.
  engine::Weak<Grime> trailRenderer;
  std::vector<Clip> soundClips;
  float distanceThreshold = 1.0f;
  float timeSoundDistance = 1.0f;
  glm::vec2 StartSwipeCPoint{0.0f};
  glm::vec2 EndSwipeDPoint{0.0f};
  glm::vec3 previousPosition{0.0f};
  float timeSinceLastSound = 0.0f;
  // The sponge's reach on the grime, either side of its centre (x, z).
  glm::vec2 footprint{1.1f, 0.7f};

  // The turn about the vertical axis for a sponge at x between its limits (degrees).
  static float TurnFor(float x, float left, float right, float amount);

  void Init();
  void IsStop();
  void SetTrailTime(float seconds);
  void HandleTouch();
  void CheckDistanceAndPlaySound();
  void PlayRandomSound();
  void SetLeftLimit() { _leftLimit = transform().position().x; }
  void SetRightLimit() { _rightLimit = transform().position().x; }
  void SetTopLimit() { _topLimit = transform().position().z; }
  void SetBottomLimit() { _bottomLimit = transform().position().z; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void MoveTo(const glm::vec3& p);
  void WipeUnder();
  float trailTime_ = 999.0f;
};

class ControllManager : public QuorTools::Singleton<ControllManager> {
 public:
  engine::Template pointPrefab;
  engine::Weak<engine::GameObject> parentTransform;
  engine::Weak<engine::GameObject> topLeft, topRight, bottomLeft, bottomRight;
  int rows = 5;
  int columns = 5;
  int score = 0;
  engine::Weak<engine::TextMesh> percentageText;
  engine::Weak<engine::ui::Text> scoreText;
  std::vector<engine::Weak<Point>> colliders;
  bool isPlay = false;
  bool isChecking = false;
  engine::Weak<engine::GameObject> _objOven;
  engine::Weak<engine::GameObject> _objDirty;
  engine::Weak<engine::GameObject> _objClean;
  glm::vec3 endPosition{0.0f}, startPosition{0.0f}, playPosition{0.0f};
  engine::Weak<Sponge> sponge;
  Clip soundWin;

  void Init();
  void InstantiateColliders();
  void InitAllColliders();
  void CheckPointTouched();
  void SetText(float percent);
  void NewGameRoutine();
  bool IsPlay() const { return isPlay; }

 protected:
  void Start() override { Init(); }

 private:
  engine::Routine ChangeObject();
};

}  // namespace Tranquo::Minigame::SpongeGame
