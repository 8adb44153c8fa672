// The bubble-wrap sheet as a player meets it: fingers sliding over the bubbles through the real
// input path (event system, 2D raycaster), the counter, the pop sounds, and the round end with
// its one interstitial request and the restored sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/art/paint_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/automation/automation.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/sdk/panels.h"
#include "engine/sdk/sdk_module.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/bubblewrap/bubble_wrap_manager.h"
#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "minigames/fidget/bubblewrap/sheet_looks.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/home/sound_bank.h"
#include "shell/load_scene_manager.h"
#include "shell/play_area.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"
#include "tests/support/fake_facade.h"

namespace {

using Tranquo::MiniGame::BubblWrap::Bubble;
using Tranquo::MiniGame::BubblWrap::BubbleWrapManager;
namespace bw = Tranquo::MiniGame::BubblWrap;

using Tranquo::Testing::FakeFacade;

class BubbleWrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    Tranquo::FrameHooks::SetFacade(&facade);
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(11);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);

    // The shell's loader (the running game's id) and the sound and haptics systems.
    engine::GameObject* shell = e.CreateObject("Shell");
    loader = shell->AddComponent<Tranquo::LoadSceneManager>();
    loader->currentGameScene = QuorTools::MiniGameId::BubbleWrap;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    auto* sound = shell->AddComponent<Tranquo::SoundSystem>();
    sound->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    engine::DontDestroyOnLoad(shell);

    e.scenes().Register(bw::kSceneName, bw::BuildBubbleWrapScene);
    e.scenes().LoadScene(bw::kSceneName);
    Frame(2);
    sheet = BubbleWrapManager::Instance();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(static_cast<int>(sheet->bubbleList.size()), bw::kBubbleCount);
  }
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      e.Tick(1.0f / 60.0f);
      ++frameNo;
      if (sheet && allPoppedFrame < 0 && PoppedCount() == bw::kBubbleCount) allPoppedFrame = frameNo;
    }
  }
  // Frames until `frames` after the one in which the sheet was finished.
  void FramesAfterLastPop(int frames) {
    ASSERT_GE(allPoppedFrame, 0);
    while (frameNo < allPoppedFrame + frames) Frame();
  }
  void Run() {
    auto& bot = engine::Automation::Attach(e);
    for (int i = 0; i < 6000 && !bot.finished(); ++i) Frame();
    ASSERT_TRUE(bot.finished());
    ASSERT_EQ(bot.status(), 0) << bot.error();
  }
  // Where a bubble shows on the screen (the camera shows 100 pixels a world unit).
  static glm::vec2 ScreenOf(const Bubble& b) {
    glm::vec3 p = b.transform().position();
    return {540.0f + 100.0f * p.x, 960.0f + 100.0f * p.y};
  }
  std::vector<Bubble*> Row(int row) {
    std::vector<Bubble*> out;
    const std::string prefix = "Bubble_" + std::to_string(row) + "_";
    for (auto& w : sheet->bubbleList) {
      if (w->name().rfind(prefix, 0) == 0) out.push_back(w.get());
    }
    return out;
  }
  // Queues one slide across a whole row, from just past one end to just past the other.
  void SlideRow(int row, bool leftToRight = true) {
    std::vector<Bubble*> r = Row(row);
    glm::vec2 a = ScreenOf(*r.front()) - glm::vec2(90.0f, 0.0f);
    glm::vec2 b = ScreenOf(*r.back()) + glm::vec2(90.0f, 0.0f);
    if (!leftToRight) std::swap(a, b);
    engine::Automation::Attach(e).Drag(a, b, 0.5f);
  }
  void SlideWholeSheet() {
    for (int row = 0; row < bw::kRows; ++row) SlideRow(row);
    Run();
  }
  int PoppedCount() const {
    int n = 0;
    for (auto& b : sheet->bubbleList) n += b->IsPopped();
    return n;
  }
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }
  std::string ScoreText() const { return sheet->scoreText->text; }

  FakeFacade facade;
  engine::Engine e;
  int frameNo = 0;
  int allPoppedFrame = -1;
  Tranquo::LoadSceneManager* loader = nullptr;
  BubbleWrapManager* sheet = nullptr;
};

