/*
 * Renders notes, noise, sweeps and mixes, then measures the samples instead of comparing them with
 * stored audio. The helpers at the top reduce a buffer to one number: its peak in a window, its
 * frequency there, or how bright it is. The tests hold lengths, levels, brightness and timing to
 * expected values worked out from the sample rate and the envelope times. Lengths include an
 * envelope's release, so a tone lasts its gate plus that tail. Tests share no state, and noise
 * takes a seed so that a result can be repeated.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace {

using engine::Envelope;
using engine::Filter;
using engine::Note;
using engine::Samples;
using engine::Synth;
using engine::Voice;
using engine::Waveform;

constexpr int kRate = Synth::kSampleRate;

// Largest magnitude in [from, to).
float PeakIn(const Samples& s, std::size_t from, std::size_t to) {
  float p = 0.0f;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
  return p;
}

// Frequency from upward zero crossings in [from, from + n).
double FrequencyIn(const Samples& s, std::size_t from, std::size_t n) {
  int crossings = 0;
  // Begins one past from because each step looks back a sample. Going from negative to zero or
  // above happens once per cycle, so the count is in whole cycles.
  for (std::size_t i = from + 1; i < from + n && i < s.size(); ++i) {
    if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++crossings;
  }
  return crossings * static_cast<double>(kRate) / static_cast<double>(n);
}

// Energy of the sample-to-sample differences relative to the signal's: high for bright sounds.
double Brightness(const Samples& s) {
  double diff = 0.0, sum = 0.0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    diff += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    sum += s[i] * s[i];
  }
  // An all-zero buffer would make this 0 / 0, so callers pass signals with some energy.
  return diff / sum;
}

TEST(Synth, NoteNamesAndMidiNumbers) {
  struct Case {
    const char* note;
    float hz;
  };
  // Cb4 lies in the octave below its number, as B3, and E#4 equals F4. Bare digits are MIDI
  // numbers, 69 being A4. The tolerance scales with the frequency, so a rest must give exactly 0.
  const Case cases[] = {
      {"A4", 440.0f},  {"a5", 880.0f},    {"A3", 220.0f},   {"C4", 261.6256f},
      {"C#4", 277.1826f}, {"Db4", 277.1826f}, {"B3", 246.9417f}, {"Cb4", 246.9417f},
      {"E#4", 349.2282f}, {"C-1", 8.1758f},  {"G9", 12543.85f}, {"69", 440.0f},
      {"60", 261.6256f}, {"-", 0.0f},       {"R", 0.0f},      {"rest", 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Synth::NoteToHz(c.note), c.hz, c.hz * 1e-4f) << c.note;
  }
  EXPECT_FLOAT_EQ(Synth::MidiToHz(81), 880.0f);
}

TEST(Synth, TextThatNamesNoNoteIsSilentAndWarns) {
  // 128 is one past the last MIDI note, and A lacks an octave. A fresh capture in each round keeps
  // the warnings from adding up.
  for (const char* bad : {"H4", "", "A", "A44x", "128", "C#", "G#9x"}) {
    engine::LogCapture log;
    EXPECT_EQ(Synth::NoteToHz(bad), 0.0f) << bad;
    EXPECT_EQ(log.Count("names no note"), 1u) << bad;
  }
}

// One envelope, read at chosen times: directly, and from a rendered tone whose sine at a quarter
// of the sample rate puts a full-scale sample in every window of four.
TEST(Synth, EnvelopeShapeAtSamplePoints) {
  // Attack, decay, sustain level and release, with the gate held for 0.5 s. At 0.6 s half of the
  // 0.2 s release is over, so the gain is 0.5 * 0.5 = 0.25; at 0.69 s a twentieth is left, 0.025.
  const Envelope env{0.1f, 0.1f, 0.5f, 0.2f};
  struct Point {
    float t;
    float gain;
  };
  const Point held[] = {
      {0.0f, 0.0f},  {0.05f, 0.5f}, {0.1f, 1.0f},  {0.15f, 0.75f}, {0.2f, 0.5f},
      {0.4f, 0.5f},  {0.5f, 0.5f},  {0.6f, 0.25f}, {0.69f, 0.025f}, {0.7f, 0.0f},
  };
  const Voice voice{Waveform::Sine, env, 0.8f};
  const Samples tone = Synth().Tone(kRate / 4.0f, 0.5f, voice);
  ASSERT_EQ(tone.size(), static_cast<std::size_t>(std::lround(0.7 * kRate)));
  for (const Point& p : held) {
    EXPECT_NEAR(env.GainAt(p.t, 0.5f), p.gain, 1e-4f) << "t=" << p.t;
    const auto i = static_cast<std::size_t>(std::lround(p.t * kRate));
    // Four samples around the point catch a crest of the 0, 1, 0, -1 pattern; near the start the
    // unsigned subtraction would wrap below zero, so it is clipped.
    const std::size_t from = i >= 2 ? i - 2 : 0;
    EXPECT_NEAR(PeakIn(tone, from, i + 2), 0.8f * p.gain, 2e-3f) << "t=" << p.t;
  }
  // A gate closing during the attack releases from the level reached, not from the sustain.
  const Point early[] = {{0.05f, 0.5f}, {0.15f, 0.25f}, {0.25f, 0.0f}};
  // The gate shuts at 0.05 s with the attack at 0.5; by 0.15 s half the release has gone, leaving
  // 0.25.
  for (const Point& p : early) EXPECT_NEAR(env.GainAt(p.t, 0.05f), p.gain, 1e-4f) << "t=" << p.t;
}

TEST(Synth, OutputLengths) {
  Synth synth;
  const Voice voice{Waveform::Triangle, Envelope{0.01f, 0.05f, 0.6f, 0.1f}, 0.5f};
  struct Case {
    const char* what;
    Samples samples;
    float seconds;
  };
  // Enveloped sounds last gate plus the 0.1 s release: the chord is 0.5 + 0.1. The sequence has
  // one tail after 1.0 s of steps, and looping folds that tail away. The mix ends with its latest
  // part, 0.4 + 0.3.
  const Case cases[] = {
      {"oscillator", synth.Oscillator(Waveform::Saw, 330.0f, 0.25f), 0.25f},
      {"tone: gate + release", synth.Tone(440.0f, 0.3f, voice), 0.4f},
      {"tone by name", synth.Tone("E5", 0.2f, voice), 0.3f},
      {"chord", synth.Chord({"C4", "E4", "G4"}, 0.5f, voice), 0.6f},
      {"sweep", synth.Sweep(200.0f, 800.0f, 0.4f, voice), 0.5f},
      {"noise burst", synth.NoiseBurst(0.15f, {Filter::Kind::LowPass, 800.0f}, voice), 0.25f},
      {"click", synth.Click(), 0.012f},
      {"pop", synth.Pop(600.0f, 0.08f), 0.08f},
      {"silence", synth.Silence(1.5f), 1.5f},
      {"sequence: steps + last tail", synth.Sequence({{"C4", 0.25f}, {"-", 0.25f}, {"G4", 0.5f}}, voice), 1.1f},
      {"looped sequence: steps only", synth.Sequence({{"C4", 0.25f}, {"-", 0.25f}, {"G4", 0.5f}}, voice, true), 1.0f},
      {"mix: latest end", synth.Mix({{synth.Silence(0.5f), 0.0f}, {synth.Silence(0.3f), 0.4f}}), 0.7f},
      {"negative time", synth.Silence(-1.0f), 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.samples.size(), static_cast<std::size_t>(std::lround(c.seconds * kRate))) << c.what;
  }
  EXPECT_EQ(Synth(22050).Tone(440.0f, 0.5f, voice).size(), 13230u);
}

TEST(Synth, PeaksOfOutput) {
  Synth synth;
  const Voice voice{Waveform::Sine, Envelope{0.01f, 0.05f, 0.6f, 0.1f}, 0.5f};
  EXPECT_NEAR(Synth::Peak(synth.Tone(440.0f, 0.3f, voice)), 0.5f, 5e-3f);
  // Four notes together must stay within the level that a single note of this voice may reach.
  EXPECT_LE(Synth::Peak(synth.Chord({"C4", "E4", "G4", "B4"}, 0.4f, voice)), 0.5f);
  EXPECT_FLOAT_EQ(Synth::Peak(synth.Pop(500.0f, 0.1f, 0.7f)), 0.7f);
  EXPECT_FLOAT_EQ(Synth::Peak(synth.Click(3000.0f, 0.01f, 0.4f)), 0.4f);
  EXPECT_LE(Synth::Peak(synth.NoiseBurst(0.1f, {}, voice)), 0.5f + 1e-6f);

  for (float target : {0.25f, 0.8f, 1.0f}) {
    Samples s = synth.Chord({"A3", "C#4", "E4"}, 0.3f, voice);
    Synth::Normalize(s, target);
    EXPECT_FLOAT_EQ(Synth::Peak(s), target);
  }
  Samples quiet = synth.Silence(0.1f);
  Synth::Normalize(quiet, 0.9f);
  EXPECT_EQ(Synth::Peak(quiet), 0.0f);

  const auto clip = synth.ToClip("pop", synth.Pop(500.0f, 0.1f, 0.7f));
  EXPECT_EQ(clip->name(), "pop");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->sampleRate(), kRate);
  EXPECT_EQ(clip->frames(), 4410u);
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);
  EXPECT_FLOAT_EQ(clip->peak(), 0.7f);
}

TEST(Synth, OscillatorsAreFullScalePeriodicAndCentred) {
  Synth synth;
  // 441 Hz: a period of exactly 100 samples.
  for (Waveform w : {Waveform::Sine, Waveform::Triangle, Waveform::Square, Waveform::Saw}) {
    const Samples s = synth.Oscillator(w, 441.0f, 0.1f);
    const int wave = static_cast<int>(w);
    EXPECT_LE(Synth::Peak(s), 1.02f) << wave;
    EXPECT_GE(Synth::Peak(s), 0.9f) << wave;
    // 4410 samples hold 44 full periods and 10 samples over, which can shift the mean by about
    // 0.002 at most.
    EXPECT_NEAR(std::accumulate(s.begin(), s.end(), 0.0) / s.size(), 0.0, 0.01) << wave;
    // Steps of 37 share no factor with the period of 100, so the checks reach every phase of the
    // wave.
    for (std::size_t i = 0; i + 100 < s.size(); i += 37) EXPECT_NEAR(s[i], s[i + 100], 1e-3f) << wave;
    EXPECT_NEAR(s[0], 0.0f, 1e-6f) << wave << ": starts at zero, no click";
  }
  // The soft square rounds its edges: a naive one jumps by 2 in one sample.
  const Samples square = synth.Oscillator(Waveform::Square, 441.0f, 0.1f);
  float jump = 0.0f;
  for (std::size_t i = 1; i < square.size(); ++i) jump = std::max(jump, std::fabs(square[i] - square[i - 1]));
  EXPECT_LT(jump, 0.5f);
}

TEST(Synth, NoiseIsSeededAndPinkIsDarkerThanWhite) {
  Synth synth;
  const Samples a = synth.Oscillator(Waveform::WhiteNoise, 0.0f, 0.1f, 7);
  EXPECT_EQ(a, synth.Oscillator(Waveform::WhiteNoise, 0.0f, 0.1f, 7));
  EXPECT_NE(a, synth.Oscillator(Waveform::WhiteNoise, 0.0f, 0.1f, 8));
  EXPECT_FLOAT_EQ(Synth::Peak(a), 1.0f);
  const Samples pink = synth.Oscillator(Waveform::PinkNoise, 0.0f, 0.5f, 7);
  EXPECT_FLOAT_EQ(Synth::Peak(pink), 1.0f);
  EXPECT_LT(Brightness(pink), 0.5 * Brightness(synth.Oscillator(Waveform::WhiteNoise, 0.0f, 0.5f, 7)));
  EXPECT_EQ(synth.Pop(500.0f, 0.1f, 0.6f, 3), synth.Pop(500.0f, 0.1f, 0.6f, 3));
  EXPECT_NE(synth.Pop(500.0f, 0.1f, 0.6f, 3), synth.Pop(500.0f, 0.1f, 0.6f, 4));
}

TEST(Synth, SweepGlidesExponentially) {
  // Full level almost at once and no release, so the envelope does not disturb the crossings being
  // counted.
  const Voice flat{Waveform::Sine, Envelope{0.001f, 0.0f, 1.0f, 0.0f}, 1.0f};
  const Samples s = Synth().Sweep(200.0f, 800.0f, 1.0f, flat);
  // A tenth of a second, so one crossing counts as 10 Hz. The glide is 200 * 4^t, so the first
  // window centres on t = 0.05 at about 214 Hz and the last on t = 0.95 at about 746 Hz.
  const std::size_t window = kRate / 10;
  // Halfway through, an exponential glide is at the geometric mean (400 Hz), a linear one at 500.
  EXPECT_NEAR(FrequencyIn(s, 0, window), 215.0, 30.0);
  EXPECT_NEAR(FrequencyIn(s, kRate / 2 - window / 2, window), 400.0, 25.0);
  EXPECT_NEAR(FrequencyIn(s, s.size() - window, window), 745.0, 40.0);
}

TEST(Synth, FiltersPassAndStop) {
  Synth synth;
  struct Case {
    Filter filter;
    float toneHz;
    float minGain, maxGain;
  };
  // Tones go in at full scale, so the peak that comes out is the gain. Ten times above the
  // low-pass cutoff, a first-order slope would still pass about 0.1, so the 0.02 limit demands a
  // steeper one.
  const Case cases[] = {
      {{Filter::Kind::LowPass, 500.0f, 0.707f}, 100.0f, 0.95f, 1.05f},
      {{Filter::Kind::LowPass, 500.0f, 0.707f}, 5000.0f, 0.0f, 0.02f},
      {{Filter::Kind::BandPass, 1000.0f, 1.0f}, 1000.0f, 0.95f, 1.05f},
      {{Filter::Kind::BandPass, 1000.0f, 1.0f}, 100.0f, 0.0f, 0.15f},
      {{Filter::Kind::BandPass, 1000.0f, 1.0f}, 10000.0f, 0.0f, 0.15f},
      {{Filter::Kind::None, 1000.0f, 1.0f}, 10000.0f, 0.99f, 1.0f},
  };
  for (const Case& c : cases) {
    Samples s = synth.Oscillator(Waveform::Sine, c.toneHz, 0.2f);
    synth.ApplyFilter(s, c.filter);
    const float gain = PeakIn(s, s.size() / 2, s.size());  // after the filter has settled
    EXPECT_GE(gain, c.minGain) << static_cast<int>(c.filter.kind) << " at " << c.toneHz;
    EXPECT_LE(gain, c.maxGain) << static_cast<int>(c.filter.kind) << " at " << c.toneHz;
  }
  // A low-passed burst is darker than a plain one.
  const Samples plain = synth.NoiseBurst(0.2f);
  const Samples dull = synth.NoiseBurst(0.2f, {Filter::Kind::LowPass, 600.0f});
  EXPECT_LT(Brightness(dull), 0.1 * Brightness(plain));
}

TEST(Synth, MixingAndSequences) {
  Synth synth;
  const Samples a = synth.Oscillator(Waveform::Sine, 300.0f, 0.2f);
  const Samples b = synth.Oscillator(Waveform::Triangle, 500.0f, 0.2f);
  // Each part is samples, start in seconds and gain, so b enters at frame 4410 and its sample 100
  // lands on 4510.
  const Samples mix = synth.Mix({{a, 0.0f, 0.5f}, {b, 0.1f, 0.25f}});
  const std::size_t offset = kRate / 10;
  EXPECT_FLOAT_EQ(mix[100], 0.5f * a[100]);
  EXPECT_FLOAT_EQ(mix[offset + 100], 0.5f * a[offset + 100] + 0.25f * b[100]);
  ASSERT_EQ(mix.size(), offset + b.size());
  const std::size_t late = a.size() + 50;  // only b sounds here
  EXPECT_FLOAT_EQ(mix[late], 0.25f * b[late - offset]);

  // A rest is silent; velocity scales a note; a looped sequence's last tail wraps to its start.
  const Voice voice{Waveform::Sine, Envelope{0.01f, 0.0f, 1.0f, 0.2f}, 0.5f};
  const std::vector<Note> notes{{"C5", 0.3f, 1.0f}, {"-", 0.3f}, {"E5", 0.3f, 0.5f}};
  const Samples once = synth.Sequence(notes, voice);
  // One step is 13230 frames. The 0.2 s release of C5 fills the first two thirds of the rest, so
  // the silence is measured only in the last third.
  const std::size_t step = synth.FramesFor(0.3f);
  EXPECT_NEAR(PeakIn(once, step, step + step / 3), 0.5f, 0.01f) << "the first tail";
  EXPECT_LT(PeakIn(once, step + step * 2 / 3, 2 * step), 1e-5f) << "the rest";
  EXPECT_NEAR(PeakIn(once, 2 * step, 3 * step), 0.25f, 0.01f) << "velocity 0.5";
  EXPECT_LT(PeakIn(once, 0, 10), 0.01f) << "starts from silence";
  const Samples looped = synth.Sequence(notes, voice, true);
  EXPECT_EQ(looped.size(), 3 * step);
  ASSERT_EQ(once.size(), 3 * step + synth.FramesFor(0.2f));
  // The looped start carries both the first note's opening and the tail that once runs past its
  // steps.
  for (std::size_t i = 0; i < once.size() - 3 * step; i += 97) {
    EXPECT_NEAR(looped[i], once[i] + once[3 * step + i], 1e-6f) << i;
  }
  EXPECT_GT(PeakIn(once, 3 * step, once.size()), 0.2f) << "there is a tail to wrap";
}

TEST(Synth, FadesStartAndEndAtZero) {
  Synth synth;
  // With every sample at 1, the buffer afterwards holds the fade gain itself.
  Samples s(synth.FramesFor(0.1f), 1.0f);
  synth.Fade(s, 0.01f, 0.02f);
  EXPECT_EQ(s.front(), 0.0f);
  EXPECT_NEAR(s.back(), 0.0f, 1e-6f);
  EXPECT_NEAR(s[synth.FramesFor(0.005f)], 0.5f, 3e-3f);
  EXPECT_NEAR(s[s.size() - 1 - synth.FramesFor(0.01f)], 0.5f, 1e-2f);
  EXPECT_EQ(s[s.size() / 2], 1.0f);
  for (std::size_t i = 1; i < synth.FramesFor(0.01f); ++i) EXPECT_GE(s[i], s[i - 1]);
}

}  // namespace
