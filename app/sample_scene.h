#pragma once
// "EngineSample": a showcase of what the engine draws and how it is touched — sprites of drawn
// shapes, a lit 3D box and sphere, 3D text, particles, and an interface with a button, a slider
// and a scroll list. It belongs to no game; `tranquo --scene EngineSample` opens it.

namespace engine {
class Engine;
}

namespace app {

inline constexpr const char* kSampleSceneName = "EngineSample";
void RegisterSampleScene(engine::Engine& engine);

}  // namespace app
