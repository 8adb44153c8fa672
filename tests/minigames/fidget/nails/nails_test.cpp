// The nail salon: the colours a new player starts with and the order of the colour row, an
// unlock by rewarded ad, painting a nail's pixels, the reset sequence and its guard, and the
// brush and colour every visit starts with; the brush follows a finger at the finger's pace and
// stays over the hand.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/automation/automation.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/nails/nail_art.h"
#include "minigames/fidget/nails/nail_paint_manager.h"
#include "minigames/fidget/nails/nail_scene.h"
#include "minigames/fidget/nails/nail_ui.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/home/home_ads.h"
#include "shell/load_scene_manager.h"
#include "shell/play_area.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace np = Tranquo::MiniGame::NailPaint;
using np::NailPaintManager;
using np::UI::ButtonState;
using QuorTools::BrushID;
using QuorTools::ColorID;
using QuorTools::StaticVariables;

// Rewarded ads that answer at once, earned or not as the test says.
class FakeAds : public Tranquo::IHomeAds {
 public:
  // Both pointers lead into the fixture, so a test can change the answer between two presses and
  // read the requests afterwards. They must be set before any rewarded ad is asked for, because
  // ShowRewardAds dereferences both.
  std::vector<std::string>* asks = nullptr;
  bool* earn = nullptr;
  void ShowInterAds(float, const std::string&, int, std::function<void()> done) override { done(); }
  void ShowRewardAds(const std::string& where, int, std::function<void(bool)> callback) override {
    asks->push_back(where);
    // Called before ShowRewardAds returns, so a test can check a button's state right after
    // pressing it, without running frames in between.
    callback(*earn);
  }
  bool IsShowInterAtStartMinigame() const override { return false; }
  void ShowMRec() override {}
  void DestroyMREC() override {}
};

// Gives each test its own engine and a shell object, but only registers the nail scene. A test
// calls Load() itself, which leaves it room to plant saved colours, brushes or unlock records that
// the scene then meets on its way up.
class NailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Assets::SetDataRoot(std::string(TRANQUO_SOURCE_DIR) + "/data");
    // Saved settings, listeners, frame hooks and the random source are reached through statics and
    // outlive the engine member, so they are put back here or one test's unlocks would show up in
    // the next.
    engine::SettingsStore::Instance().DeleteAll();
    StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(3);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    ads.asks = &rewardAsks;
    ads.earn = &earnReward;
    Tranquo::HomeAds::Set(&ads);
    engine::GameObject* shell = e.CreateObject("Shell");
    auto* loader = shell->AddComponent<Tranquo::LoadSceneManager>();
    loader->currentGameScene = QuorTools::MiniGameId::Nails;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    // The shell has to survive LoadScene, which a test may call more than once.
    engine::DontDestroyOnLoad(shell);
    e.scenes().Register(np::kSceneName, np::BuildNailsScene);
  }
  void TearDown() override {
    // HomeAds holds a plain pointer to a member of this fixture, so it is withdrawn before the
    // fixture and that member are destroyed.
    Tranquo::HomeAds::Set(nullptr);
    Tranquo::FrameHooks::ResetAll();
  }
  void Load() {
    e.scenes().LoadScene(np::kSceneName);
    Frame(4);
    // Fetched again on each load, because a second load builds the scene anew and a pointer kept
    // from the first would be stale.
    manager = NailPaintManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  // The added half rounds to the nearest frame instead of cutting down: 1.2 s gives 72.5, which is
  // cut to 72 frames.
  void Seconds(float s) { Frame(static_cast<int>(s * 60.0f + 0.5f)); }
  std::vector<ColorID> UnlockList() {
    std::vector<ColorID> out;
    for (const auto& r : StaticVariables::ColorBrushUnlockProgressList()) out.push_back(r.id);
    return out;
  }
  // Null when the row has no button for the colour. The pointer is borrowed from the list and is
  // good only while the loaded scene stands, so tests look it up afresh for each use.
  np::UI::ChooseColorButton* ColourButton(ColorID id) {
    for (auto& w : manager->scrollPopup->chooseColorScrollView->chooseButtonList) {
      if (w && w->id == id) return w.get();
    }
    return nullptr;
  }
  np::NailPainter* Painter() { return manager->cwButtonClearAll.get(); }
  // Puts the active brush's tip on a nail for a few frames.
  void PaintNail(int nail) {
    np::Brush* brush = manager->GetBrush(manager->currentBrushID);
    ASSERT_NE(brush, nullptr);
    const glm::vec3 at = Painter()->nailObjects[static_cast<std::size_t>(nail)]->transform().position();
    // Placed directly rather than by a finger, so the painting tests don't depend on how the brush
    // follows input. The frames after it let the scene's own update find the tip on the nail and
    // paint.
    brush->transform().SetPosition(at);
    Frame(2);
  }

  engine::Engine e;
  NailPaintManager* manager = nullptr;
  std::vector<std::string> rewardAsks;
  bool earnReward = true;
  FakeAds ads;
};

