#pragma once
// Sound helpers of the machines: running sounds that loop without a seam.

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"

namespace Tranquo::MiniGame::Steered {

// `samples` made `overlap` seconds longer than the loop: the extra tail is cross-faded into the
// start, so the clip plays round and round with no click and no dip.
engine::Samples SeamlessLoop(const engine::Synth& synth, engine::Samples samples, float overlap);

// A running machine: an electric whine at `whineHz` with its harmonics over air rushing through
// a band-pass at `airHz`, `seconds` long, looping.
std::shared_ptr<engine::AudioClip> MachineLoop(std::string name, float whineHz, float airHz, float seconds,
                                               float whineLevel, std::uint32_t seed);

}  // namespace Tranquo::MiniGame::Steered
