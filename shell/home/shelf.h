#pragma once
// The home screen's shelf: the mini-games of the chosen category as rows of two tiles in a
// recycling list, category tabs, an auto-hiding scroll bar and fast-scroll buttons. A tile opens
// its game, asks for a rewarded ad to unlock a locked one, and flips the game as a favourite when
// pressed and held for the whole 0.5-second shrink of its icon.

#include <any>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_list_view.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "shell/home/audio_systems.h"
#include "shell/home/popup_base.h"
#include "shell/mini_games.h"
#include "toolkit/event_dispatcher.h"

namespace Tranquo::UI {

// One row of the shelf: None makes a coming-soon tile.
struct ScrollerData {
  MiniGameId id1 = MiniGameId::None;
  MiniGameId id2 = MiniGameId::None;
  friend bool operator==(const ScrollerData&, const ScrollerData&) = default;
};

// The rows of a category. `list` is the category's list as the catalogue caches it and is changed
// in place: the blind box (id 50) moves to its front, or, for Top, is inserted there (`blindBox`,
// when the catalogue has one). Top shows n / 2 rows, every other category n / 2 + 3, where n is
// the list's size before the change; rows fill two entries at a time, then None.
std::vector<ScrollerData> BuildShelfRows(TypeGameCategory category, MiniGames::List& list,
                                         const MiniGames::Entry& blindBox);

class ShelfScrollView;

// A tile: one game's icon, name, ribbon, heart and ad-lock badge.
class ChooseGameButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  struct TagLabelData {
    MiniGameTag tag = MiniGameTag::None;
    engine::SpritePtr backGround;
    std::string tagName;
  };

  engine::Weak<engine::ui::Button> button;  // found on this object when empty
  engine::Weak<engine::ui::Image> gameIconImage;
  engine::Weak<engine::ui::Text> nameText;  // the game's name under or beside the icon
  engine::Weak<engine::GameObject> comingSoonObject;
  engine::Weak<engine::GameObject> notSupportedObject;
  engine::Weak<engine::GameObject> heartObject;
  engine::Weak<engine::GameObject> adsIconObject;
  engine::Weak<engine::ui::Image> tagLabel;
  engine::Weak<engine::ui::Text> tagName;
  bool isHolding = false;
  bool isScalingUp = false;
  bool isScalingDown = false;
  bool isJustChooseFavoriteOrNot = false;  // the next click ends a favourite hold: it does not open
  bool isCoomingSoonGame = false;
  glm::vec3 bigScale{1.0f};
  glm::vec3 smallScale{0.8f};
  ClipPtr chooseFavoriteAudioClip;
  ClipPtr unchooseFavoriteAudioClip;
  std::vector<TagLabelData> tagLabelList;  // one entry for every MiniGameTag, None included

  MiniGameId GameId() const { return gameId_; }
  // Sets the tile up for a game (None: coming soon). The tile's object is named after the game,
  // "Tile_BubbleWrap" ("Tile_ComingSoon"), so scripts can find it.
  void Init(MiniGameId id);
  // Scales the whole tile (icon included) uniformly.
  void SetIconScale(float scale);
  void CheckFavoriteIcon();
  void CheckAdsIcon();

  bool IsFree() const;
  bool IsUnlocked() const;
  bool IsCanSetFavorite() const;
  bool IsFavoriteGame() const;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  // The button's click.
  void OnClick();
  void LoadGame();
  void UnlockThisGame();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ButtonInteractable() const;
  void KillIconTweens();
  void ScaleIcon(const glm::vec3& to, float seconds, std::function<void()> done = {});
  void FlipFavorite();
  static void UnlockStep(MiniGameId id, engine::Weak<ChooseGameButton> tile);

  MiniGameId gameId_ = MiniGameId::None;
  int clickListener_ = 0;
  engine::Weak<engine::ui::Button> listening_;
};

// One row of the list: two tiles on a background that cycles through three looks.
class Shelf : public engine::ui::RecyclingListCell {
 public:
  engine::Weak<ChooseGameButton> chooseGameButton1;
  engine::Weak<ChooseGameButton> chooseGameButton2;
  std::vector<engine::SpritePtr> backgroundSpriteList;
  engine::Weak<engine::ui::Image> background;

