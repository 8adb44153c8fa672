/*
 * Runs the gem toy from finger to press. ControlManager::Update turns a held finger into a point
 * on a plane, moves the cursor there and asks SpawnGemManager for a gem, which it grants subject
 * to a timer and the limit on allGemList. A click on RampButton starts DestroyAllGem, which raises
 * isDestroying and gives Press::Ramp two callbacks: OnPressBottom empties the heap at the lowest
 * point, and OnPressDone goes through the ad hook. Only that hook's callback lowers isDestroying,
 * and until then no gem is spawned.
 */
#include "minigames/fidget/spawngem/spawn_gem.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/tween/shortcuts.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/object_pool.h"
#include "toolkit/static_variables.h"
#include "toolkit/strings_safe_access.h"
#include "toolkit/touch_input.h"

namespace Tranquo::MiniGame::SpawnGem {

// ---- Cursor

void Cursor::TurnOnEffect() {
  // ControlManager calls this on every frame of a hold, so effect and sound are started only when
  // they are not already playing.
  if (auto* fx = spawnEffect.get(); fx && !fx->isPlaying()) fx->Play();
  if (!QuorTools::StaticVariables::IsSoundOn()) return;
  auto* src = audioSource.get();
  if (!src) return;
  // A fade still running would pull the volume down again after the next line and then stop the
  // sound.
  fade_.Kill();
  src->volume = 1.0f;
  if (!src->isPlaying()) src->Play();
}

void Cursor::TurnOffEffect() {
  if (auto* fx = spawnEffect.get(); fx && fx->isPlaying()) fx->Stop();
  auto* src = audioSource.get();
  if (!src) return;
  fade_.Kill();
  engine::Weak<engine::AudioSource> weak(src);
  // Starts from the present volume, so turning off in the middle of a fade makes no jump. The weak
  // handle lets the tween outlive the source.
  fade_ = engine::DOFloat(src->volume, 0.0f, kFadeSeconds,
                          [weak](float v) {
                            if (auto* s = weak.get()) s->volume = v;
                          })
              .SetEase(engine::Ease::Linear)
              .SetTarget(src->gameObject())
              .OnComplete([weak] {
                if (auto* s = weak.get()) s->Stop();
              });
}

bool Cursor::IsPlaying() const {
  const auto* src = audioSource.get();
  return src && src->isPlaying();
}

// ---- Gem

void Gem::Init(const glm::vec3& p, engine::GameObject* parent) {
  // A point of the unit ball, drawn by rejection.
  glm::vec3 offset;
  // Redraws points of the cube that fall outside the ball: (0.8, 0.7, 0.1) gives 0.64 + 0.49 +
  // 0.01 = 1.14 and is drawn again. About 52 per cent pass, so two draws are usual, and the points
  // are spread evenly.
  do {
    offset = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
              engine::Random::Range(-1.0f, 1.0f)};
  } while (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z > 1.0f);
  if (parent) transform().SetParent(&parent->transform());
  // Set after the parent, so p + offset is a world position whatever the parent's own transform
  // is.
  transform().SetPosition(p + offset);
  transform().SetLocalEulerAngles({0.0f, 0.0f, engine::Random::Range(0.0f, 360.0f)});
  if (auto* body = GetComponent<engine::Rigidbody2D>()) {
    // A gem from the pool may still carry the motion of its last use, so the body is placed and
    // stilled before it gets a new spin.
    body->SetPosition({p.x + offset.x, p.y + offset.y});
    body->SetVelocity({0.0f, 0.0f});
    body->SetAngularVelocity(engine::Random::Range(-120.0f, 120.0f));
  }
}

// ---- Press

engine::BoxCollider2D* Press::Collider() {
  // Looked up once and kept; the result can still be null, so callers test it.
  if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider2D>();
  return boxCollider.get();
}

