/*
 * Runs the menus around a duel: choosing a mode and difficulty, reading the rules, seeing the
 * result and leaving or replaying. The popups share one match manager and find each other through
 * the UIManager registry. Showing the mode popup sets the state to End, which the two start
 * buttons require; a start sets Setup and then invokes actionPlayGame, which signals the game and
 * also closes the mode and difficulty popups. Buttons that leave a popup raise the click blocker
 * first, and the popup's OnDisable lowers it.
 */
#include "shell/kit/two_player.h"

#include <algorithm>
#include <utility>

#include "engine/locale/localization.h"
#include "engine/tween/tween.h"
#include "shell/game_manager.h"
#include "shell/home/audio_systems.h"
#include "shell/home/home_ads.h"
#include "shell/home/ui_manager.h"
#include "shell/icon_painter.h"
#include "shell/load_scene_manager.h"
#include "shell/mini_games.h"
#include "toolkit/strings_safe_access.h"

namespace Tranquo::UI::_2PlayerGame {

namespace {

TwoPlayerMiniGameManager* Match() { return TwoPlayerMiniGameManager::Instance(); }

MiniGameId CurrentGame() {
  LoadSceneManager* loader = LoadSceneManager::Instance();
  return loader ? loader->currentGameScene : MiniGameId::None;
}

void Click() {
  if (SoundSystem* sound = SoundSystem::Instance()) sound->PlayUIClick();
}

template <class P>
P* Registered(engine::Weak<PopupBase> UIManager::*field) {
  UIManager* ui = UIManager::Instance();
  return ui ? dynamic_cast<P*>((ui->*field).get()) : nullptr;
}

void HideRegistered(engine::Weak<PopupBase> UIManager::*field) {
  if (UIManager* ui = UIManager::Instance()) {
    if (PopupBase* p = (ui->*field).get()) p->Hide(true);
  }
}

void ShowRegistered(engine::Weak<PopupBase> UIManager::*field) {
  if (UIManager* ui = UIManager::Instance()) {
    if (PopupBase* p = (ui->*field).get()) p->Show();
  }
}

void SetMrecFlag(bool on) {
  if (UIManager* ui = UIManager::Instance()) ui->isMrec = on;
}

// Starts the match: the state back to Setup and the start signal, when someone listens.
void StartMatch() {
  TwoPlayerMiniGameManager* match = Match();
  if (!match) return;
  match->State = GameStateType::Setup;
  if (!match->actionPlayGame.empty()) match->actionPlayGame.Invoke();
}

}  // namespace

void SetStopClick(bool on) {
  if (UIManager* ui = UIManager::Instance()) {
    if (engine::GameObject* blocker = ui->imageStopClick.get()) blocker->SetActive(on);
  }
}

// ---------------------------------------------------------------- mode popup

void PopupSelectMode::DoShow(ShowArgs& args) {
  PopupBase::DoShow(args);
  SetMrecFlag(true);
  HomeAds::Get().ShowMRec();
  // End marks that no match runs while the popup is up: the start buttons act only in this state,
  // although a game sets Setup just before it shows the popup.
  if (TwoPlayerMiniGameManager* match = Match()) match->State = GameStateType::End;
}

void PopupSelectMode::DoHide(bool hasAnimation) {
  PopupBase::DoHide(hasAnimation);
  SetMrecFlag(false);
  HomeAds::Get().DestroyMREC();
}

// Ties the popup to the start signal, so either start button closes it without calling Hide
// itself. The manager is kept in listening_ because the listener id means something only to the
// list that issued it.
void PopupSelectMode::OnEnable() {
  if (TwoPlayerMiniGameManager* match = Match()) {
    hideListener_ = match->actionPlayGame.Add([this] { OnHide(); });
    listening_ = match;
  }
}

void PopupSelectMode::OnDisable() {
  if (TwoPlayerMiniGameManager* match = listening_.get()) match->actionPlayGame.Remove(hideListener_);
  listening_.reset();
  hideListener_ = 0;
  SetStopClick(false);
}

void PopupSelectMode::OnHide() {
  HideRegistered(&UIManager::popupChooseDifficulty);
  Hide(true);
}

// A second tap finds the state at Setup and returns, so one match gets one start signal. State and
// is2Player are written before Invoke because a listener may read them at once.
void PopupSelectMode::_OnPlayVsPlayer() {
  TwoPlayerMiniGameManager* match = Match();
  if (!match || match->State != GameStateType::End) return;
  SetStopClick(true);
  Click();
  match->State = GameStateType::Setup;
  match->is2Player = true;
  if (!match->actionPlayGame.empty()) match->actionPlayGame.Invoke();
}

// Only picks the opponent: the state stays End and this popup stays open behind the difficulty
// popup, still listening for the start signal that closes both.
void PopupSelectMode::_OnPlayVsCPU() {
  Click();
  if (TwoPlayerMiniGameManager* match = Match()) match->is2Player = false;
  ShowRegistered(&UIManager::popupChooseDifficulty);
}

void PopupSelectMode::_OnHowToPlay() {
  Click();
  ShowRegistered(&UIManager::tutorial2PlayerPopup);
}

void PopupSelectMode::_OnHomeButton() {
  SetStopClick(true);
  Click();
  if (LoadSceneManager* loader = LoadSceneManager::Instance()) loader->UnloadCurrentMiniGameScene();
  Hide(true);
}

// ---------------------------------------------------------------- difficulty popup

Difficulty PopupChooseDifficulty::DifficultyOf(float v) {
  // Both bounds belong to the lower step: 0.33 is Easy and 0.34 Medium. SnapOf must use the same
  // bounds, or the knob would come to rest on another step than the chosen one.
  if (v <= 0.33f) return Difficulty::Easy;
  if (v <= 0.66f) return Difficulty::Medium;
  return Difficulty::Hard;
}

float PopupChooseDifficulty::SnapOf(float v) {
  if (v <= 0.33f) return 0.0f;
  if (v <= 0.66f) return 0.5f;
  return 1.0f;
}

// Restores the last snapped choice. The direct call places the strip and announces the difficulty
// even when the slider already holds that value and reports no change.
void PopupChooseDifficulty::Init() {
  PopupBase::Init();
  if (engine::ui::Slider* s = slider.get()) s->SetValue(valoreVoluto);
  _OnSliderChanged();
}

void PopupChooseDifficulty::OnEnable() {
  if (engine::ui::Slider* s = slider.get()) {
    changeListener_ = s->onValueChanged.AddListener([this](float) { _OnSliderChanged(); });
    upListener_ = s->onPointerUp.AddListener([this](float) { _OnUpMouse(); });
    listening_ = s;
  }
}

void PopupChooseDifficulty::OnDisable() {
  if (engine::ui::Slider* s = listening_.get()) {
    s->onValueChanged.RemoveListener(changeListener_);
    s->onPointerUp.RemoveListener(upListener_);
  }
  listening_.reset();
  SetStopClick(false);
}

// Follows the knob during a drag. At 0.4 the choice is Medium, the snap value 0.5 and the strip
// heads for x = -160; on release _OnUpMouse sets the slider to 0.5, where the goal is -200.
void PopupChooseDifficulty::_OnSliderChanged() {
  engine::ui::Slider* s = slider.get();
  const float v = s ? s->value() : valoreVoluto;
  difficoltaSelezionata = DifficultyOf(v);
  valoreVoluto = SnapOf(v);
  if (engine::ui::RectTransform* strip = transformDifficultys.get()) {
    // A drag can report many values within 0.1 seconds; without the kill, older tweens would go on
    // pulling the strip to their own goals. SetTarget below is what lets this call find them.
    engine::Tweens::Kill(&strip->gameObject());
    const float x = -(posDifficultysXmax * v);
    engine::Tweens::To([strip] { return strip->transform().localPosition().x; },
                       [strip](float px) {
                         glm::vec3 p = strip->transform().localPosition();
                         p.x = px;
                         strip->transform().SetLocalPosition(p);
                       },
                       x, 0.1f)
        .SetTarget(&strip->gameObject());
  }
  // Sent on every slider change, also when the step stays the same, so listeners must accept
  // repeats.
  TwoPlayerMiniGameManager* match = Match();
  if (match && !match->actionSetDifficulty.empty()) match->actionSetDifficulty.Invoke(difficoltaSelezionata);
}

void PopupChooseDifficulty::_OnUpMouse() {
  if (engine::ui::Slider* s = slider.get()) s->SetValue(valoreVoluto);
}

// _OnPlayVsCPU has already cleared is2Player. There is no Hide here: the start signal reaches
// PopupSelectMode::OnHide, which closes this popup too.
void PopupChooseDifficulty::_OnPlayButton() {
  TwoPlayerMiniGameManager* match = Match();
  if (!match || match->State != GameStateType::End) return;
  SetStopClick(true);
  Click();
  StartMatch();
}

// ---------------------------------------------------------------- how-to-play pages

void Tutorial2PlayerPopup::DoShow(ShowArgs& args) {
  PopupBase::DoShow(args);
  // The pages open over the mode popup, whose ad is still up; DoHide brings the ad back if the
  // current game is a two-player one.
  HomeAds::Get().DestroyMREC();
}

void Tutorial2PlayerPopup::DoHide(bool hasAnimation) {
  PopupBase::DoHide(hasAnimation);
  MiniGames::Entry entry = MiniGames::GetMiniGameData(CurrentGame());
  if (entry && entry->is2Player) HomeAds::Get().ShowMRec();
}

void Tutorial2PlayerPopup::Init() {
  PopupBase::Init();
  const TutorialMiniGameInfor* pages = TutorialMiniGameData::GetTutorialMiniGameData(CurrentGame());
  // A game without pages shows an empty page that can be closed.
  tutorialInforList = pages ? pages->tutorialInforList : std::vector<Tutorial2PlayerInfor>{};
  ChangePanel(0);
}

void Tutorial2PlayerPopup::ChangePanel(int value) {
  const int n = static_cast<int>(tutorialInforList.size());
  // std::clamp needs low <= high, so an empty list is handled apart. With 3 pages a request for 3
  // gives 2 and -1 gives 0, which lets NextPanel and PreviousPanel ask without checking.
  value = n == 0 ? 0 : std::clamp(value, 0, n - 1);
  currentPanel = value;
  if (engine::GameObject* old = imgContent.get()) engine::Destroy(old);
  imgContent.reset();
  std::string text;
  if (n > 0) {
    const Tutorial2PlayerInfor& page = tutorialInforList[static_cast<std::size_t>(value)];
    if (engine::ui::Image* holder = icon.get()) {
      engine::GameObject* picture = engine().CreateObject("Picture", &holder->gameObject());
      auto* rect = picture->AddComponent<engine::ui::RectTransform>();
      rect->SetSizeDelta(pictureSize);
      auto* image = picture->AddComponent<engine::ui::Image>();
      image->sprite = IconPainter::Paint(page.image);
      image->raycastTarget = false;
      imgContent = picture;
    }
    for (std::size_t i = 0; i < page.texts.size(); ++i) {
      if (i > 0) text += "\n";
      text += engine::Localization::Translate(page.texts[i]);
    }
  }
  if (engine::ui::Text* t = content.get()) t->text = text;
  const bool first = value == 0;
  // With no pages this is 0 >= -1, so the page is first and last at once: both arrows go and the
  // okay button works.
  const bool last = value >= n - 1;
  if (engine::ui::Button* b = previousButton.get()) b->gameObject().SetActive(!first);
  if (engine::ui::Button* b = nextButton.get()) b->gameObject().SetActive(!last);
  if (TutorialPopup::OkayButton* ok = okayButton.get()) ok->SetInteractiable(last);
}

// ---------------------------------------------------------------- result popup

void WinGame2PlayerPopup::DoShow(ShowArgs& args) {
  // This call's payload counts, also when the popup is already up and the base ignores the show.
  const std::any payload = args.data;
  PopupBase::DoShow(args);
  PlayerID winner = PlayerID::None;
  // The pointer form of any_cast yields null for an empty payload or another type, so such a show
  // reads as a draw.
  if (const PlayerID* id = std::any_cast<PlayerID>(&payload)) winner = *id;
  const char* term = TEXT_DRAW;
  if (winner == PlayerID::PlayerBlue) {
    term = TEXT_BLUE_WIN;
    if (engine::ui::Image* f = imgFlag1.get()) f->sprite = spriteFlagBlue;
    if (engine::ui::Image* f = imgFlag2.get()) f->sprite = spriteFlagBlue;
  } else if (winner == PlayerID::PlayerRed) {
    term = TEXT_RED_WIN;
    if (engine::ui::Image* f = imgFlag1.get()) f->sprite = spriteFlagRed;
    if (engine::ui::Image* f = imgFlag2.get()) f->sprite = spriteFlagRed;
  }
  const std::string shown = engine::Localization::ToUpper(engine::Localization::Translate(term));
  if (engine::ui::Text* t = txtPlayerWinAfter.get()) t->text = shown;
  if (engine::ui::Text* t = txtPlayerWinBefor.get()) t->text = shown;
  if (engine::ui::Text* t = txtPlayerWinAfter.get()) t->gameObject().SetActive(true);
  if (engine::GameObject* c = cup.get()) c->SetActive(true);
  TwoPlayerMiniGameManager* match = Match();
  const bool twoPlayers = match && match->is2Player;
  const char* where = twoPlayers ? QuorTools::StringsSafeAccess::INTER_WIN_GAME_MODE_2PLAYER
                                 : QuorTools::StringsSafeAccess::INTER_WIN_GAME_MODE_BOT;
  // The ad may finish after the popup is destroyed or hidden: the weak handle covers the first,
  // the copied count the second. Shown at count 0 and left by Home, hideCount_ is 1 when the call
  // brings 0, so no rectangle ad comes up.
  engine::Weak<WinGame2PlayerPopup> self(this);
  const int hides = hideCount_;
  HomeAds::Get().ShowInterAds(timeDelay, where, static_cast<int>(CurrentGame()), [self, hides] {
    if (WinGame2PlayerPopup* p = self.get()) p->OnInterDone(hides);
  });
}

void WinGame2PlayerPopup::OnInterDone(int hideCount) {
  if (engine::ui::Text* t = txtPlayerWinAfter.get()) t->gameObject().SetActive(false);
  if (engine::GameObject* c = cup.get()) c->SetActive(false);
  // The player left (home or replay) while the ad was pending: the ad stays away.
  if (hideCount != hideCount_) return;
  HomeAds::Get().ShowMRec();
}

void WinGame2PlayerPopup::DoHide(bool hasAnimation) {
  // Counts a hide once, however often it is asked for while it runs. It must come before the base
  // call, which may change both answers.
  if (IsShow() && !IsHiding()) ++hideCount_;
  PopupBase::DoHide(hasAnimation);
  HomeAds::Get().DestroyMREC();
}

void WinGame2PlayerPopup::OnDisable() { SetStopClick(false); }

void WinGame2PlayerPopup::_OnReplay() {
  SetStopClick(true);
  ShowRegistered(&UIManager::popupSelectMode);
  if (LoadSceneManager* loader = LoadSceneManager::Instance()) loader->ReLoadMiniGameScene();
  Hide(true);
}

void WinGame2PlayerPopup::_OnBackHome() {
  SetStopClick(true);
  if (LoadSceneManager* loader = LoadSceneManager::Instance()) loader->UnloadCurrentMiniGameScene();
  Hide(true);
}

// ---------------------------------------------------------------- score panel

void UIGamePlayBase::Start() {
  if (!rectTransform.get()) rectTransform = GetComponent<engine::ui::RectTransform>();
  engine::ui::RectTransform* rect = rectTransform.get();
  if (!rect) return;
  rect->SetSizeDelta(sizeDelta);
  // With stretched anchors and a centred pivot, (0, -150) makes the panel 150 shorter than its
  // parent and (0, 75) lifts it, so the top edges meet and 150 stay free below.
  rect->SetAnchoredPosition(sizeDelta * -0.5f);
}

void UIGamePlayBase::SetScore() {
  TwoPlayerMiniGameManager* match = Match();
  if (!match) return;
  if (engine::ui::Text* t = textRed.get()) t->text = std::to_string(match->scorePlayerRed);
  if (engine::ui::Text* t = textBlue.get()) t->text = std::to_string(match->scorePlayerBlue);
}

void UIGamePlayBase::_OnButonExit() {
  if (GameManager* flow = GameManager::Instance()) flow->BackHomeButtonOnClick();
  if (TwoPlayerMiniGameManager* match = Match()) match->State = GameStateType::End;
}

}  // namespace Tranquo::UI::_2PlayerGame
