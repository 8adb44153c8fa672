/*
 * Runs a wiping toy in rounds: a finger drag moves the sponge, which erases grime along its path,
 * while a grid of trigger points measures progress. Points hit by the object tagged Sponge report
 * to ControllManager, which recounts them and updates the percentage, so the score depends on the
 * points and not on the erased area. A full count stops play, asks for an ad and then runs a
 * coroutine that restores the grime and slides the object out and in again. The isPlay flag gates
 * both the sponge's input and the counting.
 */
#include "minigames/fidget/sponge/sponge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/tween/shortcuts.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/helpers.h"
#include "toolkit/strings_safe_access.h"
#include "toolkit/touch_input.h"

namespace Tranquo::MiniGame::SpongeGame {

void Point::Init() {
  isTouched_ = false;
  SetCollider();
}

void Point::SetCollider() {
  if (!pointCollider) pointCollider = GetComponent<engine::Collider>();
}

// Each point counts once per round, until InitAllColliders clears its flag. The flag is set before
// the manager is told, because CheckPointTouched counts flags and would otherwise miss this point.
void Point::OnTriggerEnter(engine::Collider* other) {
  if (isTouched_ || !other || !other->gameObject().CompareTag("Sponge")) return;
  isTouched_ = true;
  if (auto* manager = Tranquo::Minigame::SpongeGame::ControllManager::Instance()) manager->CheckPointTouched();
}

}  // namespace Tranquo::MiniGame::SpongeGame

namespace Tranquo::Minigame::SpongeGame {

// ---- Grime

void Grime::Wipe(const glm::vec3& world, float radius) {
  if (!surface) return;
  const glm::vec3 c = transform().position();
  // The surface is centred on zero and the wipe is given relative to this object, so the grime can
  // move with what it covers. Only x and z matter: with the grime at (2, 0, 5), a wipe at (2.5, 0,
  // 4) paints at (0.5, -1).
  surface->centre = {0.0f, 0.0f};
  surface->size = size;
  engine::PaintTool tool;
  tool.mode = engine::PaintMode::Erase;
  tool.radius = radius;
  tool.hardness = 0.55f;
  tool.color = engine::Color(0, 0, 0, 0.85f);
  surface->PaintAt({world.x - c.x, world.z - c.z}, tool);
}

void Grime::Restore() {
  if (surface) surface->Clear();
}

float Grime::WipedFraction() const { return surface ? surface->CoveredFraction(40) : 0.0f; }

// Runs after the sponge's Update, so one flush covers all the dabs of the frame.
void Grime::LateUpdate() {
  if (surface) surface->Flush();
}

// ---- Sponge

float Sponge::TurnFor(float x, float left, float right, float amount) {
  // Maps x linearly to a turn from -amount to +amount, with the ends set in so that the full turn
  // comes before the limits. For left -3, right 3 and amount 30 the range is -2.3 to 2.7: x = 0.2
  // gives 0 degrees and x = 3 gives 30. Equal ends would divide by zero, so they give -amount.
  const float a = left + 0.7f, b = right - 0.3f;
  const float t = a == b ? 0.0f : std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return (2.0f * t - 1.0f) * amount;
}

void Sponge::Awake() {
  _targetPosition = previousPosition = transform().position();
  isTouching = false;
  if (auto* foam = moveParticle.get(); foam && foam->isPlaying()) foam->Stop();
}

void Sponge::Init() {
  if (auto* rb = _rb.get()) rb->SetIsKinematic(false);
  if (auto* foam = moveParticle.get(); foam && foam->isPlaying()) foam->Stop();
  SetTrailTime(999.0f);
}

void Sponge::IsStop() {
  if (auto* rb = _rb.get()) rb->SetIsKinematic(true);
  if (auto* foam = moveParticle.get(); foam && foam->isPlaying()) foam->Stop();
  SetTrailTime(0.0f);
}

// Here the time works as a switch and isn't counted down: above zero MoveTo may wipe, while zero
// stops wiping and restores the grime.
void Sponge::SetTrailTime(float seconds) {
  trailTime_ = seconds;
  // A trail without life keeps nothing of the path: the grime is whole again.
  if (seconds <= 0.0f) {
    if (auto* trail = trailRenderer.get()) trail->Restore();
  }
}

void Sponge::Update() {
  auto* manager = ControllManager::Instance();
  // Touches that start over the UI or while play is off are ignored, and the sound timer stands
  // still as well.
  if (!manager || !manager->IsPlay() || ::MouseHoverUI::IsPointerOverUIElement()) return;
  HandleTouch();
  CheckDistanceAndPlaySound();
}

void Sponge::HandleTouch() {
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began) {
    isTouching = true;
    StartSwipeCPoint = touch.position;
  }
  if (isTouching && touch.phase == engine::TouchPhase::Moved) {
    EndSwipeDPoint = touch.position;
    if (auto* foam = moveParticle.get(); foam && !foam->isPlaying()) foam->Play();
    const glm::vec2 d = EndSwipeDPoint - StartSwipeCPoint;
    const glm::vec3 p = transform().position();
    // The swipe since the last move is scaled into world units, with screen y driving z. A swipe
    // of 20 at sensitivity 0.01 and speed 2 puts the target 0.4 away, and a moveSpeedTime of 0.5
    // covers 0.2 of that. The limits clamp the target, and the clamped factor prevents
    // overshooting it.
    _targetPosition = {std::clamp(p.x + d.x * xSensitivity * moveSpeed, _leftLimit, _rightLimit), p.y,
                       std::clamp(p.z + d.y * zSensitivity * moveSpeed, _bottomLimit, _topLimit)};
    const glm::vec3 next = p + (_targetPosition - p) * std::clamp(moveSpeedTime, 0.0f, 1.0f);
    MoveTo(next);
    const float turn = TurnFor(next.x, _leftLimit, _rightLimit, rotationAmount);
    transform().SetLocalRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 1.0f, 0.0f)));
    // The next move is measured from here; otherwise the whole swipe would be added again on every
    // move.
    StartSwipeCPoint = EndSwipeDPoint;
  } else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled ||
             touch.phase == engine::TouchPhase::Stationary) {
    if (auto* foam = moveParticle.get(); foam && foam->isPlaying()) foam->Stop();
    // A resting finger stops the foam but keeps the drag alive, so it can go on without a new
    // Began.
    if (touch.phase != engine::TouchPhase::Stationary) isTouching = false;
  }
}

