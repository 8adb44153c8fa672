// The popup protocol (callback order and timing, shows and hides that do not fit the state), the
// close button, the registry's snap at start, and the base button.

#include "tests/shell_home/home_fixture.h"

#include "shell/home/audio_systems.h"
#include "shell/home/base_button.h"
#include "shell/home/popup_base.h"
#include "shell/home/ui_manager.h"

namespace {

using namespace Tranquo;
using namespace Tranquo::UI;
using QuorTools::UIAnimation::MenuAnimationControl;
using QuorTools::UIAnimation::MenuItemActive;
using QuorTools::UIAnimation::MenuItemState;

// Records hooks, callbacks and item snaps as strings in one shared log, then compares that log
// with the order and times the popups must keep. The fixture points this variable at its own
// vector in SetUp and clears it in TearDown, and Note writes through it in between. Most tests set
// a time mark, show or hide a panel with one timed item, let frames run and read the log. The last
// two wire a complete registry of popups and check how base buttons subscribe to a button's click.
std::vector<std::string>* gLog = nullptr;

void Note(const std::string& s) {
  if (gLog) gLog->push_back(s);
}

// A popup that notes its hooks.
class NotingPopup : public PopupBase {
 public:
  // Counts the calls that reach the override, so the close button test can tell that a press goes
  // through the subclass.
  int hides = 0;
  void Init() override { Note("Init"); }
  void ButtonAddListener() override {
    PopupBase::ButtonAddListener();
    Note("AddListener");
  }

 protected:
  void DoHide(bool hasAnimation) override {
    PopupBase::DoHide(hasAnimation);
    ++hides;
  }
};

// A timing-only item that notes when it is snapped.
class NotingItem : public MenuItemActive {
 public:
  std::string label;
  void PreviewHide() override {
    // The base snaps first, so the note means the item already has its hidden look.
    MenuItemActive::PreviewHide();
    Note("snap " + label);
  }
};

class PopupTest : public home_test::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    gLog = &log;
    GameObject* canvas = engine::ui::CreateCanvas(e, "Canvas");
    popup = MakePopup<NotingPopup>(*canvas, "Panel", 0.1f, 0.2f);
    Frame();
  }
  void TearDown() override {
    // Cleared before the base teardown, so nothing that runs there adds notes and the pointer does
    // not outlive the vector.
    gLog = nullptr;
    HomeTest::TearDown();
  }
  using GameObject = engine::GameObject;

  // A hidden panel whose controller has one item: show delay + time, hide time 0.2 s.
  template <class P>
  P* MakePopup(GameObject& parent, const std::string& name, float itemDelay, float itemTime) {
    GameObject* g = e.CreateObject(name, &parent);
    g->AddComponent<engine::ui::RectTransform>();
    auto* p = g->AddComponent<P>();
    auto* controller = g->AddComponent<MenuAnimationControl>();
    GameObject* itemObject = e.CreateObject("Item", g);
    auto* item = itemObject->AddComponent<NotingItem>();
    // The item carries its panel's name, so a "snap" note tells which popup was snapped.
    item->label = name;
    item->DelayShow = itemDelay;
    item->TimeShow = itemTime;
    item->TimeHide = 0.2f;
    controller->menuItems.push_back(item);
    g->SetActive(false);
    return p;
  }
  // The true includes inactive objects, which is needed because the panel is switched off between
  // shows.
  NotingItem* ItemOf(PopupBase* p) { return p->gameObject().GetComponentInChildren<NotingItem>(true); }
  // Show with every callback noting itself, and the time it ran.
  void ShowNoting(float delay = 0.0f, bool animated = true) {
    // The last callback also notes whether the popup still counts as shown at that moment, which
    // fixes the order of the callback and the switching off.
    popup->Show({}, delay, animated, [this] { Note("startShow@" + Now()); }, [this] { Note("completeShow@" + Now()); },
                [this] { Note("startHide@" + Now()); },
                [this] {
                  Note("completeHide@" + Now());
                  Note(popup->IsShow() ? "still shown" : "already hidden");
                });
  }
  // Seconds since Mark, with two decimals. Time moves only with frames, so anything that runs
  // inside the call right after Mark reads 0.00.
  std::string Now() {
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%.2f", e.time().time - t0);
    return buf;
  }
  void Mark() { t0 = e.time().time; }

  std::vector<std::string> log;
  NotingPopup* popup = nullptr;
  double t0 = 0.0;
};

