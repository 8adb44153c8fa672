/*
 * Builds the interface of the start-up and home scenes in code: small helpers create the objects,
 * attach the behaviour components, wire their references by hand and return the main component.
 * BuildHomeUi runs the helpers and writes the results into a UIManager, where the button handlers
 * look up the popups when pressed. The helpers leave what they show inactive; the loading popup is
 * switched on by BuildBootScene. The number given to each canvas decides what covers what: home 0,
 * popups 100, in-game bar 400, loading 500, ad panel 600. Heavy first-frame work is handed to the
 * start-up loader, if there is one.
 */
#include "shell/home/home_builder.h"

#include <array>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/factory.h"
#include "shell/fake_load_main_scene.h"
#include "shell/game_manager.h"
#include "shell/home/audio_systems.h"
#include "shell/home/home_ads.h"
#include "shell/home/home_art.h"
#include "shell/home/sound_bank.h"
#include "shell/kit/two_player_art.h"
#include "shell/load_scene_manager.h"
#include "shell/loading_popup.h"
#include "shell/play_area.h"
#include "shell/scenes.h"
#include "shell/settings/settings_art.h"
#include "shell/settings/prompts_art.h"
#include "shell/settings/prompts.h"
#include "shell/settings/wheel_art.h"

namespace Tranquo::Home {

using engine::Color;
using namespace engine::ui;
using namespace Tranquo::Home::Art;

namespace {

// CreateShelf lays out the list with these two insets and ShelfViewHeight subtracts the same two,
// so the warm-up lists the games that the list will really show. The tab strip is 104 high and
// centred 352 below the top, so it ends at 404 and leaves 16 units before the list.
constexpr float kHeaderInset = 420.0f;  // title and tabs above the list
// The bar stands 22 above the bottom edge and is 214 high, so its top is at 236, 14 units below
// the end of the list.
constexpr float kFooterInset = 250.0f;  // the home popup's bar below it

// One decorative circle: its centre as an offset from the middle of the parent, its diameter in
// canvas units and its colour as 0xRRGGBB. Opacity is not kept here because Bubbles gives one
// alpha to the whole set.
struct Bubble {
  glm::vec2 at;
  float d;
  std::uint32_t rgb;
};

// The circles become children of the parent in vector order, so call this before creating whatever
// should be drawn over them. They are taken out of raycasts so that a bubble cannot swallow a tap.
void Bubbles(engine::GameObject& parent, const std::vector<Bubble>& bubbles, float alpha) {
  for (const Bubble& b : bubbles) {
    CreateImage(parent, "Bubble", CircleSprite(), Place::Center({b.d, b.d}, b.at), Color::FromRGB(b.rgb).WithAlpha(alpha))
        ->raycastTarget = false;
  }
}

// A vertical scroll bar along the right edge of a list area.
// An auto-hiding bar waits off the right edge; the other kind stays in place.
UI::ScrollBarSlider* CreateScrollBar(engine::GameObject& parent, ScrollRect* scroll, float bottomInset, float topInset,
                                     bool autoHide) {
  // The anchors span the parent's full height at its right edge, so the height below is a
  // difference from the parent and not a length.
  Place place;
  place.anchorMin = {1.0f, 0.0f};
  place.anchorMax = {1.0f, 1.0f};
  place.pivot = {1.0f, 0.5f};
  // The extra 60 leaves 30 units free at both ends. For the shelf, with insets 250 and 420, the
  // difference is -730: on a canvas 1920 high the bar is 1190 long.
  place.size = {14.0f, -(bottomInset + topInset + 60.0f)};
  // Moves the centre to the middle of the area between the insets. For the shelf this is (250 -
  // 420) / 2 = -85, which puts the bar's ends at 280 from the bottom and 450 from the top of a
  // 1920 canvas, 30 inside the list at both ends.
  const float y = (bottomInset - topInset) * 0.5f;
  place.position = {autoHide ? 60.0f : -4.0f, y};
  RectTransform* root = CreateRect(parent, "ScrollBar", place);
  engine::GameObject& g = root->gameObject();
  CreateImage(g, "Track", RoundedSprite(7), Place::Stretch(), Lavender().WithAlpha(0.3f));
  // The slide area is shortened by 44 at both ends, half of the handle's 88, so the handle's edge
  // meets the end of the track at the extreme values and does not run past it.
  RectTransform* area = CreateRect(g, "Handle Slide Area", Place::Stretch({0, 44}, {0, 44}));
  Place handlePlace;
  handlePlace.anchorMin = {0.0f, 1.0f};
  handlePlace.anchorMax = {1.0f, 1.0f};
  handlePlace.size = {0.0f, 88.0f};
  Image* handle = CreateImage(area->gameObject(), "Handle", RoundedSprite(7), handlePlace, Lavender());
  auto* slider = g.AddComponent<Slider>();
  // Bottom to top makes 1 the upper end, which matches a vertical scroll position of 1 for the top
  // of the list.
  slider->direction = Slider::Direction::BottomToTop;
  slider->handleRect = handle->rectTransform();
  slider->targetGraphic = handle;
  slider->transition = Selectable::Transition::None;
  // Starts at the top of the list. Setting it without notice keeps this initial value from being
  // taken for a drag by a listener.
  slider->SetValueWithoutNotify(1.0f);
  auto* bar = g.AddComponent<UI::ScrollBarSlider>();
  bar->slider = slider;
  bar->scrollRect = scroll;
  // Both positions use the y worked out above, so showing and hiding the bar moves it sideways
  // only. They repeat the two x values of the starting place and have to be changed together with
  // it.
  bar->offPosition = {60.0f, y};
  bar->onPosition = {-4.0f, y};
  bar->isAutoHide = autoHide;
  return bar;
}

// One category tab. The label is used three times: in the object's name, as the text shown at
// first and as the key passed to Localize, so changing the wording here also changes the
// translation key.
struct TabInfo {
  TypeGameCategory category;
  const char* label;
};

// The category tabs: a strip wider than the screen that the finger slides sideways. The strip
// starts and ends with half a screen less half a tab of room, so each tab, the first and the last
// included, can stand in the middle of the screen where the selected tab is brought.
void CreateTabs(engine::GameObject& parent, UI::ShelfScrollView& shelf) {
  // The order here is the order on screen, and the first entry is the one that starts selected.
  // The count of six is repeated in the strip's width and in the loop below, and the five gaps
  // follow from it, so a new category means changing all of these.
  const std::array<TabInfo, 6> tabs{{{TypeGameCategory::Top, "Top"},
                                     {TypeGameCategory::_1Player, "1 Player"},
                                     {TypeGameCategory::_2Player, "2 Players"},
                                     {TypeGameCategory::_3DGames, "3D"},
                                     {TypeGameCategory::_2DGames, "2D"},
                                     {TypeGameCategory::All, "All"}}};
  constexpr float kTabW = 230.0f;
  constexpr float kGap = 18.0f;
  constexpr float kScreenW = 1080.0f;
  // The free space at both ends: 540 - 115 = 425. The strip is then 850 + 1380 + 90 = 2320 wide,
  // which lets it slide by 1240 in the 1080 wide view.
  const float room = kScreenW * 0.5f - kTabW * 0.5f;
  const float stripW = room * 2.0f + kTabW * 6.0f + kGap * 5.0f;
  RectTransform* view = CreateRect(parent, "TabScroll", Place::At({0.5f, 1.0f}, {0.5f, 0.5f}, {kScreenW, 104}, {0, -352}));
  engine::GameObject& v = view->gameObject();
  // Clear, but it takes the finger between the tabs too.
  CreateImage(v, "DragArea", Color::Clear(), Place::Stretch());
  // The strip hangs from the left edge of the view with its pivot there too, so tab positions are
  // measured from the strip's left end and an offset of 0 shows the first tab in the middle.
  Place stripPlace;
  stripPlace.anchorMin = {0.0f, 0.0f};
  stripPlace.anchorMax = {0.0f, 1.0f};
  stripPlace.pivot = {0.0f, 0.5f};
  stripPlace.size = {stripW, 0.0f};
  RectTransform* strip = CreateRect(v, "Tabs", stripPlace);
  auto* scroll = v.AddComponent<ScrollRect>();
  scroll->viewport = view;
  scroll->content = strip;
  scroll->horizontal = true;
  scroll->vertical = false;
  // Clamped stops the strip dead at its ends. The spare room is already part of the strip, so the
  // first and last tabs reach the middle without any overshoot.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  auto* group = strip->gameObject().AddComponent<ToggleGroup>();
  for (int i = 0; i < 6; ++i) {
    // Centre of tab i from the strip's left end. Tab 0 lands at 425 + 115 = 540, half the screen;
    // tab 5 lands at 425 + 1265 + 90 = 1780, which is 540 short of the strip's end at 2320.
    const float x = room + kTabW * (static_cast<float>(i) + 0.5f) + kGap * static_cast<float>(i);
    Image* back = CreatePanel(strip->gameObject(), std::string("Tab_") + tabs[static_cast<std::size_t>(i)].label,
                              Place::At({0.0f, 0.5f}, {0.5f, 0.5f}, {kTabW, 96}, {x, 0}), Color::White().WithAlpha(0.78f),
                              48.0f);
    engine::GameObject& g = back->gameObject();
    Image* check = CreatePanel(g, "CheckMark", Place::Stretch({6, 6}, {6, 6}), Color::FromRGB(0xFFD36E), 42.0f);
    // The check mark and the label lie over the tab's panel, so both are kept out of raycasts and
    // the tap reaches the panel that carries the toggle.
    check->raycastTarget = false;
    Text* label = CreateText(g, "Label", tabs[static_cast<std::size_t>(i)].label, Place::Stretch({8, 0}, {8, 0}), 38.0f,
                             Ink());
    label->raycastTarget = false;
    FitOneLine(label, 26.0f);
    Localize(label, tabs[static_cast<std::size_t>(i)].label);
    auto* toggle = g.AddComponent<Toggle>();
    toggle->targetGraphic = back;
    toggle->toggleTransition = Toggle::ToggleTransition::None;
    toggle->SetGroup(group);
    // The first tab is set on quietly and before the listener below is added, so building the
    // strip gives no tap feedback. It has to agree with the Top category that CreateShelf stores
    // in typeGame.
    toggle->SetIsOnWithoutNotify(i == 0);
    auto* tap = g.AddComponent<UI::TapToggle>();
    tap->gameCategory = tabs[static_cast<std::size_t>(i)].category;
    tap->checkMark = &check->gameObject();
    tap->toggelTab = toggle;
    // Choosing a tab also turns the previous one off, and that change calls a listener too.
    // Reacting to the "on" change alone gives one feedback per choice, not two.
    toggle->onValueChanged.AddListener([](bool on) {
      if (on) UIFeedback();
    });
  }
  shelf.tabPopup = &v;
  v.SetActive(false);  // switched on when the shelf starts
}

// Builds the tabs, the recycling list, its scroll bar and the jump-to-top button under one holder,
// so that a single move and fade carries them all together. The ShelfScrollView sits on the outer
// object and is handed references to the parts as they are made.
UI::ShelfScrollView* CreateShelf(engine::GameObject& canvas) {
  RectTransform* root = CreateRect(canvas, "Shelf", Place::Stretch());
  engine::GameObject& g = root->gameObject();
  g.AddComponent<KeepClearOfBanners>();  // the list and its bar end above a banner
  auto* shelf = g.AddComponent<UI::ShelfScrollView>();
  AddController(g);
  RectTransform* holder = CreateRect(g, "ShelfContent", Place::Stretch());
  AddMove(holder->gameObject(), {0.0f, 0.0f}, {0.0f, -160.0f}, 0.35f, engine::Ease::OutCubic);
  AddGroupFade(holder->gameObject(), 0.3f);

  CreateTabs(holder->gameObject(), *shelf);

  ScrollRect* scroll = CreateScrollView(holder->gameObject(), "ShelfList", Place::Stretch({0, kFooterInset}, {0, kHeaderInset}));
  // The image is made fully transparent but kept, so the home backdrop shows between the rows.
  if (auto* img = scroll->gameObject().GetComponent<Image>()) img->color = Color::White().WithAlpha(0.0f);
  auto* list = scroll->gameObject().AddComponent<RecyclingListView>();
  list->paddingTop = 8.0f;
  list->paddingBottom = 40.0f;
  // The factory is stored in the list and may run long after this function has returned, so it
  // holds the shelf weakly and checks it on use.
  engine::Weak<UI::ShelfScrollView> weakShelf(shelf);
  // The list calls this when it needs another row object. The new row is also recorded in the
  // shelf's own collection; without that the shelf would have no handle on the rows that the list
  // creates. If the shelf is gone, the row is still returned to the list.
  list->cellFactory = [weakShelf](RectTransform& content) -> RecyclingListCell* {
    UI::Shelf* row = CreateShelfRow(content.gameObject());
    if (UI::ShelfScrollView* s = weakShelf.get()) s->shelves.push_back(row);
    return row;
  };
  shelf->scrollRect = scroll;
  shelf->myScroller = list;
  shelf->typeGame = TypeGameCategory::Top;
  shelf->scrollBarSlider = CreateScrollBar(holder->gameObject(), scroll, kFooterInset, kHeaderInset, true);

  Button* top = CreateRoundButton(holder->gameObject(), "TopButton", ArrowUpSprite(), Sky(), "",
                                  Place::At({1.0f, 1.0f}, {1.0f, 1.0f}, {92, 92}, {-30, -196}));
  auto* fast = top->gameObject().AddComponent<UI::FastScrollButton>();
  fast->button = top;
  fast->scrollBarSlider = shelf->scrollBarSlider;
  // 1 is the top of the list, the same end at which the scroll bar starts.
  fast->value = 1.0f;
  g.SetActive(false);
  return shelf;
}

// Builds the bar with the favourites, random and settings buttons. The popup component and its
// controller sit on the full-screen root, while the slide is applied to the bar alone.
UI::MainHomePopup::MainHomePopup* CreateHomePopup(engine::GameObject& canvas) {
  RectTransform* root = CreateRect(canvas, "HomePopup", Place::Stretch());
  engine::GameObject& g = root->gameObject();
  g.AddComponent<KeepClearOfBanners>();  // the bar stands on a banner, not under it
  auto* popup = g.AddComponent<UI::MainHomePopup::MainHomePopup>();
  AddController(g);
  Image* bar = CreatePanel(g, "Bar", Place::At({0.5f, 0.0f}, {0.5f, 0.0f}, {1020, 214}, {0, 22}),
                           Color::White().WithAlpha(0.96f), 72.0f);
  // The first point repeats the place the bar was created at, the second is where it waits. With
  // its pivot on the lower edge, a bar 214 high at -320 has its top at -106, fully below the
  // canvas.
  AddMove(bar->gameObject(), {0.0f, 22.0f}, {0.0f, -320.0f}, 0.35f, engine::Ease::OutBack);
  // The name is more than a label: the tests in the loop choose the behaviour component by it.
  // Renaming an entry without its test would leave a button that looks right and does nothing.
  struct Entry {
    const char* name;
    engine::SpritePtr icon;
    Color color;
    const char* caption;
    float x;
  };
  const Entry entries[] = {{"FavoriteButton", HeartSprite(), Pink(), "Favorites", -330.0f},
                           {"RandomGameButton", DiceSprite(), Mint(), "Random", 0.0f},
                           {"SettingButton", GearSprite(), Lavender(), "Settings", 330.0f}};
  for (const Entry& e : entries) {
    Button* b = CreateRoundButton(bar->gameObject(), e.name, e.icon, e.color, e.caption,
                                  Place::Center({240, 196}, {e.x, 0}));
    // Wrapped in std::string so that the text is compared; == between two const char pointers
    // would compare addresses.
    if (std::string(e.name) == "FavoriteButton") b->gameObject().AddComponent<UI::MainHomePopup::FavoriteButton>();
    if (std::string(e.name) == "RandomGameButton") b->gameObject().AddComponent<UI::MainHomePopup::RandomGameButton>();
    if (std::string(e.name) == "SettingButton") b->gameObject().AddComponent<UI::MainHomePopup::SettingButton>();
  }
  g.SetActive(false);
  return popup;
}

// Builds the favourites window with two full-size areas in its body, the list and the hint.
// FavoritePopup::DoShow switches between them by the number of favourites and fills the list anew,
// so no tiles are made here.
UI::FavoritePopup* CreateFavoritePopup(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "FavoritePopup", {980, 1480}, Pink(), "My Favorites", true);
  auto* popup = w.root->AddComponent<UI::FavoritePopup>();
  popup->closeButton = w.close;
  Image* heart = CreateImage(w.title->gameObject(), "TitleHeart", HeartSprite(), Place::At({0.0f, 0.5f}, {70, 70}, {-10, 0}));
  heart->raycastTarget = false;

