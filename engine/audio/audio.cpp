/*
 * Plays clips as voices on mixer channels, while the engine's clock, not the mixer, decides when a
 * voice is finished. Starting a sound first drops finished voices, then finds a channel and
 * records the voice's id as its owner. Channels are reused, so volume, pause and halt calls for a
 * stored voice first check that it still owns its channel. Music is a voice too, on its reserved
 * channel, with its id in musicVoice_. Finished voices stay in the map until the next start, so
 * queries test Live as well.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include <SDL_mixer.h>

#include "engine/core/log.h"

namespace engine {

// Owner 0 means nobody, which works because voice ids start at 1.
Audio::Audio(Engine& engine) : engine_(engine), channelOwner_(audio_device::kMixChannels, 0) {
  audio_device::Open();
}

Audio::~Audio() {
  // Channels are halted before voices_ goes away and lets go of the clips they play.
  for (auto& [id, v] : voices_) Halt(v);
}

AudioBackend Audio::backend() const { return audio_device::Backend(); }

// ---------------------------------------------------------------- volumes

void Audio::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyAllVolumes();
}

// Muting only changes channel volumes. Voices keep running, so a sound unmuted halfway is heard
// from its middle.
void Audio::SetMuted(bool muted) {
  muted_ = muted;
  ApplyAllVolumes();
}

void Audio::SetSoundsMuted(bool muted) {
  soundsMuted_ = muted;
  ApplyAllVolumes();
}

float Audio::EffectiveVolume(const Voice& v) const {
  if (muted_ || v.muted || (v.music ? musicMuted_ : soundsMuted_)) return 0.0f;
  // A voice at 0.5 under a master volume of 0.8 gives 0.4, which ApplyVolume scales by
  // MIX_MAX_VOLUME (128) to 51.
  return std::clamp(v.volume, 0.0f, 1.0f) * masterVolume_;
}

bool Audio::OwnsChannel(const Voice& v) const {
  return v.channel >= 0 && channelOwner_[static_cast<std::size_t>(v.channel)] == v.id;
}

void Audio::ApplyVolume(const Voice& v) {
  if (OwnsChannel(v)) {
    Mix_Volume(v.channel, static_cast<int>(std::lround(EffectiveVolume(v) * MIX_MAX_VOLUME)));
  }
}

void Audio::ApplyAllVolumes() {
  for (const auto& [id, v] : voices_) ApplyVolume(v);
}

// ---------------------------------------------------------------- clock

double Audio::Now() const { return engine_.time().unscaledTime; }

double Audio::Elapsed(const Voice& v) const {
  // Started at 10, paused at 12 and resumed at 15, a voice has pausedTotal 3, so at 16 it has
  // played 3 seconds. While paused, the time stands still at 2.
  return (v.paused() ? v.pausedAt : Now()) - v.start - v.pausedTotal;
}

bool Audio::Live(const Voice& v) const { return v.loop || Elapsed(v) < v.duration; }

// ---------------------------------------------------------------- voices

Audio::Voice* Audio::Find(int id) {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

const Audio::Voice* Audio::Find(int id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

// Without the ownership check this could cut off a newer sound on the same channel. A second call
// does nothing.
void Audio::Halt(Voice& v) {
  if (OwnsChannel(v)) {
    Mix_HaltChannel(v.channel);
    channelOwner_[static_cast<std::size_t>(v.channel)] = 0;
  }
  v.channel = -1;
}

void Audio::Reap() {
  // On a real device a finished voice's channel is left to ring out its last buffer; elsewhere
  // nobody hears it, and headless runs outpace the mixer, so the channel is freed at once.
  const bool heard = backend() == AudioBackend::Device;
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (Live(it->second)) {
      ++it;
      continue;
    }
    if (!heard) {
      Halt(it->second);
    } else if (it->second.channel >= 0) {
      channelOwner_[static_cast<std::size_t>(it->second.channel)] = 0;
    }
    // Only the id is forgotten. musicClip_ stays set after a track runs out, until StopMusic.
    if (it->first == musicVoice_) musicVoice_ = 0;
    it = voices_.erase(it);
  }
}

int Audio::FreeSoundChannel() {
  for (int ch = audio_device::kMusicChannel + 1; ch < audio_device::kMixChannels; ++ch) {
    // Mix_Playing also counts paused channels, so a paused voice does not look free here.
    if (!Mix_Playing(ch)) return ch;
  }
  // All busy: the oldest of our sounds gives way (ids grow with start order; the mixer's own
  // notion of oldest only has millisecond resolution).
  for (auto it = voices_.begin(); it != voices_.end(); ++it) {
    Voice& v = it->second;
    if (v.music || !OwnsChannel(v)) continue;
    const int ch = v.channel;
    Halt(v);
    // The voice that gives way is dropped entirely, so its id reads as not playing from now on.
    voices_.erase(it);
    return ch;
  }
  // Reached when no busy channel belongs to a sound voice, as when reaped sounds are still ringing
  // out. The result is -1 if the group has nothing playing.
  const int oldest = Mix_GroupOldest(audio_device::kSoundGroup);
  if (oldest >= 0) Mix_HaltChannel(oldest);
  return oldest;
}

int Audio::StartVoice(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) {
  if (!clip) return 0;
  Reap();
  Voice v;
  v.id = nextId_++;
  v.clip = clip;
  v.volume = params.volume;
  // The rounded pitch is used for the chunk, the duration and VoiceTime alike, so they agree. At
  // pitch 2 a 3 second clip lasts 1.5 seconds.
  v.pitch = AudioClip::QuantisePitch(params.pitch);
  v.loop = params.loop;
  v.muted = params.muted;
  v.start = Now();
  v.duration = clip->length() / v.pitch;
  ++playCount_;
  lastClipName_ = clip->name();
  if (EffectiveVolume(v) > 0.0f) ++audiblePlayCount_;
  if (Mix_Chunk* chunk = clip->ChunkFor(v.pitch)) {
    const int ch = FreeSoundChannel();
    if (ch >= 0) {
      // Set before playing, or the sound would begin at the volume the channel's last user left.
      Mix_Volume(ch, static_cast<int>(std::lround(EffectiveVolume(v) * MIX_MAX_VOLUME)));
      if (Mix_PlayChannel(ch, chunk, v.loop ? -1 : 0) == ch) {
        v.channel = ch;
        channelOwner_[static_cast<std::size_t>(ch)] = v.id;
      }
    }
  }
  const int id = v.id;
  // Stored even when no channel was found, so the sound is still timed and its id works. Adding it
  // only now also keeps FreeSoundChannel from choosing it to give way.
  voices_.emplace(id, std::move(v));
  return id;
}

bool Audio::IsVoicePlaying(int id) const {
  const Voice* v = Find(id);
  return v && !v->paused() && Live(*v);
}

float Audio::VoiceTime(int id) const {
  const Voice* v = Find(id);
  if (!v || !Live(*v)) return 0.0f;
  const double length = v->clip->length();
  double t = Elapsed(*v) * v->pitch;
  // For a 3 second loop at pitch 2, 2 seconds of playback give 4, which wraps to 1. A zero length
  // is left out because fmod would give NaN.
  if (v->loop && length > 0.0) t = std::fmod(t, length);
  return static_cast<float>(std::clamp(t, 0.0, length));
}

void Audio::StopVoice(int id) {
  if (Voice* v = Find(id)) {
    Halt(*v);
    voices_.erase(id);
  }
}

void Audio::PauseVoice(int id, bool paused) {
  Voice* v = Find(id);
  // Pausing twice would move pausedAt forward and count paused time as played, so an unchanged
  // state is ignored.
  if (!v || v->paused() == paused || !Live(*v)) return;
  if (paused) {
    v->pausedAt = Now();
    if (OwnsChannel(*v)) Mix_Pause(v->channel);
  } else {
    v->pausedTotal += Now() - v->pausedAt;
    v->pausedAt = -1.0;
    if (OwnsChannel(*v)) Mix_Resume(v->channel);
  }
}

void Audio::SetVoiceVolume(int id, float volume, bool muted) {
  if (Voice* v = Find(id)) {
    v->volume = volume;
    v->muted = muted;
    ApplyVolume(*v);
  }
}

std::vector<Audio::VoiceInfo> Audio::voices() const {
  std::vector<VoiceInfo> out;
  for (const auto& [id, v] : voices_) {
    if (!Live(v)) continue;
    out.push_back(VoiceInfo{id, v.clip->name(), v.channel, EffectiveVolume(v), v.pitch, v.loop,
                            v.music, v.paused()});
  }
  return out;
}

// ---------------------------------------------------------------- music

void Audio::PlayMusic(std::shared_ptr<AudioClip> clip, bool loop, float volume) {
  // The clip is held by value, so passing musicClip() restarts the track even though StopMusic
  // resets that member. A null clip just stops the music.
  StopMusic();
  if (!clip) return;
  Reap();
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  Voice v;
  v.id = nextId_++;
  v.clip = clip;
  v.volume = musicVolume_;
  v.loop = loop;
  v.music = true;
  v.start = Now();
  v.duration = clip->length();
  if (Mix_Chunk* chunk = clip->ChunkFor(1.0f)) {
    const int ch = audio_device::kMusicChannel;
    // StopMusic halts only a channel its voice owns, and a track already reaped may still be
    // ringing out here.
    Mix_HaltChannel(ch);
    Mix_Volume(ch, static_cast<int>(std::lround(EffectiveVolume(v) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) == ch) {
      v.channel = ch;
      channelOwner_[static_cast<std::size_t>(ch)] = v.id;
    }
  }
  musicVoice_ = v.id;
  musicClip_ = std::move(clip);
  voices_.emplace(v.id, std::move(v));
}

void Audio::StopMusic() {
  if (musicVoice_) StopVoice(musicVoice_);
  musicVoice_ = 0;
  musicClip_.reset();
}

void Audio::SetMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  // With no music the id is 0, which Find never matches.
  if (Voice* v = Find(musicVoice_)) {
    v->volume = musicVolume_;
    ApplyVolume(*v);
  }
}

void Audio::SetMusicMuted(bool muted) {
  musicMuted_ = muted;
  if (Voice* v = Find(musicVoice_)) ApplyVolume(*v);
}

bool Audio::isMusicPlaying() const {
  const Voice* v = Find(musicVoice_);
  // Unlike IsVoicePlaying, this stays true while the music voice is paused.
  return v && Live(*v);
}

}  // namespace engine
