/*
 * Runs the prize wheel from the spin button to the popup that hands the prize over. A press
 * reaches LuckyWheelPopup::Spin, at once or after an earned ad; the wheel draws a prize, turns its
 * disc to that sector and calls back when the tween ends. The end callback stores the win,
 * rebuilds the wheel from the stored wins and opens the new-item popup, whose accept button loads
 * the game. The progress in StaticVariables is shared by both popups, so a win has to be stored
 * before anything is redrawn.
 */
#include "shell/settings/lucky_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/locale/localization.h"
#include "engine/tween/tween.h"
#include "shell/game_manager.h"
#include "shell/home/audio_systems.h"
#include "shell/home/home_art.h"
#include "shell/home/home_ads.h"
#include "shell/home/ui_manager.h"
#include "shell/load_scene_manager.h"
#include "shell/mini_games.h"
#include "shell/settings/wheel_art.h"
#include "toolkit/enum_names.h"
#include "toolkit/helpers.h"
#include "toolkit/static_variables.h"
#include "toolkit/strings_safe_access.h"

using QuorTools::StaticVariables;

namespace Tranquo::UI::LuckyWheelPopup {

namespace {

// Keeps the order of the progress list; Generate relies on it when it fills spare sectors.
std::vector<LuckyWheelRewardId> WonRewards() {
  std::vector<LuckyWheelRewardId> won;
  for (const QuorTools::LuckyWheelRewardProgress& p : StaticVariables::LuckyWheelRewardProgressList()) won.push_back(p.id);
  return won;
}

// The prize's own picture, else its game's icon (painted on first use).
engine::SpritePtr IconOf(const WheelPieceData& d) {
  if (d.icon) return d.icon;
  if (engine::SpritePtr item = Settings::Art::PrizePicture(d.rewardId)) return item;
  MiniGames::Entry entry = MiniGames::GetMiniGameData(d.miniGameId);
  // Null when there is no picture and the game has no catalogue entry either.
  return entry ? entry->IconGame() : nullptr;
}

bool IsWon(const std::vector<LuckyWheelRewardId>& won, LuckyWheelRewardId id) {
  return std::find(won.begin(), won.end(), id) != won.end();
}

// Without a loader this gives None, so the ad call still has a level number to pass.
MiniGameId CurrentGame() {
  LoadSceneManager* loader = LoadSceneManager::Instance();
  return loader ? loader->currentGameScene : MiniGameId::None;
}

}  // namespace

// ---------------------------------------------------------------- the wheel

void PickerWheel::Init() {
  // With seven sectors a piece spans 360 / 7 = 51.43 degrees, so the half is 25.71 and the padded
  // half 19.29. Spin aims within the padded half, which keeps the resting angle at least 6.43
  // degrees from a sector's edge.
  halfPieceAngle = PieceAngle() / 2.0f;
  halfPieceAngleWithPaddings = halfPieceAngle * 0.75f;
  Generate();
  // This is only logged: with no drawable index, Spin keeps the prize that the shuffle put first.
  if (nonZeroChancesIndices.empty()) engine::Log::Error("You can't set all pieces chance to zero");
  if (engine::AudioSource* source = audioSource.get()) {
    source->clip = tickAudioClip;
    source->volume = volume;
    source->pitch = pitch;
  }
}

// Both bounds are allowed: with the defaults of 2 and 12, seven prizes pass and thirteen do not.
bool PickerWheel::Validate() const {
  const int n = static_cast<int>(wheelPieceDataList.size());
  if (n >= piecesMin && n <= piecesMax) return true;
  engine::Log::Info("[ PickerWheelwheel ]  pieces length must be between ", piecesMin, " and ", piecesMax,
                    ", current: ", n);
  return false;
}

// Rebuilds the sectors from the stored wins, prizes still to win first. With seven prizes of which
// just the second is won, the sectors hold prizes 1, 3, 4, 5, 6, 7 and then 2. The place in this
// list becomes data.index, which Spin turns back into an angle, so the list and the drawn sectors
// have to be built together.
void PickerWheel::Generate() {
  if (engine::GameObject* parent = wheelPiecesParent.get()) {
    // Walks a copy of the child list, so destroying a child cannot disturb the loop.
    for (engine::GameObject* child : std::vector<engine::GameObject*>(parent->children())) engine::Destroy(child);
  }
  wheelPieceList.clear();
  const std::vector<LuckyWheelRewardId> won = WonRewards();
  curentPieceDataList.clear();
  for (const WheelPieceData& p : wheelPieceDataList) {
    if (!IsWon(won, p.rewardId)) curentPieceDataList.push_back(p);
  }
  // Of nine open prizes the first seven get a sector; the other two wait until earlier ones are
  // won.
  if (curentPieceDataList.size() > static_cast<std::size_t>(kSectors)) curentPieceDataList.resize(kSectors);
  // Fewer prizes to win than sectors: the first won ones, in the order won, fill the rest.
  for (LuckyWheelRewardId id : won) {
    if (curentPieceDataList.size() >= static_cast<std::size_t>(kSectors)) break;
    auto it = std::find_if(wheelPieceDataList.begin(), wheelPieceDataList.end(),
                           [id](const WheelPieceData& p) { return p.rewardId == id; });
    // A stored win that is not in the prize list takes no sector.
    if (it != wheelPieceDataList.end()) curentPieceDataList.push_back(*it);
  }
  nonZeroChancesIndices.clear();
  double accumulated = 0.0;
  for (std::size_t i = 0; i < curentPieceDataList.size(); ++i) {
    WheelPieceData& data = curentPieceDataList[i];
    data.index = static_cast<int>(i);
    accumulated += data.chance;
    data.weight = accumulated;
    if (data.chance > 0.0f) nonZeroChancesIndices.push_back(static_cast<int>(i));
    engine::GameObject* parent = wheelPiecesParent.get();
    // Without a parent or a template the data above is still filled in, so Spin can draw a prize
    // with no sector on show.
    if (!parent || !pieceTemplate) continue;
    WheelPiece* piece = pieceTemplate(*parent);
    if (!piece) continue;
    // Sector i is turned by +i pieces, so a disc turned by minus that angle brings it back to
    // zero. The negative end angle in Spin depends on this.
    piece->transform().SetLocalEulerAngles({0.0f, 0.0f, PieceAngle() * static_cast<float>(i)});
    piece->id = data.rewardId;
    // Stored in the sector's data as well, so the prize handed to the end callback carries its
    // picture.
    if (!data.icon) data.icon = IconOf(data);
    if (engine::ui::Image* img = piece->icon.get()) img->sprite = data.icon;
    if (engine::ui::Image* back = piece->background.get()) back->color = data.backgroundColor;
    wheelPieceList.emplace_back(piece);
  }
}

// Works on the pieces Generate made last. The handles are weak, so a destroyed sector is passed
// over.
void PickerWheel::UpdateUI() {
  const std::vector<LuckyWheelRewardId> won = WonRewards();
  for (const engine::Weak<WheelPiece>& w : wheelPieceList) {
    WheelPiece* piece = w.get();
    if (!piece) continue;
    if (engine::GameObject* filter = piece->checkedFilter.get()) filter->SetActive(IsWon(won, piece->id));
  }
}

// Looks at the full prize list rather than the seven sectors, so a prize waiting off the wheel
// still counts as open. An empty list gives true.
bool PickerWheel::IsUnlockAll() const {
  const std::vector<LuckyWheelRewardId> won = WonRewards();
  return std::all_of(wheelPieceDataList.begin(), wheelPieceDataList.end(),
                     [&](const WheelPieceData& p) { return IsWon(won, p.rewardId); });
}

// Chooses the prize before anything moves, then turns the disc to an angle inside its sector. The
// win is not stored here; that is left to the end callback.
void PickerWheel::Spin() {
  if (_isSpinning) return;
  const std::vector<LuckyWheelRewardId> won = WonRewards();
  std::vector<WheelPieceData> open;
  for (const WheelPieceData& p : curentPieceDataList) {
    if (!IsWon(won, p.rewardId)) open.push_back(p);
  }
  if (open.empty()) {
    // Nothing left to win on the wheel (the popup hides its button then): no spin.
    engine::Log::Warning("[wheel] No prize left to draw");
    return;
  }
  _isSpinning = true;
  if (onSpinStartEvent) onSpinStartEvent();
  QuorTools::Helpers::Shuffle(open);
  // The index is the sector in curentPieceDataList, not the place in the shuffled copy, so it
  // still leads to the right angle.
  int i = open.front().index;
  if (open.front().chance <= 0.0f && !nonZeroChancesIndices.empty()) {
    const int pick = nonZeroChancesIndices[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(nonZeroChancesIndices.size())))];
    // A zero-chance sector gives way to a drawable one that has not been won.
    if (!IsWon(won, curentPieceDataList[static_cast<std::size_t>(pick)].rewardId)) i = pick;
  }
  // Copied because the end callback rebuilds the wheel, which clears the list while the prize is
  // still in use.
  const WheelPieceData prize = curentPieceDataList[static_cast<std::size_t>(i)];
  const float a = PieceAngle() * static_cast<float>(i);
  // For sector 1, a is 51.43 and r falls between 32.14 and 70.71. For sector 0 fmod keeps the
  // minus sign, giving -19.29 to 19.29 rather than a range that wraps. Sector 6 ends at 327.86,
  // still below 360.
  const float right = std::fmod(a - halfPieceAngleWithPaddings, 360.0f);
  const float left = std::fmod(a + halfPieceAngleWithPaddings, 360.0f);
  const float r = engine::Random::Range(std::min(left, right), std::max(left, right));
  lastTarget_ = r;
  engine::GameObject* disc = wheelCircle.get();
  const float start = disc ? disc->transform().localEulerAngles().z : 0.0f;
  // spinDuration is a whole number, so the added part is whole turns: 8 gives 5760 degrees, or 16
  // turns. With r = 40 the end is -5800, which is the same position as -40.
  const float end = -(r + 720.0f * static_cast<float>(spinDuration));
  engine::Weak<PickerWheel> self(this);
  // Shared pointers, because the tween's callbacks use these values after Spin has returned. The
  // weak handle tells them when the wheel is gone.
  auto prev = std::make_shared<float>(start);
  auto current = std::make_shared<float>(start);
  auto onLine = std::make_shared<bool>(false);
  auto z = std::make_shared<float>(start);
  spin_ = engine::Tweens::To([z] { return *z; },
                             [self, prev, current, onLine, z](float value) {
                                  *z = value;
                                  PickerWheel* me = self.get();
                                  if (!me) return;
                                  if (engine::GameObject* d = me->wheelCircle.get()) {
                                    d->transform().SetLocalEulerAngles({0.0f, 0.0f, value});
                                  }
                                  // Each half sector of travel flips onLine, and the tick sounds
                                  // on every second flip, so about once a sector. One update
                                  // counts as one step at most, however far the disc moved in it.
                                  if (std::fabs(*prev - *current) >= me->halfPieceAngle) {
                                    if (*onLine) {
                                      if (engine::AudioSource* s = me->audioSource.get()) {
                                        if (s->clip) s->PlayOneShot(s->clip);
                                      }
                                    }
                                    *prev = *current;
                                    *onLine = !*onLine;
                                  }
                                  *current = value;
                                },
                             end, static_cast<float>(spinDuration))
              .SetEase(engine::Ease::InOutQuart)
              .SetTarget(&gameObject())
              .OnComplete([self, prize] {
                PickerWheel* me = self.get();
                if (!me) return;
                // The flag is cleared and the handlers are taken out before the call, so the
                // callback can set new handlers or start another spin without losing them
                // afterwards.
                me->_isSpinning = false;
                auto end = std::move(me->onSpinEndEvent);
                me->onSpinEndEvent = nullptr;
                me->onSpinStartEvent = nullptr;
                if (end) end(prize);
              });
}

