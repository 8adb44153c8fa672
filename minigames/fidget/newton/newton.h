#pragma once
// Newton's cradle: a row of chrome balls, each on a hinge. A finger grabs a ball (a ray cast
// straight down from the finger finds it) and pulls it aside on a short stiff spring to a drag
// body that follows the finger; let go, it swings into the row and the knock travels through.
// Hard knocks click; each ball's shadow on the base follows it and fades as it swings up.
// While the settings popup is open nothing can be grabbed and the clicks are muted.

#include <any>
#include <array>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/physics2d/joint2d.h"
#include "engine/physics2d/physics2d_types.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/input/input.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::Newton {

// The hinged body of one ball; its origin is the hinge, the ball hangs kBallDrop below it.
class Pendulum : public engine::Component {
 public:
  static constexpr float kBallDrop = 7.7f;
  static constexpr float kMaxSwing = 24.0f;  // degrees a ball swings out from hanging

  // Where a held ball goes for a finger at `finger`: on its swing round the hinge at `hinge`,
  // towards the finger, no farther out than kMaxSwing.
  static glm::vec3 HeldAt(glm::vec3 hinge, glm::vec3 finger);

  engine::Weak<engine::SpringJoint2D> springJoint2D;  // while grabbed

  // A stiff short spring from the ball to `body` (the drag body).
  void AddSpringjoin2D(engine::Rigidbody2D* body);
  void DestroySpringjoin2D();
};

// A ball's collider and its knock.
class GrayBall : public engine::Component, public engine::ICollisionHandler2D {
 public:
  // The knock clicks when the signed x of the relative velocity times the other mass reaches this.
  static constexpr float kClickThreshold = 99.0f;

  std::shared_ptr<engine::AudioClip> clipCollision;
  engine::AudioSource* AudioSource();

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  // The knock's strength as the click test reads it.
  static float Impact(const engine::Collision2D& collision);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSettingPopupOpened(QuorTools::EventName key, const std::any& payload);
  engine::Weak<engine::AudioSource> audioSource_;
};

// A ball's shadow on the base: follows the ball sideways, fades as it swings up.
class ShowdownBall : public engine::Component {
 public:
  static constexpr float kFadeAngle = 40.0f;  // degrees: no shadow from here up

  engine::Weak<GrayBall> grayBall;
  engine::Weak<Pendulum> pendulum;
  std::array<engine::Weak<engine::SpriteRenderer>, 2> shadowBall;
  std::array<float, 2> alphaStart{1.0f, 1.0f};
  engine::Color color = engine::Color::White();
  float alpha = 1.0f;

  // |the pendulum's swing| in degrees from its Z rotation in [0, 360), above 320 read as negative.
  static float SwingAngle(float zDegrees);
  // A shadow's opacity for a swing.
  static float Opacity(float start, float swingDegrees);

 protected:
  void Start() override;
  void Update() override;
};

// The finger: grabs, drags and lets go.
class NewTonControl : public QuorTools::Singleton<NewTonControl> {
 public:
  engine::Weak<engine::Rigidbody2D> dragBall;
  engine::Weak<engine::Camera> myCamera;
  glm::vec3 worldPos{0.0f};
  engine::Weak<Pendulum> pendulum;  // the grabbed one
  bool _isDrag = true;
  engine::RaycastHit2D hitDown;
  engine::Touch touch;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  glm::vec3 ToWorld(glm::vec2 screen) const;
  void OnSettingPopupOpened(QuorTools::EventName key, const std::any& payload);
};

}  // namespace Tranquo::MiniGame::Newton
