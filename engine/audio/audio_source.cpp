/*
 * Plays one main clip and any number of overlapping one-shots through the Audio module, holding
 * only voice numbers. Play and PlayOneShot start voices, and Update passes on later changes of
 * volume or mute. Disabling the component stops them all. A voice_ of 0 means that no main clip
 * was started.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Audio* AudioSource::FindAudio() const { return engine().FindModule<Audio>(); }

void AudioSource::StartClip(Audio& audio) {
  if (voice_) audio.StopVoice(voice_);
  voice_ = audio.StartVoice(clip, Audio::VoiceParams{volume, pitch, loop, mute});
  // Records what the voice was started with, so ApplyVolume does not send it again.
  appliedVolume_ = volume;
  appliedMute_ = mute;
}

void AudioSource::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '", name(), "': cannot play while disabled or inactive");
    return;
  }
  StartClip(engine().GetModule<Audio>());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '", name(), "': cannot play while disabled or inactive");
    return;
  }
  Audio& audio = engine().GetModule<Audio>();
  std::erase_if(oneShots_, [&](const OneShot& s) { return !audio.IsVoicePlaying(s.voice); });
  // One-shots ignore the source's pitch and loop. With volume 0.5 and scale 0.8 the voice starts
  // at 0.4.
  const int id = audio.StartVoice(oneShot, Audio::VoiceParams{volume * volumeScale, 1.0f, false, mute});
  oneShots_.push_back(OneShot{id, volumeScale});
}

void AudioSource::Stop() {
  if (Audio* audio = FindAudio()) {
    if (voice_) audio->StopVoice(voice_);
    for (const OneShot& s : oneShots_) audio->StopVoice(s.voice);
  }
  // The numbers are dropped even when there is no Audio module to stop them in.
  voice_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (Audio* audio = FindAudio()) {
    if (voice_) audio->PauseVoice(voice_, true);
    for (const OneShot& s : oneShots_) audio->PauseVoice(s.voice, true);
  }
}

void AudioSource::UnPause() {
  if (Audio* audio = FindAudio()) {
    if (voice_) audio->PauseVoice(voice_, false);
    for (const OneShot& s : oneShots_) audio->PauseVoice(s.voice, false);
  }
}

bool AudioSource::isPlaying() const {
  const Audio* audio = FindAudio();
  if (!audio) return false;
  if (voice_ && audio->IsVoicePlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [audio](const OneShot& s) { return audio->IsVoicePlaying(s.voice); });
}

float AudioSource::time() const {
  const Audio* audio = FindAudio();
  return audio && voice_ ? audio->VoiceTime(voice_) : 0.0f;
}

void AudioSource::ApplyVolume() {
  // Exact comparison is enough, as the applied values are plain copies of these fields.
  if (volume == appliedVolume_ && mute == appliedMute_) return;
  appliedVolume_ = volume;
  appliedMute_ = mute;
  Audio* audio = FindAudio();
  if (!audio) return;
  if (voice_) audio->SetVoiceVolume(voice_, volume, mute);
  // Each one-shot keeps its own scale, so its level is worked out again from the new volume.
  for (const OneShot& s : oneShots_) audio->SetVoiceVolume(s.voice, volume * s.scale, mute);
}

void AudioSource::OnEnable() {
  // Starts the clip directly, so the enabled check in Play is not involved.
  if (playOnAwake && clip) StartClip(engine().GetModule<Audio>());
}

void AudioSource::Update() { ApplyVolume(); }

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
