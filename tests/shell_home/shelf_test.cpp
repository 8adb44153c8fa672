// The shelf: rows per category, tiles pressed, held and tapped as a finger would, unlocks through
// rewarded ads, the favourites popup, the category tabs and the auto-hiding scroll bar.

#include "tests/shell_home/home_fixture.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "shell/game_manager.h"
#include "shell/home/home_builder.h"
#include "shell/home/shelf.h"
#include "shell/home/ui_manager.h"
#include "shell/load_scene_manager.h"

namespace {

using namespace Tranquo;
using namespace Tranquo::UI;
using QuorTools::StaticVariables;

// ---------------------------------------------------------------- rows

MiniGames::Entry Game(MiniGameId id) {
  auto e = std::make_shared<MiniGameData>();
  e->iD = id;
  return e;
}

// Distinct ids that are not the blind box, from Bento (1) upwards.
MiniGames::List Games(int n, int blindBoxAt = -1) {
  MiniGames::List list;
  int id = 1;
  for (int i = 0; i < n; ++i) {
    if (i == blindBoxAt) {
      list.push_back(Game(MiniGameId::BlindBox));
      continue;
    }
    if (id == static_cast<int>(MiniGameId::BlindBox)) ++id;
    list.push_back(Game(static_cast<MiniGameId>(id++)));
  }
  return list;
}

TEST(ShelfRowsTest, RowsAndTilesPerCategory) {
  struct Case {
    const char* what;
    TypeGameCategory category;
    int games;
    int blindBoxAt;  // -1: not in the list
    bool catalogueHasBlindBox;
    int rows;
    int tiles;
    int last;  // index in the original list of the last game shown, -1 for none
  };
  const Case cases[] = {
      {"Top, ten hot games", TypeGameCategory::Top, 10, -1, true, 5, 10, 8},
      {"Top, nine hot games", TypeGameCategory::Top, 9, -1, true, 4, 8, 6},
      {"Top, the blind box among ten", TypeGameCategory::Top, 10, 4, true, 5, 10, 9},
      {"Top without a blind box in the catalogue", TypeGameCategory::Top, 10, -1, false, 5, 10, 9},
      {"Top, one hot game", TypeGameCategory::Top, 1, -1, true, 0, 0, -1},
      {"a category of 61", TypeGameCategory::_1Player, 61, -1, true, 33, 61, 60},
      {"All with the blind box inside", TypeGameCategory::All, 12, 7, true, 9, 12, 11},
      {"an empty category", TypeGameCategory::_2DGames, 0, -1, true, 3, 0, -1},
  };
  for (const Case& c : cases) {
    MiniGames::List list = Games(c.games, c.blindBoxAt);
    const MiniGames::List original = list;
    std::vector<ScrollerData> rows =
        BuildShelfRows(c.category, list, c.catalogueHasBlindBox ? Game(MiniGameId::BlindBox) : nullptr);
    ASSERT_EQ(static_cast<int>(rows.size()), c.rows) << c.what;
    std::vector<MiniGameId> shown;
    for (const ScrollerData& r : rows) {
      for (MiniGameId id : {r.id1, r.id2}) {
        if (id != MiniGameId::None) shown.push_back(id);
      }
    }
    EXPECT_EQ(static_cast<int>(shown.size()), c.tiles) << c.what;
    const bool blindBoxFirst = c.blindBoxAt >= 0 || (c.category == TypeGameCategory::Top && c.catalogueHasBlindBox);
    if (!shown.empty() && blindBoxFirst) {
      EXPECT_EQ(shown.front(), MiniGameId::BlindBox) << c.what;
    }
    if (c.last >= 0) {
      EXPECT_EQ(shown.back(), original[static_cast<std::size_t>(c.last)]->iD) << c.what;
    }
    // Coming-soon tiles only after the last game.
    bool none = false;
    for (const ScrollerData& r : rows) {
      for (MiniGameId id : {r.id1, r.id2}) {
        if (id == MiniGameId::None) {
          none = true;
        } else {
          EXPECT_FALSE(none) << c.what;
        }
      }
    }
  }
  // The category list itself is changed in place: a second build gives the same rows.
  MiniGames::List hot = Games(10);
  auto first = BuildShelfRows(TypeGameCategory::Top, hot, Game(MiniGameId::BlindBox));
  auto second = BuildShelfRows(TypeGameCategory::Top, hot, Game(MiniGameId::BlindBox));
  EXPECT_EQ(hot.size(), 11u);
  EXPECT_EQ(first, second);
}

// ---------------------------------------------------------------- the home screen

const char* kEntries = R"(
  {"iD": "BubbleWrap", "sceneName": "BubbleWrapScene", "isFree": true, "tag": "Hot", "name": "Bubble Wrap"},
  {"iD": "Jigsaw", "sceneName": "JigsawScene", "isFree": true, "tag": "New"},
  {"iD": "Suika", "sceneName": "SuikaScene", "isFree": false, "tag": "Best"},
  {"iD": "BoltPuzzle", "sceneName": "BoltScene", "isFree": false},
  {"iD": "BlindBox", "sceneName": "BlindBoxScene", "isFree": true, "tag": "Special"},
  {"iD": "Rubik", "sceneName": "RubikScene", "isFree": true},
  {"iD": "Piano", "sceneName": "PianoScene", "isFree": true},
  {"iD": "Heart", "sceneName": "HeartScene", "isFree": true},
  {"iD": "Slime2", "sceneName": "SlimeScene", "isFree": true},
  {"iD": "TypeWriter", "sceneName": "TypeWriterScene", "isFree": true},
  {"iD": "Nails", "sceneName": "NailsScene", "isFree": false})";

