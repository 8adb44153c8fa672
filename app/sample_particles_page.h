#pragma once
// "EngineSampleParticles": the engine showcase's particle page — fireworks (stretched, additive
// rockets that burst into sparks where they die), a confetti fountain of random shapes that turn
// and flutter, a comet trailing sparks by the distance it moves, soap bubbles that pop through a
// sprite sheet, and stars in the interface that fly from a button to a counter, which counts
// them once all have arrived.
// `tranquo --scene EngineSampleParticles` opens it.

namespace engine {
class Engine;
}

namespace app {

inline constexpr const char* kSampleParticlesSceneName = "EngineSampleParticles";
void RegisterSampleParticlesPage(engine::Engine& engine);

}  // namespace app
