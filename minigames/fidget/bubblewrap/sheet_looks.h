#pragma once
// Shows the sheet and its bubbles in pictures painted at the density they are shown at (screen
// pixels per world unit: the camera's times the sheet's scale), so each screen pixel shows one
// of their pixels. Picked when the scene is built, and again once the shown size has settled at
// another density (a banner came or went): painting takes a moment, so not while it changes.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/fidget/bubblewrap/bubble.h"

namespace Tranquo::MiniGame::BubblWrap {

class SheetLooks : public engine::Component {
 public:
  // Frames a new density must hold before the pictures follow it.
  static constexpr int kSettleFrames = 10;

  engine::Weak<engine::Camera> camera;  // Camera::main() when empty
  engine::Weak<engine::SpriteRenderer> plastic;
  std::vector<engine::Weak<Bubble>> bubbles;

  // Screen pixels per world unit of an orthographic camera.
  static float PixelsPerUnit(const engine::Camera& camera);
  // Screen pixels per world unit of the sheet as it stands now (0 without a camera).
  float ShownDensity() const;
  // The density the pictures on the sheet were painted for.
  float density() const { return density_; }
  // The pictures for the density of now on the sheet and every bubble.
  void Apply();

 protected:
  void LateUpdate() override;

 private:
  float density_ = 0.0f;
  float pending_ = 0.0f;
  int steadyFrames_ = 0;
};

}  // namespace Tranquo::MiniGame::BubblWrap
