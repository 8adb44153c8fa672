// The keyboard as fingers meet it: the key table, one and two fingers on keys through the real
// input path, the case and empty space, the release when no finger is left, and the clicks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/locale/localization.h"
#include "engine/physics3d/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/text_mesh.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/keyboard/keyboard.h"
#include "minigames/fidget/keyboard/keyboard_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace kb = Tranquo::MiniGame::KeyBoard;
using kb::ControllManager;
using kb::Key;
using K = kb::KeyCode;

// Runs the real keyboard scene in an engine ticked by hand and checks it from both ends: straight
// through HandleKeyInput for the text rules, and through injected fingers for the press and
// release rules. SetUp clears the state shared across tests, builds a sound shell, loads the scene
// and keeps the board pointer that the helpers and tests read. Finger tests inject at a key's
// projected screen point, then tick frames, because a touch has effect only as frames run.
class KeyBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These stores and dispatchers are process-wide and outlive a test, so they are emptied before
    // the scene is built; settings or listeners left by an earlier test would otherwise reach this
    // one.
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(3);
    // Injected finger positions are pixels of this 1080 by 1920 screen, and the UI system gets the
    // same size below. The fixed point {60, 300} in the last test depends on it.
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::Physics3DWorld>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);

    engine::GameObject* shell = e.CreateObject("Shell");
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    // The shell must outlive the LoadScene call below, since it carries the sound and vibration
    // systems.
    engine::DontDestroyOnLoad(shell);

    e.scenes().Register(kb::kSceneName, kb::BuildKeyBoardScene);
    e.scenes().LoadScene(kb::kSceneName);
    Frame(2);
    board = ControllManager::Instance();
    // A fatal failure here makes gtest skip the test body, so the tests can use board without
    // checking it.
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(board->keys.empty());
  }
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }

  // Time moves only through this fixed step: Frame(60) is one second and Frame(3) is 0.05 s,
  // whatever the machine's speed.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  // Finds the key by its object name; null when the scene has no such object or it carries no Key.
  static Key* KeyOf(K code) {
    engine::GameObject* g = engine::GameObject::Find(kb::KeyObjectName(code));
    return g ? g->GetComponent<Key>() : nullptr;
  }
  // Projects through the live main camera, so touches still land on the keys if the layout or the
  // view changes.
  static glm::vec2 ScreenOf(const engine::Transform& t) {
    glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(t.position());
    return {p.x, p.y};
  }
  std::string Shown() const { return board->_txtString->text; }
  // Joins the stored pieces without the trailing "|" that Shown() includes. Empty pieces leave no
  // trace here; only the size of _textList reveals them.
  std::string Typed() const {
    std::string s;
    for (const auto& p : board->_textList) s += p;
    return s;
  }
  // A running total, so tests note it first and compare the difference.
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }
  std::string LastClip() { return e.GetModule<engine::Audio>().lastClipName(); }
  // Counts keys that are down or still travelling, each once even if both hold. Zero means the
  // whole board is at rest.
  static int Down() {
    int n = 0;
    for (auto& w : ControllManager::Instance()->keys) n += w->isDown || w->isMove;
    return n;
  }

  engine::Engine e;
  ControllManager* board = nullptr;
};