TEST_F(BubbleWrapTest, SlidingBackOverPoppedBubblesChangesNothingAndIsSilent) {
  EXPECT_EQ(ScoreText(), "0");  // the scene's text until the first pop
  SlideRow(0);
  Run();
  std::vector<Bubble*> row = Row(0);
  for (Bubble* b : row) EXPECT_TRUE(b->IsPopped()) << b->name();
  EXPECT_EQ(PoppedCount(), bw::kColumns);  // the neighbouring rows stay whole
  EXPECT_EQ(sheet->score, bw::kColumns);
  EXPECT_EQ(ScoreText(), std::to_string(bw::kColumns));
  EXPECT_EQ(Sounds(), bw::kColumns);
  EXPECT_EQ(e.GetModule<engine::Audio>().lastClipName().rfind("BubblePop", 0), 0u);

  std::vector<engine::SpritePtr> looks;
  for (Bubble* b : row) looks.push_back(b->GetComponent<engine::SpriteRenderer>()->sprite);
  SlideRow(0, false);
  SlideRow(0);
  Run();
  EXPECT_EQ(sheet->score, bw::kColumns);
  EXPECT_EQ(ScoreText(), std::to_string(bw::kColumns));
  EXPECT_EQ(Sounds(), bw::kColumns);
  for (std::size_t i = 0; i < row.size(); ++i) {
    EXPECT_EQ(row[i]->GetComponent<engine::SpriteRenderer>()->sprite, looks[i]) << row[i]->name();
  }
  EXPECT_TRUE(facade.requests.empty());
}

TEST_F(BubbleWrapTest, TwoSheetsCountTwiceTheBubblesWithOneRequestEach) {
  const auto& whole = sheet->bubbleList.front()->unpopSpriteList;
  const auto& popped = sheet->bubbleList.front()->poppedSpriteList;
  auto isIn = [](const engine::SpritePtr& s, const std::vector<engine::SpritePtr>& list) {
    return std::find(list.begin(), list.end(), s) != list.end();
  };
  auto& audio = e.GetModule<engine::Audio>();
  for (int round = 1; round <= 2; ++round) {
    SlideWholeSheet();
    ASSERT_EQ(PoppedCount(), bw::kBubbleCount) << "round " << round;
    EXPECT_EQ(sheet->score, round * bw::kBubbleCount);
    for (auto& b : sheet->bubbleList) EXPECT_TRUE(isIn(b->GetComponent<engine::SpriteRenderer>()->sprite, popped));

    // The request and the applause come half a second after the last pop.
    FramesAfterLastPop(28);
    EXPECT_EQ(static_cast<int>(facade.requests.size()), round - 1);
    FramesAfterLastPop(32);
    ASSERT_EQ(static_cast<int>(facade.requests.size()), round);
    EXPECT_EQ(audio.lastClipName(), Tranquo::SoundBank::Get().Applause()->name());
    const FakeFacade::Request& r = facade.requests.back();
    EXPECT_EQ(r.delay, 0.0f);
    EXPECT_EQ(r.where, "Inter_ReachBubbleWrapScore");
    EXPECT_EQ(r.level, 11);
    EXPECT_TRUE(r.continuePopup);

    // Until the ad is over the sheet stays popped; then it comes back whole.
    Frame(30);
    EXPECT_EQ(PoppedCount(), bw::kBubbleCount);
    r.done();
    allPoppedFrame = -1;
    EXPECT_EQ(PoppedCount(), 0);
    for (auto& b : sheet->bubbleList) EXPECT_TRUE(isIn(b->GetComponent<engine::SpriteRenderer>()->sprite, whole));
  }
  EXPECT_EQ(sheet->score, 2 * bw::kBubbleCount);
  EXPECT_EQ(ScoreText(), std::to_string(2 * bw::kBubbleCount));
  EXPECT_EQ(facade.requests.size(), 2u);
}

