// The hairy face through the real input path: a finger must move 5 pixels before it grabs a
// hair, one finger is followed at a time, a plucked hair falls, fades and can never be grabbed
// again, and an emptied nostril grows a full set 1.5 s after its last hair was let go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/hairynoses/hairy_noses.h"
#include "minigames/fidget/hairynoses/hairy_noses_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace hn = Tranquo::MiniGame::HairyNoses;
using hn::Hair;
using hn::Nostril;
using hn::NostrilHair;

class HairyNosesTest : public ::testing::Test {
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
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    engine::GameObject* shell = e.CreateObject("Shell");
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    engine::DontDestroyOnLoad(shell);
    sink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& text) {
      if (level >= engine::LogLevel::Warning) warnings.push_back(text);
    });
  }
  void TearDown() override {
    engine::Log::RemoveSink(sink);
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }
  void Load() {
    e.scenes().Register(hn::kSceneName, hn::BuildHairyNosesScene);
    e.scenes().LoadScene(hn::kSceneName);
    Frame(2);
    left = engine::GameObject::Find("NostrilLeft")->GetComponent<Nostril>();
    right = engine::GameObject::Find("NostrilRight")->GetComponent<Nostril>();
    ASSERT_NE(left->CurrentSet(), nullptr);
    ASSERT_EQ(static_cast<int>(left->CurrentSet()->listHairs.size()), hn::kHairsPerSet);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  // The middle of a hair on the screen (100 pixels a world unit, centred).
  static glm::vec2 ScreenOf(const Hair& h) {
    glm::vec3 p = h.transform().TransformPoint({0.0f, -0.6f, 0.0f});
    return {540.0f + 100.0f * p.x, 960.0f + 100.0f * p.y};
  }
  Hair* HairOf(Nostril* n, int i) { return n->CurrentSet()->listHairs[static_cast<std::size_t>(i)].get(); }
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }
  bool Hurt() { return engine::GameObject::Find("HurtFace") != nullptr; }

  // Finger down at a point, then moved by `move` pixels (still held): a first step of at most
  // 6 pixels, where a grab happens, then the rest over a few frames.
  void Press(int finger, glm::vec2 at, glm::vec2 move) {
    engine::Input::InjectFingerDown(finger, at);
    Frame();
    const float length = glm::length(move);
    const glm::vec2 first = length > 6.0f ? move * (6.0f / length) : move;
    engine::Input::InjectFingerMove(finger, at + first);
    Frame();
    for (int i = 1; i <= 3; ++i) {
      engine::Input::InjectFingerMove(finger, at + first + (move - first) * (static_cast<float>(i) / 3.0f));
      Frame();
    }
  }
  void Lift(int finger, glm::vec2 at) {
    engine::Input::InjectFingerUp(finger, at);
    Frame(2);
  }
  // Grabs a hair, drags it well away from the face and lets it go.
  void Pluck(Hair* h) {
    glm::vec2 at = ScreenOf(*h);
    Press(0, at, {0.0f, -300.0f});
    Lift(0, at + glm::vec2(0.0f, -300.0f));
  }

  engine::Engine e;
  int sink = 0;
  std::vector<std::string> warnings;
  Nostril* left = nullptr;
  Nostril* right = nullptr;
};

TEST_F(HairyNosesTest, AFingerGrabsOnlyOnceItHasMovedFivePixels) {
  Load();
  struct Case {
    float move;
    bool grabs;
  };
  for (Case c : {Case{0.0f, false}, Case{4.9f, false}, Case{5.0f, true}, Case{40.0f, true}}) {
    SCOPED_TRACE(c.move);
    NostrilHair* set = left->CurrentSet();
    Hair* h = HairOf(left, 1);
    const int sounds = Sounds();
    const std::size_t pickable = set->listHairs.size();
    Press(0, ScreenOf(*h), {0.0f, -c.move});
    EXPECT_EQ(set->currentHair.get() == h, c.grabs);
    EXPECT_EQ(h->isDragging, c.grabs);
    EXPECT_EQ(Hurt(), c.grabs);
    // The pluck and the pained voice, or nothing at all.
    EXPECT_EQ(Sounds() - sounds, c.grabs ? 2 : 0);
    EXPECT_EQ(set->listHairs.size(), pickable - (c.grabs ? 1u : 0u));
    Lift(0, ScreenOf(*h));
    Frame(200);  // the face calms down, the set is checked again
    EXPECT_FALSE(Hurt());
  }
}

