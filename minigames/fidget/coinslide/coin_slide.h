#pragma once
// The coin slide: three coins on a table seen from above. A band runs from the root coin to one
// of the two others (the child); the third is free. A finger drags any coin on a spring. When the
// free coin is pushed into the band, the band jumps to it and the former child goes free. The
// camera follows the pair of coins lying farthest apart and zooms out as they spread.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joint2d.h"
#include "engine/physics2d/physics2d_types.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/tween/tween.h"

namespace Tranquo::MiniGame::CoinSlide {

class Ribbon;

// The finger drag: a spring from the coin under the press to the finger, until it lifts.
class Coins : public engine::Component {
 public:
  int layer = 1 << 8;  // layers of the draggable coins
  float damping = 1.0f;
  float frequency = 5.0f;
  float addforce = 650.0f;  // the spring's maximum force
  engine::Weak<engine::TargetJoint2D> targetJoint;
  glm::vec3 worldPos{0.0f};
  engine::Weak<engine::Rigidbody2D> body;
  engine::Weak<engine::Collider2D> collider;

 protected:
  void Update() override;
};

class CoinsCollider : public engine::Component, public engine::ICollisionHandler2D, public engine::ITriggerHandler2D {
 public:
  engine::Weak<Ribbon> ribbon;
  std::shared_ptr<engine::AudioClip> clipCollider;

  bool IsConnect() const { return isConnect_; }
  void SetIsConnect(bool connect);
  // Whether this coin may take the band when it runs into it: not the root, not the child, and
  // not a coin just freed by an exchange that still lies across the band.
  bool CanTakeBand() const;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  // Whether the coin lies across the band as it runs now.
  bool OverlapsBand() const;

 protected:
  void Update() override;

 private:
  bool isConnect_ = false;
  // False from being freed until the coin no longer lies across the band. Measured, not taken
  // from trigger exits: the band's box is rebuilt as it stretches, which ends and begins its
  // contacts again.
  bool clearOfBand_ = true;
};

// The band's trigger box: laid over the band every frame.
class TriggerRibbon : public engine::Component {
 public:
  engine::Weak<engine::BoxCollider2D> boxCollider;
  engine::Weak<Ribbon> ribbon;
  glm::vec3 thisPos{0.0f};
  glm::vec3 thisRotation{0.0f};
  glm::vec3 sizeBoxCollider2D{1.0f, 1.0f, 1.0f};
  float angle = 0.0f;
  float distance = 0.0f;

  // Lays the box from one end of the band to the other.
  void Span(const glm::vec3& from, const glm::vec3& to);
};

class Ribbon : public engine::Component {
 public:
  // Seconds after an exchange in which no other exchange happens.
  static constexpr float kExchangeDebounce = 0.25f;

  engine::Weak<TriggerRibbon> triggerRibbon;
  engine::Weak<CoinsCollider> coinsRoot;
  engine::Weak<CoinsCollider> coinsChild;
  std::vector<engine::Weak<CoinsCollider>> listCoins;  // the two coins that take turns as child
  engine::Weak<engine::LineRenderer> lineRenderer;
  glm::vec3 points[2]{};
  int number = 0;  // exchanges so far; its parity picks the next child

  // The band jumps to the other list coin; the child goes free.
  void ExchangeCoins();
  // Whether a free coin running into the band now takes it (not within the debounce time).
  bool AcceptsExchange() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  float lastExchange_ = -1000.0f;
};

// The camera rig: follows the pair of coins with the largest horizontal gap and zooms out as the
// coins spread.
class CameraControll : public engine::Component {
 public:
  static constexpr float kFollowSeconds = 1.0f;
  static constexpr float kHighSize = 11.0f;  // at this size and above the rig stands at height 1.5
  static constexpr float kHighY = 1.5f;
  static constexpr float kMinSpread = 5.0f;  // below this the size stays as it is
  static constexpr float kMaxSpread = 15.5f;
  static constexpr float kSizeMargin = 1.5f;

  float maxDistance = 0.0f;
  engine::Weak<engine::Camera> myCamera;
  glm::vec3 thisPosition{0.0f, 0.0f, -10.0f};
  std::vector<engine::Weak<engine::GameObject>> listCoinsColliders;  // the three coins
  float distances[3]{};

  // The rig's target and the camera's size for three coin positions and the size of now.
  struct Framing {
    glm::vec3 target{0.0f};
    float size = 0.0f;
    float maxDistance = 0.0f;
  };
  static Framing Frame(const glm::vec3 coins[3], float currentSize);

 protected:
  void LateUpdate() override;

 private:
  engine::Tween move_;
  float frameSize_ = 0.0f;  // the framed half height, for the whole screen (0: the camera's at the start)
};

}  // namespace Tranquo::MiniGame::CoinSlide
