/*
 * Runs a toy in which the player sprays a dirty window, wipes it with a squeegee and then turns
 * the house to its next wall. ControlManager switches between the two tools and runs the wall
 * change; the tool buttons just call into it. Sprayer drops WaterDroplets whose streaks wash a
 * little dirt off, Squeegee stamps along its stroke, and both end in WindowGlass::Wipe, which
 * erases from the pane's dirt surface. Both tools put the pointer on the plane z = 0 and stay idle
 * while their _isPlay is false or the pointer is over UI. Delayed callbacks hold weak references,
 * so they do nothing once their object has gone.
 */
#include "minigames/fidget/windowcleaner/window_cleaner.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/tween/shortcuts.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "engine/audio/audio_source.h"
#include "toolkit/static_variables.h"
#include "toolkit/strings_safe_access.h"
#include "toolkit/touch_input.h"

namespace Tranquo::MiniGame::WindowCleaner {
namespace {

glm::quat RollZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)); }
glm::quat TurnY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

// False without a camera or when the ray misses the plane; callers use hit only after a true
// result.
bool RayOnPlane(const engine::Camera* cam, const QuorTools::Plane& plane, glm::vec2 screen, glm::vec3& hit) {
  if (!cam) return false;
  return QuorTools::Helpers::GetMousePostionOnPlane(cam->ScreenPointToRay(screen), plane, hit);
}

}  // namespace

// ---- WindowGlass

bool WindowGlass::IsFacing() const {
  // 0.999 is the cosine of about 2.6 degrees, so a pane turned further than that from +Z counts as
  // not facing, and both the squeegee and the droplets skip it.
  const glm::vec3 f = transform().forward();
  return f.z > 0.999f;
}

// Strength travels as the alpha of the erasing colour and is clamped to 0..1. The squeegee wipes
// at 1.0 with radius 0.2, a sliding drop at 0.25 with radius 0.09. Without a dirt surface the call
// does nothing and is not counted in wipes_.
void WindowGlass::Wipe(glm::vec2 worldPoint, float radius, float strength) {
  if (!dirt) return;
  const glm::vec3 c = transform().position();
  // The surface is placed afresh before painting because the stamp is given in world units and the
  // pane may have moved since the last one.
  dirt->centre = {c.x, c.y};
  dirt->size = size;
  ++wipes_;
  engine::PaintTool tool;
  tool.mode = engine::PaintMode::Erase;
  tool.radius = radius;
  tool.hardness = 0.6f;
  tool.color = engine::Color(0, 0, 0, std::clamp(strength, 0.0f, 1.0f));
  dirt->PaintAt(worldPoint, tool);
}

void WindowGlass::Restore() {
  if (dirt) dirt->Clear();
}

// The surface counts what differs from its dirty base: here, what was wiped.
float WindowGlass::CleanFraction() const { return dirt ? dirt->CoveredFraction(40) : 1.0f; }

void WindowGlass::LateUpdate() {
  // One flush in LateUpdate serves the many stamps a squeegee stroke lays during Update.
  if (dirt) dirt->Flush();
}

// ---- WaterDroplet

void WaterDroplet::Initialize(float speed, float distance, const glm::vec3& distancePosition,
                              const glm::vec3& scaleWater) {
  // The drop swells by scaleWater over half a second, even when it has no streak to send down.
  engine::DOScale(transform(), transform().localScale() + scaleWater, 0.5f);
  engine::GameObject* s = streak.get();
  if (!s) return;
  const glm::vec3 at = transform().position() + distancePosition;
  s->transform().SetPosition(at);
  startY_ = at.y;
  running_ = true;
  ended_ = false;
  // Speed is in units per second: a distance of 3 at speed 1.5 takes 2 seconds. A speed of zero or
  // less gives a duration of 0 instead of a division by zero.
  const float seconds = speed > 0.0f ? distance / speed : 0.0f;
  engine::Weak<WaterDroplet> self(this);
  // The end is measured from the drop itself, not from the streak's start, so an offset of 0.2
  // upward in distancePosition makes the streak travel distance + 0.2.
  engine::DOMoveY(s->transform(), transform().position().y - distance, seconds).SetEase(engine::Ease::OutQuad).OnComplete([self] {
    if (WaterDroplet* drop = self.get()) drop->ended_ = true;
  });
}

