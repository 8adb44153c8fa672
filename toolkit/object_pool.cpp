/*
 * Hands out copies of templates and takes them back for reuse. Each pool keeps a queue of idle
 * copies, and one shared list records which object is out and which pool it came from. Spawn moves
 * a copy from the queue to the list, or builds one when the queue is empty; Recycle finds the
 * record and moves the copy back. Both hold weak handles, because objects can be destroyed from
 * outside, so dead entries are skipped or dropped as they are met. The static calls go through
 * instance(), which finds or creates the pool object on demand.
 */
#include "toolkit/object_pool.h"

#include "engine/core/log.h"
#include "toolkit/singleton.h"

namespace QuorTools {
namespace {

// The template's builder, then the copy's local place (and, for idle copies, inactive).
engine::Template Placed(const engine::Template& prefab, glm::vec3 position, glm::quat rotation) {
  // The placement runs after the template's own builder and so overrides any position or rotation
  // set there. The wrapper only serves Instantiate; pools stay keyed by the identity of the
  // original template.
  engine::Template::Builder build = prefab.builder();
  return engine::Template(prefab.name(), [build, position, rotation](engine::GameObject& root) {
    if (build) build(root);
    root.transform().SetLocalPosition(position);
    root.transform().SetLocalRotation(rotation);
  });
}

engine::Template Idle(const engine::Template& prefab) {
  engine::Template::Builder build = prefab.builder();
  return engine::Template(prefab.name(), [build](engine::GameObject& root) {
    if (build) build(root);
    // Switched off as the last step of the build, so the copy comes out of Instantiate already
    // idle.
    root.SetActive(false);
  });
}

}  // namespace

ObjectPool* ObjectPool::instance() {
  // Three steps: the registered pool, then one found in the scene, then a new object. Registering
  // the result spares later calls the search.
  if (auto* current = static_cast<ObjectPool*>(detail::RegisteredInstance(typeid(ObjectPool)))) return current;
  engine::Engine& e = engine::Engine::Get();
  ObjectPool* pool = e.FindObjectOfType<ObjectPool>();
  if (!pool) {
    engine::GameObject* object = e.CreateObject("ObjectPool");
    object->transform().SetLocalPosition(glm::vec3(0.0f));
    object->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    object->transform().SetLocalScale(glm::vec3(1.0f));
    pool = object->AddComponent<ObjectPool>();
  }
  detail::SetRegisteredInstance(typeid(ObjectPool), pool);
  return pool;
}

void ObjectPool::Awake() {
  // Register before building: CreateStartupPools works on whatever instance() returns, and that
  // should be this object.
  detail::SetRegisteredInstance(typeid(ObjectPool), this);
  if (startupPoolMode == StartupPoolMode::Awake) CreateStartupPools();
}

void ObjectPool::Start() {
  if (startupPoolMode == StartupPoolMode::Start) CreateStartupPools();
}

void ObjectPool::CreateStartupPools() {
  ObjectPool* pool = instance();
  if (pool->startupPoolsCreated) return;
  // Set before the loop, so that a call made while the copies are being built returns at once
  // instead of starting the list again.
  pool->startupPoolsCreated = true;
  for (const StartupPool& entry : pool->startupPools) pool->CreatePoolHere(entry.prefab, entry.size);
}

void ObjectPool::CreatePool(const engine::Template& prefab, int initialPoolSize) {
  instance()->CreatePoolHere(prefab, initialPoolSize);
}

ObjectPool::Pool* ObjectPool::FindPool(const engine::Template& prefab) {
  auto it = pooledObjects.find(prefab.identity());
  return it == pooledObjects.end() ? nullptr : &it->second;
}

void ObjectPool::CreatePoolHere(const engine::Template& prefab, int size) {
  // A template listed twice keeps its first pool: sizes 5 and then 10 give 5 copies.
  if (!prefab || FindPool(prefab)) return;
  // The reference stays valid even if building a copy adds further pools, since an unordered_map
  // does not move its elements when it grows.
  Pool& pool = pooledObjects[prefab.identity()];
  pool.prefab = prefab;
  // An empty pool is still useful: from now on spawned copies are recorded and can come back,
  // where a template without a pool gets plain copies.
  if (size <= 0) return;
  engine::Template idle = Idle(prefab);
  pool.idle.reserve(static_cast<std::size_t>(size));
  while (static_cast<int>(pool.idle.size()) < size) {
    pool.idle.emplace_back(engine().Instantiate(idle, &gameObject()));
  }
}

engine::GameObject* ObjectPool::Spawn(const engine::Template& prefab, engine::GameObject* parent,
                                      const glm::vec3& position, const glm::quat& rotation) {
  return instance()->SpawnHere(prefab, parent, position, rotation);
}

engine::GameObject* ObjectPool::Spawn(const engine::Template& prefab, engine::GameObject* parent,
                                      const glm::vec3& position) {
  return Spawn(prefab, parent, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

engine::GameObject* ObjectPool::Spawn(const engine::Template& prefab, const glm::vec3& position,
                                      const glm::quat& rotation) {
  return Spawn(prefab, nullptr, position, rotation);
}

engine::GameObject* ObjectPool::SpawnHere(const engine::Template& prefab, engine::GameObject* parent,
                                          const glm::vec3& position, const glm::quat& rotation) {
  Pool* pool = FindPool(prefab);
  // No record is made for this copy, so a plain Recycle will destroy it.
  if (!pool) return engine().Instantiate(Placed(prefab, position, rotation), parent);

  while (!pool->idle.empty()) {
    engine::GameObject* object = pool->idle.front().get();
    pool->idle.erase(pool->idle.begin());
    // Idle copies can be destroyed from outside; such entries are already off the queue here, and
    // the loop tries the next one.
    if (!object || object->destroyRequested()) continue;
    object->SetParent(parent, false);
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalRotation(rotation);
    // Activated last, so whatever runs on activation finds the copy under its new parent and in
    // place. Only parent, position and rotation are set; other changes from its previous use
    // remain.
    object->SetActive(true);
    // The record keeps the pool's address, which lets Recycle find the way back without the
    // template.
    spawnedObjects.push_back({object, pool});
    return object;
  }
  engine::GameObject* object = engine().Instantiate(Placed(pool->prefab, position, rotation), parent);
  spawnedObjects.push_back({object, pool});
  return object;
}

int ObjectPool::FindSpawned(const engine::GameObject* object) {
  // Cleaning up on every search means indexes from an earlier call may no longer fit. Callers pass
  // null just to get this clean-up.
  std::erase_if(spawnedObjects, [](const Spawned& s) { return !s.object; });
  if (!object) return -1;
  for (std::size_t i = 0; i < spawnedObjects.size(); ++i) {
    if (spawnedObjects[i].object.get() == object) return static_cast<int>(i);
  }
  return -1;
}

void ObjectPool::Recycle(engine::GameObject* object) { instance()->RecycleHere(object); }

void ObjectPool::Recycle(engine::Component* component) {
  if (!component) return;
  Recycle(&component->gameObject());
}

void ObjectPool::RecycleHere(engine::GameObject* object) {
  if (!object) return;
  int index = FindSpawned(object);
  // A negative index means the pool did not hand the object out, or has already taken it back.
  if (index >= 0) {
    Pool* pool = spawnedObjects[static_cast<std::size_t>(index)].pool;
    RecycleInto(object, *pool);
    return;
  }
  engine::Destroy(object);
  engine::Log::Info("Destroy", object->name());
}

void ObjectPool::RecycleInto(engine::GameObject* object, Pool& pool) {
  pool.idle.emplace_back(object);
  // Searched again because the overload that names a template arrives here without a lookup,
  // perhaps with an object that was never recorded.
  int index = FindSpawned(object);
  if (index >= 0) spawnedObjects.erase(spawnedObjects.begin() + index);
  object->SetParent(&gameObject(), false);
  // By now the record is gone and the copy is queued, so anything that runs on the switch-off sees
  // it as no longer spawned.
  object->SetActive(false);
}

void ObjectPool::Recycle(engine::GameObject* object, const engine::Template& prefab) {
  if (!object) return;
  ObjectPool* self = instance();
  // Size 0 registers the pool without building copies. An empty template gets no pool, and the
  // object is then left as it is.
  self->CreatePoolHere(prefab, 0);
  if (Pool* pool = self->FindPool(prefab)) self->RecycleInto(object, *pool);
}

void ObjectPool::RecycleAll(const engine::Template& prefab) {
  ObjectPool* self = instance();
  tempList.clear();
  GetSpawned(prefab, tempList, false);
  // Works from a copy of the list, because each RecycleHere erases a record from spawnedObjects.
  for (engine::GameObject* object : tempList) self->RecycleHere(object);
  tempList.clear();
}

void ObjectPool::RecycleAll() {
  ObjectPool* self = instance();
  // Drops dead records first, so the list below gets no null pointers.
  self->FindSpawned(nullptr);
  tempList.clear();
  for (const Spawned& s : self->spawnedObjects) tempList.push_back(s.object.get());
  for (engine::GameObject* object : tempList) self->RecycleHere(object);
  tempList.clear();
}

void ObjectPool::DelayRecycle(engine::GameObject* object, float seconds) {
  engine::Weak<engine::GameObject> weak(object);
  // The timer belongs to the pool object, not to the recycled one, so it does not depend on that
  // object staying active.
  instance()->Invoke(
      [weak] {
        if (engine::GameObject* o = weak.get()) Recycle(o);
      },
      seconds);
}

bool ObjectPool::IsSpawned(const engine::GameObject* object) { return instance()->FindSpawned(object) >= 0; }

int ObjectPool::CountPooled(const engine::Template& prefab) {
  int count = 0;
  if (Pool* pool = instance()->FindPool(prefab)) {
    // The queue can still hold handles of destroyed copies, which is why its size is not the
    // answer.
    for (const auto& w : pool->idle) count += w ? 1 : 0;
  }
  return count;
}

int ObjectPool::CountSpawned(const engine::Template& prefab) {
  ObjectPool* self = instance();
  self->FindSpawned(nullptr);
  Pool* pool = self->FindPool(prefab);
  int count = 0;
  // A template without a pool counts 0.
  for (const Spawned& s : self->spawnedObjects) count += (pool && s.pool == pool) ? 1 : 0;
  return count;
}

int ObjectPool::CountAllPooled() {
  int count = 0;
  for (auto& [identity, pool] : instance()->pooledObjects) {
    for (const auto& w : pool.idle) count += w ? 1 : 0;
  }
  return count;
}

std::vector<engine::GameObject*>& ObjectPool::GetPooled(const engine::Template& prefab,
                                                        std::vector<engine::GameObject*>& list, bool appendToList) {
  if (!appendToList) list.clear();
  if (Pool* pool = instance()->FindPool(prefab)) {
    for (const auto& w : pool->idle) {
      if (engine::GameObject* o = w.get()) list.push_back(o);
    }
  }
  return list;
}

std::vector<engine::GameObject*>& ObjectPool::GetSpawned(const engine::Template& prefab,
                                                         std::vector<engine::GameObject*>& list, bool appendToList) {
  if (!appendToList) list.clear();
  ObjectPool* self = instance();
  self->FindSpawned(nullptr);
  Pool* pool = self->FindPool(prefab);
  if (!pool) return list;
  for (const Spawned& s : self->spawnedObjects) {
    if (s.pool == pool) list.push_back(s.object.get());
  }
  return list;
}

void ObjectPool::DestroyPooled(const engine::Template& prefab) {
  if (Pool* pool = instance()->FindPool(prefab)) {
    for (const auto& w : pool->idle) engine::Destroy(w.get());
    // The pool itself stays registered, so the next Spawn builds a fresh copy and still records
    // it.
    pool->idle.clear();
  }
}

void ObjectPool::DestroyAll(const engine::Template& prefab) {
  // Must come first: it moves the handed-out copies into the queue that DestroyPooled empties.
  // With 2 idle and 3 out, the queue grows to 5 and all 5 are destroyed.
  RecycleAll(prefab);
  DestroyPooled(prefab);
}

}  // namespace QuorTools