  RectTransform* listArea = CreateRect(*w.body, "List", Place::Stretch());
  ScrollRect* scroll = CreateScrollView(listArea->gameObject(), "FavoriteList", Place::Stretch({0, 0}, {0, 0}));
  if (auto* img = scroll->gameObject().GetComponent<Image>()) img->color = Color::FromRGB(0xFFF1F5);
  popup->scrollRect = scroll;
  popup->buttonPlacement = scroll->content;
  popup->buttonContentl = &listArea->gameObject();
  popup->columns = 2;
  // Two cells of 448 take 896 of the window's 980 width. DoShow places the tiles and sizes the
  // scroll content from these values, so they have to stay in step with the size of the tile that
  // CreateTile makes.
  popup->cellSize = {448.0f, 206.0f};
  popup->paddingTop = 10.0f;
  popup->tileTemplate = [](engine::GameObject& parent) { return CreateTile(parent, "Favorite"); };
  // This bar does not hide itself, because DoShow turns it on or off as a whole from the number of
  // favourites.
  UI::ScrollBarSlider* bar = CreateScrollBar(listArea->gameObject(), scroll, 0.0f, 0.0f, false);
  popup->scrollBarSlider = bar;

  RectTransform* hint = CreateRect(*w.body, "Hint", Place::Stretch());
  CreateImage(hint->gameObject(), "HintHeart", HeartOutlineSprite(), Place::Center({300, 300}, {0, 180}))->raycastTarget = false;
  Localize(CreateText(hint->gameObject(), "HintTitle", "No favorites yet", Place::Center({820, 90}, {0, -60}), 56.0f, Ink()),
           "No favorites yet")
      ->raycastTarget = false;
  Localize(CreateText(hint->gameObject(), "HintText", "Press and hold a game on the shelf to keep it here.",
                      Place::Center({760, 160}, {0, -180}), 40.0f, InkSoft(), engine::TextAnchor::MiddleCenter, false),
           "Press and hold a game on the shelf to keep it here.")
      ->raycastTarget = false;
  popup->tutorialContentl = &hint->gameObject();
  w.root->SetActive(false);
  return popup;
}

// Adds a centred, localized message that ignores taps. The English text is also the key given to
// Localize, so a change of wording needs the same change in the translations. The box is 200 high
// whatever the text's length.
Text* Paragraph(engine::GameObject& body, const std::string& name, const std::string& text, glm::vec2 at, float width) {
  Text* t = CreateText(body, name, text, Place::Center({width, 200}, at), 42.0f, InkSoft(), engine::TextAnchor::MiddleCenter,
                       false);
  t->raycastTarget = false;
  Localize(t, text);
  return t;
}

UI::UpdatePopup::UpdatePopup* CreateUpdatePopup(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "UpdatePopup", {900, 880}, Sky(), "New version", true);
  auto* popup = w.root->AddComponent<UI::UpdatePopup::UpdatePopup>();
  popup->closeButton = w.close;
  CreateImage(*w.body, "Star", StarSprite(), Place::Center({220, 220}, {0, 190}))->raycastTarget = false;
  Paragraph(*w.body, "Message", "A fresh version of Tranquo is ready, with new toys to play.", {0, 10}, 760);
  // Created with no text; whoever shows the popup has to fill it through versionText.
  Text* version = CreateText(*w.body, "Version", "", Place::Center({760, 60}, {0, -100}), 36.0f, Lavender());
  version->raycastTarget = false;
  popup->versionText = version;
  Button* update = CreatePillButton(*w.body, "UpdateButton", "Update", Sky(), Place::Center({440, 120}, {0, -240}));
  update->gameObject().AddComponent<UI::UpdatePopup::UpdateButton>();
  w.root->SetActive(false);
  return popup;
}

