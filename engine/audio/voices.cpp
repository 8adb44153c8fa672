/*
 * Renders instruments, voices and noises as mono float buffers, sample by sample, from sines,
 * seeded noise and second-order filters. A renderer sizes its buffer with the synth's FramesFor,
 * fills it under a time envelope, and hands it to Finish to be centred, faded and scaled. Squeak
 * and Cheer mix finished Formant buffers and finish the result again. Reverb returns unlevelled
 * sound, so its callers here run Finish after it, and Pan comes last because it interleaves two
 * channels. Filters, delay lines and noise generators are locals, so no state carries over from
 * one call to the next.
 */
#include "engine/audio/voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small deterministic noise source (xorshift32), -1..1.
struct Rng {
  std::uint32_t s;
  // A zero state would stay zero through every shift and xor, so seed 0 is swapped for a fixed
  // non-zero constant.
  explicit Rng(std::uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
  float Range(float lo, float hi) { return lo + (Next() * 0.5f + 0.5f) * (hi - lo); }
};

// A second-order section whose tuning can change while it runs.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  enum class Kind { LowPass, HighPass, BandPass };
  // Changes the coefficients and leaves the history x1..y2 alone, so Formant and Noise can retune
  // a running filter without restarting it. The frequency is held below half the sample rate and q
  // above zero, which keeps alpha positive and the filter stable.
  void Set(Kind kind, double hz, double q, double rate) {
    hz = std::clamp(hz, 10.0, rate * 0.49);
    q = std::max(q, 0.05);
    double w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    double a0 = 1.0 + alpha;
    switch (kind) {
      case Kind::LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
      case Kind::HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
      case Kind::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    a1 = -2 * c;
    a2 = 1 - alpha;
    // Run assumes a leading coefficient of 1, so everything is divided by a0. The band-pass peak
    // then stays at gain 1 whatever q is.
    b0 /= a0; b1 /= a0; b2 /= a0; a1 /= a0; a2 /= a0;
  }
  float Run(float x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return static_cast<float>(y);
  }
};

void RunFilter(Samples& s, Biquad::Kind kind, double hz, double q, int rate) {
  Biquad f;
  f.Set(kind, hz, q, rate);
  for (float& v : s) v = f.Run(v);
}

// Formant centres (Hz) and gains of the vowels, for an adult-sized mouth.
struct FormantSet {
  std::array<float, 3> hz;
  std::array<float, 3> gain;
};
FormantSet VowelFormants(Vowel v) {
  switch (v) {
    case Vowel::A: return {{800, 1150, 2900}, {1.0f, 0.5f, 0.25f}};
    case Vowel::E: return {{450, 1900, 2600}, {1.0f, 0.45f, 0.3f}};
    case Vowel::I: return {{300, 2300, 3000}, {1.0f, 0.35f, 0.3f}};
    case Vowel::O: return {{480, 800, 2800}, {1.0f, 0.6f, 0.15f}};
    case Vowel::U: return {{330, 700, 2500}, {1.0f, 0.3f, 0.1f}};
  }
  return {{800, 1150, 2900}, {1, 0.5f, 0.25f}};
}

}  // namespace

float Lfo::Value(double seconds) const {
  double p = seconds * hz + phase;
  p -= std::floor(p);
  double v = 0.0;
  switch (shape) {
    case Shape::Sine: v = std::sin(kTwoPi * p); break;
    // Rises from -1 at p = 0 to 1 at p = 0.5 and falls back, so with phase 0 it starts at its
    // lowest point, where the sine starts at 0.
    case Shape::Triangle: v = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p; break;
    case Shape::Square: v = p < 0.5 ? 1.0 : -1.0; break;
  }
  return static_cast<float>(v * depth);
}

Voices::Voices(int sampleRate) : synth_(sampleRate) {}