class ShelfTest : public home_test::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    catalogue.Use();
    MakeFeedbackSystems();
    Frame();
    e.scenes().Register("HomeTest", [](engine::Scene& s) { Tranquo::Home::BuildHomeUi(s); });
    e.scenes().LoadScene("HomeTest", engine::LoadSceneMode::Additive);
    Frame(2);
    registry = UIManager::Instance();
    ASSERT_NE(registry, nullptr);
    shelf = registry->shelfScrollView.get();
    registry->ShowShelf();
    Seconds(0.5f);
  }
  ChooseGameButton* Tile(const std::string& name) {
    engine::GameObject* g = Bot().FindObject("Tile_" + name);
    return g ? g->GetComponent<ChooseGameButton>() : nullptr;
  }
  void Hold(const std::string& tile, float seconds) {
    Bot().Hold(engine::automation::Target("Tile_" + tile), seconds);
    RunBot();
  }
  void Tap(const std::string& object) {
    Bot().Tap(engine::automation::Target(object));
    RunBot();
  }

  home_test::TestCatalogue catalogue{kEntries, R"("BubbleWrap", "Suika", "BoltPuzzle", "Jigsaw")"};
  UIManager* registry = nullptr;
  ShelfScrollView* shelf = nullptr;
};

TEST_F(ShelfTest, TheHomeScreenFollowsALanguageSwitch) {
  registry->homePopup->Show();
  Seconds(0.5f);
  engine::GameObject* root = &shelf->gameObject();
  while (root->parent()) root = root->parent();
  // Game names on the tiles are the catalogue's; numbers, the name of the game, "Top", "2D" and
  // "3D" read alike everywhere.
  auto counted = [](const engine::ui::Text* t) {
    for (const engine::GameObject* g = &t->gameObject(); g; g = g->parent()) {
      if (g->name().rfind("Tile_", 0) == 0) return false;
    }
    const std::string& s = t->text;
    static const std::set<std::string> same = {"Tranquo", "Top", "2D", "3D"};
    return !same.count(s) && std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
  };
  std::vector<engine::ui::Text*> texts;
  std::vector<std::string> english;
  for (engine::ui::Text* t : root->GetComponentsInChildren<engine::ui::Text>()) {
    if (!t->isActiveAndEnabled() || !counted(t)) continue;
    texts.push_back(t);
    english.push_back(t->text);
  }
  ASSERT_GT(texts.size(), 5u);
  for (const char* code : {"es", "fr", "de", "pt", "it"}) {
    StaticVariables::SetCurrentLanguage(code);
    Frame();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_NE(texts[i]->text, english[i]) << code << ": " << texts[i]->gameObject().name() << " \"" << english[i] << "\"";
    }
  }
  StaticVariables::SetCurrentLanguage("en");
}

