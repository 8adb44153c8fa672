/*
 * Lets a finger pluck hairs out of a nostril and grows a new set when the old one is gone. A
 * nostril spawns a hair set from its template, and the set lists its hairs, follows one finger and
 * picks the hair nearest to it. A picked hair leaves the list at once, follows the finger, and on
 * release falls, fades and destroys itself. A delayed recheck then asks the nostril for a fresh
 * set once no child is left, which replaces the very set that asked.
 */
#include "minigames/fidget/hairynoses/hairy_noses.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "minigames/fidget/hairynoses/hairy_noses_art.h"
#include "shell/home/audio_systems.h"

namespace Tranquo::MiniGame::HairyNoses {
namespace {

// Null for an empty list, so callers skip the sound. Otherwise the pointer leads into the list
// itself and holds only while the list is unchanged.
const std::shared_ptr<engine::AudioClip>* Pick(const std::vector<std::shared_ptr<engine::AudioClip>>& list) {
  if (list.empty()) return nullptr;
  return &list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

// ---------------------------------------------------------------- FaceEmotion

void FaceEmotion::HurtEmotion() {
  // One wince at a time: another pluck during it neither restarts nor prolongs it.
  if (isAnimating) return;
  StartRoutine(ShowHurtEmotion());
}

engine::Routine FaceEmotion::ShowHurtEmotion() {
  isAnimating = true;
  if (auto* n = normalFace.get()) n->SetActive(false);
  if (auto* h = hurtFace.get()) h->SetActive(true);
  // A wince: the whole face squeezes and springs back.
  engine::DOPunchScale(transform(), {0.06f, -0.05f, 0.0f}, 0.35f, 6, 0.6f);
  co_await engine::WaitForSeconds{displayTime};
  // If the flag was cleared during the wait, the faces are left as they are.
  if (isAnimating) {
    if (auto* h = hurtFace.get()) h->SetActive(false);
    if (auto* n = normalFace.get()) n->SetActive(true);
    isAnimating = false;
  }
}

// ---------------------------------------------------------------- Hair

void Hair::PlaceAt(const glm::vec3& world) {
  const float z = transform().position().z;
  transform().SetPosition({world.x, world.y, z});
  // The physics body is moved along with the transform so that the two agree on where the hair is.
  if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetPosition({world.x, world.y});
}

void Hair::StartDragging(const glm::vec3& world) {
  isDragging = true;
  // Stays set from here on, so a recheck does not list this hair again while it is held or
  // falling.
  plucked_ = true;
  PlaceAt(world);
  SetOrderInLayer(10);
}

void Hair::UpdateDragging(const glm::vec3& world) {
  if (!isDragging) return;
  PlaceAt(world);
}

void Hair::StopDragging() {
  isDragging = false;
  if (auto* body = GetComponent<engine::Rigidbody2D>()) {
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->SetGravityScale(1.0f);
    body->SetAngularVelocity(engine::Random::Range(-160.0f, 160.0f));
  }
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  // Without a renderer there is nothing to fade, so the hair goes at once.
  if (!renderer) {
    engine::Destroy(&gameObject());
    return;
  }
  engine::Weak<engine::SpriteRenderer> r(renderer);
  engine::GameObject* self = &gameObject();
  // Fades from the current alpha to zero in one second, then destroys the hair. The renderer is
  // held weakly, so both callbacks cope with its being gone.
  engine::Tweens::To([r] { return r ? r->color.a : 0.0f; },
                     [r](float a) {
                       if (auto* sr = r.get()) sr->color.a = a;
                     },
                     0.0f, 1.0f)
      .SetEase(engine::Ease::Linear)
      .SetTarget(self)
      .OnComplete([self] { engine::Destroy(self); });
}

void Hair::SetOrderInLayer(int order) {
  if (auto* r = GetComponent<engine::SpriteRenderer>()) r->sortingOrder = order;
}

// ---------------------------------------------------------------- NostrilHair

void NostrilHair::Init(Nostril* parent, engine::Camera* camera) {
  mainCamera = camera;
  // Must run before nostril is set. With an empty template the refill would otherwise spawn the
  // same empty set again, whose Init would ask for another, without end.
  PopulateHairs();
  nostril = parent;
}

void NostrilHair::PopulateHairs() {
  listHairs.clear();
  for (engine::GameObject* child : gameObject().children()) {
    Hair* hair = child->GetComponent<Hair>();
    if (!hair || hair->IsPlucked()) continue;
    hair->parentNostril = this;
    listHairs.emplace_back(hair);
  }
  // Counts children, not listed hairs: a plucked hair still fading holds the refill back. The
  // recheck after the last hair therefore has to come after its one-second fade, or no new set is
  // spawned.
  if (!gameObject().children().empty()) return;
  if (Nostril* owner = nostril.get()) {
    owner->ClearAndSpawnNostrilHairs();
  } else {
    // A set made from an empty template, before it knows its nostril: nothing to refill from.
    engine::Log::Warning("HairyNoses: the hair set \"", name(), "\" has no hairs and no nostril to refill it");
  }
}

glm::vec3 NostrilHair::WorldPoint(glm::vec2 screen) const {
  engine::Camera* cam = mainCamera.get();
  if (!cam) cam = engine::Camera::main();
  if (!cam) return {screen.x, screen.y, 0.0f};
  glm::vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  w.z = 0.0f;
  return w;
}

void NostrilHair::Update() {
  for (const engine::Touch& touch : engine::Input::touches()) {
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        // The set follows one finger, and -1 means none. Further fingers are ignored, and one
        // already down when the first lifts has to begin anew.
        if (activeTouchId != -1) break;
        initialTouchPosition = touch.position;
        isValidTouch = false;
        hasMoved = false;
        activeTouchId = touch.fingerId;
        break;
      case engine::TouchPhase::Moved:
        if (touch.fingerId != activeTouchId) break;
        if (glm::distance(touch.position, initialTouchPosition) >= minimumDistance) {
          // The hair under where the drag started, so a drag that begins on a root takes
          // that hair whichever way it goes.
          if (!isValidTouch) isValidTouch = OnPointerDown(initialTouchPosition, touch.position);
        }
        if (isValidTouch && currentHair) OnDrag(touch.position);
        hasMoved = true;
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        if (touch.fingerId != activeTouchId) break;
        if (isValidTouch) OnPointerUp();
        activeTouchId = -1;
        break;
      case engine::TouchPhase::Stationary:
        break;
    }
  }
}

bool NostrilHair::OnPointerDown(glm::vec2 screen) { return OnPointerDown(screen, screen); }

Hair* NostrilHair::PickableHairAt(glm::vec2 screen) const {
  engine::Camera* cam = mainCamera.get();
  if (!cam) cam = engine::Camera::main();
  if (!cam) return nullptr;
  // Of this set's hairs whose hit area holds the point, the one whose strand passes nearest: the
  // areas are a fingertip wide and overlap. A falling hair or another set's hair does not hide it.
  const glm::vec3 at = WorldPoint(screen);
  Hair* best = nullptr;
  float bestDistance = 0.0f;
  for (const engine::RaycastHit2D& hit : engine::Physics2D::GetRayIntersectionAll(cam->ScreenPointToRay(screen))) {
    Hair* h = hit.collider ? hit.collider->GetComponent<Hair>() : nullptr;
    if (!h) continue;
    if (std::find_if(listHairs.begin(), listHairs.end(), [h](const engine::Weak<Hair>& w) { return w == h; }) == listHairs.end()) continue;
    const glm::vec3 root = h->transform().position();
    const glm::vec3 tip = h->transform().TransformPoint({0.0f, -HairyNosesArt::kHairLength, 0.0f});
    const glm::vec2 along{tip.x - root.x, tip.y - root.y};
    const glm::vec2 rel{at.x - root.x, at.y - root.y};
    // Nearest point on the strand, from 0 at the root to 1 at the tip. With the root at (0, 0),
    // the tip at (0, -2) and a touch at (0.3, -1), t is 2 / 4 = 0.5 and the distance 0.3. The
    // lower bound avoids dividing by zero when a strand has no length.
    const float t = std::clamp(glm::dot(rel, along) / std::max(glm::dot(along, along), 1e-6f), 0.0f, 1.0f);
    const float distance = glm::length(rel - along * t);
    if (!best || distance < bestDistance) {
      best = h;
      bestDistance = distance;
    }
  }
  return best;
}

// Looks first at screen, where the drag began, then at dragFrom, where the finger is now. The hair
// is placed at the second point, so it jumps to the finger.
bool NostrilHair::OnPointerDown(glm::vec2 screen, glm::vec2 dragFrom) {
  Hair* hair = PickableHairAt(screen);
  if (!hair && dragFrom != screen) hair = PickableHairAt(dragFrom);
  auto it = std::find_if(listHairs.begin(), listHairs.end(), [hair](const engine::Weak<Hair>& w) { return hair && w == hair; });
  // Has to come before the erase: with no hair, it is the end of the list, which must not be
  // erased. A hair that was found is in the list, because the search accepts no other.
  if (!hair) return false;
  // Plucked: it can never be grabbed again, even while it falls.
  listHairs.erase(it);
  if (auto* sound = SoundSystem::Instance()) {
    if (const auto* clip = Pick(_soundPickHair)) sound->PlaySoundOneShot(*clip);
    if (const auto* clip = Pick(_soundOugh)) sound->PlaySoundOneShot(*clip);
  }
  if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::LightImpact);
  if (Nostril* owner = nostril.get()) {
    if (FaceEmotion* face = owner->emotion.get()) face->HurtEmotion();
  }
  currentHair = hair;
  hair->StartDragging(WorldPoint(dragFrom));
  return true;
}

void NostrilHair::OnDrag(glm::vec2 screen) {
  if (Hair* hair = currentHair.get()) hair->UpdateDragging(WorldPoint(screen));
}

void NostrilHair::OnPointerUp() {
  Hair* hair = currentHair.get();
  if (!hair) return;
  hair->StopDragging();
  StartRoutine(DelayCheck());
  currentHair = nullptr;
}

engine::Routine NostrilHair::DelayCheck() {
  // Runs once for each released hair, so several rechecks may be waiting together.
  co_await engine::WaitForSeconds{kRecheckDelay};
  PopulateHairs();
}

void NostrilHair::HandleTouchCanceledWithMovement() {
  engine::Log::Info("Touch bị hủy sau khi đã di chuyển.");
}

// ---------------------------------------------------------------- Nostril

void Nostril::ClearAndSpawnNostrilHairs() {
  for (engine::GameObject* child : gameObject().children()) engine::Destroy(child);
  current_ = nullptr;
  if (!nostrilHairPrefab) return;
  engine::GameObject* set = engine().Instantiate(nostrilHairPrefab, &gameObject());
  set->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  NostrilHair* hairs = set->GetComponent<NostrilHair>();
  // A template without the component still works, with a hair set on default settings.
  if (!hairs) hairs = set->AddComponent<NostrilHair>();
  current_ = hairs;
  hairs->Init(this, cameraMain.get());
}

void Nostril::HurtEmotion() {
  if (FaceEmotion* face = emotion.get()) face->HurtEmotion();
}

}  // namespace Tranquo::MiniGame::HairyNoses
