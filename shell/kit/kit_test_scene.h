#pragma once
// A small duel that exercises the two-player match flow end to end: red taps the top pad, blue the
// bottom one, the first to three wins. Against the computer the blue pad is tapped by the computer
// at a pace set by the difficulty slider. The scene is for tests only: it is not in the catalogue,
// so it is never on the shelf; it is reached with --scene KitTestDuelScene.

#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "shell/kit/two_player.h"

namespace Tranquo::Kit {

inline constexpr const char* kKitTestDuelSceneName = "KitTestDuelScene";

class TapDuel : public engine::Component {
 public:
  static constexpr int kWinScore = 3;
  engine::Weak<UI::_2PlayerGame::UIGamePlayBase> panel;
  Difficulty difficulty = Difficulty::Medium;

  void PlayGame();
  void SetDifficulty(Difficulty d) { difficulty = d; }
  void Tap(PlayerID side);
  // Seconds between the computer's taps.
  static float ComputerPace(Difficulty d);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Routine Computer();
  int playListener_ = 0;
  int difficultyListener_ = 0;
  engine::Weak<TwoPlayerMiniGameManager> listening_;
};

void BuildKitTestDuelScene(engine::Scene& scene);
// Adds the scene to the registry under its test-only name.
void RegisterKitTestScenes();

}  // namespace Tranquo::Kit
