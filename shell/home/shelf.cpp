/*
 * Fills a recycling list with two-tile rows for one category and ties it to its tabs and scroll
 * bar. A tab that turns on dispatches its category; the shelf rebuilds `_data` from the catalogue
 * and reloads the list, which asks back for cells, and each row passes its two ids to its tiles
 * through Init. Tiles are reused while the list scrolls, so Init has to undo whatever the previous
 * game left behind, and delayed callbacks hold weak references or copied ids. The scroll view and
 * the bar drive each other, and the way back to the bar is silent so that they do not loop.
 * Listeners added in OnEnable are removed in OnDisable.
 */
#include "shell/home/shelf.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/render/color.h"
#include "engine/render/screen.h"
#include "engine/tween/tween.h"
#include "shell/game_manager.h"
#include "shell/home/home_ads.h"
#include "shell/load_scene_manager.h"
#include "toolkit/enum_names.h"
#include "toolkit/hv_debug.h"
#include "toolkit/static_variables.h"
#include "toolkit/strings_safe_access.h"

namespace Tranquo::UI {

using QuorTools::StaticVariables;

// ---------------------------------------------------------------- rows

std::vector<ScrollerData> BuildShelfRows(TypeGameCategory category, MiniGames::List& list,
                                         const MiniGames::Entry& blindBox) {
  // Counted before the blind box is moved or inserted, because the number of rows depends on the
  // old size while the filling below uses the new one. Outside Top, 5 entries give 5 / 2 + 3 = 5
  // rows: two full, one with its right tile empty and two wholly coming-soon. In Top, 4 entries
  // plus an inserted blind box still give 2 rows, so the fifth entry gets no tile.
  const int n = static_cast<int>(list.size());
  const bool hasBlindBox = std::any_of(list.begin(), list.end(), [](const MiniGames::Entry& e) {
    return e && e->iD == MiniGameId::BlindBox;
  });
  if (hasBlindBox) {
    MiniGames::MoveIdMiniGameInList(0, list, MiniGameId::BlindBox);
  } else if (category == TypeGameCategory::Top && blindBox) {
    list.insert(list.begin(), blindBox);
  }
  const int rows = category == TypeGameCategory::Top ? n / 2 : n / 2 + 3;
  std::vector<ScrollerData> out;
  out.reserve(static_cast<std::size_t>(std::max(rows, 0)));
  const int size = static_cast<int>(list.size());
  // A null entry in the list keeps its place and yields None, so it shows as a coming-soon tile
  // instead of shifting the games after it.
  auto idAt = [&](int i) { return list[static_cast<std::size_t>(i)] ? list[static_cast<std::size_t>(i)]->iD : MiniGameId::None; };
  int index = 0;
  for (int r = 0; r < rows; ++r) {
    ScrollerData row;
    if (size - index >= 2) {
      row.id1 = idAt(index);
      row.id2 = idAt(index + 1);
      index += 2;
    } else if (size - index == 1) {
      row.id1 = idAt(index);
      index += 1;
    }
    out.push_back(row);
  }
  return out;
}

// ---------------------------------------------------------------- tiles

namespace {

// Skips the call when the object is already in the wanted state, as happens often when rows are
// recycled. A null object is accepted, so parts missing from a tile need no check by the caller.
void SetActiveIfChanged(engine::GameObject* g, bool active) {
  if (g && g->activeSelf() != active) g->SetActive(active);
}

// Stops what already animates the object first; otherwise an older scale tween, such as a heart
// still growing, would pull against the new one.
void ScaleTo(engine::GameObject* g, float scale, float seconds) {
  if (!g) return;
  engine::Tweens::Kill(g);
  engine::DOScale(g->transform(), scale, seconds);
}

// Uses the translated catalogue name, or the enum's own name when the catalogue has none, so a
// tile with an entry does not go without a label.
std::string DisplayName(const MiniGameData& data) {
  if (!data.displayName.empty()) return engine::Localization::Translate(data.displayName);
  return QuorTools::EnumName(data.iD);
}

}  // namespace

// The listener captures a bare `this`, so it has to go in OnDisable. `listening_` remembers which
// button took it, because the public `button` may be pointed elsewhere while the tile is enabled.
void ChooseGameButton::OnEnable() {
  if (!button) button = GetComponent<engine::ui::Button>();
  if (engine::ui::Button* b = button.get()) {
    clickListener_ = b->onClick.AddListener([this] { OnClick(); });
    listening_ = b;
  }
}

// A button destroyed in the meantime reads as null here and is skipped. The hold flag is cleared
// too, since a tile disabled under a finger may not get its release.
void ChooseGameButton::OnDisable() {
  if (engine::ui::Button* b = listening_.get()) b->onClick.RemoveListener(clickListener_);
  listening_.reset();
  clickListener_ = 0;
  isHolding = false;
}

// None is turned away before the lookup; a game without a catalogue entry counts as not free.
bool ChooseGameButton::IsFree() const {
  if (gameId_ == MiniGameId::None) return false;
  MiniGames::Entry entry = MiniGames::GetMiniGameData(gameId_);
  return entry && entry->isFree;
}

bool ChooseGameButton::IsUnlocked() const { return StaticVariables::IsPremiumGameUnlocked(gameId_); }

// A locked game cannot become a favourite: it must be free or unlocked. OnClick tests the same two
// conditions, so the click that ends a favourite hold lands in LoadGame, where the hold's flag is
// used up.
bool ChooseGameButton::IsCanSetFavorite() const { return gameId_ != MiniGameId::None && (IsFree() || IsUnlocked()); }

bool ChooseGameButton::IsFavoriteGame() const { return StaticVariables::IsFavoriteGame(gameId_); }

bool ChooseGameButton::ButtonInteractable() const {
  engine::ui::Button* b = button.get();
  return b && b->interactable();
}

// Runs each time a row is filled, often on a tile that just showed another game, so both branches
// set the shared parts explicitly. An id without a catalogue entry takes the coming-soon branch
// while `gameId_` keeps the id; this is why other methods also test `isCoomingSoonGame`.
void ChooseGameButton::Init(MiniGameId id) {
  gameId_ = id;
  gameObject().SetName(id == MiniGameId::None ? std::string("Tile_ComingSoon") : "Tile_" + QuorTools::EnumName(id));
  // The previous game's press animation must stop before the scale is reset, or it would go on
  // shrinking the icon of the new game.
  KillIconTweens();
  engine::ui::Image* icon = gameIconImage.get();
  if (icon) icon->transform().SetLocalScale(bigScale);
  MiniGames::Entry entry = id == MiniGameId::None ? nullptr : MiniGames::GetMiniGameData(id);
  if (id != MiniGameId::None && !entry) {
    engine::Log::Warning("[home] No catalogue entry for ", QuorTools::EnumName(id), ": shown as coming soon");
  }
  engine::ui::Button* b = button.get();
  if (!entry) {
    // A coming-soon tile.
    if (icon) icon->color = engine::Color::Clear();
    if (b) b->SetInteractable(false);
    SetActiveIfChanged(comingSoonObject.get(), true);
    isCoomingSoonGame = true;
    SetActiveIfChanged(adsIconObject.get(), false);
    if (engine::ui::Image* tag = tagLabel.get()) SetActiveIfChanged(&tag->gameObject(), false);
    SetActiveIfChanged(heartObject.get(), false);  // a recycled row may have shown a favourite
    SetActiveIfChanged(notSupportedObject.get(), false);
    if (engine::ui::Text* t = nameText.get()) t->text.clear();
    return;
  }
  if (icon) {
    icon->color = engine::Color::White();
    icon->sprite = entry->IconGame();
  }
  if (b) b->SetInteractable(true);
  SetActiveIfChanged(comingSoonObject.get(), false);
  isCoomingSoonGame = false;
  if (engine::GameObject* heart = heartObject.get()) {
    // Un-favouriting shrinks the heart to zero and leaves it active, so a reused tile needs its
    // scale put back to 1 as well as its active state.
    engine::Tweens::Kill(heart);
    const bool favourite = IsFavoriteGame();
    SetActiveIfChanged(heart, favourite);
    if (favourite) heart->transform().SetLocalScale(glm::vec3(1.0f));
  }
  if (engine::GameObject* ads = adsIconObject.get()) {
    engine::Tweens::Kill(ads);
    if (entry->isFree) {
      SetActiveIfChanged(ads, false);
    } else {
      // 0.8 is the badge's resting size. It is restored here because CheckAdsIcon and UnlockStep
      // shrink the badge to zero without deactivating it.
      ads->transform().SetLocalScale(glm::vec3(0.8f));
      SetActiveIfChanged(ads, !IsUnlocked());
    }
  }
  MiniGameTag tag = entry->tag;
  const std::vector<MiniGameId>& hot = MiniGames::GetAllMiniGameHot();
  // Being in the hot list overrides the tag in the game's own entry, so a game tagged otherwise
  // still gets the Hot ribbon.
  if (std::find(hot.begin(), hot.end(), id) != hot.end()) tag = MiniGameTag::Hot;
  const TagLabelData* label = nullptr;
  for (const TagLabelData& d : tagLabelList) {
    if (d.tag == tag) {
      label = &d;
      break;
    }
  }
  if (engine::ui::Image* ribbon = tagLabel.get()) {
    // Without a tag, or without a matching entry in `tagLabelList`, the ribbon is hidden; leaving
    // it alone would show the ribbon of the tile's previous game.
    if (tag == MiniGameTag::None || !label) {
      SetActiveIfChanged(&ribbon->gameObject(), false);
    } else {
      if (label->backGround) ribbon->sprite = label->backGround;
      if (engine::ui::Text* t = tagName.get()) t->text = label->tagName;
      SetActiveIfChanged(&ribbon->gameObject(), true);
    }
  }
  SetActiveIfChanged(notSupportedObject.get(), false);
  if (engine::ui::Text* t = nameText.get()) t->text = DisplayName(*entry);
}

void ChooseGameButton::SetIconScale(float scale) { transform().SetLocalScale(glm::vec3(scale)); }

// Brings the heart in line with the stored favourites after a change made elsewhere. A favourite
// shows at full size at once, while a lost one shrinks away over 0.3 s.
void ChooseGameButton::CheckFavoriteIcon() {
  engine::GameObject* heart = heartObject.get();
  if (!heart || isCoomingSoonGame) return;
  if (IsFavoriteGame()) {
    engine::Tweens::Kill(heart);
    SetActiveIfChanged(heart, true);
    heart->transform().SetLocalScale(glm::vec3(1.0f));
  } else {
    ScaleTo(heart, 0.0f, 0.3f);
  }
}

// Can take the badge away but does not bring it back; showing it is Init's part. It is harmless to
// repeat, since the badge then shrinks from wherever it is to zero.
void ChooseGameButton::CheckAdsIcon() {
  if (gameId_ == MiniGameId::None || !IsUnlocked()) return;
  ScaleTo(adsIconObject.get(), 0.0f, 0.3f);
}

// Both flags are cleared here because a stopped tween does not reach the completion that would
// clear them.
void ChooseGameButton::KillIconTweens() {
  if (engine::ui::Image* icon = gameIconImage.get()) engine::Tweens::Kill(&icon->gameObject());
  isScalingDown = isScalingUp = false;
}

// Without an icon nothing is animated and `done` does not run, so a hold on such a tile flips no
// favourite.
void ChooseGameButton::ScaleIcon(const glm::vec3& to, float seconds, std::function<void()> done) {
  engine::ui::Image* icon = gameIconImage.get();
  if (!icon) return;
  engine::Tween t = engine::DOScale(icon->transform(), to, seconds);
  if (done) t.OnComplete(std::move(done));
}

// Starts the chain behind a favourite hold: 0.5 s of shrinking, then the flip, then 0.5 s of
// growing back. `isHolding` is set even when the tile refuses the hold. The steps hold the tile
// weakly, as it may be destroyed while a tween runs.
void ChooseGameButton::OnPointerDown(engine::PointerEventData&) {
  isHolding = true;
  if (isCoomingSoonGame || !IsCanSetFavorite() || !ButtonInteractable()) return;
  KillIconTweens();
  isScalingDown = true;
  engine::Weak<ChooseGameButton> self(this);
  ScaleIcon(smallScale, 0.5f, [self] {
    ChooseGameButton* tile = self.get();
    if (!tile) return;
    tile->isScalingDown = false;
    tile->FlipFavorite();
    tile->isScalingUp = true;
    tile->ScaleIcon(tile->bigScale, 0.5f, [self] {
      if (ChooseGameButton* t = self.get()) t->isScalingUp = false;
    });
  });
}

// A release 0.3 s into the press stops the shrink before its 0.5 s are over, so the flip at its
// end does not happen and the icon grows back from its current size. A release after the flip
// merely restarts the growth.
void ChooseGameButton::OnPointerUp(engine::PointerEventData&) {
  isHolding = false;
  if (!isCoomingSoonGame && ButtonInteractable()) {
    KillIconTweens();
    isScalingUp = true;
    engine::Weak<ChooseGameButton> self(this);
    ScaleIcon(bigScale, 0.5f, [self] {
      if (ChooseGameButton* t = self.get()) t->isScalingUp = false;
    });
  }
  // The release restarts the shelf's scroll-bar timer as a release on the shelf itself does.
  if (ShelfScrollView* shelf = GetComponentInParent<ShelfScrollView>()) shelf->CheckScrollStop();
}

// Runs while the finger is still down, so the flag is raised for the click that the release will
// bring. The favourite state is read before the store is changed, and that reading picks the
// direction: the heart shrinks from where it is, or starts at zero and grows to 1.
void ChooseGameButton::FlipFavorite() {
  isJustChooseFavoriteOrNot = true;
  engine::GameObject* heart = heartObject.get();
  SoundSystem* sound = SoundSystem::Instance();
  if (IsFavoriteGame()) {
    ScaleTo(heart, 0.0f, 0.3f);
    StaticVariables::RemoveGameFromFavorite(gameId_);
    if (sound) sound->PlaySoundOneShot(unchooseFavoriteAudioClip);
  } else {
    if (heart) {
      engine::Tweens::Kill(heart);
      SetActiveIfChanged(heart, true);
      heart->transform().SetLocalScale(glm::vec3(0.0f));
      engine::DOScale(heart->transform(), 1.0f, 0.3f);
    }
    StaticVariables::AddGameToFavorite(gameId_);
    if (sound) sound->PlaySoundOneShot(chooseFavoriteAudioClip);
  }
}

// Clicks are ignored once a game is on its way, which covers taps on other tiles while an ad is
// showing.
void ChooseGameButton::OnClick() {
  if (GameManager* flow = GameManager::Instance(); flow && flow->isLoadingGameProgress) return;
  if (IsFree() || IsUnlocked()) {
    LoadGame();
  } else {
    UnlockThisGame();
  }
}

// The click that ends a favourite hold stops here and clears the flag, so the next one opens the
// game. The loading flag is raised before the ad, not after it, to keep a second tap from starting
// another load.
void ChooseGameButton::LoadGame() {
  if (isJustChooseFavoriteOrNot) {
    isJustChooseFavoriteOrNot = false;
    return;
  }
  if (gameId_ == MiniGameId::None) return;
  if (GameManager* flow = GameManager::Instance()) flow->isLoadingGameProgress = true;
  const MiniGameId id = gameId_;
  // Captures the id by value and not the tile, since the ad may end after the tile was given
  // another game or destroyed.
  auto load = [id] {
    if (LoadSceneManager* loader = LoadSceneManager::Instance()) loader->LoadMiniGameSceneFromHome(id);
  };
  IHomeAds& ads = HomeAds::Get();
  if (ads.IsShowInterAtStartMinigame()) {
    ads.ShowInterAds(0.0f, QuorTools::StringsSafeAccess::INTER_START_MINIGAME, static_cast<int>(id), load);
  } else {
    load();
  }
  UIFeedback();
}

// Static, with the id passed in, so the game is unlocked even if the tile is gone. The badge is
// touched only when the tile still shows that game; otherwise a scrolled list would lose the badge
// of some other locked game.
void ChooseGameButton::UnlockStep(MiniGameId id, engine::Weak<ChooseGameButton> tile) {
  StaticVariables::UnlockPremiumMiniGame(id);
  ChooseGameButton* t = tile.get();
  if (!t || t->gameId_ != id) return;  // the row shows another game by now
  ScaleTo(t->adsIconObject.get(), 0.0f, 0.5f);
}

// The id is copied before the ad starts and travels with the callback, because `gameId_` may
// change while the ad plays. An ad that ends without the reward changes nothing through the
// callback.
void ChooseGameButton::UnlockThisGame() {
  const MiniGameId id = gameId_;
  if (id == MiniGameId::None) return;
  const std::string where = std::string(QuorTools::StringsSafeAccess::REWARD_UNLOCK_) + QuorTools::EnumName(id);
  LoadSceneManager* loader = LoadSceneManager::Instance();
  const int level = static_cast<int>(loader ? loader->currentGameScene : MiniGameId::None);
  engine::Weak<ChooseGameButton> self(this);
  HomeAds::Get().ShowRewardAds(where, level, [id, self](bool earned) {
    if (earned) UnlockStep(id, self);
  });
  // These two games take the unlock step straight after the ad is requested, without waiting for
  // its result.
  if (id == MiniGameId::BoltPuzzle || id == MiniGameId::TwistedTangle) UnlockStep(id, self);
}

// ---------------------------------------------------------------- rows of the list

void Shelf::AsignGameButton(const ScrollerData& data, int rowIndex) {
  if (ChooseGameButton* b = chooseGameButton1.get()) b->Init(data.id1);
  if (ChooseGameButton* b = chooseGameButton2.get()) b->Init(data.id2);
  if (engine::ui::Image* bg = background.get(); bg && !backgroundSpriteList.empty()) {
    // The first remainder cycles through three looks, the second keeps the index inside a shorter
    // list. Row 5 gives 5 % 3 = 2, which is sprite 2 of three, but sprite 0 when there are two.
    // Sprites after the third are not used. `rowIndex` must not be negative, which GetCellView
    // checks.
    bg->sprite = backgroundSpriteList[static_cast<std::size_t>(rowIndex % 3) % backgroundSpriteList.size()];
  }
}

void Shelf::OnCellRecycled() {
  for (ChooseGameButton* b : {chooseGameButton1.get(), chooseGameButton2.get()}) {
    if (b) b->gameObject().SetName("Tile");
  }
}

// Updates the icons in place instead of calling Init, so changes are animated and the names,
// sprites and press animations stay untouched.
void Shelf::RefreshCellView() {
  for (ChooseGameButton* b : {chooseGameButton1.get(), chooseGameButton2.get()}) {
    if (!b) continue;
    b->CheckFavoriteIcon();
    b->CheckAdsIcon();
  }
}

// ---------------------------------------------------------------- scroll bar

void ScrollBarSlider::OnEnable() {
  if (!slider) slider = GetComponent<engine::ui::Slider>();
  if (engine::ui::Slider* s = slider.get()) {
    engine::Weak<ScrollBarSlider> self(this);
    // This is the way from the bar to the list: dragging the slider, or FastScroll moving it, sets
    // the scroll position.
    sliderListener_ = s->onValueChanged.AddListener([self](float v) {
      ScrollBarSlider* bar = self.get();
      if (!bar) return;
      if (engine::ui::ScrollRect* scroll = bar->scrollRect.get()) scroll->SetVerticalNormalizedPosition(v);
    });
    listening_ = s;
  }
  // An auto-hiding bar is put at its out position first, so that ShowSlider below has a distance
  // to slide in from.
  if (isAutoHide) {
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) rect->SetAnchoredPosition(offPosition);
  }
  ShowSlider();
}

