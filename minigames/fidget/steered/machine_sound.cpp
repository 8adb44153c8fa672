/*
 * Synthesizes machine sounds that repeat without a seam: MachineLoop renders more than the loop
 * needs, and SeamlessLoop folds the surplus back into the start.
 */
#include "minigames/fidget/steered/machine_sound.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Tranquo::MiniGame::Steered {

engine::Samples SeamlessLoop(const engine::Synth& synth, engine::Samples samples, float overlap) {
  // Half the samples at most, so the head being written and the tail being read never overlap.
  // With x at 0 the loop below, and its division by x, is skipped.
  const std::size_t x = std::min(synth.FramesFor(overlap), samples.size() / 2);
  const std::size_t length = samples.size() - x;
  for (std::size_t i = 0; i < x; ++i) {
    // At i = 0 the head is silent and samples[length] sounds alone. It follows the last sample
    // kept, so the jump back to the start is continuous.
    const float t = static_cast<float>(i) / static_cast<float>(x);
    // Equal power: the start fades in while the tail that runs on from the end fades out.
    samples[i] = samples[i] * std::sin(t * 1.5707963f) + samples[length + i] * std::cos(t * 1.5707963f);
  }
  samples.resize(length);
  return samples;
}

std::shared_ptr<engine::AudioClip> MachineLoop(std::string name, float whineHz, float airHz, float seconds,
                                               float whineLevel, std::uint32_t seed) {
  engine::Synth synth;
  constexpr float kOverlap = 0.25f;
  // SeamlessLoop cuts the extra 0.25 s off again, which leaves a loop of `seconds`.
  const float total = seconds + kOverlap;
  engine::Samples air = synth.Oscillator(engine::Waveform::PinkNoise, 0.0f, total, seed);
  synth.ApplyFilter(air, engine::Filter{engine::Filter::Kind::BandPass, airHz, 0.8f});
  engine::Samples rumble = synth.Oscillator(engine::Waveform::WhiteNoise, 0.0f, total, seed + 1);
  synth.ApplyFilter(rumble, engine::Filter{engine::Filter::Kind::LowPass, 180.0f, 0.9f});
  const double rate = synth.sampleRate();
  engine::Samples out(air.size(), 0.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double w = 2.0 * 3.14159265358979 * whineHz * t;
    const double whine = std::sin(w) + 0.45 * std::sin(2.0 * w + 0.4) + 0.2 * std::sin(3.0 * w + 1.1);
    out[i] = static_cast<float>(air[i] * 0.9 + rumble[i] * 0.8 + whineLevel * 0.12 * whine);
  }
  engine::Samples loop = SeamlessLoop(synth, std::move(out), kOverlap);
  // Levelled after the cross-fade, since adding head and tail can raise the peak.
  engine::Synth::Normalize(loop, 0.55f);
  return synth.ToClip(std::move(name), std::move(loop));
}

}  // namespace Tranquo::MiniGame::Steered