// No close button is wired, in keeping with the message, which tells the player that the window
// goes away when the connection returns.
UI::NoInternet::NoInternetPopup* CreateNoInternetPopup(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "NoInternetPopup", {900, 820}, Lavender(), "No connection", false);
  auto* popup = w.root->AddComponent<UI::NoInternet::NoInternetPopup>();
  CreateImage(*w.body, "Cloud", CloudOffSprite(), Place::Center({280, 280}, {0, 150}))->raycastTarget = false;
  Paragraph(*w.body, "Message", "Please check your internet connection. This closes by itself once you are back online.",
            {0, -120}, 760);
  w.root->SetActive(false);
  return popup;
}

// The plain PopupBase is enough here: the window has nothing to do beyond being shown and closed.
UI::PopupBase* CreateLoadRefusedPopup(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "LoadRefusedPopup", {900, 760}, Peach(), "Not available", true);
  auto* popup = w.root->AddComponent<UI::PopupBase>();
  popup->closeButton = w.close;
  CreateImage(*w.body, "Cloud", CloudOffSprite(), Place::Center({240, 240}, {0, 130}))->raycastTarget = false;
  Paragraph(*w.body, "Message", "This toy cannot be opened right now. Pick another one from the shelf.", {0, -130}, 760);
  w.root->SetActive(false);
  return popup;
}

