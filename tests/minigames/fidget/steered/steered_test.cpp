// The pieces the finger-steered cleaning machines share: the settings popup's pause of the
// steering and the machine's sound, and the new-game button's click while it is enabled.

#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/selectable.h"
#include "minigames/fidget/steered/button_new_game.h"
#include "minigames/fidget/steered/steering_pause.h"
#include "toolkit/event_dispatcher.h"

namespace {

namespace st = Tranquo::MiniGame::Steered;

class RecordingPause : public st::SteeringPause {
 public:
  std::vector<bool> sounds;

 protected:
  void PlayMachineSound(bool on) override { sounds.push_back(on); }
};

class SteeredTest : public ::testing::Test {
 protected:
  void SetUp() override { QuorTools::EventDispatcher::instance().RemoveAllListeners(); }
  void TearDown() override { QuorTools::EventDispatcher::instance().RemoveAllListeners(); }
  static void Notice(const std::any& payload) {
    QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnSettingPopupOpened, payload);
  }
  engine::Engine e;
};

TEST_F(SteeredTest, ThePopupStopsTheSteeringAndTheSoundUntilItCloses) {
  auto* pause = e.CreateObject("Machine")->AddComponent<RecordingPause>();
  pause->_isDrag = true;
  struct Step {
    std::any payload;
    bool steers;
    std::vector<bool> sounds;  // every call so far
  };
  const Step steps[] = {
      {std::any(true), false, {false}},
      {std::any(1), false, {false}},  // not the popup's notice: nothing changes
      {std::any(false), true, {false, true}},
      {std::any(), true, {false, true}},
  };
  for (const Step& s : steps) {
    Notice(s.payload);
    EXPECT_EQ(pause->_isDrag, s.steers);
    EXPECT_EQ(pause->sounds, s.sounds);
  }
  // Disabled, it no longer listens.
  pause->SetEnabled(false);
  Notice(std::any(true));
  EXPECT_TRUE(pause->_isDrag);
  EXPECT_EQ(pause->sounds.size(), 2u);
}

TEST_F(SteeredTest, TheNewGameButtonRunsItsGameOncePerClickOnlyWhileEnabled) {
  engine::GameObject* g = e.CreateObject("ButtonNewGame");
  auto* button = g->AddComponent<engine::ui::Button>();
  auto* newGame = g->AddComponent<st::ButtonNewGame>();
  int runs = 0;
  newGame->newGame = [&runs] { ++runs; };
  EXPECT_EQ(newGame->ThisButton(), button);
  button->onClick.Invoke();
  EXPECT_EQ(runs, 1);
  newGame->SetEnabled(false);
  button->onClick.Invoke();
  EXPECT_EQ(runs, 1);
  // Enabled again: one listener, not two.
  newGame->SetEnabled(true);
  button->onClick.Invoke();
  EXPECT_EQ(runs, 2);
}

}  // namespace
