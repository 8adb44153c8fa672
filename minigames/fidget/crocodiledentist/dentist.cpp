/*
 * Runs rounds in which the player presses teeth and one of them is a trap. A tap goes through the
 * control manager to the hand, while the tooth starts its own press, delayed by the hand's travel
 * time so that the two meet. If the tooth is the trap, the manager makes the animal bite, shows
 * the hand hurt, waits, asks for an ad and resets the round from the ad's callback. Two flags
 * refuse taps meanwhile: the hand's while it moves, and the manager's until the reset.
 */
#include "minigames/fidget/crocodiledentist/dentist.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/shortcuts.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "shell/settings/lucky_wheel.h"
#include "toolkit/helpers.h"
#include "toolkit/static_variables.h"
#include "toolkit/strings_safe_access.h"

namespace Tranquo::MiniGame::CrocodileDentist {

using QuorTools::StaticVariables;

namespace {

void LightPulse() {
  if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::LightImpact);
}

void Play(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip) return;
  if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(clip);
}

int RunningLevel() {
  LoadSceneManager* loader = LoadSceneManager::Instance();
  return static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
}

}  // namespace

// ---------------------------------------------------------------- the animal

void AnimalDentist::ArmOneTooth() {
  const int count = static_cast<int>(teethList.size());
  // The upper bound isn't drawn, so 4 teeth give an index from 0 to 3. An empty list gives -1,
  // which matches no tooth.
  const int trap = count > 0 ? engine::Random::Range(0, count) : -1;
  for (int i = 0; i < count; ++i) {
    if (Teeth* t = teethList[static_cast<std::size_t>(i)].get()) {
      t->isTrap = i == trap;
      t->isClicked = false;
      t->SnapUp();
    }
  }
}

int AnimalDentist::TrapCount() const {
  int n = 0;
  for (const auto& t : teethList) n += t && t->isTrap;
  return n;
}

