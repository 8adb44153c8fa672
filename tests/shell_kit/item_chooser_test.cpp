// The item chooser as the toys use it: the unlock rule, the catalogues read from their data
// files, the click outcomes of a spawned button row (select, wheel, rewarded ad earned or not),
// the refresh hook, and the random locked item behind the offers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/ui/factory.h"
#include "shell/home/ui_manager.h"
#include "shell/kit/item_chooser_pattern.h"
#include "shell/load_scene_manager.h"
#include "tests/shell_home/home_fixture.h"

namespace {

namespace ic = Tranquo::MiniGame::ItemChooser;
using ic::ButtonState;
using QuorTools::AnimalDentistId;
using QuorTools::FanDataId;
using QuorTools::StaticVariables;

// One row of the rule's truth table. Three flags give eight combinations, and the test below lists
// all eight, so a change in the rule's order shows up in at least one row.
struct RuleCase {
  bool recorded, isFree, wheel;
  ButtonState expected;
};

// The flags are tried in the order recorded, free, wheel, and the ad lock is what remains. So
// {false, true, true} is Unlocked because free outranks the wheel, while {false, false, true}
// reaches the wheel lock.
TEST(ItemChooserRule, FirstMatchWins) {
  const RuleCase cases[] = {
      {true, false, false, ButtonState::Unlocked},        {true, true, false, ButtonState::Unlocked},
      {true, false, true, ButtonState::Unlocked},         {true, true, true, ButtonState::Unlocked},
      {false, true, false, ButtonState::Unlocked},        {false, true, true, ButtonState::Unlocked},
      {false, false, true, ButtonState::LockedByLuckyWheel}, {false, false, false, ButtonState::LockedByAds},
  };
  for (const RuleCase& c : cases) {
    EXPECT_EQ(ic::UnlockRule(c.recorded, c.isFree, c.wheel), c.expected)
        << "recorded " << c.recorded << " free " << c.isFree << " wheel " << c.wheel;
  }
}

// Feedback calls, counted.
class CountingFeedback : public Tranquo::IFeedback {
 public:
  // These two calls are the ones counted; the music overrides do nothing and leave no trace to
  // check.
  int clicks = 0, haptics = 0;
  void SetMusicVolumeToDefault() override {}
  void LowerMusicVolume() override {}
  void PlayDefaultThemeMusic() override {}
  void PlayUIClick() override { ++clicks; }
  void PlayLightImpact() override { ++haptics; }
};

class ItemChooserTest : public home_test::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    Tranquo::FrameHooks::SetFeedback(&feedback);
    // The catalogues are static and outlive a test, and one test below loads its own file into
    // them, so every test here starts from a fresh read.
    ic::AnimalDentists::Reload();
    ic::Fans::Reload();
    loader = e.CreateObject("Loader")->AddComponent<Tranquo::LoadSceneManager>();
    // The scene set here is what a rewarded ad request later carries as its level.
    loader->currentGameScene = QuorTools::MiniGameId::CrocodileDentist;
    canvas = engine::ui::CreateCanvas(e, "ChooserCanvas");
  }
  void TearDown() override {
    // OpenLuckyWheel() hands out a reference to a shared handler, so the value kept in savedWheel
    // goes back before the next test runs.
    ic::ChooserServices::OpenLuckyWheel() = savedWheel;
    ic::AnimalDentists::Reload();
    ic::Fans::Reload();
    HomeTest::TearDown();
  }

  // A dentist-style row from the repository's catalogue, with recording actions.
  ic::ChooserList<AnimalDentistId>* SpawnAnimals(bool clickFeedback = true, bool stateBeforeUnlock = true) {
    // make_shared builds a family that belongs to this spawn, so the flags and actions set below
    // stay out of what other callers of CatalogueFamily get.
    auto family = std::make_shared<ic::ChooserFamily<AnimalDentistId>>(ic::CatalogueFamily<ic::AnimalDentists>());
    family->clickFeedback = clickFeedback;
    // Decides whether a button turns Unlocked before its unlock action runs or after it.
    family->stateBeforeUnlock = stateBeforeUnlock;
    family->selectAction = [this](AnimalDentistId id) { selected.push_back(id); };
    family->unlockAction = [this](AnimalDentistId id) {
      unlocked.push_back(id);
      // Reading the state inside the action is what makes the order visible afterwards. The lambda
      // reads the list member when it is called, so it sees the list assigned further down, and it
      // records nothing if the id has no button.
      if (auto* b = list->ButtonOf(id)) statesAtUnlock.push_back(b->State());
    };
    engine::GameObject* panelObject = e.CreateObject("Panel", canvas);
    panelObject->AddComponent<engine::ui::RectTransform>();
    panel = panelObject->AddComponent<ic::ChooserPanel<AnimalDentistId>>();
    list = e.CreateObject("List", panelObject)->AddComponent<ic::ChooserList<AnimalDentistId>>();
    // AddComponent has already returned at this point, so the list can build its buttons only
    // later, once family, source and prefab are in place. The two frames at the end give it time
    // to do so.
    list->family = family;
    list->source = [] { return ic::AnimalDentists::AllIds(); };
    list->chooseButtonPrefab = ic::ChooserButtonTemplate<AnimalDentistId>("ChooseAnimalButton");
    list->buttonPitch = 240.0f;
    // The panel reaches the row through this pointer; the refresh test calls UpdateUI on the panel
    // and looks at the buttons of the list.
    panel->chooseScrollView = list;
    Frame(2);
    return list;
  }
  // Call it after SpawnAnimals and with an id from the catalogue, because it returns a reference.
  // The check is an EXPECT since gtest's ASSERT macros need a function that returns void.
  ic::ChooserButton<AnimalDentistId>& Button(AnimalDentistId id) {
    auto* b = list->ButtonOf(id);
    EXPECT_NE(b, nullptr);
    return *b;
  }

  // FrameHooks is given the address of this member, which lives as long as the fixture and so
  // through the whole test body.
  CountingFeedback feedback;
  Tranquo::LoadSceneManager* loader = nullptr;
  engine::GameObject* canvas = nullptr;
  ic::ChooserPanel<AnimalDentistId>* panel = nullptr;
  ic::ChooserList<AnimalDentistId>* list = nullptr;
  std::vector<AnimalDentistId> selected, unlocked;
  std::vector<ButtonState> statesAtUnlock;
  // Initialised when the fixture is constructed, before SetUp and before a test creates a
  // UIManager, so it holds the handler from before the test.
  std::function<void()> savedWheel = ic::ChooserServices::OpenLuckyWheel();
};

