/*
 * Runs the heart round from one layout to the next. SpawnAllHeartPart puts two halves per heart
 * under one placement object, and ControlManager feeds the drag handler that moves them. When two
 * sensors meet, DetectTrigger passes the partner to Decide, which compares ids, locks both halves
 * and has the partner tween into place as its child. The end of that tween destroys the pair and
 * restarts the round-end wait. The placement's child count is the shared state that tells whether
 * halves remain.
 */
#include "minigames/fidget/heart/heart_game.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/kit/scene_parts.h"
#include "shell/load_scene_manager.h"
#include "toolkit/effect.h"
#include "toolkit/strings_safe_access.h"

namespace Tranquo::MiniGame::HeartGame {
namespace {

std::shared_ptr<engine::MeshData> CollisionMesh(const engine::Mesh& mesh) {
  auto data = std::make_shared<engine::MeshData>();
  data->vertices = mesh.vertices;
  data->indices.reserve(mesh.triangles.size());
  for (int i : mesh.triangles) data->indices.push_back(static_cast<std::uint32_t>(i));
  return data;
}

}  // namespace

// ---------------------------------------------------------------- DetectTrigger

void DetectTrigger::OnTriggerEnter(engine::Collider* other) {
  HalftHeart* self = halftHeart.get();
  if (!self || !other) return;
  DetectTrigger* sensor = other->GetComponent<DetectTrigger>();
  // Only sensor against sensor counts: a collider whose object has no DetectTrigger drops out
  // here. Both sensors of a touching pair may report the contact; isCombining turns the second
  // Decide into a no-op.
  if (!sensor || sensor == this) return;
  if (HalftHeart* partner = sensor->halftHeart.get()) self->Decide(partner);
}

// ---------------------------------------------------------------- HalftHeart

engine::Rigidbody* HalftHeart::ThisRigidbody() {
  if (!rb_) rb_ = GetComponent<engine::Rigidbody>();
  return rb_.get();
}

engine::MeshFilter* HalftHeart::Filter() {
  if (!meshFilter_) meshFilter_ = GetComponent<engine::MeshFilter>();
  return meshFilter_.get();
}

engine::MeshCollider* HalftHeart::Collider() {
  if (!meshCollider_) meshCollider_ = GetComponent<engine::MeshCollider>();
  return meshCollider_.get();
}

void HalftHeart::Init(int id, const engine::MeshPtr& mesh, const glm::vec3& position, engine::Transform* parent) {
  ID = id;
  if (engine::MeshFilter* f = Filter()) f->sharedMesh = mesh;
  if (engine::MeshCollider* c = Collider(); c && mesh) c->SetSharedMesh(CollisionMesh(*mesh));
  // The sensor sits on the middle of this half's piece, whichever half it is.
  if (mesh && !mesh->vertices.empty()) {
    // The plain average of the vertices, in the mesh's own space. The mesh's origin is the whole
    // heart's centre, so a sensor left there would sit at the split and not on the piece.
    glm::vec3 middle(0.0f);
    for (const glm::vec3& v : mesh->vertices) middle += v;
    middle /= static_cast<float>(mesh->vertices.size());
    for (DetectTrigger* sensor : gameObject().GetComponentsInChildren<DetectTrigger>(true)) {
      if (auto* ball = sensor->GetComponent<engine::SphereCollider>()) ball->SetCenter({middle.x, 0.0f, middle.z});
    }
  }
  transform().SetParent(parent);
  transform().SetPosition(position);
  const glm::quat turn = engine::EulerToQuat({0.0f, engine::Random::Range(0.0f, 360.0f), 0.0f});
  transform().SetRotation(turn);
  // The size follows the id, so both halves of a heart match: id 0 gives 0.6, id 3 gives 0.9.
  transform().SetLocalScale(glm::vec3(0.6f + 0.1f * static_cast<float>(id)));
  if (engine::Rigidbody* body = ThisRigidbody()) {
    // Position first: the body keeps its own turn until it is given the new one.
    body->SetPosition(position);
    body->SetRotation(turn);
  }
  isAllowToMove_ = true;
}

void HalftHeart::OnCollisionEnter(const engine::Collision&) {
  if (hitAudioClip.empty()) return;
  Kit::PlayOnce(hitAudioClip[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(hitAudioClip.size())))]);
}

void HalftHeart::Decide(HalftHeart* other) {
  if (!other || other == this) return;
  if (other->ID != ID || isCombining) return;
  // With both flags set at once, the half whose sensor reports first stays as the parent and the
  // other one travels to it.
  isCombining = true;
  other->isCombining = true;
  // The drag is let go before the halves are locked and one of them is hung under the other.
  if (ControlManager* control = ControlManager::Instance()) control->DetachAll();
  isAllowToMove_ = false;
  other->isAllowToMove_ = false;
  if (engine::MeshCollider* c = Collider()) c->SetEnabled(false);
  engine::Weak<HalftHeart> self(this);
  other->CombineTo(this, [self] {
    HalftHeart* heart = self.get();
    if (!heart) return;
    Kit::PlayOnce(heart->combineAudioClip);
    if (heart->successCombineEffect) {
      // One unit along the half's own forward, with the height set to 0.2: a half at (1, 0, 2)
      // turned 90 degrees about the upright bursts at (2, 0.2, 2). The burst gets no parent, so it
      // does not go with the heart destroyed below.
      const glm::vec3 at = heart->transform().position() + heart->transform().forward();
      engine::GameObject* fx = heart->engine().Instantiate(heart->successCombineEffect);
      fx->transform().SetPosition({at.x, 0.2f, at.z});
      if (auto* effect = fx->GetComponent<QuorTools::Effect::Effect>()) effect->Play();
    }
    if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::Success);
    // The partner is a child of this half by now, so one call takes both away.
    engine::Destroy(&heart->gameObject());
    if (HeartGameManager* game = HeartGameManager::Instance()) game->CheckResetGame();
  });
}

