/*
 * Builds the scene tree: transforms hold local position, rotation and scale, and work out world
 * values by walking up the parent chain on each call. Activity is cached instead, so SetActive and
 * SetParent end in RefreshActive, which updates the flags down the tree and then passes the new
 * state to each changed object's components. ApplyActive turns that state into Awake, OnEnable and
 * OnDisable. Registration, starts, routines and destruction are handed to the engine that the
 * object belongs to.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// ---------------------------------------------------------------- Euler angles

glm::quat EulerToQuat(const glm::vec3& d) {
  glm::vec3 r = glm::radians(d);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;  // Z first, then X, then Y
}

namespace {
// fmod keeps the sign, so -90 becomes 270. A tiny negative such as -0.00001 would land just under
// 360, so values that close snap to 0.
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 359.9999f) a = 0.0f;
  return a;
}
}  // namespace

// Undoes EulerToQuat as a rotation, not number for number: (100, 0, 0) comes back as (80, 180,
// 180), which is the same orientation. Don't step an angle by reading it back and adding to it.
glm::vec3 QuatToEuler(const glm::quat& qIn) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // m = Ry * Rx * Rz; m[col][row]
  float sx = -m[2][1];
  // Rounding can push the value slightly past 1, where asin gives NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near x = 90 or -90 the entries used here shrink to zero, and Y and Z turn about the same axis.
  // The other branch puts the whole turn into y: (90, 30, 10) reads back as about (90, 20, 0).
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const {
  return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}
int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }
Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &owner_.children_[static_cast<std::size_t>(index)]->transform_;
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { localRotation_ = EulerToQuat(d); }

// Applies scale first, then rotation, then translation: with scale 2, no rotation and position (1,
// 0, 0), the point (3, 0, 0) maps to (7, 0, 0).
glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 m = localMatrix();
  // Each ancestor multiplies from the left, so a point passes through the nearest parent first and
  // the root last.
  for (const GameObject* p = owner_.parent_; p; p = p->parent_) m = p->transform_.localMatrix() * m;
  return m;
}

// Needs a non-zero scale on each axis up the chain, as a flattened matrix has no inverse.
// SetPosition on a child depends on this too.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
  if (!owner_.parent_) return localPosition_;
  return owner_.parent_->transform_.TransformPoint(localPosition_);
}

void Transform::SetPosition(const glm::vec3& world) {
  localPosition_ = owner_.parent_ ? owner_.parent_->transform_.InverseTransformPoint(world) : world;
}

// Multiplies the rotations alone rather than taking them from the matrix, so scale in the chain
// has no effect on the result.
glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  for (const GameObject* p = owner_.parent_; p; p = p->parent_) q = p->transform_.localRotation_ * q;
  return q;
}

void Transform::SetRotation(const glm::quat& world) {
  if (!owner_.parent_) {
    localRotation_ = glm::normalize(world);
  } else {
    // Solves parentRotation * local = world for local. Normalizing keeps rounding errors from
    // building up over repeated calls.
    localRotation_ = glm::normalize(glm::inverse(owner_.parent_->transform_.rotation()) * world);
  }
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

// A plain per-axis product that ignores rotation: a child turned 90 degrees about Z under a parent
// scaled (2, 1, 1) still reports (2, 1, 1).
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (const GameObject* p = owner_.parent_; p; p = p->parent_) s *= p->transform_.localScale_;
  return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}
// Rotates only, so length is kept. TransformVector also applies scale, and its w of 0 drops the
// translation.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(rotation()) * world;
}
glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 0.0f));
}

glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  if (worldSpace) {
    SetPosition(position() + delta);
  } else {
    // The delta is turned to the object's axes but not scaled, so its length is in world units.
    SetPosition(position() + TransformDirection(delta));
  }
}

// A world turn multiplies on the left of the world rotation; a local turn multiplies on the right
// and needs no parent.
void Transform::Rotate(const glm::vec3& euler, bool worldSpace) {
  glm::quat q = EulerToQuat(euler);
  if (worldSpace) {
    SetRotation(q * rotation());
  } else {
    localRotation_ = glm::normalize(localRotation_ * q);
  }
}

// The axis must not be zero, since it is normalized. A 90 degree turn about Y around the origin
// takes (0, 0, 1) to (1, 0, 0) and turns the object by the same amount.
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 f = target - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (glm::length(f) < 1e-6f) return;
  f = glm::normalize(f);
  glm::vec3 r = glm::cross(worldUp, f);
  // Looking straight along worldUp makes the cross product vanish, so X stands in as the right
  // axis.
  if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  // The columns are where local X, Y and Z end up, which makes +Z face the target, in line with
  // forward().
  glm::mat3 m(r, u, f);
  SetRotation(glm::quat_cast(m));
}

int Transform::GetSiblingIndex() const {
  // With neither parent nor scene, the object's own child list stands in; the object isn't in it,
  // so the result is 0.
  const auto& list = owner_.parent_ ? owner_.parent_->children_
                                    : (owner_.scene_ ? owner_.scene_->roots_ : owner_.children_);
  auto it = std::find(list.begin(), list.end(), &owner_);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  std::vector<GameObject*>* list = owner_.parent_ ? &owner_.parent_->children_
                                                  : (owner_.scene_ ? &owner_.scene_->roots_ : nullptr);
  if (!list) return;
  auto it = std::find(list->begin(), list->end(), &owner_);
  if (it == list->end()) return;
  list->erase(it);
  // Clamped after the erase, so the index counts positions among the remaining siblings: in a list
  // of four, index 3 appends after the other three. SetAsLastSibling relies on this clamp.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, &owner_);
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_.SetParent(parent ? &parent->owner_ : nullptr, worldPositionStays);
}

// Matches one level of direct children per path part, inactive ones included. The first match is
// final: with two children named A, "A/B" searches only the first. An empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
  const GameObject* at = &owner_;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : at->children_) {
      if (c->name_ == part && !c->destroyRequested()) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(&at->transform_);
}

// Counts the transform itself as its own child; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const GameObject* g = &owner_; g; g = g->parent_) {
    if (&g->transform_ == ancestor) return true;
  }
  return false;
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::IsGone(const Component* c) { return c->destroyRequested(); }

// Reads the parent's cached flag rather than walking up, so a parent must be updated before its
// children. An object under construction counts as inactive, which holds back its components'
// hooks.
bool GameObject::ParentChainActive() const {
  if (constructing_) return false;
  if (parent_) return parent_->activeInHierarchy_;
  return scene_ && scene_->activated_ && !scene_->unloading_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::RefreshActive() {
  // Flags first for the whole tree, so every hook sees the tree as it now is; then the hooks.
  std::vector<GameObject*> changed;
  CollectActiveChanges(changed);
  for (GameObject* g : changed) {
    // Indexed, with the size read again each pass, because a hook may attach a component and
    // reallocate the vector.
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      // Routines stop before OnDisable runs. This happens when the object goes inactive;
      // SetEnabled(false) makes no such call.
      if (!g->activeInHierarchy_) engine_.StopRoutinesOf(c);
      c->ApplyActive(g->activeInHierarchy_);
    }
  }
}

// Sets this object's flag before descending, since the children read it. The list therefore holds
// parents before children, and their hooks run in that order.
void GameObject::CollectActiveChanges(std::vector<GameObject*>& changed) {
  bool now = activeSelf_ && ParentChainActive() && !destroyRequested();
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    changed.push_back(this);
  }
  for (GameObject* child : children_) child->CollectActiveChanges(changed);
}

void GameObject::Attach(std::unique_ptr<Component> owned) {
  Component* c = owned.get();
  c->gameObject_ = this;
  components_.push_back(std::move(owned));
  // The null owner argument fits because components_ already holds the component. Registration
  // comes before ApplyActive, so Awake runs on a component the engine has on record.
  engine_.Register(c, nullptr);
  engine_.AddComponentRecord(c);
  if (activeInHierarchy_) c->ApplyActive(true);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("SetParent: cannot make an object a child of itself or its descendant: ", name_);
      return;
    }
  }
  // World values must be taken before unlinking, as they depend on the old parent chain.
  glm::vec3 pos = transform_.position();
  glm::quat rot = transform_.rotation();
  glm::vec3 scale = transform_.lossyScale();

  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  } else if (scene_) {
    auto& list = scene_->roots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (parent_->scene_ != scene_) SetSceneRecursive(parent_->scene_);
  } else {
    // An object that becomes a root stays in the scene it has; one without a scene joins the
    // creation scene.
    if (!scene_) SetSceneRecursive(engine_.scenes().CreationScene());
    if (scene_) scene_->roots_.push_back(this);
  }
  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
    glm::vec3 s = scale;
    // World scale 2 under a parent scale of 4 gives local 0.5. A zero parent axis can't be divided
    // by, so the world value is kept there.
    for (int i = 0; i < 3; ++i) s[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : scale[i];
    transform_.localScale_ = s;
  }
  // Runs last so that hooks see the final parent, scene and transform.
  RefreshActive();
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (GameObject* c : children_) c->SetSceneRecursive(scene);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
  return p;
}

// Searches the current engine, which must exist, while the free functions at the end use the
// object's own engine.
GameObject* GameObject::Find(std::string_view nameOrPath) { return Engine::Get().Find(nameOrPath); }

// ---------------------------------------------------------------- Component

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The argument says the object is active, not that the component is enabled; ApplyActive reads
  // enabled_ itself and so also handles disabling. On an inactive object only the flag changes,
  // and it counts at the next activation.
  if (gameObject_ && gameObject_->activeInHierarchy()) ApplyActive(true);
}

// Compares the wanted state with enabledCalled_, so repeated calls with the same state fire no
// hook twice. Awake runs once, on first activation of the object, even if the component is
// disabled.
void Component::ApplyActive(bool objectActive) {
  bool wantEnabled = objectActive && enabled_ && !destroyRequested();
  if (objectActive && !awoken_ && !destroyRequested()) {
    // Set before the hook, so a nested call from inside Awake doesn't run it again.
    awoken_ = true;
    Awake();
    // Awake may have deactivated the object, which makes objectActive stale. It may also have
    // changed enabled_ or asked for destruction, hence the second look at wantEnabled.
    if (!gameObject_->activeInHierarchy()) return;
    wantEnabled = enabled_ && !destroyRequested();
  }
  if (wantEnabled && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
    // Start is queued rather than called here; the two flags keep a component that is switched off
    // and on from being queued twice.
    if (!started_ && !startQueued_) engine().QueueStart(this);
  } else if (!wantEnabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) { return engine().StartRoutine(this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle& handle) {
  engine().StopRoutine(handle);
  handle = {};
}

void Component::StopAllRoutines() { engine().StopRoutinesOf(this); }

namespace {
// Takes fn by value so that the coroutine frame owns it after Invoke has returned; a reference
// would dangle across the wait.
Routine InvokeAfter(std::function<void()> fn, float delay, bool unscaled) {
  if (unscaled) {
    co_await WaitForSecondsRealtime(delay);
  } else {
    co_await WaitForSeconds(delay);
  }
  fn();
}
Routine InvokeEvery(std::function<void()> fn, float delay, float period) {
  co_await WaitForSeconds(delay);
  for (;;) {
    fn();
    // A period of zero or less means once per frame. The loop has no exit of its own and runs
    // until the routine is stopped.
    if (period <= 0.0f) {
      co_await NextFrame();
    } else {
      co_await WaitForSeconds(period);
    }
  }
}
}  // namespace

RoutineHandle Component::Invoke(std::function<void()> fn, float delay, bool unscaled) {
  return StartRoutine(InvokeAfter(std::move(fn), delay, unscaled));
}

RoutineHandle Component::InvokeRepeating(std::function<void()> fn, float delay, float period) {
  return StartRoutine(InvokeEvery(std::move(fn), delay, period));
}

// These wrappers ignore null.
void Destroy(GameObject* object) { if (object) object->engine().Destroy(object); }
void Destroy(Component* component) { if (component) component->engine().Destroy(component); }
void Destroy(GameObject* object, float delaySeconds) {
  if (object) object->engine().Destroy(object, delaySeconds);
}
void DontDestroyOnLoad(GameObject* object) { if (object) object->engine().DontDestroyOnLoad(object); }

}  // namespace engine
