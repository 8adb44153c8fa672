// The shared in-game popups (countdown, cover wipe, turn banner, game over), the information
// popups (tutorial carousel, relieved-stress, no-internet, update), the in-game home bar, the
// loading popup and caption, and the random-game pick.

#include "tests/shell_home/home_fixture.h"

#include <set>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "shell/game_manager.h"
#include "shell/home/game_popups.h"
#include "shell/home/home_builder.h"
#include "shell/home/home_popups.h"
#include "shell/home/info_popups.h"
#include "shell/home/ui_manager.h"
#include "shell/internet_check.h"
#include "shell/kit/two_player_art.h"
#include "shell/load_scene_manager.h"

namespace {

using namespace Tranquo;
using namespace Tranquo::UI;
using engine::GameObject;
using engine::ui::Place;
namespace TP = Tranquo::UI::TutorialPopup;

// Drives the shell's popups one by one and checks what a player would notice: texts, colours,
// positions, sounds, ads asked for and which buttons can be pressed. Panel builds a switched-off
// popup with one timed item under the shared canvas, and each test wires the child objects that
// its popup needs. Where the registry takes part, it is built under an inactive holder that is
// switched on once the fields are set. Time passes only through Frame, Seconds and RunBot style
// stepping, so a check placed right after a call sees what the call did by itself.
class PopupsTest : public home_test::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    canvas = engine::ui::CreateCanvas(e, "Canvas");
    MakeFeedbackSystems();
    Frame();
  }
  void TearDown() override {
    // The source is shared by the whole program and one test sets a lambda that refers to its own
    // local, so it is cleared after each test.
    InternetCheck::SetReachabilitySource(nullptr);
    HomeTest::TearDown();
  }
  // A panel with a controller and one timing-only item (0.2 s each way).
  template <class P>
  P* Panel(const std::string& name, GameObject* parent = nullptr) {
    GameObject* g = e.CreateObject(name, parent ? parent : canvas);
    g->AddComponent<engine::ui::RectTransform>();
    // Switched off before the popup component is added, so work tied to becoming active waits
    // until the test shows the panel or switches it on.
    g->SetActive(false);
    auto* p = g->AddComponent<P>();
    auto* controller = g->AddComponent<MenuAnimationControl>();
    controller->menuItems.push_back(e.CreateObject("Item", g)->AddComponent<QuorTools::UIAnimation::MenuItemActive>());
    return p;
  }
  engine::ui::Button* ButtonIn(GameObject& parent, const std::string& name) {
    return engine::ui::CreateButton(parent, name, name, Place::Center({120, 120}));
  }

  GameObject* canvas = nullptr;
  engine::Audio& audio = e.GetModule<engine::Audio>();
  SoundBank& bank = e.GetModule<SoundBank>();
};

TEST_F(PopupsTest, TheCountdownShowsItsSecondsWithATickEachThenTheWhistle) {
  GameObject* g = e.CreateObject("CountDown", canvas);
  g->AddComponent<engine::ui::RectTransform>();
  auto* countdown = g->AddComponent<PopupCountDown>();
  countdown->txtTime = engine::ui::CreateText(*g, "Time", "", Place::Center({300, 200}));
  countdown->soundTimeCount = bank.Tick();
  countdown->soundWhistle = bank.Whistle();
  g->SetActive(false);
  struct Case {
    float start;
    std::vector<std::string> texts;
  };
  // The count goes down by one from the start value for as long as it is above zero, so 2.5 gives
  // 2.5, 1.5 and 0.5. A start of zero or less shows no number and goes straight to the whistle.
  const Case cases[] = {{3.0f, {"3", "2", "1"}}, {2.5f, {"2.5", "1.5", "0.5"}}, {1.0f, {"1"}}, {0.0f, {}}, {-1.0f, {}}};
  for (const Case& c : cases) {
    const int playsBefore = audio.playCount();
    countdown->Show(c.start);
    std::vector<std::string> seen;
    std::vector<int> ticksAtText;
    int frames = 0;
    // The limit keeps a countdown that never ends from hanging the test. The longest case needs
    // about 180 frames.
    for (; frames < 400 && g->activeSelf(); ++frames) {
      engine::ui::Text* t = countdown->txtTime.get();
      // A text is noted once, when it first differs from the one before. The check for an active
      // text keeps out an old number that is not on show.
      if (t->gameObject().activeSelf() && (seen.empty() || seen.back() != t->text)) {
        seen.push_back(t->text);
        ticksAtText.push_back(audio.playCount() - playsBefore);
      }
      Frame();
    }
    EXPECT_EQ(seen, c.texts) << c.start;
    // When number i first appears, i + 1 sounds have played: its own tick is already out and the
    // whistle is not. For a start of 3 the counts are 1, 2 and 3.
    for (std::size_t i = 0; i < ticksAtText.size(); ++i) EXPECT_EQ(ticksAtText[i], static_cast<int>(i) + 1) << c.start;
    // One tick for each number plus the whistle: four sounds for a start of 3, a single one for 0
    // or -1.
    EXPECT_EQ(audio.playCount() - playsBefore, static_cast<int>(c.texts.size()) + 1) << c.start;
    EXPECT_EQ(audio.lastClipName(), "whistle");
    // One second a number (frames counted from the show; the whistle switches it off).
    EXPECT_NEAR(frames, 60 * static_cast<int>(c.texts.size()), 2) << c.start;
  }
}