void Sponge::MoveTo(const glm::vec3& p) {
  const glm::vec3 from = transform().position();
  transform().SetPosition(p);
  if (auto* rb = _rb.get()) rb->SetPosition(p);
  // The grime comes off along the way, in steps small enough to leave no gaps.
  const int steps = std::clamp(static_cast<int>(glm::length(p - from) / 0.15f) + 1, 1, 60);
  auto* trail = trailRenderer.get();
  // Checked after the move, so the sponge still follows the finger when there is nothing to wipe.
  if (!trail || trailTime_ <= 0.0f) return;
  const glm::quat turn = transform().rotation();
  // A move of 1.0 makes 7 steps about 0.14 apart, well under the dab radius of 0.42. The cap of 60
  // bounds the work, and steps grow beyond 0.15 only for moves longer than about 9. The start is
  // skipped, but a zero move still wipes once in place.
  for (int k = 1; k <= steps; ++k) {
    const glm::vec3 c = from + (p - from) * (static_cast<float>(k) / static_cast<float>(steps));
    // Lays 5 by 3 dabs over the footprint, whose values are half extents, turned with the sponge.
    // The bound just above 1 keeps the last dab at the edge.
    for (float u = -1.0f; u <= 1.0001f; u += 0.5f) {
      for (float v = -1.0f; v <= 1.0001f; v += 1.0f) {
        trail->Wipe(c + turn * glm::vec3(u * footprint.x, 0.0f, v * footprint.y), 0.42f);
      }
    }
  }
}

void Sponge::CheckDistanceAndPlaySound() {
  timeSinceLastSound += engine::Time::deltaTime();
  const glm::vec3 p = transform().position();
  // Distance is taken from where the last sound played, not from the last frame, so slow strokes
  // add up. The time condition keeps fast ones from stacking sounds.
  if (glm::distance(p, previousPosition) >= distanceThreshold && timeSinceLastSound >= timeSoundDistance) {
    PlayRandomSound();
    previousPosition = p;
    timeSinceLastSound = 0.0f;
  }
}

void Sponge::PlayRandomSound() {
  if (soundClips.empty()) return;
  const Clip& clip = QuorTools::Helpers::RandomElement(soundClips);
  if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(clip);
}

// ---- ControllManager

void ControllManager::Init() {
  score = 0;
  if (auto* music = MusicSystem::Instance()) {
    if (auto* src = music->musicAudioSource.get()) src->volume = 0.0f;
  }
  InstantiateColliders();
  if (auto* s = sponge.get()) s->Init();
  isPlay = true;
  isChecking = false;
}

