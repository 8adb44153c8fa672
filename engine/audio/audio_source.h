#pragma once
// A sound player attached to a scene object.
//
//   auto* src = object->AddComponent<engine::AudioSource>();
//   src->clip = popClip;
//   src->pitch = 1.2f;
//   src->Play();
//
// volume and mute may be changed while playing (applied each update); pitch and loop take effect
// at the next Play. Disabling or destroying the component stops everything it plays.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"

namespace engine {

class Audio;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed; clamped to 0.1..4, in steps of 0.01
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;  // plays clip whenever the component becomes enabled

  // Plays clip from its start (restarting it if it is already playing).
  void Play();
  // Plays another clip over whatever this source plays, at volume * volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // True while the clip or a one-shot is sounding (false while paused).
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct OneShot {
    int voice;
    float scale;
  };
  Audio* FindAudio() const;
  void StartClip(Audio& audio);
  void ApplyVolume();

  int voice_ = 0;
  std::vector<OneShot> oneShots_;
  float appliedVolume_ = 1.0f;
  bool appliedMute_ = false;
};

}  // namespace engine