// Offers two ways out and no close button. Home goes through its own button component, which needs
// the popup reference, while Continue simply hides the window with its animation.
UI::RelievedStressPopup::RelievedStressPopup* CreateRelievedStressPopup(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "RelievedStressPopup", {900, 940}, Mint(), "Feeling better?", false);
  auto* popup = w.root->AddComponent<UI::RelievedStressPopup::RelievedStressPopup>();
  CreateImage(*w.body, "Smile", SmileSprite(), Place::Center({240, 240}, {0, 220}))->raycastTarget = false;
  Paragraph(*w.body, "Message", "Take a deep breath. You are doing great.", {0, 20}, 760);
  Button* home = CreatePillButton(*w.body, "BackHomeButton", "Home", Peach(), Place::Center({360, 120}, {-200, -230}));
  auto* back = home->gameObject().AddComponent<UI::RelievedStressPopup::BackHomeButton>();
  back->popup = popup;
  Button* go = CreatePillButton(*w.body, "ContinueButton", "Continue", Mint(), Place::Center({360, 120}, {200, -230}));
  // The listener belongs to the button, so it keeps a weak reference to the popup and does nothing
  // to it once it has been destroyed.
  engine::Weak<UI::RelievedStressPopup::RelievedStressPopup> weak(popup);
  go->onClick.AddListener([weak] {
    if (auto* p = weak.get()) p->Hide(true);
    UIFeedback();
  });
  popup->backHomeButton = back;
  popup->continueButton = go;
  w.root->SetActive(false);
  return popup;
}

