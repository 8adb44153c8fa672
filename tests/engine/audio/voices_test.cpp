// The synthesised voices: every voice of the bank is written to WAV and measured (length, peak,
// no clipping, no DC offset, silent end); pitch, LFO and pan behave as the sound bank needs.

#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voices.h"

namespace {

using engine::Lfo;
using engine::Samples;
using engine::Voices;

TEST(Voices, EveryVoiceOfTheBankIsCleanAndWrittenToWav) {
  struct Expect {
    const char* name;
    float minSeconds, maxSeconds;
  };
  const Expect table[] = {
      {"bell_high", 1.5f, 1.7f}, {"bell_low", 2.1f, 2.3f}, {"pluck", 1.1f, 1.3f},     {"pluck_high", 0.7f, 0.9f},
      {"kick", 0.4f, 0.5f},      {"snare", 0.25f, 0.35f},  {"hat_closed", 0.1f, 0.15f}, {"hat_open", 0.5f, 0.7f},
      {"tom", 0.45f, 0.55f},     {"clap", 0.3f, 0.4f},     {"piano_c4", 1.3f, 1.5f},  {"piano_g4", 1.3f, 1.5f},
      {"squeak", 0.15f, 0.3f},   {"ouch", 0.4f, 0.5f},     {"cheer", 1.6f, 2.2f},     {"spray", 0.55f, 0.65f},
      {"scrub", 0.95f, 1.05f},   {"wind", 2.9f, 3.1f},     {"motor", 1.45f, 1.55f},   {"chime_stereo", 1.7f, 1.9f},
  };
  Voices voices;
  auto bank = voices.MakeBank();
  // The table and the bank must match one to one: this check catches a voice without a row, and
  // the lookup in the loop catches a row without a voice. A new voice therefore needs its own row
  // of length limits.
  EXPECT_EQ(bank.size(), std::size(table));
  const std::filesystem::path dir = std::filesystem::path(TRANQUO_BINARY_DIR) / "tests/engine/audio/voices";
  std::filesystem::create_directories(dir);
  for (const Expect& e : table) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(bank.count(e.name));
    const auto& clip = bank.at(e.name);
    EXPECT_GE(clip->length(), e.minSeconds);
    EXPECT_LE(clip->length(), e.maxSeconds);
    const Samples& s = clip->samples();
    float peak = clip->peak();
    EXPECT_GT(peak, 0.1f);
    EXPECT_LT(peak, 0.99f);  // headroom: never clips
    int channels = clip->channels();
    for (int c = 0; c < channels; ++c) {
      double mean = 0.0;
      // Samples are interleaved, so the right channel of a stereo clip is read at indices 1, 3, 5
      // and so on. Each channel is averaged alone, because opposite offsets would cancel out in a
      // common mean.
      for (std::size_t i = static_cast<std::size_t>(c); i < s.size(); i += static_cast<std::size_t>(channels)) mean += s[i];
      mean /= static_cast<double>(clip->frames());
      EXPECT_LT(std::abs(mean), 0.002) << "DC offset on channel " << c;
    }
    for (std::size_t i = s.size() - static_cast<std::size_t>(channels); i < s.size(); ++i) {
      EXPECT_LT(std::abs(s[i]), 0.01f) << "ends with a click";
    }
    const auto path = dir / (std::string(e.name) + ".wav");
    ASSERT_TRUE(clip->SaveWav(path.string()));
    // A 44-byte WAV header, then two bytes for each sample: 1000 stereo frames make 44 + 4000 =
    // 4044 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + clip->frames() * static_cast<std::size_t>(channels) * 2u);
  }
}

// The lag (in samples) with the strongest self-similarity between minLag and maxLag.
std::size_t Period(const Samples& s, std::size_t minLag, std::size_t maxLag) {
  // Plain autocorrelation over up to 4096 samples, begun at sample 2000 to leave out the attack.
  // The strict comparison keeps the shorter lag on a tie. When the buffer is too short for any
  // product, the scores are all 0 and minLag is returned.
  std::size_t best = minLag;
  double bestScore = -1e30;
  for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
    double score = 0.0;
    for (std::size_t i = 2000; i < 2000 + 4096 && i + lag < s.size(); ++i) score += s[i] * s[i + lag];
    if (score > bestScore) {
      bestScore = score;
      best = lag;
    }
  }
  return best;
}

