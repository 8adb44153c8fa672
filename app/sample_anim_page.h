#pragma once
// "EngineSampleAnimation": the engine showcase's animation page — two walking skeletons (one
// re-skinned by a button, one that jumps and walks on) and a small one drawn in the interface; a
// pendulum run by an animator whose speed parameter a button raises and whose swing event counts
// swings; a heart pulsing with the simple animation component.
// `tranquo --scene EngineSampleAnimation` opens it.

namespace engine {
class Engine;
}

namespace app {

inline constexpr const char* kSampleAnimSceneName = "EngineSampleAnimation";
void RegisterSampleAnimPage(engine::Engine& engine);

}  // namespace app