// A drag that starts on a drawn hair takes that hair, whichever way the finger then goes: on its
// root, a little above it, beside its strand and along it. Far from every hair it takes none.
TEST_F(HairyNosesTest, ADragStartedOnADrawnHairTakesThatHair) {
  struct Case {
    const char* name;
    int hair;          // of the left set; -1: none is taken
    glm::vec2 from;    // pixels from that hair's root (hair 0's for none)
    glm::vec2 move;    // the drag
  };
  const Case cases[] = {
      {"on the root, pulled up", 1, {0.0f, 0.0f}, {0.0f, 40.0f}},
      {"on the root, pulled down", 2, {0.0f, 0.0f}, {0.0f, -40.0f}},
      {"on the root, pulled aside", 3, {0.0f, 0.0f}, {40.0f, 0.0f}},
      {"just above the root", 0, {0.0f, 12.0f}, {-30.0f, 30.0f}},
      {"a fingertip outside the first strand", 0, {-18.0f, -40.0f}, {-40.0f, 0.0f}},
      {"a fingertip outside the last strand", 3, {18.0f, -40.0f}, {40.0f, 0.0f}},
      {"beside a middle strand", 2, {6.0f, -60.0f}, {0.0f, -40.0f}},
      {"near the tip", 1, {0.0f, -110.0f}, {0.0f, -40.0f}},
      {"far to the side", -1, {-90.0f, -40.0f}, {0.0f, -40.0f}},
      {"far above", -1, {0.0f, 90.0f}, {0.0f, 40.0f}},
  };
  for (const Case& c : cases) {
    Load();
    NostrilHair* set = left->CurrentSet();
    Hair* target = HairOf(left, c.hair < 0 ? 0 : c.hair);
    const glm::vec3 root = target->transform().position();
    const glm::vec2 at = glm::vec2(540.0f + 100.0f * root.x, 960.0f + 100.0f * root.y) + c.from;
    Press(0, at, c.move);
    if (c.hair < 0) {
      EXPECT_EQ(set->currentHair.get(), nullptr) << c.name;
      EXPECT_EQ(static_cast<int>(set->listHairs.size()), hn::kHairsPerSet) << c.name;
    } else {
      EXPECT_EQ(set->currentHair.get(), target) << c.name;
    }
    Lift(0, at + c.move);
  }
}

TEST_F(HairyNosesTest, AGrabbedHairFollowsTheFingerThenFallsAndFadesOut) {
  Load();
  NostrilHair* set = left->CurrentSet();
  Hair* h = HairOf(left, 0);
  engine::Weak<Hair> hair(h);
  glm::vec2 at = ScreenOf(*h);
  Press(0, at, {200.0f, -250.0f});
  EXPECT_NEAR(h->transform().position().x, (at.x + 200.0f - 540.0f) / 100.0f, 1e-3f);
  EXPECT_NEAR(h->transform().position().y, (at.y - 250.0f - 960.0f) / 100.0f, 1e-3f);
  EXPECT_EQ(h->GetComponent<engine::SpriteRenderer>()->sortingOrder, 10);
  const float heldY = h->transform().position().y;
  Lift(0, at + glm::vec2(200.0f, -250.0f));
  EXPECT_FALSE(h->isDragging);
  EXPECT_EQ(set->currentHair.get(), nullptr);
  Frame(30);
  ASSERT_TRUE(hair);
  EXPECT_LT(h->transform().position().y, heldY - 0.2f);  // falling
  EXPECT_LT(h->GetComponent<engine::SpriteRenderer>()->color.a, 0.7f);
  Frame(35);
  EXPECT_FALSE(hair);  // gone a second after it was let go
}

