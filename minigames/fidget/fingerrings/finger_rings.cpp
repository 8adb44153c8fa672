/*
 * Runs a puzzle in which a dragging finger turns a frame and rings fall from it.
 * FingerRingController turns the Puzzle, while each Ring reports its exit and its contact with the
 * hand to GameManager. When as many rings have left as the list holds, GameManager goes through
 * the ad hook and then resets the frame and the rings for another round.
 */
#include "minigames/fidget/fingerrings/finger_rings.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/routine.h"
#include "engine/physics3d/collider.h"
#include "engine/render/camera.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/static_variables.h"
#include "toolkit/strings_safe_access.h"

namespace Bopple::MiniGame::FingerRing {
namespace {

constexpr float kDegrees = 57.2957795f;

}  // namespace

// ---- the round

void GameManager::Start() {
  if (auto* p = puzzle.get()) p->Init();
}

void GameManager::AddScore() {
  ++_score;
  if (auto* popup = PopUpGame::Instance()) {
    if (auto* t = popup->TxtScore()) t->text = std::to_string(_score);
  }
}

void GameManager::CheckRingInPuzzle() {
  ++numberOfRingOut;
  if (rings.empty()) return;
  // The count is not reset between rounds, so the remainder marks each round's end: with three
  // rings, at 3, 6 and 9. The empty check above prevents a division by zero.
  if (numberOfRingOut % static_cast<int>(rings.size()) == 0) Reload();
}

void GameManager::Reload() {
  auto* loader = Tranquo::LoadSceneManager::Instance();
  const int level = static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
  // The callback may run after this manager is gone, so it holds a weak handle.
  engine::Weak<GameManager> self(this);
  Tranquo::FrameHooks::Facade().ShowInterAds(
      0.0f, QuorTools::StringsSafeAccess::INTER_REACH_3_NUMBEROFPLAYS, level,
      [self] {
        if (auto* manager = self.get()) manager->StartRoutine(manager->ResetRound());
      },
      true);
}

engine::Routine GameManager::ResetRound() {
  co_await engine::WaitForSeconds(1.0f);
  // The frame returns to its start pose first, so the rings are later attached to a frame already
  // in place.
  if (auto* p = puzzle.get()) p->Init();
  co_await engine::WaitForSeconds(0.2f);
  for (const auto& w : rings) {
    if (Ring* r = w.get()) r->Init();
  }
}

// ---- the frame

void Puzzle::Init() {
  transform().SetPosition(kStartPosition);
  transform().SetEulerAngles(kStartRotation);
}

// ---- the dial

void FingerRingController::Start() {
  // Mute follows the sound setting and the popup, while volume follows the dragging, so neither
  // has to know the other's state.
  SetMute(!QuorTools::StaticVariables::IsSoundOn());
  SetVolume(0.0f);
}

void FingerRingController::OnEnable() {
  QuorTools::EventDispatcher::instance().AddListener(
      QuorTools::EventName::OnSettingPopupOpened,
      QuorTools::EventHandler::Of(this, &FingerRingController::OnSettingPopupOpened), 0);
}

void FingerRingController::OnDisable() {
  QuorTools::EventDispatcher::instance().RemoveListener(
      QuorTools::EventName::OnSettingPopupOpened,
      QuorTools::EventHandler::Of(this, &FingerRingController::OnSettingPopupOpened));
}

void FingerRingController::OnSettingPopupOpened(QuorTools::EventName, const std::any& payload) {
  // Given a pointer, any_cast returns null instead of throwing when the payload holds another
  // type, and such an event is ignored.
  const bool* open = std::any_cast<bool>(&payload);
  if (!open) return;
  _isDrag = !*open;
  SetMute(*open || !QuorTools::StaticVariables::IsSoundOn());
}

void FingerRingController::SetMute(bool mute) {
  if (auto* source = AudioSource.get()) source->mute = mute;
}

void FingerRingController::SetVolume(float volume) {
  if (auto* source = AudioSource.get()) source->volume = volume;
}

glm::vec3 FingerRingController::FingerPoint() const {
  engine::Camera* cam = nullptr;
  if (auto* g = mainCamera.get()) cam = g->GetComponent<engine::Camera>();
  if (!cam) cam = engine::Camera::main();
  Puzzle* frame = puzzle.get();
  if (!cam || !frame) return glm::vec3(0.0f);
  const glm::vec3 mouse = engine::Input::mousePosition();
  // ScreenToWorldPoint needs a depth. Using the frame's own depth puts the finger's point level
  // with the frame, so its angle about the centre is meaningful.
  const float depth = cam->WorldToScreenPoint(frame->transform().position()).z;
  return cam->ScreenToWorldPoint({mouse.x, mouse.y, depth});
}

void FingerRingController::Update() {
  Puzzle* frame = puzzle.get();
  if (engine::Input::touchCount() == 0 || !_isDrag || !frame) {
    SetVolume(0.0f);
    return;
  }
  touch = engine::Input::GetTouch(0);
  const glm::vec3 centre = frame->transform().position();
  switch (touch.phase) {
    case engine::TouchPhase::Began: {
      posMouseDown = FingerPoint();
      // Sets the baseline, so the first move turns the frame by the finger's travel and does not
      // snap it to the finger's angle.
      previousAngle = std::atan2(posMouseDown.y - centre.y, posMouseDown.x - centre.x) * kDegrees;
      if (auto* hint = _tutorial.get()) hint->SetActive(false);
      break;
    }
    case engine::TouchPhase::Moved: {
      posMouseDrag = FingerPoint();
      dir = posMouseDrag - centre;
      const float a = std::atan2(dir.y, dir.x) * kDegrees;
      // The raw difference, no wrap-around correction.
      const float turn = a - previousAngle;
      engine::Transform& t = frame->transform();
      // Multiplying on the left turns about the world z axis, whatever the frame's tilt. A jump in
      // the angle does no harm to the pose: going from 179 to -179 degrees gives -358, the same
      // orientation as a turn of +2.
      t.SetRotation(glm::angleAxis(turn / kDegrees, glm::vec3(0.0f, 0.0f, 1.0f)) * t.rotation());
      previousAngle = a;
      SetVolume(1.0f);
      break;
    }
    case engine::TouchPhase::Stationary:
      SetVolume(0.0f);
      break;
    case engine::TouchPhase::Ended:
    // Nothing to do here: once no touches remain, the guard at the top silences the sound.
    case engine::TouchPhase::Canceled:
      break;
  }
}

// ---- a ring

void Ring::Init() {
  _isPlusScore = false;
  _isExit = false;
  engine::Rigidbody* rb = _rb.get();
  // Kinematic and without gravity, the ring stays fixed to the frame until the delayed call below
  // releases it.
  if (rb) {
    rb->SetUseGravity(false);
    rb->SetIsKinematic(true);
  }
  if (Puzzle* frame = _puzzle.get()) {
    // The world pose is not kept, since the local rotation and position are set straight
    // afterwards.
    transform().SetParent(&frame->transform(), false);
    transform().SetLocalEulerAngles(kLocalRotation);
    transform().SetLocalPosition(_posStart);
  }
  engine::Weak<engine::Rigidbody> body = _rb;
  Invoke(
      [body] {
        if (engine::Rigidbody* b = body.get()) {
          b->SetUseGravity(true);
          b->SetIsKinematic(false);
        }
      },
      kDropDelay);
}

// Called repeatedly while the colliders overlap, so the two flags let a ring count one exit and
// one score until Init clears them.
void Ring::OnTriggerStay(engine::Collider* other) {
  if (!other) return;
  engine::GameObject& g = other->gameObject();
  if (g.CompareTag(_tagExit) && !_isExit) {
    _isExit = true;
    auto* manager = GameManager::Instance();
    if (manager) {
      // Here the world pose is kept, so the ring goes on falling from where it is and no longer
      // turns with the frame.
      if (auto* container = manager->ContainerRing.get()) transform().SetParent(&container->transform(), true);
      manager->CheckRingInPuzzle();
    }
  } else if (g.CompareTag(_tagHand) && !_isPlusScore) {
    _isPlusScore = true;
    if (auto* manager = GameManager::Instance()) manager->AddScore();
    if (_clipAddScore) {
      if (auto* sound = Tranquo::SoundSystem::Instance()) sound->PlaySoundOneShot(_clipAddScore);
    }
  }
}

}  // namespace Bopple::MiniGame::FingerRing
