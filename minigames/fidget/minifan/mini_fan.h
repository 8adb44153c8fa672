#pragma once
// The mini fan: the chosen fan model stands on screen and a tap on its switch sets the blades
// spinning for good. Models are made once per visit and then shown or hidden; they are chosen
// from a row of buttons (free or behind a rewarded ad).

#include <array>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "shell/kit/item_chooser_pattern.h"
#include "toolkit/game_ids.h"
#include "toolkit/singleton.h"

namespace Bopple::MiniGame::MiniFan {

using QuorTools::FanDataId;
namespace Chooser = Tranquo::MiniGame::ItemChooser;

using FanData = Chooser::ItemData<FanDataId>;
using Fans = Chooser::Fans;
using ButtonChooseFun = Chooser::ChooserButton<FanDataId>;
using ChooseFanScrollView = Chooser::ChooserList<FanDataId>;

// On each fan template: whenever it becomes active it takes its standing place and turn.
class Fan : public engine::Component {
 public:
  static constexpr glm::vec3 kLocalPosition{0.0f, 10.0f, 0.0f};
  static constexpr glm::vec3 kLocalEuler{90.0f, 180.0f, 0.0f};

 protected:
  void OnEnable() override;
};

class FanPool : public QuorTools::Singleton<FanPool> {
 public:
  static constexpr int kSlots = 7;

  engine::Weak<engine::GameObject> ContainerGun;  // parent of the created fans
  std::array<engine::Weak<engine::GameObject>, kSlots> fans{};
  int IDFan = 0;

  // Shows that model, hiding the others; each model is made at most once per visit.
  void CreateFan(FanDataId id);
  // Hides every created fan.
  void SetOffFan();

 protected:
  void Start() override;
};

// The fan's chooser: the row's family (no click sound, no wheel) and the unlock-and-show action.
std::shared_ptr<Chooser::ChooserFamily<FanDataId>> MakeFanFamily();
// Records the fan when the list lacks it, saves it as the current fan, shows it.
void UnlockFan(FanDataId id);

// The plain host of the fan row: logs "Ui" and spawns the buttons when it starts.
class PreparePopUp1 : public engine::Component {
 public:
  engine::Weak<ChooseFanScrollView> chooseFanScrollView;
  void UpdateUI();

 protected:
  void Start() override;
};

}  // namespace Bopple::MiniGame::MiniFan

namespace Tranquo::MiniGame::Minifun {

// The switch on a fan's handle: a tap (re)starts the endless spin of the rotor.
class ButtonSwitch : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Weak<engine::GameObject> fanBlade;  // the rotor
  float speed = 0.12f;                        // seconds per half turn
  engine::Tween tween;                        // the running spin
  // The switch button's look and sound (squash, click, whirr), when there.
  engine::Weak<engine::GameObject> knob;
  engine::Weak<engine::AudioSource> whirrSource;
  engine::Weak<engine::GameObject> hintHand;  // hidden by the first tap
  engine::Weak<engine::SpriteRenderer> spinBlur;  // fades in while the blades turn

  void _OnFun();
  bool IsSpinning() const { return tween.IsPlaying(); }
  void OnPointerDown(engine::PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float angle_ = 0.0f;
  glm::quat base_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Tranquo::MiniGame::Minifun
