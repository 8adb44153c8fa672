/*
 * Plays synthesised clips through the audio module of a real engine and checks the result from two
 * sides: the module's own voice list and the SDL_mixer channels behind it. A test makes a clip,
 * hands it to a source or to the music channel, starts it, and ticks the engine by fixed frames,
 * so that expected times and endings can be worked out as frame counts. The main fixture runs on
 * SDL's dummy driver. The fallback tests instead close the output and point SDL at a driver that
 * does not exist.
 */
#include "engine/audio/audio.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

using engine::Audio;
using engine::AudioBackend;
using engine::AudioClip;
using engine::AudioSource;
using engine::Synth;

// Run directly (outside ctest) the tests still need no sound card.
const bool kDummyDriver = [] {
  // The final zero keeps a driver already chosen in the environment. The lambda runs while globals
  // are initialised, before a fixture can open the output.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();

// The process id keeps test processes running side by side from writing each other's files; the
// tests delete what they create.
std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("tranquo_audio_" + std::to_string(getpid()) + "_" + name);
}

// A volume of -1 asks SDL_mixer for the current value, 0 to 128, without changing it.
int MixerVolume(int channel) { return Mix_Volume(channel, -1); }

class AudioTest : public ::testing::Test {
 protected:
  // Must stay above audio: members are initialised in declaration order, and the reference is
  // taken from this engine.
  engine::Engine engine;
  Audio& audio = engine.GetModule<Audio>();
  Synth synth;

  // A quiet sine exactly `seconds` long.
  std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    engine::Samples s = synth.Oscillator(engine::Waveform::Sine, 440.0f, seconds);
    for (float& x : s) x *= 0.3f;
    return synth.ToClip(name, std::move(s));
  }
  AudioSource* Source(std::shared_ptr<AudioClip> clip, engine::GameObject* parent = nullptr) {
    auto* src = engine.CreateObject("Speaker", parent)->AddComponent<AudioSource>();
    src->clip = std::move(clip);
    return src;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60.0f);
  }
  // Returns a copy of the first voice with that clip name, so it is a snapshot: ask again after a
  // change. Empty means no voice carries the clip.
  std::optional<Audio::VoiceInfo> VoiceOf(const std::string& clip) const {
    for (const auto& v : audio.voices()) {
      if (v.clip == clip) return v;
    }
    return std::nullopt;
  }
};

TEST_F(AudioTest, RunsOnTheDummyDriverWithChannelZeroKeptForMusic) {
  EXPECT_EQ(audio.backend(), AudioBackend::Dummy);
  EXPECT_EQ(audio.channelCount(), 32);
  EXPECT_EQ(Mix_AllocateChannels(-1), 32);
  EXPECT_EQ(&engine.GetModule<Audio>(), &audio);
}

// A half-second clip, timed on the engine's clock at 60 frames a second.
TEST_F(AudioTest, SourcePlaysForTheClipLengthOverPitchUnlessLooping) {
  const auto clip = Clip("tone", 0.5f);
  struct Case {
    float pitch;
    bool loop;
    int frames;
    bool playing;
    float time;  // seconds into the clip
  };
  // The position is frames / 60 * pitch: 14 frames at pitch 2 give 0.4667 s, and frame 15 reaches
  // the 0.5 s end, after which the time reads 0. A looping source wraps instead, so 45 frames, or
  // 0.75 s, read 0.25.
  const Case cases[] = {
      {1.0f, false, 0, true, 0.0f},    {1.0f, false, 15, true, 0.25f}, {1.0f, false, 29, true, 0.4833f},
      {1.0f, false, 30, false, 0.0f},  {2.0f, false, 6, true, 0.2f},   {2.0f, false, 14, true, 0.4667f},
      {2.0f, false, 15, false, 0.0f},  {0.5f, false, 59, true, 0.4917f}, {0.5f, false, 60, false, 0.0f},
      {1.0f, true, 45, true, 0.25f},   {1.0f, true, 600, true, 0.0f},
  };
  for (const Case& c : cases) {
    AudioSource* src = Source(clip);
    src->pitch = c.pitch;
    src->loop = c.loop;
    src->Play();
    Frames(c.frames);
    EXPECT_EQ(src->isPlaying(), c.playing) << "pitch " << c.pitch << " loop " << c.loop << " after " << c.frames;
    EXPECT_NEAR(src->time(), c.time, 2e-3f) << "pitch " << c.pitch << " loop " << c.loop << " after " << c.frames;
    src->Stop();
  }
}