UI::PushPopup::PushPopup* CreatePushPopup(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "PushPopup", {900, 900}, Peach(), "Just for you", true);
  auto* popup = w.root->AddComponent<UI::PushPopup::PushPopup>();
  popup->closeButton = w.close;
  Paragraph(*w.body, "Message", "Something nice is waiting for you.", {0, 0}, 760);
  w.root->SetActive(false);
  return popup;
}

// Makes the bar on its own canvas, numbered above the popup canvas, so it is drawn over popups
// that are open there. This is why MiniGameHomePopup's SettingButton has the bar hidden while
// settings are up.
UI::MiniGameHomePopup::MiniGameHomePopup* CreateHomeBar(engine::Engine& engine) {
  engine::GameObject* canvas = CreateCanvas(engine, "HomeBarCanvas", 400);
  RectTransform* root = CreateRect(*canvas, "MiniGameHomePopup", Place::Stretch());
  engine::GameObject& g = root->gameObject();
  auto* popup = g.AddComponent<UI::MiniGameHomePopup::MiniGameHomePopup>();
  AddController(g);
  Image* bar = CreatePanel(g, "Bar", Place::At({0.0f, 1.0f}, {0.0f, 1.0f}, {316, 156}, {28, -44}),
                           Color::White().WithAlpha(0.9f), 78.0f);
  // The bar hangs from its top edge, so at 240 its lower edge is 240 - 156 = 84 above the screen
  // and nothing of it can be seen or touched.
  AddMove(bar->gameObject(), {28.0f, -44.0f}, {28.0f, 240.0f}, 0.3f, engine::Ease::OutBack);
  Button* home = CreateRoundButton(bar->gameObject(), "BackHomeButton", HouseSprite(), Peach(), "",
                                   Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {124, 124}, {20, 0}));
  Button* settings = CreateRoundButton(bar->gameObject(), "SettingButton", GearSprite(), Lavender(), "",
                                       Place::At({1.0f, 0.5f}, {1.0f, 0.5f}, {124, 124}, {-20, 0}));
  // The links go both ways: a button needs the bar to lock it on a press, and the bar needs both
  // buttons to lock and unlock them together in SetActiveAllButton.
  auto* back = home->gameObject().AddComponent<UI::MiniGameHomePopup::BackHomeButton>();
  back->popup = popup;
  auto* set = settings->gameObject().AddComponent<UI::MiniGameHomePopup::SettingButton>();
  set->popup = popup;
  popup->backHomeButton = back;
  popup->settingButton = set;
  g.SetActive(false);
  return popup;
}

// Builds the panel that covers the screen before an ad, on the highest canvas of those made here.
// The popup component, the fade and the controller share one object, which is where BlockTaps
// looks for its CanvasGroup.
UI::LoadingAdsPopup* CreateLoadingAdsPopup(engine::Engine& engine) {
  engine::GameObject* canvas = CreateCanvas(engine, "LoadingAdsCanvas", 600);
  RectTransform* root = CreateRect(*canvas, "LoadingAdsPopup", Place::Stretch());
  engine::GameObject& g = root->gameObject();
  auto* popup = g.AddComponent<UI::LoadingAdsPopup>();
  AddController(g);
  AddGroupFade(g, 0.2f);
  // The backdrop fills the canvas and stays a raycast target, so taps stop at it while the panel
  // is up.
  CreateImage(g, "Backdrop", Color::FromRGB(0x2B2140).WithAlpha(0.55f), Place::Stretch());
  Image* card = CreatePanel(g, "Card", Place::Center({640, 320}), Color::FromRGB(0xFFFBF7), 60.0f);
  CreateImage(card->gameObject(), "Smile", SmileSprite(), Place::Center({130, 130}, {0, 58}))->raycastTarget = false;
  Text* caption = CreateText(card->gameObject(), "Caption", "LOADING.", Place::Center({560, 80}, {0, -80}), 48.0f, Ink());
  caption->raycastTarget = false;
  caption->gameObject().AddComponent<Zorblax::UI::LoadingScenePopup::LoadingTextAnimation>();
  g.SetActive(false);
  return popup;
}

}  // namespace