// HideSlider also resets `isShow`. Without that, ShowSlider would return early at the next enable
// and leave the bar at its out position.
void ScrollBarSlider::OnDisable() {
  if (engine::ui::Slider* s = listening_.get()) s->onValueChanged.RemoveListener(sliderListener_);
  listening_.reset();
  sliderListener_ = 0;
  HideSlider();
}

// Animates x alone and reads y back at each step, so a change of height during the slide is kept.
// The tween is tagged with this object, which lets a hide replace a show that is still running.
void ScrollBarSlider::SlideX(float x) {
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (!rect) return;
  engine::Tweens::Kill(&gameObject());
  engine::Tweens::To([rect] { return rect->anchoredPosition().x; },
                     [rect](float v) { rect->SetAnchoredPosition({v, rect->anchoredPosition().y}); }, x, 0.2f)
      .SetTarget(&gameObject());
}

// Called for every scroll change, so it returns when the bar is already in; otherwise the slide
// would restart each time. A bar without auto-hide is left where the layout put it.
void ScrollBarSlider::ShowSlider() {
  if (!isAutoHide || isShow) return;
  isShow = true;
  SlideX(onPosition.x);
}

void ScrollBarSlider::HideSlider() {
  if (!isAutoHide || !isShow) return;
  isShow = false;
  SlideX(offPosition.x);
}