void WaterDroplet::Destroy() { engine::Destroy(&gameObject()); }

void WaterDroplet::LateUpdate() {
  engine::GameObject* s = streak.get();
  // Two flags end the slide: the tween sets ended_, and running_ falls at the bottom of this
  // method. That leaves one last pass with the streak at its final place, so the run is drawn to
  // full length.
  if (!running_ || !s) return;
  const glm::vec3 head = s->transform().position();
  // The wet run from where it started down to the sliding drop; it washes a little dirt off.
  if (auto* run = runRenderer.get()) {
    // The floor of 0.01 keeps the run from having zero or negative height at the very start, when
    // the head is still at startY_.
    const float length = std::max(0.01f, startY_ - head.y);
    const float rootScale = std::max(1e-3f, transform().lossyScale().y);
    run->transform().SetPosition({head.x, head.y + length * 0.5f, head.z + 0.01f});
    // Dividing by the drop's world scale cancels it, so the run's height stays equal to length
    // while the drop is still swelling. With a sprite height of 2, a root scale of 0.5 and a
    // length of 3, the local scale is 3 / (2 * 0.5) = 3. The width is not compensated and follows
    // the drop's scale.
    run->transform().SetLocalScale({0.6f, length / (kRunSpriteHeight * rootScale), 1.0f});
  }
  if (auto* manager = ControlManager::Instance()) {
    if (auto* h = manager->house.get()) {
      for (const auto& w : h->windows) {
        if (Window* win = w.get()) {
          // Stamped once a frame rather than by distance, so a slower slide lays more of these
          // weak stamps over the same stretch.
          if (WindowGlass* g = win->glass.get(); g && g->IsFacing()) g->Wipe({head.x, head.y}, 0.09f, 0.25f);
        }
      }
    }
  }
  // A run at rest has done its washing; its trail stays as it is.
  if (ended_) running_ = false;
}

// ---- Sprayer

glm::vec3 Sprayer::DropletPosition(const glm::vec3& h, int i, int n, float spacing, const glm::vec3& distanceSpawn,
                                   float r) {
  // Centres the row on h.x: with n = 3 and spacing 0.5 the offsets are -0.5, 0 and 0.5 before
  // distanceSpawn is added. The random r moves the drop in y alone, so the columns stay evenly
  // spaced.
  const float x = h.x + spacing * static_cast<float>(n - 1) * -0.5f + spacing * static_cast<float>(i) + distanceSpawn.x;
  const float y = h.y + r + distanceSpawn.y;
  const float z = h.z + distanceSpawn.z;
  return {x, y, z};
}

void Sprayer::Awake() {
  // A second call must not get past this: after a shrink the scale is zero, and storing it as
  // initialScale would leave the sprayer invisible on its next activation.
  if (awoken_) return;
  awoken_ = true;
  plane = QuorTools::Plane(glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f));
  initialScale = transform().localScale();
}

void Sprayer::InitAndActivate() {
  // A shrink still running (a quick switch back, or a wall change without a pause) would take
  // the sprayer away again when it ends.
  shrink_.Kill();
  _isPlay = true;
  transform().SetLocalScale(initialScale);
  transform().SetPosition(newPosition);
}

// Shrinks for half a second, then parks the sprayer at (10, 10) with its z kept. _isPlay is
// cleared in the callback, not at the call. InitAndActivate cancels the shrink, and with it the
// parking.
void Sprayer::ScaleDownAndDeactivate() {
  shrink_.Kill();
  engine::Weak<Sprayer> self(this);
  shrink_ = engine::DOScale(transform(), glm::vec3(0.0f), 0.5f)
                .SetEase(engine::Ease::InOutQuad)
                .OnComplete([self] {
                  auto* s = self.get();
                  if (!s) return;
                  const glm::vec3 p = s->transform().position();
                  s->transform().SetPosition({10.0f, 10.0f, p.z});
                  s->_isPlay = false;
                });
}

