#pragma once
// Scene pieces several mini-games share: a multi-finger drag of 3D bodies through hinge pivots,
// random spawn points and spawn boxes, the stress meter with its emoji face, a swipe detector,
// camera fitting for long and short screens, walls that frame the screen, and a camera shake.
// Each is a component configured by the values set on its object.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/core/routine.h"
#include "engine/input/input.h"
#include "engine/physics3d/joint.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "toolkit/effect.h"
#include "toolkit/helpers.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::SharedObjects {

// A body the drag handler can hold. Implemented by a component of the body's object.
class IRigidbodyDragable {
 public:
  virtual ~IRigidbodyDragable() = default;
  virtual bool IsAllowToMove() const = 0;
  virtual void SetIsAllowToMove(bool allow) = 0;
  virtual engine::Rigidbody* ThisRigidbody() = 0;
  virtual void OnBeforeReleasePivot() = 0;
  virtual void OnAfterReleasePivot() = 0;
};

// The point a finger holds: a hinge from this object to the dragged body.
class PivotJoint : public engine::Component {
 public:
  engine::Weak<engine::HingeJoint> hj;  // found on this object on first use
  engine::Weak<engine::Rigidbody> rb;   // likewise
  float moveForce = 0.0f;

  engine::HingeJoint* Hinge();
  engine::Rigidbody* Body();
  // The body it drags; none once that body's component is gone.
  IRigidbodyDragable* ConnectedDragable() const;
  void SetConnectedBody(IRigidbodyDragable* body);
  void SetPosition(const glm::vec3& point);
  void SetMassScale(float scale);
  void SetConnectedMassScale(float scale);

 private:
  IRigidbodyDragable* connected_ = nullptr;
  engine::Weak<engine::Component> connectedOwner_;
};

class RigidbodyDragHandler : public engine::Component {
 public:
  struct TouchData {
    engine::Touch touch;  // as first seen
    int fingerId = 0;
    engine::Weak<PivotJoint> pivotJoint;
  };

  engine::Weak<engine::Camera> targetCamera;
  QuorTools::Plane targetPlane;
  // Makes one pivot object (a kinematic body with a hinge and a PivotJoint) per grabbing finger.
  std::function<PivotJoint*(engine::Engine&)> pivotTemplate;
  std::vector<TouchData> touchDataList;
  TouchData _cacheTouchData;
  engine::Ray _cacheRay;
  glm::vec3 _cacheTouchPos{0.0f};
  bool isAllowToMove = true;
  bool isDetectByCollider = false;
  int colliderLayerMask = 0;
  float hingeJointMassScale = 0.15f;
  float hingeJointConnectedMassScale = 10.0f;

  // Plane mode.
  void Init(engine::Camera* camera, const QuorTools::Plane& plane, float massScale, float connectedMassScale);
  // Collider mode: the mask is the single bit of layer (mask % 32).
  void Init(engine::Camera* camera, int mask, bool detectByCollider, float massScale, float connectedMassScale);
  // Every frame, from the game.
  void UpdateTouch();
  IRigidbodyDragable* GetDragableItemFromTouch(const engine::Touch& touch, glm::vec3& point);
  // Lets every body go (last record first), without their release notifications.
  void DetachAll();

 private:
  // The finger's point on the plane or a collider; false when the ray misses.
  bool Project(const engine::Ray& ray, glm::vec3& point) const;
  void Release(int fingerId);
};

class RandomPositionSlot : public engine::Component {
 public:
  float dotVisualizeRadius = 0.1f;
  // The positions of the children, in child order.
  std::vector<glm::vec3> AllPos() const;
  glm::vec3 GetARandomPos() const;
};

class RandomPositionZone : public engine::Component {
 public:
  float xAxis = 1.0f;
  float yAxis = 1.0f;
  float zAxis = 1.0f;
  glm::vec3 GetRandomPositionInsideCube(float offsetHigh = 0.0f) const;
};

// The stress meter: a slider whose emoji face follows the value, and which falls by itself.
class StressOutSlider : public engine::Component {
 public:
  engine::Weak<engine::ui::Slider> slider;  // found on this object on first use
  engine::Weak<engine::ui::Image> emojiImage;
  std::vector<engine::SpritePtr> emojiList;  // calm first
  int currentEmojiIndex = 0;
  int oldEmojiIndex = 0;
  engine::Weak<QuorTools::Effect::Effect> changeEmojiEffect;
  float reduceValueRate = 1.0f;
  bool isAutoReduceValue = true;