TEST_F(ShelfTest, TheTopRowsShowTheBlindBoxAndTheHotGames) {
  ASSERT_NE(shelf, nullptr);
  EXPECT_TRUE(shelf->IsShow());
  // Four hot games: two rows, the blind box first and the last hot game left out.
  EXPECT_EQ(shelf->_data, (std::vector<ScrollerData>{{MiniGameId::BlindBox, MiniGameId::BubbleWrap},
                                                      {MiniGameId::Jigsaw, MiniGameId::Suika}}));
  EXPECT_EQ(shelf->myScroller->activeCellCount(), 2);
  ChooseGameButton* bubble = Tile("BubbleWrap");
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->nameText->text, "Bubble Wrap");
  EXPECT_TRUE(bubble->tagLabel->gameObject().activeSelf());
  EXPECT_EQ(bubble->tagName->text, "HOT");
  EXPECT_FALSE(bubble->adsIconObject->activeSelf());  // free
  ChooseGameButton* jigsaw = Tile("Jigsaw");
  EXPECT_EQ(jigsaw->tagName->text, "HOT");  // in the hot list: the hot ribbon wins over its own tag
  ChooseGameButton* suika = Tile("Suika");
  EXPECT_TRUE(suika->adsIconObject->activeSelf());
  EXPECT_FLOAT_EQ(suika->adsIconObject->transform().localScale().x, 0.8f);
  EXPECT_EQ(Bot().FindObject("Tile_ComingSoon"), nullptr);
}

TEST_F(ShelfTest, ATabSwitchesTheCategory) {
  Tap("Tab_All");
  EXPECT_EQ(shelf->typeGame, TypeGameCategory::All);
  EXPECT_EQ(shelf->_data.size(), 11u / 2u + 3u);
  EXPECT_EQ(shelf->_data.front().id1, MiniGameId::BlindBox);
  auto* check = Bot().FindObject("Tab_All")->transform().Find("CheckMark");
  EXPECT_TRUE(check->gameObject().activeSelf());
  EXPECT_FALSE(Bot().FindObject("Tab_Top")->transform().Find("CheckMark")->gameObject().activeSelf());
  Seconds(0.3f);  // the strip slides the tab to the middle of the screen
  EXPECT_NEAR(Bot().FindObject("Tab_All")->transform().position().x, 540.0f, 1.0f);
}

TEST_F(ShelfTest, EveryTabCanBeSlidOnScreenTappedAndCentred) {
  struct Tab {
    const char* name;
    TypeGameCategory category;
  };
  const Tab tabs[] = {{"Top", TypeGameCategory::Top},         {"1 Player", TypeGameCategory::_1Player},
                      {"2 Players", TypeGameCategory::_2Player}, {"3D", TypeGameCategory::_3DGames},
                      {"2D", TypeGameCategory::_2DGames},     {"All", TypeGameCategory::All}};
  auto rectOf = [&](const Tab& t) { return *engine::ui::ScreenRectOf(*Bot().FindObject(std::string("Tab_") + t.name)); };
  // A tab not wholly on the screen is brought in by sliding the strip with a finger, then tapped
  // where it shows; it ends in the middle of the screen.
  auto slideInAndTap = [&](const Tab& t) {
    for (int slide = 0; slide < 8; ++slide) {
      const auto r = rectOf(t);
      if (r.x >= 0.0f && r.x + r.width <= 1080.0f) break;
      const float y = r.center().y;
      const float towardsLeft = r.x + r.width > 1080.0f ? -1.0f : 1.0f;
      // Slowly, so the strip glides on only a little after the finger lifts.
      Bot().Drag(glm::vec2(540.0f - towardsLeft * 150.0f, y), glm::vec2(540.0f + towardsLeft * 150.0f, y), 1.5f);
      RunBot();
      Seconds(1.0f);
    }
    const auto r = rectOf(t);
    ASSERT_GE(r.x, 0.0f) << t.name;
    ASSERT_LE(r.x + r.width, 1080.0f) << t.name;
    Bot().Tap(r.center());
    RunBot();
    EXPECT_EQ(shelf->typeGame, t.category) << t.name;
    Seconds(0.3f);
    EXPECT_NEAR(rectOf(t).center().x, 540.0f, 1.0f) << t.name;
  };
  // Each tab straight from the first one (no stepping through the tabs between), then back.
  for (const Tab& t : tabs) {
    slideInAndTap(tabs[0]);
    slideInAndTap(t);
    slideInAndTap(tabs[0]);
  }
}

