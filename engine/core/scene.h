#pragma once
// Scenes: named trees of objects, built by registered builder functions and loaded single or
// additively, asynchronously over frames, with progress and held activation.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex, int handle);

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  bool activated() const { return activated_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(roots_.size()); }

  // Creates a root object in this scene.
  GameObject* CreateObject(std::string name);

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneManager;
  friend class Transform;
  Engine& engine_;
  std::string name_;
  int buildIndex_;
  int handle_;
  bool loaded_ = false;
  bool activated_ = false;
  bool unloading_ = false;
  std::vector<GameObject*> roots_;
};

enum class LoadSceneMode { Single, Additive };

// The state of an asynchronous load or unload.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowSceneActivation_; }
  void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
  // Runs when the operation is done (at once if it already is).
  void OnCompleted(std::function<void(AsyncOperation&)> fn);
  Scene* scene() const { return scene_; }

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
  bool allowSceneActivation_ = true;
  Scene* scene_ = nullptr;
  std::vector<std::function<void(AsyncOperation&)>> completed_;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Registers a builder; the build index is the registration order.
  int Register(const std::string& name, SceneBuilder builder);
  bool IsRegistered(const std::string& name) const;
  int sceneCountInBuildSettings() const { return static_cast<int>(registry_.size()); }
  std::string NameOfBuildIndex(int index) const;
  // Frames a load spends before it reaches 0.9 (at least 1).
  void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

  // Loads at the start of the next frame, in one go.
  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  Scene* GetActiveScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByName(const std::string& name) const;
  Scene* GetSceneByBuildIndex(int index) const;
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  Scene* GetSceneAt(int index) const;
  // The scene that holds objects kept across loads.
  Scene* persistentScene();
  const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
  void MoveGameObjectToScene(GameObject* object, Scene* scene);

  // Called by the engine once a frame.
  void Process();
  // The scene new root objects go to (the one being built, else the active one).
  Scene* CreationScene();
  // Runs every listener added here after a scene is activated or unloaded.
  std::function<void(Scene&)> onSceneLoaded;
  std::function<void(Scene&)> onSceneUnloaded;

 private:
  friend class Engine;
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  struct Op {
    enum class Kind { Load, Unload } kind;
    std::shared_ptr<AsyncOperation> op;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    Scene* scene = nullptr;
    int framesDone = 0;
    bool built = false;
    bool immediate = false;
  };
  Scene* Build(int buildIndex);
  void Activate(Op& op);
  void DestroyScene(Scene* scene);
  void Finish(Op& op);

  Engine& engine_;
  std::vector<Entry> registry_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> graveyard_;
  std::vector<Op> ops_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  int nextHandle_ = 1;
  int loadFrames_ = 3;
};

}  // namespace engine