// The order matters: the offset goes first, since subtracting a mean after the fades would lift
// the ends off zero again, and scaling comes last so the fades can't lower the requested peak.
void Voices::Finish(Samples& s, float peak) const {
  if (s.empty()) return;
  // DC blocker (a one-pole high-pass near 10 Hz), then whatever mean is left.
  const double r = 1.0 - kTwoPi * 10.0 / sampleRate();
  double px = 0.0, py = 0.0;
  for (float& v : s) {
    double y = v - px + r * py;
    px = v;
    py = y;
    v = static_cast<float>(y);
  }
  double mean = 0.0;
  for (float v : s) mean += v;
  mean /= static_cast<double>(s.size());
  for (float& v : s) v -= static_cast<float>(mean);
  // The fade-out takes a quarter of the sound, up to 20 ms: a 0.04 s sound fades over 10 ms.
  synth_.Fade(s, 0.001f, std::min(0.02f, static_cast<float>(s.size()) / sampleRate() * 0.25f));
  Synth::Normalize(s, peak);
}

// Both decays scale with the length: at 1.6 s the modulation index falls from 3 to about 1.1 in
// 0.29 s, while the tone takes 0.48 s to drop by the same factor. The tone still has about 3.6% of
// its level at the end, which Finish fades out.
Samples Voices::Bell(float hz, float seconds, float ratio, float index, float amplitude) const {
  Samples s(synth_.FramesFor(seconds), 0.0f);
  const double rate = sampleRate();
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double bright = index * std::exp(-t / (seconds * 0.18));
    double env = std::min(1.0, t / 0.002) * std::exp(-t / (seconds * 0.3));
    double mod = std::sin(kTwoPi * hz * ratio * t);
    // A quieter partial an octave and a fifth up gives the strike.
    double strike = 0.25 * std::sin(kTwoPi * hz * 3.0 * t) * std::exp(-t / (seconds * 0.06));
    s[i] = static_cast<float>((std::sin(kTwoPi * hz * t + bright * mod) + strike) * env);
  }
  Finish(s, amplitude);
  return s;
}

Samples Voices::Pluck(float hz, float seconds, float brightness, float amplitude, std::uint32_t seed) const {
  Samples s(synth_.FramesFor(seconds), 0.0f);
  // Whole samples per period: 441 Hz at a rate of 44100 gives 100. The 20 Hz floor bounds the
  // line's length and keeps a zero pitch out of the division.
  const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(sampleRate() / std::max(hz, 20.0f)));
  std::vector<float> line(period);
  Rng rng(seed);
  for (float& v : line) v = rng.Next();
  // A softer pluck starts from smoothed noise.
  float b = std::clamp(brightness, 0.0f, 1.0f);
  for (std::size_t i = 1; i < line.size(); ++i) line[i] = line[i] * b + line[i - 1] * (1.0f - b);
  // Loss per pass so the note falls by 60 dB over the length.
  const double passes = seconds * hz;
  // E3, about 164.8 Hz, makes some 198 passes in 1.2 s, so each pass keeps 0.001^(1/198), about
  // 0.966, of the level. The floor of one pass keeps the exponent finite.
  const float loss = static_cast<float>(std::pow(0.001, 1.0 / std::max(passes, 1.0)));
  std::size_t at = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::size_t next = (at + 1) % period;
    float out = line[at];
    // line[next] still holds its value from the previous pass. The weights add up to 1 before loss
    // (0.625 for this slot and 0.375 for the next at b = 0.5), so loss alone sets how a steady
    // level decays.
    line[at] = loss * (0.5f * (line[at] + line[next]) * (0.5f + 0.5f * b) + line[at] * (0.5f - 0.5f * b));
    s[i] = out;
    at = next;
  }
  Finish(s, amplitude);
  return s;
}