TEST_F(NailsTest, AFreshProfileStartsWithRedBlackYellowAtTheHeadOfTheRow) {
  Load();
  const std::vector<ColorID> first = {ColorID::Red, ColorID::Black, ColorID::Yellow};
  EXPECT_EQ(UnlockList(), first);
  const std::vector<ColorID> order = np::UI::ColorRowOrder();
  // Has to stop the test on failure, since the next lines read the first four entries.
  ASSERT_EQ(order.size(), 15u);
  EXPECT_EQ(std::vector<ColorID>(order.begin(), order.begin() + 3), first);
  EXPECT_EQ(order[3], ColorID::Orange);
  auto& buttons = manager->scrollPopup->chooseColorScrollView->chooseButtonList;
  ASSERT_EQ(buttons.size(), 15u);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->id, order[i]);
    // Unlocked colours fill the head of the row and locked ones follow: index 2, Yellow, is open,
    // while index 3, Orange, is the first behind an ad.
    EXPECT_EQ(buttons[i]->State(), i < 3 ? ButtonState::Unlocked : ButtonState::LockedByAds) << i;
  }
  // Coming back adds no further records.
  Load();
  EXPECT_EQ(UnlockList(), first);
}

TEST_F(NailsTest, AColourBehindAnAdUnlocksOnlyWhenTheRewardIsEarned) {
  Load();
  earnReward = false;
  // An ad that ends without a reward is still asked for once, but it must change neither the lock
  // nor the colour in use.
  ColourButton(ColorID::Blue)->ListenerMethod();
  ASSERT_EQ(rewardAsks.size(), 1u);
  EXPECT_EQ(rewardAsks[0], "REWARD_Blue");
  EXPECT_EQ(ColourButton(ColorID::Blue)->State(), ButtonState::LockedByAds);
  EXPECT_EQ(StaticVariables::CurrentColorId(), ColorID::Red);

  earnReward = true;
  ColourButton(ColorID::Blue)->ListenerMethod();
  EXPECT_EQ(ColourButton(ColorID::Blue)->State(), ButtonState::Unlocked);
  EXPECT_EQ(StaticVariables::CurrentColorId(), ColorID::Blue);
  // A colour's enum value doubles as its index in the palette, so the order of the two must stay
  // in step.
  EXPECT_EQ(manager->currentColor, np::NailArt::Colors()[static_cast<std::size_t>(ColorID::Blue)]);
  const std::vector<ColorID> order = np::UI::ColorRowOrder();
  EXPECT_EQ(order[3], ColorID::Blue);  // after the earlier unlocked ones, next time the row is built
  // The glitter brush is behind an ad too; the two plain ones are free.
  auto& brushes = manager->scrollPopup->chooseBrushScrollView->chooseButtonList;
  ASSERT_EQ(brushes.size(), 3u);
  EXPECT_EQ(brushes[0]->State(), ButtonState::Unlocked);
  EXPECT_EQ(brushes[1]->State(), ButtonState::Unlocked);
  EXPECT_EQ(brushes[2]->State(), ButtonState::LockedByAds);
}

TEST_F(NailsTest, PaintingChangesTheNailsPixelsInTheCurrentColour) {
  Load();
  // The hand slides in first, and isClick turns true once that is over; 72 frames are enough for
  // it.
  Seconds(1.2f);
  ASSERT_TRUE(manager->isClick);
  auto& nails = Painter()->nails;
  ASSERT_EQ(nails.size(), 5u);
  // A copy, not a reference, so that it keeps the old pixels while the nail is painted.
  const std::vector<std::uint8_t> before = nails[2]->pixels();
  PaintNail(2);
  EXPECT_NE(nails[2]->pixels(), before);
  EXPECT_GT(nails[2]->CoveredFraction(), 0.1f);
  EXPECT_EQ(nails[0]->CoveredFraction(), 0.0f);  // the others untouched
  // The tip was set on the nail's own position, so the middle pixel is the one expected to carry
  // the full colour.
  const engine::Color c = nails[2]->GetPixel(nails[2]->width() / 2, nails[2]->height() / 2);
  const engine::Color red = np::NailArt::Colors()[static_cast<std::size_t>(ColorID::Red)];
  EXPECT_NEAR(c.r, red.r, 0.05f);
  EXPECT_NEAR(c.g, red.g, 0.05f);
}

