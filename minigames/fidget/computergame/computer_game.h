#pragma once
// The desk computer: a 3D desk with a monitor and a mouse. A finger pushes the mouse across the
// desk and the cursor on the screen follows its travel (desk depth becomes screen height). Over
// the target the cursor turns into a hand, and a click then bursts the target: it jumps to a new
// place, the score on the screen goes up and an interstitial is asked for. Every press and
// release of the button clicks, puffs a little smoke and gives a light haptic pulse.

#include <memory>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/tween/tween.h"
#include "toolkit/effect.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::SharedObjects {
class RandomPositionZone;
}

namespace Tranquo::MiniGame::ComputerGame {

class Target;

class Cursor : public engine::Component {
 public:
  float mouseSensitive = 1.4f;
  float boundX = 3.0f;
  float boundY = 1.9f;
  // How near the cursor's tip must come to the target's middle to be over it (world units).
  float reach = 0.45f;
  engine::SpritePtr arrowMaterial, handMaterial;  // the two looks
  engine::Weak<engine::SpriteRenderer> CursorMeshRenderer;
  bool isOverTarget = false;

  // Moves by a mouse movement d (world units on the desk).
  void ChangePosition(const glm::vec3& d);
  // Over the target or not, from where both are now; only the target counts.
  void RefreshOverTarget();

 protected:
  void Start() override;
  void LateUpdate() override { RefreshOverTarget(); }

 private:
  void SetOverTarget(bool over);
};

class Target : public engine::Component {
 public:
  void SetPosition(const glm::vec3& world) { transform().SetPosition(world); }
  glm::vec3 GetPosition() const { return transform().position(); }
};

class Mouse : public engine::Component,
              public engine::IPointerDownHandler,
              public engine::IDragHandler,
              public engine::IPointerUpHandler {
 public:
  float force = 60.0f;
  glm::vec3 mousePoint{0.0f};
  glm::vec3 offsetStart{0.0f};
  engine::Weak<Cursor> cursor;
  glm::vec3 oldPos{0.0f}, newPos{0.0f};
  bool isHolding = false;
  glm::vec3 cacheDeltaChangePos{0.0f};
  glm::vec3 cacheDirection{0.0f};
  engine::Ray ray;
  // The desk plane: through the origin, normal up.
  glm::vec3 planeNormal{0.0f, 1.0f, 0.0f};
  float planeDistance = 0.0f;

  engine::Rigidbody* rb();
  // Where a ray meets the desk plane; false when it misses (parallel, or the plane behind it).
  bool Raycast(const engine::Ray& r, glm::vec3& point) const;

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  bool FingerOnPlane(const engine::PointerEventData& data);
  engine::Weak<engine::Rigidbody> rb_;
};

class MouseButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static constexpr float kMoveSeconds = 0.05f;

  std::shared_ptr<engine::AudioClip> downAudioClip, upAudioClip;
  float downPos = 0.0f, upPos = 0.0f;
  engine::Weak<QuorTools::Effect::Effect> smokeEffect;

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 private:
  void MoveTo(float y);
  engine::Tween move_;
};

class ComputerGameManager : public QuorTools::Singleton<ComputerGameManager> {
 public:
  engine::Weak<Cursor> cursor;
  engine::Weak<Target> target;
  engine::Weak<SharedObjects::RandomPositionZone> randomPositionZone;
  int score = 0;
  engine::Weak<engine::TextMesh> scoreTextMesh;
  engine::Template burstEffect;  // an Effect

  // The button went down: a hit when the cursor is over the target.
  void OnClickAButton();

 protected:
  void Start() override;

 private:
  void PlaceTarget();
};

}  // namespace Tranquo::MiniGame::ComputerGame