TEST_F(AudioTest, PitchResamplesTheMixerChunk) {
  const auto clip = Clip("tone", 0.5f);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
  const double bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8.0 * channels;
  for (float pitch : {0.1f, 0.5f, 1.0f, 1.5f, 2.0f, 4.0f}) {
    AudioSource* src = Source(clip);
    src->pitch = pitch;
    src->Play();
    const auto v = VoiceOf("tone");
    ASSERT_TRUE(v);
    ASSERT_GE(v->channel, 1);
    const Mix_Chunk* chunk = Mix_GetChunk(v->channel);
    ASSERT_TRUE(chunk);
    // Output frames for the whole clip. At equal rates, the 22050 frames of this clip become 11025
    // at pitch 2 and 220500 at pitch 0.1.
    const double expected = clip->frames() * (static_cast<double>(frequency) / clip->sampleRate()) / pitch;
    EXPECT_NEAR(chunk->alen / bytesPerFrame, expected, 1.0) << pitch << ": the whole clip, end included";
    EXPECT_EQ(clip->ChunkFor(pitch), chunk) << "made once per pitch";
    src->Stop();
  }
  // Pitches are rounded to hundredths, which bounds how many copies can differ, and capped at 4;
  // zero counts as 1.
  EXPECT_FLOAT_EQ(AudioClip::QuantisePitch(1.234f), 1.23f);
  EXPECT_FLOAT_EQ(AudioClip::QuantisePitch(9.0f), 4.0f);
  EXPECT_FLOAT_EQ(AudioClip::QuantisePitch(0.0f), 1.0f);
}

TEST_F(AudioTest, RandomPitchesKeepFewCopiesAndNeverDropOneStillPlaying) {
  const auto clip = Clip("pull", 0.3f);
  AudioSource* held = Source(clip);  // a loop at pitch 1 stays on while other pitches come and go
  held->loop = true;
  held->Play();
  const auto v = VoiceOf("pull");
  ASSERT_TRUE(v);
  const Mix_Chunk* heldChunk = Mix_GetChunk(v->channel);
  for (int i = 0; i < 40; ++i) {
    AudioSource* src = Source(clip);
    // Forty different pitches, from 0.80 to 1.19; at i = 20 the pitch meets the 1.0 of the held
    // loop.
    src->pitch = 0.8f + 0.01f * static_cast<float>(i);
    src->Play();
    Frames(1);
    src->Stop();
    EXPECT_LE(clip->pitchCopies(), AudioClip::kMaxPitchCopies) << "after pitch " << src->pitch;
  }
  // SDL_mixer halts a channel whose chunk is freed, so a dropped copy would show here as silence.
  EXPECT_TRUE(Mix_Playing(v->channel));
  EXPECT_EQ(Mix_GetChunk(v->channel), heldChunk);
  EXPECT_EQ(clip->ChunkFor(1.0f), heldChunk) << "the playing copy is the one kept";
}

TEST_F(AudioTest, StopPauseAndUnPause) {
  AudioSource* src = Source(Clip("tone", 0.5f));
  src->Play();
  const int channel = VoiceOf("tone")->channel;
  EXPECT_EQ(Mix_Playing(channel), 1);
  Frames(10);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(VoiceOf("tone")->paused);
  EXPECT_EQ(Mix_Paused(channel), 1);
  // Sixty frames are twice the clip's length, so a clock that ran on during the pause would have
  // ended the sound.
  Frames(60);
  EXPECT_NEAR(src->time(), 10 / 60.0f, 1e-3f) << "time stands still while paused";
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  Frames(19);
  EXPECT_TRUE(src->isPlaying());
  Frames(1);
  EXPECT_FALSE(src->isPlaying()) << "10 + 20 frames of playing";

  src->Play();
  Frames(5);
  src->Play();  // restarts
  // 5 + 26 frames exceed the clip's 30, so the source still plays only because the second Play
  // began from zero.
  Frames(26);
  EXPECT_TRUE(src->isPlaying());
  const int again = VoiceOf("tone")->channel;
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FALSE(VoiceOf("tone"));
  EXPECT_EQ(Mix_Playing(again), 0);
  EXPECT_EQ(src->time(), 0.0f);
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndStopWithIt) {
  AudioSource* src = Source(Clip("hum", 0.5f));
  const auto ding = Clip("ding", 0.2f);
  src->loop = true;
  src->volume = 0.8f;
  const int before = audio.playCount();
  src->Play();
  src->PlayOneShot(ding, 0.5f);
  EXPECT_EQ(audio.playCount(), before + 2);
  EXPECT_EQ(audio.lastClipName(), "ding");
  ASSERT_TRUE(VoiceOf("ding"));
  EXPECT_FLOAT_EQ(VoiceOf("ding")->volume, 0.4f);
  EXPECT_FLOAT_EQ(VoiceOf("hum")->volume, 0.8f);
  EXPECT_NE(VoiceOf("ding")->channel, VoiceOf("hum")->channel);
  // Twelve frames are 0.2 s, the whole of ding.
  Frames(12);
  EXPECT_FALSE(VoiceOf("ding"));
  EXPECT_TRUE(src->isPlaying()) << "the clip goes on";

  src->Stop();
  src->PlayOneShot(ding);
  EXPECT_TRUE(src->isPlaying()) << "a one-shot alone counts as playing";
  EXPECT_FLOAT_EQ(VoiceOf("ding")->volume, 0.8f);
  Frames(11);
  EXPECT_TRUE(src->isPlaying());
  Frames(1);
  EXPECT_FALSE(src->isPlaying());

  src->Play();
  src->PlayOneShot(ding);
  src->PlayOneShot(ding);
  src->Stop();
  EXPECT_TRUE(audio.voices().empty());
}

