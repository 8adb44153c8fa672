/*
 * Carries clicks, one-shots, loops, music and haptic pulses to the engine's audio sources and the
 * device's haptics, testing the saved switches on the way. CreateAudioSystems fills in an inactive
 * object and then activates it; each system that becomes its singleton's instance installs the
 * shared feedback hook, through which the game flow reaches all three. The default theme may take
 * two passes: PlayDefaultThemeMusic requests it from the bank and sets defaultThemeDue_, and
 * Update calls the method again once the bank reports it ready.
 */
#include "shell/home/audio_systems.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/sdk/haptics.h"
#include "shell/frame_hooks.h"
#include "shell/home/sound_bank.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace Tranquo {

using QuorTools::StaticVariables;

namespace {

// The flow's calls onto whichever systems exist.
class FeedbackHook final : public IFeedback {
 public:
  // Each hook call looks its system up anew, so the hook works while none, some or all of the
  // systems exist; a call whose system is absent does nothing.
  void SetMusicVolumeToDefault() override {
    if (auto* m = MusicSystem::Instance()) m->SetVolumeToDefault();
  }
  void LowerMusicVolume() override {
    if (auto* m = MusicSystem::Instance()) m->LowerVolume();
  }
  void PlayDefaultThemeMusic() override {
    if (auto* m = MusicSystem::Instance()) m->PlayDefaultThemeMusic();
  }
  void PlayUIClick() override {
    if (auto* s = SoundSystem::Instance()) s->PlayUIClick();
  }
  void PlayLightImpact() override {
    if (auto* v = VibrationSystem::Instance()) v->PlayVibration(HapticType::LightImpact);
  }
};

// FrameHooks receives this object's address, so it has to outlive every use; it keeps no state of
// its own.
FeedbackHook feedbackHook;

engine::sdk::ImpactType ImpactOf(HapticType type) {
  using engine::sdk::ImpactType;
  switch (type) {
    case HapticType::Selection: return ImpactType::Selection;
    case HapticType::Success: return ImpactType::Success;
    case HapticType::Warning: return ImpactType::Warning;
    case HapticType::Failure: return ImpactType::Failure;
    case HapticType::LightImpact: return ImpactType::Light;
    case HapticType::MediumImpact: return ImpactType::Medium;
    case HapticType::HeavyImpact: return ImpactType::Heavy;
    case HapticType::RigidImpact: return ImpactType::Rigid;
    case HapticType::SoftImpact: return ImpactType::Soft;
  }
  // Reached only by a number outside the enum, such as 9 cast to HapticType, which then gives a
  // light pulse.
  return ImpactType::Light;
}

}  // namespace

void InstallFeedbackHook() { FrameHooks::SetFeedback(&feedbackHook); }

void UIFeedback() {
  if (auto* s = SoundSystem::Instance()) s->PlayUIClick();
  if (auto* v = VibrationSystem::Instance()) v->PlayVibration(HapticType::LightImpact);
}

// ---------------------------------------------------------------- sound

void SoundSystem::Awake() {
  Singleton::Awake();
  // A second copy that did not become the instance skips this. The other two systems make the same
  // call with the same pointer, so it does not matter which wakes first.
  if (Instance() == this) InstallFeedbackHook();
}

void SoundSystem::PlaySoundOneShot(const ClipPtr& clip) { PlaySoundOneShot(shareAudioSource.get(), clip, 1.0f); }

void SoundSystem::PlaySoundOneShot(const ClipPtr& clip, float level) {
  PlaySoundOneShot(shareAudioSource.get(), clip, level);
}

void SoundSystem::PlaySoundOneShot(engine::AudioSource* source, const ClipPtr& clip) {
  PlaySoundOneShot(source, clip, 1.0f);
}

void SoundSystem::PlaySoundOneShot(engine::AudioSource* source, const ClipPtr& clip, float volume) {
  // The other three overloads end here, so this single test covers them: with the switch off, or
  // without a source or clip, the request is dropped silently and is not queued for later.
  if (!StaticVariables::IsSoundOn() || !source || !clip) return;
  source->PlayOneShot(clip, volume);
}

