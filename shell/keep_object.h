#pragma once
// Keeps the developer overlays alive across scenes: the frame-rate text and the in-game debug
// console, each shown when its developer switch in the profile was on at start-up.

#include <deque>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "toolkit/singleton.h"

namespace Tranquo {

class KeepOpject : public QuorTools::Singleton<KeepOpject> {
 public:
  engine::Weak<engine::GameObject> fpsText;
  engine::Weak<engine::GameObject> ingameDebug;

 protected:
  void Awake() override;
};

// Writes the frames per second into its text twice a second (unscaled time).
class FpsCounter : public engine::Component {
 public:
  engine::Weak<engine::ui::Text> text;

 protected:
  void Update() override;

 private:
  float elapsed_ = 0.0f;
  int frames_ = 0;
};

// Shows the last log lines in its text.
class InGameDebugConsole : public engine::Component {
 public:
  engine::Weak<engine::ui::Text> text;
  int maxLines = 12;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  int sink_ = 0;
  bool dirty_ = false;
  std::deque<std::string> lines_;
};

// Builds both overlays (hidden) on their own canvas under `parent`, and the KeepOpject.
KeepOpject* CreateDeveloperOverlays(engine::Engine& engine, engine::GameObject* parent);

}  // namespace Tranquo