TEST_F(BubbleWrapTest, LastBubblePoppedByTwoFingersAtOnceAsksForOneInterstitial) {
  Bubble* a = Row(5)[2];
  Bubble* b = Row(8)[4];
  for (auto& w : sheet->bubbleList) {
    if (w.get() != a && w.get() != b) w->Pop();
  }
  ASSERT_EQ(PoppedCount(), bw::kBubbleCount - 2);
  const int poppedBefore = sheet->score;
  engine::Automation::Attach(e).Tap2(ScreenOf(*a), ScreenOf(*b));
  Run();
  EXPECT_TRUE(a->IsPopped());
  EXPECT_TRUE(b->IsPopped());
  EXPECT_EQ(sheet->score, poppedBefore + 2);

  // More fingers over the finished sheet while the ad is under way change nothing.
  SlideRow(5);
  engine::Automation::Attach(e).Tap2(ScreenOf(*a), ScreenOf(*b));
  Run();
  Frame(60);
  ASSERT_EQ(facade.requests.size(), 1u);
  EXPECT_EQ(sheet->score, poppedBefore + 2);
  facade.requests.front().done();
  EXPECT_EQ(PoppedCount(), 0);
  Frame(60);
  EXPECT_EQ(facade.requests.size(), 1u);
}

TEST_F(BubbleWrapTest, CompletionAfterTheSceneIsGoneIsHarmless) {
  for (auto& w : sheet->bubbleList) w->Pop();
  Frame(40);
  ASSERT_EQ(facade.requests.size(), 1u);
  e.scenes().UnloadSceneAsync(bw::kSceneName);
  Frame(5);
  EXPECT_EQ(BubbleWrapManager::Instance(), nullptr);
  facade.requests.front().done();  // the facade completes after the player left
}

TEST_F(BubbleWrapTest, ThePicturesAreShownAtTheirSizeAndFollowABannerOnceItStays) {
  engine::sdk::Panels& panels = engine::sdk::SdkModule::Get(e).panels();
  engine::GameObject* plastic = e.Find("Sheet");
  ASSERT_NE(plastic, nullptr);
  auto* looks = plastic->GetComponent<bw::SheetLooks>();
  ASSERT_NE(looks, nullptr);
  auto sheetSprite = [&] { return plastic->GetComponent<engine::SpriteRenderer>()->sprite; };
  auto spriteOf = [](const Bubble* b) { return b->GetComponent<engine::SpriteRenderer>()->sprite; };
  // Which of its state's looks each bubble shows.
  auto lookOf = [&](const Bubble* b) {
    const auto& list = b->IsPopped() ? b->poppedSpriteList : b->unpopSpriteList;
    return std::find(list.begin(), list.end(), spriteOf(b)) - list.begin();
  };
  // On the screen (100 pixels a unit times the sheet's scale) each picture is its own size.
  auto expectShownAtSize = [&](const char* when) {
    const float perUnit = 100.0f * plastic->transform().lossyScale().x;
    const engine::SpritePtr s = sheetSprite();
    EXPECT_NEAR(s->worldSize().x, 10.6f, 0.005f) << when;
    EXPECT_NEAR(s->worldSize().y, 16.4f, 0.005f) << when;
    EXPECT_NEAR(s->worldSize().x * perUnit, static_cast<float>(s->texture()->width()), 0.05f) << when;
    EXPECT_NEAR(s->worldSize().y * perUnit, static_cast<float>(s->texture()->height()), 0.05f) << when;
    for (auto& b : sheet->bubbleList) {
      const engine::SpritePtr bs = spriteOf(b.get());
      ASSERT_NE(bs, nullptr) << when;
      EXPECT_NEAR(bs->worldSize().x, 1.28f, 0.01f) << when;
      EXPECT_NEAR(bs->worldSize().x * perUnit, static_cast<float>(bs->texture()->width()), 0.05f) << when << b->name();
    }
  };
  expectShownAtSize("no banner");
  const engine::SpritePtr fullSize = sheetSprite();
  EXPECT_EQ(fullSize->texture()->width(), 1060);

  for (Bubble* b : Row(3)) b->Pop();
  std::vector<std::ptrdiff_t> before;
  for (auto& b : sheet->bubbleList) before.push_back(lookOf(b.get()));

  // A banner lifts and shrinks the sheet at once; the pictures follow once it has stayed.
  panels.ShowAdView("banner", engine::sdk::AdFormat::Banner, engine::sdk::AdViewPosition::BottomCenter, {});
  Frame(2);
  ASSERT_LT(plastic->transform().localScale().x, 1.0f);
  EXPECT_EQ(sheetSprite(), fullSize);
  Frame(bw::SheetLooks::kSettleFrames);
  EXPECT_LT(sheetSprite()->texture()->width(), 1060);
  expectShownAtSize("a banner");
  for (std::size_t i = 0; i < sheet->bubbleList.size(); ++i) {
    const Bubble* b = sheet->bubbleList[i].get();
    EXPECT_EQ(b->IsPopped(), b->name().rfind("Bubble_3_", 0) == 0) << b->name();
    EXPECT_EQ(lookOf(b), before[i]) << b->name();
  }

  // Back to the whole screen: the first pictures again, not painted anew.
  const auto paints = engine::art::GetPaintStats().paints;
  panels.DestroyAdView("banner");
  Frame(2 + bw::SheetLooks::kSettleFrames);
  EXPECT_EQ(sheetSprite(), fullSize);
  expectShownAtSize("the banner gone");
  EXPECT_EQ(engine::art::GetPaintStats().paints, paints);

  // A sheet built under a banner already up is painted for it from the first frame.
  panels.ShowAdView("banner", engine::sdk::AdFormat::Banner, engine::sdk::AdViewPosition::BottomCenter, {});
  sheet = nullptr;
  e.scenes().LoadScene(bw::kSceneName);
  Frame(2);
  sheet = BubbleWrapManager::Instance();
  plastic = e.Find("Sheet");
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(plastic, nullptr);
  ASSERT_LT(plastic->transform().localScale().x, 1.0f);
  expectShownAtSize("built under a banner");
}