Samples Voices::DrumHit(Drum drum, float amplitude, float hz, std::uint32_t seed) const {
  const double rate = sampleRate();
  Rng rng(seed);
  auto noise = [&](float seconds) {
    Samples n(synth_.FramesFor(seconds));
    for (float& v : n) v = rng.Next();
    return n;
  };
  Samples s;
  switch (drum) {
    case Drum::Kick:
    case Drum::Tom: {
      float len = drum == Drum::Kick ? 0.45f : 0.5f;
      double f0 = drum == Drum::Kick ? 160.0 : hz * 1.5, f1 = drum == Drum::Kick ? 48.0 : hz;
      double decay = drum == Drum::Kick ? 0.12 : 0.14;
      s.assign(synth_.FramesFor(len), 0.0f);
      double phase = 0.0;
      for (std::size_t i = 0; i < s.size(); ++i) {
        double t = i / rate;
        double f = f1 + (f0 - f1) * std::exp(-t / 0.03);
        // The phase is summed step by step because f moves: a kick starts at 160 Hz, is near 89 Hz
        // after 30 ms and settles towards 48 Hz. Feeding a changing f into sin(2*pi*f*t) would
        // give another pitch than f.
        phase += f / rate;
        s[i] = static_cast<float>(std::sin(kTwoPi * phase) * std::exp(-t / decay));
      }
      Samples click = noise(0.006f);
      RunFilter(click, Biquad::Kind::BandPass, 3000, 0.8, sampleRate());
      synth_.MixInto(s, click, 0.0f, 0.3f);
      break;
    }
    case Drum::Snare: {
      s.assign(synth_.FramesFor(0.3f), 0.0f);
      for (std::size_t i = 0; i < s.size(); ++i) {
        double t = i / rate;
        s[i] = static_cast<float>(0.6 * std::sin(kTwoPi * 185.0 * t) * std::exp(-t / 0.05));
      }
      Samples rattle = noise(0.3f);
      RunFilter(rattle, Biquad::Kind::HighPass, 1800, 0.7, sampleRate());
      for (std::size_t i = 0; i < rattle.size(); ++i) rattle[i] *= static_cast<float>(std::exp(-(i / rate) / 0.07));
      synth_.MixInto(s, rattle, 0.0f, 0.8f);
      break;
    }
    case Drum::ClosedHat:
    case Drum::OpenHat: {
      float len = drum == Drum::ClosedHat ? 0.12f : 0.6f;
      double decay = drum == Drum::ClosedHat ? 0.025 : 0.18;
      s = noise(len);
      // Metallic: a few inharmonic squares ring under the noise.
      static constexpr double kRatios[] = {2.0, 3.0, 4.16, 5.43, 6.79, 8.21};
      for (std::size_t i = 0; i < s.size(); ++i) {
        double t = i / rate, metal = 0.0;
        // The factors 40 and 10 put the squares between 800 Hz (ratio 2) and 3284 Hz (ratio 8.21).
        // Each adds its sign times 0.1, so the six together stay within 0.6.
        for (double r : kRatios) metal += std::sin(kTwoPi * 40.0 * r * 10.0 * t) > 0 ? 0.1 : -0.1;
        s[i] = static_cast<float>((s[i] * 0.7 + metal) * std::exp(-t / decay));
      }
      RunFilter(s, Biquad::Kind::HighPass, 7000, 0.7, sampleRate());
      break;
    }
    case Drum::Clap: {
      s.assign(synth_.FramesFor(0.35f), 0.0f);
      Samples burst = noise(0.35f);
      RunFilter(burst, Biquad::Kind::BandPass, 1200, 1.2, sampleRate());
      for (std::size_t i = 0; i < s.size(); ++i) {
        double t = i / rate;
        double env = 0.0;
        for (double start : {0.0, 0.011, 0.022}) {
          // The loudest running burst wins, so every start jumps back to 1: the first burst is
          // down to about 0.16 when the second begins at 11 ms. A sum would make the later claps
          // louder than the first.
          if (t >= start) env = std::max(env, std::exp(-(t - start) / 0.006));
        }
        if (t >= 0.03) env = std::max(env, 0.5 * std::exp(-(t - 0.03) / 0.09));
        s[i] = static_cast<float>(burst[i] * env);
      }
      break;
    }
  }
  Finish(s, amplitude);
  return s;
}