void HalftHeart::CombineTo(HalftHeart* other, std::function<void()> done) {
  if (engine::MeshCollider* c = Collider()) c->SetEnabled(false);
  // Carried by its partner from now on.
  if (engine::Rigidbody* body = ThisRigidbody()) body->SetIsKinematic(true);
  transform().SetParent(&other->transform());
  // Both halves have their origin at the heart's centre, so local zero with no turn closes the
  // heart. The two tweens last equally long, and only the rotation carries the completion.
  engine::DOLocalMove(transform(), glm::vec3(0.0f), kCombineSeconds);
  engine::DOLocalRotateQuaternion(transform(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), kCombineSeconds)
      .OnComplete([done = std::move(done)] {
        if (done) done();
      });
}

// ---------------------------------------------------------------- ControlManager

void ControlManager::Start() {
  if (auto* handler = dragHandler.get()) {
    handler->Init(targetCamera.get(), QuorTools::Plane({0.0f, 1.0f, 0.0f}, glm::vec3(0.0f)), 0.15f, 10.0f);
  }
}

void ControlManager::Update() {
  if (auto* handler = dragHandler.get()) handler->UpdateTouch();
}

void ControlManager::DetachAll() {
  if (auto* handler = dragHandler.get()) handler->DetachAll();
}

// ---------------------------------------------------------------- HeartGameManager

void HeartGameManager::SpawnAllHeartPart() {
  auto* slots = randomPositionSlot.get();
  engine::GameObject* placement = halfHeartPlacement.get();
  if (!slots || !placement || !halfHeartPrefab) return;
  const std::vector<glm::vec3> spots = slots->AllPos();
  // Checked before anything is made, so a set is never laid out in part: four hearts need eight
  // spots.
  if (spots.size() < 2 * HeartDataList.size()) {
    engine::Log::Warning("HeartGame: ", spots.size(), " spots cannot hold the ", 2 * HeartDataList.size(),
                         " halves of ", HeartDataList.size(), " hearts; nothing is laid out");
    return;
  }
  for (std::size_t k = 0; k < HeartDataList.size(); ++k) {
    const HeartData& data = HeartDataList[k];
    const engine::MeshPtr* meshes[2] = {&data.leftHeart, &data.rightHeart};
    for (int side = 0; side < 2; ++side) {
      engine::GameObject* g = engine().Instantiate(halfHeartPrefab, placement);
      g->SetName(std::string(side == 0 ? "HeartLeft_" : "HeartRight_") + std::to_string(k));
      if (HalftHeart* half = g->GetComponent<HalftHeart>()) {
        // Spots go in pairs: heart 3 takes spot 6 for its left half and spot 7 for its right. A
        // heart with no material of its own keeps the prefab's.
        half->Init(static_cast<int>(k), *meshes[side], spots[2 * k + static_cast<std::size_t>(side)], &placement->transform());
        if (k < heartMaterials.size()) {
          if (auto* r = g->GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(heartMaterials[k]);
        }
      }
    }
  }
}

void HeartGameManager::CheckResetGame() {
  // Dropping the earlier wait leaves one running, counted from the latest finished heart.
  StopRoutine(wait_);
  wait_ = StartRoutine(WaitRoundEnd());
}

engine::Routine HeartGameManager::WaitRoundEnd() {
  co_await engine::WaitForSeconds{kRoundEndDelay};
  engine::GameObject* placement = halfHeartPlacement.get();
  // Halves still lying there end this wait quietly, and the next finished heart starts another. A
  // placement that no longer exists counts as empty.
  if (placement && !placement->children().empty()) co_return;
  EndRound();
}

void HeartGameManager::EndRound() {
  ++roundsEnded_;
  engine::Weak<HeartGameManager> self(this);
  // The cover may run this later, so the manager is held weakly; if it is gone, the ad is still
  // asked for but nothing is laid out.
  auto laidOut = [self] {
    auto* loader = LoadSceneManager::Instance();
    const int level = static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
    FrameHooks::Facade().ShowInterAds(0.0f, QuorTools::StringsSafeAccess::INTER_HEART_FINISH, level, {}, true);
    if (HeartGameManager* game = self.get()) game->SpawnAllHeartPart();
  };
  if (UI::CoverPopup* cover = coverPopup.get()) {
    cover->ShowCover(laidOut);
  } else {
    laidOut();
  }
}

}  // namespace Tranquo::MiniGame::HeartGame