void Sprayer::ClearAllPrefabs() {
  for (auto& d : spawnedDroplets) {
    // A drop may already be gone, in which case its weak reference is null and is skipped.
    if (auto* droplet = d.get()) droplet->Destroy();
  }
  spawnedDroplets.clear();
}

void Sprayer::Update() {
  // Keeps a tap on a tool button from also spraying the glass behind it.
  if (::MouseHoverUI::IsPointerOverUIElement() || !_isPlay) return;
  HandleInput();
}

void Sprayer::HandleInput() {
  // A press sprays once, on the frame it goes down; a held button falls to the other branch on the
  // next frame and stops the particles. The position comes first because SpawnWaterDroplets reads
  // the handler that it moves.
  if (engine::Input::GetMouseButtonDown(0)) {
    SetPositionAndRotation();
    ActivateSpray();
    SpawnWaterDroplets();
    PlayRandomSound();
  } else {
    DeactivateSpray();
  }
}

void Sprayer::SetPositionAndRotation() {
  const glm::vec3 mouse = engine::Input::mousePosition();
  glm::vec3 p;
  // On a miss the handler and the sprayer stay where they were.
  if (!RayOnPlane(mainCamera.get(), plane, {mouse.x, mouse.y}, p)) return;
  if (auto* h = positionHandler.get()) h->transform().SetPosition(p);
  const float z = transform().position().z;
  transform().SetPosition({p.x, p.y, z});
  // Left of x = 0 the sprayer turns by +rotationY, otherwise by -rotationY, which mirrors it
  // between the two halves of the screen.
  transform().SetLocalRotation(TurnY(p.x < 0.0f ? rotationY : -rotationY));
}

void Sprayer::ActivateSpray() {
  if (auto* ps = sprayParticle.get(); ps && !ps->isPlaying()) ps->Play();
}

void Sprayer::DeactivateSpray() {
  if (auto* ps = sprayParticle.get(); ps && ps->isPlaying()) ps->Stop();
}

void Sprayer::SpawnWaterDroplets() {
  const int n = spawnCount;
  if (n <= 0) return;
  // Without a handler the row is centred on the sprayer itself.
  const glm::vec3 h = positionHandler ? positionHandler->transform().position() : transform().position();
  engine::Engine& engine = engine::Engine::Get();
  for (int i = 0; i < n; ++i) {
    const float r = engine::Random::Range(-spawnRadius, spawnRadius);
    const glm::vec3 at = DropletPosition(h, i, n, horizontalSpacing, distanceSpawn, r);
    engine::GameObject* g = engine.Instantiate(waterPrefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), prefabContainer.get());
    if (!g) continue;
    g->transform().SetPosition(at);
    auto* droplet = g->GetComponent<WaterDroplet>();
    if (!droplet) droplet = g->AddComponent<WaterDroplet>();
    // Initialize reads the drop's world position for the streak's start and end, so it has to
    // follow SetPosition.
    droplet->Initialize(fallSpeed, fallDistance, distanceSpawnTrail, scaleWater);
    spawnedDroplets.push_back(droplet);
  }
}

void Sprayer::PlayRandomSound() {
  // RandomElement needs at least one clip to pick from.
  if (soundList.empty()) return;
  const Clip& clip = QuorTools::Helpers::RandomElement(soundList);
  if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(clip);
}

// ---- Squeegee

float Squeegee::TargetAngle(const glm::vec3& d, float s, float lo, float hi) {
  float a = d.x > 0.0f ? std::lerp(hi, lo, std::clamp(-d.x * s, 0.0f, 1.0f))
                       : std::lerp(lo, hi, std::clamp(d.x * s, 0.0f, 1.0f));
  // A mostly vertical move halves the tilt, and an upward one also flips its sign: a tilt of 30
  // becomes 15 going down and -15 going up. The final clamp matters when the range excludes the
  // result: with lo = 10, that -15 ends as 10.
  if (std::abs(d.y) > std::abs(d.x)) a = d.y < 0.0f ? a * 0.5f : a * -0.5f;
  return std::clamp(a, lo, hi);
}