TEST(Voices, TonedVoicesSoundAtTheirPitch) {
  Voices voices;
  struct Case {
    const char* name;
    Samples samples;
    float hz;
  };
  const Case cases[] = {
      {"pluck", voices.Pluck(220.0f), 220.0f},
      {"piano", voices.Piano(220.0f), 220.0f},
      {"bell", voices.Bell(220.0f, 1.6f, 2.0f, 1.0f), 220.0f},  // a whole-number ratio keeps the period
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At 220 Hz a period is 44100 / 220 = 200.45 samples, so lags 140 to 280 are searched. That
    // leaves out half and twice the period, where a wave can also resemble itself. The 3%
    // tolerance allows about 6 samples.
    float expected = 44100.0f / c.hz;
    auto lag = Period(c.samples, static_cast<std::size_t>(expected * 0.7f), static_cast<std::size_t>(expected * 1.4f));
    EXPECT_NEAR(static_cast<float>(lag), expected, expected * 0.03f);
  }
}

TEST(Voices, LfoShapesTable) {
  struct Case {
    Lfo::Shape shape;
    double t;
    float expected;
  };
  const Case cases[] = {
      {Lfo::Shape::Sine, 0.0, 0.0f},      {Lfo::Shape::Sine, 0.25, 0.5f},       {Lfo::Shape::Triangle, 0.0, -0.5f},
      {Lfo::Shape::Triangle, 0.5, 0.5f},  {Lfo::Shape::Square, 0.1, 0.5f},      {Lfo::Shape::Square, 0.6, -0.5f},
  };
  for (const Case& c : cases) {
    // At rate 1 the time is the fraction of a cycle, and the depth 0.5 is the peak: sine reaches
    // 0.5 after a quarter cycle, the triangle climbs from -0.5 to 0.5 in half a cycle.
    Lfo lfo{1.0f, 0.5f, c.shape};
    EXPECT_NEAR(lfo.Value(c.t), c.expected, 1e-5f) << static_cast<int>(c.shape) << " at " << c.t;
  }
}

TEST(Voices, PanKeepsThePowerAndTremoloStaysWithinItsDepth) {
  Samples one(100, 0.5f);
  struct Case {
    float pan, left, right;
  };
  // At the centre 0.5 becomes 0.35355 on both sides, and the two squares add up to 0.25, the
  // square of the input.
  for (Case c : {Case{-1.0f, 0.5f, 0.0f}, Case{0.0f, 0.5f * 0.70711f, 0.5f * 0.70711f}, Case{1.0f, 0.0f, 0.5f}}) {
    Samples st = Voices::Pan(one, c.pan);
    ASSERT_EQ(st.size(), 200u);
    EXPECT_NEAR(st[10], c.left, 1e-4f) << c.pan;
    EXPECT_NEAR(st[11], c.right, 1e-4f) << c.pan;
  }
  Voices voices;
  // A constant 1 turns the output into the gain itself. One second at rate 4 passes both extremes,
  // 1 and 1 - 0.6 = 0.4.
  Samples held(44100, 1.0f);
  voices.Tremolo(held, {4.0f, 0.6f});
  float lo = 2.0f, hi = -2.0f;
  for (float v : held) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_NEAR(lo, 0.4f, 0.01f);
  EXPECT_NEAR(hi, 1.0f, 0.01f);
}

TEST(Voices, ReverbLeavesATailThatDiesAway) {
  Voices voices;
  Samples click = voices.DrumHit(engine::Drum::ClosedHat);
  Samples wet = voices.Reverb(click, 0.6f, 0.4f, 0.8f);
  EXPECT_EQ(wet.size(), click.size() + static_cast<std::size_t>(0.8f * 44100 + 0.5f));
  // Echo goes on after the dry sound has ended, then falls to silence.
  float echo = 0.0f;
  // This window lies about 45 to 181 ms after the dry sound. The tail has 35280 samples, so the
  // indices stay inside the buffer.
  for (std::size_t i = click.size() + 2000; i < click.size() + 8000; ++i) echo = std::max(echo, std::abs(wet[i]));
  EXPECT_GT(echo, 0.001f);
  EXPECT_LT(std::abs(wet.back()), 1e-3f);
}

}  // namespace
