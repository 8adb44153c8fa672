/*
 * Synthesises the home screen's sound effects and looping themes in code and hands them out as
 * clips. An accessor builds its clip on first use: Finish asks MakeOnce for the samples, which
 * come from a store shared by the whole process or are made on the spot and scaled to a peak.
 * Prepare does the slow part for a theme on a worker thread, so that a later ThemeClip finds the
 * samples ready or waits for them. Each bank keeps its own clips, while the samples behind them
 * are made once. The store's mutex guards its contents but is released during synthesis.
 */
#include "shell/home/sound_bank.h"

#include <cmath>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/synth.h"

namespace Tranquo {
namespace {

using engine::Envelope;
using engine::Filter;
using engine::Note;
using engine::Samples;
using engine::Synth;
using engine::Waveform;

// Effects at the full rate; the music at half of it (soft pads and bells need no more, and the
// loops are long).
const Synth& S() {
  // Built at the first call; C++ makes this initialisation of a local static thread-safe, which
  // matters because workers synthesise too.
  static const Synth synth;
  return synth;
}

const Synth& M() {
  static const Synth synth(Synth::kSampleRate / 2);
  return synth;
}

// The seed matters to the noise waveforms: callers that layer several bursts pass a different one
// for each, so the bursts do not sound identical.
engine::Voice MakeVoice(Waveform wave, Envelope env, float amplitude, std::uint32_t seed = 1) {
  engine::Voice v;
  v.wave = wave;
  v.envelope = env;
  v.amplitude = amplitude;
  v.seed = seed;
  return v;
}

// Folds whatever rings past the loop's end back onto its start, so the loop has no seam.
void FoldLoop(const Synth& synth, Samples& s, float seconds) {
  // With a loop of 100 frames and 130 samples, samples 100 to 129 are added onto 0 to 29 and the
  // rest is cut. The remainder also handles a tail longer than the loop. Shorter input is padded
  // with silence, so the result is exactly `n` frames; `seconds` must give at least one.
  const std::size_t n = synth.FramesFor(seconds);
  if (s.size() < n) s.resize(n, 0.0f);
  for (std::size_t i = n; i < s.size(); ++i) s[i % n] += s[i];
  s.resize(n);
}

// The samples of every sound, made once per run and shared by every engine's bank (each engine
// gets clips of its own, since a clip keeps the mixer's converted copy). A sound is made on one
// thread at a time: a second thread that wants it waits for the first.
struct SampleStore {
  // Guards the four containers below. A name is in `making` while a thread works on it and moves
  // to `made` on success; `order` gets one record per finished sound, with the thread that made
  // it.
  std::mutex mutex;
  std::condition_variable finished;
  std::map<std::string, Samples> made;
  std::set<std::string> making;
  std::vector<SoundBank::Made> order;
};

SampleStore& Store() {
  static SampleStore* store = new SampleStore();  // workers may still finish while the process exits
  return *store;
}

using Maker = std::function<Samples()>;

// A copy of the sound's samples, made now unless they are made already or being made.
Samples MakeOnce(const std::string& name, const Maker& make, float peak) {
  SampleStore& store = Store();
  std::unique_lock<std::mutex> lock(store.mutex);
  // Checks again after every wake-up: the condition variable serves all names, so the sound that
  // just finished may be another one, or the maker may have failed. In that last case the loop
  // ends and this thread takes over.
  for (;;) {
    if (auto it = store.made.find(name); it != store.made.end()) return it->second;
    if (!store.making.count(name)) break;
    store.finished.wait(lock);
  }
  store.making.insert(name);
  // Synthesis runs without the lock, so different sounds can be made at the same time and lookups
  // are not held up.
  lock.unlock();
  Samples s;
  try {
    s = make();
    Synth::Normalize(s, peak);
  } catch (...) {
    lock.lock();
    store.making.erase(name);  // whoever waits makes it again
    store.finished.notify_all();
    throw;
  }
  // The name leaves `making` and enters `made` under one lock, so no other thread can find it in
  // neither and make it a second time.
  lock.lock();
  store.making.erase(name);
  store.order.push_back({name, std::this_thread::get_id()});
  store.made.emplace(name, s);
  store.finished.notify_all();
  return s;
}

bool IsMade(const std::string& name) {
  SampleStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.made.count(name) != 0;
}

// `synth` must be the one the maker used, since it turns the samples into a clip at its own rate.
// Effects rely on the default; themes pass M().
SoundBank::Clip Finish(const char* name, const Maker& make, float peak, const Synth& synth = S()) {
  return synth.ToClip(name, MakeOnce(name, make, peak));
}

// ---------------------------------------------------------------- effects

Samples MakeClick() {
  // A soft wooden tick with a little body under it.
  Samples s = S().Click(1800.0f, 0.02f, 0.6f);
  // Mixed in at 0 s, so that tick and body start together and are heard as one sound.
  S().MixInto(s, S().Tone(660.0f, 0.015f, MakeVoice(Waveform::Sine, {0.001f, 0.03f, 0.0f, 0.02f}, 0.3f)), 0.0f);
  return s;
}

Samples MakeFavorite() {
  // Two rising bell notes: "you like this".
  const engine::Voice bell = MakeVoice(Waveform::Triangle, {0.002f, 0.12f, 0.35f, 0.25f}, 0.5f);
  Samples s = S().Tone("E6", 0.08f, bell);
  // The second note enters at 0.08 s, just as the written length of the first ends, so what still
  // rings of the first overlaps it. The quieter E7 starts with it, an octave above the opening E6.
  S().MixInto(s, S().Tone("B6", 0.14f, bell), 0.08f);
  S().MixInto(s, S().Tone("E7", 0.1f, MakeVoice(Waveform::Sine, {0.002f, 0.1f, 0.2f, 0.25f}, 0.18f)), 0.08f);
  return s;
}

// The counterpart of the favourite sound: two notes that fall instead of rise, from B5 to E5, a
// little quieter.
Samples MakeUnfavorite() {
  const engine::Voice bell = MakeVoice(Waveform::Triangle, {0.002f, 0.12f, 0.3f, 0.2f}, 0.45f);
  Samples s = S().Tone("B5", 0.08f, bell);
  S().MixInto(s, S().Tone("E5", 0.14f, bell), 0.08f);
  return s;
}

Samples MakeWin() {
  const engine::Voice lead = MakeVoice(Waveform::Triangle, {0.004f, 0.1f, 0.5f, 0.3f}, 0.5f);
  Samples s = S().Sequence({{"C5", 0.11f}, {"E5", 0.11f}, {"G5", 0.11f}, {"C6", 0.4f}}, lead);
  // The chord enters at 0.33 s, after three notes of 0.11 s, and so lands together with the long
  // C6. Changing the note lengths means moving this time as well.
  S().MixInto(s, S().Chord({"C5", "E5", "G5"}, 0.45f, MakeVoice(Waveform::Sine, {0.02f, 0.2f, 0.6f, 0.4f}, 0.35f)),
              0.33f);
  return s;
}

Samples MakeLose() {
  const engine::Voice lead = MakeVoice(Waveform::Triangle, {0.004f, 0.12f, 0.5f, 0.3f}, 0.5f);
  Samples s = S().Sequence({{"G4", 0.16f}, {"F#4", 0.16f}, {"F4", 0.16f}, {"E4", 0.5f}}, lead);
  // Starts at 0.48 s, after three notes of 0.16 s, under the final E4. That note lies near 330 Hz,
  // so the sweep begins in tune with it and sags to 300 Hz.
  S().MixInto(s, S().Sweep(330.0f, 300.0f, 0.5f, MakeVoice(Waveform::Sine, {0.01f, 0.1f, 0.6f, 0.3f}, 0.2f)), 0.48f);
  return s;
}

Samples MakeTick() {
  // A clock tick: a bright click and a short wooden knock.
  Samples s = S().Click(3200.0f, 0.012f, 0.5f);
  S().MixInto(s, S().Tone(1046.5f, 0.03f, MakeVoice(Waveform::Sine, {0.001f, 0.04f, 0.0f, 0.03f}, 0.35f)), 0.0f);
  return s;
}

Samples MakeWhistle() {
  // A referee's whistle: a high tone with a fast flutter and a breathy edge.
  const float seconds = 0.55f;
  Samples tone = S().Tone(2900.0f, seconds, MakeVoice(Waveform::Sine, {0.02f, 0.05f, 0.9f, 0.08f}, 0.6f));
  const float rate = static_cast<float>(S().sampleRate());
  for (std::size_t i = 0; i < tone.size(); ++i) {
    float t = static_cast<float>(i) / rate;
    // The flutter moves the gain between 0.5 and 1.0, 38 times a second, without reaching silence.
    // It is applied before the noise is mixed in, so the breath stays steady.
    tone[i] *= 0.75f + 0.25f * std::sin(2.0f * 3.14159265f * 38.0f * t);
  }
  Filter breath{Filter::Kind::BandPass, 2900.0f, 4.0f};
  S().MixInto(tone, S().NoiseBurst(seconds, breath, MakeVoice(Waveform::WhiteNoise, {0.02f, 0.05f, 0.8f, 0.08f}, 0.25f, 9)),
              0.0f);
  return tone;
}

Samples MakeApplause() {
  // Many claps at seeded random moments over a soft crowd hiss.
  const float seconds = 2.2f;
  Filter crowd{Filter::Kind::BandPass, 1600.0f, 0.7f};
  Samples s = S().NoiseBurst(seconds, crowd, MakeVoice(Waveform::PinkNoise, {0.25f, 0.3f, 0.6f, 0.6f}, 0.25f, 3));
  std::uint32_t state = 12345u;
  auto next = [&state] {
    // A linear congruential generator on wrapping 32-bit arithmetic with a fixed start, so the
    // applause is the same in every run. The top 24 bits are divided by 2^24, which gives a value
    // from 0 up to but not including 1 that a float holds exactly.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  for (int k = 0; k < 90; ++k) {
    // Each clap draws its moment first, then the test, then pitch and loudness. A dropped clap
    // uses two numbers and a kept one four, so adding or removing a draw changes all the claps
    // after it.
    float at = next() * (seconds - 0.1f);
    // Claps thin out towards the end.
    if (next() < at / seconds * 0.7f) continue;
    float hz = 1100.0f + next() * 1400.0f;
    Filter f{Filter::Kind::BandPass, hz, 1.5f};
    Samples clap = S().NoiseBurst(0.012f, f, MakeVoice(Waveform::WhiteNoise, {0.001f, 0.02f, 0.0f, 0.03f},
                                                         0.35f + 0.3f * next(), static_cast<std::uint32_t>(k + 11)));
    S().MixInto(s, clap, at);
  }
  // Fades after all the claps are in, so the late ones die away together with the hiss.
  S().Fade(s, 0.05f, 0.6f);
  return s;
}

// ---------------------------------------------------------------- music

struct Bar {
  // Views, not copies: the note names must outlive the bar, as the string literals used below do.
  std::vector<std::string_view> chord;  // pad
  const char* bass;
};

// A gentle loop: a pad chord per bar, a bass note on each half bar, a melody and soft hats.
Samples MakeTheme(const std::vector<Bar>& bars, const std::vector<Note>& melody, float beat, const engine::Voice& lead,
                  float hats, Waveform padWave) {
  const float bar = beat * 4.0f;
  const float length = bar * static_cast<float>(bars.size());
  Samples out(M().FramesFor(length), 0.0f);
  const engine::Voice pad = MakeVoice(padWave, {0.35f, 0.4f, 0.7f, 0.9f}, 0.3f);
  const engine::Voice bass = MakeVoice(Waveform::Sine, {0.01f, 0.25f, 0.5f, 0.25f}, 0.42f);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const float at = bar * static_cast<float>(i);
    M().MixInto(out, M().Chord(bars[i].chord, bar - 0.2f, pad), at);
    M().MixInto(out, M().Tone(bars[i].bass, beat * 1.6f, bass), at);
    // The second bass note falls on the third beat and is mixed at 0.8, so the start of the bar
    // stays the stronger one.
    M().MixInto(out, M().Tone(bars[i].bass, beat * 1.4f, bass), at + beat * 2.0f, 0.8f);
  }
  Samples tune = M().Sequence(melody, lead, true);
  M().MixInto(out, tune, 0.0f, 0.9f);
  if (hats > 0.0f) {
    Filter f{Filter::Kind::BandPass, 7000.0f, 1.2f};
    // Eight hats a bar, one every half beat. Those on the beat are at full level and those between
    // at 0.55, and each has its own seed. A `hats` of zero skips the layer.
    for (int k = 0; k < static_cast<int>(bars.size()) * 8; ++k) {
      float v = (k % 2 == 0) ? 1.0f : 0.55f;
      Samples hat = M().NoiseBurst(0.01f, f, MakeVoice(Waveform::WhiteNoise, {0.001f, 0.03f, 0.0f, 0.04f}, hats * v,
                                                       static_cast<std::uint32_t>(100 + k)));
      M().MixInto(out, hat, beat * 0.5f * static_cast<float>(k));
    }
  }
  FoldLoop(M(), out, length);
  return out;
}

Samples MakeDefaultTheme() {
  const float beat = 0.6f;  // 100 beats a minute
  std::vector<Bar> bars = {{{"C4", "E4", "G4"}, "C3"}, {{"A3", "C4", "E4"}, "A2"},
                           {{"F3", "A3", "C4"}, "F2"}, {{"G3", "B3", "D4"}, "G2"},
                           {{"C4", "E4", "G4"}, "C3"}, {{"E3", "G3", "B3"}, "E2"},
                           {{"F3", "A3", "C4"}, "F2"}, {{"G3", "B3", "D4"}, "G2"}};
  // Lengths are tied to the beat, so the tempo can change without the tune drifting from the
  // chords. Each line of the melody fills two bars, so the four lines make 32 beats, the same as
  // the eight bars: 19.2 s.
  const float q = beat;
  const float e = beat * 0.5f;
  std::vector<Note> melody = {
      {"E5", q}, {"G5", e}, {"E5", e}, {"D5", q}, {"C5", q},      {"C5", q}, {"E5", e}, {"A5", e}, {"G5", q * 2},
      {"A5", q}, {"G5", e}, {"F5", e}, {"E5", q}, {"C5", q},      {"D5", q}, {"E5", e}, {"D5", e}, {"B4", q * 2},
      {"E5", q}, {"G5", e}, {"C6", e}, {"B5", q}, {"G5", q},      {"G5", q}, {"E5", e}, {"D5", e}, {"B4", q * 2},
      {"A4", q}, {"C5", e}, {"F5", e}, {"E5", q}, {"C5", q},      {"D5", q * 2}, {"-", q * 2},
  };
  const engine::Voice lead = MakeVoice(Waveform::Triangle, {0.01f, 0.25f, 0.35f, 0.35f}, 0.32f);
  return MakeTheme(bars, melody, beat, lead, 0.05f, Waveform::Sine);
}

Samples MakeFestiveTheme(int variant) {
  const float beat = 0.5f;  // 120 beats a minute, sleigh-bell hats
  const engine::Voice bell = MakeVoice(Waveform::Sine, {0.002f, 0.35f, 0.15f, 0.4f}, 0.4f);
  if (variant == 0) {
    std::vector<Bar> bars = {{{"G3", "B3", "D4"}, "G2"}, {{"C4", "E4", "G4"}, "C3"},
                             {{"D4", "F#4", "A4"}, "D3"}, {{"G3", "B3", "D4"}, "G2"}};
    // Here the lengths are plain seconds. They add up to 8 s, which matches four bars of 2 s, so a
    // new `beat` needs new note lengths too; the same holds for the other variant.
    std::vector<Note> melody = {{"B4", 0.5f}, {"B4", 0.5f}, {"B4", 1.0f}, {"B4", 0.5f}, {"B4", 0.5f}, {"B4", 1.0f},
                                {"B4", 0.5f}, {"D5", 0.5f}, {"G4", 0.75f}, {"A4", 0.25f}, {"B4", 2.0f}};
    return MakeTheme(bars, melody, beat, bell, 0.09f, Waveform::Triangle);
  }
  std::vector<Bar> bars = {{{"F3", "A3", "C4"}, "F2"}, {{"D3", "F3", "A3"}, "D2"},
                           {{"A#3", "D4", "F4"}, "A#2"}, {{"C4", "E4", "G4"}, "C3"}};
  std::vector<Note> melody = {{"C5", 0.5f}, {"F5", 0.5f}, {"F5", 0.25f}, {"G5", 0.25f}, {"F5", 0.25f}, {"E5", 0.25f},
                              {"D5", 0.5f}, {"D5", 0.5f}, {"D5", 0.5f}, {"G5", 0.5f},  {"G5", 0.25f}, {"A5", 0.25f},
                              {"G5", 0.25f}, {"F5", 0.25f}, {"E5", 1.0f}, {"C5", 1.0f}, {"-", 1.0f}};
  return MakeTheme(bars, melody, beat, bell, 0.09f, Waveform::Triangle);
}

Samples MakeSeaTheme() {
  // Slow pads over waves of filtered noise.
  const float beat = 0.75f;
  std::vector<Bar> bars = {{{"D4", "F#4", "A4"}, "D3"}, {{"B3", "D4", "F#4"}, "B2"},
                           {{"G3", "B3", "D4"}, "G2"}, {{"A3", "C#4", "E4"}, "A2"}};
  std::vector<Note> melody = {{"F#5", 1.5f}, {"E5", 0.75f}, {"D5", 0.75f}, {"B4", 3.0f},
                              {"D5", 1.5f}, {"E5", 0.75f}, {"F#5", 0.75f}, {"E5", 3.0f}};
  const engine::Voice lead = MakeVoice(Waveform::Sine, {0.05f, 0.4f, 0.4f, 0.6f}, 0.3f);
  Samples s = MakeTheme(bars, melody, beat, lead, 0.0f, Waveform::Triangle);
  // 16 beats, the four bars of the theme: 12 s. It must agree with the bars above, since the waves
  // are spaced by a quarter of it, at 0, 3, 6 and 9 s, and the second fold cuts to it.
  const float length = beat * 16.0f;
  Filter surf{Filter::Kind::LowPass, 900.0f, 0.7f};
  for (int k = 0; k < 4; ++k) {
    Samples wave = M().NoiseBurst(1.6f, surf, MakeVoice(Waveform::PinkNoise, {1.0f, 0.6f, 0.0f, 0.2f}, 0.22f,
                                                        static_cast<std::uint32_t>(40 + k)));
    M().MixInto(s, wave, length / 4.0f * static_cast<float>(k));
  }
  // MakeTheme has already folded its own tails; this fold brings the buffer back to the loop's
  // length whatever the waves added.
  FoldLoop(M(), s, length);
  return s;
}

// The themes: a name, how to make it; all at the music rate and peak.
struct ThemeRecipe {
  const char* name;
  Samples (*make)();
};

// The order must follow the values of SoundBank::Theme, because RecipeOf uses the enum value as
// the index and does no range check. The names are also the keys in the sample store.
const ThemeRecipe kThemes[] = {
    {"theme_default", MakeDefaultTheme},
    {"theme_festive_1", [] { return MakeFestiveTheme(0); }},
    {"theme_festive_2", [] { return MakeFestiveTheme(1); }},
    {"theme_sea", MakeSeaTheme},
};
constexpr float kThemePeak = 0.6f;

const ThemeRecipe& RecipeOf(SoundBank::Theme theme) { return kThemes[static_cast<int>(theme)]; }

}  // namespace