// ---------------------------------------------------------------- the loading popup

UI::LoadingScenePopup* CreateLoadingScenePopup(engine::Engine& engine, engine::GameObject* parent) {
  // The popup, its controller and its fade sit directly on the canvas object, so activating that
  // one object brings up the whole screen. The parent decides where the canvas lives;
  // BuildBootScene passes the ShellSystems object.
  engine::GameObject* canvas = CreateCanvas(engine, "LoadingCanvas", 500, 0.0f, parent);
  auto* popup = canvas->AddComponent<UI::LoadingScenePopup>();
  AddController(*canvas);
  // The fade is created with 0.3 seconds and its show time is then cut to 0.15, so the screen
  // comes up faster than the general setting.
  AddGroupFade(*canvas, 0.3f)->TimeShow = 0.15f;

  CreateImage(*canvas, "Backdrop", Gradient(Color::FromRGB(0xBFE3FF), Color::FromRGB(0xFFE3EE)), Place::Stretch());
  Bubbles(*canvas,
          {{{-330, 620}, 220, 0xFFFFFF}, {{360, 760}, 150, 0xFFF4C2}, {{300, -520}, 260, 0xFFFFFF},
           {{-360, -700}, 180, 0xD8F5E3}, {{-120, 880}, 90, 0xFFD6E4}, {{420, 180}, 110, 0xE4DCFF}},
          0.55f);
  // Created before the mark and so drawn behind it, shifted by 8 to the right and 18 down (262
  // against 280) to read as a soft shadow.
  CreateImage(*canvas, "MarkShadow", CircleSprite(), Place::Center({300, 300}, {8, 262}), Color(0.3f, 0.2f, 0.4f, 0.12f));
  CreateImage(*canvas, "Mark", SmileSprite(), Place::Center({300, 300}, {0, 280}));
  Text* title = CreateText(*canvas, "Title", "Tranquo", Place::Center({900, 170}, {0, 20}), 132.0f, Ink());
  title->fontStyle = Text::FontStyle::Bold;
  Localize(CreateText(*canvas, "Subtitle", "Take a breath, tap a toy", Place::Center({900, 70}, {0, -80}), 44.0f, InkSoft(),
                      engine::TextAnchor::MiddleCenter, false),
           "Take a breath, tap a toy");

  // The progress bar: a white track and a pink fill that follows the slider's value.
  RectTransform* sliderRoot = CreateRect(*canvas, "LoadingSlider", Place::Center({736, 60}, {0, -420}));
  CreatePanel(sliderRoot->gameObject(), "Track", Place::Stretch(), Color::White().WithAlpha(0.85f), 30.0f);
  // The fill area is 10 units smaller on all sides, which leaves the white track visible as a rim
  // around the fill even at full progress.
  RectTransform* fillArea = CreateRect(sliderRoot->gameObject(), "Fill Area", Place::Stretch({10, 10}, {10, 10}));
  Image* fill = CreatePanel(fillArea->gameObject(), "Fill", Place::Stretch(), Color::FromRGB(0xF7A8C0), 20.0f);
  auto* slider = sliderRoot->gameObject().AddComponent<Slider>();
  slider->fillRect = fill->rectTransform();
  // The slider only displays: the loading flow writes its value through SetProgress, and a player
  // must not be able to drag it. With the transition off, being non-interactable does not change
  // its look.
  slider->SetInteractable(false);
  slider->transition = Selectable::Transition::None;
  slider->SetValueWithoutNotify(0.0f);
  popup->loadingSlider = slider;

  // The text equals the first step of LoadingTextAnimation, one dot in capitals, so nothing jumps
  // when the animation starts.
  Text* caption = CreateText(*canvas, "Caption", "LOADING.", Place::Center({720, 70}, {0, -500}), 42.0f, InkSoft());
  caption->gameObject().AddComponent<Zorblax::UI::LoadingScenePopup::LoadingTextAnimation>();
  Text* progress = CreateText(*canvas, "ProgressText", "", Place::Center({300, 60}, {0, -360}), 34.0f, InkSoft());
  popup->progressText = progress;
  canvas->SetActive(false);
  return popup;
}

