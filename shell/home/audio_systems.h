#pragma once
// Sound effects, background music and haptic pulses: three persistent scene singletons, each
// obeying its switch in the saved profile (IsSoundOn, IsMusicOn, IsVibrationOn), read at the
// moment of the call.
//
//   SoundSystem::Instance()->PlaySoundOneShot(popClip);
//   MusicSystem::Instance()->LowerVolume();
//   VibrationSystem::Instance()->PlayVibration(HapticType::LightImpact);
//   UIFeedback();  // what every interface button gives: the click and a light pulse
//
// Every sound obeys the sound switch, the loops a game plays on its own source included; a stop
// never looks at the switch. The music switch only mutes the music source: clip and volume
// changes go on while it is muted.
//
// The themes are made when they are first played (see SoundBank): the game's music system takes
// a theme whose field is still empty from the bank then. The default theme, played from the
// start, is made on a worker thread and starts playing once it is there.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "toolkit/enum_names.h"
#include "toolkit/singleton.h"

namespace Tranquo {

class SoundBank;

// The kind of one haptic pulse, passed through to the device's haptics.
enum class HapticType : int {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
};

using ClipPtr = std::shared_ptr<engine::AudioClip>;

class SoundSystem : public QuorTools::Singleton<SoundSystem> {
 public:
  engine::Weak<engine::AudioSource> shareAudioSource;  // one-shots and the shared loop
  engine::Weak<engine::AudioSource> uIAudioSource;
  ClipPtr uIOnClickAudioClip;

  void PlaySoundOneShot(const ClipPtr& clip);
  void PlaySoundOneShot(const ClipPtr& clip, float level);
  void PlaySoundOneShot(engine::AudioSource* source, const ClipPtr& clip);
  void PlaySoundOneShot(engine::AudioSource* source, const ClipPtr& clip, float volume);
  void PlayUIClick();
  void PlaySoundLoop(const ClipPtr& clip);
  void PlaySoundLoop(engine::AudioSource* source, const ClipPtr& clip);
  // Stops the shared loop (or the given source's): stop, looping off, clip cleared.
  void StopSoundLoop();
  void StopSoundLoop(engine::AudioSource* source);
  // Flips IsSoundOn (saved) and tells the bus (OnToggleSoundSetting, no payload). A loop that
  // plays goes on until its owner stops it.
  void ToggleSound();

 protected:
  void Awake() override;
};

class MusicSystem : public QuorTools::Singleton<MusicSystem> {
 public:
  engine::Weak<engine::AudioSource> musicAudioSource;
  ClipPtr defaultThemeMusic;
  std::vector<ClipPtr> noelThemeMusicList;
  ClipPtr seaThemeMusic;
  // Where a theme whose field (or list entry) is still empty comes from when it is played; none:
  // the fields are all there is.
  SoundBank* themes = nullptr;

  void ToggeMusic();
  void SetMusicVolume(float volume);
  void SetVolumeToDefault();  // 1
  void LowerVolume();         // 0.3, while a mini-game loads and plays
  // Sets the default theme and plays it, unless it is the clip loaded already. A default theme
  // not made yet is made on a worker and played when it is there (unless another theme is
  // played first).
  void PlayDefaultThemeMusic();
  void PlayNoelThemeMusic();  // one of the festive themes, picked at random
  void PlaySeaThemeMusic();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void ApplyMute();
  void PlayClip(const ClipPtr& clip);
  bool defaultThemeDue_ = false;  // waiting for the worker that makes the default theme
};

class VibrationSystem : public QuorTools::Singleton<VibrationSystem> {
 public:
  void PlayVibration(HapticType type);
  // A continuous haptic (intensity 0.3, sharpness 0.8) for that many seconds.
  void PlayContinuousVibration(float duration);
  // Passed on whatever the switch says.
  void StopContinuousVibration();
  void ToggeVibration();

 protected:
  void Awake() override;
};

// The click sound and a light pulse, through whichever systems are there.
void UIFeedback();

// Makes the three systems on one persistent object (sources set up, the effect clips in place,
// the themes to come from the engine's bank, the default theme starting) unless a sound system
// is there already.
void CreateAudioSystems(engine::Engine& engine);

// Installs the game flow's music and feedback calls (FrameHooks::Feedback) onto these systems.
void InstallFeedbackHook();

}  // namespace Tranquo

namespace QuorTools {

template <>
struct EnumTable<Tranquo::HapticType> {
  using E = Tranquo::HapticType;
  static constexpr EnumEntry<E> entries[] = {
      {E::Selection, "Selection"},     {E::Success, "Success"},           {E::Warning, "Warning"},
      {E::Failure, "Failure"},         {E::LightImpact, "LightImpact"},   {E::MediumImpact, "MediumImpact"},
      {E::HeavyImpact, "HeavyImpact"}, {E::RigidImpact, "RigidImpact"},   {E::SoftImpact, "SoftImpact"},
  };
};

}  // namespace QuorTools