TEST_F(ItemChooserTest, CataloguesReadTheirDataFiles) {
  // ASSERT, because the GetData results below are dereferenced without a null check.
  ASSERT_EQ(ic::AnimalDentists::GetAllDatas().size(), 3u);
  // Comparing whole vectors checks the order as well as the members, and that order is also the
  // order of the buttons' source.
  EXPECT_EQ(ic::AnimalDentists::AllIds(),
            (std::vector<AnimalDentistId>{AnimalDentistId::Crocodile, AnimalDentistId::Dog, AnimalDentistId::Shark}));
  EXPECT_TRUE(ic::AnimalDentists::GetData(AnimalDentistId::Crocodile)->isFree);
  EXPECT_TRUE(ic::AnimalDentists::GetData(AnimalDentistId::Dog)->isUnlockByLuckyWheel);
  EXPECT_EQ(ic::AnimalDentists::GetData(AnimalDentistId::None), nullptr);
  EXPECT_STREQ(ic::AnimalDentists::ITEM_RESOURCE_FOLDER_PATH, "Data/AnimalDentists");
  EXPECT_EQ(ic::Fans::AllIds(), (std::vector<FanDataId>{FanDataId::Mascot, FanDataId::PanDa, FanDataId::Tiger}));
  // Only the wheel's own prizes may be marked for it.
  for (const auto& d : ic::Fans::GetAllDatas()) EXPECT_FALSE(d.isUnlockByLuckyWheel);
  for (const auto& d : ic::AnimalDentists::GetAllDatas()) {
    // An equality, so it fails both when Dog loses its mark and when another animal gains one.
    EXPECT_EQ(d.isUnlockByLuckyWheel, d.iD == AnimalDentistId::Dog) << QuorTools::EnumName(d.iD);
  }
}

