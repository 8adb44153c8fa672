/*
 * Runs a floor-cleaning game: dragging moves the cleaner, its mouth catches dust specks by trigger
 * contact, and once a set share of a floor is sucked up the dust is brought back under a sliding
 * cover. VacuumCleanerGameManager holds the floor limits that both steering and spawning read, so
 * its Start has to run before them. Caught specks are hidden, not destroyed, which lets
 * DustManager bring the same ones back for the next floor.
 */
#include "minigames/fidget/vacuumcleaner/vacuum_cleaner.h"

#include <cstddef>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics3d/collider.h"
#include "engine/tween/shortcuts.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "shell/play_area.h"
#include "toolkit/static_variables.h"
#include "toolkit/strings_safe_access.h"
#include "toolkit/touch_input.h"

namespace Tranquo::MiniGame::VacuumCleaner {

// ---------------------------------------------------------------- game manager

void VacuumCleanerGameManager::Start() {
  // The floor the player sees, less the banner: the dust lies where the cleaner reaches.
  const engine::Camera* cam = mainCamera.get();
  if (!cam) return;
  const engine::Rect area = PlayArea::GroundRect(*cam);
  // The rectangle's y axis stands for world z: steering and spawning compare the top and bottom
  // limits with z.
  limitPosLeft = area.x;
  limitPosRight = area.xMax();
  limitPosTop = area.yMax();
  limitPosBottom = area.y;
}

void VacuumCleanerGameManager::NewGame() {
  if (VacuumCleaner* cleaner = vacuumCleaner.get()) cleaner->ResetPosition();
  ++numberOfFloorsCleaned;
}

// Shows the button, then asks for an ad whose callback dirties the floor again. ShowDirtyFloor
// runs its action first, so the button goes away before the cover moves, not when the dust is
// back. The callback holds a weak reference because it may run after this manager is gone.
void VacuumCleanerGameManager::ShowButtonNewGame() {
  if (ButtonNewGame* button = buttonNewGame.get()) button->SetActive(true);
  auto* loader = LoadSceneManager::Instance();
  const int level = static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
  engine::Weak<VacuumCleanerGameManager> self(this);
  FrameHooks::Facade().ShowInterAds(
      0.0f, QuorTools::StringsSafeAccess::INTER_END_ROUND_VACUUMCLEANER, level,
      [self] {
        DustManager* dust = DustManager::Instance();
        if (!dust || !self) return;  // the player has left
        dust->ShowDirtyFloor([self] {
          if (auto* manager = self.get()) manager->HideButtonNewGame();
        });
      },
      true);
}

void VacuumCleanerGameManager::HideButtonNewGame() {
  if (ButtonNewGame* button = buttonNewGame.get()) button->SetActive(false);
}

// ---------------------------------------------------------------- dust manager

void DustManager::AddDust(Dust* dust) { dusts.emplace_back(dust); }

void DustManager::ShowDirtyFloor(std::function<void()> action) {
  if (action) action();
  engine::GameObject* cover = floor.get();
  if (!cover) {
    ShowDust();
    return;
  }
  // A second call while the cover moves would otherwise leave two tweens driving one transform.
  coverTween_.Kill();
  engine::Weak<DustManager> self(this);
  engine::Weak<engine::GameObject> coverRef(cover);
  coverTween_ = engine::DOMove(cover->transform(), kCoverOver, 0.5f).SetEase(engine::Ease::OutQuad).OnComplete([self, coverRef] {
    auto* manager = self.get();
    engine::GameObject* c = coverRef.get();
    if (!manager || !c) return;
    manager->ShowDust();
    manager->coverTween_ = engine::DOMove(c->transform(), kCoverRest, 0.5f).SetDelay(0.3f).SetEase(engine::Ease::InQuad);
  });
}

void DustManager::ShowDust() {
  for (const auto& weak : dusts) {
    Dust* dust = weak.get();
    if (!dust) continue;
    // A speck still on its way into the mouth stays on the floor now.
    engine::Tweens::Kill(dust->gameObject());
    dust->SetActive(true);
    // True means the speck can still be caught, not that it was; OnTriggerStay ignores specks with
    // false.
    dust->isSucked = true;
    dust->transform().SetPosition(dust->posStart);
    dust->transform().SetLocalScale(glm::vec3(1.0f));
  }
}

// ---------------------------------------------------------------- sound

void SoundVacuumCleaner::PlaySound(bool on) {
  if (engine::AudioSource* source = audioSource.get()) source->mute = !(on && QuorTools::StaticVariables::IsSoundOn());
}

void SoundVacuumCleaner::PlaySuck() {
  if (suckClips.empty()) return;
  const double now = engine::Time::timeAsDouble();
  // Several specks can be caught within moments; those inside the gap make no sound. A negative
  // lastSuck_ means nothing has played yet.
  if (lastSuck_ >= 0.0 && now - lastSuck_ < suckGap) return;
  lastSuck_ = now;
  const auto& clip = suckClips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(suckClips.size())))];
  if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(clip, 0.5f);
}

// ---------------------------------------------------------------- cleaner

