/*
 * Runs a round of clearing snow, from the finger to the new-game button. Trigger::Start lays out
 * the spheres and gives the manager their total. While a finger is down, TouchBackground turns it
 * into a clamped ground point, SnowBlower eases towards that point, and SnowTrack wipes along the
 * way its tool point has gone. Each sphere the blower enters counts itself with the manager and
 * switches off, until the share needed to finish is reached. The manager's isPlaying gates the
 * steering: Init drops it, and the delayed call in WaitTimeCall raises it again.
 */
#include "minigames/fidget/snowblower/snow_blower.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics3d/collider.h"
#include "engine/tween/shortcuts.h"
#include "shell/frame_hooks.h"
#include "shell/kit/steering.h"
#include "shell/load_scene_manager.h"
#include "toolkit/static_variables.h"
#include "toolkit/strings_safe_access.h"
#include "toolkit/touch_input.h"

namespace Tranquo::MiniGame::SnowBlower {

// ---------------------------------------------------------------- game manager

void SnowBlowerGameManager::Init() {
  isPlaying = false;
  ++score;
  for (const auto& weak : sphereTrigger) {
    if (SphereTrigger* sphere = weak.get()) sphere->SetActive(true);
  }
  numberOfSphereTriggerd = 0;
  HideBtnNewGame();
  PlayEffectInit();
}

void SnowBlowerGameManager::ShowBtnNewGame() {
  ButtonNewGame* button = buttonNewGame.get();
  // Spheres cleared past the threshold keep calling this in the same round. A showing button means
  // the ad was already asked for, so this check must come before the button is switched on below.
  if (!button || !button->isActiveAndEnabled()) {
    auto* loader = LoadSceneManager::Instance();
    const int level = static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
    FrameHooks::Facade().ShowInterAds(0.0f, QuorTools::StringsSafeAccess::INTER_END_ROUND_SNOWBLOWER, level, [] {},
                                      true);
  }
  if (button) button->SetActive(true);
}

void SnowBlowerGameManager::HideBtnNewGame() {
  if (ButtonNewGame* button = buttonNewGame.get()) button->SetActive(false);
}

void SnowBlowerGameManager::PlayEffectInit() {
  // A lifetime of 0 makes SnowTrack bring the snow back in its next LateUpdate; the delayed call
  // below restores kTrackKept a second later.
  SetTrail(0.0f);
  if (QuorTools::StaticVariables::IsSoundOn()) {
    if (auto* sound = SoundSnowBlower::Instance()) sound->PlayOneShot();
  }
  if (effectInits.size() >= 2) {
    // i % 2 gives the first two effects three Play calls each; further entries get none.
    for (int i = 0; i < 6; ++i) {
      if (engine::ParticleSystem* effect = effectInits[static_cast<std::size_t>(i % 2)].get()) effect->Play();
    }
  }
  WaitTimeCall([this] { SetTrail(kTrackKept); }, kRestartSeconds);
}

void SnowBlowerGameManager::SetTrail(float seconds) {
  if (SnowTrack* trail = trailRenderer.get()) trail->time = seconds;
}

void SnowBlowerGameManager::WaitTimeCall(std::function<void()> action, float seconds) {
  Invoke(
      [this, action = std::move(action)] {
        // The action runs before isPlaying is raised, so on a restart the track is already set to
        // stay when the blower first moves.
        if (action) action();
        isPlaying = true;
      },
      seconds);
}

void SnowBlowerGameManager::AddSphereTrigger(SphereTrigger* sphere) { sphereTrigger.emplace_back(sphere); }

// ---------------------------------------------------------------- track

void SnowTrack::Clear() {
  if (snow) {
    snow->Clear();
    snow->Flush();
  }
  painted_ = false;
  hasLast_ = false;
}

void SnowTrack::LateUpdate() {
  // Only whether time is above 0 matters; it is not counted down. Dropping hasLast_ keeps the next
  // wipe from drawing a stroke from where the last round ended.
  if (time <= 0.0f) {
    if (painted_) Clear();
    hasLast_ = false;
    return;
  }
  const engine::GameObject* point = tool.get();
  if (!snow || !point) return;
  const glm::vec3 at = point->transform().position();
  const glm::vec2 p{at.x, at.z};
  // last_ is left alone here, so slow movement adds up until it reaches 0.02 and is then wiped in
  // one stroke.
  if (hasLast_ && glm::length(p - last_) < 0.02f) return;  // standing still
  engine::PaintTool wipe;
  wipe.mode = engine::PaintMode::Erase;
  wipe.radius = radius;
  wipe.hardness = 0.55f;
  // A stroke from the last point, stamped closely enough to leave no gaps.
  const glm::vec2 from = hasLast_ ? last_ : p;
  const float step = radius * 0.25f;
  // With the default radius of 0.72 a step is 0.18, so a move of 0.5 gives ceil(2.78) = 3 stamps.
  // A first point has no length and still gets one stamp through the max.
  const int n = std::max(1, static_cast<int>(std::ceil(glm::length(p - from) / step)));
  // The |= calls PaintAt for every stamp; a short-circuiting || would stop painting once painted_
  // is true.
  for (int i = 1; i <= n; ++i) painted_ |= snow->PaintAt(from + (p - from) * (static_cast<float>(i) / static_cast<float>(n)), wipe);
  snow->Flush();
  last_ = p;
  hasLast_ = true;
}

// ---------------------------------------------------------------- sound

void SoundSnowBlower::Start() {
  // The engine runs from the start, heard only with sound on.
  if (engine::AudioSource* machine = audioMachine.get()) machine->mute = !QuorTools::StaticVariables::IsSoundOn();
}

void SoundSnowBlower::PlaySound(bool on) {
  engine::AudioSource* effect = audioEffect.get();
  engine::AudioSource* machine = audioMachine.get();
  if (!QuorTools::StaticVariables::IsSoundOn()) {
    if (effect) effect->mute = true;
    if (machine) machine->mute = true;
    return;
  }
  if (effect) effect->mute = !on;
  if (machine) machine->mute = !on;
  // A clip that is still playing is left to finish, so spheres cleared in quick succession do not
  // restart it.
  if (effect && !effect->isPlaying() && !clipBlower.empty()) {
    effect->clip = clipBlower[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clipBlower.size())))];
    effect->Play();
  }
}