TEST_F(PopupTest, CallbacksRunInOrderAtTheirTimes) {
  Mark();
  ShowNoting(0.5f);
  EXPECT_TRUE(popup->IsShow());
  // The delay of 0.5 s holds back only the animation: the hooks and the start callback have
  // already run when Show returns.
  EXPECT_EQ(log, (std::vector<std::string>{"Init", "AddListener", "startShow@0.00"}));
  Seconds(1.0f);  // the show ends at 0.5 + 0.1 + 0.2
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[3].substr(0, 13), "completeShow@");
  // "completeShow@" and "completeHide@" are both 13 characters long, so the time starts at index
  // 13. The tolerance leaves room for the frame on which the callback lands.
  EXPECT_NEAR(std::stof(log[3].substr(13)), 0.8f, 0.04f);
  log.clear();
  Mark();
  popup->Hide();
  EXPECT_EQ(log, (std::vector<std::string>{"startHide@0.00"}));
  EXPECT_TRUE(popup->IsShow());  // shown until the hide completes
  Seconds(0.5f);
  ASSERT_EQ(log.size(), 3u);
  // The hide takes the item's hide time of 0.2 s; the delays of the show play no part in it.
  EXPECT_NEAR(std::stof(log[1].substr(13)), 0.2f, 0.04f);
  EXPECT_EQ(log[2], "still shown");  // the callback runs before the panel goes off
  EXPECT_FALSE(popup->IsShow());
}

TEST_F(PopupTest, WithoutAnimationEverythingHappensInsideTheCall) {
  // The item starts from its hidden look, so the Showed state checked below must come from the
  // show without animation.
  ItemOf(popup)->PreviewHide();
  log.clear();
  Mark();
  // The delay of 0.7 s is dropped without animation, so the complete callback is also noted at
  // 0.00.
  ShowNoting(0.7f, false);
  EXPECT_EQ(log, (std::vector<std::string>{"Init", "AddListener", "startShow@0.00", "completeShow@0.00"}));
  EXPECT_EQ(ItemOf(popup)->ThisMenuItemState, MenuItemState::Showed);  // its shown look, not left hidden
  log.clear();
  popup->Hide(false);
  // The item is snapped to its hidden look only after the complete callback has run.
  EXPECT_EQ(log, (std::vector<std::string>{"startHide@0.00", "completeHide@0.00", "still shown", "snap Panel"}));
  EXPECT_FALSE(popup->IsShow());
}

TEST_F(PopupTest, ShowsAndHidesThatDoNotFitAreIgnored) {
  int secondCallbacks = 0;
  popup->Show();
  popup->Show(std::any(5), 0.0f, true, [&] { ++secondCallbacks; });  // shown: ignored
  // An ignored show must leave the data alone too: the first show passed none, so the 5 must not
  // appear here.
  EXPECT_FALSE(popup->data.has_value());
  Seconds(0.5f);
  popup->Hide();
  popup->Show(std::any(6), 0.0f, true, [&] { ++secondCallbacks; });  // hiding: ignored too
  Seconds(0.5f);
  EXPECT_FALSE(popup->IsShow());
  EXPECT_EQ(secondCallbacks, 0);
  popup->Hide();  // hidden: nothing
  EXPECT_FALSE(popup->IsShow());
}

