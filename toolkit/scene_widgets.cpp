/*
 * Runs small scene behaviours from the engine's callbacks: dragging a 2D body, scaling gravity,
 * drawing a sagging wire and leaving through a button. The components reach other objects through
 * weak handles and check them at each use, so a missing or destroyed target makes a step do
 * nothing. The exit button also drives the restartable tween, whose duration sets how long its
 * routine waits before the action runs.
 */
#include "toolkit/scene_widgets.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joint2d.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/selectable.h"

namespace QuorTools {

// ---------------------------------------------------------------- DragTarget2D

void DragTarget2D::Update() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  glm::vec3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
  glm::vec2 p(world.x, world.y);

  if (engine::Input::GetMouseButtonDown(0)) {
    engine::Collider2D* collider = engine::Physics2D::OverlapPoint(p, m_DragLayers);
    if (!collider) return;
    engine::Rigidbody2D* body = collider->attachedRigidbody();
    if (!body) return;
    engine::GameObject& object = body->gameObject();
    engine::TargetJoint2D* joint = object.AddComponent<engine::TargetJoint2D>();
    joint->SetDampingRatio(m_Damping);
    joint->SetFrequency(m_Frequency);
    // The anchor is in the body's own space, so it stays on the pressed spot as the body moves and
    // turns. The body's z replaces the camera's, which keeps the point in the body's plane.
    glm::vec3 local = object.transform().InverseTransformPoint(glm::vec3(p, object.transform().position().z));
    joint->SetAnchor(glm::vec2(local.x, local.y));
    m_TargetJoint = joint;
  } else if (engine::Input::GetMouseButtonUp(0)) {
    if (engine::TargetJoint2D* joint = m_TargetJoint.get()) engine::Destroy(joint);
    m_TargetJoint.reset();
    return;
  }

  // A press falls through to here, so a new joint gets its target in the frame that creates it.
  if (engine::TargetJoint2D* joint = m_TargetJoint.get()) {
    joint->SetTarget(p);
    // m_DrawDragLine / m_Color: the line from the anchor to the finger belongs to an editor's
    // debug view, which the game does not have.
  }
}

// ---------------------------------------------------------------- TweenAnimation

void TweenAnimation::DORestart() {
  // The old tween must go first, or two would drive the same object. Without a build function this
  // only stops the running one.
  DOKill();
  if (build) tween_ = build(gameObject());
}

void TweenAnimation::DOKill() {
  tween_.Kill();
  tween_ = engine::Tween();
}

}  // namespace QuorTools

// ---------------------------------------------------------------- GravityScale

void GravityScale::FixedUpdate() {
  if (!rb) rb = GetComponent<engine::Rigidbody>();
  if (engine::Rigidbody* body = rb.get()) {
    // On a body that already falls under world gravity, a scale of 1 doubles the pull, 0 adds
    // nothing and -1 cancels it.
    body->AddForce(engine::Physics::gravity() * gravityScale, engine::ForceMode::Acceleration);
  }
}

// ---------------------------------------------------------------- ElectricWire

void ElectricWire::Start() {
  // A negative count becomes 0 here, because the cast to size_t below would turn it into a huge
  // length.
  int count = std::max(0, positionCount);
  if (engine::LineRenderer* line = lineRenderer.get()) line->SetPositionCount(count);
  points.resize(static_cast<std::size_t>(count));
}

void ElectricWire::Update() {
  engine::GameObject* from = staticPoint.get();
  engine::GameObject* to = dynamicPoint.get();
  engine::LineRenderer* line = lineRenderer.get();
  const int n = static_cast<int>(points.size());
  if (!from || !to || !line || n == 0) return;
  const glm::vec3 start = from->transform().position();
  const glm::vec3 end = to->transform().position();
  // The sag is divided by positionCount, not by the last index, so it stops short of the maximum.
  // With 10 points, a minimum of -10 and a maximum of 5, the last point gets -10 + 15 * 9 / 10 =
  // 3.5.
  const float steps = positionCount > 0 ? static_cast<float>(positionCount) : 1.0f;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  for (int i = 0; i < n; ++i) {
    // A single point would divide by zero, so it takes t = 0, the fixed end.
    t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    startToMid = (start + end) * 0.5f;
    deltaSagAmount = minSagAmount + (maxSagAmount - minSagAmount) * static_cast<float>(i) / steps;
    float sag = maxSagAmount <= 3.5f ? maxSagAmount : deltaSagAmount;
    glm::vec3 control = startToMid + up * sag;
    float u = 1.0f - t;
    // At t = 0.5 the control point weighs one half, so a constant sag of -4 lowers the middle of
    // the wire by 2.
    points[static_cast<std::size_t>(i)] = u * u * start + 2.0f * u * t * control + t * t * end;
  }
  line->positions.assign(points.begin(), points.end());  // same length each frame: no allocation
}

// ---------------------------------------------------------------- ButtonExit

void ButtonExit::Start() {
  engine::ui::Button* b = button.get();
  if (!b) return;
  // The listener holds a weak handle, so a press that comes after this component is gone does
  // nothing.
  engine::Weak<ButtonExit> self(this);
  listener_ = b->onClick.AddListener([self] {
    if (self) self->action.Invoke();
  });
}

void ButtonExit::OnDestroy() {
  if (engine::ui::Button* b = button.get(); b && listener_) b->onClick.RemoveListener(listener_);
  listener_ = 0;
}

void ButtonExit::ShowAnimExit() {
  QuorTools::TweenAnimation* animation = animationExit.get();
  if (!animation) return;
  animation->gameObject().SetActive(true);
  animation->DORestart();
  // Stopping the earlier sequence keeps repeated calls from running the action more than once.
  if (exit) StopRoutine(exit);
  exit = StartRoutine(ExitSequence(animation->duration));
}

void ButtonExit::HideAnimExit() {
  if (QuorTools::TweenAnimation* animation = animationExit.get()) animation->gameObject().SetActive(false);
  if (exit) StopRoutine(exit);
}

engine::Routine ButtonExit::ExitSequence(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  // Cleared before the action runs, so an action that calls HideAnimExit or ShowAnimExit does not
  // try to stop the routine it is running in.
  exit = {};
  action.Invoke();
}