Samples Voices::Piano(float hz, float seconds, float amplitude) const {
  Samples s(synth_.FramesFor(seconds), 0.0f);
  const double rate = sampleRate();
  const double stretch = 0.0004;  // string stiffness: upper partials a little sharp
  for (int n = 1; n <= 10; ++n) {
    double f = hz * n * std::sqrt(1.0 + stretch * n * n);
    // Partials rise with n, so the first one too high ends the loop. At a rate of 44100 the limit
    // is 19845 Hz, and a 4186 Hz note gets four partials.
    if (f > rate * 0.45) break;
    double gain = 1.0 / (n * (n > 1 ? 1.3 : 1.0));
    double decay = seconds * 0.35 / std::pow(n, 0.6);
    for (int string = 0; string < 2; ++string) {
      // At C4 the second string lies about 0.31 Hz above the first, one beat in some 3.2 s; higher
      // partials beat faster in proportion.
      double detune = string == 0 ? 1.0 : 1.0012;  // the two strings beat slowly
      for (std::size_t i = 0; i < s.size(); ++i) {
        double t = i / rate;
        s[i] += static_cast<float>(0.5 * gain * std::sin(kTwoPi * f * detune * t) * std::exp(-t / decay));
      }
    }
  }
  // Hammer: a soft knock in the first milliseconds.
  Rng rng(static_cast<std::uint32_t>(hz * 10.0f) + 1u);
  Samples knock(synth_.FramesFor(0.02f));
  for (float& v : knock) v = rng.Next();
  RunFilter(knock, Biquad::Kind::LowPass, 2500, 0.7, sampleRate());
  for (std::size_t i = 0; i < knock.size(); ++i) knock[i] *= static_cast<float>(std::exp(-(i / rate) / 0.004));
  synth_.MixInto(s, knock, 0.0f, 0.3f);
  // Applied after the knock is mixed in, so the ramp softens the onset of strings and hammer
  // alike.
  for (std::size_t i = 0; i < s.size(); ++i) s[i] *= static_cast<float>(std::min(1.0, (i / rate) / 0.002));
  Finish(s, amplitude);
  return s;
}

Samples Voices::Formant(const std::vector<Vowel>& vowels, float fromHz, float toHz, float seconds,
                        const Lfo& vibrato, float formantScale, float amplitude, std::uint32_t seed) const {
  Samples s(synth_.FramesFor(seconds), 0.0f);
  if (s.empty()) return s;
  std::vector<Vowel> path = vowels.empty() ? std::vector<Vowel>{Vowel::A} : vowels;
  const double rate = sampleRate();
  std::array<Biquad, 3> bands;
  Rng rng(seed);
  double phase = 0.0;
  // Retuning once per block, about 1.5 ms at 44100 Hz, spares the trigonometry on each sample.
  // Sample 0 starts a block, so the bands are tuned before their first Run.
  const std::size_t block = 64;
  FormantSet now{};
  for (std::size_t i = 0; i < s.size(); ++i) {
    double u = static_cast<double>(i) / static_cast<double>(s.size());
    if (i % block == 0) {
      // Which two vowels, and how far from one to the next.
      double pos = u * static_cast<double>(path.size() - 1);
      // Ouch has four vowels: halfway through, pos = 1.5 gives k = 1 and w = 0.5, between A and O,
      // so the first formant is 640 Hz, or 736 Hz after its 1.15 scale. A single vowel gives k2 =
      // k and holds still.
      std::size_t k = std::min(static_cast<std::size_t>(pos), path.size() - 1);
      std::size_t k2 = std::min(k + 1, path.size() - 1);
      double w = pos - static_cast<double>(k);
      FormantSet a = VowelFormants(path[k]), b = VowelFormants(path[k2]);
      for (int f = 0; f < 3; ++f) {
        now.hz[f] = static_cast<float>((a.hz[f] + (b.hz[f] - a.hz[f]) * w) * formantScale);
        now.gain[f] = static_cast<float>(a.gain[f] + (b.gain[f] - a.gain[f]) * w);
        bands[f].Set(Biquad::Kind::BandPass, now.hz[f], 6.0 + 2.0 * f, rate);
      }
    }
    double t = i / rate;
    // The glide covers equal ratios in equal times: 1100 to 1700 Hz passes about 1367 Hz at the
    // middle. Both pitches must be above zero for the ratio to work. A vibrato value of 0.6
    // semitones multiplies the pitch by about 1.035.
    double f0 = fromHz * std::pow(static_cast<double>(toHz) / fromHz, u) * std::pow(2.0, vibrato.Value(t) / 12.0);
    phase += f0 / rate;
    phase -= std::floor(phase);
    // Glottal source: a bright pulse (saw) with a breath of noise.
    float src = static_cast<float>(2.0 * phase - 1.0) + 0.08f * rng.Next();
    float out = 0.0f;
    for (int f = 0; f < 3; ++f) out += bands[f].Run(src) * now.gain[f];
    double env = std::min(1.0, t / 0.02) * std::min(1.0, (seconds - t) / 0.06);
    s[i] = static_cast<float>(out * std::max(env, 0.0));
  }
  Finish(s, amplitude);
  return s;
}

