#pragma once
// The engine: owns every scene object, the scenes, the clock, the routines and the frame loop.
// One engine is current at a time (Engine::Current()); tests make a fresh one per case.
//
// Frame order: input, scene loading, fixed updates (0..n steps of 0.02 s, each followed by the
// physics step and its callbacks), update, routines and tweens, late update, deferred destroys,
// render.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

enum class Phase {
  Input,       // platform events, touches
  FixedStep,   // after each round of FixedUpdate: physics steps and their callbacks
  Routines,    // after Update: routines have run, tweens run here
  PostLate,    // after LateUpdate: layout, cameras
  Render,      // after the deferred destroys
};

// A per-engine facility made on first use (tween manager, physics worlds, renderer ...).
class Module {
 public:
  virtual ~Module() = default;
};

// An object tree made by a function, instantiated as often as wanted. Copies of a template are
// the same template (they share its identity); two templates made apart are different ones,
// whatever their names.
class Template {
 public:
  using Builder = std::function<void(GameObject& root)>;
  Template() = default;
  Template(std::string name, Builder builder)
      : name_(std::move(name)), builder_(builder ? std::make_shared<const Builder>(std::move(builder)) : nullptr) {}
  const std::string& name() const { return name_; }
  explicit operator bool() const { return static_cast<bool>(builder_); }
  const Builder& builder() const {
    static const Builder none;
    return builder_ ? *builder_ : none;
  }
  // What tells templates apart: equal for copies, null for no template.
  const void* identity() const { return builder_.get(); }

 private:
  std::string name_;
  std::shared_ptr<const Builder> builder_;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();
  static Engine& Get();  // Current(), which must exist

  // ---- objects
  // A new root object in the creation scene, or a child of parent.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
  GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                          GameObject* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void Destroy(GameObject* object, float delaySeconds);
  void DontDestroyOnLoad(GameObject* object);
  Object* Resolve(ObjectId id) const;
  bool IsAlive(ObjectId id) const;
  std::size_t objectCount() const { return liveObjects_; }

  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_) {
      if (!c || c->destroyRequested()) continue;
      if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_) {
      if (!c || c->destroyRequested()) continue;
      if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }
  GameObject* Find(std::string_view nameOrPath) const;

  // ---- scenes, time
  SceneManager& scenes() { return *scenes_; }
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }

  // ---- frame loop
  // Runs one frame that took realDelta seconds (headless runs pass exactly 1/60).
  void Tick(float realDelta);
  int AddSystem(Phase phase, std::function<void()> fn);
  void RemoveSystem(int id);
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit(int exitCode = 0) { quitRequested_ = true; exitCode_ = exitCode; }
  int exitCode() const { return exitCode_; }

  // ---- modules
  template <typename T>
  T& GetModule() {
    auto it = modules_.find(std::type_index(typeid(T)));
    if (it != modules_.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    modules_.emplace(std::type_index(typeid(T)), std::move(owned));
    moduleOrder_.push_back(std::type_index(typeid(T)));
    return ref;
  }
  template <typename T>
  T* FindModule() const {
    auto it = modules_.find(std::type_index(typeid(T)));
    return it == modules_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // ---- routines (used through Component)
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component* owner);
  std::size_t runningRoutineCount() const;

  // ---- internals used by GameObject, Component and SceneManager
  void Register(Object* object, std::unique_ptr<GameObject> owned);
  void Unregister(Object* object);
  void AddComponentRecord(Component* c);
  void QueueStart(Component* c);
  void RunPendingStarts();
  void DestroyNow(GameObject* object);  // immediate: scene unload and engine shutdown

 private:
  struct Slot {
    Object* ptr = nullptr;
    std::unique_ptr<GameObject> owned;
    std::uint32_t generation = 1;
  };
  struct RoutineEntry {
    std::uint64_t id;
    ObjectId owner;
    const Component* ownerPtr;
    Routine::Handle handle;
    bool stopped = false;
  };
  struct SystemEntry {
    int id;
    Phase phase;
    std::function<void()> fn;
  };
  struct DelayedDestroy {
    ObjectId id;
    double at;
  };

  GameObject* CreateObjectImpl(std::string name, GameObject* parent, bool constructing);
  void RunSystems(Phase phase);
  void SweepRoutines();
  void TickRoutines();
  void FlushDestroys();
  void DestroyComponentNow(Component* c);
  void CompactComponents();

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t liveObjects_ = 0;
  std::vector<Component*> components_;  // in creation order; null once gone
  bool componentsDirty_ = false;
  std::vector<std::pair<ObjectId, Component*>> pendingStart_;
  std::vector<ObjectId> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<RoutineEntry> routines_;
  std::uint64_t nextRoutineId_ = 1;
  int routineDepth_ = 0;
  std::deque<SystemEntry> systems_;  // a system may add systems while running: no reallocation
  int nextSystemId_ = 1;
  std::map<std::type_index, std::unique_ptr<Module>> modules_;
  std::vector<std::type_index> moduleOrder_;
  std::unique_ptr<SceneManager> scenes_;
  TimeState time_;
  double fixedAccumulator_ = 0.0;
  bool quitRequested_ = false;
  int exitCode_ = 0;
  bool shuttingDown_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
