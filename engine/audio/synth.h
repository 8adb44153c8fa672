#pragma once
// A small synthesiser: every sound of the game is made in code from these pieces.
//
//   engine::Synth synth;
//   engine::Voice bell{engine::Waveform::Triangle, {0.002f, 0.2f, 0.3f, 0.4f}, 0.4f};
//   auto ding = synth.ToClip("ding", synth.Chord({"C5", "E5", "G5"}, 0.15f, bell));
//
// Buffers are mono floats at the synth's sample rate (44100 by default). Everything is
// deterministic: noise comes from the seed passed in, never from the game's random source.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

using Samples = std::vector<float>;

enum class Waveform { Sine, Triangle, Square, Saw, WhiteNoise, PinkNoise };

// Attack, decay, sustain, release. Times are seconds, sustain a level in 0..1. Ramps are linear.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.8f;
  float release = 0.05f;

  // Gain t seconds into a note whose gate closes at `gate` seconds; the release then falls from
  // the level reached at the gate to 0 over `release` seconds.
  float GainAt(float t, float gate) const;
};

// How a note sounds: the wave, its envelope, its peak amplitude, and the seed for noise waves.
struct Voice {
  Waveform wave = Waveform::Sine;
  Envelope envelope;
  float amplitude = 0.5f;
  std::uint32_t seed = 1;
};

// A second-order filter (low-pass, or band-pass with 0 dB at the centre).
struct Filter {
  enum class Kind { None, LowPass, BandPass };
  Kind kind = Kind::None;
  float hz = 1000.0f;  // cutoff or centre
  float q = 0.707f;
};

// One step of a sequence: a note name ("A4", "C#5", "Eb3"), a MIDI number ("69"), or a rest
// ("-", "R"); `seconds` is how long until the next step starts.
struct Note {
  std::string pitch;
  float seconds = 0.25f;
  float velocity = 1.0f;
};

class Synth {
 public:
  static constexpr int kSampleRate = 44100;

  explicit Synth(int sampleRate = kSampleRate);
  int sampleRate() const { return sampleRate_; }
  // Samples in `seconds` (rounded; 0 for negative times).
  std::size_t FramesFor(float seconds) const;

  // ---- pitch
  // 69 → 440 Hz, equal temperament.
  static float MidiToHz(float midi);
  // "A4" → 440, "C#4"/"Db4", "C-1" (MIDI 0), "60" as a MIDI number. A rest ("-", "R", "rest")
  // gives 0; text that names no note gives 0 and a warning.
  static float NoteToHz(std::string_view note);

  // ---- sources
  // A plain wave of amplitude 1 (noise waves are scaled to peak 1). The square has soft edges and
  // the saw is band-limited, so neither buzzes harshly.
  Samples Oscillator(Waveform wave, float hz, float seconds, std::uint32_t seed = 1) const;
  // A note held for `seconds`, then the release tail: length is seconds + envelope.release.
  Samples Tone(float hz, float seconds, const Voice& voice = {}) const;
  Samples Tone(std::string_view note, float seconds, const Voice& voice = {}) const;
  // Several notes at once; each gets amplitude / count, so the chord never clips.
  Samples Chord(const std::vector<float>& hz, float seconds, const Voice& voice = {}) const;
  Samples Chord(const std::vector<std::string_view>& notes, float seconds,
                const Voice& voice = {}) const;
  // A glide from fromHz to toHz over the held part, exponential (equal musical steps per second);
  // the release tail stays at toHz.
  Samples Sweep(float fromHz, float toHz, float seconds, const Voice& voice = {}) const;
  // Filtered noise shaped by the voice's envelope; voice.wave PinkNoise gives pink noise, any
  // other wave white noise; voice.seed seeds it. Length is seconds + release.
  Samples NoiseBurst(float seconds, const Filter& filter = {}, const Voice& voice = {}) const;
  // A short tick: a damped sine, `seconds` long, peak `amplitude`.
  Samples Click(float hz = 2500.0f, float seconds = 0.012f, float amplitude = 0.5f) const;
  // A pop: a quick downward sine drop around hz with a soft noise transient at its start,
  // `seconds` long, normalised to peak `amplitude`.
  Samples Pop(float hz = 520.0f, float seconds = 0.09f, float amplitude = 0.6f,
              std::uint32_t seed = 1) const;
  Samples Silence(float seconds) const;
  // The notes one after another, each release tail ringing into the next. A looped sequence is
  // exactly as long as its steps and the tail past the end wraps to the start, so it repeats
  // without a seam; otherwise the last tail extends the buffer.
  Samples Sequence(const std::vector<Note>& notes, const Voice& voice = {},
                   bool loop = false) const;

  // ---- layers
  struct Layer {
    Samples samples;
    float offset = 0.0f;  // seconds
    float gain = 1.0f;
  };
  // Sums the layers at their offsets; as long as the latest-ending layer.
  Samples Mix(const std::vector<Layer>& layers) const;
  // Adds src into dst starting at offsetSeconds, growing dst as needed.
  void MixInto(Samples& dst, const Samples& src, float offsetSeconds, float gain = 1.0f) const;

  // ---- shaping
  void ApplyFilter(Samples& samples, const Filter& filter) const;
  // Raised-cosine fades over the first and last seconds (0 leaves that end alone).
  void Fade(Samples& samples, float inSeconds, float outSeconds) const;
  // Scales so the largest magnitude becomes `peak` (silence stays silence).
  static void Normalize(Samples& samples, float peak = 0.9f);
  static float Peak(const Samples& samples);

  // A mono clip at this synth's sample rate.
  std::shared_ptr<AudioClip> ToClip(std::string name, Samples samples) const;

 private:
  int sampleRate_;
};

}  // namespace engine
