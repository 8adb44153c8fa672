/*
 * Opens, describes and closes the one mixer output, whose state lives in a single function-local
 * State. The first Open tries the normal driver, then the fallback, and remembers the outcome, so
 * later calls just return it until Close resets the state. The generation number is the one value
 * that outlives Close, which lets users of converted audio notice a new output.
 */
#include "engine/audio/audio_device.h"

#include <string>
#include <string_view>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.h"

namespace engine::audio_device {

namespace {

struct State {
  bool tried = false;
  bool mixing = false;
  // Set only when TryOpen started SDL's audio itself, so Close leaves a subsystem started
  // elsewhere running.
  bool ownsSubsystem = false;
  AudioBackend backend = AudioBackend::Silent;
  Spec spec;
  std::uint32_t generation = 0;
};

State& S() {
  static State state;
  return state;
}

bool TryOpen(std::string& error) {
  State& s = S();
  bool initedHere = false;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    initedHere = true;
  }
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    error = Mix_GetError();
    if (initedHere) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  s.ownsSubsystem = initedHere;
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // The device may have changed the requested rate and channel count, so the real values are read
  // back.
  Mix_QuerySpec(&frequency, &format, &channels);
  s.spec = Spec{frequency, format, channels};
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kMixChannels);
  // Keeps channel 0 out of the mixer's search for a free channel.
  Mix_ReserveChannels(1);
  Mix_GroupChannels(1, kMixChannels - 1, kSoundGroup);
  s.mixing = true;
  return true;
}

bool OnDummyDriver() {
  const char* name = SDL_GetCurrentAudioDriver();
  return name && std::string_view(name) == "dummy";
}

}  // namespace

AudioBackend Open(const char* fallbackDriver) {
  State& s = S();
  if (s.tried) return s.backend;
  s.tried = true;
  ++s.generation;
  std::string error;
  if (TryOpen(error)) {
    s.backend = OnDummyDriver() ? AudioBackend::Dummy : AudioBackend::Device;
    return s.backend;
  }
  // No device: run the mixer on the fallback driver so everything still plays, unheard.
  SDL_setenv("SDL_AUDIODRIVER", fallbackDriver, 1);
  std::string fallbackError;
  // TryOpen shuts down what it started, so audio that is still up was started elsewhere. SDL reads
  // the driver variable only when audio starts, so the driver has to be switched directly.
  if (SDL_WasInit(SDL_INIT_AUDIO) && SDL_AudioInit(fallbackDriver) != 0) {
    fallbackError = SDL_GetError();
  } else if (TryOpen(fallbackError)) {
    s.backend = AudioBackend::Dummy;
    Log::Warning("Audio: no audio device (", error, "); sound is silent on the ", fallbackDriver,
                 " driver");
    return s.backend;
  }
  s.backend = AudioBackend::Silent;
  Log::Warning("Audio: no audio device (", error, "; ", fallbackDriver, " driver: ", fallbackError,
               "); sound is silent");
  return s.backend;
}

bool Mixing() { return S().mixing; }

AudioBackend Backend() { return S().backend; }

const Spec& OutputSpec() { return S().spec; }

std::uint32_t Generation() { return S().generation; }

void Close() {
  State& s = S();
  if (s.mixing) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (s.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Carried over the reset so that the next Open gets a number not used before.
  const std::uint32_t generation = s.generation;
  s = State{};
  s.generation = generation;
}

}  // namespace engine::audio_device