TEST_F(PopupsTest, TheCoverWipeRunsItsCallbackWhileTheScreenIsCovered) {
  auto* cover = Panel<CoverPopup>("Cover");
  cover->gameObject().SetActive(true);
  cover->coverImage = engine::ui::CreateImage(cover->gameObject(), "CoverImage", engine::Color::White(), Place::Stretch());
  cover->hidePos = {0.0f, 2400.0f};
  Frame();
  auto* rect = cover->coverImage->rectTransform();
  // Values that a real run cannot give, so a callback that never runs fails the checks below.
  double calledAt = -1.0;
  glm::vec2 coveredAt{-1.0f};
  const double t0 = e.time().time;
  cover->ShowCover([&] {
    calledAt = e.time().time - t0;
    coveredAt = rect->anchoredPosition();
  });
  // The image is put at its hidden place within the call, before the first step of the wipe.
  EXPECT_EQ(rect->anchoredPosition(), glm::vec2(0.0f, 2400.0f));
  Seconds(0.45f);
  // The way in takes 0.3 s and the callback runs at its end, with the image at y 0. At 0.45 it is
  // already leaving, and by 0.65 it is back at 2400.
  EXPECT_NEAR(calledAt, 0.3, 0.02);
  EXPECT_NEAR(coveredAt.y, 0.0f, 0.5f);
  EXPECT_GT(rect->anchoredPosition().y, 0.0f);  // on its way out again
  Seconds(0.2f);
  EXPECT_NEAR(rect->anchoredPosition().y, 2400.0f, 0.5f);
  cover->ShowCover(nullptr);  // no callback: it still covers and uncovers
  Seconds(0.65f);
  EXPECT_NEAR(rect->anchoredPosition().y, 2400.0f, 0.5f);
}

