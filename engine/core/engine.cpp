/*
 * Owns the objects, routines and modules of a running game and advances them frame by frame.
 * Registered objects get a slot and an id with a generation, so queues can hold ids and notice
 * that an object has gone. Destroy only marks and queues; Tick empties the queue after its
 * component loops, through DestroyNow and DestroyComponentNow. Callbacks may add or remove entries
 * while a list is being walked, so component, routine and system loops go by index, and removed
 * entries are nulled or flagged first and swept later.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"

namespace engine {
namespace {
// The engine that the free IsAlive, Current and Get answer for. Construction and Tick both set it
// and later put back what was there before.
Engine* g_current = nullptr;
}  // namespace

bool IsAlive(ObjectId id) { return g_current && g_current->IsAlive(id); }

Engine::Engine() : previous_(g_current) {
  g_current = this;
  slots_.resize(1);  // index 0 names nothing
  scenes_ = std::make_unique<SceneManager>(*this);
  components_.reserve(1024);
}

Engine::~Engine() {
  // Hooks that run during teardown may ask for the current engine, so it has to be this one even
  // if another was made current since.
  g_current = this;
  shuttingDown_ = true;
  // Objects go first (their hooks may still use modules), then routines, then modules.
  for (;;) {
    // Collected afresh on each pass, because a hook may create new root objects while others are
    // destroyed. It is a copy because DestroyNow erases from roots_.
    std::vector<GameObject*> roots;
    for (const auto& s : scenes_->loadedScenes()) {
      for (GameObject* g : s->roots_) roots.push_back(g);
    }
    if (Scene* p = scenes_->persistent_.get()) {
      for (GameObject* g : p->roots_) roots.push_back(g);
    }
    if (roots.empty()) break;
    for (GameObject* g : roots) {
      if (IsAlive(g->id())) DestroyNow(g);
    }
  }
  for (auto& r : routines_) {
    if (r.handle) Routine::DestroyChain(r.handle);
  }
  routines_.clear();
  // Modules go in the reverse of moduleOrder_, so one can still use those listed before it while
  // it is being destroyed.
  for (auto it = moduleOrder_.rbegin(); it != moduleOrder_.rend(); ++it) modules_.erase(*it);
  scenes_.reset();
  g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

Engine& Engine::Get() {
  assert(g_current && "no engine is running");
  return *g_current;
}

// ---------------------------------------------------------------- registry

void Engine::Register(Object* object, std::unique_ptr<GameObject> owned) {
  // Takes the last freed slot before growing the table. The generation is left alone because
  // Unregister has already raised it: if slot 5 was freed at generation 3, its next object gets
  // {5, 4}, and an old {5, 3} no longer matches. Only game objects are owned by their slot; a
  // component is owned by its object's components_ list.
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.ptr = object;
  slot.owned = std::move(owned);
  object->id_ = ObjectId{index, slot.generation};
}

void Engine::Unregister(Object* object) {
  ObjectId id = object->id_;
  if (!IsAlive(id)) return;
  Slot& slot = slots_[id.index];
  slot.ptr = nullptr;
  // Makes the ids handed out for the old object stale at once, before its destructor runs. For a
  // game object the pointer passed in is dangling after this method returns.
  ++slot.generation;
  freeSlots_.push_back(id.index);
  std::unique_ptr<GameObject> owned = std::move(slot.owned);  // freed here, after the slot is clear
}

Object* Engine::Resolve(ObjectId id) const { return IsAlive(id) ? slots_[id.index].ptr : nullptr; }

// Index 0 is the null id. The generation check is what tells a reused slot from the object the id
// was made for.
bool Engine::IsAlive(ObjectId id) const {
  return id.index != 0 && id.index < slots_.size() && slots_[id.index].generation == id.generation &&
         slots_[id.index].ptr != nullptr;
}

void Engine::AddComponentRecord(Component* c) { components_.push_back(c); }

void Engine::QueueStart(Component* c) {
  c->startQueued_ = true;
  // The id is kept beside the pointer so that RunPendingStarts can test for life before it touches
  // the component.
  pendingStart_.emplace_back(c->id(), c);
}

void Engine::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    // Start may activate objects that queue more starts. Those go into the emptied pendingStart_
    // and run on the next turn of the outer loop, within the same call, without disturbing the
    // batch being walked.
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& [id, c] : batch) {
      // The order of the tests matters: the component may already be freed, so its id is checked
      // before the pointer is followed.
      if (!IsAlive(id) || c->started_) continue;
      c->startQueued_ = false;
      if (!c->isActiveAndEnabled()) continue;  // queued again by its next OnEnable
      // Set before the call, so a component queued again from inside its own Start is not started
      // twice.
      c->started_ = true;
      c->Start();
    }
  }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObjectImpl(std::string name, GameObject* parent, bool constructing) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* g = owned.get();
  // From here the slot owns the object. The parent's children_ or the scene's roots_ holds a plain
  // pointer, in exactly one of the two, which DestroyNow has to remove before the object is freed.
  Register(g, std::move(owned));
  ++liveObjects_;
  // Must be set before the RefreshActive below. Instantiate clears it after the builder has run
  // and then refreshes a second time.
  g->constructing_ = constructing;
  if (parent) {
    g->scene_ = parent->scene_;
    g->parent_ = parent;
    parent->children_.push_back(g);
  } else {
    Scene* s = scenes_->CreationScene();
    g->scene_ = s;
    s->roots_.push_back(g);
  }
  g->RefreshActive();
  return g;
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  return CreateObjectImpl(std::move(name), parent, false);
}

GameObject* Engine::Instantiate(const Template& t, GameObject* parent) {
  GameObject* g = CreateObjectImpl(t.name(), parent, true);
  if (t) t.builder()(*g);
  g->constructing_ = false;
  g->RefreshActive();
  return g;
}

GameObject* Engine::Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) {
  GameObject* g = CreateObjectImpl(t.name(), parent, true);
  // Placed before the builder runs, so what the builder adds or reads finds the object already in
  // position. An empty template leaves a bare object with the template's name.
  g->transform().SetPosition(position);
  g->transform().SetRotation(rotation);
  if (t) t.builder()(*g);
  g->constructing_ = false;
  g->RefreshActive();
  return g;
}

// The object stays alive until FlushDestroys runs. The flag keeps repeated calls from queueing it
// twice.
void Engine::Destroy(GameObject* object) {
  if (!object || !IsAlive(object->id()) || object->destroyRequested_) return;
  object->destroyRequested_ = true;
  destroyQueue_.push_back(object->id());
}

void Engine::Destroy(Component* component) {
  if (!component || !IsAlive(component->id()) || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  destroyQueue_.push_back(component->id());
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (!object || !IsAlive(object->id())) return;
  if (delaySeconds <= 0.0f) {
    Destroy(object);
    return;
  }
  // The object is not marked yet, so it can still be found, or destroyed sooner, during the delay.
  // The time is scaled: at time scale 0.5 a delay of 2 takes about 4 real seconds, and at 0 it
  // stands still.
  delayedDestroys_.push_back({object->id(), time_.time + delaySeconds});
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Scenes list only roots, so the whole tree around the object moves with it, siblings and
  // parents included.
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  scenes_->MoveGameObjectToScene(root, scenes_->persistentScene());
}

void Engine::DestroyComponentNow(Component* c) {
  if (!IsAlive(c->id())) return;
  c->destroyRequested_ = true;
  // The hooks run while the component is still registered and attached, so they can use its id and
  // its game object. The flag is cleared first so that OnDisable is not called again for the same
  // enable.
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  // A component that never awoke gets no OnDestroy.
  if (c->awoken_) c->OnDestroy();
  StopRoutinesOf(c);
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) {
    *it = nullptr;
    // The entry was nulled rather than erased because a loop in Tick may be walking the list by
    // index; erasing would shift the next component into a place already passed. CompactComponents
    // removes it later.
    componentsDirty_ = true;
  }
  GameObject* owner = c->gameObject_;
  Unregister(c);
  auto& list = owner->components_;
  for (auto cit = list.begin(); cit != list.end(); ++cit) {
    if (cit->get() == c) {
      // Moved out before the erase, so the destructor runs when the list is whole again.
      std::unique_ptr<Component> gone = std::move(*cit);
      list.erase(cit);
      break;
    }
  }
}

void Engine::DestroyNow(GameObject* object) {
  if (!IsAlive(object->id())) return;
  // Switch the whole tree off first (OnDisable), then run OnDestroy and free.
  object->destroyRequested_ = true;
  object->RefreshActive();
  // A copy, since each child erases itself from children_ as it goes. Children are destroyed
  // before the parent's own components, so their OnDestroy comes first.
  std::vector<GameObject*> children = object->children_;
  for (GameObject* child : children) {
    child->destroyRequested_ = true;
    DestroyNow(child);
  }
  while (!object->components_.empty()) DestroyComponentNow(object->components_.back().get());
  // Unlinks the object while its parent and scene can still be read from it; Unregister at the end
  // frees it.
  if (object->parent_) {
    auto& list = object->parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
  } else if (object->scene_) {
    auto& list = object->scene_->roots_;
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
  }
  --liveObjects_;
  Unregister(object);
}

void Engine::FlushDestroys() {
  if (!delayedDestroys_.empty()) {
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
      // Expired entries pass through Destroy into the queue emptied below, so they go in this same
      // flush. An object that has already gone resolves to null and its entry is just dropped. The
      // index stays put after an erase, as the next entry has moved into its place.
      if (delayedDestroys_[i].at <= time_.time) {
        if (auto* g = dynamic_cast<GameObject*>(Resolve(delayedDestroys_[i].id))) Destroy(g);
        delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
  }
  // Repeats because OnDestroy may ask for further objects to be destroyed; these go in the same
  // frame.
  while (!destroyQueue_.empty()) {
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (ObjectId id : batch) {
      Object* o = Resolve(id);
      // An entry may already have gone along with its parent earlier in the batch.
      if (!o) continue;
      if (auto* g = dynamic_cast<GameObject*>(o)) {
        DestroyNow(g);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponentNow(c);
      }
    }
  }
}

void Engine::CompactComponents() {
  if (!componentsDirty_) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  componentsDirty_ = false;
}

// Considers active objects only, in the loaded scenes first and the persistent scene last.
GameObject* Engine::Find(std::string_view nameOrPath) const {
  std::vector<Scene*> scenes;
  for (const auto& s : scenes_->loadedScenes()) scenes.push_back(s.get());
  if (scenes_->persistent_) scenes.push_back(scenes_->persistent_.get());

  auto slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    // Only the leading slash is dropped: "/Root/Child" is then searched as a path, but "/Door"
    // becomes a plain name and matches at any depth.
    if (first.empty()) {  // "/Root/Child"
      return Find(rest);
    }
    for (Scene* s : scenes) {
      for (GameObject* root : s->roots_) {
        // Several roots may share a name; when the rest of the path is not found under one, the
        // next is tried.
        if (root->name() != first || !root->activeInHierarchy()) continue;
        if (Transform* t = root->transform().Find(rest); t && t->gameObject().activeInHierarchy()) {
          return &t->gameObject();
        }
      }
    }
    return nullptr;
  }
  // Depth-first in scene order.
  std::vector<GameObject*> stack;
  for (Scene* s : scenes) {
    // Pushed in reverse so that the first root, and below it the first child, is popped first.
    for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      // Skips the whole subtree, since nothing below an inactive object is active in the
      // hierarchy.
      if (!g->activeInHierarchy()) continue;
      if (g->name() == nameOrPath && !g->destroyRequested()) return g;
      for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(*it);
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  if (!owner || !routine.valid()) return {};
  if (!owner->gameObject().activeInHierarchy() || owner->destroyRequested()) {
    Log::Warning("Routine couldn't be started because the game object '", owner->name(), "' is inactive");
    return {};
  }
  // The entry in routines_ takes over the handle from here, and SweepRoutines or the destructor
  // destroys it.
  Routine::Handle h = routine.Release();
  std::uint64_t id = nextRoutineId_++;
  routines_.push_back({id, owner->id(), owner, h});
  std::size_t index = routines_.size() - 1;
  // The first step runs at once, inside this call. While the depth is above 0 entries are only
  // flagged, because a step on the stack may start or stop routines, itself included, and a sweep
  // would destroy its frame or shift the list.
  ++routineDepth_;
  bool finished = Routine::Step(h, true);
  --routineDepth_;
  if (finished) {
    // Find it again: the routine may have started others.
    for (std::size_t i = index; i < routines_.size(); ++i) {
      if (routines_[i].id == id) routines_[i].stopped = true;
    }
  }
  if (routineDepth_ == 0) SweepRoutines();
  // A routine that finished in its first step gives an empty handle, which StopRoutine ignores.
  return finished ? RoutineHandle{} : RoutineHandle{id};
}

void Engine::StopRoutine(RoutineHandle handle) {
  if (!handle) return;
  for (auto& r : routines_) {
    if (r.id == handle.id) r.stopped = true;
  }
  if (routineDepth_ == 0) SweepRoutines();
}

void Engine::StopRoutinesOf(const Component* owner) {
  bool any = false;
  for (auto& r : routines_) {
    if (r.ownerPtr == owner && !r.stopped) {
      r.stopped = true;
      any = true;
    }
  }
  if (any && routineDepth_ == 0) SweepRoutines();
}

std::size_t Engine::runningRoutineCount() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                [](const RoutineEntry& r) { return !r.stopped; }));
}

void Engine::SweepRoutines() {
  auto it = std::remove_if(routines_.begin(), routines_.end(), [](RoutineEntry& r) {
    if (!r.stopped) return false;
    Routine::DestroyChain(r.handle);
    r.handle = {};
    return true;
  });
  routines_.erase(it, routines_.end());
}

void Engine::TickRoutines() {
  // Routines started during this pass already had their first step in StartRoutine, so the count
  // taken here leaves them until the next tick.
  std::size_t n = routines_.size();
  ++routineDepth_;
  for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineEntry& r = routines_[i];
    if (r.stopped) continue;
    // A routine whose owner is inactive at this point is ended for good, not paused; activating
    // the owner again does not resume it.
    if (!IsAlive(r.owner) || !r.ownerPtr->gameObject().activeInHierarchy()) {
      r.stopped = true;
      continue;
    }
    // Copied out because the step may start routines and grow the vector, which would leave r
    // dangling. The entry is found again by id.
    Routine::Handle h = r.handle;
    std::uint64_t id = r.id;
    bool finished = Routine::Step(h, false);
    if (finished) {
      for (auto& e : routines_) {
        if (e.id == id) e.stopped = true;
      }
    }
  }
  --routineDepth_;
  SweepRoutines();
}

// ---------------------------------------------------------------- frame loop

int Engine::AddSystem(Phase phase, std::function<void()> fn) {
  // Systems of one phase run in the order they were added.
  int id = nextSystemId_++;
  systems_.push_back({id, phase, std::move(fn)});
  return id;
}

// Only empties the function, so the indexes of a RunSystems loop in progress stay right. Tick
// erases the entry after its PostLate phase.
void Engine::RemoveSystem(int id) {
  for (auto& s : systems_) {
    if (s.id == id) s.fn = nullptr;
  }
}

void Engine::RunSystems(Phase phase) {
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].phase == phase && systems_[i].fn) systems_[i].fn();
  }
}

void Engine::Tick(float realDelta) {
  Engine* outer = g_current;
  g_current = this;
  if (realDelta < 0.0f) realDelta = 0.0f;
  TimeState& t = time_;
  t.unscaledDeltaTime = realDelta;
  // The clamp comes before the scale: with a maximum of 0.1 and a time scale of 2, a real delta of
  // 0.5 gives 0.2 of game time, while unscaled time still advances by 0.5.
  t.deltaTime = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += realDelta;
  ++t.frameCount;

  RunSystems(Phase::Input);
  scenes_->Process();
  RunPendingStarts();

  fixedAccumulator_ += t.deltaTime;
  // Spends game time in whole steps and carries the rest over: 0.05 with a step of 0.02 runs two
  // steps and keeps 0.01. The small tolerance lets a sum that falls just short through rounding
  // count as a full step. A step of 0 runs none, where it would otherwise loop forever.
  while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime && t.fixedDeltaTime > 0.0f) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i];
      // Null entries are components destroyed earlier in the frame. New ones are appended while
      // the loop runs, and the started_ test keeps them from being updated before their Start.
      if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
    RunSystems(Phase::FixedStep);
    t.inFixedStep = false;
  }

  // Run a second time so that components made during the fixed steps get their Start before the
  // first Update.
  RunPendingStarts();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
  TickRoutines();
  RunSystems(Phase::Routines);
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
  RunSystems(Phase::PostLate);
  // Comes after the component loops and before rendering, so objects destroyed this frame are gone
  // when the Render systems run. Compacting follows because the flush is what leaves null entries.
  FlushDestroys();
  CompactComponents();
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [](const SystemEntry& s) { return !s.fn; }),
                 systems_.end());
  RunSystems(Phase::Render);
  // Gives the place back to an engine that was current before this tick; if there was none, this
  // one stays current.
  g_current = outer ? outer : this;
}

void Engine::SendApplicationPause(bool paused) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // Unlike the update loops this does not ask for started_, so a component can be told of a
    // pause before its Start.
    if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  }
}

void Engine::SendApplicationFocus(bool focused) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
  }
}

void Engine::SendApplicationQuit() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationQuit();
  }
}

}  // namespace engine
