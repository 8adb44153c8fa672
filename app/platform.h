#pragma once
// The window (or offscreen surface) and the SDL event pump of the executable.

#include <SDL.h>

#include <string>

#include "app/options.h"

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
  // Hooks the event pump into the engine's input phase and presentation into its render phase.
  void Attach(engine::Engine& engine);
  bool closeRequested() const { return closeRequested_; }
  // Saves what the last frame showed as NAME.png in the screenshot folder; returns the path.
  std::string SaveScreenshot(const std::string& name);
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  void PumpEvents(engine::Engine& engine);
  void Present();

  Options options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool closeRequested_ = false;
  bool sdlStarted_ = false;
};

}  // namespace app
