// Sound, music and haptics under their saved switches.

#include "tests/shell_home/home_fixture.h"

#include "shell/home/audio_systems.h"
#include "shell/home/sound_bank.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "shell/fake_load_main_scene.h"
#include "shell/game_manager.h"
#include "shell/home/home_builder.h"

namespace {

using QuorTools::StaticVariables;
using namespace Tranquo;

// Drives the sound, music and vibration systems as the game wires them, then judges them by what
// the engine's audio and haptics modules recorded. The fixture builds the systems on the engine it
// inherits, and most tests flip a saved switch and compare counters or source state before and
// after. The two plain tests at the end make their own engine, because they check what
// CreateAudioSystems and StartGame set up, and so they call ResetState themselves.
class AudioTest : public home_test::HomeTest {
 protected:
  // Sound and haptics as the game makes them; the music (slow to synthesise) only when asked.
  void SetUp() override {
    // The base set-up comes first because it clears settings, event listeners and frame hooks; run
    // later, it would wipe whatever the systems below had put there.
    HomeTest::SetUp();
    engine::GameObject* g = e.CreateObject("Systems");
    auto* share = g->AddComponent<engine::AudioSource>();
    auto* click = g->AddComponent<engine::AudioSource>();
    // Neither source may start by itself, so the play count holds just what a test asked for.
    share->playOnAwake = click->playOnAwake = false;
    sound = g->AddComponent<SoundSystem>();
    sound->shareAudioSource = share;
    sound->uIAudioSource = click;
    sound->uIOnClickAudioClip = bank.UIClick();
    vibration = g->AddComponent<VibrationSystem>();
    own = e.CreateObject("Owner")->AddComponent<engine::AudioSource>();
    own->playOnAwake = false;
    Frame();
  }
  void WithMusic() {
    engine::GameObject* g = e.CreateObject("Music");
    // The object stays inactive while its fields are filled in, so MusicSystem first becomes
    // active with its source and themes in place.
    g->SetActive(false);
    auto* source = g->AddComponent<engine::AudioSource>();
    source->loop = true;
    source->clip = bank.DefaultTheme();
    music = g->AddComponent<MusicSystem>();
    music->musicAudioSource = source;
    music->defaultThemeMusic = bank.DefaultTheme();
    music->noelThemeMusicList = bank.FestiveThemes();
    music->seaThemeMusic = bank.SeaTheme();
    g->SetActive(true);
    Frame();
  }

 public:
  // Public, like the fields below, because the play table's lambdas reach them through a plain
  // AudioTest&, which protected access would refuse even inside a derived test. The count runs on
  // through a test, so callers compare differences.
  int Plays() { return audio.playCount(); }

