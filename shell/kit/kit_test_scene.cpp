/*
 * A two-sided tapping race and the scene that hosts it. Each pad's click reaches Tap, which raises
 * that side's score in the shared match manager, refreshes the panel and ends the match at
 * kWinScore. The manager's State orders the calls: Start sets Setup and opens the mode popup,
 * PlayGame is accepted only in Setup, and Tap counts only in Playing. With one player, a routine
 * taps for blue through the same Tap.
 */
#include "shell/kit/kit_test_scene.h"

#include "engine/render/camera.h"
#include "engine/ui/factory.h"
#include "shell/home/home_art.h"
#include "shell/home/ui_manager.h"
#include "shell/kit/two_player_art.h"
#include "shell/scenes.h"

namespace Tranquo::Kit {

using engine::Color;
using namespace engine::ui;
using UI::_2PlayerGame::UIGamePlayBase;

// Seconds between two computer taps, so a smaller value is a stronger opponent: 0.4 gives about
// 2.5 taps a second, 1.2 fewer than one.
float TapDuel::ComputerPace(Difficulty d) {
  switch (d) {
    case Difficulty::Easy: return 1.2f;
    case Difficulty::Medium: return 0.8f;
    case Difficulty::Hard: return 0.4f;
  }
  // A value outside the enumerators plays at the Medium pace.
  return 0.8f;
}

// The manager must exist by the time this runs; otherwise nothing is subscribed and its play
// action never reaches PlayGame.
void TapDuel::OnEnable() {
  if (TwoPlayerMiniGameManager* match = TwoPlayerMiniGameManager::Instance()) {
    playListener_ = match->actionPlayGame.Add([this] { PlayGame(); });
    difficultyListener_ = match->actionSetDifficulty.Add([this](Difficulty d) { SetDifficulty(d); });
    listening_ = match;
  }
}

void TapDuel::OnDisable() {
  // The ids belong to the manager they came from, so they are removed from that one, not from
  // whatever Instance() returns now. If it is gone, there is nothing to remove.
  if (TwoPlayerMiniGameManager* match = listening_.get()) {
    match->actionPlayGame.Remove(playListener_);
    match->actionSetDifficulty.Remove(difficultyListener_);
  }
  listening_.reset();
}

void TapDuel::Start() {
  TwoPlayerMiniGameManager* match = TwoPlayerMiniGameManager::Instance();
  if (!match) return;
  match->State = GameStateType::Setup;
  match->scorePlayerRed = match->scorePlayerBlue = 0;
  if (UIGamePlayBase* p = panel.get()) p->SetScore();
  if (UI::UIManager* ui = UI::UIManager::Instance()) {
    if (UI::PopupBase* mode = ui->popupSelectMode.get()) mode->Show();
  }
}

void TapDuel::PlayGame() {
  TwoPlayerMiniGameManager* match = TwoPlayerMiniGameManager::Instance();
  // A repeated play request during a match is dropped here, which also keeps a second Computer
  // routine from starting.
  if (!match || match->State != GameStateType::Setup) return;
  match->scorePlayerRed = match->scorePlayerBlue = 0;
  if (UIGamePlayBase* p = panel.get()) p->SetScore();
  match->State = GameStateType::Playing;
  if (!match->is2Player) StartRoutine(Computer());
}

void TapDuel::Tap(PlayerID side) {
  TwoPlayerMiniGameManager* match = TwoPlayerMiniGameManager::Instance();
  if (!match || match->State != GameStateType::Playing) return;
  // A reference, so the increment lands in the match's own score. Any side other than PlayerRed
  // counts for blue.
  int& score = side == PlayerID::PlayerRed ? match->scorePlayerRed : match->scorePlayerBlue;
  ++score;
  if (UIGamePlayBase* p = panel.get()) p->SetScore();
  if (score < kWinScore) return;
  if (UI::UIManager* ui = UI::UIManager::Instance()) {
    if (UI::PopupBase* win = ui->popupWinGame2Player.get()) win->Show(std::any(side));
  }
  // From here Tap ignores both pads, and the computer's loop ends at its next check.
  match->State = GameStateType::End;
}

engine::Routine TapDuel::Computer() {
  while (true) {
    // The pace is read anew each round, so a changed difficulty applies from the next wait.
    // Waiting first also delays the computer's opening tap.
    co_await engine::WaitForSeconds(ComputerPace(difficulty));
    TwoPlayerMiniGameManager* match = TwoPlayerMiniGameManager::Instance();
    // Checked after the wait because the match may have ended, or the manager gone, in the
    // meantime.
    if (!match || match->State != GameStateType::Playing || match->is2Player) co_return;
    Tap(PlayerID::PlayerBlue);
  }
}

namespace {

// A side of the table: its colour over half the screen and a pad to tap.
Button* Side(engine::GameObject& canvas, const char* name, const char* pad, Color color, bool top) {
  // Starts as the full canvas; moving one anchor edge to 0.5 leaves the upper or lower half.
  Place half = Place::Stretch();
  if (top) {
    half.anchorMin = {0.0f, 0.5f};
  } else {
    half.anchorMax = {1.0f, 0.5f};
  }
  Image* back = CreateImage(canvas, name, color, half);
  // The backdrop must not take clicks; only the pad reacts.
  back->raycastTarget = false;
  Button* b = Home::Art::CreatePillButton(back->gameObject(), pad, "TAP!", Color::Lerp(color, Color::White(), 0.35f),
                                          Place::Center({560, 300}, {0, top ? 60.0f : -60.0f}));
  if (top) b->transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});  // upright for the player across the table
  return b;
}

}  // namespace

void BuildKitTestDuelScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  engine::GameObject* camObject = scene.CreateObject("DuelCamera");
  camObject->SetTag("MainCamera");
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = Color::FromRGB(0xFFF1E6);
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});

  // Started on its own (not from the home screen): the popups and their registry come with it.
  if (!UI::UIManager::Instance()) {
    engine::GameObject* popups = CreateCanvas(engine, "TwoPlayerCanvas", 100);
    Image* stopClick = CreateImage(*popups, "ImageStopClick", Color::Clear(), Place::Stretch());
    stopClick->gameObject().SetActive(false);
    auto* ui = scene.CreateObject("UIManager")->AddComponent<UI::UIManager>();
    ui->imageStopClick = &stopClick->gameObject();
    BuildTwoPlayerPopups(*popups, *ui);
  }
  // Has to come before the TapDuel component is added, since its OnEnable subscribes only to an
  // existing manager.
  EnsureTwoPlayerManager(engine);

  engine::GameObject* canvas = CreateCanvas(engine, "DuelCanvas", 0);
  Button* red = Side(*canvas, "RedSide", "RedPad", Color::FromRGB(0xF0545C), true);
  Button* blue = Side(*canvas, "BlueSide", "BluePad", Color::FromRGB(0x4C8DF0), false);

  RectTransform* panelRect = CreateRect(*canvas, "ScorePanel", Place::Stretch());
  auto* panel = panelRect->gameObject().AddComponent<UIGamePlayBase>();
  panel->rectTransform = panelRect;
  Image* badge = CreatePanel(panelRect->gameObject(), "ScoreBadge", Place::Center({300, 190}), Color::White(), 60.0f);
  // The two 90-high texts sit at +45 and -45, so they meet at the badge's middle and span 180 of
  // its 190 height.
  Text* redScore = CreateText(badge->gameObject(), "ScoreRed", "0", Place::Center({120, 90}, {0, 45}), 70.0f,
                              Color::FromRGB(0xF0545C));
  // Turned like the red pad, to be readable from the top side.
  redScore->transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
  Text* blueScore = CreateText(badge->gameObject(), "ScoreBlue", "0", Place::Center({120, 90}, {0, -45}), 70.0f,
                               Color::FromRGB(0x4C8DF0));
  panel->textRed = redScore;
  panel->textBlue = blueScore;
  Button* exit = Home::Art::CreateRoundButton(panelRect->gameObject(), "ExitButton", Home::Art::HouseSprite(),
                                              Home::Art::Peach(), "", Place::At({0.0f, 0.5f}, {120, 120}, {90, 0}));
  engine::Weak<UIGamePlayBase> weakPanel(panel);
  exit->onClick.AddListener([weakPanel] {
    if (UIGamePlayBase* p = weakPanel.get()) p->_OnButonExit();
  });

  engine::GameObject* driver = scene.CreateObject("TapDuel");
  auto* duel = driver->AddComponent<TapDuel>();
  duel->panel = panel;
  // The click handlers hold weak handles, so a click after the duel is destroyed does nothing.
  engine::Weak<TapDuel> weak(duel);
  red->onClick.AddListener([weak] {
    if (TapDuel* d = weak.get()) d->Tap(PlayerID::PlayerRed);
  });
  blue->onClick.AddListener([weak] {
    if (TapDuel* d = weak.get()) d->Tap(PlayerID::PlayerBlue);
  });
}

void RegisterKitTestScenes() { SceneRegistry::Add(kKitTestDuelSceneName, BuildKitTestDuelScene); }

}  // namespace Tranquo::Kit
