#pragma once
// The part of the screen a game may play on: the whole screen less the banner ads on it. A game
// lays its play field out inside it (and again when it changes: a banner comes in a moment after
// the game starts), so no ad ever covers what the player has to touch.
//
//   engine::Rect area = Tranquo::PlayArea::WorldRect(*camera);  // world units of that camera

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"

namespace Tranquo {

class PlayArea {
 public:
  // Logical screen pixels that banners take at the bottom and at the top of the screen now.
  static float BannerBottom();
  static float BannerTop();
  // The screen less the banners, in logical screen pixels (origin bottom-left, y up).
  static engine::Rect ScreenRect();
  // The same, in world units of an orthographic camera (its view of the screen's full width).
  static engine::Rect WorldRect(const engine::Camera& camera);
};

// Keeps an interface rectangle that stretches with its parent clear of the banners: its bottom
// and top edges sit where they were built plus the banners' height at that edge (in the canvas's
// units), following the banners as they come and go.
class KeepClearOfBanners : public engine::Component {
 protected:
  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
  bool captured_ = false;
  glm::vec2 builtMin_{0.0f};
  glm::vec2 builtMax_{0.0f};
};

// Keeps a band of world content (an orthographic camera's world y from contentBottom to
// contentTop) in the middle of the free screen: above the banners, below the home bar's room.
// Only the camera's height moves; its size and x stay as built.
class CentreInPlayArea : public engine::Component {
 public:
  engine::Weak<engine::Camera> camera;
  float contentTop = 0.0f;
  float contentBottom = 0.0f;
  float topRoom = 240.0f;  // screen pixels kept for the home bar

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
};

}  // namespace Tranquo
