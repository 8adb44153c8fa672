#pragma once
// A sound: PCM samples (interleaved floats in -1..1) with a name, a rate and a channel count.
// Clips are shared (std::shared_ptr); made by the synthesiser or loaded from WAV/OGG files.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  // Use FromSamples or Load.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                int sampleRate = 44100, int channels = 1);
  // Loads a WAV or OGG file, converted to the output's format; the name is the file name without
  // its extension. Null (and an error logged) when the file cannot be read.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // Writes 16-bit PCM WAV; false (and an error logged) on failure.
  bool SaveWav(const std::string& path) const;

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
  float length() const { return static_cast<float>(static_cast<double>(frames()) / sampleRate_); }
  const std::vector<float>& samples() const { return samples_; }
  float peak() const;

  // Playback pitch as used by the mixer: clamped to 0.1..4 and rounded to 0.01.
  static float QuantisePitch(float pitch);
  // The clip converted to the output's format and resampled for the pitch, made on first use and
  // kept with the clip. Null while no mixer is running or for an empty clip. A clip keeps at most
  // kMaxPitchCopies of them (sounds played at a random pitch would otherwise keep one per pitch
  // heard): the one used longest ago that no channel is playing makes room for a new one.
  Mix_Chunk* ChunkFor(float pitch) const;
  static constexpr std::size_t kMaxPitchCopies = 6;
  std::size_t pitchCopies() const { return chunks_.size(); }

 private:
  struct Chunk;

  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
  int channels_;
  mutable std::map<int, std::unique_ptr<Chunk>> chunks_;  // by pitch in hundredths
  mutable std::uint64_t uses_ = 0;                        // ChunkFor calls, to find the oldest
};

}  // namespace engine
