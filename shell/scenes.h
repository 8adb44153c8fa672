#pragma once
// The game's scenes and how the game starts.
//
//   Tranquo::SceneRegistry::Add("BubbleWrapScene", BuildBubbleWrap);  // each game, before:
//   Tranquo::RegisterScenes(engine);  // start-up scene (build index 0), home (1), then the rest
//   Tranquo::StartGame(engine);       // loads the start-up scene; the flow runs from there
//
// The start-up and home scenes are the ones of shell/home (Tranquo::Home::BuildBootScene and
// Tranquo::Home::BuildHomeScene): the loading popup, the shelf and the popups players see.
//
// A game's scene is registered under the scene name of its catalogue entry.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace Tranquo {

inline constexpr const char* kBootSceneName = "LoadingScene";
inline constexpr const char* kHomeSceneName = "MainHomeScene";

// Scene builders that game folders add; RegisterScenes hands them to the engine.
class SceneRegistry {
 public:
  struct Entry {
    std::string name;
    engine::SceneBuilder builder;
  };
  // Adds a builder (replacing one of the same name). The start-up and home scene names are
  // taken by the shell and refused.
  static bool Add(const std::string& name, engine::SceneBuilder builder);
  static const std::vector<Entry>& Entries();
  static void Clear();
};

// The shell's persistent objects (clock, loader, start-up load, flow) with a plain loading panel;
// the start-up scene players get builds on it.
void BuildBootScene(engine::Scene& scene);

// Registers the start-up scene, "MainHomeScene" and every scene of the registry, in that order.
void RegisterScenes(engine::Engine& engine);
// Loads the start-up scene at the start of the next frame.
void StartGame(engine::Engine& engine);

}  // namespace Tranquo
