// Sound, music and haptics under their saved switches.

#include "tests/shell_home/home_fixture.h"

#include "shell/home/audio_systems.h"
#include "shell/home/sound_bank.h"

namespace {

using QuorTools::StaticVariables;
using namespace Tranquo;

class AudioTest : public home_test::HomeTest {
 protected:
  // Sound and haptics as the game makes them; the music (slow to synthesise) only when asked.
  void SetUp() override {
    HomeTest::SetUp();
    engine::GameObject* g = e.CreateObject("Systems");
    auto* share = g->AddComponent<engine::AudioSource>();
    auto* click = g->AddComponent<engine::AudioSource>();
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
  int Plays() { return audio.playCount(); }

  engine::Audio& audio = e.GetModule<engine::Audio>();
  engine::sdk::Haptics& haptics = e.GetModule<engine::sdk::Haptics>();
  SoundBank& bank = e.GetModule<SoundBank>();
  SoundSystem* sound = nullptr;
  MusicSystem* music = nullptr;
  VibrationSystem* vibration = nullptr;
  engine::AudioSource* own = nullptr;
};

TEST_F(AudioTest, EveryPlayObeysTheSoundSwitch) {
  struct Case {
    const char* what;
    std::function<void(AudioTest&)> play;
  };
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
  EXPECT_EQ(shared->clip, nullptr);

  sound->PlaySoundLoop(own, bank.Applause());  // refused while off
  sound->ToggleSound();                        // on again: nothing restarts it
  Frame(3);
  EXPECT_FALSE(own->isPlaying());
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
  music->LowerVolume();
  EXPECT_FLOAT_EQ(source->volume, 0.3f);
  music->ToggeMusic();  // audible at once
  EXPECT_FALSE(source->mute);
  music->SetVolumeToDefault();
  EXPECT_FLOAT_EQ(source->volume, 1.0f);

  // The default theme already loaded is not restarted.
  Seconds(1.0f);
  const float at = source->time();
  EXPECT_GT(at, 0.9f);
  music->PlayDefaultThemeMusic();
  EXPECT_GE(source->time(), at);

  music->PlayNoelThemeMusic();
  const auto& festive = bank.FestiveThemes();
  EXPECT_NE(std::find(festive.begin(), festive.end(), source->clip), festive.end());
}

TEST_F(AudioTest, VibrationOffStartsNothingButPassesTheStopOn) {
  vibration->PlayVibration(HapticType::LightImpact);
  vibration->PlayVibration(HapticType::MediumImpact);
  vibration->PlayContinuousVibration(0.5f);
  EXPECT_EQ(haptics.impactCount(engine::sdk::ImpactType::Light), 1);
  EXPECT_EQ(haptics.impactCount(engine::sdk::ImpactType::Medium), 1);
  EXPECT_EQ(haptics.continuousCount(), 1);
  EXPECT_FLOAT_EQ(haptics.lastContinuous().intensity, 0.3f);
  EXPECT_FLOAT_EQ(haptics.lastContinuous().sharpness, 0.8f);

  vibration->ToggeVibration();
  vibration->PlayVibration(HapticType::LightImpact);
  vibration->PlayContinuousVibration(0.5f);
  vibration->StopContinuousVibration();
  EXPECT_EQ(haptics.impactCount(), 2);
  EXPECT_EQ(haptics.continuousCount(), 1);
  EXPECT_EQ(haptics.stopCount(), 1);
}

TEST_F(AudioTest, TheFlowsFeedbackReachesTheSystems) {
  WithMusic();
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
    EXPECT_GT(clip->peak(), 0.1f) << clip->name();
    EXPECT_LE(clip->peak(), 0.95f) << clip->name();
  }
  EXPECT_LT(bank.Win()->length(), 1.5f);
  EXPECT_LT(bank.Applause()->length(), 3.0f);
  // Music loops are whole bars long and end where they start (no click at the seam).
  for (const auto& clip : {bank.DefaultTheme(), bank.SeaTheme(), bank.FestiveThemes()[0], bank.FestiveThemes()[1]}) {
    const auto& s = clip->samples();
    ASSERT_GT(s.size(), 1000u);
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

}  // namespace
