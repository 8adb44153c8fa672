#pragma once
// "EngineSampleSimulation": the engine showcase's simulation page — coloured ropes crossing on a
// tilted board (a loose end swinging), a glossy slime blob dented by a pressing finger, a path
// found around walls on a small grid, a gesture read back and a virtual joystick's direction.
// `tranquo --scene EngineSampleSimulation` opens it.

namespace engine {
class Engine;
}

namespace app {

inline constexpr const char* kSampleSimSceneName = "EngineSampleSimulation";
void RegisterSampleSimPage(engine::Engine& engine);

}  // namespace app
