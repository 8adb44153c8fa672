#pragma once
// Keeps the sheet where a finger can reach all of it: inside the play area (the screen less the
// banner ad), below the room the home bar and the counter keep at the top. With the whole screen
// free the sheet stands at its full size; a banner lifts it and, when the room left is shorter
// than the sheet, shrinks it evenly (bubbles, gaps and colliders alike).

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"

namespace Tranquo::MiniGame::BubblWrap {

class SheetFit : public engine::Component {
 public:
  engine::Weak<engine::Camera> camera;  // Camera::main() when empty
  glm::vec2 sheetSize{10.6f, 16.4f};    // world units at scale 1
  float topRoom = 2.4f;                 // kept free under the top of the screen
  float margin = 0.4f;                  // between the sheet and the bottom (or the banner)

  // Where the sheet goes for a play area (world units): its centre and scale.
  struct Placement {
    glm::vec2 centre{0.0f};
    float scale = 1.0f;
  };
  Placement PlaceIn(const engine::Rect& area) const;
  // Places the sheet for the play area of now.
  void Fit();

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }
};

}  // namespace Tranquo::MiniGame::BubblWrap
