/*
 * Collects the scene builders that games add, hands them to the engine behind the boot and home
 * scenes, and builds the shell's persistent objects. Add calls have to come before RegisterScenes,
 * which passes on what the registry holds at that moment. StartGame loads the boot scene by name,
 * so it comes last.
 */
#include "shell/scenes.h"

#include <algorithm>

#include "engine/core/log.h"
#include "shell/fake_load_main_scene.h"
#include "shell/game_manager.h"
#include "shell/home/home_builder.h"
#include "shell/keep_object.h"
#include "shell/load_scene_manager.h"
#include "shell/loading_popup.h"
#include "shell/time_manager.h"

namespace Tranquo {
namespace {

// A function-local static is built on the first call, so Add also works from another file's static
// initialiser.
std::vector<SceneRegistry::Entry>& Registry() {
  static std::vector<SceneRegistry::Entry> entries;
  return entries;
}

}  // namespace

bool SceneRegistry::Add(const std::string& name, engine::SceneBuilder builder) {
  if (name == kBootSceneName || name == kHomeSceneName || name.empty()) {
    engine::Log::Error("SceneRegistry: the scene name \"", name, "\" is not free");
    return false;
  }
  auto& entries = Registry();
  auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
  if (it != entries.end()) {
    // Replacing in place keeps the entry's position, and with it the order in which RegisterScenes
    // passes the scenes on.
    it->builder = std::move(builder);
  } else {
    entries.push_back({name, std::move(builder)});
  }
  return true;
}

// Returns the live list: a later Add or Clear can invalidate references and iterators into it.
const std::vector<SceneRegistry::Entry>& SceneRegistry::Entries() { return Registry(); }

void SceneRegistry::Clear() { Registry().clear(); }

void BuildBootScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  // The shell's persistent objects: they survive every scene change from here on.
  engine::GameObject* root = scene.CreateObject("ShellSystems");
  auto* clock = root->AddComponent<TimeManager>();
  auto* loader = root->AddComponent<LoadSceneManager>();
  auto* startup = root->AddComponent<FakeLoadMainScene>();
  auto* flow = root->AddComponent<GameManager>();
  clock->IsDontDestroyOnLoad = true;
  loader->IsDontDestroyOnLoad = true;
  startup->IsDontDestroyOnLoad = true;
  flow->IsDontDestroyOnLoad = true;

  StartupLoadingPanel* popup = StartupLoadingPanel::Create(engine, root);
  popup->gameObject().SetActive(true);  // up from the first frame
  loader->loadingPopup = popup;
  startup->loadingScenePopup = popup;
  // Flow and loader are given the same clock object.
  flow->timePlayCount = clock;
  loader->timePlayCount = clock;
  CreateDeveloperOverlays(engine, root);
}

void RegisterScenes(engine::Engine& engine) {
  engine::SceneManager& scenes = engine.scenes();
  scenes.Register(kBootSceneName, Home::BuildBootScene);
  scenes.Register(kHomeSceneName, Home::BuildHomeScene);
  for (const SceneRegistry::Entry& e : SceneRegistry::Entries()) scenes.Register(e.name, e.builder);
}

void StartGame(engine::Engine& engine) { engine.scenes().LoadScene(kBootSceneName, engine::LoadSceneMode::Single); }

}  // namespace Tranquo
