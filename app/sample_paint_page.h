#pragma once
// "EngineSamplePainting": the engine showcase's painting page — a canvas the finger paints on
// (a brush traces a loop by itself at first), a ball whose texture is painted through its mesh
// with a sphere brush, the covered share of the canvas, and buttons that change the colour and
// clear everything. `tranquo --scene EngineSamplePainting` opens it.

namespace engine {
class Engine;
}

namespace app {

inline constexpr const char* kSamplePaintSceneName = "EngineSamplePainting";
void RegisterSamplePaintPage(engine::Engine& engine);

}  // namespace app
