/*
 * Gives the home screen's buttons and popups their behaviour. A button type derives from
 * BoundButton, which subscribes to the click while the component is enabled and forwards it to
 * OnPress; the handler then finds its target through UIManager, LoadSceneManager or GameManager at
 * that moment. Popups extend PopupBase's show and hide steps to lock input, rebuild content or
 * update the shelf. Managers and linked objects may be absent, so pointers are checked before use.
 */
#include "shell/home/home_popups.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/ui/canvas.h"
#include "shell/game_manager.h"
#include "shell/home/audio_systems.h"
#include "shell/home/home_ads.h"
#include "shell/home/ui_manager.h"
#include "shell/load_scene_manager.h"
#include "shell/mini_games.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/helpers.h"
#include "toolkit/static_variables.h"
#include "toolkit/strings_safe_access.h"

namespace Tranquo::UI {

// ---------------------------------------------------------------- buttons

engine::ui::Button* BoundButton::ThisButton() {
  // A button assigned by the builder wins; otherwise the one on this object is looked up once and
  // remembered. Returns null if there is neither, and the callers then do nothing.
  if (engine::ui::Button* b = button.get()) return b;
  engine::ui::Button* found = GetComponent<engine::ui::Button>();
  if (found) button = found;
  return found;
}

void BoundButton::SetInteractable(bool value) {
  if (engine::ui::Button* b = ThisButton()) b->SetInteractable(value);
}

// Subscribes on enable and remembers which button was used, so that OnDisable removes the listener
// from that same button even if the assigned one has changed since. The pair keeps a re-enabled
// component from reacting twice to a click.
void BoundButton::OnEnable() {
  if (engine::ui::Button* b = ThisButton()) {
    listener_ = b->onClick.AddListener([this] { OnPress(); });
    listening_ = b;
  }
}

void BoundButton::OnDisable() {
  if (engine::ui::Button* b = listening_.get()) b->onClick.RemoveListener(listener_);
  listening_.reset();
  listener_ = 0;
}

// ---------------------------------------------------------------- home popup

namespace MainHomePopup {

void FavoriteButton::OnPress() {
  if (UIManager* ui = UIManager::Instance()) {
    if (FavoritePopup* p = ui->favoritePopup.get()) p->Show();
  }
  UIFeedback();
}

void SettingButton::OnPress() {
  UIManager* ui = UIManager::Instance();
  if (PopupBase* p = ui ? ui->settingPopup.get() : nullptr) {
    p->Show();
  } else {
    engine::Log::Info("[home] The settings popup is not in this scene");
  }
  UIFeedback();
}

MiniGameId RandomGameButton::PickRandomGame() {
  // Not every id of the range has a game: a draw that lands on a missing one draws again.
  bool any = false;
  // This scan makes the draw below finite: without one existing game it would loop forever. It
  // covers Bento up to, but not including, BlockPuzzle, so keep it in step with the range given to
  // GetRandomEnum.
  for (int n = static_cast<int>(MiniGameId::Bento); n < static_cast<int>(MiniGameId::BlockPuzzle) && !any; ++n) {
    any = MiniGames::GetMiniGameData(static_cast<MiniGameId>(n)) != nullptr;
  }
  if (!any) return MiniGameId::None;
  for (;;) {
    const MiniGameId id = QuorTools::Helpers::GetRandomEnum(MiniGameId::Bento, MiniGameId::BlockPuzzle);
    if (MiniGames::GetMiniGameData(id)) return id;
  }
}

void RandomGameButton::OnPress() {
  const MiniGameId id = PickRandomGame();
  if (id == MiniGameId::None) {
    engine::Log::Warning("[home] No game to pick at random");
    return;
  }
  // Captures the id by value and looks up the loader when run, because an ad may call it well
  // after this handler has returned.
  auto load = [id] {
    if (LoadSceneManager* loader = LoadSceneManager::Instance()) loader->LoadMiniGameSceneFromHome(id);
  };
  IHomeAds& ads = HomeAds::Get();
  // Exactly one path gets the load: either the ad service receives it as a callback, or it runs
  // here at once.
  if (ads.IsShowInterAtStartMinigame()) {
    ads.ShowInterAds(0.0f, QuorTools::StringsSafeAccess::INTER_START_MINIGAME, static_cast<int>(id), load);
  } else {
    load();
  }
  UIFeedback();
}

}  // namespace MainHomePopup

// ---------------------------------------------------------------- the ad's loading panel

void LoadingAdsPopup::BlockTaps(bool block) {
  if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->blocksRaycasts = block;
}

void LoadingAdsPopup::DoShow(ShowArgs& args) {
  PopupBase::DoShow(args);
  // Taps are blocked only if the base class really left the popup showing, so a show that did not
  // take effect cannot lock the screen.
  if (IsShow() && !IsHiding()) BlockTaps(true);
}

void LoadingAdsPopup::DoHide(bool hasAnimation) {
  PopupBase::DoHide(hasAnimation);
  // Taps are released as soon as the hide is requested, without waiting for its animation to end.
  BlockTaps(false);
}

// ---------------------------------------------------------------- in-game home bar

namespace MiniGameHomePopup {

void MiniGameHomePopup::DoShow(ShowArgs& args) {
  // Asked back while it is still going (settings closed, or a restart, just after the bar began
  // to hide): the hide ends at once so this show is not lost and the game keeps its bar.
  if (IsHiding()) Hide(false);
  PopupBase::DoShow(args);
  // Undoes the lock set by a press of either button, so a bar that returns can be used again.
  SetActiveAllButton(true);
}

void MiniGameHomePopup::SetActiveAllButton(bool value) {
  if (BackHomeButton* b = backHomeButton.get()) b->SetInteractable(value);
  if (SettingButton* b = settingButton.get()) b->SetInteractable(value);
}

void BackHomeButton::OnPress() {
  QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnUnloadMiniGameScene);
  // Both buttons are locked before the flow starts going home, so a second tap cannot start it
  // again or open settings halfway.
  if (MiniGameHomePopup* bar = popup.get()) bar->SetActiveAllButton(false);
  if (GameManager* flow = GameManager::Instance()) flow->BackHomeButtonOnClick();
}

void SettingButton::OnPress() {
  UIManager* ui = UIManager::Instance();
  PopupBase* settings = ui ? ui->settingPopup.get() : nullptr;
  if (!settings) {
    // Without a settings popup nothing would ever unlock the bar again.
    engine::Log::Info("[home] The settings popup is not in this scene");
    UIFeedback();
    return;
  }
  // The callbacks run after this function has ended, so they hold a weak copy and check that the
  // bar still exists.
  engine::Weak<MiniGameHomePopup> bar = popup;
  settings->Show(
      {}, 0.0f, true,
      [bar] {
        if (MiniGameHomePopup* b = bar.get()) b->Hide(true);
      },
      {},
      [bar] {
        // The current game is looked up when the callback runs, not when settings opened, because
        // the player may have left the game meanwhile. With no entry, or a game that does not use
        // the bar, it stays hidden.
        LoadSceneManager* loader = LoadSceneManager::Instance();
        MiniGames::Entry entry = MiniGames::GetMiniGameData(loader ? loader->currentGameScene : MiniGameId::None);
        if (entry && entry->isUseMiniGameHomePopup) {
          if (MiniGameHomePopup* b = bar.get()) b->Show();
        }
      },
      {});
  if (MiniGameHomePopup* b = bar.get()) b->SetActiveAllButton(false);
  UIFeedback();
}

}  // namespace MiniGameHomePopup

