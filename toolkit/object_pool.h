#pragma once
// Pools of inactive copies of object templates: games take a ready copy instead of building
// one and give it back instead of destroying it. A pool exists only for the templates that were
// given one (the pool object's start-up list, or CreatePool); spawning another template builds a
// plain copy, and giving back an object the pool did not hand out destroys it (and logs
// "Destroy" followed by the object's name).
//
// Pools belong to templates, not to names: copies of one template share its pool, two templates
// made apart have their own even when their names are the same. Idle copies are inactive children of the pool object and are
// reused first in, first out; no copy is built while a live idle one exists.
//
// One pool object serves the scenes; ObjectPool::instance() finds it or makes one named
// "ObjectPool". The operations are static and work on that instance.

#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace QuorTools {

enum class StartupPoolMode : int {
  Awake = 0,         // when the pool object wakes
  Start = 1,         // in its start step, before its first frame
  CallManually = 2,  // only when CreateStartupPools is called
};

struct StartupPool {
  int size = 0;
  engine::Template prefab;
};

class ObjectPool : public engine::Component {
 public:
  StartupPoolMode startupPoolMode = StartupPoolMode::Awake;
  std::vector<StartupPool> startupPools;
  bool startupPoolsCreated = false;

  static ObjectPool* instance();

  // Builds the start-up pools once; later calls do nothing.
  static void CreateStartupPools();
  // Gives the template a pool of `initialPoolSize` idle copies; a template that has a pool
  // already is left as it is.
  static void CreatePool(const engine::Template& prefab, int initialPoolSize);

  // An active copy under `parent` (none: a scene root) at that local position and rotation.
  static engine::GameObject* Spawn(const engine::Template& prefab, engine::GameObject* parent,
                                   const glm::vec3& position, const glm::quat& rotation);
  static engine::GameObject* Spawn(const engine::Template& prefab, engine::GameObject* parent = nullptr,
                                   const glm::vec3& position = glm::vec3(0.0f));
  static engine::GameObject* Spawn(const engine::Template& prefab, const glm::vec3& position,
                                   const glm::quat& rotation);
  // The copy's component of type T (null when its root has none).
  template <class T>
  static T* Spawn(const engine::Template& prefab, engine::GameObject* parent = nullptr) {
    engine::GameObject* object = Spawn(prefab, parent);
    return object ? object->GetComponent<T>() : nullptr;
  }

  // Gives an object back to its template's pool, or destroys it when the pool did not hand it
  // out (also the second time the same object is given back).
  static void Recycle(engine::GameObject* object);
  static void Recycle(engine::Component* component);  // its object; nothing for null
  // Gives the object back to the pool of `prefab` (which gets a pool if it has none).
  static void Recycle(engine::GameObject* object, const engine::Template& prefab);
  static void RecycleAll(const engine::Template& prefab);
  static void RecycleAll();
  // Recycles the object after `seconds` of game time, if it is still there.
  static void DelayRecycle(engine::GameObject* object, float seconds);

  static bool IsSpawned(const engine::GameObject* object);
  static int CountPooled(const engine::Template& prefab);
  static int CountSpawned(const engine::Template& prefab);
  static int CountAllPooled();
  // Fills `list` (or appends to it) with the template's live idle or handed-out copies.
  static std::vector<engine::GameObject*>& GetPooled(const engine::Template& prefab,
                                                     std::vector<engine::GameObject*>& list, bool appendToList);
  static std::vector<engine::GameObject*>& GetSpawned(const engine::Template& prefab,
                                                      std::vector<engine::GameObject*>& list, bool appendToList);
  // Destroys the template's idle copies; DestroyAll also those handed out.
  static void DestroyPooled(const engine::Template& prefab);
  static void DestroyAll(const engine::Template& prefab);

 protected:
  void Awake() override;
  void Start() override;

 private:
  struct Pool {
    engine::Template prefab;
    std::vector<engine::Weak<engine::GameObject>> idle;  // taken from the front, filled at the end
  };
  struct Spawned {
    engine::Weak<engine::GameObject> object;
    Pool* pool;
  };

  Pool* FindPool(const engine::Template& prefab);
  void CreatePoolHere(const engine::Template& prefab, int size);
  engine::GameObject* SpawnHere(const engine::Template& prefab, engine::GameObject* parent,
                                const glm::vec3& position, const glm::quat& rotation);
  void RecycleHere(engine::GameObject* object);
  void RecycleInto(engine::GameObject* object, Pool& pool);
  // The index of the object's record, or -1; drops records of objects that are gone.
  int FindSpawned(const engine::GameObject* object);

  // By template identity (the pool's own copy of the template keeps it alive); node addresses
  // stay put.
  std::unordered_map<const void*, Pool> pooledObjects;
  std::vector<Spawned> spawnedObjects;
  static inline std::vector<engine::GameObject*> tempList;
};

}  // namespace QuorTools