TEST_F(ItemChooserTest, RecordsWithUnknownIdsAreSkipped) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto root = std::filesystem::temp_directory_path() / ("tranquo-chooser-" + std::to_string(::getpid()));
  // An ofstream does not create folders, so the path must exist before the file is opened.
  std::filesystem::create_directories(root / "Data");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before Reload reads it. Of its six entries two survive: the number 3, read as Shark, and Dog
  // by name. The unknown name, None, the unknown number 42 and the bare string are dropped without
  // stopping the rest.
  std::ofstream(root / "Data" / "AnimalDentists.json")
      << R"({"datas": [{"iD": "Cat"}, {"iD": 3, "isFree": true}, {"iD": "None"}, {"iD": 42}, "junk",)"
      << R"( {"iD": "Dog", "isUnlockByLuckyWheel": true}]})";
  engine::Assets::SetDataRoot(root.string());
  ic::AnimalDentists::Reload();
  // The survivors keep the file's order, Shark before Dog, not the order of their ids in the
  // repository's catalogue.
  EXPECT_EQ(ic::AnimalDentists::AllIds(), (std::vector<AnimalDentistId>{AnimalDentistId::Shark, AnimalDentistId::Dog}));
  EXPECT_TRUE(ic::AnimalDentists::GetData(AnimalDentistId::Shark)->isFree);
  // The root goes back before the folder is deleted, so that the Reload in TearDown reads the
  // repository's data again.
  engine::Assets::SetDataRoot(home_test::RepoData());
  std::filesystem::remove_all(root);
}

// The lookup has three steps: the id asked for, then the default, then the catalogue's first
// record. The casts from 9 and 5 make ids that no record carries, which is how the later steps are
// reached.
TEST_F(ItemChooserTest, SavedIdWithoutRecordFallsBackToTheDefault) {
  // A saved animal the catalogue lacks (an older file, a damaged profile): the default instead.
  const auto* d = ic::AnimalDentists::GetDataOrDefault(static_cast<AnimalDentistId>(9), AnimalDentistId::Crocodile);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->iD, AnimalDentistId::Crocodile);
  EXPECT_EQ(ic::AnimalDentists::GetDataOrDefault(AnimalDentistId::Shark, AnimalDentistId::Crocodile)->iD,
            AnimalDentistId::Shark);
  // Neither there: the first record.
  EXPECT_EQ(ic::Fans::GetDataOrDefault(FanDataId::None, static_cast<FanDataId>(5))->iD, FanDataId::Mascot);
}

TEST_F(ItemChooserTest, ButtonsShowTheRuleWithTheirBadges) {
  SpawnAnimals();
  ASSERT_EQ(list->chooseButtonList.size(), 3u);
  struct Expect {
    AnimalDentistId id;
    ButtonState state;
    bool ad, wheel;
  };
  for (const Expect& x : {Expect{AnimalDentistId::Crocodile, ButtonState::Unlocked, false, false},
                          Expect{AnimalDentistId::Dog, ButtonState::LockedByLuckyWheel, false, true},
                          Expect{AnimalDentistId::Shark, ButtonState::LockedByAds, true, false}}) {
    auto& b = Button(x.id);
    EXPECT_EQ(b.State(), x.state) << QuorTools::EnumName(x.id);
    // The two badges exclude each other: Shark shows the ad icon, Dog the wheel icon and Crocodile
    // neither.
    EXPECT_EQ(b.adsIcon->activeSelf(), x.ad) << QuorTools::EnumName(x.id);
    EXPECT_EQ(b.luckyWheelIcon->activeSelf(), x.wheel) << QuorTools::EnumName(x.id);
    // A spawned button is named after its template, an underscore and the id, as in
    // ChooseAnimalButton_Dog.
    EXPECT_EQ(b.gameObject().name(), "ChooseAnimalButton_" + QuorTools::EnumName(x.id));
  }
  EXPECT_TRUE(Button(AnimalDentistId::Shark).adsIconShakeAnimation.IsActive());
  EXPECT_FALSE(Button(AnimalDentistId::Crocodile).adsIconShakeAnimation.IsActive());
}