void Squeegee::Awake() {
  if (awoken_) return;
  awoken_ = true;
  plane = QuorTools::Plane(glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f));
  // Starting from the current position keeps the first direction from being measured from a stale
  // point.
  lastPosition = transform().position();
  isMoving = false;
  initialScale = transform().localScale();
  if (auto* music = gameObjectMusic.get()) music->SetActive(false);
}

void Squeegee::Activate() {
  shrink_.Kill();  // a shrink still running would park the squeegee and stop it when it ends
  _isPlay = true;
  transform().SetLocalScale(initialScale);
}

// As with the sprayer, _isPlay falls when the shrink ends. The callback resets lastPosition
// together with the position, because a direction is taken from the difference between them.
void Squeegee::Deactivate() {
  shrink_.Kill();
  engine::Weak<Squeegee> self(this);
  shrink_ = engine::DOScale(transform(), glm::vec3(0.0f), 0.5f)
                .SetEase(engine::Ease::InOutQuad)
                .OnComplete([self] {
                  auto* s = self.get();
                  if (!s) return;
                  s->_isPlay = false;
                  s->transform().SetPosition(s->newPosition);
                  s->lastPosition = s->newPosition;
                  s->isMoving = false;
                  if (auto* music = s->gameObjectMusic.get()) music->SetActive(false);
                });
}

// Does more than drop the sheen line: it also puts the dirt back on the panes, so calling it
// mid-wall undoes the player's cleaning.
void Squeegee::ClearTrail() {
  sheen_.clear();
  if (auto* line = trailRenderer.get()) line->SetPositionCount(0);
  for (auto& g : glasses) {
    if (auto* glass = g.get()) glass->Restore();
  }
}

void Squeegee::Update() {
  // Runs ahead of the checks below so that the sheen goes on fading while the pointer is over UI
  // or the squeegee is put away.
  UpdateSheen();
  if (::MouseHoverUI::IsPointerOverUIElement() || !_isPlay) return;
  HandleInput();
  HandleMusic();
}

void Squeegee::HandleInput() {
  glm::vec3 screen;
  // A touch takes precedence over the mouse. With neither down, the stroke ends and the wiping
  // loop is switched off at once.
  if (engine::Input::touchCount() > 0) {
    const glm::vec2 p = engine::Input::GetTouch(0).position;
    screen = {p.x, p.y, 0.0f};
  } else if (engine::Input::GetMouseButton(0)) {
    screen = engine::Input::mousePosition();
  } else {
    isMoving = false;
    if (auto* music = gameObjectMusic.get()) music->SetActive(false);
    return;
  }
  SetObjectPosition(screen);
}

void Squeegee::SetObjectPosition(const glm::vec3& screenPoint) {
  glm::vec3 p;
  if (!RayOnPlane(mainCamera.get(), plane, {screenPoint.x, screenPoint.y}, p)) return;
  if (auto* h = positionHandler.get()) h->transform().SetPosition(p);
  const glm::vec3 newPos{p.x, p.y, transform().position().z};
  const glm::vec3 from = transform().position();
  transform().SetPosition(newPos);
  // The order matters: turning needs the old lastPosition for its direction, and WipeAlong needs
  // the new rotation to know how the blade lies. lastPosition is therefore updated at the end.
  RotateBasedOnDirection(newPos);
  const glm::vec3 d = newPos - lastPosition;
  // Compares squared lengths, so the threshold is a move of 0.00001 units.
  isMoving = glm::dot(d, d) >= 1e-10f;
  if (isMoving) WipeAlong(from, newPos);
  lastPosition = newPos;
}