Samples Voices::Squeak(std::uint32_t seed) const {
  Samples a = Formant({Vowel::I, Vowel::E}, 1100.0f, 1700.0f, 0.12f, {9.0f, 0.6f}, 1.8f, 0.7f, seed);
  Samples b = Formant({Vowel::E, Vowel::I}, 1700.0f, 1000.0f, 0.1f, {9.0f, 0.6f}, 1.8f, 0.7f, seed + 1);
  Samples s = a;
  // The second chirp starts 20 ms before the first ends, under its fade-out, so they join without
  // a gap and the whole lasts 0.2 s.
  synth_.MixInto(s, b, 0.1f);
  Finish(s, 0.7f);
  return s;
}

Samples Voices::Ouch() const {
  return Formant({Vowel::A, Vowel::A, Vowel::O, Vowel::U}, 420.0f, 230.0f, 0.45f, {6.0f, 0.4f}, 1.15f, 0.75f);
}

// The latest start plus the longest shout is 0.95 of the length, so shouts stay inside the buffer:
// for 1.6 s, 0.32 + 1.2 = 1.52 s. The room then adds a 0.4 s tail, which makes the result 2 s
// long.
Samples Voices::Cheer(float seconds, std::uint32_t seed) const {
  Rng rng(seed);
  Samples crowd(synth_.FramesFor(seconds), 0.0f);
  for (int v = 0; v < 7; ++v) {
    float start = rng.Range(0.0f, seconds * 0.2f);
    float len = rng.Range(seconds * 0.5f, seconds * 0.75f);
    float pitch = rng.Range(180.0f, 420.0f);
    Samples shout = Formant({Vowel::E, Vowel::A, Vowel::A}, pitch, pitch * rng.Range(1.1f, 1.35f), len,
                            {rng.Range(4.0f, 7.0f), 0.5f}, rng.Range(1.0f, 1.3f), 0.5f,
                            seed * 31u + static_cast<std::uint32_t>(v));
    synth_.MixInto(crowd, shout, start);
  }
  // Hands and breath under the voices.
  Samples hiss = Noise(NoiseKind::Spray, seconds * 0.8f, 0.0f, 0.15f, seed + 100);
  synth_.MixInto(crowd, hiss, 0.05f);
  Samples room = Reverb(crowd, 0.6f, 0.3f, 0.4f);
  Finish(room, 0.75f);
  return room;
}

