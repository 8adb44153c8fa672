// The paper roll through the real input path: a press on the sheet and a fast downward flick
// pull it; the speed must be over 5 units a second; every second pull thins the roll and the
// stack, and the ninth flick sends the sheet away and restores everything.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/animator/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/boxtissues/box_tissues.h"
#include "minigames/fidget/boxtissues/box_tissues_scene.h"
#include "shell/frame_hooks.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace bt = Bopple::MiniGame::BoxTissues;

class BoxTissuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(3);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
  }
  void TearDown() override { QuorTools::EventDispatcher::instance().RemoveAllListeners(); }
  void Load() {
    e.scenes().Register(bt::kSceneName, bt::BuildBoxTissuesScene);
    e.scenes().LoadScene(bt::kSceneName);
    Frame(2);
    paper = engine::GameObject::Find("Paper")->GetComponent<bt::Paper>();
    roll = paper->Scroll.get();
    stack = paper->PaperStack.get();
    ASSERT_TRUE(roll && stack);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  // A press on the sheet, a moment held, then `pixels` straight down (up when negative) in
  // `frames` moves, and the finger lifted.
  void Flick(float pixels = 150.0f, int frames = 1, glm::vec2 at = {440.0f, 1200.0f}) {
    engine::Input::InjectFingerDown(0, at);
    Frame(3);
    for (int i = 1; i <= frames; ++i) {
      engine::Input::InjectFingerMove(0, at - glm::vec2(0.0f, pixels * static_cast<float>(i) / static_cast<float>(frames)));
      Frame();
    }
    engine::Input::InjectFingerUp(0, at - glm::vec2(0.0f, pixels));
    Frame(2);
  }
  // A flick, then long enough for its pull (or send-away) to end.
  void Pull() {
    Flick();
    Frame(40);
  }
  int RollLook() const { return IndexOf(roll->Scrolls(), roll->_spriteRenderer->sprite); }
  int StackLook() const { return IndexOf(stack->Scrolls(), stack->_spriteRenderer->sprite); }
  static int IndexOf(const std::vector<engine::SpritePtr>& list, const engine::SpritePtr& s) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i] == s) return static_cast<int>(i);
    }
    return -1;
  }
  float Volume() const { return paper->AudioSoure->volume; }

  engine::Engine e;
  bt::Paper* paper = nullptr;
  bt::Scroll* roll = nullptr;
  bt::PaperStack* stack = nullptr;
};

TEST_F(BoxTissuesTest, OnlyAFlickDownFasterThanFiveUnitsASecondPulls) {
  Load();
  auto* control = engine::GameObject::Find("BoxTissuesController")->GetComponent<bt::BoxTissuesController>();
  struct Case {
    glm::vec2 from, to;
    float seconds;
    bool pulls;
  };
  // Times and distances exact in binary: 2.5 units in 0.5 s is exactly 5.
  const Case cases[] = {
      {{0.0f, 0.0f}, {0.0f, -2.5f}, 0.5f, false},
      {{0.0f, 0.0f}, {0.0f, -2.5078125f}, 0.5f, true},
      {{0.0f, 0.0f}, {1.5f, -2.0f}, 0.5f, false},  // slanted, 5 exactly
      {{0.0f, 0.0f}, {0.0f, 9.0f}, 0.5f, false},   // up, however fast
      {{0.0f, 0.0f}, {8.0f, 0.0f}, 0.5f, false},   // sideways
      {{0.0f, 3.0f}, {0.0f, -0.5f}, 0.125f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to.y);
    paper->IsOnCompletePull = true;
    const int pulls = paper->numberOfPulls;
    control->ReadTouch(engine::TouchPhase::Began, c.from, 1.0f);
    control->ReadTouch(engine::TouchPhase::Moved, c.to, 1.0f + c.seconds);
    EXPECT_EQ(paper->numberOfPulls - pulls, c.pulls ? 1 : 0);
    EXPECT_EQ(paper->IsOnCompletePull, !c.pulls);
    Frame(40);
  }
  // A finger held still restarts the measurement.
  control->ReadTouch(engine::TouchPhase::Began, {0.0f, 0.0f}, 1.0f);
  control->ReadTouch(engine::TouchPhase::Stationary, {0.0f, 0.0f}, 2.0f);
  control->ReadTouch(engine::TouchPhase::Moved, {0.0f, -8.0f}, 2.5f);
  EXPECT_EQ(paper->numberOfPulls, 3);
}