void Squeegee::RotateBasedOnDirection(const glm::vec3& newPos) {
  const glm::vec3 d = newPos - lastPosition;
  const glm::quat target = RollZ(TargetAngle(d, rotationSensitivity, minRotationZ, maxRotationZ));
  const glm::quat now = transform().rotation();
  // A quaternion and its negative are the same rotation, so the absolute value picks the shorter
  // way round. The cap at 1 keeps rounding from handing acos a value outside its domain.
  const float cosHalf = std::min(1.0f, std::abs(glm::dot(now, target)));
  const float angle = glm::degrees(2.0f * std::acos(cosHalf));
  // Also avoids dividing by a zero angle in the slerp below.
  if (angle < 1e-6f) return;
  const float step = rotationSpeed * engine::Time::deltaTime();
  // rotationSpeed is in degrees per second. At 180 and a frame of 0.02 s the step is 3.6 degrees,
  // so a 36 degree gap is closed by a tenth; a step that would overshoot lands on the target.
  transform().SetRotation(step >= angle ? target : glm::slerp(now, target, step / angle));
}

void Squeegee::HandleMusic() {
  auto* music = gameObjectMusic.get();
  if (!music) return;
  // Acts only on a change of state, so a running loop is not switched on again every frame. The
  // sound setting is read as the loop starts, and a change during a stroke applies from the next
  // start.
  if (isMoving && !music->activeSelf()) {
    // The loop obeys the sound switch like every other sound of the game.
    if (auto* src = music->GetComponent<engine::AudioSource>()) src->mute = !QuorTools::StaticVariables::IsSoundOn();
    music->SetActive(true);
  }
  else if (!isMoving && music->activeSelf()) music->SetActive(false);
}

void Squeegee::WipeAlong(const glm::vec3& from, const glm::vec3& to) {
  // The blade lies along the squeegee's local x; stamps along it, in steps small enough that a
  // quick stroke leaves no gaps.
  const glm::vec3 along = transform().rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  const float scale = transform().lossyScale().x;
  const float reach = bladeHalfWidth * scale;
  // A move of 0.5 gives 4 + 1 = 5 steps of 0.1. The cap of 40 bounds the work; beyond 4.8 units
  // the steps grow longer than 0.12.
  const int steps = std::clamp(static_cast<int>(glm::length(to - from) / 0.12f) + 1, 1, 40);
  for (int k = 1; k <= steps; ++k) {
    const glm::vec3 c = from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps));
    // Eleven stamps from one blade end to the other; the bound of 1.0001 lets the last one through
    // despite rounding in the repeated 0.2.
    for (float t = -1.0f; t <= 1.0001f; t += 0.2f) {
      const glm::vec3 p = c + along * (t * reach);
      for (auto& g : glasses) {
        if (WindowGlass* glass = g.get(); glass && glass->IsFacing()) glass->Wipe({p.x, p.y}, 0.2f, 1.0f);
      }
    }
  }
  sheen_.push_back({to + glm::vec3(0.0f, 0.0f, 0.5f), 0.0f});
}

void Squeegee::UpdateSheen() {
  const float dt = engine::Time::deltaTime();
  for (auto& s : sheen_) s.age += dt;
  // Points older than trailTime_ go, and the line is rebuilt from the rest in the order they were
  // laid, so it shortens from its oldest end.
  std::erase_if(sheen_, [this](const SheenPoint& s) { return s.age > trailTime_; });
  if (auto* line = trailRenderer.get()) {
    std::vector<glm::vec3> points;
    points.reserve(sheen_.size());
    for (const auto& s : sheen_) points.push_back(s.p);
    line->SetPositions(std::move(points));
  }
}

// ---- Window

void Window::MoveObjectsToStart() { Move(true); }
void Window::MoveObjectsToEnd() { Move(false); }

