#pragma once
// The wind-up music box. Holding the crank's pin opens it: the lid swings up, the little stars
// rise out of it and the room's dimming veil fades away. Turning the crank with the finger plays
// a note at most every 0.35 s and makes the stars bob and spin with the crank's direction.
// Letting go of the pin closes the box again.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "toolkit/helpers.h"

namespace Tranquo::MiniGame::MusicBox {

class Lid : public engine::Component {
 public:
  engine::Tween tweenRotate;
  // Turns to world Euler angles over `duration`, in place of a turn under way.
  void RotateTo(const glm::vec3& angles, float duration);
};

// The box's overlay sprite: a veil over the room that lifts while the box plays.
class Light : public engine::Component {
 public:
  engine::Tween tween;
  engine::Weak<engine::SpriteRenderer> sprite;
  // Fades to an opacity over `duration`, in place of a fade under way.
  void FadeTo(float alpha, float duration);
};

class Crankshaft : public engine::Component {
 public:
  float speed = 540.0f;          // degrees per second it follows the finger at most
  glm::vec3 lastRotate{0.0f};    // its Euler angles before the last turn step

  // One step toward a turn of `degrees` about world Z.
  void TurnToward(float degrees, float deltaTime);
};

class Star : public engine::Component {
 public:
  static constexpr float kLow = -0.7f;  // the stars bob between this local height and 0

  engine::Tween tweenMove;
  engine::Weak<engine::GameObject> iconStar;  // the spinning icon
  engine::Weak<Crankshaft> crankshaft;
  float speed = 3.0f;             // bobbing speed; its sign is the direction
  glm::vec3 angle{0.0f, 0.0f, 2.0f};  // spin per frame, degrees
  glm::vec3 lastCrankshaftRotate{0.0f};
  int flat = 0;  // the crank's direction last frame: 1 its Z angle fell, -1 it rose, 0 still

  // Moves to a local position over `duration`, in place of a move under way.
  void MoveTo(const glm::vec3& local, float duration);

 protected:
  void Start() override;
  void Update() override;
};

class BoxMusic : public engine::Component {
 public:
  static constexpr float kNoteGap = 0.35f;  // seconds, at least, between two notes

  engine::Weak<Lid> lid;
  glm::vec3 angleLidDown{0.0f};
  glm::vec3 angleLidUp{0.0f, 0.0f, 95.0f};
  std::vector<engine::Weak<Star>> stars;
  glm::vec3 posStarDown{0.0f, -4.8f, 0.0f};
  glm::vec3 posStarUp{0.0f, -0.35f, 0.0f};
  glm::vec3 posStarZeroUp{0.0f, -0.2f, 0.0f};
  float timeClose = 0.5f;
  float timeOpen = 0.8f;
  std::vector<std::shared_ptr<engine::AudioClip>> music;
  int index = -1;       // the clip drawn last
  float getTime = 0.0f;  // scene time of the last note
  engine::Weak<Light> light;

  void Open();
  void Close();
  // A random note, unless the last one was less than 0.35 s ago.
  void PlaySound();
  int notesPlayed() const { return notesPlayed_; }

 protected:
  void Start() override;

 private:
  int notesPlayed_ = 0;
};

// The pin on the crank that the player holds; while held, the crank follows the finger.
class DragWristPin : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Weak<BoxMusic> boxMusic;
  engine::Weak<engine::Camera> mainCamera;
  glm::vec3 posPlane{0.0f};
  glm::vec3 directionPlane{0.0f, 0.0f, -1.0f};
  engine::Weak<Crankshaft> crankshaft;
  bool isDrag = false;
  engine::Touch touch;
  QuorTools::Plane plane;
  engine::Ray ray;
  float distance = 0.0f;
  glm::vec3 hitPoint{0.0f};

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 protected:
  void Start() override;
  void Update() override;
};

// A soft ring that breathes round the pin while nobody holds it: "hold me".
class PinHint : public engine::Component {
 public:
  engine::Weak<DragWristPin> pin;

 protected:
  void LateUpdate() override;
};

}  // namespace Tranquo::MiniGame::MusicBox