void SoundSnowBlower::PlayOneShot() {
  if (engine::AudioSource* effect = audioEffect.get(); effect && clipInit) effect->PlayOneShot(clipInit);
}

// ---------------------------------------------------------------- blower

void SnowBlower::SnowBlowerMove(glm::vec3 t) {
  Kit::TurnToward(transform(), t, turn_);
  const glm::vec3 p = transform().position();
  // At speed 700 the share is 0.07: a target 1 unit away is 0.93 away after one call, and the
  // steps shrink as it nears. The share is per call, not scaled by frame time, and the clamp stops
  // a large speed from overshooting.
  transform().SetPosition(p + (t - p) * std::clamp(speed * 0.0001f, 0.0f, 1.0f));
}

void SnowBlower::SetDirection(glm::vec3 t) { Kit::TurnToward(transform(), t, turn_); }

void SnowBlower::PlayEffect() {
  if (engine::ParticleSystem* a = effectSnow1.get()) a->Play();
  if (engine::ParticleSystem* b = effectSnow2.get()) b->Play();
}

// ---------------------------------------------------------------- spheres

int SphereTrigger::TotalSphere() const {
  const SnowBlowerGameManager* manager = GameManager();
  return manager ? manager->GetTotalNumberOfSphereTrigger() : 0;
}

void SphereTrigger::OnTriggerEnter(engine::Collider*) {
  if (SnowBlower* blower = snowBlower.get()) blower->PlayEffect();
  SnowBlowerGameManager* manager = GameManager();
  if (manager) {
    manager->IncreaseNumberOfSphereTriggerd();
    numberOfSphereTriggerd = manager->GetNumberOfSphereTriggerd();
  }
  if (auto* sound = SoundSnowBlower::Instance()) sound->PlaySound(true);
  // Switching off makes a sphere count once a round; Init turns it back on.
  SetActive(false);
  // The total is checked first to avoid dividing by zero, and the casts avoid integer division. In
  // a grid of 100 the 80th sphere gives 0.8 and shows the button.
  if (manager && manager->GetTotalNumberOfSphereTrigger() > 0 &&
      static_cast<float>(manager->GetNumberOfSphereTriggerd()) / static_cast<float>(manager->GetTotalNumberOfSphereTrigger()) >=
          kShareToFinish) {
    manager->ShowBtnNewGame();
  }
}