// Snaps both parts to the opposite end before sliding them, so the motion covers the full path
// wherever they stood. A call during a slide is dropped, not queued.
void Window::Move(bool toStart) {
  if (isMoving) return;
  engine::GameObject* l = leftObject.get();
  engine::GameObject* r = rightObject.get();
  engine::GameObject* ls = leftStart.get();
  engine::GameObject* le = leftEnd.get();
  engine::GameObject* rs = rightStart.get();
  engine::GameObject* re = rightEnd.get();
  // Checked before isMoving is set: returning later would leave the window locked, since the flag
  // is cleared by the right part's tween.
  if (!l || !r || !ls || !le || !rs || !re) return;
  isMoving = true;
  engine::GameObject* lFrom = toStart ? le : ls;
  engine::GameObject* lTo = toStart ? ls : le;
  engine::GameObject* rFrom = toStart ? re : rs;
  engine::GameObject* rTo = toStart ? rs : re;
  l->transform().SetLocalPosition(lFrom->transform().localPosition());
  r->transform().SetLocalPosition(rFrom->transform().localPosition());
  engine::DOLocalMove(l->transform(), lTo->transform().localPosition(), moveDuration).SetEase(engine::Ease::InOutQuad);
  engine::Weak<Window> self(this);
  engine::DOLocalMove(r->transform(), rTo->transform().localPosition(), moveDuration)
      .SetEase(engine::Ease::InOutQuad)
      .OnComplete([self] {
        if (auto* w = self.get()) w->isMoving = false;
      });
}

// ---- House

void House::Awake() {
  if (awoken_) return;
  awoken_ = true;
  currentRotation = transform().rotation();
}

void House::NextWindow() {
  // Requests during a turn are dropped, so currentRotation cannot be advanced twice for one turn.
  if (isRotating) return;
  StartRoutine(Turn());
}

// Sends the windows to their start, turns the house by 90 degrees in 2 seconds, then sends them to
// their end. With delayNextWindow at 0.5 that is 0.5 + 0.5 + 2 + 0.5 = 3.5 seconds before the
// windows move again.
engine::Routine House::Turn() {
  isRotating = true;
  for (auto& w : windows) {
    if (auto* win = w.get()) win->MoveObjectsToStart();
  }
  co_await engine::WaitForSeconds(delayNextWindow);
  const glm::quat target = currentRotation * TurnY(90.0f);
  co_await engine::WaitForSeconds(delayNextWindow);
  // Shared between the tween's callback and the waiting routine, so the flag stays valid whichever
  // of them lives longer.
  auto done = std::make_shared<bool>(false);
  engine::Transform* t = &transform();
  const glm::quat from = t->rotation();
  engine::DOFloat(0.0f, 1.0f, 2.0f, [t, from, target](float k) { t->SetRotation(glm::slerp(from, target, k)); })
      .SetEase(engine::Ease::InOutQuad)
      .SetTarget(gameObject())
      .OnComplete([done] { *done = true; });
  auto turned = [done] { return *done; };
  co_await engine::WaitUntil(turned);
  isRotating = false;
  // Stores the computed target, not the transform's reading, so the next quarter turn starts from
  // an exact value.
  currentRotation = target;
  co_await engine::WaitForSeconds(delayNextWindow);
  for (auto& w : windows) {
    if (auto* win = w.get()) win->MoveObjectsToEnd();
  }
}

// ---- ControlManager

void ControlManager::Start() {
  Init();
  countTurn = 0.0f;
}

// Returns play to its opening state: squeegee away, sprayer out, drops removed, panes dirty again
// and input open. It serves both the start and the end of a wall change.
void ControlManager::Init() {
  _isPlay = true;
  if (auto* q = squeegee.get()) {
    q->Deactivate();
    q->ClearTrail();
  }
  if (auto* s = sprayer.get()) {
    s->InitAndActivate();
    s->ClearAllPrefabs();
  }
  MoveSelector(positionSelectorSprayer);
  UpdateInteriors();
}

void ControlManager::UpdateInteriors() {
  const int n = static_cast<int>(interiorsList.size());
  if (n == 0) return;
  // Cycles through the interiors: with 3 of them, a countTurn of 5 shows index 2. The empty list
  // has already returned, so n is not zero here.
  const int k = static_cast<int>(std::floor(std::fmod(countTurn, static_cast<float>(n))));
  for (int i = 0; i < n; ++i) {
    if (auto* g = interiorsList[static_cast<std::size_t>(i)].get()) g->SetActive(i == k);
  }
}

void ControlManager::ActivateSprayerDeactivateSqueegee() {
  // Tool changes are ignored during a wall change, when both tools have been put away.
  if (!_isPlay) return;
  if (auto* s = sprayer.get()) s->InitAndActivate();
  if (auto* q = squeegee.get()) q->Deactivate();
  MoveSelector(positionSelectorSprayer);
}