// ---------------------------------------------------------------- loading

void LoadingScenePopup::SetProgress(float value) {
  if (engine::ui::Slider* s = loadingSlider.get()) s->SetValue(value);
}

// ---------------------------------------------------------------- favourites

void FavoritePopup::OnEnable() {
  FollowScroll(scrollRect.get(), scrollBarSlider.get(), scrollListener_, listening_, true);
}

// Passes no scroll or bar; the stored listener and its source are handed over for unsubscribing.
void FavoritePopup::OnDisable() { FollowScroll(nullptr, nullptr, scrollListener_, listening_, false); }

// Rebuilds the tiles from the stored favourites on each call, so changes made since the last
// opening show up without any separate update.
void FavoritePopup::DoShow(ShowArgs& args) {
  PopupBase::DoShow(args);
  engine::ui::RectTransform* placement = buttonPlacement.get();
  if (placement) QuorTools::Helpers::DestroyAllChilds(&placement->transform());
  tiles_.clear();
  const std::vector<MiniGameId>& favourites = QuorTools::StaticVariables::FavoriteMiniGames();
  const int count = static_cast<int>(favourites.size());
  if (placement && tileTemplate) {
    // At least one column, since the count is used as a divisor below.
    const int cols = std::max(1, columns);
    for (int i = 0; i < count; ++i) {
      ChooseGameButton* tile = tileTemplate(placement->gameObject());
      // A tile that could not be made is skipped but its cell stays empty, as positions follow the
      // index in the favourites.
      if (!tile) continue;
      tile->Init(favourites[static_cast<std::size_t>(i)]);
      tile->SetIconScale(0.8f);
      if (auto* rect = tile->GetComponent<engine::ui::RectTransform>()) {
        const int col = i % cols;
        const int row = i / cols;
        rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect->SetPivot({0.5f, 0.5f});
        // Measured from the content's top left corner to the tile's centre, with y negative
        // downwards. With cells of 448 by 206, top padding 10 and no spacing, tile 3 in two
        // columns is column 1, row 1: x = 672, y = -319.
        rect->SetAnchoredPosition({cellSize.x * (static_cast<float>(col) + 0.5f) + cellSpacing.x * static_cast<float>(col),
                                   -(paddingTop + cellSize.y * (static_cast<float>(row) + 0.5f) +
                                     cellSpacing.y * static_cast<float>(row))});
      }
      tiles_.push_back(tile);
    }
    // Rounds up, so a partly filled row counts: five tiles in two columns give (5 + 1) / 2 = 3
    // rows. The height adds the top padding again as bottom padding, here 10 + 618 + 10 = 638
    // without spacing.
    const int rows = (count + cols - 1) / cols;
    const float height = paddingTop + cellSize.y * static_cast<float>(rows) +
                         cellSpacing.y * static_cast<float>(std::max(rows - 1, 0)) + paddingTop;
    placement->SetSizeDelta({placement->sizeDelta().x, height});
    if (engine::ui::ScrollRect* scroll = scrollRect.get()) {
      // Stops leftover momentum first, so it cannot carry the list away from the top.
      scroll->StopMovement();
      scroll->SetVerticalNormalizedPosition(1.0f);
    }
  }
  engine::GameObject* list = buttonContentl.get();
  engine::GameObject* hint = tutorialContentl.get();
  if (count > 0) {
    if (list) list->SetActive(true);
    if (hint) hint->SetActive(false);
    // The limit is a number of tiles, not a measured height: six fill three rows of two columns,
    // and the seventh brings up the bar.
    if (ScrollBarSlider* bar = scrollBarSlider.get()) bar->SetActive(count > 6);
  } else {
    if (list) list->SetActive(false);
    if (hint) hint->SetActive(true);
  }
}

