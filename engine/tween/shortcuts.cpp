/*
 * Builds ready-made tweens for a transform's position, rotation and scale by handing the tween
 * manager a getter and a setter that hold a raw pointer to the transform. The manager comes from
 * the engine that owns the transform's object, and the new tween is targeted at that object before
 * its handle is returned. That target ties the tween's life to the object, which the raw pointer
 * relies on. DOFloat stands apart: it has no transform, uses the current engine and sets no
 * target.
 */
#include "engine/tween/shortcuts.h"

#include <utility>

#include "engine/core/engine.h"

namespace engine {
namespace {

// Goes through the object's own engine rather than Engine::Get(), so the tween runs with the
// engine its transform lives in even if another one is current.
TweenManager& ManagerOf(Transform& t) { return t.gameObject().engine().GetModule<TweenManager>(); }

// The transform converts to a TweenTarget holding its object's id. The manager checks that target
// before it moves a tween, so the captured pointer is not used after the object is gone. A caller
// who sets another target on the returned tween gives up this link and must keep the transform
// alive for as long as the tween runs.
Tween Targeted(Tween tween, Transform& t) { return tween.SetTarget(t); }

// Getter and setter of one axis of a vector property.
template <typename Get, typename Set>
Tween AxisTween(Transform& t, int axis, float end, float duration, Get get, Set set) {
  // Copied into the lambdas as a pointer, because they outlive this call and the reference
  // parameter with it. get and set must work in the same space, or a local value would be written
  // as a world one.
  Transform* p = &t;
  return Targeted(ManagerOf(t).To([p, axis, get] { return (p->*get)()[axis]; },
                                  [p, axis, get, set](float v) {
                                    // Reads the whole vector again at each step and replaces one
                                    // component, so the other axes keep whatever was written
                                    // meanwhile. DOMoveX and DOMoveY can therefore run together on
                                    // one transform, which two DOMove calls cannot do without
                                    // overwriting each other.
                                    glm::vec3 value = (p->*get)();
                                    value[axis] = v;
                                    (p->*set)(value);
                                  },
                                  end, duration),
                  t);
}

glm::vec3 WorldPosition(Transform* p) { return p->position(); }

}  // namespace

// The getter's return type selects the glm::vec3 version of To. It is called when the tween
// starts, not here, so a delayed move begins from wherever the transform is by then.
Tween DOMove(Transform& transform, const glm::vec3& end, float duration) {
  Transform* p = &transform;
  return Targeted(ManagerOf(transform).To([p] { return WorldPosition(p); },
                                          [p](glm::vec3 v) { p->SetPosition(v); }, end, duration),
                  transform);
}

Tween DOMoveX(Transform& transform, float end, float duration) {
  return AxisTween(transform, 0, end, duration, &Transform::position, &Transform::SetPosition);
}
Tween DOMoveY(Transform& transform, float end, float duration) {
  return AxisTween(transform, 1, end, duration, &Transform::position, &Transform::SetPosition);
}
Tween DOMoveZ(Transform& transform, float end, float duration) {
  return AxisTween(transform, 2, end, duration, &Transform::position, &Transform::SetPosition);
}

// end is in the parent's space, so a parent that moves meanwhile carries the whole path along.
Tween DOLocalMove(Transform& transform, const glm::vec3& end, float duration) {
  Transform* p = &transform;
  return Targeted(ManagerOf(transform).To([p] { return p->localPosition(); },
                                          [p](glm::vec3 v) { p->SetLocalPosition(v); }, end, duration),
                  transform);
}

Tween DOLocalMoveX(Transform& transform, float end, float duration) {
  return AxisTween(transform, 0, end, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}
Tween DOLocalMoveY(Transform& transform, float end, float duration) {
  return AxisTween(transform, 1, end, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}
Tween DOLocalMoveZ(Transform& transform, float end, float duration) {
  return AxisTween(transform, 2, end, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}

Tween DOScale(Transform& transform, const glm::vec3& end, float duration) {
  Transform* p = &transform;
  return Targeted(ManagerOf(transform).To([p] { return p->localScale(); },
                                          [p](glm::vec3 v) { p->SetLocalScale(v); }, end, duration),
                  transform);
}

Tween DOScale(Transform& transform, float end, float duration) {
  // One tween over three equal components. Each axis still starts from its own scale: (1, 2, 1)
  // with end 3 grows by 2, 1 and 2.
  return DOScale(transform, glm::vec3(end), duration);
}

// The three angles are tweened as numbers and turned into a quaternion at each step. A step writes
// the full rotation, so two rotation tweens on one transform overwrite each other even if they
// turn about different axes.
Tween DORotate(Transform& transform, const glm::vec3& endDegrees, float duration, RotateMode mode) {
  Transform* p = &transform;
  return Targeted(ManagerOf(transform).ToEuler([p] { return p->eulerAngles(); },
                                               [p](glm::vec3 v) { p->SetRotation(EulerToQuat(v)); }, endDegrees,
                                               duration, mode),
                  transform);
}

Tween DOLocalRotate(Transform& transform, const glm::vec3& endDegrees, float duration, RotateMode mode) {
  Transform* p = &transform;
  return Targeted(ManagerOf(transform).ToEuler([p] { return p->localEulerAngles(); },
                                               [p](glm::vec3 v) { p->SetLocalRotation(EulerToQuat(v)); },
                                               endDegrees, duration, mode),
                  transform);
}

// A quaternion getter makes the manager slerp along one arc instead of going angle by angle. There
// is no RotateMode because a quaternion holds an orientation, not a number of turns.
Tween DOLocalRotateQuaternion(Transform& transform, const glm::quat& end, float duration) {
  Transform* p = &transform;
  return Targeted(ManagerOf(transform).To([p] { return p->localRotation(); },
                                          [p](glm::quat q) { p->SetLocalRotation(q); }, end, duration),
                  transform);
}

Tween DOPunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity,
                      bool snapping) {
  Transform* p = &transform;
  return Targeted(ManagerOf(transform).Punch([p] { return p->localPosition(); },
                                             [p](glm::vec3 v) { p->SetLocalPosition(v); }, punch, duration,
                                             vibrato, elasticity, snapping),
                  transform);
}

// The offset adds to the scale: 0.2 on a scale of 1 aims for 1.2. Snapping is left at its default
// of false, since rounding would turn that 1.2 back into 1.
Tween DOPunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  Transform* p = &transform;
  return Targeted(ManagerOf(transform).Punch([p] { return p->localScale(); },
                                             [p](glm::vec3 v) { p->SetLocalScale(v); }, punch, duration, vibrato,
                                             elasticity),
                  transform);
}

// A strength given per axis can hold one still: (1, 0, 1) shakes without moving along Y.
Tween DOShakePosition(Transform& transform, float duration, ShakeStrength strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
  Transform* p = &transform;
  return Targeted(ManagerOf(transform).Shake([p] { return p->localPosition(); },
                                             [p](glm::vec3 v) { p->SetLocalPosition(v); }, duration, strength,
                                             vibrato, randomness, snapping, fadeOut),
                  transform);
}

Tween DOShakeRotation(Transform& transform, float duration, ShakeStrength strength, int vibrato, float randomness,
                      bool fadeOut) {
  Transform* p = &transform;
  // The shake works on angles in degrees, which is why the strength is in degrees too. The literal
  // false fills the snapping slot; without it fadeOut would be taken for snapping, and the
  // compiler would accept it because both are bool.
  return Targeted(ManagerOf(transform).Shake([p] { return p->localEulerAngles(); },
                                             [p](glm::vec3 v) { p->SetLocalRotation(EulerToQuat(v)); }, duration,
                                             strength, vibrato, randomness, false, fadeOut),
                  transform);
}

// Strength is in units of scale, so 0.1 around a scale of 1 means swings of about a tenth of the
// size. The false again holds the place of snapping.
Tween DOShakeScale(Transform& transform, float duration, ShakeStrength strength, int vibrato, float randomness,
                   bool fadeOut) {
  Transform* p = &transform;
  return Targeted(ManagerOf(transform).Shake([p] { return p->localScale(); },
                                             [p](glm::vec3 v) { p->SetLocalScale(v); }, duration, strength,
                                             vibrato, randomness, false, fadeOut),
                  transform);
}

// Works on the world position, so the hops rise along world Y whatever the parent's rotation.
Tween DOJump(Transform& transform, const glm::vec3& end, float jumpPower, int numJumps, float duration) {
  Transform* p = &transform;
  return Targeted(ManagerOf(transform).Jump([p] { return p->position(); }, [p](glm::vec3 v) { p->SetPosition(v); },
                                            end, jumpPower, numJumps, duration),
                  transform);
}

// The hops follow the parent's Y axis here: under a tilted parent they tilt as well, and a scaled
// parent scales jumpPower.
Tween DOLocalJump(Transform& transform, const glm::vec3& end, float jumpPower, int numJumps, float duration) {
  Transform* p = &transform;
  return Targeted(ManagerOf(transform).Jump([p] { return p->localPosition(); },
                                            [p](glm::vec3 v) { p->SetLocalPosition(v); }, end, jumpPower, numJumps,
                                            duration),
                  transform);
}

// With no target, nothing ends this tween when an object dies. Whatever fn captures must outlive
// it, unless the caller sets a target or kills the tween through the returned handle.
Tween DOFloat(float from, float to, float duration, std::function<void(float)> fn) {
  return Tweens::Manager().Float(from, to, duration, std::move(fn));
}

}  // namespace engine