void Press::Ramp(std::function<void()> onBottom, std::function<void()> onDone) {
  engine::Weak<Press> self(this);
  // A step completes at the end of both loops, down and up. The shared flag lets only the first
  // through; otherwise the return to the top would run the bottom actions again.
  auto bottomOnce = std::make_shared<bool>(false);
  strokeY_ = transform().position().y;
  stroking_ = true;
  lastStep_ = false;
  // The tween moves only the number strokeY_; FixedUpdate carries it to the body in step with the
  // physics. With the default duration of 0.35 the bottom comes at 0.35 s and the end at 0.7 s.
  engine::Tweens::To([self] { return self ? self->strokeY_ : 0.0f; },
                     [self](float y) {
                       if (Press* press = self.get()) press->strokeY_ = y;
                     },
                     downPosY, duration)
      .SetTarget(gameObject())
      .SetEase(engine::Ease::Flash)
      .SetLoops(2, engine::LoopType::Yoyo)
      .OnStepComplete([self, bottomOnce, onBottom] {
        if (*bottomOnce) return;
        *bottomOnce = true;
        // Called before the press is checked, so the heap is cleared even if the press has gone.
        if (onBottom) onBottom();
        auto* press = self.get();
        if (!press) return;
        if (auto* c = press->Collider()) c->SetEnabled(false);
        if (press->pressAudioClip) {
          if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(press->pressAudioClip);
        }
      })
      .OnComplete([self, onDone] {
        if (onDone) onDone();
        if (auto* press = self.get()) {
          // The stroke ends between physics steps, so this asks for one more FixedUpdate instead
          // of stopping at once; the press would otherwise halt short of its final height.
          press->lastStep_ = true;
          if (auto* c = press->Collider()) c->SetEnabled(true);
        }
      });
}

void Press::FixedUpdate() {
  if (!stroking_) return;
  // Clears both flags but still falls through to the move below, which is the last step.
  if (lastStep_) stroking_ = lastStep_ = false;
  const glm::vec3 at = transform().position();
  if (auto* body = GetComponent<engine::Rigidbody2D>(); body && body->body()) {
    body->MovePosition({at.x, strokeY_});
  } else {
    transform().SetPosition({at.x, strokeY_, at.z});
  }
}

// ---- SpawnGemCamera

void SpawnGemCamera::Start() {
  rest_ = transform().localPosition();
  hasRest_ = true;
}

void SpawnGemCamera::Shake() {
  // A shake asked for before Start has run takes the current position as the rest position.
  if (!hasRest_) Start();
  shakeAnimation_.Kill();
  // Without this, a shake cut short would leave its offset behind and the next would start from
  // there.
  transform().SetLocalPosition(rest_);
  shakeAnimation_ = engine::DOShakePosition(transform(), shakeDuration, glm::vec3(shakeStrength, shakeStrength, 0.0f), 18);
}

// ---- the panel

namespace UI {

engine::ui::Button* RampButton::Button() {
  if (!button) button = GetComponent<engine::ui::Button>();
  return button.get();
}

void RampButton::SetActive(bool active) {
  if (gameObject().activeSelf() != active) gameObject().SetActive(active);
}

void RampButton::OnEnable() {
  if (auto* b = Button()) {
    listener_ = b->onClick.AddListener([this] { OnClick(); });
    // Remembers which button was subscribed, so OnDisable removes the listener from that one even
    // if button has been set to another since.
    listening_ = b;
  }
}

void RampButton::OnDisable() {
  if (auto* b = listening_.get()) b->onClick.RemoveListener(listener_);
  listening_ = {};
  listener_ = 0;
}

void RampButton::OnClick() {
  if (auto* manager = SpawnGemManager::Instance()) manager->DestroyAllGem();
  if (auto* sound = SoundSystem::Instance()) sound->PlayUIClick();
  if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::LightImpact);
}

void GameplayPopup::SetRampButton(bool active) {
  if (auto* b = rampButton.get()) b->SetActive(active);
}

void GameplayPopup::SetActiveTutorialText(bool active) {
  if (auto* t = tutorialText.get(); t && t->activeSelf() != active) t->SetActive(active);
}

void GameplayPopup::SetActiveHand(bool active) {
  if (auto* h = tutorialHand.get(); h && h->activeSelf() != active) h->SetActive(active);
}

}  // namespace UI

// ---- SpawnGemManager

bool SpawnGemManager::IsSmallHeap(int n, int m) {
  // With a limit of 45 the half is 22.5: 22 gems are a small heap, 23 are not.
  const float half = static_cast<float>(m) * 0.5f;
  return static_cast<float>(n) < half;
}

SpawnGemManager::Crunch SpawnGemManager::CrunchFor(int n, int m) {
  // Kept in float on purpose: for some limits (50) exactly 30 or 60 per cent falls below.
  const float low = static_cast<float>(m) * 0.3f;
  // With a limit of 45, 13 gems are Low and 14 are Medium. The product 45 * 0.6 rounds to just
  // above 27, so 27 is still Medium and 28 is High.
  const float medium = static_cast<float>(m) * 0.6f;
  if (static_cast<float>(n) < low) return Crunch::Low;
  if (static_cast<float>(n) < medium) return Crunch::Medium;
  return Crunch::High;
}

void SpawnGemManager::Start() {
  if (auto* popup = gameplayPopup.get()) popup->SetRampButton(false);
}

void SpawnGemManager::Update() { spawnTimmer -= engine::Time::deltaTime(); }

bool SpawnGemManager::IsMaxGem() const { return static_cast<int>(allGemList.size()) >= maxGem; }