// Lets the shell build its own start-up scene, then swaps the loading screen: the new popup is
// created under ShellSystems, both users of a loading popup are pointed at it, and the plain panel
// is destroyed last.
void BuildBootScene(engine::Scene& scene) {
  // The qualifier is needed: without it the name would resolve to this very function, which would
  // call itself without end.
  Tranquo::BuildBootScene(scene);
  engine::GameObject* systems = nullptr;
  // Only root objects are searched, and by exact name. The loop does not stop at a match, so of
  // several with this name the last would be used.
  for (engine::GameObject* g : scene.GetRootGameObjects()) {
    if (g->name() == "ShellSystems") systems = g;
  }
  if (!systems) {
    engine::Log::Error("[home] The start-up scene has no ShellSystems object");
    return;
  }
  UI::LoadingScenePopup* popup = CreateLoadingScenePopup(engine::Engine::Get(), systems);
  popup->gameObject().SetActive(true);  // up from the first frame
  if (auto* loader = systems->GetComponent<LoadSceneManager>()) loader->loadingPopup = popup;
  if (auto* startup = systems->GetComponent<FakeLoadMainScene>()) startup->loadingScenePopup = popup;
  // The argument asks for inactive children too, so the plain panel is found even when it is
  // switched off.
  if (auto* plain = systems->GetComponentInChildren<StartupLoadingPanel>(true)) engine::Destroy(&plain->gameObject());
  Install();
}

// ---------------------------------------------------------------- the home scene

namespace {

// The height of the shelf's list on this screen, in canvas units (the home canvas keeps the
// reference width).
float ShelfViewHeight() {
  // Canvas height is the reference width times the screen's aspect: 720 by 1600 pixels give 1080 *
  // 1600 / 720 = 2400 units, and 2400 - 670 leaves 1730 for the list. Before the screen has a size
  // the 1920 reference is used, giving 1250, which also avoids a division by zero.
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  if (w <= 0 || h <= 0) return 1920.0f - kHeaderInset - kFooterInset;
  return 1080.0f * static_cast<float>(h) / static_cast<float>(w) - kHeaderInset - kFooterInset;
}

// While the start-up bar fills, what the home's first frame would make: the shelf rows' art and
// sounds, the icons of the tiles in sight (one a frame) and the mixer's copy of the music it
// starts.
void QueueFirstFrameWork(UI::ShelfScrollView& shelf) {
  // Without a start-up loader, as when the home scene is built on its own, nothing is queued and
  // the same work is done when first needed. A queued step returns true when it is finished and
  // false to be called again.
  FakeLoadMainScene* startup = FakeLoadMainScene::Instance();
  if (!startup) return;
  startup->AddWarmUp([] {
    PaintShelfRowArt();
    return true;
  });
  startup->AddWarmUp([] {  // the tiles' favourite sounds, made with each tile
    if (engine::Engine* e = engine::Engine::Current()) {
      SoundBank& bank = e->GetModule<SoundBank>();
      // The returned sounds are not used; the calls are made so that the bank has them ready.
      bank.Favorite();
      bank.Unfavorite();
    }
    return true;
  });
  // Progress of the icon step, which runs over several frames. It is held by a shared pointer so
  // that the state survives between calls and is shared by any copies of the callback.
  struct Icons {
    std::vector<MiniGameId> ids;
    std::size_t next = 0;
    bool listed = false;
  };
  auto icons = std::make_shared<Icons>();
  engine::Weak<UI::ShelfScrollView> weakShelf(&shelf);
  startup->AddWarmUp([icons, weakShelf] {
    if (!icons->listed) {
      // Listed as late as can be: the catalogue's order may have changed since the build.
      if (UI::ShelfScrollView* s = weakShelf.get()) icons->ids = s->FirstShownGames(ShelfViewHeight());
      icons->listed = true;
    }
    // Icons that exist already are passed over without using up a frame. With three ids of which
    // the second has its icon, the first call paints one and returns false; the next skips the
    // second, paints the third and returns true. An empty list, as when the shelf is gone,
    // finishes at once.
    while (icons->next < icons->ids.size()) {
      MiniGames::Entry entry = MiniGames::GetMiniGameData(icons->ids[icons->next++]);
      if (entry && !entry->iconGame) {
        entry->IconGame();
        break;  // one painted a frame
      }
    }
    return icons->next >= icons->ids.size();
  });
  startup->AddWarmUp([] {
    engine::Engine* e = engine::Engine::Current();
    // Reports the step as done when there is no engine, so that it cannot hold up the loading bar.
    if (!e) return true;
    SoundBank& bank = e->GetModule<SoundBank>();
    // Returning false makes the loader ask again later, so the bar waits for the music and no
    // frame is blocked on it.
    if (!bank.IsReady(SoundBank::Theme::Default)) return false;  // still being made
    e->GetModule<engine::Audio>();  // the mixer, opened now rather than by the first sound
    if (const SoundBank::Clip& clip = bank.DefaultTheme()) clip->ChunkFor(1.0f);
    return true;
  });
}

}  // namespace