// ---------------------------------------------------------------- the spin button and popup

void SpinButton::OnEnable() {
  if (engine::ui::Button* b = button.get()) {
    engine::Weak<SpinButton> self(this);
    // The id is kept so that OnDisable can remove this listener; otherwise enabling the button
    // again would make one press count twice.
    listener_ = b->onClick.AddListener([self] {
      if (SpinButton* me = self.get()) me->ListenerMethod();
    });
  }
}

void SpinButton::OnDisable() {
  if (engine::ui::Button* b = button.get()) b->onClick.RemoveListener(listener_);
  listener_ = 0;
}

// The flag is cached here and read at the press, so this has to run again after the stored value
// changes. The popup's UpdateUI does that when it shows and after a spin.
void SpinButton::UpdateButton() {
  isNeedToWatchAds = StaticVariables::IsSpinLuckyWheelAtLeastOne();
  if (engine::ui::Image* i = adsIcon.get()) i->gameObject().SetActive(isNeedToWatchAds);
}

void SpinButton::ListenerMethod() {
  UIFeedback();
  // Looks the popup up when the spin is due, not at the press, since an ad may run in between.
  auto spin = [] {
    UIManager* ui = UIManager::Instance();
    if (auto* wheel = ui ? dynamic_cast<LuckyWheelPopup*>(ui->luckyWheelPopup.get()) : nullptr) wheel->Spin();
  };
  if (!isNeedToWatchAds) {
    spin();
    return;
  }
  HomeAds::Get().ShowRewardAds(std::string(QuorTools::StringsSafeAccess::REWARD_) + "SpinLuckyWheel",
                               static_cast<int>(CurrentGame()), [spin](bool earned) {
                                 // An ad that earns nothing changes nothing here, and the button
                                 // can be pressed again.
                                 if (earned) spin();
                               });
}