TEST_F(PopupsTest, TheTurnBannerStandsForItsSideAndGoesAfterItsTime) {
  GameObject* g = e.CreateObject("SetTurn", canvas);
  g->AddComponent<engine::ui::RectTransform>();
  auto* turn = g->AddComponent<PopupSetTurn>();
  turn->backGround = engine::ui::CreateImage(*g, "Back", engine::Color::White(), Place::Stretch());
  turn->image = engine::ui::CreateImage(*g, "Banner", engine::Color::White(), Place::Center({400, 120}));
  // Only the height of these two markers matters: the banner takes the y of the side whose turn it
  // is.
  turn->playerRed = &engine::ui::CreateRect(*g, "Red", Place::Center({10, 10}, {0, -700}))->gameObject();
  turn->playerBlue = &engine::ui::CreateRect(*g, "Blue", Place::Center({10, 10}, {0, 700}))->gameObject();
  turn->txtTurnPlayerRed = &engine::ui::CreateText(*g, "RedTurn", "Your turn", Place::Center({300, 80}))->gameObject();
  turn->txtTurnPlayerBlue = &engine::ui::CreateText(*g, "BlueTurn", "Your turn", Place::Center({300, 80}))->gameObject();
  turn->colorRed = engine::Color(0.9f, 0.3f, 0.3f, 1.0f);
  turn->colorBlue = engine::Color(0.3f, 0.4f, 0.9f, 1.0f);
  turn->image->gameObject().SetActive(false);
  Frame();
  engine::LogCapture log;
  turn->SetTurnPlay(true);
  EXPECT_TRUE(log.Contains("isPlayerRed : True"));
  EXPECT_EQ(turn->image->color, turn->colorRed);
  // The backdrop: the side's colour, its own channel lowered by 50 (so 0), opaque.
  EXPECT_EQ(turn->backGround->color, engine::Color(0.0f, 0.3f, 0.3f, 1.0f));
  EXPECT_TRUE(turn->image->gameObject().activeSelf());
  // Compared in world positions, as the banner and the marker are separate objects placed by their
  // own rectangles.
  EXPECT_NEAR(turn->image->transform().position().y, turn->playerRed->transform().position().y, 0.01f);
  EXPECT_TRUE(turn->txtTurnPlayerRed->activeSelf());
  EXPECT_FALSE(turn->txtTurnPlayerBlue->activeSelf());
  // The first call's timer is due at 1.0 s and the second call comes at 0.5. The check after
  // another 0.55 s is at 1.05, when the second call has had little more than half of its second.
  Seconds(0.5f);
  turn->SetTurnPlay(false);  // a second call within the time moves and recolours it
  EXPECT_NEAR(turn->image->transform().position().y, turn->playerBlue->transform().position().y, 0.01f);
  EXPECT_EQ(turn->backGround->color, engine::Color(0.3f, 0.4f, 0.0f, 1.0f));
  Seconds(0.55f);  // ... but the first call's second is up
  EXPECT_FALSE(turn->image->gameObject().activeSelf());
  // Lets the second call's timer, due at about 1.5 s, run out before the next part, where it could
  // switch off a banner under test.
  Seconds(1.0f);

  // The blue side's turn by the running match: the computer's turn has no banner.
  struct Case {
    bool is2Player;
    bool banner;
  };
  Tranquo::TwoPlayerMiniGameManager* match = Tranquo::Kit::EnsureTwoPlayerManager(e);
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    match->is2Player = c.is2Player;
    turn->SetTurnPlay(false);
    // The colour is set in both cases, so only the banner's visibility tells the computer's turn
    // from a second player's.
    EXPECT_EQ(turn->image->color, turn->colorBlue);
    EXPECT_EQ(turn->image->gameObject().activeSelf(), c.banner) << "two players " << c.is2Player;
    // Longer than the banner's second, so the timer of this case is over before the next one
    // begins.
    Seconds(1.1f);
  }
}

TEST_F(PopupsTest, GameOverShowsTheScoresAndAsksForTheInterstitialEveryShow) {
  auto* over = Panel<PopupGameOver>("GameOver");
  over->txtScore = engine::ui::CreateText(over->gameObject(), "Score", "", Place::Center({300, 100}));
  over->txtBestScore = engine::ui::CreateText(over->gameObject(), "Best", "", Place::Center({300, 100}));
  engine::LogCapture log;
  over->ShowAndSetScore(12, 40);
  EXPECT_EQ(over->txtScore->text, "12");
  EXPECT_EQ(over->txtBestScore->text, "40");
  EXPECT_TRUE(over->canShowInter);
  // Stops the test here if no ad was asked for, since the next line reads the first entry.
  ASSERT_EQ(ads.inters.size(), 1u);
  EXPECT_EQ(ads.inters[0].where, "Inter_EndGame1Player");
  EXPECT_TRUE(log.Contains("CountReloadGameScene : 0"));
  over->ShowAndSetScore(13, 40);  // already shown: the texts change and the ad is asked for again
  EXPECT_EQ(over->txtScore->text, "13");
  EXPECT_EQ(ads.inters.size(), 2u);
  over->Hide(false);
  // With the switch off, neither the request nor the log line of the reload count may appear, so
  // the count of ads stays at 2.
  over->isShowInter = false;
  log.Clear();
  over->ShowAndSetScore(1, 40);
  EXPECT_EQ(ads.inters.size(), 2u);
  EXPECT_FALSE(log.Contains("CountReloadGameScene"));
  over->_OnButtonGoHome();
  Seconds(0.3f);
  EXPECT_FALSE(over->IsShow());
}