// Swipes as a finger makes them, on the camera's 200 px a unit: a brisk one pulls, a slow drag
// down answers with one small wobble and no pull, and a drag up or a tiny nudge does nothing.
TEST_F(BoxTissuesTest, ABriskSwipePullsAndATooSlowOneWobblesTheSheet) {
  Load();
  struct Case {
    const char* name;
    float pixels;  // downward; negative is up
    int frames;    // at 60 a second
    bool pulls;
    bool wobbles;
  };
  const Case cases[] = {
      {"brisk 2,000 px/s", 200.0f, 6, true, false},
      {"quick 1,500 px/s", 150.0f, 6, true, false},
      {"fast 9,000 px/s", 150.0f, 1, true, false},
      {"slow 500 px/s", 100.0f, 12, false, true},
      {"crawl 250 px/s", 100.0f, 24, false, true},
      {"nudge 30 px", 30.0f, 12, false, false},
      {"up 2,000 px/s", -200.0f, 6, false, false},
  };
  for (const Case& c : cases) {
    const int pulls = paper->numberOfPulls;
    const int wobbles = paper->wobbles;
    Flick(c.pixels, c.frames);
    EXPECT_EQ(paper->numberOfPulls - pulls, c.pulls ? 1 : 0) << c.name;
    EXPECT_EQ(paper->wobbles - wobbles, c.wobbles ? 1 : 0) << c.name;
    Frame(40);
    EXPECT_NEAR(paper->transform().localScale().x, 1.0f, 1e-4f) << c.name;  // the wobble settles
  }
}

TEST_F(BoxTissuesTest, AFlickOnTheSheetPullsItLongerWithTheRollTurningAndTheSound) {
  Load();
  ASSERT_NE(engine::GameObject::Find("PreparePopup"), nullptr);
  const float height = paper->SheetSize().y;
  Flick();
  EXPECT_EQ(engine::GameObject::Find("PreparePopup"), nullptr);  // hidden at the first press
  EXPECT_EQ(paper->numberOfPulls, 1);
  EXPECT_FALSE(paper->IsOnCompletePull);
  EXPECT_FALSE(paper->IsOnClick);
  EXPECT_TRUE(roll->_animator->IsInState("ScrollRotation"));
  EXPECT_EQ(Volume(), 1.0f);
  // A flick while the pull runs is ignored.
  Flick();
  EXPECT_EQ(paper->numberOfPulls, 1);
  Frame(40);
  EXPECT_TRUE(paper->IsOnCompletePull);
  EXPECT_EQ(Volume(), 0.0f);
  EXPECT_NEAR(paper->SheetSize().y, height + paper->timeMove * paper->speedMove, 0.05f);
  EXPECT_EQ(paper->SheetSize().x, bt::Paper::kSize.x);
  // Slow drags, upward flicks and flicks off the sheet do nothing.
  Flick(150.0f, 30);
  Frame(40);
  Flick(-300.0f);
  Frame(40);
  Flick(300.0f, 1, {1000.0f, 1200.0f});
  Frame(40);
  EXPECT_EQ(paper->numberOfPulls, 1);
}

TEST_F(BoxTissuesTest, EverySecondPullThinsTheRollAndTheStackAndTheNinthRestoresThem) {
  Load();
  const glm::vec3 start = paper->transform().position();
  const int firstRoll = RollLook();
  EXPECT_EQ(StackLook(), bt::PaperStack::kFull);
  struct Step {
    int pulls, roll, stack;
  };
  const Step steps[] = {{1, firstRoll, 4}, {2, 0, 0}, {3, 0, 0}, {4, 1, 1}, {5, 1, 1},
                        {6, 2, 2},         {7, 2, 2}, {8, 3, 3}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.pulls);
    Pull();
    EXPECT_EQ(paper->numberOfPulls, s.pulls);
    EXPECT_EQ(RollLook(), s.roll);
    EXPECT_EQ(StackLook(), s.stack);
  }
  EXPECT_GT(paper->SheetSize().y, bt::Paper::kSize.y + 7.0f * paper->timeMove * paper->speedMove);
  // The ninth flick sends the sheet away without lengthening it.
  const float longest = paper->SheetSize().y;
  Flick();
  EXPECT_EQ(paper->numberOfPulls, 9);
  EXPECT_EQ(Volume(), 0.0f);
  EXPECT_FALSE(paper->IsOnCompletePull);
  Frame(10);
  EXPECT_EQ(paper->SheetSize().y, longest);
  EXPECT_LT(paper->transform().position().y, start.y - 0.5f);
  Frame(30);
  EXPECT_TRUE(paper->IsOnCompletePull);
  EXPECT_EQ(paper->numberOfPulls, 0);
  EXPECT_EQ(RollLook(), 0);
  EXPECT_EQ(StackLook(), bt::PaperStack::kFull);
  EXPECT_EQ(paper->SheetSize(), bt::Paper::kSize);
  EXPECT_EQ(paper->transform().position(), start);
  // And it pulls again from the start.
  Pull();
  EXPECT_EQ(paper->numberOfPulls, 1);
}

TEST_F(BoxTissuesTest, TheSoundStaysSilentWithSoundOffAndMutesUnderTheSettings) {
  QuorTools::StaticVariables::SetIsSoundOn(false);
  Load();
  Flick();
  EXPECT_EQ(paper->numberOfPulls, 1);
  EXPECT_EQ(Volume(), 0.0f);
  Frame(40);
  QuorTools::StaticVariables::SetIsSoundOn(true);
  QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnSettingPopupOpened, std::any(true));
  EXPECT_TRUE(paper->AudioSoure->mute);
  QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnSettingPopupOpened, std::any(false));
  EXPECT_FALSE(paper->AudioSoure->mute);
}

}  // namespace
