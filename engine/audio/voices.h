#pragma once
// Voices for the sound bank, built on the synthesiser: FM bells, plucked strings, a drum kit,
// piano-like notes, a formant voice (squeaks, "ouch", cheers) and filtered noises (spray, scrub,
// wind, motors), with an LFO, a small reverb and stereo panning to shape them.
//
//   engine::Voices voices;
//   auto bank = voices.MakeBank();   // every named voice as a clip, once at start
//
// Rendering a voice takes milliseconds: make them while loading, never inside a frame. Every
// voice ends silent, has no DC offset and peaks below full scale. Mono unless Pan is used.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/synth.h"

namespace engine {

class AudioClip;

// A low-frequency oscillator: Value(t) swings between -depth and +depth.
struct Lfo {
  enum class Shape { Sine, Triangle, Square };
  float hz = 5.0f;
  float depth = 0.5f;
  Shape shape = Shape::Sine;
  float phase = 0.0f;  // 0..1 of a cycle at t = 0
  float Value(double seconds) const;
};

enum class Drum { Kick, Snare, ClosedHat, OpenHat, Tom, Clap };
enum class Vowel { A, E, I, O, U };
enum class NoiseKind { Spray, Scrub, Wind, Motor };

class Voices {
 public:
  explicit Voices(int sampleRate = Synth::kSampleRate);
  int sampleRate() const { return synth_.sampleRate(); }
  const Synth& synth() const { return synth_; }

  // A bell: a sine carrier phase-modulated at `ratio` times its pitch, the brightness (index)
  // dying away faster than the tone.
  Samples Bell(float hz, float seconds = 1.6f, float ratio = 1.4f, float index = 3.0f,
               float amplitude = 0.7f) const;
  // A plucked string (Karplus-Strong): a burst of noise circulating through a delay one period
  // long, averaged each pass. brightness 0..1.
  Samples Pluck(float hz, float seconds = 1.2f, float brightness = 0.5f, float amplitude = 0.7f,
                std::uint32_t seed = 7) const;
  // One hit of the kit; `hz` tunes toms (ignored by the rest).
  Samples DrumHit(Drum drum, float amplitude = 0.8f, float hz = 140.0f, std::uint32_t seed = 3) const;
  // A struck-string note: slightly stretched partials from two detuned strings, a hammer knock.
  Samples Piano(float hz, float seconds = 1.4f, float amplitude = 0.6f) const;
  // A voice through vowel formants: the pitch glides fromHz -> toHz, the vowels follow one
  // another evenly, `vibrato` bends the pitch (depth in semitones); formantScale > 1 makes a
  // smaller mouth.
  Samples Formant(const std::vector<Vowel>& vowels, float fromHz, float toHz, float seconds,
                  const Lfo& vibrato = {5.5f, 0.3f}, float formantScale = 1.0f, float amplitude = 0.7f,
                  std::uint32_t seed = 11) const;
  Samples Squeak(std::uint32_t seed = 5) const;
  Samples Ouch() const;
  // A small crowd: several voices shouting "ey-ah" at scattered pitches and times, in a room.
  Samples Cheer(float seconds = 1.6f, std::uint32_t seed = 9) const;
  // Filtered noises; `hz` is a motor's firing rate (others ignore it).
  Samples Noise(NoiseKind kind, float seconds, float hz = 30.0f, float amplitude = 0.6f,
                std::uint32_t seed = 13) const;

  // ---- shaping
  // The gain swings with the LFO between 1 - depth and 1.
  void Tremolo(Samples& samples, const Lfo& lfo) const;
  // A small room (four combs and two all-passes); returns the sound plus `tail` seconds of echo.
  // Not normalised: Finish it when it should peak at a level.
  Samples Reverb(const Samples& samples, float room = 0.5f, float wet = 0.25f, float tail = 0.6f) const;
  // Equal-power pan, -1 left .. 1 right: interleaved stereo.
  static Samples Pan(const Samples& mono, float pan);
  // Takes out any DC offset, softens both ends and scales to `peak`.
  void Finish(Samples& samples, float peak) const;

  // Named clips for the sound bank: bells, plucks, the kit, piano notes, the voices and noises.
  std::map<std::string, std::shared_ptr<AudioClip>> MakeBank() const;

 private:
  Synth synth_;
};

}  // namespace engine