void Trigger::Start() {
  SnowBlowerGameManager* manager = SnowBlowerGameManager::Instance();
  if (manager) manager->setTotalNumberOfSphereTrigger((x + 1) * (z + 1));
  engine::Engine& engine = engine::Engine::Get();
  for (int i = 0; i <= x; ++i) {
    for (int j = 0; j <= z; ++j) {
      // Columns step towards -x and rows towards +z. Both loops include their end value, so the
      // default 9 and 9 make 100 spheres, the last at posStart + (-9, 0, 9) for a delta of 1.
      const glm::vec3 at{posStart.x - delta * static_cast<float>(j), posStart.y, posStart.z + delta * static_cast<float>(i)};
      engine::GameObject* g = engine.Instantiate(sphereTriggerPrefabs, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &gameObject());
      auto* sphere = g->GetComponent<SphereTrigger>();
      if (!sphere) continue;
      sphere->snowBlower = snowBlower;
      sphereTrigger = sphere;
      if (manager) manager->AddSphereTrigger(sphere);
    }
  }
  engine::Log::Info("Snow blower: ", manager ? manager->GetSizeSphereTrigger() : 0, " spheres");
}

// ---------------------------------------------------------------- steering

void TouchBackground::Start() {
  _isDrag = true;
  if (SnowBlower* blower = snowBlower.get()) planePoint = blower->transform().position();
  // Starting from the blower's own position means that a first touch whose ray misses the ground
  // leads nowhere.
  hitPoint = planePoint;
}

glm::vec3 TouchBackground::Target(glm::vec2 screen) {
  if (const engine::Camera* cam = mainCamera.get()) Kit::GroundPoint(*cam, screen, planePoint.y, hitPoint);
  // The clamped point is what gets stored, so a later miss returns a point inside the yard too.
  hitPoint.z = std::clamp(hitPoint.z, kMinZ, kMaxZ);
  hitPoint.x = std::clamp(hitPoint.x, kMinX, kMaxX);
  return hitPoint;
}

void TouchBackground::Update() {
  const SnowBlowerGameManager* manager = SnowBlowerGameManager::Instance();
  if (engine::Input::touchCount() <= 0 || !_isDrag || !manager || !manager->IsPlaying() ||
      MouseHoverUI::IsPointerOverUIElement()) {
    return;
  }
  const glm::vec3 target = Target(engine::Input::GetTouch(0).position);
  if (SnowBlower* blower = snowBlower.get()) blower->SnowBlowerMove(target);
}

void TouchBackground::PlayMachineSound(bool on) {
  if (auto* sound = SoundSnowBlower::Instance()) sound->PlaySound(on);
}

// ---------------------------------------------------------------- borders

glm::vec3 Borders::PosTopRight() const {
  const engine::Camera* cam = myCamera.get();
  if (!cam) return glm::vec3(0.0f);
  return cam->ScreenToWorldPoint({static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight()), cam->nearClipPlane});
}

glm::vec3 Borders::PosBottomLeft() const {
  const engine::Camera* cam = myCamera.get();
  if (!cam) return glm::vec3(0.0f);
  return cam->ScreenToWorldPoint({0.0f, 0.0f, cam->nearClipPlane});
}

void Borders::Start() {
  const glm::vec3 tr = PosTopRight();
  const glm::vec3 bl = PosBottomLeft();
  // With the top edge at z = 4.8 the bottom wall goes to 1.2 - 4.8 = -3.6, which is 1.2 inside the
  // mirrored edge. The mirroring here and for the right wall relies on a view centred on x = 0 and
  // z = 0.
  if (engine::GameObject* g = borderBottom.get()) g->transform().SetPosition({0.0f, 0.0f, 1.2f - tr.z});
  if (engine::GameObject* g = borderTop.get()) g->transform().SetPosition({0.0f, 0.0f, tr.z});
  if (engine::GameObject* g = borderLeft.get()) g->transform().SetPosition({bl.x, 0.5f, 0.0f});
  if (engine::GameObject* g = borderRight.get()) g->transform().SetPosition({-bl.x, 0.5f, 0.0f});
}

}  // namespace Tranquo::MiniGame::SnowBlower