void SpinButton::SetInteractable(bool value) {
  if (engine::ui::Button* b = button.get()) b->SetInteractable(value);
}

void SpinButton::SetActive(bool value) { gameObject().SetActive(value); }

void LuckyWheelPopup::DoShow(ShowArgs& args) {
  PopupBase::DoShow(args);
  UpdateUI();
}

void LuckyWheelPopup::UpdateUI() {
  if (SpinButton* b = spinButton.get()) b->UpdateButton();
  if (engine::GameObject* t = freeText.get()) t->SetActive(!StaticVariables::IsSpinLuckyWheelAtLeastOne());
  PickerWheel* wheel = pickerWheel.get();
  if (!wheel) return;
  // Init makes new sectors and UpdateUI then marks the won ones; in the other order the marks
  // would go to pieces that Init destroys.
  wheel->Init();
  wheel->UpdateUI();
  const bool all = wheel->IsUnlockAll();
  if (SpinButton* b = spinButton.get()) b->SetActive(!all);
  if (engine::GameObject* t = congraText.get()) t->SetActive(all);
  // The text was set above from the spin flag alone, so it is hidden here in case everything is
  // won while that flag is unset.
  if (all) {
    if (engine::GameObject* t = freeText.get()) t->SetActive(false);
  }
}

void LuckyWheelPopup::Spin() {
  PickerWheel* wheel = pickerWheel.get();
  // Checked before the handlers are set, so a running spin keeps its own.
  if (!wheel || wheel->IsSpinning()) return;
  // The free spin counts as used from here, before the wheel turns. The button's cached flag
  // follows at the next UpdateUI.
  StaticVariables::SetIsSpinLuckyWheelAtLeastOne(true);
  engine::Weak<LuckyWheelPopup> self(this);
  wheel->onSpinStartEvent = [self] {
    if (LuckyWheelPopup* me = self.get()) me->OnSpinStartListener();
  };
  wheel->onSpinEndEvent = [self](const WheelPieceData& prize) {
    if (LuckyWheelPopup* me = self.get()) me->OnSpinEndListener(prize);
  };
  wheel->Spin();
}