TEST_F(ItemChooserTest, UnlockedClickSelectsWithClickAndPulse) {
  SpawnAnimals();
  Button(AnimalDentistId::Crocodile).button->Press();
  EXPECT_EQ(selected, std::vector<AnimalDentistId>{AnimalDentistId::Crocodile});
  EXPECT_EQ(feedback.clicks, 1);
  EXPECT_EQ(feedback.haptics, 1);
  // A free item must select at once, without an ad request on the way.
  EXPECT_TRUE(ads.rewards.empty());
}

// Turning the feedback off must silence the press without swallowing it: the Shark press still
// asks for its ad. Two kinds of press are made because selecting and asking for an ad are separate
// outcomes.
TEST_F(ItemChooserTest, FamiliesWithoutClickFeedbackStaySilent) {
  SpawnAnimals(/*clickFeedback=*/false);
  Button(AnimalDentistId::Crocodile).button->Press();
  Button(AnimalDentistId::Shark).button->Press();
  EXPECT_EQ(feedback.clicks, 0);
  EXPECT_EQ(feedback.haptics, 0);
  EXPECT_EQ(ads.rewards.size(), 1u);
}

TEST_F(ItemChooserTest, WheelLockedClickOpensTheLuckyWheel) {
  // The frame's own path: the registry's wheel popup is shown.
  auto* uiManager = e.CreateObject("UIManager")->AddComponent<Tranquo::UI::UIManager>();
  engine::GameObject* wheelObject = e.CreateObject("Wheel", canvas);
  wheelObject->AddComponent<engine::ui::RectTransform>();
  auto* wheel = wheelObject->AddComponent<Tranquo::UI::PopupBase>();
  // Hidden first, so that IsShow can become true only through the press.
  wheelObject->SetActive(false);
  uiManager->luckyWheelPopup = wheel;
  SpawnAnimals();
  Button(AnimalDentistId::Dog).button->Press();
  Frame();
  EXPECT_TRUE(wheel->IsShow());
  EXPECT_TRUE(ads.rewards.empty());
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(unlocked.empty());
  // Opening the wheel grants nothing by itself; the button stays locked until a record exists and
  // the row is refreshed.
  EXPECT_EQ(Button(AnimalDentistId::Dog).State(), ButtonState::LockedByLuckyWheel);
  EXPECT_EQ(feedback.clicks, 1);
}

struct AdCase {
  const char* name;
  bool stateBeforeUnlock;
  bool earned;
};

// The fixture already derives from gtest's Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ItemChooserAdTest : public ItemChooserTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(ItemChooserAdTest, AdLockedClickAsksForTheRewardedAd) {
  const AdCase c = GetParam();
  SpawnAnimals(true, c.stateBeforeUnlock);
  loader->currentGameScene = QuorTools::MiniGameId::CrocodileDentist;
  Button(AnimalDentistId::Shark).button->Press();
  ASSERT_EQ(ads.rewards.size(), 1u);
  // The placement is built from the id's name, so renaming an enum value also changes what the ad
  // service is asked for.
  EXPECT_EQ(ads.rewards[0].where, "REWARD_Shark");
  EXPECT_EQ(ads.rewards[0].level, static_cast<int>(QuorTools::MiniGameId::CrocodileDentist));
  // The recorded request stays open until the test answers it, with true for a reward that was
  // earned.
  ads.rewards[0].callback(c.earned);
  auto& b = Button(AnimalDentistId::Shark);
  if (c.earned) {
    EXPECT_EQ(b.State(), ButtonState::Unlocked);
    EXPECT_FALSE(b.adsIcon->activeSelf());
    EXPECT_FALSE(b.adsIconShakeAnimation.IsActive());
    EXPECT_EQ(unlocked, std::vector<AnimalDentistId>{AnimalDentistId::Shark});
    // The family's order: state first (dentist, fan) or the unlock first (pop-it).
    ASSERT_EQ(statesAtUnlock.size(), 1u);
    EXPECT_EQ(statesAtUnlock[0], c.stateBeforeUnlock ? ButtonState::Unlocked : ButtonState::LockedByAds);
    // Earning the reward unlocks the item but does not select it.
    EXPECT_TRUE(selected.empty());
  } else {
    EXPECT_EQ(b.State(), ButtonState::LockedByAds);
    EXPECT_TRUE(b.adsIcon->activeSelf());
    EXPECT_TRUE(unlocked.empty());
    // Still clickable: a new tap asks for a new ad.
    b.button->Press();
    EXPECT_EQ(ads.rewards.size(), 2u);
  }
}

