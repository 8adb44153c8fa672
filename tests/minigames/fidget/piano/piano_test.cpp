// The piano as a player meets it: fingers pressing and sliding over the keys through the real
// input path, each key's note (its pitch measured from the clip), the key tipping down and back
// up, the sound switch, and the background music held silent while the piano is open.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/automation/automation.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/sdk/haptics.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/piano/piano_key.h"
#include "minigames/fidget/piano/piano_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace pn = Tranquo::MiniGame::Piano;
using pn::PianoKey;

// The fundamental of a clip's opening half second, by autocorrelation over 60..2000 Hz.
float MeasuredHz(const engine::AudioClip& clip) {
  // The clip must last at least 0.47 s: the window ends at 0.45 s, and the longest lag reads
  // another sixtieth of a second past it.
  const std::vector<float>& s = clip.samples();
  const int rate = clip.sampleRate();
  // Skips the first 0.05 s, where the strike of the note would blur the period, and measures over
  // the next 0.4 s.
  const std::size_t start = static_cast<std::size_t>(rate * 0.05), n = static_cast<std::size_t>(rate * 0.4);
  // Multiplies the window by itself shifted by `lag` samples. The sum peaks when the shift is a
  // whole number of periods.
  auto corr = [&](std::size_t lag) {
    double sum = 0.0;
    for (std::size_t i = start; i < start + n; ++i) sum += static_cast<double>(s[i]) * s[i + lag];
    return sum;
  };
  // The highest pitch gives the shortest lag: at 44100 samples a second the search runs from 22 to
  // 735.
  const std::size_t minLag = static_cast<std::size_t>(rate / 2000), maxLag = static_cast<std::size_t>(rate / 60);
  // The first lag whose correlation comes close to the best one is the period (not a multiple).
  double best = 0.0;
  // The whole range is scanned first, because the search below needs the best value as its
  // yardstick.
  for (std::size_t lag = minLag; lag <= maxLag; ++lag) best = std::max(best, corr(lag));
  // Twice or three times the period correlates almost as well, so the search climbs from the short
  // end and stops at the first local peak above 90% of the best. For 440 Hz at 44100 that is near
  // lag 100, not 200 or 301. If no lag qualifies, it ends at maxLag.
  std::size_t lag = minLag;
  while (lag < maxLag && !(corr(lag) > 0.9 * best && corr(lag) >= corr(lag - 1) && corr(lag) >= corr(lag + 1))) ++lag;
  // Parabolic refinement between neighbouring lags.
  const double a = corr(lag - 1), b = corr(lag), c = corr(lag + 1);
  // The peak of the parabola through the three points, as an offset from the middle one: 8, 10, 9
  // gives 0.5 * -1 / -3, about 0.17 towards the larger neighbour. Whole lags are too coarse for
  // high notes: at 44100, B5 has a period of 44.65 samples, and lag 45 would read 980 Hz, 0.8%
  // flat and outside the test's tolerance.
  const double shift = 0.5 * (a - c) / (a - 2.0 * b + c);
  return static_cast<float>(rate / (static_cast<double>(lag) + shift));
}

// Opens the piano in SetUp, so each test begins with the keys in place and the music already
// silenced. Tests either inject finger events and step frames themselves, or queue taps on the
// automation and let Run() play them out.
class PianoTest : public ::testing::Test {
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
    shell->AddComponent<Tranquo::LoadSceneManager>()->currentGameScene = QuorTools::MiniGameId::Piano;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    engine::GameObject* musicObject = e.CreateObject("Music", shell);
    music = musicObject->AddComponent<engine::AudioSource>();
    music->playOnAwake = false;
    shell->AddComponent<Tranquo::MusicSystem>()->musicAudioSource = music;
    engine::DontDestroyOnLoad(shell);
    // Neither 0 nor 1, so the music test can tell a volume that was set from one that was left
    // alone.
    music->volume = 0.3f;  // lowered while a game loads

