#pragma once
// The display: the window (or a hidden offscreen one for headless runs), its OpenGL ES 3.0 context
// (desktop GL 3.3 core where the driver offers only that) and the logical screen framebuffer
// everything is drawn into. Present() ends the frame and shows it letterboxed in the window;
// Capture() saves it as a PNG at the logical size.
//
// --headless uses SDL's offscreen video driver with EGL (Mesa's software rasteriser where there is
// no GPU): the same drawing path as a window, without multisampling so runs stay deterministic. A
// window asks for 4x multisampling. --no-render makes no context at all: the painter then draws
// nothing.
//
// Headless, the screen's pixels are drawn only when something reads them: each frame still runs
// every pass with the screen's draws left out (so what drawing caches and what is drawn into
// textures stays as in a drawn frame), and hands the display a way to draw it again
// (DeferFrame); a read (ReadPixels, Capture, Finish) draws the last one handed over first. The
// screen starts every frame from its clear, so the last frame alone makes the picture.
// drawEveryFrame draws each frame's screen as it comes, as a window does (benches).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/color.h"
#include "engine/render/gpu.h"
#include "engine/render/painter.h"

struct SDL_Window;

namespace engine {

// Pixels read back from the screen: RGBA, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // x, y from the bottom-left (y up); Clear outside.
  Color GetPixel(int x, int y) const;
  bool SavePNG(const std::string& path) const;
};

struct DisplayOptions {
  bool headless = false;
  bool noRender = false;
  int width = 540;    // window size in points
  int height = 960;
  bool fitScreen = false;  // a window shrinks (keeping its shape) to fit the screen's usable area
  std::string title = "Tranquo";
  bool software = false;  // ask the GL driver for its software rasteriser
  Image* icon = nullptr;  // the window's icon, when given
  bool drawEveryFrame = false;  // headless: draw frames nobody reads too
};

// Where a first window of at most maxWidth x maxHeight goes in a screen's usable area (window
// points, y down): as large as fits with room for the title bar, the shape kept, centred.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
};
WindowPlace FitWindow(int usableX, int usableY, int usableWidth, int usableHeight, int maxWidth, int maxHeight);


class Display {
 public:
  Display() = default;
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The open display of the process (the last opened), or null.
  static Display* Current();

  // False, with the reason logged in one line, when there is no display, no window or no context.
  bool Open(const DisplayOptions& options);
  void Close();
  // The window's icon (rows top first, RGBA).
  void SetIcon(const Image& icon);
  bool isOpen() const { return window_ != nullptr || (options_.noRender && videoStarted_); }
  bool canDraw() const { return device_ != nullptr && device_->ready(); }

  // Prepares a frame: the screen framebuffer is the target, the painter is reset. The renderer
  // module calls this, draws, then Present().
  // again: the last frame drawn once more (see Painter::BeginFrame).
  Painter& BeginFrame(bool again = false);
  Painter& painter() { return painter_; }
  // Ends the frame (at most two in flight) and shows it in the window, letterboxed.
  void Present();

  // True when frames wait until something reads them (headless without drawEveryFrame).
  bool drawsOnDemand() const { return options_.headless && !options_.drawEveryFrame && canDraw(); }
  void SetDrawEveryFrame(bool every) { options_.drawEveryFrame = every; }
  // Keeps the frame's drawing for the next read, in place of the one kept before; the owner
  // takes it back with DropFrame before it goes away.
  void DeferFrame(const void* owner, std::function<void()> draw);
  void DropFrame(const void* owner);
  // Draws the kept frame, if any (a read does it by itself).
  void DrawDeferredFrame();

  // Waits until the GPU has drawn everything sent so far (benchmarks).
  void Finish();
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
  gpu::Device* device() const { return device_.get(); }
  const std::string& rendererName() const { return rendererName_; }
  const DisplayOptions& options() const { return options_; }

 private:
  bool MakeContext(int w, int h, std::uint32_t flags, std::string& error);
  bool EnsureScreen();

  DisplayOptions options_;
  SDL_Window* window_ = nullptr;
  // the window the GL context draws to: window_ itself, or headless a one-pixel hidden one
  SDL_Window* glWindow_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<gpu::Device> device_;
  std::string rendererName_;
  bool videoStarted_ = false;
  int x_ = 0, y_ = 0;  // where the window opens (window points, or SDL's centred value)
  Painter painter_;
  const void* deferredOwner_ = nullptr;
  std::function<void()> deferred_;
};

// Display::Current()->WindowToScreen, or the window point flipped to y up without a display.
glm::vec2 WindowToScreenPoint(float x, float y);

}  // namespace engine