TEST_F(AudioTest, MutesAndVolumes) {
  AudioSource* src = Source(Clip("tone", 0.5f));
  src->loop = true;
  src->volume = 0.8f;
  src->mute = true;
  const int audible = audio.audiblePlayCount();
  src->Play();
  EXPECT_TRUE(src->isPlaying()) << "a muted source still plays";
  EXPECT_EQ(audio.audiblePlayCount(), audible);
  const int channel = VoiceOf("tone")->channel;
  EXPECT_EQ(VoiceOf("tone")->volume, 0.0f);
  EXPECT_EQ(MixerVolume(channel), 0);

  src->mute = false;
  // A change to the source's own fields reaches the voice and the mixer by the next tick, so a
  // frame must pass before the check.
  Frames(1);
  EXPECT_FLOAT_EQ(VoiceOf("tone")->volume, 0.8f);
  EXPECT_EQ(MixerVolume(channel), 102);  // 0.8 of 128
  src->volume = 0.5f;
  Frames(1);
  EXPECT_EQ(MixerVolume(channel), 64);

  audio.PlayMusic(Clip("theme", 1.0f), true, 1.0f);
  struct Case {
    float master;
    bool muted, soundsMuted;
    float sound, music;
  };
  // The sound is the source's 0.5 times master, or 0 under either mute; the music follows master
  // and the full mute but ignores the sounds mute.
  const Case cases[] = {
      {1.0f, false, false, 0.5f, 1.0f},  {0.5f, false, false, 0.25f, 0.5f},
      {1.0f, true, false, 0.0f, 0.0f},   {1.0f, false, true, 0.0f, 1.0f},
      {0.5f, false, true, 0.0f, 0.5f},
  };
  for (const Case& c : cases) {
    // No frame passes before the checks: the module's setters act at once.
    audio.SetMasterVolume(c.master);
    audio.SetMuted(c.muted);
    audio.SetSoundsMuted(c.soundsMuted);
    EXPECT_FLOAT_EQ(VoiceOf("tone")->volume, c.sound) << c.master << c.muted << c.soundsMuted;
    EXPECT_FLOAT_EQ(VoiceOf("theme")->volume, c.music) << c.master << c.muted << c.soundsMuted;
    EXPECT_EQ(MixerVolume(channel), std::lround(c.sound * 128));
    EXPECT_EQ(MixerVolume(0), std::lround(c.music * 128));
  }
  // The last row left the sounds muted, which the next play depends on.
  const int started = audio.audiblePlayCount();
  Source(Clip("blip", 0.1f))->Play();
  EXPECT_EQ(audio.audiblePlayCount(), started) << "started while sounds are muted";
  audio.SetSoundsMuted(false);
  Source(Clip("blip", 0.1f))->Play();
  EXPECT_EQ(audio.audiblePlayCount(), started + 1);
}