TEST_F(KeyBoardTest, EveryKeyCodeEditsTheTextByTheTable) {
  struct Case {
    K code;
    // An empty string is not the same as nullptr: it still adds a piece, which Backspace must
    // later remove.
    const char* typed;  // what the key appends; nullptr: nothing at all
  };
  const Case cases[] = {
      {K::None, nullptr},         {K::CapsLock, nullptr},     {K::RightControl, nullptr},
      {K::LeftControl, nullptr},  {K::Return, "\n"},          {K::KeypadEnter, "\n"},
      {K::Space, " "},            {K::Comma, ","},            {K::Minus, "-"},
      {K::Period, "."},           {K::Slash, "/"},            {K::Semicolon, ";"},
      {K::Equals, "="},           {K::LeftBracket, "["},      {K::Backslash, "\\"},
      {K::RightBracket, "]"},     {K::BackQuote, "'"},        {K::Tilde, "`"},
      {K::Quote, ""},             {K::A, "A"},                {K::M, "M"},
      {K::Z, "Z"},                {K::Alpha0, "0"},           {K::Alpha9, "9"},
      {K::Keypad0, "0"},          {K::Keypad5, "5"},          {K::Keypad9, "9"},
      {K::Tab, ""},               {K::LeftShift, ""},         {K::RightAlt, ""},
      {K::KeypadPeriod, ""},      {K::Escape, ""},
  };
  for (const Case& c : cases) {
    board->_textList = {"X"};
    board->HandleKeyInput(c.code);
    // Tab leaves {"X", ""} and CapsLock leaves {"X"}, yet both show "X|", so only the piece count
    // tells them apart.
    const std::size_t pieces = c.typed ? 2u : 1u;
    EXPECT_EQ(board->_textList.size(), pieces) << static_cast<int>(c.code);
    if (c.typed) {
      EXPECT_EQ(board->_textList.back(), c.typed) << static_cast<int>(c.code);
    }
    // The list was set directly above, so this also proves that keys adding nothing still redraw
    // the text.
    EXPECT_EQ(Shown(), std::string("X") + (c.typed ? c.typed : "") + "|") << static_cast<int>(c.code);
  }
  // Every letter is its capital, every digit row and keypad digit its digit.
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(ControllManager::ConvertKeyCodeToChar(static_cast<K>(97 + i)), std::string(1, static_cast<char>('A' + i)));
  }
  for (int i = 0; i < 10; ++i) {
    const std::string digit(1, static_cast<char>('0' + i));
    EXPECT_EQ(ControllManager::ConvertKeyCodeToChar(static_cast<K>(48 + i)), digit);
    // Both digit ranges meet in the same characters: for i = 7, codes 55 and 263 both give "7".
    EXPECT_EQ(ControllManager::ConvertKeyCodeToChar(static_cast<K>(256 + i)), digit);
  }
}

TEST_F(KeyBoardTest, BackspaceRemovesPiecesEvenInvisibleOnesAndStopsAtEmpty) {
  EXPECT_EQ(Shown(), engine::Localization::Translate(kb::kPromptTerm));  // the scene's text until the first key
  // Backspace on an empty list removes nothing but still replaces the prompt with the bare cursor.
  board->HandleKeyInput(K::Backspace);
  EXPECT_EQ(Shown(), "|");
  board->HandleKeyInput(K::H);
  board->HandleKeyInput(K::Tab);  // an empty piece
  EXPECT_EQ(Shown(), "H|");
  board->HandleKeyInput(K::Backspace);
  EXPECT_EQ(Shown(), "H|");  // the empty piece went
  board->HandleKeyInput(K::Backspace);
  EXPECT_EQ(Shown(), "|");
  EXPECT_TRUE(board->_textList.empty());
}

TEST_F(KeyBoardTest, EveryKeyOnTheBoardTypesWhatItsCapShows) {
  int printable = 0;
  for (auto& w : board->keys) {
    Key* k = w.get();
    auto* label = k->gameObject().GetComponentInChildren<engine::TextMesh>();
    // Caps with no label or a longer one have no single character to compare and are skipped.
    if (!label || label->text.size() != 1) continue;
    board->_textList.clear();
    board->HandleKeyInput(k->keyCode);
    EXPECT_EQ(Typed(), label->text) << k->name();
    ++printable;
  }
  // Fixes the number of keys compared at 57, so the loop can't pass by skipping caps.
  EXPECT_EQ(printable, 47 + 10);  // the main block's characters and the keypad digits
}