// One row of expectations: pages is the number of pages and page the zero-based one to turn to.
// Previous and next are judged by being active, okay by being interactable.
struct CarouselCase {
  int pages;
  int page;
  bool previous, next, okay;
};

TEST_F(PopupsTest, TheTutorialButtonsFollowThePage) {
  // Previous is missing on the first page and next on the last, and okay can be pressed only on
  // the last. With a single page both rules meet, which leaves okay alone.
  const CarouselCase cases[] = {{1, 0, false, false, true},
                                {3, 0, false, true, false},
                                {3, 1, true, true, false},
                                {3, 2, true, false, true},
                                {2, 1, true, false, true}};
  for (const CarouselCase& c : cases) {
    auto* popup = Panel<TP::TutorialPopup>("Tutorial");
    GameObject& g = popup->gameObject();
    popup->icon = engine::ui::CreateImage(g, "Icon", engine::Color::White(), Place::Center({200, 200}));
    popup->content = engine::ui::CreateText(g, "Content", "", Place::Center({600, 200}));
    auto* next = ButtonIn(g, "Next")->gameObject().AddComponent<TP::NextButton>();
    auto* previous = ButtonIn(g, "Previous")->gameObject().AddComponent<TP::PreviousButton>();
    auto* okay = ButtonIn(g, "Okay")->gameObject().AddComponent<TP::OkayButton>();
    // The links run both ways: the buttons need the popup to act on, and the popup needs the
    // buttons to update them when the page changes.
    next->tutorialPopup = previous->tutorialPopup = okay->tutorialPopup = popup;
    popup->nextButton = next;
    popup->previousButton = previous;
    popup->okayButton = okay;
    // The pages must be in the list before the object is switched on, because that is when page 0
    // is shown.
    for (int i = 0; i < c.pages; ++i) popup->tutorialInforList.push_back({TP::ContentType::BySprite, nullptr, {}, "page"});
    g.SetActive(true);  // becoming active shows page 0
    EXPECT_EQ(popup->currentPanel, 0);
    popup->ChangePanel(c.page);
    EXPECT_EQ(previous->gameObject().activeSelf(), c.previous) << c.pages << " pages, page " << c.page;
    EXPECT_EQ(next->gameObject().activeSelf(), c.next) << c.pages << " pages, page " << c.page;
    EXPECT_EQ(okay->ThisButton()->interactable(), c.okay) << c.pages << " pages, page " << c.page;
    EXPECT_EQ(okay->pulsing(), c.okay);
    if (!c.okay) {
      // A button that does not pulse must stand at its normal size, not at some size from the
      // middle of a pulse.
      EXPECT_FLOAT_EQ(okay->transform().localScale().x, 1.0f);
    }
    // Each case builds a new popup, so no page or button state carries over to the next.
    Destroy(&g);
    Frame();
  }
}

TEST_F(PopupsTest, TheCarouselWalksItsPagesAndClosesWithOkay) {
  auto* popup = Panel<TP::TutorialPopup>("Tutorial");
  GameObject& g = popup->gameObject();
  popup->icon = engine::ui::CreateImage(g, "Icon", engine::Color::White(), Place::Center({200, 200}));
  popup->content = engine::ui::CreateText(g, "Content", "", Place::Center({600, 200}));
  auto* next = ButtonIn(g, "Next")->gameObject().AddComponent<TP::NextButton>();
  auto* okay = ButtonIn(g, "Okay")->gameObject().AddComponent<TP::OkayButton>();
  next->tutorialPopup = okay->tutorialPopup = popup;
  popup->nextButton = next;
  popup->okayButton = okay;
  GameObject* overview = &engine::ui::CreateRect(g, "Overview", Place::Center({10, 10}))->gameObject();
  // The object of a prefab page stays off until its page is reached. The previous button is left
  // unset in this test, and the walk has to work without it.
  overview->SetActive(false);
  popup->tutorialInforList = {{TP::ContentType::BySprite, engine::ui::CircleSprite(), {}, "Tap the bubbles"},
                              {TP::ContentType::ByPrefab, nullptr, overview, "Slide a finger"}};
  g.SetActive(true);
  EXPECT_EQ(popup->content->text, "Tap the bubbles");
  EXPECT_EQ(popup->icon->sprite, engine::ui::CircleSprite());
  next->ThisButton()->Press();
  EXPECT_EQ(popup->currentPanel, 1);
  EXPECT_TRUE(overview->activeSelf());
  // The two kinds of page exclude each other: the prefab page switches its object on and the icon
  // off.
  EXPECT_FALSE(popup->icon->enabled());
  EXPECT_FALSE(next->gameObject().activeSelf());
  okay->ThisButton()->Press();
  Seconds(0.3f);
  EXPECT_FALSE(popup->IsShow());
}