void SoundSystem::PlayUIClick() {
  if (!StaticVariables::IsSoundOn()) return;
  if (auto* source = uIAudioSource.get(); source && uIOnClickAudioClip) source->PlayOneShot(uIOnClickAudioClip);
}

void SoundSystem::PlaySoundLoop(const ClipPtr& clip) { PlaySoundLoop(shareAudioSource.get(), clip); }

void SoundSystem::PlaySoundLoop(engine::AudioSource* source, const ClipPtr& clip) {
  if (!StaticVariables::IsSoundOn() || !source) return;
  // The shared source also serves one-shots, so the looping flag set here stays on it until
  // StopSoundLoop clears it along with the clip.
  source->loop = true;
  source->clip = clip;
  source->Play();
}

void SoundSystem::StopSoundLoop() { StopSoundLoop(shareAudioSource.get()); }

void SoundSystem::StopSoundLoop(engine::AudioSource* source) {
  // The switch is left out on purpose of this test: a loop started before sound was turned off
  // must still be stoppable.
  if (!source) return;
  source->Stop();
  source->loop = false;
  source->clip.reset();
}

void SoundSystem::ToggleSound() {
  StaticVariables::SetIsSoundOn(!StaticVariables::IsSoundOn());
  // Sent after the new value is stored, so a listener that reads IsSoundOn during the dispatch
  // sees the flipped state.
  QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnToggleSoundSetting);
}

// ---------------------------------------------------------------- music

void MusicSystem::Awake() {
  Singleton::Awake();
  if (Instance() == this) InstallFeedbackHook();
}

// Reads the saved switch again at each enable, so a change made while this component was off
// reaches the source.
void MusicSystem::OnEnable() { ApplyMute(); }

void MusicSystem::ApplyMute() {
  if (auto* source = musicAudioSource.get()) source->mute = !StaticVariables::IsMusicOn();
}

void MusicSystem::ToggeMusic() {
  StaticVariables::SetIsMusicOn(!StaticVariables::IsMusicOn());
  ApplyMute();
}

void MusicSystem::SetMusicVolume(float volume) {
  if (auto* source = musicAudioSource.get()) source->volume = volume;
}

void MusicSystem::SetVolumeToDefault() { SetMusicVolume(1.0f); }

void MusicSystem::LowerVolume() { SetMusicVolume(0.3f); }

void MusicSystem::PlayClip(const ClipPtr& clip) {
  auto* source = musicAudioSource.get();
  // A null clip leaves the current track alone instead of silencing it, which covers a theme that
  // neither its field nor the bank could supply.
  if (!source || !clip) return;
  source->clip = clip;
  source->Play();
}

void MusicSystem::Update() {
  // Polls only while a request is pending. Once the theme is ready the call below clears the flag,
  // so one request starts the music once.
  if (defaultThemeDue_ && themes && themes->IsReady(SoundBank::Theme::Default)) PlayDefaultThemeMusic();
}

void MusicSystem::PlayDefaultThemeMusic() {
  auto* source = musicAudioSource.get();
  if (!source) return;
  // A theme already in the field bypasses the bank. Otherwise the first call finds it not ready,
  // requests it and returns; the later call from Update finds it ready, stores it in the field and
  // goes on to play it.
  if (!defaultThemeMusic && themes) {
    if (!themes->IsReady(SoundBank::Theme::Default)) {
      themes->Prepare(SoundBank::Theme::Default);
      defaultThemeDue_ = true;
      return;
    }
    defaultThemeMusic = themes->DefaultTheme();
  }
  defaultThemeDue_ = false;
  // Asking again while this theme is loaded, as on a return home, does not restart it from the
  // beginning. With neither a field nor a bank, an empty source also matches here, null against
  // null.
  if (source->clip == defaultThemeMusic) return;
  PlayClip(defaultThemeMusic);
}

