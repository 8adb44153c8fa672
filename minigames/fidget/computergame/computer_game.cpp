/*
 * Turns pushes on a desk mouse into cursor travel, and button presses into hits on a target. Drag
 * events put a force on the mouse's body; each physics step measures how far it really went and
 * hands that to the cursor, which then checks whether it is over the target. A button press asks
 * the manager, which reads the cursor's isOverTarget flag, so the flag has to be current whenever
 * the cursor or the target has moved. The manager is reached through its singleton, and its
 * absence is tolerated.
 */
#include "minigames/fidget/computergame/computer_game.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/tween/shortcuts.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/kit/scene_parts.h"
#include "shell/kit/shared_objects.h"
#include "shell/load_scene_manager.h"
#include "toolkit/strings_safe_access.h"

namespace Tranquo::MiniGame::ComputerGame {

// ---------------------------------------------------------------- Cursor

void Cursor::Start() {
  if (!CursorMeshRenderer) CursorMeshRenderer = GetComponent<engine::SpriteRenderer>();
  if (engine::SpriteRenderer* r = CursorMeshRenderer.get()) r->sprite = arrowMaterial;
}

void Cursor::ChangePosition(const glm::vec3& d) {
  glm::vec3 p = transform().localPosition();
  // Desk x and z become screen x and y, scaled: 0.5 units of travel move the cursor 0.7 at a
  // sensitivity of 1.4. Travel beyond a bound is dropped, not saved up, so the cursor leaves the
  // edge as soon as the mouse turns back.
  p.x = std::clamp(p.x + d.x * mouseSensitive, -boundX, boundX);
  p.y = std::clamp(p.y + d.z * mouseSensitive, -boundY, boundY);
  p.z += d.y * mouseSensitive;
  transform().SetLocalPosition(p);
  RefreshOverTarget();
}

void Cursor::RefreshOverTarget() {
  ComputerGameManager* manager = ComputerGameManager::Instance();
  Target* t = manager ? manager->target.get() : nullptr;
  bool over = false;
  // A missing or inactive target leaves over false, so the hand turns back into the arrow.
  if (t && t->gameObject().activeInHierarchy()) {
    // Across the screen only: the cursor floats a little in front of the target.
    glm::vec3 d = transform().InverseTransformPoint(t->GetPosition());
    // The depth is dropped in the cursor's own axes, then the rest is turned back into world
    // units, so reach means the same whatever the cursor's scale.
    d = transform().TransformVector({d.x, d.y, 0.0f});
    over = glm::length(d) <= reach;
  }
  if (over != isOverTarget) SetOverTarget(over);
}

void Cursor::SetOverTarget(bool over) {
  isOverTarget = over;
  if (!CursorMeshRenderer) CursorMeshRenderer = GetComponent<engine::SpriteRenderer>();
  if (engine::SpriteRenderer* r = CursorMeshRenderer.get()) r->sprite = over ? handMaterial : arrowMaterial;
}

// ---------------------------------------------------------------- Mouse

engine::Rigidbody* Mouse::rb() {
  if (!rb_) rb_ = GetComponent<engine::Rigidbody>();
  return rb_.get();
}

void Mouse::Start() {
  planeNormal = {0.0f, 1.0f, 0.0f};
  planeDistance = 0.0f;
  // Both start at the present place, so the first physics step reports no travel and the cursor
  // doesn't jump.
  oldPos = newPos = transform().position();
}

bool Mouse::Raycast(const engine::Ray& r, glm::vec3& point) const {
  const float denom = glm::dot(planeNormal, r.direction);
  // A ray nearly parallel to the desk would divide by almost zero.
  if (std::abs(denom) < 1e-6f) return false;
  // Solves the plane equation for the distance along the ray: from height 5 with a direction y of
  // -0.5, t is -5 / -0.5 = 10. A negative t means the desk lies behind the ray.
  const float t = -(glm::dot(planeNormal, r.origin) + planeDistance) / denom;
  if (t < 0.0f) return false;
  point = r.GetPoint(t);
  return true;
}

bool Mouse::FingerOnPlane(const engine::PointerEventData& data) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  ray = cam->ScreenPointToRay(data.position);
  return Raycast(ray, mousePoint);
}