TEST_F(PopupsTest, HowToPlayIsShownOncePerInstallation) {
  auto* first = Panel<TP::TutorialPopup>("TutorialA");
  auto* second = Panel<TP::TutorialPopup>("TutorialB");
  for (auto* p : {first, second}) p->tutorialInforList = {{TP::ContentType::BySprite, nullptr, {}, "page"}};
  // Showing the panel also stores the mark, which the next line reads back from the settings.
  first->ShowFirstHowToPlayPanel();
  EXPECT_TRUE(first->IsShow());
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("HowToPlay", 0), 1);
  second->ShowFirstHowToPlayPanel();  // another game: the mark is shared
  EXPECT_FALSE(second->IsShow());
  // The flag is set even though this panel was not shown, so it does not mean that the panel is
  // open.
  EXPECT_TRUE(second->isShowHowToPlayPanel);
}

TEST_F(PopupsTest, TheRelievedStressBackHomeRunsTheContinuationBeforeLeaving) {
  // Writes the request for an interstitial into the same log as the continuation, so that one
  // comparison checks their order. The other members give fixed answers.
  struct Facade : IServiceFacade {
    std::vector<std::string>* log = nullptr;
    void ShowInterAds(float, const std::string& where, int, std::function<void()>, bool) override {
      log->push_back("inter " + where);
    }
    void ShowAppOpenAd() override {}
    bool IsJustLaunch() const override { return false; }
    void SetIsJustLaunch(bool) override {}
    void SetCountInterCap(int) override {}
    std::string Version() const override { return "0"; }
    bool IsShowInterAtExitMinigame() const override { return true; }
    bool IsSortCategory() const override { return true; }
  } facade;
  std::vector<std::string> log;
  facade.log = &log;
  FrameHooks::SetFacade(&facade);
  GameObject* flowObject = e.CreateObject("Flow");
  flowObject->AddComponent<GameManager>()->SetEnabled(false);

  auto* popup = Panel<RelievedStressPopup::RelievedStressPopup>("Relieved");
  auto* back = ButtonIn(popup->gameObject(), "Home")->gameObject().AddComponent<RelievedStressPopup::BackHomeButton>();
  back->popup = popup;
  popup->backHomeButton = back;
  popup->continueButton = ButtonIn(popup->gameObject(), "Continue");
  Frame();
  // The last argument is the continuation that this popup takes besides the four callbacks. The
  // back home button has to run it as well, before the ad is asked for.
  popup->Show({}, 0.0f, true, {}, {}, {}, [&log] { log.push_back("continue the game"); });
  EXPECT_EQ(ads.mrecShown, 1);
  // The switch covers both buttons. It has to be turned on again before the press below, which
  // would otherwise do nothing.
  popup->SetIneteractableButton(false);
  EXPECT_FALSE(back->ThisButton()->interactable());
  EXPECT_FALSE(popup->continueButton->interactable());
  popup->SetIneteractableButton(true);
  back->ThisButton()->Press();
  EXPECT_EQ(log, (std::vector<std::string>{"continue the game", "inter Inter_BackHome"}));
  // No frame has run since the press, so the popup closed within it, without an animation.
  EXPECT_FALSE(popup->IsShow());
  EXPECT_EQ(ads.mrecDestroyed, 1);
}

