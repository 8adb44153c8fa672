#pragma once
// The animal-dentist scene: the clinic backdrop, the stage with the animal and the gloved hand,
// the animal row at the bottom (hidden by the first tooth tap) and a small button that brings it
// back.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "toolkit/game_ids.h"

namespace Tranquo::MiniGame::CrocodileDentist {

class Hand;

inline constexpr const char* kSceneName = "CrocodileDentistScene";
// Teeth on every animal's lower jaw.
inline constexpr int kTeethCount = 6;

// An animal template: jaw, gum, lower jaw and a row of teeth.
engine::Template AnimalTemplate(QuorTools::AnimalDentistId id);

void BuildCrocodileDentistScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::CrocodileDentist