TEST_F(BubbleWrapTest, TheSheetKeepsClearOfABannerAndEveryBubbleStillPops) {
  struct Case {
    const char* what;
    bool banner;
    engine::sdk::AdViewPosition position;
  };
  const Case cases[] = {{"no banner", false, engine::sdk::AdViewPosition::BottomCenter},
                        {"a banner at the bottom", true, engine::sdk::AdViewPosition::BottomCenter},
                        {"a banner at the top", true, engine::sdk::AdViewPosition::TopCenter},
                        {"no banner again", false, engine::sdk::AdViewPosition::BottomCenter}};
  engine::sdk::Panels& panels = engine::sdk::SdkModule::Get(e).panels();
  engine::GameObject* plastic = e.Find("Sheet");
  ASSERT_NE(plastic, nullptr);
  constexpr float kTopRoom = 240.0f;  // pixels under the top of the screen: the home bar and the counter
  for (const Case& c : cases) {
    panels.DestroyAdView("banner");
    if (c.banner) panels.ShowAdView("banner", engine::sdk::AdFormat::Banner, c.position, {});
    Frame(2);
    const float bottom = Tranquo::PlayArea::BannerBottom();
    const float top = 1920.0f - Tranquo::PlayArea::BannerTop();
    EXPECT_NEAR(bottom, c.banner && c.position == engine::sdk::AdViewPosition::BottomCenter ? 170.0f : 0.0f, 0.5f)
        << c.what;
    // The plastic and every bubble on it lie in the free part of the screen.
    const float scale = plastic->transform().localScale().x;
    const float sheetBottom = 960.0f + 100.0f * (plastic->transform().position().y - 8.2f * scale);
    const float sheetTop = 960.0f + 100.0f * (plastic->transform().position().y + 8.2f * scale);
    EXPECT_GE(sheetBottom, bottom) << c.what;
    EXPECT_LE(sheetTop, top - kTopRoom + 0.5f) << c.what;
    for (auto& b : sheet->bubbleList) {
      const glm::vec2 at = ScreenOf(*b);
      const float radius = 64.0f * b->transform().lossyScale().y;
      ASSERT_GE(at.y - radius, bottom) << c.what << ": " << b->name();
      ASSERT_LE(at.y + radius, top - kTopRoom) << c.what << ": " << b->name();
    }
    if (!c.banner) {
      EXPECT_FLOAT_EQ(scale, 1.0f) << c.what;  // the whole screen: the sheet at its full size
      EXPECT_NEAR(plastic->transform().position().y, -1.0f, 1e-3f) << c.what;
    } else {
      EXPECT_LT(scale, 1.0f) << c.what;
    }
    // Fingers reach every bubble where it now shows.
    sheet->ResetAllBubbles();
    SlideWholeSheet();
    EXPECT_EQ(PoppedCount(), bw::kBubbleCount) << c.what;
    FramesAfterLastPop(60);
    if (!facade.requests.empty()) {
      facade.requests.back().done();
      facade.requests.clear();
    }
    allPoppedFrame = -1;
  }
}

}  // namespace
