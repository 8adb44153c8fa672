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

// Keeps the stage (animal and hand) inside the play area, between the top bar and the animal row;
// the hand's resting place follows the stage.
class DentistFit : public engine::Component {
 public:
  engine::Weak<engine::Camera> camera;
  engine::Weak<Hand> hand;
  glm::vec3 handRestLocal{-1.2f, 5.0f, -0.5f};  // in the stage
  float topRoom = 3.6f;
  float bottomRoom = 3.8f;
  float stageTop = 4.2f;     // the open jaw above the stage's origin
  float stageBottom = 3.8f;  // the lower jaw below it

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
};

void BuildCrocodileDentistScene(engine::Scene& scene);
void Register();

}  // namespace Tranquo::MiniGame::CrocodileDentist