// Waits until the themes started by Prepare are finished. wait() does not rethrow, so a worker
// that failed causes no exception here.
SoundBank::~SoundBank() {
  for (auto& worker : workers_) {
    if (worker.valid()) worker.wait();
  }
}

SoundBank& SoundBank::Get() { return engine::Engine::Get().GetModule<SoundBank>(); }

// Defines an accessor that builds its clip at the first call and returns the kept one afterwards.
// That first call synthesises on the calling thread unless the store already has the samples. The
// reference points to a member and is good as long as the bank.
#define TRANQUO_CLIP(Fn, member, name, maker, peak) \
  const SoundBank::Clip& SoundBank::Fn() {          \
    if (!member) member = Finish(name, maker, peak); \
    return member;                                  \
  }

// The last value is the peak the samples are scaled to, which sets how loud the sounds are against
// each other.
TRANQUO_CLIP(UIClick, uiClick_, "ui_click", MakeClick, 0.5f)
TRANQUO_CLIP(Favorite, favorite_, "favorite", MakeFavorite, 0.6f)
TRANQUO_CLIP(Unfavorite, unfavorite_, "unfavorite", MakeUnfavorite, 0.5f)
TRANQUO_CLIP(Win, win_, "win", MakeWin, 0.7f)
TRANQUO_CLIP(Lose, lose_, "lose", MakeLose, 0.6f)
TRANQUO_CLIP(Tick, tick_, "tick", MakeTick, 0.55f)
TRANQUO_CLIP(Whistle, whistle_, "whistle", MakeWhistle, 0.6f)
TRANQUO_CLIP(Applause, applause_, "applause", MakeApplause, 0.7f)