// Creates the home canvas, the popup canvas, the in-game bar and the ad panel, then the registry,
// and last the parts built by other modules, which receive the finished registry to add their own
// popups.
UI::UIManager* BuildHomeUi(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  (void)scene;
  Install();
  CreateAudioSystems(engine);

  engine::GameObject* canvas = CreateCanvas(engine, "HomeCanvas", 0);
  CreateImage(*canvas, "Backdrop", Gradient(Color::FromRGB(0xCDE8FF), Color::FromRGB(0xFFE9F1)), Place::Stretch())
      ->raycastTarget = false;
  Bubbles(*canvas,
          {{{-420, 860}, 280, 0xFFFFFF}, {{430, 900}, 190, 0xFFF2C4}, {{340, 730}, 90, 0xFFD7E5},
           {{-260, 720}, 70, 0xDDF6E8}, {{-460, -300}, 240, 0xFFFFFF}, {{470, 120}, 160, 0xE4DCFF}},
          0.55f);
  RectTransform* header = CreateRect(*canvas, "Header", Place::Top(300, 0));
  // A pale copy of the title, created first so that it lies behind and placed 8 units lower (66
  // against 58) as a shade. Moving or resizing the title means doing the same here.
  Text* shade = CreateText(header->gameObject(), "TitleShade", "Tranquo", Place::Top(150, 66), 124.0f,
                           Color::FromRGB(0xFFFFFF).WithAlpha(0.8f));
  shade->raycastTarget = false;
  Text* title = CreateText(header->gameObject(), "Title", "Tranquo", Place::Top(150, 58), 124.0f, Ink());
  title->raycastTarget = false;
  Image* heart = CreateImage(header->gameObject(), "TitleHeart", HeartSprite(), Place::At({0.5f, 1.0f}, {74, 74}, {262, -58}));
  heart->raycastTarget = false;
  heart->transform().SetLocalEulerAngles({0.0f, 0.0f, -14.0f});
  Localize(CreateText(header->gameObject(), "Subtitle", "Pick a toy and breathe out", Place::Top(60, 208), 42.0f, InkSoft(),
                      engine::TextAnchor::MiddleCenter, false),
           "Pick a toy and breathe out")
      ->raycastTarget = false;

  UI::ShelfScrollView* shelf = CreateShelf(*canvas);
  UI::MainHomePopup::MainHomePopup* home = CreateHomePopup(*canvas);

  engine::GameObject* popups = CreateCanvas(engine, "PopupCanvas", 100);
  UI::FavoritePopup* favourites = CreateFavoritePopup(*popups);
  UI::UpdatePopup::UpdatePopup* update = CreateUpdatePopup(*popups);
  UI::NoInternet::NoInternetPopup* offline = CreateNoInternetPopup(*popups);
  UI::PopupBase* refused = CreateLoadRefusedPopup(*popups);
  UI::RelievedStressPopup::RelievedStressPopup* relieved = CreateRelievedStressPopup(*popups);
  UI::PushPopup::PushPopup* push = CreatePushPopup(*popups);
  // A clear image over the whole popup canvas that can stop taps while it is active. It starts
  // switched off and is reached through the registry's imageStopClick.
  Image* stopClick = CreateImage(*popups, "ImageStopClick", Color::Clear(), Place::Stretch());
  stopClick->gameObject().SetActive(false);

  UI::MiniGameHomePopup::MiniGameHomePopup* bar = CreateHomeBar(engine);
  // The returned pointer is not stored, and the registry gets no field for this panel.
  CreateLoadingAdsPopup(engine);

  engine::GameObject* registry = scene.CreateObject("UIManager");
  // The registry comes after the widgets because its fields point at them. It is set before the
  // module builders below, which take it by reference. The settings popup used by both settings
  // buttons is not set in this function.
  auto* ui = registry->AddComponent<UI::UIManager>();
  ui->shelfScrollView = shelf;
  ui->homePopup = home;
  ui->miniGameHomePopup = bar;
  ui->pushPopup = push;
  ui->updatePopup = update;
  ui->noInternetPopup = offline;
  ui->loadRefusedPopup = refused;
  ui->favoritePopup = favourites;
  ui->relievedStressPopup = relieved;
  ui->imageStopClick = &stopClick->gameObject();
  // The duel games' popups and their match state, there before any duel scene loads.
  Kit::BuildTwoPlayerPopups(*popups, *ui);
  Kit::EnsureTwoPlayerManager(engine);
  // The settings popup and the developer panel, with the graphics and language systems.
  Settings::BuildSettingsPopups(*popups, *ui);
  Settings::BuildWheelPopups(*popups, *ui);
  // The rating prompts and the offer that may follow an interstitial.
  Settings::BuildPromptPopups(*popups, *ui);
  UI::OfferPopup::InstallOfferHooks();
  Settings::EnsurePushRateTracking(engine);
  Settings::EnsureSettingsSystems(engine);
  // Comes at the end, when the shelf is complete. The queued steps keep only a weak reference to
  // it, so destroying the scene during loading is allowed.
  QueueFirstFrameWork(*shelf);
  return ui;
}

// Builds the camera first and the interface second, then links them: the camera component needs
// the root of the home canvas, which exists only after BuildHomeUi.
void BuildHomeScene(engine::Scene& scene) {
  engine::GameObject* camObject = scene.CreateObject("HomeCamera");
  camObject->SetTag("MainCamera");
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  // Half of the visible height, so the camera shows 19.2 world units from top to bottom.
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = Color::FromRGB(0xFFF1E6);
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* homeCamera = camObject->AddComponent<MainHomeCamera>();
  homeCamera->cam = cam;
  UI::UIManager* ui = BuildHomeUi(scene);
  if (auto* shelf = ui->shelfScrollView.get()) {
    // Climbs from the shelf to the topmost ancestor and does not assume how deep the shelf is
    // nested, so inserting a holder in between does not break the link.
    engine::GameObject* root = &shelf->gameObject();
    while (root->parent()) root = root->parent();
    homeCamera->homeScreen = root;  // the home canvas
  }
}

// The qualifier selects the shell's function of the same name; without it this would be endless
// recursion.
void RegisterScenes(engine::Engine& engine) { Tranquo::RegisterScenes(engine); }

// Runs from BuildBootScene and again from BuildHomeUi, so whatever is installed here has to bear
// being installed repeatedly.
void Install() {
  InstallFeedbackHook();
  InstallServiceHooks();
}

}  // namespace Tranquo::Home