void Mouse::OnPointerDown(engine::PointerEventData& data) {
  isHolding = true;
  // Remembers where on the mouse the finger took hold, so the mouse isn't pulled to centre itself
  // under the finger.
  if (FingerOnPlane(data)) offsetStart = mousePoint - transform().position();
}

void Mouse::OnDrag(engine::PointerEventData& data) {
  if (!isHolding || !FingerOnPlane(data)) return;
  // The gap between the finger and the point it took hold of. The force grows with it like a
  // spring's: a gap of 0.1 gives 6 at a force of 60.
  cacheDirection = mousePoint - (transform().position() + offsetStart);
  if (engine::Rigidbody* body = rb()) body->AddForce(force * cacheDirection);
}

void Mouse::OnPointerUp(engine::PointerEventData&) { isHolding = false; }

void Mouse::FixedUpdate() {
  const glm::vec3 at = transform().position();
  // Measured from the body, not from the finger, so the cursor also follows the mouse while it
  // coasts after release and stops when something blocks it.
  cacheDeltaChangePos = at - oldPos;
  if (Cursor* c = cursor.get()) c->ChangePosition(cacheDeltaChangePos);
  oldPos = newPos = at;
}

// ---------------------------------------------------------------- MouseButton

void MouseButton::MoveTo(float y) {
  // A quick tap can release while the press is still moving; ending the old tween keeps two from
  // driving the same height.
  move_.Kill();
  move_ = engine::DOLocalMoveY(transform(), y, kMoveSeconds);
}

void MouseButton::OnPointerDown(engine::PointerEventData&) {
  MoveTo(downPos);
  // Hits are counted on the press; the release only moves, sounds and smokes.
  if (ComputerGameManager* manager = ComputerGameManager::Instance()) manager->OnClickAButton();
  Kit::TouchFeedback(downAudioClip);
  if (QuorTools::Effect::Effect* smoke = smokeEffect.get()) smoke->Play();
}

void MouseButton::OnPointerUp(engine::PointerEventData&) {
  MoveTo(upPos);
  Kit::TouchFeedback(upAudioClip);
  if (QuorTools::Effect::Effect* smoke = smokeEffect.get()) smoke->Play();
}

// ---------------------------------------------------------------- ComputerGameManager

void ComputerGameManager::Start() { PlaceTarget(); }

void ComputerGameManager::PlaceTarget() {
  Target* t = target.get();
  SharedObjects::RandomPositionZone* zone = randomPositionZone.get();
  if (t && zone) t->SetPosition(zone->GetRandomPositionInsideCube(0.0f));
}

void ComputerGameManager::OnClickAButton() {
  Cursor* c = cursor.get();
  Target* t = target.get();
  // A press off the target ends here, without a burst or a point.
  if (!c || !t || !c->isOverTarget) return;
  if (burstEffect) {
    engine::GameObject* fx = engine::Engine::Get().Instantiate(burstEffect);
    if (auto* effect = fx ? fx->GetComponent<QuorTools::Effect::Effect>() : nullptr) {
      // The burst takes the target's position before PlaceTarget moves it away.
      effect->Init(t->GetPosition());
      effect->Play();
    }
  }
  PlaceTarget();
  // Without this the flag would still describe the old place until the next refresh, and a second
  // quick press could score there.
  c->RefreshOverTarget();
  ++score;
  auto* loader = LoadSceneManager::Instance();
  const int level = static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
  FrameHooks::Facade().ShowInterAds(0.0f, QuorTools::StringsSafeAccess::INTER_REACH_COMPUTER_SCORE, level, nullptr, true);
  // The score is counted even when there is no text to show it.
  if (engine::TextMesh* text = scoreTextMesh.get()) text->text = std::to_string(score);
}

}  // namespace Tranquo::MiniGame::ComputerGame