TEST_F(HairyNosesTest, AnEmptiedSetGrowsBackInFullOneAndAHalfSecondsAfterTheLastHair) {
  Load();
  engine::Weak<NostrilHair> first(left->CurrentSet());
  // Plucks far enough apart that each earlier check finds hairs still hanging.
  for (int i = 0; i < hn::kHairsPerSet; ++i) {
    if (i > 0) Frame(100);
    EXPECT_EQ(left->CurrentSet(), first.get());
    Pluck(HairOf(left, 0));
  }
  EXPECT_TRUE(left->CurrentSet()->listHairs.empty());
  Frame(84);  // 1.4 s and a little after the last release: still the empty set
  EXPECT_EQ(left->CurrentSet(), first.get());
  Frame(12);
  ASSERT_NE(left->CurrentSet(), nullptr);
  EXPECT_NE(left->CurrentSet(), first.get());
  EXPECT_EQ(static_cast<int>(left->CurrentSet()->listHairs.size()), hn::kHairsPerSet);
  Frame(2);
  EXPECT_FALSE(first);
  // The other nostril was never touched.
  EXPECT_EQ(static_cast<int>(right->CurrentSet()->listHairs.size()), hn::kHairsPerSet);
}

TEST_F(HairyNosesTest, ASecondFingerIsIgnoredWhileTheFirstIsHeld) {
  Load();
  Hair* h = HairOf(right, 2);
  // Finger 0 goes down on the cheek, away from every hair, and stays.
  Press(0, {150.0f, 1300.0f}, {0.0f, 30.0f});
  Press(1, ScreenOf(*h), {0.0f, -80.0f});
  EXPECT_FALSE(h->isDragging);
  EXPECT_EQ(right->CurrentSet()->currentHair.get(), nullptr);
  EXPECT_EQ(Sounds(), 0);
  Lift(1, ScreenOf(*h));
  Lift(0, {150.0f, 1330.0f});
  // Once the first finger is up, a new finger is followed again.
  Press(1, ScreenOf(*h), {0.0f, -80.0f});
  EXPECT_TRUE(h->isDragging);
  Lift(1, ScreenOf(*h));
}

TEST_F(HairyNosesTest, AFallingHairCanNeverBeGrabbedAgain) {
  Load();
  NostrilHair* set = left->CurrentSet();
  Hair* a = HairOf(left, 0);
  Hair* b = HairOf(left, 1);
  engine::Weak<Hair> weakB(b);
  Pluck(a);
  Frame(40);
  // B is let go 0.7 s after A: A's check comes while B is still falling.
  Pluck(b);
  for (int f = 0; f < 80 && weakB; ++f) {
    // A finger chases the falling hair and tries to grab it again.
    glm::vec2 at = ScreenOf(*weakB);
    Press(0, at + glm::vec2(0.0f, 10.0f), {0.0f, -20.0f});
    if (weakB) {
      EXPECT_NE(set->currentHair.get(), weakB.get());
      EXPECT_FALSE(weakB->isDragging);
      for (const auto& w : set->listHairs) EXPECT_NE(w.get(), weakB.get());
    }
    Lift(0, at);
  }
  EXPECT_FALSE(weakB);
  Frame(120);
  EXPECT_EQ(static_cast<int>(left->CurrentSet()->listHairs.size()), hn::kHairsPerSet - 2);
}

TEST_F(HairyNosesTest, WithSoundOffAPluckStillHurtsTheFace) {
  QuorTools::StaticVariables::SetIsSoundOn(false);
  Load();
  Press(0, ScreenOf(*HairOf(left, 2)), {0.0f, -50.0f});
  EXPECT_TRUE(Hurt());
  EXPECT_EQ(Sounds(), 0);
  // A second pluck while the hurt face shows does not restart it: it ends a second after the first.
  Lift(0, {0, 0});
  Frame(30);
  Press(0, ScreenOf(*HairOf(right, 2)), {0.0f, -50.0f});
  Frame(30);
  EXPECT_FALSE(Hurt());
}

TEST_F(HairyNosesTest, AnEmptySetTemplateIsLoggedAndNeverRefilledFromNowhere) {
  engine::GameObject* g = e.CreateObject("NostrilEmpty");
  auto* nostril = g->AddComponent<Nostril>();
  nostril->nostrilHairPrefab = engine::Template("EmptySet", [](engine::GameObject& root) { root.AddComponent<NostrilHair>(); });
  Frame(2);
  ASSERT_NE(nostril->CurrentSet(), nullptr);
  EXPECT_TRUE(nostril->CurrentSet()->listHairs.empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no hairs"), std::string::npos);
  Frame(10);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