// The order flag has no bearing on the row without a reward, since the unlock action never runs
// there, so one such row is enough. The names become part of the test names, and gtest needs them
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Outcomes, ItemChooserAdTest,
                         ::testing::Values(AdCase{"EarnedStateFirst", true, true},
                                           AdCase{"EarnedUnlockFirst", false, true},
                                           AdCase{"NotEarned", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemChooserTest, AnAdThatCallsBackAfterTheButtonIsGoneDoesNothing) {
  SpawnAnimals();
  Button(AnimalDentistId::Shark).button->Press();
  ASSERT_EQ(ads.rewards.size(), 1u);
  // The ad request still holds its callback when the button goes away with its panel, and the
  // frame lets the destruction take effect first.
  engine::Destroy(&panel->gameObject());
  Frame();
  ads.rewards[0].callback(true);
  // The unlock action writes to the fixture, which is still alive, so an empty list shows that the
  // action was not called.
  EXPECT_TRUE(unlocked.empty());
}

TEST_F(ItemChooserTest, RefreshHookRedrawsStatesOnly) {
  SpawnAnimals();
  // The wheel records Dog behind the game's back, then calls the hook.
  StaticVariables::UnlockAnimalDentist(AnimalDentistId::Dog);
  // The button keeps the state it last worked out and does not follow the record by itself, so
  // whoever records an unlock has to call the hook.
  EXPECT_EQ(Button(AnimalDentistId::Dog).State(), ButtonState::LockedByLuckyWheel);
  panel->UpdateUI();
  EXPECT_EQ(Button(AnimalDentistId::Dog).State(), ButtonState::Unlocked);
  EXPECT_FALSE(Button(AnimalDentistId::Dog).luckyWheelIcon->activeSelf());
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(unlocked.empty());
}

TEST_F(ItemChooserTest, RandomLockedItem) {
  auto family = ic::CatalogueFamily<ic::AnimalDentists>();
  const std::vector<AnimalDentistId> all = ic::AnimalDentists::AllIds();
  // Wheel items count unless dropped.
  for (int i = 0; i < 20; ++i) {
    // The pick is random, so the draw is repeated and each result is checked against the set of
    // allowed ids. Crocodile is free and therefore never a candidate.
    AnimalDentistId pick = ic::RandomLockedItem(all, family, false, AnimalDentistId::None);
    EXPECT_TRUE(pick == AnimalDentistId::Dog || pick == AnimalDentistId::Shark);
    EXPECT_EQ(ic::RandomLockedItem(all, family, true, AnimalDentistId::None), AnimalDentistId::Shark);
  }
  StaticVariables::UnlockAnimalDentist(AnimalDentistId::Shark);
  // Only wheel-only items left: none when they are dropped.
  EXPECT_EQ(ic::RandomLockedItem(all, family, true, AnimalDentistId::None), AnimalDentistId::None);
  ASSERT_NE(ic::AnimalDentists::GetRandomLockedItem(), nullptr);
  // Dog is the one candidate left, so the result is certain despite the random draw.
  EXPECT_EQ(ic::AnimalDentists::GetRandomLockedItem()->iD, AnimalDentistId::Dog);
  EXPECT_EQ(ic::AnimalDentists::GetRandomLockedItem(true), nullptr);
  // Now Crocodile is free and the other two are recorded, so nothing is locked. The catalogue's
  // version answers with null, the free function with the fallback id passed as its last argument.
  StaticVariables::UnlockAnimalDentist(AnimalDentistId::Dog);
  EXPECT_EQ(ic::AnimalDentists::GetRandomLockedItem(), nullptr);
  EXPECT_EQ(ic::RandomLockedItem(all, family, false, AnimalDentistId::None), AnimalDentistId::None);
}

}  // namespace