  engine::ui::Slider* ThisSlider();
  void PlusPercentValue(float percent);
  // A raw slider value.
  void SetPercentValue(float value);
  void DOValue(float value, float seconds);
  float SliderValue();
  // The face for a value on a meter with that maximum and that many faces.
  static int EmojiIndexOf(float value, float maxValue, int faces);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnValueChanged(float value);
  int listener_ = 0;
  engine::Weak<engine::ui::Slider> listening_;
};

class SwipeHandler : public engine::Component {
 public:
  std::function<void(float, float, float)> onEndSwipeAction;
  glm::vec2 startPos{0.0f};
  glm::vec2 endPos{0.0f};
  glm::vec2 direction{0.0f};
  float touchTimeStart = 0.0f;
  float touchTimeFinish = 0.0f;
  float timeInterval = 0.0f;
  float throwForceInXandY = 1.0f;
  float throwForceInZ = 50.0f;
  bool isClickingOverUI = false;

 protected:
  void Update() override;
};

namespace MiniGameCamera {

class MiniGameCamera : public engine::Component {
 public:
  engine::Weak<engine::Camera> cam;
  float ZoomIndex = 0.6f;
  float defaultOrthoSize = 0.0f;
  float defaultFOV = 0.0f;

  float ScreenRatio() const;
  int hight() const;
  int width() const;
  void Calculate();

 protected:
  void Awake() override;

 private:
  engine::Camera* Cam();
};

}  // namespace MiniGameCamera

class ThrowBallGameCamera : public engine::Component {
 public:
  engine::Weak<engine::Camera> cam;
  float shortScreenFov = 60.0f;

 protected:
  void OnEnable() override;
};

namespace ScreenBorderWall2D {

class ScreenBorderWall2D : public engine::Component {
 public:
  float SizeX() const { return transform().localScale().x; }
  float SizeY() const { return transform().localScale().y; }
  void SetPosition(const glm::vec3& point);
  void PlusOffset(const glm::vec3& offset);
};

class ScreenBorderWall2DPlacement : public engine::Component {
 public:
  // As named in the scenes: the wall in bottomWall closes the top edge, leftWall the right edge,
  // and the other two the opposite edges.
  engine::Weak<ScreenBorderWall2D> bottomWall;
  engine::Weak<ScreenBorderWall2D> topWall;
  engine::Weak<ScreenBorderWall2D> leftWall;
  engine::Weak<ScreenBorderWall2D> rightWall;
  glm::vec3 bottomEdgeWorld{0.0f};
  glm::vec3 leftEdgeWorld{0.0f};
  glm::vec3 topEdgeWorld{0.0f};
  glm::vec3 rightEdgeWorld{0.0f};
  engine::Weak<engine::Camera> mainCamera;

  void SetPositionForWall();

 protected:
  void Start() override { SetPositionForWall(); }
};

}  // namespace ScreenBorderWall2D

}  // namespace Tranquo::MiniGame::SharedObjects

namespace Tranquo::MiniGame {

class WallManager : public engine::Component {
 public:
  engine::Weak<engine::Camera> mainCamera;
  engine::Weak<engine::GameObject> leftWall;
  engine::Weak<engine::GameObject> rightWall;
  engine::Weak<engine::GameObject> topWall;
  engine::Weak<engine::GameObject> bottomWall;
  float leftOffset = 0.5f;
  float rightOffset = 0.5f;
  float topOffset = 0.5f;
  float bottomOffset = 0.5f;

  void AdjustWallPositions();

 protected:
  void Start() override { AdjustWallPositions(); }
};

class CameraShake : public QuorTools::Singleton<CameraShake> {
 public:
  engine::Weak<engine::Camera> myCamera;
  float duration = 0.5f;
  float strength = 0.5f;
  int vibrato = 10;
  float randomness = 90.0f;
  bool snapping = false;
  bool fadeOut = true;
  glm::vec3 posStart{0.0f};
  bool isLoopShakePosition = false;

  void ShakeOnce(float shakeDuration, float shakeStrength);
  void DOCameraShake();
  void StopCameraShake();

 protected:
  void Start() override;

 private:
  engine::Routine ShakeLoop();
};

}  // namespace Tranquo::MiniGame
