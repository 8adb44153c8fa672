#pragma once
// The mini-fan scene: the camera, the fan pool with the chosen fan, and the fan row at the bottom.
// The toy has no catalogue id: it is opened by its scene name.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "toolkit/game_ids.h"

namespace Bopple::MiniGame::MiniFan {

inline constexpr const char* kSceneName = "MiniFanScene";

// The fan template of a model: the Fan root, its rotor (turning about the root's Y axis, which
// faces the player) and, on the handle, the switch.
engine::Template FanTemplate(QuorTools::FanDataId id);

void BuildMiniFanScene(engine::Scene& scene);
void Register();

}  // namespace Bopple::MiniGame::MiniFan