Samples Voices::Noise(NoiseKind kind, float seconds, float hz, float amplitude, std::uint32_t seed) const {
  Samples s(synth_.FramesFor(seconds), 0.0f);
  Rng rng(seed);
  const double rate = sampleRate();
  // Pink-ish noise (a running average of white) for the softer kinds.
  double pink = 0.0;
  Biquad band;
  switch (kind) {
    case NoiseKind::Spray: {
      band.Set(Biquad::Kind::HighPass, 3500, 0.7, rate);
      Lfo flutter{11.0f, 0.15f};
      for (std::size_t i = 0; i < s.size(); ++i) {
        double t = i / rate;
        double env = std::min(1.0, t / 0.03) * std::min(1.0, (seconds - t) / 0.08);
        s[i] = static_cast<float>(band.Run(rng.Next()) * (1.0 + flutter.Value(t)) * std::max(env, 0.0));
      }
      break;
    }
    case NoiseKind::Scrub: {
      // Strokes back and forth: loudness and brightness swing together.
      Lfo strokes{5.0f, 1.0f, Lfo::Shape::Triangle};
      for (std::size_t i = 0; i < s.size(); ++i) {
        double t = i / rate;
        // The absolute value folds the 5 Hz triangle into ten strokes a second. stroke runs from
        // 0.5 to 1, which moves the band centre between 1600 and 2300 Hz.
        float stroke = 0.5f + 0.5f * std::abs(strokes.Value(t));
        if (i % 64 == 0) band.Set(Biquad::Kind::BandPass, 900.0 + 1400.0 * stroke, 0.9, rate);
        pink = 0.9 * pink + 0.1 * rng.Next();
        double env = std::min(1.0, t / 0.02) * std::min(1.0, (seconds - t) / 0.05);
        s[i] = static_cast<float>(band.Run(static_cast<float>(pink * 3.0 + rng.Next() * 0.3)) * stroke *
                                  std::max(env, 0.0));
      }
      break;
    }
    case NoiseKind::Wind: {
      Lfo gust{0.35f, 1.0f};
      Lfo whistle{0.13f, 1.0f, Lfo::Shape::Sine, 0.3f};
      for (std::size_t i = 0; i < s.size(); ++i) {
        double t = i / rate;
        // Gusts swing the loudness between 0.2 and 1 in about 2.9 s, while the whistle moves the
        // band centre between 500 and 1400 Hz in about 7.7 s.
        double g = 0.6 + 0.4 * gust.Value(t);
        if (i % 64 == 0) band.Set(Biquad::Kind::BandPass, 500.0 + 450.0 * (whistle.Value(t) + 1.0), 2.5, rate);
        pink = 0.97 * pink + 0.03 * rng.Next();
        double env = std::min(1.0, t / 0.4) * std::min(1.0, (seconds - t) / 0.4);
        s[i] = static_cast<float>(band.Run(static_cast<float>(pink * 6.0)) * g * std::max(env, 0.0));
      }
      break;
    }
    case NoiseKind::Motor: {
      // Firing pulses at hz through a resonant body, with a little rough noise.
      double phase = 0.0;
      Biquad body;
      body.Set(Biquad::Kind::LowPass, std::max(hz * 6.0, 120.0), 2.0, rate);
      Lfo wobble{0.8f, 0.03f};
      for (std::size_t i = 0; i < s.size(); ++i) {
        double t = i / rate;
        phase += hz * (1.0 + wobble.Value(t)) / rate;
        phase -= std::floor(phase);
        // The mean of exp(-8 * phase) over a cycle is almost exactly 1/8, so subtracting 0.125
        // leaves pulses with no steady offset.
        double pulse = std::exp(-phase * 8.0) - 0.125;
        double env = std::min(1.0, t / 0.05) * std::min(1.0, (seconds - t) / 0.05);
        s[i] = static_cast<float>(body.Run(static_cast<float>(pulse + 0.15 * rng.Next())) * std::max(env, 0.0));
      }
      break;
    }
  }
  Finish(s, amplitude);
  return s;
}

void Voices::Tremolo(Samples& samples, const Lfo& lfo) const {
  const double rate = sampleRate();
  float depth = std::clamp(std::abs(lfo.depth), 0.0f, 1.0f);
  Lfo unit = lfo;
  // With unit depth Value returns the bare wave, and the depth is applied once, in the gain below.
  // For depth 0.5, v of 1, 0 and -1 gives gains of 1, 0.75 and 0.5.
  unit.depth = 1.0f;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    float v = unit.Value(i / rate);  // -1..1
    samples[i] *= 1.0f - depth * (0.5f - 0.5f * v);
  }
}

