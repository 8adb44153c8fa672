#pragma once
// Small scene components of the toys that run on their own once placed:
//
//   DragTarget2D  drags the 2D body under the first finger with a spring (a target joint).
//   GravityScale  extra gravity on a 3D body, as an acceleration (mass does not matter).
//   ElectricWire  a line that sags between two points (a quadratic Bezier curve).
//   ButtonExit    a button that leaves after an exit animation.
//   TweenAnimation a tween built in the scene, restartable, with its duration (the exit
//                 animation of ButtonExit).

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/color.h"
#include "engine/tween/tween.h"
#include "engine/ui/event.h"

namespace engine {
class LineRenderer;
class Rigidbody;
class TargetJoint2D;
namespace ui {
class Button;
}
}  // namespace engine

namespace QuorTools {

class DragTarget2D : public engine::Component {
 public:
  int m_DragLayers = ~(1 << 2);  // layer mask (bit n: layer n); all but "Ignore Raycast"
  float m_Damping = 1.0f;        // damping ratio of the spring
  float m_Frequency = 5.0f;      // hertz
  bool m_DrawDragLine = true;    // a debug line from the anchor to the finger (no debug view here)
  engine::Color m_Color{0.0f, 1.0f, 1.0f, 1.0f};
  engine::Weak<engine::TargetJoint2D> m_TargetJoint;

 protected:
  // Press: the body under the finger gets a target joint anchored where it was pressed; hold:
  // the joint's target follows the finger; release: the joint goes.
  void Update() override;
};

// A tween set up in the scene: `build` makes it on the object; DORestart plays it from the start.
class TweenAnimation : public engine::Component {
 public:
  std::function<engine::Tween(engine::GameObject&)> build;
  float duration = 0.0f;  // seconds the animation lasts

  void DORestart();
  void DOKill();

 protected:
  void OnDestroy() override { DOKill(); }

 private:
  engine::Tween tween_;
};

}  // namespace QuorTools

class GravityScale : public engine::Component {
 public:
  float gravityScale = 1.0f;
  engine::Weak<engine::Rigidbody> rb;  // the 3D body on this object, found on first use

 protected:
  // Each physics step: world gravity x gravityScale as an acceleration, on top of the body's own.
  void FixedUpdate() override;
};

class ElectricWire : public engine::Component {
 public:
  engine::Weak<engine::LineRenderer> lineRenderer;
  engine::Weak<engine::GameObject> staticPoint;   // the wire's fixed end
  engine::Weak<engine::GameObject> dynamicPoint;  // its moving end
  float deltaSagAmount = 0.0f;  // the sag of the point last computed
  float maxSagAmount = 0.0f;
  float minSagAmount = -10.0f;
  int positionCount = 0;
  std::vector<glm::vec3> points;
  glm::vec3 startToMid{0.0f};  // the midpoint of the ends
  float t = 0.0f;

 protected:
  void Start() override;
  // Every frame: point i = (1 - t)^2 start + 2 (1 - t) t control + t^2 end, t = i / (n - 1), the
  // control point above the midpoint by the sag (maxSagAmount when it is at most 3.5, else
  // running from minSagAmount towards maxSagAmount along the wire). One point sits at the fixed
  // end; without points or ends nothing is drawn.
  void Update() override;
};

class ButtonExit : public engine::Component {
 public:
  engine::Event<> action;  // what leaving does
  engine::Weak<QuorTools::TweenAnimation> animationExit;  // optional
  engine::Weak<engine::ui::Button> button;
  engine::RoutineHandle exit;  // the running exit sequence

  // Shows and restarts the exit animation, then runs `action` once it has played (needs
  // animationExit; a running exit sequence starts over).
  void ShowAnimExit();
  // Switches the exit animation off and stops the exit sequence.
  void HideAnimExit();

 protected:
  // The button's press runs `action` at once.
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine ExitSequence(float seconds);
  int listener_ = 0;
};
