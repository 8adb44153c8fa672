// The typewriter as a player meets it: fingers on the keys through the real input path, the
// line feed after fifteen characters, the knob, the presented sheet after twelve lines or an early
// tap on the sheet, and the fresh sheet after that.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/vec2.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics3d/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/typewriter/typewriter.h"
#include "minigames/fidget/typewriter/typewriter_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace tw = Tranquo::MiniGame::Typewriter;
using tw::Key;

class TypewriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(5);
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
    engine::DontDestroyOnLoad(shell);

    e.scenes().Register(tw::kSceneName, tw::BuildTypewriterScene);
    e.scenes().LoadScene(tw::kSceneName);
    Frame(2);
    ASSERT_NE(tw::PlayGame::Instance(), nullptr);
    ASSERT_NE(tw::Text::Instance(), nullptr);
    ASSERT_NE(tw::FrontSheet::Instance(), nullptr);
  }
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  void Seconds(float s) { Frame(static_cast<int>(std::lround(s * 60.0f))); }
  // The first sheet is fed in and the carriage is at the line start.
  void UntilFed() {
    for (int i = 0; i < 600 && !Live(); ++i) Frame();
    ASSERT_TRUE(Live());
  }

  static bool Live() { return tw::PlayGame::Instance()->isPlayGame; }
  static std::string Typed() { return tw::Text::Instance()->Current(); }
  static int Count() { return tw::Text::Instance()->numberOfWordsPerLine; }
  static int Line() { return tw::FrontSheet::Instance()->lineCount; }
  static tw::OnClickSheet* Sheet() { return tw::FrontSheet::Instance()->onClickSheet.get(); }
  static Key* KeyOf(const std::string& word) {
    engine::GameObject* g = engine::GameObject::Find(tw::KeyObjectName(word));
    return g ? g->GetComponent<Key>() : nullptr;
  }
  static Key* ShiftKey() { return engine::GameObject::Find("Key_ShiftLeft")->GetComponent<Key>(); }
  static glm::vec2 ScreenOf(const engine::Transform& t) {
    glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(t.position());
    return {p.x, p.y};
  }
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }

  // A tap of finger 0 on a key: down for one frame, up on the next.
  void Tap(glm::vec2 at) {
    engine::Input::InjectFingerDown(0, at);
    Frame();
    engine::Input::InjectFingerUp(0, at);
    Frame();
  }
  void TapKey(Key* key) {
    ASSERT_NE(key, nullptr);
    Tap(ScreenOf(key->transform()));
  }
  // Each character tapped, then time for its type bar to land and the next key to be taken.
  void Type(const std::string& s) {
    for (char c : s) {
      TapKey(c == ' ' ? KeyOf(" ") : KeyOf(std::string(1, c)));
      Seconds(0.4f);
    }
  }
  // Feeds lines with the knob until the sheet has `lines` line feeds.
  void KnobLines(int lines) {
    for (int i = 0; i < lines; ++i) {
      tw::Knob::Instance()->Tap();
      Seconds(1.1f);
    }
  }

  engine::Engine e;
};

TEST_F(TypewriterTest, TheFirstSheetIsFedBeforeTheKeysGoLive) {
  Seconds(0.5f);
  EXPECT_FALSE(Live());
  TapKey(KeyOf("A"));
  Seconds(0.5f);
  EXPECT_EQ(Typed(), "");
  UntilFed();
  // Fed 0.6 s after the start, the carriage back 2.1 s later, arriving 0.5 s after that.
  EXPECT_NEAR(static_cast<float>(e.time().time), 3.2f + 2.0f / 60.0f, 0.1f);
  EXPECT_EQ(Line(), 1);
  EXPECT_EQ(tw::BackSheet::Instance()->lineCount, 1);
  Type("HI");
  EXPECT_EQ(Typed(), "HI");
  EXPECT_EQ(Count(), 2);
}

TEST_F(TypewriterTest, TheFifteenthCharacterFeedsALineAndLateStrikesAreDropped) {
  UntilFed();
  const glm::vec3 start = tw::Roller::Instance()->transform().position();
  Type("ABCDEFGHIJKLMN");
  EXPECT_EQ(Typed(), "ABCDEFGHIJKLMN");
  EXPECT_EQ(Line(), 1);
  // Fourteen steps of the carriage to the left.
  EXPECT_LT(tw::Roller::Instance()->transform().position().x, start.x - 0.5f);
  const int before = Sounds();
  Type("O");
  EXPECT_EQ(Typed(), "ABCDEFGHIJKLMNO\n");
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Line(), 2);
  EXPECT_EQ(tw::BackSheet::Instance()->lineCount, 2);
  EXPECT_GE(Sounds() - before, 2);  // the clack and the line feed with its bell
  // The carriage is back at the line start and the next character starts line two.
  Seconds(0.6f);
  EXPECT_TRUE(Live());
  EXPECT_NEAR(tw::Roller::Instance()->transform().position().x, start.x, 1e-3f);
  Type("P");
  EXPECT_EQ(Typed(), "ABCDEFGHIJKLMNO\nP");
}