TEST_F(ShelfTest, ComingBackKeepsTheTabAndThePlaceACategoryChangeStartsAtTheTop) {
  Tap("Tab_All");
  engine::ui::ScrollRect* scroll = shelf->scrollRect.get();
  ASSERT_GT(shelf->_data.size(), 6u);  // taller than the list area
  Bot().Drag(glm::vec2(540.0f, 800.0f), glm::vec2(540.0f, 1100.0f), 0.5f);
  RunBot();
  Seconds(2.0f);  // the flick glides out
  const float place = scroll->content->anchoredPosition().y;
  ASSERT_GT(place, 100.0f);
  const std::vector<ScrollerData> rows = shelf->_data;

  // A game opens: the shelf and the whole home screen go; coming home brings them back.
  engine::GameObject* home = &shelf->gameObject();
  while (home->parent()) home = home->parent();
  registry->HideShelf(false);
  home->SetActive(false);
  Seconds(1.0f);
  home->SetActive(true);
  registry->ShowShelf();
  Seconds(1.0f);
  EXPECT_EQ(shelf->typeGame, TypeGameCategory::All);
  EXPECT_TRUE(Bot().FindObject("Tab_All")->transform().Find("CheckMark")->gameObject().activeSelf());
  EXPECT_EQ(shelf->_data, rows);
  EXPECT_NEAR(scroll->content->anchoredPosition().y, place, 0.5f);

  // Another tab: its rows from the top.
  Tap("Tab_Top");
  Frame(2);
  EXPECT_EQ(shelf->typeGame, TypeGameCategory::Top);
  EXPECT_NEAR(scroll->content->anchoredPosition().y, 0.0f, 0.5f);
}

// A desktop player's wheel: over the shelf it moves the rows (towards the player: further down
// the list), over the tab strip it slides the tabs.
TEST_F(ShelfTest, TheMouseWheelScrollsTheShelfAndTheTabStrip) {
  Tap("Tab_All");
  Seconds(0.5f);
  engine::ui::ScrollRect* scroll = shelf->scrollRect.get();
  auto tabX = [&] { return engine::ui::ScreenRectOf(*Bot().FindObject("Tab_Top"))->x; };
  const float tabsY = engine::ui::ScreenRectOf(*Bot().FindObject("Tab_Top"))->center().y;
  struct Case {
    const char* what;
    glm::vec2 at;
    float notches;
    float rowsMove;  // the list content's rise
    float tabsMove;  // the first tab's shift on the screen
  };
  const Case cases[] = {
      {"two notches towards the player over the rows", {540.0f, 800.0f}, -2.0f, 240.0f, 0.0f},
      {"one back", {540.0f, 800.0f}, 1.0f, -120.0f, 0.0f},
      // "All" is centred, so the strip stands at its right end: away first, then back.
      {"one away from the player over the tabs", {540.0f, tabsY}, 1.0f, 0.0f, 120.0f},
      {"one towards the player over the tabs", {540.0f, tabsY}, -1.0f, 0.0f, -120.0f},
      {"past the strip's end it stays", {540.0f, tabsY}, -1.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float rows = scroll->content->anchoredPosition().y;
    const float tabs = tabX();
    engine::Input::InjectScroll(c.at, {0.0f, c.notches});
    Frame();
    EXPECT_NEAR(scroll->content->anchoredPosition().y - rows, c.rowsMove, 1.0f);
    EXPECT_NEAR(tabX() - tabs, c.tabsMove, 1.0f);
    Seconds(0.5f);
  }
}

TEST_F(ShelfTest, IconsArePaintedWhenTheirTilesFirstShow) {
  Tap("Tab_All");
  Frame();
  std::set<MiniGameId> shown;
  auto look = [&] {
    for (const auto& row : shelf->shelves) {
      if (!row || row->dataIndex < 0) continue;
      for (ChooseGameButton* b : {row->chooseGameButton1.get(), row->chooseGameButton2.get()}) {
        if (b && b->GameId() != MiniGameId::None) shown.insert(b->GameId());
      }
    }
  };
  auto painted = [] {
    std::set<MiniGameId> out;
    for (const auto& entry : MiniGames::GetAllMiniGameData()) {
      if (entry->iconGame) out.insert(entry->iD);
    }
    return out;
  };
  look();
  const std::size_t first = shown.size();
  ASSERT_LT(first, MiniGames::GetAllMiniGameData().size());  // some games are below the fold
  EXPECT_EQ(painted(), shown);
  // Sliding down shows the rest; each icon is painted as its tile comes into sight.
  for (int i = 0; i < 3; ++i) {
    Bot().Drag(glm::vec2(540.0f, 700.0f), glm::vec2(540.0f, 1100.0f), 0.4f);
    RunBot();
    for (int f = 0; f < 60; ++f) {
      Frame();
      look();
    }
  }
  EXPECT_GT(shown.size(), first);
  EXPECT_EQ(painted(), shown);
  // The tile shows the entry's own painted icon.
  ChooseGameButton* tile = Tile("Nails");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->gameIconImage->sprite, MiniGames::GetMiniGameData(MiniGameId::Nails)->iconGame);
}

