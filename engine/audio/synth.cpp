/*
 * Builds sounds as mono float buffers. Render makes a raw wave at full level, and the sound
 * builders shape it with envelopes, filters and fades before setting its level. Sequence, Chord
 * and Mix add such buffers together, and ToClip wraps the result as an AudioClip. Durations become
 * frame counts through FramesFor, so buffers meant to be combined should come from synths with the
 * same sample rate. Noise comes from a seeded generator, so equal arguments give equal sound.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586476925;
constexpr double kPi = 3.141592653589793238463;
// Steepness of the soft square: high enough to sound square, low enough to round the edges.
constexpr double kSquareDrive = 4.0;

// Rounding down rather than towards zero keeps negative input in range: -0.25 gives 0.75.
double Frac(double x) { return x - std::floor(x); }

// Removes the step of a naive saw (t: phase in [0, 1), dt: phase step per sample).
double PolyBlep(double t, double dt) {
  // Only samples within one step of the wrap are corrected. At t = 0 the naive saw is -1 and the
  // correction is -1 too, so the result is 0, halfway through the jump.
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

bool IsNoise(Waveform w) { return w == Waveform::WhiteNoise || w == Waveform::PinkNoise; }

// n samples of a wave whose frequency at sample i is hzAt(i); amplitude 1.
Samples Render(Waveform wave, std::uint32_t seed, std::size_t n, int rate,
               const std::function<double(std::size_t)>& hzAt) {
  Samples out(n, 0.0f);
  // Noise has no pitch, so hzAt is not called for it.
  if (IsNoise(wave)) {
    XoshiroSource rng(seed);
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double white = rng.NextUnit() * 2.0 - 1.0;
      if (wave == Waveform::WhiteNoise) {
        out[i] = static_cast<float>(white);
      } else {
        // Three leaky integrators give a close enough -3 dB/octave slope.
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        out[i] = static_cast<float>(b0 + b1 + b2 + white * 0.1848);
      }
    }
    // The pink sum can go beyond 1, so the finished buffer is scaled to a peak of exactly 1.
    Synth::Normalize(out, 1.0f);
    return out;
  }
  double phase = 0.0;  // in cycles
  const double driveNorm = std::tanh(kSquareDrive);
  for (std::size_t i = 0; i < n; ++i) {
    // The phase is summed step by step, so a changing frequency bends the wave without a jump. At
    // 0 Hz it stays at 0, where every pitched wave here gives 0, so a rest is silent.
    const double dt = std::max(0.0, hzAt(i)) / rate;
    double v = 0.0;
    switch (wave) {
      case Waveform::Sine:
        v = std::sin(kTwoPi * phase);
        break;
      case Waveform::Triangle:
        // The 0.75 shift makes it start like a sine: phase 0 gives 0, 0.25 gives 1 and 0.75 gives
        // -1.
        v = 4.0 * std::fabs(Frac(phase + 0.75) - 0.5) - 1.0;
        break;
      case Waveform::Square:
        // Dividing by tanh(kSquareDrive) brings the peaks back to exactly 1.
        v = std::tanh(kSquareDrive * std::sin(kTwoPi * phase)) / driveNorm;
        break;
      case Waveform::Saw: {
        const double t = Frac(phase + 0.5);  // starts at 0 rather than at -1
        v = 2.0 * t - 1.0 - PolyBlep(t, dt);
        break;
      }
      case Waveform::WhiteNoise:
      case Waveform::PinkNoise:
        break;
    }
    out[i] = static_cast<float>(v);
    phase = Frac(phase + dt);
  }
  return out;
}

void ApplyEnvelope(Samples& s, const Envelope& env, float gate, float amplitude, int rate) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(static_cast<double>(i) / rate);
    s[i] *= amplitude * env.GainAt(t, gate);
  }
}

std::string Lower(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Whitespace goes wherever it stands, so "C #4" becomes "c#4". The casts matter because the
    // ctype functions do not accept negative char values.
    if (!std::isspace(static_cast<unsigned char>(c))) {
      out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
  }
  return out;
}

// A MIDI number from note text, or -1 when it names no note.
int ParseMidi(const std::string& s) {
  if (s.empty()) return -1;
  if (std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    // At most three digits, which also keeps stoi from overflowing.
    if (s.size() > 3) return -1;
    const int midi = std::stoi(s);
    return midi <= 127 ? midi : -1;
  }
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (s[0] < 'a' || s[0] > 'g') return -1;
  int semitone = kSemitone[s[0] - 'a'];
  std::size_t i = 1;
  // Only a 'b' after the first letter is a flat. "bb3" is B lowered by one: 11 - 1 = 10, then (3 +
  // 1) * 12 + 10 = 58.
  for (; i < s.size() && (s[i] == '#' || s[i] == 'b'); ++i) semitone += s[i] == '#' ? 1 : -1;
  bool negative = false;
  if (i < s.size() && s[i] == '-') {
    negative = true;
    ++i;
  }
  // The octave is required and has one or two digits, so "c#" alone names no note.
  if (i >= s.size() || s.size() - i > 2) return -1;
  int octave = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    octave = octave * 10 + (s[i] - '0');
  }
  if (negative) octave = -octave;
  // Octave -1 starts at 0, which puts c4 at (4 + 1) * 12 = 60 and a4 at 69.
  const int midi = (octave + 1) * 12 + semitone;
  return (midi < 0 || midi > 127) ? -1 : midi;
}

}  // namespace

float Envelope::GainAt(float t, float gate) const {
  // The level while the note is held. With a zero attack or decay the matching test fails, so
  // neither division can be by zero.
  auto held = [this](float x) -> float {
    if (x < 0.0f) return 0.0f;
    if (x < attack) return x / attack;
    x -= std::max(0.0f, attack);
    if (x < decay) return 1.0f - (1.0f - sustain) * (x / decay);
    return sustain;
  };
  if (t < gate) return held(t);
  if (release <= 0.0f) return 0.0f;
  const float r = (t - gate) / release;
  // The release falls from the level reached at the gate, so letting go during the attack makes no
  // jump. With attack 0.1, gate 0.05 and release 0.2, the level at 0.15 is 0.5 * (1 - 0.5) = 0.25.
  return r >= 1.0f ? 0.0f : held(gate) * (1.0f - r);
}

Synth::Synth(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : kSampleRate) {}

std::size_t Synth::FramesFor(float seconds) const {
  // The negated test turns NaN, as well as zero and negative times, into no frames.
  if (!(seconds > 0.0f)) return 0;
  return static_cast<std::size_t>(std::llround(static_cast<double>(seconds) * sampleRate_));
}

float Synth::MidiToHz(float midi) {
  // Note 69 is 440 Hz and every 12 notes double it, so 81 is 880 Hz.
  return static_cast<float>(440.0 * std::pow(2.0, (static_cast<double>(midi) - 69.0) / 12.0));
}

float Synth::NoteToHz(std::string_view note) {
  const std::string s = Lower(note);
  // Rests and unknown names both give 0 Hz, but only an unknown name is logged.
  if (s == "-" || s == "r" || s == "rest") return 0.0f;
  const int midi = ParseMidi(s);
  if (midi < 0) {
    Log::Warning("Synth: '", note, "' names no note");
    return 0.0f;
  }
  return MidiToHz(static_cast<float>(midi));
}

Samples Synth::Oscillator(Waveform wave, float hz, float seconds, std::uint32_t seed) const {
  return Render(wave, seed, FramesFor(seconds), sampleRate_, [hz](std::size_t) { return hz; });
}

Samples Synth::Tone(float hz, float seconds, const Voice& voice) const {
  // The release comes after the given time: 0.5 s with a 0.2 s release makes a 0.7 s buffer, with
  // the gate still at 0.5.
  const float length = std::max(0.0f, seconds) + std::max(0.0f, voice.envelope.release);
  Samples s = Oscillator(voice.wave, hz, length, voice.seed);
  ApplyEnvelope(s, voice.envelope, seconds, voice.amplitude, sampleRate_);
  return s;
}

Samples Synth::Tone(std::string_view note, float seconds, const Voice& voice) const {
  return Tone(NoteToHz(note), seconds, voice);
}

Samples Synth::Chord(const std::vector<float>& hz, float seconds, const Voice& voice) const {
  Samples out;
  if (hz.empty()) return Silence(std::max(0.0f, seconds) + voice.envelope.release);
  Voice each = voice;
  // Sharing the amplitude keeps the sum within the voice's level: three notes at 0.6 get 0.2 each.
  each.amplitude = voice.amplitude / static_cast<float>(hz.size());
  for (std::size_t i = 0; i < hz.size(); ++i) {
    // A different seed per note keeps noise voices from being copies of one another.
    each.seed = voice.seed + static_cast<std::uint32_t>(i);
    MixInto(out, Tone(hz[i], seconds, each), 0.0f);
  }
  return out;
}

Samples Synth::Chord(const std::vector<std::string_view>& notes, float seconds,
                     const Voice& voice) const {
  std::vector<float> hz;
  hz.reserve(notes.size());
  for (std::string_view n : notes) hz.push_back(NoteToHz(n));
  return Chord(hz, seconds, voice);
}

Samples Synth::Sweep(float fromHz, float toHz, float seconds, const Voice& voice) const {
  // Both ends are kept at 1 Hz or more, because the ratio f1 / f0 needs positive values.
  const double f0 = std::max(1.0f, fromHz);
  const double f1 = std::max(1.0f, toHz);
  const double gateFrames = std::max(1.0, static_cast<double>(seconds) * sampleRate_);
  const float length = std::max(0.0f, seconds) + std::max(0.0f, voice.envelope.release);
  Samples s = Render(voice.wave, voice.seed, FramesFor(length), sampleRate_,
                     [=](std::size_t i) {
                       // The pitch moves by equal ratios, so 200 to 800 Hz passes 400 halfway.
                       // From the gate on u stays at 1 and the release holds the final pitch.
                       const double u = std::min(1.0, static_cast<double>(i) / gateFrames);
                       return f0 * std::pow(f1 / f0, u);
                     });
  ApplyEnvelope(s, voice.envelope, seconds, voice.amplitude, sampleRate_);
  return s;
}

Samples Synth::NoiseBurst(float seconds, const Filter& filter, const Voice& voice) const {
  const float length = std::max(0.0f, seconds) + std::max(0.0f, voice.envelope.release);
  // Any wave other than pink noise is treated as white noise.
  const Waveform wave = voice.wave == Waveform::PinkNoise ? Waveform::PinkNoise : Waveform::WhiteNoise;
  Samples s = Oscillator(wave, 0.0f, length, voice.seed);
  ApplyFilter(s, filter);
  // Filtering changes the level, so it is evened out before the envelope applies the voice's
  // amplitude.
  Normalize(s, 1.0f);
  ApplyEnvelope(s, voice.envelope, seconds, voice.amplitude, sampleRate_);
  return s;
}

Samples Synth::Click(float hz, float seconds, float amplitude) const {
  Samples s(FramesFor(seconds), 0.0f);
  // Five decay times fit into the click, so it has dropped to e^-5, about 0.7%, at its end. The
  // lower limit prevents a division by zero.
  const double decay = std::max(1e-4, static_cast<double>(seconds) / 5.0);
  const double attack = 0.0005;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate_;
    const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
    s[i] = static_cast<float>(std::sin(kTwoPi * hz * t) * env);
  }
  Fade(s, 0.0f, std::min(0.001f, seconds * 0.25f));
  // Done last, so the fade and the attack cannot alter the requested peak.
  Normalize(s, amplitude);
  return s;
}

Samples Synth::Pop(float hz, float seconds, float amplitude, std::uint32_t seed) const {
  const std::size_t n = FramesFor(seconds);
  Samples s(n, 0.0f);
  // The body: a sine dropping from 1.8x to 0.7x the pitch, fading fast.
  const double f0 = std::max(1.0, 1.8 * hz);
  const double f1 = std::max(1.0, 0.7 * hz);
  const double decay = std::max(1e-4, static_cast<double>(seconds) * 0.25);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / sampleRate_;
    // Runs from 0 on the first sample to 1 on the last. A single sample would divide by zero.
    const double u = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    const double env = std::min(1.0, t / 0.001) * std::exp(-t / decay);
    s[i] = static_cast<float>(std::sin(kTwoPi * phase) * env);
    phase = Frac(phase + f0 * std::pow(f1 / f0, u) / sampleRate_);
  }
  // The snap: a few milliseconds of band-passed noise.
  Samples snap = Oscillator(Waveform::WhiteNoise, 0.0f, std::min(seconds, 0.008f), seed);
  ApplyFilter(snap, Filter{Filter::Kind::BandPass, 2500.0f, 0.9f});
  // Sets the snap's level against the body, which peaks at 1 or less. The last Normalize scales
  // both together and keeps that balance.
  Normalize(snap, 0.5f);
  for (std::size_t i = 0; i < snap.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate_;
    snap[i] *= static_cast<float>(std::min(1.0, t / 0.0003) * std::exp(-t / 0.002));
  }
  MixInto(s, snap, 0.0f);
  Fade(s, 0.0f, std::min(0.004f, seconds * 0.25f));
  Normalize(s, amplitude);
  return s;
}

Samples Synth::Silence(float seconds) const { return Samples(FramesFor(seconds), 0.0f); }

Samples Synth::Sequence(const std::vector<Note>& notes, const Voice& voice, bool loop) const {
  double total = 0.0;
  for (const Note& n : notes) total += std::max(0.0f, n.seconds);
  Samples out(FramesFor(static_cast<float>(total)), 0.0f);
  double start = 0.0;
  for (std::size_t k = 0; k < notes.size(); ++k) {
    const Note& note = notes[k];
    const float hz = NoteToHz(note.pitch);
    // Each start is taken from the running total in seconds, so rounding to frames does not add up
    // from note to note.
    const std::size_t startFrame = FramesFor(static_cast<float>(start));
    // Moved on before the skip below, so rests and unknown notes still take up their time.
    start += std::max(0.0f, note.seconds);
    if (hz <= 0.0f || note.seconds <= 0.0f) continue;
    Voice v = voice;
    v.amplitude = voice.amplitude * note.velocity;
    v.seed = voice.seed + static_cast<std::uint32_t>(k);
    const Samples tone = Tone(hz, note.seconds, v);
    if (loop && !out.empty()) {
      // Tails that run past the end wrap to the beginning, so the loop has no gap. In a 1000-frame
      // loop, a 300-frame tone from frame 900 puts its last 200 frames at 0 to 199.
      for (std::size_t j = 0; j < tone.size(); ++j) out[(startFrame + j) % out.size()] += tone[j];
    } else {
      // Without looping, the buffer grows so that the last release is kept whole.
      if (out.size() < startFrame + tone.size()) out.resize(startFrame + tone.size(), 0.0f);
      for (std::size_t j = 0; j < tone.size(); ++j) out[startFrame + j] += tone[j];
    }
  }
  return out;
}

Samples Synth::Mix(const std::vector<Layer>& layers) const {
  Samples out;
  for (const Layer& layer : layers) MixInto(out, layer.samples, layer.offset, layer.gain);
  return out;
}

void Synth::MixInto(Samples& dst, const Samples& src, float offsetSeconds, float gain) const {
  const std::size_t offset = FramesFor(offsetSeconds);
  // dst only ever grows, and a negative offset counts as 0. Sums are not limited, so they can go
  // beyond 1.
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void Synth::ApplyFilter(Samples& samples, const Filter& filter) const {
  if (filter.kind == Filter::Kind::None) return;
  const double nyquist = 0.5 * sampleRate_;
  // Kept below half the sample rate, where sin(w0), and with it alpha, would drop to zero.
  const double f = std::clamp(static_cast<double>(filter.hz), 1.0, nyquist * 0.98);
  const double q = std::max(0.05, static_cast<double>(filter.q));
  const double w0 = kTwoPi * f / sampleRate_;
  const double cosw = std::cos(w0);
  const double alpha = std::sin(w0) / (2.0 * q);
  double b0, b1, b2;
  // The low-pass leaves very low frequencies at their level. Every other kind gets the band-pass,
  // whose gain is 1 at f.
  if (filter.kind == Filter::Kind::LowPass) {
    b0 = (1.0 - cosw) / 2.0;
    b1 = 1.0 - cosw;
    b2 = (1.0 - cosw) / 2.0;
  } else {
    b0 = alpha;
    b1 = 0.0;
    b2 = -alpha;
  }
  const double a0 = 1.0 + alpha;
  const double a1 = -2.0 * cosw;
  const double a2 = 1.0 - alpha;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (float& s : samples) {
    const double x0 = s;
    const double y0 = (b0 * x0 + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    // The older values must move first, or x2 and y2 would receive the new sample instead of the
    // previous one.
    x2 = x1;
    x1 = x0;
    y2 = y1;
    y1 = y0;
    s = static_cast<float>(y0);
  }
}

void Synth::Fade(Samples& samples, float inSeconds, float outSeconds) const {
  const std::size_t n = samples.size();
  const std::size_t nIn = std::min(n, FramesFor(inSeconds));
  for (std::size_t i = 0; i < nIn; ++i) {
    samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / nIn));
  }
  const std::size_t nOut = std::min(n, FramesFor(outSeconds));
  for (std::size_t j = 0; j < nOut; ++j) {
    // The j + 1 makes the very last sample exactly 0, just as the fade-in starts at exactly 0. In
    // a short buffer the two fades may overlap and both apply.
    const double g = 0.5 + 0.5 * std::cos(kPi * static_cast<double>(j + 1) / nOut);
    samples[n - nOut + j] *= static_cast<float>(g);
  }
}

void Synth::Normalize(Samples& samples, float peak) {
  const float current = Peak(samples);
  // A silent or empty buffer stays as it is, since there is nothing to scale and the division
  // would be by zero.
  if (current <= 0.0f) return;
  const float scale = peak / current;
  for (float& s : samples) s *= scale;
}

float Synth::Peak(const Samples& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

std::shared_ptr<AudioClip> Synth::ToClip(std::string name, Samples samples) const {
  return AudioClip::FromSamples(std::move(name), std::move(samples), sampleRate_, 1);
}

}  // namespace engine