TEST_F(PopupsTest, TheNoInternetPopupHidesItselfWhenTheConnectionIsBack) {
  bool online = false;
  // Captured by reference, so changing the local variable later acts as the connection coming
  // back.
  InternetCheck::SetReachabilitySource([&online] { return online; });
  GameObject* holder = e.CreateObject("Registry", canvas);
  // Kept off until the popup is set in the registry, through which the connection check reaches
  // it.
  holder->SetActive(false);
  auto* registry = holder->AddComponent<UIManager>();
  auto* offline = Panel<NoInternet::NoInternetPopup>("NoInternet", holder);
  registry->noInternetPopup = offline;
  holder->SetActive(true);
  Frame();
  InternetCheck::CheckInternetConnection();
  EXPECT_TRUE(offline->IsShow());
  Seconds(1.0f);  // it checks every frame and stays
  EXPECT_TRUE(offline->IsShow());
  online = true;
  Frame(2);
  // Still hiding, not gone: the hide is animated. If the check of each frame started it afresh, it
  // would not be over after the 0.3 s below.
  EXPECT_TRUE(offline->IsHiding());  // its hide animation runs; the checks of each frame do not restart it
  Seconds(0.3f);
  EXPECT_FALSE(offline->IsShow());
}

TEST_F(PopupsTest, TheUpdatePopupShowsTheVersionAndHoldsTheAd) {
  auto* update = Panel<UpdatePopup::UpdatePopup>("Update");
  update->versionText = engine::ui::CreateText(update->gameObject(), "Version", "", Place::Center({300, 100}));
  update->Show();
  EXPECT_EQ(update->versionText->text, "Version 0");
  EXPECT_EQ(ads.mrecShown, 1);
  update->Hide();
  // No frame has run since the animated hide began, so the ad goes at the start of the hide and
  // does not stay until its end.
  EXPECT_EQ(ads.mrecDestroyed, 1);
}

TEST_F(PopupsTest, TheInGameHomeBarLocksItselfOnBackHome) {
  auto* bar = Panel<MiniGameHomePopup::MiniGameHomePopup>("HomeBar");
  auto* back = ButtonIn(bar->gameObject(), "Back")->gameObject().AddComponent<MiniGameHomePopup::BackHomeButton>();
  auto* settings = ButtonIn(bar->gameObject(), "Settings")->gameObject().AddComponent<MiniGameHomePopup::SettingButton>();
  back->popup = settings->popup = bar;
  bar->backHomeButton = back;
  bar->settingButton = settings;
  int unloads = 0;
  // Counts the unload events, which is how a press on back home becomes visible here without a
  // scene to unload.
  QuorTools::EventDispatcher::instance().AddListener(
      QuorTools::EventName::OnUnloadMiniGameScene,
      QuorTools::EventHandler::Make(bar, "test", [&unloads](QuorTools::EventName, const std::any&) { ++unloads; }));
  // The buttons are locked first, so that finding them armed afterwards proves that the show did
  // it.
  bar->SetActiveAllButton(false);
  bar->Show();  // showing the bar arms its buttons
  EXPECT_TRUE(back->ThisButton()->interactable());
  back->ThisButton()->Press();
  EXPECT_EQ(unloads, 1);
  // One press locks the whole bar, the settings button included, so nothing else can be started
  // while the game is being left.
  EXPECT_FALSE(back->ThisButton()->interactable());
  EXPECT_FALSE(settings->ThisButton()->interactable());
  back->ThisButton()->Press();  // a second press is impossible
  EXPECT_EQ(unloads, 1);
  bar->Hide(false);
  bar->Show();
  // The lock lasts only until the next show, so a bar that is used again for another game can be
  // pressed.
  EXPECT_TRUE(settings->ThisButton()->interactable());
}

