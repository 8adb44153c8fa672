#pragma once
// The display: the window (or a hidden offscreen one for headless runs), the SDL renderer, and
// the logical screen texture everything is drawn into. Present() shows that texture letterboxed
// in the window; Capture() saves it as a PNG at the logical size.
//
// --headless uses SDL's offscreen video driver (an accelerated renderer where the machine has
// one, otherwise the software renderer); --no-render opens no renderer at all: the painter then
// draws nothing.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/color.h"
#include "engine/render/painter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct DisplayOptions {
  bool headless = false;
  bool noRender = false;
  int width = 540;    // window size in points
  int height = 960;
  std::string title = "Tranquo";
  bool software = false;  // skip the accelerated renderer
};

// Pixels read back from the screen: RGBA, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // x, y from the bottom-left (y up); Clear outside.
  Color GetPixel(int x, int y) const;
  bool SavePNG(const std::string& path) const;
};

class Display {
 public:
  Display() = default;
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The open display of the process (the last opened), or null.
  static Display* Current();

  bool Open(const DisplayOptions& options);
  void Close();
  bool isOpen() const { return window_ != nullptr || (options_.noRender && videoStarted_); }
  bool canDraw() const { return renderer_ != nullptr; }

  // Prepares a frame: the screen texture is the target, the painter is reset. The renderer
  // module calls this, draws, then Present().
  Painter& BeginFrame();
  Painter& painter() { return painter_; }
  // Shows the frame in the window (letterboxed). Headless runs skip the copy.
  void Present();

  // The last frame at the logical size.
  Image ReadPixels();
  // Saves the last frame as a PNG; false (with an error logged) when it cannot.
  bool Capture(const std::string& path);

  // Window points (SDL mouse and touch coordinates, y down) to logical screen pixels (y up),
  // through the letterbox.
  glm::vec2 WindowToScreen(float x, float y) const;
  // The letterbox: where the logical screen sits in the window, in window points (y down).
  Rect letterbox() const;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  const std::string& rendererName() const { return rendererName_; }
  const DisplayOptions& options() const { return options_; }

 private:
  bool EnsureScreenTexture();

  DisplayOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_ = nullptr;
  int screenW_ = 0;
  int screenH_ = 0;
  std::uint64_t generation_ = 0;
  std::string rendererName_;
  bool videoStarted_ = false;
  Painter painter_;
};

// Display::Current()->WindowToScreen, or the window point flipped to y up without a display.
glm::vec2 WindowToScreenPoint(float x, float y);

}  // namespace engine
