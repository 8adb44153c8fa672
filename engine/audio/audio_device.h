#pragma once
// The process's one sound output (SDL audio through SDL_mixer), shared by every engine.
// Opened on first use; with no usable device it falls back to SDL's dummy driver, and if even
// that fails it stays silent. Either fallback is logged once. Game code uses Audio instead.

#include <cstdint>

namespace engine {

enum class AudioBackend {
  Device,  // a real output
  Dummy,   // SDL's dummy driver: mixed, never heard
  Silent,  // no mixer at all; sounds are only counted and timed
};

namespace audio_device {

constexpr int kMixChannels = 32;  // channels mixed; channel 0 is kept for music
constexpr int kMusicChannel = 0;
constexpr int kSoundGroup = 1;    // the mixer group of the sound channels 1..31

struct Spec {
  int frequency = 44100;
  std::uint16_t format = 0;
  int channels = 2;
};

// Opens the output if no open was tried yet and returns what it became. fallbackDriver is the
// SDL audio driver tried when the normal open fails.
AudioBackend Open(const char* fallbackDriver = "dummy");
// True when a mixer is running (Device or Dummy).
bool Mixing();
AudioBackend Backend();
const Spec& OutputSpec();
// Changes with every open, so converted sound data made for an earlier output is rebuilt.
std::uint32_t Generation();
// Halts everything and closes the output; the next Open starts afresh.
void Close();

}  // namespace audio_device
}  // namespace engine