TEST_F(PopupsTest, TheAdsLoadingPanelLetsTapsThroughWhileItFades) {
  // Fills the canvas beneath the panel, so a tap that the panel lets through lands on this button
  // wherever it is made.
  auto* under = engine::ui::CreateButton(*canvas, "Under", "Under", Place::Stretch());
  auto* panel = Panel<LoadingAdsPopup>("LoadingAds");
  Place::Stretch().ApplyTo(*panel->gameObject().GetComponent<engine::ui::RectTransform>());
  panel->gameObject().AddComponent<engine::ui::CanvasGroup>();
  engine::ui::CreateImage(panel->gameObject(), "Backdrop", engine::Color::Black().WithAlpha(0.5f), Place::Stretch());
  Frame();
  const glm::vec2 centre{540.0f, 960.0f};
  // The first result of the raycast is the topmost object, the one a tap at the centre of the 1080
  // by 1920 screen would reach.
  auto top = [&] {
    std::vector<engine::RaycastResult> hits = ui.RaycastAll(centre);
    return hits.empty() ? std::string() : hits.front().gameObject->name();
  };
  struct Case {
    bool showing;
    float after;  // seconds after the show or the hide began
    const char* hit;
  };
  // The hide lasts 0.2 s, so 0.05 and 0.15 both fall inside the fade, near its start and near its
  // end. The backdrop must stop taking taps when the hide starts, not when it ends.
  for (const Case c : {Case{true, 0.5f, "Backdrop"}, Case{false, 0.05f, "Under"}, Case{false, 0.15f, "Under"}}) {
    if (c.showing) {
      panel->Show();
    } else {
      // A fade is measured from a panel that is fully shown, so the show is given time to finish
      // first.
      panel->Show();
      Seconds(0.5f);
      panel->Hide(true);
    }
    Seconds(c.after);
    EXPECT_EQ(top(), c.hit) << (c.showing ? "shown " : "fading ") << c.after;
    // Ends the case at once, including a fade still running, so the next show is not made on a
    // panel that is hiding.
    panel->Hide(false);
  }
  (void)under;
}

TEST_F(PopupsTest, AShowDuringTheBarsHideBringsItBack) {
  auto* bar = Panel<MiniGameHomePopup::MiniGameHomePopup>("HomeBar");
  Frame();
  // Seconds into the bar's 0.2 s hide when it is asked back (settings closed, a restart).
  for (float into : {0.0f, 0.1f, 0.18f, 0.5f}) {
    bar->Show();
    Seconds(0.3f);
    bar->Hide(true);
    if (into > 0.0f) Seconds(into);
    bar->Show();
    // Long enough for the old hide to have ended and the new show to complete, so a late end of
    // the hide that switched the bar off would be seen.
    Seconds(0.5f);
    EXPECT_TRUE(bar->IsShow()) << into;
    EXPECT_FALSE(bar->IsHiding()) << into;
    bar->Hide(false);
  }
}

TEST_F(PopupsTest, SettingsFromAGameBringTheBarBackOnlyWhenTheGameUsesIt) {
  // The first game leaves the setting out and so gets the default, which uses the bar. The second
  // turns it off.
  home_test::TestCatalogue catalogue(
      R"({"iD": "BubbleWrap", "sceneName": "A"}, {"iD": "Piano", "sceneName": "B", "isUseMiniGameHomePopup": false})", "");
  GameObject* holder = e.CreateObject("Registry", canvas);
  holder->SetActive(false);
  auto* registry = holder->AddComponent<UIManager>();
  auto* loader = holder->AddComponent<LoadSceneManager>();
  loader->SetEnabled(false);
  auto* settingsPopup = Panel<PopupBase>("Settings", holder);
  auto* bar = Panel<MiniGameHomePopup::MiniGameHomePopup>("HomeBar", holder);
  auto* settings = ButtonIn(bar->gameObject(), "Settings")->gameObject().AddComponent<MiniGameHomePopup::SettingButton>();
  settings->popup = bar;
  bar->settingButton = settings;
  registry->settingPopup = settingsPopup;
  registry->miniGameHomePopup = bar;
  holder->SetActive(true);
  Frame();
  for (MiniGameId game : {MiniGameId::BubbleWrap, MiniGameId::Piano}) {
    // The game that is running decides whether the bar returns, so it is set before the settings
    // are opened.
    loader->currentGameScene = game;
    bar->Show();
    Seconds(0.3f);
    settings->ThisButton()->Press();
    EXPECT_TRUE(settingsPopup->IsShow());
    // The press locks the button at once, while the bar is still going through its hide.
    EXPECT_FALSE(settings->ThisButton()->interactable());
    Seconds(0.3f);
    EXPECT_FALSE(bar->IsShow());  // hidden while the settings are open
    settingsPopup->Hide();
    Seconds(0.3f);
    // Closing the settings brings the bar back for BubbleWrap only. For Piano it must stay hidden,
    // though the same button opened the settings.
    EXPECT_EQ(bar->IsShow(), game == MiniGameId::BubbleWrap) << QuorTools::EnumName(game);
    if (bar->IsShow()) {
      EXPECT_TRUE(settings->ThisButton()->interactable());
    }
    // Puts the bar away after the first game, so the second one starts from a hidden bar too.
    bar->Hide(false);
  }
}