// Sets the value without notifying: a normal set would call the slider's listener, which would
// write the list's own position back into it while it scrolls.
void ScrollBarSlider::SetValueSlider(float value) {
  if (engine::ui::Slider* s = slider.get()) s->SetValueWithoutNotify(value);
}

void ScrollBarSlider::SetActive(bool active) {
  if (gameObject().activeSelf() != active) gameObject().SetActive(active);
}

// The slider is locked so that a drag cannot fight the animation, and unlocked on completion. A
// second call during the first replaces its tween, and the new tween's completion then does the
// unlocking.
void ScrollBarSlider::FastScroll(float value) {
  engine::ui::Slider* s = slider.get();
  if (!s) return;
  s->SetInteractable(false);
  engine::Tweens::Kill(&s->gameObject());
  engine::Weak<engine::ui::Slider> weak(s);
  engine::Tweens::To([weak] { return weak ? weak->value() : 0.0f; },
                     [weak](float v) {
                       // Uses the notifying set on purpose, unlike SetValueSlider: the listener
                       // must run for the list to move along.
                       if (weak) weak->SetValue(v);
                     },
                     value, 0.5f)
      .SetTarget(&s->gameObject())
      .OnComplete([weak] {
        if (weak) weak->SetInteractable(true);
      });
}