// Spacing comes from the marker distances: 4 units over 5 columns gives 1.0. Points are laid along
// +x and -z from the top left, so the markers must line up with those axes. Each call appends a
// whole grid; later rounds reuse the points.
void ControllManager::InstantiateColliders() {
  if (rows < 2 || columns < 2) {
    // One row or column gives no spacing between the markers (a division by zero).
    engine::Log::Warning("Sponge: the wipe grid needs at least 2 rows and 2 columns, not ", rows, " x ", columns,
                         "; no points made");
    return;
  }
  auto* tl = topLeft.get();
  auto* tr = topRight.get();
  auto* bl = bottomLeft.get();
  if (!tl || !tr || !bl) return;
  const glm::vec3 a = tl->transform().position();
  const float cs = glm::distance(a, tr->transform().position()) / static_cast<float>(columns - 1);
  const float rs = glm::distance(a, bl->transform().position()) / static_cast<float>(rows - 1);
  engine::Engine& engine = engine::Engine::Get();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const glm::vec3 at{a.x + cs * static_cast<float>(c), a.y, a.z - rs * static_cast<float>(r)};
      engine::GameObject* g = engine.Instantiate(pointPrefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parentTransform.get());
      if (!g) continue;
      g->transform().SetPosition(at);
      g->SetName("Collider_" + std::to_string(r) + "_" + std::to_string(c));
      Point* p = g->GetComponent<Point>();
      if (!p) p = g->AddComponent<Point>();
      p->Init();
      colliders.push_back(p);
    }
  }
}

void ControllManager::InitAllColliders() {
  for (auto& c : colliders) {
    if (auto* p = c.get()) p->SetIsTouched(false);
  }
}

// Recounts every flag instead of keeping a tally, so a point can't be added twice. Calls outside
// play, or during another check, are dropped.
void ControllManager::CheckPointTouched() {
  if (!isPlay || isChecking || colliders.empty()) return;
  isChecking = true;
  int touched = 0;
  for (auto& c : colliders) {
    if (auto* p = c.get(); p && p->GetIsTouched()) ++touched;
  }
  const double percent = static_cast<double>(touched) / static_cast<double>(colliders.size()) * 100.0;
  // Below 3.5% the text stays as it was: of 100 points, 3 change nothing and 4 show "4".
  if (percent >= 3.5) {
    // From 99.7% the round counts as complete. With 400 points, 399 give 99.75 and win; with 100
    // points all are needed. Lower values floor to 99 at most, so the exact comparison with 100 is
    // reliable.
    const float shown = percent < 99.7 ? static_cast<float>(std::floor(percent)) : 100.0f;
    SetText(shown);
    if (shown == 100.0f) NewGameRoutine();
  }
  isChecking = false;
}

void ControllManager::SetText(float percent) {
  if (auto* t = percentageText.get()) t->text = std::to_string(static_cast<long long>(std::floor(std::abs(percent))));
}

void ControllManager::NewGameRoutine() {
  // Cleared first, so a further point touched during the ad can't win the same round again.
  isPlay = false;
  ++score;
  if (auto* t = scoreText.get()) t->text = std::to_string(score);
  if (soundWin) {
    if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(soundWin);
  }
  auto* loader = LoadSceneManager::Instance();
  const int level = static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
  // The callback may run after this manager is gone, hence the weak handle. The next round starts
  // only from that callback.
  engine::Weak<ControllManager> self(this);
  FrameHooks::Facade().ShowInterAds(
      0.0f, QuorTools::StringsSafeAccess::INTER_REACH_SPONGEGAME_ROUND, level,
      [self] {
        if (auto* m = self.get()) m->StartRoutine(m->ChangeObject());
      },
      true);
}

// With the oven present: the clean look shows at 0 s, the slide out starts at 1 s, the grime is
// renewed at 2 s, the slide in starts at 3 s and play reopens at about 4 s. The same object serves
// every round.
engine::Routine ControllManager::ChangeObject() {
  isPlay = false;
  InitAllColliders();
  if (auto* d = _objDirty.get()) d->SetActive(false);
  if (auto* c = _objClean.get()) c->SetActive(true);
  co_await engine::WaitForSeconds(1.0f);
  if (auto* oven = _objOven.get()) {
    oven->transform().SetPosition(playPosition);
    engine::DOMove(oven->transform(), endPosition, 1.0f);
  }
  co_await engine::WaitForSeconds(1.0f);
  SetText(0.0f);
  // Restores the grime through the zero trail time, before the dirty look is switched on again.
  if (auto* s = sponge.get()) s->IsStop();
  if (auto* d = _objDirty.get()) d->SetActive(true);
  if (auto* c = _objClean.get()) c->SetActive(false);
  co_await engine::WaitForSeconds(1.0f);
  if (auto* oven = _objOven.get()) {
    oven->transform().SetPosition(startPosition);
    engine::Weak<ControllManager> self(this);
    // Play reopens when the slide ends, so the sponge can't wipe a moving object. Sponge::Init
    // comes first because it turns wiping back on.
    engine::DOMove(oven->transform(), playPosition, 1.0f).OnComplete([self] {
      auto* m = self.get();
      if (!m) return;
      if (auto* s = m->sponge.get()) s->Init();
      m->isPlay = true;
    });
  }
}

}  // namespace Tranquo::Minigame::SpongeGame