void MusicSystem::PlayNoelThemeMusic() {
  if (noelThemeMusicList.empty()) return;
  const int i = engine::Random::Range(0, static_cast<int>(noelThemeMusicList.size()));
  // Taken by reference, so a theme fetched from the bank is stored in the list and a later pick of
  // the same index reuses it.
  ClipPtr& clip = noelThemeMusicList[static_cast<std::size_t>(i)];
  // The bank is asked only for indexes below its own count; an empty entry beyond that stays null
  // and PlayClip ignores it.
  if (!clip && themes && i < SoundBank::kFestiveThemeCount) clip = themes->FestiveTheme(i);
  // Drops a pending default theme, which would otherwise replace this music when its worker
  // finished.
  defaultThemeDue_ = false;
  PlayClip(clip);
}

void MusicSystem::PlaySeaThemeMusic() {
  if (!seaThemeMusic && themes) seaThemeMusic = themes->SeaTheme();
  defaultThemeDue_ = false;
  PlayClip(seaThemeMusic);
}

// ---------------------------------------------------------------- haptics

void VibrationSystem::Awake() {
  Singleton::Awake();
  if (Instance() == this) InstallFeedbackHook();
}

void VibrationSystem::PlayVibration(HapticType type) {
  if (!StaticVariables::IsVibrationOn()) return;
  engine::sdk::Haptics::Get(engine()).PlayImpact(ImpactOf(type));
}

void VibrationSystem::PlayContinuousVibration(float duration) {
  if (!StaticVariables::IsVibrationOn()) return;
  engine::sdk::Haptics::Get(engine()).PlayContinuous(0.3f, 0.8f, duration);
}

// Skips the vibration switch so that a long pulse begun before the switch went off can still be
// ended.
void VibrationSystem::StopContinuousVibration() { engine::sdk::Haptics::Get(engine()).Stop(); }

void VibrationSystem::ToggeVibration() { StaticVariables::SetIsVibrationOn(!StaticVariables::IsVibrationOn()); }

// ---------------------------------------------------------------- the scene object

void CreateAudioSystems(engine::Engine& engine) {
  if (SoundSystem::Instance()) return;  // the systems stand in a scene already
  SoundBank& bank = engine.GetModule<SoundBank>();
  engine::GameObject* root = engine.CreateObject("AudioSystems");
  root->SetActive(false);  // every field in place before the systems wake

  // Separate sources keep their settings apart: the click has its own 0.8 level, muting or
  // lowering the music leaves effects untouched, and a shared loop does not make the music source
  // change clip.
  auto* share = root->AddComponent<engine::AudioSource>();
  share->playOnAwake = false;
  auto* ui = root->AddComponent<engine::AudioSource>();
  ui->playOnAwake = false;
  ui->volume = 0.8f;
  auto* music = root->AddComponent<engine::AudioSource>();
  music->loop = true;
  music->volume = 1.0f;
  music->playOnAwake = false;  // the default theme starts below, once it is made
  music->mute = !StaticVariables::IsMusicOn();

  auto* sound = root->AddComponent<SoundSystem>();
  sound->IsDontDestroyOnLoad = true;
  sound->shareAudioSource = share;
  sound->uIAudioSource = ui;
  sound->uIOnClickAudioClip = bank.UIClick();

  auto* musicSystem = root->AddComponent<MusicSystem>();
  musicSystem->IsDontDestroyOnLoad = true;
  musicSystem->musicAudioSource = music;
  musicSystem->themes = &bank;  // each theme is made when it is first played
  // The empty slots are needed: PlayNoelThemeMusic returns at once on an empty list, and it fills
  // a null slot from the bank when that slot is picked.
  musicSystem->noelThemeMusicList.assign(SoundBank::kFestiveThemeCount, nullptr);

  root->AddComponent<VibrationSystem>()->IsDontDestroyOnLoad = true;
  root->SetActive(true);
  musicSystem->PlayDefaultThemeMusic();
}

}  // namespace Tranquo
