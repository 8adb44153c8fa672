/*
 * Runs the music box from one finger on the crank's pin. Pressing and releasing the pin makes
 * BoxMusic open and close the lid, stars and veil with tweens. While it is held, DragWristPin
 * projects the touch onto a plane, turns the crank toward it and asks for a note if the previous
 * step moved the crank. The stars are not told about any of this: each compares the crank's angles
 * with those it last saw, and bobs and spins by the difference.
 */
#include "minigames/fidget/musicbox/box_music.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/tween/shortcuts.h"
#include "shell/home/audio_systems.h"
#include "toolkit/hv_debug.h"

namespace Tranquo::MiniGame::MusicBox {
namespace {

float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}

}  // namespace

void Lid::RotateTo(const glm::vec3& angles, float duration) {
  // Without this, a pin released during the opening would leave two tweens writing the same
  // rotation.
  tweenRotate.Kill();
  tweenRotate = engine::DORotate(transform(), angles, duration);
}

void Light::FadeTo(float alpha, float duration) {
  tween.Kill();
  engine::SpriteRenderer* r = sprite.get();
  if (!r) return;
  engine::Weak<engine::SpriteRenderer> weak(r);
  // Both functions hold the sprite weakly, so a sprite destroyed during the fade reads as 0 and is
  // no longer written.
  tween = engine::Tweens::To([weak] { return weak ? weak->color.a : 0.0f; },
                             [weak](float a) {
                               if (auto* s = weak.get()) s->color.a = a;
                             },
                             alpha, duration)
              .SetTarget(gameObject());
}

void Crankshaft::TurnToward(float degrees, float deltaTime) {
  engine::Transform& t = transform();
  // Must be saved before the turn: DragWristPin::Update compares it with the current angles to
  // learn whether this step moved the crank.
  lastRotate = t.eulerAngles();
  const glm::quat from = t.rotation();
  const glm::quat to = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
  const float between = glm::degrees(glm::angle(glm::inverse(from) * to));
  const float step = speed * deltaTime;
  // Snapping when the goal is within reach keeps the slerp share at or below 1, and the tiny limit
  // avoids dividing by almost nothing. At 540 degrees a second and 1/60 s a step is 9 degrees, so
  // a gap of 36 gives a share of 0.25.
  if (between <= step || between < 1e-4f) {
    t.SetRotation(to);
  } else {
    t.SetRotation(glm::slerp(from, to, step / between));
  }
}

void Star::MoveTo(const glm::vec3& local, float duration) {
  tweenMove.Kill();
  tweenMove = engine::DOLocalMove(transform(), local, duration);
}

void Star::Start() {
  // Keeps the crank's resting angle from counting as a turn in the first Update.
  if (auto* crank = crankshaft.get()) lastCrankshaftRotate = crank->transform().eulerAngles();
}

void Star::Update() {
  Crankshaft* crank = crankshaft.get();
  if (!crank) return;
  const glm::vec3 now = crank->transform().eulerAngles();
  // A still crank leaves the star where it is. The stored angles stay too, so turns too small to
  // count add up until they do.
  if (SquaredDistance(now, lastCrankshaftRotate) < 1e-10f) return;
  Hv::Utilities::HvDebug::Log(flat);
  const float y = transform().localPosition().y;
  if (now.z < lastCrankshaftRotate.z) {
    flat = 1;
    if (y >= 0.0f) {
      speed = -speed;
    } else if (y <= kLow) {
      speed = std::abs(speed);
    }
  } else if (now.z > lastCrankshaftRotate.z) {
    // The move is speed times flat, so with flat at -1 a positive speed goes down; that is why the
    // top makes it positive here.
    flat = -1;
    if (y >= 0.0f) {
      speed = std::abs(speed);
    } else if (y <= kLow) {
      speed = -speed;
    }
  } else {
    flat = 0;
  }
  const float f = static_cast<float>(flat);
  // With speed 3 this is 0.003 units for each frame in which the crank turns.
  transform().SetLocalPosition(transform().localPosition() + glm::vec3(0.0f, 1.0f, 0.0f) * speed * 0.001f * f);
  if (auto* icon = iconStar.get()) {
    icon->transform().SetLocalRotation(icon->transform().localRotation() * glm::quat(glm::radians(angle * f)));
  }
  lastCrankshaftRotate = now;
}