void FastScrollButton::OnEnable() {
  if (!button) button = GetComponent<engine::ui::Button>();
  if (engine::ui::Button* b = button.get()) {
    listener_ = b->onClick.AddListener([this] {
      if (ScrollBarSlider* bar = scrollBarSlider.get()) bar->FastScroll(value);
      UIFeedback();
    });
    listening_ = b;
  }
}

void FastScrollButton::OnDisable() {
  if (engine::ui::Button* b = listening_.get()) b->onClick.RemoveListener(listener_);
  listening_.reset();
}

// `listener` and `listening` belong to the caller and carry the subscription between calls. The
// old listener is removed before anything else, so calling with `on` twice leaves one listener,
// and null pointers with `on` false just unsubscribe.
void FollowScroll(engine::ui::ScrollRect* scroll, ScrollBarSlider* bar, int& listener,
                  engine::Weak<engine::ui::ScrollRect>& listening, bool on) {
  if (engine::ui::ScrollRect* old = listening.get()) old->onValueChanged.RemoveListener(listener);
  listening.reset();
  listener = 0;
  if (!on || !scroll) return;
  engine::Weak<ScrollBarSlider> weakBar(bar);
  listener = scroll->onValueChanged.AddListener([weakBar](glm::vec2 position) {
    if (ScrollBarSlider* b = weakBar.get()) {
      b->SetValueSlider(position.y);
      b->ShowSlider();
    }
  });
  listening = scroll;
}