// Both buttons stay off until OnSpinEndListener, so the close button cannot dismiss the popup
// between the draw and the storing of the prize.
void LuckyWheelPopup::OnSpinStartListener() {
  if (SpinButton* b = spinButton.get()) b->SetInteractable(false);
  if (engine::ui::Button* c = closeButton.get()) c->SetInteractable(false);
}

void LuckyWheelPopup::OnSpinEndListener(const WheelPieceData& prize) {
  // Stored first, because UpdateUI below rebuilds the wheel and its marks from the stored wins.
  StaticVariables::UnlockLuckyWheelReward(prize.rewardId);
  if (SpinButton* b = spinButton.get()) b->SetInteractable(true);
  if (engine::ui::Button* c = closeButton.get()) c->SetInteractable(true);
  if (SoundSystem* s = SoundSystem::Instance(); s && applauseAudioClip) s->PlaySoundOneShot(applauseAudioClip);
  UpdateUI();
  UIManager* ui = UIManager::Instance();
  if (auto* item = ui ? dynamic_cast<NewItemPopup::NewItemPopup*>(ui->newItemPopup.get()) : nullptr) {
    // Init comes before Show, so the picture, label and layout are set by the time the popup
    // appears.
    item->Init(prize);
    item->Show();
  }
}

// Chance keeps its default of 1, while index and weight are filled in by Generate. Reward5 and
// Reward6 open the same game but give different items, so prizes are told apart by reward id, not
// by game.
std::vector<WheelPieceData> DefaultPrizes() {
  struct Prize {
    LuckyWheelRewardId id;
    MiniGameId game;
    std::uint32_t rgb;
  };
  const Prize prizes[] = {
      {LuckyWheelRewardId::Reward1, MiniGameId::PopItGirl, 0xFFB3C9},
      {LuckyWheelRewardId::Reward2, MiniGameId::Suika, 0xBDE7FF},
      {LuckyWheelRewardId::Reward3, MiniGameId::ClawMachine, 0xFFE49A},
      {LuckyWheelRewardId::Reward4, MiniGameId::SnowBlower, 0xC9F2DD},
      {LuckyWheelRewardId::Reward5, MiniGameId::CrocodileDentist, 0xD9CFFF},
      {LuckyWheelRewardId::Reward6, MiniGameId::CrocodileDentist, 0xFFD1AE},
      {LuckyWheelRewardId::Reward7, MiniGameId::MagicTouch, 0xB8F0F0},
  };
  std::vector<WheelPieceData> out;
  for (const Prize& p : prizes) {
    WheelPieceData d;
    d.rewardId = p.id;
    d.miniGameId = p.game;
    d.backgroundColor = engine::Color::FromRGB(p.rgb);
    out.push_back(d);  // the picture is the game's icon, painted when the wheel first shows it
  }
  return out;
}

}  // namespace Tranquo::UI::LuckyWheelPopup

