/*
 * Runs the mowing round from planted tufts to regrown lawn. SpawGrass plants the tufts and lists
 * them with GrassManager; TouchBackground turns a held finger into a ground point and leads
 * CuttingMachines there. The cutting itself happens in Grass, whose trigger handler counts the
 * cut, hides the tuft and stamps the time that SoundLawnMower reads for its volume. The last cut
 * resets the count and asks for the interstitial, whose callback brings the lawn back through
 * NewGame. The managers are reached as singletons and may be absent.
 */
#include "minigames/fidget/lawnmower/lawn_mower.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics3d/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/shortcuts.h"
#include "shell/frame_hooks.h"
#include "shell/kit/steering.h"
#include "shell/load_scene_manager.h"
#include "toolkit/static_variables.h"
#include "toolkit/strings_safe_access.h"
#include "toolkit/touch_input.h"

namespace Tranquo::MiniGame::CutTheGrass {

// ---------------------------------------------------------------- game manager

void LawnMowerGameManager::NewGame() {
  if (GrassManager* lawn = GrassManager::Instance()) lawn->ShowGrass();
}

// ---------------------------------------------------------------- lawn

void GrassManager::Start() {
  // The lawn must stand at its resting place when this runs, as both ends of the later movement
  // are taken from here. ShowGrass depends on them.
  posShow = transform().position();
  posHide = posShow - glm::vec3(0.0f, 1.0f, 0.0f);
}

void GrassManager::AddGrass(Grass* grass) { grasss.emplace_back(grass); }

// Sinks for 0.2 s, switches the tufts on at the bottom, waits 0.2 s and rises for 0.5 s. Killing
// the running tween first keeps two movements from pulling at the lawn. The callback holds a weak
// handle because the lawn may be gone by then.
void GrassManager::ShowGrass() {
  tween_.Kill();
  engine::Weak<GrassManager> self(this);
  tween_ = engine::DOMove(transform(), posHide, 0.2f).OnComplete([self] {
    GrassManager* lawn = self.get();
    if (!lawn) return;
    for (const auto& weak : lawn->grasss) {
      if (Grass* grass = weak.get()) grass->SetActive(true);
    }
    lawn->tween_ = engine::DOMove(lawn->transform(), lawn->posShow, 0.5f).SetDelay(0.2f).SetEase(engine::Ease::OutBack);
  });
}

// ---------------------------------------------------------------- sound

void SoundLawnMower::PlaySound(bool on) {
  if (engine::AudioSource* source = audioSource.get()) source->mute = !(on && QuorTools::StaticVariables::IsSoundOn());
}

void SoundLawnMower::SetVolume(float volume) {
  if (engine::AudioSource* source = audioSource.get()) source->volume = volume;
}

void SoundLawnMower::SetTime() { getTime = engine::Time::time(); }

void SoundLawnMower::Update() {
  // A cut at 10.0 s keeps the engine loud up to 10.5 s. The initial stamp of -1 makes a scene that
  // starts at time 0 begin quietly.
  SetVolume(engine::Time::time() - getTime <= kLoudSeconds ? kLoudVolume : kQuietVolume);
}

void TextAcreage::SetTextScore(const std::string& text) {
  if (engine::TextMesh* t = textScore.get()) t->text = text;
}

// ---------------------------------------------------------------- mower

void Wheel::WheelMove() {
  engine::DOLocalRotate(transform(), {kStep, 0.0f, 0.0f}, 0.1f, engine::RotateMode::FastBeyond360).SetRelative();
}

void TyreLook::LateUpdate() {
  const Wheel* w = wheel.get();
  engine::SpriteRenderer* r = tyre.get();
  if (!w || !r || steps.empty()) return;
  // How far the axle has turned (the half-angle form keeps counting past 180 degrees).
  const glm::quat q = w->transform().localRotation();
  const float degrees = 2.0f * std::atan2(q.x, q.w) * 57.2957795f;
  const int n = static_cast<int>(steps.size());
  // The second modulo brings negative turns into range. With three steps, 45 degrees gives step 2,
  // and -10 degrees floors to -1 and also becomes step 2.
  const int step = ((static_cast<int>(std::floor(degrees / Wheel::kStep)) % n) + n) % n;
  if (r->sprite != steps[static_cast<std::size_t>(step)]) r->sprite = steps[static_cast<std::size_t>(step)];
}

void BodyCuttingMachies::VibratingCuttingMachine() {
  // One hop at a time: a hop asked for while one is under way joins it.
  if (up_.IsActive() || down_.IsActive()) return;
  engine::Weak<BodyCuttingMachies> self(this);
  up_ = engine::DOLocalMove(transform(), {0.0f, 0.1f, 0.0f}, 0.05f).OnComplete([self] {
    if (auto* body = self.get()) body->down_ = engine::DOLocalMove(body->transform(), glm::vec3(0.0f), 0.05f);
  });
}

void CuttingMachines::CuttingMachinesMove(glm::vec3 t) {
  Kit::TurnToward(transform(), t, turn_);
  // Covers a twentieth of the remaining way, so the mower slows as it nears the finger: from 2
  // units away it moves 0.1 and leaves 1.9. The wheels stop turning once less than 0.1 is left.
  const glm::vec3 p = transform().position() + (t - transform().position()) * kFollow;
  transform().SetPosition(p);
  if (BodyCuttingMachies* body = bodyCuttingMachies.get()) body->VibratingCuttingMachine();
  distance = glm::length(t - p);
  if (distance >= 0.1f) {
    for (const auto& weak : wheels) {
      if (Wheel* wheel = weak.get()) wheel->WheelMove();
    }
  }
}

void CuttingMachines::SetDirection(glm::vec3 t) { Kit::TurnToward(transform(), t, turn_); }

void CuttingMachines::OnTriggerEnter(engine::Collider*) {
  if (engine::ParticleSystem* effect = effectGrass.get()) effect->Play();
}

// ---------------------------------------------------------------- grass

engine::SpriteRenderer* Grass::renderer() const { return look.get(); }

engine::Collider* Grass::collider() const { return GetComponent<engine::Collider>(); }

bool Grass::IsOn() const {
  const engine::Collider* c = collider();
  return c && c->enabled();
}

void Grass::SetActive(bool on) {
  if (engine::SpriteRenderer* r = renderer()) {
    // Has to be read before the renderer is switched on, or a returning tuft would look as if it
    // had been there all along and would not spring up.
    const bool growing = on && !r->enabled();
    r->SetEnabled(on);
    if (growing) {
      // The tuft springs back up.
      r->transform().SetLocalScale(glm::vec3(0.2f));
      engine::DOScale(r->transform(), 1.0f, 0.35f).SetEase(engine::Ease::OutBack);
    }
  }
  if (engine::Collider* c = collider()) c->SetEnabled(on);
}

void Grass::OnTriggerEnter(engine::Collider* other) { OnTriggerStay(other); }

void Grass::OnTriggerStay(engine::Collider* other) {
  // Enter and stay both end up here. The IsOn test keeps a tuft from being counted twice, because
  // the first cut disables its collider.
  if (!other || !IsOn() || !other->GetComponent<CuttingMachines>()) return;
  LawnMowerGameManager* manager = GameManager();
  if (manager) manager->IncreaseAmountOfGrassCut();
  SetActive(false);
  if (auto* sound = SoundLawnMower::Instance()) sound->getTime = engine::Time::time();
  // Equality works because the count rises by one per cut and is reset below. kBladesPerLawn must
  // stay equal to kRows * kBladesPerRow, 30 * 13 = 390, or the round ends at the wrong tuft.
  if (!manager || manager->GetAmountOfGrassCut() != kBladesPerLawn) return;
  manager->IncreaseNumberOfLawnsMowed();
  if (auto* text = TextAcreage::Instance()) text->SetTextScore(std::to_string(manager->GetNumberOfLawnsMowed()));
  manager->RessetAmountOfGrassCut();
  auto* loader = LoadSceneManager::Instance();
  const int level = static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
  engine::Weak<LawnMowerGameManager> self(manager);
  FrameHooks::Facade().ShowInterAds(
      0.0f, QuorTools::StringsSafeAccess::INTER_END_ROUND_LAWNMOWER, level,
      [self] {
        if (auto* m = self.get()) m->NewGame();
      },
      true);
}

void SpawGrass::SpawGlass() {
  engine::Engine& engine = engine::Engine::Get();
  GrassManager* lawn = GetComponent<GrassManager>();
  if (!lawn) lawn = GrassManager::Instance();
  for (int i = 0; i < kRows; ++i) {
    for (int j = 0; j < kBladesPerRow; ++j) {
      const float x = static_cast<float>(j) * 0.5f - (i % 2 == 0 ? 3.1f : 2.9f);
      const glm::vec3 at{x, 0.0f, static_cast<float>(i) * 0.5f - 3.2f};
      engine::GameObject* g = engine.Instantiate(grassPrefabs, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &gameObject());
      auto* grass = g->GetComponent<Grass>();
      if (!grass) continue;
      grass->SetActive(true);
      if (lawn) lawn->AddGrass(grass);
    }
  }
}

// ---------------------------------------------------------------- steering

void TouchBackground::Start() {
  _isDrag = true;
  if (CuttingMachines* mower = cuttingMachines.get()) planePoint = mower->transform().position();
}

glm::vec3 TouchBackground::Target(glm::vec2 screen) {
  // hitPoint keeps its old value when the ray misses the ground, so the mower carries on to the
  // last target.
  if (const engine::Camera* cam = mainCamera.get()) Kit::GroundPoint(*cam, screen, planePoint.y, hitPoint);
  return hitPoint;
}

void TouchBackground::Update() {
  if (engine::Input::touchCount() <= 0 || !_isDrag || MouseHoverUI::IsPointerOverUIElement()) return;
  const glm::vec3 target = Target(engine::Input::GetTouch(0).position);
  if (CuttingMachines* mower = cuttingMachines.get()) mower->CuttingMachinesMove(target);
}

void TouchBackground::PlayMachineSound(bool on) {
  if (auto* sound = SoundLawnMower::Instance()) sound->PlaySound(on);
}

}  // namespace Tranquo::MiniGame::CutTheGrass