// ---------------------------------------------------------------- category tabs

void TapToggle::OnEnable() {
  if (!toggelTab) toggelTab = GetComponent<engine::ui::Toggle>();
  if (engine::ui::Toggle* t = toggelTab.get()) {
    listener_ = t->onValueChanged.AddListener([this](bool on) { OnToggle(on); });
    listening_ = t;
    OnToggle(t->isOn());
  }
}

void TapToggle::OnDisable() {
  if (engine::ui::Toggle* t = listening_.get()) t->onValueChanged.RemoveListener(listener_);
  listening_.reset();
}

// The category goes out before the tab is centred, so the shelf is told even when the tab has no
// parent strip to move.
void TapToggle::OnToggle(bool isOn) {
  SetActiveIfChanged(checkMark.get(), isOn);
  if (!isOn) return;
  QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnChanegTypeGameCategory,
                                                  std::any(gameCategory));
  // Brings the rectangle up to date before the positions are read for the centring.
  if (auto* rect = GetComponent<engine::ui::RectTransform>()) rect->ForceUpdateRectTransforms();
  if (engine::Transform* strip = transform().parent()) {
    // Moves the strip by the tab's distance from the middle. On a screen 1080 wide, with the strip
    // at 100 and the tab at 900, the target is 100 - 900 + 540 = -260; the strip moves by -360,
    // which takes the tab to 540.
    const float x = strip->position().x - transform().position().x + static_cast<float>(engine::Screen::width() / 2);
    // A strip still gliding from a flick stops where the finger chose.
    if (engine::Transform* view = strip->parent()) {
      if (auto* scroll = view->gameObject().GetComponent<engine::ui::ScrollRect>()) scroll->StopMovement();
    }
    engine::Tweens::Kill(&strip->gameObject());
    engine::DOMoveX(*strip, x, 0.2f);
  }
}