TEST_F(PopupsTest, TheLoadingPopupAndItsCaption) {
  UI::LoadingScenePopup* popup = Home::CreateLoadingScenePopup(e, nullptr);
  // Used through the interface from here on, while the concrete popup serves to look at the slider
  // and the caption.
  ILoadingScenePopup& loading = *popup;
  loading.Show();
  EXPECT_TRUE(loading.IsShow());
  loading.SetProgress(0.4f);
  EXPECT_FLOAT_EQ(popup->loadingSlider->value(), 0.4f);
  auto* caption = popup->gameObject().GetComponentInChildren<Zorblax::UI::LoadingScenePopup::LoadingTextAnimation>();
  ASSERT_NE(caption, nullptr);
  engine::ui::Text* text = caption->GetComponent<engine::ui::Text>();
  std::vector<std::string> seen{text->text};
  // Samples the caption every 0.3 s after the first reading. The dots go 1, 2, 3 and back to 1, so
  // five readings cover the full cycle and its wrap.
  for (int i = 0; i < 4; ++i) {
    Seconds(0.3f);
    seen.push_back(text->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"LOADING.", "LOADING..", "LOADING...", "LOADING.", "LOADING.."}));
  loading.Hide(false);
  EXPECT_FALSE(loading.IsShow());
  loading.Show();  // the caption starts over with one dot
  Frame();
  // The last reading before the hide had two dots, so a single dot here shows that the caption was
  // reset and did not go on.
  EXPECT_EQ(text->text, "LOADING.");
}

TEST_F(PopupsTest, TheRandomGameIsAGameOfTheFirstTwentyThreeIds) {
  // The game's own catalogue has no BreakGlass (23): the pick covers 1 to 22 and never lands on 23.
  for (std::uint32_t seed : {1u, 7u, 42u}) {
    // Fixed seeds make the picks the same on every run, so a failure can be repeated from the seed
    // in its message.
    engine::Random::InitState(seed);
    std::set<int> seen;
    // Far more draws than the 22 possible games, about 90 for each if they come evenly, so that
    // every one of them should turn up.
    for (int i = 0; i < 2000; ++i) {
      const MiniGameId id = MainHomePopup::RandomGameButton::PickRandomGame();
      ASSERT_NE(MiniGames::GetMiniGameData(id), nullptr) << "seed " << seed << ": " << static_cast<int>(id);
      seen.insert(static_cast<int>(id));
    }
    EXPECT_EQ(*seen.begin(), 1) << seed;  // Bento
    EXPECT_EQ(*seen.rbegin(), 22) << seed;  // BuildWall
    // A smallest id of 1, a largest of 22 and 22 different values together mean that no id between
    // them is left out.
    EXPECT_EQ(seen.size(), 22u) << seed;
  }
  // A small catalogue: only its games of the range come up; none of the range gives None.
  struct Case {
    const char* entries;
    std::set<int> picks;
  };
  // In the first catalogue Suika lies outside the range and must not come up, while 23 can, now
  // that the catalogue has it. The last catalogue has no game in the range at all.
  const Case cases[] = {
      {R"({"iD": "Jigsaw", "sceneName": "J"}, {"iD": "Suika", "sceneName": "S"}, {"iD": "BreakGlass", "sceneName": "B"})",
       {2, 23}},
      {R"({"iD": "Heart", "sceneName": "H"})", {5}},
      {R"({"iD": "Suika", "sceneName": "S"}, {"iD": "BlockPuzzle", "sceneName": "B"})", {}},
  };
  for (const Case& c : cases) {
    home_test::TestCatalogue catalogue(c.entries, "");
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(static_cast<int>(MainHomePopup::RandomGameButton::PickRandomGame()));
    // An empty set of picks stands for None, whose value is 0, so the only result allowed there is
    // 0.
    EXPECT_EQ(seen, c.picks.empty() ? std::set<int>{0} : c.picks) << c.entries;
  }
}

}  // namespace