// ---------------------------------------------------------------- the prize popup

namespace Tranquo::UI::NewItemPopup {

// Can run before or after the button is enabled, since the click listener reads acceptAction at
// the press.
void AcceptButton::Init(std::function<void()> callback, bool _isNeedToWatchAds) {
  acceptAction = std::move(callback);
  if (engine::ui::Image* i = adsIcon.get()) i->gameObject().SetActive(_isNeedToWatchAds);
  Home::Art::Localize(acceptText.get(), _isNeedToWatchAds ? unlock : tryNow, true);
}

void AcceptButton::OnEnable() {
  if (engine::ui::Button* b = button.get()) {
    engine::Weak<AcceptButton> self(this);
    listener_ = b->onClick.AddListener([self] {
      AcceptButton* me = self.get();
      if (me && me->acceptAction) {
        // Calls a copy, so an action that leads to a new Init does not destroy the function while
        // it runs.
        auto action = me->acceptAction;
        action();
      }
    });
  }
}

void AcceptButton::OnDisable() {
  if (engine::ui::Button* b = button.get()) b->onClick.RemoveListener(listener_);
  listener_ = 0;
}

PrizeChoosers& PrizeChoosers::Get() {
  // One shared object: a running game sets its refresh here and the prize popup calls it.
  static PrizeChoosers choosers;
  return choosers;
}

void NewItemPopup::DoShow(ShowArgs& args) {
  PopupBase::DoShow(args);
  HomeAds::Get().ShowMRec();
}

// Undoes what DoShow put up, so the ad does not outlast the popup.
void NewItemPopup::DoHide(bool hasAnimation) {
  PopupBase::DoHide(hasAnimation);
  HomeAds::Get().DestroyMREC();
}

// Fills the popup and gives the prize's item right away, so the item is kept even if the button is
// never pressed. Accepting concerns the game alone.
void NewItemPopup::Init(const WheelPieceData& prize) {
  using QuorTools::LuckyWheelRewardId;
  currentData = prize;
  if (!currentData.icon) currentData.icon = Settings::Art::PrizePicture(prize.rewardId);
  if (!currentData.icon) {
    if (MiniGames::Entry game = MiniGames::GetMiniGameData(prize.miniGameId)) currentData.icon = game->IconGame();
  }
  if (engine::ui::Image* i = icon.get()) i->sprite = currentData.icon;
  MiniGames::Entry entry = MiniGames::GetMiniGameData(prize.miniGameId);
  // A game without a catalogue entry counts as not free, so it asks for an ad unless it is already
  // unlocked.
  const bool free = entry && entry->isFree;
  isNeedToWatchAds = !StaticVariables::IsPremiumGameUnlocked(prize.miniGameId) && !free;
  auto dentist = [](QuorTools::AnimalDentistId id) {
    StaticVariables::SetCurrentAnimalDentistId(id);
    StaticVariables::UnlockAnimalDentist(id);
    // Refreshes last, after the new animal is both current and unlocked, and only if a chooser is
    // registered.
    if (auto& refresh = PrizeChoosers::Get().animalDentist) refresh();
  };
  switch (prize.rewardId) {
    case LuckyWheelRewardId::Reward6:
      dentist(QuorTools::AnimalDentistId::Shark);
      break;
    case LuckyWheelRewardId::Reward5:
      dentist(QuorTools::AnimalDentistId::Dog);
      break;
    case LuckyWheelRewardId::Reward1:
      StaticVariables::SetCurrentPopItGirlFidgetId(QuorTools::PopItFidgetId::ToyDinosaur);
      StaticVariables::UnlockPopIt(QuorTools::PopItFidgetId::ToyDinosaur);
      if (auto& refresh = PrizeChoosers::Get().popIt) refresh();
      break;
    // The remaining prizes bring their game and no item.
    default:
      break;
  }
  engine::Weak<NewItemPopup> self(this);
  if (AcceptButton* b = acceptButton.get()) {
    b->Init(
        [self] {
          if (NewItemPopup* me = self.get()) me->AcceptButtonOnClick();
        },
        isNeedToWatchAds);
  }
  if (engine::GameObject* t = unlockText.get()) t->SetActive(isNeedToWatchAds);
  if (engine::ui::Image* i = icon.get()) {
    engine::ui::RectTransform* rect = i->rectTransform();
    // The ad layout uses a smaller, higher picture (320 wide at y 100 rather than 400 at y 70)
    // when the unlock text is shown.
    const glm::vec3 pos = isNeedToWatchAds ? smallIconPos : bigIconPos;
    rect->SetAnchoredPosition({pos.x, pos.y});
    rect->SetSizeDelta(isNeedToWatchAds ? smallIconSize : bigIconSize);
  }
}

void NewItemPopup::AcceptButtonOnClick() {
  UIFeedback();
  if (!isNeedToWatchAds) {
    Accepted();
    return;
  }
  engine::Weak<NewItemPopup> self(this);
  LoadSceneManager* loader = LoadSceneManager::Instance();
  const int level = static_cast<int>(loader ? loader->currentGameScene : MiniGameId::None);
  HomeAds::Get().ShowRewardAds(
      std::string(QuorTools::StringsSafeAccess::REWARD_UNLOCK_) + QuorTools::EnumName(currentData.miniGameId), level,
      [self](bool earned) {
        NewItemPopup* me = self.get();
        // Without an earned reward the popup stays as it is, so the player can try again.
        if (me && earned) me->Accepted();
      });
}

// Finishes the accept, straight from the press or after an earned ad. LoadMiniGame reports nothing
// back, so the unlock and the closing follow whether or not a scene was loaded.
void NewItemPopup::Accepted() {
  const MiniGameId game = currentData.miniGameId;
  LoadMiniGame(game);
  // A game won again (free, or unlocked before) gets no second unlock record.
  if (!StaticVariables::IsPremiumGameUnlocked(game)) {
    MiniGames::Entry entry = MiniGames::GetMiniGameData(game);
    if (!(entry && entry->isFree)) StaticVariables::UnlockPremiumMiniGame(game);
  }
  UIManager* ui = UIManager::Instance();
  // Comes after the unlock record, so the shelf checks its ad icons against the new state.
  if (ShelfScrollView* shelf = ui ? ui->shelfScrollView.get() : nullptr) shelf->CheckAllButtonAdsIcon();
  if (PopupBase* wheel = ui ? ui->luckyWheelPopup.get() : nullptr) wheel->Hide(true);
  Hide(true);
}

void NewItemPopup::LoadMiniGame(MiniGameId id) {
  GameManager* flow = GameManager::Instance();
  // Without a GameManager this is false, and the game is opened as if from home.
  const bool swap = flow && flow->State() == GameState::PlayingMinigame;
  // A set loadGame takes over completely, so it also works with no LoadSceneManager present.
  if (loadGame) {
    loadGame(id, swap);
    return;
  }
  LoadSceneManager* loader = LoadSceneManager::Instance();
  if (!loader) {
    engine::Log::Warning("[wheel] No scene loader to open ", QuorTools::EnumName(id));
    return;
  }
  if (swap) {
    loader->LoadMiniGameOverride(id);
  } else {
    loader->LoadMiniGameSceneFromHome(id);
  }
}

}  // namespace Tranquo::UI::NewItemPopup