// ---------------------------------------------------------------- the shelf

void ShelfScrollView::Start() {
  InitShelves();
  CheckScrollStop();
  if (engine::GameObject* tabs = tabPopup.get()) tabs->SetActive(true);
}

void ShelfScrollView::OnEnable() {
  QuorTools::EventDispatcher::instance().AddListener(
      QuorTools::EventName::OnChanegTypeGameCategory,
      QuorTools::EventHandler::Of(this, &ShelfScrollView::OnChanegTypeGameCategory));
  FollowScroll(scrollRect.get(), scrollBarSlider.get(), scrollListener_, listening_, true);
}

// The handler is built from the same object and method as in OnEnable, so that the dispatcher can
// match the one to remove.
void ShelfScrollView::OnDisable() {
  QuorTools::EventDispatcher::instance().RemoveListener(
      QuorTools::EventName::OnChanegTypeGameCategory,
      QuorTools::EventHandler::Of(this, &ShelfScrollView::OnChanegTypeGameCategory));
  FollowScroll(nullptr, nullptr, scrollListener_, listening_, false);
}

// `_data` must be complete before ReloadData, because the list asks this object for its cell count
// and cells.
void ShelfScrollView::InitShelves() {
  _data = BuildShelfRows(typeGame, MiniGames::GetCategoryMiniGameData(typeGame),
                         MiniGames::GetMiniGameData(MiniGameId::BlindBox));
  rowsBuilt_ = true;
  if (engine::ui::RecyclingListView* list = myScroller.get()) {
    list->SetDataSource(this);
    list->ReloadData(0.0f);
  }
}

