#pragma once
// The executable's platform: the display (window or offscreen), the SDL event pump feeding the
// engine's input, and the hooks of the automation driver.

#include <string>

#include "app/options.h"
#include "engine/render/display.h"

namespace engine {
class Engine;
}

namespace app {

class Platform {
 public:
  explicit Platform(const Options& options) : options_(options) {}
  ~Platform() { Close(); }
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  bool Open();
  void Close();
  // Creates the engine modules the game runs on and hooks input, drawing and automation in.
  void Attach(engine::Engine& engine);
  bool closeRequested() const { return closeRequested_; }
  engine::Display& display() { return display_; }
  std::string screenshotDir() const;

 private:
  void PumpEvents(engine::Engine& engine);

  Options options_;
  engine::Display display_;
  bool closeRequested_ = false;
};

}  // namespace app
