/*
 * Keeps sounds as interleaved float samples and converts them between files, memory and the mixer.
 * Load decodes a file through the mixer when one is running and through SDL's own WAV reader
 * otherwise, then turns the result into floats. ChunkFor goes the other way, resampling the floats
 * for a pitch into the output's format and caching the result in the clip. A cached copy is reused
 * only while its generation equals the device's, so a reopened output gets fresh ones. SaveWav
 * needs no device at all.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// A frame is one sample for every channel, so 16-bit stereo takes 16 / 8 * 2 = 4 bytes.
int BytesPerFrame(SDL_AudioFormat format, int channels) {
  return static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
}

// Converts PCM between formats and rates with SDL's audio stream; empty on failure. The
// resampler holds back the end of its input even when flushed, so the input gets a little
// silence after it and the output is cut to exactly the converted length.
std::vector<Uint8> Convert(const void* data, std::size_t bytes, SDL_AudioFormat srcFormat,
                           int srcChannels, int srcRate, SDL_AudioFormat dstFormat,
                           int dstChannels, int dstRate) {
  std::vector<Uint8> out;
  const int srcFrameBytes = BytesPerFrame(srcFormat, srcChannels);
  const int dstFrameBytes = BytesPerFrame(dstFormat, dstChannels);
  if (bytes == 0 || srcFrameBytes <= 0 || dstFrameBytes <= 0) return out;
  SDL_AudioStream* stream = SDL_NewAudioStream(srcFormat, static_cast<Uint8>(srcChannels), srcRate,
                                               dstFormat, static_cast<Uint8>(dstChannels), dstRate);
  if (!stream) return out;
  const std::size_t frames = bytes / static_cast<std::size_t>(srcFrameBytes);
  // The length the result must have: 1000 frames going from 44100 to 22050 Hz give 500. Whatever
  // comes out beyond this is resampled padding.
  const auto outFrames = static_cast<std::size_t>(
      std::llround(static_cast<double>(frames) * dstRate / srcRate));
  const std::vector<Uint8> padding(static_cast<std::size_t>(srcFrameBytes) * 4096,
                                   SDL_AUDIO_ISSIGNED(srcFormat) ? 0 : 0x80);
  // The padding must follow the data and come before the flush. At equal rates nothing is
  // resampled, so it is left out. A failed step skips the block and leaves the result empty.
  if (SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 &&
      (srcRate == dstRate ||
       SDL_AudioStreamPut(stream, padding.data(), static_cast<int>(padding.size())) == 0) &&
      SDL_AudioStreamFlush(stream) == 0) {
    out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    // SDL returns -1 on error, which counts as zero bytes below.
    const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
    out.resize(std::min(static_cast<std::size_t>(std::max(got, 0)),
                        outFrames * static_cast<std::size_t>(dstFrameBytes)));
  }
  SDL_FreeAudioStream(stream);
  return out;
}

std::vector<float> ToFloats(const std::vector<Uint8>& bytes) {
  // Integer division drops an incomplete float at the end.
  std::vector<float> out(bytes.size() / sizeof(float));
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
  return out;
}

// Writes the low byte first whatever the host's byte order: 0x0102 in two bytes becomes 02 01.
void PutLE(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// One converted copy of a clip. chunk plays straight out of pcm's buffer, so pcm must not be
// resized or replaced while chunk exists. The destructor's body runs before the members are
// destroyed, so the mixer lets go of the buffer before it is released.
struct AudioClip::Chunk {
  std::vector<Uint8> pcm;
  Mix_Chunk* chunk = nullptr;
  std::uint32_t generation = 0;
  std::uint64_t lastUse = 0;
  ~Chunk() {
    if (chunk) Mix_FreeChunk(chunk);  // halts any channel still playing it
  }
};

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      channels_(channels > 0 ? channels : 1) {
  // Drops an incomplete last frame, so 5 samples of stereo become 4 and the size stays a multiple
  // of the channel count.
  samples_.resize(samples_.size() - samples_.size() % channels_);
}

// Defined here because destroying the map's unique_ptrs needs the full Chunk type, which the
// header only declares.
AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int sampleRate, int channels) {
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate, channels);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  const std::string name = std::filesystem::path(path).stem().string();
  audio_device::Open();
  if (audio_device::Mixing()) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    // The 1 hands the file to SDL_mixer, which closes it even when loading fails.
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
    if (!chunk) {
      Log::Error("AudioClip: cannot load '", path, "': ", Mix_GetError());
      return nullptr;
    }
    const audio_device::Spec& spec = audio_device::OutputSpec();
    // The mixer has already converted the file to the output's rate and channels, so only the
    // sample type changes here. If that conversion fails the clip is empty, not null.
    std::vector<float> samples =
        ToFloats(Convert(chunk->abuf, chunk->alen, spec.format, spec.channels, spec.frequency,
                         AUDIO_F32SYS, spec.channels, spec.frequency));
    Mix_FreeChunk(chunk);
    return FromSamples(name, std::move(samples), spec.frequency, spec.channels);
  }
  // No mixer: WAV files can still be read through SDL alone.
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
    Log::Error("AudioClip: cannot load '", path, "': ", SDL_GetError());
    return nullptr;
  }
  // Without a mixer there is no output rate to match, so the samples go to 44100 Hz and keep the
  // file's channel count.
  std::vector<float> samples = ToFloats(
      Convert(buffer, length, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, 44100));
  SDL_FreeWAV(buffer);
  return FromSamples(name, std::move(samples), 44100, spec.channels);
}

bool AudioClip::SaveWav(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    Log::Error("AudioClip: cannot write '", path, "'");
    return false;
  }
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of fmt chunk and 8 of
  // data header make 36.
  PutLE(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLE(out, 16, 4);                                                  // fmt chunk size
  PutLE(out, 1, 2);                                                   // PCM
  PutLE(out, static_cast<std::uint32_t>(channels_), 2);
  PutLE(out, static_cast<std::uint32_t>(sampleRate_), 4);
  PutLE(out, static_cast<std::uint32_t>(sampleRate_ * channels_ * 2), 4);  // bytes per second
  PutLE(out, static_cast<std::uint32_t>(channels_ * 2), 2);           // bytes per frame
  PutLE(out, 16, 2);                                                  // bits per sample
  out.write("data", 4);
  PutLE(out, dataBytes, 4);
  for (float s : samples_) {
    // Clamping first keeps loud samples from wrapping round. Full scale is symmetric: -1 becomes
    // -32767.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    PutLE(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))), 2);
  }
  // Closing flushes the buffer, so a write that fails only now, as on a full disk, is still caught
  // by the test below.
  out.close();
  if (!out) {
    Log::Error("AudioClip: cannot write '", path, "'");
    return false;
  }
  return true;
}

float AudioClip::peak() const {
  float p = 0.0f;
  for (float s : samples_) p = std::max(p, std::fabs(s));
  return p;
}

float AudioClip::QuantisePitch(float pitch) {
  // Written as a negated test so that NaN becomes 1 as well as zero and negative values.
  if (!(pitch > 0.0f)) pitch = 1.0f;
  return static_cast<float>(std::lround(std::clamp(pitch, 0.1f, 4.0f) * 100.0f)) / 100.0f;
}

Mix_Chunk* AudioClip::ChunkFor(float pitch) const {
  if (!audio_device::Mixing() || samples_.empty()) return nullptr;
  // Whole hundredths make a reliable map key: 0.996 and 1.004 both give 100 and share one copy.
  const int hundredths = static_cast<int>(std::lround(QuantisePitch(pitch) * 100.0f));
  const std::uint32_t generation = audio_device::Generation();
  if (auto found = chunks_.find(hundredths); found != chunks_.end() && found->second &&
                                             found->second->generation == generation) {
    found->second->lastUse = ++uses_;
    return found->second->chunk;
  }
  // A pitch that is already in the map but out of date is rebuilt in its own slot, so nothing has
  // to make room for it.
  if (chunks_.find(hundredths) == chunks_.end() && chunks_.size() >= kMaxPitchCopies) {
    // Room for one more: the copy used longest ago goes, unless a channel still plays it.
    auto playing = [](const Chunk& c) {
      for (int ch = 0; ch < audio_device::kMixChannels; ++ch) {
        // Mix_GetChunk still returns a channel's last chunk after it has finished, so Mix_Playing
        // has to be asked too.
        if (c.chunk && Mix_Playing(ch) && Mix_GetChunk(ch) == c.chunk) return true;
      }
      return false;
    };
    auto oldest = chunks_.end();
    for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
      if (it->second && playing(*it->second)) continue;
      // An entry left empty by a failed conversion is taken before any usable copy.
      if (oldest == chunks_.end() || !it->second || (oldest->second && it->second->lastUse < oldest->second->lastUse)) {
        oldest = it;
      }
    }
    // When every copy is playing, none is erased and the map grows instead, since freeing one
    // would cut off its sound.
    if (oldest != chunks_.end()) chunks_.erase(oldest);
  }
  std::unique_ptr<Chunk>& entry = chunks_[hundredths];
  // Frees the outdated copy first. If the conversion below fails the entry stays null, and the
  // next call tries again.
  entry.reset();
  const audio_device::Spec& spec = audio_device::OutputSpec();
  // Reading the samples as if recorded faster resamples them to the pitch.
  const int sourceRate = static_cast<int>(std::lround(sampleRate_ * (hundredths / 100.0)));
  auto made = std::make_unique<Chunk>();
  made->generation = generation;
  made->lastUse = ++uses_;
  made->pcm = Convert(samples_.data(), samples_.size() * sizeof(float), AUDIO_F32SYS, channels_,
                      sourceRate, spec.format, spec.channels, spec.frequency);
  if (made->pcm.empty()) return nullptr;
  // The mixer chunk points into pcm without copying it. Moving the unique_ptr below leaves the
  // Chunk, and so the buffer, where it is.
  made->chunk = Mix_QuickLoad_RAW(made->pcm.data(), static_cast<Uint32>(made->pcm.size()));
  if (!made->chunk) return nullptr;
  entry = std::move(made);
  return entry->chunk;
}

}  // namespace engine