#undef TRANQUO_CLIP

const SoundBank::Clip& SoundBank::ThemeClip(Theme theme) {
  // If Prepare is still making this theme, Finish waits for that worker instead of making it
  // again. M() must be passed because the recipes synthesise at the music rate.
  Clip& clip = themes_[static_cast<int>(theme)];
  if (!clip) {
    const ThemeRecipe& recipe = RecipeOf(theme);
    clip = Finish(recipe.name, recipe.make, kThemePeak, M());
  }
  return clip;
}

const SoundBank::Clip& SoundBank::FestiveTheme(int index) {
  // Index 0 is the first festive theme; any other value gives the second.
  return ThemeClip(index == 0 ? Theme::Festive1 : Theme::Festive2);
}

const std::vector<SoundBank::Clip>& SoundBank::FestiveThemes() {
  // Filled once through FestiveTheme, so the first call may have to synthesise the festive themes
  // before it returns.
  if (festive_.empty()) {
    for (int i = 0; i < kFestiveThemeCount; ++i) festive_.push_back(FestiveTheme(i));
  }
  return festive_;
}

// Does nothing for a theme that is made or being made. If another thread starts the same theme
// between these checks and the launch, MakeOnce settles it: the extra worker waits and makes
// nothing.
void SoundBank::Prepare(Theme theme) {
  const ThemeRecipe& recipe = RecipeOf(theme);
  if (IsMade(recipe.name)) return;
  {
    SampleStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    if (store.making.count(recipe.name)) return;
  }
  // The future has to be kept: the destructor of one returned by std::async waits for its task, so
  // dropping it would make this call block. The captured recipe lives in a static table and
  // outlasts the worker. An exception stays in the future, and the next request makes the theme
  // again.
  workers_.push_back(std::async(std::launch::async, [&recipe] { MakeOnce(recipe.name, recipe.make, kThemePeak); }));
}

// False while a worker is still busy with the theme. A clip this bank already holds keeps the
// answer true even after Forget.
bool SoundBank::IsReady(Theme theme) const {
  return themes_[static_cast<int>(theme)] != nullptr || IsMade(RecipeOf(theme).name);
}

// Returns a copy taken under the lock, in the order in which the sounds were finished.
std::vector<SoundBank::Made> SoundBank::Synthesised() {
  SampleStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.order;
}

void SoundBank::Forget() {
  SampleStore& store = Store();
  std::unique_lock<std::mutex> lock(store.mutex);
  // Waits for running work, since a maker finishing after the clearing would put its samples back.
  // The wait releases the mutex, which the makers need to finish. Clips held by banks stay; a clip
  // requested later is synthesised anew.
  store.finished.wait(lock, [&store] { return store.making.empty(); });
  store.made.clear();
  store.order.clear();
}

}  // namespace Tranquo
