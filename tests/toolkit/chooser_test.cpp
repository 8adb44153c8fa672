// The generic chooser bases with a small fruit chooser: clicks on locked and unlocked cells,
// with the reward earned and not earned, and the list's refresh.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/store/settings_store.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/factory.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "toolkit/enum_names.h"
#include "toolkit/item_chooser.h"
#include "toolkit/strings_safe_access.h"

namespace fruit {

// Test cells and a test list derive from the toolkit's chooser bases and report to one Shop, which
// the fixture publishes through g_shop before each test and withdraws afterwards. MakeList builds
// the list and ticks the engine until its cells exist and listen. Pressing a cell's button then
// leads into the overrides, which either select the fruit or ask for an ad whose callback unlocks
// it. The outcome is read from the shop's trace and chosen fruit and from the cell's badge and
// shake.
enum class Fruit : int { None = 0, Apple = 1, Pear = 2, Plum = 3 };

}  // namespace fruit

// Namespace fruit is closed around this because a specialization must sit in a namespace that
// encloses the primary template. It also has to come before the first use of EnumName with a
// Fruit. These strings end up in the traces, as in "unlock Pear".
template <>
struct QuorTools::EnumTable<fruit::Fruit> {
  using E = fruit::Fruit;
  static constexpr EnumEntry<E> entries[] = {{E::None, "None"}, {E::Apple, "Apple"}, {E::Pear, "Pear"}, {E::Plum, "Plum"}};
};

namespace fruit {

using engine::GameObject;

// What the concrete chooser keeps: the unlocked fruits, the chosen one, what happened.
struct Shop {
  // Apple starts unlocked, so cell 0 is the unlocked case and cells 1 and 2 are the locked ones.
  std::set<Fruit> unlocked{Fruit::Apple};
  // The list never offers None, so finding it here after a click shows that nothing was chosen.
  Fruit chosen = Fruit::None;
  bool rewardEarned = true;
  // Compared as a whole, so an extra, missing or swapped call fails the test.
  std::vector<std::string> trace;
};
// Not owned: it points at the fixture's member. The engine builds the cells from a template, which
// leaves no constructor to pass the shop through. The overrides dereference it unchecked, so it
// must be set before a list is made.
Shop* g_shop = nullptr;

class FruitButton : public TrelTools::UI::BaseItemButton<Fruit> {
 protected:
  // Asks the shop afresh on each call, so a fruit inserted directly into the set counts at the
  // cell's next refresh.
  bool IsUnlocked() override { return g_shop->unlocked.count(itemType) > 0; }
  // Also makes the fruit the chosen one, which is why a rewarded click leaves "ad REWARD_Pear",
  // "unlock Pear" and no "select" line.
  void Unlock() override {
    g_shop->unlocked.insert(itemType);
    g_shop->chosen = itemType;
    g_shop->trace.push_back("unlock " + QuorTools::EnumName(itemType));
  }
  void OnSelect(Fruit item) override {
    g_shop->chosen = item;
    g_shop->trace.push_back("select " + QuorTools::EnumName(item));
  }
  // Answers at once instead of later: with the reward earned, the unlock has already happened when
  // Press() returns. Otherwise the callback is dropped and the fruit stays locked.
  void ShowAds(std::function<void()> onRewarded) override {
    g_shop->trace.push_back(std::string("ad ") + QuorTools::StringsSafeAccess::REWARD_ + QuorTools::EnumName(itemType));
    if (g_shop->rewardEarned) onRewarded();
  }
};

class FruitList : public TrelTools::UI::BaseItemScrollView<Fruit, FruitButton> {
 protected:
  // This order fixes the cell indexes the tests use: 0 Apple, 1 Pear, 2 Plum.
  std::vector<Fruit> GetItemTypes() override { return {Fruit::Apple, Fruit::Pear, Fruit::Plum}; }
  engine::SpritePtr GetSprite(Fruit) override { return engine::ui::CircleSprite(); }
};

// A cell: a button with an icon and an ad badge whose shake loops while it is kept alive.
engine::Template CellTemplate() {
  return engine::Template("FruitCell", [](GameObject& root) {
    root.AddComponent<engine::ui::RectTransform>();
    root.AddComponent<engine::ui::Image>();
    auto* button = root.AddComponent<engine::ui::Button>();
    auto* icon = engine::ui::CreateImage(root, "Icon", engine::Color::White(), engine::ui::Place::Center({80, 80}));
    auto* badge = engine::ui::CreateImage(root, "Ads", engine::Color::White(), engine::ui::Place::Center({30, 30}));
    // Added after its parts so that they can be wired in below, before the cell starts and begins
    // to listen to its button.
    auto* cell = root.AddComponent<FruitButton>();
    cell->button = button;
    cell->icon = icon;
    cell->adsIcon = badge;
    // Created paused, so a playing shake shows that the cell itself started it. With endless loops
    // it does not finish on its own either; the cell has to end it.
    cell->shakeAnimation =
        engine::DOShakeRotation(badge->transform(), 1.0f, 15.0f).SetLoops(-1).SetAutoKill(false).Pause();
  });
}

class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_shop = &shop;
    // Settings outlive a test, and a debug switch left on by one would otherwise carry over to the
    // next.
    engine::SettingsStore::Instance().DeleteAll();
  }
  // Each test's engine is a local of the test body, so its cells are gone before the pointer is
  // cleared.
  void TearDown() override { g_shop = nullptr; }
  static void Frame(engine::Engine& e) { e.Tick(1.0f / 60.0f); }
  // The template is set under the frame's name or, with `gameName`, under the name the games use.
  static FruitList* MakeList(engine::Engine& e, bool gameName = false) {
    GameObject* canvas = engine::ui::CreateCanvas(e, "Canvas");
    auto* content = engine::ui::CreateRect(*canvas, "Content", engine::ui::Place::Stretch());
    GameObject* holder = e.CreateObject("Chooser", canvas);
    // Kept inactive while the template and content are filled in, so the list cannot start half
    // set up.
    holder->SetActive(false);
    auto* list = holder->AddComponent<FruitList>();
    (gameName ? list->buttonPrefab : list->buttonTemplate) = CellTemplate();
    list->content = &content->gameObject();
    holder->SetActive(true);
    Frame(e);  // the list spawns its cells when it starts, the cells listen when they start
    Frame(e);
    return list;
  }
  static FruitButton& Cell(FruitList* list, std::size_t i) { return *list->buttonList.at(i).get(); }
  static bool BadgeShown(FruitButton& cell) { return cell.adsIcon->gameObject().activeSelf(); }

  Shop shop;
};

