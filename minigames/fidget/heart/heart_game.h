#pragma once
// The heart halves: the two halves of several hearts lie about the table; a finger drags them,
// and when a half touches its own partner the two snap together into a whole heart that pops
// with a sound and a burst and is gone. Three seconds after the last heart the screen is covered,
// the round-end interstitial is asked for and a new set is laid out behind the cover.

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "shell/home/game_popups.h"
#include "shell/kit/shared_objects.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::HeartGame {

class HalftHeart;

// The meshes of one heart's two halves.
struct HeartData {
  engine::MeshPtr leftHeart;
  engine::MeshPtr rightHeart;
};

// The sensor of a half: its trigger finds the partner.
class DetectTrigger : public engine::Component, public engine::ITriggerHandler {
 public:
  engine::Weak<HalftHeart> halftHeart;
  void OnTriggerEnter(engine::Collider* other) override;
};

class HalftHeart : public engine::Component,
                   public SharedObjects::IRigidbodyDragable,
                   public engine::ICollisionHandler {
 public:
  static constexpr float kCombineSeconds = 0.3f;

  int ID = 0;
  engine::Template successCombineEffect;  // made at a completed heart
  std::vector<std::shared_ptr<engine::AudioClip>> hitAudioClip;  // one drawn per contact
  std::shared_ptr<engine::AudioClip> combineAudioClip;
  bool isCombining = false;

  // Sets the heart id, the mesh to show and to collide with, the place and a random turn, and
  // the size of that heart.
  void Init(int id, const engine::MeshPtr& mesh, const glm::vec3& position, engine::Transform* parent);
  // The match test with another half (run by this half's sensor).
  void Decide(HalftHeart* other);
  // Joins the other half: no collider, a child of it, moved and turned into place over 0.3 s.
  void CombineTo(HalftHeart* other, std::function<void()> done);

  bool IsAllowToMove() const override { return isAllowToMove_; }
  void SetIsAllowToMove(bool allow) override { isAllowToMove_ = allow; }
  engine::Rigidbody* ThisRigidbody() override;
  void OnBeforeReleasePivot() override {}
  void OnAfterReleasePivot() override {}
  void OnCollisionEnter(const engine::Collision& collision) override;

  engine::MeshFilter* Filter();
  engine::MeshCollider* Collider();

 private:
  engine::Weak<engine::Rigidbody> rb_;
  engine::Weak<engine::MeshFilter> meshFilter_;
  engine::Weak<engine::MeshCollider> meshCollider_;
  bool isAllowToMove_ = false;
};

class ControlManager : public QuorTools::Singleton<ControlManager> {
 public:
  engine::Weak<engine::Camera> targetCamera;
  engine::Weak<SharedObjects::RigidbodyDragHandler> dragHandler;

  void DetachAll();

 protected:
  void Start() override;
  void Update() override;
};

class HeartGameManager : public QuorTools::Singleton<HeartGameManager> {
 public:
  static constexpr float kRoundEndDelay = 3.0f;

  engine::Template halfHeartPrefab;  // one half: a HalftHeart with its body, collider and sensor
  std::vector<HeartData> HeartDataList;
  engine::Weak<SharedObjects::RandomPositionSlot> randomPositionSlot;
  engine::Weak<engine::GameObject> halfHeartPlacement;
  engine::Weak<UI::CoverPopup> coverPopup;
  std::vector<engine::MaterialPtr> heartMaterials;  // the look of heart k, when there is one

  // Lays out one full set (nothing, with a log, when there are fewer spots than halves).
  void SpawnAllHeartPart();
  // Restarts the end-of-round wait.
  void CheckResetGame();
  int RoundsEnded() const { return roundsEnded_; }

 protected:
  void Start() override { SpawnAllHeartPart(); }

 private:
  engine::Routine WaitRoundEnd();
  void EndRound();
  engine::RoutineHandle wait_;
  int roundsEnded_ = 0;
};

}  // namespace Tranquo::MiniGame::HeartGame
