// The two-player match flow: the mode popup's start buttons, the difficulty slider, the
// how-to-play pages and the result popup with its interstitial and the medium-rectangle ad.

#include "engine/locale/localization.h"
#include "engine/ui/factory.h"
#include "shell/kit/two_player.h"
#include "shell/home/home_builder.h"
#include "shell/kit/two_player_art.h"
#include "tests/shell_kit/kit_fixture.h"

namespace {

using namespace Tranquo;
using namespace Tranquo::UI::_2PlayerGame;
using engine::GameObject;

// Sets the popups up on a bare canvas, without the home screen. Tests call the popup handlers
// directly and read the outcome from the match's state and actions, the blocker and the counters
// in ads.
class TwoPlayerTest : public kit_test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    canvas = engine::ui::CreateCanvas(e, "PopupCanvas");
    // The blocker starts inactive, so Blocking() is false until a popup switches it on. Blocking()
    // reads it through ui, so imageStopClick must be set before the first call.
    GameObject* blocker = &engine::ui::CreateImage(*canvas, "ImageStopClick", engine::Color::Clear(),
                                                   engine::ui::Place::Stretch())->gameObject();
    blocker->SetActive(false);
    ui = e.CreateObject("UIManager")->AddComponent<UI::UIManager>();
    ui->imageStopClick = blocker;
    match = Kit::EnsureTwoPlayerManager(e);
    popups = Kit::BuildTwoPlayerPopups(*canvas, *ui);
    Frame();
  }
  bool Blocking() const { return ui->imageStopClick->activeSelf(); }

  GameObject* canvas = nullptr;
  UI::UIManager* ui = nullptr;
  TwoPlayerMiniGameManager* match = nullptr;
  Kit::TwoPlayerPopups popups;
};

// Both taps come in the same frame, while the popup is still hiding, so the second one reaches a
// popup that has already started the match and must not raise actionPlayGame again.
TEST_F(TwoPlayerTest, ADoubleTapOnVersusPlayerStartsTheMatchOnce) {
  int starts = 0;
  match->actionPlayGame.Add([&] { ++starts; });
  // Setup is put in first so that the End expected below can only come from Show(). The tap then
  // has to turn it back to Setup.
  match->State = GameStateType::Setup;
  popups.selectMode->Show();
  EXPECT_EQ(match->State, GameStateType::End);
  EXPECT_TRUE(ui->isMrec);
  EXPECT_EQ(ads.mrecShown, 1);
  popups.selectMode->_OnPlayVsPlayer();
  popups.selectMode->_OnPlayVsPlayer();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(match->State, GameStateType::Setup);
  EXPECT_TRUE(match->is2Player);
  EXPECT_TRUE(Blocking());
  // The popup's own subscriber hid it: the ad goes, and the blocker once the hide is over.
  EXPECT_FALSE(ui->isMrec);
  EXPECT_EQ(ads.mrecDestroyed, 1);
  // One second outlasts the hide animation. IsShow() and the blocker are checked only after it,
  // because the blocker stays up while the popup is leaving.
  Seconds(1.0f);
  EXPECT_FALSE(popups.selectMode->IsShow());
  EXPECT_FALSE(Blocking());
  // The one entry left is this test's own counter.
  EXPECT_EQ(match->actionPlayGame.size(), 1u);  // the hidden popup no longer listens
}

// Show() runs twice with no Hide() between. The second call repeats its effects on the state and
// the ad, but must not subscribe again: two entries would make one start run the popup's handler
// twice. No test subscriber is added here, so the single entry is the popup's own.
TEST_F(TwoPlayerTest, TheModePopupShownAgainKeepsItsSubscriptionAndSetsEnd) {
  popups.selectMode->Show();
  match->State = GameStateType::Setup;  // a reloaded game
  popups.selectMode->Show();
  EXPECT_EQ(match->State, GameStateType::End);
  EXPECT_EQ(ads.mrecShown, 2);
  EXPECT_EQ(match->actionPlayGame.size(), 1u);
}