TEST_F(ChooserTest, TheTemplateAnswersToTheGamesNameToo) {
  engine::Engine e;
  FruitList* list = MakeList(e, true);
  // Equal addresses show that the two names are one object, not copies that could drift apart.
  EXPECT_EQ(&list->buttonPrefab, &list->buttonTemplate);
  EXPECT_EQ(list->buttonTemplate.name(), "FruitCell");
  ASSERT_EQ(list->buttonList.size(), 3u);
  EXPECT_EQ(Cell(list, 2).itemType, Fruit::Plum);
}

TEST_F(ChooserTest, CellsShowWhetherTheirItemIsLocked) {
  engine::Engine e;
  FruitList* list = MakeList(e);
  ASSERT_EQ(list->buttonList.size(), 3u);
  ASSERT_EQ(list->content->children().size(), 3u);
  EXPECT_EQ(Cell(list, 0).itemType, Fruit::Apple);
  EXPECT_EQ(Cell(list, 2).itemType, Fruit::Plum);
  EXPECT_NE(Cell(list, 1).icon->sprite, nullptr);
  // Unlocked: no badge and no shake left running; locked: the badge shakes.
  EXPECT_FALSE(BadgeShown(Cell(list, 0)));
  EXPECT_FALSE(Cell(list, 0).shakeAnimation.IsActive());
  EXPECT_TRUE(BadgeShown(Cell(list, 1)));
  EXPECT_TRUE(Cell(list, 1).shakeAnimation.IsPlaying());
  // A second Spawn adds a second set.
  list->Spawn();
  EXPECT_EQ(list->buttonList.size(), 6u);
}

TEST_F(ChooserTest, Clicks) {
  struct Case {
    const char* what;
    std::size_t cell;
    bool rewardEarned;
    std::vector<std::string> trace;
    Fruit chosen;
    // Expected for the shake as well: badge and shake must go on and off together.
    bool badgeAfter;
  };
  const Case cases[] = {
      {"an unlocked item is selected without an ad", 0, true, {"select Apple"}, Fruit::Apple, false},
      {"a locked item with the reward earned is unlocked", 1, true, {"ad REWARD_Pear", "unlock Pear"}, Fruit::Pear, false},
      {"a locked item without the reward stays locked", 2, false, {"ad REWARD_Plum"}, Fruit::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop fresh;
    // Overwrites the member in place, so g_shop stays valid and the Pear unlocked by one case is
    // locked again in the next. The reward flag must be set after this, since the copy puts it
    // back to true.
    shop = fresh;
    shop.rewardEarned = c.rewardEarned;
    engine::Engine e;
    FruitList* list = MakeList(e);
    FruitButton& cell = Cell(list, c.cell);
    cell.button->Press();
    EXPECT_EQ(shop.trace, c.trace);
    EXPECT_EQ(shop.chosen, c.chosen);
    EXPECT_EQ(BadgeShown(cell), c.badgeAfter);
    EXPECT_EQ(cell.shakeAnimation.IsActive(), c.badgeAfter);
  }
}

TEST_F(ChooserTest, OnlyTheClickedCellRefreshesUntilTheListDoes) {
  engine::Engine e;
  FruitList* list = MakeList(e);
  // Bypasses the cells, so none of them is told about the change.
  shop.unlocked.insert(Fruit::Plum);  // unlocked elsewhere (the lucky wheel)
  Cell(list, 1).button->Press();      // Pear: ad, unlock, refresh Pear
  EXPECT_FALSE(BadgeShown(Cell(list, 1)));
  EXPECT_TRUE(BadgeShown(Cell(list, 2)));  // Plum keeps its old look
  list->UpdateAllUI();
  EXPECT_FALSE(BadgeShown(Cell(list, 2)));
  // glm takes w first, so this is the identity rotation: ending the shake must also put the badge
  // back upright, not leave it at the angle it had reached.
  EXPECT_EQ(Cell(list, 2).adsIcon->transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(ChooserTest, ClickWritesTheDebugLineWhenTheSwitchIsOn) {
  engine::SettingsStore::Instance().SetInt("Vornik.Debug.Show", 1);
  engine::Engine e;
  FruitList* list = MakeList(e);
  // Opened after the list is built, so it holds only what the click writes.
  engine::LogCapture log;
  Cell(list, 0).button->Press();
  EXPECT_TRUE(log.Contains("Clicked on item: Apple"));
}

}  // namespace fruit