TEST_F(AudioTest, PlayOnAwakeAndStoppingOnDisableAndDestroy) {
  engine::GameObject* holder = engine.CreateObject("Holder");
  holder->SetActive(false);
  AudioSource* src = Source(Clip("loop", 0.5f), holder);
  src->loop = true;
  EXPECT_FALSE(src->isPlaying());
  holder->SetActive(true);
  EXPECT_TRUE(src->isPlaying()) << "plays on enable";

  holder->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(audio.voices().empty());
  {
    engine::LogCapture log;
    src->Play();
    EXPECT_EQ(log.Count("cannot play"), 1u);
    EXPECT_FALSE(src->isPlaying());
  }
  holder->SetActive(true);
  EXPECT_TRUE(src->isPlaying()) << "enabled again, it plays again";
  src->SetEnabled(false);
  EXPECT_TRUE(audio.voices().empty());
  src->SetEnabled(true);

  AudioSource* quiet = Source(Clip("quiet", 0.5f), holder);
  quiet->playOnAwake = false;
  // Switching off and on restarts loop, while quiet stays silent because its playOnAwake is false.
  holder->SetActive(false);
  holder->SetActive(true);
  ASSERT_TRUE(VoiceOf("loop"));
  EXPECT_FALSE(VoiceOf("quiet"));

  engine::Destroy(holder);
  Frames(1);
  EXPECT_FALSE(VoiceOf("loop"));
}

TEST_F(AudioTest, MusicChannel) {
  const auto theme = Clip("theme", 0.5f);
  const int sounds = audio.playCount();
  audio.PlayMusic(theme, true, 0.7f);
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_EQ(audio.musicClip(), theme);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.7f);
  EXPECT_EQ(audio.playCount(), sounds) << "music is not a sound";
  ASSERT_TRUE(VoiceOf("theme"));
  EXPECT_TRUE(VoiceOf("theme")->music);
  EXPECT_EQ(VoiceOf("theme")->channel, 0);
  EXPECT_EQ(Mix_GetChunk(0), theme->ChunkFor(1.0f));
  Frames(600);
  EXPECT_TRUE(audio.isMusicPlaying()) << "loops";

  audio.SetMusicMuted(true);
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_EQ(MixerVolume(0), 0);
  // The volume set while muted is remembered and heard on unmuting: 0.25 * 128 = 32.
  audio.SetMusicVolume(0.25f);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.25f);
  audio.SetMusicMuted(false);
  EXPECT_EQ(MixerVolume(0), 32);

  audio.StopMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_EQ(audio.musicClip(), nullptr);
  EXPECT_EQ(Mix_Playing(0), 0);

  const auto jingle = Clip("jingle", 0.5f);
  audio.PlayMusic(jingle, false);
  audio.PlayMusic(theme, false);  // replaces it
  EXPECT_FALSE(VoiceOf("jingle"));
  Frames(29);
  EXPECT_TRUE(audio.isMusicPlaying());
  Frames(1);
  EXPECT_FALSE(audio.isMusicPlaying()) << "played once";
  // A clip that ran out remains the music clip, whereas StopMusic clears it to null.
  EXPECT_EQ(audio.musicClip(), theme);
}

// More sounds than channels: the oldest give way; the music channel is never taken.
TEST_F(AudioTest, BusyChannelsGoToTheNewestSoundsAndNeverTakeTheMusic) {
  audio.PlayMusic(Clip("theme", 0.5f));
  const auto clip = Clip("hum", 0.5f);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 40; ++i) {
    sources.push_back(Source(clip));
    sources.back()->loop = true;
    sources.back()->Play();
  }
  // Music holds one of the 32 channels, leaving 31 for 40 sounds, so the first 9 lose theirs and
  // indexes 9 to 39 play on.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(sources[i]->isPlaying(), i >= 9) << i;
  EXPECT_EQ(audio.voices().size(), 32u);
  for (const auto& v : audio.voices()) EXPECT_EQ(v.channel == 0, v.music) << v.clip;
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_EQ(audio.lastClipName(), "hum");
}

TEST_F(AudioTest, ClipsSaveAsWavAndLoadBack) {
  const auto pop = synth.ToClip("pop", synth.Pop(500.0f, 0.1f, 0.7f));
  const auto path = TempFile("pop.wav");
  ASSERT_TRUE(pop->SaveWav(path.string()));
  // A 44-byte WAV header, then 2 bytes for each mono frame: 4410 frames give 8864 bytes.
  EXPECT_EQ(std::filesystem::file_size(path), 44u + 2u * pop->frames());

  const auto loaded = AudioClip::Load(path.string());
  ASSERT_TRUE(loaded);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  EXPECT_EQ(loaded->name(), path.stem().string());
  EXPECT_EQ(loaded->channels(), channels) << "in the output's format";
  EXPECT_EQ(loaded->sampleRate(), frequency);
  EXPECT_NEAR(loaded->length(), pop->length(), 1e-3f);
  EXPECT_NEAR(loaded->peak(), 0.7f, 2e-4f);
  // Loaded samples are interleaved, so the first channel of frame 100 sits at channels * 100. The
  // tolerance covers rounding to 16 bits, and the frames line up only when output and synth share
  // a sample rate.
  EXPECT_NEAR(loaded->samples()[loaded->channels() * 100], pop->samples()[100], 2e-4f);

  // Starts counting here: one error for each failed load, then a third for the failed save.
  engine::LogCapture log;
  EXPECT_EQ(AudioClip::Load((TempFile("missing.wav")).string()), nullptr);
  const auto junk = TempFile("junk.ogg");
  std::ofstream(junk) << "not a sound at all";
  EXPECT_EQ(AudioClip::Load(junk.string()), nullptr);
  EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 2u);
  EXPECT_FALSE(pop->SaveWav("/nonexistent-dir/pop.wav"));
  EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 3u);
  std::filesystem::remove(path);
  std::filesystem::remove(junk);
}