void SpawnGemManager::SpawnGem(const glm::vec3& p) {
  // Called on each frame of a hold, so the timer sets the pace: at 60 frames a second 0.08 s lasts
  // five frames, about 12 gems a second.
  if (spawnTimmer > 0.0f || IsMaxGem() || isDestroying) return;
  spawnTimmer = timeBetweenEachSpawn;
  engine::GameObject* g = QuorTools::ObjectPool::Spawn(gemPrefab, gemPlacement.get(), p);
  if (!g) return;
  _cacheGem = g;
  Gem* gem = g->GetComponent<Gem>();
  if (!gem) gem = g->AddComponent<Gem>();
  gem->Init(p, gemPlacement.get());
  allGemList.push_back(gem);
  if (auto* popup = gameplayPopup.get()) {
    popup->SetRampButton(true);
    popup->SetActiveTutorialText(false);
    // Read after the gem was added, so the hand appears together with the gem that fills the heap.
    popup->SetActiveHand(IsMaxGem());
  }
}

void SpawnGemManager::DestroyAllGem() {
  isDestroying = true;
  if (auto* popup = gameplayPopup.get()) {
    popup->SetRampButton(false);
    popup->SetActiveHand(false);
  }
  auto* p = press.get();
  // With no press set, both halves of the sequence run at once, so the heap is still cleared and
  // pouring can resume.
  if (!p) {
    OnPressBottom();
    OnPressDone();
    return;
  }
  engine::Weak<SpawnGemManager> self(this);
  p->Ramp(
      [self] {
        if (auto* m = self.get()) m->OnPressBottom();
      },
      [self] {
        if (auto* m = self.get()) m->OnPressDone();
      });
}

void SpawnGemManager::OnPressBottom() {
  // Counted before anything is cleared, since both the effect and the crunch depend on it.
  const int n = static_cast<int>(allGemList.size());
  const int m = maxGem;
  if (auto* shakeCam = spawnGemCamera.get()) shakeCam->Shake();
  QuorTools::Helpers::RecycleAllChilds(gemPlacement.get());
  for (const auto& fx : IsSmallHeap(n, m) ? smallEffectList : destroyEffectList) {
    if (auto* ps = fx.get()) {
      // Wipes what is left of an earlier run, so the effect starts afresh.
      ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
      ps->Play();
    }
  }
  Clip clip;
  switch (CrunchFor(n, m)) {
    case Crunch::Low: clip = lowGemDestroyAudioClip; break;
    case Crunch::Medium: clip = medGemDestroyAudioClip; break;
    case Crunch::High: clip = highGemDestroyAudioClip; break;
  }
  if (clip) {
    if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(clip);
  }
  // The gems are back in the pool, but entries left here would still count towards maxGem.
  allGemList.clear();
}

void SpawnGemManager::OnPressDone() {
  auto* loader = LoadSceneManager::Instance();
  const int level = static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
  engine::Weak<SpawnGemManager> self(this);
  // Pouring resumes only in the callback, so the hook has to call it even when no ad is shown.
  FrameHooks::Facade().ShowInterAds(
      0.0f, QuorTools::StringsSafeAccess::INTER_REACH_SPAWN_GEM_SCORE, level,
      [self] {
        if (auto* m = self.get()) m->isDestroying = false;
      },
      true);
}

// ---- ControlManager

void ControlManager::Start() {
  targetPlane = QuorTools::Plane(glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f));
  if (!spawnGemManager) spawnGemManager = SpawnGemManager::Instance();
}

void ControlManager::Update() {
  SpawnGemManager* manager = spawnGemManager.get();
  Cursor* c = cursor.get();
  engine::Camera* camera = cam.get();
  if (!manager || !c || !camera) return;
  const bool overUi = ::MouseHoverUI::IsPointerOverUIElement();
  if (engine::Input::GetMouseButton(0) && !overUi && !manager->IsMaxGem()) {
    const glm::vec3 mouse = engine::Input::mousePosition();
    _cacheRay = camera->ScreenPointToRay({mouse.x, mouse.y});
    QuorTools::Helpers::GetMousePostionOnPlane(_cacheRay, targetPlane, _cacheHitPoint);
    // The cursor moves first, because the gem is spawned at the cursor's position.
    c->SetPos(_cacheHitPoint);
    c->TurnOnEffect();
    manager->SpawnGem(c->GetPos());
  }
  // Checked after spawning, so the gem that reaches the limit also ends the sparkle in the same
  // frame.
  if (engine::Input::GetMouseButtonUp(0) || overUi || manager->IsMaxGem()) c->TurnOffEffect();
}

}  // namespace Tranquo::MiniGame::SpawnGem