// Walks down the rows by their top edges, so a row cut off by the lower edge still counts. With a
// height of 600, padding 10 and spacing 10, the tops are 10, 268, 526 and 784: three rows, at most
// six games. Without a list view, padding and spacing are zero.
std::vector<MiniGameId> ShelfScrollView::FirstShownGames(float viewHeight) const {
  MiniGames::List list = MiniGames::GetCategoryMiniGameData(typeGame);  // a copy: rows reorder it
  const std::vector<ScrollerData> rows = BuildShelfRows(typeGame, list, MiniGames::GetMiniGameData(MiniGameId::BlindBox));
  engine::ui::RecyclingListView* view = myScroller.get();
  float top = view ? view->paddingTop : 0.0f;
  const float spacing = view ? view->spacing : 0.0f;
  std::vector<MiniGameId> out;
  for (const ScrollerData& row : rows) {
    if (top >= viewHeight) break;
    for (MiniGameId id : {row.id1, row.id2}) {
      if (id != MiniGameId::None) out.push_back(id);
    }
    top += kRowHeight + spacing;
  }
  return out;
}

void ShelfScrollView::CheckAllButtonFavorite() {
  if (engine::ui::RecyclingListView* list = myScroller.get()) list->RefreshActiveCellViews();
}

// Goes through the rows named in `shelves`, skipping destroyed ones, and then has the list refresh
// its active cells, which updates the hearts too.
void ShelfScrollView::CheckAllButtonAdsIcon() {
  for (const engine::Weak<Shelf>& row : shelves) {
    Shelf* s = row.get();
    if (!s) continue;
    if (ChooseGameButton* b = s->chooseGameButton1.get()) b->CheckAdsIcon();
    if (ChooseGameButton* b = s->chooseGameButton2.get()) b->CheckAdsIcon();
  }
  CheckAllButtonFavorite();
}