TEST_F(TypewriterTest, TheCountRisesOnlyForTakenCharacters) {
  UntilFed();
  tw::Text* text = tw::Text::Instance();
  for (int i = 0; i < tw::kCharactersPerLine; ++i) text->SetText(text->Current() + "x");
  EXPECT_FALSE(text->isCanText);
  EXPECT_EQ(Count(), tw::kCharactersPerLine);
  // Strikes landing after the fifteenth change neither the text nor the count.
  struct Late {
    const char* what;
  } lates[] = {{"y"}, {"z"}, {" "}};
  for (const Late& l : lates) {
    text->SetText(text->Current() + l.what);
    EXPECT_EQ(Count(), tw::kCharactersPerLine) << l.what;
    EXPECT_EQ(Typed(), std::string(tw::kCharactersPerLine, 'x')) << l.what;
  }
}

TEST_F(TypewriterTest, NullSinksAndClacksButTypesNothingAndSpaceTypesAtOnce) {
  UntilFed();
  Key* shift = ShiftKey();
  ASSERT_EQ(shift->Word(), "null");
  const int before = Sounds();
  engine::Input::InjectFingerDown(0, ScreenOf(shift->transform()));
  Seconds(0.15f);
  EXPECT_FALSE(shift->isTyping);
  EXPECT_LT(shift->mesh->transform().localPosition().y, -0.15f);  // the cap went down
  EXPECT_EQ(Sounds() - before, 1);
  engine::Input::InjectFingerUp(0, ScreenOf(shift->transform()));
  Seconds(0.5f);
  EXPECT_TRUE(shift->isTyping);
  EXPECT_NEAR(shift->mesh->transform().localPosition().y, 0.0f, 1e-3f);
  EXPECT_EQ(Typed(), "");
  EXPECT_EQ(Count(), 0);

  // The space bar types in the frame it is taken, with no type bar.
  engine::Input::InjectFingerDown(0, ScreenOf(KeyOf(" ")->transform()));
  Frame();
  EXPECT_EQ(Typed(), " ");
  engine::Input::InjectFingerUp(0, ScreenOf(KeyOf(" ")->transform()));
  Frame();
}

TEST_F(TypewriterTest, AHeldKeyTypesOnceAndKeysAreTakenAtMostEveryTenthOfASecond) {
  UntilFed();
  Key* a = KeyOf("A");
  engine::Input::InjectFingerDown(0, ScreenOf(a->transform()));
  Seconds(1.0f);
  EXPECT_EQ(Typed(), "A");
  EXPECT_FALSE(a->isTyping);
  // Sliding onto the next key while held: taken once the tenth of a second has passed.
  Key* s = KeyOf("S");
  engine::Input::InjectFingerMove(0, ScreenOf(s->transform()));
  Seconds(0.5f);
  EXPECT_EQ(Typed(), "AS");
  engine::Input::InjectFingerUp(0, ScreenOf(s->transform()));
  Seconds(0.3f);

  // A second key tapped within 0.1 s of the first is not taken.
  TapKey(KeyOf("D"));
  TapKey(KeyOf("F"));
  Seconds(0.5f);
  EXPECT_EQ(Typed(), "ASD");
}

TEST_F(TypewriterTest, TheKnobFeedsALineAtMostOnceASecond) {
  UntilFed();
  Type("AB");
  tw::Knob* knob = tw::Knob::Instance();
  knob->Tap();
  EXPECT_EQ(Line(), 2);
  EXPECT_EQ(Typed(), "AB\n");
  Seconds(0.9f);  // the carriage is back, the second is not over
  EXPECT_TRUE(Live());
  knob->Tap();
  EXPECT_EQ(Line(), 2);
  Seconds(0.2f);
  knob->Tap();  // an empty line is a blank line on the sheet
  EXPECT_EQ(Line(), 3);
  EXPECT_EQ(Typed(), "AB\n\n");
}