TEST_F(NailsTest, TheResetIsRefusedDuringItsOwnSequenceAndWhileTheHandComesIn) {
  Load();
  manager->ResetNail();  // the hand is still sliding in
  EXPECT_FALSE(manager->IsResetRunning());
  Seconds(1.2f);
  ASSERT_TRUE(manager->isClick);
  PaintNail(1);
  ASSERT_GT(Painter()->nails[1]->CoveredFraction(), 0.0f);

  manager->ResetNail();
  EXPECT_FALSE(manager->isClick);
  EXPECT_TRUE(manager->IsResetRunning());
  // By now 42 frames of the sequence have run and the hand is on its way down, which gives the
  // refused call something to disturb.
  Seconds(0.7f);  // the brush is back, the hand leaves
  const float y = manager->finger->transform().position().y;
  manager->ResetNail();  // ignored: nothing restarts
  Frame(6);
  // Still sinking six frames later, so the first sequence carried on from where it was.
  EXPECT_LT(manager->finger->transform().position().y, y);
  Seconds(1.0f);  // out of view: every nail wiped
  EXPECT_EQ(Painter()->nails[1]->CoveredFraction(), 0.0f);
  // Together with the waits above this makes 42 + 6 + 60 + 72 = 180 frames, three seconds for the
  // whole sequence to finish and open input again.
  Seconds(1.2f);
  EXPECT_TRUE(manager->isClick);
  EXPECT_FALSE(manager->IsResetRunning());
  EXPECT_NEAR(manager->finger->transform().position().y, manager->posStart.y, 1e-3f);
}

TEST_F(NailsTest, EveryVisitStartsWithTheLargeBrushAndRed) {
  // Planted before Load, so the scene's start has to override a stored choice of colour and brush
  // while keeping the unlock.
  StaticVariables::UnlockColor(ColorID::Blue);
  StaticVariables::SetCurrentColorId(ColorID::Blue);
  StaticVariables::SetCurrentBrushId(BrushID::SmallBrush);
  Load();
  EXPECT_EQ(StaticVariables::CurrentColorId(), ColorID::Red);
  EXPECT_EQ(StaticVariables::CurrentBrushId(), BrushID::LargeBrush);
  EXPECT_EQ(manager->currentBrushID, BrushID::LargeBrush);
  for (BrushID id : {BrushID::LargeBrush, BrushID::SmallBrush, BrushID::Glitter}) {
    // Exactly one brush object is active at a time, the one matching the current id.
    EXPECT_EQ(manager->GetBrush(id)->gameObject().activeSelf(), id == BrushID::LargeBrush);
  }
  // Blue stays unlocked, and being the first record it leads the row.
  EXPECT_EQ(np::UI::ColorRowOrder()[0], ColorID::Blue);
}

TEST_F(NailsTest, UnlockRecordsOfNoColourAreLeftOutOfTheRow) {
  // 99 matches no colour and Pink is recorded twice. The row must still come to 15: the unknown id
  // adds nothing, the second Pink adds nothing, and the starting colours are recorded behind Pink,
  // which puts Red second.
  StaticVariables::ColorBrushUnlockProgressList().push_back({static_cast<ColorID>(99)});
  StaticVariables::ColorBrushUnlockProgressList().push_back({ColorID::Pink});
  StaticVariables::ColorBrushUnlockProgressList().push_back({ColorID::Pink});
  Load();
  const std::vector<ColorID> order = np::UI::ColorRowOrder();
  ASSERT_EQ(order.size(), 15u);
  EXPECT_EQ(order[0], ColorID::Pink);  // each once
  EXPECT_EQ(order[1], ColorID::Red);
  EXPECT_EQ(manager->scrollPopup->chooseColorScrollView->chooseButtonList.size(), 15u);
}