void VacuumCleaner::VacummCleanerMove(glm::vec3 d) {
  auto* manager = VacuumCleanerGameManager::Instance();
  if (!manager) return;
  const glm::vec3 p = transform().position();
  limitX = p.x + d.x * kPixelsToWorld;
  limitZ = p.z + d.z * kPixelsToWorld;
  // Each axis is tested alone, so at a side wall the cleaner still slides along z. A step that
  // would touch a limit is dropped whole, not shortened.
  if (limitX <= manager->limitPosLeft || limitX >= manager->limitPosRight) d.x = 0.0f;
  if (limitZ >= manager->limitPosTop - kTopRoom || limitZ <= manager->limitPosBottom) d.z = 0.0f;
  transform().SetPosition(p + d * kPixelsToWorld);
}

void VacuumCleaner::ResetPosition() { transform().SetPosition(posStart); }

glm::vec3 VacuumCleanerMouth::GetPosSuction() const {
  if (const engine::GameObject* point = posSuction.get()) return point->transform().position();
  return transform().position();
}

// ---------------------------------------------------------------- dust

void Dust::SetRotation(float x, float y, float z) { transform().SetEulerAngles({x, y, z}); }

void Dust::DustMove(glm::vec3 target) {
  engine::Weak<Dust> self(this);
  engine::DOScale(transform(), 0.35f, 0.05f);
  engine::DOMove(transform(), target, 0.05f).OnComplete([self] {
    if (Dust* d = self.get()) d->SetActive(false);
  });
}

void Dust::OnTriggerEnter(engine::Collider* other) { OnTriggerStay(other); }

void Dust::OnTriggerStay(engine::Collider* other) {
  if (!other || !isSucked) return;
  auto* mouth = other->GetComponent<VacuumCleanerMouth>();
  if (!mouth) return;
  // Cleared before the flight, since the speck can stay in contact with the mouth meanwhile and
  // would be counted again.
  isSucked = false;
  DustMove(mouth->GetPosSuction());
  if (auto* sound = SoundVacuumCleaner::Instance()) sound->PlaySuck();
  VacuumCleanerGameManager* manager = GameManager();
  if (!manager) return;
  manager->IncreaseAmountOfDustSucked();
  // Multiplying before the integer division keeps the percentage: were a floor 150 specks and the
  // goal 90, 134 would give 89 and 135 would give 90, while 134 / 150 alone is 0.
  if (manager->GetAmountOfDustSucked() * 100 / kDustPerFloor >= kPercentToFinish) {
    manager->ShowButtonNewGame();
    // Without this the next speck would meet the goal again and ask for another round.
    manager->ResetAmountOfDustSucked();
  }
}

// ---------------------------------------------------------------- spawning

void SpawnDust::SpawDust() {
  // PosSpawn reads the limits that the manager's Start fills, so the specks must not be placed
  // before it has run.
  Invoke(
      [this] {
        engine::Engine& engine = engine::Engine::Get();
        DustManager* manager = DustManager::Instance();
        for (int i = 0; i < kDustCount; ++i) {
          const glm::vec3 at = PosSpawn();
          engine::GameObject* speck = engine.Instantiate(dustPrefabs, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), holder.get());
          auto* dust = speck->GetComponent<Dust>();
          if (!dust) continue;
          dust->SetRotation(90.0f, 0.0f, 0.0f);
          dust->posStart = posStart;
          if (manager) manager->AddDust(dust);
        }
      },
      kSpawnDelay);
}

glm::vec3 SpawnDust::PosSpawn() {
  auto* manager = VacuumCleanerGameManager::Instance();
  const float left = manager ? manager->limitPosLeft : 0.0f;
  const float right = manager ? manager->limitPosRight : 0.0f;
  const float bottom = manager ? manager->limitPosBottom : 0.0f;
  const float top = manager ? manager->limitPosTop : 0.0f;
  const float x = engine::Random::Range(left, right);
  // Keeps specks 3 units off the near edge and 2 off the far one: limits of -8 and 8 give z from
  // -5 to 6.
  const float z = engine::Random::Range(bottom + 3.0f, top - 2.0f);
  pos = {x, kDustY, z};
  posStart = pos;
  return pos;
}

// ---------------------------------------------------------------- steering

void TouchBackground::Update() {
  if (engine::Input::touchCount() <= 0 || !_isDrag || MouseHoverUI::IsPointerOverUIElement()) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (touch.phase != engine::TouchPhase::Moved) return;
  target = {touch.deltaPosition.x, 0.0f, touch.deltaPosition.y};
  if (VacuumCleaner* cleaner = vacuumCleaner.get()) cleaner->VacummCleanerMove(target);
}

void TouchBackground::PlayMachineSound(bool on) {
  if (auto* sound = SoundVacuumCleaner::Instance()) sound->PlaySound(on);
}

// ---------------------------------------------------------------- crankshaft

void Crankshaft::SwingTo(float degrees) {
  // Update calls this again for each frame of sideways movement, so the old swing is stopped and
  // the new one goes on from the angle reached.
  tween_.Kill();
  tween_ = engine::DOLocalRotate(transform(), {0.0f, degrees, 0.0f}, 1.0f);
}

void Crankshaft::Update() {
  if (engine::Input::touchCount() > 0) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Moved) {
      if (touch.deltaPosition.x < 0.0f) SwingTo(-kSwing);
      if (touch.deltaPosition.x > 0.0f) SwingTo(kSwing);
    } else if (touch.phase == engine::TouchPhase::Stationary) {
      SwingTo(0.0f);
    }
  }
  // Outside the touch check, so a release recentres the shaft even when no touch is counted any
  // longer.
  if (engine::Input::GetMouseButtonUp(0)) SwingTo(0.0f);
}

}  // namespace Tranquo::MiniGame::VacuumCleaner