void ControlManager::ActivateSqueegeeDeactivateSprayer() {
  if (!_isPlay) return;
  if (auto* q = squeegee.get()) q->Activate();
  if (auto* s = sprayer.get()) s->ScaleDownAndDeactivate();
  MoveSelector(positionSelectorSqueegee);
}

void ControlManager::MoveSelector(const glm::vec3& local) {
  if (auto* s = selector.get()) s->transform().SetLocalPosition(local);
}

// The counterpart of MoveSelector: it records where the selector stands now, in local coordinates,
// as the place to return to for this tool.
void ControlManager::SetSelectorSprayer() {
  if (auto* s = selector.get()) positionSelectorSprayer = s->transform().localPosition();
}

void ControlManager::SetSelectorSqueegee() {
  if (auto* s = selector.get()) positionSelectorSqueegee = s->transform().localPosition();
}

// The wall changes in the callback handed to ShowInterAds, not here. Without a loader the level
// passed along is MiniGameId::None.
void ControlManager::Replay() {
  if (!_isPlay) return;
  auto* loader = LoadSceneManager::Instance();
  const int level = static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
  engine::Weak<ControlManager> self(this);
  FrameHooks::Facade().ShowInterAds(
      0.0f, QuorTools::StringsSafeAccess::INTER_REACH_WINDOWCLEANER_ROUND, level,
      [self] {
        if (auto* m = self.get()) m->NextWindow();
      },
      true);
}

void ControlManager::NextWindow() { StartRoutine(NextWindowRoutine()); }

// Closes input, starts the house turning, puts both tools away, and resets the wall after delay;
// the button returns half a delay later. With delay = 4 that is 4 and 6 seconds. It does not wait
// for House::Turn, so delay has to be tuned against that routine's own timing.
engine::Routine ControlManager::NextWindowRoutine() {
  _isPlay = false;
  if (auto* h = house.get()) h->NextWindow();
  if (auto* s = sprayer.get()) s->ScaleDownAndDeactivate();
  if (auto* q = squeegee.get()) q->Deactivate();
  co_await engine::WaitForSeconds(delay);
  if (auto* s = sprayer.get()) s->ClearAllPrefabs();
  if (auto* q = squeegee.get()) q->ClearTrail();
  Init();
  countTurn += 1.0f;
  co_await engine::WaitForSeconds(delay * 0.5f);
  if (auto* b = replayButton.get()) b->SetInteractable(true);
}

// ---- buttons

engine::ui::Button* ToolButton::Button() {
  // Looked up on first use and kept; the result may be null, which the callers check.
  if (!button) button = GetComponent<engine::ui::Button>();
  return button.get();
}

void ToolButton::SetInteractable(bool interactable) {
  if (auto* b = Button()) b->SetInteractable(interactable);
}

void ToolButton::OnEnable() {
  if (auto* b = Button()) {
    listener_ = b->onClick.AddListener([this] { ListenerMethod(); });
    // Remembers the button that was subscribed to, so OnDisable removes the listener from that
    // same one. The listener captures a raw this, so it must be removed before the component goes
    // away, and leaving it would make a tap fire twice after re-enabling.
    listening_ = b;
  }
}

void ToolButton::OnDisable() {
  if (auto* b = listening_.get()) b->onClick.RemoveListener(listener_);
  listening_ = {};
  listener_ = 0;
}

void SprayerButton::ListenerMethod() {
  if (auto* m = ControlManager::Instance()) m->ActivateSprayerDeactivateSqueegee();
  UIFeedback();
}

void SqueegeeButton::ListenerMethod() {
  if (auto* m = ControlManager::Instance()) m->ActivateSqueegeeDeactivateSprayer();
  UIFeedback();
}

void NextWallButton::ListenerMethod() {
  if (auto* m = ControlManager::Instance()) m->Replay();
  UIFeedback();
  // Blocks repeated taps during the change; NextWindowRoutine makes replayButton usable again at
  // its end.
  SetInteractable(false);
}

}  // namespace Tranquo::MiniGame::WindowCleaner