TEST_F(PopupTest, ASecondHideDuringTheHideIsIgnored) {
  ShowNoting();
  Seconds(0.5f);
  log.clear();
  Mark();
  popup->Hide();
  // Halfway through the hide of 0.2 s. If the second call restarted it, the end would come near
  // 0.3 and miss the expected 0.2.
  Seconds(0.1f);
  popup->Hide();  // ignored: no restart, no second run of the callbacks
  Seconds(0.3f);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "startHide@0.00");
  EXPECT_NEAR(std::stof(log[1].substr(13)), 0.2f, 0.04f);
  EXPECT_FALSE(popup->IsShow());

  // A hide without animation cuts a running hide short; its callbacks still run once.
  ShowNoting();
  Seconds(0.5f);
  log.clear();
  popup->Hide();
  popup->Hide(false);
  EXPECT_FALSE(popup->IsShow());
  // Waits past the end of the hide that was cut short, so a second run of its callbacks would
  // still be counted.
  Seconds(0.5f);
  // The notes end in a time, so they are matched by their beginning: rfind with position 0 can
  // only match at the start.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("completeHide", 0) == 0; }),
            1);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("startHide", 0) == 0; }), 1);
}

TEST_F(PopupTest, AHideDuringTheShowMeansTheShowNeverCompletes) {
  ShowNoting(0.5f);
  Seconds(0.2f);
  // Falls within the delay of 0.5 s. Undisturbed, the show would end at 0.8, and the wait below
  // runs well past that.
  popup->Hide();
  Seconds(1.5f);
  EXPECT_FALSE(popup->IsShow());
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("completeShow", 0) == 0; }),
            0);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("completeHide", 0) == 0; }),
            1);
}

TEST_F(PopupTest, AHideUsesTheCallbacksOfTheLastSuccessfulShow) {
  ShowNoting();
  Seconds(0.5f);
  popup->Hide(false);
  log.clear();
  popup->Show();  // no callbacks: the earlier ones are gone
  popup->Hide(false);
  // The hooks run again on this second show, but none of the four callbacks from the first one
  // does.
  EXPECT_EQ(log, (std::vector<std::string>{"Init", "AddListener", "snap Panel"}));
}

TEST_F(PopupTest, TheCloseButtonHidesThroughTheSubclassWithFeedback) {
  MakeFeedbackSystems();
  auto* close = engine::ui::CreateButton(popup->gameObject(), "Close", "x", engine::ui::Place::Center({80, 80}));
  // Set before the show, because the show is what calls ButtonAddListener.
  popup->closeButton = close;
  Frame();
  auto& haptics = e.GetModule<engine::sdk::Haptics>();
  popup->Show();
  Seconds(0.5f);
  close->Press();
  EXPECT_EQ(popup->hides, 1);
  EXPECT_EQ(haptics.impactCount(engine::sdk::ImpactType::Light), 1);
  EXPECT_TRUE(popup->IsHiding());
  close->Press();  // the listener went with the hide's start
  EXPECT_EQ(popup->hides, 1);
  EXPECT_EQ(close->onClick.listenerCount(), 0);
  Seconds(0.5f);
  EXPECT_FALSE(popup->IsShow());
}