TEST_F(NailsTest, AFingerOnThePanelOrRestingLeavesTheBrushStill) {
  Load();
  Seconds(1.2f);
  np::Brush* brush = manager->GetBrush(BrushID::LargeBrush);
  const glm::vec3 rest = brush->transform().position();
  // Held on the panel, right of the brushes: the brush does not move.
  engine::Automation::Attach(e).Hold(glm::vec2(900, 300), 0.4f);
  // Outlasts the 0.4 s hold, so the finger is up again before the next one begins.
  Seconds(0.6f);
  EXPECT_NEAR(glm::length(brush->transform().position() - rest), 0.0f, 1e-4f);
  // Held still on the hand: one step towards the finger, then no more.
  engine::Automation::Attach(e).Hold(glm::vec2(540, 1200), 0.5f);
  Frame(3);
  const glm::vec3 after = brush->transform().position();
  // Frames 4 to 15 of a hold that lasts 30, so the finger is still down while the brush is
  // expected to rest.
  Frame(12);
  EXPECT_NEAR(glm::length(brush->transform().position() - after), 0.0f, 1e-4f);
  // Brings the total to 39 frames, past the end of the hold, so the test doesn't end with a finger
  // down.
  Seconds(0.4f);
}

// The camera shows 100 screen pixels a world unit.
constexpr float kPixelsPerUnit = 100.0f;

struct BrushDrag {
  const char* name;
  glm::vec2 from, to;  // screen pixels, y up
  float seconds;
};

// The large brush put at `start` and dragged as the case says; where it ends.
glm::vec3 DragBrush(engine::Engine& e, np::Brush& brush, glm::vec3 start, const BrushDrag& d) {
  brush.transform().SetPosition(start);
  engine::Automation::Attach(e).Drag(d.from, d.to, d.seconds);
  // Runs 0.3 s beyond the drag so that the release and anything following it are included: a drag
  // of 1.5 s gets about 108 frames.
  for (int i = 0; i < static_cast<int>((d.seconds + 0.3f) * 60.0f); ++i) e.Tick(1.0f / 60.0f);
  return brush.transform().position();
}

TEST_F(NailsTest, ASlowDragMovesTheBrushAboutAsFarAsTheFinger) {
  // Each stroke is about 100 pixels, or one world unit, long; the diagonal one is 70 left and 71
  // down, which makes 99.7. The brush may therefore travel between about 0.5 and 2 units.
  const BrushDrag drags[] = {
      {"right over the hand", {440, 1100}, {540, 1100}, 1.0f},
      {"up towards the nails", {540, 1000}, {540, 1100}, 1.0f},
      {"down and left", {640, 1200}, {570, 1129}, 1.2f},
  };
  Load();
  Seconds(1.2f);
  np::Brush* brush = manager->GetBrush(BrushID::LargeBrush);
  const engine::Rect area = Tranquo::PlayArea::WorldRect(*brush->mainCamera);
  for (const BrushDrag& d : drags) {
    SCOPED_TRACE(d.name);
    // The same start for each case, so that one drag's end doesn't shift the next.
    const glm::vec3 start{0.0f, 1.0f, 0.0f};  // over the middle of the hand
    const glm::vec3 end = DragBrush(e, *brush, start, d);
    const float fingerUnits = glm::length(d.to - d.from) / kPixelsPerUnit;
    EXPECT_LE(glm::length(end - start), 2.0f * fingerUnits);
    EXPECT_GE(glm::length(end - start), 0.5f * fingerUnits);
    EXPECT_TRUE(area.Contains(glm::vec2(end))) << end.x << ", " << end.y;
  }
}

TEST_F(NailsTest, ALongDragLeavesTheBrushOverTheHandAndClearOfTheResetButton) {
  // These strokes end near or beyond the edges of the space the brush may use, so here the final
  // position matters and not the distance covered.
  const BrushDrag drags[] = {
      {"to the reset button", {600, 800}, {990, 1870}, 1.5f},
      {"to the top left", {600, 800}, {20, 1900}, 1.5f},
      {"into the chooser panel", {300, 1400}, {40, 100}, 1.5f},
  };
  Load();
  Seconds(1.2f);
  np::Brush* brush = manager->GetBrush(BrushID::LargeBrush);
  engine::Camera* cam = brush->mainCamera.get();
  const engine::Rect area = Tranquo::PlayArea::WorldRect(*cam);
  engine::GameObject* reset = engine::Automation::Attach(e).FindObject("ResetButton");
  ASSERT_NE(reset, nullptr);
  // Corner 0 is the bottom left one, so its y is the button's lower edge.
  const float resetBottom = reset->GetComponent<engine::ui::RectTransform>()->GetWorldCorners()[0].y;
  for (const BrushDrag& d : drags) {
    SCOPED_TRACE(d.name);
    const glm::vec3 end = DragBrush(e, *brush, brush->posStart, d);
    EXPECT_TRUE(area.Contains(glm::vec2(end))) << end.x << ", " << end.y;
    // The interface canvas is in screen pixels: the tip's screen height stays below the button.
    EXPECT_LT(cam->WorldToScreenPoint(end).y, resetBottom);
  }
}

}  // namespace