TEST_F(TypewriterTest, TheTwelfthLineFeedPresentsTheSheetAndATapFeedsAFreshOne) {
  UntilFed();
  Type("HELLO");
  KnobLines(11);
  EXPECT_EQ(Line(), 12);
  EXPECT_TRUE(Live());
  EXPECT_TRUE(Sheet()->isShowOrNewText);
  KnobLines(1);
  EXPECT_EQ(Line(), 13);
  EXPECT_FALSE(Sheet()->isShowOrNewText);  // presented: the next tap feeds a new sheet
  EXPECT_FALSE(Live());
  Seconds(1.5f);
  engine::Transform& sheet = tw::FrontSheet::Instance()->transform();
  const glm::vec3 euler = sheet.localEulerAngles();
  EXPECT_NEAR(euler.x, 57.0f, 0.5f);
  EXPECT_NEAR(sheet.localPosition().y, 1.88f, 1e-3f);
  EXPECT_NEAR(sheet.localPosition().z, -1.53f, 1e-3f);
  EXPECT_NEAR(tw::FadeBackground::Instance()->image[0]->color.a, 1.0f, 1e-3f);
  EXPECT_EQ(Typed().rfind("HELLO\n", 0), 0u);  // the sheet carries what was typed
  auto* box = Sheet()->boxColliderSheet.get();
  EXPECT_EQ(box->size(), glm::vec3(3.5f, 2.0f, 4.5f));

  // A tap on the presented sheet (through the pointer, on its collider) feeds a fresh sheet.
  Seconds(1.6f);
  Tap(ScreenOf(sheet));
  EXPECT_TRUE(Sheet()->isShowOrNewText);
  Seconds(1.0f);
  EXPECT_EQ(Typed(), "");
  UntilFed();
  EXPECT_EQ(Line(), 1);
  EXPECT_EQ(tw::BackSheet::Instance()->lineCount, 1);
  EXPECT_EQ(box->size(), glm::vec3(2.0f));
  EXPECT_NEAR(tw::FadeBackground::Instance()->image[0]->color.a, 0.0f, 1e-3f);
  Type("OK");
  EXPECT_EQ(Typed(), "OK");
}

TEST_F(TypewriterTest, AnEarlySheetTapLeavesTheKeysDeadUntilANewSheetIsFed) {
  UntilFed();
  Type("AB");
  // A key taken just before the tap: its strike lands on a sheet on its way out and is lost.
  TapKey(KeyOf("C"));
  Sheet()->SheetTap();
  EXPECT_FALSE(Sheet()->isShowOrNewText);
  // The carriage reaches the middle 0.5 s later and the sheet swings out after 1 s: the keys
  // stay dead all the while.
  for (int i = 0; i < 24; ++i) {
    TapKey(KeyOf(i % 2 ? "X" : "Y"));
    Seconds(0.05f);
    ASSERT_FALSE(Live()) << "tap " << i;
  }
  EXPECT_EQ(Typed(), "AB");
  // A second tap within 3 s is ignored; the next one feeds a new sheet.
  Sheet()->SheetTap();
  EXPECT_FALSE(Sheet()->isShowOrNewText);
  Seconds(1.1f);
  ASSERT_FALSE(Live());
  Sheet()->SheetTap();
  EXPECT_TRUE(Sheet()->isShowOrNewText);
  Seconds(2.0f);
  EXPECT_FALSE(Live());
  UntilFed();
  EXPECT_EQ(Typed(), "");
  EXPECT_EQ(Line(), 1);
  Type("Z");
  EXPECT_EQ(Typed(), "Z");
}

TEST_F(TypewriterTest, EveryStrikeLandsInOrderHoweverCloseTheKeysCome) {
  struct Burst {
    const char* letters;
    float gap;      // seconds from one key-down to the next
    bool oneBar;    // every strike on the same type bar, so each cuts the last one short
  } bursts[] = {
      {"QWERTY", 0.12f, true},
      {"ASDFGH", 0.2f, true},
      {"ZXCVBN", 0.28f, true},
      {"POIUYT", 0.12f, false},
      {"LKJHGF", 0.17f, false},
  };
  UntilFed();
  auto* bars = tw::AuctionControll::Instance();
  ASSERT_NE(bars, nullptr);
  const auto allBars = bars->auctions;
  ASSERT_GT(allBars.size(), 1u);
  for (const Burst& b : bursts) {
    SCOPED_TRACE(b.letters);
    bars->auctions = b.oneBar ? std::vector<engine::Weak<tw::Auction>>{allBars.front()} : allBars;
    KnobLines(1);
    const std::string before = Typed();
    for (const char* c = b.letters; *c; ++c) {
      TapKey(KeyOf(std::string(1, *c)));
      Seconds(b.gap - 2.0f / 60.0f);
    }
    Seconds(0.6f);
    EXPECT_EQ(Typed(), before + b.letters);
  }
  bars->auctions = allBars;
}

}  // namespace