// A payload of another type is ignored: the cast yields null and the rows stay as they are.
void ShelfScrollView::OnChanegTypeGameCategory(QuorTools::EventName, const std::any& payload) {
  if (const auto* category = std::any_cast<TypeGameCategory>(&payload)) {
    // The selected tab tells its category again each time the shelf comes back (home from a
    // game): the rows and the player's place in them stay.
    if (rowsBuilt_ && *category == typeGame) return;
    typeGame = *category;
    InitShelves();
  }
}

// Compares squared speed, which avoids a square root: 1e-10 stands for a speed of 0.00001. Smaller
// leftovers count as standing still, and so does a missing scroll view.
bool ShelfScrollView::IsScrolling() const {
  engine::ui::ScrollRect* s = scrollRect.get();
  if (!s) return false;
  const glm::vec2 v = s->velocity();
  return v.x * v.x + v.y * v.y >= 1e-10f;
}

// Looks once, after the wait. If the list still moves then, the bar stays out until
// CheckScrollStop starts a new wait.
engine::Routine ShelfScrollView::ScrollStopRoutine() {
  co_await engine::WaitForSeconds(kScrollStopSeconds);
  if (!IsScrolling()) {
    if (ScrollBarSlider* bar = scrollBarSlider.get()) bar->HideSlider();
  }
}

// Stops the earlier wait first, so the time counts from the latest release: with releases at 0 s
// and 5 s the check comes at 13 s, not at 8 s. An inactive shelf starts no routine.
void ShelfScrollView::CheckScrollStop() {
  Hv::Utilities::HvDebug::Log("<color=green>Ping</color>");
  StopRoutine(scrollStop_);
  if (gameObject().activeInHierarchy()) scrollStop_ = StartRoutine(ScrollStopRoutine());
}

int ShelfScrollView::GetNumberOfCells(engine::ui::RecyclingListView&) { return static_cast<int>(_data.size()); }

float ShelfScrollView::GetCellViewSize(engine::ui::RecyclingListView&, int) { return kRowHeight; }

// The cell comes from the list and may have shown another row. A cell that is not a Shelf gives
// null, and an index outside `_data` returns the cell without filling it.
engine::ui::RecyclingListCell* ShelfScrollView::GetCellView(engine::ui::RecyclingListView& list, int dataIndex, int) {
  auto* row = dynamic_cast<Shelf*>(list.GetCellView());
  if (!row || dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return row;
  row->AsignGameButton(_data[static_cast<std::size_t>(dataIndex)], dataIndex);
  return row;
}

void ShelfScrollView::OnPointerDown(engine::PointerEventData&) {}

void ShelfScrollView::OnPointerUp(engine::PointerEventData&) { CheckScrollStop(); }

}  // namespace Tranquo::UI
