/*
 * Gives mini-games touch dragging of physics bodies, random spawn points, a stress meter, swipe
 * throws, and camera and wall fitting. In a drag, a touch picks a body by raycast, a pivot is
 * hinged to it, later touch phases move the pivot, and lifting the finger destroys it between two
 * calls on the body. The meter follows its slider through a listener that lives from enable to
 * disable. Camera sizing and shakes work from values saved at start-up, so these must be captured
 * before the camera is changed. Parts are held weakly, and a missing one often makes the step do
 * nothing.
 */
#include "shell/kit/shared_objects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics.h"
#include "engine/render/screen.h"
#include "engine/tween/tween.h"
#include "toolkit/touch_input.h"

namespace Tranquo::MiniGame::SharedObjects {

// ---------------------------------------------------------------- pivot

engine::HingeJoint* PivotJoint::Hinge() {
  if (!hj.get()) hj = GetComponent<engine::HingeJoint>();
  return hj.get();
}

engine::Rigidbody* PivotJoint::Body() {
  if (!rb.get()) rb = GetComponent<engine::Rigidbody>();
  return rb.get();
}

// The interface pointer cannot tell whether its object still exists, so it is handed out only
// while the weak reference to the owning component is live.
IRigidbodyDragable* PivotJoint::ConnectedDragable() const { return connectedOwner_.get() ? connected_ : nullptr; }

void PivotJoint::SetConnectedBody(IRigidbodyDragable* body) {
  connected_ = body;
  // A cross-cast finds the component behind the interface. A body that is not a component leaves
  // the owner empty, and ConnectedDragable then returns null although the joint is connected; a
  // null body clears both and the joint.
  connectedOwner_ = dynamic_cast<engine::Component*>(body);
  if (engine::HingeJoint* hinge = Hinge()) hinge->SetConnectedBody(body ? body->ThisRigidbody() : nullptr);
}

void PivotJoint::SetPosition(const glm::vec3& point) {
  if (engine::Rigidbody* body = Body()) body->MovePosition(point);
  transform().SetPosition(point);
}

void PivotJoint::SetMassScale(float scale) {
  if (engine::HingeJoint* hinge = Hinge()) hinge->SetMassScale(scale);
}

void PivotJoint::SetConnectedMassScale(float scale) {
  if (engine::HingeJoint* hinge = Hinge()) hinge->SetConnectedMassScale(scale);
}

// ---------------------------------------------------------------- drag handler

void RigidbodyDragHandler::Init(engine::Camera* camera, const QuorTools::Plane& plane, float massScale,
                                float connectedMassScale) {
  targetCamera = camera;
  targetPlane = plane;
  isDetectByCollider = false;
  hingeJointMassScale = massScale;
  hingeJointConnectedMassScale = connectedMassScale;
}

void RigidbodyDragHandler::Init(engine::Camera* camera, int mask, bool detectByCollider, float massScale,
                                float connectedMassScale) {
  targetCamera = camera;
  isDetectByCollider = detectByCollider;
  // The mask argument is a layer number, not a set of bits. It is wrapped into 0 to 31 before the
  // shift: 8 gives bit 8 (256), 33 gives bit 1, and -1 gives bit 31.
  const int layer = ((mask % 32) + 32) % 32;
  colliderLayerMask = static_cast<int>(1u << layer);
  hingeJointMassScale = massScale;
  hingeJointConnectedMassScale = connectedMassScale;
}

bool RigidbodyDragHandler::Project(const engine::Ray& ray, glm::vec3& point) const {
  if (isDetectByCollider) return QuorTools::Helpers::GetMousePostionOnCollider(ray, colliderLayerMask, point);
  return QuorTools::Helpers::GetMousePostionOnPlane(ray, targetPlane, point);
}

IRigidbodyDragable* RigidbodyDragHandler::GetDragableItemFromTouch(const engine::Touch& touch, glm::vec3& point) {
  point = glm::vec3(0.0f);
  engine::Camera* cam = targetCamera.get();
  if (!cam) return nullptr;
  const engine::Ray ray = cam->ScreenPointToRay(touch.position);
  auto hit = engine().GetModule<engine::Physics3DWorld>().Raycast(ray.origin, ray.direction);
  if (!hit || !hit->collider) return nullptr;
  // Only components on the struck object itself are searched, not its parents. One that refuses to
  // move is passed over, and a later one may still be chosen.
  for (const auto& c : hit->collider->gameObject().components()) {
    auto* body = dynamic_cast<IRigidbodyDragable*>(c.get());
    if (body && body->IsAllowToMove()) {
      point = hit->point;
      return body;
    }
  }
  return nullptr;
}

void RigidbodyDragHandler::UpdateTouch() {
  engine::Camera* cam = targetCamera.get();
  if (!isAllowToMove || !cam) return;
  const std::vector<engine::Touch> touches = engine::Input::touches();
  for (const engine::Touch& touch : touches) {
    switch (touch.phase) {
      case engine::TouchPhase::Began: {
        const bool held = std::any_of(touchDataList.begin(), touchDataList.end(),
                                      [&](const TouchData& d) { return d.fingerId == touch.fingerId; });
        if (held) break;
        glm::vec3 hitPoint;
        IRigidbodyDragable* body = GetDragableItemFromTouch(touch, hitPoint);
        if (!body || !pivotTemplate) break;
        PivotJoint* pivot = pivotTemplate(engine());
        if (!pivot) break;
        _cacheRay = cam->ScreenPointToRay(touch.position);
        Project(_cacheRay, _cacheTouchPos);
        pivot->SetPosition(hitPoint);  // where the finger met the body, not the projected point
        // Joined only after the pivot stands at the touched spot, so the hinge starts there and
        // not at the place the pivot was created.
        pivot->SetConnectedBody(body);
        pivot->SetMassScale(hingeJointMassScale);
        pivot->SetConnectedMassScale(hingeJointConnectedMassScale);
        touchDataList.push_back({touch, touch.fingerId, pivot});
        break;
      }
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary: {
        auto it = std::find_if(touchDataList.begin(), touchDataList.end(),
                               [&](const TouchData& d) { return d.fingerId == touch.fingerId; });
        if (it != touchDataList.end()) _cacheTouchData = *it;
        _cacheRay = cam->ScreenPointToRay(touch.position);
        // A ray that misses the plane (or every collider) leaves the pivot where it is, rather
        // than pulling the body to the world origin.
        const bool projected = Project(_cacheRay, _cacheTouchPos);
        if (it != touchDataList.end() && projected) {
          if (PivotJoint* pivot = it->pivotJoint.get()) pivot->SetPosition(_cacheTouchPos);
        }
        break;
      }
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:  // a cancelled touch lets go like a lifted one
        Release(touch.fingerId);
        break;
    }
  }
}

void RigidbodyDragHandler::Release(int fingerId) {
  for (std::size_t i = touchDataList.size(); i-- > 0;) {
    if (touchDataList[i].fingerId != fingerId) continue;
    PivotJoint* pivot = touchDataList[i].pivotJoint.get();
    IRigidbodyDragable* body = pivot ? pivot->ConnectedDragable() : nullptr;
    // The body is told while the pivot is still joined, then again after its destruction is
    // requested; a body whose component is gone gets neither call.
    if (body) body->OnBeforeReleasePivot();
    if (pivot) engine::Destroy(&pivot->gameObject());
    if (body) body->OnAfterReleasePivot();
    touchDataList.erase(touchDataList.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Unlike Release, this drops every held touch without calling the bodies' release hooks.
void RigidbodyDragHandler::DetachAll() {
  for (std::size_t i = touchDataList.size(); i-- > 0;) {
    if (PivotJoint* pivot = touchDataList[i].pivotJoint.get()) engine::Destroy(&pivot->gameObject());
    touchDataList.erase(touchDataList.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// ---------------------------------------------------------------- random spots

std::vector<glm::vec3> RandomPositionSlot::AllPos() const {
  std::vector<glm::vec3> out;
  const engine::Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) out.push_back(t.GetChild(i)->position());
  return out;
}

glm::vec3 RandomPositionSlot::GetARandomPos() const {
  const std::vector<glm::vec3> all = AllPos();
  if (all.empty()) return transform().position();  // no slots: the set's own place
  // Relies on the integer Range leaving out its upper bound: four slots give indexes 0 to 3.
  return all[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(all.size())))];
}

glm::vec3 RandomPositionZone::GetRandomPositionInsideCube(float offsetHigh) const {
  // The box is centred on the object and follows the world axes, ignoring its rotation and scale.
  // With xAxis 4 at x = 10 the result lies between 8 and 12; offsetHigh shifts the whole box up.
  const glm::vec3 p = transform().position();
  return {p.x + engine::Random::Range(-xAxis / 2.0f, xAxis / 2.0f),
          p.y + engine::Random::Range(-yAxis / 2.0f, yAxis / 2.0f) + offsetHigh,
          p.z + engine::Random::Range(-zAxis / 2.0f, zAxis / 2.0f)};
}

// ---------------------------------------------------------------- stress meter

engine::ui::Slider* StressOutSlider::ThisSlider() {
  if (!slider.get()) slider = GetComponent<engine::ui::Slider>();
  return slider.get();
}

void StressOutSlider::PlusPercentValue(float percent) {
  // The percent is a share of the maximum, not of the present value: at 30 of 200, adding 10 gives
  // 50.
  if (engine::ui::Slider* s = ThisSlider()) s->SetValue(s->value() + s->maxValue() / 100.0f * percent);
}

void StressOutSlider::SetPercentValue(float value) {
  if (engine::ui::Slider* s = ThisSlider()) s->SetValue(value);
}

void StressOutSlider::DOValue(float value, float seconds) {
  engine::ui::Slider* s = ThisSlider();
  if (!s) return;
  engine::Tweens::To([s] { return s->value(); }, [s](float v) { s->SetValue(v); }, value, seconds)
      .SetTarget(&s->gameObject());
}

float StressOutSlider::SliderValue() {
  engine::ui::Slider* s = ThisSlider();
  return s ? s->value() : 0.0f;
}

int StressOutSlider::EmojiIndexOf(float value, float maxValue, int faces) {
  if (faces <= 0) return 0;
  const float band = maxValue / static_cast<float>(faces);
  // A meter without range (maximum 0) stays on the calm face instead of dividing by zero.
  if (!(band > 0.0f)) return 0;
  // With a maximum of 100 and four faces each band is 25: 60 gives face 2, and 100 gives 4, which
  // the clamp brings back to 3. Values below zero give face 0.
  const float index = std::floor(value / band);
  return static_cast<int>(std::clamp(index, 0.0f, static_cast<float>(faces - 1)));
}

void StressOutSlider::OnEnable() {
  currentEmojiIndex = oldEmojiIndex = 0;
  if (engine::ui::Slider* s = ThisSlider()) {
    listener_ = s->onValueChanged.AddListener([this](float v) { OnValueChanged(v); });
    listening_ = s;
  }
}

void StressOutSlider::OnDisable() {
  if (engine::ui::Slider* s = listening_.get()) s->onValueChanged.RemoveListener(listener_);
  listening_.reset();
}

void StressOutSlider::Update() {
  if (!isAutoReduceValue) return;
  engine::ui::Slider* s = ThisSlider();
  if (!s) return;
  // The rate is in slider units per second; scaling by the frame time makes the fall independent
  // of the frame rate.
  s->SetValue(s->value() - reduceValueRate * engine::Time::deltaTime());
}

void StressOutSlider::OnValueChanged(float value) {
  engine::ui::Slider* s = ThisSlider();
  if (!s || emojiList.empty()) return;
  const int index = EmojiIndexOf(value, s->maxValue(), static_cast<int>(emojiList.size()));
  currentEmojiIndex = index;
  // The effect marks a move into another band, while the sprite below is set on each change.
  if (index != oldEmojiIndex) {
    if (QuorTools::Effect::Effect* effect = changeEmojiEffect.get()) effect->Play();
    oldEmojiIndex = index;
  }
  if (engine::ui::Image* face = emojiImage.get()) face->sprite = emojiList[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- swipe

void SwipeHandler::Update() {
  const float now = engine::Time::time();
  const glm::vec2 pointer(engine::Input::mousePosition());
  if (engine::Input::GetMouseButtonDown(0)) {
    touchTimeStart = now;
    startPos = pointer;
    // Remembered until the release, so a press that began on the UI is dropped even when the
    // finger lifts elsewhere.
    if (MouseHoverUI::IsPointerOverUIElement()) isClickingOverUI = true;
  }
  if (!engine::Input::GetMouseButtonUp(0)) return;
  touchTimeFinish = now;
  if (MouseHoverUI::IsPointerOverUIElement() || isClickingOverUI) {
    isClickingOverUI = false;
    return;
  }
  timeInterval = now - touchTimeStart;
  // Rejects quick taps and slow drags; it also keeps the division by timeInterval below away from
  // zero.
  if (timeInterval < 0.1f || timeInterval > 2.0f) return;
  endPos = pointer;
  direction = startPos - endPos;
  if (glm::length(direction) < 20.0f) return;
  if (onEndSwipeAction) {
    // Direction runs from end to start, so the minus signs throw along the finger's path. A move
    // from x 100 to 160 in 0.5 second gives 60 times throwForceInXandY sideways and twice
    // throwForceInZ; a quicker swipe gets more forward force.
    onEndSwipeAction(-throwForceInXandY * direction.x, -throwForceInXandY * direction.y, throwForceInZ / timeInterval);
  }
}

// ---------------------------------------------------------------- cameras

namespace MiniGameCamera {

engine::Camera* MiniGameCamera::Cam() {
  if (!cam.get()) cam = GetComponent<engine::Camera>();
  return cam.get();
}

float MiniGameCamera::ScreenRatio() const {
  return static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
}
int MiniGameCamera::hight() const { return engine::Screen::height(); }
int MiniGameCamera::width() const { return engine::Screen::width(); }

void MiniGameCamera::Awake() {
  if (engine::Camera* c = Cam()) {
    // Saved before Calculate changes the camera. Calculate multiplies these and not the current
    // size, so calling it again does not enlarge the view twice.
    defaultOrthoSize = c->orthographicSize;
    defaultFOV = c->fieldOfView;
  }
  Calculate();
}

void MiniGameCamera::Calculate() {
  engine::Camera* c = Cam();
  if (!c) return;
  if (QuorTools::Helpers::IsLongScreen()) {
    if (c->orthographic) {
      c->orthographicSize = defaultOrthoSize * ScreenRatio() * ZoomIndex;
    } else {
      c->fieldOfView = defaultFOV * ScreenRatio() * ZoomIndex;
    }
  }
  engine::Log::Info("Size: ", c->orthographicSize);
}

}  // namespace MiniGameCamera

void ThrowBallGameCamera::OnEnable() {
  if (!cam.get()) cam = GetComponent<engine::Camera>();
  engine::Camera* c = cam.get();
  if (c && !QuorTools::Helpers::IsLongScreen()) c->fieldOfView = shortScreenFov;
}

// ---------------------------------------------------------------- screen walls

namespace ScreenBorderWall2D {

void ScreenBorderWall2D::SetPosition(const glm::vec3& point) {
  transform().SetPosition({point.x, point.y, transform().position().z});
}

void ScreenBorderWall2D::PlusOffset(const glm::vec3& offset) { transform().SetPosition(transform().position() + offset); }

void ScreenBorderWall2DPlacement::SetPositionForWall() {
  engine::Camera* cam = mainCamera.get();
  if (!cam) return;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const float depth = cam->transform().position().z;
  // The depth passed is the camera's world z, and the bottom and left edges are read at y = h and
  // x = w. These belong together: in a perspective view the sign of the depth decides which side a
  // screen point lands on.
  auto world = [&](float x, float y) { return cam->ScreenToWorldPoint({x, y, depth}); };
  bottomEdgeWorld = world(w / 2.0f, h);
  if (ScreenBorderWall2D* wall = bottomWall.get()) {
    wall->SetPosition(bottomEdgeWorld);
    // Half the wall's size moves its centre inward: an edge at y = -5 and a height of 1 put it at
    // -4.5. The other walls do the same on their sides.
    wall->PlusOffset({0.0f, wall->SizeY() / 2.0f, 0.0f});
  }
  topEdgeWorld = world(w / 2.0f, 0.0f);
  if (ScreenBorderWall2D* wall = topWall.get()) {
    wall->SetPosition(topEdgeWorld);
    wall->PlusOffset({0.0f, -wall->SizeY() / 2.0f, 0.0f});
  }
  leftEdgeWorld = world(w, h / 2.0f);
  if (ScreenBorderWall2D* wall = leftWall.get()) {
    wall->SetPosition(leftEdgeWorld);
    wall->PlusOffset({wall->SizeX() / 2.0f, 0.0f, 0.0f});
  }
  rightEdgeWorld = world(0.0f, h / 2.0f);
  if (ScreenBorderWall2D* wall = rightWall.get()) {
    wall->SetPosition(rightEdgeWorld);
    wall->PlusOffset({-wall->SizeX() / 2.0f, 0.0f, 0.0f});
  }
}

}  // namespace ScreenBorderWall2D

}  // namespace Tranquo::MiniGame::SharedObjects

namespace Tranquo::MiniGame {

void WallManager::AdjustWallPositions() {
  engine::Camera* cam = mainCamera.get();
  if (!cam) return;
  const float nearZ = cam->nearClipPlane;
  const glm::vec3 left = cam->ViewportToWorldPoint({0.0f, 0.5f, nearZ});
  const glm::vec3 right = cam->ViewportToWorldPoint({1.0f, 0.5f, nearZ});
  const glm::vec3 top = cam->ViewportToWorldPoint({0.5f, 1.0f, nearZ});
  const glm::vec3 bottom = cam->ViewportToWorldPoint({0.5f, 0.0f, nearZ});
  auto place = [](engine::GameObject* wall, float x, float y) {
    if (wall) wall->transform().SetPosition({x, y, wall->transform().position().z});
  };
  // Positive offsets push the walls outward from the view: a left edge at -3 with leftOffset 0.5
  // gives -3.5. Each wall keeps its own z.
  place(leftWall.get(), left.x - leftOffset, left.y);
  place(rightWall.get(), right.x + rightOffset, right.y);
  place(topWall.get(), top.x, top.y + topOffset);
  place(bottomWall.get(), bottom.x, bottom.y - bottomOffset);
}

// Read once from this component's own transform. Shakes bring the camera back to this place, so
// later moves of the object are not followed.
void CameraShake::Start() { posStart = transform().position(); }

void CameraShake::ShakeOnce(float shakeDuration, float shakeStrength) {
  if (!(shakeDuration > 0.0f)) shakeDuration = duration;
  if (!(shakeStrength > 0.0f)) shakeStrength = strength;
  engine::Camera* cam = myCamera.get();
  if (!cam) return;
  engine::Transform* t = &cam->transform();
  // Ends a shake or return still running, which would otherwise move the camera at the same time.
  // The return goes to posStart and not to where the camera is now, so an interrupted shake leaves
  // no lasting shift.
  engine::Tweens::Kill(&cam->gameObject());
  const glm::vec3 back = posStart;
  engine::DOShakePosition(*t, shakeDuration, shakeStrength, vibrato, randomness, snapping, fadeOut).OnComplete([t, back] {
    engine::DOMove(*t, back, 0.2f).SetEase(engine::Ease::OutQuad);
  });
}

void CameraShake::DOCameraShake() {
  isLoopShakePosition = true;
  StartRoutine(ShakeLoop());
}

void CameraShake::StopCameraShake() {
  // Clearing the flag ends the loop only when its wait is over, so the running shake is killed
  // separately below.
  isLoopShakePosition = false;
  engine::Camera* cam = myCamera.get();
  if (!cam) return;
  engine::Tweens::Kill(&cam->gameObject());
  engine::DOMove(cam->transform(), posStart, 0.3f).SetEase(engine::Ease::OutQuad);
}

engine::Routine CameraShake::ShakeLoop() {
  while (isLoopShakePosition) {
    if (engine::Camera* cam = myCamera.get()) {
      engine::Transform* t = &cam->transform();
      const glm::vec3 back = posStart;
      engine::DOShakePosition(*t, duration, strength, vibrato, randomness, snapping, fadeOut).OnComplete([t, back] {
        t->SetPosition(back);
      });
    }
    // The wait outlasts the shake by one second: a duration of 0.5 starts one every 1.5 seconds.
    // The flag is read again only after it.
    co_await engine::WaitForSeconds(duration + 1.0f);
  }
}

}  // namespace Tranquo::MiniGame