Samples Voices::Reverb(const Samples& dry, float room, float wet, float tail) const {
  const double rate = sampleRate();
  Samples out(dry.size() + synth_.FramesFor(tail), 0.0f);
  static constexpr double kCombMs[] = {29.7, 37.1, 41.1, 43.7};
  static constexpr double kAllPassMs[] = {5.0, 1.7};
  // Maps room 0..1 to 0.7..0.95. This must stay below 1: the damping filter passes a steady level
  // unchanged, so the feedback alone makes the echoes die out.
  const float feedback = 0.7f + 0.25f * std::clamp(room, 0.0f, 1.0f);
  Samples sum(out.size(), 0.0f);
  for (double ms : kCombMs) {
    std::vector<float> line(std::max<std::size_t>(1, static_cast<std::size_t>(ms * rate / 1000.0)), 0.0f);
    std::size_t at = 0;
    float damp = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
      float x = i < dry.size() ? dry[i] : 0.0f;
      float y = line[at];
      damp = y * 0.6f + damp * 0.4f;  // high frequencies fade first
      line[at] = x + damp * feedback;
      sum[i] += y * 0.25f;
      at = (at + 1) % line.size();
    }
  }
  for (double ms : kAllPassMs) {
    std::vector<float> line(std::max<std::size_t>(1, static_cast<std::size_t>(ms * rate / 1000.0)), 0.0f);
    std::size_t at = 0;
    for (float& v : sum) {
      float buffered = line[at];
      float y = -v + buffered;
      line[at] = v + buffered * 0.5f;
      // v is a reference into sum, so it is replaced after the line has taken its old value. The
      // second all-pass then works on the first one's output.
      v = y;
      at = (at + 1) % line.size();
    }
  }
  float w = std::clamp(wet, 0.0f, 1.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = (i < dry.size() ? dry[i] * (1.0f - w) : 0.0f) + sum[i] * w;
  }
  // The fade is never longer than the tail, so it leaves the dry part alone.
  synth_.Fade(out, 0.0f, std::min(tail, 0.2f));
  return out;
}

Samples Voices::Pan(const Samples& mono, float pan) {
  // Maps -1..1 onto 0..90 degrees, where the squares of cosine and sine add up to 1. Centre gives
  // about 0.707 on both sides; 0.5 gives 0.38 left and 0.92 right.
  double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
  float l = static_cast<float>(std::cos(angle)), r = static_cast<float>(std::sin(angle));
  Samples out(mono.size() * 2);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    out[2 * i] = mono[i] * l;
    out[2 * i + 1] = mono[i] * r;
  }
  return out;
}

std::map<std::string, std::shared_ptr<AudioClip>> Voices::MakeBank() const {
  std::map<std::string, std::shared_ptr<AudioClip>> bank;
  auto add = [&](const std::string& name, Samples s, int channels = 1) {
    bank[name] = AudioClip::FromSamples(name, std::move(s), sampleRate(), channels);
  };
  add("bell_high", Bell(Synth::NoteToHz("A5")));
  add("bell_low", Bell(Synth::NoteToHz("C4"), 2.2f, 1.4f, 4.0f));
  add("pluck", Pluck(Synth::NoteToHz("E3")));
  add("pluck_high", Pluck(Synth::NoteToHz("B4"), 0.8f, 0.8f));
  add("kick", DrumHit(Drum::Kick));
  add("snare", DrumHit(Drum::Snare));
  add("hat_closed", DrumHit(Drum::ClosedHat));
  add("hat_open", DrumHit(Drum::OpenHat));
  add("tom", DrumHit(Drum::Tom, 0.8f, 120.0f));
  add("clap", DrumHit(Drum::Clap));
  add("piano_c4", Piano(Synth::NoteToHz("C4")));
  add("piano_g4", Piano(Synth::NoteToHz("G4")));
  add("squeak", Squeak());
  add("ouch", Ouch());
  add("cheer", Cheer());
  add("spray", Noise(NoiseKind::Spray, 0.6f));
  add("scrub", Noise(NoiseKind::Scrub, 1.0f));
  add("wind", Noise(NoiseKind::Wind, 3.0f));
  add("motor", Noise(NoiseKind::Motor, 1.5f, 28.0f));
  Samples chime = Bell(Synth::NoteToHz("E5"), 1.2f);
  Tremolo(chime, {6.0f, 0.5f});
  Samples roomy = Reverb(chime, 0.5f, 0.3f, 0.6f);
  // Levelled while still mono: Finish runs its offset filter from sample to sample and would mix
  // left and right in an interleaved buffer. Pan's gains are at most 1, so the 0.7 peak isn't
  // exceeded.
  Finish(roomy, 0.7f);
  add("chime_stereo", Pan(roomy, 0.5f), 2);
  return bank;
}

}  // namespace engine