TEST_F(ShelfTest, AShortHoldOpensALongHoldFlipsTheFavourite) {
  Hold("BubbleWrap", 0.4f);  // released before the shrink ends: a click
  ASSERT_EQ(ads.inters.size(), 1u);
  EXPECT_EQ(ads.inters[0].where, "Inter_StartMiniGame");
  EXPECT_EQ(ads.inters[0].level, static_cast<int>(MiniGameId::BubbleWrap));
  EXPECT_FALSE(StaticVariables::IsFavoriteGame(MiniGameId::BubbleWrap));

  Hold("BubbleWrap", 0.7f);  // the whole shrink: a favourite, and the release opens nothing
  EXPECT_EQ(ads.inters.size(), 1u);
  EXPECT_TRUE(StaticVariables::IsFavoriteGame(MiniGameId::BubbleWrap));
  ChooseGameButton* tile = Tile("BubbleWrap");
  Seconds(0.6f);
  EXPECT_TRUE(tile->heartObject->activeSelf());
  EXPECT_FLOAT_EQ(tile->heartObject->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(tile->gameIconImage->transform().localScale().x, 1.0f);  // grown back
  StaticVariables::Forget();  // saved
  EXPECT_TRUE(StaticVariables::IsFavoriteGame(MiniGameId::BubbleWrap));

  Tap("Tile_BubbleWrap");  // a plain tap opens again
  EXPECT_EQ(ads.inters.size(), 2u);
  Hold("BubbleWrap", 0.7f);  // and a second long hold takes the favourite away
  EXPECT_FALSE(StaticVariables::IsFavoriteGame(MiniGameId::BubbleWrap));
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(tile->heartObject->transform().localScale().x, 0.0f);
  EXPECT_EQ(ads.inters.size(), 2u);
}

TEST_F(ShelfTest, AFlipThatEndsAwayFromTheTileSwallowsTheNextTap) {
  engine::GameObject* g = Bot().FindObject("Tile_BubbleWrap");
  const auto rect = *engine::ui::ScreenRectOf(*g);
  const glm::vec2 from = rect.center();
  Bot().Drag(from, from + glm::vec2(0.0f, -5.0f), 0.7f);  // held in place, then lifted
  RunBot();
  EXPECT_TRUE(StaticVariables::IsFavoriteGame(MiniGameId::BubbleWrap));
  EXPECT_TRUE(ads.inters.empty());
  // Held still for the whole shrink, then dragged (the list takes the finger): no click comes.
  Bot().Drag(from, from + glm::vec2(0.0f, 30.0f), 2.0f);
  RunBot();
  EXPECT_FALSE(StaticVariables::IsFavoriteGame(MiniGameId::BubbleWrap));
  Tap("Tile_BubbleWrap");
  EXPECT_TRUE(ads.inters.empty());  // swallowed
  Tap("Tile_BubbleWrap");
  EXPECT_EQ(ads.inters.size(), 1u);
}

TEST_F(ShelfTest, TapsWhileAGameLoadsDoNothing) {
  engine::GameObject* g = e.CreateObject("Flow");
  auto* flow = g->AddComponent<GameManager>();
  flow->SetEnabled(false);  // registered, but it does not start the flow
  Frame();
  ASSERT_EQ(GameManager::Instance(), flow);
  Tap("Tile_BubbleWrap");
  EXPECT_TRUE(flow->isLoadingGameProgress);  // the tile set it
  ASSERT_EQ(ads.inters.size(), 1u);
  Tap("Tile_BubbleWrap");  // during the start interstitial
  Tap("Tile_Suika");
  EXPECT_EQ(ads.inters.size(), 1u);
  EXPECT_TRUE(ads.rewards.empty());
}

// A game that cannot be opened says so in the player's language, and the home screen stays up
// with its shelf taking taps.
TEST_F(ShelfTest, AGameThatCannotBeOpenedTellsThePlayerAndStaysHome) {
  engine::GameObject* g = e.CreateObject("Flow");
  auto* flow = g->AddComponent<GameManager>();
  flow->SetEnabled(false);
  auto* loader = e.CreateObject("Loader")->AddComponent<LoadSceneManager>();
  Frame();
  ASSERT_EQ(LoadSceneManager::Instance(), loader);
  PopupBase* popup = registry->loadRefusedPopup.get();
  ASSERT_NE(popup, nullptr);
  const GameState before = flow->State();
  struct Case {
    const char* what;
    const char* language;
    std::function<void()> ask;
    const char* message;
  };
  auto tapTile = [this] {
    const std::size_t asked = ads.inters.size();
    Tap("Tile_BubbleWrap");  // its scene is not registered
    ASSERT_EQ(ads.inters.size(), asked + 1);
    ads.inters.back().done();
  };
  const Case cases[] = {
      {"a tile whose scene is not registered", "en", tapTile,
       "This toy cannot be opened right now. Pick another one from the shelf."},
      {"the same tile in German", "de", tapTile,
       "Dieses Spielzeug lässt sich gerade nicht öffnen. Wähle ein anderes aus dem Regal."},
      {"a game the catalogue does not have", "fr", [loader] { loader->LoadMiniGameSceneFromHome(MiniGameId::Bento); },
       "Ce jouet ne peut pas s'ouvrir pour l'instant. Choisis-en un autre sur l'étagère."},
      {"no game at all", "pt", [loader] { loader->LoadMiniGameSceneFromHome(MiniGameId::None); },
       "Este brinquedo não pode ser aberto agora. Escolha outro na prateleira."},
      {"a game the catalogue does not have", "es", [loader] { loader->LoadMiniGameSceneFromHome(MiniGameId::Bento); },
       "Este juguete no se puede abrir ahora. Elige otro del estante."},
      {"a tile whose scene is not registered", "it", tapTile,
       "Questo gioco non si può aprire ora. Scegline un altro dallo scaffale."},
  };
  for (const Case& c : cases) {
    StaticVariables::SetCurrentLanguage(c.language);
    Frame();
    c.ask();
    Seconds(0.5f);
    EXPECT_TRUE(popup->IsShow()) << c.what << " (" << c.language << ")";
    std::vector<std::string> texts;
    for (engine::ui::Text* t : popup->gameObject().GetComponentsInChildren<engine::ui::Text>()) texts.push_back(t->text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end()) << c.what << " (" << c.language << ")";
    EXPECT_EQ(flow->State(), before) << c.what;
    EXPECT_EQ(loader->currentGameScene, MiniGameId::None) << c.what;
    EXPECT_FALSE(loader->IsBusy()) << c.what;
    EXPECT_FALSE(flow->isLoadingGameProgress) << c.what;  // the shelf is not left blocked
    EXPECT_TRUE(shelf->IsShow()) << c.what;
    popup->Hide(false);
  }
  StaticVariables::SetCurrentLanguage("en");
  // The shelf still takes taps.
  const std::size_t asked = ads.inters.size();
  Tap("Tile_BubbleWrap");
  EXPECT_EQ(ads.inters.size(), asked + 1);
}

TEST_F(ShelfTest, ALockedTileUnlocksOnlyWithTheReward) {
  Tap("Tile_Suika");
  ASSERT_EQ(ads.rewards.size(), 1u);
  EXPECT_EQ(ads.rewards[0].where, "REWARD_UNLOCK_Suika");
  EXPECT_EQ(ads.rewards[0].level, 0);
  EXPECT_TRUE(ads.inters.empty());
  ads.rewards[0].callback(false);
  Seconds(0.6f);
  EXPECT_FALSE(StaticVariables::IsPremiumGameUnlocked(MiniGameId::Suika));
  ChooseGameButton* tile = Tile("Suika");
  EXPECT_FLOAT_EQ(tile->adsIconObject->transform().localScale().x, 0.8f);

  Tap("Tile_Suika");
  ASSERT_EQ(ads.rewards.size(), 2u);
  ads.rewards[1].callback(true);
  EXPECT_TRUE(StaticVariables::IsPremiumGameUnlocked(MiniGameId::Suika));
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(tile->adsIconObject->transform().localScale().x, 0.0f);
  Tap("Tile_Suika");  // unlocked now: it opens
  EXPECT_EQ(ads.inters.size(), 1u);
  EXPECT_EQ(ads.rewards.size(), 2u);
}

TEST_F(ShelfTest, TheBoltPuzzleUnlocksAsSoonAsTheAdIsAskedFor) {
  Tap("Tab_All");
  Tranquo::UI::ChooseGameButton* bolt = Tile("BoltPuzzle");
  ASSERT_NE(bolt, nullptr);
  bolt->OnClick();
  ASSERT_EQ(ads.rewards.size(), 1u);
  EXPECT_TRUE(StaticVariables::IsPremiumGameUnlocked(MiniGameId::BoltPuzzle));
  ads.rewards[0].callback(false);  // the ad failed: still unlocked
  EXPECT_TRUE(StaticVariables::IsPremiumGameUnlocked(MiniGameId::BoltPuzzle));
}

TEST_F(ShelfTest, AnUnlockElsewhereRefreshesTheAdIcons) {
  StaticVariables::UnlockPremiumMiniGame(MiniGameId::Suika);  // the lucky wheel, say
  shelf->CheckAllButtonAdsIcon();
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(Tile("Suika")->adsIconObject->transform().localScale().x, 0.0f);
}

TEST_F(ShelfTest, TheFavouritesPopupListsTheSavedFavourites) {
  FavoritePopup* popup = registry->favoritePopup.get();
  auto barShown = [&] { return popup->scrollBarSlider->gameObject().activeSelf(); };
  popup->Show();
  Seconds(0.5f);
  EXPECT_EQ(popup->tileCount(), 0);
  EXPECT_TRUE(popup->tutorialContentl->activeSelf());
  EXPECT_FALSE(popup->buttonContentl->activeSelf());
  popup->Hide(false);

  const MiniGameId six[] = {MiniGameId::TypeWriter, MiniGameId::BubbleWrap, MiniGameId::Rubik,
                            MiniGameId::Piano,      MiniGameId::Heart,      MiniGameId::Slime2};
  for (MiniGameId id : six) StaticVariables::AddGameToFavorite(id);
  popup->Show();
  Seconds(0.5f);
  EXPECT_EQ(popup->tileCount(), 6);
  EXPECT_TRUE(popup->buttonContentl->activeSelf());
  EXPECT_FALSE(popup->tutorialContentl->activeSelf());
  EXPECT_FALSE(barShown());
  // In saved order, at 0.8 of their size.
  std::vector<ChooseGameButton*> tiles = popup->buttonPlacement->gameObject().GetComponentsInChildren<ChooseGameButton>();
  ASSERT_EQ(tiles.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(tiles[i]->GameId(), six[i]);
    EXPECT_FLOAT_EQ(tiles[i]->transform().localScale().x, 0.8f);
    EXPECT_TRUE(tiles[i]->heartObject->activeSelf());
  }
  popup->Hide(false);

  StaticVariables::AddGameToFavorite(MiniGameId::Jigsaw);
  popup->Show();
  Frame(2);
  EXPECT_EQ(popup->tileCount(), 7);
  EXPECT_TRUE(barShown());
  // Closing it redraws the shelf's hearts: the favourite added meanwhile shows there now.
  ChooseGameButton* jigsaw = nullptr;
  for (const auto& row : shelf->shelves) {
    if (row && row->dataIndex == 1) jigsaw = row->chooseGameButton1.get();
  }
  ASSERT_NE(jigsaw, nullptr);
  EXPECT_EQ(jigsaw->GameId(), MiniGameId::Jigsaw);
  EXPECT_FALSE(jigsaw->heartObject->activeSelf());
  popup->Hide(false);
  EXPECT_TRUE(jigsaw->heartObject->activeSelf());
}

TEST_F(ShelfTest, TheScrollBarHidesEightSecondsAfterTheLastRelease) {
  ScrollBarSlider* bar = shelf->scrollBarSlider.get();
  EXPECT_TRUE(bar->isShow);  // the list's first move slid it in
  Seconds(5.0f);
  Bot().Tap(glm::vec2(540.0f, 600.0f));  // a release on the shelf below its rows
  RunBot();
  Seconds(4.0f);
  EXPECT_TRUE(bar->isShow);  // eight seconds from the start, but only four from the release
  Seconds(4.5f);
  EXPECT_FALSE(bar->isShow);
  Seconds(0.3f);
  EXPECT_NEAR(bar->GetComponent<engine::ui::RectTransform>()->anchoredPosition().x, bar->offPosition.x, 0.5f);
}

}  // namespace
