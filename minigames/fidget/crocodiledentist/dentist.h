#pragma once
// The animal dentist: an animal with its mouth open; the player taps teeth one at a time, a
// gloved hand goes to each tapped tooth and presses it down, and one hidden trap tooth a round
// makes the animal snap its jaw on the hand. After the bite an interstitial may come, then the
// mouth opens again with a new trap. The animal is chosen from a row of buttons (free, won on
// the lucky wheel, or behind a rewarded ad).

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "shell/kit/item_chooser_pattern.h"
#include "toolkit/game_ids.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::CrocodileDentist {

using QuorTools::AnimalDentistId;
namespace Chooser = ItemChooser;

using AnimalDentistData = Chooser::ItemData<AnimalDentistId>;
using AnimalDentists = Chooser::AnimalDentists;

class Teeth;

// On each animal template.
class AnimalDentist : public engine::Component {
 public:
  engine::Weak<engine::GameObject> head;  // the jaw that snaps
  glm::vec3 headIdleRotation{0.0f, 0.0f, -28.0f};
  glm::vec3 headBiteRotation{0.0f, 0.0f, 0.0f};
  std::shared_ptr<engine::AudioClip> biteAudioClip;
  std::vector<engine::Weak<Teeth>> teethList;  // in a fixed order

  // One tooth drawn at random becomes the trap; every tooth is up and not pressed.
  void ArmOneTooth();
  void SetParent(engine::Transform* parent);
  // The jaw shuts (with the bite sound and a pulse); `done` when it has closed.
  void Bite(std::function<void()> done);
  // The jaw opens again; `done` (may be empty) when it is open.
  void Release(std::function<void()> done);
  int TrapCount() const;

 private:
  engine::Tween jaw_;
};

class Teeth : public engine::Component, public engine::IPointerDownHandler {
 public:
  float idlePositionY = 0.2f;
  float clickedPositionY = -0.2f;
  bool isClicked = false;
  bool isTrap = false;
  engine::Weak<engine::SpriteRenderer> meshRenderer;  // looked up on this object on first use
  std::vector<std::shared_ptr<engine::AudioClip>> clickAudioClip;  // one drawn at random

  // Where the hand's fingertip goes: 0.55 above the tooth.
  glm::vec3 TouchPos() const;
  void Init(bool trap);
  void OnPointerDown(engine::PointerEventData& e) override;

 private:
  friend class AnimalDentist;
  void SnapUp();
  void Press();
  engine::Tween press_;
};

class Hand : public engine::Component {
 public:
  glm::vec3 defaultPos{-1.2f, 5.2f, 0.0f};
  glm::vec3 rotateAxis{0.0f, 0.0f, 14.0f};
  engine::Weak<engine::GameObject> pivot;
  float movingToTeethDuration = 0.45f;
  float clickDuration = 0.2f;
  engine::Weak<engine::SpriteRenderer> glove;  // flashes when bitten
  engine::Weak<engine::GameObject> ouch;       // the burst shown when bitten
  // The hand's pictures: drawn over the animal while it reaches in, under the jaw once bitten.
  std::vector<engine::Weak<engine::SpriteRenderer>> layers;
  int frontOrder = 5;
  int bittenOrder = 3;

  bool IsHandMoving() const { return isHandMoving_; }
  float TimeToClickTeeth() const { return movingToTeethDuration + clickDuration; }
  void Click(Teeth& tooth);
  // The bitten animation ("BittenTrigger"): a shake, a red flash and a burst at the fingertip.
  void Bitten();

 protected:
  void Start() override;

 private:
  void SetOrder(int order);
  bool isHandMoving_ = false;
  engine::Sequence sequence_;
};

class ControlManager : public QuorTools::Singleton<ControlManager> {
 public:
  engine::Weak<Hand> hand;

  // Hides the animal row and, when the hand is free, sends it to the tooth.
  void InteractTeeth(Teeth& tooth);
  bool IsHandMoving() const;
  float MovingToTeethDuration() const;
  float TimeToClickTeeth() const;
};

using ChooseAnimalButton = Chooser::ChooserButton<AnimalDentistId>;
using ChooseAnimalScrollView = Chooser::ChooserList<AnimalDentistId>;
using PreparePopup = Chooser::ChooserPanel<AnimalDentistId>;

class CrocodileDentistManager : public QuorTools::Singleton<CrocodileDentistManager> {
 public:
  // Seconds from the bite to the interstitial request.
  static constexpr float kInterDelay = 2.0f;

  engine::Weak<Hand> hand;
  std::shared_ptr<engine::AudioClip> screamAudioClip;
  engine::Weak<AnimalDentist> currentAnimal;
  engine::Weak<engine::GameObject> animalPlacement;
  engine::Weak<PreparePopup> preparePopup;

  bool IsReseting() const { return isReseting_; }
  // The id of the animal on show (None before the first).
  AnimalDentistId ShownAnimalId() const { return shownId_; }
  // Replaces the animal on show (not saved).
  void SpawnAnimal(AnimalDentistId id);
  // Records the unlock, saves it as the current animal, shows it.
  void UnlockAnimal(AnimalDentistId id);
  // The trap was pressed: the bite, then the interstitial, then the reset.
  void ChooseRightTrap();
  // Opens the jaw and arms a new trap.
  void ResetGame();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool isReseting_ = false;
  AnimalDentistId shownId_ = AnimalDentistId::None;
  engine::RoutineHandle inter_;
};

// The animal row's family: the catalogue's rule, select shows the animal, an earned ad unlocks it.
std::shared_ptr<Chooser::ChooserFamily<AnimalDentistId>> MakeAnimalFamily();

}  // namespace Tranquo::MiniGame::CrocodileDentist