void FavoritePopup::DoHide(bool hasAnimation) {
  PopupBase::DoHide(hasAnimation);
  if (UIManager* ui = UIManager::Instance()) {
    // Lets the shelf's tiles check their favourite state again, in case it changed while the popup
    // was open.
    if (ShelfScrollView* shelf = ui->shelfScrollView.get()) shelf->CheckAllButtonFavorite();
  }
}

}  // namespace Tranquo::UI

namespace Zorblax::UI::LoadingScenePopup {

void LoadingTextAnimation::OnEnable() { StartRoutine(Animate()); }

// Has no end of its own and runs until the routine is stopped. The caption is translated again at
// each step, so a change of language shows within 0.3 seconds.
engine::Routine LoadingTextAnimation::Animate() {
  if (!text) text = GetComponent<engine::ui::Text>();
  int dots = 1;
  for (;;) {
    if (engine::ui::Text* t = text.get()) {
      std::string caption = engine::Localization::Translate("LOADING") + std::string(static_cast<std::size_t>(dots), '.');
      if (isToUpper) caption = engine::Localization::ToUpper(caption);
      t->text = caption;
    }
    co_await engine::WaitForSeconds(0.3f);
    // Cycles 1, 2, 3 and back to 1, one full round in 0.9 seconds.
    dots = dots % 3 + 1;
  }
}

}  // namespace Zorblax::UI::LoadingScenePopup