TEST_F(PopupTest, TheRegistrySnapsItsEighteenPopupsAtStart) {
  GameObject* canvas = engine::ui::CreateCanvas(e, "Registry");
  // The canvas is off while the fields are filled in, so the registry does not start before its
  // popups are in place.
  canvas->SetActive(false);
  auto* registry = e.CreateObject("UIManager", canvas)->AddComponent<UIManager>();
  std::vector<PopupBase*> made;
  const char* names[] = {"shelf", "home", "setting", "bar", "cheat", "push", "rate", "thanks", "update", "offline",
                         "favorite", "relieved", "offer", "wheel", "newItem", "mode", "difficulty", "win2", "tutorial2"};
  // Each panel has the index of its name, which the assignments below rely on. The panels replaced
  // by a starred one stay unregistered, so no snap of theirs may appear in the log.
  for (const char* n : names) made.push_back(MakePopup<PopupBase>(*canvas, n, 0.0f, 0.2f));
  // The registry's fields take the subclasses; test panels of the base stand in for the popups
  // that are only PopupBase there, the others are made as their own classes.
  registry->settingPopup = made[2];
  registry->cheatPopup = made[4];
  registry->ratePopup = made[6];
  registry->thankForRatingPopup = made[7];
  registry->offerPopup = made[12];
  registry->luckyWheelPopup = made[13];
  registry->newItemPopup = made[14];
  registry->popupSelectMode = made[15];
  registry->popupChooseDifficulty = made[16];
  registry->popupWinGame2Player = made[17];
  registry->tutorial2PlayerPopup = made[18];
  registry->shelfScrollView = MakePopup<ShelfScrollView>(*canvas, "shelf*", 0.0f, 0.2f);
  registry->homePopup = MakePopup<MainHomePopup::MainHomePopup>(*canvas, "home*", 0.0f, 0.2f);
  registry->miniGameHomePopup = MakePopup<MiniGameHomePopup::MiniGameHomePopup>(*canvas, "bar*", 0.0f, 0.2f);
  registry->pushPopup = MakePopup<PushPopup::PushPopup>(*canvas, "push*", 0.0f, 0.2f);
  registry->updatePopup = MakePopup<UpdatePopup::UpdatePopup>(*canvas, "update*", 0.0f, 0.2f);
  registry->noInternetPopup = MakePopup<NoInternet::NoInternetPopup>(*canvas, "offline*", 0.0f, 0.2f);
  registry->favoritePopup = MakePopup<FavoritePopup>(*canvas, "favorite*", 0.0f, 0.2f);
  registry->relievedStressPopup = MakePopup<RelievedStressPopup::RelievedStressPopup>(*canvas, "relieved*", 0.0f, 0.2f);
  registry->favoritePopup->gameObject().SetActive(true);  // which start on is scene data
  log.clear();
  canvas->SetActive(true);
  Frame();
  // The order is the registry's own, not that of creation: the starred panels were made last but
  // stand among the others.
  EXPECT_EQ(log, (std::vector<std::string>{"snap shelf*", "snap home*", "snap setting", "snap bar*", "snap cheat",
                                           "snap push*", "snap rate", "snap thanks", "snap update*", "snap offline*",
                                           "snap favorite*", "snap relieved*", "snap offer", "snap wheel", "snap newItem",
                                           "snap mode", "snap difficulty", "snap win2"}));
  EXPECT_EQ(registry->SnappedPopups().size(), 18u);
  EXPECT_TRUE(registry->favoritePopup->IsShow());   // snapping leaves the active flags alone
  EXPECT_FALSE(registry->homePopup->IsShow());
  EXPECT_EQ(ItemOf(made[18])->ThisMenuItemState, MenuItemState::None);  // the two-player tutorial is not snapped
  // It is the panels the flow switches.
  EXPECT_FALSE(FrameHooks::PanelsAreDefault());
  FrameHooks::Panels().ShowHomePopup();
  EXPECT_TRUE(registry->homePopup->IsShow());
  // With the registry gone, the flow must fall back to the default panels and not keep a pointer
  // to it.
  Destroy(&registry->gameObject());
  Frame();
  EXPECT_TRUE(FrameHooks::PanelsAreDefault());
}

class CountingButton : public Bopple::MiniGame::Tool::BaseButton {
 public:
  int clicks = 0;
  void OnListen() override { ++clicks; }
};

TEST_F(PopupTest, ABaseButtonListensOnceWhileEnabled) {
  GameObject* canvas = engine::ui::CreateCanvas(e, "Buttons");
  engine::ui::Button* b = engine::ui::CreateButton(*canvas, "B", "b", engine::ui::Place::Center({100, 100}));
  auto* counting = b->gameObject().AddComponent<CountingButton>();
  auto* plain = b->gameObject().AddComponent<Bopple::MiniGame::Tool::BaseButton>();
  Frame();
  // An enable without a matching removal would add a listener each round: the counting button
  // would hold three after two rounds, not one.
  for (int i = 0; i < 2; ++i) {
    counting->SetEnabled(false);
    counting->SetEnabled(true);
  }
  EXPECT_EQ(b->onClick.listenerCount(), 2);  // one each
  b->Press();
  EXPECT_EQ(counting->clicks, 1);
  plain->SetEnabled(false);
  counting->SetEnabled(false);
  EXPECT_EQ(b->onClick.listenerCount(), 0);
  // The button is still found while the component is disabled.
  EXPECT_EQ(counting->ThisButton(), b);
}

}  // namespace
