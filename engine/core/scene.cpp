/*
 * Scenes are built by registered functions, and loads and unloads wait as operations in one queue.
 * Process advances only the front operation, so a held load also holds back those behind it. A
 * load builds its scene at once but leaves it inactive, then Activate destroys the old scenes in
 * single mode and switches the new one on. Destroyed scenes move from scenes_ to graveyard_, which
 * keeps pointers to them valid. The persistent scene lives outside both lists.
 */
#include "engine/core/scene.h"

#include "engine/core/memory.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex, int handle)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}

// Returns a copy without objects that are waiting to be destroyed, so it can be shorter than
// rootCount().
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* g : roots_) {
    if (!g->destroyRequested()) out.push_back(g);
  }
  return out;
}

GameObject* Scene::CreateObject(std::string name) {
  GameObject* g = engine_.CreateObject(std::move(name));
  // The engine may have put the new object in another scene, such as the one being built or the
  // active one.
  if (g->scene() != this) engine_.scenes().MoveGameObjectToScene(g, this);
  return g;
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
  if (done_) {
    fn(*this);
  } else {
    completed_.push_back(std::move(fn));
  }
}

// Starts with an empty scene, already activated, so objects have a place to go before the first
// load. Build index -1 marks a scene that no registered builder made.
SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  auto untitled = std::make_unique<Scene>(engine_, "Untitled", -1, nextHandle_++);
  untitled->loaded_ = true;
  untitled->activated_ = true;
  active_ = untitled.get();
  scenes_.push_back(std::move(untitled));
}

SceneManager::~SceneManager() = default;

int SceneManager::Register(const std::string& name, SceneBuilder builder) {
  for (std::size_t i = 0; i < registry_.size(); ++i) {
    if (registry_[i].name == name) {
      // Registering a known name swaps the builder and keeps the index, so build indices already
      // handed out stay valid.
      registry_[i].builder = std::move(builder);
      return static_cast<int>(i);
    }
  }
  registry_.push_back({name, std::move(builder)});
  return static_cast<int>(registry_.size() - 1);
}

bool SceneManager::IsRegistered(const std::string& name) const {
  return std::any_of(registry_.begin(), registry_.end(), [&](const Entry& e) { return e.name == name; });
}

std::string SceneManager::NameOfBuildIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(registry_.size())) return {};
  return registry_[static_cast<std::size_t>(index)].name;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto op = LoadSceneAsync(name, mode);
  // The call above has just appended its operation, so back() is the right one. It still waits its
  // turn behind earlier operations.
  if (op && !ops_.empty()) ops_.back().immediate = true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  for (std::size_t i = 0; i < registry_.size(); ++i) {
    if (registry_[i].name == name) return LoadSceneAsync(static_cast<int>(i), mode);
  }
  Log::Error("Scene '", name, "' couldn't be loaded because it has not been registered");
  return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(registry_.size())) {
    Log::Error("Scene with build index ", buildIndex, " couldn't be loaded");
    return nullptr;
  }
  Op op{Op::Kind::Load, std::make_shared<AsyncOperation>(), buildIndex, mode};
  // Taken before the move, which leaves op.op empty.
  auto result = op.op;
  ops_.push_back(std::move(op));
  return result;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  if (!scene || !scene->loaded_ || scene->unloading_ || scene == persistent_.get()) {
    Log::Error("Scene to unload is invalid or not loaded");
    return nullptr;
  }
  // Set when queued, not when destroyed, so a second request for the same scene is refused and
  // CreationScene does not pick it as a replacement.
  scene->unloading_ = true;
  Op op{Op::Kind::Unload, std::make_shared<AsyncOperation>()};
  op.scene = scene;
  op.op->scene_ = scene;
  auto result = op.op;
  ops_.push_back(std::move(op));
  return result;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  return UnloadSceneAsync(GetSceneByName(name));
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->loaded_ || scene == persistent_.get()) return false;
  active_ = scene;
  return true;
}

// Returns the first loaded match, so with two scenes of one name the earlier in the list wins. A
// scene that is built but not yet activated also counts as loaded.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (const auto& s : scenes_) {
    if (s->name_ == name && s->loaded_) return s.get();
  }
  return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int index) const {
  for (const auto& s : scenes_) {
    if (s->buildIndex_ == index && s->loaded_) return s.get();
  }
  return nullptr;
}

