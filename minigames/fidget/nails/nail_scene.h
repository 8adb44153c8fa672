#pragma once
// The nail salon scene, registered under its catalogue scene name.
//
//   Tranquo::MiniGame::NailPaint::Register();  // before Tranquo::RegisterScenes(engine)

#include "engine/core/scene.h"

namespace Tranquo::MiniGame::NailPaint {

inline constexpr const char* kSceneName = "NailsScene";

void BuildNailsScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::NailPaint