    // Loaded after the shell is complete, since opening the piano acts on the music source made
    // above.
    e.scenes().Register(pn::kSceneName, pn::BuildPianoScene);
    e.scenes().LoadScene(pn::kSceneName);
    Frame(2);
  }
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  void Run() {
    auto& bot = engine::Automation::Attach(e);
    // A cap of 3000 frames, 50 s of game time, turns a script that never finishes into a failure
    // instead of a hang.
    for (int i = 0; i < 3000 && !bot.finished(); ++i) Frame();
    ASSERT_TRUE(bot.finished());
    ASSERT_EQ(bot.status(), 0) << bot.error();
  }
  PianoKey* Key(const std::string& name) {
    engine::GameObject* g = e.Find("Key_" + name);
    return g ? g->GetComponent<PianoKey>() : nullptr;
  }
  // Screen pixels of a point on a key: `along` 0 at its back edge, 1 at its front.
  glm::vec2 OnKey(const std::string& name, float along) {
    PianoKey* k = Key(name);
    // The two kinds of key differ in length, and the sharp sign in the name tells which one
    // applies.
    const float length = name.find('#') != std::string::npos ? pn::kBlackLength : pn::kWhiteLength;
    const glm::vec3 top = k->transform().position();
    const float scale = k->transform().lossyScale().x;
    // 540, 960 is the middle of the 1080 by 1920 screen, at 100 pixels a unit. The key's origin is
    // its back edge and it reaches down the screen: an origin at (1, 2), a scaled length of 4 and
    // `along` 0.5 give (640, 960).
    return {540.0f + 100.0f * top.x, 960.0f + 100.0f * (top.y - along * length * scale)};
  }
  static float TurnDegrees(const PianoKey& k) {
    // For a turn about x, the quaternion's x is the sine of half the angle: 0.0872 reads as 10
    // degrees. The absolute value drops the direction.
    return glm::degrees(2.0f * std::asin(std::abs(k.transform().localRotation().x)));
  }
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }
  int LightPulses() { return engine::sdk::Haptics::Get(e).impactCount(engine::sdk::ImpactType::Light); }

  engine::Engine e;
  engine::AudioSource* music = nullptr;
};

TEST_F(PianoTest, EveryKeySoundsItsEqualTemperedPitch) {
  struct Case {
    const char* key;
    float hz;
  };
  const Case cases[] = {{"C4", 261.63f}, {"C#4", 277.18f}, {"E4", 329.63f}, {"A4", 440.0f},  {"B4", 493.88f},
                        {"C5", 523.25f}, {"F#5", 739.99f}, {"A5", 880.0f},  {"A#5", 932.33f}, {"B5", 987.77f}};
  for (const Case& c : cases) {
    PianoKey* k = Key(c.key);
    ASSERT_NE(k, nullptr) << c.key;
    ASSERT_TRUE(k->soundAudioClip) << c.key;
    // 0.6% is about a tenth of a semitone: C4 may be off by 1.6 Hz, while C#4 is 15.5 Hz away, so
    // a neighbour's note can't pass.
    EXPECT_NEAR(MeasuredHz(*k->soundAudioClip), c.hz, c.hz * 0.006f) << c.key;
  }
  // Two octaves, each of seven white and five black keys, all with their own note.
  int keys = 0;
  for (int row = 0; row < pn::kRows; ++row) {
    for (int key = 0; key < pn::kKeysPerRow; ++key) {
      const std::string name = std::string(pn::NoteName(key)) + std::to_string(4 + row);
      PianoKey* k = Key(name);
      ASSERT_NE(k, nullptr) << name;
      EXPECT_EQ(k->soundAudioClip->name(), "PianoNote" + std::to_string(pn::KeyMidi(row, key))) << name;
      ++keys;
    }
  }
  // Pins the number of keys, which the loops alone would not, as they follow the scene's own
  // constants.
  EXPECT_EQ(keys, 24);
}

TEST_F(PianoTest, SlidingAcrossTheKeysPlaysEachInTurnAndTheyComeBackUp) {
  const std::vector<std::string> whites = {"C4", "D4", "E4", "F4", "G4", "A4", "B4"};
  auto& audio = e.GetModule<engine::Audio>();
  // Along the front of the white keys, below the black ones.
  glm::vec2 from = OnKey("C4", 0.85f) - glm::vec2(40.0f, 0.0f), to = OnKey("B4", 0.85f) + glm::vec2(40.0f, 0.0f);
  std::vector<std::string> heard;
  std::vector<std::string> down;
  engine::Input::InjectFingerDown(0, from);
  Frame();
  for (int i = 1; i <= 40; ++i) {
    engine::Input::InjectFingerMove(0, from + (to - from) * (static_cast<float>(i) / 40.0f));
    Frame();
    // Notes a clip only when the name changes, so a key struck twice in a row would not show here;
    // the count of seven sounds below catches that.
    if (heard.empty() || heard.back() != audio.lastClipName()) heard.push_back(audio.lastClipName());
  }
  // Read before the finger lifts, as the keys start back up once it leaves them.
  for (const std::string& w : whites) {
    if (TurnDegrees(*Key(w)) > 1.0f) down.push_back(w);
  }
  engine::Input::InjectFingerUp(0, to);
  Frame(30);
  std::vector<std::string> expected;
  // The white keys' MIDI numbers from C4 at 60; the gaps of two are where a black key lies
  // between.
  for (int midi : {60, 62, 64, 65, 67, 69, 71}) expected.push_back("PianoNote" + std::to_string(midi));
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(Sounds(), 7);
  EXPECT_EQ(LightPulses(), 7);
  // Only the key under the finger at the end was still on its way down; every key is up again.
  EXPECT_FALSE(down.empty());
  for (const std::string& w : whites) EXPECT_NEAR(TurnDegrees(*Key(w)), 0.0f, 0.05f) << w;
}