  void AsignGameButton(const ScrollerData& data, int rowIndex);
  // The list's redraw: hearts and ad icons of both tiles.
  void RefreshCellView() override;
  // Back in the pool: the tiles lose their games' names (scripts find tiles by name).
  void OnCellRecycled() override;
};

// The auto-hiding scroll bar: it slides in when the list moves and out when told to.
class ScrollBarSlider : public engine::Component {
 public:
  engine::Weak<engine::ui::Slider> slider;  // found on this object when empty
  engine::Weak<engine::ui::ScrollRect> scrollRect;
  glm::vec2 offPosition{0.0f};  // anchored positions of the bar when out and in
  glm::vec2 onPosition{0.0f};
  bool isShow = false;
  bool isAutoHide = true;

  void ShowSlider();
  void HideSlider();
  void SetValueSlider(float value);
  void SetActive(bool active);
  // Animates the value to `value` over 0.5 s (the list follows); no input meanwhile.
  void FastScroll(float value);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SlideX(float x);
  int sliderListener_ = 0;
  engine::Weak<engine::ui::Slider> listening_;
};

class FastScrollButton : public engine::Component {
 public:
  engine::Weak<engine::ui::Button> button;  // found on this object when empty
  engine::Weak<ScrollBarSlider> scrollBarSlider;
  float value = 1.0f;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
  engine::Weak<engine::ui::Button> listening_;
};

// One category tab.
class TapToggle : public engine::Component {
 public:
  TypeGameCategory gameCategory = TypeGameCategory::Top;
  engine::Weak<engine::GameObject> checkMark;
  engine::Weak<engine::ui::Toggle> toggelTab;  // found on this object when empty

  // Check mark while on; when on, tells the shelf and centres the tab on the screen (the strip is
  // the content of a sideways scroll view, whose room lets every tab reach the middle).
  void OnToggle(bool isOn);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
  engine::Weak<engine::ui::Toggle> listening_;
};

// The shelf panel and the data source of its list.
class ShelfScrollView : public PopupBase,
                        public engine::ui::IRecyclingListDataSource,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
 public:
  static constexpr float kRowHeight = 248.0f;
  static constexpr float kScrollStopSeconds = 8.0f;

  engine::Weak<engine::ui::ScrollRect> scrollRect;
  engine::Weak<ScrollBarSlider> scrollBarSlider;
  engine::Weak<engine::ui::RecyclingListView> myScroller;
  std::vector<engine::Weak<Shelf>> shelves;
  TypeGameCategory typeGame = TypeGameCategory::Top;
  engine::Weak<engine::GameObject> tabPopup;
  std::vector<ScrollerData> _data;

  // Rebuilds the rows and shows them from the top. Runs at the shelf's start and when the
  // category changes; a category event naming the category already shown changes nothing.
  void InitShelves();
  // The games of the rows that show first, in a list view this tall (canvas units), top row
  // first and left tile first: the rows the shelf's start fills, not counting coming-soon tiles.
  std::vector<MiniGameId> FirstShownGames(float viewHeight) const;
  void CheckAllButtonFavorite();
  void CheckAllButtonAdsIcon();
  void OnChanegTypeGameCategory(QuorTools::EventName key, const std::any& payload);
  bool IsScrolling() const;
  // The auto-hide timer: after 8 s the bar hides unless the list still moves.
  void CheckScrollStop();

  int GetNumberOfCells(engine::ui::RecyclingListView& list) override;
  float GetCellViewSize(engine::ui::RecyclingListView& list, int dataIndex) override;
  engine::ui::RecyclingListCell* GetCellView(engine::ui::RecyclingListView& list, int dataIndex, int cellIndex) override;

  void OnPointerDown(engine::PointerEventData& e) override;
  // A release over the shelf (tiles included) restarts the auto-hide timer.
  void OnPointerUp(engine::PointerEventData& e) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine ScrollStopRoutine();
  engine::RoutineHandle scrollStop_;
  bool rowsBuilt_ = false;
  int scrollListener_ = 0;
  engine::Weak<engine::ui::ScrollRect> listening_;
};

// Listens to a scroll view while enabled: each change moves the bar's value and shows it.
void FollowScroll(engine::ui::ScrollRect* scroll, ScrollBarSlider* bar, int& listener,
                  engine::Weak<engine::ui::ScrollRect>& listening, bool on);

}  // namespace Tranquo::UI
