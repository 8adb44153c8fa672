// Art is painted when a scene starts, never inside its frames: the bubble wrap played (every row
// slid, the sheet finished, then 300 frames on through the restored sheet) paints nothing after its
// start.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/art/paint_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/automation/automation.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/bubblewrap/bubble_wrap_manager.h"
#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace bw = Tranquo::MiniGame::BubblWrap;

// Finishes every interstitial at once.
class InstantAds : public Tranquo::IServiceFacade {
 public:
  void ShowInterAds(float, const std::string&, int, std::function<void()> done, bool) override {
    if (done) done();
  }
  void ShowAppOpenAd() override {}
  bool IsJustLaunch() const override { return false; }
  void SetIsJustLaunch(bool) override {}
  void SetCountInterCap(int) override {}
  std::string Version() const override { return "1.0"; }
  bool IsShowInterAtExitMinigame() const override { return false; }
  bool IsSortCategory() const override { return true; }
};

TEST(PaintInFrames, TheBubbleWrapPaintsNothingOnceStarted) {
  engine::SettingsStore::Instance().DeleteAll();
  QuorTools::StaticVariables::Forget();
  QuorTools::EventDispatcher::instance().RemoveAllListeners();
  Tranquo::FrameHooks::ResetAll();
  InstantAds ads;
  Tranquo::FrameHooks::SetFacade(&ads);
  engine::Random::SetSource(nullptr);
  engine::Random::InitState(3);
  engine::Screen::SetLogicalSize(1080, 1920);
  {
    engine::Engine e;
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    engine::GameObject* shell = e.CreateObject("Shell");
    shell->AddComponent<Tranquo::LoadSceneManager>()->currentGameScene = QuorTools::MiniGameId::BubbleWrap;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    engine::DontDestroyOnLoad(shell);
    e.scenes().Register(bw::kSceneName, bw::BuildBubbleWrapScene);
    e.scenes().LoadScene(bw::kSceneName);
    for (int i = 0; i < 2; ++i) e.Tick(1.0f / 60.0f);
    bw::BubbleWrapManager* sheet = bw::BubbleWrapManager::Instance();
    ASSERT_NE(sheet, nullptr);

    const engine::art::PaintStats started = engine::art::GetPaintStats();
    // Slide every row (the camera shows 100 pixels a world unit around the screen's middle).
    auto& bot = engine::Automation::Attach(e);
    for (int row = 0; row < bw::kRows; ++row) {
      float y = 0.0f;
      for (auto& b : sheet->bubbleList) {
        if (b->name().rfind("Bubble_" + std::to_string(row) + "_", 0) == 0) y = 960.0f + 100.0f * b->transform().position().y;
      }
      bot.Drag(glm::vec2(20.0f, y), glm::vec2(1060.0f, y), 0.4f);
    }
    int frames = 0;
    for (; frames < 3000 && !bot.finished(); ++frames) e.Tick(1.0f / 60.0f);
    EXPECT_TRUE(bot.finished());
    // Every bubble was popped: the counter went round a whole sheet.
    EXPECT_EQ(sheet->scoreText->text, std::to_string(bw::kBubbleCount));
    // And on through the round's end and the restored sheet.
    for (int i = 0; i < 300; ++i, ++frames) e.Tick(1.0f / 60.0f);
    EXPECT_GE(frames, 300);
    const engine::art::PaintStats after = engine::art::GetPaintStats();
    EXPECT_EQ(after.paints, started.paints);
  }
  Tranquo::FrameHooks::ResetAll();
  QuorTools::EventDispatcher::instance().RemoveAllListeners();
}

}  // namespace