void AnimalDentist::SetParent(engine::Transform* parent) {
  transform().SetParent(parent);
  transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void AnimalDentist::Bite(std::function<void()> done) {
  Play(biteAudioClip);
  LightPulse();
  engine::GameObject* jaw = head.get();
  if (!jaw) {
    // Without a jaw the callback still runs, at once, so whatever the caller chained to the bite
    // isn't lost.
    if (done) done();
    return;
  }
  jaw_.Kill();
  jaw_ = engine::DOLocalRotate(jaw->transform(), headBiteRotation, 0.1f)
             .SetEase(engine::Ease::InBounce)
             .SetTarget(*jaw)
             .OnComplete(std::move(done));
}

void AnimalDentist::Release(std::function<void()> done) {
  engine::GameObject* jaw = head.get();
  if (!jaw) {
    if (done) done();
    return;
  }
  jaw_.Kill();
  jaw_ = engine::DOLocalRotate(jaw->transform(), headIdleRotation, 0.2f).SetTarget(*jaw);
  if (done) jaw_.OnComplete(std::move(done));
}

// ---------------------------------------------------------------- a tooth

glm::vec3 Teeth::TouchPos() const { return transform().position() + glm::vec3(0.0f, 0.55f, 0.0f); }

void Teeth::SnapUp() {
  // A press may still be moving or waiting out its delay. Stopping it first keeps it from pulling
  // the tooth down again, or springing a trap, after the reset.
  press_.Kill();
  glm::vec3 p = transform().localPosition();
  p.y = idlePositionY;
  transform().SetLocalPosition(p);
}

void Teeth::Init(bool trap) {
  isTrap = trap;
  isClicked = false;
  SnapUp();
}

void Teeth::OnPointerDown(engine::PointerEventData&) {
  ControlManager* control = ControlManager::Instance();
  CrocodileDentistManager* manager = CrocodileDentistManager::Instance();
  if (!control || control->IsHandMoving() || isClicked || (manager && manager->IsReseting())) return;
  isClicked = true;
  // The hand's move and the tooth's press start in this same call, which is why the press can use
  // the travel time as its delay. From here the hand counts as moving, so a tap on another tooth
  // is refused until it is back.
  control->InteractTeeth(*this);
  Press();
}

void Teeth::Press() {
  ControlManager* control = ControlManager::Instance();
  const float delay = control ? control->MovingToTeethDuration() : 0.0f;
  engine::Weak<Teeth> self(this);
  press_ = engine::DOLocalMoveY(transform(), clickedPositionY, 0.2f)
               .SetDelay(delay)
               .SetTarget(gameObject())
               .OnStart([self] {
                 // This runs when the delay is over, so the sound, the pulse and the trap all wait
                 // until the finger touches the tooth. The weak reference covers a tooth destroyed
                 // in the meantime, for example by a change of animal.
                 Teeth* t = self.get();
                 if (!t) return;
                 if (!t->clickAudioClip.empty()) {
                   Play(t->clickAudioClip[static_cast<std::size_t>(
                       engine::Random::Range(0, static_cast<int>(t->clickAudioClip.size())))]);
                 }
                 LightPulse();
                 if (t->isTrap) {
                   if (auto* manager = CrocodileDentistManager::Instance()) manager->ChooseRightTrap();
                 }
               });
}

// ---------------------------------------------------------------- the hand

void Hand::Start() { transform().SetPosition(defaultPos); }

void Hand::SetOrder(int order) {
  for (auto& l : layers) {
    if (engine::SpriteRenderer* r = l.get()) r->sortingOrder = order;
  }
}

// Plays travel, press and return as one sequence. With a pivot it lasts movingToTeethDuration plus
// clickDuration plus the longer of 0.2 and clickDuration, because the turn back runs beside the
// move home. Only the sequence's completion clears isHandMoving_, so stopping it without starting
// another would leave the teeth refusing taps.
void Hand::Click(Teeth& tooth) {
  isHandMoving_ = true;
  SetOrder(frontOrder);
  sequence_.Kill();
  engine::GameObject* p = pivot.get();
  engine::Sequence s = engine::Tweens::Sequence();
  s.Append(engine::DOMove(transform(), tooth.TouchPos(), movingToTeethDuration).SetEase(engine::Ease::OutQuad));
  if (p) {
    // Read while the hand is idle, so it is the true resting angle. Read in the middle of a press,
    // it would carry the tilt over into the next rest.
    const glm::vec3 rest = p->transform().localEulerAngles();
    s.Append(engine::DOLocalRotate(p->transform(), rest + rotateAxis, clickDuration));
    s.Append(engine::DOMove(transform(), defaultPos, 0.2f));
    s.Join(engine::DOLocalRotate(p->transform(), rest, clickDuration));
  } else {
    s.AppendInterval(clickDuration);
    s.Append(engine::DOMove(transform(), defaultPos, 0.2f));
  }
  engine::Weak<Hand> self(this);
  s.SetTarget(gameObject()).OnComplete([self] {
    if (Hand* h = self.get()) h->isHandMoving_ = false;
  });
  sequence_ = s;
}

// The click sequence can still be playing here. The shake changes the pivot's position while the
// click changes its rotation, so the two don't fight. The raised or lowered layer order lasts
// until the next Click sets frontOrder again.
void Hand::Bitten() {
  SetOrder(bittenOrder);
  if (engine::GameObject* p = pivot.get()) {
    engine::DOShakePosition(p->transform(), 0.6f, 0.18f, 18).SetTarget(*p);
  }
  if (engine::SpriteRenderer* g = glove.get()) {
    engine::Weak<engine::SpriteRenderer> gl(g);
    const engine::Color normal = engine::Color::White();
    const engine::Color hurt = engine::Color::FromRGB(0xFF8A8A);
    engine::Sequence flash = engine::Tweens::Sequence();
    auto tint = [gl](engine::Color from, engine::Color to, float seconds) {
      return engine::Tweens::To([] { return 0.0f; },
                                [gl, from, to](float t) {
                                  if (gl) gl->color = engine::Color::Lerp(from, to, t);
                                },
                                1.0f, seconds);
    };
    flash.Append(tint(normal, hurt, 0.08f)).AppendInterval(0.5f).Append(tint(hurt, normal, 0.4f)).SetTarget(g->gameObject());
  }
  if (engine::GameObject* burst = ouch.get()) {
    engine::Tweens::Kill(burst->transform());
    burst->SetActive(true);
    burst->transform().SetLocalScale(glm::vec3(0.2f));
    engine::Sequence pop = engine::Tweens::Sequence();
    pop.Append(engine::DOScale(burst->transform(), 1.0f, 0.18f).SetEase(engine::Ease::OutBack))
        .AppendInterval(0.7f)
        .Append(engine::DOScale(burst->transform(), 0.0f, 0.2f))
        .AppendCallback([b = engine::Weak<engine::GameObject>(burst)] {
          if (b) b->SetActive(false);
        })
        .SetTarget(*burst);
  }
}

// ---------------------------------------------------------------- control

void ControlManager::InteractTeeth(Teeth& tooth) {
  if (auto* manager = CrocodileDentistManager::Instance()) {
    if (PreparePopup* panel = manager->preparePopup.get(); panel && panel->IsShow()) panel->Hide(true);
  }
  Hand* h = hand.get();
  if (h && !h->IsHandMoving()) h->Click(tooth);
}

bool ControlManager::IsHandMoving() const {
  const Hand* h = hand.get();
  return h && h->IsHandMoving();
}

float ControlManager::MovingToTeethDuration() const {
  const Hand* h = hand.get();
  return h ? h->movingToTeethDuration : 0.0f;
}

float ControlManager::TimeToClickTeeth() const {
  const Hand* h = hand.get();
  return h ? h->TimeToClickTeeth() : 0.0f;
}

// ---------------------------------------------------------------- the manager

void CrocodileDentistManager::Start() {
  // A saved animal the catalogue no longer has shows the first one instead.
  const AnimalDentistData* d =
      AnimalDentists::GetDataOrDefault(StaticVariables::CurrentAnimalDentistId(), AnimalDentistId::Crocodile);
  if (d) SpawnAnimal(d->iD);
  // The animal row starts from its hidden look and slides in.
  if (PreparePopup* panel = preparePopup.get()) {
    panel->Hide(false);
    panel->Show();
  }
}

void CrocodileDentistManager::OnEnable() {
  engine::Weak<CrocodileDentistManager> self(this);
  // One shared slot holds this callback, and OnDisable empties it. The weak reference makes a call
  // that comes after the manager is gone do nothing.
  UI::NewItemPopup::PrizeChoosers::Get().animalDentist = [self] {
    if (CrocodileDentistManager* m = self.get()) {
      if (PreparePopup* panel = m->preparePopup.get()) panel->UpdateUI();
    }
  };
}

void CrocodileDentistManager::OnDisable() { UI::NewItemPopup::PrizeChoosers::Get().animalDentist = nullptr; }

void CrocodileDentistManager::SpawnAnimal(AnimalDentistId id) {
  engine::GameObject* placement = animalPlacement.get();
  if (placement) QuorTools::Helpers::DestroyAllChilds(&placement->transform());
  // Cleared before the lookup, so a failure leaves no pointer to the animal just removed. shownId_
  // changes only once a new animal has been made.
  currentAnimal = {};
  const AnimalDentistData* d = AnimalDentists::GetData(id);
  if (!d || !d->prefab) {
    engine::Log::Warning("[CrocodileDentist] no animal for ", QuorTools::EnumName(id));
    return;
  }
  engine::GameObject* g = engine().Instantiate(d->prefab, placement);
  AnimalDentist* animal = g ? g->GetComponent<AnimalDentist>() : nullptr;
  if (!animal) return;
  currentAnimal = animal;
  shownId_ = id;
  animal->SetParent(placement ? &placement->transform() : nullptr);
  animal->ArmOneTooth();
}

// Saves the id as well as spawning: Start reads the saved one, so the unlocked animal is shown
// next time too. SpawnAnimal by itself saves nothing.
void CrocodileDentistManager::UnlockAnimal(AnimalDentistId id) {
  StaticVariables::UnlockAnimalDentist(id);
  StaticVariables::SetCurrentAnimalDentistId(id);
  SpawnAnimal(id);
}

// The scream waits for the jaw to close, about 0.1 seconds, or plays at once if the animal has no
// head. The flag goes up here and comes down only in ResetGame, so the teeth refuse taps through
// the delay and until the ad's callback runs.
void CrocodileDentistManager::ChooseRightTrap() {
  engine::Weak<CrocodileDentistManager> self(this);
  if (AnimalDentist* animal = currentAnimal.get()) {
    animal->Bite([self] {
      if (CrocodileDentistManager* m = self.get()) {
        Play(m->screamAudioClip);
        LightPulse();
      }
    });
  }
  if (Hand* h = hand.get()) h->Bitten();
  isReseting_ = true;
  inter_ = Invoke(
      [self] {
        if (!self) return;
        FrameHooks::Facade().ShowInterAds(
            0.0f, QuorTools::StringsSafeAccess::INTER_REACH_CROCODILE_ROUND, RunningLevel(),
            [self] {
              if (CrocodileDentistManager* m = self.get()) m->ResetGame();
            },
            true);
      },
      kInterDelay);
}

// Works on whichever animal is current now, which may not be the one that bit if another was
// spawned during the wait. The flag is lowered even with no animal, so taps aren't refused for
// good.
void CrocodileDentistManager::ResetGame() {
  if (AnimalDentist* animal = currentAnimal.get()) {
    animal->Release(nullptr);
    animal->ArmOneTooth();
  }
  isReseting_ = false;
}

// The actions look up the manager when they run instead of capturing it, so a family kept longer
// than the scene does nothing rather than reach a dead object.
std::shared_ptr<Chooser::ChooserFamily<AnimalDentistId>> MakeAnimalFamily() {
  auto family =
      std::make_shared<Chooser::ChooserFamily<AnimalDentistId>>(Chooser::CatalogueFamily<AnimalDentists>());
  family->clickFeedback = true;
  family->stateBeforeUnlock = true;
  family->selectAction = [](AnimalDentistId id) {
    if (auto* m = CrocodileDentistManager::Instance()) m->SpawnAnimal(id);
  };
  family->unlockAction = [](AnimalDentistId id) {
    if (auto* m = CrocodileDentistManager::Instance()) m->UnlockAnimal(id);
  };
  return family;
}

}  // namespace Tranquo::MiniGame::CrocodileDentist