// Positions shift down when an earlier scene is unloaded, so an index holds only until then.
Scene* SceneManager::GetSceneAt(int index) const {
  if (index < 0 || index >= static_cast<int>(scenes_.size())) return nullptr;
  return scenes_[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::persistentScene() {
  if (!persistent_) {
    // Created on first use and kept out of scenes_, which is the list a single load clears.
    persistent_ = std::make_unique<Scene>(engine_, "DontDestroyOnLoad", -1, nextHandle_++);
    persistent_->loaded_ = true;
    persistent_->activated_ = true;
  }
  return persistent_.get();
}

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene* scene) {
  // Only roots can be moved. A child follows its parent through SetSceneRecursive.
  if (!object || !scene || object->parent() || object->scene() == scene) return;
  if (Scene* old = object->scene()) {
    old->roots_.erase(std::remove(old->roots_.begin(), old->roots_.end(), object), old->roots_.end());
  }
  object->SetSceneRecursive(scene);
  scene->roots_.push_back(object);
  // Comes last, so the object already belongs to the new scene when its active state is worked
  // out.
  object->RefreshActive();
}

// Always returns a scene: the one being built, the active one, the first loaded one not being
// unloaded, or a new untitled one. The last two also become the active scene.
Scene* SceneManager::CreationScene() {
  if (building_) return building_;
  if (active_ && active_->loaded_) return active_;
  for (const auto& s : scenes_) {
    if (s->loaded_ && !s->unloading_) {
      active_ = s.get();
      return active_;
    }
  }
  auto untitled = std::make_unique<Scene>(engine_, "Untitled", -1, nextHandle_++);
  untitled->loaded_ = true;
  untitled->activated_ = true;
  active_ = untitled.get();
  scenes_.push_back(std::move(untitled));
  return active_;
}

Scene* SceneManager::Build(int buildIndex) {
  const Entry& entry = registry_[static_cast<std::size_t>(buildIndex)];
  auto scene = std::make_unique<Scene>(engine_, entry.name, buildIndex, nextHandle_++);
  Scene* raw = scene.get();
  // Loaded but not activated: lookups find the scene from here on, while activated_ stays false
  // until Activate.
  raw->loaded_ = true;
  scenes_.push_back(std::move(scene));
  // The previous value is put back afterwards, so a build nested in another returns object
  // creation to the outer scene.
  Scene* outer = building_;
  building_ = raw;
  if (entry.builder) entry.builder(*raw);
  building_ = outer;
  return raw;
}

void SceneManager::Activate(Op& op) {
  Scene* scene = op.scene;
  if (op.mode == LoadSceneMode::Single) {
    // Collected first, because DestroyScene erases from scenes_ and would invalidate this loop.
    std::vector<Scene*> old;
    for (const auto& s : scenes_) {
      if (s.get() != scene && s->loaded_) old.push_back(s.get());
    }
    for (Scene* s : old) DestroyScene(s);
    // The old scene's art and objects are gone: their pages go back to the system.
    if (!old.empty()) memory::Trim();
  }
  // Must be set before the refresh below, so that the roots see an activated scene.
  scene->activated_ = true;
  // A copy is walked, since refreshing an object may run code that adds or removes roots.
  std::vector<GameObject*> roots = scene->roots_;
  for (GameObject* root : roots) {
    if (engine_.IsAlive(root->id())) root->RefreshActive();
  }
  // An additive load leaves the active scene alone unless there is no loaded one.
  if (op.mode == LoadSceneMode::Single || !active_ || !active_->loaded_) active_ = scene;
  if (onSceneLoaded) onSceneLoaded(*scene);
}

void SceneManager::DestroyScene(Scene* scene) {
  // A single load arrives here without a queued unload, so the mark is set here as well.
  scene->unloading_ = true;
  std::vector<GameObject*> roots = scene->roots_;
  for (GameObject* root : roots) {
    if (engine_.IsAlive(root->id())) engine_.DestroyNow(root);
  }
  scene->roots_.clear();
  scene->loaded_ = false;
  scene->activated_ = false;
  if (active_ == scene) {
    active_ = nullptr;
    // During a single load this can briefly choose another old scene. With A active, then B and
    // the new C, destroying A selects B and destroying B selects C.
    for (const auto& s : scenes_) {
      if (s->loaded_ && !s->unloading_) {
        active_ = s.get();
        break;
      }
    }
  }
  // Listeners run while the scene is still in scenes_, but isLoaded() is already false.
  if (onSceneUnloaded) onSceneUnloaded(*scene);
  // Unloaded scenes stay allocated (callers may still hold them) but leave the loaded list.
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
    if (it->get() == scene) {
      graveyard_.push_back(std::move(*it));
      scenes_.erase(it);
      break;
    }
  }
}

void SceneManager::Finish(Op& op) {
  op.op->progress_ = 1.0f;
  // Set before the callbacks, so an OnCompleted call made inside one runs at once instead of
  // joining a list that is no longer read.
  op.op->done_ = true;
  auto callbacks = std::move(op.op->completed_);
  for (auto& fn : callbacks) fn(*op.op);
}

void SceneManager::Process() {
  if (ops_.empty()) return;
  Op& op = ops_.front();
  bool finished = false;
  if (op.kind == Op::Kind::Load) {
    if (!op.built) {
      op.scene = Build(op.buildIndex);
      op.op->scene_ = op.scene;
      op.built = true;
    }
    op.framesDone = op.immediate ? loadFrames_ : op.framesDone + 1;
    // With 3 load frames, successive calls report 0.3, 0.6 and 0.9. The min keeps it at 0.9 while
    // activation is held and framesDone goes on growing.
    op.op->progress_ = 0.9f * std::min(1.0f, static_cast<float>(op.framesDone) / loadFrames_);
    // An immediate load ignores held activation, so it finishes in the call that builds it.
    if (op.framesDone >= loadFrames_ && (op.immediate || op.op->allowSceneActivation_)) {
      Activate(op);
      finished = true;
    }
  } else {
    // An unload takes two calls: the first destroys the scene, the second reports it done.
    if (op.framesDone == 0) {
      op.op->progress_ = 0.5f;
      DestroyScene(op.scene);
      memory::Trim();
      op.framesDone = 1;
    } else {
      finished = true;
    }
  }
  if (finished) {
    // Taken out of the queue before its callbacks run, so they can queue further loads without
    // touching this operation.
    Op done = std::move(ops_.front());
    ops_.erase(ops_.begin());
    Finish(done);
  }
}

}  // namespace engine
