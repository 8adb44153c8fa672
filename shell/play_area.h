#pragma once
// The part of the screen a game may play on: the whole screen less the banner ads on it. A game
// lays its play field out inside it (and again when it changes: a banner comes in a moment after
// the game starts), so no ad ever covers what the player has to touch.
//
//   engine::Rect area = Tranquo::PlayArea::WorldRect(*camera);  // world units of that camera

#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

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
  // The same on a ground plane (world height groundY) seen by a camera looking down on it: x
  // across the screen, and the rectangle's y standing for world z (up the screen). For a tilted
  // perspective camera, the largest rectangle inside what it sees of the plane.
  static engine::Rect GroundRect(const engine::Camera& camera, float groundY = 0.0f);
  // The same on the picture plane at world depth z, for a perspective camera looking along +z (for
  // an orthographic one it is WorldRect).
  static engine::Rect PlaneRect(const engine::Camera& camera, float z);
};

// Keeps an object that moves on its own (a steered machine, a dragged toy) inside the play area
// of a camera: after every update it is pushed back inside, with margins (world units from each
// edge, the reach of the object's parts round its origin) kept free. On the picture plane (x and
// y) or, for a camera looking down, on the ground (x and z).
//
//   auto* keep = machine->AddComponent<Tranquo::KeepInPlayArea>();
//   keep->onGround = true;  keep->margins = {1.0f, 1.0f, 1.0f, 1.0f};
class KeepInPlayArea : public engine::Component {
 public:
  struct Margins {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
  };
  engine::Weak<engine::Camera> camera;  // the main camera when unset
  bool onGround = false;
  float groundY = 0.0f;
  Margins margins;

  // Where `point` is pushed to: inside the play area less the margins (its middle, where the
  // margins leave no room).
  glm::vec3 Inside(glm::vec3 point) const;
  void Keep();

 protected:
  void Start() override { Keep(); }
  void LateUpdate() override { Keep(); }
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
// The camera's height moves; its x stays as built, and so does its size unless contentHalfWidth
// asks for a wider view (content from -contentHalfWidth to +contentHalfWidth across).
class CentreInPlayArea : public engine::Component {
 public:
  engine::Weak<engine::Camera> camera;
  float contentTop = 0.0f;
  float contentBottom = 0.0f;
  float contentHalfWidth = 0.0f;  // 0: the width sets nothing
  float topRoom = 240.0f;  // screen pixels kept for the home bar

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
  float builtSize_ = 0.0f;
};

// Keeps a piece of the scene (a drum kit, a keyboard, an animal on its stage) inside the play area
// of an orthographic camera: scaled down (never past maxScale) until its box fits between the rooms
// kept free at the area's top and bottom (and across the area's width, when fitWidth), then placed
// in the middle of what is left, or against its top. It follows the banners as they come and go,
// but not the camera's own effects: the area is the one the camera sees standing where it stood
// when the fit first ran, so a shake of the camera shows.
//
//   auto* fit = kit->AddComponent<Tranquo::FitInPlayArea>();
//   fit->boxMin = {-5.3f, -7.1f};  fit->boxMax = {5.3f, 6.9f};  fit->topRoom = 2.3f;
class FitInPlayArea : public engine::Component {
 public:
  engine::Weak<engine::Camera> camera;  // the main camera when unset
  glm::vec2 boxMin{-1.0f};              // the piece's box at scale 1, about the object's origin
  glm::vec2 boxMax{1.0f};
  float topRoom = 0.0f;  // world units kept free under the area's top (the home bar) ...
  float bottomRoom = 0.0f;  // ... and over its bottom
  bool fitWidth = true;   // false: only the height sets the scale
  bool alignTop = false;  // true: against the top room rather than in the middle
  float minScale = 0.1f;
  float maxScale = 1.0f;
  bool scaleDepth = false;  // true: the depth (z) scales with the piece too
  // Runs after a fit that moved or scaled the piece (to move what rests on it).
  std::function<void(engine::Transform&)> onMoved;

  void Fit();

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  bool hasRest_ = false;
  glm::vec3 cameraRest_{0.0f};
};

// Moves its object (a camera rig) down the screen by the bottom banner's height, so what stood
// on the screen's bottom edge stands on the banner's top. `down` is the world direction of the
// screen's bottom (for a camera looking down on the ground, {0, 0, -1}).
class LowerByBanner : public engine::Component {
 public:
  glm::vec3 down{0.0f, -1.0f, 0.0f};
  float pixelsPerUnit = 100.0f;  // the rig's camera: screen pixels a world unit

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
  bool hasRest_ = false;
  glm::vec3 rest_{0.0f};
};

}  // namespace Tranquo