  // These references bind while the fixture is constructed, before SetUp; that works because e
  // belongs to the base class and is built first.
  engine::Audio& audio = e.GetModule<engine::Audio>();
  engine::sdk::Haptics& haptics = e.GetModule<engine::sdk::Haptics>();
  SoundBank& bank = e.GetModule<SoundBank>();
  SoundSystem* sound = nullptr;
  // Null until WithMusic runs, so a test that touches music must call that first.
  MusicSystem* music = nullptr;
  VibrationSystem* vibration = nullptr;
  engine::AudioSource* own = nullptr;
};

TEST_F(AudioTest, EveryPlayObeysTheSoundSwitch) {
  struct Case {
    const char* what;
    std::function<void(AudioTest&)> play;
  };
  // One row for each way of playing, covering both the shared source and a source of the caller's
  // own. With the switch on, each row must raise the play count by exactly 1, and with it off by
  // 0.
  const Case cases[] = {
      {"one-shot", [](AudioTest& t) { t.sound->PlaySoundOneShot(t.bank.Tick()); }},
      {"one-shot at a level", [](AudioTest& t) { t.sound->PlaySoundOneShot(t.bank.Tick(), 0.5f); }},
      {"one-shot on a source", [](AudioTest& t) { t.sound->PlaySoundOneShot(t.own, t.bank.Tick()); }},
      {"one-shot on a source at a volume", [](AudioTest& t) { t.sound->PlaySoundOneShot(t.own, t.bank.Tick(), 0.4f); }},
      {"interface click", [](AudioTest& t) { t.sound->PlayUIClick(); }},
      {"shared loop", [](AudioTest& t) { t.sound->PlaySoundLoop(t.bank.Applause()); }},
      {"loop on a source", [](AudioTest& t) { t.sound->PlaySoundLoop(t.own, t.bank.Applause()); }},
  };
  for (bool on : {true, false}) {
    StaticVariables::SetIsSoundOn(on);
    for (const Case& c : cases) {
      const int before = Plays();
      c.play(*this);
      EXPECT_EQ(Plays() - before, on ? 1 : 0) << c.what << (on ? " with sound on" : " with sound off");
      // Both possible loop sources are stopped after each row, so a loop from one row cannot run
      // on into the next.
      sound->StopSoundLoop();
      sound->StopSoundLoop(own);
    }
  }
}

TEST_F(AudioTest, LoopsGoOnUntilStoppedAndARefusedLoopStaysOff) {
  engine::AudioSource* shared = sound->shareAudioSource.get();
  sound->PlaySoundLoop(bank.Applause());
  Frame(3);
  EXPECT_TRUE(shared->isPlaying());
  sound->ToggleSound();  // off: the loop that plays goes on
  EXPECT_FALSE(StaticVariables::IsSoundOn());
  Frame(3);
  EXPECT_TRUE(shared->isPlaying());
  sound->StopSoundLoop();  // a stop does not look at the switch
  EXPECT_FALSE(shared->isPlaying());
  EXPECT_FALSE(shared->loop);
  // A stop also clears the loop flag and the clip, leaving nothing on the shared source.
  EXPECT_EQ(shared->clip, nullptr);

  sound->PlaySoundLoop(own, bank.Applause());  // refused while off
  sound->ToggleSound();                        // on again: nothing restarts it
  Frame(3);
  EXPECT_FALSE(own->isPlaying());
  // The empty clip shows that the refused request left no trace on the source, so there is nothing
  // for the later toggle to resume.
  EXPECT_EQ(own->clip, nullptr);
}

TEST_F(AudioTest, TheSoundToggleIsSavedAndAnnounced) {
  int heard = 0;
  auto& bus = QuorTools::EventDispatcher::instance();
  bus.AddListener(QuorTools::EventName::OnToggleSoundSetting,
                  QuorTools::EventHandler::Make(sound, "test", [&heard](QuorTools::EventName, const std::any& p) {
                    ++heard;
                    EXPECT_FALSE(p.has_value());
                  }));
  sound->ToggleSound();
  EXPECT_EQ(heard, 1);
  // Dropping the values held in memory makes the next read come from the settings store, which
  // proves the toggle was written there.
  StaticVariables::Forget();  // as a restart reads it
  EXPECT_FALSE(StaticVariables::IsSoundOn());
}

TEST_F(AudioTest, MusicOffOnlyMutes) {
  WithMusic();
  engine::AudioSource* source = music->musicAudioSource.get();
  EXPECT_EQ(source->clip, bank.DefaultTheme());  // the home theme from the start
  EXPECT_FALSE(source->mute);
  music->ToggeMusic();
  EXPECT_TRUE(source->mute);
  music->PlaySeaThemeMusic();
  music->PlayDefaultThemeMusic();  // the clip changes while muted
  EXPECT_EQ(source->clip, bank.DefaultTheme());
  EXPECT_TRUE(source->isPlaying());
  // Volume and mute are separate: lowering works while muted, and unmuting does not bring the
  // volume back, which takes SetVolumeToDefault.
  music->LowerVolume();
  EXPECT_FLOAT_EQ(source->volume, 0.3f);
  music->ToggeMusic();  // audible at once
  EXPECT_FALSE(source->mute);
  music->SetVolumeToDefault();
  EXPECT_FLOAT_EQ(source->volume, 1.0f);

  // The default theme already loaded is not restarted.
  Seconds(1.0f);
  // After 60 frames the position is about 1 second, far from the end of the 19.2 second theme, so
  // it cannot have wrapped. A restart by the next call would drop it to near 0 and fail the
  // comparison.
  const float at = source->time();
  EXPECT_GT(at, 0.9f);
  music->PlayDefaultThemeMusic();
  EXPECT_GE(source->time(), at);

  music->PlayNoelThemeMusic();
  const auto& festive = bank.FestiveThemes();
  // Any theme of the festive list will do, so the test checks membership and not a particular
  // clip.
  EXPECT_NE(std::find(festive.begin(), festive.end(), source->clip), festive.end());
}

TEST_F(AudioTest, VibrationOffStartsNothingButPassesTheStopOn) {
  vibration->PlayVibration(HapticType::LightImpact);
  vibration->PlayVibration(HapticType::MediumImpact);
  vibration->PlayContinuousVibration(0.5f);
  EXPECT_EQ(haptics.impactCount(engine::sdk::ImpactType::Light), 1);
  EXPECT_EQ(haptics.impactCount(engine::sdk::ImpactType::Medium), 1);
  EXPECT_EQ(haptics.continuousCount(), 1);
  // The 0.5 passed in is not the intensity: the haptics module receives 0.3, with a sharpness of
  // 0.8.
  EXPECT_FLOAT_EQ(haptics.lastContinuous().intensity, 0.3f);
  EXPECT_FLOAT_EQ(haptics.lastContinuous().sharpness, 0.8f);

  vibration->ToggeVibration();
  vibration->PlayVibration(HapticType::LightImpact);
  vibration->PlayContinuousVibration(0.5f);
  vibration->StopContinuousVibration();
  // The counts still stand at one light plus one medium impact and one continuous vibration, so
  // both calls made while off were dropped. The stop got through, which lets a vibration begun
  // before the switch went off be ended.
  EXPECT_EQ(haptics.impactCount(), 2);
  EXPECT_EQ(haptics.continuousCount(), 1);
  EXPECT_EQ(haptics.stopCount(), 1);
}

TEST_F(AudioTest, TheFlowsFeedbackReachesTheSystems) {
  WithMusic();
  // The calls go through the hooks and not the systems. The reset had put the defaults back, so
  // these results show that the systems installed themselves as the feedback.
  FrameHooks::Feedback().PlayUIClick();
  EXPECT_EQ(audio.lastClipName(), "ui_click");
  FrameHooks::Feedback().PlayLightImpact();
  EXPECT_EQ(haptics.impactCount(engine::sdk::ImpactType::Light), 1);
  FrameHooks::Feedback().LowerMusicVolume();
  EXPECT_FLOAT_EQ(music->musicAudioSource->volume, 0.3f);
}

TEST(SoundBankTest, ClipsAreShortAndLoopsSeamless) {
  // CreateAudioSystems puts them in place: the default theme plays (unless music is off).
  home_test::ResetState();
  engine::Engine e;
  SoundBank& bank = e.GetModule<SoundBank>();
  for (const auto& clip : {bank.UIClick(), bank.Favorite(), bank.Unfavorite(), bank.Tick(), bank.Whistle()}) {
    EXPECT_LT(clip->length(), 1.0f) << clip->name();
    // The peak must lie between 0.1 and 0.95: loud enough to hear, yet short of full scale at 1.0.
    EXPECT_GT(clip->peak(), 0.1f) << clip->name();
    EXPECT_LE(clip->peak(), 0.95f) << clip->name();
  }
  EXPECT_LT(bank.Win()->length(), 1.5f);
  EXPECT_LT(bank.Applause()->length(), 3.0f);
  // Music loops are whole bars long and end where they start (no click at the seam).
  for (const auto& clip : {bank.DefaultTheme(), bank.SeaTheme(), bank.FestiveThemes()[0], bank.FestiveThemes()[1]}) {
    const auto& s = clip->samples();
    // Guards the front and back reads below, which need a clip that is not empty.
    ASSERT_GT(s.size(), 1000u);
    // A loop jumps from its last sample straight to its first, so a large step between them would
    // be heard as a click.
    EXPECT_LT(std::abs(s.back() - s.front()), 0.05f) << clip->name();
    EXPECT_LE(clip->peak(), 0.95f) << clip->name();
  }
  EXPECT_NEAR(bank.DefaultTheme()->length(), 19.2f, 0.01f);
  CreateAudioSystems(e);
  e.Tick(1.0f / 60.0f);
  ASSERT_NE(MusicSystem::Instance(), nullptr);
  EXPECT_TRUE(MusicSystem::Instance()->musicAudioSource->isPlaying());
  EXPECT_EQ(SoundSystem::Instance()->uIOnClickAudioClip, bank.UIClick());
  home_test::ResetState();
}

// The themes are long loops: the game's start makes none of them on the main thread (the default
// theme is made on a worker and plays once it is there), and each later theme is made at its
// first play, once.
TEST(ThemeTest, TheStartMakesNoThemeOnTheMainThreadAndAFirstPlayMakesItOnce) {
  home_test::ResetState();
  // Themes made by earlier tests in the same process must not count here.
  SoundBank::Forget();
  // Lists the names of the themes made so far, in the order of the bank's record; given a thread,
  // just those made on it. The rfind at position 0 is a prefix test that leaves out the short
  // effects.
  auto themesMade = [](std::thread::id* onThread = nullptr) {
    std::vector<std::string> names;
    for (const SoundBank::Made& made : SoundBank::Synthesised()) {
      if (made.name.rfind("theme_", 0) != 0) continue;
      if (onThread && made.thread != *onThread) continue;
      names.push_back(made.name);
    }
    return names;
  };
  std::thread::id mainThread = std::this_thread::get_id();
  {
    // The engine lives in an inner block so that it is gone before the final reset.
    engine::Engine e;
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    Home::RegisterScenes(e);
    // Set before StartGame so that it catches the boot scene, whose loading times it cuts to 0.3
    // seconds.
    e.scenes().onSceneLoaded = [](engine::Scene& scene) {
      if (scene.name() != kBootSceneName) return;
      if (auto* startup = FakeLoadMainScene::Instance()) startup->fakeLoadTime = startup->fakeLoadOffAOATime = 0.3f;
    };
    StartGame(e);
    auto atHome = [] { return GameManager::Instance() && GameManager::Instance()->State() == GameState::MainScene; };
    // At most 1200 frames, or 20 seconds of game time; the loop runs without waiting, so far less
    // real time may pass.
    for (int i = 0; i < 60 * 20 && !atHome(); ++i) e.Tick(1.0f / 60.0f);
    ASSERT_TRUE(atHome());
    EXPECT_EQ(themesMade(&mainThread), std::vector<std::string>{}) << "made on the main thread during the start";

    // The default theme comes from its worker and then plays.
    MusicSystem* music = MusicSystem::Instance();
    ASSERT_NE(music, nullptr);
    engine::AudioSource* source = music->musicAudioSource.get();
    SoundBank& bank = e.GetModule<SoundBank>();
    // The worker needs real time, not game time, so this wait goes by the wall clock and sleeps
    // briefly between frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(source->clip && source->isPlaying()) && std::chrono::steady_clock::now() < deadline) {
      e.Tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(source->clip, bank.DefaultTheme());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(themesMade(), std::vector<std::string>{"theme_default"});
    EXPECT_EQ(themesMade(&mainThread), std::vector<std::string>{});

    // Each other theme at its first play, once; playing it again makes nothing.
    struct Case {
      const char* what;
      void (MusicSystem::*play)();
    };
    const Case cases[] = {{"sea", &MusicSystem::PlaySeaThemeMusic}, {"festive", &MusicSystem::PlayNoelThemeMusic}};
    for (const Case& c : cases) {
      // Counted afresh for each row: the sea theme takes the total from 1 to 2, the festive one
      // from 2 to 3.
      const std::size_t before = themesMade().size();
      (music->*c.play)();
      EXPECT_EQ(themesMade().size(), before + 1) << c.what << ": the first play makes one theme";
      ASSERT_NE(source->clip, nullptr) << c.what;
      EXPECT_EQ(themesMade().back(), source->clip->name()) << c.what;
      const engine::AudioClip* first = source->clip.get();
      // Just the sea theme is played twice, since a second festive call has several themes to
      // choose from and need not give the same clip.
      if (c.play == &MusicSystem::PlaySeaThemeMusic) {
        (music->*c.play)();
        EXPECT_EQ(source->clip.get(), first) << c.what;
        EXPECT_EQ(themesMade().size(), before + 1) << c.what << ": a second play makes nothing";
      }
    }
    music->PlayDefaultThemeMusic();  // back home: made already
    EXPECT_EQ(source->clip, bank.DefaultTheme());
    // Sorting puts equal names side by side, which is what adjacent_find needs to spot a theme
    // made twice.
    std::vector<std::string> all = themesMade();
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a theme made twice";
    e.SendApplicationQuit();
  }
  home_test::ResetState();
}

}  // namespace