// Each case goes through a drag and a release. During the drag the strip follows the raw value at
// -400 per unit, so 0.33 gives -132, while valoreVoluto already holds the stop to snap to. The
// release moves both slider and strip to that stop.
TEST_F(TwoPlayerTest, TheSliderPicksTheDifficultyMovesTheStripAndSnapsOnRelease) {
  std::vector<Difficulty> told;
  match->actionSetDifficulty.Add([&](Difficulty d) { told.push_back(d); });
  match->is2Player = false;
  popups.selectMode->Show();
  popups.selectMode->_OnPlayVsCPU();
  ASSERT_TRUE(popups.chooseDifficulty->IsShow());
  EXPECT_EQ(told, std::vector<Difficulty>{Difficulty::Medium});  // told at once on opening
  // The opening is left to finish before the slider is moved, so that it does not mix with the
  // strip positions measured below.
  Seconds(0.6f);
  struct Case {
    float value;
    Difficulty difficulty;
    float stripX;      // while held
    float snapped;
  };
  // The rows sit on both sides of each threshold: 0.33 is still Easy and 0.34 is Medium, 0.66 is
  // still Medium and 0.67 is Hard. The stops are 0, 0.5 and 1.
  const Case cases[] = {
      {0.2f, Difficulty::Easy, -80.0f, 0.0f},    {0.0f, Difficulty::Easy, 0.0f, 0.0f},
      {0.33f, Difficulty::Easy, -132.0f, 0.0f},  {0.34f, Difficulty::Medium, -136.0f, 0.5f},
      {0.66f, Difficulty::Medium, -264.0f, 0.5f}, {0.67f, Difficulty::Hard, -268.0f, 1.0f},
      {1.0f, Difficulty::Hard, -400.0f, 1.0f},
  };
  engine::ui::Slider* slider = popups.chooseDifficulty->slider.get();
  auto* strip = popups.chooseDifficulty->transformDifficultys.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The slider reports only a change of value, so it must start somewhere other than the case's
    // value or SetValue would tell nothing. It is placed there without notifying, and the 0.4
    // covers a row whose value is 0.5 itself.
    slider->SetValueWithoutNotify(c.value == 0.5f ? 0.4f : 0.5f);  // the finger comes from elsewhere
    told.clear();
    slider->SetValue(c.value);
    EXPECT_EQ(told, std::vector<Difficulty>{c.difficulty});
    // The strip takes some time to arrive, so its position is read after a short wait, both here
    // and after the release.
    Seconds(0.2f);
    EXPECT_EQ(popups.chooseDifficulty->difficoltaSelezionata, c.difficulty);
    EXPECT_NEAR(strip->transform().localPosition().x, c.stripX, 0.01f);
    EXPECT_EQ(popups.chooseDifficulty->valoreVoluto, c.snapped);
    popups.chooseDifficulty->_OnUpMouse();
    Seconds(0.2f);
    EXPECT_EQ(slider->value(), c.snapped);
    EXPECT_NEAR(strip->transform().localPosition().x, -400.0f * c.snapped, 0.01f);
    // Snapping applies the value once more, so the game hears the final choice last.
    const std::size_t heard = c.value != c.snapped ? 2u : 1u;
    // With 0.2 the drag tells Easy and the snap to 0 tells it again, which makes two. With 1.0 the
    // slider already stands on its stop, the release changes nothing, and one call is all there
    // is.
    EXPECT_EQ(told, std::vector<Difficulty>(heard, c.difficulty));
  }
}

TEST_F(TwoPlayerTest, TheDifficultyPopupReopensOnTheLastChoiceAndItsPlayButtonStartsOnce) {
  std::vector<Difficulty> told;
  int starts = 0;
  match->actionSetDifficulty.Add([&](Difficulty d) { told.push_back(d); });
  match->actionPlayGame.Add([&] { ++starts; });
  popups.selectMode->Show();
  popups.selectMode->_OnPlayVsCPU();
  // 0.9 lies between stops, so the 1.0 found on reopening shows that the snapped value was kept
  // and not the dragged one.
  popups.chooseDifficulty->slider->SetValue(0.9f);
  popups.chooseDifficulty->_OnUpMouse();
  popups.chooseDifficulty->Hide(false);
  // Cleared so that the Hard expected below comes from reopening alone. Show() has to tell the
  // game the kept choice although the slider does not move.
  told.clear();
  popups.chooseDifficulty->Show();
  EXPECT_EQ(popups.chooseDifficulty->slider->value(), 1.0f);
  EXPECT_EQ(told, std::vector<Difficulty>{Difficulty::Hard});
  popups.chooseDifficulty->_OnPlayButton();
  popups.chooseDifficulty->_OnPlayButton();
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(match->is2Player);
  Seconds(1.0f);
  EXPECT_FALSE(popups.chooseDifficulty->IsShow());  // the mode popup's subscriber hid both
  EXPECT_FALSE(popups.selectMode->IsShow());
  EXPECT_FALSE(Blocking());
}

