#pragma once
// The hairy-nose face: each nostril holds a set of hairs. A finger that goes down and moves
// 5 pixels grabs the hair under it: a pluck, an "ouch" and the hurt face for a second. The hair
// follows the finger and, once let go, drops and fades; 1.5 s later the set is counted again and
// an empty set grows back in full.

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"

namespace Tranquo::MiniGame::HairyNoses {

class Nostril;
class NostrilHair;

// The face's two looks; the hurt one shows for displayTime seconds and is not restarted while
// it shows.
class FaceEmotion : public engine::Component {
 public:
  engine::Weak<engine::GameObject> normalFace;
  engine::Weak<engine::GameObject> hurtFace;
  float displayTime = 1.0f;
  bool isAnimating = false;

  void HurtEmotion();

 private:
  engine::Routine ShowHurtEmotion();
};

// One hair: a sprite, a collider to pick it by and a body that lets it fall once plucked.
class Hair : public engine::Component {
 public:
  bool isDragging = false;
  engine::Weak<NostrilHair> parentNostril;

  // Plucked hairs never go back into a set's pickable list, even while they still fall.
  bool IsPlucked() const { return plucked_; }

  void Init(NostrilHair* parent) { parentNostril = parent; }
  void StartDragging(const glm::vec3& world);
  void UpdateDragging(const glm::vec3& world);
  // Lets the hair drop: gravity on, a one-second fade, then gone.
  void StopDragging();
  void SetOrderInLayer(int order);

 private:
  void PlaceAt(const glm::vec3& world);
  bool plucked_ = false;
};

// The hair set of one nostril; it follows one finger at a time.
class NostrilHair : public engine::Component {
 public:
  static constexpr float kRecheckDelay = 1.5f;  // seconds after a release

  std::vector<engine::Weak<Hair>> listHairs;
  std::vector<std::shared_ptr<engine::AudioClip>> _soundPickHair;  // one drawn per pluck
  std::vector<std::shared_ptr<engine::AudioClip>> _soundOugh;
  engine::Weak<Nostril> nostril;
  engine::Weak<Hair> currentHair;
  engine::Weak<engine::Camera> mainCamera;
  int activeTouchId = -1;
  glm::vec2 initialTouchPosition{0.0f};
  bool isValidTouch = false;
  bool hasMoved = false;
  float minimumDistance = 5.0f;  // screen pixels

  void Init(Nostril* parent, engine::Camera* camera);
  void PopulateHairs();
  // Grabs the hair of this set under the point (the one nearest it where hit areas overlap) and
  // drags it from `dragFrom`; false when there is none.
  bool OnPointerDown(glm::vec2 screen);
  bool OnPointerDown(glm::vec2 screen, glm::vec2 dragFrom);
  void OnDrag(glm::vec2 screen);
  void OnPointerUp();
  void HandleTouchCanceledWithMovement();

 protected:
  void Update() override;

 private:
  glm::vec3 WorldPoint(glm::vec2 screen) const;
  Hair* PickableHairAt(glm::vec2 screen) const;
  engine::Routine DelayCheck();
};

class Nostril : public engine::Component {
 public:
  engine::Template nostrilHairPrefab;  // a set whose children are the hairs
  engine::Weak<FaceEmotion> emotion;
  engine::Weak<engine::Camera> cameraMain;

  // Clears the nostril and grows a fresh, full set in it.
  void ClearAndSpawnNostrilHairs();
  void HurtEmotion();
  NostrilHair* CurrentSet() const { return current_.get(); }

 protected:
  void Start() override { ClearAndSpawnNostrilHairs(); }

 private:
  engine::Weak<NostrilHair> current_;
};

// Marks the scene's game object; it has nothing to do.
class GameManager : public engine::Component {};

}  // namespace Tranquo::MiniGame::HairyNoses