TEST_F(KeyBoardTest, OneFingerTypesOncePerPressAndLiftingReleasesWithinAScan) {
  Key* q = KeyOf(K::Q);
  ASSERT_NE(q, nullptr);
  const int before = Sounds();
  engine::Input::InjectFingerDown(0, ScreenOf(q->transform()));
  // A full second of holding must still give one "Q" and one click: a held key does not repeat.
  Frame(60);
  EXPECT_EQ(Typed(), "Q");
  EXPECT_TRUE(q->isDown);
  EXPECT_NEAR(q->transform().localPosition().y, q->moveY, 1e-4f);
  EXPECT_EQ(Sounds() - before, 1);
  engine::Input::InjectFingerUp(0, ScreenOf(q->transform()));
  // Within one scan interval (and the move) the key is back up, with its up click.
  Frame(3 + 4 + 1);
  EXPECT_FALSE(q->isDown);
  EXPECT_FALSE(q->isMove);
  EXPECT_NEAR(q->transform().localPosition().y, 0.0f, 1e-4f);
  EXPECT_EQ(Sounds() - before, 2);
  EXPECT_EQ(LastClip(), "KeyUp");
  EXPECT_EQ(Down(), 0);
}

TEST_F(KeyBoardTest, AQuickTapSpringsBackSilently) {
  Key* w = KeyOf(K::W);
  const int before = Sounds();
  engine::Input::InjectFingerDown(0, ScreenOf(w->transform()));
  Frame(5);  // down and fully down, well under the gap before an up click
  engine::Input::InjectFingerUp(0, ScreenOf(w->transform()));
  // Longer than the 8 frames a release takes in the test above, so a late up click would be
  // counted.
  Frame(12);
  EXPECT_FALSE(w->isDown);
  EXPECT_EQ(Typed(), "W");
  EXPECT_EQ(Sounds() - before, 1);  // the down click only
}

TEST_F(KeyBoardTest, TwoFingersKeepBothKeysBouncingAndTyping) {
  Key* a = KeyOf(K::A);
  Key* l = KeyOf(K::L);
  engine::Input::InjectFingerDown(0, ScreenOf(a->transform()));
  engine::Input::InjectFingerDown(1, ScreenOf(l->transform()));
  Frame(120);
  const std::string typed = Typed();
  int as = 0, ls = 0;
  for (char c : typed) {
    as += c == 'A';
    ls += c == 'L';
  }
  // Each finger's key is sent up by the other's event and pressed again by its own finger.
  EXPECT_GE(as, 3) << typed;
  EXPECT_GE(ls, 3) << typed;
  // Bouncing must not touch neighbouring keys: only A and L may appear.
  EXPECT_EQ(typed.find_first_not_of("AL"), std::string::npos) << typed;
  engine::Input::InjectFingerUp(0, ScreenOf(a->transform()));
  engine::Input::InjectFingerUp(1, ScreenOf(l->transform()));
  Frame(12);
  EXPECT_EQ(Down(), 0);
  // Taken once all keys rest; half a second more must add nothing.
  const std::string after = Typed();
  Frame(30);
  EXPECT_EQ(Typed(), after);
}

TEST_F(KeyBoardTest, TheCaseReleasesEveryKeyAndEmptySpaceChangesNothing) {
  Key* h = KeyOf(K::H);
  engine::Input::InjectFingerDown(0, ScreenOf(h->transform()));
  Frame(10);
  // Without a pressed key the checks below would prove nothing.
  ASSERT_TRUE(h->isDown);
  // A second finger on empty space (the desk far from the board): the key stays down.
  engine::Input::InjectFingerDown(1, {60.0f, 300.0f});
  Frame(10);
  EXPECT_TRUE(h->isDown);
  EXPECT_EQ(Typed(), "H");
  engine::Input::InjectFingerUp(1, {60.0f, 300.0f});
  // Lets the second finger's lift be handled, so finger 0 alone causes what follows.
  Frame(2);
  // A finger on the case, between the keypad and the main block's edge: every key goes up.
  engine::GameObject* padCase = engine::GameObject::Find("PadCase");
  ASSERT_NE(padCase, nullptr);
  glm::vec3 edge = padCase->transform().position() + glm::vec3(1.8f, 0.0f, 0.0f);
  glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(edge);
  // The finger slides and never lifts, so the release must come from touching the case, not from
  // the no-finger rule.
  engine::Input::InjectFingerMove(0, {p.x, p.y});
  Frame(10);
  EXPECT_FALSE(h->isDown);
  EXPECT_EQ(Typed(), "H");
}

}  // namespace