TEST_F(TwoPlayerTest, HowToPlayPagesShowTheRightButtons) {
  Tutorial2PlayerPopup* tutorial = popups.tutorial;
  // The running game has no pages (none is running here): an empty page that can be closed.
  tutorial->Show({}, 0.0f, false);
  EXPECT_TRUE(tutorial->tutorialInforList.empty());
  EXPECT_EQ(tutorial->content->text, "");
  EXPECT_FALSE(tutorial->previousButton->gameObject().activeSelf());
  EXPECT_FALSE(tutorial->nextButton->gameObject().activeSelf());
  EXPECT_TRUE(tutorial->okayButton->ThisButton()->interactable());
  // With an empty list NextPanel() must leave currentPanel at 0, or it would point past the pages.
  tutorial->NextPanel();  // nothing to go to
  EXPECT_EQ(tutorial->currentPanel, 0);

  // Makes a page with the given texts and a single default layer, enough for ChangePanel() to
  // build a picture from.
  auto page = [](std::vector<std::string> texts) {
    Tutorial2PlayerInfor p;
    p.texts = std::move(texts);
    p.image.layers.push_back({});
    return p;
  };
  struct Case {
    int pages;
    int panel;
    bool previous, next, okay;
  };
  // Previous shows on every page but the first and next on every page but the last, while okay can
  // be pressed only on the last. A single page is both first and last, so it has okay alone.
  const Case cases[] = {{1, 0, false, false, true}, {3, 0, false, true, false}, {3, 1, true, true, false},
                        {3, 2, true, false, true},  {2, 1, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pages) + " pages, page " + std::to_string(c.panel));
    // The pages are put straight into the popup's list, so the page count does not depend on a
    // running game.
    tutorial->tutorialInforList.clear();
    for (int i = 0; i < c.pages; ++i) tutorial->tutorialInforList.push_back(page({"Home", "Play"}));
    tutorial->ChangePanel(c.panel);
    EXPECT_EQ(tutorial->previousButton->gameObject().activeSelf(), c.previous);
    EXPECT_EQ(tutorial->nextButton->gameObject().activeSelf(), c.next);
    EXPECT_EQ(tutorial->okayButton->ThisButton()->interactable(), c.okay);
    // Each text of a page is translated on its own and the results are joined by a line break, so
    // the keys are the single texts and never the joined block.
    EXPECT_EQ(tutorial->content->text, engine::Localization::Translate("Home") + "\n" + engine::Localization::Translate("Play"));
    ASSERT_NE(tutorial->imgContent.get(), nullptr);
    EXPECT_EQ(tutorial->imgContent->parent(), &tutorial->icon->gameObject());
  }
  // Five pages were shown in turn, each with its own picture under icon. The children are counted
  // after a frame has passed, and only the last picture may remain.
  Frame();
  EXPECT_EQ(tutorial->icon->gameObject().children().size(), 1u);  // old pictures are gone
  // Closing while no two-player game runs does not bring the medium rectangle back.
  const int destroyed = ads.mrecDestroyed;
  tutorial->Hide(false);
  EXPECT_EQ(ads.mrecShown, 0);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(TwoPlayerTest, TheResultPopupWritesTheWinnerAndAsksForItsInterstitial) {
  WinGame2PlayerPopup* win = popups.winGame;
  // German makes the expected texts differ from the English terms, so a result written without
  // translation would fail.
  engine::Localization::SetLanguage("de");
  struct Case {
    PlayerID winner;
    bool twoPlayers;
    const char* where;
    const char* text;
    engine::SpritePtr flag;  // both flags afterwards
  };
  // The order of the rows matters. A draw leaves the flags alone, so each None row expects the
  // flag of the winner in the row before it. The interstitial's name follows is2Player and not the
  // winner.
  const Case cases[] = {
      {PlayerID::PlayerRed, true, "Inter_WinGameMode2Player", "ROT GEWINNT!!!", win->spriteFlagRed},
      {PlayerID::None, false, "Inter_WinGameModeBot", "UNENTSCHIEDEN!!!", win->spriteFlagRed},  // a draw keeps them
      {PlayerID::PlayerBlue, false, "Inter_WinGameModeBot", "BLAU GEWINNT!!!", win->spriteFlagBlue},
      {PlayerID::None, true, "Inter_WinGameMode2Player", "UNENTSCHIEDEN!!!", win->spriteFlagBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Emptied in each round so that entry 0 is the request made by this Show().
    ads.inters.clear();
    match->is2Player = c.twoPlayers;
    win->Show(std::any(c.winner));
    ASSERT_EQ(ads.inters.size(), 1u);
    EXPECT_EQ(ads.inters[0].where, c.where);
    EXPECT_EQ(win->txtPlayerWinAfter->text, c.text);
    EXPECT_EQ(win->txtPlayerWinBefor->text, c.text);
    EXPECT_EQ(win->imgFlag1->sprite, c.flag);
    EXPECT_EQ(win->imgFlag2->sprite, c.flag);
    EXPECT_TRUE(win->txtPlayerWinAfter->gameObject().activeSelf());
    EXPECT_TRUE(win->cup->activeSelf());
    // The count is taken while the interstitial is still open. Calling done() plays its end, and
    // only then do the winner text and cup go away and the medium rectangle come up.
    const int shown = ads.mrecShown;
    ads.inters[0].done();
    EXPECT_FALSE(win->txtPlayerWinAfter->gameObject().activeSelf());
    EXPECT_FALSE(win->cup->activeSelf());
    EXPECT_EQ(ads.mrecShown, shown + 1);
    win->Hide(false);
  }
  // The language is static and outlives the fixture, and other tests here compare English texts.
  engine::Localization::SetLanguage("en");
}

TEST_F(TwoPlayerTest, AnInterstitialEndingAfterThePlayerLeftDoesNotBringTheAdBack) {
  WinGame2PlayerPopup* win = popups.winGame;
  struct Case {
    const char* name;
    void (WinGame2PlayerPopup::*leave)();
  };
  // Replay has to stay last. Each round hides the mode popup first, so its being up after the loop
  // can only be the work of _OnReplay().
  const Case cases[] = {{"home", &WinGame2PlayerPopup::_OnBackHome}, {"replay", &WinGame2PlayerPopup::_OnReplay}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads.inters.clear();
    popups.selectMode->Hide(false);
    win->Show(std::any(PlayerID::PlayerRed));
    (win->*c.leave)();
    EXPECT_TRUE(Blocking());
    Seconds(1.0f);
    EXPECT_FALSE(win->IsShow());
    const int shown = ads.mrecShown;
    ASSERT_EQ(ads.inters.size(), 1u);
    // The interstitial ends only now, when the result popup is already hidden. Its callback still
    // runs, but the ad count must stay where it was.
    ads.inters[0].done();
    EXPECT_EQ(ads.mrecShown, shown);
  }
  // Replay put the mode popup up before reloading.
  EXPECT_TRUE(popups.selectMode->IsShow());
}

TEST_F(TwoPlayerTest, ASecondShowWhileUpRewritesAndAsksAgain) {
  WinGame2PlayerPopup* win = popups.winGame;
  win->Show(std::any(PlayerID::PlayerRed));
  win->Show(std::any(PlayerID::PlayerBlue));
  EXPECT_EQ(ads.inters.size(), 2u);
  EXPECT_EQ(win->txtPlayerWinBefor->text, "BLUE WIN!!!");
  // A payload that is no player counts as a draw.
  win->Show(std::any(std::string("x")));
  EXPECT_EQ(win->txtPlayerWinBefor->text, "DRAW!!!");
}

TEST_F(TwoPlayerTest, TheResultTermsAreTranslatedInEveryLanguage) {
  for (const auto& language : engine::Localization::Languages()) {
    // The constants serve as both lookup key and English wording, so English is allowed to equal
    // its term. In other languages an equal text would mean that the term was left untranslated.
    for (const char* term : {WinGame2PlayerPopup::TEXT_RED_WIN, WinGame2PlayerPopup::TEXT_BLUE_WIN,
                             WinGame2PlayerPopup::TEXT_DRAW}) {
      SCOPED_TRACE(language.code + " " + term);
      const std::string text = engine::Localization::Translate(term, language.code);
      EXPECT_FALSE(text.empty());
      if (language.code != "en") {
        EXPECT_NE(text, term);
      }
    }
  }
}

TEST_F(TwoPlayerTest, TheScorePanelLeavesRoomForTheBannerAndWritesTheScores) {
  GameObject* g = e.CreateObject("Panel", canvas);
  auto* rect = g->AddComponent<engine::ui::RectTransform>();
  rect->SetAnchorMin({0.0f, 0.0f});
  rect->SetAnchorMax({1.0f, 1.0f});
  auto* panel = g->AddComponent<UIGamePlayBase>();
  panel->textRed = engine::ui::CreateText(*g, "Red", "", engine::ui::Place::Center({100, 100}));
  panel->textBlue = engine::ui::CreateText(*g, "Blue", "", engine::ui::Place::Center({100, 100}));
  Frame();
  // The anchors stretch the panel over its parent, so sizeDelta is the difference from the
  // parent's size. With the pivot in the middle, 150 less height and a shift of 75 up raise the
  // bottom edge by 150 and leave the top where it was.
  EXPECT_EQ(rect->sizeDelta(), glm::vec2(0.0f, -150.0f));
  EXPECT_EQ(rect->anchoredPosition(), glm::vec2(0.0f, 75.0f));
  match->scorePlayerRed = 3;
  match->scorePlayerBlue = -1;
  panel->SetScore();
  EXPECT_EQ(panel->textRed->text, "3");
  EXPECT_EQ(panel->textBlue->text, "-1");
  match->State = GameStateType::Playing;
  panel->_OnButonExit();
  EXPECT_EQ(match->State, GameStateType::End);
}

}  // namespace