// Counts as a note just played, so the first real one waits out the gap as well.
void BoxMusic::Start() { getTime = engine::Time::time(); }

void BoxMusic::Open() {
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (auto* s = stars[i].get()) s->MoveTo(i == 0 ? posStarZeroUp : posStarUp, timeOpen);
  }
  if (auto* l = lid.get()) l->RotateTo(angleLidUp, timeOpen);
  if (auto* veil = light.get()) veil->FadeTo(0.0f, timeOpen);
}

void BoxMusic::Close() {
  for (const auto& w : stars) {
    if (auto* s = w.get()) s->MoveTo(posStarDown, timeClose);
  }
  if (auto* l = lid.get()) l->RotateTo(angleLidDown, timeClose);
  if (auto* veil = light.get()) veil->FadeTo(0.6f, timeOpen);
}

void BoxMusic::PlaySound() {
  const float now = engine::Time::time();
  if (now - getTime < kNoteGap || music.empty()) return;
  // Drawn afresh each time, so the same clip can come twice in a row.
  index = engine::Random::Range(0, static_cast<int>(music.size()));
  if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(music[static_cast<std::size_t>(index)]);
  ++notesPlayed_;
  getTime = now;
}

// Built once: later changes to directionPlane or posPlane have no effect on the drag.
void DragWristPin::Start() { plane = QuorTools::Plane(directionPlane, posPlane); }

void DragWristPin::OnPointerDown(engine::PointerEventData&) {
  isDrag = true;
  if (auto* box = boxMusic.get()) box->Open();
}

void DragWristPin::OnPointerUp(engine::PointerEventData&) {
  isDrag = false;
  if (auto* box = boxMusic.get()) box->Close();
}

void DragWristPin::Update() {
  // A second finger pauses the crank but does not close the box.
  if (!isDrag || engine::Input::touchCount() != 1) return;
  engine::Camera* cam = mainCamera.get();
  Crankshaft* crank = crankshaft.get();
  if (!cam || !crank) return;
  touch = engine::Input::GetTouch(0);
  ray = cam->ScreenPointToRay(touch.position);
  if (!plane.Raycast(ray, distance)) return;
  hitPoint = ray.GetPoint(distance);
  // Looks at the step of an earlier frame, since this frame's turn comes last. Once the crank has
  // caught up with a resting finger, the angles match and the notes stop.
  if (SquaredDistance(crank->transform().eulerAngles(), crank->lastRotate) >= 1e-10f) {
    if (auto* box = boxMusic.get()) box->PlaySound();
  }
  const glm::vec3 c = crank->transform().position();
  // Only the finger's direction from the crank's centre matters, not its distance: one unit right
  // and one up gives 45 degrees.
  crank->TurnToward(glm::degrees(std::atan2(hitPoint.y - c.y, hitPoint.x - c.x)), engine::Time::deltaTime());
}

void PinHint::LateUpdate() {
  DragWristPin* p = pin.get();
  auto* ring = GetComponent<engine::SpriteRenderer>();
  if (!p || !ring) return;
  const glm::vec3 at = p->transform().position();
  transform().SetPosition({at.x, at.y, transform().position().z});
  const float beat = 0.5f + 0.5f * std::sin(engine::Time::time() * 5.0f);
  // The ring's opacity swings between 0.35 and 0.85 and heads for 0 while the pin is held. Each
  // frame closes a quarter of the gap, for example 0.8, 0.6, 0.45, so it fades rather than
  // vanishing at once.
  const float target = p->isDrag ? 0.0f : 0.35f + 0.5f * beat;
  ring->color.a += (target - ring->color.a) * 0.25f;
  const float s = 1.0f + 0.18f * beat;
  transform().SetLocalScale({s, s, 1.0f});
}

}  // namespace Tranquo::MiniGame::MusicBox
