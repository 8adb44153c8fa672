#pragma once
// "EngineSample": a showcase of what the engine draws and how it is touched — sprites of drawn
// shapes, a lit 3D box and sphere, 3D text, particles, and an interface with a button, a slider
// and a scroll list. It belongs to no game; `tranquo --scene EngineSample` opens it.

#include "engine/render/color.h"

namespace engine {
class Engine;
class Scene;
}

namespace app {

inline constexpr const char* kSampleSceneName = "EngineSample";
void RegisterSampleScene(engine::Engine& engine);

// The showcase pages' camera: perspective, 60° field, 10 units in front of the page, on the
// page's background colour.
void CreateShowcaseCamera(engine::Scene& s, engine::Color background);

}  // namespace app