namespace {

// Derives from KitTest directly, so the registry and the match found below are those made by the
// home screen and not by TwoPlayerTest's SetUp().
class HomeTwoPlayerTest : public kit_test::KitTest {};

TEST_F(HomeTwoPlayerTest, TheHomeScreenBringsThePopupsAndAMatchStateThatOutlivesIt) {
  e.scenes().Register("HomeTest", [](engine::Scene& s) { Tranquo::Home::BuildHomeUi(s); });
  // Loaded additively, so the scene can be unloaded later while the rest of the engine's objects
  // stay.
  e.scenes().LoadScene("HomeTest", engine::LoadSceneMode::Additive);
  Frame(2);
  UI::UIManager* registry = UI::UIManager::Instance();
  ASSERT_NE(registry, nullptr);
  // The registry holds the popups by a base type. The cast gives null for an empty entry as well
  // as for a popup of the wrong class, so one check covers both.
  EXPECT_NE(dynamic_cast<PopupSelectMode*>(registry->popupSelectMode.get()), nullptr);
  EXPECT_NE(dynamic_cast<PopupChooseDifficulty*>(registry->popupChooseDifficulty.get()), nullptr);
  EXPECT_NE(dynamic_cast<Tutorial2PlayerPopup*>(registry->tutorial2PlayerPopup.get()), nullptr);
  EXPECT_NE(dynamic_cast<WinGame2PlayerPopup*>(registry->popupWinGame2Player.get()), nullptr);
  // The click blocker lies over the popups it guards.
  engine::GameObject* blocker = registry->imageStopClick.get();
  ASSERT_NE(blocker, nullptr);
  EXPECT_EQ(blocker->transform().GetSiblingIndex(), blocker->parent()->transform().childCount() - 1);
  TwoPlayerMiniGameManager* match = TwoPlayerMiniGameManager::Instance();
  ASSERT_NE(match, nullptr);
  e.scenes().UnloadSceneAsync("HomeTest");
  Frame(2);
  // The same pointer must come back after the home scene is gone: a new manager would have lost
  // the scores and the chosen mode.
  EXPECT_EQ(TwoPlayerMiniGameManager::Instance(), match);
}

}  // namespace