// The fallbacks reopen the output, so they run without the fixture's open engine.
class AudioFallbackTest : public ::testing::Test {
 protected:
  // An output left open by an earlier test must go first, or the bad driver name would not be
  // tried.
  void SetUp() override {
    engine::audio_device::Close();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  }
  // Closes again so that later tests reopen on the dummy driver, not on what the fallback left.
  void TearDown() override {
    engine::audio_device::Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

TEST_F(AudioFallbackTest, NoDeviceFallsBackToTheDummyDriverAndSaysSoOnce) {
  engine::LogCapture log;
  {
    engine::Engine first;
    Audio& audio = first.GetModule<Audio>();
    EXPECT_EQ(audio.backend(), AudioBackend::Dummy);
    auto* src = first.CreateObject("Speaker")->AddComponent<AudioSource>();
    src->clip = Synth().ToClip("click", Synth().Click());
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_GE(audio.voices().at(0).channel, 1) << "mixed on the dummy driver";
  }
  // A second engine in the same process must not repeat the warning.
  engine::Engine second;
  EXPECT_EQ(second.GetModule<Audio>().backend(), AudioBackend::Dummy);
  EXPECT_EQ(log.Count("no audio device"), 1u);
  EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 1u);
}

TEST_F(AudioFallbackTest, WithNoOutputAtAllEverythingStillWorksSilently) {
  engine::LogCapture log;
  // Neither the driver in the environment nor the one passed here exists, so no fallback is left.
  EXPECT_EQ(engine::audio_device::Open("no-such-driver-either"), AudioBackend::Silent);
  EXPECT_EQ(log.Count("no audio device"), 1u);

  // The engine takes over the silent output already opened rather than trying again.
  engine::Engine e;
  Audio& audio = e.GetModule<Audio>();
  EXPECT_EQ(audio.backend(), AudioBackend::Silent);
  Synth synth;
  engine::Samples tone = synth.Tone(440.0f, 0.45f);  // 0.5 s with the release
  const auto clip = synth.ToClip("tone", tone);
  auto* src = e.CreateObject("Speaker")->AddComponent<AudioSource>();
  src->clip = clip;
  src->pitch = 2.0f;
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  // -1 stands for no mixer channel: the voice exists only on the engine's clock.
  EXPECT_EQ(audio.voices().at(0).channel, -1);
  EXPECT_EQ(audio.playCount(), 1);
  EXPECT_EQ(audio.lastClipName(), "tone");
  // 0.5 s at pitch 2 lasts 15 ticks; this stops one short.
  for (int i = 0; i < 14; ++i) e.Tick(1.0f / 60.0f);
  EXPECT_TRUE(src->isPlaying());
  e.Tick(1.0f / 60.0f);
  EXPECT_FALSE(src->isPlaying());

  audio.PlayMusic(clip, true, 0.5f);
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.SetMusicMuted(true);
  // The sound has ended, so the music is the only voice, at index 0.
  EXPECT_EQ(audio.voices().at(0).volume, 0.0f);

  // WAV files still load, without a mixer.
  const auto path = TempFile("tone.wav");
  ASSERT_TRUE(clip->SaveWav(path.string()));
  const auto loaded = AudioClip::Load(path.string());
  ASSERT_TRUE(loaded);
  // With no output format to convert to, the file's mono layout is kept.
  EXPECT_EQ(loaded->channels(), 1);
  EXPECT_EQ(loaded->frames(), clip->frames());
  EXPECT_NEAR(loaded->peak(), clip->peak(), 2e-4f);
  std::filesystem::remove(path);
  EXPECT_EQ(log.Count("no audio device"), 1u);
}

}  // namespace
