#pragma once
// A clean slate for the home screen's tests: an engine with input, the event system and the
// interface at 1080x1920, an empty in-memory settings store, default hooks, a fixed random seed,
// no network, and a recording stand-in for the ad facade. A small test catalogue can replace the
// game's own (TestCatalogue).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/automation/automation.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/locale/localization.h"
#include "engine/net/http.h"
#include "engine/render/screen.h"
#include "engine/sdk/haptics.h"
#include "engine/store/settings_store.h"
#include "engine/ui/query.h"
#include "engine/ui/ui.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/home/game_popups.h"
#include "shell/home/sound_bank.h"
#include "shell/home/home_ads.h"
#include "shell/mini_games.h"
#include "shell/scenes.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

#if __has_include("services/service_hooks.h")
#include "services/service_hooks.h"
#define HOME_TEST_HAS_SERVICES 1
#else
#define HOME_TEST_HAS_SERVICES 0
#endif

namespace home_test {

inline std::string RepoData() { return std::string(TRANQUO_SOURCE_DIR) + "/data"; }

inline void ResetState() {
  engine::SettingsStore::Instance().DeleteAll();
  QuorTools::StaticVariables::Forget();
  QuorTools::StaticVariables::isCheckedUpdate = false;
  QuorTools::StaticVariables::isRemindOfferLater = false;
  QuorTools::EventDispatcher::instance().RemoveAllListeners();
  Tranquo::FrameHooks::ResetAll();
  Tranquo::HomeAds::Set(nullptr);
  Tranquo::SceneRegistry::Clear();
#if HOME_TEST_HAS_SERVICES
  Tranquo::Services::ResetHooks();
#endif
  engine::Random::SetSource(nullptr);
  engine::Random::InitState(7);
  engine::Http::SetOffline(true);
  engine::Assets::SetDataRoot(RepoData());
  engine::Localization::LoadFrom(RepoData() + "/Localization");
  engine::Localization::SetLanguage("en");  // a test's language must not reach the next one
  Tranquo::MiniGames::Reload();
}

// Records what the home screen asks of the ad facade; nothing completes until a test says so.
class FakeAds : public Tranquo::IHomeAds {
 public:
  struct Inter {
    std::string where;
    int level = 0;
    std::function<void()> done;
  };
  struct Reward {
    std::string where;
    int level = 0;
    std::function<void(bool)> callback;
  };
  std::vector<Inter> inters;
  std::vector<Reward> rewards;
  bool startInter = true;  // isShowInterAtStartMinigame
  int mrecShown = 0;
  int mrecDestroyed = 0;

  void ShowInterAds(float, const std::string& where, int level, std::function<void()> done) override {
    inters.push_back({where, level, std::move(done)});
  }
  void ShowRewardAds(const std::string& where, int level, std::function<void(bool)> callback) override {
    rewards.push_back({where, level, std::move(callback)});
  }
  bool IsShowInterAtStartMinigame() const override { return startInter; }
  void ShowMRec() override { ++mrecShown; }
  void DestroyMREC() override { ++mrecDestroyed; }
};

// A data folder with a small catalogue of its own.
class TestCatalogue {
 public:
  // entries: JSON objects of the catalogue's list; hot: ids of the hot list.
  TestCatalogue(const std::string& entries, const std::string& hot) {
    root_ = std::filesystem::temp_directory_path() /
            ("tranquo-home-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(root_ / "Data");
    std::filesystem::create_directories(root_ / "config");
    std::ofstream(root_ / "Data" / "MiniGames.json")
        << R"({"countGameTop": 10, "lstMiniGameHot": [)" << hot << R"(], "listMiniGame": [)" << entries << "]}";
    std::ofstream(root_ / "config" / "hosts.json") << R"({"hotGamesUrl": "https://127.0.0.1:1/none.json"})";
    Use();
  }
  void Use() const {
    engine::Assets::SetDataRoot(root_.string());
    Tranquo::MiniGames::Reload();
  }
  ~TestCatalogue() {
    engine::Assets::SetDataRoot(RepoData());
    Tranquo::MiniGames::Reload();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

 private:
  std::filesystem::path root_;
  static inline int counter_ = 0;
};

class HomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    ui.SetScreenSize(1080, 1920);
    Tranquo::HomeAds::Set(&ads);
  }
  void TearDown() override { ResetState(); }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  // Frames until `seconds` of game time have passed.
  void Seconds(float seconds) { Frame(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // Sound and haptics as the game has them, without the music (slow to synthesise).
  void MakeFeedbackSystems() {
    engine::GameObject* g = e.CreateObject("FeedbackSystems");
    auto* share = g->AddComponent<engine::AudioSource>();
    auto* click = g->AddComponent<engine::AudioSource>();
    share->playOnAwake = click->playOnAwake = false;
    auto* sound = g->AddComponent<Tranquo::SoundSystem>();
    sound->shareAudioSource = share;
    sound->uIAudioSource = click;
    sound->uIOnClickAudioClip = e.GetModule<Tranquo::SoundBank>().UIClick();
    g->AddComponent<Tranquo::VibrationSystem>();
  }

  engine::Automation& Bot() {
    auto& bot = engine::Automation::Attach(e);
    engine::Automation::Inspector inspector;
    inspector.screenRect = [](engine::GameObject& g) -> std::optional<engine::Automation::Rect> {
      if (auto r = engine::ui::ScreenRectOf(g)) return engine::Automation::Rect{r->x, r->y, r->width, r->height};
      return std::nullopt;
    };
    bot.SetInspector(inspector);
    return bot;
  }
  // Runs the queued automation commands to their end.
  void RunBot(int maxFrames = 1200) {
    auto& bot = engine::Automation::Attach(e);
    for (int i = 0; i < maxFrames && !bot.finished(); ++i) Frame();
    ASSERT_TRUE(bot.finished());
    ASSERT_EQ(bot.status(), 0) << bot.error();
  }

  engine::Engine e;
  engine::ui::UISystem& ui = e.GetModule<engine::ui::UISystem>();
  FakeAds ads;
};

}  // namespace home_test
