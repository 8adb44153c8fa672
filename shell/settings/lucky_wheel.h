#pragma once
// The lucky wheel: seven sectors of prizes, each opening a mini-game and, for three of them, also
// giving an item in that game. The first spin ever is free, later ones cost a rewarded ad. A won
// prize is saved and never drawn again; the wheel shows the prizes still to win first and fills
// the rest of its seven sectors with won ones (marked). After a spin the new-item popup presents
// the prize; its button opens the prize's game (after an ad when that game is neither free nor
// unlocked), unlocks it for good and closes the wheel.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/home/popup_base.h"
#include "toolkit/game_ids.h"

namespace Tranquo::UI::LuckyWheelPopup {

using QuorTools::LuckyWheelRewardId;
using QuorTools::MiniGameId;

struct WheelPieceData {
  engine::SpritePtr icon;
  float chance = 1.0f;
  engine::Color backgroundColor = engine::Color::White();
  LuckyWheelRewardId rewardId = LuckyWheelRewardId::None;
  MiniGameId miniGameId = MiniGameId::None;
  int index = 0;
  double weight = 0.0;
};

class WheelPiece : public engine::Component {
 public:
  engine::Weak<engine::ui::Image> background;
  engine::Weak<engine::ui::Image> icon;
  LuckyWheelRewardId id = LuckyWheelRewardId::None;
  engine::Weak<engine::GameObject> checkedFilter;
};

class PickerWheel : public engine::Component {
 public:
  using PieceTemplate = std::function<WheelPiece*(engine::GameObject& parent)>;

  engine::Weak<engine::GameObject> wheelCircle;        // the rotating disc
  PieceTemplate pieceTemplate;                         // makes one sector under the parent
  engine::Weak<engine::GameObject> wheelPiecesParent;  // parent of the drawn sectors
  engine::Weak<engine::AudioSource> audioSource;
  std::shared_ptr<engine::AudioClip> tickAudioClip;
  float volume = 0.5f;
  float pitch = 1.0f;
  int spinDuration = 8;
  std::vector<WheelPieceData> wheelPieceDataList;   // every prize
  std::vector<WheelPieceData> curentPieceDataList;  // the seven on the wheel, in sector order
  std::vector<engine::Weak<WheelPiece>> wheelPieceList;
  std::function<void()> onSpinStartEvent;
  std::function<void(const WheelPieceData&)> onSpinEndEvent;
  int piecesMin = 2;
  int piecesMax = 12;
  float halfPieceAngle = 0.0f;
  float halfPieceAngleWithPaddings = 0.0f;
  std::vector<int> nonZeroChancesIndices;

  static constexpr int kSectors = 7;

  bool IsSpinning() const { return _isSpinning; }
  float PieceAngle() const { return wheelPieceDataList.empty() ? 0.0f : 360.0f / kSectors; }
  // The angle the last spin aimed at (r), for tests: the wheel rests at -r.
  float LastTargetAngle() const { return lastTarget_; }

  void Init();
  void Generate();
  void Spin();
  void UpdateUI();
  bool IsUnlockAll() const;
  void OnSpinStart(std::function<void()> callback) { onSpinStartEvent = std::move(callback); }
  void OnSpinEnd(std::function<void(const WheelPieceData&)> callback) { onSpinEndEvent = std::move(callback); }
  // The editor's check of the prize count: false (and logged) outside piecesMin..piecesMax.
  bool Validate() const;

 private:
  bool _isSpinning = false;
  float lastTarget_ = 0.0f;
  engine::Tween spin_;
};

class SpinButton : public engine::Component {
 public:
  engine::Weak<engine::ui::Button> button;
  engine::Weak<engine::ui::Image> adsIcon;
  bool isNeedToWatchAds = false;

  void UpdateButton();
  void ListenerMethod();
  void SetInteractable(bool value);
  void SetActive(bool value);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

class LuckyWheelPopup : public PopupBase {
 public:
  engine::Weak<PickerWheel> pickerWheel;
  engine::Weak<SpinButton> spinButton;
  engine::Weak<engine::GameObject> freeText;
  engine::Weak<engine::GameObject> congraText;
  std::shared_ptr<engine::AudioClip> applauseAudioClip;

  void UpdateUI();
  void Spin();
  void OnSpinStartListener();
  void OnSpinEndListener(const WheelPieceData& prize);

 protected:
  void DoShow(ShowArgs& args) override;
};

// The wheel's seven prizes: which game each opens, the picture and the colour.
std::vector<WheelPieceData> DefaultPrizes();

}  // namespace Tranquo::UI::LuckyWheelPopup

namespace Tranquo::UI::NewItemPopup {

using LuckyWheelPopup::WheelPieceData;
using QuorTools::MiniGameId;

class AcceptButton : public engine::Component {
 public:
  engine::Weak<engine::ui::Button> button;
  std::function<void()> acceptAction;
  engine::Weak<engine::ui::Image> adsIcon;
  engine::Weak<engine::ui::Text> acceptText;
  std::string tryNow = "Try now";  // terms
  std::string unlock = "Unlock";

  void Init(std::function<void()> callback, bool _isNeedToWatchAds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

// The games whose item choosers a prize refreshes, while that game runs: each running game sets
// its refresh and clears it when it stops (empty: the game does not run).
struct PrizeChoosers {
  std::function<void()> animalDentist;
  std::function<void()> popIt;
  static PrizeChoosers& Get();
};

class NewItemPopup : public PopupBase {
 public:
  engine::Weak<engine::ui::Image> icon;
  engine::Weak<AcceptButton> acceptButton;
  engine::Weak<engine::GameObject> unlockText;
  WheelPieceData currentData;
  bool isNeedToWatchAds = false;
  glm::vec3 bigIconPos{0.0f, 70.0f, 0.0f};
  glm::vec2 bigIconSize{400.0f, 400.0f};
  glm::vec3 smallIconPos{0.0f, 100.0f, 0.0f};
  glm::vec2 smallIconSize{320.0f, 320.0f};

  // Opens the game: swaps the running game, or starts it from home. Replaceable (tests).
  static inline std::function<void(MiniGameId id, bool swapRunning)> loadGame;

  void Init(const WheelPieceData& prize);
  void AcceptButtonOnClick();
  void LoadMiniGame(MiniGameId id);

 protected:
  void DoShow(ShowArgs& args) override;
  void DoHide(bool hasAnimation) override;

 private:
  void Accepted();
};

}  // namespace Tranquo::UI::NewItemPopup
