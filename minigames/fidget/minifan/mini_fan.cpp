/*
 * Shows the chosen fan model and keeps its rotor spinning. FanPool starts from the saved id, while
 * a choice in the row goes through UnlockFan, which records and saves the id and then asks the
 * pool to show it. Each model is hidden and shown again instead of rebuilt, so a running spin
 * survives a change of fan. ButtonSwitch starts that spin on a tap, and its enable and disable
 * hooks only stop and resume the whirr.
 */
#include "minigames/fidget/minifan/mini_fan.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/shortcuts.h"
#include "minigames/fidget/minifan/mini_fan_art.h"
#include "shell/home/audio_systems.h"
#include "toolkit/records.h"
#include "toolkit/static_variables.h"

namespace Bopple::MiniGame::MiniFan {

using QuorTools::StaticVariables;

void Fan::OnEnable() {
  transform().SetLocalPosition(kLocalPosition);
  transform().SetLocalEulerAngles(kLocalEuler);
}

// An id the catalogue does not know falls back to the mascot. The id passed on is the one from the
// data found, not the saved one, and the saved value stays as it was.
void FanPool::Start() {
  const FanData* d = Fans::GetDataOrDefault(StaticVariables::FanCurrentId(), FanDataId::Mascot);
  if (d) CreateFan(d->iD);
}

void FanPool::SetOffFan() {
  for (auto& f : fans) {
    if (engine::GameObject* g = f.get()) g->SetActive(false);
  }
}

// Hiding comes first, so an unusable id or a missing model leaves the stage empty. Choosing the
// fan already shown switches it off and on again.
void FanPool::CreateFan(FanDataId id) {
  SetOffFan();
  const int slot = static_cast<int>(id);
  // Ids outside the slots (None, a damaged profile) have no place: nothing to show.
  if (slot < 0 || slot >= kSlots) {
    engine::Log::Warning("[MiniFan] no slot for fan id ", slot);
    return;
  }
  auto& place = fans[static_cast<std::size_t>(slot)];
  // A live handle means the model was made earlier. An empty slot, or one whose fan was destroyed,
  // falls through and gets a new one.
  if (engine::GameObject* g = place.get()) {
    g->SetActive(true);
    return;
  }
  const FanData* d = Fans::GetData(id);
  if (!d || !d->prefab) {
    engine::Log::Warning("[MiniFan] no fan model for ", QuorTools::EnumName(id));
    return;
  }
  place = engine().Instantiate(d->prefab, ContainerGun.get());
}

// The record is added only when lacking, so choosing a fan again makes no duplicate. Without a
// pool the choice is still saved, for FanPool::Start to pick up.
void UnlockFan(FanDataId id) {
  if (!QuorTools::HasRecordWithId(StaticVariables::FanUnlockProgressList(), id)) StaticVariables::UnlockFan(id);
  StaticVariables::SetFanCurrentId(id);
  if (FanPool* pool = FanPool::Instance()) pool->CreateFan(id);
}

std::shared_ptr<Chooser::ChooserFamily<FanDataId>> MakeFanFamily() {
  auto family = std::make_shared<Chooser::ChooserFamily<FanDataId>>(Chooser::CatalogueFamily<Fans>());
  family->isUnlockByLuckyWheel = nullptr;  // no fan is won on the wheel
  family->clickFeedback = false;
  family->stateBeforeUnlock = true;
  family->initAgainOnStart = true;
  // Choosing an unlocked fan records it too, the first time: select and unlock are one action.
  family->selectAction = [](FanDataId id) { UnlockFan(id); };
  family->unlockAction = [](FanDataId id) { UnlockFan(id); };
  return family;
}

void PreparePopUp1::Start() {
  engine::Log::Info("Ui");
  if (ChooseFanScrollView* list = chooseFanScrollView.get()) list->SpawnChooseButton();
}

void PreparePopUp1::UpdateUI() {
  if (ChooseFanScrollView* list = chooseFanScrollView.get()) list->UpdateUI();
}

}  // namespace Bopple::MiniGame::MiniFan

namespace Tranquo::MiniGame::Minifun {

void ButtonSwitch::OnPointerDown(engine::PointerEventData&) {
  _OnFun();
  if (engine::GameObject* k = knob.get()) {
    // A second tap may come mid-squash. Ending the old tween and resetting the scale keeps the new
    // punch from starting at, and returning to, a squashed size.
    engine::Tweens::Kill(k->transform());
    k->transform().SetLocalScale(glm::vec3(1.0f));
    engine::DOPunchScale(k->transform(), {-0.25f, -0.25f, 0.0f}, 0.3f, 6, 0.8f);
  }
  if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(Bopple::MiniGame::MiniFan::MiniFanArt::Get().SwitchClick());
  if (engine::GameObject* hand = hintHand.get()) hand->SetActive(false);
}

void ButtonSwitch::_OnFun() {
  // Ends the previous spin first, so two tweens never turn the same rotor.
  tween.Kill();
  engine::GameObject* blade = fanBlade.get();
  if (!blade) return;
  // The spin is applied on top of the present rotation, so a restart carries on from where the
  // blades stand. The incremental loops let the angle grow, 0 to 180, then 180 to 360 and on,
  // without jumping back; at 0.12 s per half turn that is 250 turns a minute.
  base_ = blade->transform().localRotation();
  angle_ = 0.0f;
  engine::Weak<engine::GameObject> rotor(blade);
  tween = engine::Tweens::To([this] { return angle_; },
                             [this, rotor](float a) {
                               angle_ = a;
                               if (engine::GameObject* r = rotor.get()) {
                                 r->transform().SetLocalRotation(base_ * glm::angleAxis(glm::radians(a), glm::vec3(0, 1, 0)));
                               }
                             },
                             180.0f, speed)
              .SetEase(engine::Ease::Linear)
              .SetLoops(-1, engine::LoopType::Incremental)
              .SetTarget(*blade);
  if (engine::SpriteRenderer* b = spinBlur.get()) {
    engine::Weak<engine::SpriteRenderer> blur(b);
    // Fades in only from clear, so tapping again leaves a visible blur alone.
    if (b->color.a < 0.01f) {
      engine::Tweens::To([blur] { return blur ? blur->color.a : 0.0f; },
                         [blur](float a) {
                           if (blur) blur->color = blur->color.WithAlpha(a);
                         },
                         1.0f, 0.6f)
          .SetTarget(b->gameObject());
    }
  }
  // Skipped while the whirr plays, so a repeated tap does not restart the sound.
  if (isActiveAndEnabled()) {
    if (auto* sound = SoundSystem::Instance(); sound && whirrSource && !whirrSource->isPlaying()) {
      sound->PlaySoundLoop(whirrSource.get(), Bopple::MiniGame::MiniFan::MiniFanArt::Get().Whirr());
    }
  }
}

void ButtonSwitch::OnEnable() {
  // A fan that has not been switched on comes up silent; one hidden while spinning gets its whirr
  // back.
  if (!IsSpinning()) return;
  if (auto* sound = SoundSystem::Instance(); sound && whirrSource) {
    sound->PlaySoundLoop(whirrSource.get(), Bopple::MiniGame::MiniFan::MiniFanArt::Get().Whirr());
  }
}

void ButtonSwitch::OnDisable() {
  // A hidden fan keeps turning (it shows so when chosen again) but makes no sound meanwhile.
  if (auto* sound = SoundSystem::Instance(); sound && whirrSource) sound->StopSoundLoop(whirrSource.get());
}

}  // namespace Tranquo::MiniGame::Minifun