TEST_F(PianoTest, APressTipsTheKeyToItsAngleAndABlackKeyWinsOverTheWhiteBelow) {
  // Halfway along, the black key lies over the white ones, so both neighbours are checked for
  // staying up.
  engine::Input::InjectFingerDown(0, OnKey("C#5", 0.5f));
  Frame(20);
  EXPECT_NEAR(TurnDegrees(*Key("C#5")), pn::kPressedDegrees, 0.05f);
  EXPECT_NEAR(TurnDegrees(*Key("C5")), 0.0f, 0.05f);
  EXPECT_NEAR(TurnDegrees(*Key("D5")), 0.0f, 0.05f);
  EXPECT_EQ(e.GetModule<engine::Audio>().lastClipName(), "PianoNote73");
  engine::Input::InjectFingerUp(0, OnKey("C#5", 0.5f));
  Frame(20);
  EXPECT_NEAR(TurnDegrees(*Key("C#5")), 0.0f, 0.05f);
  // Still one after the release: letting a key go makes no sound of its own.
  EXPECT_EQ(Sounds(), 1);
}

TEST_F(PianoTest, AKeyStruckAgainWhileItRingsStartsItsNoteOver) {
  PianoKey* a = Key("A4");
  engine::AudioSource* source = a->ThisAudioSource();
  ASSERT_NE(source, nullptr);
  engine::Automation::Attach(e).Tap(OnKey("A4", 0.8f));
  Run();
  Frame(20);
  ASSERT_TRUE(source->isPlaying());
  const float into = source->time();
  EXPECT_GT(into, 0.2f);
  engine::Automation::Attach(e).Tap(OnKey("A4", 0.8f));
  Run();
  ASSERT_TRUE(source->isPlaying());
  // Had the note simply gone on, its time would have passed `into`; a smaller value means it began
  // again.
  EXPECT_LT(source->time(), into);
  EXPECT_EQ(Sounds(), 2);
}

TEST_F(PianoTest, WithTheSoundSwitchOffKeysMoveAndPulseButStaySilent) {
  // Switched off after the scene has loaded, so the keys must heed the switch when struck and not
  // just at their start.
  QuorTools::StaticVariables::SetIsSoundOn(false);
  engine::Input::InjectFingerDown(0, OnKey("E5", 0.8f));
  Frame(20);
  EXPECT_NEAR(TurnDegrees(*Key("E5")), pn::kPressedDegrees, 0.05f);
  engine::Input::InjectFingerMove(0, OnKey("F5", 0.8f));
  Frame(20);
  EXPECT_NEAR(TurnDegrees(*Key("F5")), pn::kPressedDegrees, 0.05f);
  EXPECT_NEAR(TurnDegrees(*Key("E5")), 0.0f, 0.05f);
  engine::Input::InjectFingerUp(0, OnKey("F5", 0.8f));
  Frame(20);
  EXPECT_EQ(Sounds(), 0);
  EXPECT_FALSE(Key("E5")->ThisAudioSource()->isPlaying());
  EXPECT_EQ(LightPulses(), 2);
}

TEST_F(PianoTest, TheMusicIsSilentWhileThePianoIsOpenAndBackAfter) {
  EXPECT_FLOAT_EQ(music->volume, 0.0f);
  e.scenes().UnloadSceneAsync(pn::kSceneName);
  // The unload is asynchronous, so a few frames pass before its effects are checked.
  Frame(5);
  EXPECT_EQ(e.Find("PianoGameManager"), nullptr);
  // Comes back at full volume, not at the 0.3 it had before the piano opened.
  EXPECT_FLOAT_EQ(music->volume, 1.0f);
}

}  // namespace
