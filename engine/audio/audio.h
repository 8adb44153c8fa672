#pragma once
// The engine's sound: sources play through it, one reserved mixer channel plays music.
//
//   auto& audio = engine.GetModule<engine::Audio>();
//   audio.PlayMusic(loopClip, true, 0.6f);
//
// Without a sound card everything still runs: the mixer runs on SDL's dummy driver (or, failing
// that, not at all) and every sound is still started, timed and counted. Whether a sound is
// playing follows the engine's unscaled clock, so headless runs are deterministic.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"

namespace engine {

class Audio : public Module {
 public:
  explicit Audio(Engine& engine);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  AudioBackend backend() const;
  // Channels mixed at once; one of them is kept for music.
  int channelCount() const { return audio_device::kMixChannels; }

  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);
  // Silences everything, music included.
  bool muted() const { return muted_; }
  void SetMuted(bool muted);
  // Silences every sound but the music.
  bool soundsMuted() const { return soundsMuted_; }
  void SetSoundsMuted(bool muted);

  // ---- music: one clip at a time on its own channel
  void PlayMusic(std::shared_ptr<AudioClip> clip, bool loop = true, float volume = 1.0f);
  void StopMusic();
  float musicVolume() const { return musicVolume_; }
  void SetMusicVolume(float volume);
  bool musicMuted() const { return musicMuted_; }
  void SetMusicMuted(bool muted);
  // The clip last given to PlayMusic (null after StopMusic).
  const std::shared_ptr<AudioClip>& musicClip() const { return musicClip_; }
  bool isMusicPlaying() const;

  // ---- counters: sounds started (muted ones too; music is not counted)
  int playCount() const { return playCount_; }
  // Of those, the ones that started at a volume above 0.
  int audiblePlayCount() const { return audiblePlayCount_; }
  const std::string& lastClipName() const { return lastClipName_; }

  // What is sounding or paused now, sounds and music; volume is the effective one (after the
  // master volume and every mute).
  struct VoiceInfo {
    int id = 0;
    std::string clip;
    int channel = -1;  // mixer channel, -1 without a mixer
    float volume = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool music = false;
    bool paused = false;
  };
  std::vector<VoiceInfo> voices() const;

  // ---- voices, as AudioSource uses them. Ids are never reused; an id whose sound finished or
  // was stopped reads as not playing.
  struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool muted = false;
  };
  int StartVoice(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params);
  // False once finished or stopped, and while paused.
  bool IsVoicePlaying(int id) const;
  // Seconds into the clip (wrapping for loops).
  float VoiceTime(int id) const;
  void StopVoice(int id);
  void PauseVoice(int id, bool paused);
  void SetVoiceVolume(int id, float volume, bool muted);

 private:
  struct Voice {
    int id = 0;
    std::shared_ptr<AudioClip> clip;
    int channel = -1;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool muted = false;
    bool music = false;
    double start = 0.0;
    double pausedAt = -1.0;
    double pausedTotal = 0.0;
    double duration = 0.0;  // seconds of playback (clip length / pitch)
    bool paused() const { return pausedAt >= 0.0; }
  };

  double Now() const;
  double Elapsed(const Voice& v) const;
  bool Live(const Voice& v) const;
  float EffectiveVolume(const Voice& v) const;
  void ApplyVolume(const Voice& v);
  void ApplyAllVolumes();
  bool OwnsChannel(const Voice& v) const;
  void Halt(Voice& v);
  // Drops finished voices (and frees their channels when nobody can hear them anyway).
  void Reap();
  int FreeSoundChannel();
  Voice* Find(int id);
  const Voice* Find(int id) const;

  Engine& engine_;
  std::map<int, Voice> voices_;
  std::vector<int> channelOwner_;  // voice id per mixer channel
  int nextId_ = 1;
  int musicVoice_ = 0;
  std::shared_ptr<AudioClip> musicClip_;
  float masterVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  bool muted_ = false;
  bool soundsMuted_ = false;
  bool musicMuted_ = false;
  int playCount_ = 0;
  int audiblePlayCount_ = 0;
  std::string lastClipName_;
};

}  // namespace engine
